/*
 * Moves or copies chosen items into another schedule file. `TransferItems` first refuses the open
 * file and a target in use. An existing target must read whole (`ItemsReadWhole`) and carry its
 * closing tags on lines of their own (`LaidOutAsWritten`). `ReadTarget` then strips those tags,
 * lifts the memo block and finds the largest chart id. Chart ids are shifted past that largest id,
 * the item texts are appended, and the memo block and closing tags are written back. The text is
 * encoded, read back and counted, written atomically, and only then are moved items deleted, so
 * every earlier failure leaves the schedule unchanged.
 */
#include "edit/item/itemtransfer.h"

#include "edit/item/itemops.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/plaintext.h"
#include "model/records.h"
#include "platform/atomicfile.h"
#include "platform/editlock.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ItemTransfer {

namespace {

using Encoding = TextCodec::Encoding;

// The target as lines, without its closing tags; its memo lines set aside.
struct TargetText
{
    QStringList lines;
    QStringList memoLines;
    Encoding encoding = Encoding::ShiftJis;
    // Stays 1 for a new target or one without parsable ids.
    int32_t idBase = 1;
};

// The declaration decides the target's encoding; without one the bytes are taken as CP932.
Encoding TargetEncoding(const QByteArray &bytes)
{
    // The first line mentioning "encoding" decides and later lines are ignored; UTF-8 wins only
    // when that line names UTF-8 and not Shift_JIS.
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.contains("encoding"))
            return !line.contains("Shift_JIS") && line.contains("UTF-8") ? Encoding::Utf8 : Encoding::ShiftJis;
    }
    return Encoding::ShiftJis;
}

TargetText ReadTarget(const QByteArray &bytes)
{
    TargetText target;
    target.encoding = TargetEncoding(bytes);
    // The target's own text keeps no control character either (the reader would drop it).
    QStringList lines =
        PlainText::withoutControls(TextCodec::decode(bytes, target.encoding)).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        // Stripping the carriage return per line accepts both CRLF and LF files.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A final newline leaves one empty element after the split.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Only lines that are exactly a closing tag go; they are written back after the new items.
    lines.removeIf([](const QString &line) {
        return line == QLatin1String("</itemlist>") || line == QLatin1String("</schedule>");
    });

    // The memo list follows the last item: take it out, to be written back after the new items.
    bool collecting = false;
    // Scans back from the end and stops at the last `</item>`. For …`</item>`, `<memolist>`,
    // `<memo>a`, `</memolist>`, the memo lines become [`<memo>a`] and the lines end at `</item>`.
    // Prepending keeps the memo lines in file order, and removing while going backward leaves the
    // lower indices valid.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i);
        if (line == QLatin1String("</item>"))
            break;
        if (line == QLatin1String("</memolist>")) {
            collecting = true;
            lines.removeAt(i);
        } else if (line == QLatin1String("<memolist>")) {
            lines.removeAt(i);
            break;
        } else if (collecting) {
            target.memoLines.prepend(line);
            lines.removeAt(i);
        }
    }
    target.lines = lines;

    // Starting from 0 keeps `idBase` at 1 or more even with negative ids. Ids 3 and 7 give a base
    // of 8; lines whose id does not parse are skipped.
    int32_t largest = 0;
    static const QLatin1String open("<idno>");
    for (const QString &line : std::as_const(target.lines)) {
        if (!line.startsWith(open))
            continue;
        const qsizetype end = line.indexOf(QLatin1String("</idno>"), open.size());
        if (end < 0)
            continue;
        bool ok = false;
        const int32_t id = line.mid(open.size(), end - open.size()).toInt(&ok);
        if (ok)
            largest = std::max(largest, id);
    }
    target.idBase = largest + 1;
    return target;
}

bool SameFile(const QString &a, const QString &b)
{
    // An empty name never counts as the same file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a), second(b);
    // Canonical paths resolve links but need both files to exist; otherwise the cleaned absolute
    // paths are compared.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

Result Failure(Result::Status status, const QString &message)
{
    return {status, message};
}

// How the reader takes `bytes` as a schedule: the items it reads, or -1 with `reason` when it does
// not read them whole.
int ItemsReadWhole(QByteArrayView bytes, const QString &fileName, QString *reason)
{
    // A throwaway schedule, calendar and default settings: only the read result and its item count
    // are used.
    const Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    ScheduleReadObserver quiet;
    const ScheduleReadResult read = ReadScheduleData(bytes, schedule, calendar, settings, quiet);
    if (!read.loaded()) {
        *reason = ScheduleReader::failureText(fileName, read);
        return -1;
    }
    if (read.damaged()) {
        *reason = ScheduleReader::damageText(fileName, read);
        return -1;
    }
    return read.itemsRead;
}

// The shape the text edit relies on: the closing tags alone on their lines, as the writer puts them.
bool LaidOutAsWritten(const QByteArray &bytes)
{
    bool itemList = false;
    bool root = false;
    // Both tags must stand alone on some line, in any order.
    for (QByteArrayView line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        itemList = itemList || line == "</itemlist>";
        root = root || line == "</schedule>";
    }
    return itemList && root;
}

} // namespace

QString CheckTargetName(QString &fileName)
{
    // Checks run in the order empty, extension, folder. A bare name is rewritten in the caller's
    // string to sit in the current folder.
    if (fileName.isEmpty())
        return kNoFileName;
    if (!fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return kWrongFileType;
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')))
        fileName = QDir::currentPath() + QLatin1Char('/') + fileName;
    if (!QFileInfo(fileName).absoluteDir().exists())
        return kNoFolder;
    return {};
}

Result TransferItems(Schedule &schedule, const WorkingCalendar &calendar, const ScheduleWriteOptions &options,
                     const QList<int> &indices, Mode mode, const QString &target, const QString &currentFile)
{
    using Status = Result::Status;
    if (SameFile(target, currentFile))
        return Failure(Status::CurrentFile, kCurrentFile);
    const bool exists = QFileInfo(target).isFile();
    // Only an existing file can be in use.
    if (exists && isFileInUse(target))
        return Failure(Status::InUse, kTargetInUse);

    QList<int> chosen;
    // Out-of-range and repeated indices are dropped, and the sort writes the items in schedule
    // order: indices {5,2,5,9} with 6 items give {2,5}.
    for (const int index : indices) {
        if (index >= 0 && index < int(schedule.itemlist.size()) && !chosen.contains(index))
            chosen.append(index);
    }
    std::sort(chosen.begin(), chosen.end());

    TargetText text;
    ScheduleWriteOptions writeOptions = options;
    int targetItems = 0;
    if (exists) {
        const std::optional<QByteArray> bytes = InputFile::read(target, InputFile::Kind::Schedule);
        // Bytes that cannot be read are reported as a write failure.
        if (!bytes)
            return Failure(Status::WriteFailed, kCannotWrite);
        // A file that is no schedule, or one that would not load once edited, is never touched.
        QString reason;
        // The target's item count is kept for the read-back check below.
        targetItems = ItemsReadWhole(*bytes, target, &reason);
        if (targetItems < 0)
            return Failure(Status::NotASchedule, kNotASchedule + QLatin1Char('\n') + reason);
        if (!LaidOutAsWritten(*bytes))
            return Failure(Status::NotASchedule, kNotASchedule);
        text = ReadTarget(*bytes);
    } else {
        // A new target takes the encoding of the write options.
        text.encoding = ScheduleWriter::isUtf8(options.encoding) ? Encoding::Utf8 : Encoding::ShiftJis;
    }

    // Ids continue after the target's largest; links survive only between the charts moved along.
    ChartIdRemap remap;
    bool anyChart = false;
    int32_t smallest = 0;
    // `remap.kept` holds the ids of charts whose line exists in their item. The offset makes the
    // smallest chosen id land on `idBase`: base 8 and smallest 3 give offset 5.
    for (const int index : std::as_const(chosen)) {
        const TItem &item = *schedule.itemlist[index];
        for (const auto &chart : item.chartlist) {
            smallest = anyChart ? std::min(smallest, chart->idno) : chart->idno;
            anyChart = true;
            if (chart->line < item.lineCount())
                remap.kept.insert(chart->idno);
        }
    }
    remap.offset = text.idBase - (anyChart ? smallest : 0);

    QString out;
    if (exists) {
        // An existing target keeps its own lines, rejoined with CRLF; a new one starts from the
        // writer's head text.
        for (const QString &line : std::as_const(text.lines))
            out += line + QLatin1String("\r\n");
    } else {
        out = ScheduleHeadText(schedule, calendar, writeOptions);
    }
    for (const int index : std::as_const(chosen))
        out += ScheduleItemText(*schedule.itemlist[index], schedule, calendar, writeOptions, remap);
    // The memo lines return after the new items, in the order `ReadTarget` took them off.
    out += QLatin1String("</itemlist>\r\n<memolist>\r\n");
    for (const QString &line : std::as_const(text.memoLines))
        out += line + QLatin1String("\r\n");
    out += QLatin1String("</memolist>\r\n</schedule>\r\n");

    bool lossy = false;
    const QByteArray bytes = TextCodec::encode(out, text.encoding, &lossy);
    // Characters the encoding cannot hold need a yes from the confirmation callback; with no
    // callback set, the transfer is cancelled with no message.
    if (lossy
        && !(options.confirmLossyShiftJis && options.confirmLossyShiftJis(ScheduleWriter::LossyShiftJisQuestion())))
        return Failure(Status::Cancelled, QString());
    // What replaces the target reads back whole, with its items and the new ones.
    QString reason;
    // A target holding 5 items plus 2 chosen must read back as exactly 7.
    if (ItemsReadWhole(bytes, target, &reason) != targetItems + int(chosen.size()))
        return Failure(Status::NotASchedule, kNotASchedule + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    // Reached only after the read-back passed; a failed write leaves the target as it was.
    if (!WriteFileAtomically(target, bytes))
        return Failure(Status::WriteFailed, kCannotWrite);

    // Deletion comes last, so a failure at any earlier step keeps the moved items in the schedule.
    if (mode == Mode::Move)
        DeleteItems(schedule, chosen);
    return {};
}

} // namespace ItemTransfer

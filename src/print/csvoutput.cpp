/*
 * Builds the text of the list CSV and the external-link CSV, then encodes and writes it.
 * ListCsvText formats report rows already prepared elsewhere, while ExternalLinkCsvText walks the
 * schedule's items and charts itself; both share the quoting and date helpers. The caller chooses
 * an Encoding for Encode and hands the bytes to WriteCsvFile. ProposedOutputName derives the
 * default file name from the schedule file.
 */
#include "print/csvoutput.h"

#include "model/datetime.h"
#include "model/records.h"
#include "platform/atomicfile.h"
#include "platform/textcodec.h"

#include <QFileInfo>

namespace CsvOutput {

namespace {

const QLatin1String kLineEnd("\r\n");

// A text without its trailing blanks (the joined lines each end with one).
QStringView trimmedRight(QStringView text)
{
    qsizetype end = text.size();
    // Every code unit up to a space counts as blank, so trailing tabs, CR and LF go too; blanks
    // inside the text stay.
    while (end > 0 && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.first(end);
}

// Appends "###,##0" and "###,##0.0" without the thousands separators.
void appendWithoutSeparators(QString &text, QStringView number)
{
    for (const QChar c : number) {
        // Example: "1,234.5" is appended as "1234.5".
        if (c != QLatin1Char(','))
            text += c;
    }
}

// Appends the text in double quotes, each quote inside doubled.
void appendQuoted(QString &text, QStringView field)
{
    text += QLatin1Char('"');
    for (const QChar c : field) {
        // Example: a"b becomes "a""b", so a reader takes the quote as part of the cell.
        if (c == QLatin1Char('"'))
            text += QLatin1Char('"');
        text += c;
    }
    text += QLatin1Char('"');
}

} // namespace

QString FormatCsvDate(double dayNumber, bool withTime)
{
    return withTime ? DateTime::formatDateTime(dayNumber) : DateTime::formatDate(dayNumber);
}

QString Quoted(QStringView text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    appendQuoted(quoted, text);
    return quoted;
}

QString ListCsvText(const std::vector<TPrintRec2> &rows, const ListFilter &filter)
{
    QString text;
    // A rough size per row, so the text seldom has to grow while a long list is appended.
    text.reserve(qsizetype(rows.size()) * 160 + 200);
    if (filter.titleRow) {
        for (const char16_t *title :
             {u"項目", u"サブ項目", u"内容", u"開始日", u"終了日", u"予定数", u"実績日", u"実績数", u"達成率",
              u"標準作業時間", u"稼働日数", u"備考"}) {
            text += Quoted(QStringView(title));
            text += QLatin1Char(',');
        }
        if (filter.withBaseline) {
            for (const char16_t *title : {u"基準開始日", u"基準終了日", u"基準との差"}) {
                text += Quoted(QStringView(title));
                text += QLatin1Char(',');
            }
        }
        text += kLineEnd;
    }
    const QLatin1Char comma(',');
    for (const TPrintRec2 &row : rows) {
        // Each field goes straight into the text: a list of many charts makes no text per field.
        appendQuoted(text, trimmedRight(row.itemText));
        text += comma;
        appendQuoted(text, trimmedRight(row.lineLabel));
        text += comma;
        appendQuoted(text, trimmedRight(row.chartText));
        text += comma;
        text += FormatCsvDate(row.start, filter.withTime);
        text += comma;
        text += FormatCsvDate(row.end, filter.withTime);
        text += comma;
        // Planned, actual and rate come as formatted numbers and go in unquoted, so spreadsheets
        // read them as numbers.
        appendWithoutSeparators(text, row.planned);
        text += comma;
        // A row without an actual date leaves its cell empty between the two commas.
        if (row.actualDate != 0)
            text += FormatCsvDate(row.actualDate, filter.withTime);
        text += comma;
        appendWithoutSeparators(text, row.actual);
        text += comma;
        appendWithoutSeparators(text, row.rate);
        text += comma;
        appendQuoted(text, row.standardTime);
        text += comma;
        appendQuoted(text, row.workingDays);
        text += comma;
        appendQuoted(text, trimmedRight(row.remarks));
        // A chart without a baseline leaves the three cells empty.
        if (filter.withBaseline) {
            text += comma;
            // A zero baseline start means no baseline; the two commas after the one above leave
            // three empty cells.
            if (row.baselineStart != 0) {
                text += FormatCsvDate(row.baselineStart, filter.withTime);
                text += comma;
                text += FormatCsvDate(row.baselineEnd, filter.withTime);
                text += comma;
                text += QString::number(row.baselineDrift);
            } else {
                text += comma;
                text += comma;
            }
        }
        text += kLineEnd;
    }
    return text;
}

QString ExternalLinkCsvText(const Schedule &schedule, const ListFilter &filter)
{
    QString text;
    if (filter.titleRow) {
        for (const char16_t *title : {u"外部キー", u"開始日", u"終了日", u"予定数"}) {
            text += Quoted(QStringView(title));
            text += QLatin1Char(',');
        }
        text += kLineEnd;
    }
    // firstItem and lastItem are 1-based and inclusive, both clamped to the items there are.
    // Example: 2 and 3 give positions 1 and 2.
    const int last = std::min(int(schedule.itemlist.size()), filter.lastItem);
    for (int position = std::max(0, filter.firstItem - 1); position < last; ++position) {
        for (const auto &chart : schedule.itemlist[size_t(position)]->chartlist) {
            if (!filter.touchesRange(*chart))
                continue;
            // The key is quoted as text, while dates and the quantity go in bare.
            text += Quoted(chart->keyCode.get());
            text += QLatin1Char(',');
            text += FormatCsvDate(chart->startdate, filter.withTime);
            text += QLatin1Char(',');
            text += FormatCsvDate(chart->enddate, filter.withTime);
            text += QLatin1Char(',');
            text += QString::number(chart->yotei);
            text += kLineEnd;
        }
    }
    return text;
}

QString ProposedOutputName(const QString &scheduleFile, const QString &suffix)
{
    if (scheduleFile.isEmpty())
        return {};
    const QFileInfo info(scheduleFile);
    const QString own = info.suffix();
    // QFileInfo's suffix is what follows the last dot: "plan.XML" becomes "plan.csv", "a.tar.gz"
    // becomes "a.tar.csv", and a name without a dot gets ".csv" added.
    const QString base = own.isEmpty() ? scheduleFile : scheduleFile.chopped(own.size() + 1);
    return base + QLatin1Char('.') + suffix;
}

QString ProposedCsvName(const QString &scheduleFile)
{
    return ProposedOutputName(scheduleFile, QStringLiteral("csv"));
}

QByteArray Encode(const QString &text, Encoding encoding, bool *lossy)
{
    if (encoding == Encoding::ShiftJis)
        return TextCodec::toCp932(text, lossy);
    if (lossy)
        *lossy = false;
    // UTF-8 can hold every character, so nothing is lost; the byte order mark in front lets
    // readers tell the bytes are UTF-8.
    return QByteArray("\xEF\xBB\xBF") + TextCodec::toUtf8(text);
}

bool WriteCsvFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // Kept as its own function so that the CSV code names one write step.
    return WriteFileAtomically(path, bytes, error);
}

} // namespace CsvOutput

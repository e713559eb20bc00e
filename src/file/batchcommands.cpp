/*
 * Runs the two batch commands that need no window, --dump and --convert, and holds the load and
 * save steps that the program entry's own batch commands share. run answers --help first, then
 * parse splits the arguments into a CommandLine. Both commands load through LoadDocument, which
 * reads the settings and the working calendar before the schedule, because the reader needs the
 * time scale and calendar they fill in. dump turns the Schedule into JSON through DumpSchedule and
 * its per-record helpers, while convert hands the document to SaveDocument. Messages go to err as
 * UTF-8, and each path returns one of the kExit codes.
 */
#include "file/batchcommands.h"

#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace BatchCommands {

namespace {

// Every batch command, those the program entry runs itself included.
const char kUsage[] = "使い方:\n"
                      "  kelvaro2 --dump FILE.xml [--ini FILE]\n"
                      "  kelvaro2 --convert IN.xml OUT.xml [--encoding Shift_JIS|UTF-8] [--ini FILE] [--lossy]\n"
                      "  kelvaro2 --export-png FILE.xml OUT.png [--size WxH] [--start yyyy/mm/dd] [--scale DAYS] "
                      "[--ini FILE]\n"
                      "  kelvaro2 --print-pdf FILE.xml OUT.pdf [--ini FILE] [--from N --to M]\n"
                      "  kelvaro2 --import-csv FILE.xml DATA.csv OUT.xml [--ini FILE]\n"
                      "  kelvaro2 --export-csv FILE.xml OUT.csv [--ini FILE] [--title|--no-title] [--with-time] [--with-baseline] [--all] "
                      "[--encoding Shift_JIS|UTF-8] [--lossy]\n"
                      "  kelvaro2 --print-list FILE.xml OUT.pdf [--ini FILE] [--landscape]\n"
                      "  kelvaro2 --export-html FILE.xml OUT.html [--start yyyy/mm/dd] [--days N] [--ini FILE]\n"
                      "  kelvaro2 --export-ics FILE.xml OUT.ics [--all] [--ini FILE]\n"
                      "  kelvaro2 --help\n";

// Writes the UTF-8 bytes with no line break added, and flushes at once so each message is out
// before the next step runs.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The parsed arguments. command is the first argument after the program, files are the words that
// are not options, in their order, and ini and encoding stay empty when they are not given.
struct CommandLine
{
    QString command;
    QStringList files;
    QString ini;
    QString encoding;
    bool lossy = false;
};

// False (with a reason in `error`) when the command line is not one of the two forms.
bool parse(const QStringList &arguments, CommandLine &line, QString &error)
{
    // value(1) gives an empty command when there is no argument; an empty command falls through to
    // the unknown-command error at the end.
    line.command = arguments.value(1);
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Both options take the next argument, whatever it is, so "--ini --lossy" sets the ini
        // path to "--lossy". When an option is repeated, the last value wins.
        if (argument == QLatin1String("--ini") || argument == QLatin1String("--encoding")) {
            if (i + 1 >= arguments.size()) {
                error = argument + QStringLiteral(" の値がありません。");
                return false;
            }
            (argument == QLatin1String("--ini") ? line.ini : line.encoding) = arguments.at(++i);
        } else if (argument == QLatin1String("--lossy")) {
            line.lossy = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            error = argument + QStringLiteral(" は使えないオプションです。");
            return false;
        } else {
            // Order matters: for --convert the first file is read and the second is written.
            line.files << argument;
        }
    }
    // --dump allows --ini only; a stray --encoding or --lossy is treated like a wrong file count.
    if (line.command == QLatin1String("--dump")) {
        if (line.files.size() != 1 || !line.encoding.isEmpty() || line.lossy) {
            error = QStringLiteral("--dump にはファイルを一つ指定して下さい。");
            return false;
        }
        return true;
    }
    if (line.command == QLatin1String("--convert")) {
        if (line.files.size() != 2) {
            error = QStringLiteral("--convert には読み込むファイルと書き出すファイルを指定して下さい。");
            return false;
        }
        // An empty encoding means the settings' encoding. Only these two exact spellings pass, so
        // "utf-8" is refused.
        if (!line.encoding.isEmpty() && line.encoding != QLatin1String("Shift_JIS") &&
            line.encoding != QLatin1String("UTF-8")) {
            error = QStringLiteral("--encoding には Shift_JIS か UTF-8 を指定して下さい。");
            return false;
        }
        return true;
    }
    // Every other command ends here, the program entry's own commands listed in the usage
    // included.
    error = line.command + QStringLiteral(" は使えないコマンドです。");
    return false;
}

// Messages of the load go to standard error; nothing is asked.
class StderrReadObserver : public ScheduleReadObserver
{
public:
    explicit StderrReadObserver(FILE *err) : m_err(err) {}
    // Every reader message is printed, whatever its kind, and nothing waits for an answer, so a
    // batch load never blocks on a question.
    void failed(MessageKind, const QString &text) override
    {
        printLine(m_err, text);
        // loadSchedule prints the result message only when nothing was reported here.
        m_reported = true;
    }
    bool reported() const { return m_reported; }

private:
    FILE *m_err;
    bool m_reported = false;
};

// A settings or holiday file that cannot be read is told on `err`; the command goes on without it.
void loadSettings(LoadedDocument &document, const QString &iniOption, FILE *err)
{
    // Without --ini, the settings path is looked up with no command-line parameters.
    const QString iniPath = iniOption.isEmpty() ? Folders::settingsPath({}) : iniOption;
    // The program folder is passed as protected only when it cannot be written; otherwise an empty
    // string is passed.
    const QString protectedFolder =
        Folders::CanWriteFolder(document.programFolder) ? QString() : document.programFolder;
    // A non-empty return is the reason the file could not be read; the command still goes on.
    const QString settingsProblem = LoadSettings(iniPath, document.settings, Folders::dataFolder(), protectedFolder);
    if (!settingsProblem.isEmpty())
        printLine(err, kSettingsNotRead.arg(iniPath, settingsProblem));

    // The calendar takes its weekday holidays and holiday-file folder from the settings before it
    // loads, so the settings must be read first.
    WorkingCalendar &calendar = document.calendar;
    calendar.weekdayHolidays = document.settings.YoubiKyuujitsu;
    calendar.dateIniDir = document.settings.DateIniDir;
    QString holidayProblem;
    calendar.LoadCalendarFile(&holidayProblem);
    if (!holidayProblem.isEmpty())
        printLine(err, WorkingCalendar::kHolidaysNotRead.arg(calendar.calendarFilePath(), holidayProblem));
    // Working hours are set after the holiday file, from the settings' start and end hour.
    calendar.setWorkingHours(document.settings.StartHour, document.settings.EndHour);
}

bool loadSchedule(LoadedDocument &document, const QString &fileName, FILE *err)
{
    // The time scale and a fresh schedule starting today are set before the read, so the reader
    // always fills a newly initialised schedule.
    document.schedule.customTimeScale = document.settings.CustomTimeScale;
    document.schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    StderrReadObserver observer(err);
    document.result = ReadSchedule(fileName, document.schedule, document.calendar, document.settings,
                                   observer);
    // When the observer already printed something, the result message is not printed as well.
    if (!observer.reported() && !document.result.message.isEmpty())
        printLine(err, document.result.message);
    // A damaged file is a failed load here: its missing rest must not pass for the schedule.
    if (document.result.damaged()) {
        printLine(err, ScheduleReader::damageText(fileName, document.result));
        return false;
    }
    // A load that did not complete returns false, and dump or convert then exit with kExitFailed
    // before writing anything.
    return document.result.loaded();
}

// Each date-time is written both as readable text and as the raw day number, so the two can be
// checked against each other.
QJsonValue dateTime(double value)
{
    return QJsonObject{{QStringLiteral("text"), DateTime::formatDateTimeSecs(value)},
                       {QStringLiteral("day"), value}};
}

// long double is narrowed to double, because a JSON number holds no more than a double; any extra
// precision is dropped.
QJsonValue number(long double value)
{
    return double(value);
}

QJsonArray strings(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject font(const FontSpec &spec)
{
    return QJsonObject{{QStringLiteral("name"), spec.name.text()},
                       {QStringLiteral("size"), spec.size},
                       {QStringLiteral("color"), spec.color}};
}

// jitsudounissuu is not a stored field. It is computed by the calendar's WorkingLength, so it
// depends on the holidays and working hours loaded with the settings.
QJsonObject chartJson(const TChart &c, const WorkingCalendar &calendar, const ScheduleBaseline &baseline)
{
    QJsonArray links;
    for (const int32_t id : c.linkidno)
        links.append(id);
    QJsonObject json{
        {QStringLiteral("text"), c.text},
        {QStringLiteral("color"), c.color},
        {QStringLiteral("itemIndex"), c.itemIndex},
        {QStringLiteral("font"), font(c.font)},
        {QStringLiteral("startposition"), number(c.startposition)},
        {QStringLiteral("startdate"), dateTime(c.startdate)},
        {QStringLiteral("nissuu"), number(c.nissuu)},
        {QStringLiteral("jitsudounissuu"), number(calendar.WorkingLength(c))},
        {QStringLiteral("endposition"), number(c.endposition)},
        {QStringLiteral("enddate"), dateTime(c.enddate)},
        {QStringLiteral("line"), c.line},
        {QStringLiteral("yotei"), c.yotei},
        {QStringLiteral("jisseki"), c.jisseki},
        {QStringLiteral("jissekiend"), int(c.jissekiend)},
        {QStringLiteral("chakushubi"), dateTime(c.chakushubi)},
        {QStringLiteral("jissekibi"), dateTime(c.jissekibi)},
        {QStringLiteral("ritsu"), number(c.ritsu)},
        {QStringLiteral("bikou"), c.bikou.get()},
        {QStringLiteral("group"), c.group.text()},
        {QStringLiteral("visible"), int(c.visible)},
        {QStringLiteral("readtimehour"), c.readtimehour},
        {QStringLiteral("readtimemin"), c.readtimemin},
        {QStringLiteral("fukasuu"), c.fukasuu},
        {QStringLiteral("endflg"), int(c.endflg)},
        {QStringLiteral("height"), c.height},
        {QStringLiteral("position"), c.position},
        {QStringLiteral("alignment"), c.alignment},
        {QStringLiteral("filename"), strings(c.filename)},
        {QStringLiteral("idno"), c.idno},
        {QStringLiteral("linkidno"), links},
        {QStringLiteral("keyCode"), c.keyCode.get()},
        {QStringLiteral("henkouFukaFlg"), int(c.henkouFukaFlg)},
    };
    // Baseline dates are added only for charts the baseline has; other charts have no kijun keys
    // at all, rather than empty ones.
    if (const ChartBaseline *dates = baseline.of(c)) {
        json.insert(QStringLiteral("kijunStartdate"), dateTime(dates->startdate));
        json.insert(QStringLiteral("kijunEnddate"), dateTime(dates->enddate));
    }
    return json;
}

// Flags such as strikeout and endflg go through int(), so they appear as 0 or 1 rather than true
// or false.
QJsonObject eventJson(const TEvent &e)
{
    return QJsonObject{
        {QStringLiteral("eventdate"), dateTime(e.eventdate)},
        {QStringLiteral("marker"), e.marker},
        {QStringLiteral("eventname"), e.eventname},
        {QStringLiteral("font"), font(e.font)},
        {QStringLiteral("strikeout"), int(e.strikeout)},
        {QStringLiteral("line"), e.line},
        {QStringLiteral("position"), e.position},
        {QStringLiteral("endflg"), int(e.endflg)},
    };
}

// Cells are listed in the order of line.cells, each with its own text, colour, font and placement.
QJsonObject lineJson(const TSubItem &line)
{
    QJsonArray cells;
    for (const SubItemCell &cell : line.cells) {
        cells.append(QJsonObject{
            {QStringLiteral("text"), cell.text},
            {QStringLiteral("color"), cell.color},
            {QStringLiteral("font"), font(cell.font)},
            {QStringLiteral("left"), cell.left},
            {QStringLiteral("width"), cell.width},
            {QStringLiteral("alignment"), cell.alignment},
        });
    }
    return QJsonObject{
        {QStringLiteral("itemIndex"), line.itemIndex},
        {QStringLiteral("inazumaLineFlg"), int(line.inazumaLineFlg)},
        {QStringLiteral("cells"), cells},
    };
}

// Lines, charts and events keep the item's own order. chartcnt is item.lineCount(), not the size
// of chartlist.
QJsonObject itemJson(const TItem &item, const WorkingCalendar &calendar, const ScheduleBaseline &baseline)
{
    QJsonArray lines, charts, events;
    for (const auto &line : item.lines)
        lines.append(lineJson(*line));
    for (const auto &chart : item.chartlist)
        charts.append(chartJson(*chart, calendar, baseline));
    for (const auto &event : item.eventlist)
        events.append(eventJson(*event));
    return QJsonObject{
        {QStringLiteral("index"), item.index},
        {QStringLiteral("text"), item.text},
        {QStringLiteral("color"), item.color},
        {QStringLiteral("font"), font(item.font)},
        {QStringLiteral("top"), item.top},
        {QStringLiteral("left"), item.left},
        {QStringLiteral("height"), item.height},
        {QStringLiteral("textWidth"), item.textWidth},
        {QStringLiteral("alignment"), item.alignment},
        {QStringLiteral("filename"), strings(item.filename)},
        {QStringLiteral("subitemvisible"), int(item.subitemvisible)},
        {QStringLiteral("printflg"), int(item.printflg)},
        {QStringLiteral("visible"), int(item.visible)},
        {QStringLiteral("inazumaLineFlg"), int(item.inazumaLineFlg)},
        {QStringLiteral("chartcnt"), item.lineCount()},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("chartlist"), charts},
        {QStringLiteral("eventlist"), events},
    };
}

QJsonObject memoJson(const TMemoBox &m)
{
    return QJsonObject{
        {QStringLiteral("memoIndex"), m.memoIndex},
        {QStringLiteral("text"), m.text},
        {QStringLiteral("color"), m.color},
        {QStringLiteral("font"), font(m.font)},
        {QStringLiteral("position"), number(m.position)},
        {QStringLiteral("top"), m.top},
        {QStringLiteral("left"), m.left},
        {QStringLiteral("height"), m.height},
        {QStringLiteral("width"), m.width},
        {QStringLiteral("alignment"), m.alignment},
        {QStringLiteral("itemIndex"), m.itemIndex},
    };
}

// JSON goes to out only after a successful load, so a failed load leaves out empty and reports on
// err.
int dump(const CommandLine &line, FILE *out, FILE *err)
{
    LoadedDocument document;
    if (!LoadDocument(document, line.ini, line.files.at(0), err))
        return kExitFailed;
    const QJsonObject json = DumpSchedule(document.schedule, document.calendar);
    // Indented output, one key per line, so that two dumps can be compared line by line.
    const QByteArray bytes = QJsonDocument(json).toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    std::fflush(out);
    return kExitOk;
}

// The save's exit code is returned unchanged. A failed load exits 1 before any file is written.
int convert(const CommandLine &line, FILE *err)
{
    LoadedDocument document;
    if (!LoadDocument(document, line.ini, line.files.at(0), err))
        return kExitFailed;
    return SaveDocument(document, line.files.at(1), line.encoding, line.lossy, err);
}

} // namespace

// Starts from the write options the settings give, then lets a non-empty --encoding override the
// encoding.
int SaveDocument(LoadedDocument &document, const QString &fileName, const QString &encoding, bool lossy, FILE *err)
{
    ScheduleWriteOptions options =
        ScheduleWriteOptions::fromSettings(document.settings, document.programFolder);
    if (!encoding.isEmpty())
        options.encoding = encoding;
    // Carries over whether the sub-item columns were shown in the file that was read, so the save
    // writes that state back as it was loaded.
    options.subItemColumnsShown = document.result.subItemColumnsShown;
    // The writer's question about characters Shift_JIS cannot hold is answered by the --lossy flag
    // alone, without asking; a refusal comes back as Cancelled below.
    options.confirmLossyShiftJis = [lossy](const QString &) { return lossy; };
    const ScheduleWriteResult result = WriteSchedule(document.schedule, document.calendar, fileName, options);
    switch (result.status) {
    case ScheduleWriteResult::Status::Saved:
        return kExitOk;
    case ScheduleWriteResult::Status::Cancelled:
        // The message names both ways out: --lossy replaces the characters with "?", and
        // --encoding UTF-8 keeps them.
        printLine(err,
                  QStringLiteral("Shift_JIS では保存できない文字が含まれているため、保存しませんでした。\n"
                                 "--lossy を指定すると、該当する文字を「?」に置き換えて保存します。\n"
                                 "--encoding UTF-8 を指定すると、文字を失わずに保存できます。"));
        return kExitFailed;
    case ScheduleWriteResult::Status::NothingToSave:
        printLine(err, result.message);
        return kExitFailed;
    case ScheduleWriteResult::Status::WriteFailed:
        printLine(err, WriteFailureText(result.message, fileName, result.reason));
        return kExitFailed;
    }
    // Reached only for a status outside the listed cases, which counts as a failure.
    return kExitFailed;
}

// For example, message "Could not save.", file "a.xml" and reason "Access denied" give "Could not
// save." and then "a.xml: Access denied" on the next line.
QString WriteFailureText(const QString &message, const QString &fileName, const QString &reason)
{
    return message + QLatin1Char('\n') + fileName + QStringLiteral(": ") + reason;
}

void printLine(FILE *stream, const QString &text)
{
    print(stream, text + QLatin1Char('\n'));
}

QString usage()
{
    return QString::fromUtf8(kUsage);
}

// settings is built from the defaults folder, which is found from programFolder. This works
// because programFolder is declared first and so is initialised first.
LoadedDocument::LoadedDocument()
    : programFolder(Folders::programFolder()),
      settings(Folders::defaultsFolder(programFolder, Folders::dataFolder()))
{}

// Settings come before the schedule, because loadSchedule uses the time scale and calendar that
// loadSettings filled in.
bool LoadDocument(LoadedDocument &document, const QString &iniOption, const QString &fileName, FILE *err)
{
    loadSettings(document, iniOption, err);
    return loadSchedule(document, fileName, err);
}

// Any first argument starting with "--" counts, even an unknown one, so it reaches run and gets
// the usage with exit 2.
bool isBatchCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && arguments.at(1).startsWith(QLatin1String("--"));
}

// --help is checked before parse, which would refuse it as an unknown command. The usage goes to
// out with exit 0, while a wrong command line prints the reason and the usage to err with exit 2.
int run(const QStringList &arguments, FILE *out, FILE *err)
{
    if (arguments.value(1) == QLatin1String("--help")) {
        print(out, QString::fromUtf8(kUsage));
        return kExitOk;
    }
    CommandLine line;
    QString error;
    if (!parse(arguments, line, error)) {
        printLine(err, error);
        print(err, QString::fromUtf8(kUsage));
        return kExitUsage;
    }
    // After parse succeeds, only --dump and --convert remain, so any command that is not --dump is
    // --convert.
    return line.command == QLatin1String("--dump") ? dump(line, out, err) : convert(line, err);
}

// Widths and right edges are written for all kSubItemColumns slots, not just the subItemColCount
// in use.
QJsonObject DumpSchedule(const Schedule &s, const WorkingCalendar &calendar)
{
    QJsonArray widths, rights, groups, items, hidden, memos;
    for (int k = 0; k < kSubItemColumns; ++k) {
        widths.append(s.subItemWidth[k]);
        rights.append(s.subItemRight[k]);
    }
    for (const GroupSlot &slot : s.groups) {
        groups.append(QJsonObject{{QStringLiteral("groupname"), slot.groupname},
                                  {QStringLiteral("groupcolor"), slot.groupcolor},
                                  {QStringLiteral("groupvisible"), int(slot.groupvisible)}});
    }
    // Hidden items go through the same itemJson, with the same calendar and baseline, under their
    // own key.
    for (const auto &item : s.itemlist)
        items.append(itemJson(*item, calendar, s.baseline));
    for (const auto &item : s.hiddenItems)
        hidden.append(itemJson(*item, calendar, s.baseline));
    for (const auto &memo : s.memolist)
        memos.append(memoJson(*memo));

    // fukamax is stored scaled by 10000 and printed divided back, so 15000 becomes 1.5. starthour
    // and endhour come from the calendar's working hours.
    QJsonObject json{
        {QStringLiteral("fileVersion"), s.fileVersion},
        {QStringLiteral("title"), s.title},
        {QStringLiteral("projectStDate"), dateTime(s.projectStDate)},
        {QStringLiteral("projectEdDate"), dateTime(s.projectEdDate)},
        {QStringLiteral("projectTantousha"), s.projectTantousha},
        {QStringLiteral("projectNaiyou"), s.projectNaiyou},
        {QStringLiteral("projectBikou"), s.projectBikou},
        {QStringLiteral("startdate"), dateTime(s.startdate)},
        {QStringLiteral("customTimeScale"), s.customTimeScale},
        {QStringLiteral("calendarindex"), s.calendarindex},
        {QStringLiteral("itempanel"), s.itempanel},
        {QStringLiteral("itemwidth"), s.itemwidth},
        {QStringLiteral("subItemColCount"), s.subItemColCount},
        {QStringLiteral("subItemWidth"), widths},
        {QStringLiteral("subItemRight"), rights},
        {QStringLiteral("itemColText"), strings(s.itemColText)},
        {QStringLiteral("papersize"), s.papersize},
        {QStringLiteral("orientation"), s.orientation},
        {QStringLiteral("topmargin"), number(s.topmargin)},
        {QStringLiteral("bottommargin"), number(s.bottommargin)},
        {QStringLiteral("leftmargin"), number(s.leftmargin)},
        {QStringLiteral("rightmargin"), number(s.rightmargin)},
        {QStringLiteral("daylinecolor"), s.daylinecolor},
        {QStringLiteral("daylinewidth"), s.daylinewidth},
        {QStringLiteral("printmidashi"), s.printmidashi},
        {QStringLiteral("printtitle"), s.printtitle},
        {QStringLiteral("printdate"), s.printdate},
        {QStringLiteral("printkaishamei"), s.printkaishamei},
        {QStringLiteral("printcomment"), s.printcomment},
        {QStringLiteral("groups"), groups},
        {QStringLiteral("fukamax"), double(s.fukamax) / 10000.0},
        {QStringLiteral("fukagroupname"), s.fukagroupname},
        {QStringLiteral("starthour"), calendar.startHour()},
        {QStringLiteral("endhour"), calendar.endHour()},
        {QStringLiteral("nextChartId"), s.nextChartId},
        {QStringLiteral("itemlist"), items},
        {QStringLiteral("hiddenItems"), hidden},
        {QStringLiteral("memolist"), memos},
    };
    // kijunSakuseibi appears only when a baseline exists.
    if (s.baseline.exists())
        json.insert(QStringLiteral("kijunSakuseibi"), dateTime(s.baseline.takenOn));
    // The four printhanko values are written as printhanko1 through printhanko4.
    for (int k = 0; k < 4; ++k)
        json.insert(QStringLiteral("printhanko") + QString::number(k + 1), s.printhanko[k]);
    return json;
}

} // namespace BatchCommands

/*
 * Tests the program's two sharing exports, an iCalendar file and one self-contained HTML page. The
 * iCalendar escaping and line-folding helpers are called directly, and whole calendars are read
 * back by a separate Python iCalendar parser run as a child process. Pages are checked as bytes
 * for outside references and escaped markup, and, when a headless Chromium is present, through its
 * dumped DOM and screenshots compared with the program's own PNG view export. Child runs of the
 * built program share one temporary directory as HOME, XDG folders and an ini path that
 * initTestCase leaves absent. The last test drives the main window's export actions with scripted
 * dialog answers.
 */
#include "print/icsexport.h"
#include "print/ui/htmlexport.h"

#include "model/calendar.h"
#include "model/records.h"
#include "print/reportfixture.h"
#include "settings/settings.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "view/fonts.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Built at compile time from the source directory; the counts and texts the tests expect (36
// events, the named charts and items) come from this file's contents.
const QString kSample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
// A fixed path; each browser test checks that it exists and skips when it does not, after running
// whatever checks need no browser.
const QString kChromium = QStringLiteral("/usr/bin/chromium");
// Debian's interpreter, which holds Debian's python3-icalendar.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Reads an iCalendar file with Debian's python3-icalendar and prints its events as JSON, so the
// file is judged by a parser that shares nothing with the writer.
const char kIcsReader[] = R"(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for e in cal.walk('VEVENT'):
    start, end = e.decoded('DTSTART'), e.decoded('DTEND')
    out.append({'uid': str(e['UID']), 'summary': str(e.get('SUMMARY', '')),
                'description': str(e.get('DESCRIPTION', '')),
                'start': start.isoformat(), 'end': end.isoformat(),
                'allDay': not hasattr(start, 'hour')})
print(json.dumps(out))
)";

// Importing the module is the whole check: exit code 0 means it loaded, and an interpreter that
// cannot start also gives a nonzero result, so the caller skips.
bool HasIcalendarParser()
{
    return QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import icalendar")}) == 0;
}

// The script goes in with -c and the file path becomes its argv[1]; on a timeout of 60 s or a
// nonzero exit the parser's stderr is logged and an empty array comes back, so the caller fails on
// a count or lookup instead of hanging.
QJsonArray ReadEvents(const QString &path)
{
    QProcess python;
    python.start(kPython, {QStringLiteral("-c"), QString::fromUtf8(kIcsReader), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// The first event whose UID starts with the prefix; an empty object when none does, so a following
// value() lookup gives an undefined value rather than failing here.
QJsonObject EventByUidPrefix(const QJsonArray &events, const QString &prefix)
{
    for (const QJsonValue &event : events)
        if (event[QStringLiteral("uid")].toString().startsWith(prefix))
            return event.toObject();
    return {};
}

// An exact match on the decoded summary; with repeated summaries only the first event found is
// returned, and no match gives an empty object.
QJsonObject EventBySummary(const QJsonArray &events, const QString &summary)
{
    for (const QJsonValue &event : events)
        if (event[QStringLiteral("summary")].toString() == summary)
            return event.toObject();
    return {};
}

// Result of one run of the program; both fields keep their defaults when it timed out or crashed.
struct Run
{
    // -1 marks a run that did not end normally, so comparing it with 0 fails.
    int exitCode = -1;
    QString err;
};

} // namespace

class TestShareExport : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every test; each later path is built from m_dir, so it must be valid first.
    void initTestCase()
    {
        WindowFixture::isolateHome();
        QVERIFY(m_dir.isValid());
        m_ini = m_dir.filePath(QStringLiteral("Kelvaro2.ini")); // absent: the settings' defaults
        // Checking the binary here turns a wrong build layout into one clear failure instead of
        // every run reporting -1.
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
    }

    void escapesTextValues_data();
    void escapesTextValues();
    void foldsLongLinesWithoutSplittingCharacters_data();
    void foldsLongLinesWithoutSplittingCharacters();
    void sampleCalendarReadsBackInAnotherParser();
    void awkwardTextsRoundTrip();
    void printedItemsOnlyUnlessAll();

    void pageIsSelfContainedAndSmall();
    void pageShowsMarkupAsText();
    void browserShowsEveryItemText();
    void browserPictureMatchesTheViewExport();
    void largeScheduleIsDrawnFromData();
    void windowCommandsWriteBothFiles();

private:
    // The program is expected one directory above the folder holding this test executable.
    QString program() const
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/../kelvaro2");
    }
    Run run(const QStringList &arguments) const;
    // Chromium, headless, on `page`; empty when it failed. `dumpDom`: the DOM, else a screenshot.
    QByteArray chromium(const QString &page, const QStringList &what) const;

    // Lives for the whole test case; tests share it, so each writes under its own file name.
    QTemporaryDir m_dir;
    QString m_ini;
};

// The program gets HOME and both XDG folders inside m_dir, so it neither reads nor writes the
// user's own settings or data.
Run TestShareExport::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_dir.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
    // The --ini option goes after the caller's arguments, so every run uses the same ini path.
    process.start(program(), arguments + QStringList{QStringLiteral("--ini"), m_ini});
    Run result;
    // Exit code and stderr are kept only for a normal exit within 120 s; otherwise the defaults of
    // Run stand.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
        result.err = QString::fromUtf8(process.readAllStandardError());
    }
    return result;
}

// The `what` flags choose the mode (--dump-dom or --screenshot=path) and come before the page URL.
// A profile folder inside m_dir keeps the browser's state out of the real home. For a DOM dump the
// result is stdout; for a screenshot callers read the file and ignore the result. A timeout or
// nonzero exit logs the last 2000 bytes of stderr and gives an empty array.
QByteArray TestShareExport::chromium(const QString &page, const QStringList &what) const
{
    QProcess browser;
    // As root the browser runs only without its sandbox.
    browser.start(kChromium, QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                         QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
                                         QStringLiteral("--user-data-dir=") +
                                             m_dir.filePath(QStringLiteral("chromium"))} +
                                 what + QStringList{QUrl::fromLocalFile(page).toString()});
    if (!browser.waitForFinished(120000) || browser.exitCode() != 0) {
        qWarning() << browser.readAllStandardError().right(2000);
        return {};
    }
    return browser.readAllStandardOutput();
}

// Comma, semicolon and backslash each gain a backslash: "a,b;c\d" becomes "a\,b\;c\\d". CR LF and
// a lone LF both become the two characters \n, and a colon is left as it is.
void TestShareExport::escapesTextValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("comma, semicolon, backslash") << "a,b;c\\d"
                                                 << "a\\,b\\;c\\\\d";
    QTest::newRow("CR LF and LF") << "一行目\r\n二行目\n三"
                                  << "一行目\\n二行目\\n三";
    QTest::newRow("colon stays") << "10:00 集合"
                                 << "10:00 集合";
}

void TestShareExport::escapesTextValues()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(IcsExport::EscapeText(text), escaped);
}

void TestShareExport::foldsLongLinesWithoutSplittingCharacters_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("ASCII") << QStringLiteral("SUMMARY:") + QString(200, QLatin1Char('x'));
    // 8 + 3n octets: every 75-octet boundary falls inside a three-octet character.
    QTest::newRow("Japanese") << QStringLiteral("SUMMARY:") + QString(90, QChar(0x5DE5));
    // Each character is four octets; after the 13 octets of "DESCRIPTION:a", 13 + 4 x 15 = 73 and
    // the next character would end at 77, so a cut at 75 would fall inside one.
    QTest::newRow("four-octet characters")
        << QStringLiteral("DESCRIPTION:a") + QString::fromUtf8("𠮷").repeated(40);
    // Two plus 73 octets sits exactly on the 75-octet limit the size check uses.
    QTest::newRow("exactly 75") << QStringLiteral("X:") + QString(73, QLatin1Char('y'));
}

// Undoes the folding by hand and checks each physical line on its way: the CR LF ending, the size,
// the leading space and whole UTF-8 characters, then compares the joined text with the input.
void TestShareExport::foldsLongLinesWithoutSplittingCharacters()
{
    QFETCH(QString, line);
    const QByteArray folded = IcsExport::FoldLine(line);
    QVERIFY(folded.endsWith("\r\n"));
    // Dropping the final CR LF leaves an LF between physical lines; every line but the last still
    // ends in CR.
    const QList<QByteArray> lines = folded.chopped(2).split('\n');
    QByteArray unfolded;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray physical = lines[i];
        if (i + 1 < lines.size()) {
            QVERIFY2(physical.endsWith('\r'), "every line ends in CR LF");
            physical.chop(1);
        }
        // Measured before the leading space is removed, so that space counts toward the 75 octets.
        QVERIFY2(physical.size() <= 75, physical.constData());
        if (i > 0) {
            QVERIFY(physical.startsWith(' '));
            physical.remove(0, 1);
        }
        // Each physical line is whole UTF-8 on its own.
        QCOMPARE(QString::fromUtf8(physical).toUtf8(), physical);
        QVERIFY(!QString::fromUtf8(physical).contains(QChar::ReplacementCharacter));
        unfolded += physical;
    }
    QCOMPARE(QString::fromUtf8(unfolded), line);
}

// Runs the program on the sample file and judges the result with the outside parser, then checks
// that UIDs stay the same on a second export and differ for a copy of the file.
void TestShareExport::sampleCalendarReadsBackInAnotherParser()
{
    if (!HasIcalendarParser())
        QSKIP("python3-icalendar is not installed (scripts/install-deps.sh installs it)");
    const QString out = m_dir.filePath(QStringLiteral("sample.ics"));
    const Run first = run({QStringLiteral("--export-ics"), kSample, out});
    QCOMPARE(first.exitCode, 0);
    const QByteArray bytes = TestFiles::read(out);
    QVERIFY(bytes.startsWith("BEGIN:VCALENDAR\r\n"));
    // Up to 76 bytes including CR, that is 75 octets of content; the empty piece after the final
    // LF is allowed.
    for (const QByteArray &line : bytes.split('\n'))
        QVERIFY2(line.isEmpty() || (line.endsWith('\r') && line.size() <= 76), line.constData());

    const QJsonArray events = ReadEvents(out);
    // The sample's 31 charts and 5 events, every item marked for printing.
    QCOMPARE(events.size(), 36);
    QSet<QString> uids;
    for (const QJsonValue &event : events)
        uids.insert(event[QStringLiteral("uid")].toString());
    // As many distinct UIDs as events: no UID repeats.
    QCOMPARE(uids.size(), 36);

    // 08:00 to 17:00 are the sample's working hours: whole days, the end the day after.
    const QJsonObject permit = EventBySummary(events, QStringLiteral("確認申請 - 確認申請・審査"));
    // An all-day end date is exclusive in iCalendar, so an end of 2026-12-26 means the last day is
    // 2026-12-25.
    QCOMPARE(permit[QStringLiteral("start")].toString(), QStringLiteral("2026-11-30"));
    QCOMPARE(permit[QStringLiteral("end")].toString(), QStringLiteral("2026-12-26"));
    QVERIFY(permit[QStringLiteral("allDay")].toBool());
    QCOMPARE(permit[QStringLiteral("description")].toString(), QStringLiteral("指摘事項 2件 回答済"));
    // UIDs take the form chart-<number>-<16 hex digits>@kelvaro2; the number part is the prefix
    // used to find this chart in another export below.
    QVERIFY2(QRegularExpression(QStringLiteral("^chart-5-[0-9a-f]{16}@kelvaro2$"))
                 .match(permit[QStringLiteral("uid")].toString())
                 .hasMatch(),
             qPrintable(permit[QStringLiteral("uid")].toString()));
    QCOMPARE(
        EventBySummary(events, QStringLiteral("土工事 - 根切り・残土搬出"))[QStringLiteral("description")]
            .toString(),
        QStringLiteral("残土 約1,200立米"));
    const QJsonObject meeting = EventBySummary(events, QStringLiteral("定例会議 - 第2回"));
    // A one-day event: it starts on 12-02 and ends on the exclusive 12-03.
    QCOMPARE(meeting[QStringLiteral("start")].toString(), QStringLiteral("2026-12-02"));
    QCOMPARE(meeting[QStringLiteral("end")].toString(), QStringLiteral("2026-12-03"));
    const QJsonObject handover = EventBySummary(events, QStringLiteral("引渡し - 竣工"));
    QVERIFY(handover[QStringLiteral("allDay")].toBool());
    QCOMPARE(handover[QStringLiteral("start")].toString(), QStringLiteral("2027-06-30"));
    QCOMPARE(handover[QStringLiteral("end")].toString(), QStringLiteral("2027-07-01"));

    // A second export of the same file gives the same UIDs; the same schedule as another file
    // gives others.
    const QString again = m_dir.filePath(QStringLiteral("again.ics"));
    QCOMPARE(run({QStringLiteral("--export-ics"), kSample, again}).exitCode, 0);
    QSet<QString> againUids;
    for (const QJsonValue &event : ReadEvents(again))
        againUids.insert(event[QStringLiteral("uid")].toString());
    QCOMPARE(againUids, uids);
    const QString copy = m_dir.filePath(QStringLiteral("copy.xml"));
    QVERIFY(QFile::copy(kSample, copy));
    const QString other = m_dir.filePath(QStringLiteral("other.ics"));
    QCOMPARE(run({QStringLiteral("--export-ics"), copy, other}).exitCode, 0);
    const QJsonArray otherEvents = ReadEvents(other);
    // The copy holds the same schedule under another path, so a differing UID shows the hex part
    // depends on more than the schedule's contents.
    QVERIFY(EventByUidPrefix(otherEvents, QStringLiteral("chart-5-")).value(QStringLiteral("uid")) !=
            permit[QStringLiteral("uid")]);
}

// Builds the calendar in memory and writes it without running the program, so the awkward texts
// reach the parser only through the exporter.
void TestShareExport::awkwardTextsRoundTrip()
{
    if (!HasIcalendarParser())
        QSKIP("python3-icalendar is not installed (scripts/install-deps.sh installs it)");
    Schedule schedule;
    WorkingCalendar calendar; // 8 to 17
    calendar.setWorkingHours(8, 17);
    ReportFixture::build(schedule, calendar);
    TItem &item = *schedule.itemlist[0];
    const QString longText =
        QStringLiteral("長い備考：") + QStringLiteral("基礎の配筋検査、立会い; 施主\\設計者。").repeated(6);
    // The expected times below show the chart running from the 23rd at 10:00 to the 24th at 15:30,
    // away from the 8 and 17 o'clock edges.
    TChart *odd =
        ReportFixture::addChart(item, calendar, 0, ReportFixture::at(23, 10), ReportFixture::at(24, 15, 30),
                                QStringLiteral("打合せ, 現場; 事務所\\2F"), 1, QString(), QString());
    // A known number, so the UID prefix chart-77- finds this chart.
    odd->idno = 77;
    // CR LF breaks, commas, semicolons, backslashes and a long run of multibyte text test escaping
    // and folding together; the parser should give the breaks back as lone LF.
    odd->bikou = QStringLiteral("一行目, その1\r\n二行目; その2\r\n") + longText;

    IcsExport::Options options;
    options.scheduleFile = m_dir.filePath(QStringLiteral("plan.xml"));
    // A fixed stamp keeps the output independent of the clock.
    options.stamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    const QString out = m_dir.filePath(QStringLiteral("awkward.ics"));
    QVERIFY(TestFiles::write(out, IcsExport::CalendarText(schedule, calendar, options)));

    const QJsonObject event = EventByUidPrefix(ReadEvents(out), QStringLiteral("chart-77-"));
    // The summary is the item's text, " - ", then the chart's text, with its comma, semicolon and
    // backslash restored by the parser.
    QCOMPARE(event[QStringLiteral("summary")].toString(),
             QStringLiteral("設計 詳細 - 打合せ, 現場; 事務所\\2F"));
    QCOMPARE(event[QStringLiteral("description")].toString(),
             QStringLiteral("一行目, その1\n二行目; その2\n") + longText);
    // Clock times that are not the working day's edges stay times.
    QVERIFY(!event[QStringLiteral("allDay")].toBool());
    QCOMPARE(event[QStringLiteral("start")].toString(), QStringLiteral("2026-03-23T10:00:00"));
    QCOMPARE(event[QStringLiteral("end")].toString(), QStringLiteral("2026-03-24T15:30:00"));
}

// Needs no parser: it only checks whether an unprinted item's chart reaches the text.
void TestShareExport::printedItemsOnlyUnlessAll()
{
    Schedule schedule;
    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    ReportFixture::build(schedule, calendar);
    IcsExport::Options options;
    options.stamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    // The fixture's item "外注" is not marked for printing; its one chart is "非印刷".
    QVERIFY(!IcsExport::CalendarText(schedule, calendar, options).contains("非印刷"));
    // With allItems the unprinted item is written, and its summary line is short enough to appear
    // unfolded.
    options.allItems = true;
    QVERIFY(IcsExport::CalendarText(schedule, calendar, options).contains("SUMMARY:外注 - 非印刷\r\n"));
}

// The page comes from the program itself and must stay under 300 KiB.
void TestShareExport::pageIsSelfContainedAndSmall()
{
    const QString page = m_dir.filePath(QStringLiteral("sample.html"));
    const Run result = run({QStringLiteral("--export-html"), kSample, page});
    QCOMPARE(result.exitCode, 0);
    const QByteArray html = TestFiles::read(page);
    QVERIFY2(html.size() < 300 * 1024, QByteArray::number(html.size()).constData());
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    // Nothing is fetched: no address but the SVG namespace, no outside script, sheet, font or picture.
    QByteArray rest = html;
    // The SVG namespace appears in inline SVG as a name, not a fetch, so it is removed before the
    // search for outside references.
    rest.replace("http://www.w3.org/2000/svg", "");
    for (const char *outside : {"http:", "https:", "src=", "<link", "url(", "@import", "<img"})
        QVERIFY2(!rest.contains(outside), outside);
    // Drawn whole: the charts' texts and their hints are in the page.
    QVERIFY(html.contains(">確認申請・審査</text>"));
    QVERIFY(html.contains("<title>"));
    QVERIFY(html.contains("@page"));
}

void TestShareExport::pageShowsMarkupAsText()
{
    // A directory of this test alone, removed when the test ends.
    QTemporaryDir dir;
    Schedule schedule;
    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    ReportFixture::build(schedule, calendar);
    // Markup goes into the title, a chart's text and an item's text, the three places the page
    // shows user text.
    schedule.title = QStringLiteral("<b>工程</b>");
    schedule.startdate = ReportFixture::at(1, 0);
    schedule.itemlist[0]->chartlist[0]->text = QStringLiteral("<script>alert(1)</script>");
    schedule.itemlist[2]->text = QStringLiteral("<img src=x onerror=alert(2)>");
    Settings settings;
    InstallFontSubstitutions();
    const QByteArray html =
        HtmlExport::PageText(schedule, calendar, settings, HtmlExport::Options{}, ReportFixture::at(9, 0));
    // No raw tag from the inputs may appear; the chart's text must appear with its angle brackets
    // as entities.
    QVERIFY(!html.contains("<script>alert"));
    QVERIFY(!html.contains("<img"));
    QVERIFY(!html.contains("<b>工程"));
    QVERIFY(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));

    // The byte checks above already ran, so a missing browser skips only the DOM check.
    if (!QFile::exists(kChromium))
        QSKIP("chromium is not installed: the page was not opened in a browser");
    const QString page = dir.filePath(QStringLiteral("markup.html"));
    QVERIFY(TestFiles::write(page, html));
    const QString dom = QString::fromUtf8(chromium(page, {QStringLiteral("--dump-dom")}));
    QVERIFY(!dom.isEmpty());
    // In the browser's own tree the texts are text nodes, not elements.
    QVERIFY(dom.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(!dom.contains(QStringLiteral("<script>alert")));
    QVERIFY(!dom.contains(QStringLiteral("<img")));
}

// Runs the program on the sample file and reads the browser's DOM, since the page may place texts
// with its own script.
void TestShareExport::browserShowsEveryItemText()
{
    if (!QFile::exists(kChromium))
        QSKIP("chromium is not installed: the page was not opened in a browser");
    const QString page = m_dir.filePath(QStringLiteral("items.html"));
    QCOMPARE(run({QStringLiteral("--export-html"), kSample, page}).exitCode, 0);
    QString dom = QString::fromUtf8(chromium(page, {QStringLiteral("--dump-dom")}));
    QVERIFY(!dom.isEmpty());
    // A line of text may come in runs where its script changes ("引渡" and "し"): read them as one.
    dom.remove(QRegularExpression(QStringLiteral("</text><text[^>]*>")));
    // The sample's items and their sub-item cells, as the file holds them.
    for (const char *text : {"基本計画", "実施設計", "確認申請", "近隣説明", "仮設工事", "土工事", "杭工事",
                             "基礎工事", "鉄骨工事", "屋根工事", "外壁工事", "電気設備", "空調設備",
                             "給排水衛生", "内装工事", "外構工事", "検査", "引渡し", "定例会議"})
        QVERIFY2(dom.contains(QLatin1Char('>') + QString::fromUtf8(text) + QLatin1Char('<')), text);
    QVERIFY(dom.contains(QStringLiteral("プロジェクト担当者")));
}

void TestShareExport::browserPictureMatchesTheViewExport()
{
    if (!QFile::exists(kChromium))
        QSKIP("chromium is not installed: the page was not opened in a browser");
    const QString page = m_dir.filePath(QStringLiteral("look.html"));
    // --start and --days fix the page's range so it begins on the same day as the view export
    // below.
    QCOMPARE(run({QStringLiteral("--export-html"), kSample, page, QStringLiteral("--start"),
                  QStringLiteral("2026/11/30"), QStringLiteral("--days"), QStringLiteral("120")})
                 .exitCode,
             0);
    const QString shot = m_dir.filePath(QStringLiteral("look.png"));
    // The result is ignored; a failed run leaves no file, and the null image then fails the size
    // check.
    chromium(page, {QStringLiteral("--screenshot=") + shot, QStringLiteral("--window-size=1280,800")});
    const QImage browser = QImage(shot).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(browser.size(), QSize(1280, 800));

    // The view export of the same days, as tall as the page's view below its bar.
    const auto view = [this](const QString &start, const QString &name) {
        const QString png = m_dir.filePath(name);
        const Run result = run({QStringLiteral("--export-png"), kSample, png, QStringLiteral("--size"),
                                QStringLiteral("1280x900"), QStringLiteral("--start"), start});
        return result.exitCode == 0 ? QImage(png).convertToFormat(QImage::Format_RGB32) : QImage();
    };
    const QImage same = view(QStringLiteral("2026/11/30"), QStringLiteral("same.png"));
    // A control a week later: the comparison must find it far off, or the measure could not tell
    // the days apart.
    const QImage shifted = view(QStringLiteral("2026/12/07"), QStringLiteral("shifted.png"));
    QVERIFY(!same.isNull() && !shifted.isNull());

    // Blocks of 40 x 40 pixels over the view below the page's bar: each block's mean colour must
    // stay near the export's. Text drawn by two engines differs pixel by pixel, not in the mean.
    // The last column is left out: there the export ends at the window's edge, where it draws its
    // border and lays out the texts of bars that run on past it, while the page goes on.
    const int top = HtmlExport::kBarHeight;
    // Rows compared: the window height less the page's bar; a partial block at the bottom is
    // skipped by the loop condition.
    const int height = 800 - top;
    constexpr int kBlock = 40;
    const auto worstBlock = [&](const QImage &png) {
        double worst = 0;
        for (int by = 0; by + kBlock <= height; by += kBlock) {
            // Stopping where bx + 80 would pass 1280 leaves out the last column: of 32 columns of
            // 40 pixels, 31 are compared.
            for (int bx = 0; bx + 2 * kBlock <= 1280; bx += kBlock) {
                // Signed sums, so differences inside a block can cancel; |sum| / 1600 is the
                // block's mean difference per channel on a 0 to 255 scale.
                std::array<double, 3> difference{};
                for (int y = by; y < by + kBlock; ++y) {
                    // The browser row is shifted down by the bar's height, so page row top + y
                    // meets export row y.
                    const QRgb *a = reinterpret_cast<const QRgb *>(browser.constScanLine(top + y));
                    const QRgb *b = reinterpret_cast<const QRgb *>(png.constScanLine(y));
                    for (int x = bx; x < bx + kBlock; ++x) {
                        difference[0] += qRed(a[x]) - qRed(b[x]);
                        difference[1] += qGreen(a[x]) - qGreen(b[x]);
                        difference[2] += qBlue(a[x]) - qBlue(b[x]);
                    }
                }
                for (double channel : difference)
                    worst = std::max(worst, std::abs(channel) / (kBlock * kBlock));
            }
        }
        return worst;
    };
    const double sameWorst = worstBlock(same);
    const double shiftedWorst = worstBlock(shifted);
    qInfo() << "worst block difference: same days" << sameWorst << "a week later" << shiftedWorst;
    QVERIFY2(sameWorst < 12.0, qPrintable(QString::number(sameWorst)));
    // The measure tells the days apart: a week later is far off.
    QVERIFY(shiftedWorst > 2 * 12.0);
}

// Builds a schedule too large to draw whole and checks that the page carries it as JSON for its
// script, escaped so that no text ends the script element early.
void TestShareExport::largeScheduleIsDrawnFromData()
{
    Schedule schedule;
    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    schedule.startdate = ReportFixture::at(1, 0);
    schedule.title = QStringLiteral("大きな工程表");
    // 1,000 items of 5 red bars each, six days apart: more than the page draws whole.
    for (int i = 0; i < 1000; ++i) {
        TItem &item = ReportFixture::addItem(schedule, QStringLiteral("項目%1").arg(i), 1, false);
        item.height = 20;
        item.lines[0]->height = 20;
        for (int k = 0; k < 5; ++k) {
            TChart *chart = ReportFixture::addChart(
                item, calendar, 0, ReportFixture::at(1 + 6 * k, 8), ReportFixture::at(3 + 6 * k, 17),
                QStringLiteral("</script><b>%1</b>").arg(k), 1, QString(), QString());
            chart->color = 0x0000FF; // red, as 0x00BBGGRR
            // Gives the 5000 charts distinct numbers 1 to 5000.
            chart->idno = i * 5 + k + 1;
        }
    }
    Settings settings;
    InstallFontSubstitutions();
    const QByteArray html =
        HtmlExport::PageText(schedule, calendar, settings, HtmlExport::Options{}, ReportFixture::at(9, 0));
    // No whole SVG drawing for a schedule this large; the rows go in the JSON block instead.
    QVERIFY(!html.contains("id=\"chart-svg\""));
    QVERIFY(!html.contains("</script><b>"));
    const qsizetype open = html.indexOf("<script type=\"application/json\" id=\"rows-data\">");
    QVERIFY(open > 0);
    // From just after the opening tag to the first "</script>" after it; that end marker is
    // correct only because no raw "</script>" from the texts is in the block.
    const qsizetype from = html.indexOf('>', open) + 1;
    const QByteArray block = html.mid(from, html.indexOf("</script>", from) - from);
    const QJsonObject data = QJsonDocument::fromJson(block).object();
    QCOMPARE(data.value(QStringLiteral("items")).toArray().size(), 1000);
    const QJsonArray bars = data.value(QStringLiteral("bars")).toArray();
    QCOMPARE(bars.size(), 5000);
    // Field 5 of the first bar decodes back to the raw text, so whatever escaping the page used,
    // JSON undoes it.
    QCOMPARE(bars.at(0).toArray().at(5).toString(), QStringLiteral("</script><b>0</b>"));

    if (!QFile::exists(kChromium))
        QSKIP("chromium is not installed: the page was not opened in a browser");
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("large.html"));
    QVERIFY(TestFiles::write(page, html));
    const QString shot = dir.filePath(QStringLiteral("large.png"));
    chromium(page, {QStringLiteral("--screenshot=") + shot, QStringLiteral("--window-size=1280,800")});
    const QImage picture = QImage(shot).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(1280, 800));
    // The script drew the bars on screen and the item texts beside them.
    int red = 0, dark = 0;
    // Starting at row 200, red pixels count bars drawn by the script and dark pixels in the left
    // 150 columns count item texts.
    for (int y = 200; y < 800; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++red;
            if (x < 150 && qGray(pixel) < 100)
                ++dark;
        }
    }
    QVERIFY2(red > 5000, qPrintable(QString::number(red)));
    QVERIFY2(dark > 300, qPrintable(QString::number(dark)));
}

// Exports through the main window's actions, with file names answered by the scripted prompts
// instead of a dialog.
void TestShareExport::windowCommandsWriteBothFiles()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    ScriptedPrompts &prompts = fixture.prompts();
    const TChart &chart = *window.schedule().itemlist[2]->chartlist[0];
    // Kept to show the page export leaves the window's own layout as it was.
    const PixelRect shownRect = chart.rect;

    // The answer the save dialog will give; the request it records shows the name the window
    // suggested, taken from the open file's name.
    prompts.fileNames.enqueue(fixture.workFolder + QStringLiteral("share.html"));
    window.action(QStringLiteral("actHtmlExport"))->trigger();
    QCOMPARE(QFileInfo(prompts.fileRequests.last().fileName).fileName(), QStringLiteral("sample.html"));
    QCOMPARE(prompts.messages.last().text, QStringLiteral("HTML出力終了"));
    const QByteArray html = TestFiles::read(fixture.workFolder + QStringLiteral("share.html"));
    QVERIFY(html.contains(">確認申請・審査</text>"));
    // The page laid the rows out on its own axis; the window's layout is its own again.
    QCOMPARE(chart.rect, shownRect);

    prompts.fileNames.enqueue(fixture.workFolder + QStringLiteral("share.ics"));
    window.action(QStringLiteral("actIcsExport"))->trigger();
    QCOMPARE(QFileInfo(prompts.fileRequests.last().fileName).fileName(), QStringLiteral("sample.ics"));
    QCOMPARE(prompts.messages.last().text, QStringLiteral("iCalendar出力終了"));
    const QByteArray ics = TestFiles::read(fixture.workFolder + QStringLiteral("share.ics"));
    QVERIFY(ics.contains("SUMMARY:確認申請 - 確認申請・審査\r\n"));
    // 36 events, the same count as the command-line export of the sample file.
    QCOMPARE(ics.count("BEGIN:VEVENT"), 36);

    // A folder that is not there: the write fails with the program's message.
    prompts.fileNames.enqueue(fixture.workFolder + QStringLiteral("missing/share.ics"));
    window.action(QStringLiteral("actIcsExport"))->trigger();
    QCOMPARE(prompts.messages.last().text, QStringLiteral("このファイル、またはフォルダに書き込みできません。"));

    // Cancelled in the save dialog: nothing written, nothing said.
    const qsizetype said = prompts.messages.size();
    window.action(QStringLiteral("actIcsExport"))->trigger();
    QCOMPARE(prompts.messages.size(), said);
}

QTEST_MAIN(TestShareExport)
#include "tst_shareexport.moc"

/*
 * Exercises the schedule file reader end to end: each test builds or picks an XML file, runs it
 * through ReadSchedule into a fresh schedule and calendar, and checks the records, the result
 * status and the calls the reader made on an observer. The helper `load` owns every object the
 * reader touches in one heap block, so the observer and the schedule outlive the read and can be
 * inspected afterwards. The `el`, `item`, `chart`, `chartOn` and `doc` builders assemble small
 * files line by line with CRLF endings, and `probe` turns one loaded value into text so
 * data-driven rows can name the field and the expected text. Most written files are converted to
 * CP932 bytes before they reach the disk, because the declared encoding is Shift_JIS.
 */
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/editlock.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Directory of the fixture files, built from a path the build defines; file names are appended to
// it directly, so it ends in a slash.
const QString kData = QStringLiteral(KELVARO_TEST_DATA "/reader/");

// Observer that records every call the reader makes, so tests can check how often the wait window
// was opened, advanced and closed and which failures were reported.
class RecordingObserver : public ScheduleReadObserver
{
public:
    // Texts of every failure reported, in order; tests compare it with the result message to prove
    // that exactly one failure was shown.
    QStringList failures;
    // Stays -1 until progressStarted is called, so `maximum >= 0` tells whether the wait window
    // was opened at all.
    int maximum = -1;
    int step = 0;
    int advances = 0;
    int finished = 0;

    void progressStarted(int max, int stepSize) override
    {
        maximum = max;
        step = stepSize;
    }
    void progressAdvanced() override { ++advances; }
    void progressFinished() override { ++finished; }
    // Every failure the reader reports must be of the error kind; QCOMPARE records a test failure
    // and returns from this method before the text is stored.
    void failed(MessageKind kind, const QString &text) override
    {
        QCOMPARE(kind, MessageKind::Error);
        failures << text;
    }
};

// Bundles everything one read needs and produces, so a single unique_ptr keeps the references
// passed to ReadSchedule valid for as long as the test looks at them.
struct Loaded
{
    Schedule schedule;
    WorkingCalendar calendar;
    RecordingObserver observer;
    ScheduleReadResult result;

    // Uses `at`, so an index past the loaded items throws instead of reading past the list.
    TItem &item(int i) { return *schedule.itemlist.at(i); }
    // Always looks at the first item: every chart probe in the tests refers to the charts of item
    // 0.
    TChart &chart(int i) { return *schedule.itemlist.at(0)->chartlist.at(i); }
};

// Fixed "today" handed to InitNewSchedule, so settings that start the view on today compare with a
// known value rather than the clock.
const double kToday = DateTime::fromDate(QDate(2024, 1, 15));

// Starts from a new schedule initialised for kToday, then reads `path` over it; values the file
// leaves out keep the defaults of that new schedule.
std::unique_ptr<Loaded> load(const QString &path, const Settings &settings = Settings())
{
    auto loaded = std::make_unique<Loaded>();
    // Must come before the read, because the reader fills the records of an initialised schedule
    // and falls back to its defaults for missing or rejected values.
    loaded->schedule.InitNewSchedule(kToday);
    loaded->result = ReadSchedule(path, loaded->schedule, loaded->calendar, settings, loaded->observer);
    return loaded;
}

// Loads `path` while the program's working hours are 7-16, not the defaults 8-17, so that hours
// kept from before the read cannot be told apart from hours reset to the defaults.
std::unique_ptr<Loaded> loadWithProgramHours7To16(const QString &path)
{
    // Same as `load` with default settings, except the calendar is set to 7-16 before the read.
    auto loaded = std::make_unique<Loaded>();
    loaded->schedule.InitNewSchedule(kToday);
    loaded->calendar.setWorkingHours(7, 16);
    loaded->result = ReadSchedule(path, loaded->schedule, loaded->calendar, Settings(), loaded->observer);
    return loaded;
}

// Builders for small files written by the test itself.
QString el(const QString &name, const QStringList &values)
{
    // Writes the opening tag, each value and the closing tag on lines of their own; for example
    // `el("height", "50")` gives "<height>\r\n50\r\n</height>\r\n". Several values give a
    // multi-line value, as used for texts.
    QString text = u'<' + name + QStringLiteral(">\r\n");
    for (const QString &value : values)
        text += value + QStringLiteral("\r\n");
    return text + QStringLiteral("</") + name + QStringLiteral(">\r\n");
}

QString el(const QString &name, const QString &value)
{
    return el(name, QStringList{value});
}

// Every item gets a height element first; the body follows it, so elements given in `body` come
// after the height.
QString item(const QString &body, int height = 50)
{
    return QStringLiteral("<item>\r\n") + el(QStringLiteral("height"), QString::number(height)) + body
           + QStringLiteral("</item>\r\n");
}

QString chart(const QString &body)
{
    return QStringLiteral("<chart>\r\n") + body + QStringLiteral("</chart>\r\n");
}

// Chart from 2008/04/01 08:00 to 2008/04/02 17:00 on the given line, with `extra` appended after
// the line element; with the default 8-17 hours this spans two working days.
QString chartOn(int line, const QString &extra = {})
{
    return chart(el(QStringLiteral("startdate"), QStringLiteral("2008/04/01 08:00"))
                 + el(QStringLiteral("enddate"), QStringLiteral("2008/04/02 17:00"))
                 + el(QStringLiteral("line"), QString::number(line)) + extra);
}

// Whole file: XML declaration with the given encoding, the style sheet instruction, the root with
// a version element, then the header, the item list and `tail`, which tests use for elements that
// follow the item list such as the memo list.
QString doc(const QString &header, const QString &items, const QString &version = QStringLiteral("2.80"),
            const QString &encoding = QStringLiteral("Shift_JIS"), const QString &tail = {})
{
    // The style sheet line is part of every built file; the failures test shows a file without it
    // is refused as bad data.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>\r\n").arg(encoding)
           + QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"Kelvaro2.xsl\" media=\"mozilla5\"?>\r\n")
           + QStringLiteral("<schedule>\r\n") + el(QStringLiteral("version"), version) + header
           + QStringLiteral("<itemlist>\r\n") + items + QStringLiteral("</itemlist>\r\n") + tail
           + QStringLiteral("</schedule>\r\n");
}

// Aborts the whole run through qFatal when the file cannot be written, since every later check
// would test the wrong input.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("t.xml"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

// Twelve significant digits print values such as 39541.5 or 0.5 exactly as the rows spell them,
// without the trailing noise of the full long double.
QString number(long double value)
{
    return QString::number(double(value), 'g', 12);
}

// One observable value of a loaded schedule, as text: header fields by name, "chartN.field" for
// the charts of the first item, "events" for the lines of the first item's events.
QString probe(Loaded &loaded, const QString &what)
{
    Schedule &s = loaded.schedule;
    if (what == u"fileVersion")
        return QString::number(s.fileVersion);
    if (what == u"hours")
        return QStringLiteral("%1-%2").arg(loaded.calendar.startHour()).arg(loaded.calendar.endHour());
    if (what == u"calendarindex")
        return QString::number(s.calendarindex);
    if (what == u"customTimeScale")
        return QString::number(s.customTimeScale);
    if (what == u"papersize")
        return QString::number(s.papersize);
    if (what == u"itempanel")
        return QString::number(s.itempanel);
    if (what == u"subItemColCount")
        return QString::number(s.subItemColCount);
    if (what == u"subItemWidth1")
        return QString::number(s.subItemWidth[0]);
    if (what == u"subItemRight1")
        return QString::number(s.subItemRight[0]);
    if (what == u"itemColText")
        return s.itemColText.join(u'|');
    if (what == u"fukamax")
        return QString::number(s.fukamax);
    if (what == u"lines")
        return QString::number(loaded.item(0).lineCount());
    // Must be tested before the "chart" prefix below, since "charts" also starts with "chart".
    if (what == u"charts")
        return QString::number(loaded.item(0).chartlist.size());
    if (what == u"events") {
        QStringList lines;
        for (const auto &event : loaded.item(0).eventlist)
            lines << QString::number(event->line);
        return lines.join(u',');
    }
    if (what.startsWith(u"chart")) {
        const qsizetype dot = what.indexOf(u'.');
        // Index between "chart" and the dot: for "chart1.enddate" the dot is at 6 and `mid(5, 1)`
        // gives "1".
        const TChart &c = loaded.chart(what.mid(5, dot - 5).toInt());
        const QString field = what.mid(dot + 1);
        if (field == u"startdate")
            return DateTime::formatDateTime(c.startdate);
        if (field == u"enddate")
            return DateTime::formatDateTime(c.enddate);
        if (field == u"chakushubi")
            return DateTime::formatDateTime(c.chakushubi);
        if (field == u"jissekibi")
            return DateTime::formatDateTime(c.jissekibi);
        if (field == u"startposition")
            return number(c.startposition);
        if (field == u"endposition")
            return number(c.endposition);
        if (field == u"nissuu")
            return number(c.nissuu);
        if (field == u"height")
            return QString::number(c.height);
        if (field == u"position")
            return QString::number(c.position);
        if (field == u"alignment")
            return QString::number(c.alignment);
        if (field == u"jissekiend")
            return QString::number(c.jissekiend);
        if (field == u"visible")
            return QString::number(c.visible);
        if (field == u"endflg")
            return QString::number(c.endflg);
        if (field == u"fukasuu")
            return number(c.fukasuu);
        if (field == u"idno")
            return QString::number(c.idno);
        if (field == u"readtimehour")
            return QString::number(c.readtimehour);
        if (field == u"linkidno") {
            QStringList ids;
            for (int32_t id : c.linkidno)
                ids << QString::number(id);
            return ids.join(u',');
        }
    }
    qFatal("unknown probe");
    // Never reached after qFatal; it only gives the function a return on every path.
    return {};
}

} // namespace

// Each `_data` slot fills a table of rows and the slot of the same name without the suffix runs
// once per row.
class tst_ScheduleReader : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void elements_data();
    void elements();
    void completeFile();
    void failures_data();
    void failures();
    void reversedHours_data();
    void reversedHours();
    void upperCaseSuffixLoads();
    void utf8KeepsEveryCharacter();
    void shiftJisDeclarationOnUtf8Bytes();
    void valueLineRules();
    void controlBytesAreNoText();
    void conversionErrorNamesItsLine();
    void escapeFormAcrossTheFirstMebibyte();
    void chartsAndEventsOnMissingLines();
    void groups();
    void groupValuesOfUnusedSlotsAreForgotten();
    void memoAnchors();
    void conversionErrorKeepsRecordsConsistent();
    void damageKeepsWhatWasRead_data();
    void damageKeepsWhatWasRead();
    void chartIdsAfterAnyLoad_data();
    void chartIdsAfterAnyLoad();
    void todayStartIgnoresStartDate();
    void largeFileReadsWhole_data();
    void largeFileReadsWhole();
    void largeFileOfOneLine();
    void longLineReadInWindows_data();
    void longLineReadInWindows();
    void linesShareTheirReadCells();
    void chartsShareTheirReadNames();
    void readTextsSitSideBySide();
};

void tst_ScheduleReader::versions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // Row names join file and probe, for example "v150.xml chart0.nissuu", so a failing row names
    // both.
    auto row = [](const char *file, const char *what, const char *expected) {
        QTest::addRow("%s %s", file, what) << QString::fromLatin1(file) << QString::fromLatin1(what)
                                           << QString::fromUtf8(expected);
    };
    // 0.80: stored dates were positions; events counted lines from 1; actual dates from positions.
    row("v080.xml", "fileVersion", "80");
    row("v080.xml", "calendarindex", "2");
    row("v080.xml", "itempanel", "180");
    row("v080.xml", "events", "0,1");
    // Positions are day numbers: endposition minus startposition, 39541.5 minus 39539, gives the
    // nissuu of 2.5 on the row after.
    row("v080.xml", "chart0.startposition", "39539");
    row("v080.xml", "chart0.endposition", "39541.5");
    row("v080.xml", "chart0.nissuu", "2.5");
    row("v080.xml", "chart0.startdate", "2008/04/01 08:00");
    row("v080.xml", "chart0.enddate", "2008/04/03 12:30");
    row("v080.xml", "chart0.chakushubi", "2008/04/01 00:00");
    row("v080.xml", "chart0.jissekibi", "2008/04/03 00:00");
    row("v080.xml", "chart0.height", "15");
    row("v080.xml", "chart0.position", "1");
    row("v080.xml", "chart0.visible", "1");
    row("v080.xml", "chart0.endflg", "0");
    row("v080.xml", "chart0.jissekiend", "1");
    row("v080.xml", "chart0.alignment", "2");
    // 1.50: old time scale, narrow panel, one sub-item column, fractional positions.
    row("v150.xml", "calendarindex", "6");
    row("v150.xml", "itempanel", "180");
    row("v150.xml", "subItemColCount", "1");
    row("v150.xml", "subItemWidth1", "80");
    row("v150.xml", "subItemRight1", "180");
    row("v150.xml", "chart0.startdate", "2008/04/01 12:30");
    row("v150.xml", "chart0.enddate", "2008/04/02 17:00");
    row("v150.xml", "chart0.nissuu", "1.5");
    // With nissuu 1.5 this endposition puts the start position at 39539.5, half a day after the
    // 0.80 file's start position.
    row("v150.xml", "chart0.endposition", "39541");
    row("v150.xml", "chart0.chakushubi", "2008/04/02 08:00");
    row("v150.xml", "chart0.jissekibi", "2008/04/03 17:00");
    row("v150.xml", "chart0.height", "25");
    row("v150.xml", "chart1.nissuu", "1");
    row("v150.xml", "chart1.enddate", "2008/04/05 17:00");
    // 2.10: a rate of 100 marks the actual work finished; every chart is centred.
    row("v210.xml", "chart0.jissekiend", "1");
    row("v210.xml", "chart0.alignment", "2");
    row("v210.xml", "chart0.nissuu", "3");
    row("v210.xml", "chart0.height", "25");
    row("v210.xml", "chart1.jissekiend", "0");
    row("v210.xml", "chart1.alignment", "2");
    // The old load-graph maximum counts before 2.50 only.
    row("v240_fukamax.xml", "fukamax", "70000");
    row("v280_fukamax.xml", "fukamax", "50000");
    // The old link elements count up to 2.43 only.
    row("v243_links.xml", "chart0.linkidno", "7,8");
    row("v280_links.xml", "chart0.linkidno", "7");
    // Years from 3901 on come back by steps of 1988 years.
    row("v280_lateyear.xml", "chart0.chakushubi", "1932/05/01 09:00");
    row("v280_lateyear.xml", "chart0.jissekibi", "1924/01/02 10:00");
}

// Every row must load fully before its probe is compared; the message of a failed load is shown
// with the failure.
void tst_ScheduleReader::versions()
{
    QFETCH(QString, file);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    auto loaded = load(kData + file);
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(probe(*loaded, what), expected);
}

void tst_ScheduleReader::elements_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("itemBody");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    const QString none;
    auto header = [](const char *name, const char *value) { return el(QString::fromLatin1(name), QString::fromLatin1(value)); };
    // Out-of-range scales 1 and 10000 fall back to 7, while 45 is taken as written.
    QTest::newRow("customTimeScale 1") << header("customTimeScale", "1") << none << "customTimeScale" << "7";
    QTest::newRow("customTimeScale 10000") << header("customTimeScale", "10000") << none << "customTimeScale" << "7";
    QTest::newRow("customTimeScale 45") << header("customTimeScale", "45") << none << "customTimeScale" << "45";
    // Paper sizes from 26 down are kept; 27 or a negative number falls back to 9.
    QTest::newRow("papersize 27") << header("papersize", "27") << none << "papersize" << "9";
    QTest::newRow("papersize 26") << header("papersize", "26") << none << "papersize" << "26";
    QTest::newRow("papersize negative") << header("papersize", "-3") << none << "papersize" << "9";
    // Calendar indices 0 to 10 are kept; 11 or a negative index becomes 0.
    QTest::newRow("calendarindex 10") << header("calendarindex", "10") << none << "calendarindex" << "10";
    QTest::newRow("calendarindex 11") << header("calendarindex", "11") << none << "calendarindex" << "0";
    QTest::newRow("calendarindex negative") << header("calendarindex", "-1") << none << "calendarindex" << "0";
    // The sub-item column count is held between 1 and 9: 0 becomes 1 and 15 becomes 9.
    QTest::newRow("subItemColCount 0") << header("subItemColCount", "0") << none << "subItemColCount" << "1";
    QTest::newRow("subItemColCount 15") << header("subItemColCount", "15") << none << "subItemColCount" << "9";
    // With two sub-item columns three titles are kept: title 2 is missing so it stays empty,
    // giving "A||C", and title 4 is beyond the count and dropped.
    QTest::newRow("column titles follow the count")
        << header("subItemColCount", "2") + header("itemColText1", "A") + header("itemColText3", "C")
               + header("itemColText4", "D")
        << none << "itemColText" << "A||C";
    // The right edge of sub-item column 1 is the item width plus its own width, 100 + 60 = 160;
    // the width of column 2 lies beyond the count and does not count.
    QTest::newRow("subItemWidth beyond the count")
        << header("itemwidth", "100") + header("subItemColCount", "1") + header("subItemWidth1", "60")
               + header("subItemWidth2", "70")
        << none << "subItemRight1" << "160";
    QTest::newRow("working hours") << header("starthour", "9") + header("endhour", "18") << none << "hours"
                                   << "9-18";
    // 2.123456 rounded to four decimals is 2.1235, stored scaled by 10000 as 21235.
    QTest::newRow("fukamax2 rounded to four decimals") << header("fukamax2", "2.123456") << none << "fukamax" << "21235";
    // The line count of an item is held between 1 and 20.
    QTest::newRow("chartcnt 0") << none << el(QStringLiteral("chartcnt"), QStringLiteral("0")) << "lines" << "1";
    QTest::newRow("chartcnt 25") << none << el(QStringLiteral("chartcnt"), QStringLiteral("25")) << "lines" << "20";
    // A chart ending when it starts still lasts one day.
    QTest::newRow("end equals start")
        << none
        << QStringLiteral("<chartlist>\r\n")
               + chart(el(QStringLiteral("startdate"), QStringLiteral("2008/04/01 08:00"))
                       + el(QStringLiteral("enddate"), QStringLiteral("2008/04/01 08:00")))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.nissuu" << "1";
    // An end before the start is replaced: the chart from 04/03 08:00 is expected to end on 04/04
    // at 17:00.
    QTest::newRow("end before start")
        << none
        << QStringLiteral("<chartlist>\r\n")
               + chart(el(QStringLiteral("startdate"), QStringLiteral("2008/04/03 08:00"))
                       + el(QStringLiteral("enddate"), QStringLiteral("2008/04/01 08:00")))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.enddate" << "2008/04/04 17:00";
    QTest::newRow("no end date")
        << none
        << QStringLiteral("<chartlist>\r\n") + chart(el(QStringLiteral("startdate"), QStringLiteral("2008/04/03 08:00")))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.nissuu" << "1";
    // The file's load value of 7 is not kept; the reader computes 0.5 itself from the standard
    // work time and the chart.
    QTest::newRow("load ratio recomputed")
        << none
        << QStringLiteral("<chartlist>\r\n")
               + chartOn(0, el(QStringLiteral("readtimehour"), QStringLiteral("9")) + el(QStringLiteral("fukasuu"), QStringLiteral("7")))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.fukasuu" << "0.5";
    // The first chart has a negative id and the second links to it; both rows read the same file.
    const QString negativeIds = QStringLiteral("<chartlist>\r\n")
                                + chartOn(0, el(QStringLiteral("idno"), QStringLiteral("-5")))
                                + chartOn(0, el(QStringLiteral("idno"), QStringLiteral("3")) + el(QStringLiteral("linkidno"), QStringLiteral("-5")))
                                + QStringLiteral("</chartlist>\r\n");
    QTest::newRow("negative id renumbered") << none << negativeIds << "chart0.idno" << "1";
    QTest::newRow("link follows the renumbered id") << none << negativeIds << "chart1.linkidno" << "1";
    // The largest 32-bit value for the standard work time is brought down to 1000000.
    QTest::newRow("standard work time beyond range")
        << none
        << QStringLiteral("<chartlist>\r\n") + chartOn(0, el(QStringLiteral("readtimehour"), QStringLiteral("2147483647")))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.readtimehour" << "1000000";
    // A rate value closed by the old actual-work tag instead of its own still lets the following
    // jissekiend element be read.
    QTest::newRow("ritsu ends at an old closing tag")
        << none
        << QStringLiteral("<chartlist>\r\n")
               + chart(QStringLiteral("<ritsu>\r\n100\r\n</jisseki>\r\n<jissekiend>\r\n1\r\n</jissekiend>\r\n"))
               + QStringLiteral("</chartlist>\r\n")
        << "chart0.jissekiend" << "1";
}

void tst_ScheduleReader::elements()
{
    QFETCH(QString, header);
    QFETCH(QString, itemBody);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Header and item body come from the row; `doc` adds the rest with version 2.80 and a
    // Shift_JIS declaration, so the bytes are written as CP932.
    const QString path = writeFile(dir, TextCodec::toCp932(doc(header, item(itemBody))));
    auto loaded = load(path);
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(probe(*loaded, what), expected);
}

void tst_ScheduleReader::completeFile()
{
    // Fixture that uses most header, item, chart, event and memo elements in one Shift_JIS file.
    auto loaded = load(kData + QStringLiteral("complete_sjis.xml"));
    const ScheduleReadResult &result = loaded->result;
    QVERIFY2(result.loaded(), qPrintable(result.message));
    QVERIFY(loaded->observer.failures.isEmpty());
    QCOMPARE(result.subItemColumnsShown, true);
    QCOMPARE(DateTime::formatDate(result.initialViewDate), QStringLiteral("2008/03/31"));
    // Two items and one memo, ten steps each.
    QCOMPARE(loaded->observer.maximum, 20);
    QCOMPARE(loaded->observer.step, 10);
    QCOMPARE(loaded->observer.advances, 3);
    QCOMPARE(loaded->observer.finished, 1);

    const Schedule &s = loaded->schedule;
    QCOMPARE(s.fileVersion, 280);
    // The "<" and ">" in the title arrive as plain characters after the reader undoes the file's
    // escape form for them.
    QCOMPARE(s.title, QStringLiteral("工程表 <試作>"));
    QCOMPARE(DateTime::formatDate(s.projectEdDate), QStringLiteral("2008/06/30"));
    // Multi-line values are joined with CRLF.
    QCOMPARE(s.projectNaiyou, QStringLiteral("一行目\r\n二行目"));
    QCOMPARE(s.customTimeScale, 45);
    QCOMPARE(s.calendarindex, 4);
    QCOMPARE(s.itempanel, 300);
    QCOMPARE(s.itemwidth, 120);
    QCOMPARE(s.subItemColCount, 2);
    QCOMPARE(s.subItemRight[0], 220);
    QCOMPARE(s.subItemRight[1], 300);
    QCOMPARE(s.itemColText, (QStringList{QStringLiteral("項目"), QStringLiteral("担当"), QStringLiteral("場所")}));
    QCOMPARE(s.papersize, 8);
    QCOMPARE(double(s.topmargin), 12.5);
    QCOMPARE(s.printhanko, (std::array<int32_t, 4>{1, 0, 1, 0}));
    QCOMPARE(s.groups[1].groupname, QStringLiteral("製作"));
    QCOMPARE(s.groups[1].groupvisible, false);
    QCOMPARE(s.fukamax, 32500); // fukamax2 wins over the old element in a new file
    QCOMPARE(loaded->calendar.startHour(), 8);
    QCOMPARE(loaded->calendar.hoursPerDay(), 9);

    // The hidden item goes to its own list; the visible one is renumbered.
    QCOMPARE(s.itemlist.size(), size_t(1));
    QCOMPARE(s.hiddenItems.size(), size_t(1));
    QCOMPARE(s.hiddenItems[0]->text, QStringLiteral("非表示の項目"));
    const TItem &first = *s.itemlist[0];
    QCOMPARE(first.index, 0);
    // A value line holding only a full-width blank is kept, unlike a line of ASCII blanks.
    QCOMPARE(first.text, QStringLiteral("設計\r\n　\r\n詳細"));
    QCOMPARE(first.lineCount(), 2);
    QCOMPARE(first.textWidth, 120);
    QCOMPARE(first.filename, QStringList{QStringLiteral("C:\\doc\\b.txt")});
    // Cells are indexed per sub-item line; cell 1 is the second column, cell 0 the first.
    QCOMPARE(first.lines[0]->cells[1].text, QStringLiteral("東京"));
    QCOMPARE(first.lines[1]->cells[0].text, QStringLiteral("鈴木"));
    QCOMPARE(first.lines[1]->inazumaLineFlg, false);
    QCOMPARE(first.lines[1]->cells[1].font.name, QStringLiteral("ＭＳ ゴシック"));

    QCOMPARE(first.chartlist.size(), size_t(2));
    const TChart &c = *first.chartlist[1];
    QCOMPARE(c.text, QStringLiteral("詳細設計"));
    QCOMPARE(c.line, 1);
    QCOMPARE(c.bikou, QStringLiteral("備考1\r\n備考2"));
    QCOMPARE(c.group, QStringLiteral("設計"));
    QCOMPARE(c.idno, 2);
    QCOMPARE(c.linkidno, QList<int32_t>{1});
    QCOMPARE(c.keyCode, QStringLiteral("K-1"));
    QCOMPARE(double(c.ritsu), 40.0);
    QCOMPARE(DateTime::formatDateTime(c.enddate), QStringLiteral("2008/04/09 12:30"));
    // The reader keeps the length in days equal to the distance between the two positions.
    QCOMPARE(double(c.endposition - c.startposition), double(c.nissuu));
    // Next free id after the ids read, so a chart created after the load does not collide with
    // any.
    QCOMPARE(s.nextChartId, 4);

    QCOMPARE(first.eventlist.size(), size_t(2));
    QCOMPARE(first.eventlist[1]->marker, QStringLiteral("★"));
    QCOMPARE(first.eventlist[1]->eventname, QStringLiteral("出荷"));
    // Each event points back to the item that owns it.
    QCOMPARE(first.eventlist[1]->item, &first);

    QCOMPARE(s.memolist.size(), size_t(1));
    QCOMPARE(s.memolist[0]->text, QStringLiteral("メモ\r\n　\r\n終わり"));
    QCOMPARE(double(s.memolist[0]->position), 39540.5);
    QCOMPARE(s.memolist[0]->width, 120);
}

void tst_ScheduleReader::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ScheduleReadResult::Status>("status");
    QTest::addColumn<QString>("message");

    // A minimal valid file; the rows below damage or rename it.
    const QByteArray good = TextCodec::toCp932(doc({}, item({})));
    QByteArray noStyleSheet = good;
    // Cuts from the start of the style sheet instruction up to the root, removing that line and
    // nothing else.
    noStyleSheet.remove(noStyleSheet.indexOf("<?xml-stylesheet"), noStyleSheet.indexOf("<schedule>") - noStyleSheet.indexOf("<?xml-stylesheet"));
    // A UTF-8 file is refused when it starts with a byte-order mark, even with a matching
    // declaration.
    const QByteArray bom = "\xEF\xBB\xBF" + TextCodec::toUtf8(doc({}, item({}), QStringLiteral("2.80"), QStringLiteral("UTF-8")));

    using S = ScheduleReadResult::Status;
    // The file type is judged by the suffix: the same good bytes under ".txt" are refused before
    // they are read.
    QTest::newRow("txt") << "t.txt" << good << S::WrongFileType << ScheduleReader::kWrongFileType;
    QTest::newRow("no style sheet") << "t.xml" << noStyleSheet << S::BadData << ScheduleReader::kBadData;
    QTest::newRow("byte-order mark") << "t.xml" << bom << S::BadData << ScheduleReader::kBadData;
    QTest::newRow("empty file") << "t.xml" << QByteArray() << S::BadData << ScheduleReader::kBadData;
    QTest::newRow("no item") << "t.xml" << TextCodec::toCp932(doc({}, {})) << S::NoItems << ScheduleReader::kNoItems;
    // An empty height value makes the reader take the next line, the closing tag, as the number;
    // the message quotes it in the form shown.
    QTest::newRow("empty item height")
        << "t.xml" << TextCodec::toCp932(doc({}, QStringLiteral("<item>\r\n<height>\r\n</height>\r\n</item>\r\n")))
        << S::ConversionError << QStringLiteral("'</height >' は有効な整数値ではありません");
    QTest::newRow("bad number")
        << "t.xml" << TextCodec::toCp932(doc(el(QStringLiteral("papersize"), QStringLiteral("A4")), item({})))
        << S::ConversionError << QStringLiteral("'A4' は有効な整数値ではありません");
    QTest::newRow("bad date")
        << "t.xml" << TextCodec::toCp932(doc(el(QStringLiteral("startdate"), QStringLiteral("2008/13/01")), item({})))
        << S::ConversionError << QStringLiteral("'2008/13/01' は有効な日付と時刻ではありません");
}

void tst_ScheduleReader::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(ScheduleReadResult::Status, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes, name));
    // Besides the status, the message must be the one reported to the observer, and it must be
    // reported once.
    QCOMPARE(loaded->result.status, status);
    QCOMPARE(loaded->result.message, message);
    QCOMPARE(loaded->observer.failures, QStringList{message});
    // Only a conversion error keeps what was read before it; every other failure leaves no items.
    if (status != ScheduleReadResult::Status::ConversionError)
        QVERIFY(loaded->schedule.itemlist.empty());
    // The wait window, once open, is always closed.
    QCOMPARE(loaded->observer.finished, loaded->observer.maximum >= 0 ? 1 : 0);
}

// A start hour after the end hour is never taken: the program's hours stay, whether the load
// succeeds or ends without items (the header is read all the same).
void tst_ScheduleReader::reversedHours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ScheduleReadResult::Status>("status");

    // This head is written without `doc` so that a file can end without an item list; its style
    // sheet line has no media attribute and still loads.
    const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n"
                                        "<?xml-stylesheet type=\"text/xsl\" href=\"Kelvaro2.xsl\"?>\r\n"
                                        "<schedule>\r\n") +
                         el(QStringLiteral("version"), QStringLiteral("2.80"));
    const QString tail = QStringLiteral("</schedule>\r\n");
    const QString items = QStringLiteral("<itemlist>\r\n") + item({}) + QStringLiteral("</itemlist>\r\n");
    const QString start = el(QStringLiteral("starthour"), QStringLiteral("20"));
    using S = ScheduleReadResult::Status;
    // Both hours are given but reversed, 17 to 8.
    QTest::newRow("working hours starting after their end")
        << head + el(QStringLiteral("starthour"), QStringLiteral("17")) + el(QStringLiteral("endhour"), QStringLiteral("8")) + items + tail
        << S::Loaded;
    // A start hour of 20 with no end hour would lie after the program's end hour of 16.
    QTest::newRow("start hour after the current end without an end hour") << head + start + items + tail << S::Loaded;
    QTest::newRow("no item list, no end hour") << head + start + tail << S::NoItems;
    QTest::newRow("no item list, end hour before the start")
        << head + start + el(QStringLiteral("endhour"), QStringLiteral("6")) + tail << S::NoItems;
    // The bad end hour stops the load with a conversion error, and the start hour read before it
    // is not applied on its own.
    QTest::newRow("end hour that does not convert")
        << head + start + el(QStringLiteral("endhour"), QStringLiteral("18時")) + items + tail << S::ConversionError;
}

void tst_ScheduleReader::reversedHours()
{
    QFETCH(QString, text);
    QFETCH(ScheduleReadResult::Status, status);
    QTemporaryDir dir;
    // The program hours are 7-16 before the read, so every row shows that they were neither
    // replaced nor reset to 8-17.
    auto loaded = loadWithProgramHours7To16(writeFile(dir, TextCodec::toCp932(text)));
    QCOMPARE(loaded->result.status, status);
    QCOMPARE(probe(*loaded, QStringLiteral("hours")), QStringLiteral("7-16"));
    // Nine working hours per day, the length of 7-16.
    QCOMPARE(loaded->calendar.hoursPerDay(), 9);
}

void tst_ScheduleReader::upperCaseSuffixLoads()
{
    QTemporaryDir dir;
    // The suffix check ignores case: "T.XML" loads like "t.xml".
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, item({}))), QStringLiteral("T.XML")));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(loaded->schedule.itemlist.size(), size_t(1));

    // A path that does not exist gives a read error and one failure report.
    auto missing = load(dir.filePath(QStringLiteral("missing.xml")));
    QCOMPARE(missing->result.status, ScheduleReadResult::Status::ReadError);
    QCOMPARE(missing->observer.failures.size(), 1);
}

void tst_ScheduleReader::utf8KeepsEveryCharacter()
{
    auto loaded = load(kData + QStringLiteral("utf8.xml"));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    // A UTF-8 file keeps characters outside CP932, such as the emoji, the Hangul and the capital
    // sharp s.
    QCOMPARE(loaded->schedule.title, QStringLiteral("工程表 😀 한국어 ẞ <試作>"));
    QCOMPARE(loaded->schedule.itemlist[0]->lines[0]->cells[0].text, QStringLiteral("田中"));
}

void tst_ScheduleReader::shiftJisDeclarationOnUtf8Bytes()
{
    QFile file(kData + QStringLiteral("utf8.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Only the declaration changes; the bytes stay UTF-8.
    bytes.replace("encoding=\"UTF-8\"", "encoding=\"Shift_JIS\"");
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes));
    // The declaration decides the decoding: the UTF-8 bytes are read as Shift_JIS without any
    // failure, so the Japanese title does not come back, while its ASCII closing ">" does.
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QVERIFY(loaded->observer.failures.isEmpty());
    QVERIFY(!loaded->schedule.title.contains(QStringLiteral("工程表")));
    QVERIFY(loaded->schedule.title.endsWith(QStringLiteral(">")));
}

void tst_ScheduleReader::valueLineRules()
{
    // Checks three value rules on one item, each described at its element below.
    const QString items = item(
        // blank-only lines are dropped, full-width blanks kept
        el(QStringLiteral("text"), {QStringLiteral("a"), QStringLiteral("   "), QStringLiteral("　"), QStringLiteral("b")})
        // a value line holding the closing tag text ends the value early
        + QStringLiteral("<filename>\r\nx.txt\r\ny\"<\"/filename z\r\nw.txt\r\n</filename>\r\n")
        // content of an unknown element holding a known opening tag is taken for that element
        + QStringLiteral("<unknown>\r\n\"<\"color 123\r\n255\r\n</color>\r\n</unknown>\r\n"));
    // The self-closing `<title/>` and `<printmidashi/>` are skipped, then a two-line title
    // follows.
    const QString header = QStringLiteral("<title/>\r\n<printmidashi/>\r\n") + el(QStringLiteral("title"), {QStringLiteral("one"), QStringLiteral("two")});
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc(header, items))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    const TItem &it = loaded->item(0);
    // The blank-only ASCII line is gone and the full-width blank line stays between "a" and "b".
    QCOMPARE(it.text, QStringLiteral("a\r\n　\r\nb"));
    // Only the line before the line holding the closing tag text is kept; "w.txt" after it is not.
    QCOMPARE(it.filename, (QStringList{QStringLiteral("x.txt")}));
    // The colour comes from the value line after the opening tag inside the unknown element.
    QCOMPARE(it.color, 255);
    QCOMPARE(loaded->schedule.title, QStringLiteral("two")); // the last line wins
    QCOMPARE(loaded->schedule.printmidashi, QStringLiteral("スケジュール表")); // self-closing: ignored
}

void tst_ScheduleReader::controlBytesAreNoText()
{
    // Control bytes inside values, as a broken tool writes them: they never reach a record.
    const QString items = item(el(QStringLiteral("text"), {QStringLiteral("設\x01計\x1b"), QStringLiteral("二\t行目\x7f")}));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc(el(QStringLiteral("title"), QStringLiteral("工\x08程")), items))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    // Dropping the control bytes is not counted as damage.
    QVERIFY(!loaded->result.damaged());
    // \x01, \x1b and \x7f are gone, the tab stays.
    QCOMPARE(loaded->item(0).text, QStringLiteral("設計\r\n二\t行目"));
    QCOMPARE(loaded->schedule.title, QStringLiteral("工程"));
}

void tst_ScheduleReader::conversionErrorNamesItsLine()
{
    // Two elements share the line before the bad value: the lines of the file count, not the
    // lines the reader splits it into.
    QByteArray bytes = TextCodec::toCp932(doc(el(QStringLiteral("papersize"), QStringLiteral("A4")), item({})));
    const qsizetype at = bytes.indexOf("<papersize>");
    bytes.insert(at, "<printtitle>1</printtitle><printdate>1</printdate>\r\n");
    // Line of the bad value in the file: one plus the number of line feeds before "A4", so the
    // inserted line counts once even though it holds two elements.
    const int line = int(bytes.left(bytes.indexOf("A4")).count('\n')) + 1;
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    auto loaded = load(path);
    QCOMPARE(loaded->result.status, ScheduleReadResult::Status::ConversionError);
    QCOMPARE(loaded->result.stoppedAtLine, qsizetype(line));
    // The failure text names the file, then the message with the line number appended.
    QCOMPARE(ScheduleReader::failureText(path, loaded->result),
             QStringLiteral("ファイル ") + path + QStringLiteral(" を読み込めませんでした。\n'A4' は有効な整数値ではありません（") +
                 QString::number(line) + QStringLiteral(" 行目）"));
    // A failure without a line names the file and the reason alone.
    ScheduleReadResult bad;
    bad.status = ScheduleReadResult::Status::BadData;
    bad.message = ScheduleReader::kBadData;
    QCOMPARE(ScheduleReader::failureText(QStringLiteral("/x/y.xml"), bad),
             QStringLiteral("ファイル /x/y.xml を読み込めませんでした。\nデータが正しくありません"));
}

void tst_ScheduleReader::escapeFormAcrossTheFirstMebibyte()
{
    // Large files are rewritten and decoded in pieces of about 1 MiB. Here byte 1,048,576 is the
    // "<" of an escape form in an item's text: the quote before it lies in the first MiB, the
    // rest after it.
    constexpr qsizetype kMebibyte = qsizetype(1) << 20;
    // Placeholder replaced by the padded value after conversion, so the byte offsets can be set
    // exactly.
    const QByteArray marker("@@text@@");
    const QByteArray frame = TextCodec::toCp932(doc({}, item(el(QStringLiteral("text"), QString::fromLatin1(marker)))));
    const qsizetype at = frame.indexOf(marker);
    QVERIFY(at > 0);
    // Padding of `kMebibyte - 1 - at` bytes puts the opening quote at byte kMebibyte - 1, the last
    // of the first MiB, as the check below confirms.
    const QByteArray before(kMebibyte - 1 - at, 'a');
    const QByteArray after(1000, 'b');
    QByteArray bytes = frame;
    bytes.replace(marker, before + "\"<\"" + after);
    QCOMPARE(bytes.mid(kMebibyte - 1, 3), QByteArray("\"<\""));

    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(loaded->schedule.itemlist.size(), size_t(1));
    // The escape form across the boundary still decodes to a single "<".
    QCOMPARE(loaded->item(0).text, QString::fromLatin1(before + '<' + after));
}

void tst_ScheduleReader::chartsAndEventsOnMissingLines()
{
    const QString events = QStringLiteral("<eventlist>\r\n")
                           + QStringLiteral("<event>\r\n") + el(QStringLiteral("line"), QStringLiteral("1")) + QStringLiteral("</event>\r\n")
                           + QStringLiteral("<event>\r\n") + el(QStringLiteral("line"), QStringLiteral("2")) + QStringLiteral("</event>\r\n")
                           + QStringLiteral("<event>\r\n") + el(QStringLiteral("line"), QStringLiteral("-1")) + QStringLiteral("</event>\r\n")
                           + QStringLiteral("</eventlist>\r\n");
    const QString charts = QStringLiteral("<chartlist>\r\n")
                           + chartOn(1, el(QStringLiteral("idno"), QStringLiteral("1")) + el(QStringLiteral("linkidno"), QStringLiteral("2")))
                           + chartOn(5, el(QStringLiteral("idno"), QStringLiteral("2")) + el(QStringLiteral("linkidno"), QStringLiteral("1")))
                           + chartOn(-1, el(QStringLiteral("idno"), QStringLiteral("3")))
                           + chartOn(0)
                           + QStringLiteral("</chartlist>\r\n");
    QTemporaryDir dir;
    // `chartcnt` of 2 gives the item its two lines.
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, item(el(QStringLiteral("chartcnt"), QStringLiteral("2")) + charts + events)))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(probe(*loaded, QStringLiteral("charts")), QStringLiteral("2"));
    QCOMPARE(loaded->chart(0).idno, 1);
    QCOMPARE(loaded->chart(0).linkidno, QList<int32_t>{}); // the link to the dropped chart goes too
    // A chart without an id takes the next one; dropped charts used theirs.
    QCOMPARE(loaded->chart(1).idno, 4);
    QCOMPARE(probe(*loaded, QStringLiteral("events")), QStringLiteral("1"));
}

void tst_ScheduleReader::groups()
{
    QString header;
    // The writer puts each family in a block; "…1" starts the shared slot counter again.
    for (int g = 1; g <= 3; ++g)
        header += el(QStringLiteral("groupname%1").arg(g), QStringLiteral("G%1").arg(g));
    // A colour run that goes past the table of 99 slots: elements 100 and later are dropped.
    // They hold 7 where the first 99 hold their own number, so piling them into the last slot shows.
    for (int g = 1; g <= 120; ++g)
        header += el(QStringLiteral("groupcolor%1").arg(g), QString::number(g <= 99 ? g : 7));
    // Only the first two slots are made invisible; slot 3 keeps the default.
    for (int g = 1; g <= 2; ++g)
        header += el(QStringLiteral("groupvisible%1").arg(g), QStringLiteral("0"));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc(header, item({})))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));

    const auto &table = loaded->schedule.groups;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(table[i].groupname, QStringLiteral("G%1").arg(i + 1));
    // Slots after the three named ones keep an empty name.
    for (int i = 3; i < kGroupSlots; ++i)
        QCOMPARE(table[i].groupname, QString());
    // Every slot holds its own number as its colour, so no element after the 99th overwrote the
    // last slot.
    for (int i = 0; i < kGroupSlots; ++i)
        QCOMPARE(table[i].groupcolor, i + 1);
    QCOMPARE(table[1].groupvisible, false);
    QCOMPARE(table[2].groupvisible, true);
    // Every slot has a colour, so every slot counts as used.
    QCOMPARE(loaded->schedule.usedGroupCount(), kGroupSlots);
}

// A group slot is used by its colour: a name or visibility read for a slot without one would
// be held but never saved, so the slot keeps the defaults.
void tst_ScheduleReader::groupValuesOfUnusedSlotsAreForgotten()
{
    QString header;
    // Thirteen names and visibilities but no colours: only slots whose colour a new schedule
    // already sets take them.
    for (int g = 1; g <= 13; ++g)
        header += el(QStringLiteral("groupname%1").arg(g), QStringLiteral("G%1").arg(g));
    for (int g = 1; g <= 13; ++g)
        header += el(QStringLiteral("groupvisible%1").arg(g), QStringLiteral("0"));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc(header, item({})))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));

    const auto &table = loaded->schedule.groups;
    QCOMPARE(table[11].groupname, QStringLiteral("G12")); // the twelfth slot of a new schedule is used
    QCOMPARE(table[11].groupvisible, false);
    QCOMPARE(table[12].groupname, QString());
    QCOMPARE(table[12].groupvisible, true);
    // A new schedule has twelve used slots; the thirteenth stays unused and keeps its defaults.
    QCOMPARE(loaded->schedule.usedGroupCount(), 12);
}

void tst_ScheduleReader::memoAnchors()
{
    // Memo anchored to the item of the given index at the given top.
    auto memo = [](int itemIndex, int top) {
        return QStringLiteral("<memo>\r\n") + el(QStringLiteral("text"), QStringLiteral("m"))
               + el(QStringLiteral("top"), QString::number(top)) + el(QStringLiteral("itemIndex"), QString::number(itemIndex))
               + QStringLiteral("</memo>\r\n");
    };
    // The four memos point beyond the last item, before the first, at the hidden item and at the
    // item after it.
    const QString memos = QStringLiteral("<memolist>\r\n") + memo(7, 10) + memo(-3, 10) + memo(1, 10) + memo(2, 10)
                          + QStringLiteral("</memolist>\r\n");
    // The second of three items is hidden: its memo moves to the item that followed it.
    const QString items = item({}) + item(el(QStringLiteral("visible"), QStringLiteral("0"))) + item({});
    QTemporaryDir dir;
    // The memo list goes in the tail, after the item list.
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, items, QStringLiteral("2.80"), QStringLiteral("Shift_JIS"), memos))));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    const Schedule &s = loaded->schedule;
    QCOMPARE(s.itemlist.size(), size_t(2));
    // The third item of the file becomes the second visible one and is renumbered to index 1.
    QCOMPARE(s.itemlist[1]->index, 1);
    QCOMPARE(s.memolist[0]->itemIndex, 1); // beyond the end: the last item
    QCOMPARE(s.memolist[1]->itemIndex, 0); // negative: the first item
    QCOMPARE(s.memolist[2]->itemIndex, 1); // on the hidden item: the one that followed it
    // The memo on the third item follows its renumbering from 2 to 1.
    QCOMPARE(s.memolist[3]->itemIndex, 1);
}

void tst_ScheduleReader::conversionErrorKeepsRecordsConsistent()
{
    // The first chart is whole; the second fails on a "yotei" value that is not a number.
    const QString charts = QStringLiteral("<chartlist>\r\n") + chartOn(0)
                           + chart(el(QStringLiteral("startdate"), QStringLiteral("2008/04/01 08:00"))
                                   + el(QStringLiteral("yotei"), QStringLiteral("many")))
                           + QStringLiteral("</chartlist>\r\n");
    // The first item is hidden; the second is never reached because the load stops inside the
    // first.
    const QString items = item(el(QStringLiteral("visible"), QStringLiteral("0")) + charts) + item({});
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, items))));
    QCOMPARE(loaded->result.status, ScheduleReadResult::Status::ConversionError);
    // The message quotes the value that did not convert, and the wait window is still closed once.
    QCOMPARE(loaded->observer.failures, QStringList{QStringLiteral("'many' は有効な整数値ではありません")});
    QCOMPARE(loaded->observer.finished, 1);
    // The item read so far is kept, split off as hidden; the half-read chart is not.
    const Schedule &s = loaded->schedule;
    QVERIFY(s.itemlist.empty());
    QCOMPARE(s.hiddenItems.size(), size_t(1));
    QCOMPARE(s.hiddenItems[0]->chartlist.size(), size_t(1));
    const TChart &kept = *s.hiddenItems[0]->chartlist[0];
    // The kept chart, read without an id, was given 1; its two days come from the span of
    // `chartOn`.
    QCOMPARE(kept.idno, 1);
    QCOMPARE(double(kept.nissuu), 2.0);
}

// A zero byte or the end of the file before the closing root is damage: the items up to it are
// kept, the chart it cuts through is not, and the result says where and how many items.
void tst_ScheduleReader::damageKeepsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ScheduleReadResult::Damage>("damage");
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("chartsOfLastItem");

    const QString charts = QStringLiteral("<chartlist>\r\n") + chartOn(0) + QStringLiteral("</chartlist>\r\n");
    const QByteArray whole = TextCodec::toCp932(doc({}, item(charts) + item(charts) + item(charts)));
    // Inside the third item's chart, between its start and its end.
    const qsizetype cut = whole.indexOf("<enddate>", whole.lastIndexOf("<chart>"));
    using D = ScheduleReadResult::Damage;
    QTest::newRow("whole") << whole << D::None << qsizetype(0) << 3 << 1;
    // A zero byte at the cut: the third item is kept without its chart, and the damage offset is
    // the position of the zero byte.
    QTest::newRow("zero byte") << QByteArray(whole).insert(cut, '\0') << D::ZeroByte << cut << 3 << 0;
    // Ending the file at the cut has the same effect as the zero byte, reported as cut short.
    QTest::newRow("cut short") << whole.first(cut) << D::CutShort << cut << 3 << 0;
    // Every item and chart is whole but the closing root is missing: damage is still reported, at
    // the offset where the root should close.
    QTest::newRow("cut before the closing root")
        << whole.first(whole.indexOf("</schedule>")) << D::CutShort << whole.indexOf("</schedule>") << 3 << 1;
    // Zero bytes after the closing root are not damage.
    QTest::newRow("zero byte after the closing root") << whole + QByteArray(4, '\0') << D::None << qsizetype(0) << 3
                                                      << 1;
}

void tst_ScheduleReader::damageKeepsWhatWasRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ScheduleReadResult::Damage, damage);
    QFETCH(qsizetype, offset);
    QFETCH(int, items);
    QFETCH(int, chartsOfLastItem);
    QTemporaryDir dir;
    const QString path = writeFile(dir, bytes);
    auto loaded = load(path);
    // Damage is not a failed load: the status stays Loaded and the kept items are in the schedule.
    QCOMPARE(loaded->result.status, ScheduleReadResult::Status::Loaded);
    QCOMPARE(loaded->result.damage, damage);
    QCOMPARE(loaded->result.damageOffset, offset);
    QCOMPARE(loaded->result.itemsRead, items);
    QCOMPARE(int(loaded->schedule.itemlist.size()), items);
    QCOMPARE(int(loaded->schedule.itemlist.back()->chartlist.size()), chartsOfLastItem);
    // The caller shows the damage; the reader reports no failure of its own.
    QVERIFY(loaded->observer.failures.isEmpty());
    const QString text = ScheduleReader::damageText(path, loaded->result);
    // damageText is empty exactly when nothing was damaged; otherwise it names the file and the
    // count of items read.
    QCOMPARE(text.isEmpty(), damage == ScheduleReadResult::Damage::None);
    if (!text.isEmpty())
        QVERIFY2(text.contains(path) && text.contains(QStringLiteral("3 項目")), qPrintable(text));
}

void tst_ScheduleReader::chartIdsAfterAnyLoad_data()
{
    QTest::addColumn<QString>("charts");
    QTest::addColumn<ScheduleReadResult::Status>("status");
    QTest::addColumn<QList<int32_t>>("ids");
    QTest::addColumn<int32_t>("nextChartId");
    QTest::addColumn<QList<int32_t>>("lastChartLinks");

    // Builders for the id and link elements of one chart.
    const auto idno = [](const QString &value) { return el(QStringLiteral("idno"), value); };
    const auto link = [](const QString &value) { return el(QStringLiteral("linkidno"), value); };
    using Status = ScheduleReadResult::Status;
    // The load stops in the chart that raised the next id past the range; that chart goes, and
    // the next id must not stay out of range.
    QTest::newRow("stopped after an id past the range")
        << chartOn(0, idno(QStringLiteral("5"))) + chartOn(0, idno(QStringLiteral("100001")) + link(QStringLiteral("x")))
        << Status::ConversionError << QList<int32_t>{5} << 6 << QList<int32_t>{};
    // A repeated id: the first chart keeps it (and the links to it), the second gets a new one.
    QTest::newRow("the same id twice")
        << chartOn(0, idno(QStringLiteral("5"))) + chartOn(0, idno(QStringLiteral("5")))
               + chartOn(0, idno(QStringLiteral("3")) + link(QStringLiteral("5")))
        << Status::Loaded << QList<int32_t>{5, 6, 3} << 7 << QList<int32_t>{5};
    // The third chart raises the next id to 10 before it fails and is dropped; the duplicate
    // second chart is given 10, the next id becomes 11, and its link still points at the first
    // chart's 5.
    QTest::newRow("stopped after the same id twice")
        << chartOn(0, idno(QStringLiteral("5"))) + chartOn(0, idno(QStringLiteral("5")) + link(QStringLiteral("5")))
               + chartOn(0, idno(QStringLiteral("9")) + el(QStringLiteral("yotei"), QStringLiteral("many")))
        << Status::ConversionError << QList<int32_t>{5, 10} << 11 << QList<int32_t>{5};
    // The largest id a file can hold, then a chart without one: both are renumbered from 1.
    QTest::newRow("the largest id, then none")
        << chartOn(0, idno(QStringLiteral("2147483647"))) + chartOn(0)
        << Status::Loaded << QList<int32_t>{1, 2} << 3 << QList<int32_t>{};
}

// The item list holds the chart list under test plus a second item, so a load that stops leaves
// the second item unread.
void tst_ScheduleReader::chartIdsAfterAnyLoad()
{
    QFETCH(QString, charts);
    QFETCH(ScheduleReadResult::Status, status);
    QFETCH(QList<int32_t>, ids);
    QFETCH(int32_t, nextChartId);
    QFETCH(QList<int32_t>, lastChartLinks);

    QTemporaryDir dir;
    const QString chartlist = QStringLiteral("<chartlist>\r\n") + charts + QStringLiteral("</chartlist>\r\n");
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, item(chartlist) + item({})))));
    QCOMPARE(loaded->result.status, status);
    QList<int32_t> read;
    for (const auto &chart : loaded->item(0).chartlist)
        read << chart->idno;
    QCOMPARE(read, ids);
    QCOMPARE(loaded->schedule.nextChartId, nextChartId);
    // Links of the last chart that survived, after any renumbering.
    QCOMPARE(loaded->item(0).chartlist.back()->linkidno, lastChartLinks);
}

void tst_ScheduleReader::todayStartIgnoresStartDate()
{
    QTemporaryDir dir;
    // Header start date 2008/04/01, which todayStart must override.
    const QString path = writeFile(dir, TextCodec::toCp932(doc(el(QStringLiteral("startdate"), QStringLiteral("2008/04/01")), item({}))));
    Settings settings;
    // With todayStart set, both the schedule start and the first view date come from the date the
    // schedule was initialised with, not from the file.
    settings.todayStart = true;
    auto loaded = load(path, settings);
    QVERIFY(loaded->result.loaded());
    QCOMPARE(loaded->schedule.startdate, kToday);
    QCOMPARE(loaded->result.initialViewDate, kToday);
}

void tst_ScheduleReader::largeFileReadsWhole_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("Shift_JIS") << QStringLiteral("Shift_JIS");
    QTest::newRow("UTF-8") << QStringLiteral("UTF-8");
}

// A file of tens of megabytes is prepared in pieces on a second thread while it is walked; every
// item, and every line of the two-line texts around the cuts, reads as in a small file.
void tst_ScheduleReader::largeFileReadsWhole()
{
    QFETCH(QString, encoding);
    // 400000 items make the file larger than 32 MiB, as checked below, so it is read in many
    // pieces.
    constexpr int kItems = 400000;
    QString items;
    for (int i = 0; i < kItems; ++i)
        items += QStringLiteral("<item>\r\n<height>\r\n50\r\n</height>\r\n<text>\r\n第%1工程\r\n検査・立会\"<\"%1\"<\"\r\n"
                                "</text>\r\n</item>\r\n")
                     .arg(i);
    const QString text = doc(QString(), items, QStringLiteral("2.80"), encoding);
    const QByteArray bytes = encoding == QStringLiteral("UTF-8") ? text.toUtf8() : TextCodec::toCp932(text);
    QVERIFY(bytes.size() > 32 * 1024 * 1024);
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes));
    QVERIFY(loaded->result.loaded());
    // The progress maximum grows by kProgressStep for each item read.
    QCOMPARE(loaded->observer.maximum, kItems * ScheduleReader::kProgressStep);
    QCOMPARE(int(loaded->schedule.itemlist.size()), kItems);
    for (int i = 0; i < kItems; ++i) {
        const QString expected = QStringLiteral("第%1工程\r\n検査・立会<%1<").arg(i);
        // A plain loop with QFAIL reports the first wrong item alone instead of a comparison for
        // each of the 400000.
        if (loaded->item(i).text != expected)
            QFAIL(qPrintable(QStringLiteral("item %1: %2").arg(i).arg(loaded->item(i).text)));
    }
}

// A large file without line breaks, one text of a megabyte in it, and bytes after a zero byte:
// the pieces grow to hold a whole line, and the text still ends at the zero.
void tst_ScheduleReader::largeFileOfOneLine()
{
    constexpr int kItems = 100000;
    QString items;
    for (int i = 0; i < kItems; ++i)
        items += QStringLiteral("<item><height>50</height><text>第%1工程</text></item>").arg(i);
    // 500000 hiragana take one megabyte in CP932, two bytes each, all on one line.
    const QString longText(500000, QChar(u'あ'));
    items += QStringLiteral("<item><text>%1</text></item>").arg(longText);
    QString text = doc(QString(), items);
    // Removing every CRLF leaves the whole file as one line, so the pieces must grow to hold it.
    text.remove(QStringLiteral("\r\n"));
    QByteArray bytes = TextCodec::toCp932(text);
    // The item after the zero byte must not be read.
    bytes += QByteArray(1, '\0') + TextCodec::toCp932(QStringLiteral("<item><text>後</text></item>"));
    QVERIFY(bytes.size() > 5 * 1024 * 1024);
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes));
    QVERIFY(loaded->result.loaded());
    // Items after the zero byte are not counted: 100000 short items plus the long one.
    QCOMPARE(int(loaded->schedule.itemlist.size()), kItems + 1);
    QCOMPARE(loaded->observer.maximum, (kItems + 1) * ScheduleReader::kProgressStep);
    QCOMPARE(loaded->item(kItems - 1).text, QStringLiteral("第%1工程").arg(kItems - 1));
    QCOMPARE(loaded->item(kItems).text, longText);
}

// A line longer than a piece of the reader (512 KiB) is rewritten and decoded window by window
// from its start: an escape form or a double-byte character across a window's border reads as in
// one piece, and the lines after it are read as usual.
void tst_ScheduleReader::longLineReadInWindows_data()
{
    // Size of one reader piece, 512 KiB; the rows place characters around multiples of it.
    constexpr qsizetype kWindow = qsizetype(512) << 10;
    QTest::addColumn<QByteArray>("value"); // Shift_JIS bytes of the one-line text
    QTest::addColumn<QString>("text");
    for (const int quoteBeforeBorder : {1, 2, 3}) {
        // Padding of kWindow minus 1, 2 or 3 bytes puts the opening quote of the escape form that
        // many bytes before the first window border, so the border falls inside the escape form or
        // right after it.
        const QByteArray before(kWindow - quoteBeforeBorder, 'a');
        const QByteArray after(3 * kWindow, 'b');
        QTest::addRow("escape form, quote %d before the border", quoteBeforeBorder)
            << before + "\"<\"" + after << QString::fromLatin1(before + '<' + after);
    }
    // After the leading "a" every kanji starts at an odd offset, so the two bytes of one of them
    // straddle each window border.
    const QString kanji(kWindow, QChar(u'漢'));
    QTest::newRow("double-byte characters across the borders")
        << "a" + TextCodec::toCp932(kanji) << QStringLiteral("a") + kanji;
}

void tst_ScheduleReader::longLineReadInWindows()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    const QByteArray marker("@@text@@");
    // First item carries the long value; the second item checks that reading goes on normally
    // after it.
    QByteArray bytes = TextCodec::toCp932(doc({}, item(el(QStringLiteral("text"), QString::fromLatin1(marker)))
                                                   + item(el(QStringLiteral("text"), QStringLiteral("後")))));
    bytes.replace(marker, value);
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, bytes));
    QVERIFY2(loaded->result.loaded(), qPrintable(loaded->result.message));
    QCOMPARE(loaded->schedule.itemlist.size(), size_t(2));
    // Sizes are compared first and the texts with QVERIFY, so a mismatch does not print strings of
    // megabytes.
    QCOMPARE(loaded->item(0).text.size(), text.size());
    QVERIFY(loaded->item(0).text == text);
    QCOMPARE(loaded->item(1).text, QStringLiteral("後"));
}

// Lines whose cells the file leaves as they were, or gives the values of the line before, share
// one set of cells; a value that does not convert keeps the cell values read before it.
void tst_ScheduleReader::linesShareTheirReadCells()
{
    const auto subItem = [](const QString &body) {
        // Every sub-item sets the same flag; only the body differs between the lines.
        return QStringLiteral("<subitem>\r\n") + el(QStringLiteral("inazumaLineFlg"), QStringLiteral("1")) + body
               + QStringLiteral("</subitem>\r\n");
    };
    // The colour a new line already has, so giving it changes nothing in the cells.
    const QString sameColour = el(QStringLiteral("color"), QString::number(Settings().ItemColor));
    const QString floor = el(QStringLiteral("text2"), QStringLiteral("床"));
    const auto itemOf = [](const QString &subItems) {
        return item(el(QStringLiteral("chartcnt"), QStringLiteral("2")) + QStringLiteral("<subitemlist>\r\n") + subItems
                    + QStringLiteral("</subitemlist>\r\n"));
    };
    // Item 0 has a line with no values and a line giving the default colour; item 1 has two lines
    // naming the same second cell; item 2 has an empty line and a line with a different second
    // cell.
    const QString items = itemOf(subItem({}) + subItem(sameColour)) + itemOf(subItem(floor) + subItem(floor))
                          + itemOf(subItem({}) + subItem(el(QStringLiteral("text2"), QStringLiteral("壁"))));
    // Two columns in use: the values of cell 2 are kept.
    const QString twoColumns = el(QStringLiteral("subItemColCount"), QStringLiteral("2"));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc(twoColumns, items))));
    QVERIFY(loaded->result.loaded());
    const auto line = [&](int item, int k) -> const TSubItem & { return *loaded->item(item).lines.at(k); };
    QVERIFY(line(0, 0).cells.sharesCellsWith(line(0, 1).cells));
    // Sharing reaches across items: the empty line of item 2 shares with the lines of item 0.
    QVERIFY(line(0, 0).cells.sharesCellsWith(line(2, 0).cells));
    QCOMPARE(line(1, 0).cell(1).text, QStringLiteral("床"));
    QVERIFY(line(1, 0).cells.sharesCellsWith(line(1, 1).cells));
    // Lines with their own values share among themselves but not with the default cells.
    QVERIFY(!line(1, 0).cells.sharesCellsWith(line(0, 0).cells));
    QCOMPARE(line(2, 1).cell(1).text, QStringLiteral("壁"));
    // Giving a value to the second line of item 2 left its first line untouched.
    QCOMPARE(line(2, 0).cell(1).text, QString());

    // The text of cell 2 is read, then its colour fails to convert.
    const QString broken = itemOf(subItem(floor + el(QStringLiteral("color2"), QStringLiteral("x"))));
    auto failed = load(writeFile(dir, TextCodec::toCp932(doc(twoColumns, broken)), QStringLiteral("b.xml")));
    QCOMPARE(failed->result.status, ScheduleReadResult::Status::ConversionError);
    // The conversion error stops the load, but the cell keeps the text read before the bad value.
    QCOMPARE(failed->item(0).lines.at(0)->cell(1).text, QStringLiteral("床"));
}

// Group and font names that repeat from chart to chart are held once; a chart given a name of its
// own afterwards leaves the others as they were.
void tst_ScheduleReader::chartsShareTheirReadNames()
{
    const auto named = [](const QString &group, const QString &fontName) {
        return chartOn(0, el(QStringLiteral("group"), group)
                              + QStringLiteral("<font>\r\n") + el(QStringLiteral("name"), fontName)
                              + QStringLiteral("</font>\r\n"));
    };
    // The first two charts repeat both names; the third has names of its own.
    const QString charts = named(QStringLiteral("設計"), QStringLiteral("ＭＳ ゴシック"))
                           + named(QStringLiteral("設計"), QStringLiteral("ＭＳ ゴシック"))
                           + named(QStringLiteral("製作"), QStringLiteral("ＭＳ 明朝"));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, item(QStringLiteral("<chartlist>\r\n") + charts
                                                                        + QStringLiteral("</chartlist>\r\n"))))));
    QVERIFY(loaded->result.loaded());
    TChart &first = loaded->chart(0);
    const TChart &second = loaded->chart(1);
    const TChart &third = loaded->chart(2);
    QCOMPARE(second.group.text(), QStringLiteral("設計"));
    QCOMPARE(second.font.name.text(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(first.group.sharesTextWith(second.group));
    QVERIFY(first.font.name.sharesTextWith(second.font.name));
    QCOMPARE(third.group.text(), QStringLiteral("製作"));
    QVERIFY(!third.group.sharesTextWith(first.group));

    // Assigning to one chart's group replaces only that chart's text; the second chart still reads
    // the shared value.
    first.group = QStringLiteral("試験");
    QCOMPARE(first.group.text(), QStringLiteral("試験"));
    QCOMPARE(second.group.text(), QStringLiteral("設計"));
    first.group = QString();
    QVERIFY(first.group.isEmpty());
    // An empty assignment equals a default-constructed SharedText.
    QVERIFY(first.group == SharedText());
}

void tst_ScheduleReader::readTextsSitSideBySide()
{
    // The item text and three chart texts, the last on two lines, are read one after the other.
    const QString charts = chartOn(0, el(QStringLiteral("text"), QStringLiteral("設計作業 1")))
                           + chartOn(0, el(QStringLiteral("text"), QStringLiteral("製作 22")))
                           + chartOn(0, el(QStringLiteral("text"), QStringList{QStringLiteral("二行の"), QStringLiteral("メモ")}));
    QTemporaryDir dir;
    auto loaded = load(writeFile(dir, TextCodec::toCp932(doc({}, item(el(QStringLiteral("text"), QStringLiteral("作業1"))
                                                                        + QStringLiteral("<chartlist>\r\n") + charts
                                                                        + QStringLiteral("</chartlist>\r\n"))))));
    QVERIFY(loaded->result.loaded());
    const QString &itemText = loaded->schedule.itemlist[0]->text;
    const QString &first = loaded->chart(0).text;
    const QString &second = loaded->chart(1).text;
    QCOMPARE(itemText, QStringLiteral("作業1"));
    QCOMPARE(first, QStringLiteral("設計作業 1"));
    QCOMPARE(second, QStringLiteral("製作 22"));
    QCOMPARE(loaded->chart(2).text, QStringLiteral("二行の\r\nメモ"));
    // Each text starts right after the terminator of the one read before it: no allocation each.
    QCOMPARE(first.constData(), itemText.constData() + itemText.size() + 1);
    QCOMPARE(second.constData(), first.constData() + first.size() + 1);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_ScheduleReader)
#include "tst_schedulereader.moc"

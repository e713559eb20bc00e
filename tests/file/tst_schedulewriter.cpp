/*
 * Checks the schedule writer, which turns a Schedule and its WorkingCalendar into the bytes of an
 * XML file and saves them. Most tests build a SmallSchedule and then call either
 * BuildScheduleBytes, for bytes in memory, or WriteSchedule, for a save to a file. They check both
 * the output and what the call leaves in the records: hidden items written last and then split off
 * again, links made two-way, and blank lines normalised. The formatting helpers in ScheduleWriter
 * are checked directly through data-driven rows. The save tests cover a refused save, a failed
 * save, a cancel after the lossy Shift_JIS question, UTF-8, the edit lock and encoding in pieces,
 * each in the fresh folder that init makes.
 */
#include "file/schedulewriter.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/editlock.h"
#include "platform/textcodec.h"
#include "settings/settings.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Adds the time of day to the date's value as a fraction of 1440 minutes. For example, 8:00 adds
// 480/1440 = 0.3333… and 17:00 adds 1020/1440 ≈ 0.7083.
double day(int y, int m, int d, int hour = 0, int minute = 0)
{
    // The divisor 1440.0 keeps the division in floating point. With an integer divisor, every time
    // before midnight would add 0.
    return DateTime::fromDate(QDate(y, m, d)) + (hour * 60 + minute) / 1440.0;
}

// A small schedule that shows the writer's rules: one visible item with two lines and two sub-item
// columns, a hidden item, a chart linked one way and to a chart that does not exist, a chart on a
// line the item lacks, an event, a memo and a memo without text.
struct SmallSchedule
{
    // The same folder is passed again as the program folder in options(), so the settings and the
    // options agree.
    Settings settings{QStringLiteral("/opt/kelvaro2/")};
    WorkingCalendar calendar;
    Schedule schedule;
    // These do not own their charts; the items own them. They stay valid while schedule lives and
    // let tests read the link lists that a build changes.
    TChart *linked = nullptr;
    TChart *hiddenChart = nullptr;

    SmallSchedule()
    {
        Schedule &s = schedule;
        // Starts the schedule on 1 April. The fields set below overwrite what the call puts in
        // place, and the end date becomes 30 April.
        s.InitNewSchedule(day(2008, 4, 1));
        s.title = QStringLiteral("工程表");
        s.projectEdDate = day(2008, 4, 30);
        s.subItemColCount = 2;
        // There is one width per sub-item column, so this list has two entries to match
        // subItemColCount.
        s.subItemWidth = {40, 40};
        s.itemColText = {QStringLiteral("項目"), QStringLiteral(" 担当 "), QStringLiteral("期限")};
        s.groups[0].groupname = QStringLiteral("設計");
        s.groups[2].groupcolor = ColorValue::kNone; // a gap: later slots move up in the file
        // In the fixedFormats rows, FormatFukamax2 turns 12345 into "1.23" and FormatFukamax turns
        // 50000 into "5".
        s.fukamax = 12345;

        TItem *item = s.AddItem(settings);
        // The empty middle line comes back as an ideographic space after any build, as
        // normalisedTextsWrittenBack checks.
        item->text = QStringLiteral("設計\r\n\r\n確認");
        item->subitemvisible = true;
        // Two lines make lines[0] and lines[1], and each line has one cell per sub-item column.
        s.SetLineCount(*item, 2, settings);
        item->lines[0]->cells[0].text = QStringLiteral("山田");
        item->lines[1]->cells[1].text = QStringLiteral("4/3");

        auto chart = std::make_unique<TChart>(settings);
        chart->text = QStringLiteral("基本設計");
        chart->startdate = day(2008, 4, 1, 8, 0);
        chart->enddate = day(2008, 4, 2, 17, 0);
        // Positions come from the calendar, so nissuu is the span in calendar positions, not in
        // serial days.
        chart->startposition = calendar.PositionOf(chart->startdate);
        chart->endposition = calendar.PositionOf(chart->enddate);
        chart->nissuu = chart->endposition - chart->startposition;
        chart->chakushubi = day(2008, 4, 1, 9, 30);
        chart->ritsu = 50;
        chart->filename = {QStringLiteral("/home/share/設計書.txt")};
        chart->group = QStringLiteral("設計");
        chart->idno = 1;
        // Chart 2 is the chart in the hidden item, and no chart has id 9. After a build, this list
        // is {2} and chart 2 holds {1}.
        chart->linkidno = {2, 9};
        linked = item->addChart(std::move(chart));

        auto stray = std::make_unique<TChart>(settings);
        stray->line = 5;
        stray->idno = 3;
        stray->startdate = day(2008, 4, 1, 8, 0);
        stray->enddate = day(2008, 4, 1, 17, 0);
        item->addChart(std::move(stray));

        auto event = std::make_unique<TEvent>(settings);
        event->eventdate = day(2008, 4, 10);
        event->eventname = QStringLiteral("レビュー");
        event->line = 1;
        item->addEvent(std::move(event));

        // The hidden item lives in hiddenItems while the schedule is edited.
        TItem *hidden = s.AddItem(settings);
        hidden->text = QStringLiteral("保留");
        hidden->visible = false;
        auto other = std::make_unique<TChart>(settings);
        other->startdate = day(2008, 4, 3, 8, 0);
        other->enddate = day(2008, 4, 3, 17, 0);
        other->startposition = calendar.PositionOf(other->startdate);
        other->endposition = calendar.PositionOf(other->enddate);
        other->nissuu = other->endposition - other->startposition;
        other->jissekibi = day(2008, 4, 3, 16, 0);
        other->idno = 2;
        hiddenChart = hidden->addChart(std::move(other));
        // The hidden item was added last, so back() is that item. It is moved into hiddenItems by
        // hand to match the state during editing.
        s.hiddenItems.push_back(std::move(s.itemlist.back()));
        s.itemlist.pop_back();
        // One past the highest id used here, which is 3.
        s.nextChartId = 4;

        auto memo = std::make_unique<TMemoBox>(settings, 0);
        // The middle line is a single space, which normalisation replaces with an ideographic
        // space.
        memo->text = QStringLiteral("メモ\r\n \r\n終");
        memo->position = calendar.PositionOf(day(2008, 4, 2, 12, 30));
        memo->top = 5;
        memo->height = 40;
        memo->width = 120;
        s.memolist.push_back(std::move(memo));
        s.memolist.push_back(std::make_unique<TMemoBox>(settings, 1)); // no text: not written
    }

    ScheduleWriteOptions options() const
    {
        // Tests copy this result and change single fields such as the encoding, the style sheet or
        // the callback.
        return ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/kelvaro2/"));
    }
};

} // namespace

// Each private slot is one QtTest test function. A slot ending in _data fills the rows that QFETCH
// reads in the slot of the same name.
class tst_ScheduleWriter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function.
    void init();
    void smallScheduleMatchesFixture();
    void hiddenItemsStoredLastAndSplitAgain();
    void linksMadeTwoWay();
    void floatFormat_data();
    void floatFormat();
    void fixedFormats_data();
    void fixedFormats();
    void normalisation_data();
    void normalisation();
    void normalisedTextsWrittenBack();
    void everyTextEscaped();
    void styleSheetHref_data();
    void styleSheetHref();
    void declaredEncoding_data();
    void declaredEncoding();
    void onlyHiddenItemsRefused();
    void failedWriteKeepsOldFile();
    void lossyShiftJisAsks_data();
    void lossyShiftJisAsks();
    void utf8KeepsEverything();
    void lockMovesToWrittenFile();
    void piecesGiveTheBytesOfOneText_data();
    void piecesGiveTheBytesOfOneText();

private:
    // Replacing it in init destroys the previous QTemporaryDir, which removes that folder and its
    // files, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_ScheduleWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes the small schedule to a file and compares it byte for byte with the stored expected file.
// Any change in order, number format, escaping or line ends fails here.
void tst_ScheduleWriter::smallScheduleMatchesFixture()
{
    SmallSchedule small;
    const QString path = m_dir->filePath("small.xml");
    const ScheduleWriteResult result = WriteSchedule(small.schedule, small.calendar, path, small.options());
    QVERIFY(result.saved());
    QCOMPARE(result.kind, ScheduleWriteResult::MessageKind::None);
    const QByteArray written = TestFiles::read(path);
    const QByteArray expected = TestFiles::read(QStringLiteral(KELVARO_TEST_DATA "/writer/small.xml"));
    QCOMPARE(written, expected);
    // In memory, the same bytes; and writing again changes nothing.
    QCOMPARE(BuildScheduleBytes(small.schedule, small.calendar, small.options()), expected);
}

// The hidden item is written after the visible one, yet after the build the two lists hold one
// item each again.
void tst_ScheduleWriter::hiddenItemsStoredLastAndSplitAgain()
{
    SmallSchedule small;
    const QString text =
        TextCodec::fromCp932(BuildScheduleBytes(small.schedule, small.calendar, small.options()));
    // Only the hidden item's text gains a trailing CRLF in the file, and the record keeps it
    // without one.
    QVERIFY(text.indexOf(QStringLiteral("<text>保留\r\n</text>")) >
            text.indexOf(QStringLiteral("<text>設計")));
    QCOMPARE(text.count(QStringLiteral("<item>")), 2);
    QCOMPARE(small.schedule.itemlist.size(), size_t(1));
    QCOMPARE(small.schedule.hiddenItems.size(), size_t(1));
    // The record holds the text as a load gives it back.
    QCOMPARE(small.schedule.hiddenItems[0]->text, QStringLiteral("保留"));
    // Because hidden items go last, the visible item keeps index 0.
    QCOMPARE(small.schedule.itemlist[0]->index, 0);
}

// The build checks each chart's links against the charts that exist, drops links to missing ids
// and adds the reverse link on the target.
void tst_ScheduleWriter::linksMadeTwoWay()
{
    SmallSchedule small;
    const QString text =
        TextCodec::fromCp932(BuildScheduleBytes(small.schedule, small.calendar, small.options()));
    // The link to chart 9, which does not exist, is dropped; chart 2 learns its link back to 1.
    QCOMPARE(small.linked->linkidno, (QList<int32_t>{2}));
    QCOMPARE(small.hiddenChart->linkidno, (QList<int32_t>{1}));
    // One linkidno element is written for each of the two charts.
    QCOMPARE(text.count(QStringLiteral("<linkidno>")), 2);
    QVERIFY(!text.contains(QStringLiteral("<linkidno>9<")));
    QVERIFY(!text.contains(QStringLiteral("<linkidno>0<")));
    // The chart on line 5 of a two-line item is not written.
    QCOMPARE(text.count(QStringLiteral("<chart>")), 2);
    QVERIFY(!text.contains(QStringLiteral("<idno>3<")));
}

void tst_ScheduleWriter::floatFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // FormatFloat uses the shortest text that reads back as the same double, up to 17 significant
    // digits, and switches to exponent form for very large or very small values.
    QTest::newRow("whole") << 50.0 << "50";
    QTest::newRow("ten") << 10.0 << "10";
    QTest::newRow("fifteen digits") << 39448.3333333333 << "39448.3333333333";
    // At 15 digits, 39448 + 1/3 prints as 39448.3333333333, which reads back as a different
    // double. More digits are needed, giving 39448.333333333336.
    QTest::newRow("needs more digits") << 39448.0 + 1.0 / 3.0 << "39448.333333333336";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("negative") << -2.25 << "-2.25";
    QTest::newRow("large") << 1e20 << "1e+20";
    QTest::newRow("small") << 1.5e-7 << "1.5e-07";
    // A value that is not finite is written as "0", so the read-back check below is skipped for
    // it.
    QTest::newRow("not finite") << qInf() << "0";
}

void tst_ScheduleWriter::floatFormat()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    const QString written = ScheduleWriter::FormatFloat(value);
    QCOMPARE(written, text);
    // Reading the text back with the C locale must give the same double, which proves that no
    // precision is lost.
    if (qIsFinite(value)) {
        bool ok = false;
        QCOMPARE(QLocale::c().toDouble(written, &ok), value);
        QVERIFY(ok);
    }
}

void tst_ScheduleWriter::fixedFormats_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    using namespace ScheduleWriter;
    QTest::newRow("fixed whole") << FormatFixed2(3) << "3.00";
    QTest::newRow("fixed half") << FormatFixed2(0.5) << "0.50";
    // The long double 1234.567 is rounded to two decimals: 1234.57.
    QTest::newRow("fixed rounds") << FormatFixed2(1234.567L) << "1234.57";
    // FormatFukamax2 divides by 10000. For example, 12345 becomes 1.2345 and prints as "1.23",
    // while 12350 becomes 1.235 and rounds half up to "1.24".
    QTest::newRow("##0.00 default") << FormatFukamax2(50000) << "5.00";
    QTest::newRow("##0.00 down") << FormatFukamax2(12345) << "1.23";
    QTest::newRow("##0.00 half up") << FormatFukamax2(12350) << "1.24";
    QTest::newRow("##0.00 below one") << FormatFukamax2(500) << "0.05";
    QTest::newRow("##0.00 large") << FormatFukamax2(12345670000) << "1234567.00";
    QTest::newRow("##0 default") << FormatFukamax(50000) << "5";
    // FormatFukamax rounds to a whole number: 25000 becomes 2.5, which rounds up to "3", and 24999
    // becomes 2.4999, which prints as "2".
    QTest::newRow("##0 half up") << FormatFukamax(25000) << "3";
    QTest::newRow("##0 down") << FormatFukamax(24999) << "2";
    QTest::newRow("##0 zero") << FormatFukamax(0) << "0";
    // Dates are written as yyyy/MM/dd, and times are added as 24-hour HH:mm.
    QTest::newRow("D") << DateTime::formatDate(day(2008, 4, 1)) << "2008/04/01";
    QTest::newRow("DT") << DateTime::formatDateTime(day(2008, 4, 1, 8, 0)) << "2008/04/01 08:00";
    QTest::newRow("DT evening") << DateTime::formatDateTime(day(2008, 12, 31, 23, 59)) << "2008/12/31 23:59";
}

void tst_ScheduleWriter::fixedFormats()
{
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QCOMPARE(written, expected);
}

void tst_ScheduleWriter::normalisation_data()
{
    // Rules shown by the rows: every line ends in CRLF, and a lone CR or LF also counts as a
    // break. A middle line that is empty or holds exactly one space becomes one ideographic space.
    // The last line keeps its content, empty text stays empty, and two spaces are left alone.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("empty middle line") << "設計\r\n\r\n確認"
                                       << "設計\r\n　\r\n確認\r\n";
    QTest::newRow("one blank") << "a\n \nb"
                               << "a\r\n　\r\nb\r\n";
    QTest::newRow("two blanks kept") << "a\r\n  \r\nb"
                                     << "a\r\n  \r\nb\r\n";
    QTest::newRow("lone CR") << "a\r\rb"
                             << "a\r\n　\r\nb\r\n";
    QTest::newRow("single line") << "a"
                                 << "a\r\n";
    QTest::newRow("ending break") << "a\r\n"
                                  << "a\r\n";
    // The empty last line stays empty, so the text is not changed.
    QTest::newRow("last line empty") << "a\r\n\r\n"
                                     << "a\r\n\r\n";
    // The single space on the last line is kept, and only the closing CRLF is added.
    QTest::newRow("last line blank") << "a\r\n "
                                     << "a\r\n \r\n";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ScheduleWriter::normalisation()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QCOMPARE(ScheduleWriter::NormaliseBlankLines(text), normalised);
    // Normalising twice must give the same text as normalising once.
    QCOMPARE(ScheduleWriter::NormaliseBlankLines(normalised), normalised); // stable
}

void tst_ScheduleWriter::normalisedTextsWrittenBack()
{
    SmallSchedule small;
    TItem &item = *small.schedule.itemlist[0];
    // In the file, the second cell's text is written as text2, as the check below shows.
    item.lines[0]->cells[1].text = QStringLiteral("x\r\n\r\ny"); // cell 2
    item.chartlist[0]->bikou = QStringLiteral("p\r\n\r\nq");     // not normalised
    const QString text =
        TextCodec::fromCp932(BuildScheduleBytes(small.schedule, small.calendar, small.options()));
    // The records keep the texts as a load of the file gives them back.
    QCOMPARE(item.text, QStringLiteral("設計\r\n　\r\n確認"));
    QCOMPARE(item.lines[0]->cells[1].text, QStringLiteral("x\r\n　\r\ny"));
    QCOMPARE(small.schedule.memolist[0]->text, QStringLiteral("メモ\r\n　\r\n終"));
    // bikou is written exactly as stored, with no closing break added.
    QCOMPARE(item.chartlist[0]->bikou, QStringLiteral("p\r\n\r\nq"));
    QVERIFY(text.contains(QStringLiteral("<text>設計\r\n　\r\n確認\r\n</text>\r\n")));
    QVERIFY(text.contains(QStringLiteral("<text2>x\r\n　\r\ny\r\n</text2>\r\n")));
    QVERIFY(text.contains(QStringLiteral("<bikou>p\r\n\r\nq</bikou>\r\n")));
}

// Puts the same angle-bracketed value into every text field the writer outputs, then checks that
// none of them reaches the file unescaped.
void tst_ScheduleWriter::everyTextEscaped()
{
    SmallSchedule small;
    Schedule &s = small.schedule;
    const QString raw = QStringLiteral("a<b>c");
    // Each "<" or ">" is wrapped in double quotes.
    const QString escaped = QStringLiteral("a\"<\"b\">\"c");
    s.title = s.projectTantousha = s.projectNaiyou = s.projectBikou = raw;
    s.printmidashi = s.printkaishamei = s.printcomment = s.fukagroupname = raw;
    s.itemColText = {raw, raw, raw};
    s.groups[0].groupname = raw;
    TItem &item = *s.itemlist[0];
    item.text = raw;
    item.filename = {raw};
    item.font.name = raw;
    // Sets both the text and the font name of every cell on both lines.
    for (auto &line : item.lines)
        for (SubItemCell &cell : line->cells)
            cell.text = cell.font.name = raw;
    TChart &chart = *item.chartlist[0];
    chart.text = chart.bikou = chart.group = chart.keyCode = chart.font.name = raw;
    chart.filename = {raw};
    TEvent &event = *item.eventlist[0];
    event.marker = event.eventname = event.font.name = raw;
    s.memolist[0]->text = s.memolist[0]->font.name = raw;

    const QString text = TextCodec::fromCp932(BuildScheduleBytes(s, small.calendar, small.options()));
    // No "<" or ">" of a value is left bare: every line is a tag, a value, or tag + value + tag.
    static const QRegularExpression shape(QStringLiteral(R"(^(<[^<>]+>)?[^<>]*(</[^<>]+>)?$)"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString line : lines) {
        // Replacing the escaped brackets with "_" leaves only the markup's own brackets for the
        // pattern to judge.
        line.replace(QStringLiteral("\"<\""), QStringLiteral("_"))
            .replace(QStringLiteral("\">\""), QStringLiteral("_"));
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
    }
    for (const char *name :
         {"title", "projectTantousha", "printmidashi", "itemColText1", "itemColText2", "groupname1",
          "fukagroupname", "filename", "name", "name2", "group", "keyCode", "marker", "eventname", "bikou"}) {
        // Each listed element must hold the whole escaped value between its own tags.
        const QString element = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), escaped);
        QVERIFY2(text.contains(element), name);
    }
    // The raw value must appear nowhere, not even in a single field.
    QVERIFY(!text.contains(raw));
}

void tst_ScheduleWriter::styleSheetHref_data()
{
    QTest::addColumn<QString>("xsl");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("href");
    // An ordinary path is written unchanged.
    QTest::newRow("plain") << "/usr/share/kelvaro2/x.xsl"
                           << "/opt/k/"
                           << "/usr/share/kelvaro2/x.xsl";
    // An empty path gives an empty href, not the default style sheet.
    QTest::newRow("empty") << ""
                           << "/opt/k/"
                           << "";
    // A quote, an angle bracket or a line break would break the stylesheet instruction, because
    // the href sits inside double quotes. Such a path is replaced with a fixed style sheet name in
    // the program folder.
    QTest::newRow("quote") << "a\".xsl"
                           << "/opt/k/"
                           << "/opt/k/Kelvaro2.xsl";
    QTest::newRow("less") << "<a.xsl"
                          << "/opt/k/"
                          << "/opt/k/Kelvaro2.xsl";
    QTest::newRow("greater") << "a>.xsl"
                             << "/opt/k/"
                             << "/opt/k/Kelvaro2.xsl";
    QTest::newRow("line break") << "a\r\nb.xsl"
                                << "/opt/k/"
                                << "/opt/k/Kelvaro2.xsl";
    // When the folder is unusable too, only the fixed file name is left.
    QTest::newRow("bad folder too") << "<a"
                                    << "/opt/<k>/"
                                    << "Kelvaro2.xsl";
}

// Besides the helper's result, checks that any href still leaves the declaration, the stylesheet
// line and the root element as the first three lines.
void tst_ScheduleWriter::styleSheetHref()
{
    QFETCH(QString, xsl);
    QFETCH(QString, folder);
    QFETCH(QString, href);
    QCOMPARE(ScheduleWriter::StyleSheetHref(xsl, folder), href);

    // The file keeps its shape: the root element stays on the third line.
    SmallSchedule small;
    ScheduleWriteOptions options = small.options();
    options.xsl = xsl;
    options.programFolder = folder;
    const QString text = TextCodec::fromCp932(BuildScheduleBytes(small.schedule, small.calendar, options));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(1),
             QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\" media=\"mozilla5\"?>").arg(href));
    QCOMPARE(lines.value(2), QStringLiteral("<schedule>"));
}

void tst_ScheduleWriter::declaredEncoding_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("declared");
    QTest::addColumn<bool>("utf8");
    // An empty setting falls back to Shift_JIS.
    QTest::newRow("empty") << ""
                           << "Shift_JIS" << false;
    QTest::newRow("Shift_JIS") << "Shift_JIS"
                               << "Shift_JIS" << false;
    QTest::newRow("UTF-8") << "UTF-8"
                           << "UTF-8" << true;
    // A value that would break the XML declaration is also replaced with Shift_JIS and is not
    // treated as UTF-8.
    QTest::newRow("breaking") << "UTF-8\" ?><x"
                              << "Shift_JIS" << false;
}

void tst_ScheduleWriter::declaredEncoding()
{
    QFETCH(QString, setting);
    QFETCH(QString, declared);
    QFETCH(bool, utf8);
    QCOMPARE(ScheduleWriter::DeclaredEncoding(setting), declared);
    QCOMPARE(ScheduleWriter::isUtf8(setting), utf8);
}

// With every item hidden, the save is refused before any file is made.
void tst_ScheduleWriter::onlyHiddenItemsRefused()
{
    SmallSchedule small;
    Schedule &s = small.schedule;
    s.itemlist[0]->visible = false;
    // The visible item is moved to the front of hiddenItems, so both items are hidden.
    s.hiddenItems.insert(s.hiddenItems.begin(), std::move(s.itemlist[0]));
    s.itemlist.clear();
    const QString path = m_dir->filePath("hidden.xml");
    const ScheduleWriteResult result = WriteSchedule(s, small.calendar, path, small.options());
    QCOMPARE(result.status, ScheduleWriteResult::Status::NothingToSave);
    QCOMPARE(result.kind, ScheduleWriteResult::MessageKind::Warning);
    QCOMPARE(result.message, QStringLiteral("保存する項目がありません。"));
    QVERIFY(!QFile::exists(path));
    // A refused save leaves both lists exactly as it found them.
    QCOMPARE(s.hiddenItems.size(), size_t(2));
    QVERIFY(s.itemlist.empty());
}

void tst_ScheduleWriter::failedWriteKeepsOldFile()
{
    // A name so long that the temporary file beside it cannot be created: the write fails even
    // for a user who may write everywhere.
    const QString path = m_dir->filePath(QString(250, u'x') + QStringLiteral(".xml"));
    QVERIFY(TestFiles::write(path, "old contents"));
    SmallSchedule small;
    const ScheduleWriteResult result = WriteSchedule(small.schedule, small.calendar, path, small.options());
    QCOMPARE(result.status, ScheduleWriteResult::Status::WriteFailed);
    QCOMPARE(result.kind, ScheduleWriteResult::MessageKind::Error);
    QCOMPARE(result.message, QStringLiteral("このファイル、またはフォルダに書き込みできません。"));
    QCOMPARE(TestFiles::read(path), QByteArray("old contents"));
    // The only file left is the old one with its old contents.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1); // no temporary file left
    // The items are split again after the failure.
    QCOMPARE(small.schedule.itemlist.size(), size_t(1));
    QCOMPARE(small.schedule.hiddenItems.size(), size_t(1));

    // A folder that does not exist.
    const ScheduleWriteResult missing =
        WriteSchedule(small.schedule, small.calendar, m_dir->filePath("no/such/folder.xml"), small.options());
    // The same status is returned when the folder is missing.
    QCOMPARE(missing.status, ScheduleWriteResult::Status::WriteFailed);
}

void tst_ScheduleWriter::lossyShiftJisAsks_data()
{
    QTest::addColumn<int>("answer"); // 0 no callback, 1 No, 2 Yes
    QTest::newRow("no callback") << 0;
    QTest::newRow("No") << 1;
    QTest::newRow("Yes") << 2;
}

void tst_ScheduleWriter::lossyShiftJisAsks()
{
    QFETCH(int, answer);
    SmallSchedule small;
    // The first two characters are outside CP932, and the last two are inside it. The fixture's
    // encoding is read back as CP932 by the other tests, so this text loses characters.
    small.schedule.itemlist[0]->chartlist[0]->text = QStringLiteral("😀𠮷①～");
    const QString path = m_dir->filePath("lossy.xml");
    QVERIFY(TestFiles::write(path, "old contents"));
    ScheduleWriteOptions options = small.options();
    QStringList asked;
    // Without a callback, a lossy save is cancelled, as the "no callback" row checks.
    if (answer > 0) {
        options.confirmLossyShiftJis = [&](const QString &question) {
            asked << question;
            return answer == 2;
        };
    }
    const ScheduleWriteResult result = WriteSchedule(small.schedule, small.calendar, path, options);
    // The question is asked once per save, and only when there is a callback.
    QCOMPARE(asked.size(), answer > 0 ? 1 : 0);
    if (answer > 0)
        QCOMPARE(asked[0], ScheduleWriter::LossyShiftJisQuestion());
    if (answer == 2) {
        QVERIFY(result.saved());
        // Characters CP932 lacks become "?"; its own (NEC ①, full-width tilde) stay.
        QVERIFY(TextCodec::fromCp932(TestFiles::read(path)).contains(QStringLiteral("<text>??①～</text>")));
    } else {
        QCOMPARE(result.status, ScheduleWriteResult::Status::Cancelled);
        // A cancel returns no message to show.
        QVERIFY(result.message.isEmpty());
        QCOMPARE(TestFiles::read(path), QByteArray("old contents"));
        // The bytes written while the text was built went to a temporary file, now removed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("lossy.xml")});
    }
    // Whether the save went ahead or was cancelled, the hidden item is split off again.
    QCOMPARE(small.schedule.hiddenItems.size(), size_t(1));

    // Nothing is asked when every character fits.
    small.schedule.itemlist[0]->chartlist[0]->text = QStringLiteral("①～");
    asked.clear();
    QVERIFY(WriteSchedule(small.schedule, small.calendar, path, options).saved());
    QVERIFY(asked.isEmpty());
}

void tst_ScheduleWriter::utf8KeepsEverything()
{
    SmallSchedule small;
    const QString unusual = QStringLiteral("😀𠮷♥ü①～");
    small.schedule.itemlist[0]->chartlist[0]->text = unusual;
    small.schedule.title = unusual;
    ScheduleWriteOptions options = small.options();
    options.encoding = QStringLiteral("UTF-8");
    bool asked = false;
    // The assignment gives true, so the lambda both records the call and agrees to save.
    options.confirmLossyShiftJis = [&](const QString &) { return asked = true; };
    const QString path = m_dir->filePath("utf8.xml");
    QVERIFY(WriteSchedule(small.schedule, small.calendar, path, options).saved());
    QVERIFY(!asked);
    const QByteArray bytes = TestFiles::read(path);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n")); // no byte-order mark
    const QString text = TextCodec::fromUtf8(bytes);
    QVERIFY(text.contains(QStringLiteral("<title>") + unusual + QStringLiteral("</title>")));
    QVERIFY(text.contains(QStringLiteral("<text>") + unusual + QStringLiteral("</text>")));
    // Encoding the decoded text again must give the file's bytes exactly.
    QCOMPARE(TextCodec::toUtf8(text), bytes);
}

void tst_ScheduleWriter::lockMovesToWrittenFile()
{
    const QString path = m_dir->filePath("locked.xml");
    QVERIFY(TestFiles::write(path, "old contents"));
    // The lock is taken on the old file before the save replaces it.
    EditLock lock(path);
    QVERIFY(isFileInUse(path));
    SmallSchedule small;
    ScheduleWriteOptions options = small.options();
    options.editLock = &lock;
    QVERIFY(WriteSchedule(small.schedule, small.calendar, path, options).saved());
    QVERIFY(lock.isHeld());
    QVERIFY(isFileInUse(path)); // the lock is on the new file, not on the replaced one

    // A failed save takes the lock again on the file it held.
    const ScheduleWriteResult failed =
        WriteSchedule(small.schedule, small.calendar, m_dir->filePath("no/such/folder.xml"), options);
    QCOMPARE(failed.status, ScheduleWriteResult::Status::WriteFailed);
    // The failed save kept the lock on the first path and did not move it to the missing one.
    QCOMPARE(lock.path(), path);
    QVERIFY(isFileInUse(path));
}

void tst_ScheduleWriter::piecesGiveTheBytesOfOneText_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lastText"); // the text of the last item's chart
    QTest::addColumn<bool>("lossy");
    QTest::newRow("Shift_JIS") << QStringLiteral("Shift_JIS") << QStringLiteral("①～") << false;
    QTest::newRow("Shift_JIS, lossy in the last item") << QStringLiteral("Shift_JIS") << QStringLiteral("𠮷") << true;
    QTest::newRow("UTF-8") << QStringLiteral("UTF-8") << QStringLiteral("😀𠮷") << false;
}

// A large schedule's text is encoded in pieces on a second thread while the next piece is built:
// the bytes and the lossy answer are those of the text encoded in one go.
void tst_ScheduleWriter::piecesGiveTheBytesOfOneText()
{
    QFETCH(QString, encoding);
    QFETCH(QString, lastText);
    QFETCH(bool, lossy);
    SmallSchedule small;
    for (int i = 0; i < 40; ++i) {
        TItem *item = small.schedule.AddItem(small.settings);
        item->text = QStringLiteral("工程 %1 ①").arg(i);
        auto chart = std::make_unique<TChart>(small.settings);
        chart->text = i == 39 ? lastText : QStringLiteral("作業 %1").arg(i);
        // Ids 10 to 49 stay clear of the fixture's ids 1 to 3.
        chart->idno = 10 + i;
        // i % 20 cycles the start day from 1 to 20 and the end day from 2 to 21.
        chart->startdate = day(2008, 4, 1 + i % 20, 8, 0);
        chart->enddate = day(2008, 4, 2 + i % 20, 17, 0);
        item->addChart(std::move(chart));
    }
    ScheduleWriteOptions whole = small.options();
    whole.encoding = encoding;
    ScheduleWriteOptions pieces = whole;
    pieces.pieceCharacters = 1; // every item its own piece

    // Starting each flag at the opposite answer proves that the build set it.
    bool wholeLossy = !lossy;
    const QByteArray expected = BuildScheduleBytes(small.schedule, small.calendar, whole, &wholeLossy);
    QCOMPARE(wholeLossy, lossy);
    // The output must be over 8000 bytes, about 200 per item, so the text is spread across many
    // pieces.
    QVERIFY(expected.size() > 40 * 200);
    bool piecesLossy = !lossy;
    QCOMPARE(BuildScheduleBytes(small.schedule, small.calendar, pieces, &piecesLossy), expected);
    QCOMPARE(piecesLossy, lossy);
    // A save writes the pieces out as they are encoded: the file holds the same bytes.
    bool asked = false;
    pieces.confirmLossyShiftJis = [&asked](const QString &) { return asked = true; };
    const QString path = m_dir->filePath(QStringLiteral("pieces.xml"));
    QVERIFY(WriteSchedule(small.schedule, small.calendar, path, pieces).saved());
    // The callback is called only for the lossy case, and it agrees to save, so the file is
    // written in every row.
    QCOMPARE(asked, lossy);
    QCOMPARE(TestFiles::read(path), expected);
    // The bytes are the text encoded as one.
    const TextCodec::Encoding codec =
        encoding == QStringLiteral("UTF-8") ? TextCodec::Encoding::Utf8 : TextCodec::Encoding::ShiftJis;
    const QString text = TextCodec::decode(expected, codec);
    QVERIFY(text.contains(QStringLiteral("<text>作業 38</text>")));
    // Encoding the decoded text in one go gives the same bytes, so no boundary between pieces
    // changed the output.
    QCOMPARE(TextCodec::encode(text, codec), expected);
}

// Makes a main function that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(tst_ScheduleWriter)
#include "tst_schedulewriter.moc"

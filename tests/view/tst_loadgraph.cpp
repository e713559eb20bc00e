/*
 * Checks the load graph drawn under the schedule and the dialog that sets its ceiling and group
 * filter. The Graph fixture builds one item and a ten-day view from a fixed Monday. It adds charts
 * of load 1.0 at day offsets and turns them into per-column loads with ComputeColumnLoads, or into
 * an image with LoadGraphPainter. The tests then read bar heights, colours, tool-tip text and
 * pixels. Other tests drive TdlgFukaOption through its line edit and combo box, and check that
 * ChartLoadIndex orders entries by start, passes over entries that ended before the first day
 * shown and follows an edit of one item.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"
#include "view/fonts.h"
#include "view/itemlayout.h"
#include "view/loadgraph.h"
#include "view/ui/dlgfukaoption.h"
#include "view/viewgeometry.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

namespace {

// The bars: light blue up to half the graph's height, light red above.
const QColor kLowBar(121, 188, 255);
const QColor kHighBar(255, 128, 128);

// Returns the schedule position of the date's start; the offsets added to it throughout count one
// day as 1.0.
double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

// Monday 2026-06-01; ten days across 500 pixels: 50 pixels a day, Sunday 7 June is x 300..349.
const double kStart = day(2026, 6, 1);
constexpr int kWidth = 500;

// Holds one schedule with one item, a ten-day view 500 pixels wide, and the settings and calendar
// that both the load computation and the painter read. Tests change its fields before calling
// loads() or paint().
struct Graph
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;

    Graph()
    {
        // fukamax is the shown ceiling times 10000, since 999.99 commits as 9999900 further down;
        // a load of 1.0 is then a fifth of this ceiling.
        schedule.fukamax = 50000; // 5.00
        // kAllGroups as the filter counts charts of every group.
        schedule.fukagroupname = kAllGroups;
        // addCharts puts every chart on this one item, and StackItemRows gives the item its top
        // and lines first.
        schedule.AddItem(settings);
        StackItemRows(schedule.itemlist, 0, false);
        // scaleToWidth spreads timeScale days over the width, so 500 / 10 gives 50 pixels a day.
        view.timeScale = 10;
        view.resetDays(kStart);
        view.scaleToWidth(kWidth, calendar);
        // The strip height of the graph is passed to loads() and paint() on its own and does not
        // come from this panel height.
        view.panelHeight = 200;
    }

    // `count` charts of load 1.0 from day `offset` for `days` days.
    void addCharts(int count, double offset, double days, const QString &group = QString())
    {
        // Each chart takes a fresh id from takeChartId and goes on item 0.
        for (int i = 0; i < count; ++i) {
            auto chart = std::make_unique<TChart>(settings);
            // Offsets and lengths are in days from kStart, so at 50 pixels a day an offset of 2
            // and a length of 1 cover x 100..149.
            chart->startposition = kStart + offset;
            chart->endposition = kStart + offset + days;
            chart->fukasuu = 1.0;
            chart->group = group;
            chart->idno = schedule.takeChartId();
            schedule.itemlist[0]->addChart(std::move(chart));
        }
    }

    // The style is rebuilt from settings on every call, so FukaGraphMax or KyuujitsuFukaOff
    // changed after construction still take effect.
    ColumnLoads loads(int graphHeight = 20) const
    {
        return ComputeColumnLoads(schedule, view, calendar, LoadGraphStyle::fromSettings(settings),
                                  graphHeight);
    }

    // The image is filled with magenta first, so a white pixel read later shows that the painter
    // drew the background.
    QImage paint(int graphHeight = 20) const
    {
        QImage image(kWidth, graphHeight, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        LoadGraphPainter(LoadGraphStyle::fromSettings(settings))
            .paint(painter, image.rect(), view, calendar, loads(graphHeight), graphHeight);
        return image;
    }
};

} // namespace

// Each private slot is a QtTest test function, run in declaration order. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class TestLoadGraph : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void columns_data();
    void columns();
    void columnEdges_data();
    void columnEdges();
    void holidayColumns_data();
    void holidayColumns();
    void oneDayScaleOnHoliday();
    void pixels();
    void scale_data();
    void scale();

    void ceilingBox_data();
    void ceilingBox();
    void groupList();
    void indexOrdersByStart_data();
    void indexOrdersByStart();
    void chartsEndedBeforeTheFirstDayArePassedOver();
    void indexFollowsAnEditOfOneItem();
    void commitTakesValues();
    void emptyCeilingKeepsDialogOpen();
};

// Runs once before the first test function, so every painting and dialog test sees the
// substitutions.
void TestLoadGraph::initTestCase()
{
    InstallFontSubstitutions();
}

void TestLoadGraph::columns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("graphMax");
    QTest::addColumn<int>("height");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("toolTip");

    // Each batch of charts covers x 100 .. 149, on top of one chart over x 50 .. 149.
    const QColor blue = kLowBar, red = kHighBar;
    // At x 120 (day 2) the load is 1 plus count charts of 1.0 against 5.00. One extra chart gives
    // 2.0, 40 % and 8 of 20 pixels. Five give 6.0 and 120 %, capped at 20 pixels. Two give 3.0, 60
    // % and 12 pixels, which is above the half line at 10 and so red.
    QTest::newRow("two overlapping, 40 %")
        << 1 << QString() << kAllGroups << 0 << 8 << blue << QStringLiteral("40.0%");
    QTest::newRow("six overlapping, held at the top")
        << 5 << QString() << kAllGroups << 0 << 20 << red << QStringLiteral("120.0%");
    QTest::newRow("three: 60 %, above half")
        << 2 << QString() << kAllGroups << 0 << 12 << red << QStringLiteral("60.0%");
    // graphMax 1 and 2 raise the top to 200 % and 300 %, so 40 % becomes 4 pixels and 120 %
    // becomes 8, both under the half line.
    QTest::newRow("top at 200 %") << 1 << QString() << kAllGroups << 1 << 4 << blue
                                  << QStringLiteral("40.0%");
    QTest::newRow("top at 300 %, six")
        << 5 << QString() << kAllGroups << 2 << 8 << blue << QStringLiteral("120.0%");
    QTest::newRow("group filter counts its group")
        << 1 << QStringLiteral("電気") << QStringLiteral("電気") << 0 << 8 << blue << QStringLiteral("40.0%");
    // With the filter 電気 the base chart of that group counts, but the five of 配管 add nothing: 1.0,
    // 20 %, 4 pixels.
    QTest::newRow("another group adds nothing")
        << 5 << QStringLiteral("配管") << QStringLiteral("電気") << 0 << 4 << blue << QStringLiteral("20.0%");
    // A blank filter leaves the base chart's group blank, and the chart of 電気 still counts: 2.0
    // and 40 %.
    QTest::newRow("blank filter counts every group")
        << 1 << QStringLiteral("電気") << QString() << 0 << 8 << blue << QStringLiteral("40.0%");
}

void TestLoadGraph::columns()
{
    QFETCH(int, count);
    QFETCH(QString, group);
    QFETCH(QString, filter);
    QFETCH(int, graphMax);
    QFETCH(int, height);
    QFETCH(QColor, color);
    QFETCH(QString, toolTip);

    Graph graph;
    graph.settings.FukaGraphMax = graphMax;
    graph.schedule.fukagroupname = filter;
    // The base chart covers days 1..3 (x 50..149). Its group is blank under kAllGroups and equals
    // the filter otherwise, so it always counts.
    graph.addCharts(1, 1, 2, filter == kAllGroups ? QString() : filter);
    // The batch lies on day 2 only, x 100..149.
    graph.addCharts(count, 2, 1, group);
    const ColumnLoads loads = graph.loads();
    // There is one height per pixel column of the view.
    QCOMPARE(loads.heights.size(), kWidth);
    QCOMPARE(loads.barHeight(120), height);
    QCOMPARE(loads.barColor(120), color);
    QCOMPARE(LoadToolTipText(loads, 120), std::optional<QString>(toolTip));
    // Outside the charts nothing is drawn and the load reads 0.
    QCOMPARE(loads.barHeight(160), 0);
    QVERIFY(!loads.barColor(160).isValid());
    QCOMPARE(LoadToolTipText(loads, 160), std::optional<QString>(QStringLiteral("0.0%")));
    // Column 0 and columns beyond the panel leave the tool-tip as it is.
    QCOMPARE(LoadToolTipText(loads, 0), std::nullopt);
    QCOMPARE(LoadToolTipText(loads, kWidth), std::nullopt);
}

void TestLoadGraph::columnEdges_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // 32 pixels a day here, so sixty-fourths of a day fall on exact half pixels, which go to the
    // even neighbour as everywhere in the view.
    QTest::newRow("whole days") << 1.0 << 3.0 << 32 << 95;
    // 1 + 1/64 day is 32.5 pixels and rounds down to 32. The end at 64.5 becomes 64, so the last
    // column is 63.
    QTest::newRow("halves, down to even") << 1 + 1 / 64.0 << 2 + 1 / 64.0 << 32 << 63;
    // 33.5 rounds up to 34 and 65.5 rounds to 66, so the last column is 65.
    QTest::newRow("halves, up to even") << 1 + 3 / 64.0 << 2 + 3 / 64.0 << 34 << 65;
    // -1/64 day is -0.5 and rounds to 0, which is then raised to column 1. The end, 3/64 day, is
    // 1.5 and rounds to 2, so only column 1 has a bar.
    QTest::newRow("before the first day") << -1 / 64.0 << 3 / 64.0 << 1 << 1;
    // 9.5 days is x 304. Day 12 is x 384, which is cut to the width 320, so the last column is
    // 319.
    QTest::newRow("past the panel") << 9.5 << 12.0 << 304 << 319;
}

void TestLoadGraph::columnEdges()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(int, from);
    QFETCH(int, to);

    Graph graph;
    constexpr int width = 320;
    // The same ten days over 320 pixels give 32 pixels a day.
    graph.view.scaleToWidth(width, graph.calendar);
    // With KyuujitsuFukaOff false, no column inside a chart is blanked for a rest day, so bars
    // follow the chart edges alone.
    graph.settings.KyuujitsuFukaOff = false;
    graph.addCharts(1, start, end - start);
    const TChart &chart = *graph.schedule.itemlist[0]->chartlist[0];
    // The expected first column is held at 1 and the loop below starts there, leaving column 0
    // unchecked; the last column is held to width - 1.
    QCOMPARE(std::max(1, graph.view.PixelOf(chart.startposition)), from);
    QCOMPARE(std::min(width, graph.view.PixelOf(chart.endposition)) - 1, to);
    const ColumnLoads loads = graph.loads();
    // Every column from 1 on must have a bar exactly when it lies within from..to.
    for (int x = 1; x < width; ++x)
        QCOMPARE(loads.barHeight(x) > 0, x >= from && x <= to);
}

void TestLoadGraph::holidayColumns_data()
{
    QTest::addColumn<bool>("holidayOff");
    QTest::addColumn<int>("sunday");

    // Sunday, x 300..349, shows nothing when KyuujitsuFukaOff is true and the usual 4 pixels of
    // load 1.0 when it is false.
    QTest::newRow("holidays show no load") << true << 0;
    QTest::newRow("holidays show their load") << false << 4;
}

void TestLoadGraph::holidayColumns()
{
    QFETCH(bool, holidayOff);
    QFETCH(int, sunday);

    Graph graph;
    graph.settings.KyuujitsuFukaOff = holidayOff;
    // No holidays are listed, so Sunday's blank columns come from the weekday alone.
    QVERIFY(graph.calendar.holidayList().isEmpty());
    // Days 5..8 cover x 250..399.
    graph.addCharts(1, 5, 3); // Saturday to Monday
    const ColumnLoads loads = graph.loads();
    // The centre and both edge columns of Sunday are checked.
    QCOMPARE(loads.barHeight(325), sunday);
    QCOMPARE(loads.barHeight(300), sunday);
    QCOMPARE(loads.barHeight(349), sunday);
    // Saturday (x 275) and Monday (x 375) keep 4 pixels in both rows, so only Sunday's columns
    // change.
    QCOMPARE(loads.barHeight(275), 4);
    QCOMPARE(loads.barHeight(375), 4);
}

void TestLoadGraph::oneDayScaleOnHoliday()
{
    Graph graph;
    graph.addCharts(2, 0, 10);
    // This makes a one-day scale that starts on Sunday 7 June.
    graph.view.timeScale = 1;
    graph.view.resetDays(day(2026, 6, 7));
    graph.view.scaleToWidth(kWidth, graph.calendar);
    const ColumnLoads loads = graph.loads();
    // With no working day in view there are no loads at all. The tool-tip is set to an empty text
    // rather than left as it is, which would be nullopt.
    QVERIFY(loads.isEmpty());
    QCOMPARE(LoadToolTipText(loads, 100), std::optional<QString>(QString()));
    const QImage image = graph.paint();
    // The background is painted white and not left magenta.
    QCOMPARE(image.pixelColor(100, 15), QColor(Qt::white));

    // The next working day shows the load.
    graph.view.resetDays(day(2026, 6, 8));
    // A new start day without scaling again is enough here; two charts of 1.0 give 2.0, which is 8
    // pixels.
    QCOMPARE(graph.loads().barHeight(100), 8);
}

void TestLoadGraph::pixels()
{
    Graph graph;
    graph.addCharts(2, 2, 1);
    QImage image = graph.paint();
    // A bar 8 high stands on the bottom edge; above it the background, the half line at y 10.
    QCOMPARE(image.pixelColor(120, 18), kLowBar);
    QCOMPARE(image.pixelColor(120, 13), kLowBar);
    QCOMPARE(image.pixelColor(120, 12), QColor(Qt::white));
    QCOMPARE(image.pixelColor(120, 10), QColor(0x80, 0x80, 0x80));
    QCOMPARE(image.pixelColor(120, 19), QColor(0x80, 0x80, 0x80)); // frame
    QCOMPARE(image.pixelColor(100, 5), QColor(0xC0, 0xC0, 0xC0));  // day line

    // Four more charts make 6.0, or 120 %, so the bar fills up to the top and is red both above
    // and below the half line.
    graph.addCharts(4, 2, 1);
    image = graph.paint();
    QCOMPARE(image.pixelColor(120, 3), kHighBar);
    QCOMPARE(image.pixelColor(120, 15), kHighBar);
}

void TestLoadGraph::scale_data()
{
    QTest::addColumn<int>("graphMax");
    QTest::addColumn<int>("graphHeight");
    QTest::addColumn<LoadGraphScale>("scale");

    // As the row names pair them, graphMax 0..2 gives tops of 100, 200 and 300 with half labels
    // 50, 100 and 150. graphHeight 0..2 gives strips of 20, 36 and 48 pixels. The last three
    // fields are only compared.
    QTest::newRow("100 %, 20 high") << 0 << 0 << LoadGraphScale{"100", "50", 20, 7, 1, 4};
    QTest::newRow("200 %, 36 high") << 1 << 1 << LoadGraphScale{"200", "100", 36, 14, 9, 12};
    QTest::newRow("300 %, 48 high") << 2 << 2 << LoadGraphScale{"300", "150", 48, 21, 15, 18};
}

void TestLoadGraph::scale()
{
    QFETCH(int, graphMax);
    QFETCH(int, graphHeight);
    QFETCH(LoadGraphScale, scale);
    QCOMPARE(LoadGraphScaleOf(graphMax, graphHeight), scale);
}

void TestLoadGraph::ceilingBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Once the box is left, typed text is held to 1.00..999.99 and shown with two decimals.
    QTest::newRow("below 1") << QStringLiteral("0.5") << QStringLiteral("1.00");
    QTest::newRow("above 999.99") << QStringLiteral("1500") << QStringLiteral("999.99");
    QTest::newRow("in range") << QStringLiteral("12.5") << QStringLiteral("12.50");
    // Only the 7 of "7a" is taken.
    QTest::newRow("letters are not taken") << QStringLiteral("7a") << QStringLiteral("7.00");
}

void TestLoadGraph::ceilingBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    // A fresh Schedule shows 5.00 in the box.
    Schedule schedule;
    TdlgFukaOption dialog(schedule);
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("edtFukaJyougen"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("5.00"));
    // The box is cleared so that keyClicks types into an empty field.
    box->clear();
    QTest::keyClicks(box, typed);
    // The handler is called directly because no focus change happens in this test.
    dialog.edtFukaJyougenExit();
    QCOMPARE(box->text(), shown);
}

void TestLoadGraph::groupList()
{
    Schedule schedule;
    // Every slot is emptied first, so only the four set below can reach the list.
    for (auto &slot : schedule.groups)
        slot = GroupSlot{};
    // The list holds the all-groups entry, then slots with both a name and a colour. Slot 1 has no
    // name and slot 3 has ColorValue::kNone, so both are left out; slot 2 is listed even though
    // its last field is false.
    schedule.groups[0] = GroupSlot{QStringLiteral("電気"), 0x80FFFF, true};
    schedule.groups[1] = GroupSlot{QString(), 0x80FF80, true}; // used, no name
    schedule.groups[2] = GroupSlot{QStringLiteral("<b>配管</b>"), 0xFFFF80, false};
    schedule.groups[3] = GroupSlot{QStringLiteral("未使用"), ColorValue::kNone, true};
    // The filter matches slot 2, so the combo starts on it, and the markup is kept as plain text.
    schedule.fukagroupname = QStringLiteral("<b>配管</b>");

    TdlgFukaOption dialog(schedule);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("負荷グラフ条件設定"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cmbGroup"));
    QVERIFY(combo);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    QCOMPARE(entries, (QStringList{kAllGroups, QStringLiteral("電気"), QStringLiteral("<b>配管</b>")}));
    QCOMPARE(combo->currentText(), QStringLiteral("<b>配管</b>"));
}

void TestLoadGraph::commitTakesValues()
{
    // Prompts raised while scripted lives are read back from its messages below.
    ScopedScriptedPrompts scripted;
    Schedule schedule;
    schedule.groups[0].groupname = QStringLiteral("電気");
    schedule.fukagroupname = kAllGroups;
    TdlgFukaOption dialog(schedule);
    auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("edtFukaJyougen"));
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("cmbGroup"));
    // This selects 電気 in the group combo before committing.
    combo->setCurrentIndex(combo->findText(QStringLiteral("電気")));
    box->clear();
    // Enter in the box commits without leaving it first.
    QTest::keyClicks(box, QStringLiteral("1500"));
    dialog.show();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // 1500 is held to 999.99, which is stored as 9999900.
    QCOMPARE(dialog.fukamax(), int64_t(9999900));
    QCOMPARE(dialog.groupName(), QStringLiteral("電気"));
    // Clamping the value raised no message.
    QVERIFY(scripted->messages.isEmpty());
}

void TestLoadGraph::emptyCeilingKeepsDialogOpen()
{
    ScopedScriptedPrompts scripted;
    Schedule schedule;
    TdlgFukaOption dialog(schedule);
    dialog.show();
    // The box is left empty, so there is no ceiling to commit.
    dialog.findChild<QLineEdit *>(QStringLiteral("edtFukaJyougen"))->clear();
    // commit returns false, the dialog stays visible, and exactly one warning is raised.
    QVERIFY(!dialog.commit());
    QVERIFY(dialog.isVisible());
    QCOMPARE(scripted->messageTexts(), QStringList{TdlgFukaOption::kInvalidCeilingMessage});
    QCOMPARE(scripted->messages.first().kind, Prompts::Kind::Warning);
}

void TestLoadGraph::indexOrdersByStart_data()
{
    QTest::addColumn<QList<double>>("starts");
    // The rows mix ties with out-of-order starts. -0.0 and 0 compare equal and so form a tie,
    // while ±1e30 and infinity test the extremes.
    QTest::newRow("days out of order, ties") << QList<double>{46003, 46001, 46003, 46002, 46001, 46001};
    QTest::newRow("hours within a day") << QList<double>{46001.5, 46001.25, 46001, 46001.5, 46000.75, 46001};
    QTest::newRow("before the epoch") << QList<double>{-3.5, 2, -3.75, -0.0, 0, -1};
    QTest::newRow("far apart") << QList<double>{1e30, 46001, -1e30, 46001};
    QTest::newRow("unbounded") << QList<double>{46001, std::numeric_limits<double>::infinity(), 46000};
    QTest::newRow("one") << QList<double>{46001};
}

// Charts come by start, and charts of one start in the order of the list, however the index
// sorts them.
void TestLoadGraph::indexOrdersByStart()
{
    QFETCH(QList<double>, starts);
    std::vector<ChartLoadIndex::Entry> entries;
    // load holds the list position i and serves only as a tag of the original order; end is one
    // day after start.
    for (qsizetype i = 0; i < starts.size(); ++i)
        entries.push_back(ChartLoadIndex::Entry{double(i), starts[i], starts[i] + 1});
    std::vector<ChartLoadIndex::Entry> expected = entries;
    // stable_sort gives the required order: ascending start, with ties kept in list order.
    std::stable_sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) { return a.start < b.start; });

    ChartLoadIndex::sortByStart(entries);
    QList<double> order, expectedOrder;
    for (size_t i = 0; i < entries.size(); ++i) {
        order << entries[i].load;
        expectedOrder << expected[i].load;
    }
    // Comparing the tags checks both the start order and the order within ties.
    QCOMPARE(order, expectedOrder);
}

// Blocks of charts that all ended before the first day shown are passed over; a long chart among
// them that reaches into the days shown still counts.
void TestLoadGraph::chartsEndedBeforeTheFirstDayArePassedOver()
{
    Graph graph;
    // Sorted by start, the 100 charts from day -40 fill entries 0..99, the long chart from -30 is
    // entry 100, and the 100 charts from -20 fill 101..200. All except the long chart end before
    // day 0.
    graph.addCharts(100, -40, 5);
    graph.addCharts(1, -30, 32); // until the end of day 1
    graph.addCharts(100, -20, 5);
    ChartLoadIndex index(graph.schedule);
    // The result is 64, not the long chart's own 100. A forward scan from 64 still reaches it, and
    // every earlier entry ended at day -35.
    QCOMPARE(index.firstEndingAfter(kStart), size_t(64));
    // From day -36 on, the very first chart, which ends at -35, already counts.
    QCOMPARE(index.firstEndingAfter(kStart - 36), size_t(0));
    // The long chart ends exactly at day 2, so nothing ends after it and the size, 201, comes
    // back.
    QCOMPARE(index.firstEndingAfter(kStart + 2), size_t(201));

    // Load 1.0 of a ceiling of 5.00 is a fifth of the 20-pixel strip.
    const ColumnLoads loads = graph.loads();
    // The long chart covers x 0..99, so x 20 and x 95 read 4 and x 105 reads 0.
    QCOMPARE(loads.barHeight(20), 4);
    QCOMPARE(loads.barHeight(95), 4);
    QCOMPARE(loads.barHeight(105), 0);
}

// An edit of one item among many: its old entries go, its new ones come, and the graph is the
// one a table made afresh gives. An entry the table never had is refused, the table untouched.
void TestLoadGraph::indexFollowsAnEditOfOneItem()
{
    Graph graph;
    graph.addCharts(100, -40, 5);
    // Item 0 now holds 102 charts.
    graph.addCharts(2, 0, 4);
    graph.schedule.AddItem(graph.settings);
    TItem &edited = *graph.schedule.itemlist[1];
    for (int i = 0; i < 3; ++i) {
        auto chart = std::make_unique<TChart>(graph.settings);
        chart->startposition = kStart + 5 + i;
        chart->endposition = kStart + 6 + i;
        chart->fukasuu = 2.0;
        chart->idno = graph.schedule.takeChartId();
        edited.addChart(std::move(chart));
    }
    // The index is built from all 105 entries of both items.
    ChartLoadIndex index(graph.schedule);
    std::vector<ChartLoadIndex::Entry> before;
    // before holds the edited item's three entries as they were.
    index.appendEntriesOf(edited, before);

    // The start moves to day 1 and the second load becomes 0.5. The group change falls on the last
    // chart, which is then removed, so two charts remain.
    edited.chartlist[0]->startposition = kStart + 1;
    edited.chartlist[1]->fukasuu = 0.5;
    edited.chartlist[2]->group = QStringLiteral("土工");
    edited.chartlist.pop_back();
    std::vector<ChartLoadIndex::Entry> after;
    index.appendEntriesOf(edited, after);
    // replace drops the old entries and adds the new ones; it succeeds because every entry in
    // before is present.
    QVERIFY(index.replace(graph.schedule, before, after));

    const LoadGraphStyle style = LoadGraphStyle::fromSettings(graph.settings);
    // The loads computed from the followed index are compared column by column with a table built
    // from scratch.
    const ColumnLoads followed = ComputeColumnLoads(index, graph.schedule, graph.view, graph.calendar, style, 20);
    const ColumnLoads fresh = graph.loads();
    for (int x = 0; x < kWidth; ++x)
        QCOMPARE(followed.barHeight(x), fresh.barHeight(x));
    // Two charts of 1.0 on days 0..3 and the moved chart of 2.0 from day 1: 4.0 of a ceiling of
    // 5.00 on day 1 fills four fifths of the strip.
    QCOMPARE(followed.barHeight(75), 16);
    // This is 102 entries of item 0 plus the two remaining entries of item 1.
    QCOMPARE(index.entries().size(), size_t(104));

    // The same removal again: those entries are no longer there.
    QVERIFY(!index.replace(graph.schedule, before, {}));
    QCOMPARE(index.entries().size(), size_t(104));
}

// QTEST_MAIN starts an application that the dialogs and painting can use, then runs every slot.
QTEST_MAIN(TestLoadGraph)
#include "tst_loadgraph.moc"

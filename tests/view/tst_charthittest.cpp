/*
 * Tests the chart and event hit-testing functions against one item placed at known document
 * coordinates. Row builds a schedule with a 100-pixel filler item, then a two-line item of height
 * 80, and stacks them. It scales a view so that day offsets map to known x values, and it attaches
 * charts and events to the second item. Data-driven slots probe each boundary and the pixel just
 * beyond it. Chart rects exclude all their edges, while event text boxes include theirs.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "view/charthittest.h"
#include "view/fonts.h"
#include "view/itemlayout.h"
#include "view/viewgeometry.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

namespace {

// Monday 2026-06-01; ten days across 500 pixels: 50 pixels a day.
const double kStart = DateTime::fromDate(QDate(2026, 6, 1));

// One item at document y 100 with two lines of 40 (100 .. 140, 140 .. 180).
struct Row
{
    Settings settings;
    Schedule schedule;
    ViewGeometry view;
    // Points at the second item, which every chart and event is attached to.
    TItem *item = nullptr;

    Row()
    {
        // The filler's height of 100 pushes the item under test down to document y 100 once the
        // items are stacked.
        TItem *filler = schedule.AddItem(settings);
        filler->height = 100;
        item = schedule.AddItem(settings);
        schedule.SetLineCount(*item, 2, settings);
        item->height = 80;
        // Called only after both heights are set, because the stacked offsets come from those
        // heights.
        StackItemRows(schedule.itemlist, 0, false);
        view.timeScale = 10;
        view.resetDays(kStart);
        // With this scale, kStart + 2 lands at x 100 (2 days × 50 pixels).
        view.scaleToWidth(500, WorkingCalendar());
    }

    // The rect is in document coordinates. The unique_ptr is moved into the item, and the raw
    // pointer the item returns is what tests compare against.
    TChart *addChart(const PixelRect &rect, int line = 0)
    {
        auto chart = std::make_unique<TChart>(settings);
        chart->line = line;
        chart->rect = rect;
        return item->addChart(std::move(chart));
    }

    TEvent *addEvent(int position)
    {
        auto event = std::make_unique<TEvent>(settings);
        event->eventdate = kStart + 2; // x 100
        event->marker = QStringLiteral("△");
        event->eventname = QStringLiteral("検査");
        event->line = 1;
        event->position = uint8_t(position);
        return item->addEvent(std::move(event));
    }
};

} // namespace

// Needed so ChartZone can be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ChartZone)

class TestChartHitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void chartAt_data();
    void chartAt();
    void firstChartOfTheLineWins();
    void zone_data();
    void zone();
    void eventAt_data();
    void eventAt();
    void eventOutOfViewDoneOrElsewhereIsNotHit();
};

// Runs once before any test function, so the font metrics that eventAt measures already use the
// substituted fonts.
void TestChartHitTest::initTestCase()
{
    InstallFontSubstitutions();
}

// x and h are document coordinates, line is the line being asked about, visible and completed are
// set on the chart, and chartInvisibility is passed to ChartAt.
void TestChartHitTest::chartAt_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<bool>("chartInvisibility");
    QTest::addColumn<bool>("hit");

    // The chart's rect is x 100 .. 200, document y 110 .. 130 on line 0; every edge is outside.
    QTest::newRow("inside") << 150 << 120 << 0 << true << false << true << true;
    QTest::newRow("left edge") << 100 << 120 << 0 << true << false << true << false;
    QTest::newRow("next to the left edge") << 101 << 120 << 0 << true << false << true << true;
    QTest::newRow("right edge") << 200 << 120 << 0 << true << false << true << false;
    QTest::newRow("next to the right edge") << 199 << 120 << 0 << true << false << true << true;
    QTest::newRow("top edge") << 150 << 110 << 0 << true << false << true << false;
    QTest::newRow("below the top edge") << 150 << 111 << 0 << true << false << true << true;
    QTest::newRow("bottom edge") << 150 << 130 << 0 << true << false << true << false;
    QTest::newRow("above the bottom edge") << 150 << 129 << 0 << true << false << true << true;
    QTest::newRow("asked on another line") << 150 << 120 << 1 << true << false << true << false;
    // A chart with visible false is missed even at its centre, whatever chartInvisibility is.
    QTest::newRow("hidden group") << 150 << 120 << 0 << false << false << true << false;
    // A completed chart is skipped only when chartInvisibility is true. The next row shows it is
    // found when that flag is false.
    QTest::newRow("completed and hidden") << 150 << 120 << 0 << true << true << true << false;
    QTest::newRow("completed and shown") << 150 << 120 << 0 << true << true << false << true;
}

void TestChartHitTest::chartAt()
{
    QFETCH(int, x);
    QFETCH(int, h);
    QFETCH(int, line);
    QFETCH(bool, visible);
    QFETCH(bool, completed);
    QFETCH(bool, chartInvisibility);
    QFETCH(bool, hit);

    Row row;
    TChart *chart = row.addChart(PixelRect{100, 110, 200, 130});
    chart->visible = visible;
    chart->endflg = completed;
    // ChartAt takes the line and then y before x, and it returns nullptr when nothing is hit.
    QCOMPARE(ChartAt(*row.item, line, h, x, chartInvisibility), hit ? chart : nullptr);
}

void TestChartHitTest::firstChartOfTheLineWins()
{
    Row row;
    TChart *lower = row.addChart(PixelRect{100, 150, 200, 170}, 1);
    TChart *first = row.addChart(PixelRect{100, 110, 200, 130});
    TChart *second = row.addChart(PixelRect{150, 110, 250, 130});
    // x 175 lies in both charts, and the one added earlier is returned.
    QCOMPARE(ChartAt(*row.item, 0, 120, 175, true), first);
    // x 225 lies only in second, so second is returned.
    QCOMPARE(ChartAt(*row.item, 0, 120, 225, true), second);
    QCOMPARE(ChartAt(*row.item, 1, 160, 175, true), lower);

    // On the screen: the row under the point, then the chart on its line.
    const ItemRow under = RowAt(row.schedule.itemlist, 120);
    QCOMPARE(under, (ItemRow{1, 0}));
}

// ChartZoneAt gets client coordinates. Its fourth argument, 10, is subtracted from the rect's y,
// so y 110 .. 130 becomes 100 .. 120 while x is unchanged.
void TestChartHitTest::zone_data()
{
    QTest::addColumn<PixelRect>("rect");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("heightNotMouse");
    QTest::addColumn<ChartZone>("zone");

    // Document y 110 .. 130 scrolled by 10: the bottom edge is at client y 120.
    const PixelRect bar{100, 110, 200, 130};
    // The start zone covers left + 1 and left + 2. For example, 102 − 100 = 2 stretches, while 103
    // falls to Move.
    QTest::newRow("left + 2 stretches the start") << bar << 102 << 105 << false << ChartZone::StretchStart;
    QTest::newRow("left + 3 moves") << bar << 103 << 105 << false << ChartZone::Move;
    QTest::newRow("right - 3 stretches the end") << bar << 197 << 105 << false << ChartZone::StretchEnd;
    QTest::newRow("right - 4 moves") << bar << 196 << 105 << false << ChartZone::Move;
    // The height zone begins 3 pixels above the client bottom: 120 − 3 = 117 is Height, and 116 is
    // Move.
    QTest::newRow("bottom - 3 changes the height") << bar << 150 << 117 << false << ChartZone::Height;
    QTest::newRow("bottom - 4 moves") << bar << 150 << 116 << false << ChartZone::Move;
    // With heightNotMouse set, even y 119, right by the bottom, is only Move.
    QTest::newRow("bottom with ChartHeightNotMouse moves") << bar << 150 << 119 << true << ChartZone::Move;
    // At the corners, the start or end zone takes precedence over the height zone.
    QTest::newRow("corner: the start wins") << bar << 101 << 119 << false << ChartZone::StretchStart;
    QTest::newRow("corner: the end wins") << bar << 198 << 119 << false << ChartZone::StretchEnd;
    // A chart 5 pixels wide has no body: its pixels 101 .. 104 are start or end.
    const PixelRect narrow{100, 110, 105, 130};
    // On a 5-pixel rect, 102 still falls in the start zone and 103 already falls in the end zone,
    // so no pixel moves the chart.
    QTest::newRow("narrow, 102") << narrow << 102 << 105 << false << ChartZone::StretchStart;
    QTest::newRow("narrow, 103") << narrow << 103 << 105 << false << ChartZone::StretchEnd;
}

void TestChartHitTest::zone()
{
    QFETCH(PixelRect, rect);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, heightNotMouse);
    QFETCH(ChartZone, zone);
    QCOMPARE(ChartZoneAt(rect, x, y, 10, heightNotMouse), zone);
}

// Top and bottom are checked for all three positions. Left and right are checked only for the
// centred one.
void TestChartHitTest::eventAt_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("nameHide");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("hit");

    // dx and dy are added to the edge named: the text box spans left .. left + width and
    // top .. top + m (m: the marker's text height), edges included.
    for (int position : {0, 1, 2}) {
        const QByteArray p = QByteArray::number(position);
        QTest::newRow("top edge " + p) << position << false << "top" << 0 << 0 << true;
        QTest::newRow("above the top " + p) << position << false << "top" << 0 << -1 << false;
        QTest::newRow("bottom edge " + p) << position << false << "bottom" << 0 << 0 << true;
        QTest::newRow("below the bottom " + p) << position << false << "bottom" << 0 << 1 << false;
    }
    QTest::newRow("left edge") << 1 << false << "left" << 0 << 0 << true;
    QTest::newRow("left of the text") << 1 << false << "left" << -1 << 0 << false;
    QTest::newRow("right edge with the name") << 1 << false << "right" << 0 << 0 << true;
    QTest::newRow("right of the name") << 1 << false << "right" << 1 << 0 << false;
    // With nameHide set, the width measures the marker alone, so one pixel past it misses even
    // where the name would have been drawn.
    QTest::newRow("right edge of the marker alone") << 1 << true << "right" << 0 << 0 << true;
    QTest::newRow("over the hidden name") << 1 << true << "right" << 1 << 0 << false;
}

void TestChartHitTest::eventAt()
{
    QFETCH(int, position);
    QFETCH(bool, nameHide);
    QFETCH(QString, edge);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, hit);

    Row row;
    TEvent *event = row.addEvent(position);
    // The image serves as the paint device both for the metrics taken here and for EventAt.
    QImage device(10, 10, QImage::Format_RGB32);
    const QFontMetrics metrics(FontOf(event->font), &device);
    const int m = metrics.height();
    QVERIFY(m < 40); // the line is high enough for the event's own font
    // Line 1 is document y 140 .. 180; the day's x is 100 and 50 pixels leave room for the marker.
    const int top = position == 0 ? 140 : position == 1 ? 140 + 40 / 2 - m / 2 : 180 - m;
    const int left = 100 + 3;
    const int width = metrics.horizontalAdvance(nameHide ? event->marker : event->marker + event->eventname);
    // Starts at the box's centre, and then only the coordinate named by edge is moved onto that
    // edge.
    int x = left + width / 2, h = top + m / 2;
    if (edge == QLatin1String("top"))
        h = top;
    else if (edge == QLatin1String("bottom"))
        h = top + m;
    else if (edge == QLatin1String("left"))
        x = left;
    else
        x = left + width;
    // EventAt takes the line, y, x, the view, the name-hiding flag and the device.
    QCOMPARE(EventAt(*row.item, 1, h + dy, x + dx, row.view, nameHide, &device), hit ? event : nullptr);
}

void TestChartHitTest::eventOutOfViewDoneOrElsewhereIsNotHit()
{
    Row row;
    TEvent *event = row.addEvent(0);
    QImage device(10, 10, QImage::Format_RGB32);
    // Over the marker's middle on line 1.
    const int x = 106, h = 145;
    QCOMPARE(EventAt(*row.item, 1, h, x, row.view, false, &device), event);
    QCOMPARE(EventAt(*row.item, 0, h, x, row.view, false, &device), nullptr);
    // Its day left of the view: not drawn there, so not hit, whatever its text would reach.
    event->eventdate = kStart - 1;
    event->eventname = QStringLiteral("とても長いイベントの名称がビューまで届く");
    QCOMPARE(EventAt(*row.item, 1, h, 10, row.view, false, &device), nullptr);
    // kStart maps to x 0, so the text starts at x 3 and the point at x 10 lies on it.
    event->eventdate = kStart;
    QCOMPARE(EventAt(*row.item, 1, h, 10, row.view, false, &device), event);
    event->eventdate = kStart + 2;
    // A completed event is missed at the same point that hit before.
    event->endflg = true;
    QCOMPARE(EventAt(*row.item, 1, h, x, row.view, false, &device), nullptr);
}

QTEST_MAIN(TestChartHitTest)
#include "tst_charthittest.moc"

/*
 * Tests the chart area's geometry helpers and its painter against a fixed ten-day view, checking
 * both computed rectangles and lines and the colours of painted pixels. The `Area` fixture builds
 * settings, a working calendar, a schedule of two-line items and a view scaled so each day is 50
 * pixels wide, then paints into an image pre-filled with magenta so untouched pixels can be told
 * apart. Pure helpers are checked with data-driven rows, and full paints are checked by sampling
 * single pixels or counting pixels of one colour in a rectangle. Each paint builds a fresh
 * `ChartIndex`, so a test may change charts or settings between paints and see the change.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"
#include "view/chartarea.h"
#include "view/chartindex.h"
#include "view/chartlayout.h"
#include "view/fonts.h"
#include "view/hinttext.h"
#include "view/itemlayout.h"
#include "view/linklines.h"
#include "view/memolabels.h"
#include "view/progressline.h"
#include "view/viewgeometry.h"

#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

#include <optional>

namespace {

// Converts a calendar date to the day number the model uses for positions, so offsets such as
// `kStart + 2` mean whole days later.
double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

// Monday 2026-06-01; ten days across 500 pixels: 50 pixels a day, Sunday 7 June is x 300..349.
const double kStart = day(2026, 6, 1);
// The paint width, matched by `scaleToWidth` in `Area`, is what makes a day 50 pixels: ten days
// over 500 pixels.
constexpr int kWidth = 500;
// Panel height used by the view; the image is 10 pixels taller so painting below the panel can be
// seen in the last rows.
constexpr int kHeight = 300;
// Fill colour for the image before every paint; any pixel still this colour was not painted.
const QColor kUntouched(Qt::magenta);

// Turns a colour stored as 0x00BBGGRR into a QColor: red from the low byte, blue from the third.
// For example 0x34AB12 becomes red 0x12, green 0xAB, blue 0x34.
QColor rgbOf(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// A chart area of ten days with items of two 60-pixel lines each.
struct Area
{
    // Settings are read by `ChartAreaStyle::fromSettings` at each paint, so a test can change a
    // setting and paint again to see its effect.
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;
    ChartSelection selection;
    // Image one `kWidth` wide and `kHeight + 10` tall, matching the rectangle `paint()` passes to
    // the painter.
    QImage image{kWidth, kHeight + 10, QImage::Format_RGB32};

    explicit Area(int itemCount = 1)
    {
        schedule.fukagroupname = QStringLiteral("全グループ");
        for (int i = 0; i < itemCount; ++i) {
            TItem *item = schedule.AddItem(settings);
            schedule.SetLineCount(*item, 2, settings);
            item->height = 120;
        }
        // The time scale is set before `resetDays` and `scaleToWidth`, which fit the ten days into
        // `kWidth` pixels.
        view.timeScale = 10;
        view.resetDays(kStart);
        view.scaleToWidth(kWidth, calendar);
        view.panelHeight = kHeight;
        layout();
    }

    // Restacks item rows from document y 0; call it again after changing item heights or line
    // counts.
    void layout() { StackItemRows(schedule.itemlist, 0, false); }

    // Reference into the schedule's list; it stays valid only while the item list is not changed.
    TItem &item(int index) { return *schedule.itemlist[index]; }

    // A chart from day `offset` for `days` days on `line` of item `itemIndex`.
    TChart *addChart(int itemIndex, int line, double offset, double days, int height = 30)
    {
        // Positions are set directly in model days: `startposition` to `endposition` spans `days`,
        // and `nissuu` equals that span so the chart passes the schedule's length rule.
        auto chart = std::make_unique<TChart>(settings);
        chart->startposition = kStart + offset;
        chart->endposition = kStart + offset + days;
        chart->nissuu = days;
        // The start and end dates come from the calendar's conversion of the positions; the end is
        // converted with the flag set and the start without it.
        chart->startdate = calendar.DateOf(chart->startposition, false);
        chart->enddate = calendar.DateOf(chart->endposition, true);
        chart->line = line;
        chart->height = height;
        chart->position = PositionMiddle;
        chart->itemIndex = itemIndex;
        // A fresh id from the schedule's counter, so charts added in one area never share an id
        // unless a test overwrites it.
        chart->idno = schedule.takeChartId();
        // Text is cleared so bars paint without labels and pixel checks see only the bar colour
        // and its frame.
        chart->text.clear();
        // The item takes ownership; the returned pointer stays valid until the chart is removed
        // from its item's `chartlist`.
        return item(itemIndex).addChart(std::move(chart));
    }

    // Today defaults to 4 June, offset 3, whose column covers x 150 to 199.
    void paint(double today = day(2026, 6, 4))
    {
        // Refilling first means a pixel left magenta was not painted by this paint, whatever
        // earlier paints did.
        image.fill(kUntouched);
        // A new index per paint, so charts added or removed since the last paint are found.
        ChartIndex index(schedule.itemlist);
        QPainter painter(&image);
        // Rows are taken at the current item scroll position and panel height, so scroll changes
        // take effect on the next paint.
        const ScreenRows rows(schedule.itemlist, view.itemScroll.position, view.panelHeight);
        ChartAreaPainter(ChartAreaStyle::fromSettings(settings), view, calendar, today)
            .paint(painter, QRect(0, 0, kWidth, kHeight + 10), rows, index, selection);
    }

    // Reads one pixel; outside the image QImage gives an invalid colour rather than failing.
    QColor pixel(int x, int y) const { return image.pixelColor(x, y); }

    // Counts pixels of exactly `color` in `area`, with both edges included, as QRect's `bottom()`
    // and `right()` are the last row and column.
    int countColor(const QRect &area, const QColor &color) const
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) == color ? 1 : 0;
        return count;
    }
};

} // namespace

// These types are carried through `QTest::addColumn` and `QFETCH`, which need them registered as
// metatypes.
Q_DECLARE_METATYPE(PixelRect)
Q_DECLARE_METATYPE(LinkLinePath)
Q_DECLARE_METATYPE(std::optional<PixelSpan>)

class TestChartArea : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Installs the font substitutions once before any test, so text widths in `barTextAlignment`
    // and events are measured with the same fonts each run.
    void initTestCase();

    void chartLayout_data();
    void chartLayout();
    void actualBand_data();
    void actualBand();
    void linkLine_data();
    void linkLine();
    void shortArrowIsNotDrawn();
    void progressAnchors_data();
    void progressAnchors();
    void progressAnchorsFollowDestroyedCharts();
    void progressLinePolyline();
    void progressLineFollowsTheCharts();
    void memoPlacement_data();
    void memoPlacement();
    void hintText_data();
    void hintText();
    void hintToolTipIsPlainText();
    void dateLabelText_data();
    void dateLabelText();
    void barTextAlignment_data();
    void barTextAlignment();
    void eventLeftOfViewIsNotDrawn();
    void chartIndexIgnoresStaleEntries();
    void chartIndexFindsAnyId();
    void chartIndexIsMadeAtItsFirstLookUp();

    void barInteriorAndHatch();
    void dayColumns_data();
    void dayColumns();
    void todayEdgeCarriesProgressLine();
    void completedChartHiddenIsNeitherDrawnNorAnchored();
    void itemsBelowViewAreNotVisited();
    void selectionFramesAndMarks();
    void lineModePaintsOnlyItsBand();
};

void TestChartArea::initTestCase()
{
    InstallFontSubstitutions();
}

// Rows give the line's height, the chart's height and position mode (0, 1 or 2), the ratio flag,
// and the expected top and bottom. With a line at y 100 of height 60 and a 20-pixel chart, mode 0
// gives 105 (5 down), mode 1 gives 100 + (60 - 20) / 2 = 120, and mode 2 gives 100 + 60 - 5 - 20 =
// 135.
void TestChartArea::chartLayout_data()
{
    QTest::addColumn<int>("lineHeight");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("ratio");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // The line starts at document y 100.
    QTest::newRow("top") << 60 << 20 << 0 << false << 105 << 125;
    // With a spare of 41 pixels the odd pixel is dropped: 100 + 41 / 2 = 120, the same as a
    // 60-pixel line.
    QTest::newRow("middle") << 60 << 20 << 1 << false << 120 << 140;
    QTest::newRow("bottom") << 60 << 20 << 2 << false << 135 << 155;
    QTest::newRow("middle, odd spare") << 61 << 20 << 1 << false << 120 << 140;
    // A 45-pixel line has only 40 pixels below its 5-pixel inset, so both top and bottom modes
    // give the same 105 to 140.
    QTest::newRow("40 on 45 fills the line (top)") << 45 << 40 << 0 << false << 105 << 140;
    QTest::newRow("40 on 45 fills the line (bottom)") << 45 << 40 << 2 << false << 105 << 140;
    QTest::newRow("low chart with ratio") << 60 << 6 << 1 << true << 105 << 113;
    // Without the ratio a 6-pixel chart is centred: 100 + (60 - 6) / 2 = 127 down to 133.
    QTest::newRow("low chart without ratio") << 60 << 6 << 1 << false << 127 << 133;
}

// Checks `ChartLayout` both by its return value and by what it stores in the chart's `rect`, which
// painting and hit tests read later.
void TestChartArea::chartLayout()
{
    QFETCH(int, lineHeight);
    QFETCH(int, height);
    QFETCH(int, position);
    QFETCH(bool, ratio);
    QFETCH(int, top);
    QFETCH(int, bottom);

    Area area;
    TItem &item = area.item(0);
    item.lines[1]->top = 100;
    item.lines[1]->height = lineHeight;
    // Offset 2 for 2 days gives x 100 to 200, expected as left 100 and right 201.
    TChart *chart = area.addChart(0, 1, 2, 2, height);
    chart->position = uint8_t(position);

    const PixelRect rect = ChartLayout(area.view, item, *chart, ratio);
    QCOMPARE(rect, (PixelRect{100, top, 201, bottom}));
    QCOMPARE(chart->rect, rect);
}

// The expected span is empty when the painter shows no actual band; otherwise it is a half-open
// pixel range from `from` to `to`.
void TestChartArea::actualBand_data()
{
    QTest::addColumn<bool>("jissekiHyouji");
    QTest::addColumn<int>("jisseki");
    QTest::addColumn<double>("ritsu");
    QTest::addColumn<double>("chakushubi");
    QTest::addColumn<double>("jissekibi");
    QTest::addColumn<std::optional<PixelSpan>>("span");

    // The chart covers x 50 .. 150: 100 pixels.
    const double none = 0;
    // The chart spans 100 pixels from x 50, so rate 50 reaches 50 + 50 = 100 and one more pixel
    // makes `to` 101.
    QTest::newRow("rate 50: 50 + 1 wide")
        << false << 10 << 50.0 << none << none << std::optional(PixelSpan{50, 101});
    QTest::newRow("rate 100") << false << 10 << 100.0 << none << none << std::optional(PixelSpan{50, 151});
    // Even at rate 0 the band keeps one pixel, 50 to 51, while the actual quantity is non-zero.
    QTest::newRow("rate 0 still one pixel")
        << false << 10 << 0.0 << none << none << std::optional(PixelSpan{50, 51});
    QTest::newRow("no actual quantity, rate 50")
        << false << 0 << 50.0 << none << none << std::optional<PixelSpan>();
    // With the flag set the band runs from the date in `chakushubi` to the date in `jissekibi`;
    // here from offset 1 to late on offset 2, expected to cover the whole bar to 151.
    QTest::newRow("actual dates") << true << 10 << 50.0 << kStart + 1 << kStart + 2 + 17.0 / 24
                                  << std::optional(PixelSpan{50, 151});
    // From offset 2 (x 100) to 12:30 that day, expected to end at 126.
    QTest::newRow("actual dates, midday")
        << true << 10 << 0.0 << kStart + 2 << kStart + 2 + 12.5 / 24 << std::optional(PixelSpan{100, 126});
}

// Checks the band's span and, when a span is expected, the rectangle `ActualBandRect` makes from
// it against the bar laid out without the ratio.
void TestChartArea::actualBand()
{
    QFETCH(bool, jissekiHyouji);
    QFETCH(int, jisseki);
    QFETCH(double, ritsu);
    QFETCH(double, chakushubi);
    QFETCH(double, jissekibi);
    QFETCH(std::optional<PixelSpan>, span);

    Area area;
    TChart *chart = area.addChart(0, 0, 1, 2);
    chart->jisseki = jisseki;
    chart->ritsu = ritsu;
    chart->chakushubi = chakushubi;
    chart->jissekibi = jissekibi;
    QCOMPARE(ActualBandSpan(area.view, area.calendar, *chart, jissekiHyouji), span);
    if (span) {
        // A 5-pixel band hanging from the bar's lowest pixel row.
        const PixelRect rect = ChartLayout(area.view, area.item(0), *chart, false);
        const auto band = ActualBandRect(*span, rect, kWidth);
        QVERIFY(band);
        // The band starts one row above `rect.bottom`, is as wide as the span and is 5 rows tall.
        QCOMPARE(*band, QRect(span->from, rect.bottom - 1, span->to - span->from, 5));
    }
}

// Each row gives two chart rectangles, a scroll offset, the link pattern (1 elbow, 2 straight,
// other values nothing) and the arrow flag, with the expected shaft segments and arrow head
// segments.
void TestChartArea::linkLine_data()
{
    QTest::addColumn<PixelRect>("a");
    QTest::addColumn<PixelRect>("b");
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<LinkLinePath>("path");

    // Shared left rectangle: x 50 to 100, y 10 to 30, so its right end's middle is (100, 20).
    const PixelRect left{50, 10, 100, 30};
    // When both bars end at the same x the shaft goes down from (150, 20) to the second bar's top
    // at y 70; the first segment has zero length.
    QTest::newRow("same end, drops from the right end to the top")
        << PixelRect{50, 10, 150, 30} << PixelRect{100, 70, 150, 90} << 0 << 1 << true
        << LinkLinePath{{QLine(150, 20, 150, 20), QLine(150, 20, 150, 70)},
                        {QLine(154, 63, 150, 70), QLine(146, 63, 150, 70)}};
    QTest::newRow("beside, straight")
        << left << PixelRect{200, 10, 300, 30} << 0 << 2 << true
        << LinkLinePath{{QLine(100, 20, 200, 20)}, {QLine(193, 16, 200, 20), QLine(193, 24, 200, 20)}};
    QTest::newRow("beside, elbow") << left << PixelRect{200, 10, 300, 30} << 0 << 1 << true
                                   << LinkLinePath{{QLine(100, 20, 200, 20), QLine(200, 20, 200, 20)},
                                                   {QLine(193, 16, 200, 20), QLine(193, 24, 200, 20)}};
    QTest::newRow("below, elbow into the top")
        << left << PixelRect{80, 70, 200, 90} << 0 << 1 << true
        << LinkLinePath{{QLine(100, 20, 105, 20), QLine(105, 20, 105, 70)},
                        {QLine(109, 63, 105, 70), QLine(101, 63, 105, 70)}};
    // Same as the row above with every y 10 less, as the test shifts both rectangles up by the
    // scroll before the call.
    QTest::newRow("below, scrolled by 10")
        << left << PixelRect{80, 70, 200, 90} << 10 << 1 << true
        << LinkLinePath{{QLine(100, 10, 105, 10), QLine(105, 10, 105, 60)},
                        {QLine(109, 53, 105, 60), QLine(101, 53, 105, 60)}};
    QTest::newRow("above, elbow into the bottom")
        << PixelRect{50, 70, 100, 90} << PixelRect{120, 10, 200, 30} << 0 << 1 << true
        << LinkLinePath{{QLine(100, 80, 125, 80), QLine(125, 80, 125, 30)},
                        {QLine(121, 37, 125, 30), QLine(129, 37, 125, 30)}};
    QTest::newRow("below, straight") << left << PixelRect{80, 70, 200, 90} << 0 << 2 << false
                                     << LinkLinePath{{QLine(100, 20, 105, 70)}, {}};
    QTest::newRow("no arrow") << left << PixelRect{80, 70, 200, 90} << 0 << 1 << false
                              << LinkLinePath{{QLine(100, 20, 105, 20), QLine(105, 20, 105, 70)}, {}};
    QTest::newRow("unknown pattern draws nothing")
        << left << PixelRect{80, 70, 200, 90} << 0 << 0 << true << LinkLinePath{};
}

// The first rectangle must count as the earlier chart and not the other way round, so every row is
// drawn from `a` to `b`.
void TestChartArea::linkLine()
{
    QFETCH(PixelRect, a);
    QFETCH(PixelRect, b);
    QFETCH(int, scrollY);
    QFETCH(int, pattern);
    QFETCH(bool, arrow);
    QFETCH(LinkLinePath, path);

    QVERIFY(IsEarlierChart(a, b));
    QVERIFY(!IsEarlierChart(b, a));
    // Both rectangles as the chart area places them on a surface scrolled by scrollY.
    a.top -= scrollY;
    a.bottom -= scrollY;
    b.top -= scrollY;
    b.bottom -= scrollY;
    // Geometry is computed on the shifted rectangles only; the function itself is given no scroll
    // value.
    const LinkLinePath actual = LinkLineGeometry(a, b, pattern, arrow);
    QCOMPARE(actual.shaft, path.shaft);
    QCOMPARE(actual.arrow, path.arrow);
}

void TestChartArea::shortArrowIsNotDrawn()
{
    // A tail 3 pixels across and 3 down (about 4.2 long) gives no head, while one 4 pixels away
    // gives the two head strokes.
    QVERIFY(ArrowHead(QPoint(100, 100), QPoint(97, 103)).isEmpty());
    QCOMPARE(ArrowHead(QPoint(100, 100), QPoint(96, 100)).size(), 2);
    // A far tail only gives the direction.
    QCOMPARE(ArrowHead(QPoint(100, 100), QPoint(-900, 100)), ArrowHead(QPoint(100, 100), QPoint(0, 100)));
}

void TestChartArea::progressAnchors_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("ritsu");
    QTest::addColumn<int>("jisseki");
    QTest::addColumn<bool>("jissekiend");
    QTest::addColumn<bool>("endflg");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("anchored");

    // Today is 4 June (offset 3).
    QTest::newRow("late") << 1.0 << 4.0 << 20.0 << 10 << false << false << true << true;
    // Offset 0 for 2 days ends on 3 June, before today, and is fully done, so it does not anchor.
    QTest::newRow("finished before tomorrow") << 0.0 << 2.0 << 100.0 << 10 << false << false << true << false;
    QTest::newRow("finished ahead of plan") << 1.0 << 4.0 << 100.0 << 10 << false << false << true << true;
    QTest::newRow("actual end flag, done") << 0.0 << 2.0 << 50.0 << 10 << true << false << true << false;
    QTest::newRow("not due, not started") << 6.0 << 2.0 << 0.0 << 0 << false << false << true << false;
    // Starting on offset 6, after today, but with actual quantity recorded, so it anchors.
    QTest::newRow("not due but started") << 6.0 << 2.0 << 10.0 << 1 << false << false << true << true;
    QTest::newRow("due today, not started") << 3.0 << 2.0 << 0.0 << 0 << false << false << true << true;
    QTest::newRow("starting tomorrow morning") << 4.0 << 2.0 << 0.0 << 0 << false << false << true << false;
    QTest::newRow("completed") << 1.0 << 4.0 << 20.0 << 10 << false << true << true << false;
    QTest::newRow("hidden group") << 1.0 << 4.0 << 20.0 << 10 << false << false << false << false;
}

// A second chart on the same line, offset 1 for 4 days with actual quantity 5, is the fallback
// anchor; the candidate is added first and is expected whenever it qualifies, even when it starts
// later (offset 6 against 1).
void TestChartArea::progressAnchors()
{
    QFETCH(double, offset);
    QFETCH(double, days);
    QFETCH(double, ritsu);
    QFETCH(int, jisseki);
    QFETCH(bool, jissekiend);
    QFETCH(bool, endflg);
    QFETCH(bool, visible);
    QFETCH(bool, anchored);

    Area area;
    TChart *chart = area.addChart(0, 1, offset, days);
    chart->ritsu = ritsu;
    chart->jisseki = jisseki;
    chart->jissekiend = jissekiend;
    chart->endflg = endflg;
    chart->visible = visible;
    TChart *later = area.addChart(0, 1, 1, 4);
    later->jisseki = 5;

    QCOMPARE(ProgressAnchorOf(area.item(0), 1, false, day(2026, 6, 4)), anchored ? chart : later);
    QCOMPARE(ProgressAnchorOf(area.item(0), 0, false, day(2026, 6, 4)), nullptr);
}

// The anchor is looked up from the item's current `chartlist` each call: after erasing the first
// chart the second is found, and an empty list gives no anchor.
void TestChartArea::progressAnchorsFollowDestroyedCharts()
{
    Area area;
    TItem &item = area.item(0);
    TChart *first = area.addChart(0, 0, 1, 4);
    first->jisseki = 1;
    TChart *second = area.addChart(0, 0, 2, 4);
    second->jisseki = 1;
    QCOMPARE(ProgressAnchorOf(item, 0, false, day(2026, 6, 4)), first);

    item.chartlist.erase(item.chartlist.begin());
    QCOMPARE(ProgressAnchorOf(item, 0, false, day(2026, 6, 4)), second);

    item.chartlist.clear();
    QCOMPARE(ProgressAnchorOf(item, 0, false, day(2026, 6, 4)), nullptr);
}

void TestChartArea::progressLinePolyline()
{
    Area area;
    // 4 June is offset 3, whose column is x 150 to 199; any time that day gives its right edge,
    // 200.
    const int xd = TodayEdgeX(area.view, day(2026, 6, 4) + 0.6);
    QCOMPARE(xd, 200);
    // With no bend the polyline still has five points: top, 8 down, the bend point (here the
    // same), 8 above the bottom, and the bottom.
    QCOMPARE(ProgressLinePolyline(xd, 0, 60, std::nullopt),
             QPolygon({QPoint(200, 0), QPoint(200, 8), QPoint(200, 8), QPoint(200, 52), QPoint(200, 60)}));

    // The anchor covers x 50 .. 250 with 20 % done: it bends to 50 + 1 + 40 at the bar's middle.
    TChart *chart = area.addChart(0, 0, 1, 4, 20);
    chart->jisseki = 10;
    chart->ritsu = 20;
    ChartLayout(area.view, area.item(0), *chart, false);
    // `ChartLayout` is called first because `ProgressBend` reads the chart's stored `rect`.
    const QPoint bend = ProgressBend(area.view, area.calendar, *chart, chart->rect, false);
    QCOMPARE(bend, QPoint(91, 30));
    QCOMPARE(ProgressLinePolyline(xd, 0, 60, bend),
             QPolygon({QPoint(200, 0), QPoint(200, 8), QPoint(91, 30), QPoint(200, 52), QPoint(200, 60)}));

    // Not started: the start of the bar; with actual dates: the finish date.
    chart->jisseki = 0;
    // With no actual quantity the bend goes to the bar's left edge, x 50.
    QCOMPARE(ProgressBend(area.view, area.calendar, *chart, chart->rect, false).x(), 50);
    chart->jisseki = 10;
    // The finish late on offset 2 maps to x 150, used only when the last argument is true.
    chart->jissekibi = kStart + 2 + 17.0 / 24;
    QCOMPARE(ProgressBend(area.view, area.calendar, *chart, chart->rect, true).x(), 150);
}

// Every paint bends the line to the anchor the charts give as they are now.
void TestChartArea::progressLineFollowsTheCharts()
{
    // Turns the progress line on so each paint draws it at today's edge, x 200 for the default
    // today.
    Area area;
    area.settings.InazumaLineVisible = true;
    const QColor lineColor = rgbOf(area.settings.InazumaLineColor);
    area.paint();
    // Without an anchor the line stays straight at today's edge: nothing bends out to x 50.
    QCOMPARE(area.pixel(200, 30), lineColor);
    QCOMPARE(area.countColor(QRect(40, 0, 150, 60), lineColor), 0);

    area.addChart(0, 0, 1, 4, 20)->jisseki = 1;
    area.paint();
    QVERIFY(area.countColor(QRect(40, 0, 150, 60), lineColor) > 0);

    // Once the chart goes, so does the bend.
    area.item(0).chartlist.clear();
    area.paint();
    QCOMPARE(area.countColor(QRect(40, 0, 150, 60), lineColor), 0);

    // With the progress line off nothing is drawn at all.
    area.addChart(0, 0, 1, 4, 20)->jisseki = 1;
    area.settings.InazumaLineVisible = false;
    area.paint();
    QCOMPARE(area.countColor(QRect(0, 0, kWidth, 60), lineColor), 0);
}

// Each row places a 120 x 40 memo on an item, at a top within that item and a day offset, with a
// scroll position, and gives the expected on-screen rectangle or a null one when the memo should
// not be listed.
void TestChartArea::memoPlacement_data()
{
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<int>("memoTop");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<QRect>("rect"); // null: not shown

    // Items are 120 high; the panel is 500 x 300; memos are 120 x 40.
    QTest::newRow("in view") << 1 << 10 << 2.0 << 0 << QRect(100, 130, 120, 40);
    // Offset -2 gives x -100; the memo reaches x 20, so it is still listed with its real left.
    QTest::newRow("partly left of the view") << 1 << 10 << -2.0 << 0 << QRect(-100, 130, 120, 40);
    // Offset -3 gives x -150 to -30, wholly left of the panel.
    QTest::newRow("left of the view") << 1 << 10 << -3.0 << 0 << QRect();
    QTest::newRow("right of the view") << 1 << 10 << 10.0 << 0 << QRect();
    // Item 2 starts at 240, so top 70 gives y 310, below the 300-pixel panel.
    QTest::newRow("below the view") << 2 << 70 << 2.0 << 0 << QRect();
    // Scrolling by 100 moves the same memo to y 210.
    QTest::newRow("scrolled into view") << 2 << 70 << 2.0 << 100 << QRect(100, 210, 120, 40);
    // Item 0 at top 10 scrolled by 100 gives y -90 to -50, wholly above.
    QTest::newRow("scrolled above the view") << 0 << 10 << 2.0 << 100 << QRect();
    // Index 7 is past the three items; the expected rectangle puts the memo at y 0 rather than
    // dropping it.
    QTest::newRow("anchored to no item") << 7 << 10 << 2.0 << 0 << QRect(100, 0, 120, 40);
}

void TestChartArea::memoPlacement()
{
    QFETCH(int, itemIndex);
    QFETCH(int, memoTop);
    QFETCH(double, offset);
    QFETCH(int, scrollY);
    QFETCH(QRect, rect);

    // The scroll maximum is raised first so the positions used by the rows are not cut down by the
    // scroll range.
    Area area(3);
    area.view.itemScroll.setMaximum(1000);
    area.view.itemScroll.setPosition(scrollY);
    auto memo = std::make_unique<TMemoBox>(area.settings, 0);
    memo->itemIndex = itemIndex;
    memo->top = memoTop;
    memo->position = kStart + offset;
    memo->width = 120;
    memo->height = 40;
    TMemoBox *box = memo.get();
    area.schedule.memolist.push_back(std::move(memo));

    const QList<MemoLabelPlacement> shown = PlaceMemoLabels(area.schedule, area.view);
    // `PlaceMemoLabels` writes each memo's left pixel back into the memo even when the memo is not
    // shown.
    QCOMPARE(box->left, area.view.PixelOf(kStart + offset));
    if (rect.isNull()) {
        QVERIFY(shown.isEmpty());
    } else {
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().memo, box);
        QCOMPARE(shown.first().rect, rect);
    }
}

// `hints` is a bit mask where bit k turns on Hint(k + 1), so 0x021 sets Hint1 and Hint6 and
// expects a separator line between them.
void TestChartArea::hintText_data()
{
    QTest::addColumn<int>("hints"); // bit k: Hint(k + 1)
    QTest::addColumn<int>("jisseki");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("Hint1") << 0x001 << 40 << QStringList{QStringLiteral("配管<b>工事</b>")};
    QTest::newRow("Hint1 and Hint6") << 0x021 << 40
                                     << QStringList{QStringLiteral("配管<b>工事</b>"),
                                                    QStringLiteral("----------------------"),
                                                    QStringLiteral("予定数：100")};
    QTest::newRow("Hint2") << 0x002 << 40 << QStringList{QStringLiteral("開始日：2026/06/02(火) 08:00")};
    QTest::newRow("Hint3") << 0x004 << 40 << QStringList{QStringLiteral("終了日：2026/06/05(金) 12:30")};
    QTest::newRow("Hint4") << 0x008 << 40 << QStringList{QStringLiteral("全日数：3日4時間30分")};
    QTest::newRow("Hint5") << 0x010 << 40 << QStringList{QStringLiteral("稼動日：3日4時間30分")};
    QTest::newRow("Hint6") << 0x020 << 40 << QStringList{QStringLiteral("予定数：100")};
    QTest::newRow("Hint7") << 0x040 << 40
                           << QStringList{QStringLiteral("実績数：40"),
                                          QStringLiteral("着手日：2026/06/02(火) 08:00"),
                                          QStringLiteral("実績日：2026/06/03(水) 12:30")};
    // With no actual quantity, Hint7 gives only its first line and leaves out both dates.
    QTest::newRow("Hint7, nothing done") << 0x040 << 0 << QStringList{QStringLiteral("実績数：0")};
    // The rate of 40.7 set by the test shows as 40, without its fraction.
    QTest::newRow("Hint8") << 0x080 << 40 << QStringList{QStringLiteral("達成率：40％")};
    QTest::newRow("Hint9") << 0x100 << 40 << QStringList{QStringLiteral("ｸﾞﾙｰﾌﾟ：配管")};
    // Markup in the remarks is kept as text, and its CR LF splits the remarks into two lines of
    // the hint.
    QTest::newRow("Hint10") << 0x200 << 40
                            << QStringList{QStringLiteral("備考：<script>x</script>"),
                                           QStringLiteral("2行目")};
    // With no hint chosen the text is empty, which `split` turns into one empty string.
    QTest::newRow("none") << 0 << 40 << QStringList{QString()};
}

// The chart is built by hand, not through `Area`, so every date and number the hint shows is fixed
// here.
void TestChartArea::hintText()
{
    QFETCH(int, hints);
    QFETCH(int, jisseki);
    QFETCH(QStringList, lines);

    WorkingCalendar calendar;
    TChart chart;
    chart.text = QStringLiteral("配管<b>工事</b>");
    chart.startposition = day(2026, 6, 2);
    chart.endposition = day(2026, 6, 5) + 0.5L;
    chart.nissuu = 3.5L;
    chart.startdate = day(2026, 6, 2) + 8.0 / 24;
    chart.enddate = day(2026, 6, 5) + 12.5 / 24;
    chart.yotei = 100;
    chart.jisseki = jisseki;
    chart.chakushubi = day(2026, 6, 2) + 8.0 / 24;
    chart.jissekibi = day(2026, 6, 3) + 12.5 / 24;
    chart.ritsu = 40.7L;
    chart.group = QStringLiteral("配管");
    chart.bikou = QStringLiteral("<script>x</script>\r\n2行目");

    std::array<bool, 10> flags{};
    for (int k = 0; k < 10; ++k)
        flags[k] = hints & (1 << k);
    const QString text = BuildHintText(chart, flags, calendar);
    // Lines are joined by CR LF with none after the last, so splitting gives exactly the expected
    // lines.
    QVERIFY(!text.endsWith(QStringLiteral("\r\n")));
    QCOMPARE(text.split(QStringLiteral("\r\n")), lines);
}

// The tool tip must show markup characters as text: no tag in the hint may survive as a tag.
void TestChartArea::hintToolTipIsPlainText()
{
    const QString hint = QStringLiteral("a<b>c</b> & <img src=x>\r\n次の行");
    const QString tip = PlainTextToolTip(hint);
    QVERIFY(!tip.contains(QStringLiteral("<b>")));
    QVERIFY(!tip.contains(QStringLiteral("<img")));
    // Shown as rich text, it reads exactly the characters of the hint.
    QTextDocument document;
    document.setHtml(tip);
    // The hint's CR LF reads back as a single line feed in the document's plain text.
    QCOMPARE(document.toPlainText(), QStringLiteral("a<b>c</b> & <img src=x>\n次の行"));
    QVERIFY(PlainTextToolTip(QString()).isEmpty());
}

// The label time is 3 June 08:05, and the minutes are expected unpadded, as "8:5".
void TestChartArea::dateLabelText_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<bool>("dateDisp");
    QTest::addColumn<bool>("timeDisp");
    QTest::addColumn<QString>("text");

    QTest::newRow("day") << 31 << true << false << QStringLiteral("3");
    // A scale of 183 days is past 95, so the month is added to the day.
    QTest::newRow("month and day beyond 95 days") << 183 << true << false << QStringLiteral("6/3");
    QTest::newRow("95 days: the day") << 95 << true << false << QStringLiteral("3");
    QTest::newRow("day and time") << 31 << true << true << QStringLiteral("3 8:5");
    QTest::newRow("time only") << 31 << false << true << QStringLiteral("8:5");
    // A scale of 1 shows only the time even with the date flag set.
    QTest::newRow("one-day scale") << 1 << true << false << QStringLiteral("8:5");
    QTest::newRow("nothing") << 31 << false << false << QString();
}

void TestChartArea::dateLabelText()
{
    QFETCH(int, timeScale);
    QFETCH(bool, dateDisp);
    QFETCH(bool, timeDisp);
    QFETCH(QString, text);
    QCOMPARE(ChartDateLabelText(day(2026, 6, 3) + (8 * 60 + 5) / 1440.0, timeScale, dateDisp, timeDisp),
             text);
}

void TestChartArea::barTextAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("textFit");

    QTest::newRow("right, fit") << int(AlignRight) << true;
    QTest::newRow("right, not fit") << int(AlignRight) << false;
    QTest::newRow("left, fit") << int(AlignLeft) << true;
    QTest::newRow("left, not fit") << int(AlignLeft) << false;
    QTest::newRow("centre, fit") << int(AlignCenter) << true;
}

// The text is measured with the same font the expectations use, so `w` is the text's real width in
// pixels.
void TestChartArea::barTextAlignment()
{
    QFETCH(int, alignment);
    QFETCH(bool, textFit);

    const QFontMetrics metrics(FontOf(QStringLiteral("ＭＳ ゴシック"), 9));
    const QString text = QStringLiteral("長い作業名の工程");
    const int w = metrics.horizontalAdvance(text);
    // A bar narrower than its text: x 200 .. 239, document y 20 .. 59 on a line 0 .. 70.
    const PixelRect bar{200, 20, 240, 60};
    // The rows rely on the text being wider than the 40-pixel bar, so the fitted and unfitted
    // cases differ.
    QVERIFY(w > 40);
    const QList<BarTextLine> lines =
        LayoutBarText(text, metrics, bar, alignment, 0, 70, kWidth, false, textFit);
    QCOMPARE(lines.size(), 1);
    const BarTextLine &line = lines.first();
    QCOMPARE(line.text, text);
    // Centred vertically: 3 + the line height over a 40-pixel bar.
    const int th = 3 + metrics.height();
    QVERIFY(th < 40);
    QCOMPARE(line.topLeft.y(), 20 + (40 - th) / 2);
    if (alignment == AlignRight) {
        // Right-aligned text ends 3 pixels inside the bar's right edge at 240, and the clip always
        // ends at 236.
        QCOMPARE(line.topLeft.x(), 240 - w - 3);
        // Not fitted, the text may start left of the bar; fitted, it is cut at the bar's left + 2.
        QCOMPARE(line.clip.left(), textFit ? 202 : 240 - w - 3);
        QCOMPARE(line.clip.right(), 236);
    } else {
        // Left and centre start at the clip's left when the text is wider than the bar.
        QCOMPARE(line.topLeft.x(), 202);
        QCOMPARE(line.clip.left(), 202);
        // Fitted, the clip stops at 236 inside the bar; unfitted, it runs the full text width from
        // 202.
        QCOMPARE(line.clip.right(), textFit ? 236 : 202 + w - 1);
    }
}

// An event one day before the first shown day is out of view, whatever its long name would reach.
void TestChartArea::eventLeftOfViewIsNotDrawn()
{
    Area area;
    QImage device(10, 10, QImage::Format_RGB32);
    auto event = std::make_unique<TEvent>(area.settings);
    event->eventdate = kStart - 1;
    event->marker = QStringLiteral("△");
    event->eventname = QStringLiteral("とても長いイベントの名称がビューまで届く");
    event->line = 0;
    TEvent *shown = area.item(0).addEvent(std::move(event));
    const RowBand line{0, 60};
    QVERIFY(!IsEventInView(area.view, *shown));

    shown->eventdate = kStart + 2;
    QVERIFY(IsEventInView(area.view, *shown));
    const auto text = EventTextOf(area.view, line, *shown, false, &device);
    QVERIFY(text);
    QCOMPARE(text->text, shown->marker + shown->eventname);
    // The event date at offset 2 is x 100.
    QCOMPARE(text->topLeft.x(), 103); // 50 pixels a day leave room for the marker: x + 3
    // With the fourth argument true only the marker is given, without the name.
    QCOMPARE(EventTextOf(area.view, line, *shown, true, &device)->text, shown->marker);
    // A completed event is not drawn, not even as the current one.
    shown->endflg = true;
    QVERIFY(!EventTextOf(area.view, line, *shown, false, &device));
}

// An index built while a chart existed must not hand back that chart once it is gone from its
// item, nor find an id never used.
void TestChartArea::chartIndexIgnoresStaleEntries()
{
    Area area(2);
    TChart *a = area.addChart(0, 0, 1, 2);
    TChart *b = area.addChart(1, 0, 3, 2);
    const int32_t removedId = a->idno;
    ChartIndex index(area.schedule.itemlist);
    int itemIndex = -1;
    // `find` also reports the index of the item holding the chart, here item 1.
    QCOMPARE(index.find(area.schedule.itemlist, b->idno, &itemIndex), b);
    QCOMPARE(itemIndex, 1);

    area.item(0).chartlist.clear();
    QCOMPARE(index.find(area.schedule.itemlist, removedId), nullptr);
    QCOMPARE(index.find(area.schedule.itemlist, 99999), nullptr);
}

// Ids of the usual range and beyond it, negative ones from a broken file, and a duplicate (the
// first in list order wins).
void TestChartArea::chartIndexFindsAnyId()
{
    // Charts alternate between items 0 and 1 by their order in `ids`; the duplicate id 7 goes to
    // item 2, so a look-up of 7 finding item 1 shows the earlier chart in list order wins.
    Area area(3);
    const std::vector<int32_t> ids = {1, kMaxChartId, kMaxChartId + 5, 2000000000, -3, 0, 7};
    std::vector<TChart *> charts;
    for (size_t i = 0; i < ids.size(); ++i) {
        charts.push_back(area.addChart(int(i % 2), 0, int(i), 1));
        charts.back()->idno = ids[i];
    }
    TChart *duplicate = area.addChart(2, 0, 9, 1);
    duplicate->idno = 7;
    ChartIndex index(area.schedule.itemlist);
    // The duplicate is not counted, so the size equals the number of distinct ids.
    QCOMPARE(index.size(), int(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        int itemIndex = -1;
        QCOMPARE(index.find(area.schedule.itemlist, ids[i], &itemIndex), charts[i]);
        QCOMPARE(itemIndex, int(i % 2));
    }
    QCOMPARE(index.find(area.schedule.itemlist, 8), nullptr);
    QCOMPARE(index.find(area.schedule.itemlist, -4), nullptr);
    QCOMPARE(index.find(area.schedule.itemlist, kMaxChartId + 6), nullptr);

    // Small ids only: an id past the largest one is not there either.
    Area small(1);
    small.addChart(0, 0, 1, 1)->idno = 3;
    ChartIndex smallIndex(small.schedule.itemlist);
    QCOMPARE(smallIndex.find(small.schedule.itemlist, 4), nullptr);
    QCOMPARE(smallIndex.find(small.schedule.itemlist, kMaxChartId), nullptr);
    QVERIFY(smallIndex.find(small.schedule.itemlist, 3));
}

// The table follows the list as it is at the first look-up after a rebuild, and stays as it was
// made until the next rebuild.
void TestChartArea::chartIndexIsMadeAtItsFirstLookUp()
{
    // Built before the second chart is added, the index still finds it, because the table is made
    // at the first `find` and not in the constructor.
    Area area;
    const OwnedList<TItem> &items = area.schedule.itemlist;
    TChart *first = area.addChart(0, 0, 1, 1);
    ChartIndex index(items);
    TChart *second = area.addChart(0, 1, 2, 1);
    QCOMPARE(index.find(items, second->idno), second);
    QCOMPARE(index.find(items, first->idno), first);

    // The third chart is added after that first look-up, so it stays unfound until `rebuild` is
    // called.
    TChart *third = area.addChart(0, 0, 3, 1);
    QCOMPARE(index.find(items, third->idno), nullptr);
    index.rebuild(items);
    QCOMPARE(index.size(), 3);
    QCOMPARE(index.find(items, third->idno), third);
}

void TestChartArea::barInteriorAndHatch()
{
    // `ChartInvisibility` is cleared so the completed chart is painted and its hatch can be
    // counted.
    Area area;
    area.settings.ChartInvisibility = false;
    area.settings.ChartEndBrushStyle = 5;
    const QColor barColor(128, 255, 128);
    TChart *open = area.addChart(0, 0, 1, 2);
    open->color = Colors::toBgr(barColor);
    TChart *done = area.addChart(0, 1, 5, 3);
    done->color = Colors::toBgr(barColor);
    done->endflg = true;
    area.paint();

    // Line 0: bar x 50 .. 150, y 15 .. 44, bar colour inside the bevel.
    QCOMPARE(area.pixel(100, 30), barColor);
    QCOMPARE(area.pixel(50, 30), QColor(Qt::black));         // outline
    QCOMPARE(area.pixel(51, 30), QColor(Qt::white));         // bevel light inside the left edge
    QCOMPARE(area.pixel(149, 30), QColor(0x80, 0x80, 0x80)); // bevel shadow inside the right edge
    // Line 1: the completed bar shows the hatch over its colour.
    const QRect inside(255, 80, 140, 20);
    const QColor hatch = rgbOf(area.settings.ChartEndColor);
    // The counts only require both colours to be present in quantity, not an exact hatch pattern.
    QVERIFY(area.countColor(inside, hatch) > 100);
    QVERIFY(area.countColor(inside, barColor) > 1000);

    // Hidden as completed, the chart is not drawn.
    area.settings.ChartInvisibility = true;
    area.paint();
    // Once completed charts are hidden, none of the bar colour remains inside the rectangle.
    QCOMPARE(area.countColor(inside, barColor), 0);
}

// Columns are 50 pixels a day from 1 June: x 125 is 3 June, x 75 is 2 June, x 325 is Sunday 7
// June, x 250 is the boundary into 6 June and x 350 the start of Monday 8 June.
void TestChartArea::dayColumns_data()
{
    QTest::addColumn<bool>("weekLine");
    QTest::addColumn<int>("x");
    QTest::addColumn<QColor>("color");

    const QColor white(Qt::white);
    const QColor grey2 = rgbOf(0xE3E3E3);
    const QColor holiday(255, 206, 198);
    QTest::newRow("odd day, first colour") << false << 125 << white;
    QTest::newRow("even day, second colour") << false << 75 << grey2;
    QTest::newRow("Sunday, holiday colour") << false << 325 << holiday;
    QTest::newRow("day line") << false << 250 << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("Monday without week lines") << false << 350 << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("Monday with week lines") << true << 350 << QColor(Qt::black);
}

// Each colour is checked on both lines of the item (y 5 and y 100), so the columns run through
// every line.
void TestChartArea::dayColumns()
{
    QFETCH(bool, weekLine);
    QFETCH(int, x);
    QFETCH(QColor, color);

    Area area;
    area.settings.WeekLine = weekLine;
    area.paint();
    QCOMPARE(area.pixel(x, 5), color);
    QCOMPARE(area.pixel(x, 100), color);
}

// Today at noon on 4 June puts the edge at x 200; the line is one pixel wide, as its neighbours at
// 199 and 201 are not its colour.
void TestChartArea::todayEdgeCarriesProgressLine()
{
    Area area;
    area.settings.InazumaLineVisible = true;
    const QColor lineColor = rgbOf(area.settings.InazumaLineColor);
    area.paint(day(2026, 6, 4) + 0.5);
    // No anchors: a straight line at the right edge of today's column, through both lines.
    for (int y : {2, 30, 70, 110})
        QCOMPARE(area.pixel(200, y), lineColor);
    QVERIFY(area.pixel(199, 30) != lineColor);
    QVERIFY(area.pixel(201, 30) != lineColor);

    area.settings.InazumaLineVisible = false;
    area.paint(day(2026, 6, 4) + 0.5);
    QVERIFY(area.pixel(200, 30) != lineColor);
}

void TestChartArea::completedChartHiddenIsNeitherDrawnNorAnchored()
{
    Area area;
    area.settings.InazumaLineVisible = true;
    area.settings.LinkLineColor = 0x34AB12;
    // Style 0 and no arrow give a plain line in a colour used by nothing else, so counting that
    // colour measures the link alone.
    area.settings.LinkLinePenStyle = 0;
    area.settings.LinkLineArrow = false;
    TChart *first = area.addChart(0, 0, 0, 2);
    TChart *done = area.addChart(0, 1, 4, 2);
    done->endflg = true;
    done->jisseki = 5;
    // Links are listed on both charts; the check is that neither direction is drawn while one end
    // is hidden.
    first->linkidno.append(done->idno);
    done->linkidno.append(first->idno);
    QCOMPARE(ProgressAnchorOf(area.item(0), 1, false, day(2026, 6, 4)), nullptr);

    const QColor linkColor = rgbOf(area.settings.LinkLineColor);
    area.paint();
    QCOMPARE(area.countColor(QRect(0, 0, kWidth, 120), linkColor), 0);

    // Once shown, the link is drawn.
    area.settings.ChartInvisibility = false;
    area.paint();
    QVERIFY(area.countColor(QRect(0, 0, kWidth, 120), linkColor) > 20);
}

// With a 100-pixel panel only item 0 (y 0 to 119) is in view; item 3 starts at 360, so its chart's
// stored `rect` must stay untouched.
void TestChartArea::itemsBelowViewAreNotVisited()
{
    Area area(4);
    area.view.panelHeight = 100;
    TChart *seen = area.addChart(0, 0, 1, 2);
    TChart *below = area.addChart(3, 0, 1, 2);
    // A rectangle that no layout would produce, so any change shows the painter laid the chart
    // out.
    const PixelRect untouched{-7, -7, -7, -7};
    seen->rect = untouched;
    below->rect = untouched;
    area.paint();
    QVERIFY(seen->rect != untouched);
    QCOMPARE(below->rect, untouched);

    // Charts of a visited item that lie wholly before or after the shown days are not laid out
    // pixel by pixel; their rectangles say they are off that side, so nothing hits them.
    TChart *before = area.addChart(0, 1, -30, 2);
    TChart *after = area.addChart(0, 1, 40, 2);
    // Both are given an on-screen rectangle first, so the checks show the paint replaced it.
    before->rect = PixelRect{100, 70, 200, 100};
    after->rect = PixelRect{100, 70, 200, 100};
    area.paint();
    QVERIFY(before->rect.right < -1000);
    QVERIFY(after->rect.left > 1000);
    QVERIFY(!IsOnScreen(before->rect, kWidth));
    QVERIFY(!IsOnScreen(after->rect, kWidth));
}

void TestChartArea::selectionFramesAndMarks()
{
    // `ChartKanlenMark` on shows the mark for charts with a file in `filename`; here only `other`
    // has one.
    Area area;
    area.settings.ChartKanlenMark = true;
    TChart *current = area.addChart(0, 0, 1, 2);
    TChart *other = area.addChart(0, 1, 5, 2);
    TChart *hidden = area.addChart(0, 1, 1, 2);
    hidden->visible = false; // a chart of a hidden group
    hidden->color = Colors::toBgr(QColor(10, 20, 30));
    other->filename << QStringLiteral("/tmp/図面.pdf");
    const QColor select = rgbOf(area.settings.SelectColor);

    area.selection.current = current;
    area.paint();
    // The current chart's frame replaces its outline: x 50 .. 150, y 15 .. 44.
    QCOMPARE(area.pixel(50, 30), select);
    QCOMPARE(area.pixel(150, 30), select);
    QCOMPARE(area.pixel(100, 15), select);
    QCOMPARE(area.pixel(100, 44), select);
    QVERIFY(area.pixel(250, 90) != select);
    // The file-association mark in teal near the bar's top-left corner; nothing of the hidden chart.
    QVERIFY(area.countColor(QRect(251, 78, 12, 12), QColor(0, 128, 128)) > 0);
    QCOMPARE(area.countColor(QRect(0, 60, kWidth, 60), QColor(10, 20, 30)), 0);

    // Two or more selected: every one framed (black under the dotted select colour).
    area.selection.current = nullptr;
    area.selection.selected = {current, other};
    area.paint();
    QVERIFY(area.countColor(QRect(250, 75, 151, 1), select) > 10);
    QVERIFY(area.countColor(QRect(250, 75, 151, 1), QColor(Qt::black)) > 10);

    // Start and end marks.
    area.selection.selected.clear();
    // Point mark mode 1 adds marks at the start and end of each bar; the pixels sampled lie at the
    // bar's left edge and just past its right edge.
    area.settings.ChartPointMark = 1;
    area.paint();
    QCOMPARE(area.pixel(50, 25), QColor(255, 104, 104));
    QCOMPARE(area.pixel(151, 21), QColor(62, 158, 255));
}

void TestChartArea::lineModePaintsOnlyItsBand()
{
    Area area(2);
    TChart *chart = area.addChart(1, 1, 1, 2);
    area.paint();
    // Refilled after the full paint, so whatever the line paint does not touch stays magenta.
    area.image.fill(kUntouched);
    // Line 1 of item 1 spans document y 180 .. 239.
    ChartIndex index(area.schedule.itemlist);
    {
        QPainter painter(&area.image);
        const ScreenRows rows(area.schedule.itemlist, 0, area.view.panelHeight);
        ChartAreaPainter(ChartAreaStyle::fromSettings(area.settings), area.view, area.calendar, kStart)
            .paint(painter, area.image.rect(), rows, index, area.selection,
                   ChartPaintRequest{ChartPaintRequest::Line, &area.item(1), 1});
    }
    // The line paint is expected to change rows 181 to 241 only; rows 180 and 242 and everything
    // above row 181 stay untouched.
    QCOMPARE(area.pixel(100, 180), kUntouched);
    QVERIFY(area.pixel(100, 181) != kUntouched);
    QVERIFY(area.pixel(100, 241) != kUntouched);
    QCOMPARE(area.pixel(100, 242), kUntouched);
    QCOMPARE(area.countColor(QRect(0, 0, kWidth, 181), kUntouched), kWidth * 181);
    // Ten rows below the bar's top the pixel has the chart's own colour, so the bar itself was
    // repainted.
    QCOMPARE(area.pixel(100, chart->rect.top + 10), rgbOf(chart->color));
}

QTEST_MAIN(TestChartArea)
#include "tst_chartarea.moc"

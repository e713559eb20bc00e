#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"
#include "view/chartarea.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/itemlayout.h"
#include "view/progressline.h"
#include "view/rowsource.h"
#include "view/viewgeometry.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// Monday 2026-06-01; ten days across 500 pixels: 50 pixels a day.
const double kStart = DateTime::fromDate(QDate(2026, 6, 1));
const double kToday = kStart + 3;
constexpr int kWidth = 500;
constexpr int kHeight = 200;
const QColor kStartMark(255, 104, 104);

// Eight items of two 40-pixel lines (80 each), charts on several lines, a link, an event and the
// progress line. A chart 2 pixels high at the bottom of item 2's lower line has its pin marks
// hanging 7 pixels into item 3.
struct Fixture
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;
    TChart *linkFrom = nullptr;
    TChart *linkTo = nullptr;
    TChart *overhanging = nullptr;

    Fixture()
    {
        settings.ChartHeightRatio = false;
        settings.ChartPointMark = 2;
        settings.InazumaLineVisible = true;
        for (int i = 0; i < 8; ++i) {
            TItem *item = schedule.AddItem(settings);
            schedule.SetLineCount(*item, 2, settings);
            item->height = 80;
        }
        StackItemRows(schedule.itemlist, 0, settings.ChartHeightRatio);
        view.timeScale = 10;
        view.resetDays(kStart);
        view.scaleToWidth(kWidth, calendar);
        view.panelHeight = kHeight;
        view.itemScroll.setMaximum(1000);

        linkFrom = addChart(0, 0, 1, 2, QColor(200, 40, 40));
        linkTo = addChart(1, 1, 4, 2, QColor(40, 200, 40));
        // The bars checked by colour carry no text over their middle.
        linkFrom->text.clear();
        linkTo->text.clear();
        linkFrom->linkidno.append(linkTo->idno);
        linkTo->linkidno.append(linkFrom->idno);
        overhanging = addChart(2, 1, 2, 3, QColor(40, 40, 200));
        overhanging->height = 2;
        overhanging->position = PositionBottom;
        addChart(3, 0, 0, 5, QColor(200, 200, 40))->jisseki = 3;
        addChart(5, 1, 6, 3, QColor(40, 200, 200));
        auto event = std::make_unique<TEvent>(settings);
        event->eventdate = kStart + 5;
        event->marker = QStringLiteral("◆");
        event->eventname = QStringLiteral("検査");
        event->line = 1;
        schedule.itemlist[0]->addEvent(std::move(event));
    }

    TChart *addChart(int itemIndex, int line, double offset, double days, const QColor &color)
    {
        auto chart = std::make_unique<TChart>(settings);
        chart->startposition = kStart + offset;
        chart->endposition = kStart + offset + days;
        chart->startdate = calendar.DateOf(chart->startposition, false);
        chart->enddate = calendar.DateOf(chart->endposition, true);
        chart->line = line;
        chart->height = 20;
        chart->position = PositionMiddle;
        chart->itemIndex = itemIndex;
        chart->idno = schedule.takeChartId();
        chart->color = Colors::toBgr(color);
        chart->text = QStringLiteral("工程%1").arg(itemIndex);
        return schedule.itemlist[itemIndex]->addChart(std::move(chart));
    }

    void paint(QImage &image, const QRect &exposed, const TimeAxis &axis, const RowSource &rows)
    {
        QPainter painter(&image);
        ChartAreaPainter(ChartAreaStyle::fromSettings(settings), axis, calendar, kToday)
            .paint(painter, exposed, rows, ChartIndex(schedule.itemlist), ChartSelection{});
    }

    QImage paintScreen(int scrollY, QImage image, const QRect &exposed)
    {
        view.itemScroll.setPosition(scrollY);
        paint(image, exposed, view, ScreenRows(schedule.itemlist, scrollY, kHeight));
        return image;
    }
};

// A page band: the items stacked from `top` with lines `lineHeight` high.
class PageRows : public RowSource
{
public:
    PageRows(const OwnedList<TItem> &items, int top, int lineHeight, int height)
        : m_items(items), m_top(top), m_lineHeight(lineHeight), m_height(height)
    {}
    const OwnedList<TItem> &items() const override { return m_items; }
    int firstRow() const override { return 0; }
    int endRow() const override { return int(m_items.size()); }
    int height() const override { return m_height; }
    RowBand itemBand(int row) const override { return {m_top + 2 * m_lineHeight * row, 2 * m_lineHeight}; }
    RowBand lineBand(int row, int line) const override
    {
        return {itemBand(row).top + line * m_lineHeight, m_lineHeight};
    }

private:
    const OwnedList<TItem> &m_items;
    int m_top, m_lineHeight, m_height;
};

// What the screen's hit tests read.
struct ScreenCaches
{
    QList<PixelRect> rects;
    QList<int> tops;
    bool operator==(const ScreenCaches &) const = default;

    explicit ScreenCaches(const Schedule &schedule)
    {
        for (const auto &item : schedule.itemlist) {
            tops << item->top << item->height;
            for (const auto &line : item->lines)
                tops << line->top << line->height;
            for (const auto &chart : item->chartlist)
                rects << chart->rect;
        }
    }
};

QImage blank()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    return image;
}

int countColor(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

} // namespace

Q_DECLARE_METATYPE(QImage)

class TestChartSurfaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageAxisAndRowsLeaveTheScreenCachesAlone();
    void stripRepaintAfterRowScrollEqualsFullPaint_data();
    void stripRepaintAfterRowScrollEqualsFullPaint();
};

void TestChartSurfaces::initTestCase()
{
    InstallFontSubstitutions();
}

void TestChartSurfaces::pageAxisAndRowsLeaveTheScreenCachesAlone()
{
    Fixture fixture;
    const QImage screen = fixture.paintScreen(0, blank(), QRect(0, 0, kWidth, kHeight));
    const ScreenCaches before(fixture.schedule);
    // The screen put the green chart (days 4 and 5, item 1's lower line at y 120 .. 160) on x
    // 200 .. 300, y 130 .. 150.
    QCOMPARE(fixture.linkTo->rect, (PixelRect{200, 130, 301, 150}));
    QCOMPARE(screen.pixelColor(250, 140), QColor(40, 200, 40));

    // A page: twenty days from two days earlier across 400 pixels (20 a day), rows from y 17 with
    // lines of 30.
    TimeAxis page;
    page.startdate = kStart - 2;
    page.timeScale = 20;
    page.scaleToWidth(400, fixture.calendar);
    QImage paper = blank();
    fixture.paint(paper, QRect(0, 0, 400, kHeight), page,
                  PageRows(fixture.schedule.itemlist, 17, 30, kHeight));

    QCOMPARE(ScreenCaches(fixture.schedule), before);
    QVERIFY(paper != screen);
    // The green chart on the page: x 20 x (4 + 2) = 120 .. 20 x (6 + 2) + 1 = 161; its line is
    // 17 + 60 + 30 = 107 .. 137 and a chart 20 high fills it with 5-pixel margins: y 112 .. 132.
    QCOMPARE(paper.pixelColor(140, 122), QColor(40, 200, 40));
    QVERIFY(paper.pixelColor(250, 140) != QColor(40, 200, 40));
    // The red chart (days 1 and 2 on item 0's upper line): x 60 .. 101, y 22 .. 42.
    QCOMPARE(paper.pixelColor(80, 32), QColor(200, 40, 40));
    // Its link and the progress line are drawn on the page too.
    const QColor link = Colors::toQColor(fixture.settings.LinkLineColor);
    QVERIFY(countColor(paper, QRect(100, 17, 60, 110), link) > 10);
    const QColor progress = Colors::toQColor(fixture.settings.InazumaLineColor);
    QVERIFY(countColor(paper, QRect(0, 0, 400, kHeight), progress) > 20);
}

void TestChartSurfaces::stripRepaintAfterRowScrollEqualsFullPaint_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    // The marks of item 2's chart hang into document y 241 .. 246, below item 2 (160 .. 240).
    QTest::newRow("down: the strip at the bottom starts below item 2") << 41 << 91;
    QTest::newRow("up: the strip at the top starts below item 2") << 291 << 241;
    QTest::newRow("down by a wheel step") << 20 << 40;
}

void TestChartSurfaces::stripRepaintAfterRowScrollEqualsFullPaint()
{
    QFETCH(int, from);
    QFETCH(int, to);

    Fixture fixture;
    const QRect all(0, 0, kWidth, kHeight);
    const QImage before = fixture.paintScreen(from, blank(), all);

    // As QWidget::scroll does: the painted rows move by the change, the strip that came into view
    // is painted alone.
    const int change = to - from;
    QImage scrolled = blank();
    {
        QPainter painter(&scrolled);
        painter.drawImage(QPoint(0, -change), before);
    }
    const QRect strip =
        change > 0 ? QRect(0, kHeight - change, kWidth, change) : QRect(0, 0, kWidth, -change);
    const QImage repainted = fixture.paintScreen(to, scrolled, strip);
    const QImage full = fixture.paintScreen(to, blank(), all);

    // The pin marks hanging below item 2 are in the picture.
    const QRect marks(90, 241 - to, 20, 6);
    if (marks.intersects(all))
        QVERIFY(countColor(full, marks.intersected(all), kStartMark) > 0);
    QCOMPARE(repainted, full);
}

QTEST_MAIN(TestChartSurfaces)
#include "tst_chartsurfaces.moc"

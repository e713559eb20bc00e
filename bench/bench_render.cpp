// Paint speed of the chart view, as ratios measured in one run. The whole view is the chart area,
// the date header, the item panel, the memo labels and the load graph, painted into one QImage.
//
//   bench_render [--png out.png]
//     large / small: the same shown window (same rows, same days) of two schedules, the larger
//                    one holding 100 times more items and charts outside that window
//     texts / none:  the same paint with all texts against the paint with every text left out
//   bench_render --file F.xml --start yyyy/mm/dd --days N --size WxH [--png out.png]
//     the median paint time of the chart area alone and of the whole view for that window
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "benchtiming.h"
#include "view/viewscene.h"
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/clock.h"
#include "schedulegen.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/dateheader.h"
#include "view/fonts.h"
#include "view/loadgraph.h"
#include "view/viewgeometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace BenchTiming;

constexpr int kRuns = 31;

// One schedule shown in a window of `size`: the item panel on the left, the date header above the
// chart area, the load graph below it. It paints through the window's own ViewScene, so what is
// timed is what the window and the PNG export paint.
class ViewBench
{
public:
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;
    ChartIndex index;
    ViewScene scene{schedule, calendar, settings, view, index};
    double today = 0;

    void setWindow(double start, int days, QSize size)
    {
        m_image = QImage(size, QImage::Format_RGB32);
        m_itemWidth = std::clamp(schedule.itempanel, 50, size.width() - 100);
        m_headerHeight = DateHeaderPainter::panelHeight(&m_image, 0, settings.ShowWeekNo);
        m_graphHeight = LoadGraphScaleOf(settings.FukaGraphMax, settings.FukaGraphHeight).panelHeight;
        view.timeScale = std::max(1, days);
        view.resetDays(start);
        view.scaleToWidth(size.width() - m_itemWidth, calendar);
        view.panelHeight = size.height() - m_headerHeight - m_graphHeight;
        today = start + days / 2;
        scene.rebuildCaches();
        scene.stackRows(0);
    }

    QImage &image() { return m_image; }

    void paintChartAreaOnly()
    {
        QPainter painter(&m_image);
        paintRegion(painter, QRect(m_itemWidth, m_headerHeight, view.width, view.panelHeight),
                    [&](const QRect &area) { scene.paintChartArea(painter, area, today); });
    }

    // Which parts paintView paints (all by default); used to show where the time goes.
    enum Part { Header = 1, Items = 2, Chart = 4, Graph = 8, All = 15 };
    int parts = All;

    void paintView()
    {
        m_image.fill(Qt::lightGray);
        QPainter painter(&m_image);
        const int W = view.width;
        const int Hp = view.panelHeight;
        if (parts & Header)
            paintRegion(painter, QRect(m_itemWidth, 0, W, m_headerHeight),
                        [&](const QRect &area) { scene.paintDateHeader(painter, area, today); });
        if (parts & Items)
            paintRegion(painter, QRect(0, m_headerHeight, m_itemWidth, Hp), [&](const QRect &area) {
                scene.paintItemPanel(painter, area, m_itemWidth, Hp, QColor(0xF0, 0xF0, 0xF0));
            });
        if (parts & Chart)
            paintRegion(painter, QRect(m_itemWidth, m_headerHeight, W, Hp),
                        [&](const QRect &area) { scene.paintChartArea(painter, area, today); });
        if (parts & Graph)
            paintRegion(painter, QRect(m_itemWidth, m_headerHeight + Hp, W, m_graphHeight),
                        [&](const QRect &area) { scene.paintLoadGraph(painter, area, m_graphHeight); });
    }

private:
    // Paints `paint` with the origin at the region's top left, clipped to it.
    template <class Paint>
    static void paintRegion(QPainter &painter, const QRect &region, const Paint &paint)
    {
        painter.save();
        painter.translate(region.topLeft());
        painter.setClipRect(QRect(QPoint(), region.size()));
        paint(QRect(QPoint(), region.size()));
        painter.restore();
    }

    QImage m_image;
    int m_itemWidth = 0;
    int m_headerHeight = 0;
    int m_graphHeight = 20;
};

void showEverything(Settings &settings)
{
    settings.InazumaLineVisible = true;
    settings.ChartPointMark = 1;
    settings.ChartGroupText = true;
    settings.ChartSuuryouText = true;
    settings.ChartTimeDisp = true;
    settings.ChartInvisibility = false;
}

// Every text left out: the texts of items, cells, charts, events and memos, and the labels the
// settings add to bars (dates, times, group names, quantities, event names).
void clearTexts(Schedule &schedule, Settings &settings)
{
    settings.ChartDateDisp = false;
    settings.ChartTimeDisp = false;
    settings.ChartGroupText = false;
    settings.ChartSuuryouText = false;
    settings.EventNameHide = true;
    for (auto &item : schedule.itemlist) {
        item->text.clear();
        for (auto &line : item->lines)
            for (auto &cell : line->cells)
                cell.text.clear();
        for (auto &chart : item->chartlist) {
            chart->text.clear();
            chart->group.clear();
            chart->filename.clear();
        }
        for (auto &event : item->eventlist) {
            event->marker.clear();
            event->eventname.clear();
        }
    }
    for (auto &memo : schedule.memolist)
        memo->text.clear();
}

struct Counts
{
    int items = 0;
    long charts = 0;
    long chartsInWindow = 0;
};

Counts countOf(const ViewBench &bench, int shownItems)
{
    Counts counts;
    counts.items = int(bench.schedule.itemlist.size());
    for (int i = 0; i < counts.items; ++i) {
        for (const auto &chart : bench.schedule.itemlist[i]->chartlist) {
            ++counts.charts;
            const int a = bench.view.PixelOf(chart->startposition);
            const int b = bench.view.PixelOf(chart->endposition);
            if (i < shownItems && a < bench.view.width && b > 0)
                ++counts.chartsInWindow;
        }
    }
    return counts;
}

int shownItemCount(const ViewBench &bench)
{
    const auto &items = bench.schedule.itemlist;
    int n = 0;
    while (n < int(items.size()) && items[n]->top < bench.view.panelHeight)
        ++n;
    return n;
}

int runRatios(const QString &png)
{
    const double start = DateTime::fromDate(QDate(2026, 6, 1));
    const int days = 31;
    const QSize size(1920, 1080);
    constexpr int kSmallItems = 60;
    constexpr int kChartsPerItem = 10;

    ViewBench small;
    showEverything(small.settings);
    GenerateSchedule(small.schedule, small.calendar, small.settings, kSmallItems, kChartsPerItem);
    small.setWindow(start, days, size);
    const int shown = shownItemCount(small);
    const Counts smallCounts = countOf(small, shown);
    const long smallOutsideCharts = smallCounts.charts - smallCounts.chartsInWindow;

    // The same first rows (the generator repeats itself), 100 times the items below them, and 100
    // times the charts outside the window on the shown rows, placed a year later.
    ViewBench large;
    showEverything(large.settings);
    const int largeItems = shown + 100 * (kSmallItems - shown);
    GenerateSchedule(large.schedule, large.calendar, large.settings, largeItems, kChartsPerItem);
    for (int i = 0; i < shown; ++i) {
        TItem &item = *large.schedule.itemlist[i];
        long outside = 0;
        for (const auto &chart : item.chartlist) {
            const bool inWindow = chart->endposition > start && chart->startposition < start + days;
            outside += inWindow ? 0 : 1;
        }
        for (long k = 0; k < 99 * outside; ++k) {
            auto chart = std::make_unique<TChart>(*item.chartlist[k % item.chartlist.size()]);
            chart->startposition = large.calendar.PositionOf(start + 400 + k % 200);
            chart->endposition = chart->startposition + 3;
            chart->startdate = large.calendar.DateOf(chart->startposition, false);
            chart->enddate = large.calendar.DateOf(chart->endposition, true);
            chart->linkidno.clear();
            chart->idno = large.schedule.takeChartId();
            item.addChart(std::move(chart));
        }
    }
    large.setWindow(start, days, size);
    const Counts largeCounts = countOf(large, shown);
    const long largeOutsideCharts = largeCounts.charts - largeCounts.chartsInWindow;

    const auto [smallMs, largeMs] =
        interleavedMedians(kRuns, [&] { small.paintView(); }, [&] { large.paintView(); });

    ViewBench plain;
    showEverything(plain.settings);
    GenerateSchedule(plain.schedule, plain.calendar, plain.settings, kSmallItems, kChartsPerItem);
    clearTexts(plain.schedule, plain.settings);
    plain.setWindow(start, days, size);
    small.parts = ViewBench::All;
    if (!png.isEmpty()) {
        small.paintView();
        small.image().save(png);
    }
    const auto [textMs, plainMs] = interleavedMedians(kRuns, [&] { small.paintView(); }, [&] { plain.paintView(); });

    std::printf("window: %d rows x %d days, %dx%d image, median of %d paints\n", shown, days, size.width(),
                size.height(), kRuns);
    std::printf("small: %6d items %8ld charts (%ld in the window, %ld outside)  %8.2f ms\n",
                smallCounts.items, smallCounts.charts, smallCounts.chartsInWindow, smallOutsideCharts,
                smallMs);
    std::printf("large: %6d items %8ld charts (%ld in the window, %ld outside)  %8.2f ms\n",
                largeCounts.items, largeCounts.charts, largeCounts.chartsInWindow, largeOutsideCharts,
                largeMs);
    std::printf("no texts: %8.2f ms\n", plainMs);
    for (const auto &[name, part] :
         {std::pair{"date header", ViewBench::Header}, std::pair{"item panel", ViewBench::Items},
          std::pair{"chart area", ViewBench::Chart}, std::pair{"load graph", ViewBench::Graph}}) {
        small.parts = part;
        large.parts = part;
        const auto [smallPart, largePart] =
            interleavedMedians(kRuns, [&] { small.paintView(); }, [&] { large.paintView(); });
        std::printf("  %-12s small %8.2f ms  large %8.2f ms\n", name, smallPart, largePart);
    }
    std::printf("ratio large / small paint:     %.3f (target <= 1.2)\n", largeMs / smallMs);
    std::printf("ratio texts / no texts paint:  %.3f\n", textMs / plainMs);
    return 0;
}

class QuietObserver : public ScheduleReadObserver
{
public:
};

int runFile(const QString &file, const QString &startText, int days, QSize size, const QString &png)
{
    ViewBench bench;
    double start = 0;
    if (!DateTime::parse(startText, &start)) {
        std::fprintf(stderr, "bad --start: %s\n", qPrintable(startText));
        return 2;
    }
    QuietObserver observer;
    bench.schedule.InitNewSchedule(std::trunc(start));
    const ScheduleReadResult result =
        ReadSchedule(file, bench.schedule, bench.calendar, bench.settings, observer);
    if (!result.loaded()) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file), qPrintable(result.message));
        return 1;
    }
    bench.setWindow(std::trunc(start), days, size);
    const QDateTime now = DateTime::toDateTime(bench.today);
    Clock::setFixed(now);

    bench.paintView();
    if (!png.isEmpty())
        bench.image().save(png);
    // One paint of each first, so neither median counts the first-touch costs.
    bench.paintChartAreaOnly();
    const double areaMs = medianMilliseconds(kRuns, [&] { bench.paintChartAreaOnly(); });
    bench.paintView();
    const double viewMs = medianMilliseconds(kRuns, [&] { bench.paintView(); });
    std::printf("%s: %zu items, %d days from %s in %dx%d\n", qPrintable(file), bench.schedule.itemlist.size(),
                days, qPrintable(DateTime::formatDate(start)), size.width(), size.height());
    std::printf("chart area: median %8.2f ms\n", areaMs);
    std::printf("whole view: median %8.2f ms\n", viewMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList args = app.arguments();
    auto value = [&](const QString &name, const QString &fallback) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    if (!args.contains(QStringLiteral("--file")))
        return runRatios(value(QStringLiteral("--png"), QString()));

    const QString file = value(QStringLiteral("--file"), QString());
    const QString startText =
        value(QStringLiteral("--start"), DateTime::formatDate(DateTime::fromDate(QDate::currentDate())));
    const int days = std::max(1, value(QStringLiteral("--days"), QStringLiteral("31")).toInt());
    const QStringList sizeParts =
        value(QStringLiteral("--size"), QStringLiteral("1920x1080")).split(QLatin1Char('x'));
    QSize size(1920, 1080);
    if (sizeParts.size() == 2)
        size = QSize(std::max(200, sizeParts[0].toInt()), std::max(100, sizeParts[1].toInt()));
    return runFile(file, startText, days, size, value(QStringLiteral("--png"), QString()));
}

// The driving chain and the baseline on the large schedule, as ratios measured in one run:
//  - computing the driving chain of 1,000,000 charts with 100,000 links (what the first paint
//    after an edit adds while the critical path is shown) / one full paint of the view (goal: <= 1);
//  - a paint of the view with a baseline bar under every chart shown / the same paint with the
//    baseline bars off (goal: <= 1.2).
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./build/bench/bench_drivingchain

#include "benchtiming.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/drivingchain.h"
#include "model/records.h"
#include "schedulegen.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/dateheader.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

using namespace BenchTiming;

constexpr int kRuns = 15;

// The schedule in a 1920 x 1080 window: item panel, date header and chart area painted through
// the window's own ViewScene.
struct View
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;
    ChartIndex index;
    ViewScene scene{schedule, calendar, settings, view, index};
    QImage image{QSize(1920, 1080), QImage::Format_RGB32};
    int itemWidth = 300;
    int headerHeight = 0;
    double today = 0;

    void show(double start, int days)
    {
        headerHeight = DateHeaderPainter::panelHeight(&image, 0, settings.ShowWeekNo);
        view.timeScale = days;
        view.resetDays(start);
        view.scaleToWidth(image.width() - itemWidth, calendar);
        view.panelHeight = image.height() - headerHeight;
        today = start + days / 2;
        scene.rebuildCaches();
        scene.stackRows(0);
    }

    void paint()
    {
        QPainter painter(&image);
        const int W = image.width() - itemWidth;
        const int H = view.panelHeight;
        painter.save();
        painter.translate(itemWidth, 0);
        scene.paintDateHeader(painter, QRect(0, 0, W, headerHeight), today);
        painter.restore();
        painter.save();
        painter.translate(0, headerHeight);
        scene.paintItemPanel(painter, QRect(0, 0, itemWidth, H), itemWidth, H, QColor(0xF0, 0xF0, 0xF0));
        painter.translate(itemWidth, 0);
        scene.paintChartArea(painter, QRect(0, 0, W, H), today);
        painter.restore();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    const double start = DateTime::fromDate(QDate(2026, 4, 1));

    View large;
    // 100,000 items of 10 charts; the first chart of each item is linked to the previous item's.
    GenerateSchedule(large.schedule, large.calendar, large.settings, 100000, 10);
    // Held on both charts, as a save and a reload leave every link.
    for (size_t i = 1; i < large.schedule.itemlist.size(); ++i)
        large.schedule.itemlist[i - 1]->chartlist[0]->linkidno.append(large.schedule.itemlist[i]->chartlist[0]->idno);
    long charts = 0, links = 0;
    large.schedule.forEachChart([&](const TChart &chart) {
        ++charts;
        links += chart.linkidno.size();
    });
    large.show(start, 62);

    // After an edit the chain is computed once, at the next paint that shows it or the next
    // information text; a paint with it known costs what a paint without it costs.
    DrivingChain chain;
    const auto [chainMs, paintMs] = interleavedMedians(
        kRuns, [&] { chain.compute(large.schedule, large.calendar); }, [&] { large.paint(); });
    std::printf("%ld charts, %ld links\n", charts, links / 2);
    std::printf("driving chain: %8.2f ms   full paint: %8.2f ms\n", chainMs, paintMs);
    std::printf("ratio chain / full paint: %.3f (goal <= 1)\n", chainMs / paintMs);

    // The baseline: taken, then every chart moved two days, so each chart shown has its bar.
    large.schedule.baseline.take(large.schedule, start);
    for (const auto &item : large.schedule.itemlist)
        for (const auto &chart : item->chartlist) {
            chart->startposition = chart->startposition + 2;
            chart->endposition = chart->endposition + 2;
            chart->startdate = large.calendar.DateOf(chart->startposition, false);
            chart->enddate = large.calendar.DateOf(chart->endposition, true);
        }
    large.show(start, 62);
    const auto [withBars, withoutBars] = interleavedMedians(
        kRuns,
        [&] {
            large.settings.KijunVisible = true;
            large.paint();
        },
        [&] {
            large.settings.KijunVisible = false;
            large.paint();
        });
    std::printf("paint with baseline bars: %8.2f ms   without: %8.2f ms\n", withBars, withoutBars);
    std::printf("ratio baseline / none paint: %.3f (goal <= 1.2)\n", withBars / withoutBars);
    return 0;
}

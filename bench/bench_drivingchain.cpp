// The driving chain and the baseline on the large schedule (100,000 items of 10 charts, the first
// chart of each item linked to the next item's: 1,000,000 charts, 100,000 links) in a window of
// 1920 x 1080, as ratios measured in one run:
//  - the driving chain's work for one chart edit while the critical path is shown (a linked chart
//    in view moved a day: the chain updated for the charts of its item, as the view does after
//    the edit) / one full paint of the window (goal: <= 1). The same edit made in the window
//    through the edit path, with its repaint, with the critical path shown and hidden, is printed
//    beside it;
//  - the same for a link made or taken away, which changes what the chain is made of (goal: <= 1);
//  - a paint of the window with a baseline bar under every chart shown / the same paint with the
//    baseline bars off (goal: <= 1.2).
// The chain computed whole (at the first paint after a file is opened) is printed for reference.
// Times are medians of runs taken in turn. Run: ./build/bench/bench_drivingchain (it uses the
// offscreen platform itself)

#include "benchtiming.h"
#include "benchwindow.h"
#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "edit/documentedits.h"
#include "edit/editorstate.h"
#include "model/drivingchain.h"
#include "model/records.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace BenchTiming;

constexpr int kItems = 100000;
constexpr int kChartsPerItem = 10;
constexpr int kRuns = 15;

void paint(TfrmMain &window)
{
    window.repaint();
    QCoreApplication::processEvents();
}

// Moves `chart` one day later, or back when it was moved, through the edit path as a drag does,
// and repaints the window.
void moveByADay(TfrmMain &window, TChart *chart)
{
    static int direction = 1;
    const WorkingCalendar &calendar = window.calendar();
    window.state().edits.edit(EditKind::ChartEdit, ChartsScope({chart}), [&] {
        chart->startposition = chart->startposition + direction;
        chart->endposition = chart->endposition + direction;
        chart->startdate = calendar.DateOf(chart->startposition, false);
        chart->enddate = calendar.DateOf(chart->endposition, true);
        return true;
    });
    direction = -direction;
    paint(window);
}

bool report(const char *what, double ratio, double goal)
{
    const bool holds = ratio <= goal;
    std::printf("%-58s %8.3f   <= %g   %s\n", what, ratio, goal, holds ? "holds" : "NOT MET");
    return holds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedScriptedPrompts prompts;

    std::unique_ptr<TfrmMain> owned = BenchWindow::start(kItems, kChartsPerItem, [](const auto &generate) {
        generate();
    });
    TfrmMain &window = *owned;
    Schedule &schedule = window.schedule();
    // Held on both charts, as a save and a reload leave every link.
    for (size_t i = 1; i < schedule.itemlist.size(); ++i) {
        TChart &before = *schedule.itemlist[i - 1]->chartlist[0];
        TChart &after = *schedule.itemlist[i]->chartlist[0];
        before.linkidno.append(after.idno);
        after.linkidno.append(before.idno);
    }
    window.view().documentReset();
    QAction *criticalPath = window.action(QStringLiteral("actCriticalPath"));
    if (!criticalPath) {
        std::fprintf(stderr, "actCriticalPath is not available\n");
        return 1;
    }

    // A linked chart in view: the first chart of an item whose first chart is drawn.
    TChart *linked = nullptr;
    for (const auto &item : schedule.itemlist) {
        TChart *first = item->chartlist[0].get();
        if (first->rect.left > 50 && first->rect.right < window.pbxChart()->width() - 200 && first->rect.bottom < 600) {
            linked = first;
            break;
        }
    }
    if (!linked) {
        std::fprintf(stderr, "no linked chart in view\n");
        return 1;
    }

    criticalPath->setChecked(true);
    paint(window);
    DrivingChain whole;
    const double wholeChain = medianMilliseconds(5, [&] { whole.compute(schedule, window.calendar()); });

    // The chain's own work: the chart moved, the chain updated for its item.
    const TItem &item = *schedule.itemlist[size_t(linked->itemIndex)];
    DrivingChain::Touched touched;
    for (const auto &chart : item.chartlist) {
        touched.idsBefore.push_back(chart->idno);
        touched.chartsNow.push_back(chart.get());
    }
    const auto find = [&](int32_t idno) -> const TChart * {
        return window.view().chartIndex().find(schedule.itemlist, idno);
    };
    int direction = 1;
    const auto [update, fullPaint] = interleavedMedians(
        kRuns,
        [&] {
            linked->startposition = linked->startposition + direction;
            linked->endposition = linked->endposition + direction;
            direction = -direction;
            whole.update(touched, find);
        },
        [&] { paint(window); });
    if (!whole.slackOf(*linked)) {
        std::fprintf(stderr, "the chart moved is in no chain\n");
        return 1;
    }
    // A link made or taken away changes what the chain is made of: it is found again over the
    // linked charts (not the schedule's), which is printed beside.
    TChart &neighbour = *item.chartlist[1];
    bool linking = true;
    const double relink = medianMilliseconds(kRuns, [&] {
        if (linking) {
            linked->linkidno.append(neighbour.idno);
            neighbour.linkidno.append(linked->idno);
        } else {
            linked->linkidno.removeAll(neighbour.idno);
            neighbour.linkidno.removeAll(linked->idno);
        }
        linking = !linking;
        whole.update(touched, find);
    });

    // The same edit in the window, from the edit to the repaint.
    const double edit = medianMilliseconds(kRuns, [&] { moveByADay(window, linked); });
    criticalPath->setChecked(false);
    paint(window);
    const double editWithoutChain = medianMilliseconds(kRuns, [&] { moveByADay(window, linked); });

    std::printf("%d charts, %d links\n", kItems * kChartsPerItem, kItems - 1);
    std::printf("full paint %8.2f ms; the chain updated for one chart moved %8.2f ms; computed whole %8.2f ms\n",
                fullPaint, update, wholeChain);
    std::printf("the chain updated for a link made or taken away %8.2f ms\n", relink);
    std::printf("a chart moved in the window, repaint included: %8.2f ms with the chain shown, %8.2f ms hidden\n",
                edit, editWithoutChain);
    bool holds = report("driving chain per chart moved / full paint", update / fullPaint, 1);
    holds = report("driving chain per link made or taken away / full paint", relink / fullPaint, 1) && holds;

    // The baseline: taken, then every chart moved two days, so each chart shown has its bar.
    const double start = schedule.startdate;
    schedule.baseline.take(schedule, start);
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist) {
            chart->startposition = chart->startposition + 2;
            chart->endposition = chart->endposition + 2;
            chart->startdate = window.calendar().DateOf(chart->startposition, false);
            chart->enddate = window.calendar().DateOf(chart->endposition, true);
        }
    window.view().documentReset();
    Settings &settings = window.settings();
    const auto [withBars, withoutBars] = interleavedMedians(
        kRuns,
        [&] {
            settings.KijunVisible = true;
            paint(window);
        },
        [&] {
            settings.KijunVisible = false;
            paint(window);
        });
    std::printf("paint with baseline bars %8.2f ms, without %8.2f ms\n", withBars, withoutBars);
    holds = report("paint with baseline bars / without", withBars / withoutBars, 1.2) && holds;
    return holds ? 0 : 1;
}

// Undo and redo of many steps on a 100,000-chart schedule (10,000 items of three lines with 10
// charts each) in a window of 1920 x 1080, as ratios measured in one run:
//  - undo and redo of one chart edit ("完了にする" on a chart in view) / one full paint of the
//    window (goal: each at most 1);
//  - undo and redo of one step over the whole schedule ("項目の並び替え" by text) / one full
//    paint of the window (goal: each at most 1);
//  - the memory of 100 chart-edit steps on 100 different items / the schedule's own memory (goal:
//    at most 0.02), both as the history counts it and as the resident memory the process grew by.
// An undo or a redo is timed from the command to the repaint it asks for: the history's swap and
// the view's layout and caches. The repaint itself is the same full paint the ratios are taken
// against; the time with it is printed too. Times are the best of several runs.
// Run: ./build/bench/bench_undo (it uses the offscreen platform itself)

#include "benchmemory.h"
#include "benchtiming.h"
#include "benchwindow.h"
#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "edit/editorstate.h"
#include "edit/item/dlgitemsort.h"
#include "edit/item/itemcommands.h"
#include "edit/chart/chartareacontroller.h"
#include "platform/clock.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kItems = 10000;
constexpr int kChartsPerItem = 10;
constexpr int kRuns = 15;
constexpr int kSteps = 100;

using BenchMemory::residentBytes;
using BenchTiming::millisecondsOf;

struct Bench
{
    long scheduleBytes = 0;
    std::unique_ptr<TfrmMain> owned = BenchWindow::start(kItems, kChartsPerItem, [this](const auto &generate) {
        const long before = residentBytes();
        generate();
        scheduleBytes = residentBytes() - before;
    });
    TfrmMain &window = *owned;

    EditorState &state() { return window.state(); }
    const EditHistory &history() { return window.state().edits.history(); }

    void run(const char *command)
    {
        QAction *action = window.action(QLatin1String(command));
        if (!action || !action->isEnabled()) {
            std::fprintf(stderr, "%s is not available\n", command);
            std::exit(1);
        }
        action->trigger();
    }

    // Marks `chart` completed, or not completed when it is, as a click on it and the chart
    // area's context menu would.
    void toggleCompleted(TChart *chart)
    {
        state().chartEdit.current = chart;
        state().chartEdit.selection = {};
        window.chartArea().setChartCopyEnabled(true);
        run(chart->endflg ? "mitChartEndKaijyo" : "mitChartEnd");
        QCoreApplication::processEvents();
    }

    TChart *visibleChart() { return BenchWindow::visibleChart(window); }

    double fullPaint()
    {
        double best = 1e300;
        for (int run = 0; run < kRuns; ++run)
            best = std::min(best, millisecondsOf([&] {
                                window.repaint();
                                QCoreApplication::processEvents();
                            }));
        return best;
    }

    struct Times
    {
        double undo = 1e300, redo = 1e300, undoPainted = 1e300, redoPainted = 1e300;
    };

    // The newest step taken back and forward again `kRuns` times: each command alone, then the
    // same with the repaint it asked for.
    Times undoRedo()
    {
        Times times;
        const int steps = history().undoCount();
        for (int run = 0; run < kRuns; ++run) {
            times.undo = std::min(times.undo, millisecondsOf([&] { this->run("actUndo"); }));
            QCoreApplication::processEvents();
            times.redo = std::min(times.redo, millisecondsOf([&] { this->run("actRedo"); }));
            QCoreApplication::processEvents();
        }
        for (int run = 0; run < kRuns; ++run) {
            times.undoPainted = std::min(times.undoPainted, millisecondsOf([&] {
                                             this->run("actUndo");
                                             QCoreApplication::processEvents();
                                         }));
            times.redoPainted = std::min(times.redoPainted, millisecondsOf([&] {
                                             this->run("actRedo");
                                             QCoreApplication::processEvents();
                                         }));
        }
        if (history().undoCount() != steps || history().canRedo()) {
            std::fprintf(stderr, "undo and redo did not come back to the newest step\n");
            std::exit(1);
        }
        return times;
    }
};

bool report(const char *what, double ratio, double goal)
{
    const bool holds = ratio <= goal;
    std::printf("%-52s %8.3f   <= %g   %s\n", what, ratio, goal, holds ? "holds" : "NOT MET");
    return holds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedScriptedPrompts prompts;
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));

    Bench bench;
    TChart *chart = bench.visibleChart();
    if (!chart) {
        std::fprintf(stderr, "no chart in view\n");
        return 1;
    }
    // Goals below are about the steps; the levels must hold all of them.
    if (bench.window.settings().UndoInvalid || bench.window.settings().UndoLevels < kSteps) {
        std::fprintf(stderr, "the history keeps fewer than %d steps\n", kSteps);
        return 1;
    }

    // Memory first, on a heap that only the schedule and the window have used: 100 chart edits,
    // each on an item of its own spread over the schedule. One edit made and taken back before
    // lets the window make what it makes at the first edit (caches, indexes) outside the count.
    bench.toggleCompleted(chart);
    bench.run("actUndo");
    QCoreApplication::processEvents();
    bench.state().edits.clearHistory();
    const long residentBefore = residentBytes();
    for (int step = 0; step < kSteps; ++step) {
        TItem &item = *bench.window.schedule().itemlist[size_t(step) * kItems / kSteps];
        bench.toggleCompleted(item.chartlist[0].get());
    }
    const long residentGrowth = residentBytes() - residentBefore;
    const size_t historyBytes = bench.history().bytes();
    if (bench.history().undoCount() != kSteps) {
        std::fprintf(stderr, "%d steps kept of %d\n", bench.history().undoCount(), kSteps);
        return 1;
    }

    const double paint = bench.fullPaint();

    // One chart edit.
    chart = bench.visibleChart();
    bench.toggleCompleted(chart);
    if (bench.history().undoKind() != EditKind::ChartEdit) {
        std::fprintf(stderr, "the chart edit made no step\n");
        return 1;
    }
    const Bench::Times chartEdit = bench.undoRedo();

    // One step over the whole schedule: the items sorted by their texts, last first.
    {
        const ScopedModalRunner runner([](QDialog &dialog) {
            auto &sort = static_cast<TdlgItemSort &>(dialog);
            sort.choose(SortCriterion::Text, true);
            sort.commit();
            return dialog.result();
        });
        bench.window.findChild<ItemCommands *>(QStringLiteral("itemCommands"))->selectItem(0);
        bench.run("actItemSort");
        QCoreApplication::processEvents();
    }
    if (bench.history().undoKind() != EditKind::ItemSort) {
        std::fprintf(stderr, "the sort made no step\n");
        return 1;
    }
    const size_t sortStepBytes = bench.history().bytes() - historyBytes;
    const Bench::Times sort = bench.undoRedo();

    std::printf("undo and redo, %d items, %d charts, window 1920x1080, best of %d\n", kItems,
                kItems * kChartsPerItem, kRuns);
    std::printf("  full paint of the window:            %9.2f ms\n", paint);
    std::printf("  chart edit:  undo %9.2f ms  redo %9.2f ms   with the repaint: %9.2f / %9.2f ms\n",
                chartEdit.undo, chartEdit.redo, chartEdit.undoPainted, chartEdit.redoPainted);
    std::printf("  item sort:   undo %9.2f ms  redo %9.2f ms   with the repaint: %9.2f / %9.2f ms\n", sort.undo,
                sort.redo, sort.undoPainted, sort.redoPainted);
    std::printf("  schedule (resident growth of generating it): %8.1f MB\n", bench.scheduleBytes / 1e6);
    std::printf("  %d chart-edit steps: history %8.3f MB, resident growth %8.3f MB\n", kSteps, historyBytes / 1e6,
                residentGrowth / 1e6);
    std::printf("  one item-sort step: history %8.1f MB\n", sortStepBytes / 1e6);

    std::printf("\nratio                                                measured   target\n");
    bool all = true;
    all = report("undo of a chart edit / full paint", chartEdit.undo / paint, 1) && all;
    all = report("redo of a chart edit / full paint", chartEdit.redo / paint, 1) && all;
    all = report("undo of an item sort / full paint", sort.undo / paint, 1) && all;
    all = report("redo of an item sort / full paint", sort.redo / paint, 1) && all;
    all = report("history of 100 chart edits / schedule", double(historyBytes) / bench.scheduleBytes, 0.02) && all;
    all = report("resident growth of 100 chart edits / schedule", double(residentGrowth) / bench.scheduleBytes, 0.02) &&
          all;
    return all ? 0 : 1;
}

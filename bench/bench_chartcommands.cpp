// The chart commands on large schedules, as ratios measured in one run:
//  - select linked over a chain of 1,000,000 charts / over a chain of 100,000 (linear: at most 11);
//  - select same group over 1,000,000 charts / over 100,000 (linear: at most 11).
// Both sizes are far beyond the processor's caches, so the ratio shows the work, not the cache.
//  - repaints of the chart area while 1,000 copied charts are pasted at once (goal: 1).
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./build/bench/bench_chartcommands

#include "benchtiming.h"
#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "edit/chart/chartcommands.h"
#include "edit/chart/chartselection.h"
#include "model/chartlinks.h"
#include "model/clipboard.h"
#include "model/datetime.h"
#include "platform/ui/paintbox.h"
#include "schedulegen.h"
#include "settings/settings.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace BenchTiming;

// `charts` charts over 1,000 items, each linked to the next, every other one in group "設計".
struct ChainedSchedule
{
    Schedule schedule;
    TChart *last = nullptr;

    explicit ChainedSchedule(int charts)
    {
        Settings settings;
        const int items = 1000;
        for (int i = 0; i < items; ++i)
            schedule.AddItem(settings);
        TChart *previous = nullptr;
        for (int i = 0; i < charts; ++i) {
            auto chart = std::make_unique<TChart>();
            chart->idno = schedule.takeChartId();
            chart->group = i % 2 ? QStringLiteral("設計") : QString();
            TChart *added = schedule.itemlist[size_t(i) * items / charts]->addChart(std::move(chart));
            if (previous)
                LinkCharts(*previous, *added);
            previous = added;
        }
        last = previous;
    }
};

void selectionRatios()
{
    ChainedSchedule small(100000);
    ChainedSchedule large(1000000);
    const auto linked = [](ChainedSchedule &chain) {
        return medianMicroseconds(7, [&chain](int) {
            if (LinkedCharts(chain.schedule, *chain.last).isEmpty())
                std::abort();
        });
    };
    const auto group = [](ChainedSchedule &chain) {
        return medianMicroseconds(7, [&chain](int) {
            if (ChartsSharing(chain.schedule, *chain.last, SharedProperty::Group).isEmpty())
                std::abort();
        });
    };
    const double linkedSmall = linked(small);
    const double linkedLarge = linked(large);
    const double groupSmall = group(small);
    const double groupLarge = group(large);
    std::printf("select linked: 100,000 charts %.0f us, 1,000,000 charts %.0f us, ratio %.2f (goal <= 11)\n",
                linkedSmall, linkedLarge, linkedLarge / linkedSmall);
    std::printf("select same group: 100,000 charts %.0f us, 1,000,000 charts %.0f us, ratio %.2f (goal <= 11)\n",
                groupSmall, groupLarge, groupLarge / groupSmall);
}

void pasteRepaints()
{
    TfrmMain window{Settings()};
    window.resize(1920, 1080);
    GenerateSchedule(window.schedule(), window.calendar(), window.settings(), 200, 5);
    window.schedule().startdate = DateTime::fromDate(QDate(2026, 6, 1));
    window.schedule().calendarindex = 6;
    window.show();
    window.view().documentReset();
    QCoreApplication::processEvents();

    QList<TChart *> selection;
    for (const auto &item : window.schedule().itemlist)
        for (const auto &chart : item->chartlist)
            if (selection.size() < 1000)
                selection.append(chart.get());
    EditorState &state = window.state();
    CopyChartsToClipboard(state.clipboards, *selection.front(), selection);

    int paints = 0;
    PaintBox *area = window.findChild<PaintBox *>(QStringLiteral("pbxChart"));
    struct PaintCounter : QObject
    {
        int *count;
        explicit PaintCounter(int *paints) : count(paints) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    area->installEventFilter(&counter);
    const TSubItem &line = *window.schedule().itemlist.front()->lines.front();
    QElapsedTimer timer;
    timer.start();
    window.chartCommands().pasteAt(300, line.top + line.height / 2, false);
    QCoreApplication::processEvents();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    std::printf("paste of %lld charts at once: %d repaint(s) of the chart area (goal 1), %.1f ms\n",
                qlonglong(state.chartEdit.selection.size()), paints, elapsed);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    selectionRatios();
    pasteRepaints();
    return 0;
}

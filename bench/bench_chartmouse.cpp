// The cost of the mouse in the chart area, as ratios measured in one run:
//  - one mouse move while a chart is dragged / one full paint of the window at 1920 x 1080;
//  - one hover move over a chart in a schedule 100 times larger / the same in the small one.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./build/bench/bench_chartmouse

#include "benchtiming.h"
#include "benchwindow.h"
#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "platform/clock.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/scriptedprompts.h"
#include "view/viewgeometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace BenchTiming;

struct Bench
{
    std::unique_ptr<TfrmMain> window;

    explicit Bench(int items) : window(BenchWindow::start(items, 10)) {}

    const TChart *visibleChart() const { return BenchWindow::visibleChart(*window, 20); }

    void send(QEvent::Type type, QPoint point, Qt::MouseButtons buttons)
    {
        QWidget *area = window->pbxChart();
        QMouseEvent event(type, point, area->mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(area, &event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScopedScriptedPrompts prompts;
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    constexpr int kRuns = 51;

    Bench small(100);
    Bench large(10000);
    const TChart *chart = small.visibleChart();
    const TChart *largeChart = large.visibleChart();
    if (!chart || !largeChart) {
        std::fprintf(stderr, "no chart in view\n");
        return 1;
    }

    // One full paint of the window.
    const double paint = medianMicroseconds(15, [&](int) {
        small.window->repaint();
        QCoreApplication::processEvents();
    });

    // One move while the body of a chart is dragged (press, moves, release where it started).
    const QPoint grip((chart->rect.left + chart->rect.right) / 2,
                      (chart->rect.top + chart->rect.bottom) / 2 - small.window->view().geometry().itemScroll.position);
    small.send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    if (small.window->state().chartEdit.mouseState != ChartMouseState::Move) {
        std::fprintf(stderr, "the press did not start a drag\n");
        return 1;
    }
    QCoreApplication::processEvents();
    // Each move with the repaint it causes (the frame and the popup move; charts are not redrawn).
    const double drag = medianMicroseconds(kRuns, [&](int run) {
        small.send(QEvent::MouseMove, grip + QPoint(run % 40, 0), Qt::LeftButton);
        QCoreApplication::processEvents();
    });
    small.send(QEvent::MouseButtonRelease, grip, Qt::NoButton);

    // One hover move over a chart, small and large schedule.
    const auto hover = [&](Bench &bench, const TChart &target) {
        const QPoint point((target.rect.left + target.rect.right) / 2,
                           (target.rect.top + target.rect.bottom) / 2 -
                               bench.window->view().geometry().itemScroll.position);
        return medianMicroseconds(kRuns, [&](int run) {
            bench.send(QEvent::MouseMove, point + QPoint(run % 3, 0), Qt::NoButton);
            QCoreApplication::processEvents();
        });
    };
    const double hoverSmall = hover(small, *chart);
    const double hoverLarge = hover(large, *largeChart);

    std::printf("full paint of the window (1920x1080): %.0f us\n", paint);
    std::printf("one drag move: %.1f us\n", drag);
    std::printf("drag move / full paint: %.3f (target <= 0.1)\n", drag / paint);
    std::printf("hover move, small / large schedule: %.1f / %.1f us\n", hoverSmall, hoverLarge);
    std::printf("hover large / small: %.2f (target <= 1.2)\n", hoverLarge / hoverSmall);
    return 0;
}

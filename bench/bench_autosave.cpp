// The cost of a recovery copy to the user, as a ratio measured in one run: the time the window is
// blocked by one autosave of a 100,000-chart schedule (the copy of the records; the file is built
// and written on another thread) / one full save of the same schedule. The goal is 0.2 or less.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen ./build/bench/bench_autosave

#include "benchtiming.h"
#include "app/autosavecontroller.h"
#include "app/mainwindow.h"
#include "file/document.h"
#include "file/schedulewriter.h"
#include "platform/clock.h"
#include "platform/ui/scriptedprompts.h"
#include "schedulegen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace BenchTiming;

constexpr int kItems = 10000;
constexpr int kChartsPerItem = 10;
constexpr int kRuns = 5;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScopedScriptedPrompts prompts;
    QTemporaryDir dir;
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));

    StartupFolders folders;
    folders.programFolder = dir.path() + QStringLiteral("/program/");
    folders.dataFolder = dir.path() + QStringLiteral("/data/");
    QDir().mkpath(folders.programFolder);
    QDir().mkpath(folders.dataFolder);
    CommandLine commandLine;
    commandLine.settingsPath = dir.path() + QStringLiteral("/Kelvaro2.ini");
    TfrmMain window{Settings()};
    window.startUp(folders, commandLine);
    GenerateSchedule(window.schedule(), window.calendar(), window.settings(), kItems, kChartsPerItem);
    auto *autosave = window.findChild<AutosaveController *>(QStringLiteral("autosaveController"));

    const QString savePath = dir.path() + QStringLiteral("/full.xml");
    const ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(window.settings(), folders.programFolder);
    const double save = medianMilliseconds(kRuns, [&] { WriteSchedule(window.schedule(), window.calendar(), savePath, options); });

    // One edit, the interval and the pause pass, the timer fires: only the tick is the window's
    // time. Each copy reaches the disk before the next round.
    bool allWritten = true;
    std::vector<double> ticks;
    for (int run = 0; run < kRuns; ++run) {
        window.setModified(true);
        Clock::setFixed(Clock::now().addSecs(60 * window.settings().AutoSaveMinutes +
                                             AutosaveController::kPauseSeconds));
        QElapsedTimer timer;
        timer.start();
        allWritten = autosave->tick() && allWritten;
        ticks.push_back(timer.nsecsElapsed() / 1e6);
        autosave->waitForWrite();
    }
    const double blocked = median(ticks);

    QElapsedTimer background;
    background.start();
    window.setModified(true);
    Clock::setFixed(Clock::now().addSecs(3600));
    autosave->tick();
    autosave->waitForWrite();
    const double wholeCopy = background.nsecsElapsed() / 1e6;

    std::printf("autosave of %d charts\n", kItems * kChartsPerItem);
    std::printf("  full save:                         %9.1f ms\n", save);
    std::printf("  window blocked by one autosave:    %9.1f ms\n", blocked);
    std::printf("  copy written, start to disk:       %9.1f ms\n", wholeCopy);
    std::printf("  blocked / full save:               %9.3f (goal <= 0.2)%s\n", blocked / save,
                allWritten ? "" : "  [a copy was not started]");
    window.setModified(false);
    return blocked / save <= 0.2 && allWritten ? 0 : 1;
}

// Load and save speed of schedule files, as ratios measured in one run:
//   load / baseline   (baseline: read the bytes, decode them with the same codec, split into lines)
//   save / load
//   load time of a file ten times larger / load time of the smaller file
//   memory held by the loaded schedule / file size
// Usage: bench_fileio [items] [charts per item]   (defaults 10000 and 10)

#include "schedulegen.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

class SilentObserver : public ScheduleReadObserver
{
public:
};

// Best of `runs` wall-clock times in milliseconds; `prepare` runs before each timing, untimed.
double bestOf(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

long residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

qsizetype baseline(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QString text = TextCodec::fromCp932(file.readAll());
    return text.split(QStringLiteral("\r\n")).size();
}

// Reads into a schedule the caller has just reset (the reset of a large schedule is not part of
// the load).
bool load(const QString &path, Schedule &schedule, WorkingCalendar &calendar, const Settings &settings)
{
    SilentObserver observer;
    return ReadSchedule(path, schedule, calendar, settings, observer).loaded();
}

struct Figures
{
    qint64 fileBytes = 0;
    double baselineMs = 0;
    double loadMs = 0;
    double saveMs = 0;
    long heldBytes = 0;
};

Figures measure(const QString &folder, int items, int charts, int runs)
{
    Settings settings;
    WorkingCalendar calendar;
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    const ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/"));
    const QString path = QStringLiteral("%1/bench-%2.xml").arg(folder).arg(items);
    {
        Schedule generated;
        GenerateSchedule(generated, calendar, settings, items, charts);
        WriteSchedule(generated, calendar, path, options);
    }

    Figures figures;
    figures.fileBytes = QFileInfo(path).size();
    figures.baselineMs = bestOf(runs, [&] { baseline(path); });

    Schedule schedule;
    figures.loadMs = bestOf(
        runs,
        [&] {
            if (!load(path, schedule, calendar, settings))
                std::fprintf(stderr, "load failed: %s\n", qPrintable(path));
        },
        [&] { schedule.InitNewSchedule(46000); });

    schedule.InitNewSchedule(46000);
    const long before = residentBytes();
    load(path, schedule, calendar, settings);
    figures.heldBytes = residentBytes() - before;

    const QString copy = path + QStringLiteral(".saved.xml");
    figures.saveMs = bestOf(runs, [&] { WriteSchedule(schedule, calendar, copy, options); });
    return figures;
}

void print(const char *label, int items, int charts, const Figures &f)
{
    std::printf("%-6s %6d items x %2d charts  file %8.1f MB  baseline %8.1f ms  load %8.1f ms  save %8.1f ms  "
                "held %7.1f MB\n",
                label, items, charts, f.fileBytes / 1e6, f.baselineMs, f.loadMs, f.saveMs, f.heldBytes / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;
    const int charts = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    QTemporaryDir folder;

    // Best of several runs: the large file's runs vary most on a busy machine.
    const Figures small = measure(folder.path(), items / 10, charts, 7);
    const Figures large = measure(folder.path(), items, charts, 5);
    print("small", items / 10, charts, small);
    print("large", items, charts, large);

    std::printf("\nratio                         measured   target\n");
    std::printf("load / baseline (Shift_JIS)   %8.2f   <= 3\n", large.loadMs / large.baselineMs);
    std::printf("save / load                   %8.2f   <= 1\n", large.saveMs / large.loadMs);
    std::printf("load 10x size / load 1x size  %8.2f   <= 11\n", large.loadMs / small.loadMs);
    std::printf("held memory / file size       %8.2f   <= 1\n", double(large.heldBytes) / large.fileBytes);
    return 0;
}

// From nothing to the first painted frame of a large schedule, as ratios measured in one run:
//   first frame / baseline at N charts   first frame = load (ReadSchedule) + view caches + layout
//                                         + the first paint of the window's chart area;
//                                         baseline = read the file's bytes + decode them (CP932)
//   first frame at 10 N / at N
//   peak resident memory during the load / file bytes          (the 10 N file)
//   memory held after the first frame / file bytes             (the 10 N file)
// The files hold N and 10 N items of one line with one chart each (GenerateFlatSchedule), in
// Shift_JIS, in a temporary folder that is removed at the end. Every first frame runs in a
// fresh process (this program with --frame), so its memory figures are its own.
//
// Usage: QT_QPA_PLATFORM=offscreen bench_firstframe [N]     (default 100000; the 10 N file of
//        the default is about 400 MB)
//        bench_firstframe --frame FILE                      (one first frame, figures on stdout)
//        bench_firstframe --write FILE N                    (only write the file of N charts)

#include "benchmemory.h"
#include "schedulegen.h"
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

class SilentObserver : public ScheduleReadObserver
{
public:
};

using BenchMemory::residentBytes;

// Processor time of the calling thread (the walk's own, without the second thread's).
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Processor time of the whole process, every thread.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// One first frame of `path` in a window of 1920 x 1080 (the chart area about 1500 x 900).
int runFrame(const QString &path)
{
    Settings settings;
    WorkingCalendar calendar;
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    Schedule schedule;
    ViewGeometry view;
    ChartIndex index;
    ViewScene scene(schedule, calendar, settings, view, index);
    QImage image(QSize(1500, 900), QImage::Format_RGB32);
    image.fill(Qt::white);
    schedule.InitNewSchedule(46000);
    const long before = residentBytes();

    QElapsedTimer timer;
    timer.start();
    const double startCpuMs = threadCpuMs();
    const double startProcessMs = processCpuMs();
    SilentObserver observer;
    const ScheduleReadResult result = ReadSchedule(path, schedule, calendar, settings, observer);
    if (!result.loaded()) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(result.message));
        return 1;
    }
    const double loadMs = msSince(timer);
    const double loadCpuMs = threadCpuMs();
    const double loadProcessMs = processCpuMs();
    const double today = result.initialViewDate + 10;
    scene.rebuildCaches();
    const double cachesMs = msSince(timer);
    view.timeScale = 31;
    view.resetDays(result.initialViewDate);
    view.scaleToWidth(image.width(), calendar);
    view.panelHeight = image.height();
    scene.stackRows(0);
    const double layoutMs = msSince(timer);
    {
        QPainter painter(&image);
        scene.paintChartArea(painter, image.rect(), today);
    }
    const double frameMs = msSince(timer);

    const long peak = BenchMemory::statusBytes("VmHWM:") - before;
    const long held = residentBytes() - before;
    std::printf("frame %.3f load %.3f caches %.3f layout %.3f paint %.3f peak %ld held %ld charts %zu walk-cpu %.3f load-cpu %.3f\n",
                frameMs, loadMs, cachesMs - loadMs, layoutMs - cachesMs, frameMs - layoutMs, peak, held,
                schedule.itemlist.size(), loadCpuMs - startCpuMs, loadProcessMs - startProcessMs);
    return 0;
}

struct Frame
{
    double frameMs = 1e300, loadMs = 0, cachesMs = 0, layoutMs = 0, paintMs = 0;
    long peak = 0, held = 0;
};

// The best of `runs` first frames, each in a fresh process; memory figures of the largest run.
Frame measureFrames(const QString &program, const QString &path, int runs)
{
    Frame best;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {QStringLiteral("--frame"), path});
        child.waitForFinished(-1);
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || f.size() < 14) {
            std::fprintf(stderr, "first frame of %s failed\n", qPrintable(path));
            return best;
        }
        Frame frame{f[1].toDouble(), f[3].toDouble(), f[5].toDouble(), f[7].toDouble(), f[9].toDouble(),
                    f[11].toLong(), f[13].toLong()};
        if (frame.frameMs < best.frameMs) {
            const long peak = std::max(best.peak, frame.peak);
            const long held = std::max(best.held, frame.held);
            best = frame;
            best.peak = peak;
            best.held = held;
        } else {
            best.peak = std::max(best.peak, frame.peak);
            best.held = std::max(best.held, frame.held);
        }
    }
    return best;
}

double baselineMs(const QString &path, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = TextCodec::fromCp932(file.readAll());
        if (text.isEmpty())
            std::fprintf(stderr, "empty file %s\n", qPrintable(path));
        best = std::min(best, msSince(timer));
    }
    return best;
}

// The file holds what such a schedule needs and no more: per item its height, text, line count
// and font, per chart its text, colour, font, dates, line and id (about 400 bytes an item). The
// elements are those of the writer, in its order, one per line.
QString writeFile(const QString &path, int charts)
{
    Settings settings;
    WorkingCalendar calendar;
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    Schedule schedule;
    GenerateFlatSchedule(schedule, calendar, settings, charts);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return path;
    auto font = [](const FontSpec &spec) {
        return QStringLiteral("<font>\r\n<name>%1</name>\r\n<size>%2</size>\r\n<color>%3</color>\r\n</font>\r\n")
            .arg(spec.name)
            .arg(spec.size)
            .arg(spec.color);
    };
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n"
                                  "<?xml-stylesheet type=\"text/xsl\" href=\"Kelvaro2.xsl\" media=\"mozilla5\"?>\r\n"
                                  "<schedule>\r\n<version>2.80</version>\r\n<title>%1</title>\r\n"
                                  "<startdate>%2</startdate>\r\n<calendarindex>4</calendarindex>\r\n"
                                  "<starthour>8</starthour>\r\n<endhour>17</endhour>\r\n<itemlist>\r\n")
                       .arg(schedule.title, DateTime::formatDate(schedule.startdate));
    for (const auto &item : schedule.itemlist) {
        text += QStringLiteral("<item>\r\n<height>%1</height>\r\n<text>%2</text>\r\n<chartcnt>1</chartcnt>\r\n")
                    .arg(item->height)
                    .arg(item->text);
        text += font(item->font) + QStringLiteral("<chartlist>\r\n");
        for (const auto &chart : item->chartlist) {
            text += QStringLiteral("<chart>\r\n<text>%1</text>\r\n<color>%2</color>\r\n").arg(chart->text).arg(chart->color);
            text += font(chart->font);
            text += QStringLiteral("<startdate>%1</startdate>\r\n<enddate>%2</enddate>\r\n<line>0</line>\r\n"
                                   "<idno>%3</idno>\r\n</chart>\r\n")
                        .arg(DateTime::formatDateTime(chart->startdate), DateTime::formatDateTime(chart->enddate))
                        .arg(chart->idno);
        }
        text += QStringLiteral("</chartlist>\r\n</item>\r\n");
        if (text.size() > (1 << 20)) {
            file.write(TextCodec::toCp932(text));
            text.clear();
        }
    }
    text += QStringLiteral("</itemlist>\r\n</schedule>\r\n");
    file.write(TextCodec::toCp932(text));
    // On disk before anything is timed: the system's write-back of a fresh file would otherwise
    // take processor time from the runs.
    file.flush();
    ::fsync(file.handle());
    return path;
}

void print(int charts, qint64 bytes, double baseline, const Frame &f)
{
    std::printf("%8d charts  file %6.1f MB  baseline %8.1f ms  first frame %8.1f ms (load %8.1f  caches %6.1f  "
                "layout %6.1f  paint %5.1f)  peak %7.1f MB  held %7.1f MB\n",
                charts, bytes / 1e6, baseline, f.frameMs, f.loadMs, f.cachesMs, f.layoutMs, f.paintMs,
                f.peak / 1e6, f.held / 1e6);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--frame") == 0) {
        QApplication app(argc, argv);
        InstallFontSubstitutions();
        return runFrame(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    if (argc > 3 && qstrcmp(argv[1], "--write") == 0) {
        writeFile(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
        return 0;
    }
    const int charts = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;
    const QString program = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;

    const QString smallPath = writeFile(QStringLiteral("%1/flat-%2.xml").arg(folder.path()).arg(charts), charts);
    const qint64 smallBytes = QFileInfo(smallPath).size();
    const double smallBase = baselineMs(smallPath, 5);
    const Frame small = measureFrames(program, smallPath, 5);
    print(charts, smallBytes, smallBase, small);

    const QString largePath = writeFile(QStringLiteral("%1/flat-%2.xml").arg(folder.path()).arg(10 * charts), 10 * charts);
    const qint64 largeBytes = QFileInfo(largePath).size();
    const double largeBase = baselineMs(largePath, 3);
    const Frame large = measureFrames(program, largePath, 2);
    QFile::remove(largePath);
    print(10 * charts, largeBytes, largeBase, large);

    std::printf("\nratio                                              measured   target\n");
    std::printf("first frame / baseline, %8d charts            %8.2f   <= 3\n", charts, small.frameMs / smallBase);
    std::printf("first frame at %8d / at %8d charts        %8.2f   <= 11\n", 10 * charts, charts,
                large.frameMs / small.frameMs);
    std::printf("peak memory during the load / file, %8d      %8.2f   <= 2\n", 10 * charts,
                double(large.peak) / largeBytes);
    std::printf("memory held after the first frame / file, %8d %8.2f   <= 1\n", 10 * charts,
                double(large.held) / largeBytes);
    return 0;
}

// The peak memory of loading a schedule whose item text is one long line, as a ratio measured in
// one run:
//   peak resident memory during the load / file bytes        (target <= 3)
// The text itself takes twice the file once decoded (two bytes a character), so the reading may
// add about one file's worth on top.
//
// Usage: bench_longvalue [MEGABYTES]   (default 100)

#include "benchmemory.h"
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

namespace {

// Starts the peak over from the memory held now.
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool writeFile(const QString &path, qsizetype valueBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n"
               "<?xml-stylesheet type=\"text/xsl\" href=\"Kelvaro2.xsl\" media=\"mozilla5\"?>\r\n"
               "<schedule>\r\n<version>\r\n2.80\r\n</version>\r\n<itemlist>\r\n<item>\r\n<height>\r\n50\r\n"
               "</height>\r\n<text>\r\n");
    const QByteArray block(1 << 20, 'a');
    for (qsizetype left = valueBytes; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qsizetype>(left, block.size()));
    file.write("\r\n</text>\r\n</item>\r\n</itemlist>\r\n</schedule>\r\n");
    return file.error() == QFileDevice::NoError;
}

class SilentObserver : public ScheduleReadObserver
{
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qsizetype megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.xml"));
    if (!writeFile(path, megabytes << 20)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double fileBytes = double(QFile(path).size());

    Settings settings;
    Schedule schedule;
    schedule.InitNewSchedule(DateTime::fromDate(QDate(2024, 1, 15)));
    WorkingCalendar calendar;
    SilentObserver observer;
    resetPeak();
    const long before = BenchMemory::statusBytes("VmRSS:");
    const ScheduleReadResult result = ReadSchedule(path, schedule, calendar, settings, observer);
    const long peak = BenchMemory::statusBytes("VmHWM:") - before;
    if (!result.loaded() || schedule.itemlist.empty() || schedule.itemlist[0]->text.size() != (megabytes << 20)) {
        std::fprintf(stderr, "the long value was not read whole: %s\n", qPrintable(result.message));
        return 1;
    }
    std::printf("file %.1f MB  peak during the load %.1f MB\n", fileBytes / 1e6, peak / 1e6);
    std::printf("\nratio                                              measured   target\n");
    std::printf("peak memory during the load / file, one line      %8.2f   <= 3\n", peak / fileBytes);
    return 0;
}

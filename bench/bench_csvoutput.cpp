// The list CSV of a large schedule, as ratios measured in one run: the whole "CSV出力" (collect
// and sort the rows, build the text, encode it to Shift_JIS, write the file) of a 100,000-chart
// schedule against one save of the same schedule (goal: 0.5 or less), and the CSV of 100,000
// charts against that of 10,000 (linear: 11 or less). Best of several runs.
// Run: ./build/bench/bench_csvoutput

#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/records.h"
#include "print/csvoutput.h"
#include "print/reportrows.h"
#include "schedulegen.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int kRuns = 5;

double bestOf(const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// The whole list CSV with every chart taken: what "CSV出力" does after the save dialog.
qsizetype writeListCsv(const Schedule &schedule, const WorkingCalendar &calendar, const QString &path)
{
    ListFilter filter;
    filter.firstDay = -1e6;
    filter.lastDay = 1e6;
    filter.completed = true;
    const std::vector<TPrintRec2> rows = CollectPrintRows(schedule, calendar, filter);
    const QByteArray bytes =
        CsvOutput::Encode(CsvOutput::ListCsvText(rows, filter), CsvOutput::Encoding::ShiftJis);
    CsvOutput::WriteCsvFile(path, bytes);
    return qsizetype(rows.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Settings settings;
    WorkingCalendar calendar;
    const ScheduleWriteOptions options =
        ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/"));

    Schedule small;
    GenerateSchedule(small, calendar, settings, 1000, 10);
    Schedule large;
    GenerateSchedule(large, calendar, settings, 10000, 10);

    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    qsizetype rows = 0;
    const double smallCsvMs = bestOf([&] { writeListCsv(small, calendar, csv); });
    const double largeCsvMs = bestOf([&] { rows = writeListCsv(large, calendar, csv); });
    const double saveMs =
        bestOf([&] { WriteSchedule(large, calendar, dir.filePath(QStringLiteral("s.xml")), options); });

    std::printf("list CSV of %lld charts: %.1f ms; of a tenth: %.1f ms; save of the same schedule: %.1f ms\n",
                static_cast<long long>(rows), largeCsvMs, smallCsvMs, saveMs);
    std::printf("list CSV / save, 100,000 charts: %.3f (goal <= 0.5)\n", largeCsvMs / saveMs);
    std::printf("list CSV of 100,000 charts / of 10,000: %.2f (goal <= 11)\n", largeCsvMs / smallCsvMs);
    return 0;
}

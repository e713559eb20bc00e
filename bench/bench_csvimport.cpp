// The CSV import of a large file: the time to read, split and merge a generated file of N rows
// (items, each with a line row and a chart row), against loading the same schedule from its XML
// file, and the growth from 10,000 to 100,000 rows.
//
//   ./build/bench/bench_csvimport

#include "benchtiming.h"

#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "import/csvimport.h"
#include "model/calendar.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace BenchTiming;

class SilentObserver : public ScheduleReadObserver
{
};

// Best of five: on a shared machine the smaller file's few milliseconds swing by half between runs.
constexpr int kRuns = 5;

// `rows` rows: one item row, one line row and one chart row per item.
QByteArray csvOf(int rows)
{
    QString text;
    for (int i = 0; i < rows / 3; ++i) {
        const int day = 1 + i % 28;
        text += QStringLiteral("設計作業 %1\r\nSUB,担当%2\r\nCHART,\"図面, 第%1版\",2026/12/%3,9,0,2027/1/%3,16,30,10,%4,,,,,,,備考\r\n")
                    .arg(i)
                    .arg(i % 17)
                    .arg(day)
                    .arg(i % 11);
    }
    return TextCodec::toCp932(text);
}

struct Figures
{
    double importMs = 0;
    double loadMs = 0;
};

Figures measure(const QString &folder, int rows)
{
    Settings settings;
    WorkingCalendar calendar;
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    const QString csvPath = QStringLiteral("%1/rows-%2.csv").arg(folder).arg(rows);
    const QString xmlPath = QStringLiteral("%1/rows-%2.xml").arg(folder).arg(rows);
    {
        QFile file(csvPath);
        file.open(QIODevice::WriteOnly);
        file.write(csvOf(rows));
    }
    Figures figures;
    std::vector<double> imports;
    for (int run = 0; run < kRuns; ++run) {
        Schedule schedule;
        imports.push_back(millisecondsOf([&] {
            QString text;
            QString error;
            ReadCsvFile(csvPath, &text, &error);
            ImportCsvText(schedule, settings, calendar, text);
        }));
        if (run == 0)
            WriteSchedule(schedule, calendar, xmlPath, ScheduleWriteOptions::fromSettings(settings, QStringLiteral("/opt/")));
    }
    figures.importMs = *std::min_element(imports.begin(), imports.end());
    std::vector<double> loads;
    for (int run = 0; run < kRuns; ++run) {
        Schedule schedule;
        SilentObserver observer;
        loads.push_back(millisecondsOf([&] { ReadSchedule(xmlPath, schedule, calendar, settings, observer); }));
    }
    figures.loadMs = *std::min_element(loads.begin(), loads.end());
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const Figures small = measure(folder.path(), 10000);
    const Figures large = measure(folder.path(), 100000);
    std::printf("10,000 rows:  import %8.1f ms  load of the same schedule %8.1f ms\n", small.importMs, small.loadMs);
    std::printf("100,000 rows: import %8.1f ms  load of the same schedule %8.1f ms\n", large.importMs, large.loadMs);
    std::printf("import / load, 100,000 rows: %.2f (target <= 2)\n", large.importMs / large.loadMs);
    std::printf("import of 100,000 rows / of 10,000: %.2f (target <= 11)\n", large.importMs / small.importMs);
    return 0;
}

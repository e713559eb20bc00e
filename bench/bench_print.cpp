// Speed of the chart print, as ratios measured in one run.
//
//   bench_print
//     plan 10k / 1k:    the print geometry (pages, bands, memo continuations) of a schedule with
//                       10,000 items against one with 1,000; linear when at most 11
//     PDF 10k / 1k:     the whole print into a PDF file of both schedules
//     last / first:     one page painted from the end of the 10,000-item schedule against its
//                       first page; at most 1.2 when a page costs what is on it
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "benchtiming.h"
#include "model/calendar.h"
#include "model/records.h"
#include "print/ui/chartprint.h"
#include "schedulegen.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace BenchTiming;

constexpr int kRuns = 21;
constexpr double kToday = 46000;

// A generated schedule laid out as the window lays it out after opening it.
struct Printed
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ViewGeometry view;
    ChartIndex index;

    explicit Printed(int items)
    {
        GenerateSchedule(schedule, calendar, settings, items, 3);
        view.timeScale = 30;
        view.resetDays(schedule.startdate);
        ViewScene scene(schedule, calendar, settings, view, index);
        scene.rebuildCaches();
        scene.stackRows(0);
    }

    ChartPrint::Context context() const
    {
        return {schedule, calendar,           settings, PrintedRange{view.startdate, view.timeScale},
                kToday,   QDate(2026, 12, 13)};
    }
};

QImage pageImage()
{
    QImage image(1122, 793, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

void printToPdf(const Printed &printed)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    ApplyPageLayout(writer, printed.schedule);
    const ChartPrint print(printed.context(), writer, 96, false);
    QPainter painter(&writer);
    print.printPages(painter, writer, 1, print.pageCount());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const Printed small(1000);
    const Printed large(10000);
    const QImage device = pageImage();

    // The geometry the print computes from the device's page; the inputs are taken once.
    const PrintInputs inputs = ChartPrint(small.context(), device, 96, false).inputs();
    const auto planOf = [&inputs](const Printed &printed) {
        return [&printed, &inputs] { PrintPlan(printed.schedule, inputs); };
    };
    const auto [planSmall, planLarge] = interleavedMedians(kRuns, planOf(small), planOf(large));
    std::printf("plan     1k: %8.2f ms  10k: %8.2f ms  10k / 1k: %.2f (linear: <= 11)\n", planSmall,
                planLarge, planLarge / planSmall);

    const double pdfSmall = millisecondsOf([&] { printToPdf(small); });
    const double pdfLarge = millisecondsOf([&] { printToPdf(large); });
    const ChartPrint smallPrint(small.context(), device, 96, false);
    const ChartPrint largePrint(large.context(), device, 96, false);
    std::printf(
        "PDF      1k: %8.0f ms (%d pages)  10k: %8.0f ms (%d pages)  10k / 1k: %.2f (linear: <= 11)\n",
        pdfSmall, smallPrint.pageCount(), pdfLarge, largePrint.pageCount(), pdfLarge / pdfSmall);

    QImage first = pageImage();
    QImage last = pageImage();
    const auto paint = [&largePrint](QImage &image, int page) {
        return [&largePrint, &image, page] {
            image.fill(Qt::white);
            QPainter painter(&image);
            largePrint.paintPage(painter, page);
        };
    };
    const auto [firstPage, lastPage] =
        interleavedMedians(kRuns, paint(first, 0), paint(last, largePrint.pageCount() - 1));
    std::printf("page  first: %8.2f ms  last: %8.2f ms  last / first: %.2f (<= 1.2)\n", firstPage, lastPage,
                lastPage / firstPage);
    return 0;
}

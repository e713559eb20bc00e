// Cost of the HTML page of a large schedule, as ratios measured in one run. Above the page's
// limit the rows and charts go into a data block the page's script draws from, so the page's
// size and the time to write it should follow the chart count, about 10 times for 10 times the
// charts.
//
//   bench_htmlexport [--out DIR]
//     10,000 and 100,000 charts (GenerateFlatSchedule): milliseconds and bytes of each page,
//     bytes per chart, and the ratios; with --out the two pages are kept in DIR (large.html is
//     the page to open in a browser and scroll).
//
// Run with QT_QPA_PLATFORM=offscreen.

#include "benchtiming.h"
#include "model/calendar.h"
#include "model/records.h"
#include "print/ui/htmlexport.h"
#include "schedulegen.h"
#include "settings/settings.h"
#include "view/fonts.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

struct Page
{
    double milliseconds = 0;
    qsizetype bytes = 0;
};

Page WritePage(int charts, const QString &keepAs)
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    GenerateFlatSchedule(schedule, calendar, settings, charts);
    QByteArray html;
    Page page;
    page.milliseconds = BenchTiming::millisecondsOf([&] {
        html = HtmlExport::PageText(schedule, calendar, settings, HtmlExport::Options{}, schedule.startdate);
    });
    page.bytes = html.size();
    if (!keepAs.isEmpty()) {
        QFile file(keepAs);
        if (file.open(QIODevice::WriteOnly))
            file.write(html);
    }
    return page;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype out = arguments.indexOf(QStringLiteral("--out"));
    const QString folder = out >= 0 ? arguments.value(out + 1) : QString();
    const auto keep = [&folder](const char *name) {
        return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(name);
    };
    const Page small = WritePage(10000, keep("small.html"));
    const Page large = WritePage(100000, keep("large.html"));
    std::printf("10,000 charts:  %8.1f ms %10lld bytes (%.0f bytes per chart)\n", small.milliseconds,
                static_cast<long long>(small.bytes), double(small.bytes) / 10000);
    std::printf("100,000 charts: %8.1f ms %10lld bytes (%.0f bytes per chart)\n", large.milliseconds,
                static_cast<long long>(large.bytes), double(large.bytes) / 100000);
    std::printf("ratio large/small: time %.1f, size %.1f (10 expected for both)\n",
                large.milliseconds / small.milliseconds, double(large.bytes) / double(small.bytes));
    return 0;
}

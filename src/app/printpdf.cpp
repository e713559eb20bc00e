/*
 * Runs the command that prints a schedule's chart into a PDF without a window. `parse` checks the
 * command line, and `BatchStart::Start` calls it and loads the document. `run` then lays out the
 * rows as the window would, has `ChartPrint` paint the chosen pages through a `QPdfWriter` into an
 * in-memory buffer, repairs the PDF's text map and writes the bytes in one atomic step. Every
 * failure prints one line to `err` and returns an exit code; nothing is written to the output path
 * before the PDF is complete.
 */
#include "app/printpdf.h"

#include "app/batchstart.h"

#include "file/batchcommands.h"
#include "model/datetime.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "print/pdftextmap.h"
#include "print/ui/chartprint.h"
#include "print/ui/printdesk.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>

namespace PrintPdf {

namespace {

// Reads the number with the C locale, so the digits parse the same whatever the system locale is.
// It accepts only 1 to kLastPageNumber: "0", "-2" or "x" fail. `page` may already be overwritten
// when it fails, but the caller then stops anyway.
bool parsePage(const QString &text, int &page)
{
    bool ok = false;
    page = QLocale::c().toInt(text, &ok);
    return ok && page >= 1 && page <= kLastPageNumber;
}

} // namespace

bool parse(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    if (!BatchStart::SplitArguments(
            arguments, {QStringLiteral("--ini"), QStringLiteral("--from"), QStringLiteral("--to")}, {}, split,
            error))
        return false;
    options.ini = split.values.value(QStringLiteral("--ini"));
    // An option that is not given keeps the default from Options, so "--from 5" alone prints from
    // page 5 to `to`'s default.
    for (const QString &option : {QStringLiteral("--from"), QStringLiteral("--to")}) {
        if (split.values.contains(option) &&
            !parsePage(split.values.value(option),
                       option == QLatin1String("--from") ? options.from : options.to)) {
            error = option +
                    QStringLiteral(" にはページを 1 から %1 までで指定して下さい。").arg(kLastPageNumber);
            return false;
        }
    }
    const QStringList &files = split.files;
    // Exactly two plain arguments must remain after the options: the input first, then the output.
    if (files.size() != 2) {
        error = QStringLiteral("--print-pdf には読み込むファイルと書き出す PDF ファイルを指定して下さい。");
        return false;
    }
    // This is checked after both pages are read, so "--to 2 --from 3" is refused in either order.
    if (options.from > options.to) {
        error = QStringLiteral("--from のページが --to のページより後ろです。");
        return false;
    }
    options.file = files.at(0);
    options.output = files.at(1);
    return true;
}

int run(const QStringList &arguments, FILE *err)
{
    Options options;
    BatchCommands::LoadedDocument document;
    // A value means the command already ended there (usage, parse or load failure) with that exit
    // code. An empty optional means `document` is loaded and `options` are filled.
    if (const std::optional<int> exit =
            BatchStart::Start(arguments, options, &parse,
                              QStringLiteral("使い方: kelvaro2 --print-pdf FILE.xml OUT.pdf [--ini FILE] "
                                             "[--from N --to M]"),
                              document, err))
        return *exit;
    Schedule &schedule = document.schedule;
    const double today = DateTime::fromDate(Clock::today());

    // The rows as the window lays them out after opening the file.
    ViewGeometry view;
    // The time scale and first day come from the file, so the printed range matches what opening
    // the file shows.
    view.timeScale = SelectTimeScale(schedule.calendarindex, schedule.customTimeScale).timeScale;
    view.resetDays(schedule.startdate);
    ChartIndex chartIndex;
    ViewScene scene(schedule, document.calendar, document.settings, view, chartIndex);
    scene.rebuildCaches();
    scene.stackRows(0);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    // Falls back to 96 when there is no primary screen.
    const double screenDpi =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    {
        // The resolution of the window's PDF printer, so both lay out the same pages.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(schedule.title);
        writer.setCreator(QStringLiteral("Kelvaro2"));
        ApplyPageLayout(writer, schedule);
        const ChartPrint::Context context{
            schedule, document.calendar, document.settings, PrintedRange{view.startdate, view.timeScale},
            today,    Clock::today()};
        const ChartPrint print(context, writer, screenDpi, false);
        // Replaced margins only raise a notice; printing continues.
        if (print.inputs().marginsReplaced)
            BatchCommands::printLine(err, kMarginsReplacedMessage);
        // Without a body area nothing could be printed, so the command stops before any painter
        // opens the writer.
        if (!print.plan().hasBody()) {
            BatchCommands::printLine(err, QStringLiteral("値が大きすぎます。"));
            return BatchCommands::kExitFailed;
        }
        QPainter painter(&writer);
        // False means the --from/--to range held no page. For example, "--from 5" on a three-page
        // chart.
        if (!print.printPages(painter, writer, options.from, options.to)) {
            painter.end();
            BatchCommands::printLine(err, QStringLiteral("印刷するページがありません。"));
            return BatchCommands::kExitFailed;
        }
    }
    // Only runs once the block above has closed. Ending the painter finishes the PDF, so `pdf` is
    // complete here.
    RepairPdfTextMap(pdf);
    QString reason;
    // The output file is replaced in one step or left untouched; `reason` carries the cause into
    // the message.
    if (!WriteFileAtomically(options.output, pdf, &reason)) {
        BatchCommands::printLine(err, BatchCommands::WriteFailureText(QStringLiteral("PDF を書き込めませんでした。"),
                                                                      options.output, reason));
        return BatchCommands::kExitFailed;
    }
    return BatchCommands::kExitOk;
}

} // namespace PrintPdf

/*
 * Runs the two batch commands of the list reports. They share one Options struct and one selection
 * of rows. Each run first hands its parse function and usage text to `BatchStart::Start`, which
 * loads the document. Then `initialRows` rebuilds the list dialog's opening filter, with the
 * command-line switches applied, and collects the rows. `runExportCsv` turns the rows into CSV
 * text, encodes it and writes the file. `runPrintList` builds the schedule-list band report,
 * paints all its pages into an in-memory PDF, repairs the text map and writes it atomically. Both
 * refuse to write anything when no row is selected.
 */
#include "app/reportbatch.h"

#include "app/batchstart.h"

#include "model/datetime.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "print/csvoutput.h"
#include "print/pdftextmap.h"
#include "print/reportrows.h"
#include "print/ui/listreports.h"
#include "print/ui/printdesk.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace ReportBatch {

namespace {

// These usage lines are what `BatchStart::Start` is given for each command.
const QString kExportCsvUsage =
    QStringLiteral("使い方: kelvaro2 --export-csv FILE.xml OUT.csv [--ini FILE] [--title|--no-title] "
                   "[--with-time] [--with-baseline] [--all] [--encoding Shift_JIS|UTF-8] [--lossy]");
const QString kPrintListUsage =
    QStringLiteral("使い方: kelvaro2 --print-list FILE.xml OUT.pdf [--ini FILE] [--landscape]");

// Shared by both parsers, so the file pair and --ini are read the same way. `what` is the
// command-specific message used when there are not exactly two files.
bool takeFiles(const BatchStart::Arguments &split, Options &options, const QString &what, QString &error)
{
    if (split.files.size() != 2) {
        error = what;
        return false;
    }
    options.file = split.files.at(0);
    options.output = split.files.at(1);
    options.ini = split.values.value(QStringLiteral("--ini"));
    return true;
}

// The rows of the list dialog's first filter: the days the file shows widened to every chart.
std::vector<TPrintRec2> initialRows(const BatchCommands::LoadedDocument &document, const Options &options,
                                    ListFilter &filter)
{
    const Schedule &schedule = document.schedule;
    // The filter opens on the days the file shows, from `startdate` to `startdate +
    // timeScaleDays() - 1`. For example, a 30-day scale gives `startdate` through `startdate +
    // 29`.
    filter =
        InitialListFilter(schedule, schedule.startdate, schedule.startdate + schedule.timeScaleDays() - 1,
                          document.settings.PrintDateFormat);
    // Only turns time on. Without --with-time, the filter keeps whatever InitialListFilter chose
    // from the settings.
    if (options.withTime)
        filter.withTime = true;
    // These three replace the filter's values outright. Without --all, completed charts are left
    // out.
    filter.withBaseline = options.withBaseline;
    filter.completed = options.completed;
    filter.titleRow = !options.noTitle;
    // `filter` is also an output: the callers pass it on to the CSV writer or the report, so the
    // columns match the rows.
    return CollectPrintRows(schedule, document.calendar, filter);
}

} // namespace

bool parseExportCsv(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    if (!BatchStart::SplitArguments(arguments, {QStringLiteral("--ini"), QStringLiteral("--encoding")},
                                    {QStringLiteral("--title"), QStringLiteral("--no-title"),
                                     QStringLiteral("--with-time"), QStringLiteral("--with-baseline"),
                                     QStringLiteral("--all"),
                                     QStringLiteral("--lossy")},
                                    split, error))
        return false;
    // --title on its own changes nothing, since `noTitle` is false by default; it only matters
    // here, where it conflicts with --no-title.
    if (split.flags.contains(QStringLiteral("--title")) &&
        split.flags.contains(QStringLiteral("--no-title"))) {
        error = QStringLiteral("--title と --no-title は一緒に指定できません。");
        return false;
    }
    // Without --encoding the default is Shift_JIS. The match is exact, so "utf-8" or "SJIS" is
    // refused.
    const QString encoding = split.values.value(QStringLiteral("--encoding"), QStringLiteral("Shift_JIS"));
    if (encoding != QLatin1String("Shift_JIS") && encoding != QLatin1String("UTF-8")) {
        error = QStringLiteral("--encoding には Shift_JIS か UTF-8 を指定して下さい。");
        return false;
    }
    options.utf8 = encoding == QLatin1String("UTF-8");
    options.noTitle = split.flags.contains(QStringLiteral("--no-title"));
    options.withTime = split.flags.contains(QStringLiteral("--with-time"));
    options.withBaseline = split.flags.contains(QStringLiteral("--with-baseline"));
    options.completed = split.flags.contains(QStringLiteral("--all"));
    options.lossy = split.flags.contains(QStringLiteral("--lossy"));
    // The flags are already stored in `options` when this runs, but the caller ignores them if the
    // file check fails.
    return takeFiles(
        split, options,
        QStringLiteral("--export-csv には読み込むファイルと書き出す CSV ファイルを指定して下さい。"), error);
}

bool parsePrintList(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    if (!BatchStart::SplitArguments(arguments, {QStringLiteral("--ini")}, {QStringLiteral("--landscape")},
                                    split, error))
        return false;
    options.landscape = split.flags.contains(QStringLiteral("--landscape"));
    return takeFiles(
        split, options,
        QStringLiteral("--print-list には読み込むファイルと書き出す PDF ファイルを指定して下さい。"), error);
}

int runExportCsv(const QStringList &arguments, FILE *err)
{
    Options options;
    BatchCommands::LoadedDocument document;
    if (const std::optional<int> exit =
            BatchStart::Start(arguments, options, &parseExportCsv, kExportCsvUsage, document, err))
        return *exit;
    ListFilter filter;
    // The CSV writer below needs the filter that `initialRows` filled in, not just the rows.
    const std::vector<TPrintRec2> rows = initialRows(document, options, filter);
    if (rows.empty()) {
        BatchCommands::printLine(err, CsvOutput::kNoRowsMessage);
        return BatchCommands::kExitFailed;
    }
    const QString text = CsvOutput::ListCsvText(rows, filter);
    bool lossy = false;
    // Encoding reports through `lossy` whether any character had to be replaced.
    const QByteArray bytes = CsvOutput::Encode(
        text, options.utf8 ? CsvOutput::Encoding::Utf8WithBom : CsvOutput::Encoding::ShiftJis, &lossy);
    // Lossy bytes are refused unless --lossy was given, so no character is lost without being
    // asked for.
    if (lossy && !options.lossy) {
        BatchCommands::printLine(
            err, QStringLiteral("Shift_JIS では書き出せない文字が含まれているため、書き出しませんでした。\n"
                                "--lossy を指定すると、該当する文字を「?」に置き換えて書き出します。\n"
                                "--encoding UTF-8 を指定すると、文字を失わずに書き出せます。"));
        return BatchCommands::kExitFailed;
    }
    QString error;
    if (!CsvOutput::WriteCsvFile(options.output, bytes, &error)) {
        BatchCommands::printLine(err, BatchCommands::WriteFailureText(CsvOutput::kWriteFailedMessage, options.output, error));
        return BatchCommands::kExitFailed;
    }
    return BatchCommands::kExitOk;
}

int runPrintList(const QStringList &arguments, FILE *err)
{
    Options options;
    BatchCommands::LoadedDocument document;
    if (const std::optional<int> exit =
            BatchStart::Start(arguments, options, &parsePrintList, kPrintListUsage, document, err))
        return *exit;
    ListFilter filter;
    // The rows are created as a shared pointer to a const vector, because `ScheduleListReport`
    // takes them in that form.
    auto rows = std::make_shared<const std::vector<TPrintRec2>>(initialRows(document, options, filter));
    if (rows->empty()) {
        BatchCommands::printLine(err, QStringLiteral("指定した条件での印刷データはありません。"));
        return BatchCommands::kExitFailed;
    }
    // Either --landscape or a settings value of 1 gives landscape; the command line can't force
    // portrait over the settings.
    const bool landscape = options.landscape || document.settings.PRep2Orientation == 1;
    const BandReport report = ScheduleListReport(rows, filter, landscape, Clock::today());

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(kScheduleListTitle);
        writer.setCreator(QStringLiteral("Kelvaro2"));
        // The report sets up the writer before the painter opens it, while the page setup can
        // still apply to the first page.
        PrepareReportDevice(report, writer);
        QPainter painter(&writer);
        // Paints every page: 1 through the count that fits the report into the body height of its
        // orientation.
        PaintBandReport(report, painter, writer, 1,
                        report.pageCount(ReportBodySize(report.orientation).height()));
    }
    // Runs after the block has closed, when ending the painter has finished the PDF in `pdf`.
    RepairPdfTextMap(pdf);
    QString reason;
    if (!WriteFileAtomically(options.output, pdf, &reason)) {
        BatchCommands::printLine(err, BatchCommands::WriteFailureText(QStringLiteral("PDF を書き込めませんでした。"),
                                                                      options.output, reason));
        return BatchCommands::kExitFailed;
    }
    return BatchCommands::kExitOk;
}

} // namespace ReportBatch

/*
 * Implements the HTML and iCalendar batch exports. Each public entry gives the shared `run` a
 * parser of its own and a lambda that turns the loaded document into file bytes. `run` lets
 * BatchStart::Start parse the arguments and load the schedule, then writes the bytes to the output
 * path. Options carries the parsed values from the parser to the lambda: HTML reads `start` and
 * `days`, iCalendar reads `file` and `allItems`.
 */
#include "app/exportbatch.h"

#include "app/batchstart.h"

#include "model/datetime.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "print/icsexport.h"
#include "print/ui/htmlexport.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <optional>

namespace ExportBatch {

namespace {

// Filled by parseHtml or parseIcs; a field that the running command does not parse stays at its
// default.
struct Options
{
    QString file;
    QString output;
    QString ini;
    std::optional<double> start;
    std::optional<int> days;
    bool allItems = false;
};

// Both commands take exactly two plain arguments, the schedule to read first and the file to write
// second. `--ini` is taken here so that both parsers share it.
bool takeFiles(const BatchStart::Arguments &split, Options &options, const char *command, const char *what,
               QString &error)
{
    if (split.files.size() != 2) {
        // The message names the command and the kind of output, for example "--export-html" and
        // "HTML".
        error = QLatin1String(command) + QStringLiteral(" には読み込むファイルと書き出す ") +
                QLatin1String(what) + QStringLiteral(" ファイルを指定して下さい。");
        return false;
    }
    options.file = split.files.at(0);
    options.output = split.files.at(1);
    options.ini = split.values.value(QStringLiteral("--ini"));
    return true;
}

bool parseHtml(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    // The value options are listed for SplitArguments; HTML has no flags. --start is checked
    // first, then --days, then the file count, and the first error is the one reported.
    if (!BatchStart::SplitArguments(
            arguments, {QStringLiteral("--start"), QStringLiteral("--days"), QStringLiteral("--ini")}, {},
            split, error) ||
        !BatchStart::TakeStartDay(split, options.start, error))
        return false;
    if (split.values.contains(QStringLiteral("--days"))) {
        bool ok = false;
        // The C locale parses the number the same way whatever the user's locale is.
        const int days = QLocale::c().toInt(split.values.value(QStringLiteral("--days")), &ok);
        // The range is inclusive, so "0", "-3" and non-numbers fail, as does anything above
        // HtmlExport::kMaxDays.
        if (!ok || days < 1 || days > HtmlExport::kMaxDays) {
            error = QStringLiteral("--days には日数を 1 から %1 までで指定して下さい。")
                        .arg(HtmlExport::kMaxDays);
            return false;
        }
        // Without --days this stays unset and the page text chooses its own length.
        options.days = days;
    }
    return takeFiles(split, options, kHtmlCommand, "HTML", error);
}

bool parseIcs(const QStringList &arguments, Options &options, QString &error)
{
    BatchStart::Arguments split;
    // --ini is the only option with a value; --all is a flag and takes none.
    if (!BatchStart::SplitArguments(arguments, {QStringLiteral("--ini")}, {QStringLiteral("--all")}, split,
                                    error))
        return false;
    options.allItems = split.flags.contains(QStringLiteral("--all"));
    return takeFiles(split, options, kIcsCommand, "iCalendar", error);
}

// Reads the command line, loads the schedule and writes what `fileOf` makes of it.
int run(const QStringList &arguments, FILE *err, bool (*parse)(const QStringList &, Options &, QString &),
        const std::function<QByteArray(const Options &, BatchCommands::LoadedDocument &)> &fileOf)
{
    // A value from Start means the command is already finished, for a wrong command line or a
    // failed load, and that value is the exit code.
    Options options;
    BatchCommands::LoadedDocument document;
    if (const std::optional<int> exit =
            BatchStart::Start(arguments, options, parse, BatchCommands::usage(), document, err))
        return *exit;
    const QString &output = options.output;
    QString reason;
    // `fileOf` builds the whole output in memory before anything is written; `reason` receives the
    // write's explanation when it fails.
    if (!WriteFileAtomically(output, fileOf(options, document), &reason)) {
        BatchCommands::printLine(
            err, BatchCommands::WriteFailureText(
                     QStringLiteral("このファイル、またはフォルダに書き込みできません。"), output, reason));
        return BatchCommands::kExitFailed;
    }
    return BatchCommands::kExitOk;
}

} // namespace

int runHtml(const QStringList &arguments, FILE *err)
{
    return run(arguments, err, &parseHtml,
               [](const Options &options, BatchCommands::LoadedDocument &document) {
                   HtmlExport::Options page;
                   page.start = options.start;
                   page.days = options.days;
                   // Today's day number comes from the clock at run time, so the page is produced
                   // as of the day it is run.
                   return HtmlExport::PageText(document.schedule, document.calendar, document.settings, page,
                                               DateTime::fromDate(Clock::today()));
               });
}

int runIcs(const QStringList &arguments, FILE *err)
{
    return run(arguments, err, &parseIcs,
               [](const Options &options, BatchCommands::LoadedDocument &document) {
                   IcsExport::Options calendar;
                   // The input path is handed to the iCalendar writer along with the schedule.
                   calendar.scheduleFile = options.file;
                   calendar.allItems = options.allItems;
                   // The stamp is the current time in UTC, taken when the export runs.
                   calendar.stamp = Clock::now().toUTC();
                   return IcsExport::CalendarText(document.schedule, document.calendar, calendar);
               });
}

} // namespace ExportBatch

#pragma once

#include "file/batchcommands.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <optional>

// The start the batch commands of this folder share: read the command line, print the reason and
// the usage when it is wrong, then the fixed formats and fonts the window has, and the settings
// and schedule as the editor loads them.
namespace BatchStart {

// A command line after the command: the file arguments in order, the options that take a value
// and the flags given.
struct Arguments
{
    QStringList files;
    QHash<QString, QString> values;
    QSet<QString> flags;
};

// Splits `arguments` (arguments[0] the program, arguments[1] the command). False, with the
// reason in `error`, for an option neither list names or a value option without its value.
bool SplitArguments(const QStringList &arguments, const QStringList &valueOptions,
                    const QStringList &flagOptions, Arguments &out, QString &error);

// Runs `parse` over the command line and loads the schedule it names (`options.file`, with the
// settings of `options.ini`). Nothing when the command may go on; otherwise the exit code: 2 after
// the reason and `usage` for a wrong command line, 1 when the load failed.
template <class Options>
std::optional<int> Start(const QStringList &arguments, Options &options,
                         bool (*parse)(const QStringList &, Options &, QString &), const QString &usage,
                         BatchCommands::LoadedDocument &document, FILE *err);

// The first day of "--start yyyy/mm/dd" when it is given. False, with the reason in `error`, for
// a value that is no date the view can show.
bool TakeStartDay(const Arguments &split, std::optional<double> &start, QString &error);

// The fixed number and date formats and the CJK font substitutes the window uses.
void UseWindowFormatsAndFonts();

// Shared by every Start: usage on a wrong line, formats and fonts, the load.
std::optional<int> StartParsed(bool parsed, const QString &error, const QString &usage, const QString &ini,
                               const QString &file, BatchCommands::LoadedDocument &document, FILE *err);

template <class Options>
std::optional<int> Start(const QStringList &arguments, Options &options,
                         bool (*parse)(const QStringList &, Options &, QString &), const QString &usage,
                         BatchCommands::LoadedDocument &document, FILE *err)
{
    QString error;
    const bool parsed = parse(arguments, options, error);
    return StartParsed(parsed, error, usage, options.ini, options.file, document, err);
}

} // namespace BatchStart

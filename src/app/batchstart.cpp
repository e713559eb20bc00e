/*
 * Runs the start-up shared by the batch commands. SplitArguments sorts what follows the command
 * into files, value options and flags, and TakeStartDay reads an optional first day from them.
 * StartParsed then either prints the reason and the usage, or sets the window's formats and fonts
 * and loads the document.
 */
#include "app/batchstart.h"

#include "model/datetime.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"

#include <QGuiApplication>
#include <QLocale>

#include <cmath>

namespace BatchStart {

bool SplitArguments(const QStringList &arguments, const QStringList &valueOptions,
                    const QStringList &flagOptions, Arguments &out, QString &error)
{
    // Starts at 2, past the program and the command. Any argument without a leading "--" is a
    // file, kept in order.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1String("--"))) {
            out.files << argument;
        } else if (flagOptions.contains(argument)) {
            out.flags.insert(argument);
        } else if (!valueOptions.contains(argument)) {
            error = argument + QStringLiteral(" は使えないオプションです。");
            return false;
        } else if (i + 1 >= arguments.size()) {
            error = argument + QStringLiteral(" の値がありません。");
            return false;
        } else {
            // The value is taken with ++i, so it is never read as a file. For ["p", "c",
            // "--start", "v", "f"], values holds "--start" → "v" and files holds ["f"]. A repeated
            // option keeps its last value.
            out.values.insert(argument, arguments.at(++i));
        }
    }
    return true;
}

bool TakeStartDay(const Arguments &split, std::optional<double> &start, QString &error)
{
    const QString option = QStringLiteral("--start");
    if (!split.values.contains(option))
        return true;
    double day = 0;
    if (!DateTime::parse(split.values.value(option), &day) || day < kFirstViewDay || day > kLastViewDay) {
        error = QStringLiteral("--start には日付を yyyy/mm/dd で指定して下さい。");
        return false;
    }
    // Whole day only: any time of day is dropped.
    start = std::trunc(day);
    return true;
}

void UseWindowFormatsAndFonts()
{
    // The C locale gives the fixed formats. A plain QCoreApplication cannot paint, so it gets no
    // font substitutes.
    QLocale::setDefault(QLocale::c());
    // Only the commands that paint have fonts to set up.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        InstallFontSubstitutions();
}

std::optional<int> StartParsed(bool parsed, const QString &error, const QString &usage, const QString &ini,
                               const QString &file, BatchCommands::LoadedDocument &document, FILE *err)
{
    if (!parsed) {
        BatchCommands::printLine(err, error);
        BatchCommands::printLine(err, usage);
        return BatchCommands::kExitUsage;
    }
    UseWindowFormatsAndFonts();
    if (!BatchCommands::LoadDocument(document, ini, file, err))
        return BatchCommands::kExitFailed;
    return std::nullopt;
}

} // namespace BatchStart

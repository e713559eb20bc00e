#pragma once

#include <QStringList>

#include <cstdio>

// The batch command that prints the chart of a schedule into a PDF file, without a display:
//
//   kelvaro2 --print-pdf FILE.xml OUT.pdf [--ini FILE] [--from N --to M]
//
// The pages are those the print command gives: the file's page settings (paper, orientation,
// margins, header and footer), the first day and time scale stored in the file, the items marked
// for printing. --from and --to choose pages (from 1). Exit 0, 1 when the load, the page
// settings or the write failed, 2 for a wrong command line.
namespace PrintPdf {

constexpr const char *kCommand = "--print-pdf";

struct Options
{
    QString file;
    QString output;
    QString ini;
    int from = 1;
    int to = 999;
};

// False, with the reason in `error`, when the arguments (after the command) are not of the form.
bool parse(const QStringList &arguments, Options &options, QString &error);

// Runs the command (`arguments` as the program got them). Needs a QGuiApplication; the program
// entry creates it on the offscreen platform.
int run(const QStringList &arguments, FILE *err);

} // namespace PrintPdf

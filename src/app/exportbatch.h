#pragma once

#include <QStringList>

#include <cstdio>

// The batch commands that share a schedule with people who do not have the program:
//
//   kelvaro2 --export-html FILE.xml OUT.html [--start yyyy/mm/dd] [--days N] [--ini FILE]
//       Writes the schedule as one self-contained HTML page (print/ui/htmlexport.h): from the
//       file's first day, or --start, for N days, or up to the end of the last chart. Needs the
//       painting library; the program entry runs it on the offscreen platform.
//   kelvaro2 --export-ics FILE.xml OUT.ics [--all] [--ini FILE]
//       Writes the charts of the items marked for printing (every item with --all) and the
//       events of the schedule as an iCalendar file (print/icsexport.h). Needs no GUI library.
//
// Exit 0, 1 when the load or the write failed, 2 for a wrong command line.
namespace ExportBatch {

constexpr const char *kHtmlCommand = "--export-html";
constexpr const char *kIcsCommand = "--export-ics";

int runHtml(const QStringList &arguments, FILE *err);
int runIcs(const QStringList &arguments, FILE *err);

} // namespace ExportBatch

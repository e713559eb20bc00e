#pragma once

#include <QStringList>

#include <cstdio>

// The batch commands of the list reports, without a display:
//
//   kelvaro2 --export-csv FILE.xml OUT.csv [--ini FILE] [--title|--no-title] [--with-time] [--all]
//            [--encoding Shift_JIS|UTF-8] [--lossy]
//       Writes the list CSV as "CSV出力" of the list dialog writes it with the filter the dialog
//       opens with (every chart's days, every item marked for printing, every group). --no-title
//       leaves out the title row, --with-time writes dates with the time ("日付＋時間"; default:
//       the settings' choice), --all takes completed charts too. Shift_JIS is the default; a text
//       Shift_JIS lacks refuses the write unless --lossy ("?" for it) or --encoding UTF-8 (with a
//       byte-order mark) is given. Needs no GUI library at all.
//   kelvaro2 --print-list FILE.xml OUT.pdf [--ini FILE] [--landscape]
//       Prints the schedule list "スケジュール一覧表" of the same rows into a PDF file, in the
//       orientation of the settings unless --landscape is given. Runs on the offscreen platform.
//
// Exit 0, 1 when the load or the write failed or nothing was selected, 2 for a wrong command line.
namespace ReportBatch {

constexpr const char *kExportCsvCommand = "--export-csv";
constexpr const char *kPrintListCommand = "--print-list";

struct Options
{
    QString file;
    QString output;
    QString ini;
    bool noTitle = false;
    bool withTime = false;
    bool withBaseline = false; // --with-baseline
    bool completed = false;
    bool utf8 = false;
    bool lossy = false;
    bool landscape = false;
};

bool parseExportCsv(const QStringList &arguments, Options &options, QString &error);
bool parsePrintList(const QStringList &arguments, Options &options, QString &error);

int runExportCsv(const QStringList &arguments, FILE *err);
// Needs a QGuiApplication; the program entry creates it on the offscreen platform.
int runPrintList(const QStringList &arguments, FILE *err);

} // namespace ReportBatch

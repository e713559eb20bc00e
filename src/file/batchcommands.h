#pragma once

#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QJsonObject>
#include <QStringList>

#include <cstdio>

// Commands run from the command line without a window (no display needed):
//
//   kelvaro2 --dump FILE.xml [--ini FILE]
//       Loads the file as the editor does and prints the whole schedule as JSON on standard
//       output. Messages the load would show go to standard error. Exit 0, or 1 when the load
//       failed.
//   kelvaro2 --convert IN.xml OUT.xml [--encoding Shift_JIS|UTF-8] [--ini FILE] [--lossy]
//       Loads IN and saves it as OUT, in the encoding of the settings unless --encoding names
//       one. A Shift_JIS save that would replace characters by "?" is refused (exit 1) unless
//       --lossy is given. Exit 0, or 1 when the load or the save failed.
//   kelvaro2 --export-png FILE.xml OUT.png [--size WxH] [--start yyyy/mm/dd] [--scale DAYS] [--ini FILE]
//       Paints the view of the file as the window shows it into a PNG image (app/exportpng.h; it
//       needs the painting library, so the program entry runs it, on the offscreen platform).
//
//   kelvaro2 --help
//       Prints the usage of every batch command (those of app/ included) on standard output.
//
// The settings come from the settings file the editor uses, or from --ini FILE. A wrong command
// line prints the usage and exits with 2.
namespace BatchCommands {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// True when the command line asks for a batch command: its first argument starts with "--".
bool isBatchCommand(const QStringList &arguments);

// The usage text of every batch command, the ones the program entry runs itself included.
QString usage();

// Prints `text` and a line break, as UTF-8.
void printLine(FILE *stream, const QString &text);

// A failed write as the batch commands tell it: the design's `message`, then on a line of its own
// the file and the system's `reason`.
QString WriteFailureText(const QString &message, const QString &fileName, const QString &reason);

// The document as the editor has it after opening a file: settings, working calendar, records.
struct LoadedDocument
{
    QString programFolder;
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    ScheduleReadResult result;

    LoadedDocument();
};

// Reads the settings (from `iniOption`, or the editor's settings file when it is empty) with the
// working calendar, then the schedule `fileName`. Messages of the load go to `err`. False when
// the schedule could not be loaded or the file is damaged (ScheduleReader::damageText names it).
bool LoadDocument(LoadedDocument &document, const QString &iniOption, const QString &fileName, FILE *err);

// Saves a loaded document as `fileName`, in `encoding` (empty: the settings' encoding). A
// Shift_JIS save that would replace characters by "?" is refused unless `lossy`. Returns the exit
// code, the messages printed to `err`.
int SaveDocument(LoadedDocument &document, const QString &fileName, const QString &encoding, bool lossy, FILE *err);

// Runs the batch command of `arguments` (arguments[0] is the program) and returns the exit code.
int run(const QStringList &arguments, FILE *out, FILE *err);

// The whole schedule as JSON: header values, group slots, visible and hidden items with their
// lines, cells, charts and events, memos, and the working hours. Keys are the record field
// names; date-times are objects {"text": "yyyy/mm/dd hh:nn:ss", "day": day number}; positions and
// other numbers are numbers; flags are 0 or 1.
QJsonObject DumpSchedule(const Schedule &schedule, const WorkingCalendar &calendar);

} // namespace BatchCommands

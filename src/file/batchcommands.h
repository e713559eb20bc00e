#pragma once

#include <QJsonObject>
#include <QStringList>

#include <cstdio>

class Schedule;
class WorkingCalendar;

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
//
// The settings come from the settings file the editor uses, or from --ini FILE. A wrong command
// line prints the usage and exits with 2.
namespace BatchCommands {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// True when the command line asks for a batch command: its first argument starts with "--".
bool isBatchCommand(const QStringList &arguments);

// Runs the batch command of `arguments` (arguments[0] is the program) and returns the exit code.
int run(const QStringList &arguments, FILE *out, FILE *err);

// The whole schedule as JSON: header values, group slots, visible and hidden items with their
// lines, cells, charts and events, memos, and the working hours. Keys are the record field
// names; date-times are objects {"text": "yyyy/mm/dd hh:nn:ss", "day": day number}; positions and
// other numbers are numbers; flags are 0 or 1.
QJsonObject DumpSchedule(const Schedule &schedule, const WorkingCalendar &calendar);

} // namespace BatchCommands

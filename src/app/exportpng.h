#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

#include <cstdio>
#include <optional>

class Schedule;
class WorkingCalendar;
struct Settings;

// The batch command that paints the view of a schedule into a PNG image:
//
//   kelvaro2 --export-png FILE.xml OUT.png [--size WxH] [--start yyyy/mm/dd] [--scale DAYS] [--ini FILE]
//
// The image shows what the window shows for that schedule: the item panel with the column titles
// on the left, the date header above the chart area, the chart area with its memo labels and the
// load graph below it. Without --start the first day is the file's, without --scale the time scale
// is the file's button. Exit 0, 1 when the load or the write failed, 2 for a wrong command line.
namespace ExportPng {

constexpr const char *kCommand = "--export-png";
constexpr QSize kDefaultSize{1280, 800};

struct Options
{
    QString file;
    QString output;
    QString ini;
    QSize size = kDefaultSize;
    std::optional<double> start; // day number
    std::optional<int> scale;    // days across the chart area
};

// False, with the reason in `error`, when the arguments (after the command) are not of the form.
bool parse(const QStringList &arguments, Options &options, QString &error);

// The view of `schedule` as an image of `options.size`. Lays out the schedule's items.
QImage render(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
              const Options &options, double today);

// Runs the command (`arguments` as the program got them, arguments[1] being the command). Needs a
// QGuiApplication; the program entry creates it on the offscreen platform.
int run(const QStringList &arguments, FILE *err);

} // namespace ExportPng

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Schedule;
class WorkingCalendar;

// The schedule as an iCalendar file for the calendars of people without the program: one event per
// chart (item and chart text as the summary, planned start and end, remarks as the description)
// and one all-day event per event of the schedule. A chart that starts at the start of the working
// day and ends at its end is an all-day event over its days; other charts keep their clock times
// (floating local time). UIDs are built from the chart's id and the schedule file, so a second
// export of the same file updates the events a calendar holds instead of adding them again.
// Lines end in CR LF and are folded at 75 octets without splitting a UTF-8 sequence.
namespace IcsExport {

struct Options
{
    QString scheduleFile;  // the file the UIDs are tied to
    bool allItems = false; // false: only the items marked for printing
    QDateTime stamp;       // DTSTAMP of every event: when the file was written, in UTC
};

// The whole calendar file, as UTF-8 bytes.
QByteArray CalendarText(const Schedule &schedule, const WorkingCalendar &calendar, const Options &options);

// A TEXT value with "\", ";", "," and line breaks escaped.
QString EscapeText(const QString &text);
// One content line folded into lines of at most 75 octets, each continuation starting with a
// space, every line ending in CR LF.
QByteArray FoldLine(const QString &line);

// The UID of chart `idno` of the schedule `scheduleFile`.
QString ChartUid(int idno, const QString &scheduleFile);

inline const QString kIcsFilter = QStringLiteral("iCalendarファイル (*.ics)");
inline const QString kIcsSuffix = QStringLiteral("ics");

} // namespace IcsExport

#pragma once

#include "model/calendar.h"
#include "model/datetime.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>

// What must hold of the holidays read from any calendar file ("Date.ini"), whatever its bytes.
// Shared by the corpus replay test and the calendar fuzz target.
namespace CalendarConsistency {

// Writes `bytes` as the calendar file of `scratchFolder`, loads it and returns the first rule
// broken, in words; empty when all hold:
// - the load reports holidays exactly when it kept some;
// - every holiday is a whole day of the years 1 to 9999 (or day 0, which a line can name only
//   after another date), unlike the one before it, and counts as a holiday;
// - the saved list loads back unchanged, apart from day 0, which is never saved (so that a
//   holiday on both sides of it is then one holiday).
inline QString problemReading(QByteArrayView bytes, const QString &scratchFolder)
{
    const QDir scratch(scratchFolder);
    WorkingCalendar calendar;
    calendar.dateIniDir = scratchFolder + QLatin1Char('/');
    {
        QFile file(calendar.calendarFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            return QStringLiteral("scratch file not written");
    }
    const bool loaded = calendar.LoadCalendarFile();
    const QList<double> days = calendar.holidayList();
    if (loaded == days.isEmpty())
        return QStringLiteral("load reported %1 with %2 holidays").arg(loaded).arg(days.size());

    const double first = DateTime::fromDate(QDate(1, 1, 1));
    const double last = DateTime::fromDate(QDate(9999, 12, 31));
    double previous = 0;
    for (double day : days) {
        if (day == 0 && previous == 0)
            return QStringLiteral("day 0 read as the first holiday");
        if (day != 0 && (day != std::trunc(day) || day < first || day > last))
            return QStringLiteral("holiday %1 is no day").arg(day, 0, 'f', 6);
        if (day == previous)
            return QStringLiteral("holiday %1 twice in a row").arg(DateTime::formatDate(day));
        if (!calendar.isListedHoliday(day) || !calendar.IsHoliday(day))
            return QStringLiteral("holiday %1 does not count").arg(DateTime::formatDate(day));
        previous = day;
    }

    QList<double> saved;
    for (double day : days) {
        if (day != 0 && (saved.isEmpty() || saved.last() != day))
            saved.append(day);
    }
    if (!saved.isEmpty()) {
        calendar.dateIniDir = scratch.filePath(QStringLiteral("saved")) + QLatin1Char('/');
        QDir().mkpath(calendar.dateIniDir);
        if (!calendar.SaveCalendarFile())
            return QStringLiteral("the holidays could not be saved");
        WorkingCalendar reread;
        reread.dateIniDir = calendar.dateIniDir;
        if (!reread.LoadCalendarFile() || reread.holidayList() != saved)
            return QStringLiteral("the saved holidays do not load back");
    }
    return QString();
}

} // namespace CalendarConsistency

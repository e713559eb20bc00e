#include "calendar.h"

#include "datetime.h"
#include "japaneseholidays.h"
#include "records.h"

#include "platform/atomicfile.h"
#include "platform/inputfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kMsPerHour = 3600000;
constexpr qint64 kMsPerMinute = 60000;
constexpr qint64 kMsPerDay = 86400000;

// Clock time of a day number in milliseconds, rounded to the millisecond like a time decoder. As
// in DateTime::toDate() time runs forward before day 0 too: the clock is what lies above the day.
qint64 clockMilliseconds(long double value)
{
    const long double fraction = value - std::floor(value);
    return qint64(std::llround(fraction * kMsPerDay));
}

int hoursPerDayFor(int startHour, int endHour)
{
    return startHour == endHour ? 9 : endHour - startHour;
}

} // namespace

void WorkingCalendar::setWorkingHours(int startHour, int endHour)
{
    // Values come from files; keep them on the clock so the arithmetic stays within a day.
    m_startHour = std::clamp(startHour, 0, 24);
    m_endHour = std::clamp(endHour, 0, 24);
    m_hoursPerDay = hoursPerDayFor(m_startHour, m_endHour);
}

void WorkingCalendar::setHolidayList(const QList<double> &days)
{
    m_holidayList = days;
    m_holidayDays.clear();
    for (double day : days) {
        // Only whole-day entries can equal a date exactly.
        if (day == std::trunc(day) && std::fabs(day) < 1e9)
            m_holidayDays.insert(int(day));
    }
}

bool WorkingCalendar::isListedHoliday(double date) const
{
    return date == std::trunc(date) && std::fabs(date) < 1e9 && m_holidayDays.contains(int(date));
}

int WorkingCalendar::weekdayOf(double date)
{
    // Day 0 (1899-12-30) was a Saturday.
    const qint64 day = qint64(std::floor(date));
    return int(((day + 6) % 7 + 7) % 7);
}

double WorkingCalendar::EncodeClockTime(int hour, int minute, int second, int millisecond)
{
    const int wholeDays = hour / 24;
    const qint64 ms =
        qint64(hour % 24) * kMsPerHour + qint64(minute) * kMsPerMinute + qint64(second) * 1000 + millisecond;
    return wholeDays + double(ms) / double(kMsPerDay);
}

long double WorkingCalendar::PositionOf(double dateTime) const
{
    if (dateTime == 0)
        return 0;
    const long double day = std::floor(dateTime);
    qint64 clock = clockMilliseconds(dateTime);
    // 23:59 (any seconds) stands for the end of the day.
    if (clock >= 23 * kMsPerHour + 59 * kMsPerMinute)
        clock = 24 * kMsPerHour;
    if (clock >= m_endHour * kMsPerHour)
        return day + 1;
    const qint64 elapsed = clock - m_startHour * kMsPerHour;
    // A time before the working day starts belongs to the start of that day.
    if (elapsed <= 0)
        return day;
    return day + (long double)elapsed / kMsPerDay * 24 / m_hoursPerDay;
}

double WorkingCalendar::DateOf(long double position, bool asEnd) const
{
    const long double day = std::floor(position);
    const long double fraction = position - day;
    const qint64 fractionMs = clockMilliseconds(fraction);
    if (asEnd && fractionMs < 1000) {
        // A whole-day end is the end of the previous working day.
        const double previous = double(day) - 1;
        if (m_endHour == 24)
            return previous + EncodeClockTime(23, 59, 59, 99);
        return previous + EncodeClockTime(m_endHour, 0, 0, 0);
    }
    const qint64 working = std::llround(fraction * m_hoursPerDay / 24 * kMsPerDay);
    const qint64 hours = working / kMsPerHour;
    const qint64 minutes = working / kMsPerMinute % 60;
    const qint64 seconds = working / 1000 % 60;
    const qint64 ms = working % 1000;
    return double(day) + EncodeClockTime(int(m_startHour + hours), int(minutes), int(seconds), int(ms));
}

WorkingSplit WorkingCalendar::SplitWorkingLength(long double length) const
{
    WorkingSplit split;
    const long double days = std::trunc(length);
    split.days = int(days);
    const long double fraction = std::fabs(length - days);
    const qint64 working = std::llround(fraction * m_hoursPerDay / 24 * kMsPerDay);
    split.hours = int(working / kMsPerHour);
    split.minutes = int(working / kMsPerMinute % 60);
    return split;
}

bool WorkingCalendar::IsHoliday(double date) const
{
    return weekdayHolidays[weekdayOf(date)] || isListedHoliday(date);
}

long double WorkingCalendar::WorkingLength(const TChart &chart) const
{
    const long double startPosition = chart.startposition;
    const long double endPosition = chart.endposition;
    const long double startDay = std::floor(startPosition);
    const long double endDay = std::floor(endPosition);

    // Only days between the start and end position days can change the length; walking the
    // calendar span outside them would find nothing to subtract.
    const double firstDay = std::max(std::floor(chart.startdate), double(std::min(startDay, endDay)));
    const double lastDay = std::min(std::floor(chart.enddate), double(std::max(startDay, endDay)));

    long double length = chart.nissuu;
    // Returns true when the walk ends (the chart's end day was reached).
    const auto walk = [&](double from, double to) {
        for (double day = from; day <= to; ++day) {
            if (!IsHoliday(day))
                continue;
            // A whole holiday inside the chart.
            if (CompareDateValues(startPosition, day) == 1 && CompareDateValues(endDay, day) == 2)
                length -= 1;
            // The chart starts on the holiday: the rest of that day does not count.
            if (CompareDateValues(startDay, day) == 0)
                length -= (startDay + 1) - startPosition;
            // The chart ends on the holiday: the used part of that day does not count.
            if (CompareDateValues(endDay, day) == 0) {
                length -= endPosition - endDay;
                return true;
            }
        }
        return false;
    };

    // Days from the second after the start day to the one before the end day are whole days inside
    // the chart: a long chart counts their holidays at once instead of day by day.
    const double innerFirst = std::max(firstDay, double(startDay) + 2);
    const double innerLast = std::min(lastDay, double(endDay) - 1);
    constexpr double kLongSpan = 64;
    if (innerLast - innerFirst < kLongSpan) {
        walk(firstDay, lastDay);
    } else if (!walk(firstDay, innerFirst - 1)) {
        length -= holidayCount(innerFirst, innerLast);
        walk(innerLast + 1, lastDay);
    }
    return CompareDateValues(0, length) == 2 ? 0 : length;
}

long double WorkingCalendar::holidayCount(double firstDay, double lastDay) const
{
    const qint64 first = qint64(firstDay);
    const qint64 days = qint64(lastDay) - first + 1;
    if (days <= 0)
        return 0;
    const int firstWeekday = weekdayOf(firstDay);
    long double count = 0;
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (!weekdayHolidays[weekday])
            continue;
        // Days of this weekday in the span: one per full week, plus one in the part-week at the end.
        const int offset = (weekday - firstWeekday + 7) % 7;
        count += days / 7 + (offset < days % 7 ? 1 : 0);
    }
    for (const int day : m_holidayDays) {
        if (day >= first && day <= qint64(lastDay) && !weekdayHolidays[weekdayOf(day)])
            ++count;
    }
    return count;
}

int WorkingCalendar::CompareDateValues(long double a, long double b)
{
    if (std::fabs(b - a) < 0.00001L)
        return 0;
    return a >= b ? 2 : 1;
}

int WorkingCalendar::IsoWeekNumber(double date)
{
    const QDate calendarDate = DateTime::toDate(date);
    const int year = calendarDate.year();
    const double newYear = DateTime::fromDate(QDate(year, 1, 1));
    // Offset by the weekday of 1 January, Sunday first.
    static constexpr int kOffset[7] = {6, 7, 8, 9, 10, 4, 5};
    const int week = int((kOffset[weekdayOf(newYear)] + (std::floor(date) - newYear)) / 7);
    if (week == 0)
        return IsoWeekNumber(DateTime::fromDate(QDate(year - 1, 12, 31)));
    if (week == 53) {
        const int lastWeekday = weekdayOf(DateTime::fromDate(QDate(year, 12, 31)));
        if (lastWeekday <= 3) // Sunday to Wednesday: the days belong to week 1 of the next year
            return 1;
    }
    return week;
}

bool WorkingCalendar::LoadCalendarFile(QString *problem)
{
    QString reason;
    std::optional<QByteArray> read = InputFile::read(calendarFilePath(), InputFile::Kind::Holidays, &reason);
    if (!read) {
        if (problem && QFileInfo::exists(calendarFilePath()))
            *problem = reason;
        return false;
    }
    QByteArray bytes = std::move(*read);
    if (bytes.startsWith("\xEF\xBB\xBF")) // a byte-order mark left by an editor
        bytes.remove(0, 3);
    // Dates are plain ASCII digits and slashes.
    const QString text = QString::fromLatin1(bytes);
    QList<double> days;
    double last = 0;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        double day = 0;
        // A line that is not a plain date is skipped; the rest of the file still counts.
        if (!DateTime::parse(line, &day) || day != std::trunc(day))
            continue;
        if (day == last)
            continue;
        days.append(day);
        last = day;
    }
    setHolidayList(days);
    return !m_holidayList.isEmpty();
}

bool WorkingCalendar::SaveCalendarFile() const
{
    QByteArray bytes;
    for (double day : m_holidayList) {
        if (day == 0)
            continue;
        bytes += DateTime::formatDate(day).toLatin1();
        bytes += "\r\n";
    }
    return WriteFileAtomically(calendarFilePath(), bytes);
}

namespace {

QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

bool LocateCalendarAtStartup(WorkingCalendar &calendar, const QString &dateIniDir, const QString &dataFolder,
                             const QString &programFilesFolder, QString *problem)
{
    calendar.dateIniDir = withSeparator(dateIniDir);
    calendar.setHolidayList({});
    QString refusal;
    calendar.LoadCalendarFile(&refusal);
    if (problem)
        *problem = refusal;
    if (!refusal.isEmpty())
        return false;

#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif
    // A calendar under the program-files folder cannot be written on newer systems: it moves to
    // the user's data folder and takes the holidays just read with it.
    if (programFilesFolder.isEmpty() || !calendar.dateIniDir.contains(programFilesFolder, kPathCase))
        return false;
    calendar.dateIniDir = withSeparator(dataFolder);
    calendar.SaveCalendarFile();
    return true;
}

bool ChangeCalendarFolder(WorkingCalendar &calendar, const QString &newFolder)
{
    calendar.dateIniDir = withSeparator(newFolder);
    QString problem;
    if (calendar.LoadCalendarFile(&problem))
        return true;
    // Never replace a calendar file that exists but could not be read.
    if (!problem.isEmpty())
        return false;
    return calendar.SaveCalendarFile();
}

int AddNationalHolidays(WorkingCalendar &calendar, int firstYear, int lastYear)
{
    QList<double> holidays = calendar.holidayList();
    const qsizetype before = holidays.size();
    for (const QDate &day : JapaneseHolidays::ofYears(std::min(firstYear, lastYear), std::max(firstYear, lastYear))) {
        const double date = DateTime::fromDate(day);
        if (!calendar.isListedHoliday(date))
            holidays.append(date);
    }
    std::sort(holidays.begin(), holidays.end());
    calendar.setHolidayList(holidays);
    return int(holidays.size() - before);
}

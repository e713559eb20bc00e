#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cmath>

// Date-times are day numbers counted from 1899-12-30: the whole part is the day, the fraction the
// time of day. These helpers convert them to and from Qt's types and the fixed text formats
// "yyyy/mm/dd" and "hh:nn:ss".
namespace DateTime {

// 1899-12-30 as a Julian day.
constexpr qint64 kEpochJulianDay = 2415019;

inline double fromDate(const QDate &date)
{
    return double(date.toJulianDay() - kEpochJulianDay);
}

// Whole day of a day number. Time runs forward through day numbers before day 0 as after it: the
// day is the one at or below the number and the time of day what lies above it, so -0.75 is
// 1899/12/29 06:00 and text read back gives the same number.
inline QDate toDate(double dayNumber)
{
    return QDate::fromJulianDay(qint64(std::floor(dayNumber)) + kEpochJulianDay);
}

// The time of day of a day number (above the day, as toDate() counts it) in milliseconds since
// midnight (0 .. 86'399'999), rounded to the millisecond.
int millisecondsOfDay(double dayNumber);

// The day number cut to its minute, as the form "yyyy/mm/dd hh:nn" keeps it: the number that
// text reads back as.
double wholeMinute(double dayNumber);

double fromDateTime(const QDateTime &moment);
QDateTime toDateTime(double dayNumber);

// Fixed formats, independent of the user's locale.
QString formatDate(double dayNumber);         // "yyyy/mm/dd"
QString formatDateTime(double dayNumber);     // "yyyy/mm/dd hh:nn"
QString formatDateTimeSecs(double dayNumber); // "yyyy/mm/dd hh:nn:ss"
QString formatTime(double dayNumber);         // "hh:nn:ss"

// Parses "yyyy/mm/dd" with optional " hh:nn" or " hh:nn:ss" (one- or two-digit parts accepted).
// Returns false when the text is not such a date-time.
bool parse(QStringView text, double *dayNumber);

} // namespace DateTime

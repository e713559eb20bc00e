/*
 * Converts day numbers to and from Qt dates and times and the fixed text formats. Formatting
 * writes digits into a small stack buffer and turns it into a QString. Parsing takes digit groups
 * and separators off the front of a shrinking view, so text from formatDateTime reads back as the
 * same whole-minute number.
 */
#include "datetime.h"

#include <algorithm>
#include <cmath>

namespace DateTime {

int millisecondsOfDay(double dayNumber)
{
    const double fraction = dayNumber - std::floor(dayNumber);
    int ms = int(std::llround(fraction * 86400000.0));
    // Rounding can reach a full day, and it is held at the last millisecond: a fraction of
    // 0.9999999999 gives 86400000 ms, which would show as the next day's midnight while toDate
    // still gives the old day.
    return ms >= 86400000 ? 86399999 : ms;
}

double wholeMinute(double dayNumber)
{
    // Integer division drops the seconds: 0.5104 days is 44098560 ms, which is 734 minutes, so the
    // result is the day plus 12:14.
    const int minutes = millisecondsOfDay(dayNumber) / 60000;
    // The same sum parse() makes of the text.
    return fromDate(toDate(dayNumber)) + (minutes * 60) / 86400.0;
}

double fromDateTime(const QDateTime &moment)
{
    const QTime time = moment.time();
    return fromDate(moment.date()) + time.msecsSinceStartOfDay() / 86400000.0;
}

QDateTime toDateTime(double dayNumber)
{
    return QDateTime(toDate(dayNumber), QTime::fromMSecsSinceStartOfDay(millisecondsOfDay(dayNumber)));
}

namespace {

// Formatting writes into a small buffer: these run for every date of every chart on a save.
void putDigits(char *&out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}

char *putDate(char *out, double dayNumber)
{
    const QDate date = toDate(dayNumber);
    // Years outside 0..9999 are clamped, so the year always takes exactly four characters and
    // stays within the buffer.
    putDigits(out, std::clamp(date.year(), 0, 9999), 4);
    *out++ = '/';
    putDigits(out, date.month(), 2);
    *out++ = '/';
    putDigits(out, date.day(), 2);
    return out;
}

char *putTime(char *out, double dayNumber, bool seconds)
{
    const int ms = millisecondsOfDay(dayNumber);
    putDigits(out, ms / 3600000, 2);
    *out++ = ':';
    putDigits(out, ms / 60000 % 60, 2);
    if (seconds) {
        *out++ = ':';
        putDigits(out, ms / 1000 % 60, 2);
    }
    return out;
}

QString latin1(const char *begin, const char *end)
{
    return QString::fromLatin1(begin, end - begin);
}

} // namespace

QString formatDate(double dayNumber)
{
    char buffer[16];
    return latin1(buffer, putDate(buffer, dayNumber));
}

QString formatDateTime(double dayNumber)
{
    // Ten date characters, a space and up to eight time characters fit in 24.
    char buffer[24];
    char *out = putDate(buffer, dayNumber);
    *out++ = ' ';
    return latin1(buffer, putTime(out, dayNumber, false));
}

QString formatTime(double dayNumber)
{
    char buffer[16];
    return latin1(buffer, putTime(buffer, dayNumber, true));
}

QString formatDateTimeSecs(double dayNumber)
{
    char buffer[24];
    char *out = putDate(buffer, dayNumber);
    *out++ = ' ';
    return latin1(buffer, putTime(out, dayNumber, true));
}

static bool takeNumber(QStringView &rest, int maxDigits, int *value)
{
    int digits = 0;
    int result = 0;
    // At most maxDigits digits are taken: "20241/1/1" yields year 2024, and then the check for '/'
    // fails on the leftover '1'.
    while (digits < rest.size() && digits < maxDigits) {
        // Any decimal digit counts (full-width ones too); ASCII ones, nearly all, are told apart
        // without the character tables.
        const QChar c = rest[digits];
        int value = -1;
        if (c.unicode() < 0x80)
            value = c.unicode() >= u'0' && c.unicode() <= u'9' ? c.unicode() - u'0' : -1;
        else if (c.isDigit())
            value = c.digitValue();
        if (value < 0)
            break;
        result = result * 10 + value;
        ++digits;
    }
    if (digits == 0)
        return false;
    rest = rest.mid(digits);
    *value = result;
    return true;
}

static bool takeChar(QStringView &rest, QChar c)
{
    if (rest.isEmpty() || rest[0] != c)
        return false;
    rest = rest.mid(1);
    return true;
}

bool parse(QStringView text, double *dayNumber)
{
    QStringView rest = text.trimmed();
    int year = 0, month = 0, day = 0;
    // Month and day may have one or two digits; values out of range such as 2023/2/30 are rejected
    // by QDate below.
    if (!takeNumber(rest, 4, &year) || !takeChar(rest, QLatin1Char('/')) || !takeNumber(rest, 2, &month)
        || !takeChar(rest, QLatin1Char('/')) || !takeNumber(rest, 2, &day))
        return false;
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    int hour = 0, minute = 0, second = 0;
    rest = rest.trimmed();
    if (!rest.isEmpty()) {
        if (!takeNumber(rest, 2, &hour) || !takeChar(rest, QLatin1Char(':')) || !takeNumber(rest, 2, &minute))
            return false;
        // Seconds are optional, but a second colon with no digits after it fails.
        if (takeChar(rest, QLatin1Char(':')) && !takeNumber(rest, 2, &second))
            return false;
        // Anything left after the time, or a field past its range such as 24:00, rejects the whole
        // text.
        if (!rest.trimmed().isEmpty() || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    *dayNumber = fromDate(date) + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

} // namespace DateTime

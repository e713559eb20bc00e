#include "datetime.h"

#include <cmath>

namespace DateTime {

int millisecondsOfDay(double dayNumber)
{
    double fraction = std::fabs(dayNumber - std::trunc(dayNumber));
    int ms = int(std::llround(fraction * 86400000.0));
    return ms >= 86400000 ? 86399999 : ms;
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

static QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString formatDate(double dayNumber)
{
    const QDate date = toDate(dayNumber);
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('/')
           + twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day());
}

QString formatDateTime(double dayNumber)
{
    const int ms = millisecondsOfDay(dayNumber);
    return formatDate(dayNumber) + QLatin1Char(' ') + twoDigits(ms / 3600000) + QLatin1Char(':')
           + twoDigits(ms / 60000 % 60);
}

QString formatTime(double dayNumber)
{
    const int ms = millisecondsOfDay(dayNumber);
    return twoDigits(ms / 3600000) + QLatin1Char(':') + twoDigits(ms / 60000 % 60) + QLatin1Char(':')
           + twoDigits(ms / 1000 % 60);
}

QString formatDateTimeSecs(double dayNumber)
{
    return formatDate(dayNumber) + QLatin1Char(' ') + formatTime(dayNumber);
}

static bool takeNumber(QStringView &rest, int maxDigits, int *value)
{
    int digits = 0;
    int result = 0;
    while (digits < rest.size() && digits < maxDigits && rest[digits].isDigit()) {
        result = result * 10 + rest[digits].digitValue();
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
        if (takeChar(rest, QLatin1Char(':')) && !takeNumber(rest, 2, &second))
            return false;
        if (!rest.trimmed().isEmpty() || hour > 23 || minute > 59 || second > 59)
            return false;
    }
    *dayNumber = fromDate(date) + (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
}

} // namespace DateTime

#include "file/readervalues.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace ScheduleReading {

static QStringView trimControls(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= u' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= u' ')
        --end;
    return text.sliced(start, end - start);
}

static QString shownValue(QStringView value)
{
    constexpr qsizetype kShown = 80;
    return value.size() > kShown ? value.left(kShown).toString() + QStringLiteral("…") : value.toString();
}

[[noreturn]] void failInteger(QStringView value)
{
    throw ConversionFailure{QStringLiteral("'%1' は有効な整数値ではありません").arg(shownValue(value))};
}

[[noreturn]] void failFloat(QStringView value)
{
    throw ConversionFailure{QStringLiteral("'%1' は有効な浮動小数点値ではありません").arg(shownValue(value))};
}

[[noreturn]] void failDate(QStringView value)
{
    throw ConversionFailure{QStringLiteral("'%1' は有効な日付と時刻ではありません").arg(shownValue(value))};
}

// Strict decimal integer with an optional sign, within 32 bits.
bool parseInteger(QStringView text, int32_t *value)
{
    text = trimControls(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    int64_t result = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        result = result * 10 + (c - u'0');
        if (result > int64_t(INT32_MAX) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result < INT32_MIN || result > INT32_MAX)
        return false;
    *value = int32_t(result);
    return true;
}

// Strict floating number with "." as the decimal point; only finite values.
bool parseFloat(QStringView text, double *value)
{
    text = trimControls(text);
    if (text.startsWith(u'+')) {
        text = text.sliced(1);
        if (text.startsWith(u'-'))
            return false;
    }
    if (text.isEmpty())
        return false;
    std::string latin;
    latin.reserve(size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
        latin.push_back(char(c.unicode()));
    }
    double result = 0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), result);
    if (error != std::errc() || end != latin.data() + latin.size() || !std::isfinite(result))
        return false;
    *value = result;
    return true;
}

int32_t saturated(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t roundedToInt(double value)
{
    const double rounded = std::nearbyint(value);
    if (rounded <= double(INT32_MIN))
        return INT32_MIN;
    if (rounded >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(rounded);
}

int64_t roundedToInt64(double value)
{
    const double rounded = std::nearbyint(value);
    if (rounded <= -9.2e18)
        return INT64_MIN / 2;
    if (rounded >= 9.2e18)
        return INT64_MAX / 2;
    return int64_t(rounded);
}

// Dates of an old writer came out up to 1988 years late: bring a year from 3901 on back into range.
double bringBackLateYear(double dateTime)
{
    QDate date = DateTime::toDate(dateTime);
    if (!date.isValid() || date.year() < 3901)
        return dateTime;
    int year = date.year();
    while (year > 3900)
        year -= 1988;
    const int day = std::min(date.day(), QDate(year, date.month(), 1).daysInMonth());
    const double time = dateTime - std::floor(dateTime);
    return DateTime::fromDate(QDate(year, date.month(), day)) + time;
}

// A chart length that is not positive becomes its absolute value (one position when it is zero),
// and the end follows the start.
void makeLengthPositive(TChart &chart, const WorkingCalendar &calendar)
{
    if (chart.nissuu > 0)
        return;
    chart.nissuu = std::fabs(chart.nissuu);
    if (chart.nissuu == 0)
        chart.nissuu = 1;
    // The end stays on a day a file can hold, 9999/12/31 at the latest, or a save would write
    // another end than the chart has; a start on that end moves back to the start of that day.
    const long double lastEnd = DateTime::fromDate(QDate(9999, 12, 31)) + 1;
    chart.endposition = std::min<long double>(chart.startposition + chart.nissuu, lastEnd);
    if (chart.startposition >= chart.endposition) {
        chart.startposition = chart.endposition - 1;
        chart.startdate = DateTime::wholeMinute(calendar.DateOf(chart.startposition, false));
        chart.startposition = calendar.PositionOf(chart.startdate);
    }
    // Dates are kept to the minute, as a save writes them, and the positions follow the dates kept:
    // the chart then reads back from its file as it is held.
    chart.enddate = DateTime::wholeMinute(calendar.DateOf(chart.endposition, true));
    chart.endposition = calendar.PositionOf(chart.enddate);
    if (!(chart.endposition > chart.startposition) && chart.enddate + 1.0 / 1440 <= double(lastEnd)) {
        chart.enddate = DateTime::wholeMinute(chart.enddate + 1.0 / 1440);
        chart.endposition = calendar.PositionOf(chart.enddate);
    }
    chart.nissuu = chart.endposition - chart.startposition;
}

// The length from the positions after the walk (0 when no end was read), made positive.
void settleLength(TChart &chart, const WorkingCalendar &calendar)
{
    chart.nissuu = chart.endposition != 0 ? chart.endposition - chart.startposition : 0;
    makeLengthPositive(chart, calendar);
}

} // namespace ScheduleReading

#include "japaneseholidays.h"

#include <algorithm>
#include <cmath>

namespace JapaneseHolidays {

namespace {

// The n-th Monday of a month (the Monday holidays since 2000).
QDate nthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int toMonday = (8 - first.dayOfWeek()) % 7;
    return first.addDays(toMonday + 7 * (n - 1));
}

// The usual approximation of the equinox moment: `base` is the day in 1980, the tropical year
// drifts 0.242194 days a year and every leap day pulls it back by one.
int equinoxDay(int year, double base1900, double base1980, double base2100)
{
    double base = 0;
    int leapFrom = 1980;
    if (year < kFirstYear || year > kLastYear)
        return 0;
    if (year <= 1979) {
        base = base1900;
        leapFrom = 1983;
    } else if (year <= 2099) {
        base = base1980;
    } else {
        base = base2100;
    }
    // Integer division truncates toward zero, as the formula wants for the years before 1983.
    return int(std::floor(base + 0.242194 * (year - 1980) - (year - leapFrom) / 4));
}

// The national holidays proper: the days the law names, before substitute and citizens' days.
QList<QDate> namedDays(int year)
{
    QList<QDate> days;
    auto add = [&days, year](int month, int day) { days.append(QDate(year, month, day)); };

    add(1, 1);
    if (year < 2000)
        add(1, 15);
    else
        days.append(nthMonday(year, 1, 2));
    if (year >= 1967)
        add(2, 11);
    if (year >= 2020)
        add(2, 23);
    add(3, vernalEquinoxDay(year));
    add(4, 29);
    add(5, 3);
    if (year >= 2007)
        add(5, 4);
    add(5, 5);

    if (year == 2020)
        add(7, 23);
    else if (year == 2021)
        add(7, 22);
    else if (year >= 2003)
        days.append(nthMonday(year, 7, 3));
    else if (year >= 1996)
        add(7, 20);

    if (year == 2020)
        add(8, 10);
    else if (year == 2021)
        add(8, 8);
    else if (year >= 2016)
        add(8, 11);

    if (year >= 2003)
        days.append(nthMonday(year, 9, 3));
    else if (year >= 1966)
        add(9, 15);
    add(9, autumnalEquinoxDay(year));

    if (year == 2020)
        add(7, 24);
    else if (year == 2021)
        add(7, 23);
    else if (year >= 2000)
        days.append(nthMonday(year, 10, 2));
    else if (year >= 1966)
        add(10, 10);

    add(11, 3);
    add(11, 23);
    if (year >= 1989 && year <= 2018)
        add(12, 23);

    // One-off days set by their own laws.
    static const QDate kOneOff[] = {QDate(1959, 4, 10), QDate(1989, 2, 24), QDate(1990, 11, 12),
                                    QDate(1993, 6, 9),  QDate(2019, 5, 1),  QDate(2019, 10, 22)};
    for (const QDate &day : kOneOff) {
        if (day.year() == year)
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace

int vernalEquinoxDay(int year)
{
    return equinoxDay(year, 20.8357, 20.8431, 21.8510);
}

int autumnalEquinoxDay(int year)
{
    return equinoxDay(year, 23.2588, 23.2488, 24.2488);
}

QList<QDate> ofYear(int year)
{
    if (year < kFirstYear || year > kLastYear)
        return {};
    const QList<QDate> named = namedDays(year);
    QList<QDate> result = named;

    // A day between two named holidays is a holiday too (since the end of 1985); before 2007 a
    // Sunday stayed a plain Sunday.
    if (year >= 1986) {
        for (const QDate &day : named) {
            const QDate between = day.addDays(1);
            if (!named.contains(between) && named.contains(between.addDays(1)) &&
                (year >= 2007 || between.dayOfWeek() != Qt::Sunday))
                result.append(between);
        }
    }

    // A named holiday on a Sunday moves the rest to the next day (since April 1973); since 2007 to
    // the next day that is not itself a named holiday.
    const QDate substituteStart(1973, 4, 12);
    for (const QDate &day : named) {
        if (day.dayOfWeek() != Qt::Sunday || day < substituteStart)
            continue;
        QDate substitute = day.addDays(1);
        if (year >= 2007) {
            while (named.contains(substitute))
                substitute = substitute.addDays(1);
        } else if (named.contains(substitute)) {
            continue;
        }
        result.append(substitute);
    }

    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

QList<QDate> ofYears(int firstYear, int lastYear)
{
    QList<QDate> days;
    for (int year = firstYear; year <= lastYear; ++year)
        days.append(ofYear(year));
    return days;
}

} // namespace JapaneseHolidays

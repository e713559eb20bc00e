#pragma once

#include <QDate>
#include <QList>

// The national holidays of Japan computed from the holiday law as amended over the years: the fixed
// days, the Monday holidays, the equinox days, the substitute holidays, the citizens' holiday
// between two holidays and the one-off days (imperial ceremonies, the moved days of 2020 and 2021).
namespace JapaneseHolidays {

// Years the computation covers: the law starts with 1949 and the equinox formula ends with 2150.
constexpr int kFirstYear = 1949;
constexpr int kLastYear = 2150;

// Day of March / September of the equinox in Japan Standard Time (0 outside the covered years).
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);

// Every holiday of `year`, sorted; empty outside kFirstYear..kLastYear.
QList<QDate> ofYear(int year);
// Every holiday of `firstYear`..`lastYear`, sorted.
QList<QDate> ofYears(int firstYear, int lastYear);

} // namespace JapaneseHolidays

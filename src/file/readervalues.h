#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

class TChart;
class WorkingCalendar;

// Value conversions of the schedule reader: strict numbers, the conversion failure that ends a
// load, and the derivations of a chart's length.
namespace ScheduleReading {

// A value that does not convert ends the load; `text` is the message shown.
struct ConversionFailure
{
    QString text;
};

[[noreturn]] void failInteger(QStringView value);

[[noreturn]] void failFloat(QStringView value);

[[noreturn]] void failDate(QStringView value);

// Strict decimal integer with an optional sign, within 32 bits.
bool parseInteger(QStringView text, int32_t *value);

// Strict floating number with "." as the decimal point; only finite values.
bool parseFloat(QStringView text, double *value);

int32_t saturated(int64_t value);

int32_t roundedToInt(double value);

int64_t roundedToInt64(double value);

// Dates of an old writer came out up to 1988 years late: bring a year from 3901 on back into range.
double bringBackLateYear(double dateTime);

// A chart length that is not positive becomes its absolute value (one position when it is zero),
// and the end follows the start, up to the end of 9999/12/31 (the last day a file can hold).
void makeLengthPositive(TChart &chart, const WorkingCalendar &calendar);

// The length from the positions after the walk (0 when no end was read), made positive.
void settleLength(TChart &chart, const WorkingCalendar &calendar);

} // namespace ScheduleReading

/*
 * Maps timeline positions to x across a surface and back. scaleToWidth must run first: it sets
 * pixelsPerDay, and pixelsPerHour on the one-day scale, from the width, the time scale and the
 * calendar's working hours. PixelOf and SnapToAxis both read those values. RoundPixels is the one
 * rounding every pixel value passes through, and SnapToAxis reads clock times through the working
 * calendar.
 */
#include "timeaxis.h"

#include "model/calendar.h"
#include "model/datetime.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any widget, well inside int.
constexpr long double kPixelBound = 1'000'000'000.0L;

int hoursPerDay(const WorkingCalendar &calendar)
{
    const int hours = calendar.hoursPerDay();
    // A calendar reporting no working hours counts as 9, so the divisions by hours never hit zero.
    return hours > 0 ? hours : 9;
}

} // namespace

int RoundPixels(long double value)
{
    // NaN has no sensible pixel and maps to 0; clamping before the conversion keeps infinities in
    // range.
    if (std::isnan(value))
        return 0;
    // rint rounds halves to even like nearbyint in the default rounding mode, without saving and
    // restoring the floating-point flags: it runs for every bar, label and line painted.
    return int(std::rint(std::clamp(value, -kPixelBound, kPixelBound)));
}

void TimeAxis::scaleToWidth(int pixels, const WorkingCalendar &calendar)
{
    width = std::max(0, pixels);
    const int hours = hoursPerDay(calendar);
    if (timeScale == 1) {
        // One-day scale: a width of 900 with 9 working hours gives 100 px per hour and 900 px per
        // day.
        pixelsPerHour = (long double)width / hours;
        pixelsPerDay = hours * pixelsPerHour;
        if (pixelsPerDay == 0) {
            pixelsPerDay = 1.0L;
            pixelsPerHour = pixelsPerDay / hours;
        }
    } else {
        // Example: a width of 700 over 7 days gives 100 px per day. `max` guards a time scale of
        // zero or less.
        pixelsPerDay = (long double)width / std::max(1, timeScale);
        if (pixelsPerDay == 0)
            pixelsPerDay = 1.0L;
        pixelsPerHour = 0;
    }
}

int TimeAxis::PixelOf(long double position) const
{
    return RoundPixels(pixelsPerDay * (position - (long double)startdate));
}

int TimeAxis::dayWidthDivisor() const
{
    return std::max(1, RoundPixels(pixelsPerDay));
}

long double TimeAxis::SnapToAxis(int x, const WorkingCalendar &calendar, bool dateFit) const
{
    // The exact inverse of PixelOf, before any rounding.
    const long double position = x / pixelsPerDay + (long double)startdate;
    const bool toMinutes = timeScale == 1;
    const bool toHours = timeScale >= 2 && timeScale <= 62 && !dateFit;
    if (!toMinutes && !toHours)
        return std::nearbyint(position);

    // Splits the calendar's clock value into its day and the milliseconds into that day.
    const double clock = calendar.DateOf(position, false);
    double day = std::trunc(clock);
    const int ms = DateTime::millisecondsOfDay(clock);
    int hour = ms / 3600000;
    int minutes = ms / 60000 % 60;
    const int step = toMinutes ? 5 : 60;
    // Example with 5-minute steps: 57 minutes gives 11.4, so 55; 58 minutes gives 11.6, so 60,
    // which the next step turns into the following hour.
    minutes = int(std::nearbyint(double(minutes) / step)) * step;
    if (minutes == 60) {
        minutes = 0;
        ++hour;
    }
    // A time that rounds past 23:xx moves to the next day at the calendar's start hour.
    if (hour > 23) {
        day += 1;
        hour = calendar.startHour();
    }
    const long double offset = WorkingCalendar::EncodeClockTime(hour - calendar.startHour(), minutes, 0, 0);
    // The offset counts from the start hour and is stretched by 24 / working hours, because a
    // day's column spans only the working hours; with 9 hours the factor is 24/9.
    return (long double)day + offset * 24 / hoursPerDay(calendar);
}

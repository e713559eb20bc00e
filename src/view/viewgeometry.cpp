/*
 * Holds which days the chart view shows and the scroll bars behind it. The day scroll ties its
 * position to the date through initialViewDate and initialScrollPos: scrollDaysTo reads startdate
 * as initialViewDate + (position - initialScrollPos). moveLeft and moveRight keep that relation
 * when a target lies past either end of the scroll range by growing the range instead of clamping,
 * and they refuse targets outside the view's day limits. The item scroll is a plain vertical
 * position held to 0 .. maximum.
 */
#include "viewgeometry.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int validCustomTimeScale(int days)
{
    // A custom scale outside 2 .. 9999 days falls back to 7.
    return days >= 2 && days <= 9999 ? days : 7;
}

double addCalendarMonths(double day, int months)
{
    return DateTime::fromDate(DateTime::toDate(day).addMonths(months));
}

double addCalendarYears(double day, int years)
{
    return DateTime::fromDate(DateTime::toDate(day).addYears(years));
}

} // namespace

int TimeScaleTag(int index)
{
    if (index >= 0 && index < int(kTimeScaleDays.size()))
        return kTimeScaleDays[index];
    // An index past the preset table selects the custom scale.
    return kCustomTimeScaleTag;
}

TimeScaleSelection SelectTimeScale(int index, int customTimeScale)
{
    TimeScaleSelection selection;
    // An out-of-range index falls back to the first preset.
    selection.index = index >= 0 && index < kTimeScalePresets ? index : 0;
    const int tag = TimeScaleTag(selection.index);
    selection.timeScale = tag == kCustomTimeScaleTag ? validCustomTimeScale(customTimeScale) : tag;
    return selection;
}

int DayScrollLargeChange(int timeScale)
{
    // Example: 30 days pages by 10; 2 days or fewer page by 1.
    return timeScale > 2 ? timeScale / 3 : 1;
}

double MoveTarget(MoveCommand command, double startdate, int timeScale, double initialViewDate, double today)
{
    switch (command) {
    case MoveCommand::DayLeft:
        return startdate - 1;
    case MoveCommand::WeekLeft:
        return startdate - 7;
    case MoveCommand::MonthLeft:
        return addCalendarMonths(startdate, -1);
    case MoveCommand::YearLeft:
        return addCalendarYears(startdate, -1);
    case MoveCommand::InitDate:
        return initialViewDate;
    case MoveCommand::DayRight:
        return startdate + 1;
    case MoveCommand::WeekRight:
        return startdate + 7;
    case MoveCommand::MonthRight:
        return addCalendarMonths(startdate, 1);
    case MoveCommand::YearRight:
        return addCalendarYears(startdate, 1);
    case MoveCommand::Today:
        // Centres today with integer halving: a scale of 7 and today 1000.6 give 1000 - 3 = 997.
        return std::trunc(today) - timeScale / 2;
    }
    // Reached only for a value outside the listed commands, which leaves the start where it is.
    return startdate;
}

void ItemScroll::setMaximum(int value)
{
    maximum = std::max(0, value);
    // Shrinking the maximum pulls the position down with it.
    position = std::min(position, maximum);
}

int ItemScroll::setPosition(int value)
{
    const int old = position;
    position = std::clamp(value, 0, maximum);
    // Returns the change actually made. Position 10, maximum 15 and a request for 20 give 15, so
    // the result is 5.
    return position - old;
}

int ItemScroll::wheel(bool up)
{
    return setPosition(up ? position - wheelStep : position + wheelStep);
}

void ViewGeometry::resetDays(double viewDate)
{
    // The view's columns start at midnight.
    startdate = std::trunc(viewDate);
    initialViewDate = startdate;
    dayScroll.minimum = 0;
    // A fresh range of 0 .. 4000 with the thumb in the middle leaves room to scroll both ways
    // before the range has to grow.
    dayScroll.maximum = 4000;
    dayScroll.position = 2000;
    dayScroll.initialScrollPos = 2000;
    dayScroll.largeChange = DayScrollLargeChange(timeScale);
}

double ViewGeometry::lastShownDay() const
{
    double last = startdate + timeScale - 1;
    // When the days overflow the width by at least half a day, the last one is not counted. With 7
    // days at 100 px and a width of 640: 700 - 640 = 60 >= 50, so the last day is start + 5.
    if (RoundPixels(timeScale * pixelsPerDay) - width >= RoundPixels(pixelsPerDay / 2))
        last = startdate + timeScale - 2;
    // Never earlier than the first day.
    return std::max(last, startdate);
}

QString ViewGeometry::rangeLabel() const
{
    return DateTime::formatDate(startdate) + QStringLiteral("～") + DateTime::formatDate(lastShownDay());
}

bool ViewGeometry::acceptsRange(double first) const
{
    // The first day and the last day (first + scale - 1) must both lie within the view's limits; a
    // scale below 1 counts as 1.
    return first >= kFirstViewDay && first + std::max(1, timeScale) - 1 <= kLastViewDay;
}

bool ViewGeometry::moveLeft(double target)
{
    if (!acceptsRange(target))
        return false;
    const long long days = (long long)std::trunc(startdate) - (long long)std::trunc(target);
    const long long p = dayScroll.position;
    long long maximum = dayScroll.maximum;
    long long initial = dayScroll.initialScrollPos;
    long long position = p;
    // Example: position 3 moving 7 days left takes the second branch, so maximum and
    // initialScrollPos grow by 4 and the position becomes 0. The relation still gives
    // initialViewDate + (0 - (initial + 4)), which is 7 days earlier.
    if (p == 0) {
        maximum += days;
        initial += days;
    } else if (p - days < 0) {
        maximum += days - p;
        initial += days - p;
        position = 0;
    } else {
        position = p - days;
    }
    // On overflow nothing has been written yet, so the view stays as it was.
    if (maximum > INT_MAX || initial > INT_MAX)
        return false;
    dayScroll.maximum = int(maximum);
    dayScroll.initialScrollPos = int(initial);
    dayScroll.position = int(position);
    startdate = target;
    return true;
}

bool ViewGeometry::moveRight(double target)
{
    if (!acceptsRange(target))
        return false;
    const long long days = (long long)std::trunc(target) - (long long)std::trunc(startdate);
    const long long p = dayScroll.position;
    long long maximum = dayScroll.maximum;
    long long position;
    if (p == maximum) {
        maximum += days;
        position = maximum;
    } else if (maximum < p + days) {
        maximum = p + days;
        position = maximum;
    } else {
        position = p + days;
    }
    if (maximum > INT_MAX)
        return false;
    dayScroll.maximum = int(maximum);
    dayScroll.position = int(position);
    startdate = target;
    return true;
}

bool ViewGeometry::move(MoveCommand command, double today)
{
    const double target = MoveTarget(command, startdate, timeScale, initialViewDate, today);
    switch (command) {
    case MoveCommand::DayLeft:
    case MoveCommand::WeekLeft:
    case MoveCommand::MonthLeft:
    case MoveCommand::YearLeft:
        return moveLeft(target);
    case MoveCommand::DayRight:
    case MoveCommand::WeekRight:
    case MoveCommand::MonthRight:
    case MoveCommand::YearRight:
        return moveRight(target);
    case MoveCommand::Today:
        // The direction comes from comparing whole days, so a target on the current first day
        // counts as a move right.
        return std::trunc(target) >= std::trunc(startdate) ? moveRight(target) : moveLeft(target);
    case MoveCommand::InitDate:
        startdate = initialViewDate;
        // Restores the first day directly, with the remembered position held inside the current
        // range.
        dayScroll.position = std::clamp(dayScroll.initialScrollPos, dayScroll.minimum, dayScroll.maximum);
        return true;
    }
    return false;
}

bool ViewGeometry::showDay(double day)
{
    const double target = std::trunc(day);
    // Scrolls so that `day`, truncated to a whole day, becomes the first column.
    return target >= std::trunc(startdate) ? moveRight(target) : moveLeft(target);
}

bool ViewGeometry::showsAnyOf(double first, double last) const
{
    // Counts a range as shown if it overlaps the shown days. With start 100 and last shown day
    // 106, a range from 105 to 110 is shown and one starting at 107 is not. The +1 lets a
    // fractional first inside day 106 count.
    return last >= startdate && first < lastShownDay() + 1;
}

bool ViewGeometry::scrollDaysTo(int position)
{
    position = std::clamp(position, dayScroll.minimum, dayScroll.maximum);
    // Example: initialViewDate 500 and initialScrollPos 2000 put position 2010 at day 510.
    const double first = initialViewDate + (position - dayScroll.initialScrollPos);
    if (!acceptsRange(first))
        return false;
    // A rejected range leaves both the position and the start unchanged.
    dayScroll.position = position;
    startdate = first;
    return true;
}

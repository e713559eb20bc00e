#pragma once

#include "timeaxis.h"

#include <QString>

#include <cstdint>

class WorkingCalendar;

// Tag of the custom time-scale button "任意"; its days come from the schedule's `customTimeScale`.
constexpr int kCustomTimeScaleTag = 999;
constexpr int kCustomTimeScaleIndex = 10;

// Day numbers of 0001-01-01 and 9999-12-31: the view never scrolls outside these years.
constexpr double kFirstViewDay = -693593;
constexpr double kLastViewDay = 2958465;

// Colours (0x00BBGGRR) of the time-scale buttons: the selected one, with its text in the system
// highlight-text colour, and the others, with black text.
constexpr int32_t kSelectedTimeScaleColor = 0x0080FF;
constexpr int32_t kTimeScaleButtonColor = 0xEEEEEE;

// The tag of time-scale button `index` (0..10): its days, or kCustomTimeScaleTag.
int TimeScaleTag(int index);

// The button chosen by SelectTimeScale: an index above 10 (or below 0) selects button 0.
struct TimeScaleSelection
{
    int index = 1;
    int timeScale = 7;
    bool operator==(const TimeScaleSelection &) const = default;
};
TimeScaleSelection SelectTimeScale(int index, int customTimeScale);

// Large change of the day scroll bar for a time scale.
int DayScrollLargeChange(int timeScale);

// The ten move commands of the chart view.
enum class MoveCommand {
    DayLeft,
    WeekLeft,
    MonthLeft,
    YearLeft,
    InitDate,
    DayRight,
    WeekRight,
    MonthRight,
    YearRight,
    Today,
};

// The first day a move command goes to (calendar month and year arithmetic keep the day when it
// exists and take the last day of the target month otherwise, so 29 February steps to 28).
double MoveTarget(MoveCommand command, double startdate, int timeScale, double initialViewDate, double today);

// The horizontal scroll bar `scb2`: its position counts days, and
// startdate = initialViewDate + (position - initialScrollPos).
struct DayScroll
{
    int minimum = 0;
    int maximum = 4000;
    int position = 2000;
    int initialScrollPos = 2000;
    int largeChange = 2;
};

// The vertical scroll bar `scb1`: its position is the pixel offset P of the item list.
struct ItemScroll
{
    static constexpr int smallChange = 10;
    static constexpr int largeChange = 500;
    static constexpr int wheelStep = 2 * smallChange;

    int position = 0;
    int maximum = 0;

    // Sets the maximum (at least 0); the position follows when it would lie beyond it, as a scroll
    // bar keeps it.
    void setMaximum(int value);
    // Sets the position within 0..maximum and returns the change (new - old).
    int setPosition(int value);
    // One wheel notch: 20 pixels up or down within the range. Returns the change.
    int wheel(bool up);
};

// The view state shared by the date header, item panel, chart area and load graph: the screen's
// time axis (the first day shown, the time scale, the pixel scale across the chart panel), the
// panel's height and both scroll bars.
class ViewGeometry : public TimeAxis
{
public:
    double initialViewDate = 0; // the startdate the schedule was created or loaded with
    int panelHeight = 0;        // height of `pnlBase`: the visible part of the item list
    DayScroll dayScroll;
    ItemScroll itemScroll;

    // A new or loaded schedule: both first days := the whole day of viewDate (a stored first day
    // that holds a time shows the same columns as its day), the day scroll bar 0 / 4000 / 2000.
    void resetDays(double viewDate);

    // Last day shown: a day cut off by more than half is not counted.
    double lastShownDay() const;
    // Text of the range label `lblDateHanni`: "yyyy/mm/dd～yyyy/mm/dd".
    QString rangeLabel() const;

    // Date arithmetic of the ten move commands with the day scroll bar. Returns false, and changes
    // nothing, when the move would leave the years 1 to 9999 (the caller then shows
    // kScrollLimitMessage).
    bool move(MoveCommand command, double today);
    // The day scroll bar was moved to `position` by the user (arrow, page or released thumb).
    // Returns false, and changes nothing, when that day lies outside the years 1 to 9999.
    bool scrollDaysTo(int position);
    // Makes the whole day of `day` the first day shown, widening the scroll range as the move
    // commands do; false, and nothing changed, outside the years 1 to 9999.
    bool showDay(double day);
    // Whether any of `first` to `last` lies in the days shown.
    bool showsAnyOf(double first, double last) const;

private:
    bool moveLeft(double target);
    bool moveRight(double target);
    bool acceptsRange(double first) const;
};

// Warning shown when a move is refused.
inline const QString kScrollLimitMessage = QStringLiteral("スクロールが上限に達しました。");

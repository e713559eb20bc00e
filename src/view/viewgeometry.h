#pragma once

#include <QString>

#include <cstdint>

class WorkingCalendar;

// Pixel rounding of the view: to the nearest integer, halves to the even neighbour. Values beyond
// what a painter can address are held at a large bound instead of overflowing.
int RoundPixels(long double value);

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

// The view state shared by the date header, item panel, chart area and load graph: the first day
// shown, the time scale, the pixel scale and both scroll bars, with the conversions between
// timeline positions and x.
class ViewGeometry
{
public:
    double startdate = 0;       // first day at the left edge (whole days); mirrors Schedule::startdate
    double initialViewDate = 0; // the startdate the schedule was created or loaded with
    int timeScale = 7;          // days across the chart panel
    long double pixelsPerDay = 1.0L;
    long double pixelsPerHour = 0; // only with timeScale 1
    int panelWidth = 0;            // width of the chart panel `pnlBase` at the last LayoutTimeScale
    int panelHeight = 0;           // height of `pnlBase`: the visible part of the item list
    DayScroll dayScroll;
    ItemScroll itemScroll;

    // A new or loaded schedule: both first days := viewDate, the day scroll bar 0 / 4000 / 2000.
    void resetDays(double viewDate);

    // Pixels per day and per hour from the panel width and the time scale. A width that gives no
    // pixels falls back to 1.0 pixel per day in every branch, so nothing divides by zero.
    void LayoutTimeScale(int width, const WorkingCalendar &calendar);

    // x of a position in the chart area, date header and load graph.
    int PixelOf(long double position) const;
    // The position under client x, snapped to 5 minutes (one-day scale), to the hour (2 to 62 days
    // without `DateFit`) or to the day.
    long double SnapToAxis(int x, const WorkingCalendar &calendar, bool dateFit) const;
    // round(pixelsPerDay), at least 1: the width of one day wherever it is used as a divisor.
    int dayWidthDivisor() const;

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

private:
    bool moveLeft(double target);
    bool moveRight(double target);
    bool acceptsRange(double first) const;
};

// Warning shown when a move is refused.
inline const QString kScrollLimitMessage = QStringLiteral("スクロールが上限に達しました。");

#pragma once

#include "edit/chart/charteditstate.h"
#include "model/records.h"

#include <QRect>

#include <QSet>

#include <span>
#include <utility>
#include <vector>

struct Settings;
struct TimeAxis;
class WorkingCalendar;

// The operations the mouse applies to charts, over the schedule, the time axis and the calendar.
// They change records only; the caller records the undo snapshot first and rebuilds the view's
// caches, repaints and marks the document modified after.

// The drag frame while the button is held, in client coordinates: `chart` is the chart's `rect`
// (document y), (x0, y0) the press point, (x, y) the pointer, `ps`/`pe` the x of the chart's start
// and end, `width` the chart panel's width and `scrollY` the vertical scroll position.
QRect DragFrame(ChartMouseState state, const PixelRect &chart, int ps, int pe, int x0, int y0, int x, int y,
                int width, int scrollY);

// The start and end a released drag gives (`frame` as last shown, `x0`/`x` the press and release
// x): snapped to the axis, a zero length widened pixel by pixel until start and end differ.
struct ChartSpan
{
    long double start = 0;
    long double end = 0;
};
ChartSpan ReleasedSpan(ChartMouseState state, const TChart &chart, const QRect &frame, int x0, int x,
                       const TimeAxis &axis, const WorkingCalendar &calendar, bool dateFit);

// Puts a span on a chart: positions, `nissuu`, the dates (the end taken as an end) and the load
// ratio.
void SetChartSpan(TChart &chart, long double start, long double end, const WorkingCalendar &calendar);

// Moves the other charts of `set` with a dragged chart by `delta` (the current chart and locked
// charts stay): both ends for a move, the start or the end for a stretch, widened pixel by pixel
// when a stretch leaves no length. Returns the (item, line) pairs it touched, in order, for the
// push that follows with `AutoMove` on.
std::vector<std::pair<int, int>> CompanionMove(std::span<TChart *const> set, const TChart *current,
                                               ChartMouseState state, long double delta, const TimeAxis &axis,
                                               const WorkingCalendar &calendar, bool dateFit);

// `AutoMove`: sorts the item's charts by start (the current chart first among equal starts) and
// lets each shown chart of `line` push the first later one on the line that starts before it ends
// to its end, keeping that one's length; pushes cascade along the line. Locked charts, and the
// charts of `fixed` (when given), are never pushed. Nothing happens with fewer than two charts.
void PushFollowingCharts(TItem &item, int line, const TChart *current, bool chartInvisibility,
                         const WorkingCalendar &calendar, const QSet<const TChart *> *fixed = nullptr);

// What a new chart is made from.
enum class NewChartKind { New, Paste, PasteFixedDates, Template };

// The source of a pasted or template chart: the clipboard chart, or the picked template (its
// length, `readtimehour`, `text`, `bikou`, `color`); none for a new chart.
struct NewChartSource
{
    const TChart *chart = nullptr;
    bool newNumbers = true; // the clipboard's new-numbers-on-paste flag
};

// The start of a chart put at client x: the whole day under x when the scale is not the one-day
// scale and `DateFit` is on, else the axis snap.
long double StartUnder(int x, const TimeAxis &axis, const WorkingCalendar &calendar, bool dateFit);

// Creates a chart at client x `x` on row (`item`, `line`) at document y `h` (the row must exist):
// the start under x, the length of the time scale (one hour on the one-day scale, then 1, 2, 3, 10,
// 15 or 30 days) or the source's, the third of the line under h as its position. The chart is
// appended to the item and returned; the caller pushes with `AutoMove` on.
TChart *CreateChartAt(Schedule &schedule, const Settings &settings, int item, int line, int x, int h,
                      NewChartKind kind, const NewChartSource &source, const TimeAxis &axis,
                      const WorkingCalendar &calendar);

// The name of the group a chart of colour `color` belongs to: the last group slot of that colour,
// or none.
QString GroupNameOfColor(const Schedule &schedule, int color);

// The third of a line (0 top, 1 middle, 2 bottom) under document y `h`.
int LineThirdAt(const TSubItem &line, int h);

// The charts a rubber band `frame` (client coordinates, either way round) takes: every shown chart
// of the items it crosses whose `rect` meets it, in list order.
QList<TChart *> ChartsInFrame(const OwnedList<TItem> &items, QRect frame, int scrollY, bool chartInvisibility);

// In-place text: every line but the last that is empty or one half-width space becomes one
// full-width space.
QString InPlaceEditedText(const QString &text);

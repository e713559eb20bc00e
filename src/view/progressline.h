#pragma once

#include "model/records.h"

#include <QPoint>
#include <QPolygon>

#include <optional>

struct TimeAxis;
class WorkingCalendar;

// The progress line (稲妻線): on every line a vertical stroke at the right edge of today's column
// that bends out to the progress point of the line's anchor chart (`delayChart`) and back.

// Recomputes `delayChart` of the item's lines: the first chart of each line, in list order, that
// is visible, not completed, and either late (not finished before tomorrow) or due (started or
// starting by tomorrow). `today` is a day number. With the progress line off every anchor is
// cleared, so no line ever keeps a chart that was destroyed meanwhile. Costs one pass over the
// item's charts: run it after every operation that creates, changes or destroys charts.
void UpdateProgressAnchors(TItem &item, bool inazumaLineVisible, bool jissekiHyouji, double today);
// The same for every item, shown and hidden.
void UpdateProgressAnchors(Schedule &schedule, bool inazumaLineVisible, bool jissekiHyouji, double today);

// The progress date of a chart: its actual finish with `jissekiHyouji` on, else the share of its
// planned span given by the achievement rate.
double ProgressDate(const TChart &chart, bool jissekiHyouji);

// x of the right edge of today's column.
int TodayEdgeX(const TimeAxis &axis, double today);

// Where the line of `anchor` bends to: the chart's progress x at the middle of its bar, laid out at
// `rect`.
QPoint ProgressBend(const TimeAxis &axis, const WorkingCalendar &calendar, const TChart &anchor,
                    const PixelRect &rect, bool jissekiHyouji);

// The polyline of one line whose top is `lineTop`: down from the top to a seventh of the
// line, out to `bend` and back, down to the bottom. Without a bend it is straight.
QPolygon ProgressLinePolyline(int todayX, int lineTop, int lineHeight, std::optional<QPoint> bend);

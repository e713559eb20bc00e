#pragma once

#include "model/records.h"

#include <QPoint>
#include <QPolygon>

#include <optional>

struct TimeAxis;
class WorkingCalendar;

// The progress line (稲妻線): on every line a vertical stroke at the right edge of today's column
// that bends out to the progress point of the line's anchor chart and back.

// Whether `chart` may anchor the progress line of its line: visible, not completed, and either
// late (not finished before tomorrow) or due (started or starting by tomorrow). `today` is a day
// number. A line's anchor is the first chart on it, in list order, that may; the chart area finds
// it in the walk over the item's charts that every paint makes, so it always follows the charts
// as they are.
bool IsProgressAnchor(const TChart &chart, bool jissekiHyouji, double today);
// The anchor of line `line` of `item`, or null.
const TChart *ProgressAnchorOf(const TItem &item, int line, bool jissekiHyouji, double today);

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

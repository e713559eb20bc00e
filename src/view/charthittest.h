#pragma once

#include "itemlayout.h"

#include "model/records.h"

#include <QPoint>

class QPaintDevice;
struct TimeAxis;

// What lies under the pointer in the chart area, read from the screen's layout: item and line
// `top`/`height` and the charts' `rect` (document y, as the chart area last laid them out). h is a
// document y (client y + the vertical scroll position), x a client x.

// The row under h is RowAt of the item layout (included here): the first item with
// top <= h < top + height and the first of its lines with line top <= h <= line top + line height.

// The chart of item `item` on line `line` under (x, h): the first in the item's `chartlist` that is
// shown and whose `rect` holds the point strictly inside all four edges.
TChart *ChartAt(const TItem &item, int line, int h, int x, bool chartInvisibility);

// The event of item `item` on line `line` under (x, h): the first in its `eventlist` that is not
// completed, whose day lies in view, and whose text box (as the chart area draws it) holds the point,
// edges included.
TEvent *EventAt(const TItem &item, int line, int h, int x, const TimeAxis &axis, bool eventNameHide,
                const QPaintDevice *device);

// Where on a hit chart the pointer is: its left edge stretches the start, its right edge the end,
// its bottom edge changes the height (unless `ChartHeightNotMouse` is on), the rest moves it.
enum class ChartZone { StretchStart, StretchEnd, Height, Move };
// `rect` in document y, the point (x, y) in client coordinates, `scrollY` the vertical scroll
// position.
ChartZone ChartZoneAt(const PixelRect &rect, int x, int y, int scrollY, bool chartHeightNotMouse);

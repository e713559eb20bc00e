#pragma once

#include "model/records.h"

#include <functional>
#include <limits>

// The vertical layout of the item list: item and line tops and heights in document pixels (screen
// y = document y - the vertical scroll position), and look-ups by y.

// Smallest line height; an item whose lines would be lower gets lines of 20 in 21 pixels each.
constexpr int kMinLineHeight = 20;

// Lays out items `first` .. last of `items`: tops follow each other without a gap, heights become a
// multiple of the line count, lines share the item's height. When `chartHeightRatio` is on, each
// chart on an existing line is half as high as its line; `layoutChart` (may be empty) then lays out
// its rectangle. Returns the list height (bottom of the last item, 0 with no items).
// Past item `settledAfter` (the last one an edit changed) the stacking ends at the first item whose
// top stays: the items from there on are laid out as they were.
int StackItemRows(OwnedList<TItem> &items, int first, bool chartHeightRatio,
                  const std::function<void(TItem &, TChart &)> &layoutChart = {},
                  int settledAfter = std::numeric_limits<int>::max());

// After items `first` .. `last` were only put in another order (each keeps its height, lines and
// charts): every item of the run takes its new top and moves its lines and chart rectangles with
// it, without laying the charts out again. Returns the list height.
int MoveItemRows(OwnedList<TItem> &items, int first, int last);

// Maximum of the vertical scroll bar for a list of `listHeight` pixels in a panel `panelHeight` high.
int ItemScrollMaximum(int listHeight, int panelHeight);

// Index of the first item whose bottom lies below document y `y` (binary search on the tops);
// items.size() when there is none.
int FirstItemBelow(const OwnedList<TItem> &items, int y);

// The item and line under document y: the first item with top <= y < top + height, and the first of
// its lines with top <= y <= top + height (both edges belong to a line, so the row between two lines
// is the upper one's). Pixels of an item below its last line's bottom edge (the strip left by short
// lines) have an item but no line.
struct ItemRow
{
    int item = -1; // -1: no item
    int line = -1; // -1: no line
    bool operator==(const ItemRow &) const = default;
};
ItemRow RowAt(const OwnedList<TItem> &items, int y);

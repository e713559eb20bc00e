#pragma once

#include "model/itemlines.h"
#include "model/records.h"
#include "view/itemlayout.h"

#include <optional>

// The item panel's edits that need no widget: where Tab leads, line insertion and moves with the
// renumbering of what lies on the lines, the heights a new line count gives, memo anchoring after a
// height change, and the targets of a dragged line.

// A cell of the item panel: an item's text cell (`line` -1) or sub-item cell (`line`, `column`).
struct ItemCell
{
    int item = -1;
    int line = -1;
    int column = 0;
    bool operator==(const ItemCell &) const = default;
};

// The cell Tab (or Shift+Tab with `backward`) moves to from `from`, in reading order through the
// text cell and the sub-item cells of each item; nothing before the first item's text cell and
// after the last cell of the last item. A text cell keeps the column of `from`.
std::optional<ItemCell> TabTarget(const Schedule &schedule, const ItemCell &from, bool backward);

// Narrowest an item text cell or sub-item column becomes by dragging.
constexpr int kMinDraggedWidth = 30;


// Inserts an empty line at `position` (default item colour and font, left alignment, the item's
// progress-line flag): the charts and events from that line on move one line down and the item
// grows by the height of line 0. At most 20 lines: false when the item has them already.
bool InsertLine(Schedule &schedule, TItem &item, int position, const Settings &settings);

// Moves line `from` to position `to`; the charts and events follow their lines.
void MoveLine(TItem &item, int from, int to);

// The line a dragged line is dropped on for document y `y`: above the item the first line, below
// it the last, within it the line under `y` (the strip below short lines counts as the last line).
int LineDropTarget(const TItem &item, int y);

// The item a dragged item is dropped on for document y `y`: the last item whenever `y` is at or
// below its top (unless the dragged item is the last), else the item under `y`; -1 for none.
int ItemDropTarget(const Schedule &schedule, int dragged, int y);


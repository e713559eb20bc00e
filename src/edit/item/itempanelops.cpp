/*
 * Edits on the schedule model that the item panel makes without touching widgets. `TabTarget`
 * walks cells in reading order. `InsertLine` and `MoveLine` reorder `item.lines` and pass a
 * mapping to `renumberLines`, so each chart and event keeps pointing at the same line object. The
 * two drop-target functions map a document y to a line or item index using the `top` and `height`
 * values the last layout stored, so they need a layout that is current.
 */
#include "edit/item/itempanelops.h"

#include <algorithm>

namespace {

int lastColumn(const Schedule &schedule)
{
    // The column count is clamped to 1 .. `kSubItemColumns` first, so the result is never below 0:
    // a count of 3 gives 2, a count of 0 gives 0.
    return std::clamp(schedule.subItemColCount, 1, kSubItemColumns) - 1;
}

// Half of `height` rounded to the nearest integer, halves to the even neighbour.
// Line numbers of the charts and events of `item` after `renumber`.
template <class Renumber> void renumberLines(TItem &item, Renumber renumber)
{
    // Every chart and event of the item gets its `line` replaced by whatever the caller's mapping
    // returns.
    for (const auto &chart : item.chartlist)
        chart->line = renumber(chart->line);
    for (const auto &event : item.eventlist)
        event->line = renumber(event->line);
}

} // namespace

std::optional<ItemCell> TabTarget(const Schedule &schedule, const ItemCell &from, bool backward)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int count = int(items.size());
    // An item index outside the list has no Tab target.
    if (from.item < 0 || from.item >= count)
        return std::nullopt;
    const TItem &item = *items[from.item];
    const int last = lastColumn(schedule);
    const int lastLine = item.lineCount() - 1;
    const ItemCell textCell{from.item, -1, from.column};

    if (!backward) {
        // Forward order: the next column of the same line, then column 0 of the next line. With
        // `last` 2 and 4 lines, {4,1,2} goes to {4,2,0}.
        if (from.line >= 0 && from.column < last)
            return ItemCell{from.item, from.line, from.column + 1};
        if (from.line >= 0 && from.line < lastLine)
            return ItemCell{from.item, from.line + 1, 0};
        if (from.line < 0 && item.subitemvisible && lastLine >= 0)
            return ItemCell{from.item, 0, 0};
        if (from.item + 1 < count)
            return ItemCell{from.item + 1, -1, from.column};
        return std::nullopt;
    }

    if (from.line >= 0 && from.column > 0)
        return ItemCell{from.item, from.line, from.column - 1};
    if (from.line > 0)
        return ItemCell{from.item, from.line - 1, last};
    if (from.line == 0)
        return textCell;
    // The first item's text cell has nothing before it.
    if (from.item == 0)
        return std::nullopt;
    const TItem &previous = *items[from.item - 1];
    if (previous.subitemvisible && previous.lineCount() > 0)
        return ItemCell{from.item - 1, previous.lineCount() - 1, last};
    return ItemCell{from.item - 1, -1, from.column};
}

bool InsertLine(Schedule &schedule, TItem &item, int position, const Settings &settings)
{
    if (item.lineCount() >= kMaxLines)
        return false;
    // An out-of-range position is clamped, so -5 inserts at the front and a position past the end
    // appends.
    position = std::clamp(position, 0, item.lineCount());
    renumberLines(item, [position](int line) { return line >= position ? line + 1 : line; });
    // The growth uses the height of the current first line, read before the insert; an item with
    // no lines keeps its height.
    if (!item.lines.empty())
        item.height += item.lines.front()->height;
    auto line = std::make_unique<TSubItem>(settings, schedule);
    line->itemIndex = item.index;
    line->inazumaLineFlg = item.inazumaLineFlg;
    item.lines.insert(item.lines.begin() + position, std::move(line));
    item.textWidth = item.subitemvisible ? schedule.itemwidth : schedule.itempanel;
    return true;
}

void MoveLine(TItem &item, int from, int to)
{
    const int count = item.lineCount();
    // Indices out of range, or a move onto itself, leave the item unchanged.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    renumberLines(item, [from, to](int line) {
        if (line == from)
            return to;
        if (from < to && line > from && line <= to)
            return line - 1;
        if (from > to && line >= to && line < from)
            return line + 1;
        return line;
    });
    auto moved = std::move(item.lines[from]);
    item.lines.erase(item.lines.begin() + from);
    // `to` counts in the list after the erase, so the moved line ends at final index `to`.
    item.lines.insert(item.lines.begin() + to, std::move(moved));
}

int LineDropTarget(const TItem &item, int y)
{
    const int last = item.lineCount() - 1;
    if (y < item.top)
        return 0;
    if (y > item.top + item.height)
        return last;
    // Bounds are inclusive, and the first match wins: a y on the border between two lines picks
    // the upper one.
    for (int i = 0; i <= last; ++i) {
        const TSubItem &line = *item.lines[i];
        if (line.top <= y && y <= line.top + line.height)
            return i;
    }
    return last;
}

int ItemDropTarget(const Schedule &schedule, int dragged, int y)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int last = int(items.size()) - 1;
    // An empty item list gives no target.
    if (last < 0)
        return -1;
    // When the dragged item is itself the last one, this shortcut is skipped and the scan below
    // decides.
    if (dragged != last && y >= items[last]->top)
        return last;
    // Inclusive bounds again; a y in no item's span gives -1.
    for (int i = 0; i <= last; ++i)
        if (items[i]->top <= y && y <= items[i]->top + items[i]->height)
            return i;
    return -1;
}


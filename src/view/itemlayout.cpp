/*
 * Stacks items from the top of the list down, each item starting where the previous one ends, and
 * finds the item and line at a document y. StackItemRows recomputes heights and line positions and
 * lays the charts out again. MoveItemRows only shifts geometry that already exists. FirstItemBelow
 * and RowAt binary-search, which works only because the tops are stacked this way.
 */
#include "itemlayout.h"

#include "chartlayout.h"

#include <algorithm>

int StackItemRows(OwnedList<TItem> &items, int first, bool chartHeightRatio,
                  const std::function<void(TItem &, TChart &)> &layoutChart, int settledAfter)
{
    first = std::max(0, first);
    for (int i = first; i < int(items.size()); ++i) {
        TItem &item = *items[i];
        const int top = i == 0 ? 0 : items[i - 1]->top + items[i - 1]->height;
        // Past settledAfter, an unchanged top means this item and all later ones still hold their
        // earlier layout, so the loop can stop.
        if (i > settledAfter && top == item.top)
            break;
        item.top = top;
        // An item with no lines counts as one, so its height is never divided by zero.
        const int count = std::max(1, item.lineCount());
        // Height is rounded down to a multiple of the line count. Height 65 with 3 lines gives
        // lines of 21 and an item 63 high. Height 50 with 3 lines gives 16, which is under 20, so
        // the lines become 20 high and the item 63.
        int lineHeight = item.height / count;
        if (lineHeight >= kMinLineHeight) {
            item.height = count * lineHeight;
        } else {
            item.height = (kMinLineHeight + 1) * count;
            lineHeight = kMinLineHeight;
        }
        for (int k = 0; k < item.lineCount(); ++k) {
            item.lines[k]->top = item.top + k * lineHeight;
            item.lines[k]->height = lineHeight;
        }
        for (auto &chart : item.chartlist) {
            // The height first, so the rectangle is laid out with the height it will be drawn with.
            if (chartHeightRatio)
                FollowLineHeight(item, *chart);
            if (layoutChart)
                layoutChart(item, *chart);
        }
    }
    if (items.empty())
        return 0;
    return items.back()->top + items.back()->height;
}

int MoveItemRows(OwnedList<TItem> &items, int first, int last)
{
    first = std::max(0, first);
    last = std::min(last, int(items.size()) - 1);
    for (int i = first; i <= last; ++i) {
        TItem &item = *items[i];
        const int top = i == 0 ? 0 : items[i - 1]->top + items[i - 1]->height;
        // by is the shift of the whole item and is applied unchanged to its lines and chart
        // rectangles; an item already in place is skipped.
        const int by = top - item.top;
        if (by == 0)
            continue;
        item.top = top;
        for (auto &line : item.lines)
            line->top += by;
        for (auto &chart : item.chartlist) {
            chart->rect.top += by;
            chart->rect.bottom += by;
        }
    }
    if (items.empty())
        return 0;
    return items.back()->top + items.back()->height;
}

int ItemScrollMaximum(int listHeight, int panelHeight)
{
    return std::max(0, listHeight - panelHeight);
}

int FirstItemBelow(const OwnedList<TItem> &items, int y)
{
    // Items touch and grow downwards, so bottoms are ordered like tops.
    const auto it =
        std::upper_bound(items.begin(), items.end(), y, [](int value, const std::unique_ptr<TItem> &item) {
            // Finds the first item whose bottom is above value, so a y lying exactly on an item's
            // bottom belongs to the next item.
            return value < item->top + item->height;
        });
    return int(it - items.begin());
}

ItemRow RowAt(const OwnedList<TItem> &items, int y)
{
    ItemRow row;
    const int index = FirstItemBelow(items, y);
    if (index >= int(items.size()) || y < items[index]->top)
        return row;
    row.item = index;
    const TItem &item = *items[index];
    // A line holds both its edges: on the pixel row where one line ends and the next begins, the
    // upper line is the one hit.
    const auto line = std::lower_bound(
        item.lines.begin(), item.lines.end(), y,
        [](const std::unique_ptr<TSubItem> &sub, int value) { return sub->top + sub->height < value; });
    // lower_bound gives the first line whose bottom is at or below y; its top is then checked so
    // that y in the strip under the last line gets no line.
    if (line != item.lines.end() && (*line)->top <= y)
        row.line = int(line - item.lines.begin());
    return row;
}

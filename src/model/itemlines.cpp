/*
 * Does the line-height arithmetic and layout upkeep for items: an item's height for a new line
 * count, the move of its memos after its height changes, and its text width and cell placement
 * rebuilt from the schedule's column widths.
 */
#include "itemlines.h"

#include "model/itemcolumns.h"

#include <algorithm>

namespace {

// Smallest line height the layout keeps.
constexpr int kLowestLine = 20;

// Half of `height`, a half rounded to the even neighbour.
int evenHalf(int height)
{
    const int down = height / 2;
    if (height % 2 == 0)
        return down;
    // evenHalf(7): 3 is odd, so 4; evenHalf(5): 2.
    return down % 2 == 0 ? down : down + 1;
}

} // namespace

int HeightForLineCount(int oldHeight, int oldCount, int newCount, bool fit, int firstLineHeight)
{
    if (fit) {
        // Fit, 100 high over 3 lines: share 33, giving 99; 50 over 3: share 16, below 20, giving
        // 63.
        const int share = oldHeight / newCount;
        return share >= kLowestLine ? newCount * share : (kLowestLine + 1) * newCount;
    }
    return oldHeight + firstLineHeight * (newCount - oldCount);
}

void ReanchorMemos(Schedule &schedule, const TItem &item, int oldHeight)
{
    const int before = oldHeight == 0 ? 20 : oldHeight;
    const int half = evenHalf(before);
    for (const auto &memo : schedule.memolist) {
        if (memo->itemIndex != item.index)
            continue;
        // Before 40 (half 20), top 30, new height 60: 50.
        if (memo->top > half)
            memo->top = item.height + memo->top - before;
        memo->top = std::clamp(memo->top, 0, std::max(0, item.height));
    }
}

void RecomputeItemGeometry(const Schedule &schedule, TItem &item)
{
    item.textWidth = item.subitemvisible ? schedule.itemwidth : schedule.itempanel;
    SharedCellsChange placement;
    for (const auto &line : item.lines) {
        placement.apply(line->cells, [&](SubItemCells &cells) {
            int left = schedule.itemwidth;
            for (int k = 0; k < kSubItemColumns; ++k) {
                // Zero-width columns are placed too, each edge following the previous one.
                cells.setPlacement(k, left, schedule.subItemWidth[k]);
                left = EdgeAfter(left, schedule.subItemWidth[k]);
            }
        });
    }
}

/*
 * Fills the editor's own chart and memo clipboards from the document. Charts are deep-copied with
 * CopyChart into either the single holder or the list, and the list is kept in item, line and
 * start order. A memo's fields are copied one by one into the single held memo.
 */
#include "model/clipboard.h"

#include "model/recordcopies.h"

#include <algorithm>
#include <tuple>

void CopyChartsToClipboard(Clipboards &clipboards, const TChart &current, const QList<TChart *> &selection)
{
    ChartClipboard &charts = clipboards.charts;
    // The list is emptied on every copy, so a later single-chart copy leaves the list empty and a
    // paste then takes `single`.
    charts.list.clear();
    if (selection.size() < 2) {
        // The single holder keeps its last copy even after a multiple copy.
        charts.single = CopyChart(current);
    } else {
        charts.list.reserve(selection.size());
        for (const TChart *chart : selection)
            charts.list.push_back(CopyChart(*chart));
        // The sort is stable, so charts with the same item, line and start keep their selection
        // order.
        std::stable_sort(charts.list.begin(), charts.list.end(), [](const auto &a, const auto &b) {
            return std::tie(a->itemIndex, a->line, a->startdate) < std::tie(b->itemIndex, b->line, b->startdate);
        });
    }
    clipboards.newNumbersOnPaste = true;
}

void CopyMemoToClipboard(Clipboards &clipboards, const TMemoBox &memo)
{
    TMemoBox &held = clipboards.memo.memo;
    held.memoIndex = memo.memoIndex;
    held.text = memo.text;
    held.color = memo.color;
    held.font = memo.font;
    held.position = memo.position;
    held.alignment = memo.alignment;
    held.top = memo.top;
    held.left = memo.left;
    held.height = memo.height;
    held.width = memo.width;
    held.itemIndex = memo.itemIndex;
    clipboards.memo.copied = true;
}

#include "model/clipboard.h"

#include "model/recordcopies.h"

#include <algorithm>
#include <tuple>

void CopyChartsToClipboard(Clipboards &clipboards, const TChart &current, const QList<TChart *> &selection)
{
    ChartClipboard &charts = clipboards.charts;
    charts.list.clear();
    if (selection.size() < 2) {
        // The single holder keeps its last copy even after a multiple copy.
        charts.single = CopyChart(current);
    } else {
        charts.list.reserve(selection.size());
        for (const TChart *chart : selection)
            charts.list.push_back(CopyChart(*chart));
        std::stable_sort(charts.list.begin(), charts.list.end(), [](const auto &a, const auto &b) {
            return std::tie(a->itemIndex, a->line, a->startdate) < std::tie(b->itemIndex, b->line, b->startdate);
        });
    }
    clipboards.newNumbersOnPaste = true;
}

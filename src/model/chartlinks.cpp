/*
 * Keeps links between charts two-way. Each chart's linkidno lists its partners' idnos, and
 * LinkCharts and UnlinkChart update both sides. A 0 entry marks a removed link, and CompactLinks
 * drops those entries. Id checks cover visible and hidden items, while FindLinkedChart searches
 * only visible ones.
 */
#include "model/chartlinks.h"

#include <algorithm>

namespace {

// This returns the first chart in the item with that idno.
TChart *chartIn(const TItem &item, int32_t idno)
{
    for (const auto &chart : item.chartlist)
        if (chart->idno == idno)
            return chart.get();
    return nullptr;
}

} // namespace

QSet<int32_t> ChartIdsInUse(const Schedule &schedule)
{
    QSet<int32_t> ids;
    // Hidden items count too, so an idno is reported as in use even when its chart is not shown.
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            for (const auto &chart : item->chartlist)
                ids.insert(chart->idno);
    return ids;
}

// `except` is compared by pointer, so a chart can be checked against every chart but itself.
bool ChartIdInUse(const Schedule &schedule, int32_t idno, const TChart *except)
{
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            for (const auto &chart : item->chartlist)
                if (chart->idno == idno && chart.get() != except)
                    return true;
    return false;
}

TChart *FindLinkedChart(const Schedule &schedule, int itemIndex, int32_t idno)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int count = int(items.size());
    // Example: with itemIndex 3 of 6, items 3, 4 and 5 are searched, then 2, 1 and 0. An index out
    // of range falls back to a scan from item 0.
    if (itemIndex >= 0 && itemIndex < count) {
        for (int i = itemIndex; i < count; ++i)
            if (TChart *found = chartIn(*items[i], idno))
                return found;
        for (int i = itemIndex - 1; i >= 0; --i)
            if (TChart *found = chartIn(*items[i], idno))
                return found;
        return nullptr;
    }
    for (const auto &item : items)
        if (TChart *found = chartIn(*item, idno))
            return found;
    return nullptr;
}

void CompactLinks(TChart &chart)
{
    chart.linkidno.removeAll(0);
}

bool LinkCharts(TChart &first, TChart &second)
{
    // A chart is never linked to itself or to a chart with the same idno.
    if (&first == &second || first.idno == second.idno)
        return false;
    // True when either side gained an entry; linking an already linked pair returns false.
    bool added = false;
    if (!first.linkidno.contains(second.idno)) {
        first.linkidno.append(second.idno);
        added = true;
    }
    if (!second.linkidno.contains(first.idno)) {
        second.linkidno.append(first.idno);
        added = true;
    }
    return added;
}

void UnlinkChart(Schedule &schedule, TChart &chart)
{
    for (int32_t &link : chart.linkidno) {
        if (link == 0)
            continue;
        // The partner is looked up from the chart's own item onward. Removing every occurrence of
        // the chart's idno in the partner, then compacting, also drops zeros the partner already
        // held.
        if (TChart *partner = FindLinkedChart(schedule, chart.itemIndex, link); partner && partner != &chart) {
            std::replace(partner->linkidno.begin(), partner->linkidno.end(), chart.idno, int32_t(0));
            CompactLinks(*partner);
        }
        link = 0;
    }
    // Every entry was set to 0 above, so the chart's link list ends up empty.
    CompactLinks(chart);
}

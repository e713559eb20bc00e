#include "model/recordcopies.h"

#include <algorithm>
#include <limits>

std::unique_ptr<TChart> CopyChart(const TChart &chart)
{
    return std::make_unique<TChart>(chart);
}

std::unique_ptr<TEvent> CopyEvent(const TEvent &event)
{
    auto copy = std::make_unique<TEvent>();
    copy->item = event.item;
    copy->eventdate = event.eventdate;
    copy->marker = event.marker;
    copy->eventname = event.eventname;
    copy->font = event.font;
    copy->strikeout = event.strikeout;
    copy->line = event.line;
    copy->position = event.position;
    copy->endflg = event.endflg;
    return copy;
}

std::unique_ptr<TSubItem> CopyLine(const TSubItem &line)
{
    auto copy = std::make_unique<TSubItem>();
    copy->top = line.top;
    copy->height = line.height;
    copy->itemIndex = line.itemIndex;
    copy->inazumaLineFlg = line.inazumaLineFlg;
    copy->cells = line.cells;
    return copy;
}

void CopyItem(const TItem &item, TCopyItem &holder)
{
    static_cast<ItemFields &>(holder) = item;
    holder.lines.clear();
    for (const auto &line : item.lines)
        holder.lines.push_back(CopyLine(*line));
    CopyItemCharts(item, holder);
    CopyItemEvents(item, holder);
}

void CopyItemCharts(const TItem &item, TCopyItem &holder)
{
    holder.index = item.index;
    holder.chartlist.clear();
    holder.chartlist.reserve(item.chartlist.size());
    for (const auto &chart : item.chartlist)
        holder.chartlist.push_back(CopyChart(*chart));
}

void CopyItemEvents(const TItem &item, TCopyItem &holder)
{
    holder.index = item.index;
    holder.eventlist.clear();
    holder.eventlist.reserve(item.eventlist.size());
    for (const auto &event : item.eventlist)
        holder.eventlist.push_back(CopyEvent(*event));
}

void ClearCopy(TCopyItem &holder)
{
    holder.clear();
    holder.index = 0;
    holder.subitemvisible = false;
}

void RenumberPastedCharts(std::span<TChart *const> charts, Schedule &schedule)
{
    if (charts.empty())
        return;
    int64_t smallest = std::numeric_limits<int64_t>::max();
    for (const TChart *chart : charts)
        smallest = std::min<int64_t>(smallest, chart->idno);
    const int64_t shift = int64_t(schedule.nextChartId) - smallest;
    int64_t largest = 0;
    QList<int32_t> given;
    given.reserve(charts.size());
    for (TChart *chart : charts) {
        chart->idno = int32_t(chart->idno + shift);
        largest = std::max<int64_t>(largest, chart->idno);
        given.append(chart->idno);
        for (int32_t &link : chart->linkidno)
            if (link > 0)
                link = int32_t(link + shift);
    }
    schedule.nextChartId = int32_t(largest + 1);
    for (TChart *chart : charts)
        for (int32_t &link : chart->linkidno)
            if (link > 0 && !given.contains(link))
                link = 0;
}

namespace {

TChart *findChart(const TItem &item, int32_t idno)
{
    for (const auto &chart : item.chartlist)
        if (chart->idno == idno)
            return chart.get();
    return nullptr;
}

// The partner with id `idno`: in the item itself, then the later items, then the earlier ones
// from the nearest back.
TChart *findPartner(const Schedule &schedule, int itemIndex, int32_t idno)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int count = int(items.size());
    if (itemIndex >= 0 && itemIndex < count) {
        for (int i = itemIndex; i < count; ++i)
            if (TChart *found = findChart(*items[i], idno))
                return found;
        for (int i = itemIndex - 1; i >= 0; --i)
            if (TChart *found = findChart(*items[i], idno))
                return found;
        return nullptr;
    }
    for (const auto &item : items)
        if (TChart *found = findChart(*item, idno))
            return found;
    return nullptr;
}

} // namespace

void RelinkChart(Schedule &schedule, int itemIndex, TChart &chart)
{
    for (int32_t &link : chart.linkidno) {
        if (link == 0)
            continue;
        TChart *partner = findPartner(schedule, itemIndex, link);
        if (!partner) {
            link = 0;
            continue;
        }
        if (!partner->linkidno.contains(chart.idno))
            partner->linkidno.append(chart.idno);
    }
}

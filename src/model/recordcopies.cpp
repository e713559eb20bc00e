/*
 * Makes deep, detached copies of charts, events, lines and whole items, and fits copied charts
 * back into a schedule's id and link bookkeeping. CopyItem assigns the ItemFields part in one
 * step, then rebuilds the owned lines, charts and events through the single-record copies.
 * RenumberPastedCharts and RelinkChart work on charts that the schedule is about to hold. The
 * first moves a pasted set onto fresh ids and advances nextChartId; the second restores the
 * partners' back links.
 */
#include "model/recordcopies.h"

#include "model/chartlinks.h"

#include <algorithm>
#include <limits>

std::unique_ptr<TChart> CopyChart(const TChart &chart)
{
    return std::make_unique<TChart>(chart);
}

std::unique_ptr<TEvent> CopyEvent(const TEvent &event)
{
    auto copy = std::make_unique<TEvent>();
    // The copy keeps pointing at the original's item; addEvent resets it when the event is added
    // to an item.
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
    // Assigning SubItemCells shares the cell block; the copy gets a block of its own only when one
    // side writes a cell.
    copy->cells = line.cells;
    return copy;
}

void CopyItem(const TItem &item, TCopyItem &holder)
{
    // Assigns only the ItemFields base, so `kind` and the owned lists are not touched by this
    // step.
    static_cast<ItemFields &>(holder) = item;
    holder.lines.clear();
    for (const auto &line : item.lines)
        holder.lines.push_back(CopyLine(*line));
    CopyItemCharts(item, holder);
    CopyItemEvents(item, holder);
}

void CopyItemCharts(const TItem &item, TCopyItem &holder)
{
    // Both this and CopyItemEvents set `index`, so either can be called on its own.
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
    // Example: ids 5 and 7 with nextChartId 20 give a shift of 15. The charts become 20 and 22, a
    // link to 7 becomes 22, a link to 3 becomes 18, and nextChartId ends at 23.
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
    // A second pass is needed because a link may name a chart later in the span whose new id is
    // not yet in `given`. In the example, the link shifted to 18 matches no new id and becomes 0.
    for (TChart *chart : charts)
        for (int32_t &link : chart->linkidno)
            if (link > 0 && !given.contains(link))
                link = 0;
}

void RelinkChart(Schedule &schedule, int itemIndex, TChart &chart)
{
    for (int32_t &link : chart.linkidno) {
        if (link == 0)
            continue;
        TChart *partner = FindLinkedChart(schedule, itemIndex, link);
        if (!partner) {
            link = 0;
            continue;
        }
        // The check keeps a relink that runs twice from adding the id twice.
        if (!partner->linkidno.contains(chart.idno))
            partner->linkidno.append(chart.idno);
    }
}

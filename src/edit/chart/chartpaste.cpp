/*
 * Places clipboard chart copies in the schedule: the first copy lands at the given point and the
 * others keep their distances from it, in x through the time axis and in y through PastedY, held
 * inside the item list. PasteTargetItems reports which items a paste would reach without changing
 * anything. PasteChartList adds the copies, moving their dates unless they are kept and pushing
 * later charts when AutoMove is on. GivePastedIds then takes the list it returned and settles the
 * pasted charts' ids and links.
 */
#include "edit/chart/chartpaste.h"

#include "edit/chart/chartedits.h"
#include "model/calendar.h"
#include "model/chartlinks.h"
#include "model/recordcopies.h"
#include "settings/settings.h"
#include "view/itemlayout.h"
#include "view/timeaxis.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Document y of copy `i` of a paste whose first copy lands at `y`: the others keep their distance
// down from the first, held inside the item list.
int PastedY(const OwnedList<TChart> &copies, size_t i, int y, int listBottom)
{
    if (i == 0)
        return y;
    // Example: copies with tops 100 and 140 pasted at y 300 put the second at 340; above the list
    // it becomes 3, at or past the bottom listBottom - 3.
    const int copyY = copies[i]->rect.top + y - copies.front()->rect.top;
    if (copyY < 0)
        return 3;
    if (copyY >= listBottom)
        return listBottom - 3;
    return copyY;
}

int ListBottom(const Schedule &schedule)
{
    // Requires a non-empty item list; both callers return earlier when it is empty.
    const TItem &last = *schedule.itemlist.back();
    return last.top + last.height;
}

} // namespace

QList<int> PasteTargetItems(const Schedule &schedule, const OwnedList<TChart> &copies, int y)
{
    QList<int> items;
    if (copies.empty() || schedule.itemlist.empty())
        return items;
    const int listBottom = ListBottom(schedule);
    for (size_t i = 0; i < copies.size(); ++i) {
        const ItemRow row = RowAt(schedule.itemlist, PastedY(copies, i, y, listBottom));
        // Copies landing outside any row are skipped; each item is listed once, in the order first
        // reached.
        if (row.item >= 0 && row.line >= 0 && !items.contains(row.item))
            items.append(row.item);
    }
    return items;
}

QList<TChart *> PasteChartList(Schedule &schedule, const Settings &settings, const OwnedList<TChart> &copies,
                               int x, int y, bool keepDates, const TimeAxis &axis, const WorkingCalendar &calendar)
{
    QList<TChart *> pasted;
    if (copies.empty() || schedule.itemlist.empty())
        return pasted;
    const int listBottom = ListBottom(schedule);
    const TChart &first = *copies.front();
    // The first copy's horizontal offset, applied to every other copy. Example: first copy at
    // pixel 200 pasted at x 260 gives dx 60, so a copy at 250 lands at 310.
    const int dx = x - axis.PixelOf(first.startposition);

    for (size_t i = 0; i < copies.size(); ++i) {
        const TChart &copy = *copies[i];
        const int copyX = i == 0 ? x : axis.PixelOf(copy.startposition) + dx;
        const ItemRow row = RowAt(schedule.itemlist, PastedY(copies, i, y, listBottom));
        if (row.item < 0 || row.line < 0)
            continue;
        auto chart = CopyChart(copy);
        // Kept dates keep the copy's own positions; otherwise the start snaps under copyX, the
        // length nissuu is kept, and the end date is taken as an end.
        if (!keepDates) {
            chart->startposition = StartUnder(copyX, axis, calendar, settings.DateFit);
            chart->endposition = chart->startposition + chart->nissuu;
            chart->startdate = calendar.DateOf(chart->startposition, false);
            chart->enddate = calendar.DateOf(chart->endposition, true);
        }
        chart->line = row.line;
        TItem &item = *schedule.itemlist[row.item];
        TChart *added = item.addChart(std::move(chart));
        // Pushed as each copy is added, so later copies on the same line are placed among charts
        // already pushed.
        if (settings.AutoMove)
            PushFollowingCharts(item, row.line, added, settings.ChartInvisibility, calendar);
        pasted.append(added);
    }
    return pasted;
}

void GivePastedIds(const QList<TChart *> &pasted, Schedule &schedule, bool newNumbers)
{
    if (pasted.isEmpty())
        return;
    // With new numbers every pasted chart is renumbered elsewhere; otherwise ids are kept where
    // they clash with no other chart.
    if (newNumbers) {
        RenumberPastedCharts(pasted, schedule);
        return;
    }
    // Ids of every chart not pasted, across shown and hidden items.
    const QSet<const TChart *> pastedSet(pasted.cbegin(), pasted.cend());
    QSet<int32_t> othersIds;
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            for (const auto &chart : item->chartlist)
                if (!pastedSet.contains(chart.get()))
                    othersIds.insert(chart->idno);

    int32_t largest = 0;
    for (const TChart *chart : pasted)
        largest = std::max(largest, chart->idno);
    // Raised past the largest kept id so later charts never receive one again. Example: largest
    // pasted 12, next 10, gives 13.
    schedule.nextChartId = std::max(schedule.nextChartId, int32_t(largest + 1));

    QHash<int32_t, int32_t> renewed;
    // Only clashing ids get fresh numbers; renewed maps each old id to its new one.
    for (TChart *chart : pasted) {
        if (!othersIds.contains(chart->idno))
            continue;
        const int32_t fresh = schedule.takeChartId();
        renewed.insert(chart->idno, fresh);
        chart->idno = fresh;
    }
    if (renewed.isEmpty())
        return;
    // Links in the pasted charts that name a renewed id are rewritten to the new one.
    for (TChart *chart : pasted)
        for (int32_t &link : chart->linkidno)
            if (auto found = renewed.constFind(link); found != renewed.cend())
                link = found.value();
}

#include "file/readerrepair.h"

#include "file/readervalues.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/itemcolumns.h"
#include "model/itemlines.h"
#include "model/records.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ScheduleReading {

// Gives charts their missing or repeated ids, converts the charts of older files, recomputes the load ratios,
// and drops charts and events that lie on lines their item lacks.
// The next id for a chart that has none or repeats one. Counting stops at the largest number a
// file can raise the counter to; ids out of range are renumbered afterwards anyway.
static int32_t takeRepairId(Schedule &schedule)
{
    if (schedule.nextChartId == std::numeric_limits<int32_t>::max())
        return schedule.nextChartId;
    return schedule.takeChartId();
}

static void repairCharts(Schedule &schedule, const WorkingCalendar &calendar)
{
    const int version = schedule.fileVersion;
    QSet<int32_t> droppedIds;
    QSet<int32_t> keptIds;
    for (const auto &itemPtr : schedule.itemlist) {
        TItem &item = *itemPtr;
        const int lineCount = item.lineCount();
        // The line height the layout will give this item.
        const int lineHeight = std::max(20, item.height / std::max(1, lineCount));

        for (auto it = item.chartlist.begin(); it != item.chartlist.end();) {
            TChart &chart = **it;
            if (chart.idno == 0)
                chart.idno = takeRepairId(schedule);
            if (chart.line < 0 || chart.line >= lineCount) {
                droppedIds.insert(chart.idno);
                it = item.chartlist.erase(it);
                continue;
            }
            // An id an earlier chart already carries: that chart keeps it, with the links to it.
            if (keptIds.contains(chart.idno))
                chart.idno = takeRepairId(schedule);
            keptIds.insert(chart.idno);
            if (version < 223) {
                chart.height = std::max(8, lineHeight / 2);
                chart.position = PositionMiddle;
            }
            if (version >= 200) {
                // The positions follow the dates with the working hours the file ends with, as
                // they do when its save is read: hours given after the charts, or given twice,
                // would otherwise leave positions of other hours.
                chart.startposition = calendar.PositionOf(chart.startdate);
                chart.endposition = calendar.PositionOf(chart.enddate);
            } else {
                // The stored start and end were positions; the length follows them.
                chart.startposition = chart.startdate;
                chart.endposition = chart.enddate;
                settleLength(chart, calendar);
                // The dates are cut to the minute the save keeps, and the positions follow them as
                // they follow the dates of a newer file: a save and a reload give the same chart.
                chart.startdate = DateTime::wholeMinute(calendar.DateOf(chart.startposition, false));
                chart.enddate = DateTime::wholeMinute(calendar.DateOf(chart.endposition, true));
                chart.startposition = calendar.PositionOf(chart.startdate);
                chart.endposition = calendar.PositionOf(chart.enddate);
                settleLength(chart, calendar);
                chart.visible = true;
                chart.endflg = false;
            }
            if (version < 82 && chart.jissekibi == 0 && chart.jisseki > 0) {
                // As the dates of these elements are read when a file gives them, so that a save
                // reads back the same.
                chart.chakushubi = DateTime::wholeMinute(bringBackLateYear(double(chart.startposition)));
                const long double endDay = std::floor(chart.endposition);
                chart.jissekibi = double(endDay);
                if (WorkingCalendar::CompareDateValues(chart.endposition, endDay) == 0)
                    chart.jissekibi -= 1;
                chart.jissekibi = bringBackLateYear(chart.jissekibi);
            }
            if (version < 225) {
                if (std::trunc(chart.ritsu) == 100)
                    chart.jissekiend = true;
                chart.alignment = AlignCenter;
            }
            // The length is not read from the file: it always spans the positions, and a chart
            // without an end date still gets a positive one.
            settleLength(chart, calendar);
            ComputeLoadRatio(chart, calendar);
            ++it;
        }
        erase_if(item.eventlist, [lineCount](const std::unique_ptr<TEvent> &event) {
            return event->line < 0 || event->line >= lineCount;
        });
    }

    if (droppedIds.isEmpty())
        return;
    // Links to a dropped chart go with it, unless another chart carries the same id.
    QSet<int32_t> presentIds;
    schedule.forEachChart([&presentIds](const TChart &chart) { presentIds.insert(chart.idno); });
    schedule.forEachChart([&](TChart &chart) {
        chart.linkidno.removeIf([&](int32_t id) { return droppedIds.contains(id) && !presentIds.contains(id); });
    });
}

// A memo naming no item is anchored to the item that follows its place, or to the last item.
static void anchorMemos(Schedule &schedule)
{
    // A memo without text is never written: it is no part of what the file holds.
    OwnedList<TMemoBox> &memos = schedule.memolist;
    erase_if(memos, [](const auto &memo) { return memo->text.isEmpty(); });
    for (size_t i = 0; i < memos.size(); ++i)
        memos[i]->memoIndex = int32_t(i);
    const int32_t count = int32_t(schedule.itemlist.size());
    if (count == 0) {
        schedule.ReindexItems();
        return;
    }
    for (const auto &memo : schedule.memolist)
        memo->itemIndex = std::clamp(memo->itemIndex, 0, count - 1);
}

// Items whose `visible` is 0 go to `hiddenItems`, in order; the visible ones are renumbered.
static void splitHiddenItems(Schedule &schedule)
{
    OwnedList<TItem> shown;
    shown.reserve(schedule.itemlist.size());
    for (auto &item : schedule.itemlist)
        (item->visible ? shown : schedule.hiddenItems).push_back(std::move(item));
    const bool anyHidden = shown.size() != schedule.itemlist.size();
    schedule.itemlist = std::move(shown);
    if (anyHidden)
        schedule.ReindexItems();
}

void finishRecords(Schedule &schedule, const WorkingCalendar &calendar)
{
    // A title for the item column and each sub-item column, as the writer writes them: a file
    // without a column count, or an old one, has fewer.
    const int columns = std::clamp(schedule.subItemColCount, 1, kSubItemColumns);
    schedule.itemColText.resize(columns + 1);
    // The right edges of the columns in use follow their widths, as a load of what a save writes
    // gives them (a file may leave a width out); columns past the count have none, as a save
    // writes no width for them.
    for (int k = 0; k < kSubItemColumns; ++k) {
        if (k >= columns) {
            schedule.subItemWidth[k] = 0;
            schedule.subItemRight[k] = 0;
            continue;
        }
        schedule.subItemRight[k] =
            EdgeAfter(k == 0 ? schedule.itemwidth : schedule.subItemRight[k - 1], schedule.subItemWidth[k]);
    }
    // Lines made before the file named its column widths follow the widths it ends with.
    for (const auto &item : schedule.itemlist)
        RecomputeItemGeometry(schedule, *item);
    repairCharts(schedule, calendar);
    anchorMemos(schedule);
    splitHiddenItems(schedule);
    // The id check renumbers only when the next id is out of range; a file can also carry ids
    // below 1 (which never raise the next id), so those start the renumbering too.
    bool idOutOfRange = false;
    schedule.forEachChart([&idOutOfRange](const TChart &chart) {
        idOutOfRange = idOutOfRange || chart.idno < 1 || chart.idno > kMaxChartId;
    });
    if (idOutOfRange)
        schedule.nextChartId = 0;
    schedule.CheckChartIds();
    // A load that stopped can have dropped the chart that raised the next id past the range, so
    // nothing was renumbered and the counter stayed there: it follows the ids in use again.
    int32_t largest = 0;
    schedule.forEachChart([&largest](const TChart &chart) { largest = std::max(largest, chart.idno); });
    if (schedule.nextChartId < 1 || schedule.nextChartId > kMaxChartId + 1 || schedule.nextChartId <= largest)
        schedule.nextChartId = largest + 1;
}

} // namespace ScheduleReading

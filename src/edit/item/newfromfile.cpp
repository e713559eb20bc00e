/*
 * Turns a schedule loaded from a file into a plan that starts on a new date. Charts and events on
 * both visible and hidden items are gathered into one list. Every chart's result fields are
 * cleared while the chart with the smallest start date is found, and events move by whole days.
 * The earliest chart is then placed on the new day, and the shift in calendar position this causes
 * is applied to every other unlocked chart and to every memo. With AutoMove, PushFollowingCharts
 * then runs on each line.
 */
#include "edit/item/newfromfile.h"

#include "edit/chart/chartedits.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

#include <cmath>
#include <vector>

void ShiftToNewStart(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                     double fileStart, double newStart)
{
    schedule.startdate = newStart;
    // A plain date difference, so events move by calendar days whatever the working calendar says;
    // for example, fileStart 45000 and newStart 45007 move every event by 7.
    const double days = newStart - fileStart;

    // Hidden items are part of the new schedule too: they are shifted and cleared alike.
    std::vector<TItem *> items;
    for (const auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (const auto &item : *list)
            items.push_back(item.get());

    TChart *earliest = nullptr;
    for (TItem *item : items) {
        for (const auto &chart : item->chartlist) {
            chart->jisseki = 0;
            chart->jissekiend = false;
            chart->chakushubi = 0;
            chart->jissekibi = 0;
            chart->ritsu = 0;
            // The comparison is strict, so when start dates are equal the first chart met keeps
            // the anchor role, and visible items are met before hidden ones.
            if (!earliest || chart->startdate < earliest->startdate)
                earliest = chart.get();
        }
        for (const auto &event : item->eventlist)
            event->eventdate += days;
    }
    // With no chart at all, only startdate and the events have moved; memos stay where they are.
    if (!earliest)
        return;

    const long double oldStart = earliest->startposition;
    // For example, a start of 45003.25 with newStart 45010.9 gives 45010.25: the day comes from
    // newStart and the fraction from the old start.
    const double timeOfDay = earliest->startdate - std::floor(earliest->startdate);
    earliest->startdate = std::floor(newStart) + timeOfDay;
    earliest->startposition = calendar.PositionOf(earliest->startdate);
    earliest->endposition = earliest->startposition + earliest->nissuu;
    earliest->enddate = calendar.DateOf(earliest->endposition, true);
    ComputeLoadRatio(*earliest, calendar);
    // The delta is a difference of calendar positions, not of dates, so the other charts keep
    // their position distance to the anchor.
    const long double delta = earliest->startposition - oldStart;

    for (TItem *item : items) {
        for (const auto &chart : item->chartlist) {
            // Charts with a nonzero henkouFukaFlg stay where they were; the anchor has already
            // been placed above.
            if (chart.get() != earliest && chart->henkouFukaFlg == 0)
                SetChartSpan(*chart, chart->startposition + delta, chart->endposition + delta, calendar);
        }
        if (settings.AutoMove) {
            for (int line = 0; line < item->lineCount(); ++line)
                PushFollowingCharts(*item, line, nullptr, settings.ChartInvisibility, calendar);
        }
    }
    // Memos move by the same position delta as the charts.
    for (const auto &memo : schedule.memolist)
        memo->position += delta;
}

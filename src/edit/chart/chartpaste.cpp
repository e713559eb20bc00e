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

QList<TChart *> PasteChartList(Schedule &schedule, const Settings &settings, const OwnedList<TChart> &copies,
                               int x, int y, bool keepDates, const TimeAxis &axis, const WorkingCalendar &calendar)
{
    QList<TChart *> pasted;
    if (copies.empty() || schedule.itemlist.empty())
        return pasted;
    const TItem &last = *schedule.itemlist.back();
    const int listBottom = last.top + last.height;
    const TChart &first = *copies.front();
    const int dx = x - axis.PixelOf(first.startposition);
    const int dy = y - first.rect.top;

    for (size_t i = 0; i < copies.size(); ++i) {
        const TChart &copy = *copies[i];
        int copyX = x;
        int copyY = y;
        if (i > 0) {
            copyX = axis.PixelOf(copy.startposition) + dx;
            copyY = copy.rect.top + dy;
            if (copyY < 0)
                copyY = 3;
            else if (copyY >= listBottom)
                copyY = listBottom - 3;
        }
        const ItemRow row = RowAt(schedule.itemlist, copyY);
        if (row.item < 0 || row.line < 0)
            continue;
        auto chart = CopyChart(copy);
        if (!keepDates) {
            chart->startposition = StartUnder(copyX, axis, calendar, settings.DateFit);
            chart->endposition = chart->startposition + chart->nissuu;
            chart->startdate = calendar.DateOf(chart->startposition, false);
            chart->enddate = calendar.DateOf(chart->endposition, true);
        }
        chart->line = row.line;
        TItem &item = *schedule.itemlist[row.item];
        TChart *added = item.addChart(std::move(chart));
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
    if (newNumbers) {
        RenumberPastedCharts(pasted, schedule);
        return;
    }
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
    schedule.nextChartId = std::max(schedule.nextChartId, int32_t(largest + 1));

    QHash<int32_t, int32_t> renewed;
    for (TChart *chart : pasted) {
        if (!othersIds.contains(chart->idno))
            continue;
        const int32_t fresh = schedule.takeChartId();
        renewed.insert(chart->idno, fresh);
        chart->idno = fresh;
    }
    if (renewed.isEmpty())
        return;
    for (TChart *chart : pasted)
        for (int32_t &link : chart->linkidno)
            if (auto found = renewed.constFind(link); found != renewed.cend())
                link = found.value();
}

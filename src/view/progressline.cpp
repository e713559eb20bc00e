#include "progressline.h"

#include "chartlayout.h"
#include "timeaxis.h"

#include <cmath>

namespace {

template <class Visit> void forEachItem(Schedule &schedule, Visit visit)
{
    for (auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (auto &item : *list)
            visit(*item);
}

} // namespace

double ProgressDate(const TChart &chart, bool jissekiHyouji)
{
    if (jissekiHyouji)
        return chart.jissekibi;
    return double(chart.startdate + (chart.enddate - chart.startdate) * chart.ritsu / 100);
}

void UpdateProgressAnchors(TItem &item, bool inazumaLineVisible, bool jissekiHyouji, double today)
{
    for (auto &line : item.lines)
        line->delayChart = nullptr;
    if (!inazumaLineVisible)
        return;
    const double day = std::trunc(today);
    for (auto &chart : item.chartlist) {
        if (chart->line < 0 || chart->line >= item.lineCount() || !chart->visible || chart->endflg)
            continue;
        const double progress = ProgressDate(*chart, jissekiHyouji);
        // Finished before tomorrow.
        if ((chart->ritsu >= 100 || chart->jissekiend) && day + 1 > progress)
            continue;
        // Not due yet and not started.
        if (day + 1 < chart->startdate && chart->jisseki == 0)
            continue;
        TSubItem &line = *item.lines[chart->line];
        if (!line.delayChart)
            line.delayChart = chart.get();
    }
}

void UpdateProgressAnchors(Schedule &schedule, bool inazumaLineVisible, bool jissekiHyouji, double today)
{
    forEachItem(schedule,
                [&](TItem &item) { UpdateProgressAnchors(item, inazumaLineVisible, jissekiHyouji, today); });
}

int TodayEdgeX(const TimeAxis &axis, double today)
{
    const long double days = std::trunc((long double)today - (long double)axis.startdate);
    return RoundPixels(days * axis.pixelsPerDay + axis.pixelsPerDay);
}

QPoint ProgressBend(const TimeAxis &axis, const WorkingCalendar &calendar, const TChart &anchor,
                    const PixelRect &rect, bool jissekiHyouji)
{
    const int x = ProgressX(axis, calendar, anchor, jissekiHyouji);
    return QPoint(x, rect.top + (rect.bottom - rect.top) / 2);
}

QPolygon ProgressLinePolyline(int todayX, int lineTop, int lineHeight, std::optional<QPoint> bend)
{
    const int k = lineHeight / 7;
    const QPoint out = bend.value_or(QPoint(todayX, lineTop + k));
    return QPolygon({QPoint(todayX, lineTop), QPoint(todayX, lineTop + k), out,
                     QPoint(todayX, lineTop + lineHeight - k), QPoint(todayX, lineTop + lineHeight)});
}

/*
 * Works out the progress line's pieces for each chart line: which chart anchors the line, where
 * that chart's progress point lies, and the polyline the painter strokes through it. Day
 * comparisons use `today` truncated to a whole day.
 */
#include "progressline.h"

#include "chartlayout.h"
#include "timeaxis.h"

#include <cmath>

double ProgressDate(const TChart &chart, bool jissekiHyouji)
{
    if (jissekiHyouji)
        return chart.jissekibi;
    // Example: start 100, end 110, rate 40 gives 100 + 10 * 40 / 100 = 104.
    return double(chart.startdate + (chart.enddate - chart.startdate) * chart.ritsu / 100);
}

bool IsProgressAnchor(const TChart &chart, bool jissekiHyouji, double today)
{
    if (!chart.visible || chart.endflg)
        return false;
    const double day = std::trunc(today);
    // Finished before tomorrow.
    if ((chart.ritsu >= 100 || chart.jissekiend) && day + 1 > ProgressDate(chart, jissekiHyouji))
        return false;
    // Not due yet and not started.
    return !(day + 1 < chart.startdate && chart.jisseki == 0);
}

const TChart *ProgressAnchorOf(const TItem &item, int line, bool jissekiHyouji, double today)
{
    // A line number outside the item's lines gives null before any chart is looked at.
    if (line < 0 || line >= item.lineCount())
        return nullptr;
    for (const auto &chart : item.chartlist) {
        if (chart->line == line && IsProgressAnchor(*chart, jissekiHyouji, today))
            return chart.get();
    }
    return nullptr;
}

int TodayEdgeX(const TimeAxis &axis, double today)
{
    // Whole days from the axis start, plus one day's width to reach the column's right edge. With
    // start 100, today 102.7 and 20 px per day: trunc(2.7) = 2, so 2 * 20 + 20 = 60.
    const long double days = std::trunc((long double)today - (long double)axis.startdate);
    return RoundPixels(days * axis.pixelsPerDay + axis.pixelsPerDay);
}

QPoint ProgressBend(const TimeAxis &axis, const WorkingCalendar &calendar, const TChart &anchor,
                    const PixelRect &rect, bool jissekiHyouji)
{
    const int x = ProgressX(axis, calendar, anchor, jissekiHyouji);
    // The bar's vertical middle, with integer halving.
    return QPoint(x, rect.top + (rect.bottom - rect.top) / 2);
}

QPolygon ProgressLinePolyline(int todayX, int lineTop, int lineHeight, std::optional<QPoint> bend)
{
    // Example: a line height of 21 gives k = 3, so the points are at top+0, top+3, the bend,
    // top+18 and top+21. Without a bend, `out` repeats the second point, so the stroke stays
    // vertical.
    const int k = lineHeight / 7;
    const QPoint out = bend.value_or(QPoint(todayX, lineTop + k));
    return QPolygon({QPoint(todayX, lineTop), QPoint(todayX, lineTop + k), out,
                     QPoint(todayX, lineTop + lineHeight - k), QPoint(todayX, lineTop + lineHeight)});
}

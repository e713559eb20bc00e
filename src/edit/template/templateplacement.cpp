/*
 * Shapes a chart just placed from a chart template: texts and colour always, and with a positive
 * length an end found by working time on the calendar.
 */
#include "edit/template/templateplacement.h"

#include "edit/chart/chartsettingapply.h"
#include "model/calendar.h"
#include "model/records.h"

#include <cmath>

void ShapeChartAsTemplate(TChart &chart, const ChartTemplate &entry, const WorkingCalendar &calendar)
{
    chart.text = entry.name;
    chart.bikou = entry.remarks;
    chart.color = entry.color;
    if (entry.length <= 0)
        return;
    chart.startdate = calendar.DateOf(chart.startposition, false);
    const WorkingSplit target{int(entry.days), entry.hours, entry.minutes};
    // The search is bounded: with every weekday a holiday no end gives working time at all.
    const double end = EndForWorkingTime(chart, chart.startdate, target, calendar);
    chart.enddate = end;
    chart.endposition = calendar.PositionOf(end);
    // If the working-time search gives no end past the start, the end falls back to the start plus
    // the template's length in days.
    if (chart.endposition <= chart.startposition) {
        chart.enddate = chart.startdate + entry.length;
        chart.endposition = calendar.PositionOf(chart.enddate);
    }
    chart.nissuu = chart.endposition - chart.startposition;
    // Planned hours are the day's working span times the length, rounded; e.g. 9 to 17 over 2.5
    // days gives 20.
    chart.readtimehour = int(std::lround((calendar.endHour() - calendar.startHour()) * entry.length));
}

/*
 * Takes and compares baselines. take() records each chart's dates under its idno. of() finds a
 * chart's entry only while takenOn is nonzero. The free functions measure drift in working days
 * through the calendar.
 */
#include "model/baseline.h"

#include "model/calendar.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>

const ChartBaseline *ScheduleBaseline::of(const TChart &chart) const
{
    if (!exists())
        return nullptr;
    const auto found = m_charts.constFind(chart.idno);
    return found == m_charts.cend() ? nullptr : &found.value();
}

void ScheduleBaseline::take(const Schedule &schedule, double now)
{
    m_charts.clear();
    // insert replaces any earlier entry, so with duplicate idnos the last chart visited wins.
    schedule.forEachChart([this](const TChart &chart) { m_charts.insert(chart.idno, {chart.startdate, chart.enddate}); });
    takenOn = now;
}

void ScheduleBaseline::clear()
{
    m_charts.clear();
    takenOn = 0;
}

long double WorkingDaysBetween(const WorkingCalendar &calendar, long double from, long double to)
{
    if (to < from)
        return -WorkingDaysBetween(calendar, to, from);
    long double days = to - from;
    // Every holiday the span covers takes its covered part off.
    for (long double day = std::floor(from); day < to; ++day) {
        if (!calendar.IsHoliday(double(day)))
            continue;
        const long double coveredFrom = std::max(day, from);
        const long double coveredTo = std::min(day + 1, to);
        days -= coveredTo - coveredFrom;
    }
    return days;
}

int BaselineDrift(const TChart &chart, const ChartBaseline &baseline, const WorkingCalendar &calendar)
{
    const long double days = WorkingDaysBetween(calendar, calendar.PositionOf(baseline.enddate), chart.endposition);
    // This rounds to nearest with ties to even under the default mode, so 2.5 gives 2.
    return int(std::nearbyint(days));
}

bool DriftedFromBaseline(const TChart &chart, const ChartBaseline &baseline)
{
    // Exact comparison, so even a change that rounds to 0 drift counts here.
    return chart.startdate != baseline.startdate || chart.enddate != baseline.enddate;
}

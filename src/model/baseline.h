#pragma once

#include <QHash>

#include <cstdint>

class Schedule;
class TChart;
class WorkingCalendar;

// The planned dates of one chart as they stood when the baseline was taken.
struct ChartBaseline
{
    double startdate = 0;
    double enddate = 0;
    bool operator==(const ChartBaseline &) const = default;
};

// The plan as it was agreed: each chart's dates when the baseline was taken, kept beside the charts
// by chart id. Most schedules have none, and a chart record stays as small as it is; charts added
// after the baseline have no entry. Entries of charts deleted since stay unseen until the next
// take (an undone delete brings its chart back with its baseline).
class ScheduleBaseline
{
public:
    // The day and time the baseline was taken; 0 when there is none.
    double takenOn = 0;

    bool exists() const { return takenOn != 0; }
    const ChartBaseline *of(const TChart &chart) const;
    void set(int32_t idno, const ChartBaseline &dates) { m_charts.insert(idno, dates); }
    // Every chart of `schedule` keeps its dates now, taken at `now`.
    void take(const Schedule &schedule, double now);
    void clear();
    qsizetype size() const { return m_charts.size(); }

    bool operator==(const ScheduleBaseline &) const = default;

private:
    QHash<int32_t, ChartBaseline> m_charts;
};

// Working days (holidays left out, part days as fractions) from position `from` to position `to`;
// negative when `to` lies before `from`.
long double WorkingDaysBetween(const WorkingCalendar &calendar, long double from, long double to);

// How far the chart's end moved from its baseline end, in whole working days (later is
// positive); 0 for a chart without a baseline.
int BaselineDrift(const TChart &chart, const ChartBaseline &baseline, const WorkingCalendar &calendar);
// True when the chart's dates differ from its baseline.
bool DriftedFromBaseline(const TChart &chart, const ChartBaseline &baseline);

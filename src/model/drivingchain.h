#pragma once

#include <QHash>

#include <cstdint>
#include <optional>

class Schedule;
class TChart;
class WorkingCalendar;

// The chain of linked charts that decides when each group of linked charts ends, and how many
// working days every linked chart can slip without moving that end.
//
// Of two linked charts the one that starts earlier precedes, on equal starts the one that ends
// earlier, on equal dates the one with the smaller id. Every link thus points forward in one order
// of all charts, so the links never close a ring however the file links its charts: a ring of
// links is read as a row that starts at the ring's first chart in that order.
//
// A chart's latest finish is the earliest latest start of its successors (a successor's latest
// start is its latest finish less its own working length), or, for a chart without successors,
// the latest end of its linked group. Its slack is its latest finish less its end, in working days
// (holidays left out), rounded to whole days. Charts without links have none. One computation
// visits each chart and each link a bounded number of times.
class DrivingChain
{
public:
    // Over the charts of the schedule's visible items.
    void compute(const Schedule &schedule, const WorkingCalendar &calendar);
    void clear() { m_slack.clear(); }

    // The slack of a linked chart in working days; none for a chart without links.
    std::optional<int> slackOf(const TChart &chart) const;
    // A linked chart with no slack (or less): it drives its group's end.
    bool isCritical(const TChart &chart) const
    {
        const auto slack = slackOf(chart);
        return slack && *slack <= 0;
    }
    qsizetype size() const { return m_slack.size(); }

private:
    QHash<int32_t, int> m_slack; // by chart id
};

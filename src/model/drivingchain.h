#pragma once

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class Schedule;
class TChart;
class WorkingCalendar;

// Values by chart id: the ids a schedule hands out (below `bound`) in a table, so that a look-up
// costs one index however many charts there are; the rare others (a file's own numbering) in a hash.
template <class T> class ValuesByChartId
{
public:
    ValuesByChartId(int32_t bound, T none) : m_none(none), m_dense(size_t(std::max(bound, 0)), none) {}

    T value(int32_t id) const
    {
        if (id >= 0 && size_t(id) < m_dense.size())
            return m_dense[size_t(id)];
        return m_sparse.value(id, m_none);
    }
    void set(int32_t id, T value)
    {
        if (id >= 0 && size_t(id) < m_dense.size())
            m_dense[size_t(id)] = value;
        else
            m_sparse.insert(id, value);
    }

private:
    T m_none;
    std::vector<T> m_dense;
    QHash<int32_t, T> m_sparse;
};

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
    void clear()
    {
        m_slack = ValuesByChartId<int>(0, kNoSlack);
        m_count = 0;
    }

    // The slack of a linked chart in working days; none for a chart without links.
    std::optional<int> slackOf(const TChart &chart) const;
    // A linked chart with no slack (or less): it drives its group's end.
    bool isCritical(const TChart &chart) const
    {
        const auto slack = slackOf(chart);
        return slack && *slack <= 0;
    }
    qsizetype size() const { return m_count; }

private:
    static constexpr int kNoSlack = std::numeric_limits<int>::min();
    ValuesByChartId<int> m_slack{0, kNoSlack};
    qsizetype m_count = 0;
};

#pragma once

#include <QHash>

#include <functional>
#include <memory>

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
// (holidays left out), rounded to whole days. Charts without links have none.
//
// The linked charts are kept as nodes that copy what the chain reads, by chart id, never by
// address (an undo puts other records in). `compute` finds them over the whole schedule; after an
// edit `update` refreshes only the charts the edit touched and works the slacks out again over the
// nodes alone, so an edit costs what the linked charts cost, not what the schedule's charts cost.
class DrivingChain
{
public:
    // What an edit touched, for update(): the charts of the items it changed as they were (ids)
    // and as they are now, and the charts outside those items whose link lists it changed.
    struct Touched
    {
        std::vector<int32_t> idsBefore;
        std::vector<const TChart *> chartsNow;
        std::vector<int32_t> relinked;
    };
    // The visible chart with an id now, or nullptr.
    using ChartFinder = std::function<const TChart *(int32_t idno)>;

    DrivingChain();
    ~DrivingChain();

    // Over the charts of the schedule's visible items.
    void compute(const Schedule &schedule, const WorkingCalendar &calendar);
    // After an edit of the schedule `compute` was last given (the calendar unchanged).
    void update(const Touched &touched, const ChartFinder &find);
    void clear();

    // The slack of a linked chart in working days; none for a chart without links.
    std::optional<int> slackOf(const TChart &chart) const;
    // A linked chart with no slack (or less): it drives its group's end.
    bool isCritical(const TChart &chart) const
    {
        const auto slack = slackOf(chart);
        return slack && *slack <= 0;
    }
    // The linked charts the chain holds.
    qsizetype size() const;

private:
    struct Nodes;
    std::unique_ptr<Nodes> m_nodes;
};

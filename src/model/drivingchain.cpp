#include "model/drivingchain.h"

#include "model/calendar.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

// A linked chart with the values the chain reads, copied once in list order: the walks over the
// links then jump between nodes, not between chart records scattered in memory.
struct Node
{
    const TChart *chart = nullptr;
    int32_t idno = 0;
    long double startPosition = 0;
    long double endPosition = 0;
    long double start = 0; // working-day coordinates
    long double end = 0;

    explicit Node(const TChart &of)
        : chart(&of), idno(of.idno), startPosition(of.startposition), endPosition(of.endposition)
    {
    }
};

// Working days before each day of a range, so that a position's working-day coordinate costs one
// look-up however long the range.
class WorkingDayCounter
{
public:
    WorkingDayCounter(const WorkingCalendar &calendar, long double from, long double to)
        : m_calendar(calendar), m_first(std::floor(from))
    {
        const auto days = size_t(std::max<long double>(std::floor(to) - m_first + 2, 1));
        m_before.resize(days);
        long double count = 0;
        for (size_t k = 0; k < days; ++k) {
            m_before[k] = count;
            if (!calendar.IsHoliday(double(m_first + k)))
                count += 1;
        }
    }
    long double at(long double position) const
    {
        const long double day = std::floor(position);
        const auto k = size_t(day - m_first);
        const long double part = m_calendar.IsHoliday(double(day)) ? 0 : position - day;
        return m_before[k] + part;
    }

private:
    const WorkingCalendar &m_calendar;
    long double m_first;
    std::vector<long double> m_before;
};

// Disjoint sets of node numbers: the linked groups.
class Groups
{
public:
    explicit Groups(size_t count) : m_parent(count) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int root(int node)
    {
        while (m_parent[size_t(node)] != node) {
            m_parent[size_t(node)] = m_parent[size_t(m_parent[size_t(node)])];
            node = m_parent[size_t(node)];
        }
        return node;
    }
    void join(int a, int b) { m_parent[size_t(root(a))] = root(b); }

private:
    std::vector<int> m_parent;
};

// Whether chart `a` precedes its linked chart `b`: the earlier start, then the earlier end, then
// the smaller id.
bool precedes(const Node &a, const Node &b)
{
    return std::tie(a.startPosition, a.endPosition, a.idno) < std::tie(b.startPosition, b.endPosition, b.idno);
}

} // namespace

void DrivingChain::compute(const Schedule &schedule, const WorkingCalendar &calendar)
{
    const int32_t bound = std::max<int32_t>(kMaxChartId, schedule.nextChartId) + 1;
    clear();
    m_slack = ValuesByChartId<int>(bound, kNoSlack);
    // The charts that take part: those with links, and the partners they name. A partner named
    // before it is met is marked `kWanted`.
    constexpr int kNone = -1;
    constexpr int kWanted = -2;
    std::vector<Node> nodes;
    ValuesByChartId<int> nodeOf(bound, kNone);
    std::vector<int32_t> wanted;
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            if (chart->linkidno.isEmpty() || nodeOf.value(chart->idno) >= 0)
                continue;
            nodeOf.set(chart->idno, int(nodes.size()));
            nodes.emplace_back(*chart);
            for (const int32_t id : chart->linkidno)
                if (id != 0 && nodeOf.value(id) == kNone) {
                    nodeOf.set(id, kWanted);
                    wanted.push_back(id);
                }
        }
    }
    // A partner that does not link back (a one-way link of an older file) is found in one more walk.
    const bool partnerMissing =
        std::any_of(wanted.begin(), wanted.end(), [&nodeOf](int32_t id) { return nodeOf.value(id) == kWanted; });
    if (partnerMissing) {
        for (const auto &item : schedule.itemlist)
            for (const auto &chart : item->chartlist)
                if (nodeOf.value(chart->idno) == kWanted) {
                    nodeOf.set(chart->idno, int(nodes.size()));
                    nodes.emplace_back(*chart);
                }
    }
    if (nodes.empty())
        return;

    long double first = std::numeric_limits<long double>::max();
    long double last = std::numeric_limits<long double>::lowest();
    for (const Node &node : nodes) {
        first = std::min(first, node.startPosition);
        last = std::max(last, node.endPosition);
    }
    const WorkingDayCounter workingDays(calendar, first, last);
    for (Node &node : nodes) {
        node.start = workingDays.at(node.startPosition);
        node.end = workingDays.at(node.endPosition);
    }

    // The links, each once and pointing forward (a link both charts hold is met twice and taken
    // once).
    const size_t count = nodes.size();
    std::vector<std::vector<int>> successors(count);
    std::vector<int> predecessorCount(count, 0);
    Groups groups(count);
    for (size_t u = 0; u < count; ++u) {
        for (const int32_t id : nodes[u].chart->linkidno) {
            const int v = nodeOf.value(id);
            if (v < 0 || size_t(v) == u)
                continue;
            const bool forward = precedes(nodes[u], nodes[size_t(v)]);
            const int from = forward ? int(u) : v;
            const int to = forward ? v : int(u);
            auto &list = successors[size_t(from)];
            if (std::find(list.begin(), list.end(), to) != list.end())
                continue;
            list.push_back(to);
            ++predecessorCount[size_t(to)];
            groups.join(int(u), v);
        }
    }

    // The latest end of each group.
    std::vector<long double> groupEnd(count, std::numeric_limits<long double>::lowest());
    for (size_t u = 0; u < count; ++u) {
        long double &end = groupEnd[size_t(groups.root(int(u)))];
        end = std::max(end, nodes[u].end);
    }

    // The links follow one order of all charts, so every chart is reached: a topological order,
    // then the latest finishes from the last chart back.
    std::vector<int> order;
    order.reserve(count);
    for (size_t u = 0; u < count; ++u)
        if (predecessorCount[u] == 0)
            order.push_back(int(u));
    for (size_t k = 0; k < order.size(); ++k)
        for (const int v : successors[size_t(order[k])])
            if (--predecessorCount[size_t(v)] == 0)
                order.push_back(v);

    std::vector<long double> latestFinish(count);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto u = size_t(*it);
        long double finish = std::numeric_limits<long double>::max();
        for (const int v : successors[u]) {
            const Node &next = nodes[size_t(v)];
            finish = std::min(finish, latestFinish[size_t(v)] - (next.end - next.start));
        }
        if (successors[u].empty())
            finish = groupEnd[size_t(groups.root(int(u)))];
        latestFinish[u] = finish;
        m_slack.set(nodes[u].idno, int(std::nearbyint(finish - nodes[u].end)));
        ++m_count;
    }
}

std::optional<int> DrivingChain::slackOf(const TChart &chart) const
{
    const int slack = m_slack.value(chart.idno);
    if (slack == kNoSlack)
        return std::nullopt;
    return slack;
}

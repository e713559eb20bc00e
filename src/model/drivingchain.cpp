#include "model/drivingchain.h"

#include "model/calendar.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr int kNoNode = -1;
// The slack of a node none of whose links reaches another chart (a copy's links not yet made, a
// link to a chart that is gone): like a chart without links it has none.
constexpr int kNoSlack = std::numeric_limits<int>::min();

// A linked chart with the values the chain reads, kept by id: the walks over the links then jump
// between nodes, not between chart records scattered in memory.
struct Node
{
    int32_t idno = 0;
    long double startPosition = 0;
    long double endPosition = 0;
    long double start = 0; // working-day coordinates
    long double end = 0;
    std::vector<int32_t> links;
    int slack = 0;

    explicit Node(const TChart &of) { take(of); }
    void take(const TChart &of)
    {
        idno = of.idno;
        startPosition = of.startposition;
        endPosition = of.endposition;
        const QList<int32_t> &list = of.linkidno.get();
        links.assign(list.begin(), list.end());
    }
};

// Working days before each day of a range, so that a position's working-day coordinate costs one
// look-up however long the range.
class WorkingDayCounter
{
public:
    WorkingDayCounter(const WorkingCalendar &calendar, long double from, long double to)
        : m_calendar(&calendar), m_first(std::floor(from))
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
    bool covers(long double position) const
    {
        const long double day = std::floor(position);
        return day >= m_first && day - m_first < static_cast<long double>(m_before.size());
    }
    long double at(long double position) const
    {
        const long double day = std::floor(position);
        const auto k = size_t(day - m_first);
        const long double part = m_calendar->IsHoliday(double(day)) ? 0 : position - day;
        return m_before[k] + part;
    }

private:
    const WorkingCalendar *m_calendar;
    long double m_first;
    std::vector<long double> m_before;
};

// Disjoint sets of node numbers: the linked groups.
class Groups
{
public:
    void reset(size_t count)
    {
        m_parent.resize(count);
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }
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

struct DrivingChain::Nodes
{
    Nodes(const WorkingCalendar &calendar, int32_t bound)
        : calendar(calendar), nodeOf(bound, kNoNode), namedBy(bound, 0)
    {
    }

    const WorkingCalendar &calendar;
    std::vector<Node> nodes;
    ValuesByChartId<int> nodeOf;
    // How many nodes' link lists name each id: a chart without links of its own is a node while
    // another names it (a one-way link of an older file).
    ValuesByChartId<int> namedBy;
    std::optional<WorkingDayCounter> workingDays;
    // Ids whose namings came or went during an update, to be looked at once it is done.
    std::vector<int32_t> renamed;

    // The buffers of solve(), kept from one edit to the next.
    std::vector<int> firstOut;
    std::vector<int> outEnd;
    std::vector<int> targets;
    std::vector<int> predecessorCount;
    std::vector<char> linked;
    std::vector<int> order;
    std::vector<long double> groupEnd;
    std::vector<long double> latestFinish;
    Groups groups;

    int nodeAt(int32_t id) const { return nodeOf.value(id); }

    void name(const std::vector<int32_t> &links, int step)
    {
        for (const int32_t id : links) {
            if (id == 0)
                continue;
            const int before = namedBy.value(id);
            namedBy.set(id, before + step);
            if ((before == 0) != (before + step == 0))
                renamed.push_back(id);
        }
    }

    void place(Node &node)
    {
        if (workingDays && workingDays->covers(node.startPosition) && workingDays->covers(node.endPosition)) {
            node.start = workingDays->at(node.startPosition);
            node.end = workingDays->at(node.endPosition);
        } else {
            workingDays.reset(); // counted again over every node before the next solve
        }
    }

    void add(const TChart &chart)
    {
        nodeOf.set(chart.idno, int(nodes.size()));
        nodes.emplace_back(chart);
        name(nodes.back().links, +1);
        place(nodes.back());
    }

    void remove(int32_t id)
    {
        const int n = nodeAt(id);
        if (n == kNoNode)
            return;
        name(nodes[size_t(n)].links, -1);
        if (size_t(n) + 1 != nodes.size()) {
            nodes[size_t(n)] = std::move(nodes.back());
            nodeOf.set(nodes[size_t(n)].idno, n);
        }
        nodes.pop_back();
        nodeOf.set(id, kNoNode);
    }

    // The chart as it is now: a node while it has links or is named, with its values.
    void refresh(const TChart &chart)
    {
        const bool linked = !chart.linkidno.isEmpty() || namedBy.value(chart.idno) > 0;
        const int n = nodeAt(chart.idno);
        if (n == kNoNode) {
            if (linked)
                add(chart);
            return;
        }
        if (!linked) {
            remove(chart.idno);
            return;
        }
        Node &node = nodes[size_t(n)];
        const QList<int32_t> &links = chart.linkidno.get();
        const bool sameLinks = std::equal(node.links.begin(), node.links.end(), links.begin(), links.end());
        if (!sameLinks)
            name(node.links, -1);
        node.take(chart);
        if (!sameLinks)
            name(node.links, +1);
        place(node);
    }

    void countWorkingDays()
    {
        if (workingDays || nodes.empty())
            return;
        long double first = std::numeric_limits<long double>::max();
        long double last = std::numeric_limits<long double>::lowest();
        for (const Node &node : nodes) {
            first = std::min({first, node.startPosition, node.endPosition});
            last = std::max({last, node.startPosition, node.endPosition});
        }
        workingDays.emplace(calendar, first, last);
        for (Node &node : nodes) {
            node.start = workingDays->at(node.startPosition);
            node.end = workingDays->at(node.endPosition);
        }
    }

    void solve();
};

// The slacks of every node from the nodes alone.
void DrivingChain::Nodes::solve()
{
    countWorkingDays();
    const size_t count = nodes.size();

    // The links, each once and pointing forward (a link both charts hold is met twice and taken
    // once), as one table of successors.
    firstOut.assign(count + 1, 0);
    for (size_t u = 0; u < count; ++u)
        for (const int32_t id : nodes[u].links) {
            const int v = nodeAt(id);
            if (v != kNoNode && size_t(v) != u)
                ++firstOut[size_t(precedes(nodes[u], nodes[size_t(v)]) ? u : size_t(v)) + 1];
        }
    for (size_t u = 0; u < count; ++u)
        firstOut[u + 1] += firstOut[u];
    outEnd.assign(firstOut.begin(), firstOut.end() - 1);
    targets.resize(size_t(firstOut[count]));
    groups.reset(count);
    for (size_t u = 0; u < count; ++u)
        for (const int32_t id : nodes[u].links) {
            const int v = nodeAt(id);
            if (v == kNoNode || size_t(v) == u)
                continue;
            const bool forward = precedes(nodes[u], nodes[size_t(v)]);
            const auto from = size_t(forward ? int(u) : v);
            const int to = forward ? v : int(u);
            const auto begin = targets.begin() + firstOut[from];
            const auto end = targets.begin() + outEnd[from];
            if (std::find(begin, end, to) != end)
                continue;
            targets[size_t(outEnd[from]++)] = to;
            groups.join(int(u), v);
        }
    predecessorCount.assign(count, 0);
    for (size_t u = 0; u < count; ++u)
        for (int k = firstOut[u]; k < outEnd[u]; ++k)
            ++predecessorCount[size_t(targets[size_t(k)])];
    linked.assign(count, 0);
    for (size_t u = 0; u < count; ++u)
        for (int k = firstOut[u]; k < outEnd[u]; ++k)
            linked[u] = linked[size_t(targets[size_t(k)])] = 1;

    // The latest end of each group.
    groupEnd.assign(count, std::numeric_limits<long double>::lowest());
    for (size_t u = 0; u < count; ++u) {
        long double &end = groupEnd[size_t(groups.root(int(u)))];
        end = std::max(end, nodes[u].end);
    }

    // The links follow one order of all charts, so every chart is reached: a topological order,
    // then the latest finishes from the last chart back.
    order.clear();
    order.reserve(count);
    for (size_t u = 0; u < count; ++u)
        if (predecessorCount[u] == 0)
            order.push_back(int(u));
    for (size_t k = 0; k < order.size(); ++k) {
        const auto u = size_t(order[k]);
        for (int e = firstOut[u]; e < outEnd[u]; ++e)
            if (--predecessorCount[size_t(targets[size_t(e)])] == 0)
                order.push_back(targets[size_t(e)]);
    }

    latestFinish.resize(count);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto u = size_t(*it);
        long double finish = std::numeric_limits<long double>::max();
        for (int e = firstOut[u]; e < outEnd[u]; ++e) {
            const auto v = size_t(targets[size_t(e)]);
            finish = std::min(finish, latestFinish[v] - (nodes[v].end - nodes[v].start));
        }
        if (firstOut[u] == outEnd[u])
            finish = groupEnd[size_t(groups.root(int(u)))];
        latestFinish[u] = finish;
        nodes[u].slack = linked[u] ? int(std::nearbyint(finish - nodes[u].end)) : kNoSlack;
    }
}

DrivingChain::DrivingChain() = default;
DrivingChain::~DrivingChain() = default;

void DrivingChain::clear()
{
    m_nodes.reset();
}

qsizetype DrivingChain::size() const
{
    return m_nodes ? qsizetype(m_nodes->nodes.size()) : 0;
}

void DrivingChain::compute(const Schedule &schedule, const WorkingCalendar &calendar)
{
    const int32_t bound = std::max<int32_t>(kMaxChartId, schedule.nextChartId) + 1;
    m_nodes = std::make_unique<Nodes>(calendar, bound);
    Nodes &graph = *m_nodes;
    // The charts that take part: those with links (the first of two that share an id), then the
    // partners they name that have none of their own.
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist)
            if (!chart->linkidno.isEmpty() && graph.nodeAt(chart->idno) == kNoNode)
                graph.add(*chart);
    const bool partnerMissing = std::any_of(graph.renamed.begin(), graph.renamed.end(), [&graph](int32_t id) {
        return graph.nodeAt(id) == kNoNode;
    });
    if (partnerMissing)
        for (const auto &item : schedule.itemlist)
            for (const auto &chart : item->chartlist)
                if (graph.nodeAt(chart->idno) == kNoNode && graph.namedBy.value(chart->idno) > 0)
                    graph.add(*chart);
    graph.renamed.clear();
    graph.workingDays.reset();
    graph.solve();
}

void DrivingChain::update(const Touched &touched, const ChartFinder &find)
{
    if (!m_nodes)
        return;
    Nodes &graph = *m_nodes;
    // The charts that went with the edit, then those the edit left or made.
    std::vector<int32_t> now;
    now.reserve(touched.chartsNow.size());
    for (const TChart *chart : touched.chartsNow)
        now.push_back(chart->idno);
    std::sort(now.begin(), now.end());
    for (const int32_t id : touched.idsBefore)
        if (!std::binary_search(now.begin(), now.end(), id))
            graph.remove(id);
    for (const TChart *chart : touched.chartsNow)
        graph.refresh(*chart);
    for (const int32_t id : touched.relinked) {
        if (const TChart *chart = find(id))
            graph.refresh(*chart);
        else
            graph.remove(id);
    }
    // A chart named for the first time joins; one named no more and without links leaves.
    for (size_t k = 0; k < graph.renamed.size(); ++k) {
        const int32_t id = graph.renamed[k];
        if (const TChart *chart = find(id))
            graph.refresh(*chart);
        else
            graph.remove(id);
    }
    graph.renamed.clear();
    graph.solve();
}

std::optional<int> DrivingChain::slackOf(const TChart &chart) const
{
    if (!m_nodes)
        return std::nullopt;
    const int n = m_nodes->nodeAt(chart.idno);
    if (n == kNoNode || m_nodes->nodes[size_t(n)].slack == kNoSlack)
        return std::nullopt;
    return m_nodes->nodes[size_t(n)].slack;
}

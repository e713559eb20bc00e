#include "model/drivingchain.h"

#include "model/calendar.h"
#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kNoNode = -1;
// The slack of a node none of whose links reaches another chart (a copy's links not yet made, a
// link to a chart that is gone): like a chart without links it has none.
constexpr int kNoSlack = std::numeric_limits<int>::min();
// Up to this many nodes out of place are put in place one by one; more are sorted with the rest.
constexpr size_t kFewMoved = 32;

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

bool contains(const std::vector<int32_t> &ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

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

    // What the links make of the nodes: each node's partners (both directions, each once) and its
    // group. Kept from one solve to the next: nodes that go are marked dead (their number stays)
    // and nodes that come are added at the end, so that the partners of the nodes an edit did
    // not reach stay as they are; only those of the nodes whose links changed, and of their
    // partners, are found again.
    bool topologyKnown = false;
    std::vector<char> dead;
    size_t deadCount = 0;
    // Nodes whose links changed, that came or that went since the last solve (topology kept).
    std::vector<int> relinked;
    std::vector<int> firstPartner;
    std::vector<int> partners;
    // Buffers of findTopology(), kept so that a link edit does not ask for their memory again.
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> cursor;
    Groups groups;
    std::vector<int> groupOf;
    // The nodes in the order links point along, and each node's place in it. A move changes a
    // few places, so the moved nodes are taken out and put in again rather than all sorted.
    std::vector<int> order;
    std::vector<int> rank;
    // Nodes whose dates changed since the last solve, while the topology is kept.
    std::vector<int> moved;

    // What solve() reads and writes of each node, in tables by node number rather than in the
    // nodes themselves: a pass over a large chain then stays in a few compact tables.
    std::vector<double> workEnd;
    std::vector<double> workLength;
    std::vector<int> slack;
    std::vector<double> groupEnd;
    std::vector<double> latestFinish;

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
        const int n = int(nodes.size());
        nodeOf.set(chart.idno, n);
        nodes.emplace_back(chart);
        dead.push_back(0);
        name(nodes.back().links, +1);
        place(nodes.back());
        if (topologyKnown) {
            relinked.push_back(n);
            moved.push_back(n);
        }
    }

    void remove(int32_t id)
    {
        const int n = nodeAt(id);
        if (n == kNoNode)
            return;
        name(nodes[size_t(n)].links, -1);
        nodeOf.set(id, kNoNode);
        if (topologyKnown) {
            nodes[size_t(n)].links.clear();
            dead[size_t(n)] = 1;
            ++deadCount;
            relinked.push_back(n);
            return;
        }
        if (size_t(n) + 1 != nodes.size()) {
            nodes[size_t(n)] = std::move(nodes.back());
            dead[size_t(n)] = dead.back();
            nodeOf.set(nodes[size_t(n)].idno, n);
        }
        nodes.pop_back();
        dead.pop_back();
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
        if (!sameLinks) {
            name(node.links, -1);
            relinked.push_back(n);
        }
        node.take(chart);
        if (!sameLinks)
            name(node.links, +1);
        place(node);
        moved.push_back(n);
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

    bool precedes(int a, int b) const { return ::precedes(nodes[size_t(a)], nodes[size_t(b)]); }

    void findTopology();
    bool patchTopology();
    void findGroups();
    void mendOrder();
    void takeWorkingDays(size_t node)
    {
        workEnd[node] = double(nodes[node].end);
        workLength[node] = double(nodes[node].end - nodes[node].start);
    }
    void solve();
};

// Partners and groups from the link lists, and the order from scratch. The nodes themselves are
// put in that order, so that the passes of solve() walk the tables from one end to the other
// (after a move only the moved nodes lie elsewhere).
void DrivingChain::Nodes::findTopology()
{
    bool renumber = false;
    if (deadCount > 0) {
        size_t kept = 0;
        for (size_t u = 0; u < nodes.size(); ++u)
            if (!dead[u]) {
                if (kept != u)
                    nodes[kept] = std::move(nodes[u]);
                ++kept;
            }
        nodes.erase(nodes.begin() + qsizetype(kept), nodes.end());
        deadCount = 0;
        renumber = true;
    }
    dead.assign(nodes.size(), 0);
    relinked.clear();
    // The nodes lie in the order of the last time but for those that came or moved since: when
    // they are few, each goes to its place, which costs about one pass.
    const auto outOfPlace = [this] {
        size_t count = 0;
        for (size_t u = 1; u < nodes.size(); ++u)
            count += ::precedes(nodes[u], nodes[u - 1]);
        return count;
    };
    const size_t misplaced = outOfPlace();
    if (misplaced > kFewMoved)
        std::sort(nodes.begin(), nodes.end(), ::precedes);
    else if (misplaced > 0)
        for (auto it = nodes.begin(); it != nodes.end(); ++it)
            if (it != nodes.begin() && ::precedes(*it, *(it - 1)))
                std::rotate(std::upper_bound(nodes.begin(), it, *it, ::precedes), it, it + 1);
    const size_t count = nodes.size();
    if (misplaced > 0 || renumber)
        for (size_t u = 0; u < count; ++u)
            nodeOf.set(nodes[u].idno, int(u));
    // Each link once as it is listed, then both ways into each node's partners (a link both
    // charts hold is met twice), sorted and met once.
    pairs.clear();
    for (size_t u = 0; u < count; ++u)
        for (const int32_t id : nodes[u].links)
            if (const int v = nodeAt(id); v != kNoNode && size_t(v) != u)
                pairs.emplace_back(int(u), v);
    firstPartner.assign(count + 1, 0);
    for (const auto &[u, v] : pairs) {
        ++firstPartner[size_t(u) + 1];
        ++firstPartner[size_t(v) + 1];
    }
    for (size_t u = 0; u < count; ++u)
        firstPartner[u + 1] += firstPartner[u];
    partners.resize(size_t(firstPartner[count]));
    cursor.assign(firstPartner.begin(), firstPartner.end() - 1);
    for (const auto &[u, v] : pairs) {
        partners[size_t(cursor[size_t(u)]++)] = v;
        partners[size_t(cursor[size_t(v)]++)] = u;
    }
    int kept = 0;
    for (size_t u = 0; u < count; ++u) {
        const auto begin = partners.begin() + firstPartner[u];
        const auto end = partners.begin() + firstPartner[u + 1];
        if (end - begin > 1)
            std::sort(begin, end);
        const auto last = std::unique(begin, end);
        firstPartner[u] = kept;
        kept = int(std::copy(begin, last, partners.begin() + kept) - partners.begin());
    }
    firstPartner[count] = kept;
    partners.resize(size_t(kept));

    findGroups();
    moved.clear();
    order.resize(count);
    std::iota(order.begin(), order.end(), 0);
    topologyKnown = true;
}

void DrivingChain::Nodes::findGroups()
{
    const size_t count = nodes.size();
    groups.reset(count);
    for (size_t u = 0; u < count; ++u)
        for (int k = firstPartner[u]; k < firstPartner[u + 1]; ++k)
            groups.join(int(u), partners[size_t(k)]);
    groupOf.resize(count);
    for (size_t u = 0; u < count; ++u)
        groupOf[u] = groups.root(int(u));
}

// After links changed, nodes came or went while the partners were known: the partners of the
// nodes concerned and of their partners are found again, every other node keeps its own. False
// when that cannot be told (see below), and findTopology() is needed.
bool DrivingChain::Nodes::patchTopology()
{
    const size_t count = nodes.size();
    const size_t known = firstPartner.size() - 1;
    std::sort(relinked.begin(), relinked.end());
    relinked.erase(std::unique(relinked.begin(), relinked.end()), relinked.end());
    // The partners a node had (none for a node that came since).
    const auto oldRow = [this, known](int u) {
        if (size_t(u) >= known)
            return std::pair{partners.cend(), partners.cend()};
        return std::pair{partners.cbegin() + firstPartner[size_t(u)], partners.cbegin() + firstPartner[size_t(u) + 1]};
    };
    const auto isRelinked = [this](int u) { return std::binary_search(relinked.begin(), relinked.end(), u); };

    // The namings by the nodes concerned: (named node, naming node).
    std::vector<std::pair<int, int>> namings;
    for (const int c : relinked)
        for (const int32_t id : nodes[size_t(c)].links)
            if (const int v = nodeAt(id); v != kNoNode && v != c)
                namings.emplace_back(v, c);
    std::sort(namings.begin(), namings.end());
    // A node that came may be named by one whose links did not change (a one-way link of an
    // older file); who names it is not kept, so then everything is found again.
    for (const int c : relinked) {
        if (size_t(c) < known || dead[size_t(c)])
            continue;
        const auto [first, last] = std::equal_range(namings.begin(), namings.end(), std::pair{c, 0},
                                                    [](const auto &a, const auto &b) { return a.first < b.first; });
        if (namedBy.value(nodes[size_t(c)].idno) > int(last - first))
            return false;
    }

    std::vector<int> affected(relinked.begin(), relinked.end());
    for (const int c : relinked) {
        const auto [begin, end] = oldRow(c);
        affected.insert(affected.end(), begin, end);
    }
    for (const auto &[named, naming] : namings)
        affected.push_back(named);
    std::sort(affected.begin(), affected.end());
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());

    // The partners of each affected node: those it names, those that name it and kept their
    // links, and those of the changed nodes that name it.
    std::vector<std::vector<int>> rows(affected.size());
    for (size_t a = 0; a < affected.size(); ++a) {
        const int u = affected[a];
        if (dead[size_t(u)])
            continue;
        std::vector<int> &row = rows[a];
        for (const int32_t id : nodes[size_t(u)].links)
            if (const int v = nodeAt(id); v != kNoNode && v != u)
                row.push_back(v);
        const auto [begin, end] = oldRow(u);
        for (auto it = begin; it != end; ++it)
            if (!isRelinked(*it) && !dead[size_t(*it)] && contains(nodes[size_t(*it)].links, nodes[size_t(u)].idno))
                row.push_back(*it);
        const auto [first, last] = std::equal_range(namings.begin(), namings.end(), std::pair{u, 0},
                                                    [](const auto &x, const auto &y) { return x.first < y.first; });
        for (auto it = first; it != last; ++it)
            row.push_back(it->second);
        std::sort(row.begin(), row.end());
        row.erase(std::unique(row.begin(), row.end()), row.end());
    }

    std::vector<int> newFirst(count + 1, 0);
    std::vector<int> newPartners;
    newPartners.reserve(partners.size() + 16);
    size_t a = 0;
    for (size_t u = 0; u < count; ++u) {
        newFirst[u] = int(newPartners.size());
        if (a < affected.size() && size_t(affected[a]) == u) {
            newPartners.insert(newPartners.end(), rows[a].begin(), rows[a].end());
            ++a;
        } else {
            const auto [begin, end] = oldRow(int(u));
            newPartners.insert(newPartners.end(), begin, end);
        }
    }
    newFirst[count] = int(newPartners.size());
    firstPartner = std::move(newFirst);
    partners = std::move(newPartners);
    findGroups();
    relinked.clear();
    return true;
}

// After charts moved: the moved nodes are taken out of the order and put in again where they
// belong now (ranks are those of the last solve).
void DrivingChain::Nodes::mendOrder()
{
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    const auto byOrder = [this](int a, int b) { return precedes(a, b); };
    if (moved.size() > kFewMoved) {
        order.clear();
        for (size_t u = 0; u < nodes.size(); ++u)
            if (!dead[u])
                order.push_back(int(u));
        std::sort(order.begin(), order.end(), byOrder);
        return;
    }
    // Nodes numbered past the ranks came since the last solve and are in no place yet; nodes
    // that went leave theirs.
    const auto placed = [this](int node) {
        return size_t(node) < rank.size() && size_t(rank[size_t(node)]) < order.size() &&
               order[size_t(rank[size_t(node)])] == node;
    };
    for (const int node : moved)
        if (placed(node))
            order[size_t(rank[size_t(node)])] = kNoNode;
    for (size_t u = 0; u < nodes.size(); ++u)
        if (dead[u] && placed(int(u)))
            order[size_t(rank[u])] = kNoNode;
    order.erase(std::remove(order.begin(), order.end(), kNoNode), order.end());
    for (const int node : moved)
        if (!dead[size_t(node)])
            order.insert(std::lower_bound(order.begin(), order.end(), node, byOrder), node);
}

// The slacks of every node from the nodes alone.
void DrivingChain::Nodes::solve()
{
    const bool recounted = !workingDays;
    countWorkingDays();
    // Many dead nodes are dropped, all numbers given again.
    if (topologyKnown && deadCount * 4 > nodes.size())
        topologyKnown = false;
    if (topologyKnown && !relinked.empty() && !patchTopology())
        topologyKnown = false;
    if (topologyKnown && !recounted) {
        mendOrder();
        workEnd.resize(nodes.size());
        workLength.resize(nodes.size());
        for (const int node : moved)
            takeWorkingDays(size_t(node));
    } else {
        if (!topologyKnown)
            findTopology();
        else
            mendOrder();
        workEnd.resize(nodes.size());
        workLength.resize(nodes.size());
        for (size_t u = 0; u < nodes.size(); ++u)
            takeWorkingDays(u);
    }
    const size_t count = nodes.size();
    moved.clear();
    rank.resize(count);
    for (size_t k = 0; k < order.size(); ++k)
        rank[size_t(order[k])] = int(k);

    // The latest end of each group.
    groupEnd.assign(count, std::numeric_limits<double>::lowest());
    for (size_t u = 0; u < count; ++u) {
        if (dead[u])
            continue;
        double &end = groupEnd[size_t(groupOf[u])];
        end = std::max(end, workEnd[u]);
    }

    // Every link points forward in the order: the latest finishes from the last node back. A
    // node's successors are its partners later in the order.
    latestFinish.resize(count);
    slack.resize(count);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto u = size_t(*it);
        double finish = std::numeric_limits<double>::max();
        bool succeeded = false;
        for (int k = firstPartner[u]; k < firstPartner[u + 1]; ++k) {
            const auto v = size_t(partners[size_t(k)]);
            if (rank[v] < rank[u])
                continue;
            succeeded = true;
            finish = std::min(finish, latestFinish[v] - workLength[v]);
        }
        if (!succeeded)
            finish = groupEnd[size_t(groupOf[u])];
        latestFinish[u] = finish;
        const bool linked = firstPartner[u] != firstPartner[u + 1];
        slack[u] = linked ? int(std::nearbyint(finish - workEnd[u])) : kNoSlack;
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
    return m_nodes ? qsizetype(m_nodes->nodes.size() - m_nodes->deadCount) : 0;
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
    // In the order links point along from the start (findTopology keeps them so).
    std::sort(graph.nodes.begin(), graph.nodes.end(), precedes);
    for (size_t u = 0; u < graph.nodes.size(); ++u)
        graph.nodeOf.set(graph.nodes[u].idno, int(u));
    graph.workingDays.reset();
    graph.topologyKnown = false;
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
    if (n == kNoNode || m_nodes->slack[size_t(n)] == kNoSlack)
        return std::nullopt;
    return m_nodes->slack[size_t(n)];
}

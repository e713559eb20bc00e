#include "edit/chart/chartselection.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Each chart id's first chart (items in list order), taken out as the links reach it. Ids are
// dense in practice (1 up to the next id), so a flat table serves; scattered ids fall back to a hash.
class ChartsById
{
public:
    explicit ChartsById(const Schedule &schedule)
    {
        size_t charts = 0;
        int32_t largest = 0;
        for (const auto &item : schedule.itemlist) {
            charts += item->chartlist.size();
            for (const auto &chart : item->chartlist)
                largest = std::max(largest, chart->idno);
        }
        m_flat = largest >= 0 && size_t(largest) <= 4 * charts + 1024;
        if (m_flat)
            m_table.assign(size_t(largest) + 1, nullptr);
        else
            m_hash.reserve(qsizetype(charts));
        // Walking backwards leaves each id with its first chart.
        for (auto item = schedule.itemlist.rbegin(); item != schedule.itemlist.rend(); ++item)
            for (auto chart = (*item)->chartlist.rbegin(); chart != (*item)->chartlist.rend(); ++chart)
                put((*chart)->idno, chart->get());
    }

    TChart *take(int32_t idno)
    {
        if (!m_flat)
            return m_hash.take(idno);
        if (idno < 0 || size_t(idno) >= m_table.size())
            return nullptr;
        return std::exchange(m_table[size_t(idno)], nullptr);
    }

    void put(int32_t idno, TChart *chart)
    {
        if (!m_flat)
            m_hash.insert(idno, chart);
        else if (idno >= 0)
            m_table[size_t(idno)] = chart;
    }

private:
    bool m_flat = true;
    std::vector<TChart *> m_table;
    QHash<int32_t, TChart *> m_hash;
};

} // namespace

QList<TChart *> LinkedCharts(const Schedule &schedule, TChart &start)
{
    // A work list follows the links, so a long chain costs neither a deep recursion nor a search
    // per link; a chart taken leaves the table, so a later link to it finds nothing new.
    ChartsById byId(schedule);
    if (TChart *first = byId.take(start.idno); first && first != &start)
        byId.put(start.idno, first); // another chart holds the id first: it stays reachable

    QList<TChart *> taken{&start};
    for (qsizetype next = 0; next < taken.size(); ++next) {
        for (int32_t link : std::as_const(taken[next]->linkidno)) {
            if (link <= 0)
                continue;
            if (TChart *partner = byId.take(link); partner && partner != &start)
                taken.append(partner);
        }
    }
    return taken;
}

QList<TChart *> ChartsSharing(const Schedule &schedule, const TChart &reference, SharedProperty property)
{
    const auto day = [](double dateTime) { return std::floor(dateTime); };
    QList<TChart *> taken;
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            bool same = false;
            switch (property) {
            case SharedProperty::Group:
                same = chart->group == reference.group;
                break;
            case SharedProperty::StartDay:
                same = day(chart->startdate) == day(reference.startdate);
                break;
            case SharedProperty::EndDay:
                same = day(chart->enddate) == day(reference.enddate);
                break;
            }
            if (same)
                taken.append(chart.get());
        }
    }
    return taken;
}

#include "edit/chart/chartselection.h"

#include <QHash>
#include <QSet>

#include <cmath>

QList<TChart *> LinkedCharts(const Schedule &schedule, TChart &start)
{
    // One pass gives each id its first chart; a work list then follows the links, so a long chain
    // costs neither a deep recursion nor a search per link.
    // Inserting replaces, so walking backwards leaves each id with its first chart.
    QHash<int32_t, TChart *> byId;
    for (auto item = schedule.itemlist.rbegin(); item != schedule.itemlist.rend(); ++item)
        for (auto chart = (*item)->chartlist.rbegin(); chart != (*item)->chartlist.rend(); ++chart)
            byId.insert((*chart)->idno, chart->get());

    QList<TChart *> taken{&start};
    QSet<const TChart *> seen{&start};
    for (qsizetype next = 0; next < taken.size(); ++next) {
        for (int32_t link : std::as_const(taken[next]->linkidno)) {
            if (link <= 0)
                continue;
            TChart *partner = byId.value(link);
            if (partner && !seen.contains(partner)) {
                seen.insert(partner);
                taken.append(partner);
            }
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

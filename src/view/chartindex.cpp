#include "chartindex.h"

void ChartIndex::rebuild(const OwnedList<TItem> &items)
{
    m_entries.clear();
    qsizetype count = 0;
    for (const auto &item : items)
        count += qsizetype(item->chartlist.size());
    m_entries.reserve(count);
    for (int i = 0; i < int(items.size()); ++i) {
        const auto &charts = items[i]->chartlist;
        for (int c = 0; c < int(charts.size()); ++c) {
            if (!m_entries.contains(charts[c]->idno))
                m_entries.insert(charts[c]->idno, Entry{i, c});
        }
    }
}

TChart *ChartIndex::find(const OwnedList<TItem> &items, int32_t idno, int *itemIndex) const
{
    const auto it = m_entries.constFind(idno);
    if (it == m_entries.constEnd())
        return nullptr;
    const Entry entry = *it;
    if (entry.item < 0 || entry.item >= int(items.size()))
        return nullptr;
    const auto &charts = items[entry.item]->chartlist;
    if (entry.chart < 0 || entry.chart >= int(charts.size()) || charts[entry.chart]->idno != idno)
        return nullptr;
    if (itemIndex)
        *itemIndex = entry.item;
    return charts[entry.chart].get();
}

/*
 * Maps chart ids to (item index, chart index) positions and builds the map lazily: rebuild only
 * records the list, and the first entryOf or size call makes the table from it. Ids from 0 up to a
 * bound go in a vector indexed by id, and all other ids go in a hash. itemsEdited keeps the table
 * while every chart of the changed items still sits at its recorded slot, and otherwise schedules
 * a new build. find checks each answer against the live list.
 */
#include "chartindex.h"

#include <algorithm>

void ChartIndex::rebuild(const OwnedList<TItem> &items)
{
    // Only a pointer is kept, so the list must stay alive until the table is made.
    m_pending = &items;
}

void ChartIndex::makeTable() const
{
    if (!m_pending)
        return;
    const OwnedList<TItem> &items = *m_pending;
    // The pointer is cleared before the scan, so later look-ups reuse this table.
    m_pending = nullptr;
    qsizetype charts = 0;
    for (const auto &item : items)
        charts += qsizetype(item->chartlist.size());
    // The table grows to the largest id met, so that a small schedule clears a small table on
    // every edit; ids beyond the bound go to the hash.
    const size_t bound = size_t(std::max<qsizetype>(kMaxChartId, charts));
    m_dense.clear();
    m_sparse.clear();
    m_count = 0;
    m_sharedIds = false;
    for (int i = 0; i < int(items.size()); ++i) {
        const auto &list = items[i]->chartlist;
        for (int c = 0; c < int(list.size()); ++c) {
            const int32_t idno = list[c]->idno;
            Entry *entry = nullptr;
            if (idno >= 0 && size_t(idno) <= bound) {
                if (size_t(idno) >= m_dense.size())
                    m_dense.resize(std::min(bound + 1, std::max(size_t(idno) + 1, 2 * m_dense.size())));
                entry = &m_dense[size_t(idno)];
            } else {
                entry = &m_sparse[idno];
            }
            // The first chart in list order keeps the slot. A later duplicate only sets
            // m_sharedIds and is not counted.
            if (!entry->isSet()) {
                *entry = Entry{i, c};
                ++m_count;
            } else {
                m_sharedIds = true;
            }
        }
    }
}

void ChartIndex::itemsEdited(const OwnedList<TItem> &items, const std::vector<ItemSpan> &changed)
{
    // A build is already due, and it will read the edited list.
    if (m_pending)
        return;
    // With shared ids, which chart answers depends on the whole list.
    if (m_sharedIds) {
        rebuild(items);
        return;
    }
    for (const ItemSpan &span : changed) {
        for (int i = std::max(span.first, 0); i < std::min(span.first + span.count, int(items.size())); ++i) {
            const auto &list = items[i]->chartlist;
            for (int c = 0; c < int(list.size()); ++c) {
                const Entry *entry = entryOf(list[c]->idno);
                // entryOf makes the table if needed. A new, renumbered or moved chart does not
                // match its slot and forces a rebuild.
                if (!entry || entry->item != i || entry->chart != c) {
                    rebuild(items);
                    return;
                }
            }
        }
    }
}

const ChartIndex::Entry *ChartIndex::entryOf(int32_t idno) const
{
    makeTable();
    // A dense slot may be unset (item -1), so the caller checks isSet.
    if (idno >= 0 && size_t(idno) < m_dense.size())
        return &m_dense[size_t(idno)];
    const auto it = m_sparse.constFind(idno);
    return it == m_sparse.constEnd() ? nullptr : &*it;
}

TChart *ChartIndex::find(const OwnedList<TItem> &items, int32_t idno, int *itemIndex) const
{
    const Entry *found = entryOf(idno);
    if (!found || !found->isSet())
        return nullptr;
    const Entry entry = *found;
    // An item index past the list means the list shrank after the build.
    if (entry.item >= int(items.size()))
        return nullptr;
    const auto &charts = items[entry.item]->chartlist;
    // The id check catches a chart that moved or was renumbered after the build.
    if (entry.chart < 0 || entry.chart >= int(charts.size()) || charts[entry.chart]->idno != idno)
        return nullptr;
    if (itemIndex)
        *itemIndex = entry.item;
    return charts[entry.chart].get();
}

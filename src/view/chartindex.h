#pragma once

#include "model/records.h"

#include <QHash>

#include <vector>

// Charts of the item list by `idno`, for the partner look-up of link lines. Rebuild it after
// charts were created, destroyed, renumbered or moved between items; a look-up never trusts an
// old entry blindly: it checks that the chart found still sits where the index says and still
// carries the id, so an index that missed a change answers "not found" instead of a dangling
// chart.
class ChartIndex
{
public:
    ChartIndex() = default;
    explicit ChartIndex(const OwnedList<TItem> &items) { rebuild(items); }

    void rebuild(const OwnedList<TItem> &items);

    // The chart with `idno` and the position of its item in `items`; nullptr when there is none.
    // When a broken file left two charts with one id, the first in list order wins.
    TChart *find(const OwnedList<TItem> &items, int32_t idno, int *itemIndex = nullptr) const;

    int size() const { return m_count; }

private:
    struct Entry
    {
        int item = -1;
        int chart = -1;
        bool isSet() const { return item >= 0; }
    };
    const Entry *entryOf(int32_t idno) const;

    // Ids from 0 up to a bound that follows the number of charts sit in a table; the rare others
    // (a file's own numbering) in a hash.
    std::vector<Entry> m_dense;
    QHash<int32_t, Entry> m_sparse;
    int m_count = 0;
};

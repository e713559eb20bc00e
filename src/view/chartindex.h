#pragma once

#include "model/edithistory.h"
#include "model/records.h"

#include <QHash>

#include <vector>

// Charts of the item list by `idno`, for the partner look-up of link lines. Rebuild it after
// charts were created, destroyed, renumbered or moved between items; a look-up never trusts an
// old entry blindly: it checks that the chart found still sits where the index says and still
// carries the id, so an index that missed a change answers "not found" instead of a dangling
// chart. The table is made at the first look-up after a rebuild, from the list as it is then:
// a schedule whose charts have no links never pays for it.
class ChartIndex
{
public:
    ChartIndex() = default;
    explicit ChartIndex(const OwnedList<TItem> &items) { rebuild(items); }

    // `items` must outlive the index or its next rebuild.
    void rebuild(const OwnedList<TItem> &items);
    // After charts of the items in `changed` were edited and no item came, went or moved: the
    // table stays when every chart of those items is still where it says (a chart that went is
    // then answered "not found" by the check of every look-up), and is made again otherwise.
    void itemsEdited(const OwnedList<TItem> &items, const std::vector<ItemSpan> &changed);

    // The chart with `idno` and the position of its item in `items`; nullptr when there is none.
    // When a broken file left two charts with one id, the first in list order wins.
    TChart *find(const OwnedList<TItem> &items, int32_t idno, int *itemIndex = nullptr) const;

    int size() const
    {
        makeTable();
        return m_count;
    }

private:
    struct Entry
    {
        int item = -1;
        int chart = -1;
        bool isSet() const { return item >= 0; }
    };
    const Entry *entryOf(int32_t idno) const;
    void makeTable() const;

    // The list of the last rebuild, while its table is still to be made.
    mutable const OwnedList<TItem> *m_pending = nullptr;
    // Ids from 0 up to a bound that follows the number of charts sit in a table; the rare others
    // (a file's own numbering) in a hash.
    mutable std::vector<Entry> m_dense;
    mutable QHash<int32_t, Entry> m_sparse;
    mutable int m_count = 0;
    // Two charts of the list shared an id when the table was made.
    mutable bool m_sharedIds = false;
};

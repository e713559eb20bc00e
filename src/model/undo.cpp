#include "model/undo.h"

#include "model/chartlinks.h"
#include "model/edithistory.h"
#include "model/recordcopies.h"

#include <algorithm>
#include <map>

namespace {

using LinkList = QList<int32_t>;

// The chart lists made for items and the link lists made for charts that stay, put into the
// schedule together once all of them are made. What they replace is destroyed with this.
class StagedCharts
{
public:
    explicit StagedCharts(const Schedule &schedule) : m_schedule(schedule) {}

    // Fresh copies of `charts` become the new chart list of item `index`.
    void copyInto(int index, const OwnedList<TChart> &charts)
    {
        OwnedList<TChart> &list = m_lists[index];
        list.reserve(list.size() + charts.size());
        for (const auto &chart : charts) {
            list.push_back(CopyChart(*chart));
            list.back()->itemIndex = index;
        }
    }

    // A fresh copy of `chart` joins the new chart list of item `index`.
    void copyInto(int index, const TChart &chart)
    {
        OwnedList<TChart> &list = m_lists[index];
        list.push_back(CopyChart(chart));
        list.back()->itemIndex = index;
    }

    // The new chart list of item `index`, when one is made for it.
    OwnedList<TChart> *listOf(int index)
    {
        const auto found = m_lists.find(index);
        return found == m_lists.end() ? nullptr : &found->second;
    }

    // RelinkChart for a chart of `own`, the new charts of an item: its partners are looked for in
    // `own`, then in the items from `laterFrom` on, then in those from `earlierFrom` back, each
    // item by its new chart list when one is made. A partner gets this chart's id; an entry whose
    // partner is gone becomes 0.
    void relink(OwnedList<TChart> &own, int laterFrom, int earlierFrom, TChart &chart)
    {
        for (int32_t &link : chart.linkidno) {
            if (link == 0)
                continue;
            TChart *partner = find(own, laterFrom, earlierFrom, link);
            if (!partner) {
                link = 0;
                continue;
            }
            if (partner == &chart)
                continue;
            LinkList &links = linksOf(*partner, own);
            if (!links.contains(chart.idno))
                links.append(chart.idno);
        }
    }

    // The partners of `chart`, which goes with item `doomed`, forget it (UnlinkChart's part on the
    // partners; charts of the same item go with it).
    void forget(const TChart &chart, const TItem &doomed)
    {
        for (const int32_t link : chart.linkidno) {
            if (link == 0)
                continue;
            TChart *partner = FindLinkedChart(m_schedule, doomed.index, link);
            if (!partner || partner == &chart || partner->itemIndex == doomed.index)
                continue;
            LinkList &links = m_links.try_emplace(partner, partner->linkidno).first->second;
            std::replace(links.begin(), links.end(), chart.idno, int32_t(0));
            links.removeAll(0);
        }
    }

    // Puts the made lists in. Cannot fail: only swaps and plain stores.
    void commit(Schedule &schedule) noexcept
    {
        for (auto &[index, list] : m_lists) {
            TItem &item = *schedule.itemlist[index];
            item.chartlist.swap(list);
        }
        for (auto &[chart, links] : m_links)
            chart->linkidno.edit().swap(links);
    }

private:
    static TChart *in(const OwnedList<TChart> &charts, int32_t idno)
    {
        for (const auto &chart : charts)
            if (chart->idno == idno)
                return chart.get();
        return nullptr;
    }

    TChart *inItem(int index, int32_t idno)
    {
        if (const OwnedList<TChart> *made = listOf(index))
            return in(*made, idno);
        return in(m_schedule.itemlist[index]->chartlist, idno);
    }

    TChart *find(const OwnedList<TChart> &own, int laterFrom, int earlierFrom, int32_t idno)
    {
        if (TChart *found = in(own, idno))
            return found;
        const int count = int(m_schedule.itemlist.size());
        for (int i = std::max(laterFrom, 0); i < count; ++i)
            if (TChart *found = inItem(i, idno))
                return found;
        for (int i = std::min(earlierFrom, count - 1); i >= 0; --i)
            if (TChart *found = inItem(i, idno))
                return found;
        return nullptr;
    }

    // A new chart's list is changed in place; a chart that stays gets a new list, put in at commit.
    LinkList &linksOf(TChart &partner, const OwnedList<TChart> &own)
    {
        if (in(own, partner.idno) == &partner)
            return partner.linkidno.edit();
        for (auto &[index, list] : m_lists)
            if (in(list, partner.idno) == &partner)
                return partner.linkidno.edit();
        return m_links.try_emplace(&partner, partner.linkidno).first->second;
    }

    const Schedule &m_schedule;
    std::map<int, OwnedList<TChart>> m_lists;
    std::map<TChart *, LinkList> m_links;
};

// `index` of the items from `first` on, with their lines' and charts' `itemIndex`.
void renumberItemsFrom(Schedule &schedule, int first) noexcept
{
    for (int p = std::max(first, 0); p < int(schedule.itemlist.size()); ++p) {
        TItem &item = *schedule.itemlist[p];
        item.index = p;
        for (const auto &line : item.lines)
            line->itemIndex = p;
        for (const auto &chart : item.chartlist)
            chart->itemIndex = p;
    }
}

// After item `removed` went: its memos go to the item that followed it, or to the new last item,
// later memos move up one item, and every top stays within its item (as ReindexItems leaves them).
void reanchorMemosAfterRemoval(Schedule &schedule, int removed) noexcept
{
    const int count = int(schedule.itemlist.size());
    for (const auto &memo : schedule.memolist) {
        if (count == 0) {
            memo->top = 0;
            memo->itemIndex = 0;
            continue;
        }
        if (memo->itemIndex > removed)
            --memo->itemIndex;
        memo->itemIndex = std::min(memo->itemIndex, count - 1);
        if (memo->itemIndex >= 0)
            memo->top = std::min(memo->top, schedule.itemlist[memo->itemIndex]->height);
    }
}

void renumberMemos(Schedule &schedule) noexcept
{
    int32_t number = 0;
    for (const auto &memo : schedule.memolist)
        memo->memoIndex = number++;
}

OwnedList<TEvent> copyEvents(const OwnedList<TEvent> &events, TItem &owner)
{
    OwnedList<TEvent> copies;
    copies.reserve(events.size());
    for (const auto &event : events) {
        copies.push_back(CopyEvent(*event));
        copies.back()->item = &owner;
    }
    return copies;
}

OwnedList<TSubItem> copyLines(const OwnedList<TSubItem> &lines, int itemIndex)
{
    OwnedList<TSubItem> copies;
    copies.reserve(lines.size());
    for (const auto &line : lines) {
        copies.push_back(CopyLine(*line));
        copies.back()->itemIndex = itemIndex;
    }
    return copies;
}

bool relinks(EditKind kind)
{
    switch (kind) {
    case EditKind::LineInsert:
    case EditKind::LineDelete:
    case EditKind::LineCount:
    case EditKind::ChartDelete:
    case EditKind::ChartsDelete:
        return true;
    default:
        return false;
    }
}

// Kinds 2-4: the item the edit added goes again, its charts unlinked from their partners first.
UndoOutcome removeItem(Schedule &schedule, int index)
{
    StagedCharts staged(schedule);
    const TItem &doomed = *schedule.itemlist[index];
    for (const auto &chart : doomed.chartlist)
        staged.forget(*chart, doomed);

    staged.commit(schedule);
    std::unique_ptr<TItem> item = std::move(schedule.itemlist[index]);
    schedule.itemlist.erase(schedule.itemlist.begin() + index);
    renumberItemsFrom(schedule, index);
    reanchorMemosAfterRemoval(schedule, index);
    const int count = int(schedule.itemlist.size());
    UndoOutcome outcome;
    outcome.restored = true;
    outcome.item = count == 0 ? -1 : std::min(index, count - 1);
    outcome.layoutFrom = std::max(outcome.item, 0);
    return outcome;
}

// Kind 5: the deleted item comes back at its place, its charts with their ids, links made mutual
// again where the partner still exists.
UndoOutcome insertItem(Schedule &schedule, const TCopyItem &copy, int index)
{
    auto item = std::make_unique<TItem>();
    static_cast<ItemFields &>(*item) = copy;
    item->index = index;
    item->lines = copyLines(copy.lines, index);
    item->eventlist = copyEvents(copy.eventlist, *item);
    item->chartlist.reserve(copy.chartlist.size());
    for (const auto &chart : copy.chartlist) {
        item->chartlist.push_back(CopyChart(*chart));
        item->chartlist.back()->itemIndex = index;
    }
    StagedCharts staged(schedule);
    for (const auto &chart : item->chartlist)
        staged.relink(item->chartlist, index, index - 1, *chart);
    schedule.itemlist.reserve(schedule.itemlist.size() + 1);

    staged.commit(schedule);
    schedule.itemlist.insert(schedule.itemlist.begin() + index, std::move(item));
    renumberItemsFrom(schedule, index + 1);
    for (const auto &memo : schedule.memolist)
        if (memo->itemIndex >= index)
            ++memo->itemIndex;
    UndoOutcome outcome;
    outcome.restored = true;
    outcome.item = index;
    outcome.layoutFrom = index;
    return outcome;
}

// Kinds 6-8: texts, colours or fonts of the item and its cells. The restored cells are built
// first; the item then changes only by assignments that cannot fail. A line whose cells are back
// to the snapshot's shares the snapshot's cells again.
void restoreCells(EditKind kind, const Schedule &schedule, const TCopyItem &copy, TItem &item)
{
    const size_t lines = std::min(item.lines.size(), copy.lines.size());
    const int columns = kind == EditKind::ItemEdit ? std::clamp(schedule.subItemColCount, 0, kSubItemColumns)
                                                   : kSubItemColumns;
    const auto restoreCell = [kind](SubItemCell &cell, const SubItemCell &saved) {
        if (kind == EditKind::ItemEdit) {
            cell.text = saved.text;
        } else if (kind == EditKind::ItemColor) {
            cell.color = saved.color;
        } else {
            cell.font = saved.font;
            cell.alignment = saved.alignment;
        }
    };
    std::vector<SubItemCells> restored;
    restored.reserve(lines);
    for (size_t l = 0; l < lines; ++l) {
        const SubItemCells &saved = copy.lines[l]->cells;
        SubItemCells cells = item.lines[l]->cells;
        if (cells != saved) {
            for (int k = 0; k < columns; ++k)
                restoreCell(cells[k], saved[k]);
            if (cells == saved)
                cells = saved;
        }
        restored.push_back(std::move(cells));
    }

    switch (kind) {
    case EditKind::ItemEdit:
        item.text = copy.text;
        break;
    case EditKind::ItemColor:
        item.color = copy.color;
        break;
    case EditKind::ItemFont:
        item.font = copy.font;
        item.alignment = copy.alignment;
        break;
    default:
        return;
    }
    for (size_t l = 0; l < lines; ++l)
        item.lines[l]->cells = std::move(restored[l]);
}

// Kinds 9-11 and 20: the lines with their cells and the height; beyond a line add (9) the charts
// and events too.
UndoOutcome restoreLines(EditKind kind, Schedule &schedule, const TCopyItem &copy, int index)
{
    TItem &item = *schedule.itemlist[index];
    OwnedList<TSubItem> lines = copyLines(copy.lines, index);
    const bool withContents = kind != EditKind::LineAdd;
    OwnedList<TEvent> events;
    StagedCharts staged(schedule);
    if (withContents) {
        events = copyEvents(copy.eventlist, item);
        staged.copyInto(index, copy.chartlist);
        OwnedList<TChart> &charts = *staged.listOf(index);
        for (const auto &chart : charts)
            staged.relink(charts, index + 1, index - 1, *chart);
    }

    UndoOutcome outcome;
    outcome.restored = true;
    outcome.item = index;
    outcome.layoutFrom = index;
    outcome.heightBefore = item.height;
    staged.commit(schedule);
    item.lines.swap(lines);
    if (withContents)
        item.eventlist.swap(events);
    item.height = copy.height;
    item.subitemvisible = copy.subitemvisible;
    item.textWidth = copy.textWidth;
    return outcome;
}

// Kinds 12-14 and 18: the item's charts; 19: its events.
UndoOutcome restoreItemCharts(EditKind kind, Schedule &schedule, const TCopyItem &copy, int index)
{
    TItem &item = *schedule.itemlist[index];
    UndoOutcome outcome;
    outcome.restored = true;
    outcome.item = index;
    if (kind == EditKind::EventEdit) {
        OwnedList<TEvent> events = copyEvents(copy.eventlist, item);
        item.eventlist.swap(events);
        return outcome;
    }
    StagedCharts staged(schedule);
    staged.copyInto(index, copy.chartlist);
    if (relinks(kind)) {
        OwnedList<TChart> &charts = *staged.listOf(index);
        for (const auto &chart : charts)
            staged.relink(charts, index + 1, index - 1, *chart);
    }
    staged.commit(schedule);
    return outcome;
}

// Kinds 15 and 16: every chart of each item that held a selected chart.
UndoOutcome restoreSeveralItemsCharts(EditKind kind, Schedule &schedule, const OwnedList<TChart> &copies)
{
    const int count = int(schedule.itemlist.size());
    for (const auto &copy : copies)
        if (copy->itemIndex < 0 || copy->itemIndex >= count)
            return {};
    StagedCharts staged(schedule);
    for (const auto &copy : copies)
        staged.copyInto(copy->itemIndex, *copy);
    if (relinks(kind)) {
        for (int index = 0; index < count; ++index) {
            OwnedList<TChart> *charts = staged.listOf(index);
            if (!charts)
                continue;
            for (const auto &chart : *charts)
                staged.relink(*charts, index + 1, index - 1, *chart);
        }
    }
    staged.commit(schedule);
    UndoOutcome outcome;
    outcome.restored = true;
    return outcome;
}

// Kind 17: the charts a multiple paste added go again (they took no partner's link with them).
UndoOutcome removePastedCharts(Schedule &schedule, const QList<TChart *> &pasted) noexcept
{
    for (const auto &item : schedule.itemlist) {
        erase_if(item->chartlist, [&pasted](const std::unique_ptr<TChart> &chart) {
            return pasted.contains(chart.get());
        });
    }
    UndoOutcome outcome;
    outcome.restored = true;
    return outcome;
}

UndoOutcome restoreMemo(EditKind kind, Schedule &schedule, const TMemoBox &held)
{
    UndoOutcome outcome;
    switch (kind) {
    case EditKind::MemoAdd:
    case EditKind::MemoPaste:
        if (schedule.memolist.empty())
            return outcome;
        schedule.memolist.pop_back();
        break;
    case EditKind::MemoEdit: {
        const auto found =
            std::find_if(schedule.memolist.begin(), schedule.memolist.end(),
                         [&held](const auto &memo) { return memo->memoIndex == held.memoIndex; });
        if (found == schedule.memolist.end())
            return outcome;
        **found = held;
        outcome.restored = true;
        return outcome;
    }
    case EditKind::MemoDelete: {
        auto memo = std::make_unique<TMemoBox>(held);
        schedule.memolist.reserve(schedule.memolist.size() + 1);
        schedule.memolist.push_back(std::move(memo));
        break;
    }
    default:
        return outcome;
    }
    renumberMemos(schedule);
    outcome.restored = true;
    return outcome;
}

} // namespace

UndoOutcome RestoreSnapshot(const EditHistory &history, Schedule &schedule)
{
    const EditKind kind = history.kind();
    const TCopyItem &holder = history.holder();
    const int count = int(schedule.itemlist.size());
    // The item the snapshot names must still be there (for an item put back: its place).
    const int index = holder.index;
    const bool itemExists = index >= 0 && index < count;

    switch (kind) {
    case EditKind::None:
    case EditKind::TitleEdit:
        return {};
    case EditKind::ItemAdd:
    case EditKind::ItemInsert:
    case EditKind::ItemPaste:
        return itemExists ? removeItem(schedule, index) : UndoOutcome{};
    case EditKind::ItemDelete:
        return index >= 0 && index <= count ? insertItem(schedule, holder, index) : UndoOutcome{};
    case EditKind::ItemEdit:
    case EditKind::ItemColor:
    case EditKind::ItemFont: {
        if (!itemExists)
            return {};
        restoreCells(kind, schedule, holder, *schedule.itemlist[index]);
        UndoOutcome outcome;
        outcome.restored = true;
        outcome.item = index;
        return outcome;
    }
    case EditKind::LineAdd:
    case EditKind::LineInsert:
    case EditKind::LineDelete:
    case EditKind::LineCount:
        return itemExists ? restoreLines(kind, schedule, holder, index) : UndoOutcome{};
    case EditKind::ChartDelete:
    case EditKind::ChartEdit:
    case EditKind::ChartPaste:
    case EditKind::ChartRepeat:
    case EditKind::EventEdit:
        return itemExists ? restoreItemCharts(kind, schedule, holder, index) : UndoOutcome{};
    case EditKind::ChartsDelete:
    case EditKind::ChartsEdit:
        return restoreSeveralItemsCharts(kind, schedule, history.chartCopies());
    case EditKind::ChartsPaste:
        return removePastedCharts(schedule, history.pastedCharts());
    case EditKind::MemoAdd:
    case EditKind::MemoEdit:
    case EditKind::MemoDelete:
    case EditKind::MemoPaste:
        return restoreMemo(kind, schedule, history.memo());
    }
    return {};
}

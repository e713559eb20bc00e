/*
 * Implements the widget-free item operations on a Schedule's item lists. Each mutating path ends
 * in ReindexItems, directly or through ReindexKeepingMemoTops, which renumbers items after their
 * positions changed. Removal paths unlink an item's charts from their partners before the item is
 * destroyed, while paste and visibility changes relink charts under their new item index. Sorting
 * computes one key per item, sorts a vector of positions by those keys and then moves the items
 * into a new list in that order.
 */
#include "edit/item/itemops.h"

#include "edit/chart/chartpaste.h"
#include "model/chartlinks.h"
#include "model/recordcopies.h"
#include "platform/textcodec.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace {

// Renumbers like ReindexItems but leaves every memo box's `top` as it was (a move changes no
// item's height).
void ReindexKeepingMemoTops(Schedule &schedule)
{
    // Tops are saved by position in memolist and written back by the same position after
    // ReindexItems, which may have changed them.
    std::vector<int32_t> tops;
    tops.reserve(schedule.memolist.size());
    for (const auto &memo : schedule.memolist)
        tops.push_back(memo->top);
    schedule.ReindexItems();
    for (size_t m = 0; m < tops.size(); ++m)
        schedule.memolist[m]->top = tops[m];
}

std::unique_ptr<TItem> TakeItem(Schedule &schedule, int index)
{
    // The caller must pass a valid index; the owning pointer is moved out before the erase so the
    // item outlives it, and a discarded result destroys it.
    auto it = schedule.itemlist.begin() + index;
    std::unique_ptr<TItem> item = std::move(*it);
    schedule.itemlist.erase(it);
    return item;
}

void UnlinkItemCharts(Schedule &schedule, TItem &item)
{
    // Each chart of the item is unlinked from its partners while the item still exists.
    for (const auto &chart : item.chartlist)
        UnlinkChart(schedule, *chart);
}

} // namespace

void MoveItem(Schedule &schedule, int from, int to)
{
    const int count = int(schedule.itemlist.size());
    // Out-of-range positions or from == to leave the schedule untouched.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    std::unique_ptr<TItem> item = TakeItem(schedule, from);
    TItem *moved = item.get();
    schedule.itemlist.insert(schedule.itemlist.begin() + to, std::move(item));
    // Only the moved item's top is set here, from its new upper neighbour: a previous item at top
    // 40 with height 20 gives the moved item top 60.
    if (to == 0) {
        moved->top = 0;
    } else {
        const TItem &previous = *schedule.itemlist[to - 1];
        moved->top = previous.top + previous.height;
    }
    ReindexKeepingMemoTops(schedule);
}

int DeleteItem(Schedule &schedule, int index)
{
    // An out-of-range index deletes nothing and returns 0, or -1 when the list is empty.
    if (index < 0 || index >= int(schedule.itemlist.size()))
        return schedule.itemlist.empty() ? -1 : 0;
    UnlinkItemCharts(schedule, *schedule.itemlist[index]);
    TakeItem(schedule, index); // destroyed here with its lines, charts and events
    schedule.ReindexItems();
    if (schedule.itemlist.empty())
        return -1;
    // The item before is selected; deleting item 0 of 3 gives max(-1, 0) = 0, the former second
    // item, and deleting item 2 of 3 gives 1.
    return std::max(index - 1, 0);
}

void DeleteItems(Schedule &schedule, const QList<int> &indices)
{
    // A set makes duplicates harmless and indices outside 0..count-1 simply match no item.
    const QSet<int> doomed(indices.cbegin(), indices.cend());
    const int count = int(schedule.itemlist.size());
    // All doomed charts are unlinked in a first pass while every item still sits at its old
    // position; only then are the survivors collected.
    for (int i = 0; i < count; ++i)
        if (doomed.contains(i))
            UnlinkItemCharts(schedule, *schedule.itemlist[i]);
    OwnedList<TItem> kept;
    kept.reserve(schedule.itemlist.size());
    for (int i = 0; i < count; ++i)
        if (!doomed.contains(i))
            kept.push_back(std::move(schedule.itemlist[i]));
    // Replacing the list destroys the doomed items, whose owning pointers were left in the old
    // list.
    schedule.itemlist = std::move(kept);
    schedule.ReindexItems();
}

void PasteItemInto(Schedule &schedule, const Settings &settings, const TCopyItem &copy, TItem &target,
                   bool newNumbers)
{
    target.text = copy.text;
    target.font = copy.font;
    target.alignment = copy.alignment;
    target.color = copy.color;
    // SetLineCount runs first so the target has the copy's number of lines; the height is assigned
    // after it so the copied height is what remains.
    schedule.SetLineCount(target, int(copy.lines.size()), settings);
    target.height = copy.height;
    target.subitemvisible = copy.subitemvisible;
    target.printflg = copy.printflg;
    target.inazumaLineFlg = copy.inazumaLineFlg;
    // The bound on both sizes keeps the copy within the lines the target actually got.
    for (size_t l = 0; l < copy.lines.size() && l < target.lines.size(); ++l) {
        TSubItem &line = *target.lines[l];
        line.cells = copy.lines[l]->cells;
        line.height = copy.lines[l]->height;
        line.inazumaLineFlg = copy.lines[l]->inazumaLineFlg;
    }
    // The copy's text width and cell edges are those of when it was copied; the columns may have
    // changed since.
    RecomputeItemGeometry(schedule, target);

    // The charts are all added first and then given ids together; with kept numbers each is
    // relinked under the target's own index.
    QList<TChart *> pasted;
    for (const auto &chart : copy.chartlist)
        pasted.append(target.addChart(CopyChart(*chart)));
    if (!pasted.isEmpty()) {
        GivePastedIds(pasted, schedule, newNumbers);
        if (!newNumbers)
            for (TChart *chart : std::as_const(pasted))
                RelinkChart(schedule, target.index, *chart);
    }
    // Events are copied without any id or link step.
    for (const auto &event : copy.eventlist)
        target.addEvent(CopyEvent(*event));
}

QByteArray TextSortKey(QStringView text)
{
    bool lossy = false;
    QByteArray bytes = TextCodec::toCp932(text, &lossy);
    // The whole text converts losslessly in the common case and that conversion is the key.
    if (!lossy)
        return bytes;
    // Rare: character by character, so what CP932 lacks keeps its identity.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by another unit is taken with it as one character; a high
        // surrogate at the very end is one unit on its own.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        if (TextCodec::fitsCp932(character)) {
            bytes += TextCodec::toCp932(character);
        } else {
            const char32_t code =
                length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            // A character like U+1F600 adds the bytes 0xFF, 0x01, 0xF6, 0x00; three bytes hold any
            // code point, which needs at most 21 bits.
            bytes += char(0xFF);
            bytes += char((code >> 16) & 0xFF);
            bytes += char((code >> 8) & 0xFF);
            bytes += char(code & 0xFF);
        }
        i += length;
    }
    return bytes;
}

namespace {

// A numeric key to thousandths, so keys closer than half a thousandth compare equal and the
// order stays a strict weak one.
int64_t Thousandths(long double key)
{
    // Example: 45000.0004 and 45000.0003 both round to 45000000 and so sort as equal.
    return int64_t(std::llround(key * 1000.0L));
}

long double NumericKey(const TItem &item, SortCriterion criterion, bool descending, double now)
{
    // The sign flip with `descending` makes a chartless item land at the same end in both
    // directions: ascending by date its key now + 10000 is largest and goes last; descending its
    // key -(now + 10000) is smallest and again goes last.
    if (item.chartlist.empty()) {
        switch (criterion) {
        case SortCriterion::StartDate:
        case SortCriterion::EndDate:
        case SortCriterion::ActualDate:
            return descending ? -(now + 10000) : now + 10000;
        default:
            return descending ? 999999999 : -999999999;
        }
    }
    // Start takes the minimum and end the maximum, seeded by the first chart; an actual date
    // starts at 0 and only charts with a positive actual quantity raise it, so an item none of
    // whose charts has one keys 0.
    long double key = 0;
    bool first = true;
    for (const auto &chart : item.chartlist) {
        switch (criterion) {
        case SortCriterion::StartDate:
            key = first ? chart->startdate : std::min<long double>(key, chart->startdate);
            break;
        case SortCriterion::EndDate:
            key = first ? chart->enddate : std::max<long double>(key, chart->enddate);
            break;
        case SortCriterion::ActualDate:
            if (chart->jisseki > 0)
                key = std::max<long double>(key, chart->jissekibi);
            break;
        case SortCriterion::DaysTotal:
            key += chart->nissuu;
            break;
        case SortCriterion::PlannedTotal:
            key += chart->yotei;
            break;
        case SortCriterion::ActualTotal:
            key += chart->jisseki;
            break;
        case SortCriterion::Text:
            break;
        }
        first = false;
    }
    return key;
}

} // namespace

void SortItems(Schedule &schedule, SortCriterion criterion, bool descending, double now)
{
    OwnedList<TItem> &items = schedule.itemlist;
    // Positions 0..n-1 are sorted instead of the items, so each key is looked up by the item's old
    // position.
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    // Each key is made once per item, never per comparison.
    if (criterion == SortCriterion::Text) {
        std::vector<QByteArray> keys;
        keys.reserve(items.size());
        for (const auto &item : items)
            keys.push_back(TextSortKey(item->text));
        // Descending swaps the arguments rather than negating the comparison, which keeps a strict
        // weak ordering; std::sort is not stable, so items with equal keys may come out in any
        // relative order.
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    } else {
        std::vector<int64_t> keys;
        keys.reserve(items.size());
        for (const auto &item : items)
            keys.push_back(Thousandths(NumericKey(*item, criterion, descending, now)));
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    }
    // Moving the items in key order empties the old slots, which the assignment then discards.
    OwnedList<TItem> sorted;
    sorted.reserve(items.size());
    for (int i : order)
        sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
    schedule.ReindexItems();
}

QString ItemListEntry(const TItem &item)
{
    if (item.text.isEmpty())
        return QStringLiteral("未入力");
    QString entry;
    // CR LF is tried before the single characters so a CR LF pair counts as one break; "a\r\nb"
    // gives "a b ", with a blank after the last line too.
    const QStringList lines = item.text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines)
        entry += line + QLatin1Char(' ');
    return entry;
}

void ApplyItemVisibility(Schedule &schedule, const QList<TItem *> &visible, const QList<TItem *> &hidden)
{
    // Memo boxes find their items by the old `index`; a hidden item's index is stale and may equal
    // a visible item's, so hidden items get ones no memo names.
    for (size_t k = 0; k < schedule.hiddenItems.size(); ++k)
        schedule.hiddenItems[k]->index = -1 - int32_t(k);
    // Every item is taken out of both lists by address, then put back in the new order.
    std::unordered_map<TItem *, std::unique_ptr<TItem>> owned;
    // Both lists are emptied into one map keyed by address, so each item can be found whichever
    // list it came from.
    for (OwnedList<TItem> *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (auto &item : *list) {
            TItem *address = item.get();
            owned.emplace(address, std::move(item));
        }
    schedule.itemlist.clear();
    schedule.hiddenItems.clear();
    for (TItem *item : visible)
        if (auto it = owned.find(item); it != owned.end() && it->second) {
            item->visible = true;
            schedule.itemlist.push_back(std::move(it->second));
        }
    for (TItem *item : hidden)
        if (auto it = owned.find(item); it != owned.end() && it->second) {
            item->visible = false;
            schedule.hiddenItems.push_back(std::move(it->second));
        }
    // Nothing may be lost: an item named in neither list stays where its flag says.
    for (auto &[address, item] : owned)
        if (item)
            (item->visible ? schedule.itemlist : schedule.hiddenItems).push_back(std::move(item));
    // Charts are relinked only after renumbering, so each link is made under the item's final
    // index; CompactLinks then runs on the relinked chart.
    schedule.ReindexItems();
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            RelinkChart(schedule, item->index, *chart);
            CompactLinks(*chart);
        }
        RecomputeItemGeometry(schedule, *item);
    }
}

QString ItemCounterText(int current, int count)
{
    if (count <= 0 || current < 0)
        return QStringLiteral("項目：0/0");
    // The position is 1-based: current 0 of 5 items shows 1/5 after the prefix.
    return QStringLiteral("項目：%1/%2").arg(current + 1).arg(count);
}

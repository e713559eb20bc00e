/*
 * Finds the next occurrence of the search text in a schedule, starting from the current item and
 * never wrapping. findNext chooses between searching each item's charts and searching the item
 * texts with their sub-item cells. For items, Walker holds the needle and case setting and matches
 * single texts and cells, while the two direction functions fix the order of the walk.
 * SearchState::remember keeps the short history whose first entry is the text searched for.
 */
#include "textsearch.h"

#include "edit/item/itemselection.h"
#include "model/records.h"

#include <algorithm>

void SearchState::remember(const QString &text)
{
    // Starts a fresh list with `text`, so the loop skips an older equal entry. Example: history
    // {"b","a","c"} and text "a" give {"a","b","c"}.
    QStringList entries{text};
    for (const QString &entry : std::as_const(history)) {
        if (!entries.contains(entry))
            entries.append(entry);
    }
    // Trims the list to kHistorySize entries, dropping the oldest ones.
    if (entries.size() > kHistorySize)
        entries.erase(entries.begin() + kHistorySize, entries.end());
    history = entries;
}

namespace {

// Uppercases only a..z, one character at a time, so the result keeps the input's length and
// indices and a found index still applies to the original text.
QString foldAscii(const QString &text)
{
    QString folded = text;
    for (QChar &ch : folded) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    return folded;
}

} // namespace

int findPlainText(const QString &haystack, const QString &needle, bool caseSensitive)
{
    // An empty needle never matches, rather than matching at index 0.
    if (needle.isEmpty())
        return -1;
    if (caseSensitive)
        return int(haystack.indexOf(needle, 0, Qt::CaseSensitive));
    // Both sides are folded and then compared case-sensitively, so "abc" finds "ABC" while every
    // other character must match exactly.
    return int(foldAscii(haystack).indexOf(foldAscii(needle), 0, Qt::CaseSensitive));
}

namespace {

class Walker
{
public:
    Walker(const Schedule &schedule, const SearchState &state)
        : m_schedule(schedule), m_needle(state.text()), m_caseSensitive(state.caseSensitive)
    {}

    bool matchText(int item, SearchHit &hit) const
    {
        const int at = findPlainText(m_schedule.itemlist[item]->text, m_needle, m_caseSensitive);
        if (at < 0)
            return false;
        hit = {SearchHit::ItemText, item, -1, -1, nullptr, at};
        return true;
    }

    bool matchCell(int item, int line, int column, SearchHit &hit) const
    {
        const TSubItem &subItem = *m_schedule.itemlist[item]->lines[line];
        const int at = findPlainText(subItem.cells[column].text, m_needle, m_caseSensitive);
        if (at < 0)
            return false;
        hit = {SearchHit::Cell, item, line, column, nullptr, at};
        return true;
    }

    // Clamps the column count per line to 1..kSubItemColumns, so a zero count still searches one
    // column and an oversized count stops at the fixed column count.
    int columns() const { return std::clamp(m_schedule.subItemColCount, 1, kSubItemColumns); }

private:
    const Schedule &m_schedule;
    QString m_needle;
    bool m_caseSensitive;
};

SearchHit findInItemsDownward(const Schedule &schedule, int current, const ItemSelection &selection,
                              const Walker &walker)
{
    SearchHit hit;
    const int itemCount = int(schedule.itemlist.size());
    // Walks from the current item to the last. Within each item its text comes before its cells,
    // which are taken line by line and column by column.
    for (int item = current; item < itemCount; ++item) {
        const TItem &record = *schedule.itemlist[item];
        const bool isCurrent = item == current;
        // The current item's own text is where the search starts from, so it is passed over.
        if (!isCurrent && walker.matchText(item, hit))
            return hit;
        if (!record.subitemvisible)
            continue;
        const bool fromLine = isCurrent && selection.line >= 0;
        for (int line = fromLine ? selection.line : 0; line < record.lineCount(); ++line) {
            const int firstColumn = fromLine && line == selection.line ? selection.column + 1 : 0;
            for (int column = firstColumn; column < walker.columns(); ++column) {
                if (walker.matchCell(item, line, column, hit))
                    return hit;
            }
        }
    }
    return {};
}

SearchHit findInItemsUpward(const Schedule &schedule, int current, const ItemSelection &selection,
                            const Walker &walker)
{
    SearchHit hit;
    // Walks from the current item back to item 0 in the reverse of the downward order: cells from
    // the last line and column backward, then the item's own text last.
    for (int item = current; item >= 0; --item) {
        const TItem &record = *schedule.itemlist[item];
        const bool isCurrent = item == current;
        // With the item text selected in the current item (line -1), nothing in that item comes
        // before it, so the walk moves on to the previous item.
        if (isCurrent && selection.line < 0)
            continue;
        if (record.subitemvisible) {
            const int firstLine =
                isCurrent ? std::min(selection.line, record.lineCount() - 1) : record.lineCount() - 1;
            for (int line = firstLine; line >= 0; --line) {
                const int firstColumn =
                    isCurrent && line == selection.line ? selection.column - 1 : walker.columns() - 1;
                for (int column = firstColumn; column >= 0; --column) {
                    if (walker.matchCell(item, line, column, hit))
                        return hit;
                }
            }
        }
        // The current item's own text is checked too, because in upward order it comes after its
        // cells.
        if (walker.matchText(item, hit))
            return hit;
    }
    return {};
}

SearchHit findInCharts(const Schedule &schedule, int current, const TChart *selectedChart,
                       const SearchState &state, bool hideCompleted)
{
    const int itemCount = int(schedule.itemlist.size());
    // step is +1 downward and -1 upward, and it drives both the item loop and the chart loop.
    const int step = state.upward ? -1 : 1;
    for (int item = current; item >= 0 && item < itemCount; item += step) {
        const OwnedList<TChart> &charts = schedule.itemlist[item]->chartlist;
        const int count = int(charts.size());
        int index = state.upward ? count - 1 : 0;
        // In the current item the walk starts next to the selected chart, in the direction of
        // travel. If the chart is not in this item's list, the charts are searched from the
        // starting end. Example: selected chart at index 3, searching upward, starts at index 2.
        if (item == current && selectedChart) {
            const auto found = std::find_if(charts.begin(), charts.end(), [selectedChart](const auto &chart) {
                return chart.get() == selectedChart;
            });
            if (found != charts.end())
                index = int(found - charts.begin()) + step;
        }
        for (; index >= 0 && index < count; index += step) {
            TChart *chart = charts[index].get();
            // Hidden charts are passed over, and so are completed ones when hideCompleted is set.
            if (!chart->visible || (hideCompleted && chart->endflg))
                continue;
            const int at = findPlainText(chart->text, state.text(), state.caseSensitive);
            if (at >= 0)
                return {SearchHit::Chart, item, -1, -1, chart, at};
        }
    }
    return {};
}

} // namespace

SearchHit findNext(const Schedule &schedule, int currentItem, const ItemSelection &selection,
                   const TChart *selectedChart, const SearchState &state, bool hideCompleted)
{
    // An empty search text, or a current item outside the list, yields a None hit.
    if (state.text().isEmpty() || currentItem < 0 || currentItem >= int(schedule.itemlist.size()))
        return {};
    if (state.charts)
        return findInCharts(schedule, currentItem, selectedChart, state, hideCompleted);
    const Walker walker(schedule, state);
    return state.upward ? findInItemsUpward(schedule, currentItem, selection, walker)
                        : findInItemsDownward(schedule, currentItem, selection, walker);
}

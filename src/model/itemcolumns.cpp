/*
 * Reads and writes the item column titles that the column titles dialog edits. ColumnTitleRows
 * builds the rows the dialog opens with. ApplyColumnTitleRows takes the rows back. Only when their
 * number differs from the opened number does it reset the sub-item column count, the widths and
 * right edges, the panel width, and each item's sub-item visibility and geometry through
 * RecomputeItemGeometry.
 */
#include "model/itemcolumns.h"

#include "model/itemlines.h"

#include <algorithm>

QStringList ColumnTitleRows(const Schedule &schedule)
{
    const bool anyShown = std::any_of(schedule.itemlist.begin(), schedule.itemlist.end(),
                                      [](const std::unique_ptr<TItem> &item) { return item->subitemvisible; });
    // With any item showing sub-items, a count of 3 gives 4 rows, and a count of 0 is clamped to
    // 1, giving 2; a missing title reads as an empty row.
    const int count = anyShown ? 1 + std::clamp(schedule.subItemColCount, 1, kSubItemColumns) : 1;
    QStringList rows;
    for (int row = 0; row < count; ++row)
        rows.append(schedule.itemColText.value(row).trimmed());
    return rows;
}

bool ApplyColumnTitleRows(Schedule &schedule, const QStringList &rows, int openedRowCount)
{
    if (rows.isEmpty())
        return false;
    if (rows.size() == openedRowCount) {
        // Only the shown columns are retitled: a list opened on the item title alone keeps the
        // sub-item columns and their titles for the next time they are shown.
        while (schedule.itemColText.size() < rows.size())
            schedule.itemColText.append(QString());
        for (int row = 0; row < rows.size(); ++row)
            schedule.itemColText[row] = rows[row];
        return false;
    }

    // Four rows give a count of 3; one row still gives 1, though the sub-items are then hidden.
    const int count = std::clamp(int(rows.size()) - 1, 1, kSubItemColumns);
    schedule.subItemColCount = count;
    schedule.itemColText = rows.mid(0, count + 1);
    while (schedule.itemColText.size() < count + 1)
        schedule.itemColText.append(QString());

    // Column 0 keeps whatever width it has; only later columns are given 100 and chained.
    for (int k = 1; k < count; ++k) {
        if (schedule.subItemWidth[k] == 0) {
            schedule.subItemWidth[k] = kNewSubItemColumnWidth;
            schedule.subItemRight[k] = schedule.subItemRight[k - 1] + kNewSubItemColumnWidth;
        }
    }
    for (int k = count; k < kSubItemColumns; ++k) {
        schedule.subItemWidth[k] = 0;
        schedule.subItemRight[k] = 0;
    }
    // The panel is the item width plus the widths of the counted columns, each sum held to int32.
    int panel = schedule.itemwidth;
    for (int k = 0; k < count; ++k)
        panel = EdgeAfter(panel, schedule.subItemWidth[k]);
    schedule.itempanel = panel;

    const bool shown = rows.size() > 1;
    for (auto &item : schedule.itemlist) {
        item->subitemvisible = shown;
        RecomputeItemGeometry(schedule, *item);
    }
    return true;
}

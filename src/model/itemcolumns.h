#pragma once

#include "model/records.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>

// The number and titles of the item columns, as the column titles dialog sets them.

// Most title rows: the item text column and nine sub-item columns.
constexpr int kMaxColumnTitleRows = 1 + kSubItemColumns;
// Width a sub-item column gets when it comes into use without one.
constexpr int kNewSubItemColumnWidth = 100;

// The edge `width` pixels after `edge`, held to the int32 range: a file may give any width.
inline int32_t EdgeAfter(int32_t edge, int32_t width)
{
    return int32_t(std::clamp<int64_t>(int64_t(edge) + width, INT32_MIN, INT32_MAX));
}

// The rows the dialog opens with: the item column's title and, when any item shows its sub-items,
// one title per sub-item column; each trimmed of surrounding blanks.
QStringList ColumnTitleRows(const Schedule &schedule);

// OK with `rows` (at least one) after the dialog opened with `openedRowCount` rows. Unchanged in
// number, the rows only retitle their columns; the count and the titles of columns not shown stay.
// Changed in number: `subItemColCount` := rows − 1 (at least 1), the titles are the rows, a sub-item
// column without a width gets 100 (its edge chained to the previous one), the columns beyond the
// count lose theirs, the panel width is their sum, and every item shows its sub-items exactly when
// there is more than one row, its text width and cells following. True when the layout changed.
bool ApplyColumnTitleRows(Schedule &schedule, const QStringList &rows, int openedRowCount);

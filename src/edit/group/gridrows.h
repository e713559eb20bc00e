#pragma once

#include <QString>

class QTableWidget;

// Row handling shared by the group and the chart template grids: both keep a row's colour as
// decimal text in a hidden last column and show it in a painted colour cell.
namespace GridRows {

// Most rows either grid holds.
constexpr int kMaxRows = 9999;

QString text(const QTableWidget &grid, int row, int column);
void setText(QTableWidget &grid, int row, int column, const QString &value);

// The colour kept in `row` (the unused colour when the cell is empty or no number).
int color(const QTableWidget &grid, int row, int colorColumn);
// Keeps `color` in the hidden column `colorColumn` and shows it in the cell `cellColumn`: filled in the
// colour, or "未使用" in white for the unused colour.
void setColor(QTableWidget &grid, int row, int cellColumn, int colorColumn, int color);

// Gives every cell of `row` an item (empty text), so that each cell can be read and typed into.
void fillRow(QTableWidget &grid, int row);
// Inserts an empty row at `row` and renumbers the "№" column.
void insertRow(QTableWidget &grid, int row);
void removeRow(QTableWidget &grid, int row);
// Swaps `row` with `row + step` (when that exists) and makes the moved row current.
void moveRow(QTableWidget &grid, int row, int step);
// Writes 1, 2, … into column 0.
void renumber(QTableWidget &grid);

} // namespace GridRows

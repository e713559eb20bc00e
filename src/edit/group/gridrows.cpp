/*
 * Cell access and row operations for a QTableWidget whose column 0 holds row numbers and whose
 * rows keep a colour as decimal text in a separate column. Reads tolerate cells without an item.
 * setColor, renumber, fillRow and moveRow block the grid's signals, so listeners on cellChanged
 * see none of those writes.
 */
#include "edit/group/gridrows.h"

#include "platform/colorvalue.h"
#include "platform/ui/colors.h"

#include <QTableWidget>

#include <algorithm>

namespace GridRows {

QString text(const QTableWidget &grid, int row, int column)
{
    const QTableWidgetItem *cell = grid.item(row, column);
    // A cell without an item reads as empty text.
    return cell ? cell->text() : QString();
}

void setText(QTableWidget &grid, int row, int column, const QString &value)
{
    if (QTableWidgetItem *cell = grid.item(row, column))
        cell->setText(value);
    else
        grid.setItem(row, column, new QTableWidgetItem(value));
}

int color(const QTableWidget &grid, int row, int colorColumn)
{
    bool ok = false;
    // Text that is no whole number, empty text included, gives kNone.
    const int value = text(grid, row, colorColumn).toInt(&ok);
    return ok ? value : ColorValue::kNone;
}

void setColor(QTableWidget &grid, int row, int cellColumn, int colorColumn, int color)
{
    const QSignalBlocker quiet(&grid);
    setText(grid, row, colorColumn, QString::number(color));
    // A fresh item replaces the colour cell each time. It lacks ItemIsEditable, so it cannot be
    // typed into.
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (color == ColorValue::kNone) {
        cell->setText(QStringLiteral("未使用"));
        cell->setForeground(Qt::white);
        cell->setBackground(Qt::darkGray);
        QFont font = grid.font();
        font.setPointSize(8);
        cell->setFont(font);
    } else {
        cell->setBackground(Colors::toQColor(color));
    }
    grid.setItem(row, cellColumn, cell);
}

void renumber(QTableWidget &grid)
{
    const QSignalBlocker quiet(&grid);
    for (int row = 0; row < grid.rowCount(); ++row) {
        auto *cell = new QTableWidgetItem(QString::number(row + 1));
        // Number cells are only enabled, so they can be neither edited nor selected.
        cell->setFlags(Qt::ItemIsEnabled);
        grid.setItem(row, 0, cell);
    }
}

void fillRow(QTableWidget &grid, int row)
{
    const QSignalBlocker quiet(&grid);
    // The loop starts at column 1 because renumber writes column 0.
    for (int column = 1; column < grid.columnCount(); ++column)
        if (!grid.item(row, column))
            grid.setItem(row, column, new QTableWidgetItem);
}

void insertRow(QTableWidget &grid, int row)
{
    // Out-of-range indexes are clamped: -1 inserts first, and anything past the end appends.
    row = std::clamp(row, 0, grid.rowCount());
    grid.insertRow(row);
    fillRow(grid, row);
    renumber(grid);
}

void removeRow(QTableWidget &grid, int row)
{
    if (row < 0 || row >= grid.rowCount())
        return;
    grid.removeRow(row);
    renumber(grid);
}

void moveRow(QTableWidget &grid, int row, int step)
{
    const int other = row + step;
    // Moving the first row up or the last row down does nothing.
    if (row < 0 || other < 0 || other >= grid.rowCount())
        return;
    const QSignalBlocker quiet(&grid);
    // Column 0 is not swapped, so each number stays with its position. takeItem followed by
    // setItem moves the items themselves between the rows.
    for (int column = 1; column < grid.columnCount(); ++column) {
        QTableWidgetItem *a = grid.takeItem(row, column);
        QTableWidgetItem *b = grid.takeItem(other, column);
        grid.setItem(row, column, b);
        grid.setItem(other, column, a);
    }
    // The current column is kept, except that column 0 becomes 1.
    grid.setCurrentCell(other, std::max(grid.currentColumn(), 1));
}

} // namespace GridRows

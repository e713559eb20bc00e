/*
 * Edits a list of column titles in a two-column grid, with a read-only row number and an editable
 * title in each row. The constructor fills the grid from the given titles, and titles reads the
 * title column back in row order. The add and delete buttons insert or remove a row and then
 * renumber every row. Add does nothing at kMaxColumnTitleRows rows, and delete does nothing at one
 * row.
 */
#include "edit/item/dlgitemcoltextset.h"

#include "model/itemcolumns.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { ColNo, ColTitle };

} // namespace

TdlgItemColTextSet::TdlgItemColTextSet(const QStringList &titles, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemColTextSet"), QStringLiteral("項目列設定"), parent),
      m_grid(new QTableWidget(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_grid->setObjectName(QStringLiteral("grdItemColText"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("項目名")});
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(ColNo, 32);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setRowCount(int(titles.size()));
    for (int row = 0; row < titles.size(); ++row)
        m_grid->setItem(row, ColTitle, new QTableWidgetItem(titles[row]));
    renumber();
    m_grid->setCurrentCell(0, ColTitle);

    auto *layout = new QVBoxLayout;
    layout->addWidget(m_grid);
    setBodyLayout(layout);
    addRowButton(QStringLiteral("btnAdd"), QStringLiteral("+"), [this] { btnAddClick(); })
        ->setToolTip(QStringLiteral("選択中の行の下に新規行を挿入します。"));
    addRowButton(QStringLiteral("btnDel"), QStringLiteral("－"), [this] { btnDelClick(); })
        ->setToolTip(QStringLiteral("選択中の行を削除します。"));
    resize(300, 340);
}

QStringList TdlgItemColTextSet::titles() const
{
    QStringList rows;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *cell = m_grid->item(row, ColTitle);
        // A title cell that was never set reads as an empty title, not as a missing entry, so the
        // list always has one string per row.
        rows.append(cell ? cell->text() : QString());
    }
    return rows;
}

void TdlgItemColTextSet::btnAddClick()
{
    if (m_grid->rowCount() >= kMaxColumnTitleRows)
        return;
    // With row 2 current in five rows, the new row goes in at 3. With no current row (-1), it goes
    // in at 1, below the first. In an empty grid it goes in at 0.
    const int row = std::max(m_grid->currentRow(), 0) + (m_grid->rowCount() > 0 ? 1 : 0);
    m_grid->insertRow(row);
    m_grid->setItem(row, ColTitle, new QTableWidgetItem);
    renumber();
    // The new row is there to be named: its title opens for typing.
    m_grid->setCurrentCell(row, ColTitle);
    m_grid->setFocus();
    m_grid->editItem(m_grid->item(row, ColTitle));
}

void TdlgItemColTextSet::btnDelClick()
{
    // The item column's title row always remains: the list never becomes empty.
    const int row = m_grid->currentRow();
    if (row < 0 || m_grid->rowCount() <= 1)
        return;
    m_grid->removeRow(row);
    renumber();
    // The selection stays at the same position, or moves to the new last row: deleting row 4 of
    // five leaves row 3 current.
    m_grid->setCurrentCell(std::min(row, m_grid->rowCount() - 1), ColTitle);
}

void TdlgItemColTextSet::renumber()
{
    // Every number cell is rebuilt after each insert or delete, because the rows below the change
    // shift by one. Clearing the editable flag means only titles can be typed.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(number->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, ColNo, number);
    }
}

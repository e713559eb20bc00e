#pragma once

#include "platform/ui/dialogbase.h"

#include <QStringList>

class QTableWidget;

// "項目列設定": the titles of the item column and the sub-item columns, one row each (at most
// ten). "+" inserts an empty row below the selected one, "－" deletes the selected row; the rows
// that remain after OK set the number of columns.
class TdlgItemColTextSet : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgItemColTextSet(const QStringList &titles, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    // The titles as the rows hold them now.
    QStringList titles() const;

    void btnAddClick();
    void btnDelClick();

private:
    void renumber();

    QTableWidget *m_grid;
};

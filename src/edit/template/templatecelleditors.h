#pragma once

#include <QStyledItemDelegate>

// The editors of the template grid's number cells: days take at most 3 characters, hours and
// minutes at most 2, and minutes offer the quarter hours "0", "15", "30", "45" while any number
// may still be typed. The cell's own check runs on what is stored.
class TemplateCellEditors : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TemplateCellEditors(int daysColumn, int hoursColumn, int minutesColumn, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

private:
    int m_daysColumn;
    int m_hoursColumn;
    int m_minutesColumn;
};

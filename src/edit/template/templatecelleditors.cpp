/*
 * Supplies the cell editors of the template grid. The minutes column gets an editable combo box;
 * every other column gets the delegate's default editor, with its length capped in the days and
 * hours columns.
 */
#include "edit/template/templatecelleditors.h"

#include <QComboBox>
#include <QLineEdit>

TemplateCellEditors::TemplateCellEditors(int daysColumn, int hoursColumn, int minutesColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_daysColumn(daysColumn), m_hoursColumn(hoursColumn),
      m_minutesColumn(minutesColumn)
{
}

QWidget *TemplateCellEditors::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const int column = index.column();
    if (column == m_minutesColumn) {
        auto *minutes = new QComboBox(parent);
        minutes->setEditable(true);
        minutes->addItems({QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")});
        // Two characters allow any value up to 99; the grid's own cell check brings the stored
        // value into range.
        minutes->lineEdit()->setMaxLength(2);
        // Typed text stays as typed; the list only offers values.
        minutes->setInsertPolicy(QComboBox::NoInsert);
        return minutes;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The cap applies only when the default editor is a line edit; any other editor is returned
    // unchanged.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (column == m_daysColumn)
            line->setMaxLength(3);
        else if (column == m_hoursColumn)
            line->setMaxLength(2);
    }
    return editor;
}

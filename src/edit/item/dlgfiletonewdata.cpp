/*
 * Builds the start-date dialog: a date picker set to the given day under a one-line prompt.
 * startDate reads the picker as it stands whenever it is called, so the caller reads it once the
 * dialog has closed.
 */
#include "edit/item/dlgfiletonewdata.h"
#include "platform/ui/datepicker.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TdlgFileToNewData::TdlgFileToNewData(const QDate &today, QWidget *parent)
    : DialogBase(QStringLiteral("dlgFileToNewData"), QStringLiteral("開始日の入力"), parent),
      m_date(NewDatePicker(QStringLiteral("dtpStart"), today, this))
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QLabel(QStringLiteral("新しいスケジュールの開始日を入力してください。"), this));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("開始日付"), m_date);
    layout->addLayout(form);
    setBodyLayout(layout);
}

QDate TdlgFileToNewData::startDate() const
{
    return m_date->date();
}

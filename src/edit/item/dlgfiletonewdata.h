#pragma once

#include "platform/ui/dialogbase.h"

#include <QDate>

class QDateEdit;

// "開始日の入力": the start date of a schedule made from an existing file (today at first).
class TdlgFileToNewData : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgFileToNewData(const QDate &today, QWidget *parent = nullptr);

    QDate startDate() const;
    QDateEdit *datePicker() const { return m_date; }

private:
    QDateEdit *m_date;
};

#pragma once

#include "print/reportrows.h"

#include <QGroupBox>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

// The filter frame the list dialogs share ("印刷範囲" in `TdlgPrint2`, "出力範囲" in
// `TdlgCsvCreate`): `dtpStDate` "～" `dtpEdDate`, `edtStItemNo` "～" `edtEdItemNo`, `rgpDateFormat`
// and `ckbCsvTitle`; the print dialog adds `ckbAll` and `cmbGroup`, and `ckbCsvBaseline` when
// offered.
class ListFilterFrame : public QGroupBox
{
    Q_OBJECT
public:
    // `groups`: the schedule's group names; an empty list leaves out the completed-chart and group
    // choices.
    ListFilterFrame(const QString &caption, const ListFilter &initial, const QStringList &groups,
                    bool printChoices, QWidget *parent = nullptr);

    // The filter as chosen; false, after its message, when an item number is not a number.
    bool filter(ListFilter &out) const;
    // For a schedule with a baseline: `ckbCsvBaseline`, the list CSV with each chart's baseline
    // dates and drift (off at first).
    void offerBaseline();

    // A new date format was chosen (0 date, 1 date and time).
    std::function<void(int format)> onDateFormatChosen;

private:
    QDateEdit *m_dtpStDate;
    QDateEdit *m_dtpEdDate;
    QLineEdit *m_edtStItemNo;
    QLineEdit *m_edtEdItemNo;
    QRadioButton *m_rbDateTime;
    QCheckBox *m_ckbAll = nullptr;
    QComboBox *m_cmbGroup = nullptr;
    QCheckBox *m_ckbCsvTitle;
    QCheckBox *m_ckbCsvBaseline = nullptr;
};

/*
 * Builds the range and format box the list dialogs share and reads it back as a ListFilter. The
 * constructor fills a form layout from an initial filter: two date pickers, two item-number edits,
 * a date or date-and-time radio pair, the completed-chart and group choices when printChoices is
 * set, and the CSV title check. offerBaseline may append one more check afterwards. filter()
 * copies every control back into a ListFilter, reading a control that was never created as off.
 */
#include "print/ui/listfilterframe.h"
#include "platform/ui/datepicker.h"

#include "model/datetime.h"
#include "platform/ui/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

// Lays two fields side by side with a "～" between them; the trailing stretch keeps both at their
// natural width instead of spreading them across the form row.
QHBoxLayout *pair(QWidget *first, QWidget *second, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(new QLabel(QStringLiteral("～"), parent));
    row->addWidget(second);
    row->addStretch();
    return row;
}

// The picker shows the calendar date that DateTime::toDate gives for the day number; filter()
// turns it back with DateTime::fromDate.
QDateEdit *datePicker(const QString &name, double day, QWidget *parent)
{
    return NewDatePicker(name, DateTime::toDate(day), parent);
}

// The validator keeps typed digits within 0..kLastItemNumber, but an empty field can still be left
// in the editor, which is why filter() checks the number conversion.
QLineEdit *itemNumber(const QString &name, int value, QWidget *parent)
{
    auto *edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(name);
    edit->setMaxLength(5);
    edit->setValidator(new QIntValidator(0, kLastItemNumber, edit));
    return edit;
}

} // namespace

ListFilterFrame::ListFilterFrame(const QString &caption, const ListFilter &initial, const QStringList &groups,
                                 bool printChoices, QWidget *parent)
    : QGroupBox(caption, parent)
{
    setObjectName(QStringLiteral("grpListFilter"));
    auto *form = new QFormLayout(this);
    m_dtpStDate = datePicker(QStringLiteral("dtpStDate"), initial.firstDay, this);
    m_dtpEdDate = datePicker(QStringLiteral("dtpEdDate"), initial.lastDay, this);
    form->addRow(QStringLiteral("日付範囲"), pair(m_dtpStDate, m_dtpEdDate, this));
    m_edtStItemNo = itemNumber(QStringLiteral("edtStItemNo"), initial.firstItem, this);
    m_edtEdItemNo = itemNumber(QStringLiteral("edtEdItemNo"), initial.lastItem, this);
    form->addRow(QStringLiteral("項目行№"), pair(m_edtStItemNo, m_edtEdItemNo, this));

    auto *format = new QWidget(this);
    format->setObjectName(QStringLiteral("rgpDateFormat"));
    auto *formatRow = new QHBoxLayout(format);
    formatRow->setContentsMargins(0, 0, 0, 0);
    auto *rbDate = new QRadioButton(QStringLiteral("日付"), format);
    rbDate->setObjectName(QStringLiteral("rbDate"));
    m_rbDateTime = new QRadioButton(QStringLiteral("日付＋時間"), format);
    m_rbDateTime->setObjectName(QStringLiteral("rbDateTime"));
    (initial.withTime ? m_rbDateTime : rbDate)->setChecked(true);
    formatRow->addWidget(rbDate);
    formatRow->addWidget(m_rbDateTime);
    formatRow->addStretch();
    // Only the date-and-time button is connected: toggled fires both when it is checked and when
    // it is unchecked, so this one connection reports either choice. The callback is optional and
    // is skipped when unset.
    connect(m_rbDateTime, &QRadioButton::toggled, this, [this](bool withTime) {
        if (onDateFormatChosen)
            onDateFormatChosen(withTime ? 1 : 0);
    });
    form->addRow(QStringLiteral("日付形式"), format);

    if (printChoices) {
        m_ckbAll = new QCheckBox(QStringLiteral("完了チャート印字"), this);
        m_ckbAll->setObjectName(QStringLiteral("ckbAll"));
        m_ckbAll->setChecked(initial.completed);
        form->addRow(m_ckbAll);
        m_cmbGroup = new QComboBox(this);
        m_cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
        // The all-groups entry sits at index 0, so filter() reads only an index above 0 as a group
        // name.
        m_cmbGroup->addItem(kAllGroupsChoice);
        m_cmbGroup->addItems(groups);
        // findText gives -1 when the initial group is empty or not in the list; max turns that
        // into the all-groups entry.
        m_cmbGroup->setCurrentIndex(std::max(0, m_cmbGroup->findText(initial.group)));
        form->addRow(QStringLiteral("グループ指定印刷"), m_cmbGroup);
    }
    m_ckbCsvTitle = new QCheckBox(QStringLiteral("CSVの先頭行にタイトルを付ける"), this);
    m_ckbCsvTitle->setObjectName(QStringLiteral("ckbCsvTitle"));
    m_ckbCsvTitle->setChecked(initial.titleRow);
    form->addRow(m_ckbCsvTitle);
}

bool ListFilterFrame::filter(ListFilter &out) const
{
    // Both numbers are converted before the check, so a bad first or last entry gives the same
    // single warning. On failure, out already holds the new dates and item numbers.
    bool firstOk = false, lastOk = false;
    out.firstDay = DateTime::fromDate(m_dtpStDate->date());
    out.lastDay = DateTime::fromDate(m_dtpEdDate->date());
    out.firstItem = m_edtStItemNo->text().toInt(&firstOk);
    out.lastItem = m_edtEdItemNo->text().toInt(&lastOk);
    if (!firstOk || !lastOk) {
        prompts().warning(QStringLiteral("項目行№を数値で入力して下さい。"));
        return false;
    }
    out.withTime = m_rbDateTime->isChecked();
    // The optional controls are null unless created, and then read as unchecked and as all groups.
    out.completed = m_ckbAll && m_ckbAll->isChecked();
    out.group = m_cmbGroup && m_cmbGroup->currentIndex() > 0 ? m_cmbGroup->currentText() : QString();
    out.titleRow = m_ckbCsvTitle->isChecked();
    out.withBaseline = m_ckbCsvBaseline && m_ckbCsvBaseline->isChecked();
    return true;
}

void ListFilterFrame::offerBaseline()
{
    // Repeated calls add nothing; the checkbox is made only once and starts unchecked.
    if (m_ckbCsvBaseline)
        return;
    m_ckbCsvBaseline = new QCheckBox(QStringLiteral("CSVに基準計画の日付と差を付ける"), this);
    m_ckbCsvBaseline->setObjectName(QStringLiteral("ckbCsvBaseline"));
    // The cast holds because the constructor installed a QFormLayout on this box; the new row
    // lands below the CSV title row.
    static_cast<QFormLayout *>(layout())->addRow(m_ckbCsvBaseline);
}

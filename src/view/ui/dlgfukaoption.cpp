/*
 * Dialog for the load graph's ceiling and group filter. The constructor shows the schedule's
 * stored ceiling, which is kept times 10000, as a two-decimal number. It fills the combo with the
 * all-groups entry followed by each used, named group. Leaving the box reformats a parseable
 * value, and commitInput checks it and keeps the result in the members. RunFukaOptionCommand
 * copies those members into the schedule only when the dialog is accepted.
 */
#include "dlgfukaoption.h"

#include "view/loadgraph.h"

#include "model/records.h"
#include "platform/ui/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinCeiling = 1.0;
constexpr double kMaxCeiling = 999.99;

// "##0.00" in the C locale.
QString ceilingText(double value)
{
    return QString::number(value, 'f', 2);
}

bool parseCeiling(const QString &text, double *value)
{
    bool ok = false;
    // The C locale reads '.' as the decimal point whatever the user's locale, which matches the
    // validator. Empty or non-finite text returns false and leaves `*value` untouched.
    const double parsed = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

double heldCeiling(double value)
{
    // Example: 0.5 becomes 1.00 and 1200 becomes 999.99.
    return std::clamp(value, kMinCeiling, kMaxCeiling);
}

} // namespace

const QString TdlgFukaOption::kInvalidCeilingMessage =
    QStringLiteral("負荷上限値は1.00～999.99の数値を入力して下さい。");

TdlgFukaOption::TdlgFukaOption(const Schedule &schedule, QWidget *parent)
    : DialogBase(QStringLiteral("dlgFukaOption"), QStringLiteral("負荷グラフ条件設定"), parent)
{
    m_edtFukaJyougen = new QLineEdit(this);
    m_edtFukaJyougen->setObjectName(QStringLiteral("edtFukaJyougen"));
    // Six characters fit "999.99", but the validator also lets through six plain digits such as
    // "123456", which is later held to 999.99.
    m_edtFukaJyougen->setMaxLength(6);
    m_edtFukaJyougen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edtFukaJyougen->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}(\\.[0-9]{0,2})?")), this));
    // Example: a stored 1500000 shows as "150.00". A stored 0 shows as "1.00", since the value is
    // held to the range first.
    m_edtFukaJyougen->setText(ceilingText(heldCeiling(double(schedule.fukamax) / 10000.0)));
    connect(m_edtFukaJyougen, &QLineEdit::editingFinished, this, &TdlgFukaOption::edtFukaJyougenExit);

    m_cmbGroup = new QComboBox(this);
    m_cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    m_cmbGroup->addItem(kAllGroups);
    // Slots that are unused or have no name get no entry.
    for (const GroupSlot &slot : schedule.groups) {
        if (slot.isUsed() && !slot.groupname.isEmpty())
            m_cmbGroup->addItem(slot.groupname);
    }
    // A stored group name that is not in the list gives -1, so the all-groups entry at index 0 is
    // selected.
    const int current = m_cmbGroup->findText(schedule.fukagroupname, Qt::MatchExactly);
    m_cmbGroup->setCurrentIndex(std::max(0, current));

    cancelButton()->setText(QStringLiteral("ｷｬﾝｾﾙ"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("負荷上限値"), this), 0, 0);
    grid->addWidget(m_edtFukaJyougen, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("(1.00～999.99)"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("グループ絞込み"), this), 1, 0);
    grid->addWidget(m_cmbGroup, 1, 1, 1, 2);
    setBodyLayout(grid);
}

void TdlgFukaOption::edtFukaJyougenExit()
{
    double value = 0;
    if (!parseCeiling(m_edtFukaJyougen->text(), &value))
        return;
    m_edtFukaJyougen->setText(ceilingText(heldCeiling(value)));
}

bool TdlgFukaOption::commitInput()
{
    double value = 0;
    if (!parseCeiling(m_edtFukaJyougen->text(), &value)) {
        prompts().warning(kInvalidCeilingMessage);
        m_edtFukaJyougen->setFocus();
        return false;
    }
    value = heldCeiling(value);
    m_edtFukaJyougen->setText(ceilingText(value));
    // Two decimals, kept as value x 10000.
    m_fukamax = int64_t(std::llround(value * 100)) * 100;
    m_groupName = m_cmbGroup->currentText();
    return true;
}

bool RunFukaOptionCommand(QWidget *parent, Schedule &schedule)
{
    TdlgFukaOption dialog(schedule, parent);
    // Cancelling leaves the schedule untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    schedule.fukamax = dialog.fukamax();
    schedule.fukagroupname = dialog.groupName();
    return true;
}

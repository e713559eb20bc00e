/*
 * Asks for a sort criterion and a direction with two radio groups, and on OK sorts the schedule's
 * visible items with them. Each button's id in its QButtonGroup is its position in the entry list.
 * So criterion casts the checked id straight to SortCriterion, descending tests for id 1, and the
 * order of the entry strings decides which criterion each button stands for.
 */
#include "edit/item/dlgitemsort.h"

#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/modalrun.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QGroupBox *RadioGroup(const QString &name, const QString &title, const QStringList &entries, int columns,
                      QButtonGroup *group, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    // Rows per column are rounded up, and entries fill each column downward first. Seven criteria
    // in two columns give four rows: entries 0–3 in column 0 and 4–6 in column 1.
    const int rows = (int(entries.size()) + columns - 1) / columns;
    for (int i = 0; i < entries.size(); ++i) {
        auto *button = new QRadioButton(entries[i], box);
        group->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    // The first entry starts checked, so each group has a choice even if OK is pressed at once.
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

TdlgItemSort::TdlgItemSort(QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemSort"), QStringLiteral("項目の並び替え"), parent),
      m_rgpJyouken(new QButtonGroup(this)), m_rgpOrder(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(
        RadioGroup(QStringLiteral("rgpJyouken"), QStringLiteral("並び替え条件"),
                   {QStringLiteral("予定開始日"), QStringLiteral("予定終了日"), QStringLiteral("実績日"),
                    QStringLiteral("予定日数合計"), QStringLiteral("予定数合計"),
                    QStringLiteral("実績数合計"), QStringLiteral("項目内容")},
                   2, m_rgpJyouken, this));
    layout->addWidget(RadioGroup(QStringLiteral("rgpOrder"), QString(),
                                 {QStringLiteral("昇順"), QStringLiteral("降順")}, 2, m_rgpOrder, this));
    setBodyLayout(layout);
}

SortCriterion TdlgItemSort::criterion() const
{
    // checkedId gives -1 when no button is checked; clamping turns that into the first criterion.
    return SortCriterion(std::max(m_rgpJyouken->checkedId(), 0));
}

bool TdlgItemSort::descending() const
{
    return m_rgpOrder->checkedId() == 1;
}

void TdlgItemSort::choose(SortCriterion criterion, bool descending)
{
    // The criterion's value is used as the button id, the same numbering the constructor assigned.
    m_rgpJyouken->button(int(criterion))->setChecked(true);
    m_rgpOrder->button(descending ? 1 : 0)->setChecked(true);
}

bool RunItemSort(QWidget *parent, EditorState &state)
{
    TdlgItemSort dialog(parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // The present time is taken once, after OK, and passed to the sort along with the choice.
    SortItems(state.schedule, dialog.criterion(), dialog.descending(), DateTime::fromDateTime(Clock::now()));
    return true;
}

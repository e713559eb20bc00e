/*
 * Shows a dialog that asks how many copies of the current chart to make, how far apart, and in
 * which unit, and then adds them in one edit step. Both number fields go through keepInRange when
 * validated, which corrects them into 1 to kMaxRepeat. count() and interval() clamp again, so even
 * an unchecked value stays in range. RunChartRepeat checks for a current chart with a valid item,
 * runs the dialog, and refuses with a warning when RepeatStaysInCalendar rejects the result.
 * Otherwise it freezes redraw and calls RepeatChart inside a ChartRepeat edit scoped to that item.
 */
#include "edit/chart/dlgchartrepeat.h"

#include "edit/editorstate.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"
#include "platform/ui/validatingfields.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// This is the upper limit for both the count and the interval; the lower limit is 1.
constexpr int kMaxRepeat = 999;

} // namespace

TdlgChartRepeat::TdlgChartRepeat(QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartRepeat"), QStringLiteral("チャート繰り返し作成"), parent)
{
    m_edtKaisu = new IntegerField(5, false, this);
    m_edtKaisu->setObjectName(QStringLiteral("edtKaisu"));
    m_edtKaisu->setValue(1);
    m_edtKankaku = new IntegerField(5, false, this);
    m_edtKankaku->setObjectName(QStringLiteral("edtKankaku"));
    m_edtKankaku->setValue(1);
    auto *units = new QGroupBox(QStringLiteral("単位"), this);
    units->setObjectName(QStringLiteral("rgpTanni"));
    m_rgpTanni = new QButtonGroup(this);
    auto *unitRow = new QHBoxLayout(units);
    const QStringList captions{QStringLiteral("日"), QStringLiteral("週"), QStringLiteral("月"),
                               QStringLiteral("年")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], units);
        m_rgpTanni->addButton(button, i);
        unitRow->addWidget(button);
    }
    // The first unit is checked at the start, and unit() falls back to it as well.
    m_rgpTanni->button(0)->setChecked(true);

    auto *layout = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("回数"), m_edtKaisu);
    form->addRow(QStringLiteral("間隔"), m_edtKankaku);
    layout->addLayout(form);
    layout->addWidget(units);
    setBodyLayout(layout);

    connect(m_edtKaisu, &ValidatingField::validate, this, &TdlgChartRepeat::edtKaisuValidate);
    connect(m_edtKankaku, &ValidatingField::validate, this, &TdlgChartRepeat::edtKankakuValidate);
}

// Invalid text goes back to the last accepted text. A number is clamped: 1500 becomes 999 and -3
// becomes 1.
void TdlgChartRepeat::keepInRange(IntegerField *field)
{
    if (!field->isValid()) {
        field->restoreText();
        return;
    }
    // Blank counts as 0, which becomes 1.
    field->setValue(std::clamp(field->valueOrZero(), 1, kMaxRepeat));
}

void TdlgChartRepeat::edtKaisuValidate()
{
    keepInRange(m_edtKaisu);
}

void TdlgChartRepeat::edtKankakuValidate()
{
    keepInRange(m_edtKankaku);
}

bool TdlgChartRepeat::commitInput()
{
    // Both fields are settled before the dialog closes and count() and interval() read them.
    m_edtKaisu->validatePending();
    m_edtKankaku->validatePending();
    return true;
}

int TdlgChartRepeat::count() const
{
    // Clamped again, so a value read before its check still lies in 1 to 999.
    return std::clamp(m_edtKaisu->valueOrZero(), 1, kMaxRepeat);
}

int TdlgChartRepeat::interval() const
{
    return std::clamp(m_edtKankaku->valueOrZero(), 1, kMaxRepeat);
}

RepeatUnit TdlgChartRepeat::unit() const
{
    // When no button is checked, the -1 becomes 0, which is the first unit's id.
    return RepeatUnit(std::max(0, m_rgpTanni->checkedId()));
}

bool RunChartRepeat(QWidget *parent, EditorState &state)
{
    TChart *current = state.chartEdit.current;
    if (!current)
        return false;
    OwnedList<TItem> &items = state.schedule.itemlist;
    // An item index outside the item list ends the command before the dialog is shown.
    if (current->itemIndex < 0 || current->itemIndex >= int(items.size()))
        return false;
    // The item is taken before the dialog runs and is used by RepeatChart inside the edit below.
    TItem &item = *items[current->itemIndex];
    TdlgChartRepeat dialog(parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // Charts past the last day the calendar handles would pile up on it: none is made.
    if (!RepeatStaysInCalendar(*current, dialog.count(), dialog.interval(), dialog.unit(), state.calendar)) {
        prompts().warning(kRepeatPastLastDay);
        return false;
    }
    // Redraw stays frozen until the function returns, which covers the whole edit.
    FreezeRedraw freeze(parent);
    // The edit is scoped to the current item's index, and the callback always reports a change.
    state.edits.edit(EditKind::ChartRepeat, EditScope::item(current->itemIndex), [&] {
        RepeatChart(state.schedule, item, *current, dialog.count(), dialog.interval(), dialog.unit(),
                    state.calendar, state.settings.AutoMove, state.settings.ChartInvisibility);
        return true;
    });
    return true;
}

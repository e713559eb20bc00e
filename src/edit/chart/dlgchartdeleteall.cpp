/*
 * Builds the bulk chart delete dialog, asks for confirmation on OK and turns the widgets into a
 * ChartDeleteFilter, which RunChartDeleteAll passes to DeleteChartsWhere. The dialog only gathers
 * input: the flag set in commitInput and the result of filter() are read after the modal run. The
 * editor's item selection is reset only when whole items were removed.
 */
#include "edit/chart/dlgchartdeleteall.h"
#include "platform/ui/datepicker.h"

#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kAllGroups = QStringLiteral("全グループ");
const QString kConfirm = QStringLiteral("指定された条件でチャートを削除します。よろしいですか？");

QDateEdit *datePicker(const char *name, QWidget *parent)
{
    // Both range pickers open on today's date.
    return NewDatePicker(QLatin1String(name), Clock::today(), parent);
}

} // namespace

TdlgChartDeleteAll::TdlgChartDeleteAll(const Schedule &schedule, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartDeleteAll"), QStringLiteral("チャート一括削除"), parent)
{
    m_dtpStDate = datePicker("dtpStDate", this);
    m_dtpEdDate = datePicker("dtpEdDate", this);
    m_ckbChartEnd = new QCheckBox(QStringLiteral("完了チャートのみ削除する"), this);
    m_ckbChartEnd->setObjectName(QStringLiteral("ckbChartEnd"));
    m_ckbJisseki100 = new QCheckBox(QStringLiteral("達成率が100%のチャートのみ削除する"), this);
    m_ckbJisseki100->setObjectName(QStringLiteral("ckbJisseki100"));
    m_ckbItemDel = new QCheckBox(QStringLiteral("空になった項目を削除する"), this);
    m_ckbItemDel->setObjectName(QStringLiteral("ckbItemDel"));
    m_cmbGroup = new QComboBox(this);
    m_cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    // Index 0 stands for every group, which filter() relies on to leave the group unset; groups
    // with empty names are not listed.
    m_cmbGroup->addItem(kAllGroups);
    for (const GroupSlot &slot : schedule.groups)
        if (!slot.groupname.isEmpty())
            m_cmbGroup->addItem(slot.groupname);
    m_cmbGroup->setCurrentIndex(0);

    auto *layout = new QVBoxLayout;
    auto *range = new QGroupBox(QStringLiteral("削除するチャートの終了日範囲"), this);
    auto *rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(m_dtpStDate);
    rangeRow->addWidget(new QLabel(QStringLiteral("～"), this));
    rangeRow->addWidget(m_dtpEdDate);
    layout->addWidget(range);
    layout->addWidget(m_ckbChartEnd);
    layout->addWidget(m_ckbJisseki100);
    layout->addWidget(m_ckbItemDel);
    auto *group = new QGroupBox(QStringLiteral("グループ指定"), this);
    auto *groupRow = new QHBoxLayout(group);
    groupRow->addWidget(m_cmbGroup);
    layout->addWidget(group);
    setBodyLayout(layout);
}

// Returning true even on No lets the dialog close as accepted, so callers must check confirmed()
// as well as the dialog result.
bool TdlgChartDeleteAll::commitInput()
{
    // No closes the dialog too; nothing is deleted then.
    m_confirmed = prompts().confirm(kConfirm) == Prompts::Answer::Yes;
    return true;
}

ChartDeleteFilter TdlgChartDeleteAll::filter() const
{
    ChartDeleteFilter filter;
    // Both ends are whole days taken from the pickers; how the bounds are compared is left to
    // DeleteChartsWhere.
    filter.fromDay = DateTime::fromDate(m_dtpStDate->date());
    filter.toDay = DateTime::fromDate(m_dtpEdDate->date());
    filter.completedOnly = m_ckbChartEnd->isChecked();
    filter.fullRateOnly = m_ckbJisseki100->isChecked();
    if (m_cmbGroup->currentIndex() > 0)
        filter.group = m_cmbGroup->currentText();
    filter.deleteEmptyItems = m_ckbItemDel->isChecked();
    return filter;
}

bool RunChartDeleteAll(QWidget *parent, EditorState &state)
{
    TdlgChartDeleteAll dialog(state.schedule, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    if (!dialog.confirmed())
        return false;
    const ChartDeleteResult deleted = DeleteChartsWhere(state.schedule, dialog.filter());
    // When only charts went and every item stayed, the current item and line are kept as they
    // were.
    if (deleted.items > 0) {
        // The current item and line pointed into the old list: the first item is selected, or
        // none when every item went.
        state.currentItem = state.schedule.itemlist.empty() ? -1 : 0;
        state.itemSelection = ItemSelection();
        state.itemSelection.line = -1;
    }
    return true;
}

/*
 * Shows a dialog that takes a number of days and a move option, previews the start date the
 * current chart would get, and then applies the move to the schedule as one edit step. The
 * constructor connects the field's validate signal to edtNissuuValidate, which rewrites the text
 * and refreshes the preview through showDate. commitInput runs any pending check before the dialog
 * closes, so days() and option() read settled values. RunChartMove reads them only after the
 * dialog is accepted: it opens an edit with begin, moves the current chart, carries the other
 * charts along inside a redraw freeze, and closes the edit with commit.
 */
#include "edit/chart/dlgchartmove.h"

#include "edit/chart/chartdialogops.h"
#include "edit/chart/chartedits.h"
#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/validatingfields.h"
#include "view/timeaxis.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TdlgChartMove::TdlgChartMove(double startdate, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartMove"), QStringLiteral("日数を指定してチャート移動"), parent),
      m_startdate(startdate)
{
    m_edtNissuu = new IntegerField(5, true, this);
    m_edtNissuu->setObjectName(QStringLiteral("edtNissuu"));
    m_edtNissuu->setToolTip(QStringLiteral("移動日数を入力します。"));
    m_edtNissuu->setValue(0);
    m_lblDate = new QLabel(this);
    m_lblDate->setObjectName(QStringLiteral("lblDate"));
    auto *rgpMoveOption = new QGroupBox(QStringLiteral("移動オプション"), this);
    rgpMoveOption->setObjectName(QStringLiteral("rgpMoveOption"));
    m_options = new QButtonGroup(this);
    auto *optionColumn = new QVBoxLayout(rgpMoveOption);
    const QStringList captions{QStringLiteral("選択中のチャートを移動"), QStringLiteral("全チャートを移動")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], rgpMoveOption);
        m_options->addButton(button, i);
        optionColumn->addWidget(button);
    }
    // Moving the selected charts is the default choice.
    m_options->button(SelectedCharts)->setChecked(true);

    auto *layout = new QVBoxLayout;
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("移動日数"), this));
    row->addWidget(m_edtNissuu, 1);
    row->addWidget(m_lblDate);
    layout->addLayout(row);
    layout->addWidget(rgpMoveOption);
    setBodyLayout(layout);

    connect(m_edtNissuu, &ValidatingField::validate, this, &TdlgChartMove::edtNissuuValidate);
    // Fills the label before any entry, so the dialog opens showing the chart's own start date.
    showDate(0);
}

void TdlgChartMove::showDate(int days)
{
    // The label shows the start plus the day count as a date in parentheses. For example, with 3
    // days it shows the date three days after `m_startdate`.
    m_lblDate->setText(QStringLiteral("(") + DateTime::formatDate(m_startdate + days) + QStringLiteral(")"));
}

void TdlgChartMove::edtNissuuValidate()
{
    // Text that isn't a number goes back to the last accepted text, and the preview keeps its old
    // date.
    if (!m_edtNissuu->isValid()) {
        m_edtNissuu->restoreText();
        return;
    }
    // Shown as "#,##0"; blank counts as no move.
    m_edtNissuu->setValue(m_edtNissuu->valueOrZero());
    showDate(days());
}

bool TdlgChartMove::commitInput()
{
    // Text that was typed but not yet checked is checked here, so days() sees it. OK is never
    // refused.
    m_edtNissuu->validatePending();
    return true;
}

int TdlgChartMove::days() const
{
    // A blank field reads as 0, which means no move.
    return m_edtNissuu->valueOrZero();
}

TdlgChartMove::Option TdlgChartMove::option() const
{
    // checkedId() gives -1 when no button is checked, and max turns that into SelectedCharts.
    return Option(std::max(0, m_options->checkedId()));
}

bool RunChartMove(QWidget *parent, EditorState &state, const TimeAxis &axis)
{
    TChart *current = state.chartEdit.current;
    // Without a current chart there is nothing to move and the dialog isn't shown.
    if (!current)
        return false;
    TdlgChartMove dialog(current->startdate, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;

    ChartEditState &edit = state.chartEdit;
    const WorkingCalendar &calendar = state.calendar;
    OwnedList<TItem> &items = state.schedule.itemlist;
    const auto itemAt = [&items](int index) -> TItem * {
        return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
    };
    const bool moveAll = dialog.option() == TdlgChartMove::AllCharts;
    // These are the charts recorded for undo: every chart of the schedule, or the selection
    // together with the current chart.
    const QList<TChart *> moved = moveAll ? ChartsOfSchedule(state.schedule) : edit.selection + QList<TChart *>{current};
    // The kind of edit follows the option: moving all charts is ChartMove, a selection of two or
    // more is ChartsEdit, and a single chart is ChartEdit.
    state.edits.begin(moveAll ? EditKind::ChartMove
                              : edit.selection.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit,
                      ChartsScope(moved));
    // The distance is measured on startposition, after the calendar-aware move. This way the
    // companions shift by the same time-line distance that the current chart actually moved.
    const long double oldStart = current->startposition;
    MoveChartByDays(*current, dialog.days(), calendar);
    {
        FreezeRedraw freeze(parent);
        // The mouse state reads Move only while the companions and following charts are moved, and
        // goes back to Idle before the freeze ends.
        edit.mouseState = ChartMouseState::Move;
        const long double delta = current->startposition - oldStart;
        QList<TChart *> companions;
        if (moveAll)
            companions = ChartsOfSchedule(state.schedule);
        else if (edit.selection.size() >= 2)
            companions = edit.selection;
        // A lone chart with the selected-charts option moves without companions.
        if (!companions.isEmpty())
            CompanionMove(companions, current, ChartMouseState::Move, delta, axis, calendar,
                          state.settings.DateFit);
        // With AutoMove, the charts after the current one on its line are pushed. This happens
        // only when its item index points into the item list.
        if (state.settings.AutoMove)
            if (TItem *item = itemAt(current->itemIndex))
                PushFollowingCharts(*item, current->line, current, state.settings.ChartInvisibility,
                                    calendar);
        edit.mouseState = ChartMouseState::Idle;
    }
    // Runs after the freeze block has closed, ending the edit step that begin opened above.
    state.edits.commit();
    return true;
}

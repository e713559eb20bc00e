/*
 * Connects the dialog-driven chart commands to their actions and brings the chart area and view up
 * to date after each dialog. A static table maps action object names to handler methods; the
 * constructor binds them through the command lookup and enables each bound action. Most handlers
 * return at once without a current chart, call memChartCommentExit, run a Run* dialog function,
 * and on success pass the affected charts to chartsEdited. Delete-all goes through the edit
 * recorder with a whole-schedule scope, then relays out, may scroll, repaints, and updates the
 * item counter.
 */
#include "edit/chart/chartdialogcommands.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartdialogops.h"
#include "edit/chart/dlgchartdeleteall.h"
#include "edit/chart/dlgchartheight.h"
#include "edit/chart/dlgchartkanlen.h"
#include "edit/chart/dlgchartmove.h"
#include "edit/chart/dlgchartrepeat.h"
#include "edit/chart/dlgfont2.h"
#include "edit/editorstate.h"
#include "edit/item/itemops.h"
#include "platform/ui/freezeredraw.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QLabel>

std::span<const CommandBinding<ChartDialogCommands>> ChartDialogCommands::bindings()
{
    // One entry per handler; the name is what BindCommands and BoundAction look up in the command
    // lookup. Static storage lets the returned span outlive the call.
    static constexpr CommandBinding<ChartDialogCommands> table[] = {
        {"mitChartHeight", &ChartDialogCommands::mitChartHeightClick},
        {"mitChartMove", &ChartDialogCommands::mitChartMoveClick},
        {"mitChartRepeat", &ChartDialogCommands::mitChartRepeatClick},
        {"mitChartKanlen", &ChartDialogCommands::mitChartKanlenClick},
        {"mitFontChange2", &ChartDialogCommands::mitFontChange2Click},
        {"actChartDeleteAll", &ChartDialogCommands::actChartDeleteAllExecute},
    };
    return table;
}

ChartDialogCommands::ChartDialogCommands(EditorState &state, ChartAreaController &area,
                                         const ChartDialogViewAccess &view, QWidget *window,
                                         const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_view(view), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("chartDialogCommands"));
    BindCommands(commands, bindings(), this);
    updateActions();
}

void ChartDialogCommands::updateActions()
{
    // Each command checks its own entry condition (a current chart, for all but delete-all); the
    // context menu offers the chart entries only on a chart.
    for (const CommandBinding<ChartDialogCommands> &binding : bindings())
        if (QAction *action = BoundAction(m_commands, QLatin1String(binding.name)))
            action->setEnabled(true);
}

void ChartDialogCommands::chartsChanged()
{
    // Only the charts that chartEdit reports as edited are passed on. Height and move pass every
    // chart of the schedule instead.
    m_area.chartsEdited(m_state.chartEdit.editedCharts());
}

void ChartDialogCommands::mitChartHeightClick()
{
    if (!m_state.chartEdit.current)
        return;
    m_area.memChartCommentExit();
    // Every chart may have changed (the whole item, or all of them): every cache is rebuilt.
    if (RunChartHeight(m_window, m_state))
        m_area.chartsEdited(ChartsOfSchedule(m_state.schedule));
    else if (m_view.repaintLoadGraph) {
        m_view.repaintLoadGraph();
    }
}

void ChartDialogCommands::mitChartMoveClick()
{
    if (!m_state.chartEdit.current)
        return;
    m_area.memChartCommentExit();
    // The area's geometry is handed to the move dialog. On false, the same load-graph fallback as
    // height applies.
    if (RunChartMove(m_window, m_state, m_area.geometry()))
        m_area.chartsEdited(ChartsOfSchedule(m_state.schedule));
    else if (m_view.repaintLoadGraph) {
        m_view.repaintLoadGraph();
    }
}

void ChartDialogCommands::mitChartRepeatClick()
{
    TChart *current = m_state.chartEdit.current;
    if (!current)
        return;
    m_area.memChartCommentExit();
    // The item index is read before the dialog runs. After success it is range-checked against
    // itemlist, and an index outside it yields an empty list instead of an out-of-range access.
    const int itemIndex = current->itemIndex;
    if (!RunChartRepeat(m_window, m_state))
        return;
    m_area.deselectAll();
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    m_area.chartsEdited(itemIndex >= 0 && itemIndex < int(items.size()) ? ChartsOfItem(*items[itemIndex])
                                                                        : QList<TChart *>());
}

void ChartDialogCommands::mitChartKanlenClick()
{
    if (!m_state.chartEdit.current)
        return;
    // Unlike the other current-chart commands, this one does not call memChartCommentExit first.
    if (!RunChartKanlen(m_window, m_state))
        return;
    chartsChanged();
}

void ChartDialogCommands::mitFontChange2Click()
{
    if (!m_state.chartEdit.current)
        return;
    m_area.memChartCommentExit();
    if (!RunChartFont(m_window, m_state))
        return;
    chartsChanged();
    // After the refresh, the area re-emits selectionShown so its listeners follow the changed
    // charts.
    emit m_area.selectionShown();
}

void ChartDialogCommands::actChartDeleteAllExecute()
{
    // The selection, current event and current memo are cleared before the dialog, so no pointer
    // into deleted records survives it.
    m_area.deselectAll();
    m_state.chartEdit.currentEvent = nullptr;
    m_state.chartEdit.currentMemo = nullptr;
    // Comparing item counts before and after is how this handler learns whether items were
    // removed; the edit call only reports success.
    const int itemsBefore = int(m_state.schedule.itemlist.size());
    // The dialog runs inside one recorded ChartsDeleteAll edit scoped to the whole schedule. A
    // false result leaves the view untouched.
    if (!m_state.edits.edit(EditKind::ChartsDeleteAll, EditScope::wholeSchedule(m_state.schedule),
                            [&] { return RunChartDeleteAll(m_window, m_state); }))
        return;
    const bool itemsWent = int(m_state.schedule.itemlist.size()) != itemsBefore;
    {
        // FreezeRedraw is held for this block only, so the relayout from item 0, the scroll reset
        // and the repaint happen under it.
        FreezeRedraw freeze(m_window);
        if (m_view.layoutItems)
            m_view.layoutItems(0);
        // The scroll returns to the top only when items were removed and at least one item
        // remains.
        if (itemsWent && m_view.setScrollPosition && !m_state.schedule.itemlist.empty())
            m_view.setScrollPosition(0);
        // An empty list is passed, since no particular chart survives as the subject of the
        // refresh.
        m_area.chartsEdited({});
        if (m_view.repaintAll)
            m_view.repaintAll();
    }
    // The item panel, the item commands and the counter follow the new selection.
    if (itemsWent)
        emit m_area.itemSelected(m_state.currentItem);
    // The counter is refreshed even when no item went, because chart counts may have changed what
    // it shows.
    if (m_view.lblItemSuu)
        m_view.lblItemSuu->setText(
            ItemCounterText(m_state.currentItem, int(m_state.schedule.itemlist.size())));
}

/*
 * Opens and tracks the single group dialog, routes its signals into the editor state, and applies
 * its rows to the schedule as one edit step. m_dialog is a QPointer, so it becomes null once the
 * dialog deletes itself after closing, and the next actGroup builds a fresh dialog from the
 * current schedule. The group paint name and colour are kept in m_state.chartEdit, where colour -1
 * means no painting.
 */
#include "edit/group/groupcontroller.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"
#include "edit/group/dlggroup.h"

std::span<const CommandBinding<GroupController>> GroupController::bindings()
{
    static constexpr CommandBinding<GroupController> table[] = {
        {"actGroup", &GroupController::actGroupExecute},
    };
    return table;
}

GroupController::GroupController(EditorState &state, ChartAreaController &chartArea, QWidget *window,
                                 std::function<void()> chartsChanged, const CommandLookup &commands,
                                 QObject *parent)
    : QObject(parent), m_state(state), m_chartArea(chartArea), m_window(window),
      m_chartsChanged(std::move(chartsChanged))
{
    setObjectName(QStringLiteral("groupController"));
    BindCommands(commands, bindings(), this);
    if (QAction *action = BoundAction(commands, QStringLiteral("actGroup")))
        action->setEnabled(true);
}

void GroupController::actGroupExecute()
{
    // Any selection and click mode end even when the dialog is already open and is only raised.
    m_chartArea.deselectAll();
    m_chartArea.cancelClickMode();
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // Paint state is reset before a new dialog opens, so no earlier paint survives.
    setPaint(QString(), -1);
    m_dialog = new TdlgGroup(GroupRowsOf(m_state.schedule), m_window);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A cell edit counts as a change of the document (closing asks); OK makes the step.
    connect(m_dialog, &TdlgGroup::edited, this, [this] { m_state.edits.changeWithoutStep(); });
    connect(m_dialog, &TdlgGroup::paintChanged, this, &GroupController::setPaint);
    connect(m_dialog, &TdlgGroup::activated, this, [this] {
        // A template picked in the other tool window is dropped.
        if (m_state.chartEdit.clickMode == ChartClickMode::Template)
            m_chartArea.cancelClickMode();
        m_state.chartEdit.clickMode = ChartClickMode::Select;
    });
    connect(m_dialog, &TdlgGroup::pointerEntered, this, &GroupController::showPointer);
    connect(m_dialog, &QDialog::accepted, this, &GroupController::apply);
    connect(m_dialog, &QDialog::finished, this, &GroupController::closed);
    if (m_window)
        m_dialog->move(m_window->x() + 5, m_window->y());
    m_dialog->show();
}

void GroupController::setPaint(const QString &name, int color)
{
    // The name is cleared when painting stops, so no stale name remains with colour -1.
    m_state.chartEdit.groupPaintName = color == -1 ? QString() : name;
    m_state.chartEdit.groupPaintColor = color;
    m_chartArea.setPointer(color == -1 ? QCursor() : ChartAreaController::setGroupCursor());
    showPointer();
}

void GroupController::showPointer()
{
    // While a group is being painted the pointer says so over this window too, the way to the charts.
    if (!m_dialog)
        return;
    if (m_state.chartEdit.groupPaintColor != -1)
        m_dialog->setCursor(ChartAreaController::setGroupCursor());
    else
        m_dialog->unsetCursor();
}

void GroupController::apply()
{
    m_chartArea.deselectAll();
    m_state.chartEdit.currentEvent = nullptr;
    // The step covers the whole schedule, because any chart can change its colour, group or
    // visibility.
    m_state.edits.edit(EditKind::GroupEdit, EditScope::wholeSchedule(m_state.schedule), [&] {
        ApplyGroupRows(m_state.schedule, m_dialog->rows());
        return true;
    });
    // The callback is optional and runs only after the step is made.
    if (m_chartsChanged)
        m_chartsChanged();
}

void GroupController::closed()
{
    // However the dialog closes, painting stops.
    setPaint(QString(), -1);
}

void GroupController::documentReset()
{
    if (m_dialog) {
        // The dialog is disconnected first, so closing it sends nothing to this controller. It is
        // then deleted at once, which nulls the QPointer, and the paint state is cleared directly
        // below.
        m_dialog->disconnect(this);
        m_dialog->close();
        delete m_dialog;
    }
    m_state.chartEdit.groupPaintColor = -1;
    m_state.chartEdit.groupPaintName.clear();
}

TdlgGroup *GroupController::window() const
{
    return m_dialog;
}

/*
 * Binds undo and redo to the edit history: historyChanged renames and enables both actions on each
 * history change and once at construction. The handlers step the edits with the main window
 * frozen, and scheduleChanged tells the view what to lay out again after a step was undone or
 * redone.
 */
#include "edit/undocontroller.h"

#include "edit/editorstate.h"
#include "platform/ui/freezeredraw.h"

std::span<const CommandBinding<UndoController>> UndoController::bindings()
{
    static constexpr CommandBinding<UndoController> table[] = {
        {"actUndo", &UndoController::actUndoExecute},
        {"actRedo", &UndoController::actRedoExecute},
    };
    return table;
}

UndoController::UndoController(EditorState &state, const UndoViewAccess &view, const CommandLookup &commands,
                               QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_commands(commands)
{
    setObjectName(QStringLiteral("undoController"));
    BindCommands(commands, bindings(), this);
    connect(&m_state.edits, &DocumentEdits::historyChanged, this, &UndoController::historyChanged);
    connect(&m_state.edits, &DocumentEdits::scheduleChanged, this, &UndoController::scheduleChanged);
    // Called once so the actions match the history before any edit happens.
    historyChanged();
}

void UndoController::historyChanged()
{
    const EditHistory &history = m_state.history;
    if (QAction *undo = BoundAction(m_commands, QStringLiteral("actUndo"))) {
        undo->setText(UndoCaption(history.undoKind()));
        undo->setEnabled(history.canUndo());
    }
    if (QAction *redo = BoundAction(m_commands, QStringLiteral("actRedo"))) {
        redo->setText(RedoCaption(history.redoKind()));
        redo->setEnabled(history.canRedo());
    }
}

void UndoController::actUndoExecute()
{
    FreezeRedraw freeze(m_view.window);
    m_state.edits.undo();
}

void UndoController::actRedoExecute()
{
    FreezeRedraw freeze(m_view.window);
    m_state.edits.redo();
}

void UndoController::scheduleChanged(const ScheduleChange &change)
{
    // Changes from ordinary edits are ignored here; only a step taken back or forward is followed.
    if (!change.undoOrRedo)
        return;
    // Records were swapped: everything laid out on them is made again.
    if (change.headerChanged || change.hoursChanged) {
        if (m_view.headerChanged)
            m_view.headerChanged(change);
    }
    // When working hours changed, only headerChanged is called and showItems is skipped.
    if (m_view.showItems && !change.hoursChanged)
        m_view.showItems(change.items, ReordersItemsOnly(change.kind));
    // The current item is followed after every undo or redo, whatever else changed.
    if (m_view.followCurrentItem)
        m_view.followCurrentItem();
}

#include "edit/undocontroller.h"

#include "platform/ui/commandbinding.h"
#include "model/edithistory.h"

UndoController::UndoController(EditHistory &history, const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_history(history), m_commands(commands)
{
    setObjectName(QStringLiteral("undoController"));
    m_history.changed = [this] { historyChanged(); };
    historyChanged();
}

UndoController::~UndoController()
{
    m_history.changed = nullptr;
}

void UndoController::historyChanged()
{
    QAction *undo = BoundAction(m_commands, QStringLiteral("actUndo"));
    if (!undo)
        return;
    undo->setText(m_history.caption());
    undo->setEnabled(m_history.canUndo());
}

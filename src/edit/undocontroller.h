#pragma once

#include <QObject>

class CommandLookup;
class EditHistory;

// The undo command `actUndo`: its caption names the kind of the edit it would undo, and it is
// enabled exactly while a snapshot is held.
class UndoController : public QObject
{
    Q_OBJECT
public:
    UndoController(EditHistory &history, const CommandLookup &commands, QObject *parent = nullptr);
    ~UndoController() override;

private:
    void historyChanged();

    EditHistory &m_history;
    const CommandLookup &m_commands;
};

#pragma once

#include "edit/todo/dlgtodolist.h"
#include "platform/ui/commandbinding.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>

class QWidget;
struct EditorState;

// What the ToDo list asks of the main window.
struct ToDoViewAccess
{
    // Deselects the charts and makes the event and the memo none.
    std::function<void()> clearSelections;
    // Charts changed: the view lays them out and repaints the chart area and the load graph.
    std::function<void()> chartsChanged;
    std::function<bool()> canPrint;
    std::function<void(const ToDoPrintRequest &)> print;
};

// "ToDoリストを開く(&Y)" and the ToDo list after a file is loaded: at most one `TdlgToDoList`,
// which follows the schedule while it is open and goes with it when another is opened or created.
class ToDoController : public QObject
{
    Q_OBJECT
public:
    ToDoController(EditorState &state, const ToDoViewAccess &view, QWidget *window,
                   const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ToDoController>> bindings();

    void actToDoListExecute();
    // A schedule was opened, created or reloaded: the window of the old one closes; after a load
    // with `ToDoListOpen` the list opens when it shows something.
    void documentReset();
    // The schedule changed: the open list is made again.
    void scheduleEdited();

    TdlgToDoList *window() const { return m_dialog; }

private:
    TdlgToDoList *createWindow();

    EditorState &m_state;
    ToDoViewAccess m_view;
    QWidget *m_window;
    const CommandLookup &m_commands;
    QPointer<TdlgToDoList> m_dialog;
};

#include "edit/todo/todocontroller.h"

#include "edit/editorstate.h"

#include <QAction>

std::span<const CommandBinding<ToDoController>> ToDoController::bindings()
{
    static constexpr CommandBinding<ToDoController> table[] = {
        {"actToDoList", &ToDoController::actToDoListExecute},
    };
    return table;
}

ToDoController::ToDoController(EditorState &state, const ToDoViewAccess &view, QWidget *window,
                               const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("toDoController"));
    BindCommands(commands, bindings(), this);
}

TdlgToDoList *ToDoController::createWindow()
{
    auto *dialog = new TdlgToDoList(m_state, m_window);
    // m_window is dereferenced here, so it must not be null; the list opens 5 pixels right of its
    // left edge, at its top.
    dialog->move(m_window->x() + 5, m_window->y());
    dialog->canPrint = m_view.canPrint;
    dialog->onPrint = m_view.print;
    connect(dialog, &QDialog::accepted, this, [this] {
        if (m_view.clearSelections)
            m_view.clearSelections();
        if (m_view.chartsChanged)
            m_view.chartsChanged();
    });
    // A closed window is forgotten at once; the next command makes a new one.
    connect(dialog, &QDialog::finished, this, [this] { m_dialog = nullptr; });
    m_dialog = dialog;
    return dialog;
}

void ToDoController::actToDoListExecute()
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    if (m_view.clearSelections)
        m_view.clearSelections();
    TdlgToDoList *dialog = createWindow();
    dialog->fill();
    dialog->show();
}

void ToDoController::documentReset()
{
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actToDoList")))
        action->setEnabled(true);
    // The rows stand for charts of the schedule that has just gone.
    if (TdlgToDoList *old = m_dialog) {
        // reject emits finished, which sets m_dialog to null before the delete.
        old->reject();
        delete old;
    }
    if (!m_state.document.hasFile || !m_state.settings.ToDoListOpen)
        return;
    TdlgToDoList *dialog = createWindow();
    // A list with no rows is deleted without being shown, and m_dialog then reads null.
    if (dialog->fill())
        dialog->show();
    else
        delete dialog;
}

void ToDoController::scheduleEdited()
{
    if (m_dialog)
        m_dialog->refresh();
}

#pragma once

#include "model/edithistory.h"
#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QWidget;
struct EditorState;
struct ScheduleChange;

// What undo and redo ask of the window around the schedule once records were swapped.
struct UndoViewAccess
{
    // Frozen while a step is put back.
    QWidget *window = nullptr;
    // The rows of the records put in are laid out again (with those below them that moved) and
    // every panel is repainted; the view's caches followed the change already.
    std::function<void(const ItemSpans &items, bool reordered)> showItems;
    // The schedule's own values (title, columns, working hours) may have changed.
    std::function<void(const ScheduleChange &change)> headerChanged;
    // The current item changed: the item panel, its editor and the commands follow.
    std::function<void()> followCurrentItem;
};

// The commands `actUndo` and `actRedo`: their captions name the step they would take back or
// forward, and each is enabled exactly while there is such a step.
class UndoController : public QObject
{
    Q_OBJECT
public:
    UndoController(EditorState &state, const UndoViewAccess &view, const CommandLookup &commands,
                   QObject *parent = nullptr);

    static std::span<const CommandBinding<UndoController>> bindings();

    // Handlers.
    void actUndoExecute();
    void actRedoExecute();

private:
    void historyChanged();
    void scheduleChanged(const ScheduleChange &change);

    EditorState &m_state;
    UndoViewAccess m_view;
    const CommandLookup &m_commands;
};

#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QLineEdit;
class QWidget;
struct EditorState;

// What the undo command asks of the window around the schedule.
struct UndoViewAccess
{
    // Frozen while the snapshot is put back.
    QWidget *window = nullptr;
    // The title box, which keeps the title's own undo.
    QLineEdit *edtHdTitle = nullptr;
    // The chart selection and the current chart are let go.
    std::function<void()> deselectCharts;
    // Item tops and heights from item `first` on, and the scroll range.
    std::function<void(int first)> layoutItems;
    // Charts came, went or changed: the view's caches (progress anchors included) are rebuilt and
    // every panel repainted.
    std::function<void()> chartsChanged;
};

// The undo command `actUndo`: its caption names the kind of the edit it would undo, and it is
// enabled exactly while a snapshot is held. Running it puts the snapshot back (RestoreSnapshot)
// and empties the history; when the restore fails the schedule and the history stay as they were.
class UndoController : public QObject
{
    Q_OBJECT
public:
    UndoController(EditorState &state, const UndoViewAccess &view, const CommandLookup &commands,
                   QObject *parent = nullptr);
    ~UndoController() override;

    static std::span<const CommandBinding<UndoController>> bindings();

    // Handler.
    void actUndoExecute();

signals:
    // A change the document keeps.
    void documentChanged();
    // Item `index` became current (-1: none).
    void itemSelected(int index);

private:
    void historyChanged();
    void restoreTitle();

    EditorState &m_state;
    UndoViewAccess m_view;
    const CommandLookup &m_commands;
};

#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QWidget;
struct EditorState;

// What the column titles need of the view after OK.
struct ItemColumnsView
{
    // The chart, event and memo selections are cleared before the dialog opens.
    std::function<void()> clearSelections;
    // Only titles changed: the column-title grid is rebuilt.
    std::function<void()> retitled;
    // The number of columns changed: panel width, items, editor, grid, scroll bars and every panel.
    std::function<void()> reshaped;
};

// "項目列設定(&J)" (also a double click on the column titles): the number and titles of the item
// columns through `TdlgItemColTextSet`, as one step of the edit history.
class ItemColumnsController : public QObject
{
    Q_OBJECT
public:
    ItemColumnsController(EditorState &state, const ItemColumnsView &view, QWidget *window,
                          const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ItemColumnsController>> bindings();

    void actItemColSetExecute();
    // The command is there while the schedule has an item.
    void updateActions();

private:
    EditorState &m_state;
    ItemColumnsView m_view;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QMenu;
class QWidget;
struct EditorState;

// The files and web addresses linked to the current item: "ファイルの関連付け" of the item's popup
// menu edits the list (the chart's dialog, `TdlgItemKanlen`), and its submenu "関連付けファイルの実行"
// opens an entry. No undo snapshot is recorded.
class ItemLinksController : public QObject
{
    Q_OBJECT
public:
    // `pmnItem` is the item's popup menu: the submenu is rebuilt whenever it opens. `repaintItems`
    // repaints the item panel after the list changed.
    ItemLinksController(EditorState &state, QMenu *pmnItem, std::function<void()> repaintItems, QWidget *window,
                        const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ItemLinksController>> bindings();

    void mitItemKanlenClick();
    // Opens entry `entry` (0-based) of the current item's list.
    void itemKanlenSubMenuClick(int entry);

private:
    // Hidden when the current item has no links, otherwise one entry per link, captioned with its
    // file name without the folder.
    void rebuildSubMenu();

    EditorState &m_state;
    std::function<void()> m_repaintItems;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

#pragma once

#include "model/edithistory.h"
#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class ChartAreaController;
class QComboBox;
class QLabel;
class QWidget;
struct EditorState;

// What the item commands ask of the view after the item list changed.
struct ItemViewAccess
{
    // Item tops and heights from item `first` on, and the scroll range.
    std::function<void(int first)> layoutItems;
    // Charts came, went or moved with the items: the view's chart caches and every panel follow.
    std::function<void()> itemsChanged;
    // Only items without charts were added at the end: the panels are repainted.
    std::function<void()> repaint;
    // The vertical scroll position (pixels), kept across a move and reset by a bulk change.
    std::function<int()> scrollPosition;
    std::function<void(int)> setScrollPosition;
    QLabel *lblItemSuu = nullptr;
    QComboBox *cmbLineCnt = nullptr;
    // The item panel and its editor go to the current item and show it.
    std::function<void()> followCurrentItem;
    // The editor on the current item takes the keyboard (after add and insert).
    std::function<void()> editCurrentItem;
};

// The commands on whole items, from the Edit menu, the edit toolbar and the item panel's popup
// menus: add, insert, delete, copy and paste, sort, delete a chosen set and hide or show items.
// Each is one step of the edit history.
class ItemCommands : public QObject
{
    Q_OBJECT
public:
    ItemCommands(EditorState &state, ChartAreaController &area, const ItemViewAccess &view, QWidget *window,
                 const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ItemCommands>> bindings();

    // Handlers.
    void actItemAddExecute();
    void actItemInsertExecute();
    void actItemDeleteExecute();
    void actItemCopyExecute();
    void actItemPasteExecute();
    void actItemSortExecute();
    void actItemDeleteAllExecute();
    void actItemInvisibilityExecute();

    // Shared operations.
    // Makes item `index` current (-1: none) and shows it in the counter.
    void selectItem(int index);
    // Moves the current item to position `p`, keeping the scroll position (the step insert and
    // paste share).
    void moveCurrentItem(int p);
    // The move of a drag or of the position dialog: the current item goes to position `p` and stays
    // current and the list is laid out from the top.
    void moveItemTo(int p);
    // One step up or down; nothing on the first (last) item.
    void moveItemUp();
    void moveItemDown();
    // The schedule was replaced, or the current item changed elsewhere: the commands and the item
    // counter follow.
    void updateActions();

signals:
    // Item `index` became current (-1: none).
    void itemSelected(int index);

private:
    void enableCommands();
    // A new empty item at the end; -1 when memory ran out (the user was told, nothing changed).
    int appendItem();
    void clearChartSelections();
    void finish(int layoutFrom, bool chartsMoved = true);
    // Sort, delete chosen and hide rework the whole list through their dialog: the chart
    // selections go first; afterwards the first item is current.
    void reworkList(EditKind kind, bool (*runDialog)(QWidget *, EditorState &), bool scrollToTop);

    EditorState &m_state;
    ChartAreaController &m_area;
    ItemViewAccess m_view;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

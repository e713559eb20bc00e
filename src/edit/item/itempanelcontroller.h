#pragma once

#include "edit/item/itempanelops.h"
#include "model/edithistory.h"
#include "platform/ui/commandbinding.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <optional>
#include <span>

class PaintBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QScrollBar;
class ViewGeometry;
struct EditorState;

// The widgets of the main window the item panel's editing reads and moves.
struct ItemPanelWidgets
{
    QWidget *window = nullptr;
    PaintBox *pbxItem = nullptr;
    QPlainTextEdit *memItemText = nullptr; // the in-place editor over the current cell
    QWidget *pnlSplLine = nullptr;         // marker bar of a width or height drag
    QComboBox *cmbLineCnt = nullptr;
    QLabel *lblItemSuu = nullptr;
    QScrollBar *scb1 = nullptr;
    QMenu *pmnItem = nullptr;
    QMenu *pmnSubItem = nullptr;
    // Opened by a right click below the last item.
    QMenu *pmnItemBase = nullptr;
    QLineEdit *edtHdTitle = nullptr; // the schedule's title
    QWidget *pnlBase = nullptr;      // the chart panel (dialogs open below its top)
    std::array<QLabel *, 3> statusPanels{};
};

// What the item panel needs of the view and of the chart area.
struct ItemPanelViewAccess
{
    ViewGeometry *geometry = nullptr;           // the vertical scroll position and panel height
    std::function<void(int first)> layoutItems; // `LayoutItems` from an item on
    std::function<void()> rebuildColumnGrid;    // `RebuildColumnGrid`
    std::function<void()> chartsChanged;        // caches, progress anchors, chart area, load graph
    // New widths of the title grid's columns (each one pixel less than the width it stands for):
    // the schedule, the panel width and everything beside it follow, the document is marked.
    std::function<void(const QList<int> &gridWidths)> applyColumnWidths;
    std::function<void()> clearChartSelection; // charts, events, memos and a pending click mode
};

// The item panel `pbxItem`: item and cell selection with the in-place editor `memItemText` and its
// Tab order, typing recorded as one undo step per item, lines added, inserted, deleted, moved and
// counted (`cmbLineCnt`), drags of the item width, the sub-item column widths and item heights,
// Shift-drags of lines and items, the popup menus `pmnItem` and `pmnSubItem` and their flags.
class ItemPanelController : public QObject
{
    Q_OBJECT
public:
    ItemPanelController(EditorState &state, const ItemPanelViewAccess &view, const ItemPanelWidgets &widgets,
                        const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ItemPanelController>> bindings();

    // Handlers.
    void pbxItemMouseDown(QMouseEvent *event);
    void pbxItemMouseMove(QMouseEvent *event);
    void pbxItemMouseUp(QMouseEvent *event);
    void memItemTextEnter();
    void memItemTextExit();
    void memItemTextChange();
    // True when the key was consumed.
    bool memItemTextKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void mitAddSubItemClick();
    void mitInsSubItemClick();
    void mitDelSubItemClick();
    void mitMoveUpSubItemClick();
    void mitMoveDownSubItemClick();
    void mitSubItemVisibleClick();
    void mitPrintItemClick();
    void mitInazumaLineFlgClick();
    void mitInazumaLineFlg2Click();
    void pmnItemPopup();
    void cmbLineCntChange(int entry);
    void mitColorChange1Click();
    void mitColorChange3Click();
    void mitFontChange1Click();
    void mitFontChange3Click();
    void mitItemHeightClick();
    void mitItemMoveClick();
    void edtHdTitleEnter();
    void edtHdTitleExit();
    void edtHdTitleChange(const QString &text);

    // Operations offered to the rest of the window.
    void selectItem(int index);
    void selectCell(int index, int line, int column);
    // The current item changed elsewhere (a click in the chart area): the text cell becomes the
    // selection without touching the chart selection.
    void followCurrentItem();
    // The same, and the item scrolled into view: after an item command or an undo.
    void revealCurrentItem();
    // The editor on the current item takes the keyboard with its text selected.
    void editCurrentItem();
    void refreshEditor();
    void repositionEditor();
    // A schedule was opened, created or reloaded.
    void documentReset();
    // The current cell (item -1 when there is none).
    ItemCell currentCell() const;

    enum class Drag { None, ItemWidth, ColumnWidth, Height, Move };
    Drag drag() const { return m_drag; }

signals:
    // An item or a cell was selected: the item commands follow.
    void selectionChanged();
    // The panel's selection became the font toolbar's target (selected in the panel, or the
    // editor entered).
    void itemFontShown();

protected:
    // The in-place editor's focus, keys and mouse.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TItem *currentItem() const;
    TSubItem *currentLine() const;
    // The item under panel point `point` (the 3 pixels below an item still belong to it); -1 for
    // none.
    int itemAt(QPoint point) const;
    int scrollY() const;
    int columnEdge(int column) const;
    void showSelection(bool clearCharts);
    void applyFocus();
    // The current item's edit of `kind` starts.
    void beginEdit(EditKind kind);
    void setStatusText(int panel, const QString &text);
    void showMarker(const QRect &rect);
    void hideMarker();
    void startDrag(QMouseEvent *event, const TItem &item);
    void drop(QPoint point);
    void releaseWidth(int dx);
    void releaseHeight(int dy);
    void showLineCount();
    void popup(bool onLine);
    // Where the two item dialogs open: below the current item's top as seen on screen.
    void placeDialog(QWidget &dialog) const;

    EditorState &m_state;
    ItemPanelViewAccess m_view;
    ItemPanelWidgets m_widgets;
    QWidget *m_editorViewport = nullptr;
    const CommandLookup &m_commands;
    Drag m_drag = Drag::None;
    int m_dragColumn = -1;
    QPoint m_pressPoint;
    int m_pressHeight = 0;
    bool m_refreshing = false;
    // The click that brought the focus selected the whole text: its press must not place the caret.
    bool m_keepSelectionOnPress = false;
    // Where the caret stood when the focus went to a dialog, a menu or another window.
    std::optional<int> m_caretAway;
};

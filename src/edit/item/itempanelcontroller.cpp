/*
 * Drives the item panel, a painted list of items whose current item or cell carries a floating
 * QPlainTextEdit, together with the popup-menu commands on items and their lines. The selection
 * lives in EditorState (currentItem and itemSelection's line and column, line -1 meaning the
 * item's own text); selectItem and selectCell change it and showSelection pushes it to the
 * line-count box, the counter, the editor and the signals. A press selects and may start a drag of
 * an item's height, the item width, a column width or, with Shift, a move, previewed by the silver
 * marker and applied on release. Each edit goes through m_state.edits as one history step, after
 * which the view is asked to lay out and repaint. Event filters on the editor, its viewport and
 * the title box handle focus, Tab and presses that land on the editor.
 */
#include "edit/item/itempanelcontroller.h"

#include "edit/editorstate.h"
#include "edit/item/itemops.h"
#include "edit/item/itempaneldialogs.h"
#include "model/itemcolumns.h"
#include "platform/ui/colors.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/prompts.h"
#include "view/itemlayout.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

const QString kMoveHelp = QStringLiteral("Shiftキー＋マウスドラッグ：項目・サブ項目の移動");
const QString kHeightStatus = QStringLiteral("項目の縦幅:");
const QString kDeleteLineQuestion = QStringLiteral("サブ項目を削除します。よろしいですか？");
const QString kReduceLinesQuestion =
    QStringLiteral("減らしたライン上のチャート、イベントは削除されます。よろしいですか？");

QString tooManyLinesMessage()
{
    // The limit in the message is kMaxLines itself.
    return QStringLiteral("サブ項目は") + QString::number(kMaxLines) + QStringLiteral("以上追加できません。");
}

// The editor shows lines apart by LF; the schedule keeps CR LF.
QString storedText(const QString &edited)
{
    // CR LF is first folded to LF so an existing pair is not doubled: "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc"; a lone CR is left as it is.
    return QString(edited)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString shownText(const QString &stored)
{
    // Only CR LF pairs are folded; a lone CR stays in the shown text.
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

std::span<const CommandBinding<ItemPanelController>> ItemPanelController::bindings()
{
    static constexpr CommandBinding<ItemPanelController> table[] = {
        {"mitAddSubItem", &ItemPanelController::mitAddSubItemClick},
        {"mitInsSubItem", &ItemPanelController::mitInsSubItemClick},
        {"mitDelSubItem", &ItemPanelController::mitDelSubItemClick},
        {"mitMoveUpSubItem", &ItemPanelController::mitMoveUpSubItemClick},
        {"mitMoveDownSubItem", &ItemPanelController::mitMoveDownSubItemClick},
        {"mitSubItemVisible", &ItemPanelController::mitSubItemVisibleClick},
        {"mitPrintItem", &ItemPanelController::mitPrintItemClick},
        {"mitInazumaLineFlg", &ItemPanelController::mitInazumaLineFlgClick},
        {"mitInazumaLineFlg2", &ItemPanelController::mitInazumaLineFlg2Click},
        {"mitColorChange1", &ItemPanelController::mitColorChange1Click},
        {"mitColorChange3", &ItemPanelController::mitColorChange3Click},
        {"mitFontChange1", &ItemPanelController::mitFontChange1Click},
        {"mitFontChange3", &ItemPanelController::mitFontChange3Click},
        {"mitItemHeight", &ItemPanelController::mitItemHeightClick},
        {"mitItemMove", &ItemPanelController::mitItemMoveClick},
    };
    return table;
}

ItemPanelController::ItemPanelController(EditorState &state, const ItemPanelViewAccess &view,
                                         const ItemPanelWidgets &widgets, const CommandLookup &commands,
                                         QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_widgets(widgets), m_commands(commands)
{
    setObjectName(QStringLiteral("itemPanelController"));
    // Each table name is connected to its handler; the loop below dereferences the looked-up
    // action, so every name in the table must be bound.
    BindCommands(commands, bindings(), this);
    // Each of them does nothing without a current item (or line).
    for (const CommandBinding<ItemPanelController> &binding : bindings())
        BoundAction(commands, QLatin1String(binding.name))->setEnabled(true);

    PaintBoxMouseHandlers mouse;
    mouse.press = [this](QMouseEvent *event) { pbxItemMouseDown(event); };
    mouse.move = [this](QMouseEvent *event) { pbxItemMouseMove(event); };
    mouse.release = [this](QMouseEvent *event) { pbxItemMouseUp(event); };
    m_widgets.pbxItem->setMouseHandlers(std::move(mouse));
    m_widgets.pbxItem->setMouseTracking(true);

    QPlainTextEdit *editor = m_widgets.memItemText;
    // The editor and the marker lie on the panel itself: a scroll of the panel moves them along and
    // still moves the painted rows instead of painting them again.
    editor->setParent(m_widgets.pbxItem);
    m_widgets.pnlSplLine->setParent(m_widgets.pbxItem);
    // With Tab not moving focus, a Tab reaches the editor as a key press, which the event filter
    // turns into a move to the next cell.
    editor->setTabChangesFocus(false);
    // A cell is as low as a line of text: no scroll bars and no margin, or the text scrolls away.
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->document()->setDocumentMargin(0);
    // The filter on the editor sees its focus and key events; the viewport's filter below sees the
    // mouse.
    editor->installEventFilter(this);
    // Kept apart: while the editor is being destroyed its viewport() may no longer be asked for.
    m_editorViewport = editor->viewport();
    m_editorViewport->installEventFilter(this);
    // Every change of the editor's text, including programmatic ones, arrives in
    // memItemTextChange, which sorts out the ones to record.
    connect(editor, &QPlainTextEdit::textChanged, this, &ItemPanelController::memItemTextChange);

    QPalette marker = m_widgets.pnlSplLine->palette();
    marker.setColor(QPalette::Window, QColor(192, 192, 192)); // silver
    m_widgets.pnlSplLine->setPalette(marker);
    m_widgets.pnlSplLine->setAutoFillBackground(true);

    // activated fires only on the user's choice, so setCurrentIndex in showLineCount does not
    // start a line-count change.
    connect(m_widgets.cmbLineCnt, &QComboBox::activated, this, &ItemPanelController::cmbLineCntChange);
    // The editor follows the list when the scroll bar moves it.
    connect(m_widgets.scb1, &QScrollBar::valueChanged, this, [this] { repositionEditor(); });
    if (QLineEdit *title = m_widgets.edtHdTitle) {
        title->setEnabled(true);
        title->installEventFilter(this);
        // Only the user's changes: the text put in when a schedule is opened changes nothing.
        connect(title, &QLineEdit::textEdited, this, &ItemPanelController::edtHdTitleChange);
    }
    // Both menus refresh their check marks from the current item each time they open.
    connect(m_widgets.pmnItem, &QMenu::aboutToShow, this, &ItemPanelController::pmnItemPopup);
    connect(m_widgets.pmnSubItem, &QMenu::aboutToShow, this, &ItemPanelController::pmnItemPopup);
}

// Selection ---------------------------------------------------------------------------------------

TItem *ItemPanelController::currentItem() const
{
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    const int index = m_state.currentItem;
    // An index of -1, or one left past the end after items were removed, gives no current item.
    return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
}

TSubItem *ItemPanelController::currentLine() const
{
    TItem *item = currentItem();
    const int line = m_state.itemSelection.line;
    // Line -1 means the item's own text is selected rather than a cell.
    return item && line >= 0 && line < item->lineCount() ? item->lines[line].get() : nullptr;
}

ItemCell ItemPanelController::currentCell() const
{
    if (!currentItem())
        return ItemCell{};
    // The line is reported as -1 when it does not name an existing line, so TabTarget sees the
    // item as a whole.
    return ItemCell{m_state.currentItem, currentLine() ? m_state.itemSelection.line : -1,
                    m_state.itemSelection.column};
}

int ItemPanelController::scrollY() const
{
    return m_view.geometry->itemScroll.position;
}

void ItemPanelController::selectItem(int index)
{
    // Out-of-range indices are ignored and the selection stays as it was.
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return;
    m_state.currentItem = index;
    // Selecting an item drops any line so the editor goes to the item's own text; the remembered
    // column is kept.
    m_state.itemSelection.line = -1;
    showSelection(true);
}

void ItemPanelController::selectCell(int index, int line, int column)
{
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return;
    const TItem &item = *m_state.schedule.itemlist[index];
    m_state.currentItem = index;
    m_state.itemSelection.line = std::clamp(line, 0, item.lineCount() - 1);
    m_state.itemSelection.column =
        std::clamp(column, 0, std::clamp(m_state.schedule.subItemColCount, 1, kSubItemColumns) - 1);
    showSelection(true);
}

void ItemPanelController::followCurrentItem()
{
    // Unlike selectItem, the chart selection is left alone (showSelection(false)).
    m_state.itemSelection.line = -1;
    showSelection(false);
}

void ItemPanelController::editCurrentItem()
{
    if (!currentItem())
        return;
    // The flag makes the coming entry select the whole text; applyFocus runs the entry directly
    // when the editor already has focus.
    m_state.itemSelection.selectAllOnEntry = true;
    applyFocus();
}

void ItemPanelController::revealCurrentItem()
{
    followCurrentItem();
    const TItem *item = currentItem();
    if (!item)
        return;
    // The item comes into view, and the editor on it keeps the keyboard when it had it.
    const int P = scrollY();
    const int panelHeight = m_view.geometry->panelHeight;
    // Example: scroll 100, panel 300, item top 380 and height 40: its bottom lies at 320 > 300, so
    // the scroll bar goes to 420 - 300 = 120.
    if (item->top + item->height - P > panelHeight)
        m_widgets.scb1->setValue(std::max(item->top + item->height - panelHeight, 0));
    else if (item->top - P < 0)
        m_widgets.scb1->setValue(item->top);
    repositionEditor();
    if (m_widgets.memItemText->hasFocus())
        m_widgets.memItemText->selectAll();
}

void ItemPanelController::showSelection(bool clearCharts)
{
    // FreezeRedraw holds painting of the window until it goes out of scope, so the steps below
    // show as one update.
    FreezeRedraw freeze(m_widgets.window);
    if (clearCharts && m_view.clearChartSelection)
        m_view.clearChartSelection();
    showLineCount();
    // The counter is only rewritten while there is a current item; otherwise it keeps its text.
    if (currentItem())
        m_widgets.lblItemSuu->setText(ItemCounterText(m_state.currentItem, int(m_state.schedule.itemlist.size())));
    refreshEditor();
    emit selectionChanged();
    // The font display follows only for a selection made here, the same case in which chart
    // selections were cleared.
    if (clearCharts)
        emit itemFontShown();
}

void ItemPanelController::showLineCount()
{
    const TItem *item = currentItem();
    // The blocker keeps the programmatic index change from reaching any handler; entry 0 stands
    // for one line.
    const QSignalBlocker quiet(m_widgets.cmbLineCnt);
    m_widgets.cmbLineCnt->setEnabled(item != nullptr);
    if (item)
        m_widgets.cmbLineCnt->setCurrentIndex(item->lineCount() - 1);
}

void ItemPanelController::documentReset()
{
    // A reset ends any drag in progress and hides its marker before the selection goes back to its
    // defaults.
    m_drag = Drag::None;
    hideMarker();
    m_state.itemSelection = ItemSelection{};
    if (currentItem()) {
        showSelection(false);
        m_state.itemSelection.selectAllOnEntry = true;
        return;
    }
    // With no valid current item the index is forced to -1 and the editor is moved out of sight by
    // repositionEditor.
    m_state.currentItem = -1;
    showLineCount();
    repositionEditor();
}

// In-place editor ---------------------------------------------------------------------------------

void ItemPanelController::refreshEditor()
{
    QPlainTextEdit *editor = m_widgets.memItemText;
    const TItem *item = currentItem();
    const TSubItem *line = currentLine();
    if (item) {
        // A selected line shows the cell in the remembered column, otherwise the item's own text,
        // font and colours.
        const SubItemCell *cell = line ? &line->cells[m_state.itemSelection.column] : nullptr;
        const FontSpec &shown = cell ? cell->font : item->font;
        QFont font(shown.name);
        // A negative size is in pixels, a positive one in points, and 0 leaves the family's
        // default size.
        if (shown.size < 0)
            font.setPixelSize(-shown.size);
        else if (shown.size > 0)
            font.setPointSize(shown.size);
        editor->setFont(font);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, Colors::toQColor(cell ? cell->color : item->color));
        palette.setColor(QPalette::Text, Colors::toQColor(shown.color));
        editor->setPalette(palette);
        // The flag makes memItemTextChange ignore the textChanged that setPlainText emits, so
        // showing a cell records no edit.
        m_refreshing = true;
        const QString text = shownText(cell ? cell->text : item->text);
        // The text is only replaced when it differs, which keeps the caret and the editor's own
        // undo when nothing changed.
        if (editor->toPlainText() != text)
            editor->setPlainText(text);
        editor->verticalScrollBar()->setValue(0);
        m_refreshing = false;
    }
    repositionEditor();
    m_widgets.pbxItem->update();
}

void ItemPanelController::repositionEditor()
{
    QPlainTextEdit *editor = m_widgets.memItemText;
    // Any move of the editor marks the next entry to select the whole text.
    m_state.itemSelection.selectAllOnEntry = true;
    const TItem *item = currentItem();
    if (!item) {
        // With no item the editor is parked far above the panel instead of being hidden.
        editor->move(3, -1500);
        return;
    }
    const TSubItem *line = currentLine();
    const int P = scrollY();
    int left = 3;
    // The editor sits inside its row: 3 pixels in from the left, 5 narrower, 2 down and 4 lower
    // than the row.
    int width = item->textWidth - 5;
    int top = item->top;
    int height = item->height;
    if (line) {
        const SubItemCell &cell = line->cells[m_state.itemSelection.column];
        left = cell.left + 3;
        width = cell.width - 5;
        top = line->top;
        height = line->height;
    }
    const int editorHeight = std::max(1, height - 4);
    int y = top - P + 2;
    const int panelHeight = m_widgets.pbxItem->height();
    // A row wholly above the visible part puts the editor just above the panel's top, one below it
    // just past the bottom; e.g. top 50, height 20 and scroll 100 give 70 - 100 < 0, so y = -16 -
    // 10 = -26.
    if (top + height - P < 0)
        y = -editorHeight - 10;
    else if (top - P > panelHeight)
        y = panelHeight + editorHeight + 10;
    editor->setGeometry(left, y, std::max(1, width), editorHeight);
    // While a drag runs the editor stays hidden; pbxItemMouseUp shows it again.
    if (m_drag == Drag::None && !editor->isVisible())
        editor->show();
    // Raising keeps the editor above the marker and anything else on the panel.
    editor->raise();
}

void ItemPanelController::applyFocus()
{
    QPlainTextEdit *editor = m_widgets.memItemText;
    // setFocus on a widget that already has focus sends no FocusIn, so the entry work is done
    // directly.
    if (editor->hasFocus())
        memItemTextEnter();
    else
        editor->setFocus(Qt::OtherFocusReason);
}

void ItemPanelController::memItemTextEnter()
{
    TItem *item = currentItem();
    if (!item)
        return;
    if (m_view.clearChartSelection)
        m_view.clearChartSelection();
    // Status panel 2 shows the move hint while the editor is entered; memItemTextExit clears it.
    setStatusText(2, kMoveHelp);
    emit itemFontShown();
    // Scroll so the selection is visible.
    const TSubItem *line = currentLine();
    const int top = line ? line->top : item->top;
    const int bottom = top + (line ? line->height : item->height);
    const int P = scrollY();
    const int panelHeight = m_view.geometry->panelHeight;
    // Example: the line's bottom at 420 with scroll 100 and panel 300 lies at 320, so the scroll
    // bar goes to 120.
    if (bottom - P > panelHeight)
        m_widgets.scb1->setValue(bottom - panelHeight);
    else if (top - P < 0)
        m_widgets.scb1->setValue(top);
    // The whole text is selected once per entry; the cleared flag lets later clicks place the
    // caret.
    if (m_state.itemSelection.selectAllOnEntry) {
        m_widgets.memItemText->selectAll();
        m_state.itemSelection.selectAllOnEntry = false;
    }
}

void ItemPanelController::memItemTextExit()
{
    QPlainTextEdit *editor = m_widgets.memItemText;
    QTextCursor cursor = editor->textCursor();
    // The caret goes back to the start so the cell shows its beginning once the editor loses
    // focus.
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
    setStatusText(2, QString());
}

void ItemPanelController::memItemTextChange()
{
    TItem *item = currentItem();
    QPlainTextEdit *editor = m_widgets.memItemText;
    // Text set by refreshEditor, changes without a current item and changes while the editor lacks
    // focus are not recorded.
    if (m_refreshing || !item || !editor->hasFocus())
        return;
    TSubItem *line = currentLine();
    const int column = m_state.itemSelection.column;
    // The text is compared in its stored CR LF form, so a change of line ends only records
    // nothing.
    const QString text = storedText(editor->toPlainText());
    if (text == (line ? line->cell(column).text : item->text))
        return;
    // A run of typing in one item is one step of history.
    m_state.edits.edit(
        EditKind::ItemEdit, EditScope::item(m_state.currentItem),
        [&] {
            (line ? line->cells[column].text : item->text) = text;
            return true;
        },
        m_state.currentItem + 1);
    m_widgets.pbxItem->update();
}

bool ItemPanelController::memItemTextKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    // Qt sends Shift+Tab as Backtab, and a Tab with Shift held counts as backward as well.
    const bool backward = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    if (currentItem()) {
        if (const std::optional<ItemCell> next = TabTarget(m_state.schedule, currentCell(), backward)) {
            // A target with line -1 is the item's own text; its column is stored first so a later
            // move into lines lands in that column.
            if (next->line < 0) {
                m_state.itemSelection.column = next->column;
                selectItem(next->item);
            } else {
                selectCell(next->item, next->line, next->column);
            }
            applyFocus();
        }
    }
    // Tab and Backtab are consumed even without a current item or a target, so no Tab character is
    // ever inserted.
    return true;
}

namespace {

// The focus leaves for another window, a dialog or a menu, and comes back from it.
bool isReturnOfTheWindow(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

bool ItemPanelController::eventFilter(QObject *watched, QEvent *event)
{
    QPlainTextEdit *editor = m_widgets.memItemText;
    if (watched == editor) {
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The flag is read before memItemTextEnter clears it.
            const bool selectAll = m_state.itemSelection.selectAllOnEntry;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            memItemTextEnter();
            // A click that brings focus while select-all is pending: the press then reaching the
            // viewport filter reads this flag and is swallowed so it does not collapse the
            // selection.
            m_keepSelectionOnPress = selectAll && reason == Qt::MouseFocusReason;
            // Back from a dialog or a menu on the same cell: typing goes on where it stopped.
            if (!selectAll && m_caretAway && isReturnOfTheWindow(reason)) {
                QTextCursor cursor = editor->textCursor();
                // characterCount includes the closing paragraph separator, so the minus one keeps
                // a caret saved in a longer text inside the current one.
                cursor.setPosition(std::min(*m_caretAway, int(editor->document()->characterCount()) - 1));
                editor->setTextCursor(cursor);
            }
            // A saved caret is used at most once.
            m_caretAway.reset();
            break;
        }
        case QEvent::FocusOut: {
            m_keepSelectionOnPress = false;
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // The caret is saved only when focus leaves for a window, dialog or menu, the cases in
            // which it is restored on return.
            if (isReturnOfTheWindow(reason))
                m_caretAway = editor->textCursor().position();
            memItemTextExit();
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // A Tab is never typed into a cell: it moves to the next one.
            if (memItemTextKeyDown(key->key(), key->modifiers()))
                return true;
            break;
        }
        default:
            break;
        }
    } else if (watched == m_widgets.edtHdTitle) {
        if (event->type() == QEvent::FocusIn)
            edtHdTitleEnter();
        else if (event->type() == QEvent::FocusOut)
            edtHdTitleExit();
    } else if (watched == m_editorViewport) {
        // The panel's own menu opens on the press; the text box's menu would lie on top of it.
        if (event->type() == QEvent::ContextMenu)
            return true;
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A right press opens the line menu when a cell is selected, otherwise the item menu,
            // and is swallowed so the caret does not move.
            if (mouse->button() == Qt::RightButton && currentItem()) {
                popup(currentLine() != nullptr);
                return true;
            }
            // Shift with the left button drags the selection from the editor as from the panel.
            if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ShiftModifier) &&
                currentItem()) {
                m_drag = Drag::Move;
                // The press point is kept in panel coordinates so the release, handled here or in
                // pbxItemMouseUp, is measured in the same frame.
                m_pressPoint = m_editorViewport->mapTo(m_widgets.pbxItem, mouse->position().toPoint());
                return true;
            }
            // A click is an entry too: a cell just reached comes up with its whole text selected,
            // which the press must not turn into a caret.
            if (mouse->button() == Qt::LeftButton && currentItem()) {
                // exchange reads and clears the press flag in one step.
                const bool selectAll = std::exchange(m_keepSelectionOnPress, false) ||
                                       m_state.itemSelection.selectAllOnEntry;
                applyFocus();
                // Swallowing the press keeps the selection; a press without it goes on to the
                // editor and places the caret.
                if (selectAll)
                    return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_drag == Drag::Move) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_drag = Drag::None;
            // A move started on the editor ends here, with the release mapped to panel coordinates
            // for drop.
            drop(m_editorViewport->mapTo(m_widgets.pbxItem, mouse->position().toPoint()));
            return true;
        } else if (event->type() == QEvent::MouseMove) {
            if (const TItem *item = currentItem())
                setStatusText(1, kHeightStatus + QString::number(item->height));
        }
    }
    return QObject::eventFilter(watched, event);
}

// Mouse -------------------------------------------------------------------------------------------

int ItemPanelController::itemAt(QPoint point) const
{
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    const int P = scrollY();
    // A row counts from its top to 3 pixels below its bottom, and the first match wins: with
    // scroll 0, an item at top 0 and height 20 takes y 0 to 23, even though the next item starts
    // at 20.
    for (int i = FirstItemBelow(items, point.y() + P - 4); i < int(items.size()); ++i) {
        const TItem &item = *items[i];
        // Items are in top order, so the search ends at the first one starting below the point.
        if (item.top - P > point.y())
            break;
        if (item.top - P <= point.y() && point.y() <= item.top + item.height - P + 3)
            return i;
    }
    return -1;
}

int ItemPanelController::columnEdge(int column) const
{
    const Schedule &schedule = m_state.schedule;
    int edge = schedule.itemwidth;
    // The edge after column `column` is found by applying EdgeAfter from the item width over
    // columns 0 through `column`.
    for (int k = 0; k <= column && k < kSubItemColumns; ++k)
        edge = EdgeAfter(edge, schedule.subItemWidth[k]);
    return edge;
}

void ItemPanelController::pbxItemMouseDown(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // Each press starts with no drag and no marker.
    m_drag = Drag::None;
    hideMarker();
    if (m_view.clearChartSelection)
        m_view.clearChartSelection();
    setStatusText(2, kMoveHelp);

    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    // A right press on an empty list or below the last item opens the base menu instead of an item
    // menu.
    if (event->button() == Qt::RightButton &&
        (items.empty() || point.y() > items.back()->top + items.back()->height - scrollY())) {
        if (m_widgets.pmnItemBase)
            m_widgets.pmnItemBase->popup(m_widgets.pbxItem->mapToGlobal(point));
        return;
    }
    const int index = itemAt(point);
    if (index < 0)
        return;
    const TItem &item = *m_state.schedule.itemlist[index];
    const int P = scrollY();
    // A press right of the item's text, with sub-items shown, selects a cell: the line under the
    // point, and the column whose cell holds x.
    if (item.subitemvisible && point.x() >= item.textWidth - 1) {
        int line = -1;
        for (int i = 0; i < item.lineCount(); ++i) {
            const TSubItem &candidate = *item.lines[i];
            if (candidate.top - P <= point.y() && point.y() <= candidate.top + candidate.height - P) {
                line = i;
                break;
            }
        }
        // When x falls in no cell the remembered column is kept.
        int column = m_state.itemSelection.column;
        if (line >= 0) {
            const TSubItem &cells = *item.lines[line];
            for (int k = 0; k < std::clamp(m_state.schedule.subItemColCount, 1, kSubItemColumns); ++k)
                if (cells.cells[k].left <= point.x() &&
                    point.x() < cells.cells[k].left + cells.cells[k].width) {
                    column = k;
                    break;
                }
        } else {
            // A point under every line (e.g. the grip margin below the item) takes the last line.
            line = item.lineCount() - 1;
        }
        selectCell(index, line, column);
    } else {
        selectItem(index);
    }

    if (event->button() == Qt::RightButton) {
        popup(currentLine() != nullptr);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Shift with the left button starts a move without entering the editor; the release drops it.
    if (event->modifiers() & Qt::ShiftModifier) {
        m_drag = Drag::Move;
        m_pressPoint = point;
        return;
    }
    startDrag(event, item);
    // The editor is entered only when the press was not on a drag grip.
    if (m_drag == Drag::None)
        applyFocus();
}

void ItemPanelController::startDrag(QMouseEvent *event, const TItem &item)
{
    const QPoint point = event->position().toPoint();
    const Schedule &schedule = m_state.schedule;
    const int P = scrollY();
    const int T = item.top;
    const int H = item.height;
    m_pressPoint = point;
    m_pressHeight = H;
    // The grips are tried in order: the bottom 2 pixels (with top 40, height 20 and scroll 0, y
    // from 58), then the item width edge, then the column edges.
    if (point.y() >= T + H - P - 2) {
        m_drag = Drag::Height;
        showMarker(QRect(0, T + H - P, m_widgets.pbxItem->width(), 2));
    } else if (item.subitemvisible && schedule.itemwidth - 1 <= point.x() &&
               point.x() <= schedule.itemwidth + 3) {
        m_drag = Drag::ItemWidth;
        m_dragColumn = -1;
        showMarker(QRect(schedule.itemwidth, T - P, 2, H));
    } else if (item.subitemvisible) {
        // Only edges between columns can be dragged; the last column's right edge is not a grip.
        for (int k = 0; k + 1 < std::clamp(schedule.subItemColCount, 1, kSubItemColumns); ++k) {
            const int edge = columnEdge(k);
            if (edge - 1 <= point.x() && point.x() <= edge + 3) {
                m_drag = Drag::ColumnWidth;
                m_dragColumn = k;
                showMarker(QRect(edge, T - P, 2, H));
                break;
            }
        }
    }
    if (m_drag != Drag::None)
        m_widgets.memItemText->hide();
}

void ItemPanelController::pbxItemMouseMove(QMouseEvent *event)
{
    const TItem *item = currentItem();
    if (!item)
        return;
    const QPoint point = event->position().toPoint();
    const int dx = point.x() - m_pressPoint.x();
    const int dy = point.y() - m_pressPoint.y();
    QWidget *marker = m_widgets.pnlSplLine;
    // During a drag only the marker and the status text move; the schedule changes on release.
    switch (m_drag) {
    case Drag::ItemWidth:
        marker->move(m_state.schedule.itemwidth + dx, marker->y());
        // The item-width status shows the marker's x, i.e. the new edge.
        setStatusText(1, QStringLiteral("項目の横幅:") + QString::number(marker->x()));
        return;
    case Drag::ColumnWidth:
        marker->move(columnEdge(m_dragColumn) + dx, marker->y());
        setStatusText(1, QStringLiteral("サブ項目の横幅:") +
                             QString::number(m_state.schedule.subItemWidth[m_dragColumn] + dx));
        return;
    case Drag::Height:
        // The marker follows the item's top plus the height at the press plus the vertical offset,
        // in panel coordinates.
        marker->move(marker->x(), item->top + m_pressHeight + dy - scrollY());
        setStatusText(1, kHeightStatus + QString::number(m_pressHeight + dy));
        return;
    case Drag::Move:
        return;
    case Drag::None:
        break;
    }
    const int index = itemAt(point);
    if (index < 0) {
        m_widgets.pbxItem->unsetCursor();
        return;
    }
    const TItem &hovered = *m_state.schedule.itemlist[index];
    setStatusText(1, kHeightStatus + QString::number(hovered.height));
    const int P = scrollY();
    bool onEdge = false;
    if (hovered.subitemvisible) {
        const int itemwidth = m_state.schedule.itemwidth;
        onEdge = itemwidth - 1 <= point.x() && point.x() <= itemwidth + 3;
        for (int k = 0; !onEdge && k + 1 < std::clamp(m_state.schedule.subItemColCount, 1, kSubItemColumns);
             ++k)
            onEdge = columnEdge(k) - 1 <= point.x() && point.x() <= columnEdge(k) + 3;
    }
    // The bottom grip wins over a column edge where both apply.
    if (point.y() >= hovered.top + hovered.height - P - 2)
        m_widgets.pbxItem->setCursor(Qt::SplitVCursor);
    else if (onEdge)
        m_widgets.pbxItem->setCursor(Qt::SplitHCursor);
    else
        m_widgets.pbxItem->unsetCursor();
}

void ItemPanelController::pbxItemMouseUp(QMouseEvent *event)
{
    // Without a current item a pending drag is just dropped.
    if (!currentItem()) {
        m_drag = Drag::None;
        return;
    }
    const QPoint point = event->position().toPoint();
    m_widgets.pbxItem->unsetCursor();
    hideMarker();
    const Drag drag = m_drag;
    // The drag is copied and cleared before its handler runs, so the repositionEditor calls inside
    // it see no drag and show the editor.
    m_drag = Drag::None;
    m_widgets.memItemText->show();
    switch (drag) {
    case Drag::ItemWidth:
    case Drag::ColumnWidth:
        releaseWidth(point.x() - m_pressPoint.x());
        break;
    case Drag::Height:
        releaseHeight(point.y() - m_pressPoint.y());
        break;
    case Drag::Move:
        drop(point);
        break;
    case Drag::None:
        break;
    }
}

void ItemPanelController::releaseWidth(int dx)
{
    Schedule &schedule = m_state.schedule;
    const TItem &item = *currentItem();
    const int columns = std::clamp(schedule.subItemColCount, 1, kSubItemColumns);
    QList<int> widths;
    widths.append(schedule.itemwidth);
    for (int k = 0; k < columns; ++k)
        widths.append(schedule.subItemWidth[k]);
    if (m_dragColumn >= 0) {
        // Only the dragged width changes, never below kMinDraggedWidth; index 0 of the list is the
        // item width, so column k sits at k + 1.
        widths[m_dragColumn + 1] = std::max(widths[m_dragColumn + 1] + dx, kMinDraggedWidth);
    } else {
        // The item-width drag starts from the current item's text width, not the schedule's item
        // width: a text width of 120 dragged by -30 gives 90.
        widths[0] = std::max(item.textWidth + dx, kMinDraggedWidth);
    }
    m_dragColumn = -1;
    QList<int> gridWidths;
    // Each width is handed on one less than measured, e.g. 90 becomes 89.
    for (int width : std::as_const(widths))
        gridWidths.append(width - 1);
    m_view.applyColumnWidths(gridWidths);
    repositionEditor();
    m_widgets.pbxItem->update();
}

void ItemPanelController::releaseHeight(int dy)
{
    TItem &item = *currentItem();
    beginEdit(EditKind::ItemSetting);
    // The new height starts from the height at the press, and never falls below kMinLineHeight
    // times the line count.
    const int oldHeight = m_pressHeight;
    item.height = std::max(oldHeight + dy, kMinLineHeight * item.lineCount());
    m_view.layoutItems(m_state.currentItem);
    // The memo boxes are reanchored after the layout and against the old height; the commit comes
    // last so the whole change is one step.
    ReanchorMemos(m_state.schedule, item, oldHeight);
    m_view.chartsChanged();
    repositionEditor();
    m_widgets.pbxItem->update();
    setStatusText(1, kHeightStatus + QString::number(item.height));
    m_state.edits.commit();
}

void ItemPanelController::drop(QPoint point)
{
    TItem &item = *currentItem();
    // The drop point is turned into list coordinates by adding the scroll position.
    const int y = point.y() + scrollY();
    // With a line selected the line moves within its item; otherwise the item moves within the
    // list.
    if (currentLine()) {
        const int from = m_state.itemSelection.line;
        const int to = LineDropTarget(item, y);
        if (to == from)
            return;
        beginEdit(EditKind::LineMove);
        MoveLine(item, from, to);
        m_state.itemSelection.line = to;
    } else {
        const int from = m_state.currentItem;
        const int to = ItemDropTarget(m_state.schedule, from, y);
        // A negative target or the same position records nothing.
        if (to < 0 || to == from)
            return;
        // The step covers every position between the two ends: from 2 to 5 is a run starting at 2
        // with 4 items.
        m_state.edits.begin(EditKind::ItemMove, EditScope::run(std::min(from, to), std::abs(to - from) + 1));
        MoveItem(m_state.schedule, from, to);
        m_state.currentItem = to;
    }
    m_state.edits.commit();
    // All tops from the start are laid out again, since the moved item's neighbours shifted.
    m_view.layoutItems(0);
    m_view.chartsChanged();
    showSelection(false);
}

void ItemPanelController::showMarker(const QRect &rect)
{
    QWidget *marker = m_widgets.pnlSplLine;
    marker->setGeometry(rect);
    marker->show();
    // Raising puts the marker above the editor and the painted rows.
    marker->raise();
}

void ItemPanelController::hideMarker()
{
    m_widgets.pnlSplLine->hide();
}

// Popup menus -------------------------------------------------------------------------------------

void ItemPanelController::popup(bool onLine)
{
    const TItem *item = currentItem();
    if (!item)
        return;
    QMenu *menu = onLine ? m_widgets.pmnSubItem : m_widgets.pmnItem;
    if (onLine) {
        const int line = m_state.itemSelection.line;
        const int count = item->lineCount();
        m_commands.action(QStringLiteral("mitMoveUpSubItem"))->setVisible(count > 1 && line > 0);
        m_commands.action(QStringLiteral("mitMoveDownSubItem"))->setVisible(count > 1 && line < count - 1);
    }
    menu->popup(QCursor::pos());
}

void ItemPanelController::pmnItemPopup()
{
    const TItem *item = currentItem();
    if (!item)
        return;
    // The check marks come from the current item each time a menu opens; the line's mark only when
    // a line is selected.
    m_commands.action(QStringLiteral("mitSubItemVisible"))->setChecked(item->subitemvisible);
    m_commands.action(QStringLiteral("mitPrintItem"))->setChecked(item->printflg);
    m_commands.action(QStringLiteral("mitInazumaLineFlg"))->setChecked(item->inazumaLineFlg);
    if (const TSubItem *line = currentLine())
        m_commands.action(QStringLiteral("mitInazumaLineFlg2"))->setChecked(line->inazumaLineFlg);
}

// Lines -------------------------------------------------------------------------------------------

void ItemPanelController::beginEdit(EditKind kind)
{
    // Line and flag edits are scoped to the current item.
    m_state.edits.begin(kind, EditScope::item(m_state.currentItem));
}

void ItemPanelController::mitAddSubItemClick()
{
    TItem *item = currentItem();
    if (!item)
        return;
    // At kMaxLines lines the user is warned and nothing is recorded.
    if (item->lineCount() >= kMaxLines) {
        prompts().warning(tooManyLinesMessage());
        return;
    }
    FreezeRedraw freeze(m_widgets.window);
    beginEdit(EditKind::LineAdd);
    const int oldHeight = item->height;
    const int count = item->lineCount() + 1;
    // The new height comes from HeightForLineCount, given the old and new counts, the fit setting
    // and the first line's height.
    item->height = HeightForLineCount(oldHeight, item->lineCount(), count, m_state.settings.SubItemListFit,
                                      item->lines.front()->height);
    // Adding a line turns the sub-items on, so the new line is visible.
    item->subitemvisible = true;
    m_state.schedule.SetLineCount(*item, count, m_state.settings);
    m_view.layoutItems(m_state.currentItem);
    m_view.rebuildColumnGrid();
    // Memo boxes are reanchored against the height the item had before.
    ReanchorMemos(m_state.schedule, *item, oldHeight);
    // The new last line becomes the selected cell; the commit at the end makes the whole action
    // one step.
    selectCell(m_state.currentItem, count - 1, m_state.itemSelection.column);
    m_view.chartsChanged();
    applyFocus();
    m_state.edits.commit();
}

void ItemPanelController::mitInsSubItemClick()
{
    TItem *item = currentItem();
    if (!item || !currentLine())
        return;
    if (item->lineCount() >= kMaxLines) {
        prompts().warning(tooManyLinesMessage());
        return;
    }
    FreezeRedraw freeze(m_widgets.window);
    m_widgets.pbxItem->setFocus(); // ends the editor's input
    beginEdit(EditKind::LineInsert);
    const int oldHeight = item->height;
    const int position = m_state.itemSelection.line;
    // The new line goes in at the selected position, which then holds it and stays selected.
    InsertLine(m_state.schedule, *item, position, m_state.settings);
    m_view.layoutItems(m_state.currentItem);
    ReanchorMemos(m_state.schedule, *item, oldHeight);
    selectCell(m_state.currentItem, position, m_state.itemSelection.column);
    m_view.chartsChanged();
    applyFocus();
    m_state.edits.commit();
}

void ItemPanelController::mitDelSubItemClick()
{
    TItem *item = currentItem();
    TSubItem *line = currentLine();
    if (!item || !line)
        return;
    if (item->lineCount() == 1) {
        // The only line is never deleted: the item stops showing its sub-items.
        beginEdit(EditKind::LineDelete);
        item->subitemvisible = false;
        item->textWidth = m_state.schedule.itempanel;
        m_state.itemSelection.line = -1;
        m_state.edits.commit();
        refreshEditor();
        m_view.rebuildColumnGrid();
        return;
    }
    // Asking before beginEdit means a refusal records nothing.
    if (prompts().confirm(kDeleteLineQuestion) != Prompts::Answer::Yes)
        return;
    FreezeRedraw freeze(m_widgets.window);
    beginEdit(EditKind::LineDelete);
    const int oldHeight = item->height;
    const int position = m_state.itemSelection.line;
    const bool wasLast = position == item->lineCount() - 1;
    item->deleteLine(m_state.schedule, position, line->height);
    m_view.layoutItems(m_state.currentItem);
    ReanchorMemos(m_state.schedule, *item, oldHeight);
    selectCell(m_state.currentItem, wasLast ? position - 1 : position, m_state.itemSelection.column);
    m_view.chartsChanged();
    applyFocus();
    m_state.edits.commit();
}

void ItemPanelController::mitMoveUpSubItemClick()
{
    TItem *item = currentItem();
    const int line = m_state.itemSelection.line;
    if (!item || !currentLine() || item->lineCount() < 2 || line == 0)
        return;
    beginEdit(EditKind::LineMove);
    MoveLine(*item, line, line - 1);
    m_state.itemSelection.line = line - 1;
    // The commit comes before the layout here; the step holds the move and the new selection.
    m_state.edits.commit();
    m_view.layoutItems(0);
    m_view.chartsChanged();
    refreshEditor();
}

void ItemPanelController::mitMoveDownSubItemClick()
{
    TItem *item = currentItem();
    const int line = m_state.itemSelection.line;
    // Nothing happens on the last line or with fewer than two lines.
    if (!item || !currentLine() || item->lineCount() < 2 || line == item->lineCount() - 1)
        return;
    beginEdit(EditKind::LineMove);
    MoveLine(*item, line, line + 1);
    m_state.itemSelection.line = line + 1;
    m_state.edits.commit();
    m_view.layoutItems(0);
    m_view.chartsChanged();
    refreshEditor();
}

void ItemPanelController::cmbLineCntChange(int entry)
{
    TItem *item = currentItem();
    if (!item)
        return;
    // Entry 0 stands for one line; the count is kept within 1 to kMaxLines.
    const int count = std::clamp(entry + 1, 1, kMaxLines);
    const int before = item->lineCount();
    if (count == before)
        return;
    // Fewer lines need confirmation; a refusal puts the box back to the item's count.
    if (count < before && prompts().confirm(kReduceLinesQuestion) != Prompts::Answer::Yes) {
        showLineCount();
        return;
    }
    FreezeRedraw freeze(m_widgets.window);
    beginEdit(EditKind::LineCount);
    if (m_view.clearChartSelection)
        m_view.clearChartSelection();
    const int oldHeight = item->height;
    item->height = HeightForLineCount(oldHeight, before, count, m_state.settings.SubItemListFit,
                                      item->lines.front()->height);
    // Going from one line to more turns the sub-items on.
    if (before == 1)
        item->subitemvisible = true;
    // The line is cleared before the count changes so no index of a removed line stays selected.
    m_state.itemSelection.line = -1;
    m_state.schedule.SetLineCount(*item, count, m_state.settings);
    m_view.layoutItems(m_state.currentItem);
    m_view.rebuildColumnGrid();
    ReanchorMemos(m_state.schedule, *item, oldHeight);
    selectItem(m_state.currentItem);
    m_view.chartsChanged();
    m_state.edits.commit();
}

// Flags -------------------------------------------------------------------------------------------

void ItemPanelController::mitSubItemVisibleClick()
{
    TItem *item = currentItem();
    if (!item)
        return;
    beginEdit(EditKind::ItemSetting);
    item->subitemvisible = !item->subitemvisible;
    m_commands.action(QStringLiteral("mitSubItemVisible"))->setChecked(item->subitemvisible);
    // Sub-items shown narrow the text to the item width; hidden, the text takes itempanel.
    item->textWidth = item->subitemvisible ? m_state.schedule.itemwidth : m_state.schedule.itempanel;
    if (!item->subitemvisible)
        m_state.itemSelection.line = -1; // no cell of the item is shown any more
    m_state.edits.commit();
    refreshEditor();
    m_view.rebuildColumnGrid();
}

void ItemPanelController::mitPrintItemClick()
{
    TItem *item = currentItem();
    if (!item)
        return;
    m_state.edits.edit(EditKind::ItemSetting, EditScope::item(m_state.currentItem), [&] {
        item->printflg = !item->printflg;
        return true;
    });
    m_commands.action(QStringLiteral("mitPrintItem"))->setChecked(item->printflg);
}

void ItemPanelController::mitInazumaLineFlgClick()
{
    TItem *item = currentItem();
    if (!item)
        return;
    m_state.edits.edit(EditKind::ItemSetting, EditScope::item(m_state.currentItem), [&] {
        item->inazumaLineFlg = !item->inazumaLineFlg;
        // The item flag is copied to every line, so turning it off also clears each line's flag.
        for (const auto &line : item->lines)
            line->inazumaLineFlg = item->inazumaLineFlg;
        return true;
    });
    m_commands.action(QStringLiteral("mitInazumaLineFlg"))->setChecked(item->inazumaLineFlg);
    m_view.chartsChanged();
}

void ItemPanelController::mitInazumaLineFlg2Click()
{
    TItem *item = currentItem();
    TSubItem *line = currentLine();
    if (!item || !line)
        return;
    m_state.edits.edit(EditKind::ItemSetting, EditScope::item(m_state.currentItem), [&] {
        line->inazumaLineFlg = !line->inazumaLineFlg;
        // The item flag is on while any line has it: lines off and on give on; turning the on one
        // off gives off.
        item->inazumaLineFlg = std::any_of(item->lines.cbegin(), item->lines.cend(),
                                           [](const auto &each) { return each->inazumaLineFlg; });
        return true;
    });
    m_commands.action(QStringLiteral("mitInazumaLineFlg2"))->setChecked(line->inazumaLineFlg);
    m_view.chartsChanged();
}

// Colours ------------------------------------------------------------------------------------------

void ItemPanelController::mitColorChange1Click()
{
    TItem *item = currentItem();
    if (!item)
        return;
    // A cancelled colour choice returns nothing and records no step.
    const std::optional<int> color = prompts().chooseColor(item->color);
    if (!color)
        return;
    beginEdit(EditKind::ItemColor);
    item->color = *color;
    refreshEditor();
    m_state.edits.commit();
}

void ItemPanelController::mitColorChange3Click()
{
    TSubItem *line = currentLine();
    if (!line)
        return;
    const int column = m_state.itemSelection.column;
    const std::optional<int> color = prompts().chooseColor(line->cell(column).color);
    if (!color)
        return;
    beginEdit(EditKind::ItemColor);
    // The colour is set on the cell in the remembered column of the selected line.
    line->cells[column].color = *color;
    refreshEditor();
    m_state.edits.commit();
}

void ItemPanelController::mitFontChange1Click()
{
    TItem *item = currentItem();
    if (!item)
        return;
    TdlgFont dialog(item->font, m_widgets.window);
    // The font dialog runs before beginEdit, so a cancel records nothing.
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    beginEdit(EditKind::ItemFont);
    item->font = dialog.font();
    refreshEditor();
    m_state.edits.commit();
}

void ItemPanelController::mitFontChange3Click()
{
    TSubItem *line = currentLine();
    if (!line)
        return;
    const int column = m_state.itemSelection.column;
    TdlgFont dialog(line->cell(column).font, m_widgets.window);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    beginEdit(EditKind::ItemFont);
    line->cells[column].font = dialog.font();
    refreshEditor();
    m_state.edits.commit();
}

// Dialogs -------------------------------------------------------------------------------------------

void ItemPanelController::placeDialog(QWidget &dialog) const
{
    const TItem *item = currentItem();
    QWidget *window = m_widgets.window;
    // The dialog goes 50 pixels below the item's top, in window coordinates, but not above 50
    // pixels below pnlBase's top, at x 60.
    int top = m_widgets.pbxItem->mapTo(window, QPoint(0, item ? item->top - scrollY() : 0)).y() + 50;
    if (m_widgets.pnlBase)
        top = std::max(top, m_widgets.pnlBase->mapTo(window, QPoint()).y() + 50);
    dialog.move(window->mapToGlobal(QPoint(60, top)));
}

void ItemPanelController::mitItemHeightClick()
{
    TItem *item = currentItem();
    if (!item || item->lines.empty())
        return;
    // The dialog starts from the first line's height.
    TdlgItemHeight dialog(item->lines.front()->height, m_widgets.window);
    placeDialog(dialog);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    FreezeRedraw freeze(m_widgets.window);
    Schedule &schedule = m_state.schedule;
    // With all items chosen the step covers the whole list; each height becomes line height times
    // line count, e.g. 18 by 3 lines gives 54.
    m_state.edits.edit(EditKind::ItemSetting,
                       dialog.allItems() ? EditScope::run(0, int(schedule.itemlist.size()))
                                         : EditScope::item(m_state.currentItem),
                       [&] {
                           for (const auto &each : schedule.itemlist) {
                               if (!dialog.allItems() && each.get() != item)
                                   continue;
                               const int oldHeight = each->height;
                               each->height = dialog.lineHeight() * each->lineCount();
                               ReanchorMemos(schedule, *each, oldHeight);
                           }
                           return true;
                       });
    m_view.layoutItems(0);
    m_view.chartsChanged();
    repositionEditor();
    m_widgets.pbxItem->update();
    setStatusText(1, kHeightStatus + QString::number(item->height));
}

void ItemPanelController::mitItemMoveClick()
{
    if (!currentItem())
        return;
    Schedule &schedule = m_state.schedule;
    TdlgItemMove dialog(m_state.currentItem, int(schedule.itemlist.size()), m_widgets.window);
    placeDialog(dialog);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    FreezeRedraw freeze(m_widgets.window);
    const int target = dialog.target();
    const int from = m_state.currentItem;
    // An unchanged position records no step, but the list is still laid out and the selection
    // shown.
    if (target != from) {
        m_state.edits.edit(EditKind::ItemMove, EditScope::run(std::min(from, target), std::abs(target - from) + 1),
                           [&] {
                               MoveItem(schedule, from, target);
                               // The moved item stays current at its new position.
                               m_state.currentItem = target;
                               return true;
                           });
    }
    m_view.layoutItems(0);
    m_view.chartsChanged();
    showSelection(false);
}

// Title ---------------------------------------------------------------------------------------------

void ItemPanelController::edtHdTitleEnter()
{
    // Entering the title clears the chart selection, as entering the editor does.
    if (m_view.clearChartSelection)
        m_view.clearChartSelection();
}

void ItemPanelController::edtHdTitleExit()
{
    // The cursor goes back to the start so the title shows its beginning after focus leaves.
    m_widgets.edtHdTitle->setCursorPosition(0);
}

void ItemPanelController::edtHdTitleChange(const QString &text)
{
    // A run of typing in the title is one step of history.
    m_state.edits.edit(
        EditKind::TitleEdit, EditScope::none(),
        [&] {
            // Only the user's edits reach here, since the handler is connected to textEdited.
            m_state.schedule.title = text;
            return true;
        },
        1);
}

// Status --------------------------------------------------------------------------------------------

void ItemPanelController::setStatusText(int panel, const QString &text)
{
    // A null label at that panel is skipped.
    if (QLabel *label = m_widgets.statusPanels.at(panel))
        label->setText(text);
}


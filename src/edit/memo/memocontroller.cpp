/*
 * Handles memo labels on the chart area. The constructor binds the memo commands by name and
 * enables them, styles the optional selection frame, and installs mouse hooks on the chart area. A
 * left press on a label selects its memo and starts a drag, with the zone from MemoDragZoneAt. A
 * move then reshapes the frame through MemoDragFrame, or, when not dragging, sets a resize or move
 * cursor. A release writes the frame back into the memo as one MemoEdit step when it moved and was
 * dropped inside the rows. Add and paste build a new memo anchored to the row at the context
 * point. m_front, set on release, decides which overlapping label memoAt picks.
 */
#include "edit/memo/memocontroller.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"
#include "edit/memo/dlgmemoinput.h"
#include "platform/ui/paintbox.h"
#include "view/itemlayout.h"
#include "view/memolabels.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>

std::span<const CommandBinding<MemoController>> MemoController::bindings()
{
    static constexpr CommandBinding<MemoController> table[] = {
        {"mitMemoAdd", &MemoController::mitMemoAddClick},
        {"mitMemoPaste", &MemoController::mitMemoPasteClick},
        {"mitMemoEdit", &MemoController::mitMemoEditClick},
        {"mitMemoDelete", &MemoController::mitMemoDeleteClick},
        {"mitMemoCopy", &MemoController::mitMemoCopyClick},
    };
    return table;
}

MemoController::MemoController(EditorState &state, ChartAreaController &area, const MemoWidgets &widgets,
                               const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_widgets(widgets), m_commands(commands)
{
    setObjectName(QStringLiteral("memoController"));
    BindCommands(commands, bindings(), this);
    // Every bound memo action is enabled once here; no later code in this class changes that.
    for (const CommandBinding<MemoController> &binding : bindings())
        if (QAction *action = BoundAction(commands, QLatin1String(binding.name)))
            action->setEnabled(true);
    // The frame is styled only when it exists.
    if (QFrame *frame = m_widgets.shpMemoSelect) {
        // Grey, dotted, 2 pixels; the mouse goes through it to the chart area.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(2);
        frame->setStyleSheet(
            QStringLiteral("QFrame#shpMemoSelect { border: 2px dotted grey; background: transparent; }"));
        frame->hide();
    }
    MemoMouseHooks hooks;
    hooks.press = [this](QMouseEvent *event, bool doubleClick) {
        return txtMemoMouseDown(event, doubleClick);
    };
    hooks.move = [this](QMouseEvent *event) { return txtMemoMouseMove(event); };
    hooks.release = [this](QMouseEvent *event) { return txtMemoMouseUp(event); };
    // The chart area calls these hooks for its mouse events; each returns whether a memo label
    // took the event.
    area.setMemoMouse(hooks);
}

int MemoController::scrollY() const
{
    // Labels use client coordinates; adding this offset gives document y. For example, a frame y
    // of 40 with a scroll of 300 is document y 340.
    return m_area.geometry().itemScroll.position;
}

void MemoController::labelsChanged()
{
    // Labels are painted on the chart box, so a repaint is all that is needed.
    m_widgets.pbxChart->update();
}

void MemoController::documentReset()
{
    // The drag state and the front memo point into the old document, so they are dropped; the
    // current memo is not touched here.
    m_zone = MemoDragZone::None;
    m_pressed = false;
    m_front = nullptr;
    if (m_widgets.shpMemoSelect)
        m_widgets.shpMemoSelect->hide();
}

// Selection ------------------------------------------------------------------------------------

void MemoController::selectMemo(TMemoBox *memo)
{
    // Selecting a memo clears the chart selection and the current event.
    m_area.deselectAll();
    m_state.chartEdit.currentEvent = nullptr;
    m_state.chartEdit.currentMemo = memo;
    labelsChanged();
    emit memoShown();
}

void MemoController::deselectMemo()
{
    if (!m_state.chartEdit.currentMemo)
        return;
    m_state.chartEdit.currentMemo = nullptr;
    labelsChanged();
}

TMemoBox *MemoController::memoAt(QPoint point, QRect *label) const
{
    // Placements are rebuilt from the schedule and the geometry on every call; nothing is cached.
    const QList<MemoLabelPlacement> placed = PlaceMemoLabels(m_state.schedule, m_area.geometry());
    const MemoLabelPlacement *hit = nullptr;
    // Later labels lie over earlier ones; the one brought to the front over all.
    for (const MemoLabelPlacement &placement : placed)
        if (placement.rect.contains(point) && (!hit || hit->memo != m_front))
            hit = &placement;
    if (!hit)
        return nullptr;
    if (label)
        *label = hit->rect;
    return hit->memo;
}

// Mouse -----------------------------------------------------------------------------------------

bool MemoController::txtMemoMouseDown(QMouseEvent *event, bool doubleClick)
{
    const QPoint point = event->position().toPoint();
    QRect label;
    TMemoBox *memo = memoAt(point, &label);
    if (!memo)
        return false;
    // Press coordinates relative to the label's top-left corner.
    const int x = point.x() - label.x();
    const int y = point.y() - label.y();
    if (x > label.width() - 1)
        return true;
    // deselectMemo repaints only when a memo was current; selectMemo then repaints and signals.
    deselectMemo();
    selectMemo(memo);
    // A double click opens the editor without starting a drag.
    if (event->button() == Qt::LeftButton && doubleClick) {
        mitMemoEditClick();
        return true;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_moved = false;
        m_press = QPoint(x, y);
        m_label = label;
        m_frame = label;
        // The zone comes from the press point: within 5 pixels of an edge it is a resize zone,
        // otherwise it is Body.
        m_zone = MemoDragZoneAt(x, y, label.width(), label.height());
        m_widgets.shpMemoSelect->setGeometry(label);
        m_widgets.shpMemoSelect->show();
        m_widgets.shpMemoSelect->raise();
    } else if (event->button() == Qt::RightButton && m_widgets.pmnMemo) {
        // A right press selects the memo and shows the menu without starting a drag.
        m_widgets.pmnMemo->popup(m_widgets.pbxChart->mapToGlobal(point));
    }
    return true;
}

bool MemoController::txtMemoMouseMove(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_zone != MemoDragZone::None) {
        // The pointer is measured from the label as it was at the press, so each frame is computed
        // from the original label, not from the last frame.
        const QPoint pointer = point - m_label.topLeft();
        // Once set, m_moved stays true even if the pointer returns to the press point.
        if (pointer != m_press)
            m_moved = true;
        m_frame = MemoDragFrame(m_zone, m_label, m_press, pointer);
        m_widgets.shpMemoSelect->setGeometry(m_frame);
        return true;
    }
    // Not dragging: only the cursor changes over a label.
    QRect label;
    if (!memoAt(point, &label))
        return false;
    const QPoint inside = point - label.topLeft();
    const Qt::CursorShape shape = MemoCursorAt(inside.x(), inside.y(), label.width(), label.height());
    // Inside the label the chart area's own move cursor.
    m_widgets.pbxChart->setCursor(shape == Qt::SizeAllCursor ? ChartAreaController::moveChartCursor()
                                                             : QCursor(shape));
    return true;
}

bool MemoController::txtMemoMouseUp(QMouseEvent *event)
{
    Q_UNUSED(event);
    if (!m_pressed)
        return false;
    m_pressed = false;
    TMemoBox *memo = m_state.chartEdit.currentMemo;
    // The released memo comes to the front even when nothing moved.
    m_front = memo;
    if (m_zone == MemoDragZone::None)
        return true;
    m_zone = MemoDragZone::None;
    m_widgets.shpMemoSelect->hide();
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    // The frame's top in document coordinates; it decides both the drop check and the row.
    const int documentTop = m_frame.y() + scrollY();
    bool inside = true;
    // With fewer than two items every drop counts as inside. For example, a last item with top 400
    // and height 50 accepts document y values from 0 to 450.
    if (items.size() >= 2) {
        const TItem &last = *items.back();
        inside = documentTop >= 0 && documentTop <= last.top + last.height;
    }
    // When the memo was not moved, there is no memo, or it was dropped outside, the label is only
    // repainted at its old place and no step is recorded.
    if (!m_moved || !memo || !inside) {
        labelsChanged();
        return true;
    }
    // begin and commit bracket the field changes below as one step.
    m_state.edits.begin(EditKind::MemoEdit, EditScope::none());
    memo->left = m_frame.x();
    // left keeps the dropped x, while position is that x snapped to the date axis according to
    // DateFit.
    memo->position = m_area.geometry().SnapToAxis(memo->left, m_state.calendar, m_state.settings.DateFit);
    memo->width = m_frame.width();
    memo->height = m_frame.height();
    // Below every item the memo keeps its anchor.
    const ItemRow row = RowAt(items, documentTop);
    if (row.item >= 0) {
        memo->itemIndex = row.item;
        // top is stored relative to the row's item; for example, document y 340 over an item with
        // top 300 gives 40.
        memo->top = documentTop - items[row.item]->top;
    }
    m_state.edits.commit();
    labelsChanged();
    return true;
}

// Commands --------------------------------------------------------------------------------------

std::unique_ptr<TMemoBox> MemoController::memoAtContextPoint() const
{
    const QPoint point = m_state.chartEdit.contextPoint;
    const ItemRow row = RowAt(m_state.schedule.itemlist, point.y());
    if (row.item < 0)
        return nullptr;
    // The list size is passed as the new memo's index, which is its place once it is appended.
    auto memo = std::make_unique<TMemoBox>(m_state.settings, int(m_state.schedule.memolist.size()));
    memo->left = point.x();
    memo->position = m_area.geometry().SnapToAxis(point.x(), m_state.calendar, m_state.settings.DateFit);
    memo->itemIndex = row.item;
    // contextPoint is used as document y here; the frame below subtracts scrollY to draw it in
    // client coordinates.
    memo->top = point.y() - m_state.schedule.itemlist[row.item]->top;
    return memo;
}

void MemoController::mitMemoAddClick()
{
    std::unique_ptr<TMemoBox> memo = memoAtContextPoint();
    if (!memo)
        return;
    const QPoint point = m_state.chartEdit.contextPoint;
    // A 30 by 20 frame marks the spot while the dialog is open.
    m_widgets.shpMemoSelect->setGeometry(point.x(), point.y() - scrollY(), 30, 20);
    m_widgets.shpMemoSelect->show();
    m_widgets.shpMemoSelect->raise();
    // recordEdit is false, so the dialog's changes are no step of their own; appending below is
    // the single step.
    const bool accepted = RunMemoInput(m_widgets.window, m_state, *memo, false);
    m_widgets.shpMemoSelect->hide();
    if (accepted) {
        // The raw pointer is taken before the move, after which memo is empty.
        TMemoBox *added = memo.get();
        m_state.edits.edit(EditKind::MemoAdd, EditScope::none(), [&] {
            m_state.schedule.memolist.push_back(std::move(memo));
            return true;
        });
        m_state.chartEdit.currentMemo = added;
        emit memoShown();
    }
    labelsChanged();
}

void MemoController::mitMemoPasteClick()
{
    deselectMemo();
    std::unique_ptr<TMemoBox> memo = memoAtContextPoint();
    if (!memo)
        return;
    // Text, style and size come from the clipboard memo; position and anchor come from the context
    // point. GrowMemoToText is not called, so the copied size stands.
    const TMemoBox &held = m_state.clipboards.memo.memo;
    memo->text = held.text;
    memo->color = held.color;
    memo->font = held.font;
    memo->alignment = held.alignment;
    memo->height = held.height;
    memo->width = held.width;
    TMemoBox *pasted = memo.get();
    m_state.edits.edit(EditKind::MemoPaste, EditScope::none(), [&] {
        m_state.schedule.memolist.push_back(std::move(memo));
        return true;
    });
    m_state.chartEdit.currentMemo = pasted;
    emit memoShown();
    labelsChanged();
}

void MemoController::mitMemoEditClick()
{
    TMemoBox *memo = m_state.chartEdit.currentMemo;
    if (!memo)
        return;
    // memoShown is emitted only when the dialog was accepted; the repaint happens either way.
    if (RunMemoInput(m_widgets.window, m_state, *memo, true))
        emit memoShown();
    labelsChanged();
}

void MemoController::mitMemoDeleteClick()
{
    deleteMemo();
}

bool MemoController::deleteMemo()
{
    TMemoBox *memo = m_state.chartEdit.currentMemo;
    if (!memo)
        return false;
    // The current and front pointers are cleared before the erase, so neither is left pointing at
    // a freed memo.
    m_state.chartEdit.currentMemo = nullptr;
    if (m_front == memo)
        m_front = nullptr;
    m_state.edits.edit(EditKind::MemoDelete, EditScope::none(), [&] {
        erase_if(m_state.schedule.memolist, [memo](const auto &held) { return held.get() == memo; });
        // Renumbering keeps memoIndex in list order; for example, deleting index 1 of three memos
        // turns the old index 2 into 1.
        RenumberMemos(m_state.schedule);
        return true;
    });
    emit memoShown();
    labelsChanged();
    return true;
}

void MemoController::mitMemoCopyClick()
{
    // Copies only when a memo is current.
    if (const TMemoBox *memo = m_state.chartEdit.currentMemo)
        CopyMemoToClipboard(m_state.clipboards, *memo);
}

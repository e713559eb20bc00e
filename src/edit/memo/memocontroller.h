#pragma once

#include "edit/memo/memogeometry.h"
#include "model/edithistory.h"
#include "platform/ui/commandbinding.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <memory>
#include <span>

class ChartAreaController;
class PaintBox;
class QFrame;
class QMenu;
class QMouseEvent;
class TMemoBox;
struct EditorState;

// The widgets the memo work uses: the chart area the labels float over, the selection frame and
// the memo menu.
struct MemoWidgets
{
    QWidget *window = nullptr;
    PaintBox *pbxChart = nullptr;
    QFrame *shpMemoSelect = nullptr;
    QMenu *pmnMemo = nullptr;
};

// Memo boxes: add at the context point, edit, delete, copy and paste, and the mouse on their
// labels (select, drag by the body, resize by an edge or a corner with the selection frame, the
// memo menu on the right button). Each change is one step of the edit history, and the labels
// follow.
class MemoController : public QObject
{
    Q_OBJECT
public:
    MemoController(EditorState &state, ChartAreaController &area, const MemoWidgets &widgets,
                   const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<MemoController>> bindings();

    // Handlers.
    void mitMemoAddClick();
    void mitMemoPasteClick();
    void mitMemoEditClick();
    void mitMemoDeleteClick();
    void mitMemoCopyClick();
    // The mouse on the chart area; true when it was a memo label's.
    bool txtMemoMouseDown(QMouseEvent *event, bool doubleClick);
    bool txtMemoMouseMove(QMouseEvent *event);
    bool txtMemoMouseUp(QMouseEvent *event);

    // Deletes the current memo; false when there is none (for the Delete key).
    bool deleteMemo();
    void selectMemo(TMemoBox *memo);
    void deselectMemo();
    // Forgets the memo being dragged (a new document).
    void documentReset();
    MemoDragZone dragZone() const { return m_zone; }

signals:
    // The current memo (or none) is to be shown on the font toolbar.
    void memoShown();

private:
    // The memo whose label lies under the client point, with the label's rectangle.
    TMemoBox *memoAt(QPoint point, QRect *label) const;
    // A new memo at the context point, anchored to the row there; nullptr outside every row.
    std::unique_ptr<TMemoBox> memoAtContextPoint() const;
    int scrollY() const;
    void labelsChanged();

    EditorState &m_state;
    ChartAreaController &m_area;
    MemoWidgets m_widgets;
    const CommandLookup &m_commands;
    // The drag from a press on a label to its release.
    MemoDragZone m_zone = MemoDragZone::None;
    bool m_pressed = false;
    bool m_moved = false;
    QPoint m_press; // label coordinates
    QRect m_label;  // client coordinates
    QRect m_frame;
    // The label last released lies in front of the others.
    const TMemoBox *m_front = nullptr;
};

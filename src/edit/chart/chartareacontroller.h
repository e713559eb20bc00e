#pragma once

#include "platform/ui/commandbinding.h"
#include "edit/chart/chartcontextmenu.h"
#include "edit/chart/chartedits.h"
#include "model/edithistory.h"

#include <QCursor>
#include <QLine>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <array>
#include <functional>
#include <span>

class PaintBox;
class QFrame;
class QLabel;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QScrollBar;
class ViewGeometry;
struct EditorState;

// What the chart area needs of the view: its geometry (time axis and scroll position), the step
// that rebuilds the caches and repaints after charts changed, and whether tool-tips are on.
struct ChartViewAccess
{
    ViewGeometry *geometry = nullptr;
    std::function<void()> chartsChanged;
    std::function<bool()> chartInfoEnabled;
    // The chart's information text, built when first asked for.
    std::function<QString(const TChart &chart)> hintText;
    // Moves the time line one step later (or earlier) while a drag holds the pointer at the area's
    // edge; false at the end of the time line.
    std::function<bool(bool later)> scrollTimeline;
};

// The memo labels float over the chart area and take the mouse first: each hook returns true when
// the event was a memo's.
struct MemoMouseHooks
{
    std::function<bool(QMouseEvent *event, bool doubleClick)> press;
    std::function<bool(QMouseEvent *event)> move;
    std::function<bool(QMouseEvent *event)> release;
};

// The chart area's feedback controls and the widgets its mouse work reads and writes.
struct ChartAreaWidgets
{
    QWidget *window = nullptr;
    PaintBox *pbxChart = nullptr;
    QFrame *shpChartSelect = nullptr; // drag frame
    QFrame *shpSelectBox = nullptr;   // rubber band
    QFrame *pnlChartSelect = nullptr; // strip of a Shift-drag
    QFrame *pnlChartMove = nullptr;   // move popup
    QLabel *lblChartMoveStDate = nullptr;
    QLabel *lblChartMoveEdDate = nullptr;
    PaintBox *pbxLinkLine = nullptr;
    QPlainTextEdit *memChartComment = nullptr;
    QScrollBar *scb1 = nullptr;
    QMenu *pmnChart = nullptr;
    std::array<QLabel *, 3> statusPanels{};
};

// The mouse in the chart area: hit tests, selection (click, Ctrl-click, rubber band), dragging a
// chart's body, ends and bottom edge with the drag frame and move popup, Shift-drag to another
// line or item, companion moves and the push of following charts, creating a chart by click, the
// in-place text editor, the link pick, and the hover's status text, tool-tip and cursor. Each edit
// records its undo snapshot first, then changes the charts, rebuilds the view's caches and marks
// the document modified.
class ChartAreaController : public QObject
{
    Q_OBJECT
public:
    ChartAreaController(EditorState &state, const ChartViewAccess &view, const ChartAreaWidgets &widgets,
                        const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<ChartAreaController>> bindings();

    // Handlers.
    void pbxChartMouseDown(QMouseEvent *event, bool doubleClick);
    void pbxChartMouseMove(QMouseEvent *event);
    void pbxChartMouseUp(QMouseEvent *event);
    void memChartCommentExit();
    void actChartAddExecute();

    // Operations offered to other areas.
    // Esc: a click mode waiting for its click (add, paste, template) and a group being painted are
    // dropped, the pointer and the link overlay go back to normal. A link pick in progress is left
    // alone.
    void cancelClickMode();
    // Esc during a drag, a rubber band or a link pick: it ends without changing anything.
    void cancelMouseWork();
    // No mouse operation of the chart area is in progress.
    bool isIdle() const;
    // The in-place chart text editor is open.
    bool isEditingText() const;
    void deselectChart();
    void clearSelection();
    void deselectAll();
    // Creates a chart at client x `x` and document y `h`; nullptr when there is no row there.
    TChart *createChartAt(int x, int h, NewChartKind kind, const NewChartSource &source = {});
    // Commits the in-place editor and forgets every chart (a new document).
    void documentReset();
    // The pointer shape the chart area shows now (for tests).
    Qt::CursorShape cursorShape() const;
    // Starts picking the chart to link `chart` with: the dotted line follows the pointer until the
    // next click.
    void startLinkPick(const TChart &chart);
    // Starts the edit of `kind` about to change the current chart's and the selection's items (the
    // current item's when no chart is current); the caller commits it.
    void beginChartEdit(EditKind kind);
    // The items that hold `charts`, for an edit of them.
    EditScope scopeOf(const QList<TChart *> &charts) const;
    // The charts changed: their rectangles and the view's caches follow, the area repaints.
    void chartsEdited(const QList<TChart *> &charts);
    void setChartCopyEnabled(bool enabled);
    void setPointer(const QCursor &cursor);
    void repaint();
    // Makes `chart` the current chart and its item the current item.
    void makeCurrent(TChart *chart);
    const ViewGeometry &geometry() const { return *m_view.geometry; }
    void setMemoMouse(const MemoMouseHooks &hooks) { m_memoMouse = hooks; }
    // The owner of the picked chart template shapes a chart created from it, before the push.
    void setTemplateShaper(std::function<void(TChart &)> shape) { m_templateShaper = std::move(shape); }

    static QCursor putChartCursor();
    static QCursor moveChartCursor();
    static QCursor setGroupCursor();

signals:
    // The item of the clicked row becomes the current item.
    void itemSelected(int index);
    // A chart or a selection of charts became current: the font toolbar shows it.
    void selectionShown();
    // A click in paste mode on an empty row at client x `x` and document y `h`; Shift was held.
    void pasteClicked(int x, int h, bool shiftHeld);
    // A double click on an event at client x `x`; the event is current.
    void eventDoubleClicked(int x);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressOnChart(QMouseEvent *event, TChart &chart, bool doubleClick, TChart *previous);
    void pressOnEmptyRow(QMouseEvent *event, int itemIndex, int line, bool doubleClick);
    void startDrag(TChart &chart, QPoint point);
    void releaseRubberBand();
    void releaseHeight(QPoint point);
    void releaseSpan(QMouseEvent *event);
    // The drag frame and the date popup follow the pointer at client point `point`.
    void followDrag(QPoint point);
    // A drag held at the left or right edge moves the time line on, step by step.
    void scrollAtEdge();
    void dropVertically(QPoint point);
    void hover(QPoint point);
    void updateMovePopup(long double start, long double end);
    void placeMovePopup(const TChart &chart);
    void startInPlaceEdit(TChart &chart);
    // Shows `pmnChart` at the pointer with the entries that `context` offers.
    void popupMenu(const ChartMenuContext &context, QPoint point);
    void setStatusText(int panel, const QString &text);
    TItem *itemOf(const TChart &chart) const;
    int scrollY() const;
    QString formatDate(double date, const QString &format) const;

    EditorState &m_state;
    ChartViewAccess m_view;
    ChartAreaWidgets m_widgets;
    const CommandLookup &m_commands;
    // The link pick's line in client points: from the chart's right end to the pointer.
    QLine m_linkLine;
    // While a drag is held at an edge: which way the time line moves (-1, +1) and where the pointer
    // was last seen.
    QTimer *m_edgeTimer = nullptr;
    int m_edgeDirection = 0;
    QPoint m_lastDragPoint;
    QRect m_frame; // the drag frame or the rubber band, client coordinates
    std::function<void(TChart &)> m_templateShaper;
    MemoMouseHooks m_memoMouse;
};

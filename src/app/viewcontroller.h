#pragma once

#include "platform/ui/commandbinding.h"
#include "view/viewscene.h"
#include "view/chartindex.h"
#include "view/loadgraph.h"
#include "view/viewgeometry.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <array>
#include <span>

class LoadGraphSidePanel;
class TChart;
class PaintBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTableWidget;
class TimeScaleButton;
struct EditorState;

// The widgets of the main window that the view draws into, moves and reads.
struct ViewWidgets
{
    QWidget *window = nullptr; // frozen while the view is laid out anew
    PaintBox *pbxDate = nullptr;
    PaintBox *pbxItem = nullptr;
    PaintBox *pbxChart = nullptr;
    PaintBox *pbxGraph = nullptr;
    QWidget *pnlDate = nullptr;
    QWidget *pnlDateLeft = nullptr;
    QWidget *pnlItemBase = nullptr;
    LoadGraphSidePanel *pnlGraphSide = nullptr;
    QWidget *pbxLinkLine = nullptr;
    QWidget *lblItemSuu = nullptr;
    QPlainTextEdit *memChartComment = nullptr;
    QTableWidget *grdItemCols = nullptr;
    QLabel *lblDateHanni = nullptr;
    QLabel *lblFukaGroupName = nullptr;
    QPushButton *btnFukaOption = nullptr;
    QSplitter *spl1 = nullptr;
    QScrollBar *scb1 = nullptr;
    QScrollBar *scb2 = nullptr;
    std::array<TimeScaleButton *, kTimeScalePresets> timeScaleButtons{};
    std::array<QLabel *, 3> statusPanels{};
};

// The chart view of the main window: the one view geometry, the paint handlers of the date
// header, item panel, chart area and load graph, and the handlers that move the view (time-scale
// buttons, the ten move commands, both scroll bars, the mouse wheel, resizing, the splitter and the
// column-title grid). The window keeps the state of the document; this keeps the state of the
// view and routes each event to the geometry and the painters.
class ViewController : public QObject
{
    Q_OBJECT
public:
    ViewController(EditorState &state, const ViewWidgets &widgets, const CommandLookup &commands,
                   QObject *parent = nullptr);
    ~ViewController() override;

    static std::span<const CommandBinding<ViewController>> bindings();

    ViewGeometry &geometry() { return m_view; }
    const ViewGeometry &geometry() const { return m_view; }
    ViewScene &scene() { return m_scene; }
    const ChartIndex &chartIndex() const { return m_chartIndex; }

    // A schedule was opened, created or reloaded: the first day, the time scale, the scroll bars,
    // the item layout, the column grid, the header and graph heights, and the move commands.
    void documentReset();
    // Charts were created, destroyed, moved or changed (the editing code calls this after its
    // edit): the chart area and the load graph are repainted. The chart and load indexes and the
    // hint texts have followed the edit already, item by item.
    void chartsChanged();
    // A chart found by the search comes into view: when none of its days is shown the timeline
    // starts at its first day (false after the scroll-limit warning when it cannot), and the rows
    // move so that its item's bottom and then its top lie inside the panel.
    bool bringIntoView(const TChart &chart);
    // The holidays or working hours changed: the date header too is painted anew.
    void calendarChanged();

    // Chart information switch ("チャート情報"): whether the chart area shows its tool-tips.
    bool chartInfoEnabled() const { return m_chartInfo; }
    void setChartInfo(bool enabled);

    // Handlers.
    void lblTimeScaleClick(int index);
    void move(MoveCommand command);
    void actDayMoveLeftExecute() { move(MoveCommand::DayLeft); }
    void actWeekMoveLeftExecute() { move(MoveCommand::WeekLeft); }
    void actMonthMoveLeftExecute() { move(MoveCommand::MonthLeft); }
    void actYearMoveLeftExecute() { move(MoveCommand::YearLeft); }
    void actInitDateMoveExecute() { move(MoveCommand::InitDate); }
    void actDayMoveRightExecute() { move(MoveCommand::DayRight); }
    // One day later or earlier without a word at the end of the time line (a drag held at the
    // chart area's edge); false there.
    bool scrollOneDay(bool later);
    void actWeekMoveRightExecute() { move(MoveCommand::WeekRight); }
    void actMonthMoveRightExecute() { move(MoveCommand::MonthRight); }
    void actYearMoveRightExecute() { move(MoveCommand::YearRight); }
    void actTodayMoveExecute() { move(MoveCommand::Today); }
    void scb1Scroll(int position);
    void scb2Scroll(int position);
    // One notch of the mouse wheel over the window.
    void wheel(bool up);
    void FormResize();
    void spl1Moved();
    void grdItemColsMouseUp();
    void scb1Dragged(int position);
    void scb2Dragged(int position);
    void pbxDateMouseMove(int x);
    void pbxGraphMouseMove(int x);
    void btnFukaOptionClick();

    // Pixels per day and hour from the chart panel's width, the realigned header and graph, and
    // the range label.
    void LayoutTimeScale();
    // Item tops and heights from item `first` on, and the vertical scroll range.
    void LayoutItems(int first = 0);
    // After an undo or redo put `items` back: their rows (and those below that moved) are laid
    // out again and every panel is repainted.
    void showItems(const ItemSpans &items, bool reordered);
    // The columns of the title grid from the stored widths.
    void RebuildColumnGrid();
    void UpdateRangeLabel();
    // Every paint box of the view.
    void repaintAll();
    // Items, lines, columns or charts were added behind the view's back (an import): the panel
    // width, the layout, the grid, the caches and the scroll bars follow; the shown days and the
    // scroll position stay.
    void scheduleReshaped();
    // An undo or redo put back the schedule's own values: other working hours lay the whole time
    // line out again (the vertical scroll position stays), other columns reshape the view.
    void headerSwapped(bool hoursChanged);

    // Horizontal offset of a paint box's x 0 from the chart area's x 0 (the date header and the
    // load graph paint on the chart area's axis).
    int axisOffset(const QWidget *box) const;

signals:
    void chartInfoChanged(bool enabled);
    // The view is about to hide the in-place text editor (a scroll, a move, a resize): the chart
    // area commits what was typed.
    void inPlaceEditorClosing();

protected:
    // The splitter's handle and the title grid's header.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class WheelFilter;

    void installPaintHandlers();
    void connectHandlers();
    void resetGeometry();
    void colourTimeScaleButtons(int selected);
    void syncScrollBars();
    void scrollRows(int change);
    void cancelLinkPick();
    void repaintHorizontal();
    // After the first day shown changed: the scroll bar, the headers, the chart area, the range label.
    void showNewDays();
    void realign();
    void scheduleGraphAlign();
    void alignLoadGraph();
    void applyLoadGraphScale();
    void setItemPanelWidth(int width);
    void mirrorStartDate();
    double today() const;

    void setStatusText(int panel, const QString &text);
    void closeInPlaceEditor();

    EditorState &m_state;
    ViewWidgets m_widgets;
    const CommandLookup &m_commands;
    ViewGeometry m_view;
    ChartIndex m_chartIndex;
    ViewScene m_scene;
    ColumnLoads m_loads;      // of the last paint of the load graph, for its tool-tip
    int m_itemPanelWidth = 0; // the item panel width the splitter last applied
    bool m_graphAlignPending = false;
    bool m_chartInfo = true;
    WheelFilter *m_wheelFilter = nullptr;

    PaintBox *m_pbxDate = nullptr;
    PaintBox *m_pbxItem = nullptr;
    PaintBox *m_pbxChart = nullptr;
    PaintBox *m_pbxGraph = nullptr;
    QWidget *m_pnlDate = nullptr;
    QWidget *m_pnlDateLeft = nullptr;
    QWidget *m_pnlItemBase = nullptr;
    LoadGraphSidePanel *m_pnlGraphSide = nullptr;
    QWidget *m_pbxLinkLine = nullptr;
    QWidget *m_lblItemSuu = nullptr;
    QPlainTextEdit *m_memChartComment = nullptr;
    QTableWidget *m_grdItemCols = nullptr;
    QLabel *m_lblDateHanni = nullptr;
    QLabel *m_lblFukaGroupName = nullptr;
    QPushButton *m_btnFukaOption = nullptr;
    QSplitter *m_spl1 = nullptr;
    QScrollBar *m_scb1 = nullptr;
    QScrollBar *m_scb2 = nullptr;
    QPointer<QWidget> m_splitterHandle;
    QPointer<QWidget> m_titleHeader;
};

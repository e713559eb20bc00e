#pragma once

#include "view/viewscene.h"
#include "view/chartindex.h"
#include "view/loadgraph.h"
#include "view/viewgeometry.h"

#include <QObject>
#include <QRect>

class PaintBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTableWidget;
class TfrmMain;

// The chart view of the main window: the one view geometry, the paint handlers of the date
// header, item panel, chart area and load graph, and the handlers that move the view (time-scale
// buttons, the ten move commands, both scroll bars, the mouse wheel, resizing, the splitter and the
// column-title grid). The window keeps the state of the document; this keeps the state of the
// view and routes each event to the geometry and the painters.
class ViewController : public QObject
{
    Q_OBJECT
public:
    explicit ViewController(TfrmMain &window);

    ViewGeometry &geometry() { return m_view; }
    const ViewGeometry &geometry() const { return m_view; }
    ViewScene &scene() { return m_scene; }
    const ChartIndex &chartIndex() const { return m_chartIndex; }

    // A schedule was opened, created or reloaded: the first day, the time scale, the scroll bars,
    // the item layout, the column grid, the header and graph heights, and the move commands.
    void documentReset();
    // Charts were created, destroyed, moved or changed (the editing code calls this): the chart
    // and load indexes, hint texts and progress anchors are rebuilt, the chart area and the load
    // graph repainted.
    void chartsChanged();

    // Handlers.
    void lblTimeScaleClick(int index);
    void move(MoveCommand command);
    void scb1Scroll(int position);
    void scb2Scroll(int position);
    // One notch of the mouse wheel over the window.
    void wheel(bool up);
    void FormResize();
    void spl1Moved();
    void grdItemColsMouseUp();
    void pbxDateMouseMove(int x);
    void pbxChartMouseMove(QPoint point);
    void pbxGraphMouseMove(int x);
    void btnFukaOptionClick();

    // Pixels per day and hour from the chart panel's width, the realigned header and graph, and
    // the range label.
    void LayoutTimeScale();
    // Item tops and heights from item `first` on, and the vertical scroll range.
    void LayoutItems(int first = 0);
    // The columns of the title grid from the stored widths.
    void RebuildColumnGrid();
    void UpdateRangeLabel();

    // Horizontal offset of a paint box's x 0 from the chart area's x 0 (the date header and the
    // load graph paint on the chart area's axis).
    int axisOffset(const QWidget *box) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findWidgets();
    void installPaintHandlers();
    void connectHandlers();
    void resetGeometry();
    void colourTimeScaleButtons(int selected);
    void syncScrollBars();
    void scrollRows(int change);
    void cancelLinkPick();
    void repaintHorizontal();
    void repaintAll();
    void realign();
    void scheduleGraphAlign();
    void alignLoadGraph();
    void applyLoadGraphScale();
    void setItemPanelWidth(int width);
    void mirrorStartDate();
    double today() const;

    TfrmMain &m_window;
    ViewGeometry m_view;
    ChartIndex m_chartIndex;
    ViewScene m_scene;
    ColumnLoads m_loads;      // of the last paint of the load graph, for its tool-tip
    int m_itemPanelWidth = 0; // the item panel width the splitter last applied
    int m_wheelRemainder = 0;
    bool m_graphAlignPending = false;

    PaintBox *m_pbxDate = nullptr;
    PaintBox *m_pbxItem = nullptr;
    PaintBox *m_pbxChart = nullptr;
    PaintBox *m_pbxGraph = nullptr;
    QWidget *m_pnlDate = nullptr;
    QWidget *m_pnlDateLeft = nullptr;
    QWidget *m_pnlItemBase = nullptr;
    QWidget *m_pnlGraphSide = nullptr;
    QWidget *m_pbxLinkLine = nullptr;
    QWidget *m_lblItemSuu = nullptr;
    QPlainTextEdit *m_memChartComment = nullptr;
    QTableWidget *m_grdItemCols = nullptr;
    QLabel *m_lblDateHanni = nullptr;
    QLabel *m_lblFukaGroupName = nullptr;
    QLabel *m_lblFukaMax = nullptr;
    QLabel *m_lblFukaMid = nullptr;
    QPushButton *m_btnFukaOption = nullptr;
    QSplitter *m_spl1 = nullptr;
    QScrollBar *m_scb1 = nullptr;
    QScrollBar *m_scb2 = nullptr;
};

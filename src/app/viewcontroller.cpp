#include "app/viewcontroller.h"

#include "app/freezeredraw.h"
#include "app/mainwindow.h"
#include "app/shellwidgets.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"
#include "view/dateheader.h"
#include "view/hinttext.h"
#include "view/itempanel.h"
#include "view/ui/dlgfukaoption.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

struct MoveAction
{
    const char *name;
    MoveCommand command;
};
constexpr MoveAction kMoveActions[] = {
    {"actDayMoveLeft", MoveCommand::DayLeft},     {"actWeekMoveLeft", MoveCommand::WeekLeft},
    {"actMonthMoveLeft", MoveCommand::MonthLeft}, {"actYearMoveLeft", MoveCommand::YearLeft},
    {"actInitDateMove", MoveCommand::InitDate},   {"actDayMoveRight", MoveCommand::DayRight},
    {"actWeekMoveRight", MoveCommand::WeekRight}, {"actMonthMoveRight", MoveCommand::MonthRight},
    {"actYearMoveRight", MoveCommand::YearRight}, {"actTodayMove", MoveCommand::Today},
};

// One notch of a wheel.
constexpr int kWheelNotch = 120;

template <class T> T *child(TfrmMain &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(widget, "ViewController", name);
    return widget;
}

} // namespace

ViewController::ViewController(TfrmMain &window)
    : QObject(&window), m_window(window),
      m_scene(window.schedule(), window.calendar(), window.settings(), m_view, m_chartIndex)
{
    setObjectName(QStringLiteral("viewController"));
    findWidgets();
    installPaintHandlers();
    connectHandlers();
    // The empty schedule of the constructor is shown as well as it can be until the first
    // document arrives.
    resetGeometry();
}

void ViewController::findWidgets()
{
    m_pbxDate = m_window.pbxDate();
    m_pbxItem = m_window.pbxItem();
    m_pbxChart = m_window.pbxChart();
    m_pbxGraph = m_window.pbxGraph();
    m_scb1 = m_window.scb1();
    m_scb2 = m_window.scb2();
    m_pnlDate = child<QWidget>(m_window, "pnlDate");
    m_pnlDateLeft = child<QWidget>(m_window, "pnlDateLeft");
    m_pnlItemBase = child<QWidget>(m_window, "pnlItemBase");
    m_pnlGraphSide = child<QWidget>(m_window, "pnlGraphSide");
    m_pbxLinkLine = child<QWidget>(m_window, "pbxLinkLine");
    m_lblItemSuu = child<QWidget>(m_window, "lblItemSuu");
    m_memChartComment = child<QPlainTextEdit>(m_window, "memChartComment");
    m_grdItemCols = child<QTableWidget>(m_window, "grdItemCols");
    m_lblDateHanni = child<QLabel>(m_window, "lblDateHanni");
    m_lblFukaGroupName = child<QLabel>(m_window, "lblFukaGroupName");
    m_lblFukaMax = child<QLabel>(m_window, "lblFukaMax");
    m_lblFukaMid = child<QLabel>(m_window, "lblFukaMid");
    m_btnFukaOption = child<QPushButton>(m_window, "btnFukaOption");
    m_spl1 = child<QSplitter>(m_window, "spl1");
}

void ViewController::installPaintHandlers()
{
    // The item panel and the chart area paint every pixel of what they are asked for, so a
    // vertical scroll can move the rest and repaint only the strip that came into view.
    m_pbxItem->setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_pbxChart->setAttribute(Qt::WA_OpaquePaintEvent, true);

    m_pbxDate->setPaintHandler([this](QPainter &painter, const QRect &exposed) {
        painter.fillRect(exposed, m_pbxDate->palette().window());
        const int dx = axisOffset(m_pbxDate);
        painter.translate(dx, 0);
        m_scene.paintDateHeader(painter, exposed.translated(-dx, 0), today());
    });
    m_pbxItem->setPaintHandler([this](QPainter &painter, const QRect &exposed) {
        const QColor panelColor = m_pbxItem->palette().color(QPalette::Window);
        // Cells end where the stored columns end; the rest of the panel keeps its own colour.
        painter.fillRect(exposed, panelColor);
        m_scene.paintItemPanel(painter, exposed, m_pbxItem->width(), m_pbxItem->height(), panelColor);
    });
    m_pbxChart->setPaintHandler([this](QPainter &painter, const QRect &exposed) {
        m_scene.paintChartArea(painter, exposed, today());
    });
    m_pbxGraph->setPaintHandler([this](QPainter &painter, const QRect &exposed) {
        painter.fillRect(exposed, m_pbxGraph->palette().window());
        const int dx = axisOffset(m_pbxGraph);
        painter.translate(dx, 0);
        m_loads = m_scene.paintLoadGraph(painter, exposed.translated(-dx, 0), m_pbxGraph->height());
    });
}

void ViewController::connectHandlers()
{
    for (int i = 0; i < kTimeScalePresets; ++i)
        connect(m_window.timeScaleButton(i), &TimeScaleButton::clicked, this,
                [this, i](int) { lblTimeScaleClick(i); });
    for (const MoveAction &entry : kMoveActions) {
        const MoveCommand command = entry.command;
        connect(m_window.action(QLatin1String(entry.name)), &QAction::triggered, this,
                [this, command] { move(command); });
    }

    // Both bars follow a dragged thumb only when it is released, and arrow and page clicks at once.
    m_scb1->setTracking(false);
    m_scb2->setTracking(false);
    m_scb2->setSingleStep(1);
    connect(m_scb1, &QScrollBar::valueChanged, this, &ViewController::scb1Scroll);
    connect(m_scb2, &QScrollBar::valueChanged, this, &ViewController::scb2Scroll);

    // The splitter is applied when it is released; while it is dragged the status bar tells the
    // width it would give.
    m_spl1->setOpaqueResize(false);
    connect(m_spl1, &QSplitter::splitterMoved, this, [this] { spl1Moved(); });
    if (QWidget *handle = m_spl1->handle(1))
        handle->installEventFilter(this);

    // The title grid shows its titles as one row of header sections whose borders can be dragged.
    m_grdItemCols->setRowCount(0);
    QHeaderView *header = m_grdItemCols->horizontalHeader();
    header->show();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->viewport()->installEventFilter(this);
    m_grdItemCols->setFixedHeight(header->sizeHint().height() + 2 * m_grdItemCols->frameWidth());

    m_btnFukaOption->setEnabled(true);
    connect(m_btnFukaOption, &QPushButton::clicked, this, &ViewController::btnFukaOptionClick);

    for (PaintBox *box : {m_pbxDate, m_pbxChart, m_pbxGraph}) {
        box->setMouseTracking(true);
        box->installEventFilter(this);
    }
    // The wheel scrolls the item list wherever it turns over the window.
    qApp->installEventFilter(this);
}

double ViewController::today() const
{
    return DateTime::fromDate(Clock::today());
}

// Document and geometry --------------------------------------------------------------------------

void ViewController::resetGeometry()
{
    Schedule &schedule = m_window.schedule();
    const TimeScaleSelection selection = SelectTimeScale(schedule.calendarindex, schedule.customTimeScale);
    schedule.calendarindex = selection.index;
    m_view.timeScale = selection.timeScale;
    m_view.resetDays(schedule.startdate);
    m_view.itemScroll = ItemScroll{};
    colourTimeScaleButtons(selection.index);
    setItemPanelWidth(schedule.itempanel);
    m_scene.rebuildCaches(today());
    LayoutTimeScale();
    LayoutItems(0);
    RebuildColumnGrid();
    syncScrollBars();
}

void ViewController::documentReset()
{
    FreezeRedraw freeze(&m_window);
    const Settings &settings = m_window.settings();
    m_pnlDate->setFixedHeight(DateHeaderPainter::panelHeight(
        m_pbxDate, m_window.timeScaleButton(0)->sizeHint().height(), settings.ShowWeekNo));
    applyLoadGraphScale();
    m_lblFukaGroupName->setText(
        m_window.schedule().fukagroupname.isEmpty() ? kAllGroups : m_window.schedule().fukagroupname);
    for (const MoveAction &entry : kMoveActions)
        m_window.action(QLatin1String(entry.name))->setEnabled(true);
    cancelLinkPick();
    resetGeometry();
    repaintAll();
}

void ViewController::chartsChanged()
{
    m_scene.rebuildCaches(today());
    m_pbxChart->update();
    m_pbxGraph->update();
}

void ViewController::applyLoadGraphScale()
{
    const Settings &settings = m_window.settings();
    const LoadGraphScale scale = LoadGraphScaleOf(settings.FukaGraphMax, settings.FukaGraphHeight);
    m_lblFukaMax->setText(scale.maxLabel);
    m_lblFukaMid->setText(scale.midLabel);
    m_pbxGraph->setMinimumHeight(0);
    m_pbxGraph->setFixedHeight(scale.panelHeight);
}

void ViewController::LayoutTimeScale()
{
    m_view.panelHeight = m_pbxChart->height();
    m_view.scaleToWidth(m_pbxChart->width(), m_window.calendar());
    realign();
    UpdateRangeLabel();
}

void ViewController::LayoutItems(int first)
{
    m_view.panelHeight = m_pbxChart->height();
    m_scene.stackRows(first);
    syncScrollBars();
}

void ViewController::realign()
{
    // The left part of the date panel and the item counter are as wide as the item panel with the
    // splitter, so the date header starts above the chart area's first day.
    const int itemWidth = m_pnlItemBase->width();
    m_pnlDateLeft->setFixedWidth(itemWidth + m_spl1->handleWidth());
    m_lblItemSuu->setMinimumWidth(itemWidth);
    scheduleGraphAlign();
}

void ViewController::scheduleGraphAlign()
{
    // The load graph lies in a toolbar whose layout settles after the chart panel's: it is aligned
    // once the event loop has laid both out.
    if (m_graphAlignPending)
        return;
    m_graphAlignPending = true;
    QMetaObject::invokeMethod(this, &ViewController::alignLoadGraph, Qt::QueuedConnection);
}

void ViewController::alignLoadGraph()
{
    m_graphAlignPending = false;
    // The side panel beside the graph takes the width that puts the graph under the chart area.
    if (m_pbxGraph->window() != m_pbxChart->window() || !m_pbxGraph->isVisible())
        return;
    const int shift = axisOffset(m_pbxGraph);
    if (shift == 0)
        return;
    m_pnlGraphSide->setFixedWidth(std::max(0, m_pnlGraphSide->width() + shift));
    m_pbxGraph->update();
}

int ViewController::axisOffset(const QWidget *box) const
{
    QWidget *window = m_pbxChart->window();
    if (box->window() != window)
        return 0;
    return m_pbxChart->mapTo(window, QPoint()).x() - box->mapTo(window, QPoint()).x();
}

void ViewController::UpdateRangeLabel()
{
    m_lblDateHanni->setText(m_view.rangeLabel());
}

void ViewController::colourTimeScaleButtons(int selected)
{
    for (int i = 0; i < kTimeScalePresets; ++i) {
        TimeScaleButton *button = m_window.timeScaleButton(i);
        QPalette palette = button->palette();
        const bool on = i == selected;
        palette.setColor(QPalette::Window,
                         Colors::toQColor(on ? kSelectedTimeScaleColor : kTimeScaleButtonColor));
        palette.setColor(QPalette::WindowText,
                         on ? QApplication::palette().color(QPalette::HighlightedText) : QColor(Qt::black));
        button->setPalette(palette);
    }
}

void ViewController::syncScrollBars()
{
    {
        const QSignalBlocker block(m_scb2);
        m_scb2->setRange(m_view.dayScroll.minimum, m_view.dayScroll.maximum);
        m_scb2->setPageStep(m_view.dayScroll.largeChange);
        m_scb2->setValue(m_view.dayScroll.position);
    }
    {
        const QSignalBlocker block(m_scb1);
        m_scb1->setRange(0, m_view.itemScroll.maximum);
        m_scb1->setValue(m_view.itemScroll.position);
    }
}

void ViewController::setItemPanelWidth(int width)
{
    m_itemPanelWidth = width;
    QList<int> sizes = m_spl1->sizes();
    const int total = std::max(width + 1, sizes.value(0) + sizes.value(1));
    m_spl1->setSizes({width, total - width});
}

void ViewController::mirrorStartDate()
{
    // The first day shown is saved with the schedule.
    m_window.schedule().startdate = m_view.startdate;
}

void ViewController::RebuildColumnGrid()
{
    const ColumnGridLayout grid = ::ColumnGridOf(m_window.schedule(), m_pnlItemBase->width());
    QHeaderView *header = m_grdItemCols->horizontalHeader();
    m_grdItemCols->setColumnCount(int(grid.widths.size()));
    m_grdItemCols->setHorizontalHeaderLabels(grid.titles);
    header->setSectionResizeMode(grid.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    for (int column = 0; column < grid.widths.size(); ++column)
        header->resizeSection(column, grid.widths[column]);
}

// Repaints ------------------------------------------------------------------------------------------

void ViewController::repaintHorizontal()
{
    // Every column of the date header, chart area and load graph moves with the first day, and the
    // pixel of a day is rounded afresh, so the visible area is repainted; the painters visit only
    // what is visible.
    m_pbxDate->update();
    m_pbxChart->update();
    m_pbxGraph->update();
}

void ViewController::repaintAll()
{
    repaintHorizontal();
    m_pbxItem->update();
}

void ViewController::scrollRows(int change)
{
    // Rows keep their pixels when the list moves: the painted part is moved and only the strip
    // that came into view is painted. The memo labels are painted with the chart area.
    m_pbxItem->scroll(0, -change);
    m_pbxChart->scroll(0, -change);
}

void ViewController::cancelLinkPick()
{
    m_pbxLinkLine->hide();
}

// Handlers ----------------------------------------------------------------------------------------

void ViewController::lblTimeScaleClick(int index)
{
    FreezeRedraw freeze(&m_window);
    Schedule &schedule = m_window.schedule();
    const TimeScaleSelection selection = SelectTimeScale(index, schedule.customTimeScale);
    colourTimeScaleButtons(selection.index);
    schedule.calendarindex = selection.index;
    m_view.timeScale = selection.timeScale;
    m_view.dayScroll.largeChange = DayScrollLargeChange(m_view.timeScale);
    syncScrollBars();
    LayoutTimeScale();
    cancelLinkPick();
    repaintHorizontal();
}

void ViewController::move(MoveCommand command)
{
    m_memChartComment->hide();
    cancelLinkPick();
    if (!m_view.move(command, today())) {
        prompts().warning(kScrollLimitMessage);
        return;
    }
    mirrorStartDate();
    syncScrollBars();
    repaintHorizontal();
    UpdateRangeLabel();
}

void ViewController::scb2Scroll(int position)
{
    m_memChartComment->hide();
    cancelLinkPick();
    if (!m_view.scrollDaysTo(position)) {
        syncScrollBars();
        prompts().warning(kScrollLimitMessage);
        return;
    }
    mirrorStartDate();
    repaintHorizontal();
    UpdateRangeLabel();
}

void ViewController::scb1Scroll(int position)
{
    m_memChartComment->hide();
    const int change = m_view.itemScroll.setPosition(position);
    if (change != 0)
        scrollRows(change);
}

void ViewController::wheel(bool up)
{
    m_memChartComment->hide();
    const int change = m_view.itemScroll.wheel(up);
    if (change == 0)
        return;
    syncScrollBars();
    scrollRows(change);
}

void ViewController::FormResize()
{
    LayoutTimeScale();
    LayoutItems(0);
    cancelLinkPick();
    repaintAll();
}

void ViewController::spl1Moved()
{
    const int proposed = m_spl1->sizes().value(0);
    if (proposed == m_itemPanelWidth)
        return;
    FreezeRedraw freeze(&m_window);
    const int width = ApplySplitterWidth(m_window.schedule(), proposed);
    if (width != proposed)
        setItemPanelWidth(width);
    m_itemPanelWidth = width;
    m_window.setStatusText(1, ItemPanelWidthStatus(width));
    LayoutTimeScale();
    RebuildColumnGrid();
    cancelLinkPick();
    repaintAll();
    m_window.setModified(true);
}

void ViewController::grdItemColsMouseUp()
{
    QHeaderView *header = m_grdItemCols->horizontalHeader();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    const ColumnWidthsResult result = ApplyColumnWidths(m_window.schedule(), widths, m_itemPanelWidth);
    if (!result.changed) {
        // A release without a change, or a drag while no item shows sub-items: the grid returns to
        // the stored widths and nothing is marked.
        RebuildColumnGrid();
        return;
    }
    FreezeRedraw freeze(&m_window);
    m_window.setStatusText(1, ItemPanelWidthStatus(result.panelWidth));
    setItemPanelWidth(result.panelWidth);
    LayoutTimeScale();
    RebuildColumnGrid();
    m_memChartComment->hide();
    repaintAll();
    m_window.setModified(true);
}

void ViewController::pbxDateMouseMove(int x)
{
    m_pbxChart->unsetCursor();
    const QString text = DateHeaderHoverText(x - axisOffset(m_pbxDate), m_view, m_window.calendar(),
                                             m_window.settings().DateFit);
    m_window.setStatusText(1, text);
    if (m_pbxDate->toolTip() != text) {
        QToolTip::hideText();
        m_pbxDate->setToolTip(text);
    }
}

void ViewController::pbxChartMouseMove(QPoint point)
{
    if (!m_window.chartInfoEnabled())
        return;
    const TChart *chart = m_scene.chartAt(point);
    const QString text = chart ? PlainTextToolTip(chart->hintText) : QString();
    if (!chart)
        QToolTip::hideText();
    if (m_pbxChart->toolTip() != text) {
        QToolTip::hideText();
        m_pbxChart->setToolTip(text);
    }
}

void ViewController::pbxGraphMouseMove(int x)
{
    m_pbxChart->unsetCursor();
    const std::optional<QString> text = LoadToolTipText(m_loads, x - axisOffset(m_pbxGraph));
    if (text && m_pbxGraph->toolTip() != *text) {
        QToolTip::hideText();
        m_pbxGraph->setToolTip(*text);
    }
}

void ViewController::btnFukaOptionClick()
{
    Schedule &schedule = m_window.schedule();
    if (!RunFukaOptionCommand(&m_window, schedule))
        return;
    m_window.setModified(true);
    m_lblFukaGroupName->setText(schedule.fukagroupname.isEmpty() ? kAllGroups : schedule.fukagroupname);
    m_pbxGraph->update();
}

// Events ------------------------------------------------------------------------------------------

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != &m_window)
            break;
        // Every notch over the window scrolls the item list; the event goes no further.
        m_wheelRemainder += static_cast<QWheelEvent *>(event)->angleDelta().y();
        while (m_wheelRemainder >= kWheelNotch) {
            m_wheelRemainder -= kWheelNotch;
            wheel(true);
        }
        while (m_wheelRemainder <= -kWheelNotch) {
            m_wheelRemainder += kWheelNotch;
            wheel(false);
        }
        event->accept();
        return true;
    }
    case QEvent::Resize:
        if (watched == m_pbxChart)
            FormResize();
        else if (watched == m_pbxGraph)
            scheduleGraphAlign();
        break;
    case QEvent::Move:
    case QEvent::Show:
        if (watched == m_pbxGraph)
            scheduleGraphAlign();
        break;
    case QEvent::MouseMove: {
        const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == m_pbxDate)
            pbxDateMouseMove(point.x());
        else if (watched == m_pbxChart)
            pbxChartMouseMove(point);
        else if (watched == m_pbxGraph)
            pbxGraphMouseMove(point.x());
        else if (watched == m_spl1->handle(1) &&
                 (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            m_window.setStatusText(1, ItemPanelWidthStatus(m_spl1->handle(1)->x() + point.x()));
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_grdItemCols->horizontalHeader()->viewport())
            grdItemColsMouseUp();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_grdItemCols->horizontalHeader()->viewport()) {
            QAction *command = m_window.action(QStringLiteral("actItemColSet"));
            if (command && command->isEnabled())
                command->trigger();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

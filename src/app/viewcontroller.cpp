#include "app/viewcontroller.h"

#include "edit/editorstate.h"
#include "app/shellwidgets.h"
#include "platform/ui/freezeredraw.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"
#include "view/chartaddhint.h"
#include "view/dateheader.h"
#include "view/hinttext.h"
#include "view/itemlayout.h"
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

// One notch of a wheel.
constexpr int kWheelNotch = 120;

} // namespace

// Turns every notch of the mouse wheel over the main window into a scroll of the item list. It
// sees the wheel events of the whole program and takes only those of the window's own widgets.
class ViewController::WheelFilter : public QObject
{
public:
    WheelFilter(ViewController &view, QWidget *window) : m_view(view), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        // Every notch over the window scrolls the item list; the event goes no further.
        m_remainder += static_cast<QWheelEvent *>(event)->angleDelta().y();
        while (m_remainder >= kWheelNotch) {
            m_remainder -= kWheelNotch;
            m_view.wheel(true);
        }
        while (m_remainder <= -kWheelNotch) {
            m_remainder += kWheelNotch;
            m_view.wheel(false);
        }
        event->accept();
        return true;
    }

private:
    ViewController &m_view;
    QWidget *m_window;
    int m_remainder = 0;
};

std::span<const CommandBinding<ViewController>> ViewController::bindings()
{
    static constexpr CommandBinding<ViewController> table[] = {
        {"actDayMoveLeft", &ViewController::actDayMoveLeftExecute},
        {"actWeekMoveLeft", &ViewController::actWeekMoveLeftExecute},
        {"actMonthMoveLeft", &ViewController::actMonthMoveLeftExecute},
        {"actYearMoveLeft", &ViewController::actYearMoveLeftExecute},
        {"actInitDateMove", &ViewController::actInitDateMoveExecute},
        {"actDayMoveRight", &ViewController::actDayMoveRightExecute},
        {"actWeekMoveRight", &ViewController::actWeekMoveRightExecute},
        {"actMonthMoveRight", &ViewController::actMonthMoveRightExecute},
        {"actYearMoveRight", &ViewController::actYearMoveRightExecute},
        {"actTodayMove", &ViewController::actTodayMoveExecute},
    };
    return table;
}

ViewController::ViewController(EditorState &state, const ViewWidgets &widgets, const CommandLookup &commands,
                               QObject *parent)
    : QObject(parent), m_state(state), m_widgets(widgets), m_commands(commands),
      m_scene(state.schedule, state.calendar, state.settings, m_view, m_chartIndex),
      m_pbxDate(widgets.pbxDate), m_pbxItem(widgets.pbxItem), m_pbxChart(widgets.pbxChart),
      m_pbxGraph(widgets.pbxGraph), m_pnlDate(widgets.pnlDate), m_pnlDateLeft(widgets.pnlDateLeft),
      m_pnlItemBase(widgets.pnlItemBase), m_pnlGraphSide(widgets.pnlGraphSide),
      m_pbxLinkLine(widgets.pbxLinkLine), m_lblItemSuu(widgets.lblItemSuu),
      m_memChartComment(widgets.memChartComment), m_grdItemCols(widgets.grdItemCols),
      m_lblDateHanni(widgets.lblDateHanni), m_lblFukaGroupName(widgets.lblFukaGroupName),
      m_btnFukaOption(widgets.btnFukaOption), m_spl1(widgets.spl1), m_scb1(widgets.scb1),
      m_scb2(widgets.scb2)
{
    setObjectName(QStringLiteral("viewController"));
    installPaintHandlers();
    connectHandlers();
    BindCommands(commands, bindings(), this);
    if (QAction *criticalPath = BoundAction(commands, QStringLiteral("actCriticalPath"))) {
        criticalPath->setChecked(state.settings.CriticalPathVisible);
        connect(criticalPath, &QAction::toggled, this, [this](bool shown) {
            m_state.settings.CriticalPathVisible = shown;
            chartsChanged();
            repaintAll();
        });
    }
    // The caches beside the records follow every edit, undo and redo, item by item.
    connect(&state.edits, &DocumentEdits::aboutToChange, this,
            [this](EditKind kind, const ItemSpans &items) {
                m_scene.itemsAboutToChange(items, ReordersItemsOnly(kind));
            });
    connect(&state.edits, &DocumentEdits::scheduleChanged, this, [this](const ScheduleChange &change) {
        m_scene.itemsChanged(change.items, change.itemCountChanged, ReordersItemsOnly(change.kind),
                             change.relinkedCharts);
    });
    // The empty schedule of the constructor is shown as well as it can be until the first
    // document arrives.
    resetGeometry();
}

ViewController::~ViewController()
{
    // The wheel filter sits on the application, which outlives the window.
    delete m_wheelFilter;
}

void ViewController::setStatusText(int panel, const QString &text)
{
    if (QLabel *label = m_widgets.statusPanels.at(panel))
        label->setText(text);
}

void ViewController::setChartInfo(bool enabled)
{
    if (m_chartInfo == enabled)
        return;
    m_chartInfo = enabled;
    if (!enabled)
        m_pbxChart->setToolTip(QString());
    emit chartInfoChanged(enabled);
}

void ViewController::installPaintHandlers()
{
    // The item panel and the chart area paint every pixel of what they are asked for, so a
    // vertical scroll can move the rest and repaint only the strip that came into view.
    m_pbxItem->setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_pbxChart->setAttribute(Qt::WA_OpaquePaintEvent, true);

    PaintBoxHandlers date;
    date.paint = [this](QPainter &painter, const QRect &exposed) {
        painter.fillRect(exposed, m_pbxDate->palette().window());
        const int dx = axisOffset(m_pbxDate);
        painter.translate(dx, 0);
        // Nothing of the header is drawn left of the chart area's first column.
        const QRect onAxis = exposed.translated(-dx, 0).intersected(
            QRect(0, 0, m_pbxDate->width(), m_pbxDate->height()));
        painter.setClipRect(onAxis);
        m_scene.paintDateHeader(painter, onAxis, today());
    };
    date.mouseMove = [this](QMouseEvent *event) { pbxDateMouseMove(event->position().toPoint().x()); };
    m_pbxDate->setHandlers(std::move(date));
    m_pbxItem->setPaintHandler([this](QPainter &painter, const QRect &exposed) {
        const QColor panelColor = m_pbxItem->palette().color(QPalette::Window);
        // Cells end where the stored columns end; the rest of the panel keeps its own colour.
        painter.fillRect(exposed, panelColor);
        const OwnedList<TItem> &items = m_state.schedule.itemlist;
        const TItem *current = m_state.currentItem >= 0 && m_state.currentItem < int(items.size())
                                   ? items[m_state.currentItem].get()
                                   : nullptr;
        m_scene.paintItemPanel(painter, exposed, m_pbxItem->width(), m_pbxItem->height(), panelColor, current);
    });
    PaintBoxHandlers chart;
    chart.paint = [this](QPainter &painter, const QRect &exposed) {
        const ChartEditState &edit = m_state.chartEdit;
        ChartSelection selection;
        selection.current = edit.current;
        for (const TChart *chart : edit.selection)
            selection.selected.append(chart);
        selection.currentEvent = edit.currentEvent;
        selection.eventItem = edit.currentEvent ? edit.currentEvent->item : nullptr;
        m_scene.paintChartArea(painter, exposed, today(), selection, edit.currentMemo);
        if (HasNoCharts(m_state.schedule))
            PaintChartAddHint(painter, m_pbxChart->rect(), m_pbxChart->font(), m_state.schedule.itemlist.empty());
    };
    chart.resized = [this] { FormResize(); };
    chart.entered = [this] { setStatusText(2, kChartAreaHelp); };
    chart.left = [this] { setStatusText(2, QString()); };
    m_pbxChart->setHandlers(std::move(chart));

    PaintBoxHandlers graph;
    graph.paint = [this](QPainter &painter, const QRect &exposed) {
        painter.fillRect(exposed, m_pbxGraph->palette().window());
        const int dx = axisOffset(m_pbxGraph);
        painter.translate(dx, 0);
        m_loads = m_scene.paintLoadGraph(painter, exposed.translated(-dx, 0), m_pbxGraph->height());
    };
    graph.mouseMove = [this](QMouseEvent *event) { pbxGraphMouseMove(event->position().toPoint().x()); };
    graph.resized = [this] { scheduleGraphAlign(); };
    graph.movedOrShown = [this] { scheduleGraphAlign(); };
    m_pbxGraph->setHandlers(std::move(graph));
}

void ViewController::connectHandlers()
{
    for (int i = 0; i < kTimeScalePresets; ++i)
        connect(m_widgets.timeScaleButtons[i], &TimeScaleButton::clicked, this,
                [this, i](int) { lblTimeScaleClick(i); });

    // Both bars follow a dragged thumb only when it is released, and arrow and page clicks at once.
    m_scb1->setTracking(false);
    m_scb2->setTracking(false);
    m_scb2->setSingleStep(1);
    connect(m_scb1, &QScrollBar::valueChanged, this, &ViewController::scb1Scroll);
    connect(m_scb2, &QScrollBar::valueChanged, this, &ViewController::scb2Scroll);
    // While a thumb is dragged, a tool-tip tells where the release will take the view.
    connect(m_scb1, &QScrollBar::sliderMoved, this, &ViewController::scb1Dragged);
    connect(m_scb2, &QScrollBar::sliderMoved, this, &ViewController::scb2Dragged);

    // The splitter is applied when it is released; while it is dragged the status bar tells the
    // width it would give.
    m_spl1->setOpaqueResize(false);
    connect(m_spl1, &QSplitter::splitterMoved, this, [this] { spl1Moved(); });
    m_splitterHandle = m_spl1->handle(1);
    if (m_splitterHandle)
        m_splitterHandle->installEventFilter(this);

    // The title grid shows its titles as one row of header sections whose borders can be dragged.
    m_grdItemCols->setRowCount(0);
    QHeaderView *header = m_grdItemCols->horizontalHeader();
    header->show();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    m_titleHeader = header->viewport();
    m_titleHeader->installEventFilter(this);
    m_grdItemCols->setFixedHeight(header->sizeHint().height() + 2 * m_grdItemCols->frameWidth());

    m_btnFukaOption->setEnabled(true);
    connect(m_btnFukaOption, &QPushButton::clicked, this, &ViewController::btnFukaOptionClick);

    for (PaintBox *box : {m_pbxDate, m_pbxChart, m_pbxGraph})
        box->setMouseTracking(true);
    // The wheel scrolls the item list wherever it turns over the window.
    m_wheelFilter = new WheelFilter(*this, m_widgets.window);
    qApp->installEventFilter(m_wheelFilter);
}

double ViewController::today() const
{
    return DateTime::fromDate(Clock::today());
}

// Document and geometry --------------------------------------------------------------------------

void ViewController::resetGeometry()
{
    Schedule &schedule = m_state.schedule;
    const TimeScaleSelection selection = SelectTimeScale(schedule.calendarindex, schedule.customTimeScale);
    schedule.calendarindex = selection.index;
    m_view.timeScale = selection.timeScale;
    m_view.resetDays(schedule.startdate);
    m_view.itemScroll = ItemScroll{};
    colourTimeScaleButtons(selection.index);
    setItemPanelWidth(schedule.itempanel);
    m_scene.rebuildCaches();
    LayoutTimeScale();
    LayoutItems(0);
    RebuildColumnGrid();
    syncScrollBars();
}

void ViewController::scheduleReshaped()
{
    FreezeRedraw freeze(m_widgets.window);
    setItemPanelWidth(m_state.schedule.itempanel);
    m_scene.rebuildCaches();
    LayoutTimeScale();
    LayoutItems(0);
    RebuildColumnGrid();
    syncScrollBars();
    repaintAll();
}

void ViewController::headerSwapped(bool hoursChanged)
{
    if (!hoursChanged) {
        scheduleReshaped();
        return;
    }
    const int position = m_scb1->value();
    documentReset();
    m_scb1->setValue(position);
}

void ViewController::documentReset()
{
    FreezeRedraw freeze(m_widgets.window);
    const Settings &settings = m_state.settings;
    m_pnlDate->setFixedHeight(DateHeaderPainter::panelHeight(
        m_pbxDate, m_widgets.timeScaleButtons[0]->sizeHint().height(), settings.ShowWeekNo));
    applyLoadGraphScale();
    m_lblFukaGroupName->setText(
        m_state.schedule.fukagroupname.isEmpty() ? kAllGroups : m_state.schedule.fukagroupname);
    for (const CommandBinding<ViewController> &binding : bindings())
        BoundAction(m_commands, QLatin1String(binding.name))->setEnabled(true);
    cancelLinkPick();
    resetGeometry();
    repaintAll();
}

void ViewController::chartsChanged()
{
    // The caches already follow the edit (see the constructor); only the pictures are stale.
    m_pbxChart->update();
    m_pbxGraph->update();
}

void ViewController::calendarChanged()
{
    // Working days move every chart's load.
    m_scene.rebuildCaches();
    chartsChanged();
    m_pbxDate->update();
}

void ViewController::applyLoadGraphScale()
{
    const Settings &settings = m_state.settings;
    const LoadGraphScale scale = LoadGraphScaleOf(settings.FukaGraphMax, settings.FukaGraphHeight);
    m_pnlGraphSide->applyScale(scale.maxLabel, scale.midLabel, scale.panelHeight, scale.midLabelTop,
                               scale.buttonTop, scale.groupLabelTop);
    m_pbxGraph->setMinimumHeight(0);
    m_pbxGraph->setFixedHeight(scale.panelHeight);
}

void ViewController::LayoutTimeScale()
{
    m_view.panelHeight = m_pbxChart->height();
    m_view.scaleToWidth(m_pbxChart->width(), m_state.calendar);
    realign();
    UpdateRangeLabel();
}

void ViewController::LayoutItems(int first)
{
    m_view.panelHeight = m_pbxChart->height();
    m_scene.stackRows(first);
    syncScrollBars();
}

void ViewController::showItems(const ItemSpans &items, bool reordered)
{
    m_view.panelHeight = m_pbxChart->height();
    m_scene.stackRows(items, reordered);
    syncScrollBars();
    m_pbxItem->update();
    m_pbxChart->update();
    m_pbxGraph->update();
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
        TimeScaleButton *button = m_widgets.timeScaleButtons[i];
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
    m_state.schedule.startdate = m_view.startdate;
}

void ViewController::RebuildColumnGrid()
{
    const ColumnGridLayout grid = ::ColumnGridOf(m_state.schedule, m_pnlItemBase->width());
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
    FreezeRedraw freeze(m_widgets.window);
    Schedule &schedule = m_state.schedule;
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
    closeInPlaceEditor();
    cancelLinkPick();
    if (!m_view.move(command, today())) {
        prompts().warning(kScrollLimitMessage);
        return;
    }
    showNewDays();
}

bool ViewController::scrollOneDay(bool later)
{
    if (!m_view.move(later ? MoveCommand::DayRight : MoveCommand::DayLeft, today()))
        return false;
    showNewDays();
    return true;
}

void ViewController::showNewDays()
{
    mirrorStartDate();
    syncScrollBars();
    repaintHorizontal();
    UpdateRangeLabel();
}

bool ViewController::bringIntoView(const TChart &chart)
{
    if (!m_view.showsAnyOf(chart.startdate, chart.enddate)) {
        cancelLinkPick();
        if (!m_view.showDay(chart.startdate)) {
            prompts().warning(kScrollLimitMessage);
            return false;
        }
        showNewDays();
    }
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    if (chart.itemIndex < 0 || chart.itemIndex >= int(items.size()))
        return true;
    const TItem &item = *items[chart.itemIndex];
    int position = m_view.itemScroll.position;
    if (item.top + item.height > position + m_view.panelHeight)
        position = item.top + item.height - m_view.panelHeight;
    if (item.top < position)
        position = item.top;
    m_scb1->setValue(std::clamp(position, 0, m_view.itemScroll.maximum));
    return true;
}

void ViewController::scb2Scroll(int position)
{
    closeInPlaceEditor();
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

void ViewController::scb2Dragged(int position)
{
    const double first = m_view.initialViewDate + (position - m_view.dayScroll.initialScrollPos);
    QString text;
    if (first >= kFirstViewDay && first <= kLastViewDay)
        text = DateTime::toDate(first).toString(QStringLiteral("yyyy/MM/dd"));
    QToolTip::showText(QCursor::pos(), text, m_scb2);
}

void ViewController::scb1Dragged(int position)
{
    // The item at the top of the panel once the list has moved to `position`.
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    const int index = FirstItemBelow(items, position);
    QString text;
    if (index < int(items.size()))
        text = QStringLiteral("項目：%1/%2 %3").arg(index + 1).arg(items.size()).arg(items[index]->text);
    text = PlainTextToolTip(text);
    QToolTip::showText(QCursor::pos(), text, m_scb1);
}

void ViewController::scb1Scroll(int position)
{
    closeInPlaceEditor();
    const int change = m_view.itemScroll.setPosition(position);
    if (change != 0)
        scrollRows(change);
}

void ViewController::wheel(bool up)
{
    closeInPlaceEditor();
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
    FreezeRedraw freeze(m_widgets.window);
    const int width = ApplySplitterWidth(m_state.schedule, proposed);
    if (width != proposed)
        setItemPanelWidth(width);
    m_itemPanelWidth = width;
    setStatusText(1, ItemPanelWidthStatus(width));
    LayoutTimeScale();
    RebuildColumnGrid();
    cancelLinkPick();
    repaintAll();
    m_state.edits.changeWithoutStep();
}

void ViewController::grdItemColsMouseUp()
{
    QHeaderView *header = m_grdItemCols->horizontalHeader();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    ColumnWidthsResult result;
    m_state.edits.edit(EditKind::ColumnEdit, EditScope::run(0, int(m_state.schedule.itemlist.size())), [&] {
        result = ApplyColumnWidths(m_state.schedule, widths, m_itemPanelWidth);
        return result.changed;
    });
    if (!result.changed) {
        // A release without a change, or a drag while no item shows sub-items: the grid returns to
        // the stored widths and nothing is marked.
        RebuildColumnGrid();
        return;
    }
    FreezeRedraw freeze(m_widgets.window);
    setStatusText(1, ItemPanelWidthStatus(result.panelWidth));
    setItemPanelWidth(result.panelWidth);
    LayoutTimeScale();
    RebuildColumnGrid();
    closeInPlaceEditor();
    repaintAll();
}

void ViewController::pbxDateMouseMove(int x)
{
    m_pbxChart->unsetCursor();
    const QString text = DateHeaderHoverText(x - axisOffset(m_pbxDate), m_view, m_state.calendar,
                                             m_state.settings.DateFit);
    setStatusText(1, text);
    if (m_pbxDate->toolTip() != text) {
        QToolTip::hideText();
        m_pbxDate->setToolTip(text);
    }
}

void ViewController::closeInPlaceEditor()
{
    // What was typed is kept: the editor is committed before the view moves away from it.
    if (m_memChartComment->isVisible())
        emit inPlaceEditorClosing();
    m_memChartComment->hide();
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
    Schedule &schedule = m_state.schedule;
    if (!m_state.edits.edit(EditKind::LoadCondition, EditScope::none(),
                            [&] { return RunFukaOptionCommand(m_widgets.window, schedule); }))
        return;
    m_lblFukaGroupName->setText(schedule.fukagroupname.isEmpty() ? kAllGroups : schedule.fukagroupname);
    m_pbxGraph->update();
}

// Events ------------------------------------------------------------------------------------------

bool ViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Both are compared by address only: the event may come while the window is destroyed.
    QWidget *splitterHandle = m_splitterHandle;
    QWidget *titleHeader = m_titleHeader;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == splitterHandle && (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
            setStatusText(1, ItemPanelWidthStatus(splitterHandle->x() + point.x()));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == titleHeader)
            grdItemColsMouseUp();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == titleHeader) {
            QAction *command = BoundAction(m_commands, QStringLiteral("actItemColSet"));
            if (command && command->isEnabled())
                command->trigger();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

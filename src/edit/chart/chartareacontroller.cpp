/*
 * Turns mouse and keyboard input on the chart area into chart edits: selection by click,
 * Ctrl-click and rubber band, horizontal moves and stretches, height changes, Shift-drops onto
 * another line or third, link picks, group painting, chart creation and in-place text editing. A
 * press decides from what lies under the pointer which mouseState the shared ChartEditState takes;
 * moves only draw feedback widgets (the select frame, the selection box, the strip, the move
 * popup, the link line), and the release applies the change. Every change to the schedule runs
 * through m_state.edits with a scope of the touched items and then goes to chartsEdited, which
 * lays the charts out again and tells the view. Memo handlers, when set, see presses, moves and
 * releases first.
 */
#include "edit/chart/chartareacontroller.h"

#include "edit/editorstate.h"
#include "platform/ui/paintbox.h"
#include "view/viewgeometry.h"
#include "model/calendar.h"
#include "model/chartlinks.h"
#include "model/datetime.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/prompts.h"
#include "view/chartaddhint.h"
#include "view/charthittest.h"
#include "view/chartlayout.h"
#include "view/hinttext.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>
#include <new>

// The cursor pictures live in a resource of the static library; it is registered once here.
static void initCursorResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it lives in this free function at
    // global scope.
    Q_INIT_RESOURCE(cursors);
}

namespace {

const QString kHeightRatioMessage = QStringLiteral(
    "チャートの縦幅を手動で変更する場合は、オプション設定の【チャート】タブの中の【チャートの縦幅を自動調整する】"
    "のチェックを先にはずして下さい。");
// The in-place editor marks texts that differ among the selected charts with this colour.
const QColor kDifferingTextsColor(0xE3, 0xE3, 0xE3);

// The day of week as the design writes it: "(日)".
QString weekday(const QDate &date)
{
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, so Monday comes first here; Sunday
    // (7) takes index 6.
    static const char16_t *const kNames[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    return QString::fromUtf16(kNames[date.dayOfWeek() - 1]);
}

// The three cursors of the chart area, drawn from the pictures in the resources.
QCursor resourceCursor(const QString &name, QPoint hotSpot, Qt::CursorShape fallback)
{
    // When the picture cannot be loaded, the standard cursor shape passed in is used instead.
    const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(name));
    return picture.isNull() ? QCursor(fallback) : QCursor(picture, hotSpot.x(), hotSpot.y());
}

} // namespace

std::span<const CommandBinding<ChartAreaController>> ChartAreaController::bindings()
{
    static constexpr CommandBinding<ChartAreaController> table[] = {
        {"actChartAdd", &ChartAreaController::actChartAddExecute},
    };
    return table;
}

QCursor ChartAreaController::putChartCursor()
{
    return resourceCursor(QStringLiteral("PutChart"), QPoint(2, 2), Qt::CrossCursor);
}

QCursor ChartAreaController::moveChartCursor()
{
    return resourceCursor(QStringLiteral("MoveChart"), QPoint(11, 11), Qt::SizeAllCursor);
}

QCursor ChartAreaController::setGroupCursor()
{
    return resourceCursor(QStringLiteral("SetGroup"), QPoint(2, 2), Qt::PointingHandCursor);
}

ChartAreaController::ChartAreaController(EditorState &state, const ChartViewAccess &view, const ChartAreaWidgets &widgets,
                                         const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_widgets(widgets), m_commands(commands)
{
    setObjectName(QStringLiteral("chartAreaController"));
    initCursorResources();
    PaintBoxMouseHandlers mouse;
    // Press and double-click share one handler; the flag tells them apart.
    mouse.press = [this](QMouseEvent *event) { pbxChartMouseDown(event, false); };
    mouse.doubleClick = [this](QMouseEvent *event) { pbxChartMouseDown(event, true); };
    mouse.move = [this](QMouseEvent *event) { pbxChartMouseMove(event); };
    mouse.release = [this](QMouseEvent *event) { pbxChartMouseUp(event); };
    m_widgets.pbxChart->setMouseHandlers(std::move(mouse));
    // The link pick's line: from the chart's right end to the pointer, dotted, whichever way the
    // pointer lies from the start.
    m_widgets.pbxLinkLine->setPaintHandler([this](QPainter &painter, const QRect &) {
        // The line's ends are kept in chart area coordinates; subtracting the overlay's position
        // draws them in the overlay's own coordinates.
        const QPoint origin = m_widgets.pbxLinkLine->pos();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(m_linkLine.p1() - origin, m_linkLine.p2() - origin);
    });
    // Tracking delivers moves with no button held, which hover needs for the status text, the
    // tool-tip and the cursor.
    m_widgets.pbxChart->setMouseTracking(true);
    m_edgeTimer = new QTimer(this);
    // While a drag is held at the left or right edge, each tick of this timer moves the time line
    // on by one step through scrollAtEdge.
    m_edgeTimer->setInterval(120);
    connect(m_edgeTimer, &QTimer::timeout, this, &ChartAreaController::scrollAtEdge);
    // The filter sees Tab and the loss of focus, both of which end the in-place editing.
    m_widgets.memChartComment->installEventFilter(this);
    // Tab must reach the editor as a key press, or the filter could not catch it and focus would
    // move instead.
    m_widgets.memChartComment->setTabChangesFocus(false);
    // Every command that reads or writes the document has the text written first.
    m_state.edits.addOpenEditor(this, [this] { memChartCommentExit(); });
    // The feedback frames lie over the chart area; letting mouse events through keeps presses,
    // moves and releases going to pbxChart.
    for (QFrame *frame : {m_widgets.shpChartSelect, m_widgets.shpSelectBox, m_widgets.pnlChartSelect})
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_widgets.pnlChartMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette blue = m_widgets.shpChartSelect->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_widgets.shpChartSelect->setPalette(blue);
    m_widgets.shpSelectBox->setFrameShadow(QFrame::Plain);
    m_widgets.pnlChartSelect->setAutoFillBackground(true);
    QPalette strip = m_widgets.pnlChartSelect->palette();
    strip.setColor(QPalette::Window, Qt::red);
    m_widgets.pnlChartSelect->setPalette(strip);
    BindCommands(commands, bindings(), this);
    BoundAction(commands, QStringLiteral("actChartAdd"))->setEnabled(true);
}

int ChartAreaController::scrollY() const
{
    // Chart rectangles are kept in content coordinates; a pointer y plus this offset gives the
    // content y, and a rectangle's y minus it gives the view y.
    return (*m_view.geometry).itemScroll.position;
}

void ChartAreaController::setStatusText(int panel, const QString &text)
{
    // A panel without a label is skipped.
    if (QLabel *label = m_widgets.statusPanels.at(panel))
        label->setText(text);
}

void ChartAreaController::setChartCopyEnabled(bool enabled)
{
    for (const char *name : {"actChartCopy", "actChartCut"})
        if (QAction *action = BoundAction(m_commands, QLatin1String(name)))
            action->setEnabled(enabled);
}

TItem *ChartAreaController::itemOf(const TChart &chart) const
{
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    // An index outside the item list yields null, and callers skip such a chart.
    if (chart.itemIndex >= 0 && chart.itemIndex < int(items.size()))
        return items[chart.itemIndex].get();
    return nullptr;
}

QString ChartAreaController::formatDate(double date, const QString &format) const
{
    // The weekday is the Japanese one, whatever the locale says.
    const QDateTime moment = DateTime::toDateTime(date);
    QString pattern = format;
    // ddd becomes a quoted placeholder character, so toString copies it through instead of writing
    // the locale's day name; the placeholder is then swapped for the Japanese weekday. For example
    // "yy/MM/dd(ddd)" is formatted as "yy/MM/dd('\x01')".
    pattern.replace(QStringLiteral("ddd"), QStringLiteral("'") + QChar(0x0001) + QStringLiteral("'"));
    return moment.toString(pattern).replace(QChar(0x0001), weekday(moment.date()));
}

Qt::CursorShape ChartAreaController::cursorShape() const
{
    return m_widgets.pbxChart->cursor().shape();
}

// Selection -----------------------------------------------------------------------------------

void ChartAreaController::deselectChart()
{
    ChartEditState &edit = m_state.chartEdit;
    // Without a current chart there is nothing to drop.
    if (!edit.current)
        return;
    // Pending text is written first, because memChartCommentExit writes into edit.current, which
    // is cleared below.
    if (m_widgets.memChartComment->isVisible())
        memChartCommentExit();
    edit.current = nullptr;
    setChartCopyEnabled(false);
    m_widgets.pbxChart->update();
}

void ChartAreaController::clearSelection()
{
    if (m_state.chartEdit.selection.isEmpty())
        return;
    m_state.chartEdit.selection.clear();
    m_widgets.pbxChart->update();
}

void ChartAreaController::deselectAll()
{
    deselectChart();
    m_state.chartEdit.mouseState = ChartMouseState::Idle;
    m_widgets.pbxLinkLine->hide();
    clearSelection();
}

void ChartAreaController::documentReset()
{
    m_widgets.memChartComment->hide();
    for (QWidget *feedback : {static_cast<QWidget *>(m_widgets.shpChartSelect),
                              static_cast<QWidget *>(m_widgets.shpSelectBox),
                              static_cast<QWidget *>(m_widgets.pnlChartSelect),
                              static_cast<QWidget *>(m_widgets.pnlChartMove)})
        feedback->hide();
    // The click mode outlives the reset, so for instance an Add mode chosen before a new schedule
    // opens stays in force.
    const ChartClickMode mode = m_state.chartEdit.clickMode;
    m_state.chartEdit.reset();
    m_state.chartEdit.clickMode = mode;
    setChartCopyEnabled(false);
}

// Press ---------------------------------------------------------------------------------------

void ChartAreaController::pbxChartMouseDown(QMouseEvent *event, bool doubleClick)
{
    // Memo labels lie over the charts.
    if (m_memoMouse.press && m_memoMouse.press(event, doubleClick))
        return;
    // This handler runs in four steps: let go of the old chart, event and memo; find the row; make
    // its item current; then act on a chart or on the empty row.
    ChartEditState &edit = m_state.chartEdit;
    const QPoint point = event->position().toPoint();
    // 1. The previous chart, the current event and memo are let go.
    TChart *previous = edit.current;
    deselectChart();
    if (edit.currentEvent) {
        edit.currentEvent = nullptr;
        m_widgets.pbxChart->update();
    }
    edit.currentMemo = nullptr;
    edit.eventHitAtPress = false;

    // 2. No row below the last item.
    const ItemRow row = RowAt(m_state.schedule.itemlist, point.y() + scrollY());
    // Below the last item everything is deselected; a right-click still gets the menu with an
    // empty context.
    if (row.item < 0 || row.line < 0) {
        deselectAll();
        if (event->button() == Qt::RightButton)
            popupMenu(ChartMenuContext{}, point);
        return;
    }
    // 3. The row's item becomes the current item.
    m_widgets.pbxChart->setFocus();
    m_state.currentItem = row.item;
    emit itemSelected(row.item);
    edit.pressPoint = point;

    const TItem &item = *m_state.schedule.itemlist[row.item];
    TChart *hit = ChartAt(item, row.line, point.y() + scrollY(), point.x(), m_state.settings.ChartInvisibility);
    if (hit) {
        pressOnChart(event, *hit, doubleClick, previous);
        emit selectionShown();
    } else {
        pressOnEmptyRow(event, row.item, row.line, doubleClick);
    }
}

void ChartAreaController::pressOnChart(QMouseEvent *event, TChart &chart, bool doubleClick, TChart *previous)
{
    ChartEditState &edit = m_state.chartEdit;
    edit.current = &chart;
    setStatusText(2, kChartAreaHelp);
    // A chart with endflg set is not offered for copy or cut.
    if (!chart.endflg)
        setChartCopyEnabled(true);
    m_widgets.pbxChart->update();

    // A link pick ends on the chart it lands on.
    if (edit.mouseState == ChartMouseState::LinkPick) {
        edit.mouseState = ChartMouseState::Idle;
        m_widgets.pbxLinkLine->hide();
        if (previous && m_state.edits.edit(EditKind::ChartLink, scopeOf({&chart, previous}),
                                           [&] { return LinkCharts(chart, *previous); }))
            chartsEdited({&chart, previous});
        return;
    }
    // A double-click opens the chart setting when that option is on and the action is enabled,
    // otherwise it starts the in-place editor unless henkouFukaFlg is set.
    if (doubleClick) {
        if (m_state.settings.ChartSettingDblClickOpen) {
            if (QAction *setting = BoundAction(m_commands, QStringLiteral("actChartSetting")); setting && setting->isEnabled())
                setting->trigger();
        } else if (!chart.henkouFukaFlg) {
            startInPlaceEdit(chart);
        }
        return;
    }
    // A chart with henkouFukaFlg set takes no left-button work: no drag, no selection change and
    // no group paint.
    if (event->button() == Qt::LeftButton && !chart.henkouFukaFlg) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (modifiers & Qt::ShiftModifier) {
            // Vertical move: the strip follows the pointer until the release drops the chart.
            clearSelection();
            // The strip is 2 pixels high and lies over the chart's top edge, in view coordinates.
            const int top = chart.rect.top - scrollY() - 2;
            m_widgets.pnlChartSelect->setGeometry(chart.rect.left, top, chart.rect.right - chart.rect.left, 2);
            m_widgets.pnlChartSelect->show();
            m_widgets.pnlChartSelect->raise();
            // m_frame's y holds the pointer's distance below the strip top, at least 3, so the
            // strip keeps that distance while it follows. A press at y 105 with the strip top at
            // 100 stores 5; the pointer at 150 then puts the strip at 145.
            m_frame = QRect(0, std::max(event->position().toPoint().y() - top, 3), 0, 0);
            return;
        }
        const bool ctrl = modifiers & Qt::ControlModifier;
        const bool alt = modifiers & Qt::AltModifier;
        // Ctrl without Alt toggles the chart in the selection; the first Ctrl-click seeds the
        // selection with the previous chart, so two charts end up selected.
        if (ctrl && !alt) {
            if (edit.selection.isEmpty() && previous)
                edit.selection.append(previous);
            if (edit.selection.contains(&chart)) {
                edit.selection.removeAll(&chart);
                deselectChart();
                // After the removal: two or more left, the last one becomes current; one left, it
                // becomes current alone and the selection list is emptied; none left, nothing is
                // current.
                if (edit.selection.size() >= 2) {
                    edit.current = edit.selection.last();
                    emit itemSelected(edit.current->itemIndex);
                } else if (edit.selection.size() == 1) {
                    edit.current = edit.selection.first();
                    emit itemSelected(edit.current->itemIndex);
                    edit.selection.clear();
                }
                m_widgets.pbxChart->update();
                return;
            }
            edit.selection.append(&chart);
        } else if (!edit.selection.contains(&chart)) {
            clearSelection();
        }
        // With group painting on, the press applies the group name and colour to the selection (or
        // to this chart alone) as one edit and starts no drag.
        if (edit.groupPaintOn()) {
            QList<TChart *> painted = edit.selection.size() >= 2 ? edit.selection : QList<TChart *>{&chart};
            m_state.edits.edit(painted.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit, scopeOf(painted), [&] {
                for (TChart *target : painted) {
                    target->group = edit.groupPaintName;
                    target->color = edit.groupPaintColor;
                }
                return true;
            });
            chartsEdited(painted);
            return;
        }
        // Otherwise the zone under the pointer decides the kind of drag.
        startDrag(chart, event->position().toPoint());
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (!edit.selection.contains(&chart))
            clearSelection();
        if (!chart.endflg)
            setChartCopyEnabled(true);
        else
            setChartCopyEnabled(false);
        ChartMenuContext context;
        context.target = ChartMenuContext::Target::Chart;
        context.completed = chart.endflg;
        context.locked = chart.henkouFukaFlg;
        context.hasLinks = !chart.linkidno.isEmpty();
        context.hasGroup = !chart.group.isEmpty();
        context.hasFiles = !chart.filename.isEmpty();
        context.severalSelected = edit.selection.size() >= 2;
        popupMenu(context, event->position().toPoint());
    }
}

void ChartAreaController::startDrag(TChart &chart, QPoint point)
{
    ChartEditState &edit = m_state.chartEdit;
    const PixelRect &r = chart.rect;
    // The frame starts as the chart's rectangle in view coordinates.
    m_frame = QRect(r.left, r.top - scrollY(), r.right - r.left, r.bottom - r.top);
    m_widgets.shpChartSelect->setGeometry(m_frame);
    m_widgets.shpChartSelect->show();
    m_widgets.shpChartSelect->raise();
    m_widgets.pbxChart->setToolTip(QString());
    QToolTip::hideText();
    const ChartZone zone =
        ChartZoneAt(r, point.x(), point.y(), scrollY(), m_state.settings.ChartHeightNotMouse);
    switch (zone) {
    case ChartZone::StretchStart:
        edit.mouseState = ChartMouseState::StretchStart;
        break;
    case ChartZone::StretchEnd:
        edit.mouseState = ChartMouseState::StretchEnd;
        break;
    case ChartZone::Height:
        edit.mouseState = ChartMouseState::Height;
        break;
    case ChartZone::Move:
        edit.mouseState = ChartMouseState::Move;
        break;
    }
    // Height drags never show the move popup.
    if (edit.mouseState != ChartMouseState::Height && m_state.settings.ChartMovePopup)
        placeMovePopup(chart);
}

void ChartAreaController::placeMovePopup(const TChart &chart)
{
    QFrame *popup = m_widgets.pnlChartMove;
    // The popup takes its size from the dates it shows.
    updateMovePopup(chart.startposition, chart.endposition);
    popup->adjustSize();
    const int v = chart.rect.top - scrollY();
    const int barHeight = m_widgets.scb1->height();
    // A chart in the upper part of the view (above four fifths of the scroll bar's height) gets
    // the popup 40 pixels below its top, otherwise 60 above. With a bar 500 high the limit is 400:
    // top 100 gives 140, top 450 gives 390.
    const int top = v < barHeight - barHeight / 5 ? v + 40 : v - 60;
    const int width = m_widgets.pbxChart->width();
    int left = chart.rect.left + 40;
    // Horizontally the popup starts 40 pixels right of the chart; left of the view it moves to 5,
    // past the right edge it ends 5 pixels inside.
    if (left < 1)
        left = 5;
    else if (left + popup->width() > width)
        left = width - popup->width() - 5;
    popup->move(left, top);
    popup->show();
    popup->raise();
}

void ChartAreaController::pressOnEmptyRow(QMouseEvent *event, int itemIndex, int line, bool doubleClick)
{
    ChartEditState &edit = m_state.chartEdit;
    const QPoint point = event->position().toPoint();
    setStatusText(2, QString());
    setChartCopyEnabled(false);
    edit.mouseState = ChartMouseState::Idle;
    clearSelection();
    m_widgets.pbxLinkLine->hide();

    const TItem &item = *m_state.schedule.itemlist[itemIndex];
    TEvent *event0 = EventAt(item, line, point.y() + scrollY(), point.x(), (*m_view.geometry),
                             m_state.settings.EventNameHide, m_widgets.pbxChart);
    // An event hit becomes current, and eventHitAtPress keeps a rubber band started from here from
    // selecting charts on release.
    if (event0) {
        edit.currentEvent = event0;
        edit.eventHitAtPress = true;
        m_widgets.pbxChart->update();
        if (doubleClick) {
            emit eventDoubleClicked(point.x());
            return;
        }
        emit selectionShown();
    }
    if (event->button() == Qt::RightButton) {
        // The menu commands get the point in content coordinates.
        edit.contextPoint = QPoint(point.x(), point.y() + scrollY());
        ChartMenuContext context;
        context.target = ChartMenuContext::Target::EmptyRow;
        context.eventHit = event0 != nullptr;
        const QAction *paste = BoundAction(m_commands, QStringLiteral("actChartPaste"));
        context.pasteEnabled = paste && paste->isEnabled();
        context.memoCopied = m_state.clipboards.memo.copied;
        popupMenu(context, point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The left button acts by click mode: Select starts a rubber band of 1 by 1 pixel.
    switch (edit.clickMode) {
    case ChartClickMode::Select:
        m_frame = QRect(point, QSize(1, 1));
        m_widgets.shpSelectBox->setGeometry(m_frame);
        m_widgets.shpSelectBox->show();
        m_widgets.shpSelectBox->raise();
        m_widgets.pbxChart->setToolTip(QString());
        edit.mouseState = ChartMouseState::RubberBand;
        break;
    case ChartClickMode::Paste:
        // The clipboard's owner pastes and decides whether the mode stays.
        edit.groupPaintColor = -1;
        edit.groupPaintName.clear();
        emit pasteClicked(point.x(), point.y() + scrollY(), event->modifiers() & Qt::ShiftModifier);
        break;
    case ChartClickMode::Add:
    case ChartClickMode::Template: {
        const NewChartKind kind = edit.clickMode == ChartClickMode::Add ? NewChartKind::New : NewChartKind::Template;
        const ChartClickMode mode = edit.clickMode;
        edit.groupPaintColor = -1;
        edit.groupPaintName.clear();
        m_widgets.pbxChart->unsetCursor();
        createChartAt(point.x(), point.y() + scrollY(), kind);
        if (mode == ChartClickMode::Add && m_state.settings.ChartSettingOpen) {
            if (QAction *setting = BoundAction(m_commands, QStringLiteral("actChartSetting")); setting && setting->isEnabled())
                setting->trigger();
        }
        // Shift keeps adding.
        if (event->modifiers() & Qt::ShiftModifier) {
            m_widgets.pbxChart->setCursor(putChartCursor());
        } else {
            // Without Shift one chart is added and the click mode goes back to Select.
            edit.clickMode = ChartClickMode::Select;
        }
        break;
    }
    }
}

// h is a content y; the result is null when h lies below the last item or the creation fails.
TChart *ChartAreaController::createChartAt(int x, int h, NewChartKind kind, const NewChartSource &source)
{
    const ItemRow row = RowAt(m_state.schedule.itemlist, h);
    if (row.item < 0 || row.line < 0)
        return nullptr;
    ChartEditState &edit = m_state.chartEdit;
    edit.currentEvent = nullptr;
    m_state.currentItem = row.item;
    emit itemSelected(row.item);
    TItem &item = *m_state.schedule.itemlist[row.item];
    TChart *chart = nullptr;
    try {
        // The edit begins before the chart is made, so creation, template shaping and pushed
        // charts become one undo step; the paste kinds are recorded as ChartPaste, the others as
        // ChartEdit.
        m_state.edits.begin(kind == NewChartKind::Paste || kind == NewChartKind::PasteFixedDates ? EditKind::ChartPaste
                                                                                                   : EditKind::ChartEdit,
                            EditScope::item(row.item));
        chart = CreateChartAt(m_state.schedule, m_state.settings, row.item, row.line, x, h, kind, source,
                              (*m_view.geometry), m_state.calendar);
    } catch (const std::bad_alloc &failure) {
        // Out of memory: say so and keep the window and the document.
        m_state.edits.cancel();
        prompts().error(QStringLiteral("TfrmMain:") + QString::fromLatin1(failure.what()));
        return nullptr;
    }
    // The template shaper runs inside the open edit, so its changes undo together with the
    // creation.
    if (kind == NewChartKind::Template && m_templateShaper)
        m_templateShaper(*chart);
    edit.current = chart;
    if (m_state.settings.AutoMove)
        PushFollowingCharts(item, row.line, chart, m_state.settings.ChartInvisibility, m_state.calendar);
    m_state.edits.commit();
    setChartCopyEnabled(true);
    chartsEdited({chart});
    return chart;
}

// Move ----------------------------------------------------------------------------------------

void ChartAreaController::pbxChartMouseMove(QMouseEvent *event)
{
    // Memo labels get the move only while no chart drag is running.
    if (m_state.chartEdit.mouseState == ChartMouseState::Idle && m_memoMouse.move && m_memoMouse.move(event))
        return;
    ChartEditState &edit = m_state.chartEdit;
    QPoint point = event->position().toPoint();
    setStatusText(1, QString());
    // The strip of a Shift-drag follows the pointer.
    if (m_widgets.pnlChartSelect->isVisible()) {
        // The strip moves only vertically; its x stays at the chart's left.
        m_widgets.pnlChartSelect->move(m_widgets.pnlChartSelect->x(), point.y() - m_frame.y());
        return;
    }
    const TChart *chart = edit.current;
    switch (edit.mouseState) {
    case ChartMouseState::Move:
    case ChartMouseState::StretchStart:
    case ChartMouseState::StretchEnd:
    case ChartMouseState::Height: {
        if (!chart)
            return;
        followDrag(point);
        // At the left or right edge the time line moves on under the held chart.
        constexpr int kEdge = 8;
        const int width = m_widgets.pbxChart->width();
        // Within 8 pixels of an edge a horizontal drag scrolls: with a width of 800, x 792 or more
        // scrolls later, x below 8 earlier; height drags never scroll.
        m_edgeDirection = edit.mouseState == ChartMouseState::Height ? 0
                          : point.x() >= width - kEdge                ? 1
                          : point.x() < kEdge                         ? -1
                                                                      : 0;
        // The timer is started once rather than on each move, so it keeps its interval while the
        // pointer wiggles.
        if (m_edgeDirection == 0)
            m_edgeTimer->stop();
        else if (!m_edgeTimer->isActive())
            m_edgeTimer->start();
        return;
    }
    case ChartMouseState::RubberBand: {
        const int height = m_widgets.pbxChart->height();
        QScrollBar *bar = m_widgets.scb1;
        // Past the top or bottom the rows scroll by a tenth of the overshoot, at most 30: 55
        // pixels below gives 5. The frame's top moves the other way by the same amount so it stays
        // on the same content; when the scroll bar is at its end, step becomes 0 and the frame
        // stays.
        if (point.y() > height || point.y() < 0) {
            int step = std::min((point.y() > height ? point.y() - height : -point.y()) / 10, 30);
            const int target = bar->value() + (point.y() > height ? step : -step);
            const int held = std::clamp(target, bar->minimum(), bar->maximum());
            if (held != target)
                step = 0;
            bar->setValue(held);
            m_frame.moveTop(m_frame.y() + (point.y() > height ? -step : step));
            point.setY(point.y() > height ? height : 0);
        }
        point.setX(std::clamp(point.x(), 0, m_widgets.pbxChart->width()));
        m_frame.setWidth(point.x() - m_frame.x());
        m_frame.setHeight(point.y() - m_frame.y());
        // Dragging up or left gives a negative size, which normalized turns round.
        m_widgets.shpSelectBox->setGeometry(m_frame.normalized());
        setStatusText(1, QStringLiteral("X:%1 Y:%2").arg(point.x()).arg(point.y()));
        return;
    }
    case ChartMouseState::LinkPick: {
        point.setX(std::clamp(point.x(), 0, m_widgets.pbxChart->width()));
        m_linkLine.setP2(point);
        // The overlay spans the line; its pixels at the right and bottom edge included.
        m_widgets.pbxLinkLine->setGeometry(QRect(m_linkLine.p1(), m_linkLine.p2()).normalized().adjusted(0, 0, 1, 1));
        m_widgets.pbxLinkLine->update();
        setStatusText(1, QStringLiteral("X:%1 Y:%2").arg(point.x()).arg(point.y()));
        m_widgets.pbxChart->setCursor(setGroupCursor());
        return;
    }
    case ChartMouseState::Idle:
        hover(point);
        return;
    }
}

void ChartAreaController::followDrag(QPoint point)
{
    ChartEditState &edit = m_state.chartEdit;
    const TChart *chart = edit.current;
    if (!chart)
        return;
    // The point is kept so that scrollAtEdge can replay the drag after the time line moved.
    m_lastDragPoint = point;
    const TimeAxis &axis = (*m_view.geometry);
    const int ps = axis.PixelOf(chart->startposition);
    const int pe = axis.PixelOf(chart->endposition);
    m_frame = DragFrame(edit.mouseState, chart->rect, ps, pe, edit.pressPoint.x(), edit.pressPoint.y(), point.x(),
                        point.y(), m_widgets.pbxChart->width(), scrollY());
    m_widgets.shpChartSelect->setGeometry(m_frame);
    if (edit.mouseState == ChartMouseState::Height) {
        setStatusText(1, QStringLiteral("チャートの縦幅:%1").arg(m_frame.height()));
        return;
    }
    const bool dateFit = m_state.settings.DateFit;
    long double start = chart->startposition;
    long double end = chart->endposition;
    // The start changes for Move and StretchStart: Move shifts the chart's start pixel by the
    // pointer's travel, StretchStart uses the frame's left. With the start at 200, a press at 210
    // and the pointer at 250, Move snaps pixel 240.
    if (edit.mouseState != ChartMouseState::StretchEnd)
        start = axis.SnapToAxis(edit.mouseState == ChartMouseState::Move ? ps + point.x() - edit.pressPoint.x()
                                                                         : m_frame.x(),
                                m_state.calendar, dateFit);
    // The end follows for Move by the same shift, and for StretchEnd from the frame's right edge.
    if (edit.mouseState == ChartMouseState::Move)
        end = axis.SnapToAxis(pe + point.x() - edit.pressPoint.x(), m_state.calendar, dateFit);
    else if (edit.mouseState == ChartMouseState::StretchEnd)
        end = axis.SnapToAxis(m_frame.x() + m_frame.width(), m_state.calendar, dateFit);
    updateMovePopup(start, end);
}

void ChartAreaController::scrollAtEdge()
{
    ChartEditState &edit = m_state.chartEdit;
    // Only horizontal drags scroll; any other state, or no scroll function, stops the timer.
    const bool dragging = edit.mouseState == ChartMouseState::Move || edit.mouseState == ChartMouseState::StretchStart ||
                          edit.mouseState == ChartMouseState::StretchEnd;
    if (!dragging || !edit.current || m_edgeDirection == 0 || !m_view.scrollTimeline) {
        m_edgeTimer->stop();
        return;
    }
    // The press point moves with the time line, so the held chart keeps to the pointer.
    const TimeAxis &axis = (*m_view.geometry);
    const int before = axis.PixelOf(edit.current->startposition);
    // False means the time line cannot go further, so the timer stops.
    if (!m_view.scrollTimeline(m_edgeDirection > 0)) {
        m_edgeTimer->stop();
        return;
    }
    // The press point shifts by as many pixels as the chart moved on screen. With the start at 300
    // before and 280 after, the press point moves 20 left and the pointer's travel grows by 20, so
    // the chart stays under the pointer.
    edit.pressPoint.rx() -= before - axis.PixelOf(edit.current->startposition);
    followDrag(m_lastDragPoint);
}

void ChartAreaController::updateMovePopup(long double start, long double end)
{
    // The start is read with false and the end with true as DateOf's second argument.
    const double startDate = m_state.calendar.DateOf(start, false);
    const double endDate = m_state.calendar.DateOf(end, true);
    // With the popup option the two dates go to the popup, which resizes to them; without it they
    // go to status panel 1 with four-digit years.
    if (m_state.settings.ChartMovePopup) {
        m_widgets.lblChartMoveStDate->setText(formatDate(startDate, QStringLiteral("yy/MM/dd(ddd) HH:mm")));
        m_widgets.lblChartMoveEdDate->setText(formatDate(endDate, QStringLiteral("yy/MM/dd(ddd) HH:mm")));
        m_widgets.pnlChartMove->adjustSize();
    } else {
        setStatusText(1, QStringLiteral("開始") + formatDate(startDate, QStringLiteral("yyyy/MM/dd(ddd) HH:mm")) +
                             QStringLiteral("  終了") +
                             formatDate(endDate, QStringLiteral("yyyy/MM/dd(ddd) HH:mm")));
    }
}

void ChartAreaController::hover(QPoint point)
{
    const ViewGeometry &view = (*m_view.geometry);
    const bool dateFit = m_state.settings.DateFit;
    const long double position = view.SnapToAxis(point.x(), m_state.calendar, dateFit);
    QString time;
    // Below a time scale of 95 the status shows date and time: the pointer's x modulo
    // dayWidthDivisor (kept non-negative for negative x) is compared with half a day's pixels, and
    // the first half is read as a start. With a divisor of 40, 40 pixels a day and x 95, 15 is
    // below 20, so the moment is read as a start.
    if (view.timeScale < 95) {
        const int w = view.dayWidthDivisor();
        const bool asStart = (point.x() % w + w) % w < RoundPixels(view.pixelsPerDay / 2);
        time = formatDate(m_state.calendar.DateOf(position, !asStart), QStringLiteral("yyyy/MM/dd(ddd) HH:mm"));
    } else {
        // At larger scales only the day shows, read half a day to the right of the pointer.
        const long double day =
            view.SnapToAxis(RoundPixels(point.x() + view.pixelsPerDay / 2), m_state.calendar, dateFit);
        time = formatDate(m_state.calendar.DateOf(day, true), QStringLiteral("yyyy/MM/dd(ddd)"));
    }
    setStatusText(1, time);

    const int h = point.y() + scrollY();
    const ItemRow row = RowAt(m_state.schedule.itemlist, h);
    const TItem *item = row.item >= 0 ? m_state.schedule.itemlist[row.item].get() : nullptr;
    TChart *chart = item && row.line >= 0
                              ? ChartAt(*item, row.line, h, point.x(), m_state.settings.ChartInvisibility)
                              : nullptr;
    QWidget *area = m_widgets.pbxChart;
    if (chart) {
        // The tool-tip is replaced only when its text changes, and the old one is hidden first so
        // the new text appears.
        if (m_view.chartInfoEnabled()) {
            const QString text = PlainTextToolTip(m_view.hintText(*chart));
            if (area->toolTip() != text) {
                QToolTip::hideText();
                area->setToolTip(text);
            }
        }
        const PixelRect &r = chart->rect;
        // Group painting shows its own cursor; inside the chart the move cursor shows, or the
        // vertical-size cursor within 3 pixels of its bottom unless ChartHeightNotMouse is set;
        // near the left or right end the horizontal-size cursor shows.
        if (m_state.chartEdit.groupPaintOn())
            area->setCursor(setGroupCursor());
        else if (r.left + 2 < point.x() && point.x() < r.right - 3)
            area->setCursor(point.y() < r.bottom - scrollY() - 3 || m_state.settings.ChartHeightNotMouse
                                ? moveChartCursor()
                                : QCursor(Qt::SizeVerCursor));
        else
            area->setCursor(Qt::SizeHorCursor);
        return;
    }
    QToolTip::hideText();
    area->setToolTip(QString());
    // Over a row while a chart is to be added or pasted, the put cursor shows.
    if (row.item >= 0 && m_state.chartEdit.clickMode != ChartClickMode::Select)
        area->setCursor(putChartCursor());
    else
        area->unsetCursor();
}

// Release -------------------------------------------------------------------------------------

void ChartAreaController::pbxChartMouseUp(QMouseEvent *event)
{
    // The edge scroll stops at every release, whoever handles it.
    m_edgeTimer->stop();
    if (m_memoMouse.release && m_memoMouse.release(event))
        return;
    ChartEditState &edit = m_state.chartEdit;
    const QPoint point = event->position().toPoint();
    // A visible strip means a Shift-drag, which ends as a vertical drop.
    if (m_widgets.pnlChartSelect->isVisible()) {
        m_widgets.pnlChartSelect->hide();
        dropVertically(point);
        return;
    }
    // A link pick goes on after the release, so it keeps its cursor.
    if (edit.mouseState != ChartMouseState::LinkPick)
        m_widgets.pbxChart->unsetCursor();
    if (edit.mouseState == ChartMouseState::Idle || edit.mouseState == ChartMouseState::LinkPick)
        return;
    if (!edit.current && edit.mouseState != ChartMouseState::RubberBand)
        return;
    if (edit.mouseState == ChartMouseState::RubberBand) {
        releaseRubberBand();
        return;
    }
    m_widgets.shpChartSelect->hide();
    m_widgets.pnlChartMove->hide();
    if (edit.mouseState == ChartMouseState::Height)
        releaseHeight(point);
    else
        releaseSpan(event);
}

void ChartAreaController::releaseRubberBand()
{
    ChartEditState &edit = m_state.chartEdit;
    edit.mouseState = ChartMouseState::Idle;
    m_widgets.shpSelectBox->hide();
    clearSelection();
    // A rubber band started on an event selects nothing.
    if (edit.eventHitAtPress)
        return;
    edit.selection = ChartsInFrame(m_state.schedule.itemlist, m_frame, scrollY(), m_state.settings.ChartInvisibility);
    if (!edit.selection.isEmpty()) {
        edit.current = edit.selection.first();
        emit itemSelected(edit.current->itemIndex);
        setChartCopyEnabled(true);
        emit selectionShown();
    }
    m_widgets.pbxChart->update();
}

void ChartAreaController::releaseHeight(QPoint point)
{
    ChartEditState &edit = m_state.chartEdit;
    edit.mouseState = ChartMouseState::Idle;
    // A release at the height of the press changes nothing.
    if (point.y() == edit.pressPoint.y())
        return;
    // With ChartHeightRatio on, heights follow the line, so a manual height is refused with a
    // message.
    if (m_state.settings.ChartHeightRatio) {
        prompts().information(kHeightRatioMessage);
        return;
    }
    const QList<TChart *> charts = edit.editedCharts();
    m_state.edits.edit(charts.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit, scopeOf(charts), [&] {
        for (TChart *chart : charts)
            chart->height = m_frame.height();
        return true;
    });
    chartsEdited(charts);
}

void ChartAreaController::releaseSpan(QMouseEvent *event)
{
    ChartEditState &edit = m_state.chartEdit;
    const ChartMouseState state = edit.mouseState;
    edit.mouseState = ChartMouseState::Idle;
    const QPoint point = event->position().toPoint();
    // A release at the x of the press changes nothing, even if the pointer travelled in between.
    if (point.x() == edit.pressPoint.x())
        return;
    TChart &chart = *edit.current;
    const ChartSpan span = ReleasedSpan(state, chart, m_frame, edit.pressPoint.x(), point.x(), (*m_view.geometry),
                                        m_state.calendar, m_state.settings.DateFit);
    const long double oldStart = chart.startposition;
    const long double oldEnd = chart.endposition;
    // A span that snapped back to its old dates makes no edit.
    if (span.start == oldStart && span.end == oldEnd)
        return;
    // The charts that move along: the selection, every chart (Ctrl+Alt) or the chart's group (Alt).
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    QList<TChart *> companions;
    // A selection of two or more always moves along; otherwise Ctrl+Alt takes every chart and Alt
    // the chart's group, both recorded as ChartMove.
    EditKind kind = edit.selection.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit;
    if (edit.selection.size() >= 2) {
        companions = edit.selection;
    } else if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier)) {
        for (const auto &item : m_state.schedule.itemlist)
            for (const auto &other : item->chartlist)
                companions.append(other.get());
        kind = EditKind::ChartMove;
    } else if ((modifiers & Qt::AltModifier) && !chart.group.isEmpty()) {
        for (const auto &item : m_state.schedule.itemlist)
            for (const auto &other : item->chartlist)
                if (other->group == chart.group)
                    companions.append(other.get());
        kind = EditKind::ChartMove;
    }
    // The scope covers the chart and every companion, so undo restores them all.
    m_state.edits.begin(kind, scopeOf(companions + QList<TChart *>{&chart}));
    SetChartSpan(chart, span.start, span.end, m_state.calendar);
    setStatusText(1, QString());
    // The companions shift by the change of the end for StretchEnd and by the change of the start
    // otherwise.
    const long double delta = state == ChartMouseState::StretchEnd ? span.end - oldEnd : span.start - oldStart;

    QList<TChart *> changed{&chart};
    std::vector<std::pair<int, int>> touched;
    {
        // The window is frozen until the end of this block, so the many single changes show as
        // one.
        FreezeRedraw freeze(m_widgets.window);
        if (!companions.isEmpty()) {
            touched = CompanionMove(companions, &chart, state, delta, (*m_view.geometry), m_state.calendar,
                                    m_state.settings.DateFit);
            changed += companions;
        }
        if (m_state.settings.AutoMove) {
            // The dragged chart's own line is pushed first, then each line the companions touched,
            // none twice.
            const std::pair<int, int> own{chart.itemIndex, chart.line};
            if (std::find(touched.begin(), touched.end(), own) == touched.end())
                touched.insert(touched.begin(), own);
            for (const auto &[itemIndex, line] : touched)
                if (itemIndex >= 0 && itemIndex < int(m_state.schedule.itemlist.size()))
                    PushFollowingCharts(*m_state.schedule.itemlist[itemIndex], line, &chart,
                                        m_state.settings.ChartInvisibility, m_state.calendar);
        }
    }
    m_state.edits.commit();
    chartsEdited(changed);
}

void ChartAreaController::dropVertically(QPoint point)
{
    ChartEditState &edit = m_state.chartEdit;
    TChart *chart = edit.current;
    if (!chart)
        return;
    const int h = point.y() + scrollY();
    const ItemRow row = RowAt(m_state.schedule.itemlist, h);
    if (row.item < 0 || row.line < 0)
        return;
    TItem &target = *m_state.schedule.itemlist[row.item];
    const TSubItem &line = *target.lines[row.line];
    // The drop's third of the line becomes the chart's position.
    const int third = LineThirdAt(line, h);
    // On its own line only the position changes, and only when it differs.
    if (row.item == chart->itemIndex && row.line == chart->line) {
        if (third != chart->position) {
            m_state.edits.edit(EditKind::ChartEdit, scopeOf({chart}), [&] {
                chart->position = uint8_t(third);
                return true;
            });
            chartsEdited({chart});
        }
        return;
    }
    // Another item or line: the chart changes hands.
    TItem *source = itemOf(*chart);
    if (!source)
        return;
    // The scope covers the source and the target item, so undo puts the chart back.
    m_state.edits.begin(EditKind::ChartMove, EditScope::itemsAt({source->index, row.item}));
    std::unique_ptr<TChart> moving;
    // The chart's owning pointer is taken out of the source list; if it is not there, the begun
    // edit is cancelled.
    for (auto it = source->chartlist.begin(); it != source->chartlist.end(); ++it) {
        if (it->get() == chart) {
            moving = std::move(*it);
            source->chartlist.erase(it);
            break;
        }
    }
    if (!moving) {
        m_state.edits.cancel();
        return;
    }
    moving->line = row.line;
    if (m_state.settings.ChartHeightRatio)
        moving->height = line.height / 2;
    moving->position = uint8_t(third);
    // The target item takes ownership; the chart pointer still names the same object, so the calls
    // below can use it.
    target.addChart(std::move(moving));
    if (m_state.settings.AutoMove)
        PushFollowingCharts(target, row.line, chart, m_state.settings.ChartInvisibility, m_state.calendar);
    m_widgets.pnlChartMove->hide();
    m_state.currentItem = row.item;
    m_state.edits.commit();
    emit itemSelected(row.item);
    chartsEdited({chart});
}

// In-place text -------------------------------------------------------------------------------

void ChartAreaController::startInPlaceEdit(TChart &chart)
{
    ChartEditState &edit = m_state.chartEdit;
    QPlainTextEdit *editor = m_widgets.memChartComment;
    const PixelRect &r = chart.rect;
    // The editor sits at the chart's left (not left of the view) and halfway down it.
    editor->move(std::max(r.left, 0), r.top + (r.bottom - r.top) / 2 - scrollY());
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, editor->window()->palette().color(QPalette::Base));
    QString text = chart.text;
    // When the selected charts' texts differ, the editor opens empty on the grey colour, which
    // memChartCommentExit reads back.
    if (edit.selection.size() >= 2) {
        for (const TChart *other : std::as_const(edit.selection))
            if (other->text != chart.text) {
                text.clear();
                palette.setColor(QPalette::Base, kDifferingTextsColor);
                break;
            }
    }
    edit.textBeforeEdit = text;
    editor->setPalette(palette);
    {
        // Signals are blocked so the loaded text does not count as typing.
        const QSignalBlocker quiet(editor);
        // Stored texts may hold CRLF pairs; the editor gets single newlines.
        editor->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // The whole text selected with the caret at its end, as editors open: typing replaces it, an
    // arrow key goes on from the end.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    // The editor is at least 120 pixels wide and always 60 high.
    editor->resize(std::max(120, r.right - std::max(r.left, 0)), 60);
    editor->show();
    editor->raise();
    editor->setFocus();
}

void ChartAreaController::memChartCommentExit()
{
    ChartEditState &edit = m_state.chartEdit;
    QPlainTextEdit *editor = m_widgets.memChartComment;
    // Without a current chart or an open editor there is nothing to write.
    if (!edit.current || !editor->isVisible())
        return;
    const QString text = InPlaceEditedText(editor->toPlainText());
    // An empty text over the grey colour means the differing texts were left alone, so the
    // selection keeps them.
    const bool differing = editor->palette().color(QPalette::Base) == kDifferingTextsColor;
    QList<TChart *> changed;
    if (edit.selection.size() >= 2) {
        if (!(text.isEmpty() && differing))
            changed = edit.selection;
    } else {
        changed = {edit.current};
    }
    // Hidden first: the edit's notice must not find the editor open again.
    editor->hide();
    // Charts that already hold the text are dropped, so an unchanged text makes no edit.
    changed.removeIf([&](const TChart *chart) { return chart->text == text; });
    if (!changed.isEmpty()) {
        m_state.edits.edit(changed.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit, scopeOf(changed), [&] {
            for (TChart *chart : std::as_const(changed))
                chart->text = text;
            return true;
        });
    }
    setStatusText(1, QString());
    m_widgets.pbxChart->setFocus();
    if (!changed.isEmpty())
        chartsEdited(changed);
}

bool ChartAreaController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widgets.memChartComment) {
        // Tab is consumed, so no tab character is typed.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
            // Tab ends the editing and types nothing.
            memChartCommentExit();
            return true;
        }
        // Losing focus, for example to a click elsewhere, writes the text too.
        if (event->type() == QEvent::FocusOut && m_widgets.memChartComment->isVisible())
            memChartCommentExit();
    }
    return QObject::eventFilter(watched, event);
}

void ChartAreaController::popupMenu(const ChartMenuContext &context, QPoint point)
{
    QMenu *menu = m_widgets.pmnChart;
    if (!menu)
        return;
    // Only managed entries are shown or hidden by the context; other entries keep their state. A
    // submenu is matched by its menu's object name.
    const QStringList managed = ChartMenuManagedEntries();
    const QStringList shown = ChartMenuShownEntries(context);
    for (QAction *entry : menu->actions()) {
        const QString name = entry->menu() ? entry->menu()->objectName() : entry->objectName();
        if (managed.contains(name))
            entry->setVisible(shown.contains(name));
    }
    // popup returns at once; the chosen command runs later.
    menu->popup(m_widgets.pbxChart->mapToGlobal(point));
}

// Commands and shared steps ---------------------------------------------------------------------

void ChartAreaController::actChartAddExecute()
{
    m_state.chartEdit.clickMode = ChartClickMode::Add;
    m_widgets.pbxChart->setCursor(putChartCursor());
}

void ChartAreaController::cancelClickMode()
{
    // During a drag the click mode stays.
    if (!isIdle())
        return;
    m_state.chartEdit.clickMode = ChartClickMode::Select;
    // A group being painted stops too: the next click selects again.
    m_state.chartEdit.groupPaintColor = -1;
    m_state.chartEdit.groupPaintName.clear();
    m_widgets.pbxChart->unsetCursor();
    m_widgets.pbxLinkLine->hide();
}

void ChartAreaController::cancelMouseWork()
{
    // A drag changes the chart only when it is released: with its feedback gone and the mouse
    // idle, the release finds nothing to do and the chart stays where it was.
    for (QWidget *feedback : {static_cast<QWidget *>(m_widgets.shpChartSelect),
                              static_cast<QWidget *>(m_widgets.shpSelectBox),
                              static_cast<QWidget *>(m_widgets.pnlChartSelect),
                              static_cast<QWidget *>(m_widgets.pnlChartMove)})
        feedback->hide();
    // With the mouse idle, the following release returns early, so the chart is not changed.
    m_state.chartEdit.mouseState = ChartMouseState::Idle;
    m_edgeTimer->stop();
    setStatusText(1, QString());
    cancelClickMode();
    m_widgets.pbxChart->update();
}

bool ChartAreaController::isIdle() const
{
    return m_state.chartEdit.mouseState == ChartMouseState::Idle;
}

bool ChartAreaController::isEditingText() const
{
    // isHidden reports only the editor's own hide state, not whether its ancestors are shown.
    return !m_widgets.memChartComment->isHidden();
}

void ChartAreaController::startLinkPick(const TChart &chart)
{
    PaintBox *overlay = m_widgets.pbxLinkLine;
    const PixelRect &rect = chart.rect;
    // The link line starts at the chart's right end, halfway down, in view coordinates.
    const QPoint start(rect.right, rect.top + (rect.bottom - rect.top) / 2 - scrollY());
    m_linkLine = QLine(start, start);
    overlay->setGeometry(start.x(), start.y(), 0, 0);
    overlay->show();
    overlay->raise();
    m_widgets.pbxChart->setToolTip(QString());
    m_state.chartEdit.mouseState = ChartMouseState::LinkPick;
    m_widgets.pbxChart->setCursor(setGroupCursor());
}

void ChartAreaController::setPointer(const QCursor &cursor)
{
    m_widgets.pbxChart->setCursor(cursor);
}

void ChartAreaController::repaint()
{
    m_widgets.pbxChart->update();
}

void ChartAreaController::makeCurrent(TChart *chart)
{
    m_state.chartEdit.current = chart;
    m_state.currentItem = chart->itemIndex;
    emit itemSelected(chart->itemIndex);
}

EditScope ChartAreaController::scopeOf(const QList<TChart *> &charts) const
{
    return ChartsScope(charts);
}

void ChartAreaController::beginChartEdit(EditKind kind)
{
    const ChartEditState &edit = m_state.chartEdit;
    // The scope covers the selection and the current chart.
    QList<TChart *> charts = edit.selection;
    if (edit.current)
        charts.append(edit.current);
    EditScope scope = scopeOf(charts);
    // With no charts, the current item is the scope, so an edit that adds to it can be undone.
    if (scope.items.isEmpty() && m_state.currentItem >= 0)
        scope.items.append(m_state.currentItem);
    m_state.edits.begin(kind, scope);
}

void ChartAreaController::chartsEdited(const QList<TChart *> &charts)
{
    const bool ratio = m_state.settings.ChartHeightRatio;
    // Each chart is laid out again in its item, after taking its line's height when
    // ChartHeightRatio is on; then the view repaints once.
    for (TChart *chart : charts)
        if (TItem *item = itemOf(*chart)) {
            // A chart pasted or moved onto another line takes that line's height.
            if (ratio)
                FollowLineHeight(*item, *chart);
            ChartLayout((*m_view.geometry), *item, *chart, ratio);
        }
    m_view.chartsChanged();
}

/*
 * Builds the main window of the schedule editor and keeps its window-side settings in step with
 * it. The constructor creates the command table first, since the menus, context menus and toolbars
 * are filled from it and the two palette buttons look up their commands in it. It then builds the
 * regions (date header, item and chart panels, scroll bars, load graph, status bar) and hands them
 * to the area controllers, which it deletes ahead of the widgets. applySettings and storeSettings
 * move placement, toolbar layout, switches, palette colours and calendar values between the
 * widgets, `m_state` and its settings. Closing goes through the document controller, and a dropped
 * local file is opened by it once the drop is over.
 */
#include "mainwindow.h"

#include "app/appicons.h"
#include "app/shellcommands.h"
#include "edit/chart/chartcommands.h"
#include "edit/chart/chartfonttoolbar.h"
#include "app/shellwidgets.h"
#include "app/toolbarlayout.h"
#include "app/viewcontroller.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/fontsizes.h"
#include "platform/ui/freezeredraw.h"
#include "settings/settingsstore.h"

#include <QAction>
#include <QLayout>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("けるばろ");

// Tool-tips of the paint boxes stay up for a minute (60000 ms) instead of the platform's short
// default.
constexpr int kToolTipMilliseconds = 60000;
// Fixed height of the date panel, in pixels; the left grid and the date header share it.
constexpr int kDatePanelHeight = 52;
// Minimum height of the load graph's paint box; its size policy keeps it from growing taller.
constexpr int kGraphHeight = 60;
// Small pictures keep the four bars of the top dock on two lines of the initial window.
constexpr int kToolBarIconSize = 16;

// Tag of the custom time-scale button.
constexpr int kCustomScaleTag = 999;

// The toolbar that each "ツールバー" entry shows and hides.
struct ToolbarToggle
{
    // objectName of the check entry that shows and hides the bar; action() looks it up.
    const char *item;
    // objectName of the toolbar it drives; it is found with findChild, so it must match the name
    // the command table gives the bar.
    const char *toolBar;
};
// Every hideable toolbar except the menu bar, which cannot be hidden. The horizontal bar is not
// here either, since it is fixed.
constexpr ToolbarToggle kToolbarToggles[] = {
    {"mitTbFile", "tlbFile"},   {"mitTbEdit", "tlbEdit"}, {"mitTbFont", "tlbFont"},
    {"mitTbGraph", "tlbGraph"}, {"mitTbMove", "tlbMove"},
};

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so a title or date that holds markup characters is shown exactly as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The first local file among dropped URLs.
QString firstDroppedPath(const QMimeData *data)
{
    // Null data or a drag with no URLs gives an empty path, which callers read as "nothing to
    // open".
    if (!data || !data->hasUrls())
        return QString();
    // Non-local URLs (web links and the like) are skipped. Only the first local one counts, so a
    // multi-file drop opens a single file.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

QFrame *makeFrame(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    // Created hidden; the controllers show and place these frames while the user drags or selects.
    frame->hide();
    return frame;
}

} // namespace

TfrmMain::TfrmMain(const Settings &settings, QWidget *parent)
    : QMainWindow(parent), m_state(settings)
{
    // Set before anything else so that the folder (also used to find the help file) is ready when
    // the controllers start.
    m_state.document.programFolder = Folders::programFolder();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kCaption);
    // Every window of the program takes the application icon, the about box included.
    QApplication::setWindowIcon(AppIcons::application());
    // The whole window inherits this font at 12 pixels, so sizes stay the same whatever the
    // screen's DPI-based point size.
    QFont uiFont(QStringLiteral("MS UI Gothic"));
    uiFont.setPixelSize(12);
    setFont(uiFont);
    setMinimumSize(640, 480);
    // 846 is also the total that buildMainPanel splits between the item and chart panels.
    resize(846, 568);

    // A new, empty schedule starting today, so every region has something to draw before start-up
    // opens a file.
    m_state.schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));

    // Must exist before buildMenus and buildToolBars, which fill menus and bars from it, and
    // before makeToolBarWidget asks it for the palette commands.
    m_commands = std::make_unique<CommandTable>(this);
    // Every command belongs to the window, so its shortcut works whichever bar or menu shows it.
    addActions(m_commands->commands());

    buildMenus();
    buildToolBars();
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlClient"));
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    centralLayout->addWidget(buildDatePanel());
    centralLayout->addWidget(buildMainPanel(), 1);
    setCentralWidget(central);
    buildStatusBar();

    // createControllers comes after every region has been built. connectViewToggles and
    // applySettings both call into m_view and the palette buttons, so they run last.
    createControllers();
    connectViewToggles();
    applySettings();
}

void TfrmMain::startUp(const StartupFolders &folders, const CommandLine &commandLine, const QString &settingsProblem)
{
    // The documents side runs first. The date is refreshed afterwards because start-up may end on
    // a later day than construction.
    m_documents->startUp(folders, commandLine, settingsProblem);
    showToday();
    // Drops are accepted only from here on, so no file can be dropped before a document exists to
    // open it in.
    setAcceptDrops(true);
}

bool TfrmMain::chartInfoEnabled() const
{
    return m_view->chartInfoEnabled();
}

TfrmMain::~TfrmMain()
{
    // The controllers work on the editor state: they go while it is still there, before the widgets
    // (an in-place editor losing the focus as it goes would write into the schedule).
    QList<QPointer<QObject>> controllers;
    // Every child that is not a widget, action, action group or layout is taken as a controller.
    for (QObject *child : children())
        if (!child->isWidgetType() && !qobject_cast<QAction *>(child) && !qobject_cast<QActionGroup *>(child) &&
            !qobject_cast<QLayout *>(child))
            controllers.append(child);
    // QPointer turns to null when one controller's deletion has already taken another, so nothing
    // is deleted twice.
    for (const QPointer<QObject> &controller : std::as_const(controllers))
        delete controller.data();
}

void TfrmMain::buildMenus()
{
    // The menu bar sits in its own toolbar of the top dock, as the other bars do.
    m_tlbMenu = new QToolBar(this);
    m_tlbMenu->setObjectName(QStringLiteral("tlbMenu"));
    m_tlbMenu->setWindowTitle(QStringLiteral("メニュー"));
    // The menu bar cannot be hidden: "ツールバー" has no entry for it.
    m_tlbMenu->toggleViewAction()->setVisible(false);
    auto *menuBar = new QMenuBar(m_tlbMenu);
    menuBar->setObjectName(QStringLiteral("mnuMain"));
    menuBar->setNativeMenuBar(false);
    for (const PlaceSpec &spec : MenuBarMenus()) {
        auto *menu = new QMenu(menuBar);
        m_commands->fillMenu(menu, spec);
        menuBar->addMenu(menu);
    }
    m_tlbMenu->addWidget(menuBar);
    addToolBar(Qt::TopToolBarArea, m_tlbMenu);
    // The break keeps the menu bar alone on the first line of the top dock.
    addToolBarBreak(Qt::TopToolBarArea);

    for (const PlaceSpec &spec : ContextMenus()) {
        // Context menus are parented to the window and kept by the objectName that fillMenu gives
        // them; contextMenu() finds them there.
        auto *menu = new QMenu(this);
        m_commands->fillMenu(menu, spec);
        m_contextMenus.insert(menu->objectName(), menu);
    }
}

void TfrmMain::buildToolBars()
{
    // Lets fillToolBar ask the window for widgets that are not plain commands, such as combo
    // boxes, palette buttons and the graph panel.
    const auto makeWidget = [this](const QString &name, QWidget *parent) {
        return makeToolBarWidget(name, parent);
    };
    for (const PlaceSpec &spec : ToolBars()) {
        auto *toolBar = new QToolBar(this);
        m_commands->fillToolBar(toolBar, spec, makeWidget);
        // Pictures only: the hints name the commands, the menus carry the captions.
        toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolBar->setIconSize(QSize(kToolBarIconSize, kToolBarIconSize));
        // Bars are recognised by the objectName that fillToolBar sets; a bar with any other name
        // is created but kept in no member.
        const QString name = toolBar->objectName();
        if (name == QLatin1String("tlbFile"))
            m_tlbFile = toolBar;
        else if (name == QLatin1String("tlbEdit"))
            m_tlbEdit = toolBar;
        else if (name == QLatin1String("tlbMove"))
            m_tlbMove = toolBar;
        else if (name == QLatin1String("tlbFont"))
            m_tlbFont = toolBar;
        else if (name == QLatin1String("tlbGraph"))
            m_tlbGraph = toolBar;
    }
    // Default layout of the top dock: file and move bars on one line, edit and font bars on the
    // next. Saved positions may replace it in applySettings.
    addToolBar(Qt::TopToolBarArea, m_tlbFile);
    addToolBar(Qt::TopToolBarArea, m_tlbMove);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_tlbEdit);
    addToolBar(Qt::TopToolBarArea, m_tlbFont);
    // The load graph spans the window; it docks at the top or the bottom only. Lines of the
    // bottom dock grow from the window's edge inward: the horizontal bar's line comes first.
    m_tlbGraph->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The horizontal bar is added first so that it takes the outermost line of the bottom dock,
    // and the break puts the graph on its own line inside it.
    buildHorizontalBar();
    addToolBarBreak(Qt::BottomToolBarArea);
    addToolBar(Qt::BottomToolBarArea, m_tlbGraph);
}

QWidget *TfrmMain::makeToolBarWidget(const QString &name, QWidget *parent)
{
    // Both font boxes start empty and disabled until a chart or item gives them a font to show.
    if (name == QLatin1String("cmbTbFontName")) {
        auto *box = new QComboBox(parent);
        box->setObjectName(name);
        box->setToolTip(QStringLiteral("フォント名を指定する"));
        box->setEditable(true);
        box->addItems(QFontDatabase::families());
        box->setCurrentIndex(-1); // blank until a chart or item gives it a font
        box->setMinimumContentsLength(10);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setEnabled(false);
        return box;
    }
    if (name == QLatin1String("cmbTbFontSize")) {
        auto *box = new QComboBox(parent);
        box->setObjectName(name);
        box->setToolTip(QStringLiteral("フォントサイズを指定する"));
        box->setEditable(true);
        box->addItems(FontSizeChoices());
        box->setCurrentIndex(-1);
        box->setEnabled(false);
        return box;
    }
    // The palette buttons are kept as members because applySettings and storeSettings read and
    // write their colours.
    if (name == QLatin1String("tbxFontColorPalette")) {
        m_fontColorPalette = new ColorPaletteButton(
            name, QStringLiteral("A"), m_commands->command(QStringLiteral("actFontColorSet")), parent);
        return m_fontColorPalette;
    }
    if (name == QLatin1String("tbxBackColorPalette")) {
        m_backColorPalette = new ColorPaletteButton(
            name, QStringLiteral("■"), m_commands->command(QStringLiteral("actBackColorSet")), parent);
        return m_backColorPalette;
    }
    if (name == QLatin1String("pnlGraph"))
        return buildGraphPanel(parent);
    // Any other name gets no widget from the window.
    return nullptr;
}

QWidget *TfrmMain::buildGraphPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnlGraph"));
    // Grows in width with the window but keeps its height, so the graph spans the dock line.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *side = new LoadGraphSidePanel(panel);
    layout->addWidget(side);

    m_pbxGraph = new PaintBox(QStringLiteral("pbxGraph"), panel);
    m_pbxGraph->setMinimumHeight(kGraphHeight);
    // The side panel is kept so the load-graph code can reach it beside the paint box.
    m_graphSide = side;
    m_pbxGraph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pbxGraph->setToolTipDuration(kToolTipMilliseconds);
    layout->addWidget(m_pbxGraph, 1);
    return panel;
}

QWidget *TfrmMain::buildDatePanel()
{
    auto *pnlDate = new QFrame;
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    pnlDate->setFixedHeight(kDatePanelHeight);
    auto *layout = new QHBoxLayout(pnlDate);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Left: title, line count and the item-column header, as wide as the item panel.
    m_pnlDateLeft = new QWidget(pnlDate);
    m_pnlDateLeft->setObjectName(QStringLiteral("pnlDateLeft"));
    // As wide as the item panel's stored width, so the header's left side lines up with the item
    // list below.
    m_pnlDateLeft->setFixedWidth(m_state.schedule.itempanel);
    auto *left = new QGridLayout(m_pnlDateLeft);
    left->setContentsMargins(2, 1, 2, 0);
    left->setSpacing(2);
    left->addWidget(makeLabel(QStringLiteral("lblHdTitle"), QStringLiteral("タイトル"), m_pnlDateLeft), 0, 0);
    m_edtHdTitle = new QLineEdit(m_pnlDateLeft);
    m_edtHdTitle->setObjectName(QStringLiteral("edtHdTitle"));
    m_edtHdTitle->setToolTip(QStringLiteral("スケジュールのタイトル"));
    // Editing the title and the line count is wired by the item panel editing code.
    m_edtHdTitle->setEnabled(false);
    left->addWidget(m_edtHdTitle, 0, 1);
    m_cmbLineCnt = new QComboBox(m_pnlDateLeft);
    m_cmbLineCnt->setObjectName(QStringLiteral("cmbLineCnt"));
    m_cmbLineCnt->setToolTip(QStringLiteral("項目のライン数変更"));
    // Line counts from 1 to 20 are offered.
    for (int count = 1; count <= 20; ++count)
        m_cmbLineCnt->addItem(QString::number(count));
    m_cmbLineCnt->setEnabled(false);
    left->addWidget(m_cmbLineCnt, 0, 2);
    m_grdItemCols = new QTableWidget(1, 1, m_pnlDateLeft);
    m_grdItemCols->setObjectName(QStringLiteral("grdItemCols"));
    m_grdItemCols->setToolTip(QStringLiteral("ダブルクリックで項目列を設定できます"));
    m_grdItemCols->horizontalHeader()->hide();
    m_grdItemCols->verticalHeader()->hide();
    m_grdItemCols->horizontalHeader()->setStretchLastSection(true);
    // The grid cannot be edited in place; double-clicking it sets the item columns, as its
    // tool-tip says.
    m_grdItemCols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdItemCols->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grdItemCols->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grdItemCols->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grdItemCols, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu pops up at the click, mapped from the viewport because the position comes in
        // viewport coordinates.
        contextMenu(QStringLiteral("pmnItemCols"))->popup(m_grdItemCols->viewport()->mapToGlobal(pos));
    });
    // The title grid sits on the item list whatever the header's height (week numbers make it
    // taller): the free space goes above the grid.
    left->setRowStretch(1, 1);
    left->addWidget(m_grdItemCols, 2, 0, 1, 3, Qt::AlignBottom);
    left->setColumnStretch(1, 1);
    layout->addWidget(m_pnlDateLeft);

    // Right: the time-scale buttons and the date range, then the date header.
    auto *right = new QWidget(pnlDate);
    right->setObjectName(QStringLiteral("pnlDateRight"));
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *pnlTimeScale = new QWidget(right);
    pnlTimeScale->setObjectName(QStringLiteral("pnlTimeScale"));
    // A chart panel narrower than the buttons cuts them off at its right edge rather than pushing
    // them over the title area.
    pnlTimeScale->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *scaleLayout = new QHBoxLayout(pnlTimeScale);
    scaleLayout->setSizeConstraint(QLayout::SetNoConstraint);
    scaleLayout->setContentsMargins(0, 0, 0, 0);
    scaleLayout->setSpacing(1);
    for (int i = 0; i < kTimeScalePresets; ++i) {
        // The first presets take their day count from kTimeScaleDays as their tag; any button past
        // the end of that table gets kCustomScaleTag.
        const int tag = i < int(kTimeScaleDays.size()) ? kTimeScaleDays[i] : kCustomScaleTag;
        auto *button = new TimeScaleButton(QStringLiteral("lblTimeScale%1").arg(i + 1),
                                           QString::fromUtf8(kTimeScaleCaptions[i]), tag, pnlTimeScale);
        m_timeScaleButtons[i] = button;
        scaleLayout->addWidget(button);
    }
    m_lblDateHanni = makeLabel(QStringLiteral("lblDateHanni"), QString(), pnlTimeScale);
    scaleLayout->addSpacing(8);
    // Stretch 1: the date range label takes whatever width the buttons leave over.
    scaleLayout->addWidget(m_lblDateHanni, 1);
    rightLayout->addWidget(pnlTimeScale);
    m_pbxDate = new PaintBox(QStringLiteral("pbxDate"), right);
    m_pbxDate->setToolTipDuration(kToolTipMilliseconds);
    m_pbxDate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The date header takes the rest of the panel's fixed height below the button row.
    rightLayout->addWidget(m_pbxDate, 1);
    layout->addWidget(right, 1);
    return pnlDate;
}

QWidget *TfrmMain::buildMainPanel()
{
    auto *pnlMain = new QWidget;
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    auto *layout = new QHBoxLayout(pnlMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_spl1 = new QSplitter(Qt::Horizontal, pnlMain);
    m_spl1->setObjectName(QStringLiteral("spl1"));
    m_spl1->setHandleWidth(2);
    m_spl1->setChildrenCollapsible(false);

    // Item panel: the paint box fills it; the editor and the insertion marker float above it.
    auto *pnlItemBase = new QWidget(m_spl1);
    pnlItemBase->setObjectName(QStringLiteral("pnlItemBase"));
    // A minimum of one pixel keeps each splitter side from vanishing, as
    // setChildrenCollapsible(false) expects a positive minimum.
    pnlItemBase->setMinimumWidth(1);
    auto *itemLayout = new QVBoxLayout(pnlItemBase);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    m_pbxItem = new PaintBox(QStringLiteral("pbxItem"), pnlItemBase);
    m_pbxItem->setToolTipDuration(kToolTipMilliseconds);
    itemLayout->addWidget(m_pbxItem);
    auto *memItemText = new QPlainTextEdit(pnlItemBase);
    memItemText->setObjectName(QStringLiteral("memItemText"));
    memItemText->setFrameShape(QFrame::NoFrame);
    // Tab is typed into the in-place item editor instead of moving the focus.
    memItemText->setTabChangesFocus(false);
    memItemText->hide();
    auto *pnlSplLine = makeFrame(QStringLiteral("pnlSplLine"), pnlItemBase);
    pnlSplLine->setAutoFillBackground(true);
    QPalette marker = pnlSplLine->palette();
    // The insertion marker is drawn as a solid red strip through its window colour and auto-fill.
    marker.setColor(QPalette::Window, Qt::red);
    pnlSplLine->setPalette(marker);

    // Chart panel: the paint box fills it; frames, overlays and editors float above it.
    auto *pnlBase = new QWidget(m_spl1);
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    pnlBase->setMinimumWidth(1);
    auto *chartLayout = new QVBoxLayout(pnlBase);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    m_pbxChart = new PaintBox(QStringLiteral("pbxChart"), pnlBase);
    m_pbxChart->setToolTipDuration(kToolTipMilliseconds);
    // Mouse tracking sends moves with no button held, so the chart area can react to hovering.
    m_pbxChart->setMouseTracking(true);
    chartLayout->addWidget(m_pbxChart);
    ChartAreaWidgets &feedback = m_chartAreaWidgets;
    // Selection frames, hidden until used; the controllers reach them through ChartAreaWidgets.
    for (const char *name : {"shpSelectBox", "shpMemoSelect", "shpChartSelect"}) {
        QFrame *frame = makeFrame(QLatin1String(name), pnlBase);
        frame->setFrameShape(QFrame::Box);
        if (frame->objectName() == QLatin1String("shpSelectBox"))
            feedback.shpSelectBox = frame;
        else if (frame->objectName() == QLatin1String("shpChartSelect"))
            feedback.shpChartSelect = frame;
    }
    auto *linkLine = new PaintBox(QStringLiteral("pbxLinkLine"), pnlBase);
    feedback.pbxLinkLine = linkLine;
    // The link line overlay lets clicks through to the chart paint box beneath it.
    linkLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkLine->hide();
    m_memChartComment = new QPlainTextEdit(pnlBase);
    m_memChartComment->setObjectName(QStringLiteral("memChartComment"));
    m_memChartComment->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memChartComment, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Focus first, so the memo menu's commands act on this editor.
        m_memChartComment->setFocus();
        contextMenu(QStringLiteral("pmnChartMemo"))->popup(m_memChartComment->mapToGlobal(pos));
    });
    m_memChartComment->hide();
    QFrame *chartMove = makeFrame(QStringLiteral("pnlChartMove"), pnlBase);
    chartMove->setFrameShape(QFrame::Box);
    auto *moveLayout = new QVBoxLayout(chartMove);
    moveLayout->setContentsMargins(2, 2, 2, 2);
    feedback.pnlChartMove = chartMove;
    feedback.lblChartMoveStDate = makeLabel(QStringLiteral("lblChartMoveStDate"), QString(), chartMove);
    feedback.lblChartMoveEdDate = makeLabel(QStringLiteral("lblChartMoveEdDate"), QString(), chartMove);
    moveLayout->addWidget(feedback.lblChartMoveStDate);
    moveLayout->addWidget(feedback.lblChartMoveEdDate);
    feedback.pnlChartSelect = makeFrame(QStringLiteral("pnlChartSelect"), pnlBase);
    feedback.memChartComment = m_memChartComment;
    // ChartAreaWidgets collects every overlay of the chart panel for the chart area controller.
    feedback.pbxChart = m_pbxChart;

    m_spl1->addWidget(pnlItemBase);
    m_spl1->addWidget(pnlBase);
    // Only the chart panel grows with the window; the item panel keeps its width.
    m_spl1->setStretchFactor(0, 0);
    m_spl1->setStretchFactor(1, 1);
    // The item panel gets its stored width and the chart panel the rest of the 846-pixel starting
    // width. Example: itempanel 200 gives sizes 200 and 646.
    m_spl1->setSizes({m_state.schedule.itempanel, 846 - m_state.schedule.itempanel});
    layout->addWidget(m_spl1, 1);

    m_scb1 = new QScrollBar(Qt::Vertical, pnlMain);
    m_scb1->setObjectName(QStringLiteral("scb1"));
    m_scb1->setSingleStep(10);
    // Steps for the vertical scroll bar; the view code may set its range.
    m_scb1->setPageStep(500);
    layout->addWidget(m_scb1);
    return pnlMain;
}

void TfrmMain::buildHorizontalBar()
{
    // The item counter and the horizontal scroll bar sit below the bottom dock; a fixed bar on the
    // outermost line of the bottom area keeps them there whatever the load graph toolbar does.
    m_horizontalBar = new QToolBar(this);
    m_horizontalBar->setObjectName(QStringLiteral("pnlHorzBar"));
    // Fixed in place: it cannot move, float or be hidden from the toolbar menu.
    m_horizontalBar->setMovable(false);
    m_horizontalBar->setFloatable(false);
    m_horizontalBar->setAllowedAreas(Qt::BottomToolBarArea);
    m_horizontalBar->toggleViewAction()->setVisible(false);
    auto *bar = new QWidget(m_horizontalBar);
    bar->setObjectName(QStringLiteral("pnlHorzBarContents"));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_lblItemSuu = makeLabel(QStringLiteral("lblItemSuu"), QStringLiteral("項目："), bar);
    // At least as wide as the item panel, so the scroll bar starts under the chart panel.
    m_lblItemSuu->setMinimumWidth(m_state.schedule.itempanel);
    layout->addWidget(m_lblItemSuu);
    m_scb2 = new QScrollBar(Qt::Horizontal, bar);
    m_scb2->setObjectName(QStringLiteral("scb2"));
    layout->addWidget(m_scb2, 1);
    m_horizontalBar->addWidget(bar);
    addToolBar(Qt::BottomToolBarArea, m_horizontalBar);
}

void TfrmMain::buildStatusBar()
{
    m_stb1 = new QStatusBar(this);
    m_stb1->setObjectName(QStringLiteral("stb1"));
    // Panel widths come from kStatusPanelWidths in the same order; panel 0 is widened further by
    // showToday.
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto *panel = makeLabel(QStringLiteral("stb1Panel%1").arg(i), QString(), m_stb1);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // At least the panel's width; a longer text widens the panel rather than being cut.
        panel->setMinimumWidth(kStatusPanelWidths[i]);
        m_statusPanels[i] = panel;
        m_stb1->addWidget(panel);
    }
    setStatusBar(m_stb1);
    // Panel 0 gets today's date as soon as the panels exist.
    showToday();
}

void TfrmMain::connectViewToggles()
{
    for (const ToolbarToggle &toggle : kToolbarToggles) {
        QAction *item = action(QLatin1String(toggle.item));
        auto *toolBar = findChild<QToolBar *>(QLatin1String(toggle.toolBar));
        Q_ASSERT(item && toolBar);
        // Shows or hides the bar. The graph is repainted when it comes back, since it was not
        // painted while hidden.
        connect(item, &QAction::toggled, toolBar, [this, toolBar](bool on) {
            toolBar->setVisible(on);
            if (on && toolBar == m_tlbGraph)
                m_pbxGraph->update();
        });
        // A toolbar closed or shown by other means takes its entry's mark along.
        connect(toolBar, &QToolBar::visibilityChanged, item,
                [item, toolBar] { item->setChecked(!toolBar->isHidden()); });
    }
    // The status bar and chart information entries have no toolbar; they drive the status bar and
    // the view directly.
    connect(action(QStringLiteral("mitStatusBar")), &QAction::toggled, m_stb1, &QWidget::setVisible);
    connect(action(QStringLiteral("mitChartInfo")), &QAction::toggled, m_view, &ViewController::setChartInfo);
}

QAction *TfrmMain::action(const QString &name) const
{
    // The command table is searched first, then the menu and toolbar items, so a command wins over
    // an item with the same name.
    if (QAction *command = m_commands->command(name))
        return command;
    return m_commands->item(name);
}

QMenu *TfrmMain::contextMenu(const QString &name) const
{
    return m_contextMenus.value(name);
}

void TfrmMain::setStatusText(int panel, const QString &text)
{
    // An index outside 0..2 is ignored; statusText returns an empty string for it.
    if (panel >= 0 && panel < kStatusPanelCount)
        m_statusPanels[panel]->setText(text);
}

QString TfrmMain::statusText(int panel) const
{
    return panel >= 0 && panel < kStatusPanelCount ? m_statusPanels[panel]->text() : QString();
}

void TfrmMain::showToday()
{
    setStatusText(0, QStringLiteral("本日") + FormatLongDate(Clock::today()));
    // A long help in the last panel squeezes the others down to their minimum: today's date keeps
    // room for all of its text.
    QLabel *today = m_statusPanels[0];
    // Text width plus both frames, both margins and one average character of slack. Example: 150
    // px of text, frame 1, margin 0, average character 6 gives 158, above the 140 minimum, so 158
    // is used.
    const int textWidth = today->fontMetrics().horizontalAdvance(today->text()) + 2 * today->frameWidth() +
                          2 * today->margin() + today->fontMetrics().averageCharWidth();
    today->setMinimumWidth(std::max(kStatusPanelWidths[0], textWidth));
}

// Settings -------------------------------------------------------------------------------------

void TfrmMain::applySettings()
{
    applyPlacement(m_state.settings.Form);
    // Saved positions are used only when their settings version allows it and there are some;
    // otherwise the default layout from buildToolBars stays.
    if (ToolbarPositionsRestorable(m_state.settings.Version) && !m_state.settings.toolbars.isEmpty())
        applyToolbarPositions(m_state.settings.toolbars);

    action(QStringLiteral("mitStatusBar"))->setChecked(m_state.settings.StatusBar);
    m_stb1->setVisible(m_state.settings.StatusBar);
    action(QStringLiteral("mitChartInfo"))->setChecked(m_state.settings.ChartInfo);
    // The view gets the switch directly, since setChecked emits toggled only when the check mark
    // changes.
    m_view->setChartInfo(m_state.settings.ChartInfo);
    m_commands->command(QStringLiteral("actCSVCreate"))->setVisible(m_state.settings.CsvCreateVisible);
    // The event-front button shows the picture of the setting's state.
    m_commands->command(QStringLiteral("actEventFront"))->setChecked(m_state.settings.EventFront);
    m_fontColorPalette->setPaletteColor(m_state.settings.FontColorPalette);
    m_backColorPalette->setPaletteColor(m_state.settings.BackColorPalette);

    // The calendar and schedule take their values from the settings here; storeSettings copies
    // them back.
    m_state.calendar.weekdayHolidays = m_state.settings.YoubiKyuujitsu;
    m_state.calendar.dateIniDir = m_state.settings.DateIniDir;
    m_state.calendar.setWorkingHours(m_state.settings.StartHour, m_state.settings.EndHour);
    m_state.schedule.customTimeScale = m_state.settings.CustomTimeScale;
}

void TfrmMain::storeSettings()
{
    // The settings are stamped with the current version, which applySettings checks next time
    // before restoring toolbar positions.
    m_state.settings.Version = QString::fromLatin1(kSettingsVersion);
    m_state.settings.Form = CurrentWindowPlacement(*this);
    // The current layout is read from the dock, with the previously stored positions passed along;
    // the menu and horizontal bars are handed over separately from the other bars.
    m_state.settings.toolbars =
        ToolbarLayout(*this, dockableToolBars(), m_tlbMenu, m_horizontalBar).current(m_state.settings.toolbars);
    m_state.settings.StatusBar = action(QStringLiteral("mitStatusBar"))->isChecked();
    m_state.settings.ChartInfo = m_view->chartInfoEnabled();
    // Both fields take the view's chart information switch.
    m_state.settings.DialogShow = m_view->chartInfoEnabled();
    m_state.settings.FontColorPalette = m_fontColorPalette->paletteColor();
    m_state.settings.BackColorPalette = m_backColorPalette->paletteColor();

    m_state.settings.YoubiKyuujitsu = m_state.calendar.weekdayHolidays;
    m_state.settings.DateIniDir = m_state.calendar.dateIniDir;
    m_state.settings.StartHour = m_state.calendar.startHour();
    m_state.settings.EndHour = m_state.calendar.endHour();
    m_state.settings.CustomTimeScale = m_state.schedule.customTimeScale;
}

void TfrmMain::applyPlacement(const WindowPlacement &placement)
{
    ApplyWindowPlacement(*this, placement);
}

QList<QToolBar *> TfrmMain::dockableToolBars() const
{
    // Every bar whose position is saved; the fixed horizontal bar is not among them.
    return {m_tlbMenu, m_tlbFile, m_tlbEdit, m_tlbMove, m_tlbFont, m_tlbGraph};
}

void TfrmMain::applyToolbarPositions(const QMap<QString, ToolbarPosition> &positions)
{
    ToolbarLayout(*this, dockableToolBars(), m_tlbMenu, m_horizontalBar).apply(positions);
    // Restoring may hide or show bars, so each toggle entry's check mark is set again to match its
    // bar.
    for (const ToolbarToggle &toggle : kToolbarToggles) {
        auto *toolBar = findChild<QToolBar *>(QLatin1String(toggle.toolBar));
        action(QLatin1String(toggle.item))->setChecked(!toolBar->isHidden());
    }
}

// Close and drop -----------------------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // When the document controller refuses (for example, the user cancels a save prompt), the
    // window stays open.
    if (!m_documents->closeQuery()) {
        event->ignore();
        return;
    }
    // The settings are updated only after start-up has run; the document controller then closes.
    if (m_documents->started())
        storeSettings();
    m_documents->close();
    event->accept();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag that carries a local file is accepted; any other is refused at entry.
    if (!firstDroppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString path = firstDroppedPath(event->mimeData());
    if (path.isEmpty())
        return;
    // Accepted before opening, so the drag source sees a successful drop whatever the file turns
    // out to be.
    event->acceptProposedAction();
    // Opened after the drop has ended: the drag source is not kept waiting on the prompts.
    QMetaObject::invokeMethod(
        this, [this, path] { m_documents->openDroppedFile(path); }, Qt::QueuedConnection);
}

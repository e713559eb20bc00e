// The controllers of the main window's areas, made once and wired to each other: which signal of
// one area reaches which operation of another. The window itself only builds the regions.

#include "app/mainwindow.h"

#include "app/autosavecontroller.h"
#include "app/importsteps.h"
#include "app/optionscontroller.h"
#include "app/shellcommands.h"
#include "app/shellwidgets.h"
#include "app/viewcontroller.h"
#include "app/webloadcontroller.h"
#include "edit/chart/chartcommands.h"
#include "edit/baseline/baselinecommands.h"
#include "edit/chart/chartdialogcommands.h"
#include "edit/chart/chartfonttoolbar.h"
#include "edit/event/eventcommands.h"
#include "edit/group/groupcontroller.h"
#include "edit/item/itemcolumnscontroller.h"
#include "edit/item/itemcommands.h"
#include "edit/item/itemlinkscontroller.h"
#include "edit/item/itemops.h"
#include "edit/item/itempanelcontroller.h"
#include "edit/item/transfercontroller.h"
#include "edit/memo/memocontroller.h"
#include "edit/search/searchcontroller.h"
#include "edit/template/templatecontroller.h"
#include "edit/todo/todocontroller.h"
#include "edit/undocontroller.h"
#include "edit/windowkeys.h"
#include "import/ui/importcontroller.h"
#include "platform/fileassociation.h"
#include "print/ui/printcontroller.h"
#include "print/ui/reportcontroller.h"
#include "print/ui/sharecontroller.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>

// Builds every controller of the window once and wires them together, in an order the code relies
// on. Later controllers take references to earlier ones (`*m_chartArea`, `*m_view`,
// `*m_documents`), and lambdas capture pointers such as `memos`, `itemPanel` or `reports` that
// must already exist. Each controller is given either a struct of widget pointers or a struct of
// callbacks into the window, and has the window as its parent so it lives as long as the window.
void TfrmMain::createControllers()
{
    DocumentWidgets documentWidgets;
    documentWidgets.window = this;
    documentWidgets.edtHdTitle = m_edtHdTitle;
    documentWidgets.lblItemSuu = m_lblItemSuu;
    // The document controller comes first because almost every controller below connects to its
    // `documentReset` signal. Qt calls the slots of a signal in the order they were connected, so
    // on a reset the view is brought up to date before the chart area, the memos and the command
    // sets.
    m_documents = new DocumentController(m_state, documentWidgets, *m_commands, this);
    // Every command but the text box's own works on the document: an open in-place editor writes
    // what it holds first.
    m_commands->setBeforeCommand([this] { m_state.edits.commitOpenEditors(); });
    connect(m_documents, &DocumentController::modifiedChanged, this, &TfrmMain::modifiedChanged);

    ViewWidgets viewWidgets;
    viewWidgets.window = this;
    viewWidgets.pbxDate = m_pbxDate;
    viewWidgets.pbxItem = m_pbxItem;
    viewWidgets.pbxChart = m_pbxChart;
    viewWidgets.pbxGraph = m_pbxGraph;
    viewWidgets.pnlDate = findChild<QWidget *>(QStringLiteral("pnlDate"));
    viewWidgets.pnlDateLeft = m_pnlDateLeft;
    viewWidgets.pnlItemBase = findChild<QWidget *>(QStringLiteral("pnlItemBase"));
    viewWidgets.pnlGraphSide = m_graphSide;
    viewWidgets.pbxLinkLine = findChild<QWidget *>(QStringLiteral("pbxLinkLine"));
    viewWidgets.lblItemSuu = m_lblItemSuu;
    viewWidgets.memChartComment = m_memChartComment;
    viewWidgets.grdItemCols = m_grdItemCols;
    viewWidgets.lblDateHanni = m_lblDateHanni;
    viewWidgets.lblFukaGroupName = m_graphSide->groupName();
    viewWidgets.btnFukaOption = m_graphSide->optionButton();
    viewWidgets.spl1 = m_spl1;
    viewWidgets.scb1 = m_scb1;
    viewWidgets.scb2 = m_scb2;
    viewWidgets.timeScaleButtons = m_timeScaleButtons;
    viewWidgets.statusPanels = m_statusPanels;
    // The view is built before the chart area because the chart area and the item panel keep the
    // address of the view's geometry, not a copy of it.
    m_view = new ViewController(m_state, viewWidgets, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, m_view, &ViewController::documentReset);
    connect(m_view, &ViewController::chartInfoChanged, this, &TfrmMain::chartInfoChanged);

    m_chartAreaWidgets.window = this;
    m_chartAreaWidgets.scb1 = m_scb1;
    m_chartAreaWidgets.pmnChart = contextMenu(QStringLiteral("pmnChart"));
    m_chartAreaWidgets.statusPanels = m_statusPanels;
    ChartViewAccess chartView;
    // The chart area reads this geometry live through the pointer, so scrolling or zooming in the
    // view is seen without any signal.
    chartView.geometry = &m_view->geometry();
    chartView.chartsChanged = [this] { m_view->chartsChanged(); };
    chartView.chartInfoEnabled = [this] { return m_view->chartInfoEnabled(); };
    chartView.hintText = [this](const TChart &chart) { return m_view->scene().hintTextOf(chart); };
    chartView.scrollTimeline = [this](bool later) { return m_view->scrollOneDay(later); };
    // Each callback looks up `m_view` when it is called, so the chart area is given no other hold
    // on the view.
    m_chartArea = new ChartAreaController(m_state, chartView, m_chartAreaWidgets, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, m_chartArea, &ChartAreaController::documentReset);
    // `m_pbxItem` is the context object of this connection, so the connection ends if that widget
    // is destroyed first.
    connect(m_chartArea, &ChartAreaController::itemSelected, m_pbxItem, [this] { m_pbxItem->update(); });
    connect(m_view, &ViewController::inPlaceEditorClosing, m_chartArea, &ChartAreaController::memChartCommentExit);
    // This one is kept in a member because the Delete key callback below calls `deleteCharts` on
    // it. The controllers not kept anywhere live on as children of the window.
    m_chartCommands = new ChartCommands(m_state, *m_chartArea, this, *m_commands, this);
    ChartDialogViewAccess chartDialogView;
    chartDialogView.layoutItems = [this](int first) { m_view->LayoutItems(first); };
    chartDialogView.repaintAll = [this] { m_view->repaintAll(); };
    chartDialogView.repaintLoadGraph = [this] { m_pbxGraph->update(); };
    chartDialogView.setScrollPosition = [this](int position) { m_scb1->setValue(position); };
    chartDialogView.lblItemSuu = m_lblItemSuu;
    new ChartDialogCommands(m_state, *m_chartArea, chartDialogView, this, *m_commands, this);
    auto *baseline = new BaselineCommands(m_state, [this] { m_view->repaintAll(); }, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, baseline, &BaselineCommands::updateActions);
    FontToolbarWidgets fontToolbar;
    fontToolbar.cmbTbFontName = findChild<QComboBox *>(QStringLiteral("cmbTbFontName"));
    fontToolbar.cmbTbFontSize = findChild<QComboBox *>(QStringLiteral("cmbTbFontSize"));
    fontToolbar.fontPaletteColor = [this] { return m_fontColorPalette->paletteColor(); };
    fontToolbar.backPaletteColor = [this] { return m_backColorPalette->paletteColor(); };
    m_chartFontToolbar = new ChartFontToolbar(m_state, *m_chartArea, fontToolbar, *m_commands, this);
    // Memos feed the same slot further down, so the font toolbar shows the font of whichever chart
    // or memo was shown last.
    connect(m_chartArea, &ChartAreaController::selectionShown, m_chartFontToolbar, &ChartFontToolbar::showChartFont);
    // Picking a palette swatch applies it at once.
    connect(m_fontColorPalette, &ColorPaletteButton::colorChosen, m_chartFontToolbar,
            &ChartFontToolbar::actFontColorSetExecute);
    connect(m_backColorPalette, &ColorPaletteButton::colorChosen, m_chartFontToolbar,
            &ChartFontToolbar::actBackColorSetExecute);
    auto *events = new EventCommands(m_state, *m_chartArea, this, *m_commands, this);
    connect(m_chartArea, &ChartAreaController::itemSelected, events, &EventCommands::updateActions);
    connect(m_documents, &DocumentController::documentReset, events, &EventCommands::updateActions);
    // Aggregate initialization fills the members in their declared order: window, chart box, memo
    // selection frame, memo context menu.
    MemoWidgets memoWidgets{this, m_pbxChart, findChild<QFrame *>(QStringLiteral("shpMemoSelect")),
                            contextMenu(QStringLiteral("pmnMemo"))};
    auto *memos = new MemoController(m_state, *m_chartArea, memoWidgets, *m_commands, this);
    connect(memos, &MemoController::memoShown, m_chartFontToolbar, &ChartFontToolbar::showChartFont);
    connect(m_documents, &DocumentController::documentReset, memos, &MemoController::documentReset);
    ItemViewAccess itemCommandsView;
    itemCommandsView.layoutItems = [this](int first) { m_view->LayoutItems(first); };
    // A change to the items affects both the chart layout and the item box, so this callback does
    // both.
    itemCommandsView.itemsChanged = [this] { m_view->chartsChanged(); m_pbxItem->update(); };
    itemCommandsView.repaint = [this] { m_view->repaintAll(); };
    itemCommandsView.scrollPosition = [this] { return m_scb1->value(); };
    itemCommandsView.setScrollPosition = [this](int position) { m_scb1->setValue(position); };
    itemCommandsView.lblItemSuu = m_lblItemSuu;
    itemCommandsView.cmbLineCnt = m_cmbLineCnt;
    // The item panel is created only further down. It is found by its object name each time the
    // callback is called, and when no such child exists the call does nothing.
    itemCommandsView.followCurrentItem = [this] {
        if (auto *panel = findChild<ItemPanelController *>(QStringLiteral("itemPanelController")))
            panel->revealCurrentItem();
    };
    itemCommandsView.editCurrentItem = [this] {
        if (auto *panel = findChild<ItemPanelController *>(QStringLiteral("itemPanelController")))
            panel->editCurrentItem();
    };
    // The item commands refresh their enabled state on a reset, on a chart-area item selection
    // and, once the panel exists, on the panel's selection changes.
    auto *itemCommands = new ItemCommands(m_state, *m_chartArea, itemCommandsView, this, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, itemCommands, &ItemCommands::updateActions);
    connect(m_chartArea, &ChartAreaController::itemSelected, itemCommands, &ItemCommands::updateActions);

    ItemPanelWidgets itemWidgets;
    itemWidgets.window = this;
    itemWidgets.pbxItem = m_pbxItem;
    itemWidgets.memItemText = findChild<QPlainTextEdit *>(QStringLiteral("memItemText"));
    itemWidgets.pnlSplLine = findChild<QWidget *>(QStringLiteral("pnlSplLine"));
    itemWidgets.cmbLineCnt = m_cmbLineCnt;
    itemWidgets.lblItemSuu = m_lblItemSuu;
    itemWidgets.scb1 = m_scb1;
    itemWidgets.pmnItem = contextMenu(QStringLiteral("pmnItem"));
    itemWidgets.pmnSubItem = contextMenu(QStringLiteral("pmnSubItem"));
    itemWidgets.pmnItemBase = contextMenu(QStringLiteral("pmnItemBase"));
    itemWidgets.edtHdTitle = m_edtHdTitle;
    itemWidgets.pnlBase = findChild<QWidget *>(QStringLiteral("pnlBase"));
    itemWidgets.statusPanels = m_statusPanels;
    ItemPanelViewAccess itemView;
    itemView.geometry = &m_view->geometry();
    itemView.layoutItems = [this](int first) { m_view->LayoutItems(first); };
    itemView.rebuildColumnGrid = [this] { m_view->RebuildColumnGrid(); };
    itemView.chartsChanged = [this] { m_view->chartsChanged(); };
    // A dragged width goes the way of a dragged title-grid border.
    itemView.applyColumnWidths = [this](const QList<int> &widths) {
        QHeaderView *header = m_grdItemCols->horizontalHeader();
        // The loop stops at the shorter of the two lists. With 5 widths and 3 header sections,
        // only columns 0 to 2 are resized and the extra widths are dropped.
        for (int column = 0; column < std::min(int(widths.size()), header->count()); ++column)
            header->resizeSection(column, widths[column]);
        // This runs the view's handler for a released grid-border drag, so the new widths take
        // effect the same way.
        m_view->grdItemColsMouseUp();
    };
    itemView.clearChartSelection = [this] {
        m_chartArea->deselectAll();
        m_chartArea->cancelClickMode();
    };
    auto *itemPanel = new ItemPanelController(m_state, itemView, itemWidgets, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, itemPanel, &ItemPanelController::documentReset);
    // Selecting in the chart area moves the item panel to the current item.
    connect(m_chartArea, &ChartAreaController::itemSelected, itemPanel, &ItemPanelController::followCurrentItem);
    connect(itemPanel, &ItemPanelController::selectionChanged, itemCommands, &ItemCommands::updateActions);
    connect(itemPanel, &ItemPanelController::itemFontShown, m_chartFontToolbar, &ChartFontToolbar::showItemFont);
    connect(m_chartFontToolbar, &ChartFontToolbar::itemFontChanged, itemPanel, &ItemPanelController::refreshEditor);

    // The links controller adds to the item context menu and repaints the item box after a change.
    new ItemLinksController(m_state, itemWidgets.pmnItem, [this] { m_pbxItem->update(); }, this,
                                              *m_commands, this);

    // The chart area's selections: charts, the event and the memo box.
    const auto clearChartAreaSelections = [this, memos] {
        m_chartArea->deselectAll();
        // The current event is only a pointer held in the editor state, so it is cleared there
        // directly. The columns, to-do, import and options controllers all share this one lambda.
        m_state.chartEdit.currentEvent = nullptr;
        memos->deselectMemo();
    };

    ItemColumnsView columnsView;
    columnsView.clearSelections = clearChartAreaSelections;
    columnsView.retitled = [this] { m_view->RebuildColumnGrid(); };
    // A change in the shape of the columns re-lays out the schedule and keeps the current item in
    // sight.
    columnsView.reshaped = [this, itemPanel] {
        m_view->scheduleReshaped();
        itemPanel->followCurrentItem();
    };
    auto *columns = new ItemColumnsController(m_state, columnsView, this, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, columns, &ItemColumnsController::updateActions);
    // Column actions are re-checked after every edit as well as after a reset.
    connect(m_documents, &DocumentController::edited, columns, &ItemColumnsController::updateActions);

    SearchView searchView;
    searchView.selectItem = [itemPanel](int item) { itemPanel->selectItem(item); };
    searchView.selectCell = [itemPanel](int item, int line, int column) { itemPanel->selectCell(item, line, column); };
    // The cursor is anchored at `start` and moved to `start + length`, which selects that span.
    // With start 10 and length 4, characters 10 to 13 are selected. The editor then takes focus so
    // the selection is visible.
    searchView.selectEditorText = [editor = itemWidgets.memItemText](int start, int length) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        editor->setFocus();
    };
    searchView.selectChart = [this](TChart *chart) {
        // The chart is made current before the view scrolls to it, and the chart area is repainted
        // whether the scroll succeeded or not.
        m_chartArea->makeCurrent(chart);
        // A timeline that cannot go there ends the search with the chart selected.
        if (m_view->bringIntoView(*chart))
            m_chartFontToolbar->showChartFont();
        m_chartArea->repaint();
    };
    auto *search = new SearchController(m_state, searchView, this, *m_commands, this);
    connect(itemPanel, &ItemPanelController::selectionChanged, search, &SearchController::updateActions);
    connect(m_documents, &DocumentController::documentReset, search, &SearchController::updateActions);

    WindowKeyActions keys;
    keys.searchAgain = [search](bool upward) { search->searchAgain(upward); };
    // Help is reached by triggering the action named `actHelpTopics`, so it goes through that
    // action's own handler.
    keys.showHelp = [this] { action(QStringLiteral("actHelpTopics"))->trigger(); };
    keys.chartAreaIdle = [this] { return m_chartArea->isIdle(); };
    keys.cancelClickMode = [this] { m_chartArea->cancelClickMode(); };
    keys.cancelMouseWork = [this] { m_chartArea->cancelMouseWork(); };
    keys.commitEditors = [this] { m_state.edits.commitOpenEditors(); };
    keys.chartTextOpen = [this] { return m_chartArea->isEditingText(); };
    keys.deleteCharts = [this] { return m_chartCommands->deleteCharts(); };
    keys.deleteEvent = [events] { return events->deleteEvent(); };
    keys.deleteMemo = [memos] { return memos->deleteMemo(); };
    keys.scrollItems = [this](int step) {
        // The new value is clamped to the range from 0 to the item scroll maximum. With value 5
        // and step -10 it becomes 0, and with value 95, step 10 and maximum 100 it becomes 100.
        m_scb1->setValue(std::clamp(m_scb1->value() + step, 0, m_view->geometry().itemScroll.maximum));
    };
    new WindowKeys(this, keys, this);

    UndoViewAccess undoView;
    undoView.window = this;
    undoView.showItems = [this](const ItemSpans &items, bool reordered) { m_view->showItems(items, reordered); };
    // After undoing a header change the window title is refreshed, the view redraws the header
    // (told whether the hours changed) and the text editor reloads.
    undoView.headerChanged = [this, itemPanel](const ScheduleChange &change) {
        m_documents->showTitle();
        m_view->headerSwapped(change.hoursChanged);
        itemPanel->refreshEditor();
    };
    undoView.followCurrentItem = [this, itemCommands, itemPanel, memos] {
        memos->deselectMemo();
        itemCommands->updateActions();
        itemPanel->revealCurrentItem();
    };
    // Just before the edit history swaps the document state, chart selections, click mode and the
    // memo state are dropped, so none of them carries over into the swapped-in state.
    connect(&m_state.edits, &DocumentEdits::aboutToSwap, this, [this, memos] {
        m_chartArea->deselectAll();
        m_chartArea->cancelClickMode();
        memos->documentReset();
    });
    m_undo = new UndoController(m_state, undoView, *m_commands, this);

    // A single function runs every edit through `m_state.edits`. Print, report and import all use
    // it, so their changes enter the same edit history.
    const RunEdit runEdit = [this](EditKind kind, const EditScope &scope, const std::function<bool()> &apply) {
        return m_state.edits.edit(kind, scope, apply);
    };
    PrintDocument printDocument{&m_state.schedule, &m_state.settings, &m_state.calendar,
                                [this] { return PrintedRange{m_view->geometry().startdate, m_view->geometry().timeScale}; },
                                runEdit, [this] { return m_state.document.fileName; }};
    // The print controller owns the print desk, and the report controller below shares it through
    // `print->desk()`. For that reason print must be created first.
    auto *print = new PrintController(printDocument, this, *m_commands, std::make_unique<PrintDesk>(), this);
    connect(m_documents, &DocumentController::documentReset, print, &PrintController::documentReset);
    ReportDocument reportDocument{&m_state.schedule, &m_state.settings, &m_state.calendar,
                                  [this] { return m_state.document.fileName; },
                                  [this] { return std::pair(m_view->geometry().startdate, m_view->geometry().lastShownDay()); },
                                  runEdit,
                                  [this] { m_documents->showTitle(); },
                                  [this] { m_chartArea->deselectAll(); }};
    auto *reports = new ReportController(reportDocument, this, *m_commands, print->desk(), this);
    connect(m_documents, &DocumentController::documentReset, reports, &ReportController::documentReset);
    ShareDocument shareDocument{&m_state.schedule, &m_state.settings, &m_state.calendar,
                                [this] { return m_state.document.fileName; },
                                [this] { return m_view->geometry().startdate; },
                                [this] { m_view->scheduleReshaped(); }};
    auto *share = new ShareController(shareDocument, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, share, &ShareController::documentReset);

    ToDoViewAccess toDoView;
    toDoView.clearSelections = clearChartAreaSelections;
    toDoView.chartsChanged = [this] { m_view->chartsChanged(); };
    toDoView.canPrint = [reports] { return reports->canPrint(); };
    // Each to-do row is copied into a report row that keeps only its cells and its completed flag,
    // then printed over the requested days.
    toDoView.print = [reports](const ToDoPrintRequest &request) {
        std::vector<ToDoReportRow> rows;
        for (const ToDoPrintRequest::Row &row : request.rows)
            rows.push_back({row.cells, row.completed});
        reports->printToDoList(rows, request.firstDay, request.lastDay);
    };
    auto *toDo = new ToDoController(m_state, toDoView, this, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, toDo, &ToDoController::documentReset);
    // The to-do list follows every change to the schedule, not only document resets.
    connect(&m_state.edits, &DocumentEdits::scheduleChanged, toDo, &ToDoController::scheduleEdited);

    ImportDocument importDocument;
    importDocument.schedule = &m_state.schedule;
    importDocument.settings = &m_state.settings;
    importDocument.calendar = &m_state.calendar;
    importDocument.clearSelections = clearChartAreaSelections;
    importDocument.steps = EditorImportSteps(m_state.schedule, m_state.settings, m_state.calendar);
    importDocument.edit = runEdit;
    importDocument.imported = [this, itemPanel](int currentItem) {
        m_view->scheduleReshaped();
        // A negative `currentItem` leaves the current item unchanged. With 3, item 3 becomes
        // current and the panel scrolls to it.
        if (currentItem >= 0) {
            m_state.currentItem = currentItem;
            itemPanel->followCurrentItem();
        }
    };
    auto *importer = new ImportController(importDocument, this, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, importer, &ImportController::documentReset);

    // The group and template windows close with the schedule they were opened on.
    const auto toolChartsChanged = [this] { m_view->chartsChanged(); m_pbxChart->update(); m_pbxGraph->update(); };
    auto *groups = new GroupController(m_state, *m_chartArea, this, toolChartsChanged, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, groups, &GroupController::documentReset);
    auto *templates = new TemplateController(m_state, *m_chartArea, this, toolChartsChanged, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, templates, &TemplateController::documentReset);
    TransferAccess transferAccess;
    transferAccess.clearSelections = [this] {
        m_chartArea->deselectAll();
        m_chartArea->cancelClickMode();
    };
    transferAccess.itemsChanged = [this, itemPanel] {
        m_view->scheduleReshaped();
        itemPanel->followCurrentItem();
        // The counter label is written here from the current item and the count of visible items,
        // because a transfer changes both.
        m_lblItemSuu->setText(ItemCounterText(m_state.currentItem, int(m_state.schedule.itemlist.size())));
    };
    transferAccess.askSaveIfModified = [this] { return m_documents->AskSaveIfModified(); };
    // Opening as a new document goes through the document controller, which is also asked
    // beforehand whether to save changes.
    transferAccess.openAsNew = [this](const QString &path, const std::function<void()> &prepare) {
        return m_documents->OpenAsNewDocument(path, prepare);
    };
    auto *transfer = new TransferController(m_state, transferAccess, this, *m_commands, this);
    connect(m_documents, &DocumentController::documentReset, transfer, &TransferController::updateActions);

    // Schedules from the web and the update check.
    new WebLoadController(m_state, *m_documents, this, *m_commands, this);

    OptionsViewAccess optionsView;
    optionsView.window = this;
    optionsView.clearSelections = clearChartAreaSelections;
    optionsView.reapplyView = [this, itemPanel] {
        // The scroll position is saved before the view's document reset runs again and restored
        // after it. `QScrollBar` clamps a value that falls outside its new range.
        const int position = m_scb1->value();
        m_view->documentReset();
        m_scb1->setValue(position);
        itemPanel->refreshEditor();
    };
    optionsView.associateXml = [](bool on) {
        // The association is made for the path of the running executable.
        return FileAssociation::setXmlAssociation(on, QCoreApplication::applicationFilePath());
    };
    new OptionsController(m_state, optionsView, *m_commands, this);

    // The shell commands come last and take the finished view and document controllers.
    m_shellCommands = new ShellCommands(m_state, this, *m_view, *m_documents, *m_commands, this);
    // Recovery copies of unsaved changes, and the offer of those a crashed instance left.
    new AutosaveController(m_state, *m_documents, this);
}

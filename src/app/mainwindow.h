#pragma once

#include "app/commandtable.h"
#include "app/documentcontroller.h"
#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"

#include <QMainWindow>

#include <array>
#include <memory>

class ChartCommands;
class ChartFontToolbar;
class ColorPaletteButton;
class LoadGraphSidePanel;
class ShellCommands;
class UndoController;
class PaintBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolBar;
class TimeScaleButton;
class ViewController;

// The main window: its regions, menus, toolbars and context menus, and the state of the one open
// schedule (`EditorState`). What a command does lives on the controller of its area, which binds
// its commands from its own table: documents, the view, the shell's own commands.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // Takes a copy of `settings` (as read from the settings file) and applies its window side.
    explicit TfrmMain(const Settings &settings, QWidget *parent = nullptr);
    ~TfrmMain() override;

    static constexpr int kStatusPanelCount = 3;
    static constexpr std::array<int, kStatusPanelCount> kStatusPanelWidths{140, 200, 300};

    EditorState &state() { return m_state; }
    Schedule &schedule() { return m_state.schedule; }
    const Schedule &schedule() const { return m_state.schedule; }
    WorkingCalendar &calendar() { return m_state.calendar; }
    const WorkingCalendar &calendar() const { return m_state.calendar; }
    Settings &settings() { return m_state.settings; }
    const Settings &settings() const { return m_state.settings; }

    // The program's home folder, where "Kelvaro2.chm" is looked for.
    QString programFolder() const { return m_state.document.programFolder; }
    void setProgramFolder(const QString &folder) { m_state.document.programFolder = folder; }

    bool isModified() const { return m_state.document.modified; }
    void setModified(bool modified) { m_documents->setModified(modified); }

    // The start-up after the constructor: the document side (folders, command line, calendar
    // location, the first file or a new document), then the status text and file drops. Run once.
    // `settingsProblem`: why a settings file that is there was not read (empty when it was).
    void startUp(const StartupFolders &folders, const CommandLine &commandLine,
                 const QString &settingsProblem = QString());

    const DocumentState &document() const { return m_state.document; }
    QString fileName() const { return m_state.document.fileName; }
    bool isReferenceMode() const { return m_state.document.referenceMode; }
    QString applicationTitle() const { return m_documents->applicationTitle(); }

    // The controllers of the areas.
    DocumentController &documents() const { return *m_documents; }
    ViewController &view() const { return *m_view; }
    ChartAreaController &chartArea() const { return *m_chartArea; }
    ChartCommands &chartCommands() const { return *m_chartCommands; }
    ChartFontToolbar &chartFontToolbar() const { return *m_chartFontToolbar; }

    // Chart information switch ("チャート情報"): whether the chart area shows its tool-tips.
    bool chartInfoEnabled() const;

    // A command of the command table, or an item of the menus and toolbars, by objectName.
    QAction *action(const QString &name) const;
    CommandTable &commandTable() { return *m_commands; }
    QMenu *contextMenu(const QString &name) const;

    // Status bar panels 0..2.
    void setStatusText(int panel, const QString &text);
    QString statusText(int panel) const;
    // Panel 0: "本日" followed by today's date.
    void showToday();

    // Window side of the settings: placement, toolbars, status bar, chart information, palette
    // colours, the calendar's weekday holidays, folder and working hours.
    void applySettings();
    // Puts the current state of those back into settings(), ready to be written.
    void storeSettings();

    // Regions used by the view and editing code.
    PaintBox *pbxDate() const { return m_pbxDate; }
    PaintBox *pbxItem() const { return m_pbxItem; }
    PaintBox *pbxChart() const { return m_pbxChart; }
    PaintBox *pbxGraph() const { return m_pbxGraph; }
    QScrollBar *scb1() const { return m_scb1; }
    QScrollBar *scb2() const { return m_scb2; }
    TimeScaleButton *timeScaleButton(int index) const { return m_timeScaleButtons.at(index); }
    ColorPaletteButton *fontColorPalette() const { return m_fontColorPalette; }
    ColorPaletteButton *backColorPalette() const { return m_backColorPalette; }

signals:
    void modifiedChanged(bool modified);
    void chartInfoChanged(bool enabled);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildMenus();
    void buildToolBars();
    QWidget *makeToolBarWidget(const QString &name, QWidget *parent);
    QWidget *buildGraphPanel(QWidget *parent);
    QWidget *buildDatePanel();
    QWidget *buildMainPanel();
    void buildHorizontalBar();
    void buildStatusBar();
    void connectViewToggles();
    void createControllers();

    void applyPlacement(const WindowPlacement &placement);
    void applyToolbarPositions(const QMap<QString, ToolbarPosition> &positions);
    QList<QToolBar *> dockableToolBars() const;

    EditorState m_state;

    std::unique_ptr<CommandTable> m_commands;
    DocumentController *m_documents = nullptr;
    ViewController *m_view = nullptr;
    ShellCommands *m_shellCommands = nullptr;
    ChartAreaController *m_chartArea = nullptr;
    ChartCommands *m_chartCommands = nullptr;
    ChartFontToolbar *m_chartFontToolbar = nullptr;
    UndoController *m_undo = nullptr;
    ChartAreaWidgets m_chartAreaWidgets;
    QHash<QString, QMenu *> m_contextMenus;

    QToolBar *m_tlbMenu = nullptr;
    QToolBar *m_tlbFile = nullptr;
    QToolBar *m_tlbEdit = nullptr;
    QToolBar *m_tlbMove = nullptr;
    QToolBar *m_tlbFont = nullptr;
    QToolBar *m_tlbGraph = nullptr;
    QToolBar *m_horizontalBar = nullptr;

    QLineEdit *m_edtHdTitle = nullptr;
    QComboBox *m_cmbLineCnt = nullptr;
    QTableWidget *m_grdItemCols = nullptr;
    QWidget *m_pnlDateLeft = nullptr;
    std::array<TimeScaleButton *, kTimeScalePresets> m_timeScaleButtons{};
    QLabel *m_lblDateHanni = nullptr;
    PaintBox *m_pbxDate = nullptr;
    QSplitter *m_spl1 = nullptr;
    PaintBox *m_pbxItem = nullptr;
    PaintBox *m_pbxChart = nullptr;
    QPlainTextEdit *m_memChartComment = nullptr;
    QScrollBar *m_scb1 = nullptr;
    PaintBox *m_pbxGraph = nullptr;
    LoadGraphSidePanel *m_graphSide = nullptr;
    QLabel *m_lblItemSuu = nullptr;
    QScrollBar *m_scb2 = nullptr;
    QStatusBar *m_stb1 = nullptr;
    std::array<QLabel *, kStatusPanelCount> m_statusPanels{};
    ColorPaletteButton *m_fontColorPalette = nullptr;
    ColorPaletteButton *m_backColorPalette = nullptr;
};

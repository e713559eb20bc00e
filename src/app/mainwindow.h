#pragma once

#include "app/commandtable.h"
#include "file/document.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QMainWindow>

#include <array>
#include <memory>

class ColorPaletteButton;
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
class WaitWindow;

// Where the program lives and what its command line asked for: what the start-up of the document
// side needs besides the settings.
struct StartupFolders
{
    QString programFolder;      // ends with "/"
    QString dataFolder;         // ends with "/"
    QString programFilesFolder; // the system's protected program folder; empty where there is none
};

// The main window: its regions, menus, toolbars and context menus, and the state of the one open
// schedule (the schedule, the working calendar, the settings and the modified flag). The window
// routes commands; what a command does lives with the code that owns that behaviour.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // Takes a copy of `settings` (as read from the settings file) and applies its window side.
    explicit TfrmMain(const Settings &settings, QWidget *parent = nullptr);
    ~TfrmMain() override;

    static constexpr int kStatusPanelCount = 3;
    static constexpr std::array<int, kStatusPanelCount> kStatusPanelWidths{140, 200, 300};

    Schedule &schedule() { return m_schedule; }
    const Schedule &schedule() const { return m_schedule; }
    WorkingCalendar &calendar() { return m_calendar; }
    const WorkingCalendar &calendar() const { return m_calendar; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }

    // The program's home folder, where "Kelvaro2.chm" is looked for.
    QString programFolder() const { return m_programFolder; }
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }

    bool isModified() const { return m_document.modified; }
    void setModified(bool modified);

    // The document side of the start-up: folders, command line, calendar location, the first file
    // (from the command line or, with `InitialLoad`, the most recent one) or a new document, the
    // status text and the file commands. Run once, after the constructor.
    void startUp(const StartupFolders &folders, const CommandLine &commandLine);

    const DocumentState &document() const { return m_document; }
    QString fileName() const { return m_document.fileName; }
    bool isReferenceMode() const { return m_document.referenceMode; }
    // The task-bar title: "けるばろ２ " and the file name.
    QString applicationTitle() const { return m_applicationTitle; }

    // Document operations.
    // Asks "データが変更されています。保存しますか？" when there are unsaved changes; Yes saves.
    // False when the caller must not go on: the user said Yes and the save did not happen.
    bool AskSaveIfModified();
    // Edit mode (false) or reference mode (true); "/V" pins reference mode. Sets the commands, the
    // caption, the title and the edit-mode lock.
    void SetMode(bool referenceMode);
    // Opens `path`, testing first whether another instance holds it. The file is checked and the
    // in-use question answered before the current document is given up: false, with the document
    // untouched, when the user declines. A load that fails leaves a new document (true is still
    // returned: the old document is gone).
    bool OpenDocument(const QString &path, bool testInUse);
    // Save and Save As; true when the file was written.
    bool Save();
    bool SaveAs();

    // Chart information switch ("チャート情報"): whether the chart area shows its tool-tips.
    bool chartInfoEnabled() const { return m_chartInfo; }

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

    // The chart view: its geometry, painters and navigation.
    ViewController &view() const { return *m_view; }

signals:
    void modifiedChanged(bool modified);
    void chartInfoChanged(bool enabled);

signals:
    // A document was opened, created or reloaded: the view lays it out and repaints.
    void documentReset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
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
    void connectCommands();

    void applyPlacement(const WindowPlacement &placement);
    WindowPlacement currentPlacement() const;
    void applyToolbarPositions(const QMap<QString, ToolbarPosition> &positions);
    QMap<QString, ToolbarPosition> currentToolbarPositions() const;
    QList<QToolBar *> dockableToolBars() const;

    void setChartInfo(bool enabled);

    // Command handlers of the shell itself.
    void actExitExecute();
    void actCalenderExecute();
    void actHelpTopicsExecute();
    void actAboutExecute();
    void actEditCut1Execute();
    void actEditCopy1Execute();
    void actEditPaste1Execute();

    // Document commands.
    void connectDocumentCommands();
    void actNewExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    void btnOpenMode2Click();
    void btnReLoadClick();
    void openRecentFile(const QString &path);
    void openDroppedFile(const QString &path);
    // Open, recent file and drop: checks the file, asks to save when `askSave`, then opens.
    bool openCheckedFile(const QString &path, bool askSave);
    // Disposes the schedule and reads `path` in the mode already chosen.
    void loadDocument(const QString &path, bool referenceMode);
    // An empty schedule with a generated name, in edit mode.
    void resetToNewDocument();
    // Writes the schedule to `path` and, on success, takes it as the document's file.
    bool writeDocument(const QString &path);
    QString askSaveFileName();
    void setCaptionAndTitle();
    void showItemCounter();
    void rebuildRecentFilesMenu();
    void documentWasReset();

    Settings m_settings;
    Schedule m_schedule;
    WorkingCalendar m_calendar;
    QString m_programFolder;
    DocumentState m_document;
    QString m_applicationTitle;
    QString m_programFilesFolder;
    bool m_started = false;
    WaitWindow *m_waitWindow = nullptr;
    bool m_chartInfo = true;

    std::unique_ptr<CommandTable> m_commands;
    ViewController *m_view = nullptr;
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
    QLabel *m_lblItemSuu = nullptr;
    QScrollBar *m_scb2 = nullptr;
    QStatusBar *m_stb1 = nullptr;
    std::array<QLabel *, kStatusPanelCount> m_statusPanels{};
    ColorPaletteButton *m_fontColorPalette = nullptr;
    ColorPaletteButton *m_backColorPalette = nullptr;
};

// The document side of the main window: start-up, New, Open, recent files, dropped files, Save,
// Save As, Reload, the edit and reference modes, and the close query.

#include "app/documentcontroller.h"
#include "app/holidayoffer.h"

#include "app/commandtable.h"
#include "edit/editorstate.h"
#include "app/waitwindow.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/prompts.h"
#include "platform/weburl.h"
#include "settings/settingsstore.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

const QString kOpenCaption = QStringLiteral("ファイルを開く");
const QString kSaveAsCaption = QStringLiteral("名前をつけて保存");
const QString kOpenFilter = QStringLiteral("xml (*.xml)");
const QString kSaveFilter = QStringLiteral("XML (*.xml)");
const QString kXmlSuffix = QStringLiteral("xml");
const QString kToEditHint = QStringLiteral("編集モードに切り替えます");
const QString kToReferenceHint = QStringLiteral("参照モードに切り替えます");
const QString kEditModeText = QStringLiteral("編集モード");
const QString kReferenceModeText = QStringLiteral("参照モード");
// Files downloaded from the web are opened under this prefix and never become recent files.
const QString kWebTempPrefix = QStringLiteral("KELV_WEB_TEMP_");

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

std::span<const CommandBinding<DocumentController>> DocumentController::bindings()
{
    static constexpr CommandBinding<DocumentController> table[] = {
        {"actNew", &DocumentController::actNewExecute},
        {"actOpen", &DocumentController::actOpenExecute},
        {"actSave", &DocumentController::actSaveExecute},
        {"actSaveAs", &DocumentController::actSaveAsExecute},
        {"btnOpenMode2", &DocumentController::btnOpenMode2Click},
        {"btnReLoad", &DocumentController::btnReLoadClick},
    };
    return table;
}

DocumentController::DocumentController(EditorState &state, const DocumentWidgets &widgets,
                                       const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_widgets(widgets), m_commands(commands),
      m_waitWindow(new WaitWindow(widgets.window))
{
    setObjectName(QStringLiteral("documentController"));
    BindCommands(commands, bindings(), this);
    // Every edit, undo and redo ends here.
    connect(&m_state.edits, &DocumentEdits::scheduleChanged, this, [this] { setModified(true); });
    connect(&m_state.edits, &DocumentEdits::changedWithoutStep, this, [this] { setModified(true); });
}

QAction *DocumentController::action(const char *name) const
{
    return BoundAction(m_commands, QLatin1String(name));
}

void DocumentController::startUp(const StartupFolders &folders, const CommandLine &commandLine,
                                 const QString &settingsProblem)
{
    Q_ASSERT(!m_started);
    m_started = true;
    m_state.document.programFolder = folders.programFolder;
    m_state.document.dataFolder = folders.dataFolder;
    m_state.document.forcedReference = commandLine.forcedReference;
    m_state.document.settingsPath = commandLine.settingsPath;
    m_state.document.initialViewDate = DateTime::fromDate(Clock::today());

    // The holidays come from the calendar folder of the settings; a folder the program may not
    // write to gives way to the data folder.
    QString holidayProblem;
    if (LocateCalendarAtStartup(m_state.calendar, m_state.settings.DateIniDir, folders.dataFolder,
                                folders.programFilesFolder, &holidayProblem))
        m_state.settings.DateIniDir = m_state.calendar.dateIniDir;
    // The window starts on the defaults all the same, and says so once.
    QStringList notices;
    if (!settingsProblem.isEmpty())
        notices << kSettingsNotRead.arg(commandLine.settingsPath, settingsProblem);
    if (!holidayProblem.isEmpty())
        notices << WorkingCalendar::kHolidaysNotRead.arg(m_state.calendar.calendarFilePath(), holidayProblem);
    if (!notices.isEmpty())
        prompts().warning(notices.join(u'\n'));
    else if (HolidayOffer::isFirstStart(m_state.calendar, commandLine.settingsPath))
        HolidayOffer::offer(m_state.calendar, Clock::today().year());

    QString first = commandLine.scheduleFile;
    if (first.isEmpty() && m_state.settings.InitialLoad && !m_state.settings.recentFiles.isEmpty())
        first = m_state.settings.recentFiles.first();

    for (const char *name : {"actNew", "actOpen", "btnReLoad"})
        action(name)->setEnabled(true);
    rebuildRecentFilesMenu();

    bool opened = false;
    if (!first.isEmpty() && QFileInfo(first).isFile()) {
        if (Document::CheckFileToOpen(first) == Document::OpenCheck::WrongFileType)
            prompts().error(ScheduleReader::kWrongFileType);
        else
            opened = OpenDocument(first, true);
        if (opened)
            QDir::setCurrent(folderOf(first));
    }
    // A first file that is missing, refused or declined leaves a new document.
    if (!opened) {
        FreezeRedraw freeze(m_widgets.window);
        resetToNewDocument();
    }
    emit startedUp();
}

void DocumentController::setModified(bool modified)
{
    if (modified)
        emit edited();
    if (m_state.document.modified == modified)
        return;
    m_state.document.modified = modified;
    m_widgets.window->setWindowModified(modified);
    emit modifiedChanged(modified);
}

// Document operations ----------------------------------------------------------------------------

bool DocumentController::AskSaveIfModified()
{
    // What an in-place editor holds is part of the document before it is given up.
    m_state.edits.commitOpenEditors();
    if (!m_state.document.needsSavePrompt())
        return true;
    if (prompts().confirm(Document::kSaveQuestion) != Prompts::Answer::Yes)
        return true;
    // "Yes" promised a save: when it did not happen the caller stops, so no change is lost.
    return Save();
}

void DocumentController::SetMode(bool referenceMode)
{
    QAction *modeButton = action("btnOpenMode2");
    m_state.document.editLock.release();
    if (m_state.document.forcedReference) {
        m_state.document.referenceMode = true;
        modeButton->setEnabled(false);
    } else {
        m_state.document.referenceMode = referenceMode;
        modeButton->setEnabled(true);
        // A new document has no file yet: no lock then.
        if (!referenceMode)
            m_state.document.editLock.acquire(m_state.document.fileName);
    }
    modeButton->setToolTip(m_state.document.referenceMode ? kToEditHint : kToReferenceHint);
    // The button's text names the mode the document is in; its picture and hint, the one it
    // switches to.
    modeButton->setIconText(m_state.document.referenceMode ? kReferenceModeText : kEditModeText);
    modeButton->setIcon(FileModePicture(m_state.document.referenceMode));
    action("actSave")->setEnabled(!m_state.document.referenceMode);
    action("actSaveAs")->setEnabled(!m_state.document.referenceMode);
    setCaptionAndTitle();
}

bool DocumentController::OpenDocument(const QString &path, bool testInUse)
{
    const auto ask = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    const std::optional<bool> mode = Document::ChooseOpenMode(
        path, m_state.settings, testInUse, m_state.document.referenceMode, m_state.document.editLock, ask);
    if (!mode)
        return false;
    return loadDocument(path, *mode);
}

bool DocumentController::OpenAsNewDocument(const QString &path, const std::function<void()> &prepare)
{
    const auto ask = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    const std::optional<bool> mode = Document::ChooseOpenMode(
        path, m_state.settings, true, m_state.document.referenceMode, m_state.document.editLock, ask);
    if (!mode)
        return false;
    return loadDocument(path, *mode, &prepare);
}

DocumentController::ReadDocument DocumentController::readBeside(const QString &path, const Settings &settings)
{
    ReadDocument read;
    // As a new schedule would: the custom time scale is the window's until the file gives one.
    read.schedule.customTimeScale = m_state.schedule.customTimeScale;
    read.schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    read.calendar = m_state.calendar;
    WindowReadObserver observer(m_waitWindow);
    read.result = ReadSchedule(path, read.schedule, read.calendar, settings, observer);
    m_waitWindow->finish();
    return read;
}

void DocumentController::takeDocument(ReadDocument &read)
{
    // Nothing of the old document, its lock included, outlives this.
    m_state.document.editLock.release();
    std::swap(m_state.schedule, read.schedule);
    m_state.calendar = read.calendar;
    m_state.document.initialViewDate = read.result.initialViewDate;
}

bool DocumentController::loadDocument(const QString &path, bool referenceMode, const std::function<void()> *asNew)
{
    FreezeRedraw freeze(m_widgets.window);
    const BusyCursor busy;
    // A file reused for a new schedule is shifted from its own start date.
    Settings readSettings = m_state.settings;
    if (asNew)
        readSettings.todayStart = false;
    // The file is read beside the open document, which stays until the new one is read.
    ReadDocument read = readBeside(path, readSettings);
    if (!read.result.loaded()) {
        prompts().error(ScheduleReader::failureText(path, read.result));
        // The in-use test may have let the open document's lock go.
        SetMode(m_state.document.referenceMode);
        return false;
    }
    takeDocument(read);
    m_state.document.fileName = path;
    m_state.document.hasFile = false;
    setModified(false);

    // A damaged file (cut short, a zero byte) shows what could be read, in reference mode: a plain
    // Save must not replace the file with the part that was read.
    if (read.result.damaged()) {
        prompts().error(ScheduleReader::damageText(path, read.result));
        referenceMode = true;
    }
    if (!asNew && !QFileInfo(path).fileName().startsWith(kWebTempPrefix)) {
        Document::AddRecentFile(m_state.settings.recentFiles, path);
        rebuildRecentFilesMenu();
    }
    m_state.document.hasFile = true;
    SetMode(referenceMode);
    if (asNew) {
        m_state.document.editLock.release();
        m_state.document.fileName = Document::DefaultNewFileName(m_state.document.dataFolder);
        m_state.document.hasFile = false;
        setCaptionAndTitle();
        (*asNew)();
    }
    documentWasReset();
    return true;
}

bool DocumentController::openWebDocument(const QString &downloadedPath, const QString &address)
{
    Q_ASSERT(QFileInfo(downloadedPath).fileName().startsWith(kWebTempPrefix));
    if (!loadDocument(downloadedPath, true))
        return false;
    // The caption names where the schedule came from; with no file behind it nothing can write it.
    m_state.document.fileName = WithoutUserInfo(address);
    SetMode(true);
    m_state.document.fileName.clear();
    return true;
}

bool DocumentController::openRecoveryCopy(const QString &copyPath, const QString &originalPath, bool hasFile,
                                          QString *problem)
{
    FreezeRedraw freeze(m_widgets.window);
    const BusyCursor busy;
    ReadDocument read = readBeside(copyPath, m_state.settings);
    // A copy that is not whole is never taken for the document: what is open stays.
    if (!read.result.loaded() || read.result.damaged()) {
        if (problem)
            *problem = read.result.loaded() ? ScheduleReader::damageText(copyPath, read.result)
                                            : ScheduleReader::failureText(copyPath, read.result);
        return false;
    }
    takeDocument(read);
    // The copy stands in for the user's file: its name, not the copy's, is the document's.
    m_state.document.fileName = originalPath;
    m_state.document.hasFile = hasFile && QFileInfo(originalPath).isFile();
    SetMode(false);
    documentWasReset();
    setModified(true);
    return true;
}

void DocumentController::resetToNewDocument()
{
    m_state.document.editLock.release();
    m_state.schedule.DisposeSchedule();
    m_state.schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    m_state.document.fileName = Document::DefaultNewFileName(m_state.document.dataFolder);
    m_state.document.hasFile = false;
    m_state.document.initialViewDate = m_state.schedule.startdate;
    setModified(false);
    SetMode(false);
    documentWasReset();
}

void DocumentController::showTitle()
{
    const QSignalBlocker quiet(m_widgets.edtHdTitle);
    m_widgets.edtHdTitle->setText(m_state.schedule.title);
}

void DocumentController::documentWasReset()
{
    showTitle();
    // A new document starts with an empty history and nothing selected.
    m_state.edits.clearHistory();
    m_state.chartEdit.reset();
    m_state.currentItem = m_state.schedule.itemlist.empty() ? -1 : 0;
    showItemCounter();
    emit documentReset();
}

bool DocumentController::Save()
{
    if (m_state.document.referenceMode)
        return false;
    m_state.edits.commitOpenEditors();
    Document::MakeBackup(m_state.document.fileName, m_state.settings, Clock::now());
    if (m_state.document.hasFile)
        return writeDocument(m_state.document.fileName);
    const QString name = askSaveFileName();
    return !name.isEmpty() && writeDocument(name);
}

bool DocumentController::SaveAs()
{
    if (m_state.document.referenceMode)
        return false;
    m_state.edits.commitOpenEditors();
    // The backup is made even when the dialog is cancelled.
    Document::MakeBackup(m_state.document.fileName, m_state.settings, Clock::now());
    const QString name = askSaveFileName();
    return !name.isEmpty() && writeDocument(name);
}

QString DocumentController::askSaveFileName()
{
    Prompts::FileRequest request;
    request.caption = kSaveAsCaption;
    request.folder = folderOf(m_state.document.fileName);
    request.fileName = m_state.document.fileName;
    request.filter = kSaveFilter;
    request.defaultSuffix = kXmlSuffix;
    return prompts().saveFileName(request);
}

bool DocumentController::writeDocument(const QString &path)
{
    ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(m_state.settings, m_state.document.programFolder);
    options.confirmLossyShiftJis = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    options.editLock = &m_state.document.editLock;
    const ScheduleWriteResult result = WriteSchedule(m_state.schedule, m_state.calendar, path, options);
    if (!result.message.isEmpty())
        prompts().message(result.kind == ScheduleWriteResult::MessageKind::Warning ? Prompts::Kind::Warning
                                                                                   : Prompts::Kind::Error,
                          result.message);
    if (!result.saved())
        return false;
    // The name changes only with a file written under it: a failed save keeps the document as
    // it was, its name and its lock included.
    m_state.document.fileName = path;
    m_state.document.hasFile = true;
    setModified(false);
    Document::AddRecentFile(m_state.settings.recentFiles, path);
    rebuildRecentFilesMenu();
    SetMode(false);
    return true;
}

void DocumentController::setCaptionAndTitle()
{
    m_widgets.window->setWindowTitle(
        Document::WindowTitle(Document::Caption(m_state.document.fileName, m_state.document.referenceMode)));
    m_widgets.window->setWindowModified(m_state.document.modified);
    // The title bar shows the caption alone: the application's display name is never set, so the
    // platform appends nothing to it.
    m_applicationTitle = Document::ApplicationTitle(m_state.document.fileName);
    SetMessageBoxTitle(m_applicationTitle);
}

void DocumentController::showItemCounter()
{
    const qsizetype count = m_state.schedule.itemlist.size();
    // The first item is the current one after a load.
    m_widgets.lblItemSuu->setText(count > 0 ? QStringLiteral("項目：1/%1").arg(count) : QStringLiteral("項目：0/0"));
}

void DocumentController::rebuildRecentFilesMenu()
{
    QAction *submenu = action("mitReOpen");
    QMenu *menu = submenu ? submenu->menu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    for (qsizetype i = 0; i < m_state.settings.recentFiles.size(); ++i) {
        const QString path = m_state.settings.recentFiles.at(i);
        QString text = path;
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = menu->addAction(text);
        entry->setObjectName(QStringLiteral("mitReOpen%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    submenu->setEnabled(m_started && !m_state.settings.recentFiles.isEmpty());
}

// Commands -----------------------------------------------------------------------------------------

void DocumentController::actNewExecute()
{
    if (!AskSaveIfModified())
        return;
    FreezeRedraw freeze(m_widgets.window);
    resetToNewDocument();
}

void DocumentController::actOpenExecute()
{
    if (!AskSaveIfModified())
        return;
    Prompts::FileRequest request;
    request.caption = kOpenCaption;
    request.folder = folderOf(m_state.document.fileName);
    request.filter = kOpenFilter;
    request.defaultSuffix = kXmlSuffix;
    const QString path = prompts().openFileName(request);
    if (!path.isEmpty())
        openCheckedFile(path, false);
}

void DocumentController::actSaveExecute()
{
    Save();
}

void DocumentController::actSaveAsExecute()
{
    SaveAs();
}

bool DocumentController::openCheckedFile(const QString &path, bool askSave)
{
    // A file that cannot be opened is refused before anything of the current document changes.
    switch (Document::CheckFileToOpen(path)) {
    case Document::OpenCheck::WrongFileType:
        prompts().error(ScheduleReader::kWrongFileType);
        return false;
    case Document::OpenCheck::NotFound:
        prompts().error(Document::kFileNotFound);
        return false;
    case Document::OpenCheck::Ok:
        break;
    }
    if (askSave && !AskSaveIfModified())
        return false;
    if (!OpenDocument(path, true))
        return false;
    QDir::setCurrent(folderOf(path));
    return true;
}

void DocumentController::openRecentFile(const QString &path)
{
    openCheckedFile(path, true);
}

void DocumentController::openDroppedFile(const QString &path)
{
    openCheckedFile(path, true);
}

void DocumentController::btnReLoadClick()
{
    if (!QFileInfo(m_state.document.fileName).isFile())
        return;
    if (m_state.document.needsSavePrompt() && prompts().confirm(Document::kReloadQuestion) != Prompts::Answer::Yes)
        return;
    openCheckedFile(m_state.document.fileName, false);
}

void DocumentController::btnOpenMode2Click()
{
    if (m_state.document.fileName.isEmpty() || m_state.settings.ReadOnlyModeStrat || m_state.document.forcedReference)
        return;
    if (!m_state.document.referenceMode) {
        // Reference mode cannot save: unsaved changes are offered a save first, and Cancel, or a
        // save that did not happen, keeps edit mode.
        if (m_state.document.needsSavePrompt()) {
            const Prompts::Answer answer =
                prompts().confirm(Document::kSaveQuestion, Prompts::Buttons::YesNoCancel);
            if (answer == Prompts::Answer::Cancel || (answer == Prompts::Answer::Yes && !Save()))
                return;
        }
        SetMode(true);
        return;
    }
    const QString path = m_state.document.fileName;
    if (!QFileInfo(path).isFile()) {
        if (prompts().confirm(Document::kSwitchToEditQuestion) == Prompts::Answer::Yes)
            SetMode(false);
        return;
    }
    // Reference mode holds no lock, so the test sees other instances only.
    const QString question =
        isFileInUse(path) ? path + Document::kInUseSwitchQuestionSuffix : Document::kSwitchToEditQuestion;
    if (prompts().confirm(question) != Prompts::Answer::Yes)
        return;
    SetMode(false);
    if (prompts().confirm(Document::kReloadAfterSwitchQuestion) == Prompts::Answer::Yes) {
        OpenDocument(path, false);
        QDir::setCurrent(folderOf(path));
    }
}

// Close and drop -----------------------------------------------------------------------------------

bool DocumentController::closeQuery()
{
    if (!m_state.document.needsSavePrompt())
        return true;
    const Prompts::Answer answer = prompts().confirm(Document::kSaveQuestion, Prompts::Buttons::YesNoCancel);
    // Yes keeps the window open unless the save really happened.
    return answer == Prompts::Answer::No || (answer == Prompts::Answer::Yes && Save());
}

void DocumentController::close()
{
    if (m_started) {
        // A settings file that cannot be written is ignored.
        SaveSettings(m_state.document.settingsPath, m_state.settings);
    }
    m_state.document.editLock.release();
    emit closed();
}

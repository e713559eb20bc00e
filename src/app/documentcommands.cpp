// The document side of the main window: start-up, New, Open, recent files, dropped files, Save,
// Save As, Reload, the edit and reference modes, and the close query.

#include "app/freezeredraw.h"
#include "app/mainwindow.h"
#include "app/shellwidgets.h"
#include "app/waitwindow.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/prompts.h"
#include "settings/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace {

const QString kOpenCaption = QStringLiteral("ファイルを開く");
const QString kSaveAsCaption = QStringLiteral("名前をつけて保存");
const QString kOpenFilter = QStringLiteral("xml (*.xml)");
const QString kSaveFilter = QStringLiteral("XML (*.xml)");
const QString kXmlSuffix = QStringLiteral("xml");
const QString kToEditHint = QStringLiteral("編集モードに切り替えます");
const QString kToReferenceHint = QStringLiteral("参照モードに切り替えます");
// Files downloaded from the web are opened under this prefix and never become recent files.
const QString kWebTempPrefix = QStringLiteral("KELV_WEB_TEMP_");

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The first local file among dropped URLs.
QString firstDroppedPath(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

void TfrmMain::connectDocumentCommands()
{
    const auto on = [this](const QString &name, void (TfrmMain::*handler)()) {
        connect(action(name), &QAction::triggered, this, handler);
    };
    on(QStringLiteral("actNew"), &TfrmMain::actNewExecute);
    on(QStringLiteral("actOpen"), &TfrmMain::actOpenExecute);
    on(QStringLiteral("actSave"), &TfrmMain::actSaveExecute);
    on(QStringLiteral("actSaveAs"), &TfrmMain::actSaveAsExecute);
    on(QStringLiteral("btnOpenMode2"), &TfrmMain::btnOpenMode2Click);
    on(QStringLiteral("btnReLoad"), &TfrmMain::btnReLoadClick);
    m_waitWindow = new WaitWindow(this);
}

void TfrmMain::startUp(const StartupFolders &folders, const CommandLine &commandLine)
{
    Q_ASSERT(!m_started);
    m_started = true;
    m_programFolder = folders.programFolder;
    m_programFilesFolder = folders.programFilesFolder;
    m_document.programFolder = folders.programFolder;
    m_document.dataFolder = folders.dataFolder;
    m_document.forcedReference = commandLine.forcedReference;
    m_document.settingsPath = commandLine.settingsPath;
    m_document.initialViewDate = DateTime::fromDate(Clock::today());

    // The holidays come from the calendar folder of the settings; a folder the program may not
    // write to gives way to the data folder.
    if (LocateCalendarAtStartup(m_calendar, m_settings.DateIniDir, folders.dataFolder,
                                folders.programFilesFolder))
        m_settings.DateIniDir = m_calendar.dateIniDir;

    QString first = commandLine.scheduleFile;
    if (first.isEmpty() && m_settings.InitialLoad && !m_settings.recentFiles.isEmpty())
        first = m_settings.recentFiles.first();

    for (const char *name : {"actNew", "actOpen", "btnReLoad"})
        action(QLatin1String(name))->setEnabled(true);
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
        FreezeRedraw freeze(this);
        resetToNewDocument();
    }

    showToday();
    setAcceptDrops(true);
}

// Document operations ----------------------------------------------------------------------------

bool TfrmMain::AskSaveIfModified()
{
    if (!m_document.needsSavePrompt())
        return true;
    if (prompts().confirm(Document::kSaveQuestion) != Prompts::Answer::Yes)
        return true;
    // "Yes" promised a save: when it did not happen the caller stops, so no change is lost.
    return Save();
}

void TfrmMain::SetMode(bool referenceMode)
{
    QAction *modeButton = action(QStringLiteral("btnOpenMode2"));
    m_document.editLock.release();
    if (m_document.forcedReference) {
        m_document.referenceMode = true;
        modeButton->setEnabled(false);
    } else {
        m_document.referenceMode = referenceMode;
        modeButton->setEnabled(true);
        // A new document has no file yet: no lock then.
        if (!referenceMode)
            m_document.editLock.acquire(m_document.fileName);
    }
    modeButton->setToolTip(m_document.referenceMode ? kToEditHint : kToReferenceHint);
    action(QStringLiteral("actSave"))->setEnabled(!m_document.referenceMode);
    action(QStringLiteral("actSaveAs"))->setEnabled(!m_document.referenceMode);
    setCaptionAndTitle();
}

bool TfrmMain::OpenDocument(const QString &path, bool testInUse)
{
    const auto ask = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    const std::optional<bool> mode = Document::ChooseOpenMode(
        path, m_settings, testInUse, m_document.referenceMode, m_document.editLock, ask);
    if (!mode)
        return false;
    loadDocument(path, *mode);
    return true;
}

void TfrmMain::loadDocument(const QString &path, bool referenceMode)
{
    FreezeRedraw freeze(this);
    // Nothing of the old document, its lock included, outlives the load, whatever its outcome.
    m_document.editLock.release();
    m_schedule.DisposeSchedule();
    m_schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    m_document.fileName = path;
    m_document.hasFile = false;

    WindowReadObserver observer(m_waitWindow);
    ScheduleReadOptions options;
    options.testInUse = false; // decided before the old document was given up
    options.referenceMode = referenceMode;
    const ScheduleReadResult result =
        ReadSchedule(path, m_schedule, m_calendar, m_settings, options, observer);
    m_waitWindow->finish();
    setModified(false);
    m_document.initialViewDate = result.initialViewDate;

    if (result.loaded()) {
        if (!QFileInfo(path).fileName().startsWith(kWebTempPrefix)) {
            Document::AddRecentFile(m_settings.recentFiles, path);
            rebuildRecentFilesMenu();
        }
        m_document.hasFile = true;
        SetMode(result.referenceMode);
    } else {
        // Every failure, a conversion error included, ends with a new document name in edit mode;
        // what was read so far stays to be looked at or saved under another name.
        m_document.fileName = Document::DefaultNewFileName(m_document.dataFolder);
        SetMode(false);
    }
    documentWasReset();
}

void TfrmMain::resetToNewDocument()
{
    m_document.editLock.release();
    m_schedule.DisposeSchedule();
    m_schedule.InitNewSchedule(DateTime::fromDate(Clock::today()));
    m_document.fileName = Document::DefaultNewFileName(m_document.dataFolder);
    m_document.hasFile = false;
    m_document.initialViewDate = m_schedule.startdate;
    setModified(false);
    SetMode(false);
    documentWasReset();
}

void TfrmMain::documentWasReset()
{
    m_edtHdTitle->setText(m_schedule.title);
    showItemCounter();
    for (QWidget *box : {static_cast<QWidget *>(m_pbxItem), static_cast<QWidget *>(m_pbxChart),
                         static_cast<QWidget *>(m_pbxDate), static_cast<QWidget *>(m_pbxGraph)})
        box->update();
    emit documentReset();
}

bool TfrmMain::Save()
{
    if (m_document.referenceMode)
        return false;
    Document::MakeBackup(m_document.fileName, m_settings, Clock::now());
    if (m_document.hasFile)
        return writeDocument(m_document.fileName);
    const QString name = askSaveFileName();
    return !name.isEmpty() && writeDocument(name);
}

bool TfrmMain::SaveAs()
{
    if (m_document.referenceMode)
        return false;
    // The backup is made even when the dialog is cancelled.
    Document::MakeBackup(m_document.fileName, m_settings, Clock::now());
    const QString name = askSaveFileName();
    return !name.isEmpty() && writeDocument(name);
}

QString TfrmMain::askSaveFileName()
{
    Prompts::FileRequest request;
    request.caption = kSaveAsCaption;
    request.folder = folderOf(m_document.fileName);
    request.fileName = m_document.fileName;
    request.filter = kSaveFilter;
    request.defaultSuffix = kXmlSuffix;
    return prompts().saveFileName(request);
}

bool TfrmMain::writeDocument(const QString &path)
{
    ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(m_settings, m_programFolder);
    options.confirmLossyShiftJis = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    options.editLock = &m_document.editLock;
    const ScheduleWriteResult result = WriteSchedule(m_schedule, m_calendar, path, options);
    if (!result.message.isEmpty())
        prompts().message(result.kind == ScheduleWriteResult::MessageKind::Warning ? Prompts::Kind::Warning
                                                                                   : Prompts::Kind::Error,
                          result.message);
    if (!result.saved())
        return false;
    // The name changes only with a file written under it: a failed save keeps the document as
    // it was, its name and its lock included.
    m_document.fileName = path;
    m_document.hasFile = true;
    setModified(false);
    Document::AddRecentFile(m_settings.recentFiles, path);
    rebuildRecentFilesMenu();
    SetMode(false);
    return true;
}

void TfrmMain::setCaptionAndTitle()
{
    setWindowTitle(Document::Caption(m_document.fileName, m_document.referenceMode));
    m_applicationTitle = Document::ApplicationTitle(m_document.fileName);
    QGuiApplication::setApplicationDisplayName(m_applicationTitle);
}

void TfrmMain::showItemCounter()
{
    const qsizetype count = m_schedule.itemlist.size();
    // The first item is the current one after a load.
    m_lblItemSuu->setText(count > 0 ? QStringLiteral("項目：1/%1").arg(count) : QStringLiteral("項目：0/0"));
}

void TfrmMain::rebuildRecentFilesMenu()
{
    QAction *submenu = action(QStringLiteral("mitReOpen"));
    QMenu *menu = submenu ? submenu->menu() : nullptr;
    if (!menu)
        return;
    menu->clear();
    for (qsizetype i = 0; i < m_settings.recentFiles.size(); ++i) {
        const QString path = m_settings.recentFiles.at(i);
        QString text = path;
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = menu->addAction(text);
        entry->setObjectName(QStringLiteral("mitReOpen%1").arg(i + 1));
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
    submenu->setEnabled(m_started && !m_settings.recentFiles.isEmpty());
}

// Commands -----------------------------------------------------------------------------------------

void TfrmMain::actNewExecute()
{
    if (!AskSaveIfModified())
        return;
    FreezeRedraw freeze(this);
    resetToNewDocument();
}

void TfrmMain::actOpenExecute()
{
    if (!AskSaveIfModified())
        return;
    Prompts::FileRequest request;
    request.caption = kOpenCaption;
    request.folder = folderOf(m_document.fileName);
    request.filter = kOpenFilter;
    request.defaultSuffix = kXmlSuffix;
    const QString path = prompts().openFileName(request);
    if (!path.isEmpty())
        openCheckedFile(path, false);
}

void TfrmMain::actSaveExecute()
{
    Save();
}

void TfrmMain::actSaveAsExecute()
{
    SaveAs();
}

bool TfrmMain::openCheckedFile(const QString &path, bool askSave)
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

void TfrmMain::openRecentFile(const QString &path)
{
    openCheckedFile(path, true);
}

void TfrmMain::openDroppedFile(const QString &path)
{
    openCheckedFile(path, true);
}

void TfrmMain::btnReLoadClick()
{
    if (!QFileInfo(m_document.fileName).isFile())
        return;
    if (m_document.needsSavePrompt() && prompts().confirm(Document::kReloadQuestion) != Prompts::Answer::Yes)
        return;
    openCheckedFile(m_document.fileName, false);
}

void TfrmMain::btnOpenMode2Click()
{
    if (m_document.fileName.isEmpty() || m_settings.ReadOnlyModeStrat || m_document.forcedReference)
        return;
    if (!m_document.referenceMode) {
        SetMode(true);
        return;
    }
    const QString path = m_document.fileName;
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

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_document.needsSavePrompt()) {
        const Prompts::Answer answer =
            prompts().confirm(Document::kSaveQuestion, Prompts::Buttons::YesNoCancel);
        // Yes keeps the window open unless the save really happened.
        if (answer == Prompts::Answer::Cancel || (answer == Prompts::Answer::Yes && !Save())) {
            event->ignore();
            return;
        }
    }
    if (m_started) {
        storeSettings();
        SaveSettings(m_document.settingsPath,
                     m_settings); // a settings file that cannot be written is ignored
    }
    m_document.editLock.release();
    event->accept();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!firstDroppedPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    const QString path = firstDroppedPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended: the drag source is not kept waiting on the prompts.
    QMetaObject::invokeMethod(
        this, [this, path] { openDroppedFile(path); }, Qt::QueuedConnection);
}

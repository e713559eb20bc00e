#pragma once

#include "file/document.h"
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/records.h"
#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>

#include <span>

class CommandLookup;
class QLabel;
class QLineEdit;
class QWidget;
class WaitWindow;
struct EditorState;

// Where the program lives: what the start-up of the document side needs besides the settings.
struct StartupFolders
{
    QString programFolder;      // ends with "/"
    QString dataFolder;         // ends with "/"
    QString programFilesFolder; // the system's protected program folder; empty where there is none
};

// The widgets the document side writes to.
struct DocumentWidgets
{
    QWidget *window = nullptr; // frozen during loads, owner of the wait window, gets the caption
    QLineEdit *edtHdTitle = nullptr;
    QLabel *lblItemSuu = nullptr;
};

// The document side of the main window: start-up, New, Open, recent files, dropped files, Save,
// Save As, Reload, the edit and reference modes, and the close query.
class DocumentController : public QObject
{
    Q_OBJECT
public:
    DocumentController(EditorState &state, const DocumentWidgets &widgets, const CommandLookup &commands,
                       QObject *parent = nullptr);

    static std::span<const CommandBinding<DocumentController>> bindings();

    // The document side of the start-up: folders, command line, calendar location, the first file
    // (from the command line or, with `InitialLoad`, the most recent one) or a new document, and
    // the file commands. Run once.
    // A settings or holiday file that is there but was not read is told once, before the first
    // file opens (`settingsProblem` is the settings file's reason, empty when it was read).
    void startUp(const StartupFolders &folders, const CommandLine &commandLine,
                 const QString &settingsProblem = QString());
    bool started() const { return m_started; }

    // The modified flag; edits set it through the edit path, which this controller follows.
    void setModified(bool modified);
    // The title box shows the schedule's title again (after an undo, redo or dialog changed it);
    // putting it there is no edit.
    void showTitle();
    // The task-bar title: "けるばろ２ " and the file name.
    QString applicationTitle() const { return m_applicationTitle; }

    // Asks "データが変更されています。保存しますか？" when there are unsaved changes; Yes saves.
    // False when the caller must not go on: the user said Yes and the save did not happen.
    bool AskSaveIfModified();
    // Edit mode (false) or reference mode (true); "/V" pins reference mode. Sets the commands, the
    // caption, the title and the edit-mode lock.
    void SetMode(bool referenceMode);
    // Opens `path`, testing first whether another instance holds it. The file is checked and the
    // in-use question answered before the current document is given up, and the file is read
    // beside it: false, with the document untouched, when the user declines or the file cannot be
    // read (the message names the file and the reason, with the line where the reading stopped).
    bool OpenDocument(const QString &path, bool testInUse);
    // New from an existing file: opens `path` as Open does (in-use test and mode included), then
    // makes it a new document without a file, holding no lock on `path`, and runs `prepare` before
    // the window takes the new document. The file's own start date is read whatever `todayStart`
    // says, so `initialViewDate` is the file's when `prepare` runs. False when nothing was opened.
    bool OpenAsNewDocument(const QString &path, const std::function<void()> &prepare);
    // Opens `downloadedPath`, a schedule fetched from `address`, in reference mode: the caption
    // shows the address (without any "user:password@" part) and "[参照モード]", and the document
    // keeps no file name, so it can neither be saved nor switched to edit mode, and it never
    // becomes a recent file. False when it could not be read: the message was shown and the open
    // document is left as it was.
    bool openWebDocument(const QString &downloadedPath, const QString &address);
    // Save and Save As; true when the file was written.
    bool Save();
    bool SaveAs();

    // The window is closing: asks to save (Yes, No, Cancel). False keeps the window open.
    bool closeQuery();
    // The settings are about to be written at close; releases the lock.
    void close();
    // Opens the recovery copy `copyPath` as the document `originalPath` with unsaved changes, in
    // edit mode: the next Save writes `originalPath` (after the usual backup) when `hasFile`, and
    // asks for a name otherwise. The copy never becomes a recent file. False when the copy could
    // not be read whole (it failed, or it is damaged): nothing is shown, `problem` says why, and
    // the open document is left as it was.
    bool openRecoveryCopy(const QString &copyPath, const QString &originalPath, bool hasFile,
                          QString *problem = nullptr);
    // A file dropped on the window: opened once the drop has ended.
    void openDroppedFile(const QString &path);

    // Handlers.
    void actNewExecute();
    void actOpenExecute();
    void actSaveExecute();
    void actSaveAsExecute();
    void btnOpenMode2Click();
    void btnReLoadClick();

signals:
    void modifiedChanged(bool modified);
    // Every edit, also of a document that was modified already.
    void edited();
    // The start-up of the document side has ended.
    void startedUp();
    // The window closes: the document was saved or its changes were declined.
    void closed();
    // A document was opened, created or reloaded: the view lays it out and repaints.
    void documentReset();

private:
    void openRecentFile(const QString &path);
    // Open, recent file and drop: checks the file, asks to save when `askSave`, then opens.
    bool openCheckedFile(const QString &path, bool askSave);
    // A schedule read beside the open document, and what its reading gave.
    struct ReadDocument
    {
        Schedule schedule;
        WorkingCalendar calendar;
        ScheduleReadResult result;
    };
    // Reads `path` beside the open document, which nothing of the reading touches.
    ReadDocument readBeside(const QString &path, const Settings &settings);
    // The read schedule becomes the document's; the old one goes with `read`.
    void takeDocument(ReadDocument &read);
    // Reads `path` beside the open document and, when it could be read, puts it in its place in
    // the mode already chosen; false (the document unchanged) when it could not be read.
    bool loadDocument(const QString &path, bool referenceMode, const std::function<void()> *asNew = nullptr);
    // An empty schedule with a generated name, in edit mode.
    void resetToNewDocument();
    // Writes the schedule to `path` and, on success, takes it as the document's file.
    bool writeDocument(const QString &path);
    QString askSaveFileName();
    void setCaptionAndTitle();
    void showItemCounter();
    void rebuildRecentFilesMenu();
    void documentWasReset();
    QAction *action(const char *name) const;

    EditorState &m_state;
    DocumentWidgets m_widgets;
    const CommandLookup &m_commands;
    WaitWindow *m_waitWindow = nullptr;
    QString m_applicationTitle;
    bool m_started = false;
};

/*
 * Drives the main window through its whole file lifecycle: start-up with and without a file, new,
 * open, save, save as, reload, close, dropped files, recent-file entries, switching between edit
 * and reference mode, and the holiday offer on a first start. Each test gets a fresh temporary
 * program, data and work folder, a fixed clock and a scripted prompts object that hands out queued
 * answers and file names and records every message and file request. A test queues its answers
 * first, triggers an action by its object name, then compares the recorded messages, the window's
 * state, the file's bytes and whether the file is locked. The helpers in the unnamed namespace
 * read results back: raw bytes, the title through the schedule reader, and a simulated drag and
 * drop.
 */
#include "platform/ui/freezeredraw.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/waitwindow.h"
#include "file/document.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/clock.h"
#include "platform/editlock.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

using Answer = Prompts::Answer;

namespace {

// The question asked when the document has changes and a command would replace or close it; tests
// compare recorded texts against it exactly, so any change to the wording must be made here too.
const QString kSaveQuestion = QStringLiteral("データが変更されています。保存しますか？");
// Expected text of status panel 0; it only matches because init fixes the clock, so it must change
// together with the date given to Clock::setFixed.
const QString kToday = QStringLiteral("本日2026年12月13日(日)");
// The titles of the two schedule fixtures: writer/small.xml and lifecycle/second.xml.
const QString kSmallTitle = QStringLiteral("工程表");
// Differs from kSmallTitle, so comparing schedule().title shows which of the two fixtures is
// loaded.
const QString kSecondTitle = QStringLiteral("別の工程表");
const QString kSecondFixture = QStringLiteral("lifecycle/second.xml");
// The in-use question begins with the full path of the file, so tests build the expected text as
// path + kInUseSuffix.
const QString kInUseSuffix = QStringLiteral("は他で使用中です。[参照モード]で開きますか？");

// An unreadable or missing file gives an empty array, so a comparison against earlier non-empty
// bytes fails instead of aborting the test.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds nothing to ScheduleReadObserver; storedTitle passes it only because ReadSchedule takes an
// observer.
class QuietReadObserver : public ScheduleReadObserver
{
public:
};

// The title stored in the schedule file `path`, read back with the reader; empty when it does not
// load.
QString storedTitle(const QString &path)
{
    // A fresh schedule, calendar and default Settings, so the value read back depends on the file
    // alone and not on any window's state.
    Schedule schedule;
    WorkingCalendar calendar;
    QuietReadObserver observer;
    const ScheduleReadResult result = ReadSchedule(path, schedule, calendar, Settings(), observer);
    // A failed read yields an empty string, which never equals kSmallTitle or a title a test has
    // set, so a broken file cannot pass as saved.
    return result.loaded() ? schedule.title : QString();
}

// Drags `paths` onto the window and drops them there, as the desktop does; true when the window
// accepted the drag.
bool dropFiles(TfrmMain &window, const QStringList &paths)
{
    // Both events keep only a pointer to this data, so it has to outlive the two sendEvent calls
    // below.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    // The enter event goes first, as in a real drag; its accepted flag is what the function
    // returns.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The window opens the file once the drop has ended.
    QCoreApplication::processEvents();
    // Only the enter's acceptance is reported; whether the file was opened is for the caller to
    // check through fileName() or the title.
    return enter.isAccepted();
}

} // namespace

// Qt Test runs each private slot as a test, calls init before and cleanup after each one, and runs
// a _data slot first to make the rows its test fetches.
class TestLifecycle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startUpOnTheCommandLineFile();
    void startUpWithoutAFileMakesANewDocument();
    void newDocumentAsksToSaveFirst();
    void openThroughTheDialog();
    void aDamagedFileOpensToBeLookedAt();
    void saveOfALoadedDocumentWritesAtOnce();
    void titleMarksUnsavedChanges_data();
    void titleMarksUnsavedChanges();
    void saveOfANewDocumentAsksForAName();
    void saveAsMakesABackupEvenWhenCancelled();
    void reloadDoesNotFindItsOwnFileInUse();
    void closeQuery_data();
    void closeQuery();
    void closeQueryKeepsTheWindowWhenTheSaveDidNotHappen_data();
    void closeQueryKeepsTheWindowWhenTheSaveDidNotHappen();
    void commandsStopWhenTheSaveDidNotHappen_data();
    void commandsStopWhenTheSaveDidNotHappen();
    void secondHandleGivesTheInUseQuestion();
    void refusedFilesLeaveTheDocumentAsItWas_data();
    void refusedFilesLeaveTheDocumentAsItWas();
    void conversionErrorEndsAsAFailedLoad();
    void failedReloadKeepsTheDocument();
    void startUpFinishesAfterAConversionError();
    void forcedReferenceMode();
    void modeButtonSwitchesModes();
    void recentFileEntriesOpenTheirFile();
    void droppedFileAsksToSaveAndHasNoLengthLimit();
    void settingsWrittenAtCloseComeBackAtStartUp();
    void theBundledSampleSavesAsItWas();
    void firstStartOffersTheNationalHolidays_data();
    void firstStartOffersTheNationalHolidays();

private:
    // The list is shaped like a command line: a program name first, then the test's arguments such
    // as a file path, a settings file or /V.
    std::unique_ptr<TfrmMain> start(const QStringList &arguments = {});
    // Copies a test data file into the work folder under `name`; returns an empty string when the
    // copy fails.
    QString copyFixture(const QString &name, const QString &source = QStringLiteral("writer/small.xml"));
    // Asserts that a refused or failed command left the window on `fileName` with `items` records
    // and the given modified flag; the title check with only the placeholder after the path also
    // shows the window is not in reference mode.
    void expectUnchanged(const TfrmMain &window, const QString &fileName, qsizetype items, bool modified);

    // Replaced in each init; destroying the previous QTemporaryDir removes the previous test's
    // folders with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Given to every window: the data folder receives the settings file Kelvaro2.ini, the Backup
    // folder, Date.ini and the default name of a new document.
    StartupFolders m_folders;
    // Keeps the scripted prompts installed for one test; cleanup resets it before the next init
    // makes a new one.
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
    // Points into *m_prompts, so it is valid only between init and cleanup.
    ScriptedPrompts *m_script = nullptr;
    // Where fixtures are copied and where the open dialog is expected to start.
    QString m_workFolder;
};

void TestLifecycle::initTestCase()
{
    // The window and the settings never reach the real user's folders.
    static QTemporaryDir home;
    // The directory is static so it lives until the program ends; every window in the run then
    // reads and writes under it.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
}

void TestLifecycle::init()
{
    // A fixed time makes the backup file names and the status-bar date predictable; without it
    // those comparisons would depend on when the tests run.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    m_dir = std::make_unique<QTemporaryDir>();
    const QString root = m_dir->path() + QLatin1Char('/');
    m_folders.programFolder = root + QStringLiteral("program/");
    m_folders.dataFolder = root + QStringLiteral("data/");
    m_workFolder = root + QStringLiteral("work/");
    // QVERIFY returns from init on the first folder that cannot be made, and Qt Test then fails
    // the test.
    for (const QString &folder : {m_folders.programFolder, m_folders.dataFolder, m_workFolder})
        QVERIFY(QDir().mkpath(folder));
    // A holiday file without holidays keeps the first start's holiday question out of the way of
    // the tests that are not about it.
    QFile calendar(m_folders.dataFolder + QStringLiteral("Date.ini"));
    // Opening for writing creates the file with no content; it is closed at once so the window can
    // read it.
    QVERIFY(calendar.open(QIODevice::WriteOnly));
    calendar.close();
    m_prompts = std::make_unique<ScopedScriptedPrompts>();
    // Dereferencing the unique_ptr and then the scoped object gives the ScriptedPrompts inside,
    // whose address the tests use.
    m_script = &**m_prompts;
}

void TestLifecycle::cleanup()
{
    // The scripted prompts go before the next test installs its own.
    m_prompts.reset();
    // Sets an invalid QDateTime in place of the fixed time from init.
    Clock::setFixed(QDateTime());
    // One test moves the current directory into a folder of the work tree; moving out lets that
    // tree be removed with its QTemporaryDir.
    QDir::setCurrent(QDir::tempPath());
}

std::unique_ptr<TfrmMain> TestLifecycle::start(const QStringList &arguments)
{
    return CreateMainWindow(QStringList{QStringLiteral("kelvaro2")} + arguments, m_folders);
}

QString TestLifecycle::copyFixture(const QString &name, const QString &source)
{
    const QString path = m_workFolder + name;
    // QFile::copy does not overwrite an existing file, so an old copy is removed first.
    QFile::remove(path);
    // KELVARO_TEST_DATA is a string literal joined to "/" at compile time, so the source is a path
    // under the test data folder.
    if (!QFile::copy(QStringLiteral(KELVARO_TEST_DATA "/") + source, path))
        return QString();
    // The copy may keep the source's read-only flags; owner read and write let the window save
    // over it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void TestLifecycle::expectUnchanged(const TfrmMain &window, const QString &fileName, qsizetype items,
                                    bool modified)
{
    QCOMPARE(window.fileName(), fileName);
    QCOMPARE(window.schedule().itemlist.size(), items);
    QCOMPARE(window.isModified(), modified);
    // No reference-mode marker in the title: only the placeholder follows the path.
    QCOMPARE(window.windowTitle(), fileName + QStringLiteral("[*]"));
}

void TestLifecycle::startUpOnTheCommandLineFile()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({path});

    QCOMPARE(window->fileName(), path);
    QCOMPARE(window->windowTitle(), path + QStringLiteral("[*]"));
    // Unlike the window title, this title carries only the file's base name.
    QCOMPARE(window->applicationTitle(), QStringLiteral("けるばろ２ small.xml"));
    QVERIFY(window->document().hasFile);
    QVERIFY(!window->isModified());
    QVERIFY(!window->isReferenceMode());
    QVERIFY(!window->schedule().itemlist.empty());
    // Shows the current record (the first) out of the count the schedule holds.
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(),
             QStringLiteral("項目：1/%1").arg(window->schedule().itemlist.size()));
    QCOMPARE(window->statusText(0), kToday);
    QVERIFY(m_script->messages.isEmpty());

    // Edit mode keeps the file locked against other instances.
    QVERIFY(isFileInUse(path));
    // The lock belongs to the document, so it is released when another document or mode replaces
    // it.
    QVERIFY(window->document().editLock.isHeld());

    // The file commands are enabled.
    for (const char *name : {"actNew", "actTemplate", "actOpen", "actSave", "actSaveAs", "btnOpenMode2",
                             "btnReLoad", "actExit", "mitReOpen"})
        QVERIFY2(window->action(QLatin1String(name))->isEnabled(), name);
    QCOMPARE(window->action(QStringLiteral("btnOpenMode2"))->toolTip(),
             QStringLiteral("参照モードに切り替えます"));
    // A file opened from the command line goes into the recent list.
    QCOMPARE(window->settings().recentFiles, QStringList{path});

    // The wait window showed the progress of every item and is gone.
    auto *wait = window->findChild<WaitWindow *>(QStringLiteral("frmWait"));
    QVERIFY(wait);
    QCOMPARE(wait->windowTitle(), QStringLiteral("XML展開中．．．"));
    QVERIFY(!wait->isVisible());
    // At least ten progress steps for each record read.
    QVERIFY(wait->lastMaximum() >= int(window->schedule().itemlist.size()) * 10);
    // Every redraw freeze taken during the load was undone and updates are back on.
    QVERIFY(FreezeRedraw::depth(window.get()) == 0 && window->updatesEnabled());
}

void TestLifecycle::startUpWithoutAFileMakesANewDocument()
{
    const auto window = start();
    // With no file and no recent list in a fresh data folder, the new document is named in the
    // data folder.
    const QString expected = m_folders.dataFolder + QStringLiteral("Schedule1.xml");
    QCOMPARE(window->fileName(), expected);
    QCOMPARE(window->windowTitle(), expected + QStringLiteral("[*]"));
    QCOMPARE(window->applicationTitle(), QStringLiteral("けるばろ２ Schedule1.xml"));
    // The name is only proposed; no file exists, so nothing is locked and a save will ask for a
    // name.
    QVERIFY(!window->document().hasFile);
    QVERIFY(!window->isReferenceMode());
    QVERIFY(!window->document().editLock.isHeld());
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(), QStringLiteral("項目：0/0"));
    QVERIFY(window->action(QStringLiteral("actSave"))->isEnabled());
    // Nothing to reopen: the recent-files menu starts empty.
    QVERIFY(!window->action(QStringLiteral("mitReOpen"))->isEnabled());
}

void TestLifecycle::newDocumentAsksToSaveFirst()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const QByteArray before = bytesOf(path);
    const auto window = start({path});
    window->setModified(true);

    // No means discard: the file keeps its bytes and the new document starts empty and unmodified.
    m_script->answers.enqueue(Answer::No);
    window->action(QStringLiteral("actNew"))->trigger();

    QCOMPARE(m_script->messageTexts(), QStringList{kSaveQuestion});
    QCOMPARE(window->fileName(), m_folders.dataFolder + QStringLiteral("Schedule1.xml"));
    QVERIFY(window->schedule().itemlist.empty());
    QVERIFY(!window->isModified());
    QCOMPARE(bytesOf(path), before);
    // The old file is free again.
    QVERIFY(!isFileInUse(path));
}

void TestLifecycle::openThroughTheDialog()
{
    const QString first = copyFixture(QStringLiteral("first.xml"));
    const QString second = copyFixture(QStringLiteral("second.xml"), kSecondFixture);
    const auto window = start({first});
    QCOMPARE(window->schedule().title, kSmallTitle);

    // The scripted open dialog returns this path.
    m_script->fileNames.enqueue(second);
    window->action(QStringLiteral("actOpen"))->trigger();

    QCOMPARE(m_script->fileRequests.size(), 1);
    QCOMPARE(m_script->fileRequests[0].caption, QStringLiteral("ファイルを開く"));
    // Compared as QDir so a trailing slash on one side does not matter.
    QCOMPARE(QDir(m_script->fileRequests[0].folder), QDir(m_workFolder));
    QCOMPARE(window->fileName(), second);
    QCOMPARE(window->schedule().title, kSecondTitle);
    // The newest file comes first in the recent list.
    QCOMPARE(window->settings().recentFiles, (QStringList{second, first}));
    QVERIFY(!isFileInUse(first));
    QVERIFY(isFileInUse(second));
    QVERIFY(m_script->messages.isEmpty());
}

void TestLifecycle::aDamagedFileOpensToBeLookedAt()
{
    const QString first = copyFixture(QStringLiteral("first.xml"));
    // The second schedule cut short in the middle, as a full disk or a broken copy leaves it.
    const QString cut = copyFixture(QStringLiteral("cut.xml"), kSecondFixture);
    // The full bytes are kept so the cut length and the later comparison can be computed from
    // them.
    const QByteArray whole = bytesOf(cut);
    {
        QFile file(cut);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Two thirds by integer division, so 900 bytes keep 600; the file closes at the end of the
        // block before the window reads it.
        file.write(whole.left(whole.size() * 2 / 3));
    }
    const auto window = start({first});
    m_script->fileNames.enqueue(cut);
    window->action(QStringLiteral("actOpen"))->trigger();

    // Said once, naming the file; what was read is shown in reference mode, so Save cannot
    // replace the file with the part that was read.
    QCOMPARE(m_script->messages.size(), 1);
    QVERIFY(m_script->messages[0].text.contains(cut));
    QCOMPARE(window->schedule().title, kSecondTitle);
    QVERIFY(window->state().document.referenceMode);
    QVERIFY(!window->action(QStringLiteral("actSave"))->isEnabled());
    // A disabled QAction ignores trigger(), so the truncated file must keep exactly the cut bytes.
    window->action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(bytesOf(cut), whole.left(whole.size() * 2 / 3));
}

void TestLifecycle::saveOfALoadedDocumentWritesAtOnce()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const QByteArray before = bytesOf(path);
    const auto window = start({path});
    window->schedule().title = QStringLiteral("新しい題名");
    window->setModified(true);

    window->action(QStringLiteral("actSave"))->trigger();

    // A document that already has a file is written without a file dialog.
    QVERIFY(m_script->fileRequests.isEmpty());
    QVERIFY(!window->isModified());
    QVERIFY(bytesOf(path) != before);
    QCOMPARE(storedTitle(path), QStringLiteral("新しい題名"));
    // The last saved version went to the backup folder first; the new file is locked again.
    const QString backup = m_folders.dataFolder + QStringLiteral("Backup/26121310000001.xml");
    QCOMPARE(bytesOf(backup), before);
    QVERIFY(isFileInUse(path));
}

void TestLifecycle::titleMarksUnsavedChanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << QStringLiteral("small.xml");
    // The placeholder inside a file name is shown as it is, never taken for the mark.
    QTest::newRow("placeholder in the name") << QStringLiteral("a[*]b.xml");
}

void TestLifecycle::titleMarksUnsavedChanges()
{
    QFETCH(QString, name);
    const QString path = copyFixture(name);
    const auto window = start({path});
    // The QWindow title is the text actually shown, after the placeholder has been replaced, so it
    // shows whether "[*]" inside the name was kept.
    QWindow *shown = window->windowHandle();
    QVERIFY(shown);
    QCOMPARE(shown->title(), path);

    window->action(QStringLiteral("actItemAdd"))->trigger();
    QVERIFY(window->isModified());
    // Adding a record marks the document modified, and the shown title gains one "*" at the end.
    QCOMPARE(shown->title(), path + QStringLiteral("*"));

    window->action(QStringLiteral("actSave"))->trigger();
    QVERIFY(!window->isModified());
    QCOMPARE(shown->title(), path);
}

void TestLifecycle::saveOfANewDocumentAsksForAName()
{
    const QString source = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({source});
    // A new document from a loaded one, then changed, so Save has no file to write to.
    window->action(QStringLiteral("actNew"))->trigger();
    window->schedule().AddItem(window->settings());
    window->setModified(true);

    // Cancelled: nothing saved, the changes are still there.
    window->action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(m_script->fileRequests.size(), 1);
    // The dialog proposes the new document's default name in the data folder.
    QCOMPARE(m_script->fileRequests[0].fileName, m_folders.dataFolder + QStringLiteral("Schedule1.xml"));
    QVERIFY(window->isModified());
    QVERIFY(!window->document().hasFile);

    const QString target = m_workFolder + QStringLiteral("named.xml");
    m_script->fileNames.enqueue(target);
    window->action(QStringLiteral("actSave"))->trigger();
    QVERIFY(QFileInfo::exists(target));
    QCOMPARE(window->fileName(), target);
    QCOMPARE(window->windowTitle(), target + QStringLiteral("[*]"));
    QCOMPARE(window->applicationTitle(), QStringLiteral("けるばろ２ named.xml"));
    QVERIFY(window->document().hasFile);
    QVERIFY(!window->isModified());
    QCOMPARE(window->settings().recentFiles.first(), target);
    // After the first save the new file is locked, as with a loaded file.
    QVERIFY(isFileInUse(target));
}

void TestLifecycle::saveAsMakesABackupEvenWhenCancelled()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({path});
    // Nothing is queued, so this Save As is cancelled, yet the backup is already written.
    window->action(QStringLiteral("actSaveAs"))->trigger();
    QCOMPARE(m_script->fileRequests.size(), 1);
    QCOMPARE(m_script->fileRequests[0].caption, QStringLiteral("名前をつけて保存"));
    QCOMPARE(m_script->fileRequests[0].defaultSuffix, QStringLiteral("xml"));
    QVERIFY(QFileInfo::exists(m_folders.dataFolder + QStringLiteral("Backup/26121310000001.xml")));

    const QString copy = m_workFolder + QStringLiteral("copy.xml");
    m_script->fileNames.enqueue(copy);
    window->action(QStringLiteral("actSaveAs"))->trigger();
    QCOMPARE(window->fileName(), copy);
    // The second backup in the same test takes the next counter, ending in 02 instead of 01.
    QVERIFY(QFileInfo::exists(m_folders.dataFolder + QStringLiteral("Backup/26121310000002.xml")));
    // The lock moved to the new file.
    QVERIFY(!isFileInUse(path));
    QVERIFY(isFileInUse(copy));
}

void TestLifecycle::reloadDoesNotFindItsOwnFileInUse()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({path});
    const qsizetype items = window->schedule().itemlist.size();
    window->schedule().AddItem(window->settings());
    window->setModified(true);

    // No keeps the edits: the reload does not happen and the added record stays.
    m_script->answers.enqueue(Answer::No);
    window->action(QStringLiteral("btnReLoad"))->trigger();
    QCOMPARE(m_script->messageTexts(),
             QStringList{QStringLiteral("データが変更されていますが再読み込みしますか？")});
    QCOMPARE(window->schedule().itemlist.size(), items + 1);

    m_script->messages.clear();
    m_script->answers.enqueue(Answer::Yes);
    // Yes reloads. The window holds the file's lock itself, and that must not be taken for another
    // instance's lock.
    window->action(QStringLiteral("btnReLoad"))->trigger();
    // No in-use question about its own file; edit mode on the reloaded file.
    QCOMPARE(m_script->messageTexts(),
             QStringList{QStringLiteral("データが変更されていますが再読み込みしますか？")});
    QCOMPARE(window->schedule().itemlist.size(), items);
    QVERIFY(!window->isModified());
    QVERIFY(!window->isReferenceMode());
    QCOMPARE(window->windowTitle(), path + QStringLiteral("[*]"));
    QVERIFY(isFileInUse(path));

    // Opening the current file again through the dialog behaves the same.
    m_script->messages.clear();
    // The document is unmodified after the reload, so opening its own file asks nothing at all.
    m_script->fileNames.enqueue(path);
    window->action(QStringLiteral("actOpen"))->trigger();
    QVERIFY(m_script->messages.isEmpty());
    QVERIFY(!window->isReferenceMode());
}

void TestLifecycle::closeQuery_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    // Yes saves then closes; No closes without saving; Cancel keeps the window and the file.
    QTest::newRow("yes") << Answer::Yes << true << true;
    QTest::newRow("no") << Answer::No << true << false;
    QTest::newRow("cancel") << Answer::Cancel << false << false;
}

void TestLifecycle::closeQuery()
{
    QFETCH(Answer, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);

    const QString path = copyFixture(QStringLiteral("small.xml"));
    const QByteArray before = bytesOf(path);
    const auto window = start({path});
    window->schedule().title = QStringLiteral("閉じる前の変更");
    window->setModified(true);

    m_script->answers.enqueue(answer);
    // close() returns false when the close event is ignored.
    QCOMPARE(window->close(), closed);
    QCOMPARE(m_script->messages.size(), 1);
    QCOMPARE(m_script->messages[0].text, kSaveQuestion);
    QCOMPARE(m_script->messages[0].buttons, Prompts::Buttons::YesNoCancel);
    QCOMPARE(bytesOf(path) != before, saved);
    QCOMPARE(storedTitle(path), saved ? QStringLiteral("閉じる前の変更") : kSmallTitle);
    // The settings are written only when the window really closes.
    QCOMPARE(QFileInfo::exists(m_folders.dataFolder + QStringLiteral("Kelvaro2.ini")), closed);
    QCOMPARE(isFileInUse(path), !closed);
}

void TestLifecycle::closeQueryKeepsTheWindowWhenTheSaveDidNotHappen_data()
{
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<bool>("lossy");
    // Three ways a Yes to the save question can still end without a file: the dialog gives no
    // name, the folder does not exist, or the lossy-character question is declined.
    QTest::newRow("save dialog cancelled") << QString() << false;
    QTest::newRow("write failed") << QStringLiteral("no/such/folder/x.xml") << false;
    QTest::newRow("lossy question declined") << QStringLiteral("lossy.xml") << true;
}

void TestLifecycle::closeQueryKeepsTheWindowWhenTheSaveDidNotHappen()
{
    QFETCH(QString, saveAs);
    QFETCH(bool, lossy);

    const auto window = start();
    TItem *item = window->schedule().AddItem(window->settings());
    // Only the lossy row uses a character outside the file's character set, which triggers the
    // question whether to replace it.
    item->text = lossy ? QStringLiteral("\U0001F600 絵文字") : QStringLiteral("作業");
    window->setModified(true);

    m_script->answers.enqueue(Answer::Yes); // save?
    if (lossy)
        m_script->answers.enqueue(Answer::No); // replace the characters by "?"?
    // An empty name makes the scripted save dialog report a cancel.
    m_script->fileNames.enqueue(saveAs.isEmpty() ? QString() : m_workFolder + saveAs);

    QVERIFY(!window->close());
    QVERIFY(window->isModified());
    QVERIFY(!window->document().hasFile);
    QCOMPARE(window->fileName(), m_folders.dataFolder + QStringLiteral("Schedule1.xml"));
    QVERIFY(!QFileInfo::exists(m_folders.dataFolder + QStringLiteral("Kelvaro2.ini")));
    if (lossy)
        QCOMPARE(m_script->messages.at(1).text, ScheduleWriter::LossyShiftJisQuestion());
}

void TestLifecycle::commandsStopWhenTheSaveDidNotHappen_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("new") << "actNew";
    QTest::newRow("open") << "actOpen";
    // The first entry of the recent-files menu, found by its object name like the other actions.
    QTest::newRow("recent file") << "mitReOpen1";
    QTest::newRow("drop") << "drop";
}

void TestLifecycle::commandsStopWhenTheSaveDidNotHappen()
{
    QFETCH(QString, command);
    const QString other = copyFixture(QStringLiteral("other.xml"));
    {
        // Make the other file the most recent one.
        const auto first = start({other});
        QVERIFY(first->close());
    }
    // The first run's messages are cleared, so only this test's prompts are compared below.
    m_script->messages.clear();

    // The most recent file opens at start-up; the changes are made in a new document.
    const auto window = start();
    QCOMPARE(window->fileName(), other);
    window->action(QStringLiteral("actNew"))->trigger();
    window->schedule().AddItem(window->settings());
    window->setModified(true);
    // No file name is queued, so the save dialog that follows the Yes gives none.
    m_script->answers.enqueue(Answer::Yes); // save? - then the save dialog is cancelled

    if (command == QLatin1String("drop")) {
        dropFiles(*window, {other});
    } else {
        QAction *entry = window->findChild<QAction *>(command);
        QVERIFY(entry);
        entry->trigger();
    }
    QCOMPARE(m_script->messageTexts(), QStringList{kSaveQuestion});
    // No open dialog after the failed save, and the document is the one with the changes.
    QCOMPARE(m_script->fileRequests.size(), 1);
    QCOMPARE(m_script->fileRequests[0].caption, QStringLiteral("名前をつけて保存"));
    // The new document with its one added record is still shown, still modified.
    expectUnchanged(*window, m_folders.dataFolder + QStringLiteral("Schedule1.xml"), 1, true);
}

void TestLifecycle::secondHandleGivesTheInUseQuestion()
{
    const QString mine = copyFixture(QStringLiteral("mine.xml"));
    const QString shared = copyFixture(QStringLiteral("shared.xml"));
    // A lock taken by the test stands for another instance editing the same file.
    EditLock otherInstance(shared);
    QVERIFY(otherInstance.isHeld());
    const auto window = start({mine});
    const qsizetype items = window->schedule().itemlist.size();
    window->setModified(true);

    // Declined: the current document stays as it was, locked and modified.
    m_script->answers.enqueue(Answer::No); // save? no
    // The second No declines reference mode, so the open is abandoned after the save question was
    // already answered.
    m_script->answers.enqueue(Answer::No); // reference mode? no
    m_script->fileNames.enqueue(shared);
    window->action(QStringLiteral("actOpen"))->trigger();
    // Order matters: the save question comes first, then the in-use question naming the file.
    QCOMPARE(m_script->messageTexts(), (QStringList{kSaveQuestion, shared + kInUseSuffix}));
    expectUnchanged(*window, mine, items, true);
    QVERIFY(isFileInUse(mine));

    // Accepted: reference mode, nothing locked, no saving.
    m_script->messages.clear();
    m_script->answers.enqueue(Answer::No);
    // No to saving, Yes to opening in reference mode.
    m_script->answers.enqueue(Answer::Yes);
    m_script->fileNames.enqueue(shared);
    window->action(QStringLiteral("actOpen"))->trigger();
    QCOMPARE(m_script->messageTexts(), (QStringList{kSaveQuestion, shared + kInUseSuffix}));
    QVERIFY(window->isReferenceMode());
    // The reference-mode marker sits between the path and the placeholder.
    QCOMPARE(window->windowTitle(), shared + QStringLiteral("[参照モード]") + QStringLiteral("[*]"));
    QVERIFY(!window->action(QStringLiteral("actSave"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("actSaveAs"))->isEnabled());
    QVERIFY(!window->document().editLock.isHeld());
    // Moving to the other file in reference mode releases the lock on the previous one too.
    QVERIFY(!isFileInUse(mine));

    // In reference mode changes never ask to be saved.
    m_script->messages.clear();
    window->setModified(true);
    // A modified reference-mode document closes without a save question.
    QVERIFY(window->close());
    QVERIFY(m_script->messages.isEmpty());
}

void TestLifecycle::refusedFilesLeaveTheDocumentAsItWas_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong type") << "plan.txt"
                                << "ファイルの種類が違います";
    QTest::newRow("missing") << "gone.xml"
                             << "ファイルが見つかりません";
}

void TestLifecycle::refusedFilesLeaveTheDocumentAsItWas()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = copyFixture(QStringLiteral("small.xml"));
    // Only the text row gets a file; the missing row leaves gone.xml absent. The .txt copy holds a
    // valid schedule, so its refusal can only come from its name.
    if (name.endsWith(QLatin1String(".txt")))
        copyFixture(name);
    const QString refused = m_workFolder + name;
    const auto window = start({path});
    const qsizetype items = window->schedule().itemlist.size();
    window->setModified(true);

    // Through a drop and through the dialog: refused before anything is asked or disposed.
    dropFiles(*window, {refused});
    // A drop is refused at once: one message, no save question.
    QCOMPARE(m_script->messageTexts(), QStringList{message});
    expectUnchanged(*window, path, items, true);

    m_script->messages.clear();
    m_script->answers.enqueue(Answer::No); // save? no
    m_script->fileNames.enqueue(refused);
    window->action(QStringLiteral("actOpen"))->trigger();
    // Through the dialog the save question comes first and the refusal second, yet the document
    // still stays.
    QCOMPARE(m_script->messageTexts(), (QStringList{kSaveQuestion, message}));
    expectUnchanged(*window, path, items, true);
    QVERIFY(isFileInUse(path));
}

void TestLifecycle::conversionErrorEndsAsAFailedLoad()
{
    const QString good = copyFixture(QStringLiteral("good.xml"));
    const QString broken =
        copyFixture(QStringLiteral("broken.xml"), QStringLiteral("lifecycle/conversion_error.xml"));
    const auto window = start({good});
    const qsizetype items = window->schedule().itemlist.size();
    window->schedule().itemlist.front()->text = QStringLiteral("未保存の変更");
    window->setModified(true);

    m_script->answers.enqueue(Answer::No); // save? no
    m_script->fileNames.enqueue(broken);
    window->action(QStringLiteral("actOpen"))->trigger();

    // Said once, naming the file, the reason and the line where the reading stopped.
    QCOMPARE(m_script->messages.size(), 2);
    QCOMPARE(m_script->messages[1].kind, Prompts::Kind::Error);
    // The text names the file, the value that could not be converted and the line where the
    // reading stopped.
    QCOMPARE(m_script->messages[1].text, QStringLiteral("ファイル ") + broken +
                                             QStringLiteral(" を読み込めませんでした。\n"
                                                            "'5x0' は有効な整数値ではありません（79 行目）"));
    // The open document stays as it was: its records, its changes, its name, its mode and lock.
    expectUnchanged(*window, good, items, true);
    QCOMPARE(window->schedule().itemlist.front()->text, QStringLiteral("未保存の変更"));
    QVERIFY(window->document().hasFile);
    QVERIFY(!window->isReferenceMode());
    QVERIFY(FreezeRedraw::depth(window.get()) == 0 && window->updatesEnabled());
    // The failed file is not locked, while the open document keeps its lock.
    QVERIFY(!isFileInUse(broken));
    QVERIFY(isFileInUse(good));
    QVERIFY(!window->findChild<WaitWindow *>(QStringLiteral("frmWait"))->isVisible());
    // A failed load does not enter the recent list.
    QCOMPARE(window->settings().recentFiles, QStringList{good});
}

void TestLifecycle::failedReloadKeepsTheDocument()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({path});
    const qsizetype items = window->schedule().itemlist.size();
    const QString title = window->schedule().title;
    // Another program spoils the file while it is open.
    QVERIFY(TestFiles::write(path, "not a schedule\r\n"));
    window->action(QStringLiteral("btnReLoad"))->trigger();
    QCOMPARE(m_script->messageTexts(),
             QStringList{QStringLiteral("ファイル ") + path + QStringLiteral(" を読み込めませんでした。\n") +
                         QStringLiteral("データが正しくありません")});
    // The document was unmodified before, and it stays so after the failed reload.
    expectUnchanged(*window, path, items, false);
    QCOMPARE(window->schedule().title, title);
    QVERIFY(window->document().hasFile);
    QVERIFY(!window->isReferenceMode());
    QVERIFY(isFileInUse(path));
}

void TestLifecycle::startUpFinishesAfterAConversionError()
{
    const QString broken =
        copyFixture(QStringLiteral("broken.xml"), QStringLiteral("lifecycle/conversion_error.xml"));
    const auto window = start({broken});
    // The window is shown and exposed so start-up work that runs after the load has happened
    // before the checks.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The load stops with its message and a new document; the rest of the start-up still runs.
    QCOMPARE(m_script->messages.size(), 1);
    QCOMPARE(m_script->messages[0].kind, Prompts::Kind::Error);
    // After the failed load the window falls back to a new document in the data folder.
    QCOMPARE(window->fileName(), m_folders.dataFolder + QStringLiteral("Schedule1.xml"));
    QVERIFY(!window->document().hasFile);
    QCOMPARE(window->statusText(0), kToday);
    QVERIFY(FreezeRedraw::depth(window.get()) == 0 && window->updatesEnabled());
    QVERIFY(!isFileInUse(broken));
    QVERIFY(!window->findChild<WaitWindow *>(QStringLiteral("frmWait"))->isVisible());

    // Files dropped on the window are taken.
    const QString dropped = copyFixture(QStringLiteral("dropped.xml"), kSecondFixture);
    QVERIFY(window->acceptDrops());
    // Drops work after a failed start-up; the file is opened and its title shown.
    QVERIFY(dropFiles(*window, {dropped}));
    QCOMPARE(window->fileName(), dropped);
    QCOMPARE(window->schedule().title, kSecondTitle);
}

void TestLifecycle::forcedReferenceMode()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    // /V comes before the path here; the file still opens, in reference mode.
    const auto window = start({QStringLiteral("/V"), path});
    QVERIFY(window->isReferenceMode());
    QCOMPARE(window->windowTitle(), path + QStringLiteral("[参照モード]") + QStringLiteral("[*]"));
    QVERIFY(!window->action(QStringLiteral("btnOpenMode2"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("actSave"))->isEnabled());
    // Reference mode takes no lock on the file.
    QVERIFY(!isFileInUse(path));

    // Even a new document stays in reference mode.
    window->action(QStringLiteral("actNew"))->trigger();
    QVERIFY(window->isReferenceMode());
    QVERIFY(!window->action(QStringLiteral("actSave"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("actSaveAs"))->isEnabled());
    QVERIFY(!window->action(QStringLiteral("btnOpenMode2"))->isEnabled());
    QVERIFY(m_script->messages.isEmpty());
}

void TestLifecycle::modeButtonSwitchesModes()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const auto window = start({path});
    QAction *mode = window->action(QStringLiteral("btnOpenMode2"));

    // Edit to reference switches without a question and releases the lock.
    mode->trigger();
    QVERIFY(window->isReferenceMode());
    QVERIFY(m_script->messages.isEmpty());
    QCOMPARE(mode->toolTip(), QStringLiteral("編集モードに切り替えます"));
    QVERIFY(!isFileInUse(path));

    // Back to edit mode asks first; No leaves the window in reference mode.
    m_script->answers.enqueue(Answer::No);
    mode->trigger();
    QCOMPARE(m_script->messageTexts(),
             QStringList{QStringLiteral("編集モードに切り替えます。よろしいですか？")});
    QVERIFY(window->isReferenceMode());

    // A file in use elsewhere names itself in the question; after the switch a reload is offered.
    m_script->messages.clear();
    {
        // The other lock exists only inside this block, while the mode switch runs.
        EditLock otherInstance(path);
        m_script->answers.enqueue(Answer::Yes);
        // Yes switches to edit mode despite the lock; No declines the offered reload.
        m_script->answers.enqueue(Answer::No);
        mode->trigger();
    }
    QCOMPARE(m_script->messageTexts(),
             (QStringList{path + QStringLiteral("は他で使用中です。編集モードに切り替えますか？"),
                          QStringLiteral("データを読込直しますか？")}));
    QVERIFY(!window->isReferenceMode());
    QCOMPARE(window->windowTitle(), path + QStringLiteral("[*]"));
    QCOMPARE(mode->toolTip(), QStringLiteral("参照モードに切り替えます"));
    // The file counts as in use after the switch back to edit mode.
    QVERIFY(isFileInUse(path));
}

void TestLifecycle::recentFileEntriesOpenTheirFile()
{
    const QString a = copyFixture(QStringLiteral("a.xml"));
    const QString b = copyFixture(QStringLiteral("b.xml"), kSecondFixture);
    const auto window = start({a});
    m_script->fileNames.enqueue(b);
    window->action(QStringLiteral("actOpen"))->trigger();
    QCOMPARE(window->schedule().title, kSecondTitle);

    QMenu *menu = window->action(QStringLiteral("mitReOpen"))->menu();
    QCOMPARE(menu->actions().size(), 2);
    // Entries are in recent order: the file opened last comes first.
    QCOMPARE(menu->actions()[0]->text(), b);
    QCOMPARE(menu->actions()[1]->text(), a);
    menu->actions()[1]->trigger();
    QCOMPARE(window->fileName(), a);
    QCOMPARE(window->schedule().title, kSmallTitle);
    // Opening from the menu moves that file to the front of the list.
    QCOMPARE(window->settings().recentFiles, (QStringList{a, b}));

    // A recent file that is gone is reported and the document stays.
    QFile::remove(b);
    // mitReOpen2 is the second entry, b, removed above.
    window->findChild<QAction *>(QStringLiteral("mitReOpen2"))->trigger();
    QCOMPARE(m_script->messageTexts(), QStringList{QStringLiteral("ファイルが見つかりません")});
    QCOMPARE(window->fileName(), a);
}

void TestLifecycle::droppedFileAsksToSaveAndHasNoLengthLimit()
{
    const QString first = copyFixture(QStringLiteral("first.xml"));
    // A path of more than 255 characters.
    QString deep = m_workFolder;
    // Segments are appended until the path is longer than 300 characters, so it passes any
    // 255-character limit.
    while (deep.size() <= 300)
        deep += QStringLiteral("長いフォルダ名のフォルダ/");
    QVERIFY(QDir().mkpath(deep));
    const QString dropped = deep + QStringLiteral("dropped.xml");
    QVERIFY(QFile::copy(QStringLiteral(KELVARO_TEST_DATA "/") + kSecondFixture, dropped));
    QVERIFY(dropped.size() > 255);

    const auto window = start({first});
    window->setModified(true);
    m_script->answers.enqueue(Answer::No);
    // Two paths are dropped; only the first one is opened.
    QVERIFY(dropFiles(*window, {dropped, first}));

    QCOMPARE(m_script->messageTexts(), QStringList{kSaveQuestion});
    QCOMPARE(window->fileName(), dropped);
    QCOMPARE(window->schedule().title, kSecondTitle);
    QVERIFY(window->document().hasFile);
    // The current directory moves to the dropped file's folder; a trailing slash is added on both
    // sides so they compare the same way.
    QCOMPARE(QDir::currentPath() + QLatin1Char('/'), QDir(deep).absolutePath() + QLatin1Char('/'));
}

void TestLifecycle::settingsWrittenAtCloseComeBackAtStartUp()
{
    const QString path = copyFixture(QStringLiteral("small.xml"));
    const QRect placement(120, 90, 900, 640);
    {
        const auto window = start({path});
        window->setGeometry(placement);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Unchecking the menu entry hides the move toolbar; the hidden state is expected back
        // after the restart.
        window->action(QStringLiteral("mitTbMove"))->setChecked(false);
        window->calendar().setWorkingHours(7, 19);
        // Closing the window writes the settings file read back below.
        QVERIFY(window->close());
    }
    Settings stored;
    // The data folder is passed as well as the file path.
    LoadSettings(m_folders.dataFolder + QStringLiteral("Kelvaro2.ini"), stored, m_folders.dataFolder);
    QCOMPARE(stored.recentFiles, QStringList{path});
    QCOMPARE(stored.StartHour, 7);
    QCOMPARE(stored.EndHour, 19);

    // The next start opens the most recent file and stands where the window stood.
    const auto window = start();
    QCOMPARE(window->fileName(), path);
    // The saved placement is restored exactly.
    QCOMPARE(window->geometry(), placement);
    QVERIFY(window->findChild<QToolBar *>(QStringLiteral("tlbMove"))->isHidden());
    QVERIFY(!window->action(QStringLiteral("mitTbMove"))->isChecked());
    QVERIFY(!window->findChild<QToolBar *>(QStringLiteral("tlbFile"))->isHidden());
    // One entry: the only file opened in this test.
    QCOMPARE(window->action(QStringLiteral("mitReOpen"))->menu()->actions().size(), 1);
    QCOMPARE(window->action(QStringLiteral("mitReOpen"))->menu()->actions()[0]->text(), path);
}

// The sample is written as the window lays it out under the settings it was made with (the
// defaults, and its stylesheet "Kelvaro2.xsl": the stylesheet line of a saved file always names the
// user's own), chart heights included: opened and saved without an edit, it keeps its bytes.
void TestLifecycle::theBundledSampleSavesAsItWas()
{
    // The sample comes from the source tree, not from the test data folder.
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString path = m_workFolder + QStringLiteral("sample.xml");
    QVERIFY(QFile::copy(sample, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Settings sampleSettings;
    // The sample's stylesheet line names this sheet, so the settings used for the save must name
    // it too.
    sampleSettings.XSL = QStringLiteral("Kelvaro2.xsl");
    const QString settingsPath = m_workFolder + QStringLiteral("sample.ini");
    QVERIFY(SaveSettings(settingsPath, sampleSettings));
    // The second argument is a settings file; the window loads it with the schedule.
    const auto window = start({path, settingsPath});
    window->show();
    // Exposed so the window lays out its charts before the save.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!window->isModified());
    window->action(QStringLiteral("actSave"))->trigger();
    QVERIFY(m_script->messages.isEmpty());
    // A memo's `left` is where the window last showed it, written with the file by design: it
    // follows the window's size, so only it may differ.
    const auto withoutMemoLefts = [](const QByteArray &bytes) {
        // The tempered `(?:(?!</memo>).)*` keeps each match inside one memo; DotMatchesEverything
        // lets it span lines, and `-?` also covers a negative left.
        static const QRegularExpression memoLeft(QStringLiteral("(<memo>(?:(?!</memo>).)*<left>)-?[0-9]+(</left>)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        // Latin-1 maps each byte to one character, so equal strings mean equal bytes apart from
        // the masked values.
        return QString::fromLatin1(bytes).replace(memoLeft, QStringLiteral("\\1?\\2"));
    };
    const QByteArray saved = bytesOf(path);
    // At least three memos, so the masking really applies to the sample.
    QVERIFY(saved.count("<memo>") >= 3);
    QCOMPARE(withoutMemoLefts(saved), withoutMemoLefts(bytesOf(sample)));
}

void TestLifecycle::firstStartOffersTheNationalHolidays_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("added");
    QTest::newRow("taken") << Answer::Yes << true;
    QTest::newRow("declined") << Answer::No << false;
}

// No settings file and no holiday file yet: one question offers the holidays of this year (the
// clock says 2026) and the next; it is not asked again once the settings file exists.
void TestLifecycle::firstStartOffersTheNationalHolidays()
{
    QFETCH(Answer, answer);
    QFETCH(bool, added);
    // Removes the empty holiday file made by init so the window sees a first start; QVERIFY
    // confirms it was there.
    QVERIFY(QFile::remove(m_folders.dataFolder + QStringLiteral("Date.ini")));
    m_script->answers.enqueue(answer);
    const QString question = QStringLiteral("2026年と2027年の祝日を休日としてカレンダーに加えますか？\n"
                                            "ほかの年は「設定」の「カレンダー」の「祝日...」でいつでも加えられます。");
    {
        // The window is destroyed at the end of this block, before the second start.
        const auto window = start();
        QCOMPARE(m_script->messageTexts(), QStringList{question});
        const QList<double> holidays = window->calendar().holidayList();
        if (added) {
            // 2026: 18 days with the substitute 5/6 and 9/22 between two holidays; 2027: 17 days with
        // the substitute 3/22.
            QCOMPARE(holidays.size(), 35);
            // Holiday dates are stored as DateTime numbers, so the expected dates are converted
            // the same way.
            QCOMPARE(holidays.first(), DateTime::fromDate(QDate(2026, 1, 1)));
            QVERIFY(holidays.contains(DateTime::fromDate(QDate(2026, 5, 6))));
            QCOMPARE(holidays.last(), DateTime::fromDate(QDate(2027, 11, 23)));
            // Taking the offer writes the calendar file.
            QVERIFY(QFile::exists(window->calendar().calendarFilePath()));
        } else {
            QVERIFY(holidays.isEmpty());
        }
        // Closing writes the settings file, whose presence stops the question on the next start.
        QVERIFY(window->close());
    }
    m_script->messages.clear();
    const auto again = start();
    // The second start asks nothing, with or without holidays taken.
    QVERIFY(m_script->messageTexts().isEmpty());
    // Holidays taken in the first run come back from the saved calendar.
    QCOMPARE(again->calendar().holidayList().isEmpty(), !added);
}

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"

// Recovery copies in the window: when one is written (the pause and the interval are measured by
// the test clock, never waited for), what it holds, which commands remove it, that two instances
// keep their own, and the start-up question for the copy a dead instance left.

#include "app/autosavecontroller.h"
#include "app/documentcontroller.h"
#include "app/viewcontroller.h"
#include "platform/ui/paintbox.h"
#include "file/batchcommands.h"
#include "file/recoverystore.h"
#include "file/schedulereader.h"
#include "support/recordsdump.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QJsonDocument>

namespace {

const QString kSample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
// Characters Shift_JIS cannot hold must survive in the copy.
const QString kEditedText = QStringLiteral("復旧①～😀𠮷");

// Moves the fixed test clock forward from its current reading, so calls add up; the autosave
// controller sees the time pass at once, and no test ever sleeps.
void advance(int seconds)
{
    Clock::setFixed(Clock::now().addSecs(seconds));
}

// The byte dump of the records, compared between two schedules to show that a whole schedule
// survived a write and a read.
QByteArray dumpOf(const Schedule &schedule, const WorkingCalendar &calendar)
{
    return RecordsDump(schedule, calendar);
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, so every case gets a
// fresh WindowFixture with its own copy of the sample and no window left over from the case
// before.
class TestAutosave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init();
    void cleanup();

    void copyWrittenOnlyWhenDue_data();
    void copyWrittenOnlyWhenDue();
    void copyHoldsTheEditedScheduleInUtf8();
    void copyHoldsTextTypedInPlace();
    void copyRemoved_data();
    void copyRemoved();
    void twoInstancesKeepTheirOwnCopies();
    void deadInstancesCopyIsOffered_data();
    void deadInstancesCopyIsOffered();
    void restoredDocumentSavesOverTheOriginalAfterABackup();
    void damagedCopyIsReportedAndKeptAside();
    void copyCutShortIsReportedAndNeverRestored();
    void neverSavedDocumentComesBackWithoutAFile();
    void forcedReferenceStartOffersNoCopy();

private:
    TfrmMain &start(const QStringList &extra = {}, int minutes = 5);
    // Looks up the controller by its object name "autosaveController" among the window's children;
    // every caller passes a window that is still alive.
    static AutosaveController &autosave(TfrmMain &window);
    // An edit as the chart area makes it: a record changes, then the document is marked.
    static void edit(TfrmMain &window);
    // Edits, lets the interval and the pause pass, and writes the copy.
    void makeCopy(TfrmMain &window);
    // copies() lists only the "*.xml" files directly in this folder, so side files and anything
    // under "Damaged/" are never counted.
    QString recoveryFolder() const { return m_fixture->folders.dataFolder + QStringLiteral("Recovery/"); }
    // The copies in the recovery folder.
    QStringList copies() const;
    // The window goes the way a killed one does: no close, nothing removed but its lock.
    void crash();

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_file;
    // Lies under the fixture's work folder; the tests expect it to stay empty until a real Save
    // makes a backup.
    QString m_backupDir;
};

void TestAutosave::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    // Each case works on "plan.xml", a copy of the sample, so comparing it with its earlier bytes
    // shows whether anything wrote to the user's file.
    m_file = m_fixture->copy(kSample, QStringLiteral("plan.xml"));
    m_backupDir = m_fixture->workFolder + QStringLiteral("backup/");
}

void TestAutosave::cleanup()
{
    // Destroying the fixture closes and frees the windows of the case before the next one starts.
    m_fixture.reset();
}

TfrmMain &TestAutosave::start(const QStringList &extra, int minutes)
{
    Settings settings;
    settings.AutoSaveMinutes = minutes;
    settings.BackupDir = m_backupDir;
    settings.InitialLoad = false;
    // The settings file comes first, then the document; `extra` adds arguments such as "/V". The
    // default of 5 minutes matches the 300 seconds that makeCopy advances.
    return m_fixture->start(QStringList{m_fixture->writeSettings(settings), m_file} + extra);
}

AutosaveController &TestAutosave::autosave(TfrmMain &window)
{
    auto *controller = window.findChild<AutosaveController *>(QStringLiteral("autosaveController"));
    Q_ASSERT(controller);
    return *controller;
}

void TestAutosave::edit(TfrmMain &window)
{
    // Assumes the sample's first item has at least one chart; the text given to that chart is the
    // one the copy must carry back.
    window.schedule().itemlist.front()->chartlist.front()->text = kEditedText;
    window.setModified(true);
}

void TestAutosave::makeCopy(TfrmMain &window)
{
    edit(window);
    // 300 seconds after the only edit is both the 5-minute interval and a pause long enough, so
    // tick must start a write.
    advance(5 * 60);
    QVERIFY(autosave(window).tick());
    // Blocks until the write started by tick has finished, so copies() and the side file see the
    // finished files.
    autosave(window).waitForWrite();
}

QStringList TestAutosave::copies() const
{
    return QDir(recoveryFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files);
}

void TestAutosave::crash()
{
    // Waits for a write still under way, so the copy left behind is whole; then the window is
    // destroyed without a close event, which leaves the copy and its side file in place.
    autosave(*m_fixture->window).waitForWrite();
    m_fixture->window.reset();
}

void TestAutosave::copyWrittenOnlyWhenDue_data()
{
    QTest::addColumn<bool>("referenceMode");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("sinceFirstEdit"); // seconds from the first edit to the check
    QTest::addColumn<int>("sinceLastEdit");  // seconds from the last edit to the check
    QTest::addColumn<bool>("written");

    // Rows that expect a write set how long ago the first and the last edit were made: the "still
    // editing" row (1 second since the last edit) writes nothing, while this row (2 seconds)
    // writes, and 299 seconds falls short of a 5-minute interval.
    QTest::newRow("after the interval and a pause") << false << 5 << true << 300 << 2 << true;
    QTest::newRow("one minute") << false << 1 << true << 60 << 2 << true;
    QTest::newRow("unmodified") << false << 5 << false << 600 << 600 << false;
    QTest::newRow("reference mode") << true << 5 << true << 600 << 600 << false;
    QTest::newRow("switched off") << false << 0 << true << 600 << 600 << false;
    QTest::newRow("before the interval") << false << 5 << true << 299 << 299 << false;
    QTest::newRow("still editing") << false << 5 << true << 600 << 1 << false;
}

void TestAutosave::copyWrittenOnlyWhenDue()
{
    QFETCH(bool, referenceMode);
    QFETCH(int, minutes);
    QFETCH(bool, edited);
    QFETCH(int, sinceFirstEdit);
    QFETCH(int, sinceLastEdit);
    QFETCH(bool, written);
    TfrmMain &window = start(referenceMode ? QStringList{QStringLiteral("/V")} : QStringList{}, minutes);
    QCOMPARE(window.isReferenceMode(), referenceMode);

    if (edited)
        edit(window);
    // Trace for "still editing": edit, advance 599 seconds, edit again, advance 1 second, tick
    // returns false. When both spans are equal the first advance is 0 and the second edit is
    // skipped.
    advance(sinceFirstEdit - sinceLastEdit);
    if (edited && sinceLastEdit < sinceFirstEdit)
        edit(window);
    advance(sinceLastEdit);
    QCOMPARE(autosave(window).tick(), written);
    autosave(window).waitForWrite();
    QCOMPARE(copies().size(), written ? 1 : 0);
}

void TestAutosave::copyHoldsTheEditedScheduleInUtf8()
{
    TfrmMain &window = start();
    const QByteArray originalBytes = TestFiles::read(m_file);
    const QStringList recentBefore = window.settings().recentFiles;
    makeCopy(window);
    QCOMPARE(copies().size(), 1);
    const QString copyPath = recoveryFolder() + copies().constFirst();

    const QByteArray bytes = TestFiles::read(copyPath);
    // The copy is written as UTF-8 with a CRLF after the XML declaration, whatever the encoding
    // the document itself is saved in.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    Schedule read;
    WorkingCalendar calendar = window.calendar();
    // Reads the copy the way the application opens a file; the calendar is a local copy that the
    // read may change.
    QVERIFY(ReadAsOpened(copyPath, read, calendar, window.settings()));
    QCOMPARE(read.itemlist.front()->chartlist.front()->text, kEditedText);
    QCOMPARE(dumpOf(read, calendar), dumpOf(window.schedule(), window.calendar()));

    RecoveryStore::Entry side;
    // The side file records the file the copy belongs to, the time of the write by the test clock,
    // and that the document was an opened file ("edit").
    QVERIFY(RecoveryStore::readSideFile(autosave(window).store()->sidePath(), side));
    QCOMPARE(side.originalPath, m_file);
    QCOMPARE(side.savedAt, QDateTime(QDate(2026, 12, 13), QTime(10, 5, 0)));
    QCOMPARE(side.mode, QStringLiteral("edit"));

    // The user's file, the backups and the recent files never see the copy.
    QCOMPARE(TestFiles::read(m_file), originalBytes);
    QVERIFY(QDir(m_backupDir).entryList(QDir::Files).isEmpty());
    QCOMPARE(window.settings().recentFiles, recentBefore);
    // Writing the copy is no save: the document stays modified and keeps its own file name.
    QVERIFY(window.isModified());
    QCOMPARE(window.fileName(), m_file);
}

void TestAutosave::copyHoldsTextTypedInPlace()
{
    TfrmMain &window = start();
    edit(window);
    window.activateWindow();
    // The window must be active, so that the key clicks below reach the focused text box.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The text box of a chart in view is open, with typing in it, when the copy is due.
    const int scrollY = window.view().geometry().itemScroll.position;
    std::pair<int, int> shown{-1, -1};
    QPoint onChart;
    const auto &items = window.schedule().itemlist;
    // Finds the first chart that is more than 10 pixels wide and whose point 5 pixels in and 3
    // pixels down lies in the visible chart area; the outer loop stops once one is found.
    for (int i = 0; i < int(items.size()) && shown.first < 0; ++i) {
        for (int c = 0; c < int(items[i]->chartlist.size()); ++c) {
            const PixelRect &r = items[i]->chartlist[c]->rect;
            onChart = QPoint(r.left + 5, r.top + 3 - scrollY);
            if (r.right - r.left > 10 && window.pbxChart()->rect().contains(onChart)) {
                shown = {i, c};
                break;
            }
        }
    }
    QVERIFY(shown.first >= 0);
    // A double click on the chart opens its text box, which must take the focus.
    QTest::mouseDClick(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, onChart);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("memChartComment"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("typed in place"));

    advance(5 * 60);
    // The typed text sits only in the open text box when tick runs, yet the copy read back must
    // hold it in that chart's record.
    QVERIFY(autosave(window).tick());
    autosave(window).waitForWrite();
    QCOMPARE(copies().size(), 1);
    Schedule read;
    WorkingCalendar calendar = window.calendar();
    QVERIFY(ReadAsOpened(recoveryFolder() + copies().constFirst(), read, calendar, window.settings()));
    QCOMPARE(read.itemlist[size_t(shown.first)]->chartlist[size_t(shown.second)]->text,
             QStringLiteral("typed in place"));
}

void TestAutosave::copyRemoved_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("removed");
    // Each command that ends the edited state, or drops the document after the user declined to
    // save, must remove the copy; cancelling the close keeps the window and the copy.
    QTest::newRow("Save") << QStringLiteral("actSave") << true;
    QTest::newRow("Save As") << QStringLiteral("actSaveAs") << true;
    QTest::newRow("New, not saving") << QStringLiteral("actNew") << true;
    QTest::newRow("Open, not saving") << QStringLiteral("actOpen") << true;
    QTest::newRow("Reload") << QStringLiteral("btnReLoad") << true;
    QTest::newRow("close, No") << QStringLiteral("close No") << true;
    QTest::newRow("close, Cancel") << QStringLiteral("close Cancel") << false;
}

void TestAutosave::copyRemoved()
{
    QFETCH(QString, command);
    QFETCH(bool, removed);
    TfrmMain &window = start();
    makeCopy(window);
    QCOMPARE(copies().size(), 1);

    // Answers are queued in the order the command asks for them: Save As wants a file name, New
    // wants the save question answered, Open wants both the answer and then the file to open.
    ScriptedPrompts &prompts = m_fixture->prompts();
    if (command == QLatin1String("actSaveAs")) {
        prompts.fileNames.enqueue(m_fixture->workFolder + QStringLiteral("other name.xml"));
    } else if (command == QLatin1String("actNew")) {
        prompts.answers.enqueue(Prompts::Answer::No);
    } else if (command == QLatin1String("actOpen")) {
        prompts.answers.enqueue(Prompts::Answer::No);
        prompts.fileNames.enqueue(m_fixture->copy(kSample, QStringLiteral("second.xml")));
    }
    if (command.startsWith(QLatin1String("close"))) {
        prompts.answers.enqueue(command.endsWith(QLatin1String("No")) ? Prompts::Answer::No : Prompts::Answer::Cancel);
        window.close();
        // The window stays visible only when the close was cancelled.
        QCOMPARE(window.isVisible(), !removed);
    } else {
        window.action(command)->trigger();
        QVERIFY(!window.isModified());
    }
    QCOMPARE(copies().size(), removed ? 0 : 1);
}

void TestAutosave::twoInstancesKeepTheirOwnCopies()
{
    TfrmMain &first = start();
    const QString secondFile = m_fixture->copy(kSample, QStringLiteral("second.xml"));
    // The second instance uses the same fixture folders, so both instances write into the same
    // recovery folder.
    std::unique_ptr<TfrmMain> second =
        CreateMainWindow({QStringLiteral("kelvaro2"), secondFile}, m_fixture->folders);
    makeCopy(first);
    makeCopy(*second);
    QCOMPARE(copies().size(), 2);
    const QString firstCopy = autosave(first).store()->copyPath();
    const QString secondCopy = autosave(*second).store()->copyPath();
    // Each instance writes its own copy path, so neither overwrites the other's copy.
    QVERIFY(firstCopy != secondCopy);

    // A third instance starting now finds both owners alive: nothing is offered.
    std::unique_ptr<TfrmMain> third = CreateMainWindow({QStringLiteral("kelvaro2")}, m_fixture->folders);
    // Both owners are alive, so the starting instance must not offer either copy.
    QVERIFY(!m_fixture->prompts().messageTexts().join(QLatin1Char('\n')).contains(AutosaveController::kRestoreQuestion));
    third.reset();

    // Closing the first without saving removes its copy only.
    m_fixture->prompts().answers.enqueue(Prompts::Answer::No);
    // Declining to save on close removes this instance's copy; the other instance's copy and side
    // file are left as they were.
    first.close();
    QVERIFY(!QFileInfo::exists(firstCopy));
    QVERIFY(QFileInfo::exists(secondCopy));
    RecoveryStore::Entry side;
    QVERIFY(RecoveryStore::readSideFile(autosave(*second).store()->sidePath(), side));
    QCOMPARE(side.originalPath, secondFile);
}

void TestAutosave::deadInstancesCopyIsOffered_data()
{
    QTest::addColumn<QList<Prompts::Answer>>("answers");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("copyLeft");
    using A = Prompts::Answer;
    // Answers in the order asked: Cancel at the restore question leads to a second question about
    // discarding, whose Yes deletes the copy and whose No keeps it.
    QTest::newRow("Yes restores") << QList<A>{A::Yes} << true << false;
    QTest::newRow("No keeps it for later") << QList<A>{A::No} << false << true;
    QTest::newRow("discard, confirmed") << QList<A>{A::Cancel, A::Yes} << false << false;
    QTest::newRow("discard, declined") << QList<A>{A::Cancel, A::No} << false << true;
}

void TestAutosave::deadInstancesCopyIsOffered()
{
    QFETCH(QList<Prompts::Answer>, answers);
    QFETCH(bool, restored);
    QFETCH(bool, copyLeft);
    const QByteArray originalBytes = TestFiles::read(m_file);
    QByteArray expected;
    {
        TfrmMain &dying = start();
        makeCopy(dying);
        expected = dumpOf(dying.schedule(), dying.calendar());
        crash();
    }
    // The single copy the crashed instance left, found by listing the folder.
    const QString orphan = recoveryFolder() + copies().value(0);
    QVERIFY(QFileInfo::exists(orphan));

    // Clearing the earlier messages leaves only those shown while the next instance starts.
    m_fixture->prompts().messages.clear();
    for (Prompts::Answer answer : answers)
        m_fixture->prompts().answers.enqueue(answer);
    // An hour later, so the question must show the time stored with the copy, not the time of the
    // start.
    advance(3600);
    TfrmMain &window = start();

    const QList<ScriptedPrompts::Shown> shown = m_fixture->prompts().messages;
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first().buttons, Prompts::Buttons::YesNoCancel);
    QVERIFY(shown.first().text.startsWith(AutosaveController::kRestoreQuestion));
    QVERIFY(shown.first().text.contains(QStringLiteral("plan.xml")));
    QVERIFY(shown.first().text.contains(QStringLiteral("2026/12/13 10:05:00")));
    // Cancel at the first question must lead to the discard question as the second message.
    if (answers.first() == Prompts::Answer::Cancel)
        QCOMPARE(shown.value(1).text, AutosaveController::kDiscardQuestion);

    QCOMPARE(window.fileName(), m_file);
    QCOMPARE(window.isModified(), restored);
    // The schedule matches the crashed instance's dump only when the copy was restored.
    QCOMPARE(dumpOf(window.schedule(), window.calendar()) == expected, restored);
    QCOMPARE(QFileInfo::exists(orphan), copyLeft);
    // A restored copy is the window's own now: still there until the document is saved.
    QCOMPARE(autosave(window).store()->hasCopy(), restored);
    // In every row the user's own file keeps its bytes, and the copy's path never enters the
    // recent files.
    QCOMPARE(TestFiles::read(m_file), originalBytes);
    QVERIFY(!window.settings().recentFiles.contains(orphan));
}

void TestAutosave::restoredDocumentSavesOverTheOriginalAfterABackup()
{
    const QByteArray originalBytes = TestFiles::read(m_file);
    {
        TfrmMain &dying = start();
        makeCopy(dying);
        crash();
    }
    m_fixture->prompts().answers.enqueue(Prompts::Answer::Yes);
    TfrmMain &window = start();
    QVERIFY(window.isModified());
    QVERIFY(window.action(QStringLiteral("actSave"))->isEnabled());

    // Save writes straight to the original path without asking a name; before that, the original
    // bytes go to exactly one backup.
    window.action(QStringLiteral("actSave"))->trigger();
    QVERIFY(!window.isModified());
    QVERIFY(m_fixture->prompts().fileRequests.isEmpty()); // written at once, no name asked
    const QStringList backups = QDir(m_backupDir).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(TestFiles::read(m_backupDir + backups.constFirst()), originalBytes);
    Schedule saved;
    WorkingCalendar calendar = window.calendar();
    QVERIFY(ReadAsOpened(m_file, saved, calendar, window.settings()));
    // Shift_JIS, the document's encoding, keeps what it can hold.
    QVERIFY(saved.itemlist.front()->chartlist.front()->text.startsWith(QStringLiteral("復旧①～")));
    // A successful save removes the restored copy.
    QVERIFY(copies().isEmpty());
}

void TestAutosave::damagedCopyIsReportedAndKeptAside()
{
    // What a dead instance left, with a copy that is no schedule.
    QDir().mkpath(recoveryFolder());
    RecoveryStore::Entry entry;
    entry.originalPath = m_file;
    entry.savedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    entry.mode = RecoveryStore::kModeEdit;
    // The copy is written as bytes that are no schedule, and beside it a valid side file naming
    // "plan.xml" in edit mode.
    QVERIFY(TestFiles::write(recoveryFolder() + QStringLiteral("7-dead.xml"), "garbage\r\n"));
    QVERIFY(TestFiles::write(recoveryFolder() + QStringLiteral("7-dead.json"), RecoveryStore::sideFileText(entry)));

    m_fixture->prompts().answers.enqueue(Prompts::Answer::Yes);
    TfrmMain &window = start();
    const QString shown = m_fixture->prompts().messageTexts().join(QLatin1Char('\n'));
    // Answering Yes to restore leads to a read error naming the copy, and to a notice that the
    // copy was moved aside into "Damaged/".
    QVERIFY(shown.contains(ScheduleReader::kBadData));
    QVERIFY(shown.contains(QStringLiteral("7-dead.xml")));
    QVERIFY(shown.contains(QStringLiteral("この復元用のコピーは復元せずに ") + recoveryFolder() +
                           QStringLiteral("Damaged/7-dead.xml に移しました。")));
    QVERIFY(copies().isEmpty());
    // The damaged copy is moved unchanged, byte for byte, and its side file moves with it.
    QCOMPARE(TestFiles::read(recoveryFolder() + QStringLiteral("Damaged/7-dead.xml")), QByteArray("garbage\r\n"));
    QVERIFY(QFileInfo::exists(recoveryFolder() + QStringLiteral("Damaged/7-dead.json")));
    QVERIFY(!window.isModified());
}

void TestAutosave::copyCutShortIsReportedAndNeverRestored()
{
    const QByteArray originalBytes = TestFiles::read(m_file);
    {
        TfrmMain &dying = start();
        makeCopy(dying);
        crash();
    }
    const QString name = copies().value(0);
    const QString orphan = recoveryFolder() + name;
    // The copy cut short, as a full disk leaves it.
    const QByteArray whole = TestFiles::read(orphan);
    // Keeps the first half of the copy's bytes, so the file ends in the middle of the XML.
    const QByteArray cut = whole.left(whole.size() / 2);
    QVERIFY(TestFiles::write(orphan, cut));

    m_fixture->prompts().messages.clear();
    m_fixture->prompts().answers.enqueue(Prompts::Answer::Yes);
    TfrmMain &window = start();
    const QStringList shown = m_fixture->prompts().messageTexts();
    // Exactly two messages: the restore question, then a report naming the copy's path and its new
    // place under "Damaged/".
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown[0].startsWith(AutosaveController::kRestoreQuestion));
    QVERIFY(shown[1].contains(orphan));
    QVERIFY(shown[1].contains(QStringLiteral("途中で切れています")));
    QVERIFY(shown[1].contains(QStringLiteral("Damaged/") + name));
    // Nothing of the copy was taken: the user's own file is open, unmodified, and unchanged.
    QVERIFY(!window.isModified());
    // Nothing was taken from the cut copy: the chart still has its text from the sample, and the
    // window owns no copy.
    QVERIFY(window.schedule().itemlist.front()->chartlist.front()->text != kEditedText);
    QCOMPARE(TestFiles::read(m_file), originalBytes);
    QVERIFY(copies().isEmpty());
    QCOMPARE(TestFiles::read(recoveryFolder() + QStringLiteral("Damaged/") + name), cut);
    QVERIFY(!autosave(window).store()->hasCopy());
}

void TestAutosave::neverSavedDocumentComesBackWithoutAFile()
{
    Settings settings;
    settings.AutoSaveMinutes = 5;
    settings.InitialLoad = false;
    const QString ini = m_fixture->writeSettings(settings);
    QString newName;
    {
        // Started with only the settings file, the window holds a new document with no file and a
        // generated name.
        TfrmMain &dying = m_fixture->start({ini});
        QVERIFY(!dying.document().hasFile);
        newName = dying.fileName();
        Schedule &schedule = dying.schedule();
        schedule.AddItem(dying.settings())->text = QStringLiteral("まだ保存していない");
        dying.setModified(true);
        advance(5 * 60);
        QVERIFY(autosave(dying).tick());
        autosave(dying).waitForWrite();
        RecoveryStore::Entry side;
        QVERIFY(RecoveryStore::readSideFile(autosave(dying).store()->sidePath(), side));
        // The side file marks the copy as a new document ("new") and records the generated name as
        // its path.
        QCOMPARE(side.mode, QStringLiteral("new"));
        QCOMPARE(side.originalPath, newName);
        crash();
    }
    m_fixture->prompts().messages.clear();
    m_fixture->prompts().answers.enqueue(Prompts::Answer::Yes);
    advance(60);
    TfrmMain &window = m_fixture->start({ini});
    QVERIFY(window.isModified());
    // The restored document is modified, keeps the generated name and still holds the item that
    // was added.
    QCOMPARE(window.fileName(), newName);
    QCOMPARE(window.schedule().itemlist.back()->text, QStringLiteral("まだ保存していない"));
    // Still a document without a file: Save asks for a name and never writes the generated one.
    QVERIFY(!window.document().hasFile);
    const QString chosen = m_fixture->workFolder + QStringLiteral("named.xml");
    m_fixture->prompts().fileNames.enqueue(chosen);
    // Save on a document without a file must ask for exactly one name, and must never create a
    // file under the generated name.
    window.action(QStringLiteral("actSave"))->trigger();
    QCOMPARE(m_fixture->prompts().fileRequests.size(), 1);
    QVERIFY(QFileInfo::exists(chosen));
    QVERIFY(!QFileInfo::exists(newName));
}

void TestAutosave::forcedReferenceStartOffersNoCopy()
{
    {
        TfrmMain &dying = start();
        makeCopy(dying);
        crash();
    }
    QCOMPARE(copies().size(), 1);
    m_fixture->prompts().messages.clear();
    // "/V" starts in reference mode, which must not offer the copy, so the copy stays in the
    // folder for a later start that can restore it.
    TfrmMain &window = start({QStringLiteral("/V")});
    QVERIFY(window.isReferenceMode());
    QVERIFY(!m_fixture->prompts().messageTexts().join(QLatin1Char('\n')).contains(AutosaveController::kRestoreQuestion));
    // The copy waits for a start that can restore it.
    QCOMPARE(copies().size(), 1);
    QVERIFY(!window.isModified());
}

QTEST_MAIN(TestAutosave)
#include "tst_autosave.moc"

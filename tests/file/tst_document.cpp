/*
 * Exercises the static helpers of Document against real files in a throwaway folder: new-file
 * naming, command-line parsing, the recent-file list, window captions, open checks, timed backups
 * with pruning, and the choice between edit and reference mode when edit locks are held.
 * initTestCase points HOME and the XDG folders at a temporary directory once. init then gives each
 * test a fresh folder holding plan.xml with known contents, plus Settings that back up into its
 * Backup subfolder and keep ten copies. Backup tests pass the fixed time kNow, so every backup
 * name is known in advance.
 */
#include "file/document.h"
#include "platform/editlock.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates or truncates the file and writes the bytes. A failed open records the failure and leaves
// this helper, not the calling test.
void touch(const QString &path, const QByteArray &bytes = QByteArrayLiteral("x"))
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sorted so that comparisons do not depend on the order the file system lists entries. QDir::Files
// leaves out the Backup subfolder and other directories.
QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// kStamp is kNow written as yyMMddhhmmss: 26 03 09 14 05 07. A backup name adds a two-digit
// counter and ".xml" to this stamp.
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5, 7));
const QString kStamp = QStringLiteral("260309140507");

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void defaultNewFileNameTakesTheFirstFreeNumber();
    // QtTest runs each slot once for every row its matching _data slot adds.
    void commandLine_data();
    void commandLine();
    void recentFiles();
    void captionAndTitle();
    void checkFileToOpen_data();
    void checkFileToOpen();

    void backupCountersWithinOneSecond();
    void backupPruningKeepsTheNewestBackupsOnly();
    void backupCountZeroKeepsOne();
    void backupSkippedWhenTheCounterWouldPass99();
    void backupNeedsAutoBackupFolderAndFile_data();
    void backupNeedsAutoBackupFolderAndFile();
    void backupNameForm_data();
    void backupNameForm();

    void openModeOfAFreeFileIsEdit();
    void openModeOfAFileInUse_data();
    void openModeOfAFileInUse();
    void openModeIgnoresTheProgramsOwnLock();
    void declinedOwnFileKeepsTheOwnLock();

private:
    // Held by pointer so that init can replace it for each test. Destroying the old QTemporaryDir
    // removes the previous test's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Ends with a slash, so file names are appended directly.
    QString m_folder;
    QString m_backup;
    QString m_file;
    Settings m_settings;
};

void TestDocument::initTestCase()
{
    // Nothing here may reach the real user's folders.
    static QTemporaryDir home;
    // The static directory lives until the program exits, so these paths stay valid for every
    // test.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
}

void TestDocument::init()
{
    // Settings are rebuilt below as well, so a change one test makes never reaches the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + QLatin1Char('/');
    m_backup = m_folder + QStringLiteral("Backup/");
    m_file = m_folder + QStringLiteral("plan.xml");
    touch(m_file, QByteArrayLiteral("saved version"));
    m_settings = Settings(m_folder);
    m_settings.AutoBackup = true;
    m_settings.BackupDir = m_backup;
    m_settings.BackupCount = 10;
}

void TestDocument::defaultNewFileNameTakesTheFirstFreeNumber()
{
    QCOMPARE(Document::DefaultNewFileName(m_folder), m_folder + QStringLiteral("Schedule1.xml"));
    touch(m_folder + QStringLiteral("Schedule1.xml"));
    touch(m_folder + QStringLiteral("Schedule3.xml"));
    // The folder is passed here without its trailing slash, yet the result still has one between
    // folder and name. Schedule1 and Schedule3 are taken, so the first gap, 2, is chosen.
    QCOMPARE(Document::DefaultNewFileName(m_dir->path()), m_folder + QStringLiteral("Schedule2.xml"));
}

void TestDocument::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("settings");

    // The data folder handed to ParseCommandLine has no trailing slash; the expected default
    // settings path adds one before Kelvaro2.ini.
    const QString data = QStringLiteral("/tmp/kelvaro-data/");
    const QString defaultIni = data + QStringLiteral("Kelvaro2.ini");
    QTest::newRow("nothing") << QStringList{} << false << QString() << defaultIni;
    QTest::newRow("file") << QStringList{QStringLiteral("/a/b.xml")} << false << QStringLiteral("/a/b.xml")
                          << defaultIni;
    QTest::newRow("upper case, /v") << QStringList{QStringLiteral("/v"), QStringLiteral("/a/B.XML")} << true
                                    << QStringLiteral("/a/B.XML") << defaultIni;
    QTest::newRow("first xml wins") << QStringList{QStringLiteral("/a/one.xml"), QStringLiteral("/a/two.xml")}
                                    << false << QStringLiteral("/a/one.xml") << defaultIni;
    // "b.xml.bak" does not end in .xml, so no schedule is chosen, while the upper-case /V still
    // forces reference mode.
    QTest::newRow("xml only at the end") << QStringList{QStringLiteral("/a/b.xml.bak"), QStringLiteral("/V")}
                                         << true << QString() << defaultIni;
    // An argument ending in .INI, in any case, replaces the default settings path; the .xml
    // argument is still taken as the schedule.
    QTest::newRow("settings file") << QStringList{QStringLiteral("/etc/k/my.INI"), QStringLiteral("/a/b.xml")}
                                   << false << QStringLiteral("/a/b.xml") << QStringLiteral("/etc/k/my.INI");
}

void TestDocument::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, forced);
    QFETCH(QString, schedule);
    QFETCH(QString, settings);

    // ParseCommandLine receives the program name first, as in argv.
    arguments.prepend(QStringLiteral("kelvaro2"));
    const CommandLine line = Document::ParseCommandLine(arguments, QStringLiteral("/tmp/kelvaro-data"));
    QCOMPARE(line.forcedReference, forced);
    QCOMPARE(line.scheduleFile, schedule);
    QCOMPARE(line.settingsPath, settings);
}

void TestDocument::recentFiles()
{
    QStringList list;
    for (int i = 1; i <= 7; ++i)
        Document::AddRecentFile(list, QStringLiteral("/p/%1.xml").arg(i));
    // The list is capped at six entries, newest first: after seven additions "/p/1.xml" has
    // dropped off the end.
    QCOMPARE(list, (QStringList{"/p/7.xml", "/p/6.xml", "/p/5.xml", "/p/4.xml", "/p/3.xml", "/p/2.xml"}));

    // A file already listed moves to the top instead of appearing twice.
    Document::AddRecentFile(list, QStringLiteral("/p/./4.xml"));
    // "/p/./4.xml" is treated as the same file as "/p/4.xml". The old entry is removed and the new
    // spelling goes to the top, so the count stays at six.
    QCOMPARE(list, (QStringList{"/p/./4.xml", "/p/7.xml", "/p/6.xml", "/p/5.xml", "/p/3.xml", "/p/2.xml"}));
}

void TestDocument::captionAndTitle()
{
    // Without reference mode the caption is the bare path; with it, the reference-mode marker is
    // appended directly after the path.
    QCOMPARE(Document::Caption(QStringLiteral("/w/工程.xml"), false), QStringLiteral("/w/工程.xml"));
    QCOMPARE(Document::Caption(QStringLiteral("/w/工程.xml"), true),
             QStringLiteral("/w/工程.xml[参照モード]"));
    QCOMPARE(Document::ApplicationTitle(QStringLiteral("/w/工程.xml")),
             QStringLiteral("けるばろ２ 工程.xml"));
}

void TestDocument::checkFileToOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("expected");
    QTest::newRow("existing") << "plan.xml" << true << int(Document::OpenCheck::Ok);
    QTest::newRow("upper case") << "PLAN2.XML" << true << int(Document::OpenCheck::Ok);
    QTest::newRow("missing") << "gone.xml" << false << int(Document::OpenCheck::NotFound);
    // An existing file is still rejected when its suffix is not .xml; upper-case ".XML" is
    // accepted.
    QTest::newRow("wrong type") << "plan.txt" << true << int(Document::OpenCheck::WrongFileType);
}

void TestDocument::checkFileToOpen()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(int, expected);
    if (create)
        touch(m_folder + name);
    QCOMPARE(int(Document::CheckFileToOpen(m_folder + name)), expected);
}

void TestDocument::backupCountersWithinOneSecond()
{
    const QString first = Document::MakeBackup(m_file, m_settings, kNow);
    // Both calls fall in the same second, so the counter goes from 01 to 02 rather than
    // overwriting the first backup.
    const QString second = Document::MakeBackup(m_file, m_settings, kNow);
    QCOMPARE(first, m_backup + kStamp + QStringLiteral("01.xml"));
    QCOMPARE(second, m_backup + kStamp + QStringLiteral("02.xml"));
    QFile copy(second);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArrayLiteral("saved version"));
}

void TestDocument::backupPruningKeepsTheNewestBackupsOnly()
{
    QDir().mkpath(m_backup);
    // Four older backups (of this and of other documents) and files that are not backups.
    const QStringList older{"25010100000001.xml", "25010200000001.xml", "25010300000001.xml",
                            "26030914050601.xml"};
    // None of these names is exactly fourteen digits followed by .xml, so pruning must leave every
    // one of them alone.
    const QStringList others{"notes.txt",           "plan.xml",         "1234.xml", "2501010000000.xml",
                             "250101000000001.xml", "0000000000000.xml"};
    for (const QString &name : older + others)
        touch(m_backup + name);
    // With a limit of three, the new backup 26030914050701 and the two newest older ones
    // (26030914050601, 25010300000001) stay. Both January 2025 backups before them are deleted,
    // whichever document they came from.
    m_settings.BackupCount = 3;

    const QString made = Document::MakeBackup(m_file, m_settings, kNow);
    QCOMPARE(made, m_backup + kStamp + QStringLiteral("01.xml"));

    QStringList expected =
        others + QStringList{"26030914050601.xml", "26030914050701.xml", "25010300000001.xml"};
    expected.sort();
    QCOMPARE(filesIn(m_backup), expected);
}

void TestDocument::backupCountZeroKeepsOne()
{
    m_settings.BackupCount = 0;
    Document::MakeBackup(m_file, m_settings, kNow);
    // Taken one second later, this backup is named 26030914050801. A count of zero still keeps one
    // backup, so the first copy is removed.
    Document::MakeBackup(m_file, m_settings, kNow.addSecs(1));
    QCOMPARE(filesIn(m_backup), QStringList{QStringLiteral("26030914050801.xml")});
}

void TestDocument::backupSkippedWhenTheCounterWouldPass99()
{
    QDir().mkpath(m_backup);
    // Counters 01 to 99 are already taken for kStamp, so no two-digit counter is left for a new
    // backup.
    for (int counter = 1; counter <= 99; ++counter)
        touch(m_backup + kStamp + QStringLiteral("%1.xml").arg(counter, 2, 10, QLatin1Char('0')));
    m_settings.BackupCount = 5;

    // An empty string signals that no backup was made.
    QCOMPARE(Document::MakeBackup(m_file, m_settings, kNow), QString());
    // No copy made, so nothing is pruned either.
    QCOMPARE(filesIn(m_backup).size(), 99);
    QVERIFY(!QFileInfo::exists(m_backup + kStamp + QStringLiteral("100.xml")));
}

void TestDocument::backupNeedsAutoBackupFolderAndFile_data()
{
    QTest::addColumn<bool>("autoBackup");
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("made");
    QTest::newRow("all there") << true << true << true << true;
    QTest::newRow("auto backup off") << false << true << true << false;
    QTest::newRow("no folder") << true << false << true << false;
    QTest::newRow("new document") << true << true << false << false;
}

void TestDocument::backupNeedsAutoBackupFolderAndFile()
{
    QFETCH(bool, autoBackup);
    QFETCH(bool, folderSet);
    QFETCH(bool, fileExists);
    QFETCH(bool, made);
    m_settings.AutoBackup = autoBackup;
    if (!folderSet)
        m_settings.BackupDir.clear();
    // Schedule1.xml is never created, which stands for a document that has not been saved yet.
    const QString file = fileExists ? m_file : m_folder + QStringLiteral("Schedule1.xml");
    const QString backup = Document::MakeBackup(file, m_settings, kNow);
    QCOMPARE(!backup.isEmpty(), made);
    // When nothing is made the path is empty, and QFileInfo::exists reports false for it.
    QCOMPARE(QFileInfo::exists(backup), made);
}

void TestDocument::backupNameForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("backup");
    QTest::newRow("backup") << "26030914050701.xml" << true;
    QTest::newRow("upper-case suffix") << "26030914050701.XML" << true;
    QTest::newRow("thirteen digits") << "2603091405071.xml" << false;
    QTest::newRow("fifteen digits") << "260309140507011.xml" << false;
    QTest::newRow("a letter") << "2603091405070a.xml" << false;
    QTest::newRow("schedule") << "plan.xml" << false;
    QTest::newRow("other suffix") << "26030914050701.txt" << false;
}

void TestDocument::backupNameForm()
{
    QFETCH(QString, name);
    QFETCH(bool, backup);
    QCOMPARE(Document::IsBackupFileName(name), backup);
}

void TestDocument::openModeOfAFreeFileIsEdit()
{
    EditLock own;
    int asked = 0;
    // The comma operator counts the call and then answers yes; none of the calls below may reach
    // it.
    const auto ask = [&asked](const QString &) { return ++asked, true; };
    // The third argument turns on the in-use test and the fourth is the current mode. The result
    // is true for reference mode, false for edit mode, and empty when opening is cancelled.
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, false, own, ask), std::optional<bool>(false));
    // From reference mode too: a free file opens for editing.
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, true, own, ask), std::optional<bool>(false));
    // Without the test the mode stays.
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, false, true, own, ask), std::optional<bool>(true));
    QCOMPARE(asked, 0);
    // With this setting, files open in reference mode without any question being asked.
    m_settings.ReadOnlyModeStrat = true;
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, false, own, ask), std::optional<bool>(true));
    QCOMPARE(asked, 0);
}

void TestDocument::openModeOfAFileInUse_data()
{
    QTest::addColumn<bool>("currentReference");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<std::optional<bool>>("mode");
    QTest::newRow("yes") << false << true << true << std::optional<bool>(true);
    // Declining the question gives an empty result, which cancels the open.
    QTest::newRow("no") << false << false << true << std::optional<bool>();
    QTest::newRow("already reference") << true << false << false << std::optional<bool>(true);
}

void TestDocument::openModeOfAFileInUse()
{
    QFETCH(bool, currentReference);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(std::optional<bool>, mode);

    // A second lock on the same file plays another instance that already has the file open.
    EditLock otherInstance(m_file);
    QVERIFY(otherInstance.isHeld());
    EditLock own;
    QStringList questions;
    const auto ask = [&](const QString &question) {
        questions.append(question);
        return answer;
    };
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, currentReference, own, ask), mode);
    QCOMPARE(questions,
             asked ? QStringList{m_file + QStringLiteral("は他で使用中です。[参照モード]で開きますか？")}
                   : QStringList{});
}

void TestDocument::openModeIgnoresTheProgramsOwnLock()
{
    // A lock held through the own lock object does not make the file count as in use.
    EditLock own(m_file);
    QVERIFY(own.isHeld());
    bool asked = false;
    const auto ask = [&asked](const QString &) { return asked = true, false; };
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, false, own, ask), std::optional<bool>(false));
    QVERIFY(!asked);
}

void TestDocument::declinedOwnFileKeepsTheOwnLock()
{
    EditLock own(m_file);
    EditLock otherInstance(m_file);
    const auto decline = [](const QString &) { return false; };
    QCOMPARE(Document::ChooseOpenMode(m_file, m_settings, true, false, own, decline), std::optional<bool>());
    // The document stays in edit mode on its file, so it holds its lock again.
    QVERIFY(own.isHeld());
    // With the other lock released, the file can only still be in use through the own lock that
    // was taken back.
    otherInstance.release();
    QVERIFY(isFileInUse(m_file));
}

// Builds main on QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"

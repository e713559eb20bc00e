/*
 * Checks the folder helpers: which command-line argument names the settings file, where the
 * program, data and defaults folders lie, how a trailing separator is added, and whether a folder
 * can be written. initTestCase puts QStandardPaths into test mode and sends native user settings
 * to a temporary folder, so no test reads or writes the user's own. cleanup clears the native
 * settings that programFolderOverride writes, so its "Path" value cannot reach a later test. Each
 * data-driven test runs once per row of its _data function.
 */
#include "platform/folders.h"
#include "support/testfiles.h"

#include <QtTest>

class TestFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void settingsArgumentEndsInIni_data();
    void settingsArgumentEndsInIni();
    void settingsPathFromArguments_data();
    void settingsPathFromArguments();
    void programFolderOverride();
    void dataFolderIsCreated();
    void trailingSeparator_data();
    void trailingSeparator();
    void defaultsLiveInTheDataFolder();
    void canWriteFolder();
    void canWriteFolderReadOnly();

private:
    // Receives native user settings for the whole run; as a member it lives until the test object
    // is destroyed, after every test.
    QTemporaryDir m_config;
};

void TestFolders::initTestCase()
{
    // Keep the user's own folders and native settings out of the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    // Every later QSettings in native format and user scope, including the one programFolder
    // reads, now resolves under this folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
}

void TestFolders::cleanup()
{
    // Clearing after each test removes the "Path" override, so programFolderOverride's first
    // comparison holds whatever the test order.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro2 Config")).clear();
}

void TestFolders::settingsArgumentEndsInIni_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("isSettings");
    QTest::newRow("plain") << "Kelvaro2.ini" << true;
    QTest::newRow("upper case") << "/etc/KELVARO2.INI" << true;
    QTest::newRow("mixed case") << "/etc/k.Ini" << true;
    // Only the final suffix decides, compared without case: ".ini" inside a file name, in a folder
    // name or followed by ".bak" does not count.
    QTest::newRow("schedule with .ini inside") << "/home/me/plan.ini.xml" << false;
    QTest::newRow("folder named .INI") << "/data/x.INI/plan.xml" << false;
    QTest::newRow("backup of an ini") << "Kelvaro2.ini.bak" << false;
    QTest::newRow("reference switch") << "/V" << false;
}

void TestFolders::settingsArgumentEndsInIni()
{
    QFETCH(QString, argument);
    QFETCH(bool, isSettings);
    QCOMPARE(Folders::isSettingsPath(argument), isSettings);
}

void TestFolders::settingsPathFromArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // "/V" and the schedule whose name only contains ".ini" are passed over; the first argument
    // ending in ".ini" is taken.
    QTest::newRow("schedule containing .ini is not taken")
        << QStringList{"/V", "/home/me/plan.ini.xml", "/etc/kelvaro/my.ini"} << "/etc/kelvaro/my.ini";
    QTest::newRow("first of two") << QStringList{"/a/one.ini", "/b/two.ini"} << "/a/one.ini";
    QTest::newRow("none") << QStringList{"/home/me/plan.xml"} << QString(); // the data folder's file
    // A bare file name resolves against the program folder; the "program:" prefix marks this for
    // the test to expand.
    QTest::newRow("no folder") << QStringList{"own.ini"} << "program:own.ini";
}

void TestFolders::settingsPathFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    // An empty expectation stands for the default file in the data folder; mid(8) drops the 8
    // characters of "program:", so "program:own.ini" becomes the program folder plus "own.ini".
    if (expected.isEmpty())
        expected = Folders::dataFolder() + QStringLiteral("Kelvaro2.ini");
    else if (expected.startsWith(QLatin1String("program:")))
        expected = Folders::programFolder() + expected.mid(8);
    QCOMPARE(Folders::settingsPath(arguments), expected);
}

void TestFolders::programFolderOverride()
{
    // With no override the program folder is the executable's folder with one "/" appended.
    QCOMPARE(Folders::programFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // A "Path" value in the native settings replaces that folder, and the separator is added to it
    // as well.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro2 Config"))
        .setValue(QStringLiteral("Path"), QStringLiteral("/srv/kelvaro2"));
    QCOMPARE(Folders::programFolder(), QStringLiteral("/srv/kelvaro2/"));
}

void TestFolders::dataFolderIsCreated()
{
    const QString folder = Folders::dataFolder();
    // The data folder sits under the test-mode generic data location and already ends in a
    // separator.
    QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Kelvaro2/"));
    // Asking for the data folder also creates it on disk.
    QVERIFY(QFileInfo(folder).isDir());
}

void TestFolders::trailingSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added") << "/srv/data"
                           << "/srv/data/";
    QTest::newRow("kept") << "/srv/data/"
                          << "/srv/data/";
    // An empty folder gets no separator, so it stays distinguishable from the root "/".
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestFolders::trailingSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(Folders::withTrailingSeparator(folder), expected);
}

void TestFolders::defaultsLiveInTheDataFolder()
{
    QTemporaryDir program;
    QTemporaryDir data;
    const QString programFolder = program.path() + QLatin1Char('/');
    const QString dataFolder = data.path() + QLatin1Char('/');
    const QString dataCalendar = dataFolder + QStringLiteral("Date.ini");
#ifdef Q_OS_WIN
    // On Windows the defaults stay in the program folder and no calendar is copied.
    QCOMPARE(Folders::defaultsFolder(programFolder, dataFolder), programFolder);
#else
    // Without a calendar in the program folder nothing is copied.
    QCOMPARE(Folders::defaultsFolder(programFolder, data.path()), dataFolder);
    QVERIFY(!QFile::exists(dataCalendar));

    // The holidays an earlier start kept in the program folder come along once.
    QVERIFY(TestFiles::write(programFolder + QStringLiteral("Date.ini"), "2024/05/03\r\n"));
    // The program folder's calendar is copied byte for byte, CR LF included, and the data folder
    // is returned.
    QCOMPARE(Folders::defaultsFolder(programFolder, dataFolder), dataFolder);
    QCOMPARE(TestFiles::read(dataCalendar), QByteArray("2024/05/03\r\n"));

    // After that the data folder's own calendar is kept.
    QVERIFY(TestFiles::write(dataCalendar, "2024/12/31\r\n"));
    QCOMPARE(Folders::defaultsFolder(programFolder, dataFolder), dataFolder);
    QCOMPARE(TestFiles::read(dataCalendar), QByteArray("2024/12/31\r\n"));
#endif
}

void TestFolders::canWriteFolder()
{
    QTemporaryDir folder;
    const QString dummy = folder.filePath(QStringLiteral("dummy.txt"));
    QFile file(dummy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("user data");
    file.close();

    QVERIFY(Folders::CanWriteFolder(folder.path()));
    // A trailing separator on the path gives the same answer.
    QVERIFY(Folders::CanWriteFolder(folder.path() + QLatin1Char('/')));
    // The user's file is untouched and the probe leaves nothing behind.
    QCOMPARE(TestFiles::read(dummy), QByteArray("user data"));
    // The write probe removes its file again, leaving only the user's file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("dummy.txt")});

    // A folder that does not exist is reported as not writable.
    QVERIFY(!Folders::CanWriteFolder(folder.path() + QStringLiteral("/missing")));
}

void TestFolders::canWriteFolderReadOnly()
{
    QTemporaryDir folder;
    // The owner may list and enter the folder but not create files in it.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Declared after folder, the guard is destroyed first, so write access returns before
    // QTemporaryDir removes the folder.
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    QFile attempt(folder.filePath(QStringLiteral("attempt")));
    // The superuser ignores the permission bits, so the check could not fail and the test is
    // skipped.
    if (attempt.open(QIODevice::WriteOnly)) {
        attempt.remove();
        QSKIP("This user can write into read-only folders");
    }
    QVERIFY(!Folders::CanWriteFolder(folder.path()));
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"

// The program folder of an installed program and of one run from its build folder.

#include "platform/folders.h"

#include <QtTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void programFolderOfAnExecutable_data();
    void programFolderOfAnExecutable();
};

void TestProgramFolder::programFolderOfAnExecutable_data()
{
    // Under /usr, the executable's bin folder has share/<program> beside it, so the program folder
    // is that share folder.
    QTest::addColumn<QStringList>("folders"); // made under a temporary root
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed under /usr") << QStringList{"usr/bin", "usr/share/kelvaro2"} << "usr/bin"
                                          << "usr/share/kelvaro2/";
    // Only the share folder next to /usr/local/bin counts; the one under /usr is ignored.
    QTest::newRow("installed under /usr/local")
        << QStringList{"usr/local/bin", "usr/local/share/kelvaro2", "usr/share/kelvaro2"} << "usr/local/bin"
        << "usr/local/share/kelvaro2/";
    // An executable outside any bin folder keeps its own folder, even with a share folder beside
    // it.
    QTest::newRow("build folder") << QStringList{"build", "share/other"} << "build"
                                  << "build/";
    // A share folder without the program's own subfolder leaves the program folder at bin.
    QTest::newRow("bin without the program's files") << QStringList{"opt/bin", "opt/share"} << "opt/bin"
                                                     << "opt/bin/";
}

void TestProgramFolder::programFolderOfAnExecutable()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, executableFolder);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    const QString base = root.path() + QLatin1Char('/');
#ifdef Q_OS_WIN
    // On Windows the expected folder is always the executable's own, whatever folders exist around
    // it.
    expected = executableFolder + QLatin1Char('/'); // everything sits beside the executable
#endif
    QCOMPARE(Folders::programFolderOf(base + executableFolder), base + expected);
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"

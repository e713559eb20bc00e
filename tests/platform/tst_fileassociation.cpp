// The ".xml" association for the user on Linux: the program's desktop entry and the defaults in
// mimeapps.list, against a temporary XDG_DATA_HOME and XDG_CONFIG_HOME.

#include "platform/fileassociation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString kProgram = QStringLiteral("/opt/kelvaro 2/bin/kelvaro2");

} // namespace

class TestFileAssociation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registersIntoAnEmptyHome();
    void registrationKeepsOtherEntries();
    void unregisterRemovesOnlyOurs();
    void unregisterLeavesAnotherProgramsDefault();
    void failedRegistrationChangesNothing_data();
    void failedRegistrationChangesNothing();

private:
    QString desktopFile() const
    {
        return m_home->path() + QStringLiteral("/data/applications/kelvaro2.desktop");
    }
    QString mimeApps() const { return m_home->path() + QStringLiteral("/config/mimeapps.list"); }

    std::unique_ptr<QTemporaryDir> m_home;
};

void TestFileAssociation::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", (m_home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home->path() + QStringLiteral("/config")).toUtf8());
}

void TestFileAssociation::cleanup()
{
    QFile::setPermissions(m_home->path() + QStringLiteral("/config"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_home.reset();
}

void TestFileAssociation::registersIntoAnEmptyHome()
{
    QVERIFY(!FileAssociation::isXmlAssociated());
    QVERIFY(FileAssociation::setXmlAssociation(true, kProgram));

    const QString entry = QString::fromUtf8(readAll(desktopFile()));
    QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    QVERIFY(entry.contains(QStringLiteral("\nType=Application\n")));
    QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/kelvaro 2/bin/kelvaro2\" %f\n")));
    QVERIFY(entry.contains(QStringLiteral("\nMimeType=application/xml;text/xml;\n")));
    QCOMPARE(readAll(mimeApps()), QByteArray("[Default Applications]\n"
                                             "application/xml=kelvaro2.desktop\n"
                                             "text/xml=kelvaro2.desktop\n"));
    QVERIFY(FileAssociation::isXmlAssociated());
}

void TestFileAssociation::registrationKeepsOtherEntries()
{
    QVERIFY(writeAll(mimeApps(), "# the user's own\n"
                                 "[Added Associations]\n"
                                 "application/xml=editor.desktop;\n"
                                 "\n"
                                 "[Default Applications]\n"
                                 "text/html=browser.desktop\n"
                                 "application/xml = editor.desktop;\n"
                                 "image/png=viewer.desktop\n"
                                 "[Removed Associations]\n"
                                 "text/plain=old.desktop;\n"));
    QVERIFY(FileAssociation::setXmlAssociation(true, kProgram));
    QCOMPARE(readAll(mimeApps()), QByteArray("# the user's own\n"
                                             "[Added Associations]\n"
                                             "application/xml=editor.desktop;\n"
                                             "\n"
                                             "[Default Applications]\n"
                                             "text/html=browser.desktop\n"
                                             "application/xml=kelvaro2.desktop\n"
                                             "image/png=viewer.desktop\n"
                                             "text/xml=kelvaro2.desktop\n"
                                             "[Removed Associations]\n"
                                             "text/plain=old.desktop;\n"));
    QVERIFY(FileAssociation::isXmlAssociated());
}

void TestFileAssociation::unregisterRemovesOnlyOurs()
{
    const QByteArray before = "[Added Associations]\n"
                              "application/xml=editor.desktop;\n"
                              "[Default Applications]\n"
                              "text/html=browser.desktop\n";
    QVERIFY(writeAll(mimeApps(), before));
    QVERIFY(
        writeAll(m_home->path() + QStringLiteral("/data/applications/editor.desktop"), "[Desktop Entry]\n"));
    QVERIFY(FileAssociation::setXmlAssociation(true, kProgram));

    QVERIFY(FileAssociation::setXmlAssociation(false, kProgram));
    QCOMPARE(readAll(mimeApps()), before);
    QVERIFY(!QFile::exists(desktopFile()));
    QVERIFY(QFile::exists(m_home->path() + QStringLiteral("/data/applications/editor.desktop")));
    QVERIFY(!FileAssociation::isXmlAssociated());
}

void TestFileAssociation::unregisterLeavesAnotherProgramsDefault()
{
    // Another program took application/xml after us; text/xml lists us first among others.
    QVERIFY(FileAssociation::setXmlAssociation(true, kProgram));
    QVERIFY(writeAll(mimeApps(), "[Default Applications]\n"
                                 "application/xml=editor.desktop\n"
                                 "text/xml=kelvaro2.desktop;editor.desktop;\n"));
    QVERIFY(!FileAssociation::isXmlAssociated());

    QVERIFY(FileAssociation::setXmlAssociation(false, kProgram));
    QCOMPARE(readAll(mimeApps()), QByteArray("[Default Applications]\n"
                                             "application/xml=editor.desktop\n"
                                             "text/xml=editor.desktop;\n"));
    QVERIFY(!QFile::exists(desktopFile()));
}

void TestFileAssociation::failedRegistrationChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only config folder") << "read-only";
    QTest::newRow("config folder is a file") << "file";
    QTest::newRow("mimeapps.list is a folder") << "folder";
}

void TestFileAssociation::failedRegistrationChangesNothing()
{
    QFETCH(QString, how);
    const QString config = m_home->path() + QStringLiteral("/config");
    const QByteArray list = "[Default Applications]\napplication/xml=editor.desktop\n";
    if (how == QLatin1String("read-only")) {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(writeAll(mimeApps(), list));
        QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner));
    } else if (how == QLatin1String("file")) {
        QVERIFY(writeAll(config, list));
    } else {
        QVERIFY(QDir().mkpath(mimeApps()));
    }
    // An older entry of ours is kept as it was.
    QVERIFY(writeAll(desktopFile(), "[Desktop Entry]\nExec=/old/kelvaro2 %f\n"));

    QVERIFY(!FileAssociation::setXmlAssociation(true, kProgram));
    QCOMPARE(readAll(desktopFile()), QByteArray("[Desktop Entry]\nExec=/old/kelvaro2 %f\n"));
    if (how == QLatin1String("read-only"))
        QCOMPARE(readAll(mimeApps()), list);
    if (how == QLatin1String("file"))
        QCOMPARE(readAll(config), list);
    QVERIFY(!FileAssociation::isXmlAssociated());

    // Without an older entry the new one goes again, and so does the folder made for it.
    QVERIFY(QFile::remove(desktopFile()));
    QVERIFY(QDir().rmdir(QFileInfo(desktopFile()).absolutePath()));
    QVERIFY(!FileAssociation::setXmlAssociation(true, kProgram));
    QVERIFY(!QFile::exists(desktopFile()));
    QVERIFY(!QFileInfo::exists(QFileInfo(desktopFile()).absolutePath()));
}

QTEST_GUILESS_MAIN(TestFileAssociation)
#include "tst_fileassociation.moc"

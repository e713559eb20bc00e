#include "platform/atomicfile.h"
#include "platform/inputfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A save replaces regular files only, and writes through a symbolic link to its target.
class tst_AtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replacesOnlyRegularFiles_data();
    void replacesOnlyRegularFiles();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_AtomicFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestFiles::write(m_dir->filePath("plain.xml"), "old"));
    QVERIFY(::mkfifo(QFile::encodeName(m_dir->filePath("fifo.xml")).constData(), 0600) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("folder.xml"));
    QVERIFY(QFile::link(m_dir->filePath("plain.xml"), m_dir->filePath("link.xml")));
    QVERIFY(QFile::link(m_dir->filePath("fifo.xml"), m_dir->filePath("link-to-fifo.xml")));
    QVERIFY(QFile::link(m_dir->filePath("later.xml"), m_dir->filePath("link-to-nothing.xml")));
}

void tst_AtomicFile::replacesOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("path");     // what the save is given
    QTest::addColumn<QString>("replaced"); // the regular file that holds the bytes afterwards; empty: refused
    QTest::newRow("regular file") << "plain.xml" << "plain.xml";
    QTest::newRow("new file") << "new.xml" << "new.xml";
    QTest::newRow("link to a regular file") << "link.xml" << "plain.xml";
    QTest::newRow("link to nothing yet") << "link-to-nothing.xml" << "later.xml";
    // Devices are refused by the same test as FIFOs; none is linked here, since a writer that
    // failed to refuse it would replace the device itself when the tests run as root.
    QTest::newRow("FIFO") << "fifo.xml" << QString();
    QTest::newRow("folder") << "folder.xml" << QString();
    QTest::newRow("link to a FIFO") << "link-to-fifo.xml" << QString();
}

void tst_AtomicFile::replacesOnlyRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, replaced);
    const QFileInfo before(m_dir->filePath(path));
    const bool wasLink = before.isSymLink();
    QString reason;
    const bool written = WriteFileAtomically(m_dir->filePath(path), "new", &reason);
    QCOMPARE(written, !replaced.isEmpty());
    if (written) {
        QCOMPARE(TestFiles::read(m_dir->filePath(replaced)), QByteArray("new"));
    } else {
        QCOMPARE(reason, InputFile::kNotRegularFile);
        QVERIFY(!QFileInfo(m_dir->filePath(path)).isFile()); // not turned into a file
    }
    // A link stays a link, whatever became of its target.
    QCOMPARE(QFileInfo(m_dir->filePath(path)).isSymLink(), wasLink);
    // Nothing is left beside the files.
    const QStringList names = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : names)
        QVERIFY2(name.endsWith(u".xml"), qPrintable(name));
}

QTEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_atomicfile.moc"

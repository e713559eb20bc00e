/*
 * Checks InputFile, the one opener for outside files, against every kind of path init prepares: a
 * regular file, a symbolic link to it, a FIFO, a folder, a link to /dev/zero, and also /dev/null
 * and a missing name. init makes a fresh temporary folder before each test, so every row sees the
 * same set. The second test writes a file exactly at the cap of each kind and one byte over, and
 * expects open to refuse the larger one with kTooLarge and leave the QFile closed.
 */
#include "platform/inputfile.h"
#include "support/testfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Every outside file is opened by one function: regular files only, refused at once otherwise,
// and never above the cap of its kind.
class tst_InputFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensOnlyRegularFiles_data();
    void opensOnlyRegularFiles();
    void capOfItsKind_data();
    void capOfItsKind();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_InputFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(TestFiles::write(m_dir->filePath("plain.ini"), "[Other]\r\n"));
    // mkfifo creates a named pipe; with no writer, an ordinary open for reading would block.
    QVERIFY(::mkfifo(QFile::encodeName(m_dir->filePath("fifo.ini")).constData(), 0600) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("folder.ini"));
    QVERIFY(QFile::link(m_dir->filePath("plain.ini"), m_dir->filePath("link.ini")));
    // A link to /dev/zero looks like a file by name, but reading it never ends.
    QVERIFY(QFile::link("/dev/zero", m_dir->filePath("zero.ini")));
}

void tst_InputFile::opensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes"); // what is read; null when refused
    QTest::addColumn<QString>("reason"); // "*": the system's text, whatever its language

    QTest::newRow("regular file") << "plain.ini" << QByteArray("[Other]\r\n") << QString();
    QTest::newRow("link to a regular file") << "link.ini" << QByteArray("[Other]\r\n") << QString();
    // No writer ever opens the FIFO: reading it would wait for ever.
    QTest::newRow("FIFO") << "fifo.ini" << QByteArray() << InputFile::kNotRegularFile;
    QTest::newRow("folder") << "folder.ini" << QByteArray() << InputFile::kNotRegularFile;
    QTest::newRow("device") << "/dev/null" << QByteArray() << InputFile::kNotRegularFile;
    QTest::newRow("link to an endless device") << "zero.ini" << QByteArray() << InputFile::kNotRegularFile;
    QTest::newRow("missing") << "missing.ini" << QByteArray() << QStringLiteral("*");
}

void tst_InputFile::opensOnlyRegularFiles()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Absolute rows such as /dev/null are used as given; the others resolve inside the temporary
    // folder.
    const QString full = path.startsWith(u'/') ? path : m_dir->filePath(path);
    QString why;
    QElapsedTimer timer;
    timer.start();
    const std::optional<QByteArray> read = InputFile::read(full, InputFile::Kind::Settings, &why);
    // A blocking open of the FIFO or an endless read would overrun this 5-second bound.
    QVERIFY(timer.elapsed() < 5000);
    // A null QByteArray in the row marks refusal, so read must be empty exactly on those rows.
    QCOMPARE(read.has_value(), !bytes.isNull());
    if (reason == u"*")
        QVERIFY(!why.isEmpty() && why != InputFile::kNotRegularFile);
    else
        QCOMPARE(why, reason);
    if (read)
        QCOMPARE(*read, bytes);
}

// The caps as the README states them, at the limit and one byte over.
void tst_InputFile::capOfItsKind_data()
{
    QTest::addColumn<InputFile::Kind>("kind");
    QTest::addColumn<qint64>("cap");
    // 1 << 20 is 1,048,576 bytes, so the three caps are 1, 4 and 16 times that; settings may hold
    // 16,777,216 bytes.
    QTest::newRow("recovery note") << InputFile::Kind::RecoveryNote << (qint64(1) << 20);
    QTest::newRow("association list") << InputFile::Kind::AssociationList << (qint64(4) << 20);
    QTest::newRow("settings") << InputFile::Kind::Settings << (qint64(16) << 20);
}

void tst_InputFile::capOfItsKind()
{
    QFETCH(InputFile::Kind, kind);
    QFETCH(qint64, cap);
    const QString path = m_dir->filePath("sized");
    QVERIFY(TestFiles::write(path, QByteArray(cap, 'x')));
    QString why;
    const std::optional<QByteArray> atCap = InputFile::read(path, kind, &why);
    QVERIFY2(atCap, qPrintable(why));
    QCOMPARE(atCap->size(), cap);

    QVERIFY(TestFiles::write(path, QByteArray(cap + 1, 'x')));
    QFile file;
    // open refuses a file one byte over the cap and names kTooLarge as the reason.
    QVERIFY(!InputFile::open(file, path, kind, &why));
    QCOMPARE(why, InputFile::kTooLarge);
    QVERIFY(!file.isOpen());
    // read without a reason pointer refuses the same file.
    QVERIFY(!InputFile::read(path, kind));
}

QTEST_GUILESS_MAIN(tst_InputFile)
#include "tst_inputfile.moc"

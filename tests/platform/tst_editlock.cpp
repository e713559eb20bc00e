#include "platform/editlock.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

class tst_EditLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lockMakesFileInUse();
    void releaseFreesFile();
    void missingFileIsNotInUse();
    void replacedFileLosesOldLock();
    void pauseRetakesLockOnNewFile();
    void pauseWithoutCommitRestoresPreviousLock();
    void pauseOfUnheldLockTakesNothing();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
};

QString tst_EditLock::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    return file.commit() ? path : QString();
}

void tst_EditLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_EditLock::lockMakesFileInUse()
{
    const QString path = writeFile("a.xml", "x");
    QVERIFY(!isFileInUse(path));
    EditLock lock(path);
    QVERIFY(lock.isHeld());
    QCOMPARE(lock.path(), path);
    // A second handle in this same process sees the shared lock.
    QVERIFY(isFileInUse(path));
    // Two shared locks go together (two instances may not both edit, but the lock itself is shared).
    EditLock second(path);
    QVERIFY(second.isHeld());
}

void tst_EditLock::releaseFreesFile()
{
    const QString path = writeFile("a.xml", "x");
    {
        EditLock lock(path);
        QVERIFY(isFileInUse(path));
        lock.release();
        QVERIFY(!lock.isHeld());
        QVERIFY(!isFileInUse(path));
        QVERIFY(lock.acquire(path));
        QVERIFY(isFileInUse(path));
    }
    // The destructor releases.
    QVERIFY(!isFileInUse(path));
}

void tst_EditLock::missingFileIsNotInUse()
{
    const QString path = m_dir->filePath("missing.xml");
    QVERIFY(!isFileInUse(path));
    EditLock lock;
    QVERIFY(!lock.acquire(path));
    QVERIFY(!lock.isHeld());
}

void tst_EditLock::replacedFileLosesOldLock()
{
    // Why the lock must be taken again after a save: the atomic replace gives the path a new
    // file, and the old lock stays on the old one.
    const QString path = writeFile("a.xml", "old");
    EditLock lock(path);
    QVERIFY(isFileInUse(path));
    QCOMPARE(writeFile("a.xml", "new"), path);
    QVERIFY(!isFileInUse(path));
}

void tst_EditLock::pauseRetakesLockOnNewFile()
{
    const QString path = writeFile("a.xml", "old");
    EditLock lock(path);
    {
        EditLockPause pause(&lock);
        QVERIFY(!lock.isHeld());
        QVERIFY(!isFileInUse(path));
        QCOMPARE(writeFile("a.xml", "new"), path);
        pause.commit(path);
    }
    QVERIFY(lock.isHeld());
    QVERIFY(isFileInUse(path));

    // Save under another name: the lock moves to the new file.
    const QString other = writeFile("b.xml", "b");
    {
        EditLockPause pause(&lock);
        pause.commit(other);
    }
    QCOMPARE(lock.path(), other);
    QVERIFY(isFileInUse(other));
    QVERIFY(!isFileInUse(path));
}

void tst_EditLock::pauseWithoutCommitRestoresPreviousLock()
{
    const QString path = writeFile("a.xml", "old");
    EditLock lock(path);
    {
        EditLockPause pause(&lock);
        QVERIFY(!isFileInUse(path));
    } // the write failed: no commit
    QVERIFY(lock.isHeld());
    QCOMPARE(lock.path(), path);
    QVERIFY(isFileInUse(path));
}

void tst_EditLock::pauseOfUnheldLockTakesNothing()
{
    const QString path = writeFile("a.xml", "old");
    EditLock lock; // reference mode: no lock
    {
        EditLockPause pause(&lock);
    }
    QVERIFY(!lock.isHeld());
    QVERIFY(!isFileInUse(path));
    EditLockPause nothing(nullptr); // no lock given: nothing to do
}

QTEST_GUILESS_MAIN(tst_EditLock)
#include "tst_editlock.moc"

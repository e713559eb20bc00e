#include "platform/editlock.h"

#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

// Windows: share modes. The edit-mode handle lets others read but not write; the in-use test asks
// for the file with no sharing at all.
qintptr openShared(const QString &path)
{
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? -1 : qintptr(h);
}

void closeHandle(qintptr handle)
{
    CloseHandle(HANDLE(handle));
}

bool inUse(const QString &path)
{
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

#else

int openForReading(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int lockOnce(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

qintptr openShared(const QString &path)
{
    const int fd = openForReading(path);
    if (fd < 0)
        return -1;
    // Another instance holds the file exclusively only for the moment of its in-use test, so a
    // short wait is enough; a lock held for longer is not waited for.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (lockOnce(fd, LOCK_SH | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK)
            break;
        QThread::msleep(10);
    }
    ::close(fd);
    return -1;
}

void closeHandle(qintptr handle)
{
    ::close(int(handle)); // closing the last descriptor of the description drops its lock
}

bool inUse(const QString &path)
{
    const int fd = openForReading(path);
    if (fd < 0)
        return false;
    const bool busy = lockOnce(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

#endif

} // namespace

EditLock::EditLock(const QString &path)
{
    acquire(path);
}

EditLock::~EditLock()
{
    release();
}

bool EditLock::acquire(const QString &path)
{
    release();
    m_path = path;
    m_handle = openShared(path);
    return m_handle >= 0;
}

void EditLock::release()
{
    if (m_handle >= 0) {
        closeHandle(m_handle);
        m_handle = -1;
    }
}

bool isFileInUse(const QString &path)
{
    return inUse(path);
}

EditLockPause::EditLockPause(EditLock *lock) : m_lock(lock)
{
    if (!m_lock)
        return;
    m_wasHeld = m_lock->isHeld();
    m_previousPath = m_lock->path();
    m_lock->release();
}

EditLockPause::~EditLockPause()
{
    if (!m_lock)
        return;
    if (!m_committedPath.isEmpty())
        m_lock->acquire(m_committedPath);
    else if (m_wasHeld)
        m_lock->acquire(m_previousPath);
}

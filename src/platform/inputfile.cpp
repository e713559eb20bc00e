#include "platform/inputfile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace InputFile {

namespace {

bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool open(QFile &file, const QString &path, Kind kind, QString *reason)
{
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading waits for a writer unless it is opened without blocking; the
    // kind of file is then asked of the open descriptor, so nothing can swap it in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(reason, qt_error_string(errno));
    struct stat status = {};
    const bool statted = ::fstat(fd, &status) == 0;
    const int statError = errno;
    if (!statted || !S_ISREG(status.st_mode) || status.st_size > maxBytes(kind)) {
        ::close(fd);
        if (!statted)
            return refuse(reason, qt_error_string(statError));
        return refuse(reason, S_ISREG(status.st_mode) ? kTooLarge : kNotRegularFile);
    }
    // A regular file never blocks; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(reason, file.errorString());
    }
    return true;
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return refuse(reason, kNotRegularFile);
    if (info.size() > maxBytes(kind))
        return refuse(reason, kTooLarge);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(reason, file.errorString());
    return true;
#endif
}

std::optional<QByteArray> read(const QString &path, Kind kind, QString *reason)
{
    QFile file;
    if (!open(file, path, kind, reason))
        return std::nullopt;
    const qint64 cap = maxBytes(kind);
    QByteArray bytes;
    // Block by block up to the cap: the size seen at the start is no promise.
    constexpr qint64 kBlock = qint64(1) << 16;
    bytes.reserve(qsizetype(file.size() + kBlock));
    for (;;) {
        const qsizetype before = bytes.size();
        bytes.resize(before + kBlock);
        const qint64 got = file.read(bytes.data() + before, kBlock);
        if (got < 0) {
            refuse(reason, file.errorString());
            return std::nullopt;
        }
        bytes.resize(before + qsizetype(got));
        if (bytes.size() > cap) {
            refuse(reason, kTooLarge);
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
    }
}

} // namespace InputFile

#pragma once

// Memory figures of the running process for the benchmarks (Linux /proc).

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace BenchMemory {

// A line of /proc/self/status in bytes ("VmHWM:   1234 kB"), e.g. "VmRSS:" or the peak "VmHWM:".
inline long statusBytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong() * 1024;
    }
    return 0;
}

// The resident memory after the allocator gave back what it could.
inline long residentBytes()
{
    malloc_trim(0);
    return statusBytes("VmRSS:");
}

} // namespace BenchMemory

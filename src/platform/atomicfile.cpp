#include "atomicfile.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *errorString)
{
    QSaveFile file(path);
    // A write that stops part-way (disk full, size limit) can still let commit() succeed, so the
    // flush and the error state are checked before the old file is replaced.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes.data(), bytes.size()) == bytes.size()
                         && file.flush() && file.error() == QFileDevice::NoError;
    if (written && file.commit())
        return true;
    if (errorString)
        *errorString = file.errorString();
    file.cancelWriting();
    return false;
}

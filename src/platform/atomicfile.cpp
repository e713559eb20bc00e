#include "atomicfile.h"

#include "platform/inputfile.h"

#include <QFileInfo>

// QSaveFile itself writes through a symbolic link to the link's target; what the path leads to
// is checked here, so that nothing but a regular file is ever replaced.
AtomicFileWriter::AtomicFileWriter(const QString &path) : m_file(path)
{
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        m_refusal = InputFile::kNotRegularFile;
        m_failed = true;
        return;
    }
    m_failed = !m_file.open(QIODevice::WriteOnly);
}

void AtomicFileWriter::write(QByteArrayView bytes)
{
    if (!m_failed && !bytes.isEmpty())
        m_failed = m_file.write(bytes.data(), bytes.size()) != bytes.size();
}

bool AtomicFileWriter::commit(QString *errorString)
{
    // A write that stops part-way (disk full, size limit) can still let commit() succeed, so the
    // flush and the error state are checked before the old file is replaced.
    const bool written = !m_failed && m_file.flush() && m_file.error() == QFileDevice::NoError;
    if (written && m_file.commit())
        return true;
    if (errorString)
        *errorString = m_refusal.isEmpty() ? m_file.errorString() : m_refusal;
    m_file.cancelWriting();
    m_failed = true;
    return false;
}

bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *errorString)
{
    AtomicFileWriter file(path);
    file.write(bytes);
    return file.commit(errorString);
}

#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// Replaces the file at `path` with `bytes` in one step: the bytes go to a temporary file beside it,
// which takes the old file's place only when everything was written. A failed write leaves the old
// file whole. `errorString` receives the reason on failure.
//
// Only a regular file is ever replaced: a path that is a folder, a device or a FIFO (itself or
// through a symbolic link) is refused. A symbolic link is written through: its target is
// replaced and the link stays.
bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *errorString = nullptr);

// The same replacement for a file written in parts: the parts go to a temporary file beside
// `path`, which takes the old file's place at commit() only when every part was written. Without
// a commit (a save cancelled, a failure) the temporary file is removed and the old file stays.
// One thread at a time may use it.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Appends `bytes`; after a failed write the later parts are not written and commit() fails.
    void write(QByteArrayView bytes);
    // Replaces the file; false when anything failed, with the reason in `errorString`.
    bool commit(QString *errorString = nullptr);

private:
    QSaveFile m_file;
    bool m_failed = false;
    QString m_refusal; // why the path is not written at all

};

#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces the file at `path` with `bytes` in one step: the bytes go to a temporary file beside it,
// which takes the old file's place only when everything was written. A failed write leaves the old
// file whole. `errorString` receives the reason on failure.
bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *errorString = nullptr);

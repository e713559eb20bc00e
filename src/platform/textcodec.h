#pragma once

#include <QByteArray>
#include <QString>

// Conversion between Unicode text and the bytes of files: CP932 (Windows' Shift_JIS, with the
// NEC and IBM extensions) and UTF-8. The system codec is never used.
namespace TextCodec {

enum class Encoding { ShiftJis, Utf8 };

// Decodes CP932 bytes. Bytes that form no character become U+FFFD.
QString fromCp932(QByteArrayView bytes);
// Encodes to CP932. Characters CP932 cannot hold become '?'; `lossy` (when given) tells whether
// that happened.
QByteArray toCp932(QStringView text, bool *lossy = nullptr);
// True when every character of `text` has a CP932 form.
bool fitsCp932(QStringView text);

QString fromUtf8(QByteArrayView bytes);
QByteArray toUtf8(QStringView text);

QString decode(QByteArrayView bytes, Encoding encoding);
QByteArray encode(QStringView text, Encoding encoding, bool *lossy = nullptr);

} // namespace TextCodec

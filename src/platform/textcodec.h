#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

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

// Decodes a long text piece by piece straight into one string, so that a large file's bytes need
// not be converted, or rewritten, in one go. A character split between two pieces is kept whole.
class Decoder
{
public:
    explicit Decoder(Encoding encoding);
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // The most characters `byteCount` more bytes can give.
    qsizetype maxCharacters(qsizetype byteCount) const;
    // Appends the characters of `bytes` to `out`.
    void append(QString &out, QByteArrayView bytes);

private:
    struct Private;
    Private *d;
};

} // namespace TextCodec

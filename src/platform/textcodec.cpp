#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

namespace {
// ICU's name for Microsoft's code page 932.
constexpr const char *kCp932 = "windows-31j";
} // namespace

QString fromCp932(QByteArrayView bytes)
{
    QStringDecoder decoder(kCp932);
    return decoder.decode(bytes);
}

QByteArray toCp932(QStringView text, bool *lossy)
{
    QStringEncoder encoder(kCp932);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        if (lossy)
            *lossy = false;
        return bytes;
    }
    // Rare path: encode piece by piece so that each character without a CP932 form becomes '?'
    // (the converter's own substitute would be a double-byte character).
    if (lossy)
        *lossy = true;
    bytes.clear();
    bytes.reserve(text.size() * 2);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one(kCp932);
        const QByteArray piece = one.encode(text.mid(i, len));
        bytes += one.hasError() ? QByteArray("?") : piece;
        i += len;
    }
    return bytes;
}

bool fitsCp932(QStringView text)
{
    bool lossy = false;
    toCp932(text, &lossy);
    return !lossy;
}

QString fromUtf8(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray toUtf8(QStringView text)
{
    return text.toUtf8();
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? fromUtf8(bytes) : fromCp932(bytes);
}

QByteArray encode(QStringView text, Encoding encoding, bool *lossy)
{
    if (encoding == Encoding::Utf8) {
        if (lossy)
            *lossy = false;
        return toUtf8(text);
    }
    return toCp932(text, lossy);
}

struct Decoder::Private
{
    QStringDecoder decoder;
};

Decoder::Decoder(Encoding encoding)
    // A UTF-8 byte-order mark is kept as a character: the text is given exactly as it stands.
    : d(new Private{encoding == Encoding::Utf8
                        ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
                        : QStringDecoder(kCp932)})
{
}

Decoder::~Decoder()
{
    delete d;
}

qsizetype Decoder::maxCharacters(qsizetype byteCount) const
{
    return d->decoder.requiredSpace(byteCount);
}

void Decoder::append(QString &out, QByteArrayView bytes)
{
    const qsizetype oldSize = out.size();
    out.resize(oldSize + maxCharacters(bytes.size()));
    const QChar *end = d->decoder.appendToBuffer(out.data() + oldSize, bytes);
    out.resize(end - out.constData());
}

} // namespace TextCodec

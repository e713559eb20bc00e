#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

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

namespace {

using SingleBytes = std::array<char16_t, 0x80>;

// What each byte below 0x80 becomes on its own, or 0 when the converter is asked instead. Code
// page 932 swaps a few control codes, so the table is taken from the converter.
SingleBytes singleBytesOf(Encoding encoding)
{
    SingleBytes single{};
    for (int byte = 1; byte < 0x80; ++byte) {
        QStringDecoder one = encoding == Encoding::Utf8 ? QStringDecoder(QStringConverter::Utf8)
                                                        : QStringDecoder(kCp932);
        const char c = char(byte);
        const QString text = one.decode(QByteArrayView(&c, 1));
        if (text.size() == 1)
            single[size_t(byte)] = text[0].unicode();
    }
    return single;
}

const SingleBytes &singleBytes(Encoding encoding)
{
    static const SingleBytes cp932 = singleBytesOf(Encoding::ShiftJis);
    static const SingleBytes utf8 = singleBytesOf(Encoding::Utf8);
    return encoding == Encoding::Utf8 ? utf8 : cp932;
}

// The byte each character below U+0080 becomes on its own in code page 932, or 0 when the
// converter is asked instead: the decoding table read the other way.
using SingleChars = std::array<char, 0x80>;

const SingleChars &cp932SingleChars()
{
    static const SingleChars table = [] {
        SingleChars single{};
        const SingleBytes &decoded = singleBytes(Encoding::ShiftJis);
        for (size_t byte = 1; byte < decoded.size(); ++byte) {
            if (decoded[byte] != 0 && decoded[byte] < 0x80)
                single[decoded[byte]] = char(byte);
        }
        return single;
    }();
    return table;
}

// The whole text through `encoder`, with runs of single-byte characters written directly. A run
// the converter gets never ends on a high surrogate, so it holds nothing back between runs.
QByteArray encodeWithSingleChars(QStringEncoder &encoder, QStringView text)
{
    const SingleChars &single = cp932SingleChars();
    const auto isSingle = [&single](char16_t c) { return c < 0x80 && single[c] != 0; };
    QByteArray bytes(encoder.requiredSpace(text.size()), Qt::Uninitialized);
    char *to = bytes.data();
    const char16_t *from = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && isSingle(from[i]))
            *to++ = single[from[i++]];
        qsizetype end = i;
        while (end < size && !isSingle(from[end]))
            ++end;
        if (end > i && end < size && QChar::isHighSurrogate(from[end - 1]))
            ++end;
        if (end > i)
            to = encoder.appendToBuffer(to, text.sliced(i, end - i));
        i = end;
    }
    bytes.truncate(to - bytes.constData());
    return bytes;
}

} // namespace

QByteArray toCp932(QStringView text, bool *lossy)
{
    QStringEncoder encoder(kCp932);
    QByteArray bytes = encodeWithSingleChars(encoder, text);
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
    const SingleBytes &single;
    // False while the converter may hold the first bytes of a character.
    bool clean = true;
};

Decoder::Decoder(Encoding encoding)
    // A UTF-8 byte-order mark is kept as a character: the text is given exactly as it stands.
    : d(new Private{encoding == Encoding::Utf8
                        ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
                        : QStringDecoder(kCp932),
                    singleBytes(encoding)})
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

// Runs of single bytes are widened directly; the converter gets the rest, each run of it ending
// with a byte below 0x40. Such a byte can neither start nor continue a multi-byte character, so
// after it the converter holds nothing back and the next run starts where it would in one piece.
void Decoder::append(QString &out, QByteArrayView bytes)
{
    const qsizetype oldSize = out.size();
    out.resize(oldSize + maxCharacters(bytes.size()));
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + oldSize;
    const uchar *from = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    const SingleBytes &single = d->single;
    qsizetype i = 0;
    while (i < size) {
        while (d->clean && i < size && from[i] < 0x80 && single[from[i]] != 0)
            *to++ = single[from[i++]];
        if (i == size)
            break;
        qsizetype end = i;
        while (end < size && from[end] >= 0x40)
            ++end;
        d->clean = end < size;
        end = std::min(size, end + 1);
        to = reinterpret_cast<char16_t *>(
            d->decoder.appendToBuffer(reinterpret_cast<QChar *>(to), bytes.sliced(i, end - i)));
        i = end;
    }
    out.resize(to - reinterpret_cast<const char16_t *>(out.constData()));
}

} // namespace TextCodec

#include "file/readertext.h"

#include <cstring>

namespace ScheduleReading {

// Rewrites the bytes up to the first zero byte so that every tag stands on its own line and ends
// in " >": "<" becomes CR LF "<", ">" becomes " >" CR LF, and the escape forms `"<"` and `">"`
// become the plain characters of content. The bytes of double-byte characters never take the
// values of '"', '<' or '>', so the byte-wise scan is safe for Shift_JIS and UTF-8 alike.
void tokeniseInto(QByteArrayView raw, QByteArray &out)
{
    const char *in = raw.data();
    const void *zero = raw.isEmpty() ? nullptr : std::memchr(in, 0, size_t(raw.size()));
    const qsizetype end = zero ? static_cast<const char *>(zero) - in : raw.size();

    qsizetype opens = 0;
    qsizetype closes = 0;
    for (qsizetype i = 0; i < end; ++i) {
        opens += in[i] == '<';
        closes += in[i] == '>';
    }
    out.resize(end + 2 * opens + 3 * closes);
    char *o = out.data();
    for (qsizetype i = 0; i < end; ++i) {
        const char c = in[i];
        switch (c) {
        case '"':
            if (i + 2 < end && (in[i + 1] == '<' || in[i + 1] == '>') && in[i + 2] == '"') {
                *o++ = in[i + 1];
                i += 2;
            } else {
                *o++ = c;
            }
            break;
        case '<':
            *o++ = '\r';
            *o++ = '\n';
            *o++ = '<';
            break;
        case '>':
            *o++ = ' ';
            *o++ = '>';
            *o++ = '\r';
            *o++ = '\n';
            break;
        case '\t':
        case '\r':
        case '\n':
            *o++ = c;
            break;
        default:
            // Control bytes are never text of a record (the writer never writes one); no byte
            // of a double-byte character takes these values.
            if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
                *o++ = c;
        }
    }
    out.truncate(o - out.constData());
}

QByteArray tokenise(QByteArrayView raw)
{
    QByteArray out;
    tokeniseInto(raw, out);
    return out;
}

namespace {

// The encoding named by the first line of token text that mentions "encoding".
TextCodec::Encoding encodingOfTokens(QByteArrayView tokens)
{
    const qsizetype at = tokens.indexOf(QByteArrayView("encoding"));
    if (at < 0)
        return TextCodec::Encoding::ShiftJis;
    qsizetype start = at;
    while (start > 0 && tokens[start - 1] != '\r' && tokens[start - 1] != '\n')
        --start;
    qsizetype end = at;
    while (end < tokens.size() && tokens[end] != '\r' && tokens[end] != '\n')
        ++end;
    const QByteArrayView line = tokens.sliced(start, end - start);
    if (line.indexOf(QByteArrayView("Shift_JIS")) >= 0)
        return TextCodec::Encoding::ShiftJis;
    if (line.indexOf(QByteArrayView("UTF-8")) >= 0)
        return TextCodec::Encoding::Utf8;
    return TextCodec::Encoding::ShiftJis;
}

// Bytes after the first zero byte are not part of the text.
QByteArrayView untilZero(QByteArrayView raw)
{
    const void *zero = raw.isEmpty() ? nullptr : std::memchr(raw.data(), 0, size_t(raw.size()));
    return zero ? raw.first(static_cast<const char *>(zero) - raw.data()) : raw;
}

} // namespace

TextCodec::Encoding declaredEncoding(QByteArrayView raw)
{
    raw = untilZero(raw);
    const qsizetype at = raw.indexOf(QByteArrayView("encoding"));
    if (at < 0)
        return TextCodec::Encoding::ShiftJis;
    // A line of the file is also a line of the token text, so the file line that holds the word,
    // tokenised, gives the token line the whole text would give.
    qsizetype start = at;
    while (start > 0 && raw[start - 1] != '\r' && raw[start - 1] != '\n')
        --start;
    qsizetype end = at;
    while (end < raw.size() && raw[end] != '\r' && raw[end] != '\n')
        ++end;
    return encodingOfTokens(tokenise(raw.sliced(start, end - start)));
}

// True when the line holds "<" + name + " " (with "</" when `closing`).
bool hasTag(QStringView line, QStringView name, bool closing)
{
    for (qsizetype p = nextOpen(line, 0); p >= 0; p = nextOpen(line, p + 1)) {
        qsizetype q = p + 1;
        if (closing) {
            if (q >= line.size() || line[q] != u'/')
                continue;
            ++q;
        }
        if (line.size() - q > name.size() && line[q + name.size()] == u' '
            && line.sliced(q, name.size()) == name)
            return true;
    }
    return false;
}

// True when the line holds "</" + name, whatever follows.
bool hasClosingPrefix(QStringView line, QStringView name)
{
    for (qsizetype p = line.indexOf(u"</"); p >= 0; p = line.indexOf(u"</", p + 1)) {
        if (line.sliced(p + 2).startsWith(name))
            return true;
    }
    return false;
}

} // namespace ScheduleReading

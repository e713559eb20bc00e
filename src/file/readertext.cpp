#include "file/readertext.h"

#include <cstring>

namespace ScheduleReading {

// Rewrites the bytes up to the first zero byte so that every tag stands on its own line and ends
// in " >": "<" becomes CR LF "<", ">" becomes " >" CR LF, and the escape forms `"<"` and `">"`
// become the plain characters of content. The bytes of double-byte characters never take the
// values of '"', '<' or '>', so the byte-wise scan is safe for Shift_JIS and UTF-8 alike.
QByteArray tokenise(QByteArrayView raw)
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
    QByteArray out(end + 2 * opens + 3 * closes, Qt::Uninitialized);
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
        default:
            *o++ = c;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

// The first line that mentions "encoding" decides: "Shift_JIS" first, then "UTF-8"; anything
// else is read as Shift_JIS.
TextCodec::Encoding declaredEncoding(QByteArrayView tokens)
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



constexpr QStringView kItemTag = u"item";

ValueLines prepareText(QByteArrayView raw)
{
    ValueLines result;
    QByteArray tokens = tokenise(raw);
    const TextCodec::Encoding encoding = declaredEncoding(tokens);
    result.text = TextCodec::decode(tokens, encoding);
    // The UTF-8 decoder drops a leading byte-order mark; keep it as a character so that a file
    // starting with one fails the root check like any other content before the declaration.
    if (encoding == TextCodec::Encoding::Utf8 && tokens.startsWith("\xEF\xBB\xBF"))
        result.text.prepend(QChar(0xFEFF));
    tokens = QByteArray();

    const char16_t *data = reinterpret_cast<const char16_t *>(result.text.constData());
    const qsizetype size = result.text.size();
    result.lines = LineTable(result.text);
    // The writer's lines average well over eight characters.
    result.lines.reserve(size_t(size / 8 + 16));
    // Empty lines are dropped anyway, so any run of CR and LF separates two lines.
    qsizetype i = 0;
    while (i < size) {
        while (i < size && (data[i] == u'\r' || data[i] == u'\n'))
            ++i;
        const qsizetype start = i;
        bool filled = false;
        bool tag = false;
        while (i < size && data[i] != u'\r' && data[i] != u'\n') {
            filled = filled || data[i] != u' ';
            tag = tag || data[i] == u'<';
            ++i;
        }
        if (!filled)
            continue;
        const QStringView line(data + start, i - start);
        result.lines.add(start, i - start);
        if (tag && hasTag(line, kItemTag, false))
            ++result.itemCount;
    }
    return result;
}

} // namespace ScheduleReading

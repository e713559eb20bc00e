#include "file/readertext.h"

#include <cstring>
#include <thread>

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

// The file's text rewritten by tokenise() and decoded, built piece by piece: the rewritten bytes of
// a large file are never held whole. Pieces end after a line feed, which no double-byte character
// and no escape form contains, so every piece tokenises and decodes on its own.
constexpr qsizetype kPiece = qsizetype(1) << 20;

// The most characters the rewritten, decoded `raw` can take: no character takes less than one
// byte.
qsizetype tokenBytesOf(QByteArrayView raw)
{
    qsizetype tokenBytes = raw.size();
    for (const char c : raw)
        tokenBytes += c == '<' ? 2 : c == '>' ? 3 : 0;
    return tokenBytes;
}

// `room` more characters are reserved behind the text, for what is appended to it later.
QString tokenisedText(QByteArrayView raw, TextCodec::Encoding encoding, qsizetype room = 0)
{
    const qsizetype tokenBytes = tokenBytesOf(raw);
    TextCodec::Decoder decoder(encoding);
    QString text;
    // The slack covers the decoder's room for one piece.
    text.reserve(tokenBytes + room + decoder.maxCharacters(std::min(tokenBytes, 8 * kPiece)));
    qsizetype start = 0;
    while (start < raw.size()) {
        qsizetype end = std::min(raw.size(), start + kPiece);
        if (end < raw.size()) {
            const qsizetype lineFeed = raw.indexOf('\n', end - 1);
            end = lineFeed < 0 ? raw.size() : lineFeed + 1;
        }
        decoder.append(text, tokenise(raw.sliced(start, end - start)));
        start = end;
    }
    return text;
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

constexpr QStringView kItemTag = u"item";

namespace {

// Adds the value lines of `text` to `lines` and counts those holding "<item ".
void collectValueLines(const QString &text, LineTable &lines, int &itemCount)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    // The writer's lines average well over eight characters.
    lines.reserve(size_t(size / 8 + 16));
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
        lines.add(start, i - start);
        if (tag && hasTag(line, kItemTag, false))
            ++itemCount;
    }
}

// From this size on the second half of a file is prepared on a second thread.
constexpr qsizetype kSplitBytes = 16 * kPiece;

// Where a file is cut in two for two threads: after the line feed nearest past the middle (no
// double-byte character and no escape form holds a line feed, and a line ends there in both
// halves), or the end when there is none.
qsizetype splitPoint(QByteArrayView raw)
{
    if (raw.size() < kSplitBytes || std::thread::hardware_concurrency() < 2)
        return raw.size();
    const qsizetype lineFeed = raw.indexOf('\n', raw.size() / 2);
    return lineFeed < 0 ? raw.size() : lineFeed + 1;
}

} // namespace

ValueLines prepareText(QByteArrayView raw)
{
    ValueLines result;
    raw = untilZero(raw);
    const TextCodec::Encoding encoding = declaredEncoding(raw);
    const qsizetype split = splitPoint(raw);
    const QByteArrayView first = raw.first(split);
    const QByteArrayView second = raw.sliced(split);

    // The second half is tokenised, decoded and split into lines beside the first; each half
    // gives exactly the characters and lines it gives within the whole.
    QString secondText;
    LineTable secondLines;
    int secondItems = 0;
    std::thread worker;
    if (!second.isEmpty())
        worker = std::thread([&] {
            secondText = tokenisedText(second, encoding);
            collectValueLines(secondText, secondLines, secondItems);
        });
    result.text = tokenisedText(first, encoding, second.isEmpty() ? 0 : tokenBytesOf(second));
    collectValueLines(result.text, result.lines, result.itemCount);
    if (worker.joinable()) {
        worker.join();
        const qsizetype shift = result.text.size();
        result.text.append(secondText);
        secondText = QString();
        result.lines.append(secondLines, shift);
        result.itemCount += secondItems;
    }
    result.lines.rebase(result.text);
    return result;
}

} // namespace ScheduleReading

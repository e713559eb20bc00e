#pragma once

#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <vector>

// Text preparation of the schedule reader: the file's bytes are rewritten so that every tag
// stands on a line of its own, decoded, and split into the value lines the walk runs over; and
// the small searches for tags on one line.
namespace ScheduleReading {

// Rewrites the bytes up to the first zero byte so that every tag stands on its own line and ends
// in " >": "<" becomes CR LF "<", ">" becomes " >" CR LF, and the escape forms `"<"` and `">"`
// become the plain characters of content. The bytes of double-byte characters never take the
// values of '"', '<' or '>', so the byte-wise scan is safe for Shift_JIS and UTF-8 alike.
QByteArray tokenise(QByteArrayView raw);

// The encoding of a file: the first line of its token text that mentions "encoding" decides,
// "Shift_JIS" first, then "UTF-8"; anything else is read as Shift_JIS.
TextCodec::Encoding declaredEncoding(QByteArrayView raw);

// Lines of a text, kept as compact spans of it (a large file has millions of lines).
class LineTable
{
public:
    LineTable() = default;
    explicit LineTable(const QString &text)
        : m_base(reinterpret_cast<const char16_t *>(text.constData()))
    {
    }

    void reserve(size_t count) { m_spans.reserve(count); }
    // Points the spans into `text` (after the text they were taken from moved or grew).
    void rebase(const QString &text) { m_base = reinterpret_cast<const char16_t *>(text.constData()); }
    // Appends the lines of `other`, whose spans start `shift` characters further into the text.
    void append(const LineTable &other, qsizetype shift)
    {
        m_spans.reserve(m_spans.size() + other.m_spans.size());
        for (const Span span : other.m_spans)
            m_spans.push_back({uint32_t(span.start + shift), span.length});
    }
    void add(qsizetype start, qsizetype length) { m_spans.push_back({uint32_t(start), uint32_t(length)}); }
    size_t size() const { return m_spans.size(); }
    QStringView operator[](qsizetype index) const
    {
        const Span span = m_spans[size_t(index)];
        return QStringView(m_base + span.start, span.length);
    }

private:
    struct Span
    {
        uint32_t start;
        uint32_t length;
    };
    const char16_t *m_base = nullptr;
    std::vector<Span> m_spans;
};

// Files above this size are not read: their text could not be addressed by the line table.
constexpr qsizetype kMaxFileBytes = 1000 * 1000 * 1000;

// The decoded text and its value lines: the lines that still hold something once half-width
// blanks are removed (the line itself keeps its blanks). The lines point into `text`.
struct ValueLines
{
    QString text;
    LineTable lines;
    int itemCount = 0; // value lines holding "<item "
};

// Tokenises, decodes with the declared encoding and collects the value lines of a whole file.
ValueLines prepareText(QByteArrayView raw);

// Longest element name plus room for a number; a longer run after "<" names nothing.
constexpr qsizetype kMaxTagName = 24;

// Position of the next "<" from `from`, or -1. Lines are short, so a plain loop beats a library
// search here.
inline qsizetype nextOpen(QStringView line, qsizetype from)
{
    const char16_t *data = line.utf16();
    for (qsizetype i = from; i < line.size(); ++i) {
        if (data[i] == u'<')
            return i;
    }
    return -1;
}

// The name that follows "<" at `from`: the characters up to the next half-width blank. Empty when
// no blank follows within the longest possible name.
inline QStringView tagNameAt(QStringView line, qsizetype from)
{
    const qsizetype limit = std::min(line.size(), from + kMaxTagName + 1);
    for (qsizetype i = from; i < limit; ++i) {
        if (line[i] == u' ')
            return line.sliced(from, i - from);
    }
    return {};
}

// True when the line holds "<" + name + " " (with "</" when `closing`).
bool hasTag(QStringView line, QStringView name, bool closing);

// True when the line holds "</" + name, whatever follows.
bool hasClosingPrefix(QStringView line, QStringView name);

} // namespace ScheduleReading

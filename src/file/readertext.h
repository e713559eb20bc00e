#pragma once

#include "platform/inputfile.h"
#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstdint>

// Text preparation of the schedule reader: the file's bytes are rewritten so that every tag
// stands on a line of its own, decoded, and split into the value lines the walk runs over; and
// the small searches for tags on one line.
namespace ScheduleReading {

// Rewrites the bytes up to the first zero byte so that every tag stands on its own line and ends
// in " >": "<" becomes CR LF "<", ">" becomes " >" CR LF, and the escape forms `"<"` and `">"`
// become the plain characters of content; control bytes other than tab, CR and LF are dropped
// (PlainText::isControl). The bytes of double-byte characters never take the
// values of '"', '<' or '>', so the byte-wise scan is safe for Shift_JIS and UTF-8 alike.
QByteArray tokenise(QByteArrayView raw);
// The same into `out`, whose room is kept for the next call.
void tokeniseInto(QByteArrayView raw, QByteArray &out);

// The encoding of a file: the first line of its token text that mentions "encoding" decides,
// "Shift_JIS" first, then "UTF-8"; anything else is read as Shift_JIS.
TextCodec::Encoding declaredEncoding(QByteArrayView raw);

// Files above this size are not read.
constexpr qsizetype kMaxFileBytes = InputFile::maxBytes(InputFile::Kind::Schedule);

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

/*
 * Implements the schedule file's tag-character escape. EscapeText returns the input itself when it
 * holds no tag character and no control character; otherwise it builds the copy through
 * AppendEscaped, which copies each run between special characters in one piece. UnescapeText walks
 * the text once and folds each quoted tag character back into a single character.
 */
#include "file/xmltext.h"

#include "model/plaintext.h"

void AppendEscaped(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool control = PlainText::isControl(c.unicode());
        if (c != u'<' && c != u'>' && !control)
            continue;
        out += text.mid(start, i - start);
        // A control character is never written: it would stop or mislead the reader.
        if (!control) {
            out += u'"';
            out += c;
            out += u'"';
        }
        start = i + 1;
    }
    out += text.mid(start);
}

QString EscapeText(const QString &text)
{
    if (!text.contains(u'<') && !text.contains(u'>') && !PlainText::hasControls(text))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    AppendEscaped(result, text);
    return result;
}

QString UnescapeText(QStringView text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        // Only the full three-character group is folded. A quote followed by anything else is kept
        // as it is, so `"a"` stays three characters.
        if (c == u'"' && i + 2 < size && (text[i + 1] == u'<' || text[i + 1] == u'>')
            && text[i + 2] == u'"') {
            result += text[i + 1];
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

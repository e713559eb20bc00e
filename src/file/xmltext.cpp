#include "file/xmltext.h"

void AppendEscaped(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'<' && c != u'>')
            continue;
        out += text.mid(start, i - start);
        out += u'"';
        out += c;
        out += u'"';
        start = i + 1;
    }
    out += text.mid(start);
}

QString EscapeText(const QString &text)
{
    if (!text.contains(u'<') && !text.contains(u'>'))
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

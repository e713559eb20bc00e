#include "file/xmltext.h"

QString EscapeText(const QString &text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'<' || c == u'>') {
            result += u'"';
            result += c;
            result += u'"';
        } else {
            result += c;
        }
    }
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

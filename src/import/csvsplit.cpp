#include "csvsplit.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

CsvRecordStream::CsvRecordStream(QStringView text) : m_text(text) {}

bool CsvRecordStream::next(CsvRecord &record)
{
    if (atEnd())
        return false;
    record.lineNumber = m_lines + 1;
    QStringList &fields = record.fields;
    fields.clear();
    skipBlanks();
    while (!atEnd() && !isLineEnd(m_text[m_at])) {
        fields.append(m_text[m_at] == u'"' ? quoted() : plain());
        skipBlanks();
        if (!atEnd() && m_text[m_at] == u',') {
            ++m_at;
            // A comma at the end of the record still opens a (trailing, empty) field.
            skipBlanks();
            if (atEnd() || isLineEnd(m_text[m_at]))
                fields.append(QString());
        }
    }
    endLine();
    while (!fields.isEmpty() && fields.back().isEmpty())
        fields.removeLast();
    return true;
}

// Blanks and tabs up to the next field, never past the end of the line.
void CsvRecordStream::skipBlanks()
{
    while (!atEnd() && isBlank(m_text[m_at]) && !isLineEnd(m_text[m_at]))
        ++m_at;
}

void CsvRecordStream::endLine()
{
    if (atEnd())
        return;
    if (m_text[m_at] == u'\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == u'\n')
        ++m_at;
    ++m_at;
    ++m_lines;
}

QString CsvRecordStream::plain()
{
    const qsizetype start = m_at;
    while (!atEnd() && !isBlank(m_text[m_at]) && m_text[m_at] != u',')
        ++m_at;
    return m_text.mid(start, m_at - start).toString();
}

// A field in quotes, which may run over line breaks; an unclosed quote takes the rest.
QString CsvRecordStream::quoted()
{
    QString field;
    ++m_at;
    while (!atEnd()) {
        const QChar c = m_text[m_at];
        if (c == u'"') {
            if (m_at + 1 < m_text.size() && m_text[m_at + 1] == u'"') {
                field.append(u'"');
                m_at += 2;
                continue;
            }
            ++m_at;
            return field;
        }
        if (isLineEnd(c)) {
            endLine();
            field.append(kLineBreak);
            continue;
        }
        field.append(c);
        ++m_at;
    }
    return field;
}

QList<CsvRecord> SplitCsvRecords(QStringView text)
{
    QList<CsvRecord> records;
    CsvRecordStream stream(text);
    CsvRecord record;
    while (stream.next(record))
        records.append(record);
    return records;
}

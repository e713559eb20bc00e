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

// Reads the fields of one record from `text` at `at`, leaving `at` after the record's line end.
// `lines` counts the line ends passed, so the next record knows its line number.
class RecordReader
{
public:
    RecordReader(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    int linesRead() const { return m_lines; }

    QStringList next()
    {
        QStringList fields;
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
        return fields;
    }

private:
    // Blanks and tabs up to the next field, never past the end of the line.
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_at]) && !isLineEnd(m_text[m_at]))
            ++m_at;
    }

    void endLine()
    {
        if (atEnd())
            return;
        if (m_text[m_at] == u'\r' && m_at + 1 < m_text.size() && m_text[m_at + 1] == u'\n')
            ++m_at;
        ++m_at;
        ++m_lines;
    }

    QString plain()
    {
        const qsizetype start = m_at;
        while (!atEnd() && !isBlank(m_text[m_at]) && m_text[m_at] != u',')
            ++m_at;
        return m_text.mid(start, m_at - start).toString();
    }

    // A field in quotes, which may run over line breaks; an unclosed quote takes the rest.
    QString quoted()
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

    QStringView m_text;
    qsizetype m_at = 0;
    int m_lines = 0;
};

} // namespace

QList<CsvRecord> SplitCsvRecords(QStringView text)
{
    QList<CsvRecord> records;
    RecordReader reader(text);
    while (!reader.atEnd()) {
        CsvRecord record;
        record.lineNumber = reader.linesRead() + 1;
        record.fields = reader.next();
        records.append(std::move(record));
    }
    return records;
}

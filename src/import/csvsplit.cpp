/*
 * Splits decoded text into CSV records one at a time. next() reads the fields of a line with
 * plain() and quoted(); a quoted field may cross line ends, and endLine() counts each one. When a
 * quote never closes, next() rewinds with resumeAfterLineOf to just past the record's first line.
 * m_exhaustedFrom remembers where that scan to the end began, so later quoted fields are not
 * scanned to the end again.
 */
#include "csvsplit.h"

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    // Every character up to the space counts as blank, tab, CR and LF included, so plain() also
    // stops at a line end.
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
    record.unclosedQuote = false;
    QStringList &fields = record.fields;
    fields.clear();
    // The start and the line count are kept, so an unclosed quote can rewind to the record's first
    // line.
    const qsizetype recordStart = m_at;
    const int recordLines = m_lines;
    skipBlanks();
    while (!atEnd() && !isLineEnd(m_text[m_at])) {
        if (m_text[m_at] == u'"') {
            std::optional<QString> field = quoted();
            if (!field) {
                fields.clear();
                record.unclosedQuote = true;
                resumeAfterLineOf(recordStart, recordLines);
                return true;
            }
            fields.append(std::move(*field));
        } else {
            fields.append(plain());
        }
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
    // Trailing empty fields are dropped, so a line of only commas, such as ",,", gives a record
    // with no fields.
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
    // CR LF counts as one line end, and a lone CR or a lone LF as one too.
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

void CsvRecordStream::resumeAfterLineOf(qsizetype at, int lines)
{
    m_at = at;
    m_lines = lines;
    while (!atEnd() && !isLineEnd(m_text[m_at]))
        ++m_at;
    endLine();
}

// A field in quotes, which may run over line breaks.
std::optional<QString> CsvRecordStream::quoted()
{
    QString field;
    const qsizetype opening = m_at;
    ++m_at;
    if (m_exhaustedFrom >= 0 && opening >= m_exhaustedFrom) {
        // Only the rest of the opening run of quotes can close this field.
        qsizetype run = 0;
        while (m_at + run < m_text.size() && m_text[m_at + run] == u'"')
            ++run;
        // The quotes after the opening one pair off as doubled quotes, so an odd run ends in the
        // closing quote. A run of three gives a field of one quote character, while an even run
        // leaves the field unclosed.
        if (run % 2 == 0)
            return std::nullopt;
        field.fill(u'"', run / 2);
        m_at += run;
        return field;
    }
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
            // A break inside quotes is stored as CR LF whatever form the file used, and endLine
            // keeps the line count right for later records.
            field.append(kLineBreak);
            continue;
        }
        field.append(c);
        ++m_at;
    }
    m_exhaustedFrom = opening;
    return std::nullopt;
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

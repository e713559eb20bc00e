#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// One record of an import file: its fields and the number of the text line it starts on
// (counted from 1, empty lines included).
struct CsvRecord
{
    int lineNumber = 0;
    QStringList fields;
    bool operator==(const CsvRecord &) const = default;
};

// Splits decoded file text into records, one per text line (CR LF or LF), except that a quoted
// field runs on over line breaks until its closing quote; such a break is kept as CR LF in the
// field. Fields: a field may be enclosed in double quotes (a doubled quote inside stands for one,
// commas and blanks inside are kept); outside quotes a comma, a blank or a tab ends a field, and
// blanks around a comma are ignored. Trailing empty fields are dropped; a line that yields no
// field gives a record with none.
QList<CsvRecord> SplitCsvRecords(QStringView text);

// The same records one at a time, so that a large file is merged without holding all its fields.
class CsvRecordStream
{
public:
    explicit CsvRecordStream(QStringView text);

    // The next record into `record` (its field list is reused); false at the end of the text.
    bool next(CsvRecord &record);

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    void skipBlanks();
    void endLine();
    QString plain();
    QString quoted();

    QStringView m_text;
    qsizetype m_at = 0;
    int m_lines = 0; // line ends passed, so the next record knows its line number
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// One record of an import file: its fields and the number of the text line it starts on
// (counted from 1, empty lines included).
struct CsvRecord
{
    int lineNumber = 0;
    QStringList fields;
    // A quote on this line never closes: the record has no fields, and the next record starts on
    // the next line.
    bool unclosedQuote = false;
    bool operator==(const CsvRecord &) const = default;
};

// Splits decoded file text into records, one per text line (CR LF or LF), except that a quoted
// field runs on over line breaks until its closing quote; such a break is kept as CR LF in the
// field. A quote that never closes takes nothing with it: its record is marked `unclosedQuote`
// and the lines after the one it starts on are records of their own. Fields: a field may be enclosed in double quotes (a doubled quote inside stands for one,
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
    // The quoted field at m_at (on its opening quote); nothing when it never closes.
    std::optional<QString> quoted();
    // Moves past the line end after `at` (or to the end of the text): the record that started
    // on it is given up.
    void resumeAfterLineOf(qsizetype at, int lines);

    QStringView m_text;
    qsizetype m_at = 0;
    int m_lines = 0; // line ends passed, so the next record knows its line number
    // Where the earliest quoted field that ran to the end of the text opened (-1: none). Every
    // run of quotes after its opening one held an even number of quotes, so a field opened later
    // can only close in the run it opens.
    qsizetype m_exhaustedFrom = -1;
};

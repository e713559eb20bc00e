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

#pragma once

#include "import/csvimport.h"
#include "import/csvsplit.h"
#include "model/calendar.h"
#include "model/plaintext.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"
#include "support/scheduleconsistency.h"

#include <QString>

// What must hold when any bytes are imported as a CSV file. Shared by the corpus replay test and
// the import fuzz target.
namespace CsvImportConsistency {

namespace detail {

struct Counts
{
    size_t items = 0;
    int lines = 0;
    size_t charts = 0;
    bool operator==(const Counts &) const = default;
};

inline Counts countsOf(const Schedule &schedule)
{
    Counts counts;
    counts.items = schedule.itemlist.size();
    for (const auto &item : schedule.itemlist) {
        counts.lines += item->lineCount();
        counts.charts += item->chartlist.size();
    }
    return counts;
}

} // namespace detail

// Imports `bytes` (in the encoding they show) twice into a schedule of one item and returns the
// first rule broken, in words; empty when all hold:
// - records start on increasing lines within the file, and a record whose quote never closes has
//   no field;
// - no control character other than tab, CR and LF is left in the text;
// - the schedule is consistent after the import (lines, lengths, unique ids in range);
// - the second import (of the text as it is split, where the first took the split records) adds
//   no item, line or chart.
inline QString problemImporting(QByteArrayView bytes)
{
    const QString text = CsvImport::decode(bytes, CsvImport::detectEncoding(bytes));
    if (PlainText::hasControls(text))
        return QStringLiteral("a control character in the decoded text");
    const QList<CsvRecord> records = SplitCsvRecords(text);
    const int lines = int(text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r'))) + 1;
    int previous = 0;
    for (const CsvRecord &record : records) {
        if (record.lineNumber <= previous || record.lineNumber > lines)
            return QStringLiteral("a record on line %1 after line %2").arg(record.lineNumber).arg(previous);
        if (record.unclosedQuote && !record.fields.isEmpty())
            return QStringLiteral("fields in the record with an unclosed quote on line %1").arg(record.lineNumber);
        previous = record.lineNumber;
    }
    Settings settings;
    WorkingCalendar calendar;
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    Schedule schedule;
    schedule.AddItem(settings)->text = QStringLiteral("工程");
    ImportCsvRecords(schedule, settings, calendar, records);
    if (const QString found = ScheduleConsistency::problem(schedule); !found.isEmpty())
        return QStringLiteral("after the import: ") + found;
    const detail::Counts once = detail::countsOf(schedule);
    ImportCsvText(schedule, settings, calendar, text);
    if (!(detail::countsOf(schedule) == once))
        return QStringLiteral("the second import added records");
    return QString();
}

} // namespace CsvImportConsistency

#pragma once

#include "import/csvsplit.h"

#include <QString>
#include <QStringList>

#include <functional>

class Schedule;
struct Settings;
class TChart;
class TItem;
class WorkingCalendar;

// What the import asks of the window while it runs.
struct CsvImportSteps
{
    // Lays out the item list from item `first` on (tops, heights, line heights).
    std::function<void(int first)> layoutItems;
    // A chart was placed on `item`: its rectangle, and the charts after it pushed when the
    // setting `AutoMove` asks for it.
    std::function<void(TItem &item, TChart &chart)> chartPlaced;
};

struct CsvImportResult
{
    // One entry per dropped row: its line number followed by the message ("12行目： …").
    QStringList errors;
    // The item the file made current last; -1 when the file named none.
    int currentItem = -1;
};

// Merges the records of an import file into `schedule`: item rows find or add an item, "SUB" /
// "SUB1" rows find or add a line of it, "SUB2" .. "SUB9" rows fill a cell of that line, "CHART"
// rows add a chart on it unless the same chart is there already. Rows that fail their checks are
// dropped with a message; the others are imported.
CsvImportResult ImportCsvRecords(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                                 const QList<CsvRecord> &records, const CsvImportSteps &steps = {});
// The same for the decoded text of a file, merged a record at a time as it is split.
CsvImportResult ImportCsvText(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                              QStringView text, const CsvImportSteps &steps = {});

// Reads and decodes (Shift_JIS) a whole import file before anything is merged, so a file that
// cannot be read changes nothing. False with the system's message in `error`.
bool ReadCsvFile(const QString &path, QString *text, QString *error);

#pragma once

#include "import/csvsplit.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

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
    // setting `AutoMove` asks for it. `placed` holds every chart the import placed so far: they
    // keep the dates the file gives them and are never pushed.
    std::function<void(TItem &item, TChart &chart, const QSet<const TChart *> &placed)> chartPlaced;
};

struct CsvImportResult
{
    // One entry per dropped row: its line number followed by the message ("12行目： …").
    QStringList errors;
    // The item the file made current last; -1 when the file named none.
    int currentItem = -1;
};

namespace CsvImport {

// A quote that never closes: the row that starts on its line is dropped with this message.
inline const QString kUnclosedQuote = QStringLiteral("行目： 引用符（\"）が閉じられていません。");
// Dates outside these years are the row's date error.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2099;

// The encodings an import file may be in.
enum class Encoding { ShiftJis, Utf8, Utf16LE, Utf16BE };
inline constexpr Encoding kEncodings[] = {Encoding::ShiftJis, Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf16BE};

// The name shown for an encoding: "Shift_JIS", "UTF-8", "UTF-16LE", "UTF-16BE".
QString encodingName(Encoding encoding);
// The encoding of a file's bytes: a byte-order mark decides (UTF-8, UTF-16 in either byte order);
// without one, bytes that are all well-formed UTF-8 are UTF-8 and others Shift_JIS.
Encoding detectEncoding(QByteArrayView bytes);
// The text of the bytes in `encoding`, without a byte-order mark and without control characters
// (tab, CR and LF stay).
QString decode(QByteArrayView bytes, Encoding encoding);

} // namespace CsvImport

// Merges the records of an import file into `schedule`: item rows find or add an item, "SUB" /
// "SUB1" rows find or add a line of it, "SUB2" .. "SUB9" rows fill a cell of that line, "CHART"
// rows add a chart on it unless the same chart is there already. Rows that fail their checks are
// dropped with a message; the others are imported.
CsvImportResult ImportCsvRecords(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                                 const QList<CsvRecord> &records, const CsvImportSteps &steps = {});
// The same for the decoded text of a file, merged a record at a time as it is split.
CsvImportResult ImportCsvText(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                              QStringView text, const CsvImportSteps &steps = {});

// Reads and decodes a whole import file before anything is merged, so a file that cannot be read
// changes nothing: in `encoding`, or in the encoding its bytes show (CsvImport::detectEncoding),
// which `used` then tells. False with the system's message in `error`.
bool ReadCsvFile(const QString &path, QString *text, QString *error,
                 std::optional<CsvImport::Encoding> encoding = std::nullopt, CsvImport::Encoding *used = nullptr);

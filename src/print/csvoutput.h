#pragma once

#include "print/reportrows.h"

#include <QByteArray>
#include <QString>

#include <vector>

class Schedule;

// The two CSV files the program writes: the list CSV (the rows of the schedule list) and the
// external-link CSV (each chart's external key, planned dates and planned quantity). Lines end in
// CR LF. Quoted texts double the quotes they hold, so every spreadsheet reads the same cells; a
// quoted text may hold line breaks.
namespace CsvOutput {

// "yyyy/MM/dd", or "yyyy/MM/dd hh:nn" with the time.
QString FormatCsvDate(double dayNumber, bool withTime);
// `text` in double quotes, its own quotes doubled.
QString Quoted(QStringView text);

// The list CSV of `rows`: the title row when `filter.titleRow`, then one line per row.
QString ListCsvText(const std::vector<TPrintRec2> &rows, const ListFilter &filter);

// The external-link CSV: every chart of the items in the filter's item range whose dates touch its
// range, whatever its print flag, group or completion, in schedule order.
QString ExternalLinkCsvText(const Schedule &schedule, const ListFilter &filter);

// The name proposed for an output of the schedule file `scheduleFile`: its extension, whatever its
// case, becomes `suffix` ("plan.xml" -> "plan.pdf"); empty for a schedule without a file.
QString ProposedOutputName(const QString &scheduleFile, const QString &suffix);
// The same with ".csv".
QString ProposedCsvName(const QString &scheduleFile);

enum class Encoding { ShiftJis, Utf8WithBom };

// The bytes of `text` in `encoding`; `lossy` tells whether Shift_JIS had to put "?" for a
// character it lacks.
QByteArray Encode(const QString &text, Encoding encoding, bool *lossy = nullptr);

// Replaces `path` by `bytes` in one step; a failed write leaves any old file as it was.
bool WriteCsvFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

inline const QString kWriteFailedMessage =
    QStringLiteral("このファイル、またはフォルダに書き込みできません。");
inline const QString kDoneMessage = QStringLiteral("CSV出力終了");
inline const QString kNoRowsMessage = QStringLiteral("指定した条件での出力データはありません。");
inline const QString kLossyQuestion =
    QStringLiteral("Shift_JIS では書き出せない文字が含まれています。\n"
                   "「はい」: 該当する文字を「?」に置き換えて Shift_JIS で書き出します。\n"
                   "「いいえ」: 文字を失わずに UTF-8（BOM付き）で書き出します。");
inline const QString kCsvFilter = QStringLiteral("CSVファイル (*.csv)");
inline const QString kCsvSuffix = QStringLiteral("csv");

} // namespace CsvOutput

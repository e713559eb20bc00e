#pragma once

#include <QString>

// The last steps both CSV commands share, with their messages: the save dialog and the write.

// Asks for the CSV file in the save dialog, proposing the schedule's own name with ".csv" in its
// folder; empty when cancelled.
QString AskCsvFileName(const QString &scheduleFile);

// Writes `text` to `path` in Shift_JIS with "CSV出力終了" once the file is in place. When Shift_JIS
// lacks a character the user chooses "?" for it (Yes), UTF-8 with a byte-order mark (No) or not to
// write (Cancel). A failed write shows "このファイル、またはフォルダに書き込みできません。" and
// leaves any old file as it was. True when the file was written.
bool SaveCsvText(const QString &path, const QString &text);

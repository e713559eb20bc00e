/*
 * These are the shared last steps of a CSV export. It proposes a file next to the schedule,
 * encodes the text as Shift_JIS, and asks the user what to do when that loses characters. It then
 * writes the file and reports the outcome in a message box.
 */
#include "print/ui/csvsave.h"

#include "print/csvoutput.h"

#include "platform/ui/prompts.h"

#include <QFileInfo>

QString AskCsvFileName(const QString &scheduleFile)
{
    Prompts::FileRequest request;
    // An unsaved schedule has no path, so the dialog gets no folder and picks its own.
    request.folder = scheduleFile.isEmpty() ? QString() : QFileInfo(scheduleFile).absolutePath();
    request.fileName = CsvOutput::ProposedCsvName(scheduleFile);
    request.filter = CsvOutput::kCsvFilter;
    request.defaultSuffix = CsvOutput::kCsvSuffix;
    return prompts().saveFileName(request);
}

bool SaveCsvText(const QString &path, const QString &text)
{
    bool lossy = false;
    QByteArray bytes = CsvOutput::Encode(text, CsvOutput::Encoding::ShiftJis, &lossy);
    if (lossy) {
        switch (prompts().confirm(CsvOutput::kLossyQuestion, Prompts::Buttons::YesNoCancel)) {
        case Prompts::Answer::Yes:
            break;
        case Prompts::Answer::No:
            // The text is re-encoded from the original text, not from the lossy bytes, so no "?"
            // replacement carries over into the UTF-8 file.
            bytes = CsvOutput::Encode(text, CsvOutput::Encoding::Utf8WithBom);
            break;
        // Cancel, or any answer other than Yes or No, stops before anything is written.
        default:
            return false;
        }
    }
    if (!CsvOutput::WriteCsvFile(path, bytes)) {
        prompts().error(CsvOutput::kWriteFailedMessage);
        return false;
    }
    prompts().information(CsvOutput::kDoneMessage);
    return true;
}

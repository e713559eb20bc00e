/*
 * Runs --import-csv without a window. It reads the arguments itself, loads the schedule, reads the
 * CSV file, imports it with the editor's layout steps, prints each dropped row and saves the
 * result. Every failure maps to a BatchCommands exit code.
 */
#include "app/importbatch.h"

#include "app/importsteps.h"
#include "file/batchcommands.h"
#include "import/csvimport.h"

namespace ImportBatch {

namespace {

const QString kUsage = QStringLiteral("使い方: kelvaro2 --import-csv FILE.xml DATA.csv OUT.xml [--ini FILE]");

} // namespace

int run(const QStringList &arguments, FILE *err)
{
    QStringList files;
    QString ini;
    // Reading starts at index 2, after the program and the command. A later --ini replaces an
    // earlier one. A trailing --ini without a value counts as an unknown option and gives the
    // usage exit.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--ini") && i + 1 < arguments.size()) {
            ini = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--"))) {
            BatchCommands::printLine(err, argument + QStringLiteral(" は使えないオプションです。"));
            BatchCommands::printLine(err, kUsage);
            return BatchCommands::kExitUsage;
        } else {
            files << argument;
        }
    }
    // Three plain arguments are needed, in order: the schedule to load, the CSV file, and the file
    // to save.
    if (files.size() != 3) {
        BatchCommands::printLine(err, QStringLiteral("--import-csv には読み込むファイル、CSV ファイル、保存するファイルを指定して下さい。"));
        BatchCommands::printLine(err, kUsage);
        return BatchCommands::kExitUsage;
    }

    BatchCommands::LoadedDocument document;
    if (!BatchCommands::LoadDocument(document, ini, files.at(0), err))
        return BatchCommands::kExitFailed;
    QString text;
    QString error;
    if (!ReadCsvFile(files.at(1), &text, &error)) {
        BatchCommands::printLine(err, files.at(1) + QStringLiteral(": ") + error);
        return BatchCommands::kExitFailed;
    }
    // The editor's steps make the import lay out the rows and push following charts as an edit in
    // the window would.
    const CsvImportResult result =
        ImportCsvText(document.schedule, document.settings, document.calendar, text,
                      EditorImportSteps(document.schedule, document.settings, document.calendar));
    // Dropped rows are only printed; they do not change the exit code, which comes from the save.
    for (const QString &dropped : result.errors)
        BatchCommands::printLine(err, dropped);
    return BatchCommands::SaveDocument(document, files.at(2), QString(), false, err);
}

} // namespace ImportBatch

#include "app/exportbatch.h"
#include "app/exportpng.h"
#include "app/importbatch.h"
#include "app/mainwindow.h"
#include "app/printpdf.h"
#include "app/reportbatch.h"
#include "app/startup.h"
#include "file/batchcommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <utility>

namespace {

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro2"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The PNG and HTML exports, the PDF prints and the list print paint with fonts, so they need the GUI
    // library, but never a display: they always run on the offscreen platform.
    using BatchCommand = int (*)(const QStringList &, FILE *);
    const std::pair<const char *, BatchCommand> paintingCommands[] = {
        {ExportPng::kCommand, &ExportPng::run},
        {PrintPdf::kCommand, &PrintPdf::run},
        {ReportBatch::kPrintListCommand, &ReportBatch::runPrintList},
        {ExportBatch::kHtmlCommand, &ExportBatch::runHtml},
    };
    for (const auto &[command, run] : paintingCommands) {
        if (argc > 1 && QByteArrayView(argv[1]) == command) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QGuiApplication app(argc, argv);
            setNames();
            return run(QCoreApplication::arguments(), stderr);
        }
    }
    // The list CSV, the import and the iCalendar export show nothing and paint nothing: no GUI library at all.
    const std::pair<const char *, BatchCommand> quietCommands[] = {
        {ReportBatch::kExportCsvCommand, &ReportBatch::runExportCsv},
        {ImportBatch::kCommand, &ImportBatch::run},
        {ExportBatch::kIcsCommand, &ExportBatch::runIcs},
    };
    for (const auto &[command, run] : quietCommands) {
        if (argc > 1 && QByteArrayView(argv[1]) == command) {
            QCoreApplication app(argc, argv);
            setNames();
            return run(QCoreApplication::arguments(), stderr);
        }
    }

    // The other batch commands ("--dump", "--convert") run without a window, so they need no
    // display: no QApplication is created for them.
    if (argc > 1 && QByteArrayView(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        setNames();
        return BatchCommands::run(QCoreApplication::arguments(), stdout, stderr);
    }

    QApplication app(argc, argv);
    setNames();

    const std::unique_ptr<TfrmMain> window =
        CreateMainWindow(QCoreApplication::arguments(), InstalledFolders());
    window->show();
    return app.exec();
}

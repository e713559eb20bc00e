#include "app/exportpng.h"
#include "app/importbatch.h"
#include "app/mainwindow.h"
#include "app/printpdf.h"
#include "app/startup.h"
#include "file/batchcommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro2"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The PNG export paints with fonts, so it needs the GUI library, but never a display: it
    // always runs on the offscreen platform.
    if (argc > 1 && QByteArrayView(argv[1]) == ExportPng::kCommand) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        setNames();
        return ExportPng::run(QCoreApplication::arguments(), stderr);
    }
    // So does the PDF print: fonts and paper, never a display.
    if (argc > 1 && QByteArrayView(argv[1]) == PrintPdf::kCommand) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        setNames();
        return PrintPdf::run(QCoreApplication::arguments(), stderr);
    }

    // The import runs the editor's steps but shows nothing: no display is needed.
    if (argc > 1 && QByteArrayView(argv[1]) == ImportBatch::kCommand) {
        QCoreApplication app(argc, argv);
        setNames();
        return ImportBatch::run(QCoreApplication::arguments(), stderr);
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

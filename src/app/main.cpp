#include "app/mainwindow.h"
#include "app/startup.h"
#include "file/batchcommands.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace {

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaro2"));
}

} // namespace

int main(int argc, char *argv[])
{
    // A batch command ("--dump", "--convert") runs without a window, so it needs no display: no
    // QApplication is created for it.
    if (argc > 1 && QByteArrayView(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        setNames();
        return BatchCommands::run(QCoreApplication::arguments(), stdout, stderr);
    }

    QApplication app(argc, argv);
    setNames();
    QApplication::setApplicationDisplayName(QStringLiteral("けるばろ２"));

    const std::unique_ptr<TfrmMain> window =
        CreateMainWindow(QCoreApplication::arguments(), InstalledFolders());
    window->show();
    return app.exec();
}

#include "app/startup.h"

#include "app/mainwindow.h"
#include "app/splashwindow.h"
#include "file/document.h"
#include "model/calendar.h"
#include "platform/folders.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "view/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

StartupFolders InstalledFolders()
{
    StartupFolders folders;
    folders.programFolder = Folders::programFolder();
    folders.dataFolder = Folders::dataFolder();
#ifdef Q_OS_WIN
    folders.programFilesFolder =
        Folders::withTrailingSeparator(QDir::fromNativeSeparators(qEnvironmentVariable("ProgramFiles")));
#endif
    return folders;
}

bool InstallQtTranslation()
{
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

std::unique_ptr<TfrmMain> CreateMainWindow(const QStringList &arguments, const StartupFolders &folders)
{
    // Dates, times and numbers are written with fixed patterns, whatever the user's regional
    // settings say.
    QLocale::setDefault(QLocale::c());
    // Qt's own dialogs and menus (file dialogs, the edit boxes' menu) speak Japanese as well.
    InstallQtTranslation();
    // The stored Japanese font names are drawn with the Noto CJK faces, Latin letters and digits
    // included, on screen and on paper.
    InstallFontSubstitutions();

    ShowSplash();

    const CommandLine commandLine = Document::ParseCommandLine(arguments, folders.dataFolder);

    Settings settings(Folders::defaultsFolder(folders.programFolder, folders.dataFolder));
    // A program folder the user cannot write to is protected: no backups are kept inside it.
    const QString protectedFolder =
        Folders::CanWriteFolder(folders.programFolder) ? QString() : folders.programFolder;
    const QString settingsProblem =
        LoadSettings(commandLine.settingsPath, settings, folders.dataFolder, protectedFolder);

    auto window = std::make_unique<TfrmMain>(settings);
    window->startUp(folders, commandLine, settingsProblem);
    return window;
}

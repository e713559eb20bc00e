#pragma once

#include <QStringList>

#include <memory>

class TfrmMain;
struct StartupFolders;

// The start-up of the editor after the application object exists, in its fixed order: fixed
// formats, the splash window, the command line ("/V", the schedule, the settings file), the
// settings with the calendar and backup folders, the main window with its first document.
// `folders` gives the program and data folders (tests point them at temporary folders).
std::unique_ptr<TfrmMain> CreateMainWindow(const QStringList &arguments, const StartupFolders &folders);

// Loads Qt's Japanese texts (`qtbase_ja`) for Qt's own dialogs and menus; false when they are not
// installed. Once per program.
bool InstallQtTranslation();

// The folders of this installation: the program folder, the user's data folder (created when
// missing) and, on Windows, the system's program-files folder.
StartupFolders InstalledFolders();

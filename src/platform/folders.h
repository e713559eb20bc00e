#pragma once

#include <QString>
#include <QStringList>

// The program's folders. Every folder path returned here ends with "/".
namespace Folders {

// The program folder: programFolderOf the executable's folder, unless the native setting
// "Kelvaro2 Config"/"Path" names another.
QString programFolder();
// The program folder of an executable in `executableFolder`: off Windows, an installed program's
// "<prefix>/share/kelvaro2/" when that exists next to its "<prefix>/bin"; else the folder itself.
QString programFolderOf(const QString &executableFolder);
// The user's data folder for settings, new documents and backups: ".../Kelvaro2/" under the
// generic data location. Created when missing.
QString dataFolder();
// The folder that takes the place of the program folder in the defaults of `DateIniDir`, `XSL`
// and `KanlenPath`. On Windows it is the program folder itself. Elsewhere the program folder is
// never the user's (one copy for every user, read-only once installed), so it is `dataFolder`;
// a "Date.ini" left in the program folder is copied there once, while `dataFolder` has none.
QString defaultsFolder(const QString &programFolder, const QString &dataFolder);
// True when a file can be created in `folder` (tested with a unique temporary file).
bool CanWriteFolder(const QString &folder);
// True when `folder` is a full path of this system. Off Windows a value carried over from a
// Windows machine ("C:\Users\…\Backup\", or any path with a backslash) names no folder here.
bool isAbsoluteFolderPath(const QString &folder);
// Appends "/" when `folder` is not empty and does not end with a separator.
QString withTrailingSeparator(const QString &folder);
// A command-line parameter names a settings file only when it ends in ".ini" (any case).
bool isSettingsPath(const QString &argument);
// The settings path: the first settings-file parameter (relative to the program folder when it
// has no folder), else dataFolder() + "Kelvaro2.ini".
QString settingsPath(const QStringList &arguments);

} // namespace Folders

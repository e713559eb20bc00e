#pragma once

#include <QString>

struct Settings;

// The settings file format version written at close.
inline constexpr const char kSettingsVersion[] = "2.80";

// Reads the settings file at `path` into `settings`. Keys the file lacks keep the values `settings`
// already holds (normally the defaults of `Settings(defaultsFolder)`); a value that does not convert,
// or that lies outside the range its users can handle, keeps that value as well, apart from the
// fixed replacements of the individual keys (for example `ChartDefHeight` 0 becomes 30).
// Folder settings get their trailing separator; one that is not a full path of this system (a
// Windows path read on Linux, a relative or empty path) keeps the value `settings` holds. An
// empty `BackupDir` becomes `dataFolder` + "Backup/", which is created when missing; a `BackupDir`
// inside `protectedFolder` (when given, the program's own folder where it cannot be written to)
// is cleared first. Toolbar positions are read only when the file's `Version` reads as a number
// of at least 2.18. The recent-files list and the toolbar positions are replaced by what the file
// holds. A missing file leaves every other value as it was, apart from the backup folder rule.
// A file that is there but cannot be read (a device, a FIFO, a file above the settings cap) is
// treated as missing; the result is then the reason, else empty.
// The notice of a settings file that is there but was not read: %1 the path, %2 the reason.
inline const QString kSettingsNotRead = QStringLiteral("設定ファイル %1 を読み込めません。%2\n既定の設定を使います。");

QString LoadSettings(const QString &path, Settings &settings, const QString &dataFolder,
                  const QString &protectedFolder = QString());

// Writes every setting to `path`, keeping the sections, keys and lines of an existing file that
// the program does not know. The file is replaced atomically: on failure the old file stays whole
// and false is returned.
bool SaveSettings(const QString &path, const Settings &settings);

// True when a stored `Version` allows the toolbar positions to be restored (a number ≥ 2.18).
// A version that is not a number counts as older.
bool ToolbarPositionsRestorable(const QString &version);

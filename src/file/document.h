#pragma once

#include "platform/editlock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct Settings;

// The state of the one open document, apart from its records: which file it is, whether it has
// been loaded from or saved to that file, whether it has unsaved changes, and its mode. In edit
// mode the document holds a shared lock on its file so that other instances find it in use.
struct DocumentState
{
    // Full path of the schedule file; for a new document a generated name that need not exist.
    QString fileName;
    // Loaded from or saved to `fileName`: Save then writes without asking for a name.
    bool hasFile = false;
    // Changes not yet saved.
    bool modified = false;
    // Reference (read-only) mode: no saving, no save prompts.
    bool referenceMode = false;
    // "/V" on the command line: every document opens in reference mode and stays there.
    bool forcedReference = false;
    QString settingsPath;
    QString programFolder; // ends with "/"
    QString dataFolder;    // ends with "/"
    // The first day shown when the document was opened (a day number).
    double initialViewDate = 0;
    // The edit-mode lock on `fileName`.
    EditLock editLock;

    // Unsaved changes that deserve a save prompt: never in reference mode.
    bool needsSavePrompt() const { return modified && !referenceMode; }
};

// What the command line asks for.
struct CommandLine
{
    bool forcedReference = false; // "/V", any case
    QString scheduleFile;         // the first argument ending in ".xml", any case
    QString settingsPath;         // the first argument ending in ".ini", else the data folder's
};

namespace Document {

inline const QString kSaveQuestion = QStringLiteral("データが変更されています。保存しますか？");
inline const QString kReloadQuestion = QStringLiteral("データが変更されていますが再読み込みしますか？");
inline const QString kFileNotFound = QStringLiteral("ファイルが見つかりません");
inline const QString kReferenceSuffix = QStringLiteral("[参照モード]");
inline const QString kSwitchToEditQuestion = QStringLiteral("編集モードに切り替えます。よろしいですか？");
inline const QString kInUseQuestionSuffix = QStringLiteral("は他で使用中です。[参照モード]で開きますか？");
inline const QString kInUseSwitchQuestionSuffix =
    QStringLiteral("は他で使用中です。編集モードに切り替えますか？");
inline const QString kReloadAfterSwitchQuestion = QStringLiteral("データを読込直しますか？");
inline const QString kProductTitle = QStringLiteral("けるばろ２");
// The backup counter runs from 01 to this.
constexpr int kMaxBackupCounter = 99;

// `dataFolder` + "Schedule" + n + ".xml" for the smallest n ≥ 1 whose file does not exist.
QString DefaultNewFileName(const QString &dataFolder);

// The command line (arguments[0] is the program). Without a settings file named there the settings
// path is "Kelvaro2.ini" in `dataFolder`, or in the user's data folder when `dataFolder` is empty.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &dataFolder = QString());

// Puts `path` first in `recentFiles`, removing an earlier entry of the same file, and keeps at
// most six entries.
void AddRecentFile(QStringList &recentFiles, const QString &path);

// The window caption: the full path, with "[参照モード]" in reference mode.
QString Caption(const QString &fileName, bool referenceMode);
// The title given to the window: the caption followed by Qt's "[*]" placeholder, which the window
// shows as the desktop's unsaved-changes mark while the document is modified. A "[*]" inside the
// caption itself is doubled so that Qt shows it as it is.
QString WindowTitle(const QString &caption);
// The application title: "けるばろ２ " and the file name without its folder.
QString ApplicationTitle(const QString &fileName);

// True for the names the backup step gives its copies: twelve digits of date and time, two digits
// of counter and ".xml".
bool IsBackupFileName(const QString &name);

// The backup made before every save: when the settings `AutoBackup` and `BackupDir` ask for it and
// `fileName` exists, the file is copied into the backup folder as "YYMMDDHHNNSS" + counter 01..99
// + ".xml" (the first name free), and the oldest backups beyond `BackupCount` are deleted. Only
// files named like backups are ever deleted; when all 99 names of the second are taken no backup
// is made. Problems are silent: the save goes on. Returns the path of the copy, or empty.
QString MakeBackup(const QString &fileName, const Settings &settings, const QDateTime &now);

// Why a file offered for opening is refused before anything of the current document is touched.
enum class OpenCheck {
    Ok,
    WrongFileType, // the name does not end in ".xml": "ファイルの種類が違います"
    NotFound,      // "ファイルが見つかりません"
};
OpenCheck CheckFileToOpen(const QString &path);

// The mode a file opens in, decided before the current document is disposed. With the setting
// `ReadOnlyModeStrat` on it is reference mode without a test. Otherwise, with `testInUse`, the
// file is tested: free means edit mode; in use means reference mode, after `askReferenceMode`
// agreed (its question is the path followed by "は他で使用中です。[参照モード]で開きますか？"),
// or at once when the document is in reference mode already. No value: the user declined.
// Without the test the current mode stays.
//
// `ownLock` is the document's own edit-mode lock: when it is held on `path` it is released for the
// test (so the program never finds its own file in use) and taken again when the file is declined.
std::optional<bool> ChooseOpenMode(const QString &path, const Settings &settings, bool testInUse,
                                   bool currentReferenceMode, EditLock &ownLock,
                                   const std::function<bool(const QString &question)> &askReferenceMode);

// True when `a` and `b` name the same file.
bool SameFile(const QString &a, const QString &b);

} // namespace Document

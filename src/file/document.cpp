/*
 * Handles file names and paths for the window: it compares paths, reads the command line, names
 * new files, keeps the recent-file list, builds titles, makes timestamped backups and decides
 * whether a file opens in reference mode. Paths are compared after normalisedPath makes them
 * absolute and clean, with case ignored only on Windows. SameFile builds on that comparison, and
 * both AddRecentFile and ChooseOpenMode use SameFile. MakeBackup copies the file on disk, then
 * prunes older copies whose names IsBackupFileName accepts.
 */
#include "file/document.h"

#include "file/schedulereader.h"
#include "model/calendar.h"
#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/inputfile.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Document {

namespace {

#ifdef Q_OS_WIN
// On Windows, names that differ only in case are the same file, so comparison ignores case there.
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// Backslashes become slashes, relative paths resolve against the current folder, and "." and ".."
// are removed. An empty path stays empty rather than becoming the current folder.
QString normalisedPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

} // namespace

// Tries Schedule1.xml, Schedule2.xml and so on in the data folder, and returns the first name that
// does not exist yet.
QString DefaultNewFileName(const QString &dataFolder)
{
    const QString folder = Folders::withTrailingSeparator(dataFolder);
    for (int n = 1;; ++n) {
        const QString candidate = folder + QStringLiteral("Schedule%1.xml").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// "/V" in any case sets reference mode. The first argument with a schedule suffix becomes the
// file; later ones are ignored.
CommandLine ParseCommandLine(const QStringList &arguments, const QString &dataFolder)
{
    CommandLine line;
    const QStringList parameters = arguments.mid(1);
    for (const QString &parameter : parameters) {
        if (parameter.compare(QLatin1String("/V"), Qt::CaseInsensitive) == 0)
            line.forcedReference = true;
        else if (line.scheduleFile.isEmpty() &&
                 ScheduleReader::hasScheduleSuffix(parameter))
            line.scheduleFile = normalisedPath(parameter);
    }
    // A settings path named on the command line wins. Otherwise Kelvaro2.ini in the data folder is
    // used, and with no data folder, the default lookup.
    const bool settingsNamed = std::any_of(parameters.begin(), parameters.end(), Folders::isSettingsPath);
    if (settingsNamed || dataFolder.isEmpty())
        line.settingsPath = Folders::settingsPath(parameters);
    else
        line.settingsPath = Folders::withTrailingSeparator(dataFolder) + QStringLiteral("Kelvaro2.ini");
    return line;
}

// Any entry naming the same file is removed before the path is put first, so a file appears once
// and reopening the third entry makes it the first. The list is then cut to kRecentFileCount.
void AddRecentFile(QStringList &recentFiles, const QString &path)
{
    if (path.isEmpty())
        return;
    recentFiles.erase(std::remove_if(recentFiles.begin(), recentFiles.end(),
                                     [&path](const QString &entry) { return SameFile(entry, path); }),
                      recentFiles.end());
    recentFiles.prepend(path);
    while (recentFiles.size() > Settings::kRecentFileCount)
        recentFiles.removeLast();
}

QString Caption(const QString &fileName, bool referenceMode)
{
    return referenceMode ? fileName + kReferenceSuffix : fileName;
}

// A literal [*] in the caption is doubled so Qt shows it as text, and one [*] is added at the end
// as the unsaved-changes marker.
QString WindowTitle(const QString &caption)
{
    static const QString kPlaceholder = QStringLiteral("[*]");
    QString title = caption;
    title.replace(kPlaceholder, kPlaceholder + kPlaceholder);
    return title + kPlaceholder;
}

QString ApplicationTitle(const QString &fileName)
{
    return kProductTitle + QLatin1Char(' ') + QFileInfo(fileName).fileName();
}

// Fourteen digits, the yyMMddHHmmss stamp plus a two-digit counter, then ".xml" in any case.
bool IsBackupFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{14}\\.xml$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString MakeBackup(const QString &fileName, const Settings &settings, const QDateTime &now)
{
    if (!settings.AutoBackup || settings.BackupDir.isEmpty())
        return QString();
    // At least one backup is kept, even when BackupCount is zero or negative.
    const int keep = std::max(settings.BackupCount, 1);
    const QString folder = Folders::withTrailingSeparator(settings.BackupDir);
    if (!QFileInfo(fileName).isFile())
        return QString();
    if (!QDir().mkpath(folder) || !Folders::CanWriteFolder(folder))
        return QString();

    // The first free counter of this second; when all are taken the save goes on without a copy.
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    QString backup;
    for (int counter = 1; counter <= kMaxBackupCounter; ++counter) {
        const QString candidate =
            folder + stamp + QStringLiteral("%1.xml").arg(counter, 2, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate)) {
            backup = candidate;
            break;
        }
    }
    if (backup.isEmpty())
        return QString();

    const std::optional<QByteArray> bytes = InputFile::read(fileName, InputFile::Kind::Schedule);
    if (!bytes || !WriteFileAtomically(backup, *bytes))
        return QString();

    // Only the program's own backups take part in the pruning: names sort oldest to newest.
    QStringList backups;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")},
                                                     QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        if (IsBackupFileName(name))
            backups.append(name);
    // Needed where *.xml and *.XML both match the same name on a case-insensitive file system.
    backups.removeDuplicates();
    if (backups.size() > keep) {
        // Sorted newest first, so every index from keep on is older; with keep 3 and five backups,
        // the two smallest names are removed.
        std::sort(backups.begin(), backups.end(), std::greater<QString>());
        for (qsizetype i = keep; i < backups.size(); ++i)
            QFile::remove(folder + backups[i]);
    }
    return backup;
}

OpenCheck CheckFileToOpen(const QString &path)
{
    if (!ScheduleReader::hasScheduleSuffix(path))
        return OpenCheck::WrongFileType;
    if (!QFileInfo(path).isFile())
        return OpenCheck::NotFound;
    return OpenCheck::Ok;
}

// true means reference mode and false means normal editing. No value means the file is in use and
// the user declined reference mode.
std::optional<bool> ChooseOpenMode(const QString &path, const Settings &settings, bool testInUse,
                                   bool currentReferenceMode, EditLock &ownLock,
                                   const std::function<bool(const QString &question)> &askReferenceMode)
{
    if (settings.ReadOnlyModeStrat)
        return true;
    if (!testInUse)
        return currentReferenceMode;

    // The program's own lock would make its own file look in use.
    const bool ownFile = ownLock.isHeld() && SameFile(ownLock.path(), path);
    if (ownFile)
        ownLock.release();
    if (!isFileInUse(path))
        return false;
    if (currentReferenceMode)
        return true;
    if (askReferenceMode && askReferenceMode(path + Document::kInUseQuestionSuffix))
        return true;
    // The open is given up, so the lock released above is taken again and the current file stays
    // locked.
    if (ownFile)
        ownLock.acquire(path);
    return std::nullopt;
}

// Empty paths never match, not even each other.
bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return normalisedPath(a).compare(normalisedPath(b), kPathCase) == 0;
}

} // namespace Document

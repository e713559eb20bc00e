#include "folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace Folders {

namespace {

bool endsWithSeparator(const QString &folder)
{
#ifdef Q_OS_WIN
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
#else
    return folder.endsWith(QLatin1Char('/'));
#endif
}

// Older versions kept their data in "Kulvaro2" with the settings file "Kulvaro2.ini". The first
// start of this version takes that folder over once: when the new folder exists already the old
// one is dropped, otherwise it becomes the new folder with its settings file renamed.
[[maybe_unused]] void takeOverOlderFolder(const QString &base, const QString &newFolder)
{
    const QString oldFolder = base + QStringLiteral("/Kulvaro2/");
    if (!QFileInfo(oldFolder).isDir())
        return;
    if (QFileInfo(newFolder).isDir()) {
        QFile::remove(oldFolder + QStringLiteral("Kulvaro2.ini"));
        QDir().rmdir(oldFolder);
        return;
    }
    QFile::rename(oldFolder + QStringLiteral("Kulvaro2.ini"), oldFolder + QStringLiteral("Kelvaro2.ini"));
    QDir().rename(oldFolder, newFolder);
}

} // namespace

QString defaultsFolder(const QString &programFolder, const QString &dataFolder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(dataFolder);
    return programFolder;
#else
    const QString calendarFile = QStringLiteral("Date.ini");
    const QString folder = withTrailingSeparator(dataFolder);
    const QString shared = withTrailingSeparator(programFolder) + calendarFile;
    if (folder != withTrailingSeparator(programFolder) && !QFileInfo::exists(folder + calendarFile) &&
        QFileInfo(shared).isFile())
        QFile::copy(shared, folder + calendarFile);
    return folder;
#endif
}

bool CanWriteFolder(const QString &folder)
{
    // A unique name: a file of the user's that happens to carry a fixed name is never touched.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("Kelvaro2_write_test_XXXXXX.tmp")));
    return probe.open();
}

bool isAbsoluteFolderPath(const QString &folder)
{
#ifdef Q_OS_WIN
    return QDir::isAbsolutePath(QDir::fromNativeSeparators(folder));
#else
    return QDir::isAbsolutePath(folder) && !folder.contains(QLatin1Char('\\'));
#endif
}

QString withTrailingSeparator(const QString &folder)
{
    if (folder.isEmpty() || endsWithSeparator(folder))
        return folder;
    return folder + QLatin1Char('/');
}

QString programFolder()
{
    const QSettings config(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro2 Config"));
    const QString overridden = config.value(QStringLiteral("Path")).toString();
    if (!overridden.isEmpty())
        return withTrailingSeparator(QDir::fromNativeSeparators(overridden));
    return programFolderOf(QCoreApplication::applicationDirPath());
}

QString programFolderOf(const QString &executableFolder)
{
#ifndef Q_OS_WIN
    // Installed, the executable sits in <prefix>/bin and the program's files in
    // <prefix>/share/kelvaro2; run from its build folder, it has everything beside it.
    const QString shared = QDir::cleanPath(executableFolder + QStringLiteral("/../share/kelvaro2"));
    if (QFileInfo(shared).isDir())
        return withTrailingSeparator(shared);
#endif
    return withTrailingSeparator(executableFolder);
}

QString dataFolder()
{
#ifdef Q_OS_WIN
    // The roaming application-data folder, as the older versions used.
    QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = withTrailingSeparator(base) + QStringLiteral("Kelvaro2/");
    takeOverOlderFolder(base, folder);
#else
    const QString folder =
        withTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
        QStringLiteral("Kelvaro2/");
#endif
    QDir().mkpath(folder);
    return folder;
}

bool isSettingsPath(const QString &argument)
{
    return argument.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

QString settingsPath(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (!isSettingsPath(argument))
            continue;
        const QString path = QDir::fromNativeSeparators(argument);
        if (!path.contains(QLatin1Char('/')))
            return programFolder() + path;
        return QFileInfo(path).absoluteFilePath();
    }
    return dataFolder() + QStringLiteral("Kelvaro2.ini");
}

} // namespace Folders

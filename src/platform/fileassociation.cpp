/*
 * Makes this program the default opener of XML files for the current user, takes that back, and
 * reports whether it holds. On Windows it writes a class key with an icon and an open command
 * under the user's Classes key, points the .xml default at it, and clears the per-user Explorer
 * choice that would override it. Elsewhere it writes a desktop entry into the XDG applications
 * folder, names it as the default for both XML MIME types in mimeapps.list, and then refreshes the
 * desktop database. Before each write it reads what will be overwritten, so that a failure can put
 * the earlier state back.
 */
#include "platform/fileassociation.h"

#include "platform/atomicfile.h"
#include "platform/inputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include <QProcess>
#include <QStandardPaths>
#endif

namespace {

#ifdef Q_OS_WIN

const QString kClasses = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
const QString kUserChoice = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.xml");
const QString kXmlDefault = QStringLiteral(".xml/Default");
const QString kProgId = QStringLiteral("Kelvaro2.xml");

bool registerXml(const QString &programPath)
{
    QSettings classes(kClasses, QSettings::NativeFormat);
    // Read before any write so that a failed sync can put the earlier .xml default back.
    const QVariant previous = classes.value(kXmlDefault);
    // The quoted program path serves as both icon and command; in the command, %1 is the opened
    // file, passed as one quoted argument.
    const QString program = QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QLatin1Char('"');
    classes.setValue(kProgId + QStringLiteral("/Default"), QString());
    classes.setValue(kProgId + QStringLiteral("/DefaultIcon/Default"), program);
    classes.setValue(kProgId + QStringLiteral("/Shell/Open/Command/Default"),
                     program + QStringLiteral(" \"%1\""));
    classes.setValue(kXmlDefault, kProgId);
    classes.sync();
    // The status is only known after sync, so values may already be written when this fails, hence
    // the rollback below.
    if (classes.status() != QSettings::NoError) {
        // Back to what was there: the class key goes, the ".xml" default returns.
        classes.remove(kProgId);
        if (previous.isValid())
            classes.setValue(kXmlDefault, previous);
        classes.sync();
        return false;
    }
    // The user's own earlier choice would hide ours.
    QSettings choice(kUserChoice, QSettings::NativeFormat);
    // The result of this removal is not checked: the class registration already succeeded, so true
    // is returned either way.
    choice.remove(QStringLiteral("UserChoice"));
    return true;
}

bool unregisterXml()
{
    QSettings classes(kClasses, QSettings::NativeFormat);
    // Another program's class is left alone.
    if (classes.value(kXmlDefault).toString() == kProgId)
        classes.setValue(kXmlDefault, QStringLiteral("xmlfile"));
    // The class key goes whether or not .xml still pointed at it; only the sync status decides the
    // result.
    classes.remove(kProgId);
    classes.sync();
    return classes.status() == QSettings::NoError;
}

bool isRegistered()
{
    // Only the .xml default is compared; the class key's contents and the Explorer choice are not
    // examined.
    return QSettings(kClasses, QSettings::NativeFormat).value(kXmlDefault).toString() == kProgId;
}

#else

const QString kDesktopName = QStringLiteral("kelvaro2.desktop");
const QString kDefaultsSection = QStringLiteral("[Default Applications]");
// isRegistered checks only the first of these two types, so their order matters.
const QStringList kMimeTypes{QStringLiteral("application/xml"), QStringLiteral("text/xml")};

QString xdgFolder(const char *variable, const QString &fallback)
{
    // A relative value is invalid and ignored, as the base directory rules say.
    const QString value = qEnvironmentVariable(variable);
    // Example: XDG_DATA_HOME=data is relative and gives the home folder plus /.local/share; an
    // unset variable gives an empty string, which is not absolute either.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QDir::homePath() + fallback;
}

QString applicationsFolder()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/applications");
}

QString desktopFilePath()
{
    return applicationsFolder() + QLatin1Char('/') + kDesktopName;
}

QString mimeAppsPath()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list");
}

// The program path as one argument of an Exec line: quoted, with the characters that are special
// inside quotes escaped, then escaped once more as a desktop-file string.
QString execArgument(const QString &programPath)
{
    QString quoted;
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // This second pass doubles every backslash, including those just added, because a desktop-file
    // reader unescapes the string once before it parses the Exec quoting; % is doubled so it is
    // not read as a field code. Example: a$b becomes a\$b, then a\\$b.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray desktopEntry(const QString &programPath)
{
    // QString::arg fills only %1, so %f stays for the launcher to replace with one file; NoDisplay
    // keeps the entry out of menus while it still handles the listed types.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Kelvaro2\n"
                                        "Name[ja]=けるばろ２\n"
                                        "Comment=Gantt chart schedule editor\n"
                                        "Exec=%1 %f\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "MimeType=application/xml;text/xml;\n")
                             .arg(execArgument(programPath));
    return text.toUtf8();
}

// The state of a file before a write: whether it existed and, if so, its bytes, so that
// restoreFile can return to either.
struct FileContent
{
    bool exists = false;
    QByteArray bytes;
};

// A missing file is a valid result with exists false; nullopt comes only when an existing file
// cannot be read, and callers then give up before writing anything.
std::optional<FileContent> readFile(const QString &path)
{
    FileContent content;
    if (!QFileInfo::exists(path))
        return content;
    std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::AssociationList);
    if (!bytes)
        return std::nullopt;
    content.exists = true;
    content.bytes = std::move(*bytes);
    return content;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folders are made first, since the applications or config folder may not exist
    // yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileAtomically(path, bytes);
}

// Puts `content` back as it was before we wrote: its old bytes, or no file at all.
void restoreFile(const QString &path, const FileContent &content)
{
    // A failed restore is not reported; the caller is already returning false.
    if (content.exists)
        writeFile(path, content.bytes);
    else
        QFile::remove(path);
}

bool isSection(const QString &line)
{
    // Any line whose trimmed text starts with [ counts as a header, even a malformed one.
    return line.trimmed().startsWith(QLatin1Char('['));
}

// The key of a "key=value" line; empty for anything else.
QString keyOf(const QString &line, QString *value = nullptr)
{
    if (isSection(line) || line.trimmed().startsWith(QLatin1Char('#')))
        return QString();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return QString();
    if (value)
        *value = line.mid(equals + 1).trimmed();
    // Key and value are trimmed: "text/xml = a.desktop" gives key text/xml and value a.desktop.
    return line.left(equals).trimmed();
}

// The [Default Applications] lines of `lines`: first line after the header and one past the last.
std::pair<qsizetype, qsizetype> defaultsRange(const QStringList &lines)
{
    // Only the first matching header counts; a later duplicate section is neither read nor
    // changed. Example: lines [Default Applications], a=b, [Added Associations] give {1, 2}; no
    // header gives {-1, -1}.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() != kDefaultsSection)
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isSection(lines.at(end)))
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

QStringList splitLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // The last newline ends the last line; it opens no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    // An empty list becomes an empty file, not a lone newline; otherwise every line, the last
    // included, ends with a newline.
    return lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// Our desktop entry as the default for both types; every other line stays.
QByteArray withOurDefaults(const QByteArray &bytes)
{
    QStringList lines = splitLines(bytes);
    auto [begin, end] = defaultsRange(lines);
    // With no section yet, a blank separator is added unless the last line is already blank, then
    // the header; the empty range sits at the end.
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(kDefaultsSection);
        begin = end = lines.size();
    }
    for (const QString &type : kMimeTypes) {
        const QString line = type + QLatin1Char('=') + kDesktopName;
        bool found = false;
        // Every line with this key in the section is rewritten, so duplicate lines for a type all
        // name our entry.
        for (qsizetype i = begin; i < end; ++i) {
            if (keyOf(lines.at(i)) == type) {
                lines[i] = line;
                found = true;
            }
        }
        if (!found) {
            // The line goes at the end of the section, before the next header; end grows so the
            // second type lands after the first.
            lines.insert(end, line);
            ++end;
        }
    }
    return joinLines(lines);
}

// Our desktop entry taken out of the defaults of both types: a default that names only us goes,
// another program's stays untouched.
QByteArray withoutOurDefaults(const QByteArray &bytes)
{
    QStringList lines = splitLines(bytes);
    auto [begin, end] = defaultsRange(lines);
    // The walk goes backwards so that removeAt does not shift lines still to be visited; with no
    // section (begin < 0) nothing is removed and the bytes only pass through split and join.
    for (qsizetype i = end - 1; begin >= 0 && i >= begin; --i) {
        QString value;
        if (!kMimeTypes.contains(keyOf(lines.at(i), &value)))
            continue;
        QStringList entries = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Example: a value other.desktop;ours; loses our entry and is rewritten as other.desktop;,
        // while a value naming only ours removes the whole line.
        if (entries.removeAll(kDesktopName) == 0)
            continue;
        if (entries.isEmpty())
            lines.removeAt(i);
        else
            lines[i] =
                keyOf(lines.at(i)) + QLatin1Char('=') + entries.join(QLatin1Char(';')) + QLatin1Char(';');
    }
    return joinLines(lines);
}

// The desktop's cache of entries is refreshed where the tool for it is installed; without it the
// desktop reads the entries itself.
void refreshDesktopDatabase()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (tool.isEmpty())
        return;
    QProcess process;
    process.start(tool, {applicationsFolder()});
    // The tool's result is ignored and the wait is capped at five seconds.
    process.waitForFinished(5000);
}

bool registerXml(const QString &programPath)
{
    const QString desktopPath = desktopFilePath();
    const QString listPath = mimeAppsPath();
    const std::optional<FileContent> oldDesktop = readFile(desktopPath);
    const std::optional<FileContent> oldList = readFile(listPath);
    // If either file exists but cannot be read, nothing has been written yet and nothing is
    // touched.
    if (!oldDesktop || !oldList)
        return false;
    // Checked before writing, since writeFile may create this folder through mkpath.
    const bool hadFolder = QFileInfo::exists(applicationsFolder());
    // Only the desktop entry needs restoring: when the list write fails, WriteFileAtomically has
    // left the old list whole.
    const auto rollBack = [&] {
        restoreFile(desktopPath, *oldDesktop);
        // Only a folder we made, and only while it is empty.
        if (!hadFolder)
            QDir().rmdir(applicationsFolder());
    };
    if (!writeFile(desktopPath, desktopEntry(programPath))) {
        rollBack();
        return false;
    }
    if (!writeFile(listPath, withOurDefaults(oldList->bytes))) {
        rollBack();
        return false;
    }
    refreshDesktopDatabase();
    return true;
}

bool unregisterXml()
{
    const QString desktopPath = desktopFilePath();
    const QString listPath = mimeAppsPath();
    const std::optional<FileContent> oldList = readFile(listPath);
    if (!oldList)
        return false;
    // A missing list needs no change, and an unchanged result is not rewritten, so a list that
    // never named us is not touched.
    if (oldList->exists) {
        const QByteArray bytes = withoutOurDefaults(oldList->bytes);
        if (bytes != oldList->bytes && !writeFile(listPath, bytes))
            return false;
    }
    // When the entry cannot be deleted, the list gets its old bytes back so that the two stay
    // consistent.
    if (QFileInfo::exists(desktopPath) && !QFile::remove(desktopPath)) {
        restoreFile(listPath, *oldList);
        return false;
    }
    refreshDesktopDatabase();
    return true;
}

bool isRegistered()
{
    if (!QFileInfo::exists(desktopFilePath()))
        return false;
    const std::optional<FileContent> list = readFile(mimeAppsPath());
    if (!list)
        return false;
    const QStringList lines = splitLines(list->bytes);
    const auto [begin, end] = defaultsRange(lines);
    // Only the first application/xml key in the section decides, and only its first listed entry:
    // ours must be the preferred handler, not merely one of several; text/xml is not checked.
    for (qsizetype i = begin; begin >= 0 && i < end; ++i) {
        QString value;
        if (keyOf(lines.at(i), &value) == kMimeTypes.first())
            return value.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0) == kDesktopName;
    }
    return false;
}

#endif

} // namespace

namespace FileAssociation {

bool setXmlAssociation(bool on, const QString &programPath)
{
    // programPath is used only when registering.
    return on ? registerXml(programPath) : unregisterXml();
}

bool isXmlAssociated()
{
    return isRegistered();
}

} // namespace FileAssociation

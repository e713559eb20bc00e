#pragma once

#include "settings/inifile.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <climits>

// What must hold of the settings read from any file, whatever its bytes. Shared by the corpus
// replay test and the settings fuzz target, so both judge a read by the same rules.
namespace SettingsConsistency {

namespace detail {

inline bool writeFile(const QString &path, QByteArrayView bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes.data(), bytes.size()) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString outside(const char *key, int value)
{
    return QStringLiteral("%1 = %2 outside its range").arg(QLatin1String(key)).arg(value);
}

#define KELVARO_RANGE(member, low, high)                                                                     \
    if (s.member < (low) || s.member > (high))                                                               \
        return outside(#member, s.member);

// The ranges the users of each value rely on.
inline QString rangeProblem(const Settings &s)
{
    KELVARO_RANGE(ChartEndBrushStyle, 0, 7)
    KELVARO_RANGE(JissekiHyouji, 0, 1)
    KELVARO_RANGE(ChartDefPosition, 0, 2)
    KELVARO_RANGE(ChartPointMark, 0, 2)
    KELVARO_RANGE(LinkLinePenStyle, 0, 5)
    KELVARO_RANGE(LinkLineWidth, 1, 3)
    KELVARO_RANGE(LinkLinePattern, 1, 2)
    KELVARO_RANGE(EventDefPosition, 0, 2)
    KELVARO_RANGE(InazumaLineWidth, 1, 3)
    KELVARO_RANGE(FukaGraphMax, 0, 2)
    KELVARO_RANGE(FukaGraphHeight, 0, 2)
    KELVARO_RANGE(PRep2Orientation, 0, 1)
    KELVARO_RANGE(PRep4Orientation, 0, 1)
    KELVARO_RANGE(PrintDateFormat, 0, 1)
    KELVARO_RANGE(ProxyPort, 0, 65535)
    KELVARO_RANGE(PrinterIndex, -1, INT_MAX)
    KELVARO_RANGE(ToDoJyouken, 0, 2)
    KELVARO_RANGE(ChartDefHeight, 1, INT_MAX)
    KELVARO_RANGE(ItemDefHeight, 1, INT_MAX)
    KELVARO_RANGE(BackupCount, 1, 99)
    KELVARO_RANGE(StartHour, 0, 24)
    KELVARO_RANGE(EndHour, s.StartHour, 24)
    KELVARO_RANGE(CustomTimeScale, 2, 9999)
    for (int width : s.ToDoListColWidth) {
        if (width < 2)
            return outside("ToDoListColWidth", width);
    }
    if (s.StartHour == 0 && s.EndHour == 0)
        return QStringLiteral("no working hours");
    const int hours = s.workingHoursPerDay();
    if (hours < 1 || hours > 24)
        return outside("working hours per day", hours);
    for (const QString *folder : {&s.DateIniDir, &s.BackupDir, &s.KanlenPath}) {
        if (!folder->isEmpty() && !folder->endsWith(QLatin1Char('/')))
            return QStringLiteral("folder \"%1\" without its separator").arg(*folder);
    }
    if (s.recentFiles.size() > Settings::kRecentFileCount)
        return QStringLiteral("%1 recent files").arg(s.recentFiles.size());
    for (const QString &file : s.recentFiles) {
        if (file.isEmpty())
            return QStringLiteral("an empty recent file");
    }
    if (!s.toolbars.isEmpty() && !ToolbarPositionsRestorable(s.Version))
        return QStringLiteral("toolbar positions of a version %1 file").arg(s.Version);
    return QString();
}

#undef KELVARO_RANGE

} // namespace detail

// Reads `bytes` as an ini file and as the settings file (through files in `scratchFolder`) and
// returns the first rule broken, in words; empty when all hold:
// - the ini codec is stable: the bytes written for the parsed file parse to the same bytes again;
// - every setting read lies in the range its users rely on;
// - what is saved reads back to the same settings: saved again, the file is the same.
inline QString problemReading(QByteArrayView bytes, const QString &scratchFolder)
{
    IniFile first;
    first.parse(bytes);
    const QByteArray written = first.toBytes();
    IniFile second;
    second.parse(written);
    if (second.toBytes() != written)
        return QStringLiteral("the ini file does not read back as written");
    if (second.sectionNames() != first.sectionNames())
        return QStringLiteral("the sections change when written and read back");
    for (const QString &section : first.sectionNames()) {
        for (const QString &key : first.keys(section)) {
            if (second.value(section, key) != first.value(section, key))
                return QStringLiteral("[%1] %2 changes when written and read back").arg(section, key);
        }
    }

    const QDir scratch(scratchFolder);
    const QString input = scratch.filePath(QStringLiteral("input.ini"));
    const QString saved = scratch.filePath(QStringLiteral("saved.ini"));
    const QString savedAgain = scratch.filePath(QStringLiteral("savedagain.ini"));
    QFile::remove(saved);
    QFile::remove(savedAgain);
    if (!detail::writeFile(input, bytes))
        return QStringLiteral("scratch file not written");

    Settings settings(scratchFolder);
    LoadSettings(input, settings, scratchFolder);
    if (const QString found = detail::rangeProblem(settings); !found.isEmpty())
        return found;

    if (!SaveSettings(saved, settings))
        return QStringLiteral("the settings read could not be saved");
    Settings reread(scratchFolder);
    LoadSettings(saved, reread, scratchFolder);
    if (!SaveSettings(savedAgain, reread))
        return QStringLiteral("the settings read back could not be saved");
    if (detail::readFile(saved) != detail::readFile(savedAgain))
        return QStringLiteral("the saved settings do not read back as saved");
    return QString();
}

} // namespace SettingsConsistency

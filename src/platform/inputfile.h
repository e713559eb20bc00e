#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// Every file the program reads from outside (schedules, CSV imports, the settings, holiday and
// template files, association lists, recovery notes) is opened here. Only a regular file opens, a
// symbolic link to one included: a FIFO, a device or a folder is refused at once, without waiting
// for a writer or reading endless bytes, and so is a file larger than its kind may be. The caps
// are listed in the README.
namespace InputFile {

enum class Kind {
    Schedule,       // a schedule file: opened, transferred to, backed up, recovered
    CsvImport,      // a CSV file to import
    Settings,       // the settings file Kelvaro2.ini
    Holidays,       // the holiday file Date.ini
    ChartTemplates, // the chart template file ChartTemplate.ini
    AssociationList, // the desktop's association lists (mimeapps.list, .desktop entries)
    RecoveryNote,   // the side file of a recovery copy
};

// The largest file of `kind` that is read, in bytes.
constexpr qint64 maxBytes(Kind kind)
{
    constexpr qint64 kMiB = qint64(1) << 20;
    switch (kind) {
    case Kind::Schedule:
        return 1000 * 1000 * 1000;
    case Kind::CsvImport:
        return 256 * kMiB;
    case Kind::Settings:
    case Kind::Holidays:
    case Kind::ChartTemplates:
        return 16 * kMiB;
    case Kind::AssociationList:
        return 4 * kMiB;
    case Kind::RecoveryNote:
        return 1 * kMiB;
    }
    return 0;
}

// The reasons a file is refused, shown after the caller's message.
inline const QString kNotRegularFile = QStringLiteral("通常のファイルではありません。");
inline const QString kTooLarge = QStringLiteral("ファイルが大きすぎます。");

// Opens `path` for reading into `file`, which is not open. False when it is missing, cannot be
// opened, is not a regular file or is larger than `kind` allows; `reason` then tells why (the
// system's text, or one of the reasons above).
bool open(QFile &file, const QString &path, Kind kind, QString *reason = nullptr);

// The whole file, read as open() opens it; nothing when it is refused or a read fails, with the
// reason in `reason`. A file that grows past the cap while it is read is refused as well.
std::optional<QByteArray> read(const QString &path, Kind kind, QString *reason = nullptr);

} // namespace InputFile

/*
 * Manages one recovery copy per running instance inside a "Recovery/" subfolder: start() picks a
 * name and locks "<name>.lock", write() and remove() handle this instance's copy and side file,
 * and orphans() finds copies whose lock nobody holds. An orphan can be adopted under this
 * instance's name, discarded, or moved to the damaged folder. Until start() succeeds the name is
 * empty, the path getters return empty strings, and write() and adopt() refuse to act.
 */
#include "file/recoverystore.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/inputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>

namespace {

const QString kCopySuffix = QStringLiteral(".xml");
const QString kSideSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");

// Swaps the last from.size() characters for `to`, so the path must already end in `from`:
// "R/12-ab.xml" with ".xml" to ".lock" gives "R/12-ab.lock".
QString pathWithSuffix(const QString &path, const QString &from, const QString &to)
{
    return path.left(path.size() - from.size()) + to;
}

} // namespace

RecoveryStore::RecoveryStore(const QString &dataFolder)
    : m_folder(Folders::withTrailingSeparator(dataFolder) + QStringLiteral("Recovery/"))
{}

RecoveryStore::~RecoveryStore()
{
    // The lock file of a running instance goes with it; after a crash it stays, unlocked.
    if (m_lock.isHeld()) {
        m_lock.release();
        QFile::remove(lockPathOf(m_name));
    }
}

bool RecoveryStore::start()
{
    if (m_lock.isHeld())
        return true;
    // A second call after a successful start returns true above without taking a new name.
    if (!QDir().mkpath(m_folder))
        return false;
    // Unique among the instances of every user of the folder and across restarts.
    m_name = QStringLiteral("%1-%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString lockPath = lockPathOf(m_name);
    // The empty lock file is created through the atomic writer before the lock is taken on it; if
    // either step fails, the lock is not held and isStarted() stays false.
    if (!WriteFileAtomically(lockPath, QByteArray()))
        return false;
    return m_lock.acquire(lockPath);
}

QString RecoveryStore::copyPath() const
{
    // Empty before start(), since there is no name yet to build the path from.
    return m_name.isEmpty() ? QString() : m_folder + m_name + kCopySuffix;
}

QString RecoveryStore::sidePath() const
{
    return m_name.isEmpty() ? QString() : m_folder + m_name + kSideSuffix;
}

QString RecoveryStore::lockPathOf(const QString &name) const
{
    return m_folder + name + kLockSuffix;
}

QByteArray RecoveryStore::sideFileText(const Entry &entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("original"), entry.originalPath);
    // The time is stored as ISO text and read back with the same format in readSideFile().
    object.insert(QStringLiteral("time"), entry.savedAt.toString(Qt::ISODate));
    object.insert(QStringLiteral("mode"), entry.mode);
    return QJsonDocument(object).toJson();
}

bool RecoveryStore::readSideFile(const QString &sidePath, Entry &entry)
{
    const std::optional<QByteArray> bytes = InputFile::read(sidePath, InputFile::Kind::RecoveryNote);
    if (!bytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    entry.originalPath = object.value(QStringLiteral("original")).toString();
    entry.savedAt = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate);
    entry.mode = object.value(QStringLiteral("mode")).toString();
    // The fields are filled as read, so the entry may be partly set even when this returns false
    // because no original path was recorded.
    return !entry.originalPath.isEmpty();
}

bool RecoveryStore::write(const QByteArray &bytes, const Entry &entry)
{
    if (!isStarted())
        return false;
    // The copy first: a side file always names a complete copy.
    return WriteFileAtomically(copyPath(), bytes) && WriteFileAtomically(sidePath(), sideFileText(entry));
}

void RecoveryStore::remove()
{
    if (m_name.isEmpty())
        return;
    // The side file goes before the copy, so no side file is left pointing at a removed copy.
    QFile::remove(sidePath());
    QFile::remove(copyPath());
}

bool RecoveryStore::hasCopy() const
{
    return !m_name.isEmpty() && QFileInfo::exists(copyPath());
}

QList<RecoveryStore::Entry> RecoveryStore::orphans() const
{
    QList<Entry> found;
    const QDir folder(m_folder);
    const QStringList copies = folder.entryList({QLatin1Char('*') + kCopySuffix}, QDir::Files);
    for (const QString &name : copies) {
        const QString base = name.left(name.size() - kCopySuffix.size());
        if (base == m_name)
            continue;
        // A running instance holds its lock file: its copies are its own business.
        const QString lockPath = lockPathOf(base);
        // A copy with no lock file, or with one that no process holds, counts as an orphan.
        if (QFileInfo::exists(lockPath) && isFileInUse(lockPath))
            continue;
        Entry entry;
        entry.copyPath = m_folder + name;
        entry.sidePath = m_folder + base + kSideSuffix;
        if (!readSideFile(entry.sidePath, entry)) {
            // Clears whatever readSideFile() filled in before failing, and falls back to the
            // copy's modification time for the ordering.
            entry.originalPath.clear();
            entry.savedAt = QFileInfo(entry.copyPath).lastModified();
        }
        found.append(entry);
    }
    // Entries without a valid time compare as the oldest, so they come last.
    std::sort(found.begin(), found.end(),
              [](const Entry &a, const Entry &b) { return a.savedAt > b.savedAt; });
    return found;
}

bool RecoveryStore::adopt(const Entry &entry)
{
    if (!isStarted())
        return false;
    // This instance's own copy and side file are removed first so the rename has a free target; if
    // the rename fails, this instance is left with no copy.
    remove();
    if (!QFile::rename(entry.copyPath, copyPath()))
        return false;
    // The side file is written anew under this instance's name; the dead one's goes.
    const bool written = WriteFileAtomically(sidePath(), sideFileText(entry));
    QFile::remove(entry.sidePath);
    // The dead instance's lock file sits beside its copy under the same base name.
    QFile::remove(pathWithSuffix(entry.copyPath, kCopySuffix, kLockSuffix));
    return written;
}

void RecoveryStore::discard(const Entry &entry)
{
    QFile::remove(entry.copyPath);
    QFile::remove(entry.sidePath);
    QFile::remove(pathWithSuffix(entry.copyPath, kCopySuffix, kLockSuffix));
}

QString RecoveryStore::setAside(const Entry &entry) const
{
    const QString target = damagedFolder();
    if (!QDir().mkpath(target))
        return QString();
    const QString moved = target + QFileInfo(entry.copyPath).fileName();
    if (!QFile::rename(entry.copyPath, moved))
        return QString();
    // A copy may have no side file, so its absence here is not an error.
    if (QFileInfo::exists(entry.sidePath))
        QFile::rename(entry.sidePath, target + QFileInfo(entry.sidePath).fileName());
    QFile::remove(pathWithSuffix(entry.copyPath, kCopySuffix, kLockSuffix));
    return moved;
}

#pragma once

#include "platform/editlock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The recovery copies of unsaved documents, kept in the folder "Recovery/" of the data folder,
// never beside or over the user's own file. Each running instance has a name of its own there
// ("<name>.xml" for the copy, "<name>.json" for the side file that says whose copy it is) and
// holds a lock on "<name>.lock" while it runs. A copy whose lock nobody holds any more was left by
// an instance that ended without saving (a crash, a power cut, a killed session): it is offered at
// the next start. Copies of running instances are never listed, so two instances never offer or
// remove each other's copies.
class RecoveryStore
{
public:
    // What the side file records about a copy.
    struct Entry
    {
        QString copyPath;     // the recovery copy itself
        QString sidePath;     // its side file
        QString originalPath; // the document's own file name
        QDateTime savedAt;    // when the copy was written
        // "edit": the document had been loaded from or saved to `originalPath`; "new": it had not.
        QString mode;

        bool hasFile() const { return mode == kModeEdit; }
    };

    static inline const QString kModeEdit = QStringLiteral("edit");
    static inline const QString kModeNew = QStringLiteral("new");

    // `dataFolder` is the program's data folder; nothing is created until start().
    explicit RecoveryStore(const QString &dataFolder);
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;
    ~RecoveryStore();

    // Creates the folder and takes this instance's name and lock. False when the folder cannot
    // be written: then no copy is kept.
    bool start();
    bool isStarted() const { return m_lock.isHeld(); }

    QString folder() const { return m_folder; }
    // The folder that damaged copies are moved to.
    QString damagedFolder() const { return m_folder + QStringLiteral("Damaged/"); }
    QString copyPath() const;
    QString sidePath() const;

    // Writes this instance's copy (`bytes`, the schedule file) and then its side file, each through
    // the atomic writer. False when either failed.
    bool write(const QByteArray &bytes, const Entry &entry);
    // Removes this instance's copy and side file. Harmless when there is none.
    void remove();
    bool hasCopy() const;

    // The copies left by instances that no longer run, newest first. A copy without a readable
    // side file is listed with an empty `originalPath`.
    QList<Entry> orphans() const;
    // Takes an orphan over as this instance's own copy (it then stays until this instance saves
    // or discards it), and removes the dead instance's lock file.
    bool adopt(const Entry &entry);
    // Deletes an orphan for good.
    static void discard(const Entry &entry);
    // Moves an orphan that could not be read into damagedFolder(), where it is kept and never
    // offered again. The path of the moved copy, or empty when it could not be moved.
    QString setAside(const Entry &entry) const;

    // The side file's text and its reading; exposed for the tests.
    static QByteArray sideFileText(const Entry &entry);
    static bool readSideFile(const QString &sidePath, Entry &entry);

private:
    QString lockPathOf(const QString &name) const;

    QString m_folder;
    QString m_name;
    EditLock m_lock;
};

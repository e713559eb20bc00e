#pragma once

#include <QString>

// The coordination between running instances of the program: an instance in edit mode keeps a
// shared lock on its open file, and another instance that cannot take the file exclusively finds
// it in use (and offers reference mode instead).
//
// On POSIX the lock is flock(2): a shared lock on the edit-mode handle, and an exclusive,
// non-blocking attempt on a fresh handle for the in-use test. flock locks belong to the open file
// description, so a second open of the same file in the same process does see the lock; the
// program therefore releases its own lock before it tests a file it holds itself.
//
// Saving replaces the file (write to a temporary file, then rename), so the lock taken on the old
// file does not guard the new one: after a save the lock is taken again on the new file. Use
// EditLockPause around the write (WriteSchedule does this when it is given the lock).
class EditLock
{
public:
    EditLock() = default;
    // Takes the lock on `path` at once; check isHeld().
    explicit EditLock(const QString &path);
    ~EditLock();
    EditLock(const EditLock &) = delete;
    EditLock &operator=(const EditLock &) = delete;

    // Opens `path` for reading and takes a shared lock on it, releasing any lock held before.
    // False when the file cannot be opened or another process holds it exclusively.
    bool acquire(const QString &path);
    // Closes the handle; the lock goes with it. Harmless when nothing is held.
    void release();

    bool isHeld() const { return m_handle >= 0; }
    // The file of the current or the last lock.
    QString path() const { return m_path; }

private:
    qintptr m_handle = -1;
    QString m_path;
};

// True when another handle (this process's or another's) holds a lock on `path`, so that the
// file cannot be taken exclusively. A file that cannot be opened at all is not "in use": the
// caller's own open reports that failure.
bool isFileInUse(const QString &path);

// Releases `lock` for the life of the guard (the file is about to be replaced) and takes it again
// when the guard ends, on every exit path: on `successPath` after commit(), otherwise on the file
// it held before. When the lock was not held and commit() was not called, nothing is taken.
// A null `lock` makes the guard do nothing.
class EditLockPause
{
public:
    explicit EditLockPause(EditLock *lock);
    ~EditLockPause();
    EditLockPause(const EditLockPause &) = delete;
    EditLockPause &operator=(const EditLockPause &) = delete;

    // The file was replaced: the lock is to be taken on `newPath` (the document is now in edit
    // mode on it).
    void commit(const QString &newPath) { m_committedPath = newPath; }

private:
    EditLock *m_lock;
    bool m_wasHeld = false;
    QString m_previousPath;
    QString m_committedPath;
};

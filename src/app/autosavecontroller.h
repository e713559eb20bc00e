#pragma once

#include "file/recoverystore.h"

#include <QDateTime>
#include <QObject>
#include <QThreadPool>

#include <memory>

class DocumentController;
class QTimer;
struct EditorState;

// Recovery copies of the open document, so that a crash, a power cut or a killed session loses
// at most a few minutes of work. While the document has unsaved changes, a copy is written every
// `AutoSaveMinutes` minutes, once the user has paused for kPauseSeconds: the schedule is copied
// on the window's thread (cheap) and written on another, so editing never waits for the disk.
// Saving, New, Open, Reload and closing without saving remove the copy; a reference-mode
// document has none.
//
// At start-up, copies left by instances that no longer run are offered: restored as a modified
// document under their original name, kept for later, or discarded.
class AutosaveController : public QObject
{
    Q_OBJECT
public:
    // How long the user must have left the document alone before a copy is written.
    static constexpr int kPauseSeconds = 2;

    static inline const QString kRestoreQuestion =
        QStringLiteral("前回、保存されていない変更があります。復元しますか？");
    static inline const QString kAnswersNote =
        QStringLiteral("（「いいえ」は次回の起動まで残し、「キャンセル」は破棄します）");
    // After the reason a recovery copy could not be restored: where it was put.
    static inline const QString kSetAsideNote = QStringLiteral("この復元用のコピーは復元せずに %1 に移しました。");
    static inline const QString kDiscardQuestion =
        QStringLiteral("復元用のデータを破棄します。よろしいですか？");

    AutosaveController(EditorState &state, DocumentController &documents, QObject *parent = nullptr);
    ~AutosaveController() override;

    // Writes a copy when one is due: the document is modified and may be saved, the interval has
    // passed since the first unsaved change or the last copy, and the last edit lies at least
    // kPauseSeconds back (all by Clock::now()). The timer calls it every second; tests call it
    // after moving the clock. True when a write was started.
    bool tick();
    // Waits until a copy being written has reached the disk.
    void waitForWrite();
    // Offers the copies of instances that no longer run, newest first, until one is restored.
    void offerRecoveryCopies();

    // The store of this instance; null until the document side has started.
    const RecoveryStore *store() const { return m_store.get(); }

signals:
    // A copy has been written (on the window's thread, after the background write ended).
    void copyWritten(bool ok);

private:
    void documentStarted();
    void documentEdited();
    void documentModifiedChanged(bool modified);
    void removeCopy();
    // The question for one copy: true when it was restored.
    bool offer(const RecoveryStore::Entry &entry);
    bool restore(const RecoveryStore::Entry &entry);

    EditorState &m_state;
    DocumentController &m_documents;
    std::unique_ptr<RecoveryStore> m_store;
    QTimer *m_timer;
    QThreadPool m_writer;
    // When the changes not yet in a copy began, and when the user last edited.
    QDateTime m_changedSince;
    QDateTime m_lastEdit;
    bool m_changesSinceCopy = false;
};

#include "app/autosavecontroller.h"

#include "app/documentcontroller.h"
#include "edit/editorstate.h"
#include "file/schedulesnapshot.h"
#include "file/schedulewriter.h"
#include "platform/clock.h"
#include "platform/ui/prompts.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

constexpr int kTickMilliseconds = 1000;
const QString kUtf8 = QStringLiteral("UTF-8");

QString describe(const RecoveryStore::Entry &entry)
{
    return QFileInfo(entry.originalPath).fileName() + QLatin1Char('\n') + entry.originalPath +
           QLatin1Char('\n') + entry.savedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

} // namespace

AutosaveController::AutosaveController(EditorState &state, DocumentController &documents, QObject *parent)
    : QObject(parent), m_state(state), m_documents(documents), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("autosaveController"));
    m_writer.setMaxThreadCount(1);
    m_timer->setInterval(kTickMilliseconds);
    connect(m_timer, &QTimer::timeout, this, &AutosaveController::tick);
    connect(&documents, &DocumentController::startedUp, this, &AutosaveController::documentStarted);
    connect(&documents, &DocumentController::edited, this, &AutosaveController::documentEdited);
    connect(&documents, &DocumentController::modifiedChanged, this, &AutosaveController::documentModifiedChanged);
    // New, Open and Reload start another document; an orderly close leaves nothing to recover.
    connect(&documents, &DocumentController::documentReset, this, &AutosaveController::removeCopy);
    connect(&documents, &DocumentController::closed, this, &AutosaveController::removeCopy);
}

AutosaveController::~AutosaveController()
{
    // The writer holds its own copy of the schedule; only its end is waited for.
    m_writer.waitForDone();
}

void AutosaveController::documentStarted()
{
    // "/V" keeps every document in reference mode: nothing to copy, nothing it could restore.
    if (m_state.document.forcedReference)
        return;
    auto store = std::make_unique<RecoveryStore>(m_state.document.dataFolder);
    // A data folder that cannot be written keeps no copies.
    if (!store->start())
        return;
    m_store = std::move(store);
    offerRecoveryCopies();
}

void AutosaveController::documentEdited()
{
    const QDateTime now = Clock::now();
    if (!m_changesSinceCopy)
        m_changedSince = now;
    m_changesSinceCopy = true;
    m_lastEdit = now;
    if (!m_timer->isActive())
        m_timer->start();
}

void AutosaveController::documentModifiedChanged(bool modified)
{
    if (modified)
        return;
    // Saved (or a document without changes took its place): the copy is out of date.
    m_timer->stop();
    removeCopy();
}

void AutosaveController::removeCopy()
{
    // A copy still being written would otherwise appear after its removal.
    m_writer.waitForDone();
    if (m_store)
        m_store->remove();
    m_changesSinceCopy = false;
}

bool AutosaveController::tick()
{
    const Settings &settings = m_state.settings;
    const DocumentState &document = m_state.document;
    if (!document.needsSavePrompt() || settings.AutoSaveMinutes <= 0 || !m_store ||
        !m_changesSinceCopy)
        return false;
    const QDateTime now = Clock::now();
    if (m_changedSince.secsTo(now) < qint64(settings.AutoSaveMinutes) * 60 ||
        m_lastEdit.secsTo(now) < kPauseSeconds)
        return false;
    // The previous copy is still on its way: this one comes at the next tick.
    if (m_writer.activeThreadCount() > 0)
        return false;

    // Text typed into a box still open is as much the user's work as any edit.
    m_state.edits.commitOpenEditors();
    // The schedule is copied here, while nothing else touches it, and written from the copy.
    // UTF-8 holds every character, whatever the document's own encoding.
    auto schedule = std::shared_ptr<Schedule>(CopySchedule(m_state.schedule));
    auto calendar = std::make_shared<WorkingCalendar>(m_state.calendar);
    ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(settings, document.programFolder);
    options.encoding = kUtf8;
    RecoveryStore::Entry entry;
    entry.originalPath = document.fileName;
    entry.savedAt = now;
    entry.mode = document.hasFile ? RecoveryStore::kModeEdit : RecoveryStore::kModeNew;

    m_changesSinceCopy = false;
    RecoveryStore *store = m_store.get();
    QPointer<AutosaveController> self(this);
    m_writer.start([store, schedule, calendar, options, entry, self] {
        const QByteArray bytes = BuildScheduleBytes(*schedule, *calendar, options);
        const bool ok = !bytes.isEmpty() && store->write(bytes, entry);
        QMetaObject::invokeMethod(
            self.get(), [self, ok] {
                if (self)
                    emit self->copyWritten(ok);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void AutosaveController::waitForWrite()
{
    m_writer.waitForDone();
}

void AutosaveController::offerRecoveryCopies()
{
    const QList<RecoveryStore::Entry> orphans = m_store->orphans();
    for (const RecoveryStore::Entry &entry : orphans) {
        if (offer(entry))
            return;
    }
}

bool AutosaveController::offer(const RecoveryStore::Entry &entry)
{
    // Without its side file nobody knows whose copy it is: it is kept aside, not offered.
    if (entry.originalPath.isEmpty()) {
        m_store->setAside(entry);
        return false;
    }
    const QString question = kRestoreQuestion + QStringLiteral("\n\n") + describe(entry) + QStringLiteral("\n\n") +
                             kAnswersNote;
    switch (prompts().confirm(question, Prompts::Buttons::YesNoCancel)) {
    case Prompts::Answer::Yes:
        return restore(entry);
    case Prompts::Answer::Cancel:
        // Cancel is also what closing the box gives: the copy goes only when that is confirmed.
        if (prompts().confirm(kDiscardQuestion) == Prompts::Answer::Yes)
            RecoveryStore::discard(entry);
        return false;
    default:
        return false;
    }
}

bool AutosaveController::restore(const RecoveryStore::Entry &entry)
{
    QString problem;
    if (!m_documents.openRecoveryCopy(entry.copyPath, entry.originalPath, entry.hasFile(), &problem)) {
        // A copy that could not be read whole is kept where it can be looked at, and never
        // offered again; the user is told why and where it went.
        const QString moved = m_store->setAside(entry);
        prompts().error(moved.isEmpty() ? problem : problem + QLatin1Char('\n') + kSetAsideNote.arg(moved));
        return false;
    }
    // The copy is this instance's now: it stays until the document is saved or discarded.
    m_store->adopt(entry);
    m_changesSinceCopy = false;
    return true;
}

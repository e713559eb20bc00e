/*
 * Handles two commands that bindings() ties to action names: moving or copying chosen items into
 * another file, and starting a new document from an existing one. Export runs the export dialog,
 * then ItemTransfer inside one edit step. The step's callback returns true only when the write
 * succeeded in Move mode, and it is the only place the current item is reset. The template command
 * asks about saving, then for a file and a start date. It opens that file as new with a prepare
 * callback that calls ShiftToNewStart. updateActions keeps export enabled only while the schedule
 * has items.
 */
#include "edit/item/transfercontroller.h"

#include "edit/editorstate.h"
#include "edit/item/dlgexport.h"
#include "edit/item/dlgfiletonewdata.h"
#include "edit/item/itemtransfer.h"
#include "edit/item/newfromfile.h"
#include "file/schedulewriter.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QAction>
#include <QFileInfo>

std::span<const CommandBinding<TransferController>> TransferController::bindings()
{
    // The table is static constexpr, so the span returned stays valid for the whole program.
    static constexpr CommandBinding<TransferController> table[] = {
        {"actExport", &TransferController::actExportExecute},
        {"actTemplate", &TransferController::actTemplateExecute},
    };
    return table;
}

TransferController::TransferController(EditorState &state, const TransferAccess &access, QWidget *window,
                                       const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_access(access), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("transferController"));
    BindCommands(commands, bindings(), this);
}

void TransferController::updateActions()
{
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actExport")))
        action->setEnabled(!m_state.schedule.itemlist.empty());
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actTemplate")))
        action->setEnabled(true);
}

void TransferController::actExportExecute()
{
    // Same condition as in updateActions, so the handler does nothing on an empty schedule however
    // it was reached.
    if (m_state.schedule.itemlist.empty())
        return;
    if (m_access.clearSelections)
        m_access.clearSelections();
    TdlgExport dialog(m_state.schedule, m_state.document.programFolder, m_window);
    if (RunModal(dialog) != QDialog::Accepted)
        return;

    ScheduleWriteOptions options =
        ScheduleWriteOptions::fromSettings(m_state.settings, m_state.document.programFolder);
    // The writer's question about losing characters goes to the user; any answer other than Yes
    // counts as no.
    options.confirmLossyShiftJis = [](const QString &question) {
        return prompts().confirm(question) == Prompts::Answer::Yes;
    };
    // An untitled document passes an empty string rather than its fileName.
    const QString openFile = m_state.document.hasFile ? m_state.document.fileName : QString();
    ItemTransfer::Result result;
    // Moved items leave this schedule: one step, which brings them back here (the other file
    // keeps its copies).
    m_state.edits.edit(EditKind::ItemTransfer, EditScope::wholeSchedule(m_state.schedule), [&] {
        {
            // The busy cursor is scoped to the transfer call, so it is gone before the callback
            // decides and before any message is shown.
            const BusyCursor busy;
            result = ItemTransfer::TransferItems(m_state.schedule, m_state.calendar, options, dialog.chosen(),
                                                 dialog.mode(), dialog.fileName(), openFile);
        }
        // A copy or a failed write leaves this schedule's items in place, so the callback returns
        // false.
        if (!result.written() || dialog.mode() != ItemTransfer::Mode::Move)
            return false;
        // The moved items are gone, so the current item becomes the first one, or -1 when none are
        // left.
        m_state.currentItem = m_state.schedule.itemlist.empty() ? -1 : 0;
        return true;
    });
    // The message is shown after the edit step has closed, whether or not anything was written.
    if (!result.message.isEmpty())
        prompts().error(result.message);
    // itemsChanged runs after every accepted export, in both modes.
    if (m_access.itemsChanged)
        m_access.itemsChanged();
    updateActions();
}

void TransferController::actTemplateExecute()
{
    // When askSaveIfModified is not set the command goes on; when it returns false, nothing else
    // happens.
    if (m_access.askSaveIfModified && !m_access.askSaveIfModified())
        return;
    Prompts::FileRequest request;
    request.caption = QStringLiteral("再利用するファイルを選択して下さい。");
    // The file dialog opens in the current document's folder.
    request.folder = QFileInfo(m_state.document.fileName).absolutePath();
    request.filter = QStringLiteral("xml (*.xml)");
    request.defaultSuffix = QStringLiteral("xml");
    const QString path = prompts().openFileName(request);
    if (path.isEmpty())
        return;
    TdlgFileToNewData dialog(Clock::today(), m_window);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // newStart is computed before openAsNew and captured by value in the callback.
    const double newStart = DateTime::fromDate(dialog.startDate());
    m_access.openAsNew(path, [this, newStart] {
        // `initialViewDate` is the file's own start date here.
        ShiftToNewStart(m_state.schedule, m_state.settings, m_state.calendar, m_state.document.initialViewDate,
                        newStart);
        // Assigned only after the shift, because ShiftToNewStart reads the old value as fileStart.
        m_state.document.initialViewDate = newStart;
    });
    updateActions();
}

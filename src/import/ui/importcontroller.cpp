/*
 * Binds the import command to this controller and runs the import. actImportExecute opens
 * TdlgImport with importFile as its callback. importFile reads the whole file, merges its text
 * into the schedule through the ImportDocument hooks, and then lists any rejected rows. The
 * optional hooks clearSelections, edit and imported are each checked before use.
 */
#include "importcontroller.h"

#include "import/ui/dlgimport.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

std::span<const CommandBinding<ImportController>> ImportController::bindings()
{
    // One static entry. The returned span points at this static storage, so it stays valid after
    // the call.
    static constexpr CommandBinding<ImportController> table[] = {
        {"actImport", &ImportController::actImportExecute},
    };
    return table;
}

ImportController::ImportController(const ImportDocument &document, QWidget *window, const CommandLookup &commands,
                                   QObject *parent)
    : QObject(parent), m_document(document), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("importController"));
    BindCommands(commands, bindings(), this);
}

void ImportController::documentReset()
{
    // When no action is bound under this name, nothing changes.
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actImport")))
        action->setEnabled(true);
}

void ImportController::actImportExecute()
{
    if (m_document.clearSelections)
        m_document.clearSelections();
    // The dialog always passes the encoding selected in its box, so this path never leaves the
    // encoding empty.
    TdlgImport dialog([this](const QString &path, CsvImport::Encoding encoding) { return importFile(path, encoding); },
                      m_window);
    RunModal(dialog);
}

bool ImportController::importFile(const QString &path, std::optional<CsvImport::Encoding> encoding)
{
    QString text;
    QString error;
    CsvImportResult result;
    {
        // The busy cursor and the redraw freeze end at the closing brace, before the error list is
        // shown.
        BusyCursor busy;
        // The whole file is read first: a file that cannot be read changes nothing.
        if (!ReadCsvFile(path, &text, &error, encoding)) {
            prompts().error(error);
            return false;
        }
        FreezeRedraw freeze(m_window);
        // The result is stored in the outer variable, so it is there whether the import ran inside
        // edit or directly.
        const auto apply = [&] {
            result = ImportCsvText(*m_document.schedule, *m_document.settings, *m_document.calendar, text,
                                   m_document.steps);
            return true;
        };
        // With an edit hook, the import runs as one edit over the whole schedule.
        if (m_document.edit)
            m_document.edit(EditKind::CsvImport, EditScope::wholeSchedule(*m_document.schedule), apply);
        else
            apply();
        if (m_document.imported)
            m_document.imported(result.currentItem);
    }
    if (!result.errors.isEmpty()) {
        TdlgImportError errors(path, result.errors, m_window);
        RunModal(errors);
    }
    // Rejected rows still count as an import; false is returned only when the file could not be
    // read.
    return true;
}

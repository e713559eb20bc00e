/*
 * Carries out the HTML and iCalendar export commands. Each one asks for a file name proposed from
 * the schedule file, builds the bytes from the schedule and calendar, writes them atomically and
 * reports the result in a prompt. The bindings table drives both the constructor's binding and
 * documentReset's re-enabling.
 */
#include "print/ui/sharecontroller.h"

#include "model/datetime.h"
#include "model/records.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/ui/prompts.h"
#include "print/csvoutput.h"
#include "print/icsexport.h"
#include "print/ui/htmlexport.h"

#include <QFileInfo>

std::span<const CommandBinding<ShareController>> ShareController::bindings()
{
    static constexpr CommandBinding<ShareController> table[] = {
        {"actHtmlExport", &ShareController::actHtmlExportExecute},
        {"actIcsExport", &ShareController::actIcsExportExecute},
    };
    return table;
}

ShareController::ShareController(const ShareDocument &document, const CommandLookup &commands,
                                 QObject *parent)
    : QObject(parent), m_document(document), m_commands(commands)
{
    BindCommands(commands, bindings(), this);
}

void ShareController::documentReset()
{
    for (const CommandBinding<ShareController> &binding : bindings())
        if (QAction *action = BoundAction(m_commands, QLatin1String(binding.name)))
            action->setEnabled(true);
}

QString ShareController::askFileName(const QString &filter, const QString &suffix) const
{
    const QString scheduleFile = m_document.fileName();
    Prompts::FileRequest request;
    // An unsaved schedule (empty file name) leaves the folder empty; otherwise the prompt opens in
    // the schedule file's folder.
    request.folder = scheduleFile.isEmpty() ? QString() : QFileInfo(scheduleFile).absolutePath();
    request.fileName = CsvOutput::ProposedOutputName(scheduleFile, suffix);
    request.filter = filter;
    request.defaultSuffix = suffix;
    return prompts().saveFileName(request);
}

bool ShareController::write(const QString &path, const QByteArray &bytes, const QString &doneMessage) const
{
    // On failure the write error is shown instead of the done message.
    if (!WriteFileAtomically(path, bytes)) {
        prompts().error(CsvOutput::kWriteFailedMessage);
        return false;
    }
    prompts().information(doneMessage);
    return true;
}

void ShareController::actHtmlExportExecute()
{
    const QString path = askFileName(HtmlExport::kHtmlFilter, HtmlExport::kHtmlSuffix);
    if (path.isEmpty())
        return;
    HtmlExport::Options options;
    // The page starts at the first day the chart view shows.
    options.start = m_document.firstShownDay();
    const QByteArray page =
        HtmlExport::PageText(*m_document.schedule, *m_document.calendar, *m_document.settings, options,
                             DateTime::fromDate(Clock::today()));
    // layoutChanged runs after PageText and before the write, whether or not the write then
    // succeeds.
    m_document.layoutChanged();
    write(path, page, kHtmlDoneMessage);
}

void ShareController::actIcsExportExecute()
{
    const QString path = askFileName(IcsExport::kIcsFilter, IcsExport::kIcsSuffix);
    if (path.isEmpty())
        return;
    IcsExport::Options options;
    options.scheduleFile = m_document.fileName();
    // The iCalendar stamp is the current time in UTC.
    options.stamp = Clock::now().toUTC();
    write(path, IcsExport::CalendarText(*m_document.schedule, *m_document.calendar, options),
          kIcsDoneMessage);
}

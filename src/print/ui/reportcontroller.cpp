#include "print/ui/reportcontroller.h"

#include "print/csvoutput.h"
#include "print/ui/csvsave.h"
#include "print/ui/dlgcsvcreate.h"
#include "print/ui/dlgprint1.h"
#include "print/ui/dlgprint2.h"
#include "print/ui/dlgprint4.h"
#include "print/ui/dlgprojectinfo.h"
#include "print/ui/listfilterframe.h"
#include "print/ui/listreports.h"
#include "print/ui/printcontroller.h"
#include "print/ui/reportpreview.h"

#include "model/records.h"
#include "platform/clock.h"
#include "platform/ui/prompts.h"
#include "settings/settings.h"

#include <QAction>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

namespace {

// Collects the names of used group slots in slot order, skipping slots with an empty name; the
// list dialog receives them.
QStringList groupNames(const Schedule &schedule)
{
    QStringList names;
    for (const GroupSlot &slot : schedule.groups)
        if (slot.isUsed() && !slot.groupname.isEmpty())
            names << slot.groupname;
    return names;
}

// The flag is set while a report preview runs; the report buttons do nothing meanwhile.
class PreviewOpen
{
public:
    // Sets the flag on construction and clears it on destruction, so the flag also drops if the
    // modal run is left by an exception. Copying is deleted so that only one object clears the
    // flag.
    explicit PreviewOpen(bool &flag) : m_flag(flag) { m_flag = true; }
    ~PreviewOpen() { m_flag = false; }
    PreviewOpen(const PreviewOpen &) = delete;
    PreviewOpen &operator=(const PreviewOpen &) = delete;

private:
    bool &m_flag;
};

} // namespace

// One table serves both the constructor's binding and documentReset's re-enabling, so a new row
// here covers both. The span refers to a static array and stays valid for the program's life.
std::span<const CommandBinding<ReportController>> ReportController::bindings()
{
    static constexpr CommandBinding<ReportController> table[] = {
        {"actPrint2", &ReportController::actPrint2Execute},
        {"actCSVCreate", &ReportController::actCSVCreateExecute},
        {"actProjectInfo", &ReportController::actProjectInfoExecute},
    };
    return table;
}

ReportController::ReportController(const ReportDocument &document, QWidget *window,
                                   const CommandLookup &commands, PrintDesk &desk, QObject *parent)
    : QObject(parent), m_document(document), m_window(window), m_commands(commands), m_desk(desk)
{
    // Connects each named action that the lookup finds to its handler on this object.
    BindCommands(commands, bindings(), this);
}

void ReportController::documentReset()
{
    // Enables each bound action again; a name the lookup does not find is skipped.
    for (const CommandBinding<ReportController> &binding : bindings())
        if (QAction *action = BoundAction(m_commands, QLatin1String(binding.name)))
            action->setEnabled(true);
}

// Used as a gate before a print dialog opens: with no printer listed, the error is shown and false
// is returned.
bool ReportController::hasPrinter()
{
    if (!m_desk.printerNames().isEmpty())
        return true;
    prompts().error(kNoPrinterMessage);
    return false;
}

// Starts the filter from the days the chart view shows and the stored print date format.
ListFilter ReportController::initialFilter() const
{
    const auto [first, last] = m_document.shownDays();
    return InitialListFilter(*m_document.schedule, first, last, m_document.settings->PrintDateFormat);
}

// Opens the list dialog only when the schedule has items and a printer exists. The printer and
// date-format choices are written into Settings as soon as they are made, so they persist even if
// the dialog is cancelled. A stored orientation of 1 means landscape.
void ReportController::actPrint2Execute()
{
    if (m_document.schedule->itemlist.empty() || !hasPrinter())
        return;
    const QStringList printers = m_desk.printerNames();
    TdlgPrint2 dialog(initialFilter(), groupNames(*m_document.schedule), printers,
                      PrinterChoice(m_document.settings->PrinterIndex, printers),
                      m_document.settings->PRep2Orientation == 1, m_window);
    Settings &settings = *m_document.settings;
    dialog.onPrinterChosen = [&settings](int index) { settings.PrinterIndex = index; };
    dialog.filterFrame()->onDateFormatChosen = [&settings](int format) { settings.PrintDateFormat = format; };
    // The baseline choice is offered only when the schedule has a baseline.
    if (m_document.schedule->baseline.exists())
        dialog.filterFrame()->offerBaseline();
    // The dialog receives printScheduleList's result for print; a preview's result is dropped.
    dialog.onPrint = [this](const ListFilter &filter, const ReportPrintChoice &choice) {
        return printScheduleList(filter, choice, false);
    };
    dialog.onPreview = [this](const ListFilter &filter, const ReportPrintChoice &choice) {
        printScheduleList(filter, choice, true);
    };
    dialog.onCsvOutput = [this](const ListFilter &filter) { btnCsvOutputClick(filter); };
    m_desk.exec(dialog);
}

// Returns false while a preview is open, when the filter selects no rows (after an information
// prompt), or when printing fails; a preview returns true once it has closed. The rows sit behind
// a shared_ptr to const, so the report and the callback that copies it share one row list.
bool ReportController::printScheduleList(const ListFilter &filter, const ReportPrintChoice &choice,
                                         bool preview)
{
    if (m_previewOpen)
        return false;
    // The date format follows the filter's time option: 1 with time, 0 without.
    m_document.settings->PrintDateFormat = filter.withTime ? 1 : 0;
    auto rows = std::make_shared<const std::vector<TPrintRec2>>(
        CollectPrintRows(*m_document.schedule, *m_document.calendar, filter));
    if (rows->empty()) {
        prompts().information(kNoPrintRowsMessage);
        return false;
    }
    // Orientation is stored only once rows exist, so an empty selection leaves the saved
    // orientation unchanged.
    m_document.settings->PRep2Orientation = choice.landscape ? 1 : 0;
    const BandReport report = ScheduleListReport(rows, filter, choice.landscape, Clock::today());
    if (!preview) {
        // After an error the dialog stays open for another try.
        const bool printed = printReport(report, choice, 1, kLastPageNumber);
        if (!printed)
            prompts().error(kPrintErrorMessage);
        return printed;
    }
    // The callback captures report by value, so the report is still valid when the preview's print
    // runs. The pages argument, the preview's page count, goes to TdlgPrint1.
    previewReport(report, kScheduleListTitle, [this, report](int pages) {
        // The chart print dialog without its page settings: printer, copies and the pages to print.
        PrintRequest request;
        request.paper.printerIndex = PrinterChoice(m_document.settings->PrinterIndex, m_desk.printerNames());
        request.creationDate = Clock::today();
        TdlgPrint1 dialog(request, m_desk.printerNames(), pages, m_window);
        for (const char *hidden : {"btnPageSetting", "btnPrinterSetting", "btnPrintItems"})
            if (auto *button = dialog.findChild<QPushButton *>(QLatin1String(hidden)))
                button->hide();
        if (m_desk.exec(dialog) != QDialog::Accepted)
            return;
        const PrintRequest chosen = dialog.request();
        // The chosen printer is saved before printing, so it is kept even if printing fails.
        m_document.settings->PrinterIndex = chosen.paper.printerIndex;
        // Orientation is taken from the report rather than from Settings, so the printout matches
        // what the preview showed.
        const ReportPrintChoice choice{chosen.paper.printerIndex, chosen.paper.copies,
                                       report.orientation == QPageLayout::Landscape};
        if (!printReport(report, choice, chosen.firstPage(), chosen.lastPage()))
            prompts().error(kPrintErrorMessage);
    });
    return true;
}

// The file name is asked for before rows are collected, so an empty selection is reported only
// after a name was chosen. A cancelled file prompt (empty path) does nothing.
void ReportController::btnCsvOutputClick(const ListFilter &filter)
{
    if (m_previewOpen)
        return;
    m_document.settings->PrintDateFormat = filter.withTime ? 1 : 0;
    const QString path = AskCsvFileName(m_document.fileName());
    if (path.isEmpty())
        return;
    const std::vector<TPrintRec2> rows = CollectPrintRows(*m_document.schedule, *m_document.calendar, filter);
    if (rows.empty()) {
        prompts().information(CsvOutput::kNoRowsMessage);
        return;
    }
    SaveCsvText(path, CsvOutput::ListCsvText(rows, filter));
}

// Selections are cleared first, even when the command then returns early. The CSV is built from
// the whole schedule with the filter the dialog holds after OK.
void ReportController::actCSVCreateExecute()
{
    if (m_document.clearSelections)
        m_document.clearSelections();
    if (m_document.schedule->itemlist.empty() || !hasPrinter() || m_previewOpen)
        return;
    TdlgCsvCreate dialog(initialFilter(), m_window);
    Settings &settings = *m_document.settings;
    dialog.filterFrame()->onDateFormatChosen = [&settings](int format) { settings.PrintDateFormat = format; };
    if (m_desk.exec(dialog) != QDialog::Accepted)
        return;
    const QString path = AskCsvFileName(m_document.fileName());
    if (path.isEmpty())
        return;
    SaveCsvText(path, CsvOutput::ExternalLinkCsvText(*m_document.schedule, dialog.filter()));
}

// store applies the values through the document's edit hook when there is one, making the change a
// single edit, and otherwise applies them directly; then it reports the title change. It runs on
// OK and also before printing from inside the dialog.
void ReportController::actProjectInfoExecute()
{
    TdlgProjectInfo dialog(*m_document.schedule, m_document.fileName(), m_window);
    const auto store = [this](const ProjectInfoValues &values) {
        const auto apply = [&] {
            values.applyTo(*m_document.schedule);
            return true;
        };
        if (m_document.edit)
            m_document.edit(EditKind::ProjectInfo, EditScope::none(), apply);
        else
            apply();
        if (m_document.titleChanged)
            m_document.titleChanged();
    };
    // The callback holds store by reference; store lives until this function returns, and the
    // dialog runs to completion before that.
    dialog.onPrint = [this, &store](const ProjectInfoValues &values) {
        // Printers are checked before anything is stored, so with no printer the schedule is left
        // unchanged.
        if (m_desk.printerNames().isEmpty()) {
            prompts().error(kNoPrinterMessage);
            return;
        }
        // The values go into the schedule as OK takes them, so a later Cancel keeps them, and the
        // document is marked modified so that closing asks to save them.
        store(values);
        const QStringList printers = m_desk.printerNames();
        TdlgPrint3 print(printers, PrinterChoice(m_document.settings->PrinterIndex, printers), m_window);
        Settings &settings = *m_document.settings;
        print.onPrinterChosen = [&settings](int index) { settings.PrinterIndex = index; };
        print.onPreview = [this](const ReportPrintChoice &choice) { printProjectSheet(choice, true); };
        if (m_desk.exec(print) == QDialog::Accepted)
            printProjectSheet(print.choice(), false);
    };
    if (m_desk.exec(dialog) == QDialog::Accepted)
        store(dialog.values());
}

// The sheet is built from the schedule as it is now, so after store it shows the values just
// taken.
void ReportController::printProjectSheet(const ReportPrintChoice &choice, bool preview)
{
    if (m_previewOpen)
        return;
    const BandReport report = ProjectInfoReport(*m_document.schedule, m_document.fileName(), Clock::today());
    if (!preview) {
        if (!printReport(report, choice, 1, kLastPageNumber))
            prompts().error(kPrintErrorMessage);
        return;
    }
    // The page count passed by the preview is ignored; a fresh TdlgPrint3 picks the printer and
    // copies.
    previewReport(report, kProjectInfoTitle, [this, report](int) {
        const QStringList printers = m_desk.printerNames();
        TdlgPrint3 print(printers, PrinterChoice(m_document.settings->PrinterIndex, printers), m_window);
        print.hidePreview();
        Settings &settings = *m_document.settings;
        print.onPrinterChosen = [&settings](int index) { settings.PrinterIndex = index; };
        if (m_desk.exec(print) == QDialog::Accepted &&
            !printReport(report, print.choice(), 1, kLastPageNumber))
            prompts().error(kPrintErrorMessage);
    });
}

// Does nothing during a preview or when there are no rows. The rows are copied once into a shared
// list that reportFor captures, so the final print and each preview build their report from the
// same rows for the orientation chosen. reportFor reads PrintDateFormat when it is called, not
// when it is created.
void ReportController::printToDoList(const std::vector<ToDoReportRow> &rows, const QDate &firstDay,
                                     const QDate &lastDay)
{
    if (m_previewOpen || rows.empty())
        return;
    Settings &settings = *m_document.settings;
    const auto shared = std::make_shared<const std::vector<ToDoReportRow>>(rows);
    const auto reportFor = [shared, firstDay, lastDay, &settings](bool landscape) {
        return ToDoListReport(shared, firstDay, lastDay, landscape, settings.PrintDateFormat == 1, Clock::today());
    };
    const QStringList printers = m_desk.printerNames();
    TdlgPrint4 dialog(printers, PrinterChoice(settings.PrinterIndex, printers), settings.PRep4Orientation == 1,
                      m_window);
    dialog.onPrinterChosen = [&settings](int index) { settings.PrinterIndex = index; };
    // The orientation is stored before the preview shows; the preview's print dialog is built with
    // that same orientation.
    dialog.onPreview = [this, &settings, reportFor](const ReportPrintChoice &choice) {
        if (m_previewOpen)
            return;
        settings.PRep4Orientation = choice.landscape ? 1 : 0;
        const BandReport report = reportFor(choice.landscape);
        previewReport(report, kToDoListTitle, [this, report, &settings, landscape = choice.landscape](int) {
            const QStringList names = m_desk.printerNames();
            TdlgPrint4 print(names, PrinterChoice(settings.PrinterIndex, names), landscape, m_window);
            print.fixForPreview();
            print.onPrinterChosen = [&settings](int index) { settings.PrinterIndex = index; };
            if (m_desk.exec(print) == QDialog::Accepted &&
                !printReport(report, print.choice(), 1, kLastPageNumber))
                prompts().error(kPrintErrorMessage);
        });
    };
    // On OK the orientation is stored, and a report is built for it and printed.
    if (m_desk.exec(dialog) != QDialog::Accepted)
        return;
    const ReportPrintChoice choice = dialog.choice();
    settings.PRep4Orientation = choice.landscape ? 1 : 0;
    if (!printReport(reportFor(choice.landscape), choice, 1, kLastPageNumber))
        prompts().error(kPrintErrorMessage);
}

// Returns true when the desk opens no printer, treating that as a cancel. Returns false when
// preparing the device, beginning the painter, starting a page, painting or finishing PDF output
// fails. The copy count is set on the printer, and the report is painted CopiesToPaint times; each
// copy after the first starts on a new page. If that count is 3, for example, the report is
// painted three times with two newPage calls.
bool ReportController::printReport(const BandReport &report, const ReportPrintChoice &choice, int first,
                                   int last)
{
    const std::unique_ptr<QPrinter> printer =
        m_desk.openPrinter(PrinterTarget{choice.printerIndex, QPrinter::HighResolution, {}, m_document.fileName()},
                           m_window);
    if (!printer)
        return true; // cancelled: nothing to report
    printer->setCopyCount(choice.copies);
    if (!PrepareReportDevice(report, *printer))
        return false;
    QPainter painter;
    bool painted = painter.begin(printer.get());
    const int copies = CopiesToPaint(*printer, choice.copies);
    for (int copy = 0; painted && copy < copies; ++copy)
        painted = (copy == 0 || printer->newPage()) && PaintBandReport(report, painter, *printer, first, last);
    // end() is called only if begin succeeded. The painter ends before FinishPdfPrint runs, and
    // short-circuiting skips FinishPdfPrint when painting failed.
    return (!painter.isActive() || painter.end()) && painted && FinishPdfPrint(*printer);
}

// m_previewOpen stays set for as long as the window runs. The preview paints into a local
// high-resolution PDF-format printer; that printer outlives the window, as the window requires,
// because locals are destroyed in reverse order.
void ReportController::previewReport(const BandReport &report, const QString &caption,
                                     const std::function<void(int pages)> &printFromPreview)
{
    const PreviewOpen open(m_previewOpen);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kPdfResolution);
    TfrmReportPreview window(report, printer, caption, m_window);
    window.onPrint = printFromPreview;
    m_desk.exec(window);
}

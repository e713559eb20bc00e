/*
 * Runs the chart print commands of the main window: printing opens the print dialog and prints the
 * pages it names, the preview opens a window whose print button reopens that dialog with the page
 * count known, and the page setting writes the schedule's paper through the window's edit path.
 * Every modal dialog runs through the PrintDesk, which also opens printers and moves paper values
 * into and out of them. Run-time paper values are kept in m_paper, while paper size and
 * orientation are read from the schedule and the printer index is checked against the current
 * names at each use. A print opens a printer, applies the paper, builds a ChartPrint, checks the
 * page has a body, paints the page span and finally mends a PDF's text map.
 */
#include "printcontroller.h"

#include "print/pdftextmap.h"
#include "print/ui/dlgpagesetting.h"
#include "print/ui/dlgprintitem.h"
#include "print/ui/previewwindow.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/ui/prompts.h"
#include "settings/settings.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <utility>

namespace {

// The three print commands are off while a print runs and come back as they were on every way
// out of it, an error included.
class PrintCommandsPaused
{
public:
    // A name with no action leaves its slot null, and that slot is skipped here and in the
    // destructor; each found action's state is saved before it is switched off.
    explicit PrintCommandsPaused(const CommandLookup &commands)
    {
        for (size_t k = 0; k < m_actions.size(); ++k) {
            m_actions[k] = commands.action(QLatin1String(kNames[k]));
            if (m_actions[k]) {
                m_enabled[k] = m_actions[k]->isEnabled();
                m_actions[k]->setEnabled(false);
            }
        }
    }
    // Runs on every return and when an exception unwinds the scope, so each action gets back the
    // state it had, not simply on.
    ~PrintCommandsPaused()
    {
        for (size_t k = 0; k < m_actions.size(); ++k)
            if (m_actions[k])
                m_actions[k]->setEnabled(m_enabled[k]);
    }
    PrintCommandsPaused(const PrintCommandsPaused &) = delete;
    PrintCommandsPaused &operator=(const PrintCommandsPaused &) = delete;

private:
    static constexpr std::array<const char *, 3> kNames{"actPrint1", "actPrint2", "actPreview"};
    std::array<QAction *, 3> m_actions{};
    std::array<bool, 3> m_enabled{};
};

// Falls back to 96 when there is no primary screen, as on a machine without a display.
double screenDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96;
}

} // namespace

// True when the output is not a PDF or has no file name. The written file is read back whole; when
// RepairPdfTextMap returns 0 the file is left as it is, otherwise the result is whether the
// changed bytes could be written atomically.
bool FinishPdfPrint(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    QFile file(printer.outputFileName());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = file.readAll();
    file.close();
    return RepairPdfTextMap(pdf) == 0 || WriteFileAtomically(printer.outputFileName(), pdf);
}

std::span<const CommandBinding<PrintController>> PrintController::bindings()
{
    // Only these three commands are bound here, so documentReset switches on only these.
    static constexpr CommandBinding<PrintController> table[] = {
        {"actPrint1", &PrintController::actPrint1Execute},
        {"actPreview", &PrintController::actPreviewExecute},
        {"actPageSetting", &PrintController::actPageSettingExecute},
    };
    return table;
}

PrintController::PrintController(const PrintDocument &document, QWidget *window,
                                 const CommandLookup &commands, std::unique_ptr<PrintDesk> desk,
                                 QObject *parent)
    : QObject(parent), m_document(document), m_window(window), m_commands(commands), m_desk(std::move(desk)),
      m_creationDate(Clock::today())
{
    BindCommands(commands, bindings(), this);
}

PrintController::~PrintController() = default;

void PrintController::documentReset()
{
    // A new or opened schedule starts with today's creation date and the printer index stored in
    // the settings.
    m_creationDate = Clock::today();
    m_paper.printerIndex = m_document.settings->PrinterIndex;
    for (const CommandBinding<PrintController> &binding : bindings())
        if (QAction *action = BoundAction(m_commands, QLatin1String(binding.name)))
            action->setEnabled(true);
}

bool PrintController::HasPrinter()
{
    if (!m_desk->printerNames().isEmpty())
        return true;
    prompts().error(kNoPrinterMessage);
    return false;
}

ChartPrint::Context PrintController::context() const
{
    // Today is passed as a DateTime for the chart, while the creation date is the stored one,
    // which the print dialog may have changed.
    return {*m_document.schedule,
            *m_document.calendar,
            *m_document.settings,
            m_document.range(),
            DateTime::fromDate(Clock::today()),
            m_creationDate};
}

PrintRequest PrintController::request() const
{
    PrintRequest request;
    request.paper = m_paper;
    // A stale stored index becomes -1, the first choice: with a stored 3 and two names it falls
    // back to the first printer.
    request.paper.printerIndex = PrinterChoice(m_document.settings->PrinterIndex, m_desk->printerNames());
    request.paper.papersize = m_document.schedule->papersize;
    request.paper.orientation = m_document.schedule->orientation;
    request.creationDate = m_creationDate;
    return request;
}

void PrintController::actPrint1Execute()
{
    // An empty item list does nothing, silently; only a missing printer gives a message.
    if (m_document.schedule->itemlist.empty() || !HasPrinter())
        return;
    // The commands stay off through the dialog and the print that follows it.
    const PrintCommandsPaused paused(m_commands);
    runPrintDialog(0);
}

void PrintController::actPreviewExecute()
{
    if (m_document.schedule->itemlist.empty() || !HasPrinter())
        return;
    // The preview itself is not paused; its print button pauses the commands while its dialog
    // runs.
    PrintChart(true);
}

void PrintController::actPageSettingExecute()
{
    if (!HasPrinter())
        return;
    runPageSetting();
}

void PrintController::runPrintDialog(int lastPage)
{
    TdlgPrint1 dialog(request(), m_desk->printerNames(), lastPage, m_window);
    dialog.onPageSetting = [this] { runPageSetting(); };
    dialog.onPrinterSetting = [this](const PaperSettings &paper) { return runPrinterSetting(paper); };
    if (auto *btnItems = dialog.findChild<QPushButton *>(QStringLiteral("btnPrintItems"))) {
        btnItems->setEnabled(true);
        // The edit covers every item row; the dialog is the connection's context, so the lambda's
        // reference to it cannot outlive it.
        connect(btnItems, &QPushButton::clicked, &dialog, [this, &dialog] {
            Schedule &schedule = *m_document.schedule;
            runEdit(EditKind::ItemSetting, EditScope::run(0, int(schedule.itemlist.size())),
                    [&] { return RunPrintItemDialog(schedule, &dialog); });
        });
    }
    if (m_desk->exec(dialog) != QDialog::Accepted)
        return;
    // On OK the chosen paper becomes the run-time paper, its printer index is stored in the
    // settings and the chosen creation date replaces the current one before printing.
    const PrintRequest chosen = dialog.request();
    m_paper = chosen.paper;
    m_document.settings->PrinterIndex = chosen.paper.printerIndex;
    m_creationDate = chosen.creationDate;
    PrintChart(false, chosen.firstPage(), chosen.lastPage());
}

bool PrintController::runEdit(EditKind kind, const EditScope &scope, const std::function<bool()> &apply)
{
    // Without an edit path the change is applied directly and its result returned.
    return m_document.edit ? m_document.edit(kind, scope, apply) : apply();
}

void PrintController::runPageSetting()
{
    PaperSettings paper = m_paper;
    paper.printerIndex = PrinterChoice(m_document.settings->PrinterIndex, m_desk->printerNames());
    TdlgPageSetting dialog(PageSettingValues::of(*m_document.schedule, *m_document.settings, paper),
                           m_desk->printerNames(), m_document.settings->ShowWeekNo, m_window);
    if (m_desk->exec(dialog) != QDialog::Accepted)
        return;
    // The dialog's values reach the schedule, the settings and m_paper as one edit, only after OK.
    runEdit(EditKind::PageSetup, EditScope::none(), [&] {
        dialog.values().applyTo(*m_document.schedule, *m_document.settings, m_paper);
        return true;
    });
}

std::optional<PaperSettings> PrintController::runPrinterSetting(const PaperSettings &paper)
{
    // Opening the printer may ask for a PDF file when the PDF choice is made; each cancel or
    // failure below returns nullopt and leaves m_paper and the schedule as they were.
    const std::unique_ptr<QPrinter> printer =
        m_desk->openPrinter(PrinterTarget{paper.printerIndex, QPrinter::HighResolution, {}, documentPath()},
                            m_window);
    if (!printer)
        return std::nullopt;
    if (!m_desk->applyPaperSettings(*printer, paper)) {
        prompts().error(kPaperSettingsFailed);
        return std::nullopt;
    }
    QPrintDialog setup(printer.get(), m_window);
    if (m_desk->exec(setup) != QDialog::Accepted)
        return std::nullopt;
    PaperSettings read = paper;
    if (!m_desk->readPaperSettings(*printer, read)) {
        prompts().error(kPaperSettingsUnreadable);
        return std::nullopt;
    }
    // The PDF file named here is the one the print writes: it is not asked for again.
    read.pdfFile = printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    // The values read back become the run-time paper, the stored printer index, and through one
    // edit the schedule's paper size and orientation.
    m_paper = read;
    m_document.settings->PrinterIndex = read.printerIndex;
    runEdit(EditKind::PageSetup, EditScope::none(), [&] {
        m_document.schedule->papersize = read.papersize;
        m_document.schedule->orientation = read.orientation;
        return true;
    });
    return read;
}

bool PrintController::pageHasBody(const ChartPrint &print)
{
    if (print.plan().hasBody())
        return true;
    prompts().warning(kMarginTooLargeMessage);
    return false;
}

bool PrintController::PrintChart(bool preview, int first, int last)
{
    // Paper size and orientation always come from the schedule, copies and the rest from the
    // run-time paper.
    PaperSettings paper = m_paper;
    paper.printerIndex = PrinterChoice(m_document.settings->PrinterIndex, m_desk->printerNames());
    paper.papersize = m_document.schedule->papersize;
    paper.orientation = m_document.schedule->orientation;
    if (preview)
        return showPreview(paper);

    // A file the printer set-up chose serves this print only.
    const PrinterTarget target{paper.printerIndex, QPrinter::HighResolution,
                               std::exchange(m_paper.pdfFile, QString()), documentPath()};
    const std::unique_ptr<QPrinter> printer = m_desk->openPrinter(target, m_window);
    if (!printer)
        return false;
    if (!m_desk->applyPaperSettings(*printer, paper)) {
        prompts().error(kPaperSettingsFailed);
        return false;
    }
    const ChartPrint print(context(), *printer, screenDpi(), false);
    if (!pageHasBody(print))
        return false;
    // An empty span returns false without a message.
    const PageSpan span = PagesToPrint(first, last, print.pageCount());
    if (span.last < span.first)
        return false;
    const int copies = CopiesToPaint(*printer, paper.copies);
    // The bar counts painted pages: two copies of pages 3 to 5 take 6 steps. An empty cancel text
    // shows no cancel button.
    QProgressDialog progress(QStringLiteral("レポート処理中．．．"), QString(), 0,
                             copies * (span.last - span.first + 1), m_window);
    progress.setWindowTitle(QStringLiteral("レポート処理中．．．"));
    // Jobs that end within half a second never show the dialog.
    progress.setMinimumDuration(500);
    QPainter painter;
    // When the painter cannot start, the loops are skipped and the print ends as an error.
    bool printed = painter.begin(printer.get());
    for (int copy = 0; printed && copy < copies; ++copy) {
        for (int page = span.first; page <= span.last; ++page) {
            // A new page is started before every page but the very first of the job, across copies
            // too.
            if (copy > 0 || page > span.first)
                printed = printed && printer->newPage();
            print.paintPage(painter, page);
            progress.setValue(progress.value() + 1);
        }
    }
    // The painter is ended before the PDF is read back, so the file is complete; the short-circuit
    // skips the repair when anything before failed.
    printed = (!painter.isActive() || painter.end()) && printed && FinishPdfPrint(*printer);
    if (!printed)
        prompts().error(kPrintErrorMessage);
    return printed;
}

bool PrintController::showPreview(const PaperSettings &settings)
{
    // The preview's paper: the printer's page at the PDF's resolution, one copy, never sent anywhere.
    PaperSettings paper = settings;
    // One copy, and the PDF resolution, so the preview lays out the pages as a PDF print would.
    paper.copies = 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(kPdfResolution);
    if (!m_desk->applyPaperSettings(printer, paper)) {
        prompts().error(kPaperSettingsFailed);
        return false;
    }
    // The body check runs on a throwaway print before the window is built; the window makes its
    // own ChartPrint.
    if (!pageHasBody(ChartPrint(context(), printer, screenDpi(), true)))
        return false;
    TfrmLightRep window(context(), printer, screenDpi(), m_window);
    window.onPrint = [this](int pages) {
        const PrintCommandsPaused paused(m_commands);
        runPrintDialog(pages);
    };
    // The window's result is ignored: once it was shown the preview counts as done.
    m_desk->exec(window);
    return true;
}

QString PrintController::documentPath() const
{
    return m_document.fileName ? m_document.fileName() : QString();
}

int CopiesToPaint(const QPrinter &printer, int copies)
{
    // A printer makes its copies itself; a PDF file gets them as pages.
    return printer.outputFormat() == QPrinter::PdfFormat ? std::clamp(copies, 1, 10) : 1;
}

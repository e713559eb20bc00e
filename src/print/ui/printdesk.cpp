/*
 * Gives the desktop side of printing: the printer list is the system's printers with the PDF
 * choice last, a printer is opened for a target, paper values are moved into and out of a
 * QPrinter, and dialogs run modally.
 */
#include "printdesk.h"

#include "print/csvoutput.h"
#include "print/ui/chartprint.h"

#include "platform/ui/prompts.h"

#include <QDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>

QStringList PrintDesk::printerNames() const
{
    return prompts().printerNames() << kPdfPrinterName;
}

std::unique_ptr<QPrinter> PrintDesk::openPrinter(const PrinterTarget &target, QWidget *)
{
    const QStringList names = printerNames();
    // -1 becomes 0, the first name; an index past the end gives an empty name from value().
    const QString name = names.value(std::max(0, target.index));
    auto printer = std::make_unique<QPrinter>(target.mode);
    if (name == kPdfPrinterName) {
        QString file = target.pdfFile;
        // With no file chosen yet, the save dialog starts beside the schedule's file with a name
        // proposed from it.
        if (file.isEmpty()) {
            Prompts::FileRequest request;
            request.caption = QStringLiteral("PDFファイルに印刷");
            request.folder =
                target.documentPath.isEmpty() ? QString() : QFileInfo(target.documentPath).absolutePath();
            request.fileName = CsvOutput::ProposedOutputName(target.documentPath, QStringLiteral("pdf"));
            request.filter = QStringLiteral("PDF (*.pdf)");
            request.defaultSuffix = QStringLiteral("pdf");
            file = prompts().saveFileName(request);
        }
        // A cancelled file dialog gives no printer.
        if (file.isEmpty())
            return nullptr;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(kPdfResolution);
        printer->setOutputFileName(file);
    } else {
        printer->setPrinterName(name);
    }
    return printer;
}

bool PrintDesk::applyPaperSettings(QPrinter &printer, const PaperSettings &settings)
{
    if (!printer.isValid())
        return false;
    // Copies are limited to 1 .. 10; orientation 1 is landscape, any other value portrait; margins
    // are zero.
    printer.setCopyCount(std::clamp(settings.copies, 1, 10));
    const QPageLayout::Orientation orientation =
        settings.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return printer.setPageLayout(
        QPageLayout(PaperSizeOf(settings.papersize), orientation, QMarginsF(0, 0, 0, 0)));
}

bool PrintDesk::readPaperSettings(const QPrinter &printer, PaperSettings &settings)
{
    if (!printer.isValid())
        return false;
    const QPageLayout layout = printer.pageLayout();
    // A paper whose code the schedule file cannot keep would come back as A4: the paper stays.
    const int code = layout.pageSize().windowsId();
    if (code >= 1 && code <= kLastStoredPaperCode)
        settings.papersize = code;
    settings.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    settings.copies = std::clamp(printer.copyCount(), 1, 10);
    // A name not in the list leaves the stored index as it was.
    const int index = printerNames().indexOf(
        printer.outputFormat() == QPrinter::PdfFormat ? kPdfPrinterName : printer.printerName());
    if (index >= 0)
        settings.printerIndex = index;
    return true;
}

int PrintDesk::exec(QDialog &dialog)
{
    return dialog.exec();
}

int PrinterChoice(int storedIndex, const QStringList &names)
{
    // With names "A" and "PDF", a stored 2 gives -1, the first choice.
    return storedIndex >= 0 && storedIndex < names.size() ? storedIndex : -1;
}

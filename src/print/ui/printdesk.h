#pragma once

#include <QDate>
#include <QPrinter>
#include <QStringList>

#include <memory>

class QDialog;
class QPrinter;
class QWidget;

// The name of the printer choice that writes a PDF file; it is always offered, so the chart can be
// printed and previewed on a machine without printers.
inline const QString kPdfPrinterName = QStringLiteral("PDF");

// The resolution every PDF is written at, the chart and the lists, from the window, the previews
// and the batch commands alike: pages are laid out and their texts measured in its pixels, so all
// of them give the same pages.
constexpr int kPdfResolution = 1200;

// The run-time print values that are not saved with the schedule.
struct PaperSettings
{
    int printerIndex = -1; // in PrintDesk::printerNames(); -1 the first
    int paperSource = 0;
    int papersize = 9;
    int copies = 1;
    int orientation = 1; // 0 portrait, 1 landscape
    QString pdfFile;     // the PDF file the printer set-up chose; asked for at printing when empty
};

// Where a print job goes: a printer choice, and for the PDF choice the file or how to ask for it.
struct PrinterTarget
{
    int index = -1;       // in PrintDesk::printerNames(); -1 the first
    // The chart and the list reports are laid out at the printer's own resolution, where their
    // texts are measured as they print.
    QPrinter::PrinterMode mode = QPrinter::HighResolution;
    QString pdfFile;      // chosen already: not asked for again
    QString documentPath; // the schedule's file: the file dialog starts beside it, with its name
};

// What printing asks of the desktop: the printers, a printer for a job with its paper settings,
// and the modal run of a dialog (the print dialogs, the system's printer set-up and the preview).
// The program uses this one; tests derive from it so that no dialog ever blocks and no job leaves
// the machine.
class PrintDesk
{
public:
    virtual ~PrintDesk() = default;

    // The system's printers (through the prompt seam), then kPdfPrinterName.
    virtual QStringList printerNames() const;
    // A printer for the target in its mode; for the PDF choice the file name is asked
    // for unless the target has one. nullptr when the user cancelled.
    virtual std::unique_ptr<QPrinter> openPrinter(const PrinterTarget &target, QWidget *parent);
    // Writes paper source, paper size, copies and orientation into the printer's settings; false
    // when the printer does not take them.
    virtual bool applyPaperSettings(QPrinter &printer, const PaperSettings &settings);
    // Reads them back after the printer set-up; false when they cannot be read.
    virtual bool readPaperSettings(const QPrinter &printer, PaperSettings &settings);
    // Runs `dialog` modally; its result code.
    virtual int exec(QDialog &dialog);
};

// A valid index into `names` for a stored printer index: an invalid one becomes -1, which means
// the first choice.
int PrinterChoice(int storedIndex, const QStringList &names);

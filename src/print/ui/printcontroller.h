#pragma once

#include "model/edithistory.h"
#include "print/ui/chartprint.h"
#include "print/ui/dlgprint1.h"
#include "print/ui/printdesk.h"

#include "platform/ui/commandbinding.h"

#include <QDate>
#include <QObject>

#include <functional>
#include <memory>
#include <span>

class QWidget;
class WorkingCalendar;
struct Settings;

// What the chart print reads from the window and how it tells the window of a change.
struct PrintDocument
{
    Schedule *schedule = nullptr;
    Settings *settings = nullptr;
    const WorkingCalendar *calendar = nullptr;
    std::function<PrintedRange()> range; // the first day and days the chart view shows
    RunEdit edit;                        // a change of the page setting, as one edit
    std::function<QString()> fileName;   // the schedule's file; empty for a new schedule
};

// The chart print commands of the main window: "印刷(&P)", "印刷プレビュー(&V)" and
// "ページ設定(&T)". It keeps the run-time print values (copies, paper source, creation date) and
// runs every dialog through the print desk, so tests drive them without a modal loop.
class PrintController : public QObject
{
    Q_OBJECT
public:
    PrintController(const PrintDocument &document, QWidget *window, const CommandLookup &commands,
                    std::unique_ptr<PrintDesk> desk = std::make_unique<PrintDesk>(),
                    QObject *parent = nullptr);
    ~PrintController() override;

    static std::span<const CommandBinding<PrintController>> bindings();

    void actPrint1Execute();
    void actPreviewExecute();
    void actPageSettingExecute();

    // A schedule was opened or created: the commands become available and the creation date is
    // today.
    void documentReset();

    // False, after the error "プリンタが見つかりません。", when there is nothing to print on.
    bool HasPrinter();
    // Prints pages `first` .. `last` (from 1), or shows the preview. False when it could not.
    bool PrintChart(bool preview, int first = 1, int last = kLastPageNumber);

    PrintDesk &desk() { return *m_desk; }
    const PaperSettings &paper() const { return m_paper; }
    QDate creationDate() const { return m_creationDate; }

private:
    ChartPrint::Context context() const;
    PrintRequest request() const;
    void runPageSetting();
    // A change of the schedule through the window's edit path (directly without one).
    bool runEdit(EditKind kind, const EditScope &scope, const std::function<bool()> &apply);
    std::optional<PaperSettings> runPrinterSetting(const PaperSettings &paper);
    // "印刷指定" with `lastPage` pages known (0: not known); on OK the pages it names are printed.
    void runPrintDialog(int lastPage);
    bool pageHasBody(const ChartPrint &print);
    bool showPreview(const PaperSettings &paper);
    QString documentPath() const;

    PrintDocument m_document;
    QWidget *m_window;
    const CommandLookup &m_commands;
    std::unique_ptr<PrintDesk> m_desk;
    PaperSettings m_paper;
    QDate m_creationDate;
};

// A PDF file keeps its texts findable: the glyph map of its CJK fonts is mended once written. True
// for any other printer.
bool FinishPdfPrint(const QPrinter &printer);
// How many times a job paints its pages for `copies` copies: once for a printer, which copies
// itself; `copies` times for a PDF file, which cannot.
int CopiesToPaint(const QPrinter &printer, int copies);

// Errors of the printer's paper settings.
inline const QString kNoPrinterMessage = QStringLiteral("プリンタが見つかりません。");
inline const QString kPaperSettingsFailed = QStringLiteral("用紙設定ができません!!");
inline const QString kPaperSettingsUnreadable = QStringLiteral("用紙設定を取得できません!!");
inline const QString kPrintErrorMessage = QStringLiteral("印刷中にエラーが発生しました");
inline const QString kPreviewErrorMessage = QStringLiteral("プレビュー中にエラーが発生しました");

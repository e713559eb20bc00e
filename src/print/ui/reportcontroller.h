#pragma once

#include "model/edithistory.h"
#include "print/reportrows.h"
#include "print/ui/bandreport.h"
#include "print/ui/dlgprint3.h"
#include "print/ui/listreports.h"
#include "print/ui/printdesk.h"

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <memory>
#include <span>
#include <utility>

class QWidget;
class Schedule;
class WorkingCalendar;
struct Settings;

// What the list reports read from the window and how they tell it of a change.
struct ReportDocument
{
    Schedule *schedule = nullptr;
    Settings *settings = nullptr;
    const WorkingCalendar *calendar = nullptr;
    std::function<QString()> fileName;
    std::function<std::pair<double, double>()> shownDays; // first and last day the chart view shows
    RunEdit edit;                                         // a change of the schedule, as one edit
    std::function<void()> titleChanged;                   // the project title changed
    std::function<void()> clearSelections;                // chart, event and memo selections
};

// The list reports of the main window: "一覧表印刷(&L)" (the schedule list, its preview and its
// CSV), "外部連携用CSVファイルを作成" and "プロジェクト情報(&P)" with the project sheet. Every
// dialog runs through the print desk, so tests drive them without a modal loop.
class ReportController : public QObject
{
    Q_OBJECT
public:
    ReportController(const ReportDocument &document, QWidget *window, const CommandLookup &commands,
                     PrintDesk &desk, QObject *parent = nullptr);

    static std::span<const CommandBinding<ReportController>> bindings();

    void actPrint2Execute();
    void actCSVCreateExecute();
    void actProjectInfoExecute();

    // A schedule was opened or created: the commands become available.
    void documentReset();

    // The steps of the list dialog's buttons.
    // "印刷" / "プレビュー": false, after "指定した条件での印刷データはありません。", when nothing is
    // selected.
    bool printScheduleList(const ListFilter &filter, const ReportPrintChoice &choice, bool preview);
    // "CSV出力".
    void btnCsvOutputClick(const ListFilter &filter);
    // "印刷" of the ToDo list window: `TdlgPrint4` for the window's rows and days.
    void printToDoList(const std::vector<ToDoReportRow> &rows, const QDate &firstDay, const QDate &lastDay);
    bool canPrint() const { return !m_previewOpen && !m_desk.printerNames().isEmpty(); }

private:
    bool hasPrinter();
    ListFilter initialFilter() const;
    void printProjectSheet(const ReportPrintChoice &choice, bool preview);
    // Prints pages `first` to `last` of `report` with the printer and copies of `choice`.
    bool printReport(const BandReport &report, const ReportPrintChoice &choice, int first, int last);
    // Shows `report`; the preview's "印刷" runs `printFromPreview` with the page count.
    void previewReport(const BandReport &report, const QString &caption,
                       const std::function<void(int pages)> &printFromPreview);

    ReportDocument m_document;
    QWidget *m_window;
    const CommandLookup &m_commands;
    PrintDesk &m_desk;
    bool m_previewOpen = false;
};

inline const QString kNoPrintRowsMessage = QStringLiteral("指定した条件での印刷データはありません。");

#pragma once

#include "model/edithistory.h"
#include "import/csvimport.h"
#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QWidget;

// What the import reads from the window and how it tells the window what happened.
struct ImportDocument
{
    Schedule *schedule = nullptr;
    const Settings *settings = nullptr;
    const WorkingCalendar *calendar = nullptr;
    // The chart, event and memo selections go before the schedule changes.
    std::function<void()> clearSelections;
    CsvImportSteps steps;
    // The import, as one edit.
    RunEdit edit;
    // Rows were merged: the window lays itself out again and selects item `currentItem` (-1: keeps
    // its selection).
    std::function<void(int currentItem)> imported;
};

// "CSVファイルからインポート(&I)": merges a CSV file into the open schedule through `TdlgImport`,
// then lists the rows it dropped.
class ImportController : public QObject
{
    Q_OBJECT
public:
    ImportController(const ImportDocument &document, QWidget *window, const CommandLookup &commands,
                     QObject *parent = nullptr);

    static std::span<const CommandBinding<ImportController>> bindings();

    void actImportExecute();
    // Imports the file at `path`, in `encoding` or the one its bytes show; false, after the
    // system's message, when it cannot be read (then nothing changed).
    bool importFile(const QString &path, std::optional<CsvImport::Encoding> encoding = std::nullopt);
    // A schedule was opened or created: the command becomes available.
    void documentReset();

private:
    ImportDocument m_document;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

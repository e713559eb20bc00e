/*
 * Runs the chart template window: one command opens at most one list dialog, loaded from the
 * template file in the document's data folder. A template picked there is held in m_picked while
 * the chart area is in its Template click mode. The shaper installed on the chart area reads
 * m_picked to shape each chart placed in that mode. Accepting the dialog writes the list back and
 * asks for a repaint; closing, reopening or a document reset drops the pick.
 */
#include "edit/template/templatecontroller.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"
#include "edit/template/dlgcharttemplate.h"
#include "edit/template/templateplacement.h"
#include "platform/folders.h"

std::span<const CommandBinding<TemplateController>> TemplateController::bindings()
{
    static constexpr CommandBinding<TemplateController> table[] = {
        {"actChartTemplate", &TemplateController::actChartTemplateExecute},
    };
    return table;
}

TemplateController::TemplateController(EditorState &state, ChartAreaController &chartArea, QWidget *window,
                                       std::function<void()> chartsChanged, const CommandLookup &commands,
                                       QObject *parent)
    : QObject(parent), m_state(state), m_chartArea(chartArea), m_window(window),
      m_chartsChanged(std::move(chartsChanged))
{
    setObjectName(QStringLiteral("templateController"));
    BindCommands(commands, bindings(), this);
    if (QAction *action = BoundAction(commands, QStringLiteral("actChartTemplate")))
        action->setEnabled(true);
    // The shaper reads m_picked at the moment a chart is placed; with no pick the chart is left as
    // the chart area made it.
    m_chartArea.setTemplateShaper([this](TChart &chart) {
        if (m_picked)
            ShapeChartAsTemplate(chart, *m_picked, m_state.calendar);
    });
}

QString TemplateController::filePath() const
{
    return m_state.document.dataFolder + ChartTemplateFile::kFileName;
}

void TemplateController::actChartTemplateExecute()
{
    m_chartArea.deselectAll();
    m_chartArea.cancelClickMode();
    // A second command only brings the open list forward, so the file is never loaded twice or
    // edited in two windows.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    // A pick left from before is dropped, so the Template click mode only follows a choice made in
    // this new dialog.
    dropPick();
    const QList<ChartTemplate> templates = ChartTemplateFile::load(filePath(), m_state.calendar.hoursPerDay());
    m_dialog = new TdlgChartTemplate(templates, m_state.settings.ChartColor2, m_state.calendar.hoursPerDay(),
                                     Folders::CanWriteFolder(m_state.document.dataFolder), m_window);
    // The dialog frees itself on close; since m_dialog is a QPointer it then reads null and the
    // next command builds a new one.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A cell edit counts as a change of the document (closing asks).
    connect(m_dialog, &TdlgChartTemplate::edited, this, [this] { m_state.edits.changeWithoutStep(); });
    connect(m_dialog, &TdlgChartTemplate::templatePicked, this, &TemplateController::pick);
    connect(m_dialog, &TdlgChartTemplate::pickDropped, this, &TemplateController::dropPick);
    connect(m_dialog, &TdlgChartTemplate::activated, this, [this] {
        m_state.chartEdit.groupPaintColor = -1;
        m_state.chartEdit.groupPaintName.clear();
    });
    connect(m_dialog, &TdlgChartTemplate::pointerEntered, this, &TemplateController::showPointer);
    connect(m_dialog, &QDialog::accepted, this, &TemplateController::save);
    connect(m_dialog, &QDialog::finished, this, &TemplateController::closed);
    if (m_window)
        m_dialog->move(m_window->x() + 5, m_window->y());
    m_dialog->show();
}

void TemplateController::pick(const ChartTemplate &entry)
{
    m_picked = entry;
    m_state.chartEdit.clickMode = ChartClickMode::Template;
    m_chartArea.setPointer(ChartAreaController::putChartCursor());
    showPointer();
}

void TemplateController::showPointer()
{
    // A picked template waiting for its click shows over this window too; once placed without
    // Shift, the chart area is back to selecting and so is the pointer.
    if (!m_dialog)
        return;
    // The put cursor shows only while a pick exists and the click mode is still Template; either
    // one alone gives the default cursor.
    if (m_picked && m_state.chartEdit.clickMode == ChartClickMode::Template)
        m_dialog->setCursor(ChartAreaController::putChartCursor());
    else
        m_dialog->unsetCursor();
}

void TemplateController::dropPick()
{
    m_picked.reset();
    // Only the Template click mode is cancelled; any other mode the chart area is in stays.
    if (m_state.chartEdit.clickMode == ChartClickMode::Template)
        m_chartArea.cancelClickMode();
    showPointer();
}

void TemplateController::save()
{
    dropPick();
    // A list that cannot be written is not reported.
    ChartTemplateFile::save(filePath(), m_dialog->savedTemplates());
    m_chartArea.deselectAll();
    m_state.chartEdit.currentEvent = nullptr;
    if (m_chartsChanged)
        m_chartsChanged();
}

void TemplateController::closed()
{
    dropPick();
    // Unlike dropPick, this cancels whatever click mode is active, so no mode outlives the list.
    m_chartArea.cancelClickMode();
}

void TemplateController::documentReset()
{
    if (m_dialog) {
        // Disconnecting first keeps close from running closed or save for the old document; the
        // pick is then dropped directly.
        m_dialog->disconnect(this);
        m_dialog->close();
        delete m_dialog;
    }
    dropPick();
}

TdlgChartTemplate *TemplateController::window() const
{
    return m_dialog;
}

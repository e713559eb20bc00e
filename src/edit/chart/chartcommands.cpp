/*
 * Maps named menu, toolbar and context-menu commands onto edits of the current chart or the chart
 * selection held in the editor state. Most handlers return early when no chart is current, gather
 * the charts concerned, then run one `m_state.edits.edit` call whose lambda changes them and
 * returns whether anything changed. Each handler ends by handing the changed charts to the chart
 * area so its layout and caches follow. The chart area and these commands share `chartEdit`
 * (current chart, selection, context point, click mode) and the chart clipboard; a paste by click
 * goes out through the area's `pasteClicked` signal and comes back to `pasteClicked` here.
 */
#include "edit/chart/chartcommands.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartpaste.h"
#include "edit/chart/chartselection.h"
#include "edit/chart/dlgchartsetting.h"
#include "edit/editorstate.h"
#include "edit/links/linkedfiles.h"
#include "model/chartlinks.h"
#include "platform/ui/prompts.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

std::span<const CommandBinding<ChartCommands>> ChartCommands::bindings()
{
    // Each entry pairs an action's object name with the handler it runs; `updateActions` walks
    // this same table, so an entry added here is also enabled there.
    static constexpr CommandBinding<ChartCommands> table[] = {
        {"actChartDelete", &ChartCommands::actChartDeleteExecute},
        {"actChartSetting", &ChartCommands::actChartSettingExecute},
        {"mitChartAdd2", &ChartCommands::mitChartAdd2Click},
        {"mitChartEnd", &ChartCommands::mitChartEndClick},
        {"mitChartEndKaijyo", &ChartCommands::mitChartEndKaijyoClick},
        {"mitChartLink", &ChartCommands::mitChartLinkClick},
        {"mitChartLinkSelect", &ChartCommands::mitChartLinkSelectClick},
        {"mitChartLinkDel", &ChartCommands::mitChartLinkDelClick},
        {"mitGroupSelChart", &ChartCommands::mitGroupSelChartClick},
        {"mitItemSelChart", &ChartCommands::mitItemSelChartClick},
        {"mitSelectStDate", &ChartCommands::mitSelectStDateClick},
        {"mitSelectEdDate", &ChartCommands::mitSelectEdDateClick},
        {"mitColorChange2", &ChartCommands::mitColorChange2Click},
        {"actChartCopy", &ChartCommands::actChartCopyExecute},
        {"actChartCut", &ChartCommands::actChartCutExecute},
        {"actChartPaste", &ChartCommands::actChartPasteExecute},
        {"mitPaste", &ChartCommands::mitPasteClick},
        {"mitPaste2", &ChartCommands::mitPaste2Click},
    };
    return table;
}

ChartCommands::ChartCommands(EditorState &state, ChartAreaController &area, QWidget *window,
                             const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("chartCommands"));
    BindCommands(commands, bindings(), this);
    // In paste mode the area only reports where the click landed; the paste itself and the mode
    // that follows are decided here.
    connect(&area, &ChartAreaController::pasteClicked, this, &ChartCommands::pasteClicked);
    // The associated-files submenu is rebuilt each time it opens, so it lists the files of
    // whichever chart is current at that moment; nothing is connected when the action or its
    // submenu is not found.
    if (QAction *run = BoundAction(commands, QStringLiteral("mitChartKanlenRun")); run && run->menu()) {
        QMenu *menu = run->menu();
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillAssociatedFiles(menu); });
    }
    updateActions();
}

void ChartCommands::updateActions()
{
    // The commands act on the current chart whenever there is one (each checks); copy and cut
    // follow the chart area's selection, paste waits for the first copy.
    for (const CommandBinding<ChartCommands> &binding : bindings()) {
        const QLatin1String name(binding.name);
        // Copy and cut are skipped because the chart area switches them through
        // `setChartCopyEnabled`; paste is handled below.
        if (name != QLatin1String("actChartCopy") && name != QLatin1String("actChartCut") &&
            name != QLatin1String("actChartPaste"))
            if (QAction *action = BoundAction(m_commands, name))
                action->setEnabled(true);
    }
    if (QAction *run = BoundAction(m_commands, QStringLiteral("mitChartKanlenRun")))
        run->setEnabled(true);
    // Paste turns on only once the clipboard holds a copy; `actChartCopyExecute` calls this again
    // after each copy.
    if (QAction *paste = BoundAction(m_commands, QStringLiteral("actChartPaste")))
        paste->setEnabled(m_state.clipboards.charts.holdsCopy());
}

// Delete, complete ------------------------------------------------------------------------------

void ChartCommands::actChartDeleteExecute()
{
    deleteCharts();
}

bool ChartCommands::deleteCharts()
{
    ChartEditState &edit = m_state.chartEdit;
    if (!edit.current)
        return false;
    // The text being typed lands first, as a step of its own.
    m_area.memChartCommentExit();
    QList<TChart *> doomed;
    // With one chart or none selected, a locked current chart stops the delete and reports false.
    // With a selection, locked charts are skipped: of three selected charts with one locked, two
    // are deleted.
    if (edit.selection.size() < 2) {
        if (edit.current->henkouFukaFlg)
            return false;
        doomed = {edit.current};
    } else {
        for (TChart *chart : std::as_const(edit.selection))
            if (!chart->henkouFukaFlg)
                doomed.append(chart);
    }
    Schedule &schedule = m_state.schedule;
    // The kind is read from the selection before `deselectAll` runs on the next line.
    const EditKind kind = edit.selection.size() >= 2 ? EditKind::ChartsDelete : EditKind::ChartDelete;
    m_area.deselectAll();
    edit.currentEvent = nullptr;
    edit.currentMemo = nullptr;
    // `scopeOf(doomed)` is evaluated as an argument, before the lambda removes anything, while
    // every doomed chart still sits in its item.
    m_state.edits.edit(kind, m_area.scopeOf(doomed), [&] {
        for (TChart *chart : std::as_const(doomed)) {
            // Links are removed before the chart is erased, so partner charts no longer list it.
            UnlinkChart(schedule, *chart);
            // A chart whose item index is out of range is unlinked but not erased.
            if (chart->itemIndex < 0 || chart->itemIndex >= int(schedule.itemlist.size()))
                continue;
            OwnedList<TChart> &charts = schedule.itemlist[chart->itemIndex]->chartlist;
            // The chart must be held by its item's list; erasing the owning entry destroys the
            // chart.
            charts.erase(
                std::find_if(charts.begin(), charts.end(), [chart](const auto &held) { return held.get() == chart; }));
        }
        // Reports whether any chart was eligible; `deleteCharts` still returns true when every
        // selected chart was locked.
        return !doomed.isEmpty();
    });
    // Destroyed charts leave the progress line too: the caches are rebuilt.
    m_area.chartsEdited({});
    return true;
}

void ChartCommands::mitChartEndClick()
{
    setCompleted(true);
}

void ChartCommands::mitChartEndKaijyoClick()
{
    setCompleted(false);
}

void ChartCommands::setCompleted(bool completed)
{
    ChartEditState &edit = m_state.chartEdit;
    if (!edit.current)
        return;
    // The list is copied before `deselectAll`, so the refresh after the edit still reaches every
    // changed chart.
    const QList<TChart *> charts = edit.editedCharts();
    // Two or more charts record a multi-chart edit; one records a single-chart edit.
    m_state.edits.edit(charts.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit, m_area.scopeOf(charts), [&] {
        for (TChart *chart : charts)
            chart->endflg = completed;
        return true;
    });
    m_area.deselectAll();
    edit.currentEvent = nullptr;
    edit.currentMemo = nullptr;
    m_area.chartsEdited(charts);
}

// Settings dialog --------------------------------------------------------------------------------

void ChartCommands::actChartSettingExecute()
{
    ChartEditState &edit = m_state.chartEdit;
    if (!edit.current)
        return;
    m_area.memChartCommentExit();
    // Collected before the dialog runs, so the refresh covers the charts the dialog was opened on.
    const QList<TChart *> charts = edit.editedCharts();
    // A false result from the dialog leaves the area untouched.
    if (!RunChartSetting(m_window, m_state))
        return;
    m_area.chartsEdited(charts);
}

// Add ----------------------------------------------------------------------------------------------

void ChartCommands::mitChartAdd2Click()
{
    ChartEditState &edit = m_state.chartEdit;
    // The point where the context menu was opened: client x and document y, as `createChartAt`
    // takes them.
    const QPoint at = edit.contextPoint;
    // Any group paint in progress is dropped before the chart is created.
    edit.groupPaintColor = -1;
    edit.groupPaintName.clear();
    m_area.createChartAt(at.x(), at.y(), NewChartKind::New);
    // With the setting on, the settings dialog opens on the new chart, but only if its action is
    // enabled.
    if (m_state.settings.ChartSettingOpen) {
        if (QAction *setting = BoundAction(m_commands, QStringLiteral("actChartSetting")); setting && setting->isEnabled())
            setting->trigger();
    }
    // Back to plain selection whether or not a chart was created.
    edit.clickMode = ChartClickMode::Select;
}

// Links ------------------------------------------------------------------------------------------

void ChartCommands::mitChartLinkClick()
{
    if (const TChart *chart = m_state.chartEdit.current)
        m_area.startLinkPick(*chart);
}

void ChartCommands::mitChartLinkSelectClick()
{
    if (TChart *chart = m_state.chartEdit.current)
        select(LinkedCharts(m_state.schedule, *chart));
}

void ChartCommands::mitChartLinkDelClick()
{
    if (!m_state.chartEdit.current)
        return;
    const QList<TChart *> charts = m_state.chartEdit.editedCharts();
    // The partners' link lists change too; the history sees them.
    m_state.edits.edit(EditKind::ChartUnlink, m_area.scopeOf(charts), [&] {
        bool changed = false;
        for (TChart *chart : charts) {
            // Checked before `UnlinkChart` runs, so the edit reports a change only when some chart
            // had a link; `UnlinkChart` runs for every chart either way.
            changed = changed || !chart->linkidno.isEmpty();
            UnlinkChart(m_state.schedule, *chart);
        }
        return changed;
    });
    m_area.chartsEdited(charts);
}

// Selections -------------------------------------------------------------------------------------

void ChartCommands::select(const QList<TChart *> &charts)
{
    // Replaces the whole selection; the current chart is not changed.
    m_state.chartEdit.selection = charts;
    m_area.setChartCopyEnabled(true);
    m_area.repaint();
    // The signal is the area's, emitted here so the font toolbar shows the new selection just as
    // after a click.
    emit m_area.selectionShown();
}

void ChartCommands::mitGroupSelChartClick()
{
    if (const TChart *chart = m_state.chartEdit.current)
        select(ChartsSharing(m_state.schedule, *chart, SharedProperty::Group));
}

void ChartCommands::mitSelectStDateClick()
{
    if (const TChart *chart = m_state.chartEdit.current)
        select(ChartsSharing(m_state.schedule, *chart, SharedProperty::StartDay));
}

void ChartCommands::mitSelectEdDateClick()
{
    if (const TChart *chart = m_state.chartEdit.current)
        select(ChartsSharing(m_state.schedule, *chart, SharedProperty::EndDay));
}

void ChartCommands::mitItemSelChartClick()
{
    const int index = m_state.currentItem;
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return;
    QList<TChart *> charts;
    for (const auto &chart : m_state.schedule.itemlist[index]->chartlist)
        charts.append(chart.get());
    // With no current chart, the item's first chart becomes current so the chart commands have one
    // to act on; an item without charts gives an empty selection.
    if (!m_state.chartEdit.current && !charts.isEmpty())
        m_area.makeCurrent(charts.first());
    select(charts);
}

// Colour -----------------------------------------------------------------------------------------

void ChartCommands::mitColorChange2Click()
{
    ChartEditState &edit = m_state.chartEdit;
    if (!edit.current)
        return;
    // Cancelling the colour dialog changes nothing.
    const std::optional<int> chosen = prompts().chooseColor(edit.current->color);
    if (!chosen)
        return;
    const QList<TChart *> charts = edit.editedCharts();
    // The chart joins the group of that colour; of two such groups the later one.
    const SharedText group = GroupNameOfColor(m_state.schedule, *chosen);
    m_state.edits.edit(charts.size() >= 2 ? EditKind::ChartsEdit : EditKind::ChartEdit, m_area.scopeOf(charts), [&] {
        for (TChart *chart : charts) {
            chart->color = *chosen;
            chart->group = group;
        }
        return true;
    });
    m_area.chartsEdited(charts);
}

// Clipboard --------------------------------------------------------------------------------------

void ChartCommands::actChartCopyExecute()
{
    const ChartEditState &edit = m_state.chartEdit;
    if (!edit.current)
        return;
    // The current chart and the selection go to the chart clipboard together.
    CopyChartsToClipboard(m_state.clipboards, *edit.current, edit.selection);
    updateActions();
}

void ChartCommands::actChartCutExecute()
{
    if (!m_state.chartEdit.current)
        return;
    actChartCopyExecute();
    // Cut is copy then delete; locked charts are copied but stay in place.
    deleteCharts();
    // Set after the delete, so charts pasted after a cut get new numbers through `NewChartSource`
    // and `GivePastedIds`.
    m_state.clipboards.newNumbersOnPaste = true;
}

void ChartCommands::actChartPasteExecute()
{
    if (!m_state.clipboards.charts.holdsCopy())
        return;
    // Nothing is pasted yet: the next click on an empty row raises `pasteClicked`.
    m_state.chartEdit.clickMode = ChartClickMode::Paste;
    m_area.setPointer(ChartAreaController::putChartCursor());
}

void ChartCommands::mitPasteClick()
{
    pasteAt(m_state.chartEdit.contextPoint.x(), m_state.chartEdit.contextPoint.y(), false);
}

void ChartCommands::mitPaste2Click()
{
    // The same paste as `mitPasteClick`, but the charts keep their own dates.
    pasteAt(m_state.chartEdit.contextPoint.x(), m_state.chartEdit.contextPoint.y(), true);
}

void ChartCommands::pasteClicked(int x, int h, bool shiftHeld)
{
    // Read before the paste; a multiple paste keeps the paste mode and the current pointer.
    const bool several = m_state.clipboards.charts.holdsSeveral();
    pasteAt(x, h, false);
    // A multiple paste stays in paste mode; a single one only while Shift is held.
    if (several)
        return;
    if (shiftHeld) {
        m_area.setPointer(ChartAreaController::putChartCursor());
    } else {
        m_state.chartEdit.clickMode = ChartClickMode::Select;
        m_area.setPointer(QCursor());
    }
}

void ChartCommands::pasteAt(int x, int h, bool keepDates)
{
    const Clipboards &clipboards = m_state.clipboards;
    // A single copy goes through `createChartAt`, which creates and records one chart; an empty
    // clipboard does nothing.
    if (!clipboards.charts.holdsSeveral()) {
        if (!clipboards.charts.single)
            return;
        const NewChartSource source{clipboards.charts.single.get(), clipboards.newNumbersOnPaste};
        m_area.createChartAt(x, h, keepDates ? NewChartKind::PasteFixedDates : NewChartKind::Paste, source);
        return;
    }
    ChartEditState &edit = m_state.chartEdit;
    // Cleared first, so the pasted charts alone form the new selection.
    m_area.clearSelection();
    QList<TChart *> pasted;
    m_state.edits.edit(EditKind::ChartsPaste,
                       EditScope::itemsAt(PasteTargetItems(m_state.schedule, clipboards.charts.list, h)), [&] {
                           pasted = PasteChartList(m_state.schedule, m_state.settings, clipboards.charts.list, x, h,
                                                   keepDates, m_area.geometry(), m_state.calendar);
                           if (pasted.isEmpty())
                               return false;
                           GivePastedIds(pasted, m_state.schedule, clipboards.newNumbersOnPaste);
                           // The first pasted chart becomes current inside the same edit.
                           m_area.makeCurrent(pasted.first());
                           return true;
                       });
    // When nothing landed, the selection stays empty and no refresh is made.
    if (pasted.isEmpty())
        return;
    edit.selection = pasted;
    m_area.setChartCopyEnabled(true);
    emit m_area.selectionShown();
    // One rebuild and one repaint for the whole set.
    m_area.chartsEdited(pasted);
}

// Associated files -------------------------------------------------------------------------------

void ChartCommands::fillAssociatedFiles(QMenu *menu)
{
    const TChart *chart = m_state.chartEdit.current;
    // Entries are shown under their own text; a pick passes its index to `kanlenSubMenuClick`.
    LinkedFiles::fillMenu(*menu, chart ? chart->filename.get() : QStringList(), [](const QString &entry) { return entry; },
                          [this](int entry) { kanlenSubMenuClick(entry); });
}

void ChartCommands::kanlenSubMenuClick(int entry)
{
    const TChart *chart = m_state.chartEdit.current;
    // The index is checked again because the current chart may have changed since the menu was
    // filled.
    if (!chart || entry < 0 || entry >= chart->filename.size())
        return;
    // The entry is opened together with the document's file name.
    LinkedFiles::open(chart->filename[entry], m_state.document.fileName);
}

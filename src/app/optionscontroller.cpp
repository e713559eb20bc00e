/*
 * Opens the options dialog from its command and makes the chosen settings take effect on the
 * settings, the calendar and every chart. `OptionDialogSettings` fills the dialog with the stored
 * settings plus the values the calendar and schedule use now. `applyOptionSettings` compares the
 * choice against those values and acts only on what differs, and `ApplyOptionSettings` runs it
 * inside one edit of the history. The command clears selections, runs the dialog modally, then
 * applies, records the change, updates the CSV action and asks the view to reapply, all while
 * redraw is frozen.
 */
#include "app/optionscontroller.h"

#include "edit/editorstate.h"
#include "model/records.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"
#include "settings/ui/dlgoptionsetting.h"

#include <QAction>

namespace {

// Visits every chart of both the visible and the hidden items, passing each chart's item along
// with it.
template <class Visit> void forEachChart(Schedule &schedule, Visit visit)
{
    for (auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (auto &item : *list)
            for (auto &chart : item->chartlist)
                visit(*item, *chart);
}

} // namespace

Settings OptionDialogSettings(const EditorState &state)
{
    // Four fields of the copy are overwritten with live values. The dialog therefore shows, and
    // the change checks compare against, what the calendar and schedule actually use.
    Settings settings = state.settings;
    settings.StartHour = state.calendar.startHour();
    settings.EndHour = state.calendar.endHour();
    settings.DateIniDir = state.calendar.dateIniDir;
    settings.CustomTimeScale = state.schedule.customTimeScale;
    return settings;
}

namespace {
// Declared ahead so the public `ApplyOptionSettings` can wrap it in an edit.
void applyOptionSettings(EditorState &state, const Settings &chosen, const XmlAssociation &associate);
} // namespace

void ApplyOptionSettings(EditorState &state, const Settings &chosen, const XmlAssociation &associate)
{
    // New working hours date every chart again: one step, which takes the hours back with the
    // dates. Settings that change no record make no step.
    state.edits.edit(EditKind::WorkingHours, EditScope::wholeSchedule(state.schedule), [&] {
        applyOptionSettings(state, chosen, associate);
        return false;
    });
    // Runs after the edit has finished, whatever the edit changed.
    state.edits.applySettings();
}

namespace {

void applyOptionSettings(EditorState &state, const Settings &chosen, const XmlAssociation &associate)
{
    const Settings before = OptionDialogSettings(state);
    Settings next = chosen;
    WorkingCalendar &calendar = state.calendar;
    Schedule &schedule = state.schedule;

    // The association is attempted only when its tick changed. A missing function or a false
    // return shows an error and restores the old tick.
    if (next.XmlKelvaroLink != before.XmlKelvaroLink) {
        const bool associated = associate && associate(next.XmlKelvaroLink);
        if (!associated) {
            prompts().error(QStringLiteral("関連付けを行うには管理者権限で実行してください。"));
            next.XmlKelvaroLink = before.XmlKelvaroLink;
        }
    }

    if (next.DateIniDir != before.DateIniDir)
        ChangeCalendarFolder(calendar, next.DateIniDir);
    // Whether or not the folder changed, the stored folder is taken back from the calendar, so it
    // always matches what the calendar holds.
    next.DateIniDir = calendar.dateIniDir;

    // Hours that leave no working time are ignored without a word.
    const bool hoursChanged = next.StartHour != before.StartHour || next.EndHour != before.EndHour;
    // Start 9 and end 18 are applied, and every chart is re-dated from its positions. Start 18 and
    // end 9 fail the check, and the old hours are restored.
    if (next.StartHour < next.EndHour && hoursChanged) {
        calendar.setWorkingHours(next.StartHour, next.EndHour);
        forEachChart(schedule, [&calendar](TItem &, TChart &chart) {
            chart.startdate = calendar.DateOf(chart.startposition, false);
            chart.enddate = calendar.DateOf(chart.endposition, true);
        });
    } else {
        next.StartHour = before.StartHour;
        next.EndHour = before.EndHour;
    }

    // This runs only when automatic heights go from off to on. A chart whose line index is outside
    // its item keeps its height, and any other chart takes half its line's height, for example 20
    // becomes 10.
    if (next.ChartHeightRatio && !before.ChartHeightRatio)
        forEachChart(schedule, [](TItem &item, TChart &chart) {
            if (chart.line >= 0 && chart.line < item.lineCount())
                chart.height = item.lines[chart.line]->height / 2;
        });
    // Load ratios are recomputed for every chart on every apply, even when the hours did not
    // change.
    forEachChart(schedule, [&calendar](TItem &, TChart &chart) { ComputeLoadRatio(chart, calendar); });

    schedule.customTimeScale = next.CustomTimeScale;
    state.settings = next;
}

} // namespace

std::span<const CommandBinding<OptionsController>> OptionsController::bindings()
{
    // A single entry maps the command name to its handler; `BindCommands` consumes this table.
    static constexpr CommandBinding<OptionsController> table[] = {
        {"actOptionSetting", &OptionsController::actOptionSettingExecute},
    };
    return table;
}

OptionsController::OptionsController(EditorState &state, const OptionsViewAccess &view,
                                     const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_commands(commands)
{
    setObjectName(QStringLiteral("optionsController"));
    BindCommands(commands, bindings(), this);
    // The options need no document: the command is always there.
    BoundAction(commands, QStringLiteral("actOptionSetting"))->setEnabled(true);
}

void OptionsController::actOptionSettingExecute()
{
    if (m_view.clearSelections)
        m_view.clearSelections();
    TdlgOptionSetting dialog(OptionDialogSettings(m_state), m_view.window);
    // A cancelled dialog changes nothing, although the selections have already been cleared.
    if (RunModal(dialog) != QDialog::Accepted)
        return;

    // The freeze object lives until the function returns, so applying the settings and reapplying
    // the view both happen inside it.
    FreezeRedraw freeze(m_view.window);
    ApplyOptionSettings(m_state, dialog.settings(), m_view.associateXml);
    // The settings of the file (the custom time scale) may have changed without a step.
    m_state.edits.changeWithoutStep();
    // The CSV action may be absent; in that case its visibility is skipped.
    if (QAction *csv = BoundAction(m_commands, QStringLiteral("actCSVCreate")))
        csv->setVisible(m_state.settings.CsvCreateVisible);
    if (m_view.reapplyView)
        m_view.reapplyView();
}

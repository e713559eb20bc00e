/*
 * Takes and clears the schedule's baseline, each as one undoable edit, and repaints when the edit
 * is applied. The clear action's enabled state is checked again on every scheduleChanged, so it
 * follows undo and redo as well as these commands.
 */
#include "edit/baseline/baselinecommands.h"

#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/clock.h"

std::span<const CommandBinding<BaselineCommands>> BaselineCommands::bindings()
{
    // A static table, so the returned span stays valid.
    static constexpr CommandBinding<BaselineCommands> table[] = {
        {"actBaselineTake", &BaselineCommands::actBaselineTakeExecute},
        {"actBaselineClear", &BaselineCommands::actBaselineClearExecute},
    };
    return table;
}

BaselineCommands::BaselineCommands(EditorState &state, std::function<void()> repaint, const CommandLookup &commands,
                                   QObject *parent)
    : QObject(parent), m_state(state), m_repaint(std::move(repaint)), m_commands(commands)
{
    setObjectName(QStringLiteral("baselineCommands"));
    BindCommands(commands, bindings(), this);
    // An undo or redo of a baseline edit also emits scheduleChanged, so the clear action follows
    // it.
    connect(&m_state.edits, &DocumentEdits::scheduleChanged, this, &BaselineCommands::updateActions);
    updateActions();
}

void BaselineCommands::updateActions()
{
    // A baseline can be taken at any time (of no charts, it keeps only its day).
    if (QAction *take = BoundAction(m_commands, QStringLiteral("actBaselineTake")))
        take->setEnabled(true);
    if (QAction *clear = BoundAction(m_commands, QStringLiteral("actBaselineClear")))
        clear->setEnabled(m_state.schedule.baseline.exists());
}

void BaselineCommands::actBaselineTakeExecute()
{
    Schedule &schedule = m_state.schedule;
    // To the minute, as the file keeps it.
    const double now = DateTime::wholeMinute(DateTime::fromDateTime(Clock::now()));
    // The lambda always returns true, so the edit is kept; the repaint follows only when edit
    // reports that it applied it.
    if (m_state.edits.edit(EditKind::BaselineTake, EditScope::baselineOnly(), [&] {
            schedule.baseline.take(schedule, now);
            return true;
        }))
        m_repaint();
}

void BaselineCommands::actBaselineClearExecute()
{
    Schedule &schedule = m_state.schedule;
    // Without a baseline there is nothing to clear, and no empty edit reaches the undo list.
    if (!schedule.baseline.exists())
        return;
    if (m_state.edits.edit(EditKind::BaselineClear, EditScope::baselineOnly(), [&] {
            schedule.baseline.clear();
            return true;
        }))
        m_repaint();
}

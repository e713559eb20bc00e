/*
 * Binds the column-title command to its dialog and applies the result as one step of the edit
 * history. The command is enabled only while the schedule has visible items. Running it clears the
 * view's selections and opens the dialog with the current title rows. After OK it tells the view
 * whether the column count changed or only the titles did.
 */
#include "edit/item/itemcolumnscontroller.h"

#include "edit/editorstate.h"
#include "edit/item/dlgitemcoltextset.h"
#include "model/itemcolumns.h"
#include "platform/ui/modalrun.h"

#include <QAction>

std::span<const CommandBinding<ItemColumnsController>> ItemColumnsController::bindings()
{
    static constexpr CommandBinding<ItemColumnsController> table[] = {
        {"actItemColSet", &ItemColumnsController::actItemColSetExecute},
    };
    return table;
}

ItemColumnsController::ItemColumnsController(EditorState &state, const ItemColumnsView &view, QWidget *window,
                                             const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("itemColumnsController"));
    BindCommands(commands, bindings(), this);
    updateActions();
}

void ItemColumnsController::updateActions()
{
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actItemColSet")))
        action->setEnabled(!m_state.schedule.itemlist.empty());
}

void ItemColumnsController::actItemColSetExecute()
{
    Schedule &schedule = m_state.schedule;
    if (schedule.itemlist.empty())
        return;
    if (m_view.clearSelections)
        m_view.clearSelections();
    const QStringList opened = ColumnTitleRows(schedule);
    TdlgItemColTextSet dialog(opened, m_window);
    if (m_window)
        dialog.move(m_window->mapToGlobal(QPoint(50, 40)));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    bool reshaped = false;
    // The recorded scope spans every visible item from 0. The lambda returns true, so the step
    // goes through even when the titles came back unchanged.
    m_state.edits.edit(EditKind::ColumnEdit, EditScope::run(0, int(schedule.itemlist.size())), [&] {
        // The old row count lets ApplyColumnTitleRows tell a change in the number of columns from
        // a plain retitle. Its result picks which view callback runs below.
        reshaped = ApplyColumnTitleRows(schedule, dialog.titles(), int(opened.size()));
        return true;
    });
    if (reshaped) {
        // No cell of a line stays current once the columns changed.
        m_state.itemSelection.line = -1;
        if (m_view.reshaped)
            m_view.reshaped();
    } else if (m_view.retitled) {
        m_view.retitled();
    }
}

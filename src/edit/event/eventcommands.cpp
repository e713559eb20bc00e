/*
 * Handlers for the event menu and actions of the chart area. Each command works on the state's
 * current item or current event, or on the point of the context menu. Each change to an item's
 * events goes through `m_state.edits` as one `EventEdit` of that item. After every add, edit or
 * delete, `chartsEdited` is called so the chart area redraws, even when the dialog was cancelled.
 * `currentEvent` is set while a dialog works on an event and cleared afterwards.
 */
#include "edit/event/eventcommands.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"
#include "edit/event/dlgeventinput.h"
#include "edit/event/dlgeventlist.h"
#include "edit/event/eventrows.h"
#include "platform/ui/modalrun.h"
#include "view/itemlayout.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QWidget>

#include <cmath>

std::span<const CommandBinding<EventCommands>> EventCommands::bindings()
{
    // Static storage, so the returned span stays valid for the life of the program.
    static constexpr CommandBinding<EventCommands> table[] = {
        {"mitEventAdd", &EventCommands::mitEventAddClick},
        {"mitEventEdit", &EventCommands::mitEventEditClick},
        {"mitEventDelete", &EventCommands::mitEventDeleteClick},
        {"actEvent", &EventCommands::actEventExecute},
        {"actEventFront", &EventCommands::actEventFrontExecute},
    };
    return table;
}

EventCommands::EventCommands(EditorState &state, ChartAreaController &area, QWidget *window,
                             const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("eventCommands"));
    BindCommands(commands, bindings(), this);
    // These four actions stay enabled whatever is selected; `actEvent` alone follows the current
    // item, through `updateActions`.
    for (const char *name : {"mitEventAdd", "mitEventEdit", "mitEventDelete", "actEventFront"})
        if (QAction *action = BoundAction(commands, QLatin1String(name)))
            action->setEnabled(true);
    connect(&area, &ChartAreaController::eventDoubleClicked, this, &EventCommands::editEvent);
    updateActions();
}

TItem *EventCommands::currentItem() const
{
    const OwnedList<TItem> &items = m_state.schedule.itemlist;
    if (m_state.currentItem >= 0 && m_state.currentItem < int(items.size()))
        return items[m_state.currentItem].get();
    return nullptr;
}

void EventCommands::updateActions()
{
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actEvent")))
        action->setEnabled(currentItem() != nullptr);
}

bool EventCommands::runInput(TEvent &event, const TItem &item, bool endEnabled, int x)
{
    TdlgEventInput dialog(event, int(item.lines.size()), DistinctEventNames(m_state.schedule), endEnabled,
                          m_window);
    if (x >= 0 && m_window) {
        // Vertically centred on the window, to the right of the pointer.
        dialog.adjustSize();
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        // The left edge is the window's left, plus `x`, plus the schedule's `itemwidth`. The top
        // centres the dialog: with a window 600 high and a dialog 200 high, it sits 200 below the
        // window's top.
        dialog.move(origin.x() + x + m_state.schedule.itemwidth,
                    origin.y() + (m_window->height() - dialog.height()) / 2);
    }
    return RunModal(dialog) == QDialog::Accepted;
}

void EventCommands::mitEventAddClick()
{
    const QPoint point = m_state.chartEdit.contextPoint;
    const ItemRow row = RowAt(m_state.schedule.itemlist, point.y());
    // Nothing is added when the point is on no item or below the item's lines.
    if (row.item < 0 || row.line < 0)
        return;
    TItem &item = *m_state.schedule.itemlist[row.item];
    m_state.currentItem = row.item;
    emit m_area.itemSelected(row.item);
    auto event = std::make_unique<TEvent>(m_state.settings);
    event->item = &item;
    const long double position =
        m_area.geometry().SnapToAxis(point.x(), m_state.calendar, m_state.settings.DateFit);
    // The point is snapped to the axis, turned into a date and cut down to a whole day, so for
    // example 45123.7 becomes 45123.
    event->eventdate = std::floor(m_state.calendar.DateOf(position, false));
    event->line = row.line;
    m_state.chartEdit.currentEvent = event.get();
    const bool accepted = runInput(*event, item, false, -1);
    m_state.chartEdit.currentEvent = nullptr;
    if (accepted) {
        m_state.edits.edit(EditKind::EventEdit, EditScope::item(row.item), [&] {
            // The event moves into the list only inside the edit, so the history keeps the item as
            // it was before the add. When the dialog is cancelled, the new event is destroyed as
            // this method returns.
            item.eventlist.push_back(std::move(event));
            return true;
        });
    }
    m_area.chartsEdited({});
}

void EventCommands::mitEventEditClick()
{
    editEvent(m_state.chartEdit.contextPoint.x());
}

void EventCommands::editEvent(int x)
{
    TEvent *event = m_state.chartEdit.currentEvent;
    if (!event || !event->item)
        return;
    // The dialog writes into the event when it is accepted.
    m_state.edits.begin(EditKind::EventEdit, EditScope::item(event->item->index));
    if (runInput(*event, *event->item, true, x))
        m_state.edits.commit();
    else
        m_state.edits.cancel();
    m_state.chartEdit.currentEvent = nullptr;
    m_area.chartsEdited({});
}

void EventCommands::mitEventDeleteClick()
{
    deleteEvent();
}

bool EventCommands::deleteEvent()
{
    TEvent *event = m_state.chartEdit.currentEvent;
    if (!event || !event->item)
        return false;
    TItem &item = *event->item;
    // Cleared before the event is erased, so `currentEvent` never points at a destroyed event.
    m_state.chartEdit.currentEvent = nullptr;
    m_state.edits.edit(EditKind::EventEdit, EditScope::item(item.index), [&] {
        // The event is found by address. The raw pointer is only compared here and never
        // dereferenced.
        erase_if(item.eventlist, [event](const auto &held) { return held.get() == event; });
        return true;
    });
    m_area.chartsEdited({});
    return true;
}

void EventCommands::actEventExecute()
{
    TItem *item = currentItem();
    if (!item)
        return;
    m_area.deselectAll();
    // The dialog's edit replaces every event of the item, so no current event or memo pointer may
    // still be held when it runs.
    m_state.chartEdit.currentEvent = nullptr;
    m_state.chartEdit.currentMemo = nullptr;
    if (RunEventList(m_window, m_state, *item))
        m_area.chartsEdited({});
}

void EventCommands::actEventFrontExecute()
{
    // Only a display setting changes here: there is no edit and no history step, and the document
    // is not marked modified.
    m_state.settings.EventFront = !m_state.settings.EventFront;
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actEventFront")))
        action->setChecked(m_state.settings.EventFront);
    m_area.repaint();
}

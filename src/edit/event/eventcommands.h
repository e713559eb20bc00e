#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <span>

class ChartAreaController;
class QWidget;
class TEvent;
class TItem;
struct EditorState;

// The event commands: add at the context point, edit and delete the current event (also the
// double click on an event), the event list of the current item and the switch that draws events
// over charts. Each change is one step of the edit history.
class EventCommands : public QObject
{
    Q_OBJECT
public:
    EventCommands(EditorState &state, ChartAreaController &area, QWidget *window,
                  const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<EventCommands>> bindings();

    // Handlers.
    void mitEventAddClick();
    void mitEventEditClick();
    void mitEventDeleteClick();
    void actEventExecute();
    void actEventFrontExecute();

    // Opens the event input dialog on the current event, placed at client x `x` of the chart area.
    void editEvent(int x);
    // Deletes the current event; false when there is none (for the Delete key).
    bool deleteEvent();
    // `actEvent` needs a current item.
    void updateActions();

private:
    TItem *currentItem() const;
    // Runs the input dialog on `event`; true on OK.
    bool runInput(TEvent &event, const TItem &item, bool endEnabled, int x);

    EditorState &m_state;
    ChartAreaController &m_area;
    QWidget *m_window;
    const CommandLookup &m_commands;
};

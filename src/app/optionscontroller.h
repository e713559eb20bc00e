#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

class QWidget;
struct EditorState;
struct Settings;

// Registers (true) or removes (false) this program as the opener of ".xml" files; false when
// that failed. Empty: the association cannot be made on this system.
using XmlAssociation = std::function<bool(bool on)>;

// The settings the options dialog opens with: those in memory, with the working hours, the
// calendar folder and the custom time scale that the open schedule and calendar use now.
Settings OptionDialogSettings(const EditorState &state);

// The settings chosen in the options dialog take effect on the schedule and the calendar: the
// association when its tick changed (a failure keeps the stored tick and says so), a new calendar
// folder, new working hours with every chart re-dated, chart heights from their lines when
// automatic heights were just switched on, every chart's load ratio, the custom time scale; a
// change of the records is one step of the edit history. The view is left to the caller.
void ApplyOptionSettings(EditorState &state, const Settings &chosen, const XmlAssociation &associate);

// What the options command asks of the window around the schedule.
struct OptionsViewAccess
{
    QWidget *window = nullptr; // parent of the dialog
    // The chart, event and memo selections are let go before the dialog opens.
    std::function<void()> clearSelections;
    // The view takes the settings anew: header height, load-graph scale, the days of the custom
    // time scale, chart layout and progress anchors, the item layout, a full repaint.
    std::function<void()> reapplyView;
    // The desktop association of ".xml" files; empty when it cannot be made.
    XmlAssociation associateXml;
};

// The options command `actOptionSetting`: shows the options dialog and applies what OK chose.
class OptionsController : public QObject
{
    Q_OBJECT
public:
    OptionsController(EditorState &state, const OptionsViewAccess &view, const CommandLookup &commands,
                      QObject *parent = nullptr);

    static std::span<const CommandBinding<OptionsController>> bindings();

    // Handler.
    void actOptionSettingExecute();

private:
    EditorState &m_state;
    OptionsViewAccess m_view;
    const CommandLookup &m_commands;
};

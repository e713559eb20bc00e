#pragma once

#include "file/document.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

// The state of the one open document, owned by the main window and lent to the controllers: the
// settings as read at start-up and changed since, the schedule, the working calendar and the
// document's file side (name, mode, modified flag, lock). The editing state (history, clipboards,
// chart selection, item selection) joins it as those parts arrive.
struct EditorState
{
    explicit EditorState(const Settings &initialSettings) : settings(initialSettings) {}
    EditorState(const EditorState &) = delete;
    EditorState &operator=(const EditorState &) = delete;

    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    DocumentState document;
};

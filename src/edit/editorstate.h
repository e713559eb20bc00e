#pragma once

#include "edit/chart/charteditstate.h"
#include "edit/documentedits.h"
#include "edit/item/itemselection.h"
#include "file/document.h"
#include "model/clipboard.h"
#include "model/calendar.h"
#include "model/edithistory.h"
#include "model/records.h"
#include "settings/settings.h"

// The state of the one open document, owned by the main window and lent to the controllers: the
// settings as read at start-up and changed since, the schedule, the working calendar and the
// document's file side (name, mode, modified flag, lock), the edit history and the path every edit
// takes, the chart area's
// editing state, the clipboards, the current item and the item panel's selection within it.
struct EditorState
{
    explicit EditorState(const Settings &initialSettings) : settings(initialSettings), edits(*this)
    {
        edits.applySettings();
    }
    EditorState(const EditorState &) = delete;
    EditorState &operator=(const EditorState &) = delete;

    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    DocumentState document;
    EditHistory history;
    // The one path of every change to the schedule, and of undo and redo.
    DocumentEdits edits;
    ChartEditState chartEdit;
    Clipboards clipboards;
    // Index of the current item in `schedule.itemlist`; -1 when there is none.
    int currentItem = -1;
    // The current line and column of the current item.
    ItemSelection itemSelection;

    // The record of `currentItem`, or null when there is none.
    TItem *currentItemRecord()
    {
        return currentItem >= 0 && currentItem < int(schedule.itemlist.size()) ? schedule.itemlist[currentItem].get()
                                                                                 : nullptr;
    }
};

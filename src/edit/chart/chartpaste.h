#pragma once

#include "model/records.h"

#include <QList>

struct Settings;
struct TimeAxis;
class WorkingCalendar;

// The items a paste of `copies` at document y `y` lands in (PasteChartList's rows), each once.
QList<int> PasteTargetItems(const Schedule &schedule, const OwnedList<TChart> &copies, int y);

// Pasting two or more copied charts at a point, keeping their layout: the first copy lands at
// client x `x`, document y `y`; each further copy keeps its distance in pixels across and down
// from the first (its `rect` top as it was copied), held inside the item list, and goes to the row
// found there (none: that copy is left out). The pasted charts are full copies (heights, groups,
// quantities, actual dates, completion, lock) on their new item and line; with `keepDates` they
// also keep their own dates, else each starts under its x (the whole day, or the axis snap on the
// one-day scale and without `DateFit`) and keeps its length. With `AutoMove` each pushes the
// following charts of its line. Ids are the caller's: see GivePastedIds.
QList<TChart *> PasteChartList(Schedule &schedule, const Settings &settings, const OwnedList<TChart> &copies,
                               int x, int y, bool keepDates, const TimeAxis &axis, const WorkingCalendar &calendar);

// The ids of a pasted set. With `newNumbers` every chart gets a fresh id and only the links within
// the set stay. Otherwise each keeps its copied id unless another chart of the schedule already
// has it; such a chart gets a fresh id and the links within the set follow it, so no two charts
// ever share an id.
void GivePastedIds(const QList<TChart *> &pasted, Schedule &schedule, bool newNumbers);

#pragma once

#include "model/records.h"

#include <memory>
#include <span>

// Detached copies of records for the clipboards, the edit history and the item commands. A copy
// owns its own lists and shares nothing with its original; whoever holds it owns it until it is
// handed back to the schedule. Nothing here touches the view or the selection.

// Every field, `rect`, `idno` and the `filename` and `linkidno` lists included.
std::unique_ptr<TChart> CopyChart(const TChart &chart);
// Every field, the back reference to the event's item included.
std::unique_ptr<TEvent> CopyEvent(const TEvent &event);
// A line with its cells, `top`, `height`, `itemIndex` and `inazumaLineFlg` (not the progress-line
// anchor, a view cache).
std::unique_ptr<TSubItem> CopyLine(const TSubItem &line);

// The whole item into `holder`: its fields, its lines with their cells, its charts and its events,
// each in list order. What the holder held before is destroyed; its kind is left alone.
void CopyItem(const TItem &item, TCopyItem &holder);
// The item's index and copies of its charts (events) only, replacing the charts (events) the
// holder held.
void CopyItemCharts(const TItem &item, TCopyItem &holder);
void CopyItemEvents(const TItem &item, TCopyItem &holder);
// Empties the holder: kind 0, index 0, `subitemvisible` off, every copy destroyed, no file names.
void ClearCopy(TCopyItem &holder);

// Fresh ids for a set of pasted charts: with m the smallest id of the set and n the schedule's
// next id, every chart gets n + its id − m and every positive link is shifted the same way; links
// to charts outside the set then become 0. The schedule's next id follows the largest id given.
void RenumberPastedCharts(std::span<TChart *const> charts, Schedule &schedule);

// A chart put back into item `itemIndex` (by undo, or by a paste that keeps ids) takes up its
// links again: each partner named in its `linkidno` list, looked for in its own item, then in the
// later items, then in the earlier ones from the nearest back, gets this chart's id in its own list;
// an entry whose partner is gone becomes 0.
void RelinkChart(Schedule &schedule, int itemIndex, TChart &chart);

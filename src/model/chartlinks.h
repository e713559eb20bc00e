#pragma once

#include "model/records.h"

#include <QSet>

// Chart ids and the link lines between charts. Ids are unique among all charts of the schedule,
// hidden items included.

// Every chart id in use.
QSet<int32_t> ChartIdsInUse(const Schedule &schedule);
// Whether some chart other than `except` has id `idno`.
bool ChartIdInUse(const Schedule &schedule, int32_t idno, const TChart *except = nullptr);

// Link lines between charts. A link is kept on both charts: each holds the other's `idno` in its
// `linkidno` list; 0 entries are placeholders that compacting drops.

// The chart with id `idno` as seen from item `itemIndex`: in that item, then in the later items,
// then in the earlier ones from the nearest back (every item when `itemIndex` is out of range).
TChart *FindLinkedChart(const Schedule &schedule, int itemIndex, int32_t idno);

// Drops the 0 entries of the chart's `linkidno`, keeping the order of the others.
void CompactLinks(TChart &chart);

// Links two charts both ways; a chart is never linked with itself and a pair only once.
// Returns whether a link was added.
bool LinkCharts(TChart &first, TChart &second);

// Takes back every link of `chart` (in item `chart.itemIndex`): its partners forget it, and its own
// list ends empty. Run before a chart is destroyed and by the unlink command.
void UnlinkChart(Schedule &schedule, TChart &chart);

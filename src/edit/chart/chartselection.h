#pragma once

#include "model/records.h"

#include <QList>

// The charts the "select ... charts" commands take, in the order they take them.

// The chart `start` and every chart reachable from it through its positive links, each once. A
// link names a chart by id; the first chart with that id among all items, in list order, is the
// one it reaches.
QList<TChart *> LinkedCharts(const Schedule &schedule, TChart &start);

// Every chart of the schedule's items (shown or not, completed or not, locked or not), items in
// list order and each item's charts in order, that shares the property with `reference`: the same
// `group` text (also when both are empty), or the same day of `startdate` / `enddate` (the time of
// day ignored).
enum class SharedProperty { Group, StartDay, EndDay };
QList<TChart *> ChartsSharing(const Schedule &schedule, const TChart &reference, SharedProperty property);

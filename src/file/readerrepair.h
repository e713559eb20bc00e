#pragma once

class Schedule;
class WorkingCalendar;

namespace ScheduleReading {

// The repair pass after the walk, also after a walk that stopped: charts get their missing ids and
// new ones for repeated ids, charts of older files are converted, lengths and load ratios
// recomputed, charts and events on lines their item lacks are dropped (with the links to them),
// memos re-anchored, hidden items split off, chart ids renumbered into range, and the next chart
// id left above every id in use.
void finishRecords(Schedule &schedule, const WorkingCalendar &calendar);

} // namespace ScheduleReading

#pragma once

class Schedule;
class WorkingCalendar;

namespace ScheduleReading {

// The repair pass after the walk: charts get their missing ids, charts of older files are
// converted, lengths and load ratios recomputed, charts and events on lines their item lacks are
// dropped (with the links to them), memos re-anchored, hidden items split off, and chart ids
// renumbered into range.
void finishRecords(Schedule &schedule, const WorkingCalendar &calendar);

} // namespace ScheduleReading

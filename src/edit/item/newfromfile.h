#pragma once

class Schedule;
class WorkingCalendar;
struct Settings;

// A schedule read from an existing file made into the plan of a new one starting on `newStart`:
// every actual result is cleared; events move by the days from `fileStart` (the file's own start
// date) to `newStart`; the earliest chart starts on `newStart` at its old time of day, and every
// unlocked chart and every memo keeps its distance to it (with `AutoMove` the lines' overlaps are
// pushed apart as a moved chart's are). The schedule's view start becomes `newStart`.
void ShiftToNewStart(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                     double fileStart, double newStart);

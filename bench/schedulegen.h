#pragma once

class Schedule;
class WorkingCalendar;
struct Settings;

// Builds a large, realistic schedule for benchmarks: `itemCount` items with three lines and three
// sub-item columns, `chartsPerItem` charts each (Japanese texts, remarks, actual results, groups,
// links to the previous item's charts), two events per item and one memo per ten items.
// The same arguments always give the same schedule.
void GenerateSchedule(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                      int itemCount, int chartsPerItem);

// Builds the plain shape of a very large schedule: `itemCount` items of one line, 25 pixels high,
// with one chart each (a short Japanese text such as "設計作業 123", dates spread over one year; no
// remarks, links, events or memos). The same arguments always give the same schedule.
void GenerateFlatSchedule(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                          int itemCount);

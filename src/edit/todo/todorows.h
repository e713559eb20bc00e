#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Schedule;
class TChart;
class TItem;
class WorkingCalendar;

// Which charts the ToDo list shows for its date range (`ToDoJyouken`).
enum class ToDoCondition {
    StartsInRange = 0, // "範囲内に開始予定のチャート"
    EndsInRange = 1,   // "範囲内に終了予定のチャート"
    OverlapsRange = 2, // "範囲内の全チャート"
};

// One row of the ToDo list: the chart it stands for (charts and items are owned through pointers
// that stay put when a list is re-sorted) and the texts of its eight text columns.
struct ToDoRow
{
    TItem *item = nullptr;
    TChart *chart = nullptr;
    // The chart's id and completion when the row was made: a list made again after an edit finds
    // the user's ticks by id, without reading a chart the edit may have deleted.
    int32_t idno = 0;
    bool completed = false;
    // "項目内容", "サブ項目", "チャート内容", "開始日", "終了日", "予定数", "実績日", "実績数".
    std::array<QString, 8> cells;
};

// The charts of `schedule` in item and chart order that the condition lists for the days
// `firstDay` to `lastDay` (day numbers, 00:00); completed charts only with `withCompleted`.
std::vector<ToDoRow> CollectToDoRows(Schedule &schedule, double firstDay, double lastDay,
                                     ToDoCondition condition, bool withCompleted);

// A chart and the completion the user gave it.
struct ToDoTick
{
    TItem *item = nullptr;
    TChart *chart = nullptr;
    bool completed = false;
};

// Gives each ticked chart its completion; a reopened chart becomes `*current` and pushes the
// charts after it on its line. Every chart is named by pointer, so a push that re-sorts an item's
// charts cannot send a later tick to another chart. True when any chart changed.
bool ApplyToDoTicks(const std::vector<ToDoTick> &ticks, TChart **current, bool chartInvisibility,
                    const WorkingCalendar &calendar);

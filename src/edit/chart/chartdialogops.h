#pragma once

#include "model/records.h"

#include <QList>
#include <QString>

#include <optional>

class WorkingCalendar;

// The record changes behind the chart command dialogs (height and position, move by days, repeat,
// delete all). They change records only; the caller records the undo snapshot first, then rebuilds
// the view's caches, repaints and marks the document modified.

// Height and position: a value not given (a blank field, a list without a selection) leaves each
// chart's own value. With the height following the line (`ChartHeightRatio`) the height is never
// written.
void SetChartHeightAndPosition(const QList<TChart *> &charts, std::optional<int> height,
                               std::optional<int> position, bool heightFollowsLine);

// Every chart of `item`, in order; every chart of every item of `schedule`, in list order.
QList<TChart *> ChartsOfItem(const TItem &item);
QList<TChart *> ChartsOfSchedule(const Schedule &schedule);

// Moves `chart` by `days` calendar days: both dates, the positions that follow from them, the
// length in positions and the load ratio.
void MoveChartByDays(TChart &chart, int days, const WorkingCalendar &calendar);

// The unit of a repeat: days, weeks, calendar months, calendar years.
enum class RepeatUnit { Day, Week, Month, Year };

// The start of copy `i` (from 1) of a chart starting at `start`: `interval` × `i` units later. Months
// and years keep the day of the month, or take the last day of a shorter month; the time of day
// stays.
double RepeatedStart(double start, int interval, int i, RepeatUnit unit);

// Whether every copy a repeat makes ends on a day the calendar handles (9999/12/31 at the latest).
bool RepeatStaysInCalendar(const TChart &source, int count, int interval, RepeatUnit unit,
                           const WorkingCalendar &calendar);
inline const QString kRepeatPastLastDay =
    QStringLiteral("繰り返し作成するチャートが9999/12/31を超えるため、作成できません。");

// Appends `count` copies of `source` to `item` (its own item), each `interval` units after the
// last, as long as the source and with its looks and planned values; actual values, completion,
// files, links, key and lock start empty. Each copy takes the next chart id and, with `autoMove`,
// pushes the following charts of its line. Returns the copies in order.
QList<TChart *> RepeatChart(Schedule &schedule, TItem &item, const TChart &source, int count, int interval,
                            RepeatUnit unit, const WorkingCalendar &calendar, bool autoMove,
                            bool chartInvisibility);

// Which charts a delete-all removes: those ending within [from day 00:00, the end of `toDay`],
// optionally only completed ones, only those at 100 %, only those of one group (empty: every
// group). Locked charts always stay.
struct ChartDeleteFilter
{
    double fromDay = 0;
    double toDay = 0;
    bool completedOnly = false;
    bool fullRateOnly = false;
    QString group;
    // Items that hold no chart afterwards (also those that held none before) go too.
    bool deleteEmptyItems = false;
};

bool ChartMatchesDeleteFilter(const TChart &chart, const ChartDeleteFilter &filter);

struct ChartDeleteResult
{
    int charts = 0;
    int items = 0;
};

// Unlinks and destroys every chart the filter takes, item by item in list order, forgets every
// line's progress-line anchor, then destroys the emptied items and renumbers the rest.
ChartDeleteResult DeleteChartsWhere(Schedule &schedule, const ChartDeleteFilter &filter);

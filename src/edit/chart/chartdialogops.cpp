/*
 * Does the record-level work behind the chart dialogs: writing height and position, listing
 * charts, shifting a chart by days, computing repeat dates and making the copies, and the
 * delete-all filter and removal. Dates are day values with a fractional time, and positions are
 * the working calendar's values. Each date change is paired with a PositionOf or DateOf call so
 * the two stay in step. RepeatedStart feeds both RepeatStaysInCalendar, which checks only the last
 * copy, and RepeatChart, which builds every copy.
 */
#include "edit/chart/chartdialogops.h"

#include "edit/chart/chartedits.h"
#include "model/calendar.h"
#include "model/chartlinks.h"
#include "model/datetime.h"

#include <QDate>

#include <algorithm>
#include <cmath>

void SetChartHeightAndPosition(const QList<TChart *> &charts, std::optional<int> height,
                               std::optional<int> position, bool heightFollowsLine)
{
    for (TChart *chart : charts) {
        if (height && !heightFollowsLine)
            chart->height = *height;
        if (position)
            chart->position = uint8_t(*position);
    }
}

QList<TChart *> ChartsOfItem(const TItem &item)
{
    QList<TChart *> charts;
    for (const auto &chart : item.chartlist)
        charts.append(chart.get());
    return charts;
}

QList<TChart *> ChartsOfSchedule(const Schedule &schedule)
{
    QList<TChart *> charts;
    for (const auto &item : schedule.itemlist)
        charts += ChartsOfItem(*item);
    return charts;
}

void MoveChartByDays(TChart &chart, int days, const WorkingCalendar &calendar)
{
    // Dates shift by plain days and the positions are recomputed from the new dates. The length in
    // positions therefore follows the calendar at the new place rather than being carried over,
    // and the load ratio is recomputed from it.
    chart.startdate += days;
    chart.enddate += days;
    chart.startposition = calendar.PositionOf(chart.startdate);
    chart.endposition = calendar.PositionOf(chart.enddate);
    chart.nissuu = chart.endposition - chart.startposition;
    ComputeLoadRatio(chart, calendar);
}

double RepeatedStart(double start, int interval, int i, RepeatUnit unit)
{
    switch (unit) {
    case RepeatUnit::Day:
        return start + double(interval) * i;
    case RepeatUnit::Week:
        return start + double(interval) * i * 7;
    case RepeatUnit::Month:
    case RepeatUnit::Year: {
        // Only the whole-day part goes through QDate; the fraction is added back afterwards.
        // Example: start 100.25, Month, interval 2, i 3 gives the day six months after day 100,
        // plus 0.25.
        const double day = std::floor(start);
        const QDate date = DateTime::toDate(day);
        const int months = interval * i * (unit == RepeatUnit::Year ? 12 : 1);
        // QDate::addMonths keeps the day of the month or takes the last day of a shorter month.
        return DateTime::fromDate(date.addMonths(months)) + (start - day);
    }
    }
    // Reached only for a value outside the four enumerators; the start is returned unchanged.
    return start;
}

bool RepeatStaysInCalendar(const TChart &source, int count, int interval, RepeatUnit unit,
                           const WorkingCalendar &calendar)
{
    // Copies start later the further they are: the last one ends last.
    const double lastEnd = DateTime::fromDate(QDate(9999, 12, 31)) + 1;
    // Only copy number count is checked, since with a positive interval RepeatedStart grows with
    // i.
    const double start = RepeatedStart(source.startdate, interval, count, unit);
    if (!(start < lastEnd))
        return false;
    // The last copy's end is computed as RepeatChart computes it: the start's position plus the
    // source's nissuu, turned back into a date with DateOf(..., true).
    return calendar.DateOf(calendar.PositionOf(start) + source.nissuu, true) <= lastEnd;
}

QList<TChart *> RepeatChart(Schedule &schedule, TItem &item, const TChart &source, int count, int interval,
                            RepeatUnit unit, const WorkingCalendar &calendar, bool autoMove,
                            bool chartInvisibility)
{
    QList<TChart *> copies;
    for (int i = 1; i <= count; ++i) {
        // Only the fields listed here are copied; every other field keeps the value a
        // default-constructed TChart has.
        auto chart = std::make_unique<TChart>();
        chart->nissuu = source.nissuu;
        chart->yotei = source.yotei;
        chart->bikou = source.bikou;
        chart->group = source.group;
        chart->color = source.color;
        chart->text = source.text;
        chart->font = source.font;
        chart->rect = source.rect;
        chart->readtimehour = source.readtimehour;
        chart->readtimemin = source.readtimemin;
        chart->fukasuu = source.fukasuu;
        chart->height = source.height;
        chart->position = source.position;
        chart->alignment = source.alignment;
        // The start follows calendar units, but the end is the start position plus nissuu. Every
        // copy therefore has the source's length in positions, not in calendar days.
        chart->startdate = RepeatedStart(source.startdate, interval, i, unit);
        chart->startposition = calendar.PositionOf(chart->startdate);
        chart->endposition = chart->startposition + chart->nissuu;
        chart->enddate = calendar.DateOf(chart->endposition, true);
        chart->line = source.line;
        chart->itemIndex = source.itemIndex;
        // Ids are taken from the schedule in order of i, so copies get increasing ids.
        chart->idno = schedule.takeChartId();
        TChart *added = item.addChart(std::move(chart));
        // The push runs after each copy is added, so a later copy sees charts already moved by an
        // earlier one.
        if (autoMove)
            PushFollowingCharts(item, added->line, added, chartInvisibility, calendar);
        copies.append(added);
    }
    return copies;
}

bool ChartMatchesDeleteFilter(const TChart &chart, const ChartDeleteFilter &filter)
{
    // Tests run in order and the first failure rejects the chart. A locked chart is refused before
    // anything else is checked.
    if (chart.henkouFukaFlg)
        return false;
    // An enddate before fromDay's midnight fails, and so does one whose whole day is after
    // toDay's. Example: fromDay 10.7 and toDay 12.3 accept enddate 10.0 through 12.99, and reject
    // 13.0.
    if (chart.enddate < std::floor(filter.fromDay) || std::floor(chart.enddate) > std::floor(filter.toDay))
        return false;
    if (filter.completedOnly && !chart.endflg)
        return false;
    // The rate is truncated, so 99.9 fails the full-rate test.
    if (filter.fullRateOnly && std::trunc(chart.ritsu) < 100)
        return false;
    if (!filter.group.isEmpty() && chart.group != filter.group)
        return false;
    return true;
}

ChartDeleteResult DeleteChartsWhere(Schedule &schedule, const ChartDeleteFilter &filter)
{
    ChartDeleteResult result;
    for (const auto &item : schedule.itemlist) {
        OwnedList<TChart> &charts = item->chartlist;
        // The partners forget a chart while every list is whole, so the search for them never
        // meets a hole; then the charts go.
        for (const auto &chart : charts)
            if (ChartMatchesDeleteFilter(*chart, filter))
                UnlinkChart(schedule, *chart);
        // remove_if moves kept charts forward and leaves a tail to drop. The tail's length is the
        // number removed, counted before erase destroys it.
        const auto doomed = std::remove_if(charts.begin(), charts.end(), [&filter](const auto &chart) {
            return ChartMatchesDeleteFilter(*chart, filter);
        });
        result.charts += int(charts.end() - doomed);
        charts.erase(doomed, charts.end());
    }
    // Without deleteEmptyItems no item is removed, even one the filter just emptied.
    if (!filter.deleteEmptyItems)
        return result;
    OwnedList<TItem> &items = schedule.itemlist;
    const auto emptied =
        std::remove_if(items.begin(), items.end(), [](const auto &item) { return item->chartlist.empty(); });
    result.items = int(items.end() - emptied);
    items.erase(emptied, items.end());
    // Items are renumbered only when at least one went; otherwise indexes stay as they were.
    if (result.items > 0)
        schedule.ReindexItems();
    return result;
}

#include "edit/todo/todorows.h"

#include "edit/chart/chartedits.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"

#include <QLocale>

namespace {

// Every line followed by one blank; "未入力" for no text.
QString listedText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("未入力");
    QString joined;
    // Lines are split on CRLF only; e.g. "a\r\nb" becomes "a b " with a trailing blank.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        joined += line + u' ';
    return joined;
}

QString rowDate(double day)
{
    return DateTime::toDateTime(day).toString(QStringLiteral("yy/MM/dd hh:mm"));
}

// "###,###,##0".
QString rowNumber(int value)
{
    // The English locale groups thousands with commas, e.g. 1234567 gives "1,234,567".
    return QLocale(QLocale::English).toString(value);
}

bool listed(const TChart &chart, double from, double to, ToDoCondition condition)
{
    switch (condition) {
    case ToDoCondition::StartsInRange:
        return from <= chart.startdate && chart.startdate <= to;
    case ToDoCondition::EndsInRange:
        return from <= chart.enddate && chart.enddate <= to;
    case ToDoCondition::OverlapsRange:
        // A chart is listed when it ends on or after the range start and starts on or before its
        // end; touching either edge counts.
        return chart.enddate >= from && chart.startdate <= to;
    }
    return false;
}

} // namespace

std::vector<ToDoRow> CollectToDoRows(Schedule &schedule, double firstDay, double lastDay,
                                     ToDoCondition condition, bool withCompleted)
{
    const double from = std::floor(firstDay);
    // The range ends at midnight after the last day; e.g. days 100.3 to 102.0 give from 100 and to
    // 103, so a chart starting at 102.5 is listed.
    const double to = std::floor(lastDay) + 1;
    std::vector<ToDoRow> rows;
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            if (!listed(*chart, from, to, condition) || (chart->endflg && !withCompleted))
                continue;
            ToDoRow row;
            row.item = item.get();
            row.chart = chart.get();
            row.idno = chart->idno;
            row.completed = chart->endflg;
            row.cells[0] = listedText(item->text);
            // A line index outside the item's lines leaves the sub item cell empty.
            if (chart->line >= 0 && chart->line < int(item->lines.size()))
                row.cells[1] = item->lines[size_t(chart->line)]->cell(0).text;
            row.cells[2] = listedText(chart->text);
            row.cells[3] = rowDate(chart->startdate);
            row.cells[4] = rowDate(chart->enddate);
            row.cells[5] = rowNumber(chart->yotei);
            // The actual date and count show only when the actual day is above 0; otherwise both
            // cells stay empty.
            if (chart->jissekibi > 0) {
                row.cells[6] = rowDate(chart->jissekibi);
                row.cells[7] = rowNumber(chart->jisseki);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

bool ApplyToDoTicks(const std::vector<ToDoTick> &ticks, TChart **current, bool chartInvisibility,
                    const WorkingCalendar &calendar)
{
    bool changed = false;
    for (const ToDoTick &tick : ticks) {
        // Unchanged ticks are skipped, so only changed charts can become current or push others.
        if (tick.chart->endflg == tick.completed)
            continue;
        tick.chart->endflg = tick.completed;
        // Completing a chart moves nothing; each reopened chart becomes current in turn, so the
        // last one reopened stays current.
        if (!tick.completed) {
            *current = tick.chart;
            // A reopened chart takes its room again, also without `AutoMove`.
            PushFollowingCharts(*tick.item, tick.chart->line, tick.chart, chartInvisibility, calendar);
        }
        changed = true;
    }
    return changed;
}

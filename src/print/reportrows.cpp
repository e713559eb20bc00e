/*
 * Turns the schedule's items and charts into the rows of the schedule list. The filter picks items
 * by position and charts by dates, completion and group. Each chart it takes becomes one row of
 * ready-made texts, and each item's rows are sorted in place right after they are added. The
 * number helpers put in separators the same way whatever the locale.
 */
#include "print/reportrows.h"

#include "model/calendar.h"
#include "model/records.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Appends the decimal digits of `value`, as QString::number gives them, without a text of its own:
// a list of many charts builds several numbers a row.
void appendNumber(QString &text, long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text += QLatin1StringView(digits, end - digits);
}

} // namespace

// Example: with firstDay 100 and lastDay 104, a chart starting at 105.0 is taken and one starting
// at 105.5 is not; a chart ending at 99.9 is not taken.
bool ListFilter::touchesRange(const TChart &chart) const
{
    return chart.enddate >= firstDay && chart.startdate <= lastDay + 1;
}

ListFilter InitialListFilter(const Schedule &schedule, double firstShownDay, double lastShownDay,
                             int printDateFormat)
{
    ListFilter filter;
    // The days are floored, so shown days 100.7 to 130.2 with a chart from 95.5 to 140.25 give a
    // range of 95 to 140.
    filter.firstDay = std::floor(firstShownDay);
    filter.lastDay = std::floor(lastShownDay);
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            filter.firstDay = std::min(filter.firstDay, std::floor(chart->startdate));
            filter.lastDay = std::max(filter.lastDay, std::floor(chart->enddate));
        }
    }
    filter.withTime = printDateFormat == 1;
    return filter;
}

QString JoinedLines(const QString &text, const QString &placeholder)
{
    if (text.isEmpty())
        return placeholder;
    QString joined;
    joined.reserve(text.size() + 2);
    qsizetype from = 0;
    // Only LF splits lines, and a CR just before it is dropped, so "ab\r\ncd" gives "ab cd ". A
    // text ending in LF adds no empty line, because the loop stops once `from` reaches the end.
    while (from < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        qsizetype lineEnd = end;
        if (lineEnd > from && text.at(lineEnd - 1) == QLatin1Char('\r'))
            --lineEnd;
        joined += QStringView(text).mid(from, lineEnd - from);
        joined += QLatin1Char(' ');
        from = end + 1;
    }
    return joined;
}

QString GroupedNumber(long long value)
{
    // Commas go in every three digits, counted from the right of the unsigned digits: 1234567 gets
    // one at 4, then one at 1, giving 1,234,567.
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString GroupedDecimal(double value)
{
    // The value is rounded to tenths first, so 1234.56 gives 12346 and then "1,234.6"; a value
    // that rounds to 0 tenths, such as -0.04, prints without a sign.
    const long long tenths = std::llround(value * 10);
    const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    return sign + GroupedNumber(whole) + QLatin1Char('.') +
           QString::number((tenths < 0 ? -tenths : tenths) % 10);
}

namespace {

QString lineLabelOf(const TItem &item, int line)
{
    if (!item.subitemvisible)
        return {};
    const QString cell =
        line >= 0 && line < item.lineCount() ? item.lines[size_t(line)]->cell(0).text : QString();
    return cell.isEmpty() ? QStringLiteral("ライン") + QString::number(line + 1) : JoinedLines(cell, {});
}

// Appends "8時間30分".
void appendHoursAndMinutes(QString &text, int hours, int minutes)
{
    appendNumber(text, hours);
    text += u"時間";
    appendNumber(text, minutes);
    text += u'分';
}

QString standardTimeOf(const TChart &chart)
{
    if (chart.readtimehour == 0 && chart.readtimemin == 0)
        return {};
    QString text;
    text.reserve(24);
    appendHoursAndMinutes(text, chart.readtimehour, chart.readtimemin);
    return text;
}

QString workingDaysOf(const TChart &chart, const WorkingCalendar &calendar)
{
    // The calendar measures the chart's working length and then splits it into days, hours and
    // minutes; a zero length leaves the cell empty.
    const WorkingSplit split = calendar.SplitWorkingLength(calendar.WorkingLength(chart));
    if (split.days == 0 && split.hours == 0 && split.minutes == 0)
        return {};
    QString text;
    text.reserve(32);
    appendNumber(text, split.days);
    text += u'日';
    appendHoursAndMinutes(text, split.hours, split.minutes);
    return text;
}

TPrintRec2 rowOf(const TItem &item, int position, const QString &itemText, const TChart &chart,
                 const WorkingCalendar &calendar)
{
    TPrintRec2 row;
    row.itemPosition = position;
    row.itemText = itemText;
    row.line = chart.line;
    row.lineLabel = lineLabelOf(item, chart.line);
    row.chartText = JoinedLines(chart.text, kNoEntryText);
    row.start = chart.startdate;
    row.end = chart.enddate;
    row.planned = GroupedNumber(chart.yotei);
    row.actualDate = chart.jissekibi;
    // The actual quantity and the rate need an actual date. The rate also needs a planned quantity
    // above 0, so an actual of 45 against a plan of 60 gives "75.0".
    if (chart.jissekibi != 0) {
        row.actual = GroupedNumber(chart.jisseki);
        if (chart.yotei > 0)
            row.rate = GroupedDecimal(double(chart.jisseki) / double(chart.yotei) * 100.0);
    }
    row.standardTime = standardTimeOf(chart);
    row.workingDays = workingDaysOf(chart, calendar);
    row.remarks = chart.bikou;
    return row;
}

} // namespace

std::vector<TPrintRec2> CollectPrintRows(const Schedule &schedule, const WorkingCalendar &calendar,
                                         const ListFilter &filter)
{
    const int itemCount = int(schedule.itemlist.size());
    // Item numbers are 1-based and inclusive: firstItem 3 and lastItem 5 give positions 2 to 4,
    // and a lastItem past the list is cut to the list's size.
    const int first = std::max(0, filter.firstItem - 1);
    const int last = std::min(itemCount, filter.lastItem);
    size_t charts = 0;
    // The reserve counts every chart in the range, including those of items not printed, so it is
    // an upper bound on the rows.
    for (int position = first; position < last; ++position)
        charts += schedule.itemlist[size_t(position)]->chartlist.size();

    std::vector<TPrintRec2> rows;
    rows.reserve(charts);
    for (int position = first; position < last; ++position) {
        const TItem &item = *schedule.itemlist[size_t(position)];
        if (!item.printflg)
            continue;
        const size_t itemRows = rows.size();
        QString itemText;
        for (const auto &chart : item.chartlist) {
            // A chart is taken when its dates touch the range, it is not completed unless
            // completed charts are asked for, and its group matches whenever a group is chosen.
            if (!filter.touchesRange(*chart) || (chart->endflg && !filter.completed) ||
                (!filter.group.isEmpty() && chart->group != filter.group))
                continue;
            // The item text is joined once, at the item's first taken chart, and all its rows
            // share it; an item with no taken chart never builds it.
            if (itemText.isNull())
                itemText = JoinedLines(item.text, kNoEntryText);
            TPrintRec2 &row = rows.emplace_back(rowOf(item, position, itemText, *chart, calendar));
            if (const ChartBaseline *baseline = schedule.baseline.of(*chart)) {
                row.baselineStart = baseline->startdate;
                row.baselineEnd = baseline->enddate;
                row.baselineDrift = BaselineDrift(*chart, *baseline, calendar);
            }
        }
        // The rows come in item order: each item's own rows are put in order where they stand
        // (most items list their charts in order already).
        const auto byLineAndDates = [](const TPrintRec2 &a, const TPrintRec2 &b) {
            if (a.line != b.line)
                return a.line < b.line;
            if (a.start != b.start)
                return a.start < b.start;
            return a.end < b.end;
        };
        // Sorting starts at this item's first row, so the rows of earlier items stay where they
        // are; the stable sort is skipped when the rows are already in order.
        const auto itemBegin = rows.begin() + std::ptrdiff_t(itemRows);
        if (!std::is_sorted(itemBegin, rows.end(), byLineAndDates))
            std::stable_sort(itemBegin, rows.end(), byLineAndDates);
    }
    return rows;
}

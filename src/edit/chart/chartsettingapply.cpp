/*
 * Writes the chart settings dialog's input into charts and derives what follows from it: axis
 * positions from dates, the length `nissuu`, the actual start and end days, the load ratio and the
 * achievement rate. ApplyChartSetting copies every field onto the one chart the dialog was opened
 * on. ApplyChartSettings changes only the given fields on each unlocked chart and collects the
 * (item, line) pairs it touched. When at most one date is given and the working time was edited,
 * EndForWorkingTime finds the end by moving a trial copy's end and measuring its working time
 * through the WorkingCalendar.
 */
#include "edit/chart/chartsettingapply.h"

#include "model/records.h"

#include <QString>

#include <algorithm>

namespace {

// The split as one number that orders like the working time it stands for.
int splitKey(const WorkingSplit &split)
{
    // With hours and minutes each below 100 the key compares like the time itself: 1 day 2 h 30
    // min gives 10230, above 0 days 23 h 55 min, which gives 2355.
    return split.days * 10000 + split.hours * 100 + split.minutes;
}

// True only when every weekday is marked a holiday; EndForWorkingTime checks this before its
// walks, since then no end position adds working time and the searches could not reach the target.
bool allWeekdaysHolidays(const WorkingCalendar &calendar)
{
    return std::all_of(calendar.weekdayHolidays.begin(), calendar.weekdayHolidays.end(),
                       [](bool holiday) { return holiday; });
}

// A copy of a chart on which the end is moved while the start stays.
struct TrialSpan
{
    TChart chart;
    // Held by reference, so a trial must not outlive the calendar given to EndForWorkingTime.
    const WorkingCalendar &calendar;
    // The working time of `chart` as it now stands; each end move measures it again.
    WorkingSplit split;

    // Keeps the end-dependent fields in step: the end position, the length from the fixed start,
    // the end date from the calendar (DateOf gets true here, as for every end date in this file),
    // and a freshly measured split.
    void endAtPosition(long double end)
    {
        chart.endposition = end;
        chart.nissuu = end - chart.startposition;
        chart.enddate = calendar.DateOf(end, true);
        split = calendar.SplitWorkingLength(calendar.WorkingLength(chart));
    }
};

// Bound of the five-minute walks: far more steps than a valid working time of 999 days needs.
constexpr int kStepLimit = 1000000;

} // namespace

// An actual quantity of 0 or less always gives 0, and it is checked before the planned one, so 0
// of 0 gives 0, not 100.
long double AchievementRate(int jisseki, int yotei)
{
    if (jisseki <= 0)
        return 0;
    if (yotei == 0)
        return 100;
    const double share = double(jisseki) / double(yotei) * 100;
    // Rounding goes through text: 3 of 7 gives 42.857..., printed as "42.86" and read back as
    // 42.86; 12 of 10 gives 120, then clamped to 100.
    const long double rounded = QString::number(share, 'f', 2).toDouble();
    // A negative planned quantity gives no rate below 0.
    return std::clamp<long double>(rounded, 0, 100);
}

// Works on a copy, so the chart itself is untouched; both positions come from the calendar, so the
// length is measured on the axis before WorkingLength turns it into working time.
WorkingSplit WorkingTimeBetween(const TChart &chart, double start, double end,
                                const WorkingCalendar &calendar)
{
    TChart copy = chart;
    copy.startdate = start;
    copy.enddate = end;
    copy.startposition = calendar.PositionOf(start);
    copy.endposition = calendar.PositionOf(end);
    copy.nissuu = copy.endposition - copy.startposition;
    return calendar.SplitWorkingLength(calendar.WorkingLength(copy));
}

// Each blank field takes the matching part of the chart's current split: a typed 3 days with blank
// hours and minutes keeps the chart's own hours and minutes.
WorkingSplit WorkingTimeTarget(const TChart &chart, std::optional<int> days, std::optional<int> hours,
                               std::optional<int> minutes, const WorkingCalendar &calendar)
{
    const WorkingSplit own = calendar.SplitWorkingLength(calendar.WorkingLength(chart));
    return {days.value_or(own.days), hours.value_or(own.hours), minutes.value_or(own.minutes)};
}

double EndForWorkingTime(const TChart &chart, double start, const WorkingSplit &target,
                         const WorkingCalendar &calendar)
{
    TrialSpan trial{chart, calendar, {}};
    trial.chart.startdate = start;
    trial.chart.startposition = calendar.PositionOf(start);
    // The first guess reads the target as clock time: 2 days 4 h 30 min adds 2 + 4/24 + 30/1440 =
    // 2.1875 days to the start.
    const double guess = start + target.days + target.hours / 24.0 + target.minutes / 1440.0;
    trial.chart.enddate = guess;
    trial.chart.endposition = calendar.PositionOf(guess);
    trial.chart.nissuu = trial.chart.endposition - trial.chart.startposition;
    trial.split = calendar.SplitWorkingLength(calendar.WorkingLength(trial.chart));
    // With every weekday a holiday no end gives working time: keep the first guess.
    if (allWeekdaysHolidays(calendar))
        return guess;

    // Whole days first: each pass moves the end right by the days still missing and measures
    // again, so a move that gains fewer working days than asked is followed by another.
    while (trial.split.days < target.days)
        trial.endAtPosition(trial.chart.endposition + (target.days - trial.split.days));
    // Five minutes of working time in axis units.
    const long double step = 5.0L / 60 / calendar.hoursPerDay();
    const int wanted = splitKey(target);
    // Steps up while short of the target, then back down while past it. The downward walk stops
    // once the length is one step or less, so the end never reaches the start, and both walks stop
    // after kStepLimit steps whatever the split.
    for (int i = 0; i < kStepLimit && splitKey(trial.split) < wanted; ++i)
        trial.endAtPosition(trial.chart.endposition + step);
    for (int i = 0; i < kStepLimit && splitKey(trial.split) > wanted && trial.chart.nissuu > step; ++i)
        trial.endAtPosition(trial.chart.endposition - step);
    // The date is read back from the final position, not from the guess.
    return calendar.DateOf(trial.chart.endposition, true);
}

// Every field is written whether blank or not: a blank quantity or read time becomes 0 and the
// dates are taken as given. Only the note, text and group keep the chart's value when unchanged.
// ComputeLoadRatio runs only after the dates, length and read times are set.
void ApplyChartSetting(TChart &chart, const ChartSettingInput &input, const WorkingCalendar &calendar)
{
    chart.yotei = input.yotei.value_or(0);
    chart.startdate = input.startdate;
    chart.enddate = input.enddate;
    chart.startposition = calendar.PositionOf(chart.startdate);
    chart.endposition = calendar.PositionOf(chart.enddate);
    chart.nissuu = chart.endposition - chart.startposition;
    chart.jisseki = input.jisseki.value_or(0);
    chart.chakushubi = input.chakushubi;
    chart.jissekibi = input.jissekibi;
    // A finished flag without any actual quantity is dropped.
    chart.jissekiend = chart.jisseki < 1 ? false : input.jissekiend;
    chart.readtimehour = input.readtimehour.value_or(0);
    chart.readtimemin = input.readtimemin.value_or(0);
    ComputeLoadRatio(chart, calendar);
    if (input.bikouChanged)
        chart.bikou = input.bikou;
    chart.ritsu = AchievementRate(chart.jisseki, chart.yotei);
    chart.color = input.color;
    if (input.textChanged)
        chart.text = input.text;
    // A group the list does not hold shows no selection; only a choice made in the dialog counts.
    if (input.groupChanged && input.group != chart.group)
        chart.group = input.group;
    chart.henkouFukaFlg = input.henkouFukaFlg;
}

std::vector<std::pair<int, int>> ApplyChartSettings(const QList<TChart *> &charts,
                                                    const ChartSettingInput &input,
                                                    const WorkingCalendar &calendar)
{
    std::vector<std::pair<int, int>> touched;
    // A date of 0 or below is a blank field.
    const bool hasStart = input.startdate > 0;
    const bool hasEnd = input.enddate > 0;
    for (TChart *chart : charts) {
        // Locked charts are neither changed nor reported in the returned pairs.
        if (chart->henkouFukaFlg)
            continue;
        if (input.yotei)
            chart->yotei = *input.yotei;
        if (hasStart) {
            chart->startdate = input.startdate;
            chart->startposition = calendar.PositionOf(chart->startdate);
        }
        if (hasEnd) {
            chart->enddate = input.enddate;
            chart->endposition = calendar.PositionOf(chart->enddate);
        }
        // One date given: the chart keeps its length on the axis.
        if (hasStart && !hasEnd) {
            // Example: a start moved to position 10 with `nissuu` 3 gives an end position of 13,
            // and its date from the calendar.
            chart->endposition = chart->startposition + chart->nissuu;
            chart->enddate = calendar.DateOf(chart->endposition, true);
        } else if (hasEnd && !hasStart) {
            chart->startposition = chart->endposition - chart->nissuu;
            chart->startdate = calendar.DateOf(chart->startposition, false);
        }
        // The working time is applied only when at most one date was given; with both dates, the
        // dates decide. The search starts from the start just set, so with only an end given, the
        // end is found again from the shifted start.
        if ((!hasStart || !hasEnd) && input.workingTimeChanged) {
            const WorkingSplit target =
                WorkingTimeTarget(*chart, input.days, input.hours, input.minutes, calendar);
            const double end = EndForWorkingTime(*chart, chart->startdate, target, calendar);
            // A chart always keeps a length.
            if (calendar.PositionOf(end) > chart->startposition) {
                chart->enddate = end;
                chart->endposition = calendar.PositionOf(end);
            }
        }
        // Recomputed in every case, so the length follows whichever ends changed.
        chart->nissuu = chart->endposition - chart->startposition;

        if (input.jisseki)
            chart->jisseki = *input.jisseki;
        if (input.chakushubi > 0)
            chart->chakushubi = input.chakushubi;
        if (input.jissekibi > 0)
            chart->jissekibi = input.jissekibi;
        // Actual dates exist only with an actual quantity: unset ones default to the chart's
        // planned dates, and both are cleared when the quantity is 0.
        if (chart->jisseki != 0) {
            if (chart->chakushubi == 0)
                chart->chakushubi = chart->startdate;
            if (chart->jissekibi == 0)
                chart->jissekibi = chart->enddate;
        } else {
            chart->chakushubi = 0;
            chart->jissekibi = 0;
        }
        // An actual start on or after the actual end is repaired from the side the dialog gave. A
        // typed start of 45000 against an end of 44999 moves the end to 45001; a typed end alone
        // pulls the start to one day before it; with neither typed the pair stays.
        if (chart->chakushubi > 0 && chart->jissekibi > 0 && chart->chakushubi >= chart->jissekibi) {
            if (input.chakushubi > 0)
                chart->jissekibi = chart->chakushubi + 1;
            else if (input.jissekibi > 0)
                chart->chakushubi = chart->jissekibi - 1;
        }

        if (input.readtimehour)
            chart->readtimehour = *input.readtimehour;
        if (input.readtimemin)
            chart->readtimemin = *input.readtimemin;
        ComputeLoadRatio(*chart, calendar);
        if (input.bikouChanged)
            chart->bikou = input.bikou;
        chart->ritsu = AchievementRate(chart->jisseki, chart->yotei);
        // The finished flag follows the rate only at 0 and 100; a rate in between keeps the
        // chart's own flag, and the dialog's `jissekiend` is not used here.
        if (chart->ritsu == 100)
            chart->jissekiend = true;
        else if (chart->ritsu == 0)
            chart->jissekiend = false;
        if (input.colorChanged)
            chart->color = input.color;
        if (input.textChanged)
            chart->text = input.text;
        if (input.groupChanged && input.group != chart->group)
            chart->group = input.group;

        // A linear search keeps the order of first touch; several charts on one line give one
        // pair.
        const std::pair<int, int> row{chart->itemIndex, chart->line};
        if (std::find(touched.begin(), touched.end(), row) == touched.end())
            touched.push_back(row);
    }
    return touched;
}

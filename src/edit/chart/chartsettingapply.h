#pragma once

#include "model/calendar.h"
#include "model/sharedtext.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class TChart;

// What the chart settings dialog collected. Date-times of 0 and empty optionals are blank fields:
// with several charts a blank field leaves each chart's own value.
struct ChartSettingInput
{
    std::optional<int> yotei;
    double startdate = 0;
    double enddate = 0;
    // The working-time fields, and whether any of them differs from what it showed on opening.
    std::optional<int> days;
    std::optional<int> hours;
    std::optional<int> minutes;
    bool workingTimeChanged = false;
    std::optional<int> jisseki;
    bool jissekiend = false;
    double chakushubi = 0;
    double jissekibi = 0;
    std::optional<int> readtimehour;
    std::optional<int> readtimemin;
    // Texts and the colour, each with whether it changed since opening.
    int color = 0;
    bool colorChanged = false;
    QString text;
    bool textChanged = false;
    QString bikou;
    bool bikouChanged = false;
    SharedText group; // held once by every chart it is given to
    bool groupChanged = false;
    bool henkouFukaFlg = false;
};

// The achievement rate in percent: 0 without an actual quantity, 100 without a planned one, else
// the share rounded to two decimals, never above 100.
long double AchievementRate(int jisseki, int yotei);

// The working time a copy of `chart` running from `start` to `end` would have.
WorkingSplit WorkingTimeBetween(const TChart &chart, double start, double end,
                                const WorkingCalendar &calendar);

// The target working time: the fields given, a blank one taking `chart`'s own value.
WorkingSplit WorkingTimeTarget(const TChart &chart, std::optional<int> days, std::optional<int> hours,
                               std::optional<int> minutes, const WorkingCalendar &calendar);

// The end date that gives a copy of `chart` starting at `start` the working time `target`: a first
// guess in clock time, then whole days while days are missing, then five minutes of working time
// at a time up and down until the split matches.
double EndForWorkingTime(const TChart &chart, double start, const WorkingSplit &target,
                         const WorkingCalendar &calendar);

// Applies the dialog to the one chart it was opened on.
void ApplyChartSetting(TChart &chart, const ChartSettingInput &input, const WorkingCalendar &calendar);

// Applies the dialog to several charts: blank fields keep each chart's own value and locked charts
// are left alone. Returns the (item, line) pairs of the charts changed, each once, in order, for
// the push of following charts.
std::vector<std::pair<int, int>> ApplyChartSettings(const QList<TChart *> &charts,
                                                    const ChartSettingInput &input,
                                                    const WorkingCalendar &calendar);

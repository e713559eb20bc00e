/*
 * Builds the hooks that make a CSV import stack item rows and push following charts as the editor
 * does. The lambdas hold references, so the schedule, the settings and the calendar must outlive
 * the returned steps.
 */
#include "importsteps.h"

#include "edit/chart/chartedits.h"
#include "model/records.h"
#include "settings/settings.h"
#include "view/itemlayout.h"

CsvImportSteps EditorImportSteps(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar)
{
    CsvImportSteps steps;
    steps.layoutItems = [&schedule, &settings](int first) {
        StackItemRows(schedule.itemlist, first, settings.ChartHeightRatio);
    };
    steps.chartPlaced = [&settings, &calendar](TItem &item, TChart &chart, const QSet<const TChart *> &placed) {
        if (settings.AutoMove)
            PushFollowingCharts(item, chart.line, &chart, settings.ChartInvisibility, calendar, &placed);
    };
    return steps;
}

#include "importsteps.h"

#include "edit/chart/chartedits.h"
#include "edit/editorstate.h"
#include "view/itemlayout.h"

CsvImportSteps WindowImportSteps(EditorState &state)
{
    CsvImportSteps steps;
    steps.layoutItems = [&state](int first) {
        StackItemRows(state.schedule.itemlist, first, state.settings.ChartHeightRatio);
    };
    steps.chartPlaced = [&state](TItem &item, TChart &chart) {
        if (state.settings.AutoMove)
            PushFollowingCharts(item, chart.line, &chart, state.settings.ChartInvisibility, state.calendar);
    };
    return steps;
}

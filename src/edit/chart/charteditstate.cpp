/*
 * Picks the charts an edit applies to and clears the chart area's editing state.
 */
#include "edit/chart/charteditstate.h"

QList<TChart *> ChartEditState::editedCharts() const
{
    if (selection.size() >= 2)
        return selection;
    if (current)
        return {current};
    return {};
}

void ChartEditState::reset()
{
    *this = ChartEditState();
}

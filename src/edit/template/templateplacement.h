#pragma once

#include "file/templatefile.h"

class TChart;
class WorkingCalendar;

// Gives `chart`, just put on the chart area at its `startposition`, the shape of `entry`: its
// name as text, its remarks and colour, and with a length above 0 the end that gives the chart
// exactly the template's working days, hours and minutes, and the planned hours of that length.
// Without a length the chart keeps the default length it was created with.
void ShapeChartAsTemplate(TChart &chart, const ChartTemplate &entry, const WorkingCalendar &calendar);

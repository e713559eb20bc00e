#pragma once

#include "model/records.h"

#include <QLine>
#include <QList>
#include <QPolygon>
#include <QRect>

#include <optional>

class ViewGeometry;
class WorkingCalendar;

// Geometry of the chart area shared by its painter, the mouse handling and the printed chart.
// x is the client x of the chart area; `rect` tops and bottoms are document y (screen y = document
// y - the vertical scroll position).

// Lays out the chart's `rect` from its positions, its line and its height, and returns it. A chart
// on a line its item does not have keeps its old rectangle.
PixelRect ChartLayout(const ViewGeometry &view, const TItem &item, TChart &chart, bool chartHeightRatio);

// A chart is shown when it is visible, not hidden as completed and on an existing line.
inline bool IsChartShown(const TItem &item, const TChart &chart, bool chartInvisibility)
{
    return chart.visible && !(chart.endflg && chartInvisibility) && chart.line >= 0 &&
           chart.line < item.lineCount();
}
// A laid-out chart reaches into the panel `width` pixels wide.
inline bool IsOnScreen(const PixelRect &rect, int width)
{
    return rect.left < width && rect.right > 1;
}

// The bar rectangle as drawn: left held at -10, right at width + 10, y on screen. The rectangle
// covers left .. right - 1 and top .. bottom - 1.
QRect BarRect(const PixelRect &rect, int width, int scrollY);

// Horizontal extent of the actual-progress band (from .. to - 1), before it is held to the panel.
struct PixelSpan
{
    int from = 0;
    int to = 0;
    bool operator==(const PixelSpan &) const = default;
};
// Nothing when the chart has no actual quantity. With `jissekiHyouji` on the band runs from the
// start to the finish of the actual work, otherwise the achievement rate of the bar's length.
std::optional<PixelSpan> ActualBandSpan(const ViewGeometry &view, const WorkingCalendar &calendar,
                                        const TChart &chart, bool jissekiHyouji);
// The band as drawn: a 5-pixel strip hanging from the bar's lowest pixel row; nothing when it lies
// outside the panel.
std::optional<QRect> ActualBandRect(const PixelSpan &span, const PixelRect &rect, int width, int scrollY);

// The x a progress line bends to for a chart: its start while nothing was done, else the end of
// the actual-progress band (the finish date or the share of the bar).
int ProgressX(const ViewGeometry &view, const WorkingCalendar &calendar, const TChart &chart,
              bool jissekiHyouji);

// The bevel of a raised rectangle with left L, top T, right R and bottom B (exclusive edges).
QPolygon BevelLight(const QRect &r);
QPolygon BevelShadow(const QRect &r);

// Start and end marks of a chart: 1 triangle, 2 pin. `top` is the screen y of the mark's tip.
struct PointMarkShape
{
    QPolygon fill;
    QPolygon highlight; // a polyline
    bool outlineAgain = false;
};
std::optional<PointMarkShape> StartMarkShape(int style, int left, int top);
std::optional<PointMarkShape> EndMarkShape(int style, int right, int top);

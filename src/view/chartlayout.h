#pragma once

#include "rowsource.h"

#include "model/records.h"

#include <QLine>
#include <QList>
#include <QPolygon>
#include <QRect>

#include <optional>

struct TimeAxis;
class WorkingCalendar;

// Geometry of the chart area shared by its painter, the mouse handling and the printed chart.
// x is the x of the time axis; y is the y of whatever the line band is given in.

// The rectangle of a chart on the line `line`: across from its start to one past its end on the
// axis, and within the line by its height and vertical position. The chart's height and the margins
// are screen pixels, drawn `scale` times larger on a finer surface.
PixelRect ChartRectOf(const TimeAxis &axis, const RowBand &line, const TChart &chart, bool chartHeightRatio,
                      double scale = 1);

// With heights following lines (`ChartHeightRatio`), a chart on a line its item has is half as
// high as the line. The height is the document's: the rows' layout and every edit that makes or
// moves a chart set it.
void FollowLineHeight(const TItem &item, TChart &chart);

// The screen's layout: the chart's `rect` from the laid-out line (document y), kept on the chart
// for the hit tests, and returned. A chart on a line its item does not have keeps its old
// rectangle.
PixelRect ChartLayout(const TimeAxis &axis, const TItem &item, TChart &chart, bool chartHeightRatio);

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

// The bar rectangle as drawn: left held at -10, right at width + 10. The rectangle covers
// left .. right - 1 and top .. bottom - 1.
QRect BarRect(const PixelRect &rect, int width);

// The baseline bar of a chart laid out at `rect`: from the baseline start to the baseline end
// across (held within 10 pixels of the surface like the bar), `height` pixels high (three on the
// screen), just below the bar's lowest row.
QRect BaselineBarRect(const TimeAxis &axis, const WorkingCalendar &calendar, const ChartBaseline &baseline,
                      const PixelRect &rect, int height);

// Horizontal extent of the actual-progress band (from .. to - 1), before it is held to the panel.
struct PixelSpan
{
    int from = 0;
    int to = 0;
    bool operator==(const PixelSpan &) const = default;
};
// Nothing when the chart has no actual quantity. With `jissekiHyouji` on the band runs from the
// start to the finish of the actual work, otherwise the achievement rate of the bar's length.
std::optional<PixelSpan> ActualBandSpan(const TimeAxis &axis, const WorkingCalendar &calendar,
                                        const TChart &chart, bool jissekiHyouji);
// The band as drawn: a 5-pixel strip hanging from the bar's lowest pixel row (screen pixels, `scale`
// times larger on a finer surface); nothing when it lies outside the panel.
std::optional<QRect> ActualBandRect(const PixelSpan &span, const PixelRect &rect, int width, double scale = 1);

// The x a progress line bends to for a chart: its start while nothing was done, else the end of
// the actual-progress band (the finish date or the share of the bar).
int ProgressX(const TimeAxis &axis, const WorkingCalendar &calendar, const TChart &chart, bool jissekiHyouji);

// The bevel of a raised rectangle with left L, top T, right R and bottom B (exclusive edges).
QPolygon BevelLight(const QRect &r);
QPolygon BevelShadow(const QRect &r);

// Start and end marks of a chart: 1 triangle, 2 pin. `top` is the y of the mark's tip; the shapes
// are `scale` times their screen size.
struct PointMarkShape
{
    QPolygon fill;
    QPolygon highlight; // a polyline
    bool outlineAgain = false;
};
std::optional<PointMarkShape> StartMarkShape(int style, int left, int top, double scale = 1);
std::optional<PointMarkShape> EndMarkShape(int style, int right, int top, double scale = 1);

/*
 * Geometry for chart bars and their adornments in axis pixels: the bar rectangle within its line
 * band, the baseline bar, the actual-progress band, the progress-line x, and the bevel and mark
 * polygons. Only ChartLayout and FollowLineHeight write to a chart; the others compute from their
 * arguments. Horizontal extents are held to 10 pixels beyond the panel at the drawing step, not in
 * the stored rectangle.
 */
#include "chartlayout.h"

#include "timeaxis.h"

#include "model/calendar.h"

#include <algorithm>
#include <cmath>

namespace {

// truncate((to - from) x rate / 100): the share of a bar's pixel length.
int shareOf(int from, int to, long double rate)
{
    // For example, from 100 to 200 at rate 37.5 gives 37.5, truncated to 37. The clamp keeps the
    // int conversion in range.
    const long double share = (long double)(to - from) * rate / 100;
    return int(std::clamp(std::trunc(share), -1e9L, 1e9L));
}

} // namespace

PixelRect ChartRectOf(const TimeAxis &axis, const RowBand &line, const TChart &chart, bool chartHeightRatio,
                      double scale)
{
    const int lt = line.top;
    const int lh = line.height;
    // Height and margin are screen pixels scaled to the surface, as are the 8 and 10 below.
    const int h = ScaledPixels(chart.height, scale);
    const int margin = ScaledPixels(5, scale);
    PixelRect rect;
    rect.left = axis.PixelOf(chart.startposition);
    // right is exclusive: one past the end position's pixel.
    rect.right = axis.PixelOf(chart.endposition) + 1;
    // With height ratio on, a chart lower than 8 gets a fixed 8-pixel bar at the top margin,
    // whatever the line height.
    if (chart.height < 8 && chartHeightRatio) {
        rect.top = lt + margin;
        rect.bottom = rect.top + ScaledPixels(8, scale);
    } else if (lh < h + ScaledPixels(10, scale)) {
        // The bar fills the line with 5-pixel margins.
        rect.top = lt + margin;
        rect.bottom = lt + lh - margin;
    } else {
        // This runs when the line has room for the bar plus 10 pixels. For example, with line top
        // 40, line height 30 and bar 10 at scale 1: PositionTop gives top 45, PositionBottom gives
        // 40 + 30 - 10 - 5 = 55, and any other position centres at 40 + 20 / 2 = 50.
        switch (chart.position) {
        case PositionTop:
            rect.top = lt + margin;
            break;
        case PositionBottom:
            rect.top = lt + lh - h - margin;
            break;
        default:
            rect.top = lt + (lh - h) / 2;
            break;
        }
        rect.bottom = rect.top + h;
    }
    return rect;
}

void FollowLineHeight(const TItem &item, TChart &chart)
{
    if (chart.line >= 0 && chart.line < item.lineCount())
        chart.height = item.lines[chart.line]->height / 2;
}

PixelRect ChartLayout(const TimeAxis &axis, const TItem &item, TChart &chart, bool chartHeightRatio)
{
    // The stored rect is returned unchanged, so the hit tests still see the last layout.
    if (chart.line < 0 || chart.line >= item.lineCount())
        return chart.rect;
    const TSubItem &line = *item.lines[chart.line];
    // No scale is passed, so this is the screen's scale 1 layout.
    chart.rect = ChartRectOf(axis, RowBand{line.top, line.height}, chart, chartHeightRatio);
    return chart.rect;
}

QRect BarRect(const PixelRect &rect, int width)
{
    // Any left below -9 becomes -10, and right is capped at width + 10. QRect corners are
    // inclusive, hence the -1. For example, width 800 and right 1000 give a QRect right of 809.
    const int left = rect.left < -9 ? -10 : rect.left;
    const int right = std::min(rect.right, width + 10);
    return QRect(QPoint(left, rect.top), QPoint(right - 1, rect.bottom - 1));
}

QRect BaselineBarRect(const TimeAxis &axis, const WorkingCalendar &calendar, const ChartBaseline &baseline,
                      const PixelRect &rect, int height)
{
    // Baseline dates go through the calendar to axis positions, then to pixels. For example,
    // rect.bottom 60 and height 3 give rows 61 to 63.
    const int left = std::max(axis.PixelOf(calendar.PositionOf(baseline.startdate)), -10);
    const int right = std::min(axis.PixelOf(calendar.PositionOf(baseline.enddate)) + 1, axis.width + 10);
    return QRect(QPoint(left, rect.bottom + 1), QPoint(right - 1, rect.bottom + height));
}

std::optional<PixelSpan> ActualBandSpan(const TimeAxis &axis, const WorkingCalendar &calendar,
                                        const TChart &chart, bool jissekiHyouji)
{
    // A jisseki of zero or less means there is no band.
    if (chart.jisseki <= 0)
        return std::nullopt;
    PixelSpan span;
    if (jissekiHyouji) {
        span.from = axis.PixelOf(calendar.PositionOf(chart.chakushubi));
        span.to = axis.PixelOf(calendar.PositionOf(chart.jissekibi)) + 1;
    } else {
        const int start = axis.PixelOf(chart.startposition);
        const int end = axis.PixelOf(chart.endposition);
        span.from = start;
        // The band covers ritsu percent of the bar from its start pixel. For example, start 100,
        // end 200 and ritsu 50 give to = 151.
        span.to = start + 1 + shareOf(start, end, chart.ritsu);
    }
    return span;
}

std::optional<QRect> ActualBandRect(const PixelSpan &span, const PixelRect &rect, int width, double scale)
{
    // The test uses the unclamped span, like IsOnScreen. For example, a span with to <= 1 ends
    // before column 1 and is not drawn.
    if (span.from >= width || span.to <= 1)
        return std::nullopt;
    const int from = std::max(span.from, -10);
    const int to = std::min(span.to, width + 10);
    // The strip starts one scaled pixel above rect.bottom, so it overlaps the bar's lowest row.
    const int top = rect.bottom - ScaledPixels(1, scale);
    return QRect(from, top, to - from, ScaledPixels(5, scale));
}

int ProgressX(const TimeAxis &axis, const WorkingCalendar &calendar, const TChart &chart, bool jissekiHyouji)
{
    const int start = axis.PixelOf(chart.startposition);
    // With nothing done, the line bends to the bar's start pixel.
    if (chart.jisseki < 1)
        return start;
    // This matches ActualBandSpan's `to` in the share mode. In this mode it is the finish pixel
    // itself, without ActualBandSpan's +1.
    if (jissekiHyouji)
        return axis.PixelOf(calendar.PositionOf(chart.jissekibi));
    return start + 1 + shareOf(start, axis.PixelOf(chart.endposition), chart.ritsu);
}

QPolygon BevelLight(const QRect &r)
{
    // R and B are exclusive. The light polygon is a two-pixel L along the left and top, cut at the
    // top-right corner; the shadow polygon is the matching L along the bottom and right.
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    return QPolygon({QPoint(L, B - 1), QPoint(L, T), QPoint(R - 1, T), QPoint(R - 2, T + 1),
                     QPoint(L + 1, T + 1), QPoint(L + 1, B - 2)});
}

QPolygon BevelShadow(const QRect &r)
{
    const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    return QPolygon({QPoint(L, B - 1), QPoint(R - 1, B - 1), QPoint(R - 1, T), QPoint(R - 2, T + 1),
                     QPoint(R - 2, B - 2), QPoint(L + 1, B - 2)});
}

std::optional<PointMarkShape> StartMarkShape(int style, int L, int T, double scale)
{
    // A point of the mark, (dx, dy) screen pixels from its tip.
    const auto at = [&](int dx, int dy) { return QPoint(L + ScaledPixels(dx, scale), T + ScaledPixels(dy, scale)); };
    PointMarkShape shape;
    // Any style other than 1 or 2 yields no mark.
    if (style == 1) {
        shape.fill = QPolygon({at(0, 0), at(-5, 10), at(5, 10)});
        shape.highlight = QPolygon({at(0, 2), at(-4, 10)});
    } else if (style == 2) {
        shape.fill = QPolygon({at(0, 0), at(-4, 4), at(-4, 11), at(4, 11), at(4, 4)});
        shape.highlight = QPolygon({at(0, 1), at(-3, 4), at(-3, 11)});
    } else {
        return std::nullopt;
    }
    return shape;
}

std::optional<PointMarkShape> EndMarkShape(int style, int R, int T, double scale)
{
    const auto at = [&](int dx, int dy) { return QPoint(R + ScaledPixels(dx, scale), T + ScaledPixels(dy, scale)); };
    PointMarkShape shape;
    if (style == 1) {
        shape.fill = QPolygon({at(-5, 0), at(0, 10), at(5, 0)});
        shape.highlight = QPolygon({at(4, 1), at(-4, 1), at(1, 10)});
        // Only the end triangle sets outlineAgain.
        shape.outlineAgain = true;
    } else if (style == 2) {
        shape.fill = QPolygon({at(-4, 0), at(-4, 7), at(0, 11), at(4, 7), at(4, 0)});
        shape.highlight = QPolygon({at(3, 1), at(-3, 1), at(-3, 7), at(1, 11)});
    } else {
        return std::nullopt;
    }
    return shape;
}

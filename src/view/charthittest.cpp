/*
 * Hit tests for the chart area. Each function scans one item's list in order and returns the first
 * chart or event whose box holds the pointer, or sorts a point on a chart's rectangle into an edge
 * zone. Chart boxes are the `rect` that the last layout stored, so layout must run before ChartAt.
 * Event boxes are measured afresh with the text geometry the chart area draws.
 */
#include "charthittest.h"

#include "chartelements.h"
#include "chartlayout.h"
#include "timeaxis.h"

TChart *ChartAt(const TItem &item, int line, int h, int x, bool chartInvisibility)
{
    for (const auto &owned : item.chartlist) {
        const TChart &chart = *owned;
        if (chart.line != line || !IsChartShown(item, chart, chartInvisibility))
            continue;
        const PixelRect &r = chart.rect;
        // The comparisons are strict, so a point on the border misses; the event test below
        // includes its edges.
        if (r.left < x && x < r.right && r.top < h && h < r.bottom)
            return owned.get();
    }
    return nullptr;
}

TEvent *EventAt(const TItem &item, int line, int h, int x, const TimeAxis &axis, bool eventNameHide,
                const QPaintDevice *device)
{
    // An out-of-range line would index past `lines`, so no event can match it.
    if (line < 0 || line >= item.lineCount())
        return nullptr;
    const TSubItem &sub = *item.lines[line];
    for (const auto &owned : item.eventlist) {
        const TEvent &event = *owned;
        if (event.line != line || event.endflg || !IsEventInView(axis, event))
            continue;
        // The box comes from the line's laid-out band; an event for which EventTextOf gives no box
        // is skipped.
        const auto text = EventTextOf(axis, RowBand{sub.top, sub.height}, event, eventNameHide, device);
        if (!text)
            continue;
        const int top = text->topLeft.y();
        const int left = text->topLeft.x();
        if (top <= h && h <= top + text->markerHeight && left <= x && x <= left + text->width)
            return owned.get();
    }
    return nullptr;
}

ChartZone ChartZoneAt(const PixelRect &rect, int x, int y, int scrollY, bool chartHeightNotMouse)
{
    // The left band is three pixels wide and is tested first. For example, with left 100 and right
    // 104, x 101 falls in both bands and StretchStart wins.
    if (x <= rect.left + 2)
        return ChartZone::StretchStart;
    if (x >= rect.right - 3)
        return ChartZone::StretchEnd;
    // `rect.bottom` is a document y and y is a client y, so scrollY converts between them. For
    // example, with bottom 250 and scroll 100, any y from 147 on selects Height.
    if (y >= rect.bottom - scrollY - 3 && !chartHeightNotMouse)
        return ChartZone::Height;
    return ChartZone::Move;
}

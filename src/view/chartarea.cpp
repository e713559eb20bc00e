/*
 * Paints a schedule's chart area: day columns, row separators, events, bars with their baseline,
 * actual-band and label decorations, link lines, the progress line and selection frames. paint
 * finds the vertical span to redraw from the exposed rectangle and the request, sets the clip and
 * element painter, then walks the rows. scanCharts works out each row's on-screen charts once per
 * paint and caches them in m_scans, so the row pass, paintLinks and paintProgressLine share one
 * scan. m_clip, m_elements, m_firstPosition, m_pastLastColumn and the m_scans range are all set
 * early in paint and must be in place before any scan.
 */
#include "chartarea.h"

#include "chartindex.h"
#include "chartlayout.h"
#include "linklines.h"
#include "progressline.h"

#include "model/calendar.h"
#include "model/drivingchain.h"
#include "model/datetime.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
// x given to charts wholly left or right of the surface.
constexpr int kOffPanel = 1'000'000;
// Point marks end 13 pixels below their bar's top, so the marks of a low bar at the bottom of its
// line hang into the row below: rows that end up to that far above the band are visited too.
constexpr int kMarkReach = 13;

} // namespace

ChartAreaPainter::ChartAreaPainter(const ChartAreaStyle &style, const TimeAxis &axis,
                                   const WorkingCalendar &calendar, double today)
    : m_style(style), m_axis(axis), m_calendar(calendar), m_today(today),
      m_elements(style, axis.width, QRect())
{}

void ChartAreaPainter::paint(QPainter &painter, const QRect &exposed, const RowSource &rows,
                             const ChartIndex &index, const ChartSelection &selection,
                             const ChartPaintRequest &request)
{
    const OwnedList<TItem> &items = rows.items();
    m_height = rows.height();

    // The band of the request (surface y) and the rows in it.
    int y0 = 0, y1 = m_height + 10;
    // Both stay -1 for a whole-area repaint; a request other than All that names an item narrows
    // every pass below to that item, and a Line request to one of its lines.
    int onlyLine = -1;
    int onlyRow = -1;
    if (request.mode != ChartPaintRequest::All && request.item) {
        const int position = request.item->index;
        // The item's index must still point at the same object in the list; a request for an item
        // that is gone or has moved paints nothing.
        if (!rows.places(position) || items[position].get() != request.item)
            return;
        onlyRow = position;
        RowBand band = rows.itemBand(onlyRow);
        // A line outside 0 .. lineCount-1 falls back to the band of the whole item.
        if (request.mode == ChartPaintRequest::Line && request.line >= 0 &&
            request.line < request.item->lineCount()) {
            onlyLine = request.line;
            band = rows.lineBand(onlyRow, onlyLine);
        }
        // y0 .. y1 is half-open: a band with top 40 and bottom() 59 gives y0 41 and y1 61.
        y0 = band.top + 1;
        y1 = band.bottom() + 2;
    }
    // D .. E is the half-open span actually repainted, the request band cut to the exposed rows;
    // with exposed rows 0 .. 99 and a full request, D is 0 and E is the smaller of m_height + 10
    // and 100.
    const int D = std::max(y0, exposed.top());
    const int E = std::min(y1, exposed.bottom() + 1);
    if (E <= D)
        return;
    m_clip = QRect(QPoint(exposed.left(), D), QPoint(exposed.right(), E - 1));
    // The element painter is rebuilt with the new clip for each paint.
    m_elements = ChartElementPainter(m_style, m_axis.width, m_clip);

    RowRange range;
    if (onlyRow >= 0) {
        range = {onlyRow, onlyRow + 1};
    } else {
        // The start reaches kMarkReach scaled pixels above D; the end takes rows whose top lies
        // above both E and the surface height.
        range.first = rows.firstRowBelow(D - 1 - m_style.px(kMarkReach));
        range.end = range.first;
        const int stop = std::min(m_height, E);
        while (range.end < rows.endRow() && rows.itemBand(range.end).top < stop)
            ++range.end;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(m_clip);

    paintBackground(painter, D, E, exposed.left(), exposed.right());

    m_firstPosition = m_axis.startdate;
    // The span shown is width plus one divided by pixels per day; a width of 799 at 8 pixels a day
    // gives 100 days past startdate.
    m_pastLastColumn = m_firstPosition + (m_axis.width + 1) / m_axis.pixelsPerDay;
    // Walks of the rows any pass may visit: the exposed ones, the view (links) and 10 pixels
    // below it (progress line).
    RowRange linkRange = range;
    RowRange progressRange = range;
    if (onlyRow < 0) {
        linkRange.first = rows.firstRowBelow(-1);
        linkRange.end = linkRange.first;
        while (linkRange.end < rows.endRow() && rows.itemBand(linkRange.end).top < m_height)
            ++linkRange.end;
        progressRange.end = range.end;
        while (progressRange.end < rows.endRow() && rows.itemBand(progressRange.end).top < m_height + 10)
            ++progressRange.end;
    }
    // The cache reaches from the lowest first row to the highest end of the three ranges, so every
    // row any pass scans has a slot; assign clears the scans of the previous paint.
    m_scanBase = std::min(range.first, linkRange.first);
    m_scans.assign(size_t(std::max({range.end, linkRange.end, progressRange.end}) - m_scanBase), RowCharts{});

    for (int row = range.first; row < range.end; ++row) {
        if (rows.itemBand(row).height <= 0)
            continue;
        paintSeparators(painter, rows, row, onlyLine);
        // Events go under the bars unless eventFront puts them on top, after everything else of
        // the row.
        if (!m_style.eventFront)
            DrawEvents(painter, rows, row, onlyLine);
        const RowCharts &charts = scanCharts(rows, row, onlyLine, selection.current);
        // A baseline bar needs a baseline that is set and exists, the style showing it, and the
        // chart drifted from its baseline entry.
        const bool baselineShown = m_baseline && m_baseline->exists() && m_style.baselineVisible;
        for (const PlacedChart &placed : charts.onScreen) {
            m_elements.drawBar(painter, *placed.chart, placed.rect);
            if (const ChartBaseline *baseline = baselineShown ? m_baseline->of(*placed.chart) : nullptr;
                baseline && DriftedFromBaseline(*placed.chart, *baseline))
                m_elements.drawBaselineBar(painter, BaselineBarRect(m_axis, m_calendar, *baseline, placed.rect, m_style.px(3)));
            if (const auto span = ActualBandSpan(m_axis, m_calendar, *placed.chart, m_style.jissekiHyouji))
                m_elements.drawActualBand(painter, *placed.chart, placed.rect, *span);
            m_elements.drawPointMarks(painter, placed.rect);
        }
        // Texts come in a second loop so no bar of the row covers another chart's text; the clip
        // is set back after each chart so the next drawing stays inside m_clip.
        for (const PlacedChart &placed : charts.onScreen) {
            const TChart &chart = *placed.chart;
            const RowBand line = rows.lineBand(row, chart.line);
            if (m_style.chartDateDisp || m_style.chartTimeDisp)
                m_elements.drawDateLabels(painter, chart, placed.rect, line.top, m_axis.timeScale);
            if (!chart.filename.isEmpty() && m_style.chartKanlenMark)
                m_elements.drawFileMark(painter, placed.rect);
            m_elements.drawBarText(painter, chart, placed.rect, line);
            painter.setClipRect(m_clip);
        }
        if (criticalShown()) {
            // Around the bar, one pixel out, so that the frame of the current chart leaves it seen.
            const int out = m_style.px(1);
            for (const PlacedChart &placed : charts.onScreen)
                if (m_chain->isCritical(*placed.chart)) {
                    const PixelRect &r = placed.rect;
                    m_elements.drawFrame(painter, PixelRect{r.left - out, r.top - out, r.right + out, r.bottom + out},
                                         QPen(m_style.criticalPathColor, m_style.penWidth(2), Qt::SolidLine));
                }
        }
        // The current chart's frame and marks come after the critical frames so they lie on top.
        if (charts.current) {
            m_elements.drawFrame(painter, *charts.current, QPen(m_style.selectColor, 1, Qt::SolidLine));
            m_elements.drawPointMarks(painter, *charts.current);
        }
        if (m_style.eventFront)
            DrawEvents(painter, rows, row, onlyLine);
    }

    // Link lines over the rows in view, so a line between two charts of the view is drawn even
    // when only part of the area is repainted; the clip keeps the rest untouched.
    paintLinks(painter, rows, index, linkRange, onlyLine, onlyRow, selection.current);
    if (m_style.inazumaVisible)
        paintProgressLine(painter, rows, progressRange, onlyLine, selection.current);

    // Selection frames and the selected event come after links and the progress line so nothing
    // covers them; the event's item is checked against the list as the request item was.
    paintSelectionFrames(painter, rows, index, selection);
    if (selection.currentEvent && selection.eventItem) {
        const int row = selection.eventItem->index;
        if (rows.places(row) && items[row].get() == selection.eventItem)
            DrawSelectedEvent(painter, rows, row, *selection.currentEvent);
    }

    // Grey lines at x 0 and width-1 close the left and right edges over the repainted span.
    painter.setClipRect(m_clip);
    painter.setPen(QPen(kGrey, m_style.penWidth(1), Qt::SolidLine));
    painter.drawLine(0, D, 0, E - 1);
    painter.drawLine(m_axis.width - 1, D, m_axis.width - 1, E - 1);
    painter.restore();
}

// The result depends on onlyLine and current of the first call for a row in this paint; later
// calls return that cached scan unchanged.
ChartAreaPainter::RowCharts &ChartAreaPainter::scanCharts(const RowSource &rows, int row, int onlyLine,
                                                          const TChart *current)
{
    // row must lie in the range m_scans was sized for in paint.
    RowCharts &found = m_scans[size_t(row - m_scanBase)];
    if (found.scanned)
        return found;
    found.scanned = true;
    const TItem &item = *rows.items()[row];
    // anchors gets one null slot per line; the slots stay null for a row with no height.
    found.anchors.fill(nullptr, item.lineCount());
    // A row that takes no room (an item a print leaves out) shows nothing.
    if (rows.itemBand(row).height <= 0)
        return found;
    for (int position = 0; position < int(item.chartlist.size()); ++position) {
        const TChart *chart = item.chartlist[position].get();
        const bool onLine = chart->line >= 0 && chart->line < item.lineCount();
        // Anchors are picked before the onlyLine, surface and visibility checks, so each line's
        // anchor is its first qualifying chart in list order even when that chart is off screen or
        // hidden.
        if (onLine && m_style.inazumaVisible && !found.anchors[chart->line]
            && IsProgressAnchor(*chart, m_style.jissekiHyouji, m_today))
            found.anchors[chart->line] = chart;
        if (onlyLine >= 0 && chart->line != onlyLine)
            continue;
        // With startdate 100 and a 100-day span, m_pastLastColumn is 200: a chart 180 .. 230
        // stays, one starting at 200 or ending at 100 is off the surface.
        const bool before = chart->endposition <= m_firstPosition;
        if (before || chart->startposition >= m_pastLastColumn) {
            // Off the surface: no pixel of it is needed.
            rows.keepChartOffSurface(row, position, before ? -kOffPanel : kOffPanel);
            continue;
        }
        if (!IsChartShown(item, *chart, m_style.chartInvisibility))
            continue;
        const PixelRect rect =
            ChartRectOf(m_axis, rows.lineBand(row, chart->line), *chart, m_style.chartHeightRatio, m_style.scale);
        // The rectangle is handed to rows for every shown chart on the surface, even one outside
        // the visible width.
        rows.keepChartRect(row, position, rect);
        if (!IsOnScreen(rect, m_axis.width))
            continue;
        if (chart == current)
            found.current = rect;
        found.onScreen.append({chart, position, rect});
        // linked holds indexes into onScreen, so paintLinks visits only charts that carry link
        // ids.
        if (!chart->linkidno.isEmpty())
            found.linked.append(int(found.onScreen.size()) - 1);
    }
    return found;
}

void ChartAreaPainter::paintBackground(QPainter &painter, int D, int E, int fromX, int toX) const
{
    const int W = m_axis.width;
    // At time scale 1 the area is a single day: one fill and a line per hour, at least one line.
    if (m_axis.timeScale == 1) {
        painter.fillRect(QRect(0, D, W, E - D), m_style.dateColor1);
        painter.setPen(QPen(m_style.dayLineColor, m_style.penWidth(m_style.dayLineWidth)));
        const int hours = std::max(1, m_calendar.hoursPerDay());
        for (int k = 0; k < hours; ++k) {
            const int x = RoundPixels(k * m_axis.pixelsPerHour);
            painter.drawLine(x, D, x, E - 1);
        }
        return;
    }
    const long double ppd = m_axis.pixelsPerDay;
    const int days = std::max(1, m_axis.dayColumns());
    // Only the day columns that reach into the exposed x range.
    const int first = std::clamp(int(std::floor((fromX - 1) / ppd)) - 1, 0, days - 1);
    const int last = std::clamp(int(std::ceil((toX + 1) / ppd)) + 1, 0, days - 1);
    const QDate firstDate = DateTime::toDate(m_axis.startdate);
    for (int i = first; i <= last; ++i) {
        const double day = m_axis.startdate + i;
        const QDate date = firstDate.addDays(i);
        QColor fill = m_style.dateColor1;
        // Even dates take the second colour below scale 365; a holiday overrides both.
        if (m_axis.timeScale < 365 && date.day() % 2 == 0)
            fill = m_style.dateColor2;
        if (m_calendar.IsHoliday(day))
            fill = m_style.holidayColor;
        const int left = RoundPixels(i * ppd);
        // right reaches one pixel past the next column's rounded left so neighbouring fills leave
        // no gap.
        const int right = RoundPixels(i * ppd + ppd) + 1;
        painter.fillRect(QRect(left, D, right - left, E - D), fill);
        if (m_style.dayLines && ChartDayLine(m_axis.timeScale, date.day())) {
            painter.setPen(QPen(m_style.dayLineColor, m_style.penWidth(m_style.dayLineWidth)));
            painter.drawLine(left, D, left, E - 1);
        }
        // The black line marks Mondays when mondayLines is set, otherwise the first day of each
        // month.
        const bool black = m_style.mondayLines ? date.dayOfWeek() == 1 : date.day() == 1;
        if (black) {
            painter.setPen(QPen(Qt::black, m_style.penWidth(m_style.blackLineWidth)));
            painter.drawLine(left, D, left, E - 1);
        }
    }
}

void ChartAreaPainter::paintSeparators(QPainter &painter, const RowSource &rows, int row, int onlyLine) const
{
    const TItem &item = *rows.items()[row];
    const int right = m_axis.width - 1;
    const int last = item.lineCount() - 1;
    const int pen = m_style.penWidth(1);
    // Each inner line gets a dotted line at its bottom and the last line a solid one at the item's
    // bottom; with onlyLine set only that line's separator is drawn.
    for (int k = 0; k <= last; ++k) {
        if (onlyLine >= 0 && k != onlyLine)
            continue;
        if (k == last) {
            painter.setPen(QPen(Qt::black, pen, Qt::SolidLine));
            const int y = rows.itemBand(row).bottom();
            painter.drawLine(0, y, right, y);
        } else {
            painter.setPen(QPen(Qt::black, pen, Qt::DotLine));
            const int y = rows.lineBand(row, k).bottom();
            painter.drawLine(0, y, right, y);
        }
    }
    // An item with no lines still gets its solid bottom line.
    if (item.lineCount() == 0) {
        painter.setPen(QPen(Qt::black, pen, Qt::SolidLine));
        const int y = rows.itemBand(row).bottom();
        painter.drawLine(0, y, right, y);
    }
}

void ChartAreaPainter::DrawPointMarks(QPainter &painter, const PixelRect &rect) const
{
    m_elements.drawPointMarks(painter, rect);
}

void ChartAreaPainter::DrawEvents(QPainter &painter, const RowSource &rows, int row, int line) const
{
    const TItem &item = *rows.items()[row];
    for (const auto &event : item.eventlist) {
        // line -1 draws the events of every line; events on lines the item lacks or out of view
        // are passed over, and no text from EventTextOf draws nothing.
        if (line >= 0 && event->line != line)
            continue;
        if (event->line < 0 || event->line >= item.lineCount() || !IsEventInView(m_axis, *event))
            continue;
        const auto text = EventTextOf(m_axis, rows.lineBand(row, event->line), *event, m_style.eventNameHide,
                                      painter.device(), m_style.scale);
        if (text)
            m_elements.drawEventText(painter, *event, *text, false);
    }
}

void ChartAreaPainter::DrawSelectedEvent(QPainter &painter, const RowSource &rows, int row,
                                         const TEvent &event) const
{
    const TItem &item = *rows.items()[row];
    // Unlike DrawEvents, only the line range is checked here, and the text is drawn as selected.
    if (event.line < 0 || event.line >= item.lineCount())
        return;
    const auto text = EventTextOf(m_axis, rows.lineBand(row, event.line), event, m_style.eventNameHide,
                                  painter.device(), m_style.scale);
    if (text)
        m_elements.drawEventText(painter, event, *text, true);
}

void ChartAreaPainter::paintLinks(QPainter &painter, const RowSource &rows, const ChartIndex &index,
                                  const RowRange &range, int onlyLine, int onlyRow, const TChart *current)
{
    const OwnedList<TItem> &items = rows.items();
    // Only link patterns 1 and 2 draw lines; any other value draws no links.
    if (m_style.linkPattern != 1 && m_style.linkPattern != 2)
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(m_clip);

    // A row is in view when its band overlaps 0 .. m_height.
    auto rowInView = [&](int row) {
        const RowBand band = rows.itemBand(row);
        return band.top < m_height && band.bottom() >= 0;
    };

    for (int row = range.first; row < range.end; ++row) {
        const RowCharts &charts = scanCharts(rows, row, onlyLine, current);
        for (const int linked : charts.linked) {
            const TChart &chart = *charts.onScreen[linked].chart;
            const PixelRect rect = charts.onScreen[linked].rect;
            for (const int32_t id : std::as_const(chart.linkidno)) {
                // Ids of 0 are passed over.
                if (id == 0)
                    continue;
                int partnerRow = -1;
                const TChart *partner = index.find(items, id, &partnerRow);
                // Partners that are not found, the chart itself, in rows not placed, hidden or in
                // a row with no height draw no line.
                if (!partner || partner == &chart || !rows.places(partnerRow))
                    continue;
                const TItem &other = *items[partnerRow];
                if (!IsChartShown(other, *partner, m_style.chartInvisibility) ||
                    rows.itemBand(partnerRow).height <= 0)
                    continue;
                const PixelRect partnerRect = ChartRectOf(m_axis, rows.lineBand(partnerRow, partner->line),
                                                          *partner, m_style.chartHeightRatio, m_style.scale);
                // A mutual link is met from both its charts; the earlier one draws it, and the
                // later one draws it too only when the partner is not drawn in this pass, so the
                // line still appears when its earlier end lies outside the repainted rows.
                const bool first = IsEarlierChart(rect, partnerRect);
                if (!first) {
                    // The partner draws the line itself when it is drawn in this pass and links
                    // back to this chart.
                    const bool partnerDrawn =
                        (onlyRow >= 0 ? partnerRow == onlyRow : rowInView(partnerRow)) &&
                        IsOnScreen(partnerRect, m_axis.width) &&
                        (onlyLine < 0 || partner->line == onlyLine) && partner->linkidno.contains(chart.idno);
                    if (partnerDrawn)
                        continue;
                }
                // a is always the earlier rectangle, so the geometry runs from the earlier chart
                // to the later one.
                const PixelRect &a = first ? rect : partnerRect;
                const PixelRect &b = first ? partnerRect : rect;
                // The critical colour is used only when both ends are critical; otherwise a
                // default QColor is passed.
                const bool critical = criticalShown() && m_chain->isCritical(chart) && m_chain->isCritical(*partner);
                m_elements.drawLinkPath(
                    painter, LinkLineGeometry(a, b, m_style.linkPattern, m_style.linkArrow, m_style.scale),
                    critical ? m_style.criticalPathColor : QColor());
            }
        }
    }
}

void ChartAreaPainter::paintProgressLine(QPainter &painter, const RowSource &rows, const RowRange &range,
                                         int onlyLine, const TChart *current)
{
    // Every line of every row gets a polyline at today's edge xd, bent at the line's anchor chart
    // when it has one and its inazumaLineFlg is set.
    const int xd = TodayEdgeX(m_axis, m_today);
    painter.setClipRect(m_clip);
    for (int row = range.first; row < range.end; ++row) {
        const TItem &item = *rows.items()[row];
        if (rows.itemBand(row).height <= 0)
            continue;
        const RowCharts &charts = scanCharts(rows, row, onlyLine, current);
        for (int k = 0; k < item.lineCount(); ++k) {
            const RowBand line = rows.lineBand(row, k);
            std::optional<QPoint> bend;
            if (charts.anchors[k] && item.lines[k]->inazumaLineFlg) {
                const TChart &anchor = *charts.anchors[k];
                const PixelRect rect = ChartRectOf(m_axis, line, anchor, m_style.chartHeightRatio, m_style.scale);
                bend = ProgressBend(m_axis, m_calendar, anchor, rect, m_style.jissekiHyouji);
            }
            m_elements.drawProgressLine(painter, ProgressLinePolyline(xd, line.top, line.height, bend));
        }
    }
}

std::optional<PixelRect> ChartAreaPainter::rectOf(const RowSource &rows, int row, const TChart &chart) const
{
    const TItem &item = *rows.items()[row];
    // nullopt for a chart on a line the item does not have.
    if (chart.line < 0 || chart.line >= item.lineCount())
        return std::nullopt;
    return ChartRectOf(m_axis, rows.lineBand(row, chart.line), chart, m_style.chartHeightRatio, m_style.scale);
}

void ChartAreaPainter::paintSelectionFrames(QPainter &painter, const RowSource &rows, const ChartIndex &index,
                                            const ChartSelection &selection) const
{
    // Only a selection of two or more gets these frames; the current chart alone is framed in the
    // row pass.
    if (selection.selected.size() < 2)
        return;
    painter.setClipRect(m_clip);
    for (const TChart *chart : selection.selected) {
        int row = -1;
        // A chart whose id no longer resolves to that same object, or whose row is not placed, is
        // skipped.
        if (index.find(rows.items(), chart->idno, &row) != chart || !rows.places(row))
            continue;
        const auto rect = rectOf(rows, row, *chart);
        if (!rect)
            continue;
        // A dotted select-colour pen over solid black gives a two-colour frame.
        m_elements.drawFrame(painter, *rect, QPen(Qt::black, 1, Qt::SolidLine));
        m_elements.drawFrame(painter, *rect, QPen(m_style.selectColor, 1, Qt::DotLine));
        m_elements.drawPointMarks(painter, *rect);
    }
}

/*
 * Sizes the regions of the exported frame and paints the corner above the item panel.
 * ScreenFrame::of derives the header height from the date header's row height and whether week
 * numbers show. It takes the panel width from the schedule, held so a chart area always remains
 * beside it. PaintTitleCorner draws the schedule's title, then hands the lower band to
 * paintColumnTitles, which lays cells out from ColumnGridOf.
 */
#include "view/screenframe.h"

#include "model/records.h"
#include "settings/settings.h"
#include "view/dateheader.h"
#include "view/fonts.h"
#include "view/itempanel.h"

#include <QPainter>

#include <algorithm>

namespace {

// Narrowest chart area the frame leaves beside the item panel.
constexpr int kMinChartWidth = 40;

void paintColumnTitles(QPainter &painter, const QRect &band, const Schedule &schedule, int itemWidth)
{
    const ColumnGridLayout grid = ColumnGridOf(schedule, itemWidth);
    painter.save();
    painter.setClipRect(band);
    painter.setFont(FontOf(QStringLiteral("MS UI Gothic"), 9));
    int x = band.left();
    for (int column = 0; column < grid.widths.size(); ++column) {
        // Each cell spans its column width plus one pixel, and x moves on by that full width. A
        // column without a title gets an empty string from `value`.
        const QRect cell(x, band.top(), grid.widths[column] + 1, band.height());
        painter.fillRect(cell, kScreenPanelColor);
        painter.setPen(kScreenFrameColor);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         grid.titles.value(column));
        x += cell.width();
    }
    painter.restore();
}

} // namespace

ScreenFrame ScreenFrame::of(const Schedule &schedule, const Settings &settings, const QPaintDevice *device,
                            int width)
{
    ScreenFrame frame;
    const int rowHeight = DateHeaderPainter::rowHeight(device);
    // Three rows, or four with week numbers, plus one pixel. A row height of 15 gives 61 or 46.
    frame.headerHeight = rowHeight * (settings.ShowWeekNo ? 4 : 3) + 1;
    // One row plus 4 pixels, never taller than the header. With row height 15 and week numbers:
    // 19, which leaves 61 - 19 = 42 for the title band.
    frame.titleHeight = std::min(frame.headerHeight, rowHeight + 4);
    frame.itemWidth =
        std::clamp(int(schedule.itempanel), 1, std::max(1, width - kScreenSplitterWidth - kMinChartWidth));
    frame.chartLeft = frame.itemWidth + kScreenSplitterWidth;
    return frame;
}

void PaintTitleCorner(QPainter &painter, const ScreenFrame &frame, const Schedule &schedule)
{
    const QRect title = frame.titleBand();
    painter.save();
    painter.setClipRect(title);
    painter.setFont(FontOf(QStringLiteral("MS UI Gothic"), 9));
    painter.setPen(Qt::black);
    painter.drawText(title.adjusted(3, 1, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     schedule.title);
    painter.restore();
    // The column titles paint after the restore, with their own save and clip.
    paintColumnTitles(painter, frame.columnTitleBand(), schedule, frame.itemWidth);
}

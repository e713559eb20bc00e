/*
 * Lays out and paints a banded report on A4 pages with 10 mm margins, measured in tenths of a
 * millimetre. pageStarts splits the detail rows into pages. PaintBandReport repeats that split and
 * calls the report's header, detail and footer callbacks page by page, scaling report units to
 * device pixels. The cell helpers frame a table cell and measure wrapped text.
 */
#include "print/ui/bandreport.h"

#include "view/fonts.h"

#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kUnitsPerMm = 10;
constexpr qreal kMarginMm = 10;
constexpr qreal kCellPadding = 8; // 0.8 mm

} // namespace

qreal BandReport::bandHeight(int row, qreal bodyHeight) const
{
    const qreal room = bodyHeight - headerHeight - footerHeight;
    // A detailHeight of 0 or less makes each row fill the room between header and footer, one row
    // to a page. Otherwise a row is at least detailHeight, taller when its own height asks for
    // more, and never taller than that room.
    if (detailHeight <= 0)
        return room;
    const qreal needed = detailHeightOf ? std::max(detailHeight, detailHeightOf(row)) : detailHeight;
    return std::min(needed, room);
}

QList<int> BandReport::pageStarts(qreal bodyHeight) const
{
    QList<int> starts{0};
    const qreal bottom = bodyHeight - footerHeight;
    qreal y = headerHeight;
    for (int row = 0; row < detailCount; ++row) {
        const qreal height = bandHeight(row, bodyHeight);
        // A row that passes the bottom starts a new page, with 0.001 allowed for rounding, unless
        // it is already the page's first row, so no page is empty. Example: body 2770, header 200,
        // footer 100 and rows 300 high give 8 rows a page.
        if (y + height > bottom + 0.001 && row > starts.last()) {
            starts.append(row);
            y = headerHeight;
        }
        y += height;
    }
    return starts;
}

QPageLayout ReportPageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QSizeF ReportBodySize(QPageLayout::Orientation orientation)
{
    // A4 portrait less the margins is 190 by 277 mm, which is 1900 by 2770 units.
    return ReportPageLayout(orientation).paintRect(QPageLayout::Millimeter).size() * kUnitsPerMm;
}

bool PrepareReportDevice(const BandReport &report, QPagedPaintDevice &device)
{
    return device.setPageLayout(ReportPageLayout(report.orientation));
}

bool PaintBandReport(const BandReport &report, QPainter &painter, QPagedPaintDevice &device, int first,
                     int last)
{
    const QSizeF body = ReportBodySize(report.orientation);
    const QList<int> starts = report.pageStarts(body.height());
    const int pages = int(starts.size());
    // Pages are 1-based. The asked range is cut to the pages there are, and false means nothing
    // was painted.
    first = std::max(1, first);
    last = std::min(pages, last);
    if (first > last)
        return false;
    // The painter's origin is the body's top left on every paged device Qt has.
    const qreal scale = device.logicalDpiY() / 25.4 / kUnitsPerMm;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        // save and restore stop each page's scale from compounding onto the next page.
        painter.save();
        painter.scale(scale, scale);
        const BandReport::Page info{page, pages};
        if (report.paintHeader)
            report.paintHeader(painter, QRectF(0, 0, body.width(), report.headerHeight), info);
        const int from = starts[page - 1];
        const int to = page < pages ? starts[page] : report.detailCount;
        qreal y = report.headerHeight;
        for (int row = from; row < to && report.paintDetail; ++row) {
            const qreal height = report.bandHeight(row, body.height());
            report.paintDetail(painter, QRectF(0, y, body.width(), height), row);
            y += height;
        }
        // The footer sits at the body's bottom however far the rows reach.
        if (report.paintFooter)
            report.paintFooter(
                painter, QRectF(0, body.height() - report.footerHeight, body.width(), report.footerHeight),
                info);
        painter.restore();
    }
    return true;
}

QFont ReportFont(qreal points, bool bold)
{
    QFont font = FontOf(kPrintFamily, 9);
    // Points in tenths of a millimetre: 1 pt = 25.4 / 72 mm.
    font.setPixelSize(std::max(1, int(std::lround(points * 25.4 / 72 * kUnitsPerMm))));
    font.setBold(bold);
    return font;
}

void PaintRuledCell(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment)
{
    painter.drawRect(cell);
    const QRectF inner = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, int(inner.width()));
    painter.drawText(inner, int(alignment) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

namespace {

constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;
constexpr qreal kWrapPadding = 4; // above and below the wrapped lines: one line stays in a plain row

} // namespace

void PaintWrappedCell(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment)
{
    painter.drawRect(cell);
    const QRectF inner = cell.adjusted(kCellPadding, kWrapPadding, -kCellPadding, -kWrapPadding);
    painter.drawText(inner, int(alignment) | Qt::AlignVCenter | kWrapFlags, text);
}

qreal WrappedCellHeight(const QFont &font, qreal width, const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Measured a little narrower than painted: the printer's glyph widths may differ from these by
    // a hair, and a line more than measured would be cut.
    const QFontMetricsF metrics(font);
    // Example: a cell 500 wide is measured at (500 − 16) × 0.96 = 464.64; the very tall box leaves
    // the height unlimited.
    const QRectF bounds(0, 0, std::max<qreal>(1, (width - 2 * kCellPadding) * 0.96), 1e6);
    return metrics.boundingRect(bounds, kWrapFlags, text).height() + 2 * kWrapPadding;
}

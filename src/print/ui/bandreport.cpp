#include "print/ui/bandreport.h"

#include "view/fonts.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kUnitsPerMm = 10;
constexpr qreal kMarginMm = 10;
constexpr qreal kCellPadding = 8; // 0.8 mm
const QString kReportFontName = QStringLiteral("ＭＳ ゴシック");

} // namespace

int BandReport::detailsPerPage(qreal bodyHeight) const
{
    if (detailHeight <= 0)
        return std::max(1, detailCount);
    return std::max(1, int(std::floor((bodyHeight - headerHeight - footerHeight) / detailHeight)));
}

int BandReport::pageCount(qreal bodyHeight) const
{
    const int perPage = detailsPerPage(bodyHeight);
    return std::max(1, (detailCount + perPage - 1) / perPage);
}

QPageLayout ReportPageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QSizeF ReportBodySize(QPageLayout::Orientation orientation)
{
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
    const int pages = report.pageCount(body.height());
    first = std::max(1, first);
    last = std::min(pages, last);
    if (first > last)
        return false;
    const int perPage = report.detailsPerPage(body.height());
    // The painter's origin is the body's top left on every paged device Qt has.
    const qreal scale = device.logicalDpiY() / 25.4 / kUnitsPerMm;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        const BandReport::Page info{page, pages};
        if (report.paintHeader)
            report.paintHeader(painter, QRectF(0, 0, body.width(), report.headerHeight), info);
        const int from = (page - 1) * perPage;
        const int to = std::min(report.detailCount, from + perPage);
        qreal y = report.headerHeight;
        for (int row = from; row < to && report.paintDetail; ++row) {
            const qreal height = report.detailHeight > 0
                                     ? report.detailHeight
                                     : body.height() - report.headerHeight - report.footerHeight;
            report.paintDetail(painter, QRectF(0, y, body.width(), height), row);
            y += height;
        }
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
    QFont font = FontOf(kReportFontName, 9);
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

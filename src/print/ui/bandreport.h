#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>

class QFont;
class QPagedPaintDevice;
class QPainter;

// A banded report: a page header at the top of every page, detail bands one after the other
// below it, a page footer at the bottom. Bands never split across pages. Lengths are in
// tenths of a millimetre: the engine scales the painter to the paper, so a form paints the same on
// a printer, in a PDF and in the preview.
struct BandReport
{
    struct Page
    {
        int number = 1; // from 1
        int count = 1;
    };
    using PaintPageBand = std::function<void(QPainter &, const QRectF &, const Page &)>;
    using PaintDetail = std::function<void(QPainter &, const QRectF &, int row)>;

    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal headerHeight = 0;
    qreal detailHeight = 0; // every detail band is one row high
    qreal footerHeight = 0;
    int detailCount = 0;
    PaintPageBand paintHeader;
    PaintDetail paintDetail;
    PaintPageBand paintFooter;

    // Details per page for a body of `bodyHeight`; at least one.
    int detailsPerPage(qreal bodyHeight) const;
    // Pages for a body of `bodyHeight`; a report without details still has one page.
    int pageCount(qreal bodyHeight) const;
};

// A4 with margins of 10 mm in the report's orientation.
QPageLayout ReportPageLayout(QPageLayout::Orientation orientation);
// The body of that page in tenths of a millimetre.
QSizeF ReportBodySize(QPageLayout::Orientation orientation);

// Sets the report's page layout on `device`.
bool PrepareReportDevice(const BandReport &report, QPagedPaintDevice &device);
// Paints pages `first` to `last` (from 1; clipped to the report's pages) with `painter`, which is
// active on `device`. False when no page lies in the range.
bool PaintBandReport(const BandReport &report, QPainter &painter, QPagedPaintDevice &device, int first,
                     int last);

// A font `points` high in the report's units.
QFont ReportFont(qreal points, bool bold = false);
// Text in a ruled cell, one line, elided at the cell's end.
void PaintRuledCell(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment);

#pragma once

#include <QList>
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
    qreal detailHeight = 0; // the least height of a detail band; 0: one band over the body
    qreal footerHeight = 0;
    int detailCount = 0;
    // The height a detail band needs for its texts, when it can be more than `detailHeight`.
    std::function<qreal(int row)> detailHeightOf;
    PaintPageBand paintHeader;
    PaintDetail paintDetail;
    PaintPageBand paintFooter;

    // The height of detail band `row` in a body of `bodyHeight`: at most the space between header
    // and footer.
    qreal bandHeight(int row, qreal bodyHeight) const;
    // The first detail of each page for a body of `bodyHeight`: a band that does not fit under the
    // ones before it starts a new page, so no band is split. One page without details.
    QList<int> pageStarts(qreal bodyHeight) const;
    int pageCount(qreal bodyHeight) const { return int(pageStarts(bodyHeight).size()); }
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
// Text in a ruled cell, wrapped onto as many lines as it needs (the band is made high enough).
void PaintWrappedCell(QPainter &painter, const QRectF &cell, const QString &text, Qt::Alignment alignment);
// The band height a wrapped cell `width` wide needs for `text` in `font`.
qreal WrappedCellHeight(const QFont &font, qreal width, const QString &text);

/*
 * Builds one chart print run on a paged device. It maps the schedule's paper code and orientation
 * onto the device, then measures the device once to fill the inputs the page geometry needs. After
 * that it paints the chosen pages through the page painter. The constructor builds the index,
 * inputs, plan, source and painter in declaration order, and each uses the ones before it, so
 * reordering those members breaks construction. inputsFor reads the device's width and height only
 * at construction, so the page layout must already be on the device.
 */
#include "chartprint.h"

#include "model/calendar.h"
#include "settings/settings.h"
#include "view/fonts.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

QPageSize PaperSizeOf(int papersize)
{
    // QPageSize::id maps a driver paper code to a page size id and gives Custom for a code it does
    // not know. Such codes fall back to A4; code 9 gives A4 directly.
    const QPageSize::PageSizeId id = QPageSize::id(papersize);
    if (id == QPageSize::Custom)
        return QPageSize(QPageSize::A4);
    return QPageSize(id);
}

void ApplyPageLayout(QPagedPaintDevice &device, const Schedule &schedule)
{
    // Only the stored value 1 means landscape; 0 and any other value print portrait.
    const QPageLayout::Orientation orientation =
        schedule.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Zero device margins make the paintable area the whole sheet, so the page's own margins are
    // not added twice.
    device.setPageLayout(QPageLayout(PaperSizeOf(schedule.papersize), orientation, QMarginsF(0, 0, 0, 0)));
}

PrintInputs ChartPrint::inputsFor(const Context &context, const QPaintDevice &device, double screenDpi,
                                  bool preview)
{
    PrintInputs inputs;
    inputs.preview = preview;
    // The preview paints at the printer's resolution as well, so its texts measure as on paper.
    inputs.s = PrintScale(device.logicalDpiY(), screenDpi);
    inputs.pageWidth = device.width();
    inputs.pageHeight = device.height();
    inputs.showWeekNo = context.settings.ShowWeekNo;
    constexpr double kMmPerInch = 25.4;
    // Device pixels are turned into millimetres as pixels × 25.4 / dpi. For example, 4960 px
    // across at 600 dpi gives 4960 × 25.4 / 600 ≈ 209.97 mm, an A4 width. PrintMargins also sets
    // marginsReplaced.
    inputs.margins = PrintMargins(context.schedule, device.width() * kMmPerInch / device.logicalDpiX(),
                                  device.height() * kMmPerInch / device.logicalDpiY(),
                                  ScreenHeaderHeight(context.schedule, inputs.showWeekNo),
                                  &inputs.marginsReplaced);
    // The metrics are measured against the device, so the footer line height is in device pixels,
    // like pageWidth and pageHeight.
    inputs.footerLineHeight = QFontMetrics(FontOf(kPrintFamily, 10), &device).height();
    inputs.itemPanelWidth = context.schedule.itempanel;
    inputs.startdate = context.range.startdate;
    inputs.timeScale = context.range.timeScale;
    inputs.hoursPerDay = context.calendar.hoursPerDay();
    return inputs;
}

ChartPrint::ChartPrint(const Context &context, const QPaintDevice &device, double screenDpi, bool preview)
    : m_index(context.schedule.itemlist), m_inputs(inputsFor(context, device, screenDpi, preview)),
      m_plan(context.schedule, m_inputs), m_source{context.schedule, context.calendar, context.settings,
                                                   m_index,          context.today,    context.creationDate},
      m_painter(m_source, m_plan)
{}

void ChartPrint::paintPage(QPainter &painter, int page) const
{
    // The typeface object lives only for this call and ends with its scope when painting returns.
    const ScopedTypeface typeface(kPrintFamily, m_plan.s);
    m_painter.paint(painter, page);
}

bool ChartPrint::printPages(QPainter &painter, QPagedPaintDevice &device, int from, int to) const
{
    // PagesToPrint bounds the requested range by the page count. If nothing is left, the span is
    // empty and the loop paints no page.
    const PageSpan span = PagesToPrint(from, to, pageCount());
    for (int page = span.first; page <= span.last; ++page) {
        // The device already has its first page open, so a new page is started only between pages.
        // Printing 2 to 4 paints three pages and calls newPage twice.
        if (page > span.first)
            device.newPage();
        paintPage(painter, page);
    }
    return span.last >= span.first;
}

/*
 * Paints one printed page of the schedule chart: a header box with the heading, title, stamp
 * boxes, page text and date table, then the chart body for the page's items, then the page frame
 * with its comment and company footer, and last the memo boxes. PagePainter keeps the page source
 * and the PrintPlan and builds a chart style from the settings that its constructor adapts to
 * paper. PageRows turns the plan's bands into the row geometry that the chart painter and the item
 * cells read. Every screen length is multiplied by the plan's scale `u` and then truncated to
 * whole pixels.
 */
#include "pagepainter.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"
#include "view/chartarea.h"
#include "view/chartelements.h"
#include "view/dateheader.h"
#include "view/fonts.h"
#include "view/itempanel.h"
#include "view/viewgeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int truncated(double value)
{
    // Rounds toward zero, so -1.7 gives -1 and 1.7 gives 1.
    return int(std::trunc(value));
}

QFont printFont(int pointSize)
{
    return FontOf(kPrintFamily, pointSize);
}

// A record's font on paper: its size in the print's one typeface.
QFont recordFont(const FontSpec &spec)
{
    // Only the size is taken from the spec; callers set the spec's colour as the pen themselves.
    return FontOf(kPrintFamily, spec.size);
}

// Text drawn with its top-left corner at (x, y).
void drawTextAt(QPainter &painter, int x, int y, const QString &text)
{
    // QPainter::drawText takes the baseline, so the ascent is added to turn the top edge into it.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// The aligned text of a memo: lines from (x0 + 2, y0 + 2) downwards (screen pixels, `inset` on the
// page) while they start inside `rect`, each clipped to it; right and centre alignment pad the line
// with blanks.
void drawAlignedText(QPainter &painter, const QRect &rect, QPoint start, const QString &text, int alignment,
                     int inset)
{
    const int x = start.x() + inset;
    // A start at or past the rect's right edge leaves no room for any text.
    if (x >= rect.right() + 1)
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    // At least 1 so that the division into blanks below can never be by zero.
    const int blank = std::max(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    int y = start.y() + inset;
    painter.save();
    // IntersectClip keeps any clip the caller already set and narrows it to the rect.
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QString &line : TextLines(text)) {
        // A line is still drawn while its top lies at most one pixel below the rect; the clip cuts
        // off whatever hangs below.
        if (y > rect.bottom() + 1)
            break;
        QString shown = line;
        if (alignment == AlignRight || alignment == AlignCenter) {
            // Free pixels between the start and the right edge. With the edge at 200, x at 50, a
            // 100-pixel line and 5-pixel blanks, room is 50, giving 10 blanks for right alignment
            // and 5 for centred text.
            const int room = rect.right() + 1 - x - metrics.horizontalAdvance(line);
            int blanks = std::max(0, room / blank);
            if (alignment == AlignCenter)
                blanks /= 2;
            shown = QString(blanks, QLatin1Char(' ')) + line;
        }
        drawTextAt(painter, x, y, shown);
        y += metrics.height();
    }
    painter.restore();
}

} // namespace

PageRows::PageRows(const OwnedList<TItem> &items, const PrintPlan &plan, int page)
    : m_items(items), m_plan(plan), m_page(page)
{}

int PageRows::height() const
{
    // The top of the band after the page's last item, which is where the page's rows end.
    return m_plan.bandTop(m_page, m_plan.endItem(m_page));
}

RowBand PageRows::itemBand(int row) const
{
    return {m_plan.bandTop(m_page, row), m_plan.bandHeight(row)};
}

RowBand PageRows::lineBand(int row, int line) const
{
    const RowBand band = itemBand(row);
    // An item with no lines is treated as one line, so the division below is never by zero.
    const int count = std::max(1, m_items[row]->lineCount());
    // Lines share the band equally, rounded; the last line runs to the band's bottom and absorbs
    // the rounding. A band of 50 with 3 lines gives 17, with lines at +0, +17 and +34.
    const int height = int(std::rint(double(band.height) / count));
    const int top = band.top + line * height;
    if (line == count - 1)
        return {top, band.bottom() - top};
    return {top, height};
}

// `m_u` is the plan's scale and `m_right` is the right edge of the chart part, the item column
// plus the chart width.
PagePainter::PagePainter(const PageSource &source, const PrintPlan &plan)
    : m_source(source), m_plan(plan), m_style(ChartAreaStyle::fromSettings(source.settings)), m_u(plan.s),
      m_right(plan.axis.itemColumnWidth + plan.axis.chartWidth)
{
    // Paper shows no bevel and no file-association mark; with `HorydayColorOnly` only holidays
    // keep a colour.
    m_style.chartFrame3D = false;
    m_style.chartKanlenMark = false;
    // The screen's lengths at the page's resolution.
    m_style.scale = plan.s;
    // Day lines in the page setting's colour and width, none when every vertical line is to be
    // a week line; the black lines are Mondays then, drawn with the frame's pen.
    m_style.dayLines = !source.settings.RepWeekLine;
    m_style.dayLineColor = Colors::toQColor(source.schedule.daylinecolor, Qt::black);
    // The stored width is kept within 1 to 10 pixels.
    m_style.dayLineWidth = std::clamp(int(source.schedule.daylinewidth), 1, 10);
    m_style.mondayLines = m_style.mondayLines || source.settings.RepWeekLine;
    // When Monday lines are shown they take the frame's pen width; otherwise the width is 1.
    m_style.blackLineWidth = m_style.mondayLines ? plan.framePenWidth : 1;
    if (source.settings.HorydayColorOnly) {
        m_style.dateColor1 = Qt::white;
        m_style.dateColor2 = Qt::white;
    }
    // This runs after the holiday-only branch, so with both settings on, both colours stay white.
    if (m_plan.timeScale == 1)
        m_style.dateColor2 = m_style.dateColor1;
}

QString PagePainter::PageText(int page, int pageCount)
{
    // A single page shows no page number. Page 0 of 3 gives "    1/3頁", and the leading blanks set
    // it off from the date.
    if (pageCount <= 1)
        return QString();
    return QStringLiteral("    %1/%2頁").arg(page + 1).arg(pageCount);
}

void PagePainter::paint(QPainter &painter, int page) const
{
    // Everything is wrapped in save/restore, so the translation and render hints do not leak into
    // the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // From here on, coordinates are relative to the top-left of the usable area.
    painter.translate(m_plan.leftOffset, m_plan.topOffset);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Memos are painted last so that they lie over the chart and the frame lines.
    paintHeader(painter, page);
    paintItems(painter, page);
    paintFooter(painter);
    paintMemos(painter, page);
    painter.restore();
}

void PagePainter::paintHeader(QPainter &painter, int page) const
{
    const Schedule &schedule = m_source.schedule;
    const int width = m_right;
    const int height = m_plan.headerHeight;
    const double u = m_u;
    // The number of stamp boxes shown; it moves the page text leftwards and selects the header row
    // layout.
    int stamps = 0;
    for (const int shown : schedule.printhanko)
        stamps += shown ? 1 : 0;

    painter.save();
    painter.setPen(QPen(Qt::black, m_style.penWidth(m_plan.framePenWidth)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width, height);

    painter.setPen(Qt::black);
    painter.setFont(printFont(14));
    // Measured in the 14-point font before the font changes, so that the title can be placed after
    // the heading.
    const int headingWidth = painter.fontMetrics().horizontalAdvance(schedule.printmidashi);
    painter.save();
    // The heading is clipped to the header box, so a long heading cannot spill outside it.
    painter.setClipRect(QRect(0, 0, width, height));
    drawTextAt(painter, truncated(2 * u), truncated(2 * u), schedule.printmidashi);
    painter.restore();

    if (schedule.printtitle) {
        painter.setFont(printFont(6));
        drawTextAt(painter, headingWidth + truncated(20 * u), truncated(2 * u), QStringLiteral("タイトル"));
        painter.setFont(printFont(10));
        drawTextAt(painter, headingWidth + truncated(37 * u), truncated(9 * u), schedule.title);
    }

    // Stamp boxes from the right edge leftwards, 4 first; only shown boxes take room.
    painter.setFont(printFont(6));
    painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
    int x = width;
    // Box 3 is placed first, so it sits rightmost. With u = 2 and only boxes 1 and 3 shown, box 3
    // starts at width - 100 and box 1 at width - 200.
    for (int box = 3; box >= 0; --box) {
        if (!schedule.printhanko[size_t(box)])
            continue;
        x -= truncated(50 * u);
        painter.drawRect(QRect(QPoint(x, 1), QPoint(x + truncated(50 * u), truncated(45 * u))));
        drawTextAt(painter, x + truncated(2 * u), 1 + truncated(2 * u),
                   m_source.settings.HankoName[size_t(box)]);
    }

    // Page number and creation date, right-aligned to the left of the stamp boxes.
    painter.setFont(printFont(8));
    QString text = PageText(page, m_plan.pageCount());
    if (schedule.printdate)
        text =
            QStringLiteral("作成日:") + m_source.creationDate.toString(QStringLiteral("yyyy/MM/dd")) + text;
    // Leaves 50u for each stamp box plus one more, then gives back 30 pixels. With 2 stamps and u
    // = 2 this is width - 300 + 30, and the text's advance is subtracted so that it ends there.
    const int textRight = width - truncated(50 * u * (stamps + 1)) + 30;
    drawTextAt(painter, textRight - painter.fontMetrics().horizontalAdvance(text), truncated(2 * u) + 1,
               text);

    // The row layout depends only on whether any stamp box is shown.
    paintDateTable(painter, HeaderRowsOf(u, stamps > 0));
    painter.restore();
}

void PagePainter::paintDateTable(QPainter &painter, const HeaderRows &rows) const
{
    const Schedule &schedule = m_source.schedule;
    const Settings &settings = m_source.settings;
    const double u = m_u;
    const int left = m_plan.axis.itemColumnWidth;
    const int bottom = m_plan.headerHeight;
    painter.setFont(printFont(9));
    painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
    painter.setBrush(Qt::NoBrush);

    // The paper axis as a view of the chart part, so the header's plan gives its labels.
    ViewGeometry view;
    view.startdate = m_plan.startdate;
    view.timeScale = m_plan.timeScale;
    view.pixelsPerDay = m_plan.axis.pixelsPerDay;
    view.pixelsPerHour = m_plan.axis.pixelsPerHour;
    view.width = m_plan.axis.chartWidth;

    // The date-range box fills the item column from the first row to the header's bottom.
    painter.drawRect(QRect(QPoint(0, rows.r0), QPoint(left, bottom)));
    drawTextAt(painter, truncated(2 * u), rows.r0 + truncated(2 * u), QStringLiteral("日付範囲"));
    drawTextAt(painter, truncated(2 * u), rows.r0 + truncated(14 * u), view.rangeLabel());

    // The list always ends at the header's bottom, so tops[rowCount] closes the last row whether
    // or not the week-number row is shown.
    const QList<int> tops = {rows.r0, rows.r1, rows.r2, settings.ShowWeekNo ? rows.r3 : bottom, bottom};
    const int rowCount = settings.ShowWeekNo ? 4 : 3;
    // The item column titles sit in the last header row only.
    const int lastTop = tops[rowCount - 1];
    const ColumnGridLayout grid = ColumnGridOf(schedule, schedule.itempanel);
    int x = 0;
    for (int column = 0; column < grid.widths.size(); ++column) {
        // Each column takes its screen width plus 1, scaled, and x accumulates across the columns.
        const int w = truncated((grid.widths[column] + 1) * u);
        const QRect box(QPoint(x, lastTop), QPoint(x + w, bottom));
        painter.drawRect(box);
        // Centred in its box and never cut: the CJK faces are taller than the 15u rows were made for.
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, grid.titles.value(column));
        x += w;
    }

    const DateHeaderPlan plan =
        DateHeaderPainter(DateHeaderStyle::fromSettings(settings))
            .plan(view, m_source.calendar, m_source.today, painter.device(), 0, m_plan.axis.chartWidth);
    // Kept at least 1, so the row divisions below are never by zero.
    const int h = std::max(1, plan.rowHeight);
    // Each screen row is stretched onto its paper row.
    const auto paperY = [&](int y) {
        // Finds the screen row holding y and stretches the offset within it onto that row's paper
        // height. With h = 20 and tops 100, 130, 160, y = 25 gives row 1 and 130 + 5 * 30 / 20 =
        // 137.
        const int row = std::clamp(y / h, 0, rowCount - 1);
        return tops[row] + (y - row * h) * (tops[row + 1] - tops[row]) / h;
    };
    painter.save();
    // The clip keeps the header's lines and today's fill inside the chart part, from the first row
    // down.
    painter.translate(left, 0);
    painter.setClipRect(QRect(0, rows.r0, m_plan.axis.chartWidth, bottom - rows.r0));
    if (!plan.todayCell.isNull()) {
        const QRect cell = plan.todayCell;
        painter.fillRect(
            QRect(QPoint(cell.left(), paperY(cell.top())), QPoint(cell.right(), paperY(cell.bottom()))),
            DateHeaderStyle::fromSettings(settings).todayColor);
    }
    for (const QLine &line : plan.columnLines)
        painter.drawLine(line.x1(), paperY(line.y1()), line.x2(), paperY(line.y2()));
    // The row boxes are drawn after the column lines.
    for (int row = 0; row < rowCount; ++row)
        painter.drawRect(QRect(QPoint(0, tops[row]), QPoint(m_plan.axis.chartWidth, tops[row + 1])));
    int currentSize = 0;
    for (const DateHeaderLabel &label : plan.labels) {
        // The font is rebuilt only when the size changes from one label to the next.
        if (label.pointSize != currentSize) {
            currentSize = label.pointSize;
            painter.setFont(printFont(currentSize));
        }
        // A label keeps its screen x, but its screen y only selects its row; it is centred
        // vertically in that paper row.
        const int row = std::clamp(label.topLeft.y() / h, 0, rowCount - 1);
        painter.drawText(
            QRect(label.topLeft.x(), tops[row], m_plan.axis.chartWidth, tops[row + 1] - tops[row]),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, label.text);
    }
    painter.restore();
}

void PagePainter::paintItems(QPainter &painter, int page) const
{
    const OwnedList<TItem> &items = m_source.schedule.itemlist;
    // The page's items are the half-open range from first to end.
    const int first = m_plan.firstItem(page);
    const int end = m_plan.endItem(page);
    TimeAxis axis;
    axis.startdate = m_plan.startdate;
    axis.timeScale = m_plan.timeScale;
    axis.pixelsPerDay = m_plan.axis.pixelsPerDay;
    axis.pixelsPerHour = m_plan.axis.pixelsPerHour;
    axis.width = m_plan.axis.chartWidth;

    // One pass over the page body: the rows of other pages lie outside it, so the link lines to
    // their charts are cut at its edges.
    const PageRows rows(items, m_plan, page);
    const int top = m_plan.headerHeight;
    const int bottom = rows.height();
    // A page with no items skips the body, but the white strip below is still drawn.
    if (first < end) {
        painter.save();
        painter.translate(m_plan.axis.itemColumnWidth, 0);
        ChartAreaPainter(m_style, axis, m_source.calendar, m_source.today)
            .withBaseline(m_source.schedule.baseline)
            .paint(painter, QRect(0, top, axis.width, bottom - top), rows, m_source.chartIndex, {});
        // Row outlines span the full chart width with clipping off; rows of zero height get none.
        painter.setClipping(false);
        painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
        painter.setBrush(Qt::NoBrush);
        for (int row = first; row < end; ++row) {
            const RowBand band = rows.itemBand(row);
            if (band.height > 0)
                painter.drawRect(QRect(0, band.top, axis.width, band.height));
        }
        painter.restore();
        // Cells are drawn after the restore, in untranslated coordinates, so x = 0 is the page's
        // left edge; only items with printflg set get them.
        for (int row = first; row < end; ++row)
            if (items[row]->printflg)
                paintItemCells(painter, rows, row);
    }
    // Text running past the chart part is hidden under a white strip.
    const int itemsBottom = first < end ? m_plan.bandTop(page, end) : m_plan.headerHeight;
    // The 10u-wide strip starts one pixel right of the chart part and one pixel below the header
    // line.
    painter.fillRect(
        QRect(m_right + 1, m_plan.headerHeight + 1, truncated(10 * m_u), itemsBottom - m_plan.headerHeight),
        Qt::white);
}

void PagePainter::paintItemCells(QPainter &painter, const PageRows &rows, int row) const
{
    const Schedule &schedule = m_source.schedule;
    const TItem &item = *rows.items()[row];
    const RowBand band = rows.itemBand(row);
    const double u = m_u;
    const auto cell = [&](const QRect &rect, int color, const QString &text, const FontSpec &font,
                          bool wrap) {
        // Sub-cells of zero width or height are skipped.
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        painter.save();
        painter.fillRect(rect, Colors::toQColor(color, Qt::white));
        painter.setPen(QPen(kItemCellOutlineColor, m_style.penWidth(1)));
        painter.setBrush(Qt::NoBrush);
        DrawOutlinedRect(painter, rect);
        // The clip keeps a cell's text inside its own box.
        painter.setClipRect(rect);
        painter.setFont(recordFont(font));
        painter.setPen(Colors::toQColor(font.color, Qt::black));
        // Text is inset by 2u from the left and top.
        const QRect area = rect.adjusted(truncated(2 * u), truncated(2 * u), 0, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0),
                         TextLines(text).join(QLatin1Char('\n')));
        painter.restore();
    };
    // With sub-items shown, the item cell is the schedule's item width; otherwise it fills the
    // whole item column.
    const int itemRight =
        item.subitemvisible ? truncated(schedule.itemwidth * u) : m_plan.axis.itemColumnWidth;
    cell(QRect(0, band.top, itemRight, band.height), item.color, item.text, item.font,
         m_source.settings.ItemTextWordWrap);
    if (!item.subitemvisible)
        return;
    // The column count is kept between 0 and kSubItemColumns, so each cell index is in range.
    const int columns = std::clamp(int(schedule.subItemColCount), 0, kSubItemColumns);
    for (int line = 0; line < item.lineCount(); ++line) {
        const RowBand lineBand = rows.lineBand(row, line);
        for (int k = 0; k < columns; ++k) {
            const SubItemCell &sub = item.lines[line]->cell(size_t(k));
            // Horizontal placement comes from the sub-cell's screen position times u; vertical
            // placement comes from the line's band.
            const QRect rect(truncated(sub.left * u), lineBand.top, truncated(sub.width * u),
                             lineBand.height);
            cell(rect, sub.color, sub.text, sub.font, false);
        }
    }
}

void PagePainter::paintFooter(QPainter &painter) const
{
    const Schedule &schedule = m_source.schedule;
    const double u = m_u;
    painter.save();
    // The frame around the whole usable area is drawn even when there is no footer text.
    painter.setPen(QPen(Qt::black, m_style.penWidth(m_plan.framePenWidth)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, m_plan.usableWidth, m_plan.usableHeight);
    if (schedule.printkaishamei.isEmpty() && schedule.printcomment.isEmpty()) {
        painter.restore();
        return;
    }
    // The footer lies between the body's bottom and the usable height, below a dividing line.
    const int top = m_plan.bodyBottom();
    painter.drawLine(0, top, m_plan.usableWidth, top);
    painter.setPen(Qt::black);
    painter.setFont(printFont(10));
    painter.setClipRect(QRect(0, top, m_plan.usableWidth, m_plan.usableHeight - top));
    const QFontMetrics metrics = painter.fontMetrics();
    int y = top;
    // Comment lines are left-aligned at 10u and stop once a line would start at the bottom.
    for (const QString &line : TextLines(schedule.printcomment)) {
        if (y >= m_plan.usableHeight)
            break;
        drawTextAt(painter, truncated(10 * u), y, line);
        y += metrics.height();
    }
    const QStringList company = TextLines(schedule.printkaishamei);
    // Company lines start at the x of the widest line, so they form a left-aligned block against
    // the right margin. With width 1000, u = 2 and widest 200, x is 780.
    int widest = 0;
    for (const QString &line : company)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    y = top;
    for (const QString &line : company) {
        drawTextAt(painter, m_plan.usableWidth - truncated(10 * u) - widest, y, line);
        y += metrics.height();
    }
    painter.restore();
}

void PagePainter::paintMemos(QPainter &painter, int page) const
{
    const Schedule &schedule = m_source.schedule;
    const OwnedList<TItem> &items = schedule.itemlist;
    // Memos continued from earlier pages come first: their font is not scaled, and their box
    // starts no higher than the header's bottom.
    for (const int m : m_plan.continuedMemos(page)) {
        const TMemoBox &memo = *schedule.memolist[size_t(m)];
        const PrintPlan::MemoSpan span =
            m_plan.memoSpan(memo.itemIndex, items[memo.itemIndex]->height, memo, page);
        paintMemo(painter, memo, span.top, span.bottom, 1, true);
    }
    for (int i = m_plan.firstItem(page); i < m_plan.endItem(page); ++i) {
        // Memos belonging to the page's items are each painted from their item's row, with the
        // span's k scaling the font.
        for (const int m : m_plan.memosOf(i)) {
            const TMemoBox &memo = *schedule.memolist[size_t(m)];
            if (!m_plan.memoAcross(memo))
                continue;
            const PrintPlan::MemoSpan span = m_plan.memoSpan(i, items[i]->height, memo, page);
            paintMemo(painter, memo, span.top, span.bottom, span.k, false);
        }
    }
}

void PagePainter::paintMemo(QPainter &painter, const TMemoBox &memo, int top, int bottom, double k,
                            bool continued) const
{
    // The memo's position is converted by the plan's paperX and offset by the item column.
    const int left = m_plan.axis.itemColumnWidth + m_plan.paperX(memo.position);
    const int right = left + truncated(memo.width * m_u);
    // The bottom is kept above the footer.
    bottom = std::min(bottom, m_plan.bodyBottom());
    // A continued memo's box is cut at the header, but its text keeps the original top, so lines
    // that fell on earlier pages are clipped away.
    const int shownTop = continued ? std::max(top, m_plan.headerHeight) : top;
    // The box is also held within the chart part horizontally.
    const QRect rect(QPoint(std::max(left, m_plan.axis.itemColumnWidth), shownTop),
                     QPoint(std::min(right, m_right), bottom));
    if (rect.height() <= 0 || rect.width() <= 0)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
    painter.setBrush(Colors::toQColor(memo.color, Qt::white));
    painter.drawRect(rect);
    FontSpec font = memo.font;
    // The size is rounded after scaling; k = 0.5 turns size 10 into 5.
    if (!continued)
        font.size = int(std::rint(k * font.size));
    painter.setFont(recordFont(font));
    painter.setPen(Colors::toQColor(memo.font.color, Qt::black));
    drawAlignedText(painter, rect, QPoint(left, top), memo.text, memo.alignment, m_style.px(2));
    painter.restore();
}

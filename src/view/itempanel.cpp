/*
 * Paints the item panel beside the chart and keeps its column widths in step with the grid that
 * edits them. paint walks the items in the exposed rows and draws each item's text cell. When an
 * item's sub-items are shown, it also draws one cell per column and line. It then frames the
 * current item and clears the area below the list. ColumnGridOf turns the schedule's widths into
 * grid columns. ApplyColumnWidths and ApplySplitterWidth write edited widths back into the
 * schedule and into every line's cells, hidden items included.
 */
#include "itempanel.h"

#include "fonts.h"
#include "itemlayout.h"
#include "viewgeometry.h"

#include "platform/ui/colors.h"
#include "settings/settings.h"

#include <QPainter>

#include <algorithm>

namespace {

// Outline of the cell x1..x2-1, y1..y2-1 (the rectangle's last row and column are its edge).
void outline(QPainter &painter, const QRect &cell)
{
    // An aliased drawRect with a 1-pixel pen covers width + 1 columns, so 1 is taken off to put
    // the outline on the cell's last row and column. An empty cell draws nothing.
    if (cell.width() > 0 && cell.height() > 0)
        painter.drawRect(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1);
}

// Turns CR LF and a lone CR into LF so drawText breaks lines where the stored text does.
QString panelText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

template <class Visit> void forEachItem(Schedule &schedule, Visit visit)
{
    for (auto *list : {&schedule.itemlist, &schedule.hiddenItems})
        for (auto &item : *list)
            visit(*item);
}

} // namespace

ItemPanelStyle ItemPanelStyle::fromSettings(const Settings &settings, const QColor &panelColor)
{
    ItemPanelStyle style;
    style.wordWrap = settings.ItemTextWordWrap;
    style.selectColor = Colors::toQColor(settings.ItemSelectColor, Qt::yellow);
    style.panelColor = panelColor;
    return style;
}

QRect ItemPanelPainter::textCellRect(const TItem &item, const Schedule &schedule, int panelWidth, int scrollY)
{
    // With sub-items shown, the text cell ends at the item column width; otherwise it fills the
    // whole panel width.
    const int right = item.subitemvisible ? schedule.itemwidth : panelWidth;
    return QRect(0, item.top - scrollY, right, item.height);
}

QRect ItemPanelPainter::subItemCellRect(const TSubItem &line, const SubItemCell &cell, int scrollY)
{
    return QRect(cell.left, line.top - scrollY, cell.width, line.height);
}

void ItemPanelPainter::paintCell(QPainter &painter, const QRect &cell, int color, const QString &text,
                                 const FontSpec &font) const
{
    if (cell.width() <= 0 || cell.height() <= 0)
        return;
    painter.fillRect(cell, Colors::toQColor(color, Qt::white));
    painter.setPen(QPen(kItemCellOutlineColor, 1));
    painter.setBrush(Qt::NoBrush);
    outline(painter, cell);
    if (text.isEmpty())
        return;

    // The save and restore bracket the clip, so text cut at the cell edge does not spill into
    // neighbouring cells and the caller's clip comes back afterwards.
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.setFont(FontOf(font));
    painter.setPen(Colors::toQColor(font.color, Qt::black));
    // Text starts 3 pixels in from the left and 2 from the top, while the area keeps the cell's
    // right and bottom edges.
    const QRect textArea(cell.left() + 3, cell.top() + 2, cell.width() - 3, cell.height() - 2);
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (m_style.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(textArea, flags, panelText(text));
    painter.restore();
}

void ItemPanelPainter::paintItem(QPainter &painter, const TItem &item, const Schedule &schedule,
                                 int panelWidth, int scrollY) const
{
    paintCell(painter, textCellRect(item, schedule, panelWidth, scrollY), item.color, item.text, item.font);
    if (!item.subitemvisible)
        return;
    // Clamping keeps the column index within 0 .. kSubItemColumns - 1 whatever count the schedule
    // stores.
    const int columns = std::clamp(schedule.subItemColCount, 0, kSubItemColumns);
    for (const auto &line : item.lines) {
        for (int k = 0; k < columns; ++k) {
            const SubItemCell &cell = line->cell(k);
            paintCell(painter, subItemCellRect(*line, cell, scrollY), cell.color, cell.text, cell.font);
        }
    }
    // Lines of the minimum height leave a strip at the item's bottom that belongs to no line; clear
    // it like the area below the list so nothing stale stays there.
    if (!item.lines.empty()) {
        const TSubItem &last = *item.lines.back();
        const int stripTop = last.top + last.height;
        const int itemBottom = item.top + item.height;
        // The strip starts at itemwidth because the text cell already covers the item's full
        // height to its left.
        if (stripTop < itemBottom)
            painter.fillRect(QRect(schedule.itemwidth, stripTop - scrollY, panelWidth - schedule.itemwidth,
                                   itemBottom - stripTop),
                             m_style.panelColor);
    }
}

void ItemPanelPainter::paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view,
                             const Schedule &schedule, int panelWidth, int panelHeight, const TItem *current,
                             const TItem *only) const
{
    const int scrollY = view.itemScroll.position;
    const OwnedList<TItem> &items = schedule.itemlist;

    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // exposed.bottom() is the last pixel row, so + 1 gives an exclusive bottom, capped at the
    // panel height.
    const int visibleBottom = std::min(exposed.bottom() + 1, panelHeight);
    // With `only`, just that one item is painted, and only when it overlaps the exposed rows.
    if (only) {
        if (only->top + only->height - scrollY > exposed.top() && only->top - scrollY < visibleBottom)
            paintItem(painter, *only, schedule, panelWidth, scrollY);
    } else {
        // The loop starts at the first item whose bottom lies below the exposed top in document y,
        // and stops at the first item that starts below the visible bottom.
        for (int i = FirstItemBelow(items, scrollY + exposed.top()); i < int(items.size()); ++i) {
            const TItem &item = *items[i];
            if (item.top - scrollY >= visibleBottom)
                break;
            paintItem(painter, item, schedule, panelWidth, scrollY);
        }
    }

    if (current) {
        painter.setPen(QPen(m_style.selectColor, 1));
        painter.setBrush(Qt::NoBrush);
        // The selection frame sits one pixel inside the item: x from 1 to panelWidth - 2, and
        // screen y from its top + 1 to its top + height - 2.
        const int top = current->top - scrollY + 1;
        outline(painter, QRect(QPoint(1, top), QPoint(panelWidth - 2, top + current->height - 3)));
    }

    // Clear what lies below the list, from the first pixel row under the last item.
    const int listBottom = items.empty() ? 0 : items.back()->top + items.back()->height - scrollY;
    if (listBottom < panelHeight)
        painter.fillRect(QRect(0, listBottom, panelWidth, panelHeight - listBottom), m_style.panelColor);
    painter.restore();
}

bool AnySubItemsShown(const Schedule &schedule)
{
    // Only the visible item list is checked; hidden items do not make the grid resizable.
    return std::any_of(schedule.itemlist.begin(), schedule.itemlist.end(),
                       [](const std::unique_ptr<TItem> &item) { return item->subitemvisible; });
}

ColumnGridLayout ColumnGridOf(const Schedule &schedule, int panelWidth)
{
    ColumnGridLayout grid;
    grid.gridWidth = panelWidth + 1;
    grid.resizable = AnySubItemsShown(schedule);
    if (grid.resizable) {
        const int columns = std::clamp(schedule.subItemColCount, 0, kSubItemColumns);
        // Each grid width is the stored width less 1 for the grid line, so an itemwidth of 120
        // gives a column 119 wide.
        grid.widths.append(schedule.itemwidth - 1);
        for (int k = 0; k < columns; ++k)
            grid.widths.append(schedule.subItemWidth[k] - 1);
    } else {
        grid.widths.append(panelWidth - 1);
    }
    for (int column = 0; column < grid.widths.size(); ++column)
        grid.titles.append(schedule.itemColText.value(column));
    return grid;
}

ColumnWidthsResult ApplyColumnWidths(Schedule &schedule, const QList<int> &gridWidths, int panelWidth)
{
    ColumnWidthsResult result;
    result.panelWidth = panelWidth;
    const ColumnGridLayout stored = ColumnGridOf(schedule, panelWidth);
    // If the grid is not resizable or the column count differs, the schedule is left alone and the
    // stored widths are reported back.
    if (!stored.resizable || gridWidths.size() != stored.widths.size()) {
        result.widths = stored.widths;
        return result;
    }
    for (int width : gridWidths)
        result.widths.append(std::max(width, kMinGridColumnWidth));
    // If nothing differs after clamping, the schedule stays untouched and changed stays false.
    if (result.widths == stored.widths)
        return result;

    // Each grid column is one pixel narrower than the width it stands for (the grid line).
    schedule.itemwidth = result.widths[0] + 1;
    int right = schedule.itemwidth;
    // Right edges accumulate. An itemwidth of 100 and sub-item widths of 50 and 60 give right
    // edges of 150 and 210, and 210 becomes the panel width.
    for (int k = 0; k + 1 < result.widths.size(); ++k) {
        schedule.subItemWidth[k] = result.widths[k + 1] + 1;
        right += schedule.subItemWidth[k];
        schedule.subItemRight[k] = right;
    }
    result.panelWidth = right;
    schedule.itempanel = right;
    result.changed = true;

    const int columns = int(result.widths.size()) - 1;
    SharedCellsChange placement;
    // Hidden items receive the same placements as visible ones. Each line's cells are laid out
    // left to right starting at itemwidth.
    forEachItem(schedule, [&](TItem &item) {
        item.textWidth = item.subitemvisible ? schedule.itemwidth : result.panelWidth;
        for (auto &line : item.lines) {
            placement.apply(line->cells, [&](SubItemCells &cells) {
                int left = schedule.itemwidth;
                for (int k = 0; k < columns; ++k) {
                    cells.setPlacement(k, left, schedule.subItemWidth[k]);
                    left += schedule.subItemWidth[k];
                }
            });
        }
    });
    return result;
}

int ApplySplitterWidth(Schedule &schedule, int newPanelWidth)
{
    // The last column index is at least 0, even when the stored count is 0 or less.
    const int last = std::clamp(schedule.subItemColCount, 1, kSubItemColumns) - 1;
    int &width = schedule.subItemWidth[last];
    // The last column absorbs the whole move: a splitter moved from 400 to 380 narrows it by 20.
    // If that leaves it under kMinLastColumnWidth, the shortfall is added back to the panel width,
    // so the returned width can be wider than the one asked for.
    width += newPanelWidth - schedule.subItemRight[last];
    if (width < kMinLastColumnWidth) {
        newPanelWidth += kMinLastColumnWidth - width;
        width = kMinLastColumnWidth;
    }
    schedule.subItemRight[last] = newPanelWidth;
    schedule.itempanel = newPanelWidth;
    SharedCellsChange lastWidth;
    forEachItem(schedule, [&](TItem &item) {
        // An item showing sub-items keeps its text width at itemwidth; only the other items follow
        // the panel width.
        if (!item.subitemvisible)
            item.textWidth = newPanelWidth;
        for (auto &line : item.lines)
            lastWidth.apply(line->cells, [&](SubItemCells &cells) {
                // Only the width changes here; each cell keeps its own left edge.
                cells.setPlacement(last, cells.values()[last].left, width);
            });
    });
    return newPanelWidth;
}

QString ItemPanelWidthStatus(int panelWidth)
{
    return QStringLiteral("項目全体の横幅:") + QString::number(panelWidth);
}

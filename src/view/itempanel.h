#pragma once

#include "model/records.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>

class QPainter;
class ViewGeometry;

// Outline colour of every cell of the item panel.
inline const QColor kItemCellOutlineColor{155, 155, 155};

struct ItemPanelStyle
{
    bool wordWrap = true; // `ItemTextWordWrap`
    QColor selectColor;   // frame of the current item (Item `SelectColor`)
    QColor panelColor;    // the panel's own colour, below the last item

    static ItemPanelStyle fromSettings(const Settings &settings, const QColor &panelColor);
};

// The item panel `pbxItem`: each item's text cell and, when it shows its sub-items, one cell per
// sub-item column on each of its lines, the current-item frame and the empty area below the list.
// Only the items that reach into the exposed rectangle are visited (binary search on item tops).
class ItemPanelPainter
{
public:
    explicit ItemPanelPainter(const ItemPanelStyle &style) : m_style(style) {}

    // `panelWidth` and `panelHeight` are the size of `pnlItemBase`; the vertical scroll position
    // comes from `view`. With `only`, just that item is repainted (then the frame and the area below).
    void paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view, const Schedule &schedule,
               int panelWidth, int panelHeight, const TItem *current, const TItem *only = nullptr) const;

    // Screen rectangles of an item's text cell and of one sub-item cell of a line.
    static QRect textCellRect(const TItem &item, const Schedule &schedule, int panelWidth, int scrollY);
    static QRect subItemCellRect(const TSubItem &line, const SubItemCell &cell, int scrollY);

private:
    void paintItem(QPainter &painter, const TItem &item, const Schedule &schedule, int panelWidth,
                   int scrollY) const;
    void paintCell(QPainter &painter, const QRect &cell, int color, const QString &text,
                   const FontSpec &font) const;

    ItemPanelStyle m_style;
};

// True when at least one item of the list shows its sub-items (`anySubItemsShown`).
bool AnySubItemsShown(const Schedule &schedule);

// The contents of the column-title grid `grdItemCols`.
struct ColumnGridLayout
{
    QList<int> widths;  // width of each grid column
    QStringList titles; // `itemColText`, one per column
    bool resizable = false;
    int gridWidth = 0; // the item panel width + 1 (the grid line)
};

// Grid columns from the stored widths: the item column `itemwidth` - 1 and sub-item column k
// `subItemWidth` - 1 (the grid line takes the last pixel), or one column across the panel when no
// item shows sub-items.
ColumnGridLayout ColumnGridOf(const Schedule &schedule, int panelWidth);

// Narrowest column the grid keeps after a drag.
constexpr int kMinGridColumnWidth = 29;

struct ColumnWidthsResult
{
    bool changed = false; // the widths were applied (mark the schedule modified)
    int panelWidth = 0;   // the item panel width afterwards
    QList<int> widths;    // the grid widths after the minimum was applied
};

// The user released a column border in the grid: widths below 29 become 29 and, when they differ
// from the stored widths, they are read back with the grid's convention into `itemwidth`,
// `subItemWidth`, `subItemRight`, `itempanel`, every item's text width and every line's cells.
// Nothing changes while no item shows sub-items.
ColumnWidthsResult ApplyColumnWidths(Schedule &schedule, const QList<int> &gridWidths, int panelWidth);

// Narrowest the last sub-item column becomes when the splitter narrows the item panel.
constexpr int kMinLastColumnWidth = 30;

// The splitter `spl1` left the item panel `newPanelWidth` wide: the last sub-item column absorbs the
// change (at least 30 pixels, widening the panel where needed), items without sub-items take the
// panel width and every line's last cell the new column width. Returns the panel width that
// results (also kept in `itempanel`).
int ApplySplitterWidth(Schedule &schedule, int newPanelWidth);

// Status text after the item panel width changed: "項目全体の横幅:" + width.
QString ItemPanelWidthStatus(int panelWidth);

/*
 * Tells a painter where the rows of an item list lie on its surface. The base class's chart hooks
 * do nothing; ScreenRows maps each item and line to the screen by subtracting the scroll position.
 * For the hit tests it writes each laid-out chart back into its record in document y by adding the
 * scroll position again.
 */
#include "rowsource.h"

void RowSource::keepChartRect(int, int, const PixelRect &) const {}

void RowSource::keepChartOffSurface(int, int, int) const {}

// Relies on bottoms growing down the rows. Example: with bottoms 20, 40 and 60 and y = 40, the
// result is row 2, because a bottom equal to y does not count as below it.
int RowSource::firstRowBelow(int y) const
{
    int low = firstRow();
    int high = endRow();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (itemBand(middle).bottom() > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

RowBand ScreenRows::itemBand(int row) const
{
    const TItem &item = *m_items[row];
    return {item.top - m_scrollY, item.height};
}

RowBand ScreenRows::lineBand(int row, int line) const
{
    const TSubItem &sub = *m_items[row]->lines[line];
    return {sub.top - m_scrollY, sub.height};
}

void ScreenRows::keepChartRect(int row, int chart, const PixelRect &rect) const
{
    // Screen y back to document y: with scroll 100, a rectangle top of 5 is stored as 105.
    m_items[row]->chartlist[chart]->rect =
        PixelRect{rect.left, rect.top + m_scrollY, rect.right, rect.bottom + m_scrollY};
}

void ScreenRows::keepChartOffSurface(int row, int chart, int x) const
{
    PixelRect &rect = m_items[row]->chartlist[chart]->rect;
    rect.left = x;
    rect.right = x;
}

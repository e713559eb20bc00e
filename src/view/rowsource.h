#pragma once

#include "model/records.h"

// A band of a surface: its top and height in the surface's y.
struct RowBand
{
    int top = 0;
    int height = 0;
    int bottom() const { return top + height; }
    bool operator==(const RowBand &) const = default;
};

// Where the items of a list lie on the surface a painter draws on: each item's band and its lines'
// bands, in the surface's y. Row r is item r of the list. The screen's rows are the laid-out items
// moved by the vertical scroll position; a printed page places its own range of items.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual const OwnedList<TItem> &items() const = 0;
    // The rows placed on the surface, [firstRow, endRow), tops growing downwards without overlap.
    virtual int firstRow() const = 0;
    virtual int endRow() const = 0;
    // Height of the part of the surface that is shown (the chart panel, a page's chart band).
    virtual int height() const = 0;
    virtual RowBand itemBand(int row) const = 0;
    virtual RowBand lineBand(int row, int line) const = 0;

    // A chart of row `row` (its position `chart` in the item's `chartlist`) was laid out at `rect`
    // (surface y). The screen keeps it as the chart's `rect` for the hit tests; other surfaces keep
    // nothing.
    virtual void keepChartRect(int row, int chart, const PixelRect &rect) const;
    // A chart wholly left or right of the surface was passed over: its left and right become `x`,
    // far outside on that side, so nothing hits it there.
    virtual void keepChartOffSurface(int row, int chart, int x) const;

    bool places(int row) const { return row >= firstRow() && row < endRow(); }
    // The first placed row whose bottom lies below y (binary search); endRow() when there is none.
    int firstRowBelow(int y) const;
};

// The screen's rows: the items as laid out on the records (`top`, `height` and their lines'),
// moved up by the vertical scroll position. It keeps the charts' `rect` in document y.
class ScreenRows : public RowSource
{
public:
    ScreenRows(OwnedList<TItem> &items, int scrollY, int panelHeight)
        : m_items(items), m_scrollY(scrollY), m_panelHeight(panelHeight)
    {}

    const OwnedList<TItem> &items() const override { return m_items; }
    int firstRow() const override { return 0; }
    int endRow() const override { return int(m_items.size()); }
    int height() const override { return m_panelHeight; }
    RowBand itemBand(int row) const override;
    RowBand lineBand(int row, int line) const override;
    void keepChartRect(int row, int chart, const PixelRect &rect) const override;
    void keepChartOffSurface(int row, int chart, int x) const override;

private:
    OwnedList<TItem> &m_items;
    int m_scrollY = 0;
    int m_panelHeight = 0;
};

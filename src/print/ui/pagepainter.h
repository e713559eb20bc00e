#pragma once

#include "print/pagegeometry.h"

#include "view/chartstyle.h"
#include "view/rowsource.h"

#include <QDate>
#include <QRect>

class ChartIndex;
class QPainter;
class WorkingCalendar;
struct Settings;

// What a printed page is painted from. `chartIndex` was built from the schedule's item list.
struct PageSource
{
    const Schedule &schedule;
    const WorkingCalendar &calendar;
    const Settings &settings;
    const ChartIndex &chartIndex;
    double today = 0;   // day number: the progress line and the date table's today
    QDate creationDate; // printed after "作成日:"
};

// The rows of one page in the y of its usable area: every item of the schedule, those of other
// pages above or below the page body, so a link line to a chart there runs to the body's edge;
// items not printed take no room. Line heights are the item's band height shared out over its
// lines; the last line reaches the band's bottom. Nothing is kept on the records.
class PageRows : public RowSource
{
public:
    PageRows(const OwnedList<TItem> &items, const PrintPlan &plan, int page);

    const OwnedList<TItem> &items() const override { return m_items; }
    int firstRow() const override { return 0; }
    int endRow() const override { return int(m_items.size()); }
    // The bottom of the page's last band (the header's bottom on a page without items).
    int height() const override;
    RowBand itemBand(int row) const override;
    RowBand lineBand(int row, int line) const override;

private:
    const OwnedList<TItem> &m_items;
    const PrintPlan &m_plan;
    int m_page = 0;
};

// One page of the chart print: the header block with its date table, the printed items with their
// cells and the chart part (drawn by the chart area's painter on the page's own rows and time
// axis), the footer and frame, and the memos. Painting reads the schedule and writes nothing.
class PagePainter
{
public:
    PagePainter(const PageSource &source, const PrintPlan &plan);

    // Paints page `page` (from 0) with the painter's origin at the page's top-left corner.
    void paint(QPainter &painter, int page) const;

    // The page text at the top right: "    n/m頁", empty for a print of one page.
    static QString PageText(int page, int pageCount);

private:
    void paintHeader(QPainter &painter, int page) const;
    void paintDateTable(QPainter &painter, const HeaderRows &rows) const;
    void paintItems(QPainter &painter, int page) const;
    void paintItemCells(QPainter &painter, const PageRows &rows, int row) const;
    void paintFooter(QPainter &painter) const;
    void paintMemos(QPainter &painter, int page) const;
    void paintMemo(QPainter &painter, const TMemoBox &memo, int top, int bottom, double k,
                   bool continued) const;

    const PageSource &m_source;
    const PrintPlan &m_plan;
    ChartAreaStyle m_style;
    double m_u = 1;
    int m_right = 0; // right end of the chart part
};

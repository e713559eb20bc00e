#pragma once

#include "chartelements.h"
#include "chartstyle.h"
#include "rowsource.h"
#include "timeaxis.h"

#include "model/records.h"

#include <QList>
#include <QRect>

#include <optional>
#include <vector>

class ChartIndex;
class DrivingChain;
class QPainter;
class WorkingCalendar;

// What the chart-editing state has selected; the painter only reads it.
struct ChartSelection
{
    const TChart *current = nullptr;
    QList<const TChart *> selected; // frames are drawn when it holds two or more
    const TItem *eventItem = nullptr;
    const TEvent *currentEvent = nullptr;
};

// 0 the whole visible area, 1 the band of one item, 2 the band of one line of an item (used while
// a chart is dragged, so the rest of the area is left alone).
struct ChartPaintRequest
{
    enum Mode { All = 0, Item = 1, Line = 2 };
    Mode mode = All;
    const TItem *item = nullptr;
    int line = 0;
};

// The chart area: the day background, the item and line separators, the charts with their bands,
// marks, labels and texts, events, link lines, the progress line, the selection frames and the
// border, composed from the element painters on any QPainter. The time axis says where days lie
// across the surface, the row source where the items lie down it: the screen's chart panel and a
// printed page each give their own. Only the rows that reach into the exposed band are visited
// (binary search on the tops). Each shown chart of a visited row is laid out afresh and handed to
// the row source (the screen keeps it as the chart's `rect`); a chart that ends before the first
// day or starts past the last column is passed over before any pixel is computed, and the row
// source only learns which side it lies on.
class ChartAreaPainter
{
public:
    // `today` is a day number.
    ChartAreaPainter(const ChartAreaStyle &style, const TimeAxis &axis, const WorkingCalendar &calendar,
                     double today);

    // The baseline bars are drawn under the charts that moved from `baseline` (when the style
    // shows them).
    ChartAreaPainter &withBaseline(const ScheduleBaseline &baseline)
    {
        m_baseline = &baseline;
        return *this;
    }

    // The charts without slack in `chain`, and the links between them, are outlined (when the
    // style shows the critical path).
    ChartAreaPainter &withDrivingChain(const DrivingChain &chain)
    {
        m_chain = &chain;
        return *this;
    }

    // `index` must have been built from the row source's items (it finds link partners).
    void paint(QPainter &painter, const QRect &exposed, const RowSource &rows, const ChartIndex &index,
               const ChartSelection &selection, const ChartPaintRequest &request = {});

    // The start and end marks of a chart laid out at `rect` (also after a selection frame is taken
    // off).
    void DrawPointMarks(QPainter &painter, const PixelRect &rect) const;
    // Events of row `row` (with `line` >= 0 only those on that line).
    void DrawEvents(QPainter &painter, const RowSource &rows, int row, int line = -1) const;
    // The current event of row `row`, underlined.
    void DrawSelectedEvent(QPainter &painter, const RowSource &rows, int row, const TEvent &event) const;

private:
    struct RowRange
    {
        int first = 0;
        int end = 0; // one past the last row
    };
    struct PlacedChart
    {
        const TChart *chart = nullptr;
        int position = 0; // in the item's `chartlist`
        PixelRect rect;
    };
    // What one walk over a row's charts found: the charts to draw with their rectangles, those of
    // them with links, each line's progress anchor when it is still one of the item's charts, and
    // the current chart's rectangle when it is drawn.
    struct RowCharts
    {
        bool scanned = false;
        QList<PlacedChart> onScreen;
        QList<int> linked; // positions in onScreen
        QList<const TChart *> anchors;
        std::optional<PixelRect> current;
    };
    RowCharts &scanCharts(const RowSource &rows, int row, int onlyLine, const TChart *current);

    void paintBackground(QPainter &painter, int top, int bottom, int fromX, int toX) const;
    void paintSeparators(QPainter &painter, const RowSource &rows, int row, int onlyLine) const;
    void paintLinks(QPainter &painter, const RowSource &rows, const ChartIndex &index, const RowRange &range,
                    int onlyLine, int onlyRow, const TChart *current);
    void paintProgressLine(QPainter &painter, const RowSource &rows, const RowRange &range, int onlyLine,
                           const TChart *current);
    void paintSelectionFrames(QPainter &painter, const RowSource &rows, const ChartIndex &index,
                              const ChartSelection &selection) const;
    std::optional<PixelRect> rectOf(const RowSource &rows, int row, const TChart &chart) const;
    bool criticalShown() const { return m_chain && m_style.criticalPathVisible; }

    ChartAreaStyle m_style;
    TimeAxis m_axis;
    const WorkingCalendar &m_calendar;
    double m_today;
    const ScheduleBaseline *m_baseline = nullptr;
    const DrivingChain *m_chain = nullptr;
    int m_height = 0;
    QRect m_clip; // the band being painted
    ChartElementPainter m_elements;
    // Timeline positions outside which no chart reaches into the surface.
    long double m_firstPosition = 0;
    long double m_pastLastColumn = 0;
    // Walks of this paint, by row from m_scanBase.
    int m_scanBase = 0;
    std::vector<RowCharts> m_scans;
};

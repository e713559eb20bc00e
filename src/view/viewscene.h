#pragma once

#include "chartarea.h"
#include "loadgraph.h"
#include "model/drivingchain.h"
#include "model/edithistory.h"

#include <QColor>
#include <QHash>
#include <QRect>
#include <QString>

#include <array>
#include <limits>
#include <optional>
#include <vector>

class ChartIndex;
class QPainter;
class Schedule;
class TChart;
class ViewGeometry;
class WorkingCalendar;
struct Settings;

// What the four painters of the view read: the schedule, the calendar, the settings, the one view
// geometry and the chart index. The window's paint boxes and the PNG export paint through it, so
// both show the same picture. Every paint takes the exposed rectangle in the region's own
// coordinates (x 0 = the chart area's first day for the date header, chart area and load graph).
class ViewScene
{
public:
    ViewScene(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
              ViewGeometry &view, ChartIndex &chartIndex)
        : m_schedule(schedule), m_calendar(calendar), m_settings(settings), m_view(view),
          m_chartIndex(chartIndex)
    {}

    // Caches the view keeps beside the records, after a schedule was opened or created and after
    // charts were created, destroyed, moved or changed: the chart index and the load graph's
    // index; the information texts built so far are dropped.
    void rebuildCaches();
    // The same after an edit of a few items, in time that follows them rather than the schedule:
    // before the edit `itemsAboutToChange` notes what the caches hold of the items it names, after
    // it `itemsChanged` puts what they hold then in its place (where the items lie now).
    // `itemCountChanged`: items came or went; `chartsKept`: the edit only moved items;
    // `relinked`: the charts outside `items` whose links the edit changed, by id (none when that
    // is not known, and the driving chain is then worked out afresh when next asked for).
    void itemsAboutToChange(const ItemSpans &items, bool chartsKept);
    void itemsChanged(const ItemSpans &items, bool itemCountChanged, bool chartsKept,
                      const std::optional<std::vector<int32_t>> &relinked);

    // The chart's information text, built when it is first asked for and kept here, not on the
    // chart: of a large schedule's texts few are ever shown, so none is built at load.
    // rebuildCaches() drops those built since, and so does a change of the lines `Hint1` ..
    // `Hint10` choose.
    QString hintTextOf(const TChart &chart);
    const ChartLoadIndex &loadIndex() const { return m_loadIndex; }
    // The driving chain of the linked charts, computed whole when it is first asked for after the
    // schedule was opened or rebuilt; while it is shown every edit, undo and redo updates it for
    // the charts they touched.
    const DrivingChain &drivingChain() const;

    // Stacks the item rows from item `first` on (item and line tops and heights, the charts'
    // rectangles) and sets the range of the vertical scroll bar for the panel height in the view
    // geometry. Returns the list height.
    int stackRows(int first = 0, int settledAfter = std::numeric_limits<int>::max());
    // Stacks the rows of `items` (all rows for `all`) and those below them whose tops moved. When
    // the items were only `reordered`, their charts move with them as they were laid out.
    int stackRows(const ItemSpans &items, bool reordered = false);

    void paintDateHeader(QPainter &painter, const QRect &exposed, double today) const;
    // `panelWidth` x `panelHeight` is the item panel; `panelColor` fills the part below the list.
    void paintItemPanel(QPainter &painter, const QRect &exposed, int panelWidth, int panelHeight,
                        const QColor &panelColor, const TItem *current = nullptr) const;
    // The chart area with the memo labels over it.
    void paintChartArea(QPainter &painter, const QRect &exposed, double today,
                        const ChartSelection &selection = {}, const TMemoBox *currentMemo = nullptr) const;
    // The load graph in a strip `graphHeight` high; returns the column loads it drew (kept by the
    // window for the graph's tool-tip).
    ColumnLoads paintLoadGraph(QPainter &painter, const QRect &exposed, int graphHeight) const;

    // The chart under client point `point` of the chart area (the chart hit test on the row and
    // line there, with the item's rectangles laid out afresh); nullptr when there is none.
    TChart *chartAt(QPoint point) const;

private:
    void updateDrivingChain(const ItemSpans &items, const std::optional<std::vector<int32_t>> &relinked);

    Schedule &m_schedule;
    const WorkingCalendar &m_calendar;
    const Settings &m_settings;
    ViewGeometry &m_view;
    ChartIndex &m_chartIndex;
    ChartLoadIndex m_loadIndex;
    // The load entries of the items an edit is about to change, noted before it.
    std::vector<ChartLoadIndex::Entry> m_loadsBefore;
    bool m_loadsNoted = false;
    // The information texts built so far, and the lines they show. Keyed by the chart's address:
    // charts are created and destroyed only with a rebuildCaches() after.
    QHash<const TChart *, QString> m_hintTexts;
    mutable DrivingChain m_chain;
    mutable bool m_chainKnown = false;
    // The charts of the items an edit is about to change, noted before it for the chain.
    DrivingChain::Touched m_chainTouched;
    std::array<bool, 10> m_hintLines{};
};

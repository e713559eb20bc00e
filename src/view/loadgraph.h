#pragma once

#include "model/records.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;
class QRect;
class ViewGeometry;
class WorkingCalendar;
struct Settings;

// "全グループ": the load graph sums the charts of every group.
inline const QString kAllGroups = QStringLiteral("全グループ");

// Bar colours of the load graph: up to half the scale, and above.
inline const QColor kLoadLowColor{121, 188, 255};
inline const QColor kLoadHighColor{255, 128, 128};

struct LoadGraphStyle
{
    QColor background;      // `DateColor1`
    int graphMax = 0;       // `FukaGraphMax`: the top is 100, 200 or 300 % of the ceiling
    int graphHeight = 0;    // `FukaGraphHeight`: the strip is 20, 36 or 48 pixels high
    bool holidayOff = true; // `KyuujitsuFukaOff`
    bool chartInvisibility = true;

    static LoadGraphStyle fromSettings(const Settings &settings);
};

// The scale beside the strip and the heights that follow from the two settings.
struct LoadGraphScale
{
    QString maxLabel;      // `lblFukaMax`, red
    QString midLabel;      // `lblFukaMid`, blue
    int panelHeight = 20;  // `pnlGraphBase`
    int midLabelTop = 7;   // `lblFukaMid`
    int buttonTop = 1;     // `btnFukaOption`, 18 high, centred
    int groupLabelTop = 4; // `lblFukaGroupName`, 3 below the button's top
    bool operator==(const LoadGraphScale &) const = default;
};
LoadGraphScale LoadGraphScaleOf(int fukaGraphMax, int fukaGraphHeight);

// The load per pixel column of the chart panel, scaled to bar heights in pixels of a strip
// `graphHeight` high (not held to it, so the tool-tip can tell loads above the top). Empty when
// there is nothing to show: no items, or a holiday in the one-day scale.
struct ColumnLoads
{
    QList<double> heights;
    int graphHeight = 0;
    int graphMax = 0;
    bool isEmpty() const { return heights.isEmpty(); }
    // Bar height drawn in column `x`: the load held to the strip, rounded; 0 where nothing shows.
    int barHeight(int x) const;
    // Colour class of column `x`: light blue up to half the strip, light red above; invalid when
    // no bar is drawn there.
    QColor barColor(int x) const;
};

// The charts of the item list as the load graph needs them, in a compact table ordered by start,
// so a paint reads only the charts that start before the last column shown. A cache: rebuild it
// after charts were created, destroyed, moved, shown or hidden, or changed their group or load.
class ChartLoadIndex
{
public:
    ChartLoadIndex() = default;
    explicit ChartLoadIndex(const Schedule &schedule) { rebuild(schedule); }
    void rebuild(const Schedule &schedule);

    // 32 bytes: the table holds one for every chart.
    struct Entry
    {
        double load = 0;
        PackedPosition start;
        PackedPosition end;
        uint32_t group : 30 = 0; // index into groups()
        uint32_t visible : 1 = 1;
        uint32_t completed : 1 = 0;
    };
    const std::vector<Entry> &entries() const { return m_entries; }

    // The entries of `item`'s charts as the table would hold them, added to `out`.
    void appendEntriesOf(const TItem &item, std::vector<Entry> &out);
    // After an edit of a few items: takes `removed` (their charts before) out of the table and
    // puts `added` (after) in, in time linear in the table. False, with the table as it was,
    // when an entry of `removed` is not in it (the table missed a change) or when the change is
    // so large that `rebuild` is the quicker way.
    bool replace(const Schedule &schedule, const std::vector<Entry> &removed, std::vector<Entry> added);
    const QStringList &groups() const { return m_groups; }
    bool hasItems() const { return m_hasItems; }

    // Orders `entries` by start; entries of the same start keep their order.
    static void sortByStart(std::vector<Entry> &entries);

    // Where a walk for the columns from `position` on may start: every entry before it ends at
    // or before `position`. Found among blocks of entries, not entry by entry, so a paint passes
    // over the charts that ended before the first day shown without reading them.
    size_t firstEndingAfter(long double position) const;

private:
    static constexpr size_t kBlock = 64;

    uint32_t groupIdOf(const SharedText &group);
    void indexLatestEnds();

    std::vector<Entry> m_entries;
    // For each block of kBlock entries, the latest end among the entries up to the block's last
    // (rising; an end that is not a number counts as the latest of all).
    std::vector<long double> m_latestEnds;
    QStringList m_groups;
    QHash<QString, int> m_groupIds;
    // Neighbouring charts mostly share their group: the last one found is tried first.
    const SharedText *m_lastGroup = nullptr;
    uint32_t m_lastGroupId = 0;
    bool m_hasItems = false;
};

// Sums each chart's `fukasuu` over the columns its bar covers (all groups, or `fukagroupname`
// only) with a difference array: one pass over the charts plus one over the columns.
ColumnLoads ComputeColumnLoads(const ChartLoadIndex &index, const Schedule &schedule,
                               const ViewGeometry &view, const WorkingCalendar &calendar,
                               const LoadGraphStyle &style, int graphHeight);
// The same without a kept index (builds one for this call).
ColumnLoads ComputeColumnLoads(const Schedule &schedule, const ViewGeometry &view,
                               const WorkingCalendar &calendar, const LoadGraphStyle &style, int graphHeight);

// The tool-tip over client x: the load in per cent of the ceiling with one decimal ("37.5%").
// An empty text clears the tool-tip; no value leaves it as it is (x outside the columns).
std::optional<QString> LoadToolTipText(const ColumnLoads &loads, int x);

// The load graph `pbxGraph`: background, bars, day grid, reference lines and frame.
class LoadGraphPainter
{
public:
    explicit LoadGraphPainter(const LoadGraphStyle &style) : m_style(style) {}

    // `width` is the chart panel width, `loads` computed for the same view and `graphHeight`.
    void paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view,
               const WorkingCalendar &calendar, const ColumnLoads &loads, int graphHeight) const;

private:
    LoadGraphStyle m_style;
};

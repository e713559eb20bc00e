/*
 * Builds and paints the load graph strip. ChartLoadIndex keeps one compact entry per chart, sorted
 * by start, plus a rising latest-end value per block of entries. ComputeColumnLoads walks only the
 * slice of that table that can reach the visible columns, sums loads through a difference array
 * and scales the column sums to bar heights. LoadGraphPainter draws those heights with the day
 * grid, reference lines and frame, and LoadToolTipText turns one column back into a percentage.
 * The index has to be rebuilt, or patched with replace, after chart edits before loads are
 * computed again.
 */
#include "loadgraph.h"

#include "chartarea.h"
#include "viewgeometry.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);

// Sums that cancel out must read as no load, not as a rounding remainder.
constexpr double kNoLoad = 1e-9;

// graphMax 0, 1 and 2 give 1, 2 and 3. Any other value gives 0, which ComputeColumnLoads treats as
// leaving the sums unscaled and LoadToolTipText as 1.
int scaleFactor(int graphMax)
{
    return graphMax >= 0 && graphMax <= 2 ? graphMax + 1 : 0;
}

} // namespace

LoadGraphStyle LoadGraphStyle::fromSettings(const Settings &settings)
{
    LoadGraphStyle style;
    const QColor background = Colors::toQColor(settings.DateColor1);
    // A `DateColor1` that does not convert to a valid colour falls back to white.
    style.background = background.isValid() ? background : QColor(Qt::white);
    style.graphMax = settings.FukaGraphMax;
    style.graphHeight = settings.FukaGraphHeight;
    style.holidayOff = settings.KyuujitsuFukaOff;
    style.chartInvisibility = settings.ChartInvisibility;
    return style;
}

LoadGraphScale LoadGraphScaleOf(int fukaGraphMax, int fukaGraphHeight)
{
    LoadGraphScale scale;
    switch (fukaGraphMax) {
    case 1:
        scale.maxLabel = QStringLiteral("200");
        scale.midLabel = QStringLiteral("100");
        break;
    case 2:
        scale.maxLabel = QStringLiteral("300");
        scale.midLabel = QStringLiteral("150");
        break;
    default:
        scale.maxLabel = QStringLiteral("100");
        scale.midLabel = QStringLiteral("50");
        break;
    }
    switch (fukaGraphHeight) {
    case 1:
        scale.panelHeight = 36;
        scale.midLabelTop = 14;
        break;
    case 2:
        scale.panelHeight = 48;
        scale.midLabelTop = 21;
        break;
    default:
        scale.panelHeight = 20;
        scale.midLabelTop = 7;
        break;
    }
    // The button is 18 high and centred: panel height 36 gives a button top of 9 and a group label
    // top of 12.
    scale.buttonTop = (scale.panelHeight - 18) / 2;
    scale.groupLabelTop = scale.buttonTop + 3;
    return scale;
}

int ColumnLoads::barHeight(int x) const
{
    // Column 0 counts as having no bar, the same as an x outside the heights; the painter starts
    // at column 1 as well.
    if (x <= 0 || x >= heights.size())
        return 0;
    // Heights above the strip are held to it only for drawing: 25.6 in a 20-pixel strip draws 20,
    // and 7.4 draws 7.
    const double v = std::min(heights[x], double(graphHeight));
    return v > 0 ? int(std::nearbyint(v)) : 0;
}

QColor ColumnLoads::barColor(int x) const
{
    if (x <= 0 || x >= heights.size())
        return QColor();
    const double v = std::min(heights[x], double(graphHeight));
    if (v <= 0)
        return QColor();
    // `graphHeight / 2` is integer division, so a strip of 21 keeps bars up to 10 in the low
    // colour.
    return v <= graphHeight / 2 ? kLoadLowColor : kLoadHighColor;
}

// The charts are counted first so the table is allocated once. Group ids restart from zero here,
// so ids held from before a rebuild do not match the new groups().
void ChartLoadIndex::rebuild(const Schedule &schedule)
{
    m_entries.clear();
    m_groups.clear();
    m_groupIds.clear();
    m_lastGroup = nullptr;
    m_hasItems = !schedule.itemlist.empty();
    size_t charts = 0;
    for (const auto &item : schedule.itemlist)
        charts += item->chartlist.size();
    m_entries.reserve(charts);
    for (const auto &item : schedule.itemlist)
        appendEntriesOf(*item, m_entries);
    sortByStart(m_entries);
    indexLatestEnds();
}

uint32_t ChartLoadIndex::groupIdOf(const SharedText &group)
{
    // The group of the previous chart is compared first, then the hash. A new group gets the next
    // index in both m_groups and m_groupIds, so every id indexes groups().
    if (!m_lastGroup || group != *m_lastGroup) {
        auto id = m_groupIds.constFind(group);
        if (id == m_groupIds.constEnd()) {
            id = m_groupIds.insert(group, int(m_groups.size()));
            m_groups.append(group);
        }
        m_lastGroup = &group;
        m_lastGroupId = uint32_t(*id);
    }
    return m_lastGroupId;
}

void ChartLoadIndex::appendEntriesOf(const TItem &item, std::vector<Entry> &out)
{
    for (const auto &chart : item.chartlist)
        out.push_back(Entry{chart->fukasuu, chart->startposition, chart->endposition, groupIdOf(chart->group),
                            chart->visible, chart->endflg});
    // The chart the last group came from may go with the next edit.
    m_lastGroup = nullptr;
}

// The size guard admits at most an eighth of the table plus 8: with 1000 entries, 133 removed plus
// added entries pass (1064 is not above 1064) and 134 are refused.
bool ChartLoadIndex::replace(const Schedule &schedule, const std::vector<Entry> &removed, std::vector<Entry> added)
{
    // Past this share of the table a sort of it all is quicker than the look-ups.
    if ((removed.size() + added.size()) * 8 > m_entries.size() + 64)
        return false;
    const auto same = [](const Entry &a, const Entry &b) {
        return a.load == b.load && a.start == b.start && a.end == b.end && a.group == b.group &&
               a.visible == b.visible && a.completed == b.completed;
    };
    const auto byStart = [](const Entry &a, const Entry &b) { return a.start < b.start; };
    // `gone` makes two identical removed entries consume two distinct table entries. The scan
    // starts at the first entry of the same start and stops once starts grow.
    std::vector<bool> gone(m_entries.size(), false);
    for (const Entry &entry : removed) {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry, byStart);
        while (it != m_entries.end() && !(entry.start < it->start) &&
               (gone[size_t(it - m_entries.begin())] || !same(*it, entry)))
            ++it;
        // The table is not touched before this point, so a missing entry leaves it exactly as it
        // was.
        if (it == m_entries.end() || entry.start < it->start)
            return false;
        gone[size_t(it - m_entries.begin())] = true;
    }
    // Compaction keeps the surviving entries in their order, so the table stays sorted by start.
    if (!removed.empty()) {
        size_t kept = 0;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (!gone[i])
                m_entries[kept++] = m_entries[i];
        m_entries.resize(kept);
    }
    // Both the stable sort and inplace_merge are stable, so among equal starts the surviving
    // entries stay ahead of the added ones.
    std::stable_sort(added.begin(), added.end(), byStart);
    const auto middle = ptrdiff_t(m_entries.size());
    m_entries.insert(m_entries.end(), added.begin(), added.end());
    std::inplace_merge(m_entries.begin(), m_entries.begin() + middle, m_entries.end(), byStart);
    m_hasItems = !schedule.itemlist.empty();
    indexLatestEnds();
    return true;
}

void ChartLoadIndex::indexLatestEnds()
{
    m_latestEnds.clear();
    m_latestEnds.reserve(m_entries.size() / kBlock + 1);
    // Starting at minus infinity, `latest` only rises. After a NaN end it stays at infinity, so no
    // block from there on is ever skipped. With 130 entries three values are kept, for entries 63,
    // 127 and 129.
    long double latest = -std::numeric_limits<long double>::infinity();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const long double end = m_entries[i].end;
        latest = std::isnan(end) ? std::numeric_limits<long double>::infinity() : std::max(latest, end);
        if ((i + 1) % kBlock == 0 || i + 1 == m_entries.size())
            m_latestEnds.push_back(latest);
    }
}

size_t ChartLoadIndex::firstEndingAfter(long double position) const
{
    // Each block's value is the latest end up to its last entry, so every block before the first
    // value above `position` ends at or before it. For values {5, 9, 12} and position 9, the walk
    // starts at entry 128; if all blocks end earlier, it starts at the table's end.
    const auto block = std::upper_bound(m_latestEnds.begin(), m_latestEnds.end(), position);
    return std::min(size_t(block - m_latestEnds.begin()) * kBlock, m_entries.size());
}

void ChartLoadIndex::sortByStart(std::vector<Entry> &entries)
{
    const auto byStart = [](const Entry &a, const Entry &b) { return a.start < b.start; };
    if (entries.size() < 2)
        return;
    long double firstDay = std::numeric_limits<long double>::infinity();
    long double lastDay = -firstDay;
    bool finite = true;
    for (const Entry &entry : entries) {
        const long double start = entry.start;
        finite = finite && std::isfinite(start);
        firstDay = std::min(firstDay, start);
        lastDay = std::max(lastDay, start);
    }
    firstDay = std::floor(firstDay);
    // Starts beyond any calendar (or not numbers at all) are left to the merge sort.
    const long double dayCount = std::floor(lastDay) - firstDay + 1;
    // A bucket per day is used only when the day span is at most four times the count plus 1024:
    // 1000 starts over days 0..4000 (4001 days) qualify.
    if (!finite || dayCount > 4.0L * entries.size() + 1024) {
        std::stable_sort(entries.begin(), entries.end(), byStart);
        return;
    }

    // Millions of charts start on a few hundred days: one bucket a day, filled in the order the
    // charts came, then only the buckets whose starts differ within their day are sorted.
    std::vector<uint32_t> dayOf(entries.size());
    // bucketEnd[d + 1] first counts the starts on day d. After the partial sum, bucketEnd[d] is
    // day d's first slot, and `next` advances through each bucket in input order, which keeps
    // equal starts stable.
    std::vector<size_t> bucketEnd(size_t(dayCount) + 1, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        dayOf[i] = uint32_t(std::floor(static_cast<long double>(entries[i].start)) - firstDay);
        ++bucketEnd[dayOf[i] + 1];
    }
    std::partial_sum(bucketEnd.begin(), bucketEnd.end(), bucketEnd.begin());
    std::vector<size_t> next(bucketEnd.begin(), bucketEnd.end() - 1);
    std::vector<Entry> sorted(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        sorted[next[dayOf[i]]++] = entries[i];
    for (size_t day = 0; day + 1 < bucketEnd.size(); ++day) {
        const auto from = sorted.begin() + ptrdiff_t(bucketEnd[day]);
        const auto to = sorted.begin() + ptrdiff_t(bucketEnd[day + 1]);
        // Buckets whose starts already arrive in order, such as those holding only whole-day
        // starts, skip the sort.
        if (!std::is_sorted(from, to, byStart))
            std::stable_sort(from, to, byStart);
    }
    entries.swap(sorted);
}

ColumnLoads ComputeColumnLoads(const Schedule &schedule, const ViewGeometry &view,
                               const WorkingCalendar &calendar, const LoadGraphStyle &style, int graphHeight)
{
    return ComputeColumnLoads(ChartLoadIndex(schedule), schedule, view, calendar, style, graphHeight);
}

ColumnLoads ComputeColumnLoads(const ChartLoadIndex &index, const Schedule &schedule,
                               const ViewGeometry &view, const WorkingCalendar &calendar,
                               const LoadGraphStyle &style, int graphHeight)
{
    ColumnLoads loads;
    loads.graphHeight = graphHeight;
    loads.graphMax = style.graphMax;
    const int W = view.width;
    if (W <= 0 || !index.hasItems())
        return loads;
    // In the one-day scale a holiday yields empty loads, so nothing is drawn and the tool-tip
    // clears.
    if (view.timeScale == 1 && calendar.IsHoliday(view.startdate))
        return loads;

    // A blank filter is shown as "全グループ" and means the same.
    const bool allGroups = schedule.fukagroupname.isEmpty() || schedule.fukagroupname == kAllGroups;
    // A filter group that no chart uses gives -1: no chart is summed, and the heights are zeros
    // rather than empty.
    const int group = allGroups ? -1 : int(index.groups().indexOf(schedule.fukagroupname));
    // Charts ending at the first day's start or starting beyond the last column are passed over
    // before any pixel is computed: their columns would lie outside the panel anyway.
    const long double firstPosition = view.startdate;
    // The walk ends at the first entry starting past the last column. Entries between `first` and
    // that point may still end before the first day, which the check below catches.
    const long double pastLastColumn = firstPosition + (W + 1) / view.pixelsPerDay;
    const auto &entries = index.entries();
    const auto first = entries.begin() + ptrdiff_t(index.firstEndingAfter(firstPosition));
    const auto last =
        std::lower_bound(first, entries.end(), pastLastColumn,
                         [](const ChartLoadIndex::Entry &e, long double p) { return e.start < p; });

    // Each bar adds its load at its first column and takes it off after its last.
    std::vector<double> change(size_t(W) + 1, 0.0);
    if (allGroups || group >= 0) {
        for (auto it = first; it != last; ++it) {
            const ChartLoadIndex::Entry &chart = *it;
            // Completed charts are left out only while `chartInvisibility` is set.
            if (chart.end <= firstPosition || !chart.visible || (chart.completed && style.chartInvisibility))
                continue;
            if (!allGroups && int(chart.group) != group)
                continue;
            int a = view.PixelOf(chart.start);
            int b = view.PixelOf(chart.end);
            if (a >= W || b <= 0)
                continue;
            // Clamping keeps the change array in range: with W = 100, a = -5 and b = 40, columns
            // 0..39 get the load and change[40] takes it off. The array has W + 1 slots, so b == W
            // is valid.
            a = std::max(a, 0);
            b = std::min(b, W);
            if (a >= b)
                continue;
            change[size_t(a)] += chart.load;
            change[size_t(b)] -= chart.load;
        }
    }
    loads.heights.resize(W);
    double sum = 0;
    for (int x = 0; x < W; ++x) {
        sum += change[size_t(x)];
        loads.heights[x] = std::fabs(sum) < kNoLoad ? 0.0 : sum;
    }

    // Holiday zeroing applies only in multi-day scales. Day n covers the columns from n·ppd up to
    // one before (n+1)·ppd, each rounded, so day 2 at 12 pixels a day clears columns 24..35.
    if (style.holidayOff && view.timeScale != 1) {
        const long double ppd = view.pixelsPerDay;
        for (int n = 0; n * ppd < W; ++n) {
            if (!calendar.IsHoliday(view.startdate + n))
                continue;
            const int from = std::max(RoundPixels(n * ppd), 0);
            const int to = std::min(RoundPixels(n * ppd + ppd), W) - 1;
            for (int x = from; x <= to; ++x)
                loads.heights[x] = 0;
        }
    }

    // The ceiling is fukamax / 10000. With fukamax 20000 and graphMax 1 (k = 2), a sum of 2 in a
    // 20-pixel strip scales to 2 / 4 × 20 = 10. A ceiling of 0 or less zeroes every column.
    const double ceiling = double(schedule.fukamax) / 10000.0;
    const int k = scaleFactor(style.graphMax);
    for (double &value : loads.heights) {
        if (ceiling <= 0)
            value = 0;
        else if (k > 0)
            value = value / (k * ceiling) * graphHeight;
    }
    return loads;
}

std::optional<QString> LoadToolTipText(const ColumnLoads &loads, int x)
{
    // Empty loads give an empty text, which clears the tool-tip; a column outside the loads gives
    // no value.
    if (loads.isEmpty())
        return QString();
    if (x <= 0 || x >= loads.heights.size() || loads.graphHeight <= 0)
        return std::nullopt;
    const int k = std::max(1, scaleFactor(loads.graphMax));
    // This inverts the scaling: height 10 in a 20 strip with k = 2 reads 100.0%.
    const double percent = loads.heights[x] / loads.graphHeight * 100 * k;
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

void LoadGraphPainter::paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view,
                             const WorkingCalendar &calendar, const ColumnLoads &loads, int graphHeight) const
{
    const int W = view.width;
    const int G = graphHeight;
    // The clip, pens and brush are set between save and restore, so the caller's painter state
    // comes back afterwards.
    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, W, G), m_style.background);

    // Bars, from the strip's bottom edge up; column 0 is never drawn.
    const int fromX = std::max(1, exposed.left());
    const int toX = std::min(int(loads.heights.size()) - 1, exposed.right());
    for (int x = fromX; x <= toX; ++x) {
        const int h = loads.barHeight(x);
        if (h <= 0)
            continue;
        painter.setPen(QPen(loads.barColor(x), 1));
        painter.drawLine(x, G, x, G - h + 1);
    }

    painter.setPen(QPen(kLightGrey, 1));
    // The one-day scale draws a line at each working hour. Otherwise only days near the exposed
    // columns, widened by one day each side and clamped to the scale's days, are tested with
    // ChartDayLine.
    if (view.timeScale == 1) {
        const int hours = std::max(1, calendar.hoursPerDay());
        for (int k = 0; k < hours; ++k) {
            const int x = RoundPixels(k * view.pixelsPerHour);
            painter.drawLine(x, 0, x, G - 1);
        }
    } else {
        const long double ppd = view.pixelsPerDay;
        const int days = std::max(1, view.timeScale);
        const int first = std::clamp(int(std::floor((exposed.left() - 1) / ppd)) - 1, 0, days - 1);
        const int last = std::clamp(int(std::ceil((exposed.right() + 1) / ppd)) + 1, 0, days - 1);
        const QDate firstDate = DateTime::toDate(view.startdate);
        for (int i = first; i <= last; ++i) {
            if (!ChartDayLine(view.timeScale, firstDate.addDays(i).day()))
                continue;
            const int x = RoundPixels(i * ppd);
            painter.drawLine(x, 0, x, G - 1);
        }
    }

    auto reference = [&](const QColor &color, int y) {
        painter.setPen(QPen(color, 1));
        painter.drawLine(0, y, W - 1, y);
    };
    // Scale 2 splits the strip into sixths, at 6, 12, 24 and 30 of 36 pixels; the others split it
    // into quarters. The middle line is darker, and the 20-pixel strip has only that line.
    const bool thirds = m_style.graphMax == 2;
    switch (m_style.graphHeight) {
    case 0:
        reference(kGrey, 10);
        break;
    case 1:
        if (thirds) {
            for (int y : {6, 12, 24, 30})
                reference(kLightGrey, y);
        } else {
            reference(kLightGrey, 9);
            reference(kLightGrey, 27);
        }
        reference(kGrey, 18);
        break;
    case 2:
        if (thirds) {
            for (int y : {8, 16, 32, 40})
                reference(kLightGrey, y);
        } else {
            reference(kLightGrey, 12);
            reference(kLightGrey, 36);
        }
        reference(kGrey, 24);
        break;
    default:
        break;
    }

    painter.setPen(QPen(kGrey, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame is W − 1 by G − 1 so its edges stay inside the strip; it is skipped for an empty
    // size.
    if (W > 0 && G > 0)
        painter.drawRect(0, 0, W - 1, G - 1);
    painter.restore();
}

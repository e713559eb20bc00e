/*
 * Builds records with their defaults from Settings and keeps the schedule's cross-references
 * consistent. New lines take their cells from Schedule::defaultLineCells, which hands out one
 * cached shared block while the column layout, item colour and font stay unchanged. Deleting lines
 * removes their charts' ids from other charts' link lists. CheckChartIds repairs ids after a load,
 * and ReindexItems renumbers items, lines, charts and memo anchors after items move.
 * ComputeLoadRatio derives a chart's load from the working calendar.
 */
#include "records.h"

#include "model/calendar.h"
#include "model/itemcolumns.h"
#include "settings/settings.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <cmath>

const std::array<int, 10> kTimeScaleDays{1, 7, 14, 21, 31, 62, 95, 183, 365, 730};
// One caption per preset; the eleventh belongs to the custom scale, which has no entry in
// kTimeScaleDays.
const std::array<const char *, kTimeScalePresets> kTimeScaleCaptions{
    "1日", "1週間", "2週間", "3週間", "1ヶ月", "2ヶ月", "3ヶ月", "6ヶ月", "1年間", "2年間", "任意"};

namespace {

// Colours of group slots 0..11 in a new schedule.
constexpr std::array<int32_t, 12> kDefaultGroupColors{0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8000,
                                                      0x8080FF, 0xC080FF, 0xC08000, 0x4080FF,
                                                      0xFF8080, 0x008080, 0x004000, 0x808000};

FontSpec itemFont(const Settings &settings)
{
    return {settings.ItemFontName, settings.ItemSize, settings.ItemFontColor};
}

// Clamps a stored position into top, middle or bottom: 5 gives 2 and -1 gives 0.
uint8_t linePosition(int value)
{
    return uint8_t(std::clamp(value, 0, 2));
}

} // namespace

uint8_t alignmentFromText(const QString &text)
{
    if (text == QStringLiteral("右寄せ"))
        return AlignRight;
    if (text == QStringLiteral("中央"))
        return AlignCenter;
    return AlignLeft;
}

TChart::TChart(const Settings &settings)
    : font{settings.ChartFontName, settings.ChartSize, settings.ChartFontColor}
    , color(settings.ChartColor2)
    , height(settings.ChartDefHeight)
    , position(linePosition(settings.ChartDefPosition))
    , alignment(alignmentFromText(settings.ChartAlignment))
{
}

TEvent::TEvent(const Settings &settings)
    : marker(settings.EventDefMarker)
    , font{settings.EventFontName, settings.EventSize, settings.EventFontColor}
    , position(linePosition(settings.EventDefPosition))
{
}

// The `item` back reference is left out, so an event and its copy held under another item still
// compare equal.
bool TEvent::sameValues(const TEvent &other) const
{
    return eventdate == other.eventdate && marker == other.marker && eventname == other.eventname
           && font == other.font && strikeout == other.strikeout && line == other.line
           && position == other.position && endflg == other.endflg;
}

namespace {

// Built on first use and never freed; every default-constructed SubItemCells holds this one block
// until its first write.
const QSharedDataPointer<SubItemCellBlock> &emptyCellBlock()
{
    static const QSharedDataPointer<SubItemCellBlock> block(new SubItemCellBlock);
    return block;
}

} // namespace

SubItemCells::SubItemCells() : m_block(emptyCellBlock()) {}

SubItemCells::SubItemCells(const Array &cells) : m_block(new SubItemCellBlock)
{
    m_block->cells = cells;
}

void SubItemCells::setPlacement(size_t k, int32_t left, int32_t width)
{
    // Reads through values(), which does not detach; only when a value really changes does the
    // non-const access below give this holder a block of its own.
    const SubItemCell &cell = values()[k];
    if (cell.left == left && cell.width == width)
        return;
    SubItemCell &changed = (*this)[k];
    changed.left = left;
    changed.width = width;
}

SubItemCells Schedule::defaultLineCells(const Settings &settings) const
{
    // A load makes a line for every item while none of this changes: the shared cells are
    // checked before new ones are built. Their other values are the defaults.
    const FontSpec font = itemFont(settings);
    // The check stops at the first differing cell; `left` runs along the columns exactly as in the
    // build below, so both compare the same edges.
    bool unchanged = true;
    int left = itemwidth;
    for (int k = 0; k < kSubItemColumns && unchanged; ++k) {
        const SubItemCell &cell = m_defaultLineCells.values()[k];
        unchanged = cell.color == settings.ItemColor && cell.font == font && cell.width == subItemWidth[k]
                    && cell.left == left;
        left = EdgeAfter(left, subItemWidth[k]);
    }
    // The returned copy shares the cached block, and a line that later writes its cells detaches,
    // so the cache itself stays as built.
    if (unchanged)
        return m_defaultLineCells;

    SubItemCells::Array cells;
    left = itemwidth;
    for (int k = 0; k < kSubItemColumns; ++k) {
        SubItemCell &cell = cells[k];
        cell.color = settings.ItemColor;
        cell.font = font;
        cell.width = subItemWidth[k];
        cell.left = left;
        left = EdgeAfter(left, cell.width);
    }
    if (m_defaultLineCells.values() != cells)
        m_defaultLineCells = SubItemCells(cells);
    return m_defaultLineCells;
}

TSubItem::TSubItem(const Settings &settings, const Schedule &schedule)
    : cells(schedule.defaultLineCells(settings))
{}

bool TSubItem::sameValues(const TSubItem &other) const
{
    // `top` and `height` are caches and are left out; cells compare equal at once when they share
    // a block.
    return itemIndex == other.itemIndex && inazumaLineFlg == other.inazumaLineFlg && cells == other.cells;
}

TItem::TItem(const Settings &settings, const Schedule &schedule)
{
    // The position the item takes when appended to the end of itemlist.
    index = int32_t(schedule.itemlist.size());
    color = settings.ItemColor;
    font = itemFont(settings);
    height = settings.ItemDefHeight;
    textWidth = schedule.itempanel;
    if (!schedule.itemlist.empty()) {
        const TItem &last = *schedule.itemlist.back();
        // Starts one below the last item's bottom: top 40 and height 20 give 61.
        top = last.top + last.height + 1;
    }
}

TChart *TItem::addChart(std::unique_ptr<TChart> chart)
{
    // The chart takes this item's index, so its itemIndex agrees with the list it sits in.
    chart->itemIndex = index;
    chartlist.push_back(std::move(chart));
    return chartlist.back().get();
}

TEvent *TItem::addEvent(std::unique_ptr<TEvent> event)
{
    event->item = this;
    eventlist.push_back(std::move(event));
    return eventlist.back().get();
}

void TItem::deleteLine(Schedule &schedule, int lineIndex, int currentLineHeight)
{
    // An out-of-range index is ignored.
    if (lineIndex < 0 || lineIndex >= lineCount())
        return;
    for (auto it = chartlist.begin(); it != chartlist.end();) {
        TChart &chart = **it;
        if (chart.line == lineIndex) {
            // The id is saved before erase destroys the chart; its links are then removed from
            // every remaining chart. An id of 0 is skipped, so the 0 entries in link lists stay as
            // they are.
            const int32_t idno = chart.idno;
            it = chartlist.erase(it);
            if (idno != 0)
                schedule.unlinkChart(idno);
            continue;
        }
        // Charts on later lines move up one.
        if (chart.line > lineIndex)
            --chart.line;
        ++it;
    }
    erase_if(eventlist, [lineIndex](const std::unique_ptr<TEvent> &event) { return event->line == lineIndex; });
    for (const auto &event : eventlist)
        if (event->line > lineIndex)
            --event->line;
    if (currentLineHeight > 0)
        height -= currentLineHeight;
    // The line itself goes last, after the charts and events that referred to it by number are
    // handled.
    lines.erase(lines.begin() + lineIndex);
}

TMemoBox::TMemoBox(const Settings &settings, int memoIndex)
    : memoIndex(memoIndex)
    , color(settings.MemoColor)
    , font{settings.MemoFontName, settings.MemoSize, settings.MemoFontColor}
    , alignment(alignmentFromText(settings.MemoAlignment))
{
}

TCopyItem::TCopyItem(const Settings &settings)
{
    color = settings.ItemColor;
}

void TCopyItem::clear()
{
    // Kind 0 marks the holder empty; clearing `filename` drops its out-of-line list.
    kind = 0;
    lines.clear();
    chartlist.clear();
    eventlist.clear();
    filename.clear();
}

Schedule::Schedule()
{
    // A new object starts as a new schedule on day 0.
    InitNewSchedule(0);
}

Schedule::~Schedule() = default;
Schedule::Schedule(Schedule &&) noexcept = default;
Schedule &Schedule::operator=(Schedule &&) noexcept = default;

void Schedule::DisposeSchedule()
{
    itemlist.clear();
    hiddenItems.clear();
    memolist.clear();
}

void Schedule::InitNewSchedule(double today)
{
    DisposeSchedule();
    baseline.clear();
    fileVersion = 0;
    title.clear();
    // Project dates are whole days; `startdate` keeps any fraction of `today`.
    projectStDate = std::trunc(today);
    projectEdDate = std::trunc(today);
    projectTantousha.clear();
    projectNaiyou.clear();
    projectBikou.clear();
    startdate = today;
    calendarindex = 1;
    itempanel = 180;
    itemwidth = 100;
    subItemColCount = 1;
    subItemWidth.fill(0);
    subItemRight.fill(0);
    // Column 0 fills the panel beyond the item text: with the defaults it is 180 − 100 = 80 wide,
    // with its right edge at 180.
    subItemWidth[0] = itempanel - itemwidth;
    subItemRight[0] = itemwidth + subItemWidth[0];
    // One empty caption for the one column.
    itemColText = QStringList{QString()};
    papersize = 9;
    orientation = 1;
    topmargin = bottommargin = leftmargin = rightmargin = 10;
    daylinecolor = ColorValue::kWindowText;
    daylinewidth = 1;
    printmidashi = QStringLiteral("スケジュール表");
    printtitle = 1;
    printdate = 1;
    printhanko.fill(1);
    printkaishamei.clear();
    printcomment.clear();
    // Every slot is reset first; only slots 0..11 then get colours, and the rest stay at kNone and
    // count as unused.
    groups.fill(GroupSlot{});
    for (size_t i = 0; i < kDefaultGroupColors.size(); ++i)
        groups[i].groupcolor = kDefaultGroupColors[i];
    // 50000 stands for a load limit of 5 (value × 10000).
    fukamax = 50000;
    fukagroupname = QStringLiteral("全グループ");
    nextChartId = 1;
}

TItem *Schedule::AddItem(const Settings &settings)
{
    auto item = std::make_unique<TItem>(settings, *this);
    TItem *added = item.get();
    itemlist.push_back(std::move(item));
    // The new item has no lines yet, so this always adds the first one.
    SetLineCount(*added, 1, settings);
    return added;
}

void Schedule::SetLineCount(TItem &item, int count, const Settings &settings)
{
    // Example: 0 gives 1 and 25 gives 20.
    count = std::clamp(count, 1, kMaxLines);
    if (count == item.lineCount())
        return;
    // Reached only when the count changes; the text width follows whether the sub-item columns are
    // shown.
    item.textWidth = item.subitemvisible ? itemwidth : itempanel;
    while (item.lineCount() < count) {
        // Each new line takes the schedule's shared default cells plus the item's index and flag.
        auto line = std::make_unique<TSubItem>(settings, *this);
        line->itemIndex = item.index;
        line->inazumaLineFlg = item.inazumaLineFlg;
        item.lines.push_back(std::move(line));
    }
    // No line height is passed, so the item's height is not reduced here.
    while (item.lineCount() > count)
        item.deleteLine(*this, item.lineCount() - 1);
}

void Schedule::unlinkChart(int32_t idno)
{
    // removeAll drops every occurrence, so duplicated entries go too.
    forEachChart([idno](TChart &chart) { chart.linkidno.removeAll(idno); });
}

void Schedule::CheckChartIds()
{
    // An in-range next id means no repair is needed.
    if (nextChartId >= 1 && nextChartId <= kMaxChartId)
        return;

    // Hidden items are included: ids are unique over the whole schedule. Only positive ids can
    // meet a candidate; sorted, they are passed once as the candidates rise (a file may number a
    // million charts its own way).
    std::vector<int32_t> used;
    bool anyLinks = false;
    forEachChart([&](const TChart &chart) {
        // Ids above kMaxChartId are collected too, so no new id collides with them.
        if (chart.idno > 0)
            used.push_back(chart.idno);
        anyLinks = anyLinks || !chart.linkidno.isEmpty();
    });
    if (!std::is_sorted(used.begin(), used.end()))
        std::sort(used.begin(), used.end());

    // New ids are handed out in list order; links are then carried over in one pass (a link to
    // an old id follows the first chart that carried it).
    std::vector<std::pair<int32_t, int32_t>> newIdOf; // old id, new id; in list order
    auto nextUsed = used.cbegin();
    int32_t candidate = 0;
    forEachChart([&](TChart &chart) {
        // Charts with an id in 1..kMaxChartId keep it; zero, negative and too-large ids are
        // replaced.
        if (chart.idno >= 1 && chart.idno <= kMaxChartId)
            return;
        // Finds the next candidate not in `used`: with used {1, 2, 4}, two charts needing ids get
        // 3 and 5. `nextUsed` only moves forward, so the whole pass walks `used` once.
        do {
            ++candidate;
            while (nextUsed != used.cend() && *nextUsed < candidate)
                ++nextUsed;
        } while (nextUsed != used.cend() && *nextUsed == candidate);
        if (anyLinks)
            newIdOf.emplace_back(chart.idno, candidate);
        chart.idno = candidate;
    });
    // No chart needed a new id, so nothing else changes.
    if (candidate == 0)
        return;
    // The largest id is the last one handed out or the largest one kept, which the sorted ids
    // tell without another pass over the charts.
    const auto pastKept = std::upper_bound(used.cbegin(), used.cend(), kMaxChartId);
    // Example: used {3, 7, 150000}, with ids 1 and 2 handed out. pastKept points at 150000, the id
    // before it is 7, so nextChartId becomes max(2, 7) + 1 = 8.
    nextChartId = std::max(candidate, pastKept == used.cbegin() ? 0 : *(pastKept - 1)) + 1;
    if (!anyLinks)
        return;
    const auto byOldId = [](const auto &a, const auto &b) { return a.first < b.first; };
    // The stable sort keeps list order among equal old ids, so std::unique keeps the first chart's
    // new id for each.
    std::stable_sort(newIdOf.begin(), newIdOf.end(), byOldId);
    newIdOf.erase(std::unique(newIdOf.begin(), newIdOf.end(),
                              [](const auto &a, const auto &b) { return a.first == b.first; }),
                  newIdOf.end());
    forEachChart([&](TChart &chart) {
        for (int32_t &link : chart.linkidno) {
            // Links to ids that kept their value are not in the table and stay as they are.
            const auto found = std::lower_bound(newIdOf.begin(), newIdOf.end(), std::pair(link, 0), byOldId);
            if (found != newIdOf.end() && found->first == link)
                link = found->second;
        }
    });
}

void Schedule::ReindexItems()
{
    if (itemlist.empty()) {
        // Without items, every memo is anchored to index 0 at top 0.
        for (const auto &memo : memolist) {
            memo->top = 0;
            memo->itemIndex = 0;
        }
        return;
    }

    // Anchor repair: a memo naming no item moves to the item that now follows its old place, or to
    // the last item when it lay beyond the end.
    QSet<int32_t> indices;
    for (const auto &item : itemlist)
        indices.insert(item->index);
    const int32_t lastPosition = int32_t(itemlist.size()) - 1;
    for (const auto &memo : memolist) {
        if (indices.contains(memo->itemIndex))
            continue;
        // Example with items of old indices 0, 1 and 3: a memo at 2 moves to item 3, and a memo at
        // 5, beyond the last position 2, moves to the last item.
        if (memo->itemIndex > lastPosition) {
            memo->itemIndex = itemlist.back()->index;
            continue;
        }
        for (const auto &item : itemlist) {
            if (item->index >= memo->itemIndex) {
                memo->itemIndex = item->index;
                break;
            }
        }
        // No item at or after it (possible only while old indices are out of order): last item.
        if (!indices.contains(memo->itemIndex))
            memo->itemIndex = itemlist.back()->index;
    }

    // Marks are cleared so each memo is moved at most once below.
    for (const auto &memo : memolist)
        memo->reindexed = false;

    // Memos are grouped by their item's old index once, so the pass stays linear.
    QMultiHash<int32_t, TMemoBox *> memosByIndex;
    for (const auto &memo : memolist)
        memosByIndex.insert(memo->itemIndex, memo.get());

    for (int32_t p = 0; p < int32_t(itemlist.size()); ++p) {
        TItem &item = *itemlist[p];
        for (auto it = memosByIndex.find(item.index); it != memosByIndex.end() && it.key() == item.index; ++it) {
            TMemoBox *memo = it.value();
            // When two items carry the same old index, the memos go with the first of them.
            if (memo->reindexed)
                continue;
            memo->itemIndex = p;
            // A memo's top is kept within its new item's height.
            memo->top = std::min(memo->top, item.height);
            memo->reindexed = true;
        }
        item.index = p;
        // Lines and charts carry the new position; events reach their item by pointer and need no
        // update.
        for (const auto &line : item.lines)
            line->itemIndex = p;
        for (const auto &chart : item.chartlist)
            chart->itemIndex = p;
    }
}

int Schedule::timeScaleDays() const
{
    // Presets 0..9 come from the table; 10 or any other value uses customTimeScale.
    if (calendarindex >= 0 && calendarindex < int(kTimeScaleDays.size()))
        return kTimeScaleDays[calendarindex];
    return customTimeScale;
}

int Schedule::usedGroupCount() const
{
    return int(std::count_if(groups.begin(), groups.end(), [](const GroupSlot &slot) { return slot.isUsed(); }));
}

void ComputeLoadRatio(TChart &chart, const WorkingCalendar &calendar)
{
    // 64-bit: standard times and lengths from files can be large.
    const int64_t standardMinutes = int64_t(chart.readtimehour) * 60 + chart.readtimemin;
    // A chart with no standard time gets a ratio of 1.
    if (standardMinutes == 0) {
        chart.fukasuu = 1.0;
        return;
    }
    const WorkingSplit split = calendar.SplitWorkingLength(calendar.WorkingLength(chart));
    const int64_t scheduledMinutes =
        (int64_t(calendar.hoursPerDay()) * split.days + split.hours) * 60 + split.minutes;
    // Example: 8 hours a day over 2 days and 4 hours gives (8·2 + 4)·60 = 1200 minutes, and a
    // standard time of 10 hours (600 minutes) gives 0.5. No scheduled time gives 0.
    chart.fukasuu = scheduledMinutes == 0 ? 0.0 : double(standardMinutes) / scheduledMinutes;
}

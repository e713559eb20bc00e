#pragma once

#include "model/baseline.h"
#include "model/ownedlist.h"
#include "model/packedposition.h"
#include "model/rarevalue.h"
#include "model/sharedtext.h"
#include "platform/colorvalue.h"

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct Settings;
class WorkingCalendar;
class TItem;

// Alignment: 0 left, 1 right, 2 centre. Vertical position in a line: 0 top, 1 middle, 2 bottom.
enum Alignment : uint8_t { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
enum LinePosition : uint8_t { PositionTop = 0, PositionMiddle = 1, PositionBottom = 2 };

// "左寄せ" 0, "右寄せ" 1, "中央" 2; any other text 0.
uint8_t alignmentFromText(const QString &text);

constexpr int kMaxLines = 20;
constexpr int kSubItemColumns = 9;
constexpr int kGroupSlots = 99;
constexpr int kMaxChartId = 100000;
constexpr int kTimeScalePresets = 11;

// Days shown by the time-scale presets 0..9; preset 10 is the schedule's `customTimeScale`.
extern const std::array<int, 10> kTimeScaleDays;
extern const std::array<const char *, kTimeScalePresets> kTimeScaleCaptions;

struct FontSpec
{
    SharedText name;
    int32_t size = 0;
    int32_t color = 0;
    bool operator==(const FontSpec &) const = default;
};

struct GroupSlot
{
    QString groupname;
    int32_t groupcolor = ColorValue::kNone;
    bool groupvisible = true;
    bool isUsed() const { return groupcolor != ColorValue::kNone; }
    bool operator==(const GroupSlot &) const = default;
};

// Pixel rectangle of a laid-out bar (left, top, right, bottom); a view cache, never saved.
struct PixelRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PixelRect &) const = default;
};

struct SubItemCell
{
    QString text;
    int32_t color = 0;
    FontSpec font;
    int32_t left = 0;
    int32_t width = 0;
    uint8_t alignment = AlignLeft;
    bool operator==(const SubItemCell &) const = default;
};

struct SubItemCellBlock : QSharedData
{
    std::array<SubItemCell, kSubItemColumns> cells;
};

// The nine cells of a line, held as a copy-on-write value: copies share one block, reading never
// copies it, and the first write through a non-const access gives the line a block of its own.
// Almost every line of a schedule has the default cells, so they are held about once.
class SubItemCells
{
public:
    using Array = std::array<SubItemCell, kSubItemColumns>;

    // Nine empty cells, one block for every line built this way.
    SubItemCells();
    explicit SubItemCells(const Array &cells);

    const SubItemCell &operator[](size_t k) const { return m_block->cells[k]; }
    SubItemCell &operator[](size_t k) { return m_block->cells[k]; }
    const SubItemCell &at(size_t k) const { return m_block->cells.at(k); }
    SubItemCell &at(size_t k) { return m_block->cells.at(k); }
    Array::const_iterator begin() const { return m_block->cells.begin(); }
    Array::const_iterator end() const { return m_block->cells.end(); }
    Array::iterator begin() { return m_block->cells.begin(); }
    Array::iterator end() { return m_block->cells.end(); }
    static constexpr size_t size() { return kSubItemColumns; }
    const Array &values() const { return m_block->cells; }

    // Cell `k` takes `left` and `width`; cells that already have them keep their block.
    void setPlacement(size_t k, int32_t left, int32_t width);

    bool sharesCellsWith(const SubItemCells &other) const
    {
        return m_block.constData() == other.m_block.constData();
    }
    // The number of holders of this block (lines, copies, the schedule's default).
    int blockUseCount() const { return m_block->ref.loadRelaxed(); }

    bool operator==(const SubItemCells &other) const
    {
        return sharesCellsWith(other) || values() == other.values();
    }

private:
    QSharedDataPointer<SubItemCellBlock> m_block;
};

// Gives many lines the same change of their cells without splitting what they share: a line that
// holds the block the line before held takes that line's changed cells. `change(SubItemCells &)`
// may depend only on the cells it is given.
class SharedCellsChange
{
public:
    template <class Change> void apply(SubItemCells &cells, Change change)
    {
        if (m_started && cells.sharesCellsWith(m_before)) {
            cells = m_after;
            return;
        }
        m_before = cells;
        change(cells);
        m_after = cells;
        m_started = true;
    }

private:
    SubItemCells m_before;
    SubItemCells m_after;
    bool m_started = false;
};

// One task bar.
class TChart
{
public:
    TChart() = default;
    explicit TChart(const Settings &settings);

    // Largest alignment first, so that a chart carries no padding: a large schedule holds millions.
    QString text;
    SharedText group;
    FontSpec font;
    RareValue<QString> bikou;
    RareValue<QString> keyCode;
    RareValue<QStringList> filename;
    RareValue<QList<int32_t>> linkidno;
    double startdate = 0;
    double enddate = 0;
    double chakushubi = 0;
    double jissekibi = 0;
    double fukasuu = 1.0;
    PixelRect rect; // cache
    int32_t color = 0;
    int32_t itemIndex = 0;
    int32_t line = 0;
    int32_t yotei = 0;
    int32_t jisseki = 0;
    int32_t readtimehour = 0;
    int32_t readtimemin = 0;
    int32_t height = 0;
    int32_t idno = 0;
    // The flags share a byte: the chart stays at 216 bytes, a block of 224 with the allocator's
    // header, where the next size up is a block of 240.
    bool jissekiend : 1 = false;
    bool visible : 1 = true;
    bool endflg : 1 = false;
    bool henkouFukaFlg : 1 = false;
    uint8_t position = PositionMiddle;
    uint8_t alignment = AlignCenter;
    PackedPosition startposition;
    PackedPosition nissuu;
    PackedPosition endposition;
    PackedPosition ritsu;

    bool operator==(const TChart &) const = default;
};

// One dated marker.
class TEvent
{
public:
    TEvent() = default;
    explicit TEvent(const Settings &settings);

    TItem *item = nullptr; // back reference, not owned
    double eventdate = 0;
    QString marker;
    QString eventname;
    FontSpec font;
    bool strikeout = false;
    int32_t line = 0;
    uint8_t position = PositionMiddle;
    bool endflg = false;

    // Compares the values, not the back reference.
    bool sameValues(const TEvent &other) const;
};

// The highest paper code a schedule file keeps; a larger one reads as A4 (9).
constexpr int kLastStoredPaperCode = 26;

class Schedule;

// One line of an item.
class TSubItem
{
public:
    TSubItem() = default;
    // Cells take the default item colour and font, and their left edges and widths from the
    // schedule's column widths.
    TSubItem(const Settings &settings, const Schedule &schedule);

    int32_t top = 0;    // cache
    int32_t height = 0; // cache
    int32_t itemIndex = 0;
    bool inazumaLineFlg = true;
    SubItemCells cells;

    // Cell `k` for reading: never gives the line a block of its own, even on a non-const line.
    const SubItemCell &cell(size_t k) const { return cells[k]; }

    bool sameValues(const TSubItem &other) const;
};

// The values of an item that a snapshot of it keeps beside its copied lines, charts and events:
// an item and its copy share them, so taking and restoring a copy is one assignment each.
struct ItemFields
{
    QString text;
    FontSpec font;
    RareValue<QStringList> filename;
    int32_t index = 0;
    int32_t color = 0;
    int32_t top = 0;
    int32_t left = 0;
    int32_t height = 0;
    int32_t textWidth = 0;
    uint8_t alignment = AlignLeft;
    bool subitemvisible = false;
    bool printflg = true;
    bool inazumaLineFlg = true;

    bool operator==(const ItemFields &) const = default;
};

// One row of the schedule.
class TItem : public ItemFields
{
public:
    TItem() = default;
    // `index` and `top` follow the schedule's current item list; no lines yet (the creator sets
    // the line count at once).
    TItem(const Settings &settings, const Schedule &schedule);

    // First, so that it takes a byte the item's values leave free at their end.
    bool visible = true;
    OwnedList<TChart> chartlist;
    OwnedList<TEvent> eventlist;
    OwnedList<TSubItem> lines;

    int lineCount() const { return int(lines.size()); }
    TChart *addChart(std::unique_ptr<TChart> chart);
    TEvent *addEvent(std::unique_ptr<TEvent> event);

    // Deletes line `lineIndex` with what lies on it: its charts are unlinked from every other
    // chart of `schedule` and destroyed, its events destroyed; charts and events on later lines
    // move up one line. `currentLineHeight` (> 0 when the panel has a current line) is taken off
    // the item's height.
    void deleteLine(Schedule &schedule, int lineIndex, int currentLineHeight = 0);
};

// One memo box.
class TMemoBox
{
public:
    TMemoBox() = default;
    TMemoBox(const Settings &settings, int memoIndex);

    int32_t memoIndex = 0;
    QString text;
    int32_t color = 0;
    FontSpec font;
    long double position = 0;
    int32_t top = 0;
    int32_t left = 0;
    int32_t height = 0;
    int32_t width = 0;
    uint8_t alignment = AlignLeft;
    int32_t itemIndex = 0;
    bool reindexed = false;        // scratch mark of ReindexItems
    int32_t printContinuePage = 0; // set by the chart print only

    bool operator==(const TMemoBox &) const = default;
};

// A detached snapshot of an item with its lines, charts and events (clipboard, edit history).
class TCopyItem : public ItemFields
{
public:
    TCopyItem() = default;
    explicit TCopyItem(const Settings &settings);

    uint8_t kind = 0; // 0 = nothing held
    OwnedList<TSubItem> lines;
    OwnedList<TChart> chartlist;
    OwnedList<TEvent> eventlist;

    // Back to kind 0: frees the copies and empties `filename`.
    void clear();
};

// The values of the document besides its items and memos that an edit may change and a step of
// the edit history keeps whole: title, project information, columns, page and print settings,
// groups and the load condition.
struct ScheduleHeader
{
    QString title;
    double projectStDate = 0;
    double projectEdDate = 0;
    QString projectTantousha;
    QString projectNaiyou;
    QString projectBikou;
    int32_t itemwidth = 100;
    int32_t subItemColCount = 1;
    std::array<int32_t, kSubItemColumns> subItemWidth{};
    std::array<int32_t, kSubItemColumns> subItemRight{};
    QStringList itemColText;
    int32_t papersize = 9; // a driver paper code, 0 to kLastStoredPaperCode
    int32_t orientation = 1;
    long double topmargin = 10;
    long double bottommargin = 10;
    long double leftmargin = 10;
    long double rightmargin = 10;
    int32_t daylinecolor = ColorValue::kWindowText;
    int32_t daylinewidth = 1;
    QString printmidashi;
    int32_t printtitle = 1;
    int32_t printdate = 1;
    std::array<int32_t, 4> printhanko{1, 1, 1, 1}; // printhanko1..printhanko4
    QString printkaishamei;
    QString printcomment;
    std::array<GroupSlot, kGroupSlots> groups;
    int64_t fukamax = 50000; // value x 10000
    QString fukagroupname;

    bool operator==(const ScheduleHeader &) const = default;
};

// The open document.
class Schedule : public ScheduleHeader
{
public:
    Schedule();
    ~Schedule();
    Schedule(const Schedule &) = delete;
    Schedule &operator=(const Schedule &) = delete;
    // A schedule read beside the open one takes its place whole (std::swap).
    Schedule(Schedule &&) noexcept;
    Schedule &operator=(Schedule &&) noexcept;

    int32_t fileVersion = 0;
    double startdate = 0;
    int32_t customTimeScale = 7; // not reset by InitNewSchedule
    int32_t calendarindex = 1;
    int32_t itempanel = 180;
    // The working hours `starthour` and `endhour` live in the WorkingCalendar, which holds the one
    // pair the program uses; the file reader and writer go through it.
    OwnedList<TItem> itemlist;
    OwnedList<TItem> hiddenItems;
    OwnedList<TMemoBox> memolist;
    int32_t nextChartId = 1;
    // The dates of the charts as agreed, when a baseline was taken.
    ScheduleBaseline baseline;

    // Frees every item and memo.
    void DisposeSchedule();
    // Frees everything and sets every header value, list and counter to its new-schedule value;
    // `customTimeScale` keeps its value. `today` is a day number.
    void InitNewSchedule(double today);

    // Creates an item with the new-item defaults and one line, and appends it to `itemlist`.
    TItem *AddItem(const Settings &settings);
    // Changes the number of lines of `item` (1..20); removed lines go from the last one down, each
    // through TItem::deleteLine.
    void SetLineCount(TItem &item, int count, const Settings &settings);
    // Renumbers chart ids when `nextChartId` is out of range after a load.
    void CheckChartIds();
    // Renumbers `index`, `itemIndex` and memo anchors after items moved.
    void ReindexItems();

    // Hands out the next chart id.
    int32_t takeChartId() { return nextChartId++; }
    // Removes `idno` from every chart's link list.
    void unlinkChart(int32_t idno);
    // Calls `visit(TChart &)` for every chart of the visible and the hidden items.
    template <class Visit>
    void forEachChart(Visit visit) const;
    // Days shown by the current time-scale preset.
    int timeScaleDays() const;
    // Number of used group slots (they fill the table from slot 0).
    int usedGroupCount() const;

    // The cells of a new line: the last ones handed out while they are still the ones built now,
    // so that default lines share one block.
    SubItemCells defaultLineCells(const Settings &settings) const;

private:
    mutable SubItemCells m_defaultLineCells;
};

template <class Visit>
void Schedule::forEachChart(Visit visit) const
{
    for (const auto *list : {&itemlist, &hiddenItems})
        for (const auto &item : *list)
            for (const auto &chart : item->chartlist)
                visit(*chart);
}

// Recomputes `fukasuu`: the standard work time spread over the chart's working time.
void ComputeLoadRatio(TChart &chart, const WorkingCalendar &calendar);

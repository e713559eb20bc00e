#include "file/schedulereader.h"

#include "file/readerrepair.h"
#include "file/readerstream.h"
#include "file/readertext.h"
#include "file/readervalues.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "model/textpool.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <climits>
#include <functional>
#include <cmath>
#include <span>
#include <vector>

// The schedule file is read the way its writer lays it out, not as general XML: every tag is put
// on a line of its own, blank lines are dropped, and the remaining lines are walked with one index.
// An element is recognised when a line holds "<" + its name + " ", and its value is every line up
// to the line holding "</" + its name + " ". Inside each container only that container's elements
// and its own closing tag are recognised.
//
// The walk looks at each line once: it finds the names that follow the "<" characters of the line
// and looks them up in the table of the container being read, so the cost follows the size of the
// file and not the number of element names.

namespace {

using namespace ScheduleReading;

namespace {

// Values the file holds as a date alone are days: a time a file gives them is not kept, as a save
// would not write it.
double wholeDay(double value)
{
    return DateTime::fromDate(DateTime::toDate(value));
}

} // namespace
using Status = ScheduleReadResult::Status;
using Damage = ScheduleReadResult::Damage;

// ---------------------------------------------------------------------------------------------
// Element tables

enum class El : uint8_t {
    None,
    // top level
    Version, Title, ProjectStDate, ProjectEdDate, ProjectTantousha, ProjectNaiyou, ProjectBikou,
    StartDate, CustomTimeScale, TimeScale, CalendarIndex, ItemPanel, ItemWidth, SubItemColCount,
    SubItemWidth, ItemColText, PaperSize, Orientation, TopMargin, BottomMargin, LeftMargin,
    RightMargin, DayLineColor, DayLineWidth, PrintMidashi, PrintTitle, PrintDate, PrintHanko1,
    PrintHanko2, PrintHanko3, PrintHanko4, PrintKaishamei, PrintComment, GroupName, GroupColor,
    GroupVisible, FukaMax2, FukaMax, FukaGroupName, StartHour, EndHour, BaselineTaken, ItemList, MemoList,
    // containers
    Item, SubItemList, SubItem, ChartList, Chart, EventList, Event, Memo, Font,
    // fields
    Height, Text, Color, Alignment, FileName, SubItemVisible, ChartCnt, PrintFlg, Visible,
    InazumaLineFlg, Name, Size, Strikeout, EndDate, Line, Yotei, Jisseki, JissekiEnd, Chakushubi,
    Jissekibi, Ritsu, Bikou, Group, ReadTimeHour, ReadTimeMin, FukaSuu, EndFlg, Position, IdNo,
    LinkIdNo, LinkIdNo1, LinkIdNo2, KeyCode, HenkouFukaFlg, EventDate, Marker, EventName, Top,
    Left, Width, ItemIndex, BaselineStart, BaselineEnd,
};

enum class Form : uint8_t {
    Exact,    // the name alone
    Numbered, // the name and a column number without leading zeros (subItemWidth3)
    Family,   // the name and any digits (groupname12)
    Cell,     // the name alone for cell 1, the name and one digit 2..9 for cells 2..9
};

struct ElementName
{
    QStringView name;
    El id;
    Form form = Form::Exact;
};

// Each table lists a container's elements in the writer's order, which is the order in which a
// line holding several tag names is tested.
const ElementName kTopNames[] = {
    {u"version", El::Version},
    {u"title", El::Title},
    {u"projectStDate", El::ProjectStDate},
    {u"projectEdDate", El::ProjectEdDate},
    {u"projectTantousha", El::ProjectTantousha},
    {u"projectNaiyou", El::ProjectNaiyou},
    {u"projectBikou", El::ProjectBikou},
    {u"startdate", El::StartDate},
    {u"customTimeScale", El::CustomTimeScale},
    {u"timescale", El::TimeScale},
    {u"calendarindex", El::CalendarIndex},
    {u"itempanel", El::ItemPanel},
    {u"itemwidth", El::ItemWidth},
    {u"subItemColCount", El::SubItemColCount},
    {u"subItemWidth", El::SubItemWidth, Form::Numbered},
    {u"itemColText", El::ItemColText, Form::Numbered},
    {u"papersize", El::PaperSize},
    {u"orientation", El::Orientation},
    {u"topmargin", El::TopMargin},
    {u"bottommargin", El::BottomMargin},
    {u"leftmargin", El::LeftMargin},
    {u"rightmargin", El::RightMargin},
    {u"daylinecolor", El::DayLineColor},
    {u"daylinewidth", El::DayLineWidth},
    {u"printmidashi", El::PrintMidashi},
    {u"printtitle", El::PrintTitle},
    {u"printdate", El::PrintDate},
    {u"printhanko1", El::PrintHanko1},
    {u"printhanko2", El::PrintHanko2},
    {u"printhanko3", El::PrintHanko3},
    {u"printhanko4", El::PrintHanko4},
    {u"printkaishamei", El::PrintKaishamei},
    {u"printcomment", El::PrintComment},
    {u"groupname", El::GroupName, Form::Family},
    {u"groupcolor", El::GroupColor, Form::Family},
    {u"groupvisible", El::GroupVisible, Form::Family},
    {u"fukamax2", El::FukaMax2},
    {u"fukamax", El::FukaMax},
    {u"fukagroupname", El::FukaGroupName},
    {u"starthour", El::StartHour},
    {u"endhour", El::EndHour},
    {u"kijunSakuseibi", El::BaselineTaken},
    {u"itemlist", El::ItemList},
    {u"memolist", El::MemoList},
};

const ElementName kItemListNames[] = {{u"item", El::Item}};

const ElementName kItemNames[] = {
    {u"height", El::Height},
    {u"text", El::Text},
    {u"color", El::Color},
    {u"alignment", El::Alignment},
    {u"filename", El::FileName},
    {u"subitemvisible", El::SubItemVisible},
    {u"chartcnt", El::ChartCnt},
    {u"printflg", El::PrintFlg},
    {u"visible", El::Visible},
    {u"inazumaLineFlg", El::InazumaLineFlg},
    {u"font", El::Font},
    {u"subitemlist", El::SubItemList},
    {u"chartlist", El::ChartList},
    {u"eventlist", El::EventList},
};

const ElementName kFontNames[] = {
    {u"name", El::Name},
    {u"size", El::Size},
    {u"color", El::Color},
};

const ElementName kEventFontNames[] = {
    {u"name", El::Name},
    {u"size", El::Size},
    {u"color", El::Color},
    {u"strikeout", El::Strikeout},
};

const ElementName kCellFontNames[] = {
    {u"name", El::Name, Form::Cell},
    {u"size", El::Size, Form::Cell},
    {u"color", El::Color, Form::Cell},
};

const ElementName kSubItemListNames[] = {{u"subitem", El::SubItem}};

const ElementName kSubItemNames[] = {
    {u"inazumaLineFlg", El::InazumaLineFlg},
    {u"text", El::Text, Form::Cell},
    {u"color", El::Color, Form::Cell},
    {u"alignment", El::Alignment, Form::Cell},
    {u"font", El::Font, Form::Cell},
};

const ElementName kChartListNames[] = {{u"chart", El::Chart}};

const ElementName kChartNames[] = {
    {u"text", El::Text},
    {u"color", El::Color},
    {u"font", El::Font},
    {u"startdate", El::StartDate},
    {u"enddate", El::EndDate},
    {u"line", El::Line},
    {u"yotei", El::Yotei},
    {u"jisseki", El::Jisseki},
    {u"jissekiend", El::JissekiEnd},
    {u"chakushubi", El::Chakushubi},
    {u"jissekibi", El::Jissekibi},
    {u"ritsu", El::Ritsu},
    {u"bikou", El::Bikou},
    {u"group", El::Group},
    {u"visible", El::Visible},
    {u"readtimehour", El::ReadTimeHour},
    {u"readtimemin", El::ReadTimeMin},
    {u"fukasuu", El::FukaSuu},
    {u"endflg", El::EndFlg},
    {u"height", El::Height},
    {u"position", El::Position},
    {u"alignment", El::Alignment},
    {u"filename", El::FileName},
    {u"idno", El::IdNo},
    {u"linkidno", El::LinkIdNo},
    {u"linkidno1", El::LinkIdNo1},
    {u"linkidno2", El::LinkIdNo2},
    {u"keyCode", El::KeyCode},
    {u"henkouFukaFlg", El::HenkouFukaFlg},
    {u"kijunStartdate", El::BaselineStart},
    {u"kijunEnddate", El::BaselineEnd},
};

const ElementName kEventListNames[] = {{u"event", El::Event}};

const ElementName kEventNames[] = {
    {u"eventdate", El::EventDate},
    {u"marker", El::Marker},
    {u"eventname", El::EventName},
    {u"font", El::Font},
    {u"line", El::Line},
    {u"position", El::Position},
    {u"endflg", El::EndFlg},
};

const ElementName kMemoListNames[] = {{u"memo", El::Memo}};

const ElementName kMemoNames[] = {
    {u"text", El::Text},
    {u"color", El::Color},
    {u"font", El::Font},
    {u"alignment", El::Alignment},
    {u"position", El::Position},
    {u"top", El::Top},
    {u"left", El::Left},
    {u"height", El::Height},
    {u"width", El::Width},
    {u"itemIndex", El::ItemIndex},
};

// A standard work time beyond a million hours is no working time at all; keeping the values below
// it keeps the load-ratio arithmetic (minutes in 32 bits) within range.
constexpr int32_t kMaxReadTimeHours = 1000000;

bool isDigits(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct Found
{
    El id = El::None;
    int rank = INT_MAX;
    int number = 0;             // column or cell number (1 for a plain cell name)
    bool firstOfFamily = false; // a group element numbered exactly 1

    // The name as it stands on the line (for the closing tag). It is copied: the line's text is
    // released while the element is still being read.
    QStringView tag() const { return QStringView(m_tag.data(), m_tagLength); }
    void setTag(QStringView name)
    {
        m_tagLength = std::min(name.size(), qsizetype(m_tag.size()));
        std::copy_n(name.utf16(), m_tagLength, m_tag.data());
    }

private:
    std::array<char16_t, kMaxTagName> m_tag{};
    qsizetype m_tagLength = 0;
};

// ---------------------------------------------------------------------------------------------
// The walk

class ScheduleWalker
{
public:
    // `expectedItems`: about how many items the file holds.
    ScheduleWalker(LineStream &lines, int expectedItems, Schedule &schedule, WorkingCalendar &calendar,
                   const Settings &settings, ScheduleReadObserver &observer)
        : m_lines(lines)
        , m_expectedItems(expectedItems)
        , m_schedule(schedule)
        , m_calendar(calendar)
        , m_settings(settings)
        , m_observer(observer)
        , m_hoursBefore{calendar.startHour(), calendar.endHour()}
        , m_initialViewDate(schedule.startdate)
    {
    }

    // Throws ConversionFailure; the record being read at that moment is then taken out again by
    // dropUnfinished().
    void walk();
    void dropUnfinished();
    // A file may lower its column count after lines were read with a higher one: those lines'
    // cells past the final count take the defaults, since a save writes none of them.
    void forgetCellsPastColumns();
    // A group slot is used by its colour alone: a name or visibility read for a slot left
    // without one is no group, and a save writes none of it, so the slot takes the defaults.
    void forgetUnusedGroupSlots();
    // True when the walk ended at the closing root, not at the end of the text.
    bool reachedClosingRoot() const { return m_reachedClosingRoot; }
    // After the records are finished (ids given and repaired): the baseline dates read go to the
    // charts' ids; a file without the baseline's date keeps none.
    void settleBaseline();

    double initialViewDate() const { return m_initialViewDate; }
    // The last value line taken (the line a conversion error stopped on).
    qsizetype lastValueLine() const { return m_lastValueLine; }

private:
    void keepUsableHours()
    {
        if (m_calendar.startHour() > m_calendar.endHour())
            m_calendar.setWorkingHours(m_hoursBefore.first, m_hoursBefore.second);
    }

    struct Range
    {
        qsizetype first = 0;
        qsizetype last = 0; // one past the last value line
        bool isEmpty() const { return first >= last; }
    };

    Found recognise(QStringView line, std::span<const ElementName> names) const;
    bool accepts(El id, Form form, int number) const;

    // The value lines of the element opened on the current line; the index moves to its closing
    // line (or past the end when there is none).
    Range takeValue(QStringView tag);
    Range takeValueUntilPrefix(std::initializer_list<QStringView> closings);
    void skipElement(QStringView tag) { takeValue(tag); }
    bool closes(QStringView tag) const { return hasTag(m_lines[m_i], tag, true); }

    QString lastLine(Range range) const;
    // The last line as a text that records holding the same value share: font and group names
    // repeat over thousands of records.
    SharedText sharedLastLine(Range range);
    // The value as one text, its lines joined by CR LF; a text of one line is made in the pool.
    QString joinedLines(Range range);
    QStringList eachLine(Range range) const;
    bool integer(Range range, int32_t *value) const;
    bool floating(Range range, double *value) const;
    bool date(Range range, double *value) const;

    void readTopElement(const Found &found);
    void readFont(QStringView tag, FontSpec &font, bool *strikeout, int cell);
    void readItemList(QStringView tag);
    void readItem(QStringView tag);
    void readSubItemList(QStringView tag, TItem &item);
    void readSubItem(QStringView tag, TSubItem &line);
    void readChartList(QStringView tag, TItem &item);
    void readChart(QStringView tag, TItem &item);
    void readEventList(QStringView tag, TItem &item);
    void readEvent(QStringView tag, TItem &item);
    void readMemoList(QStringView tag);
    void readMemo(QStringView tag);

    LineStream &m_lines;
    const int m_expectedItems;
    qsizetype m_i = 0;
    qsizetype m_lastValueLine = 0;

    Schedule &m_schedule;
    WorkingCalendar &m_calendar;
    const Settings &m_settings;
    ScheduleReadObserver &m_observer;
    // The working hours the program had before this file; they stay when the file's pair is
    // unusable (a start after the end would turn every position around).
    std::pair<int, int> m_hoursBefore;

    double m_initialViewDate;
    bool m_reachedClosingRoot = false;
    int m_oldTimeScale = 0;
    int m_groupSlot = 0;
    int m_cellFilter = 0; // the cell whose font is being read, 0 outside a cell font
    std::vector<SharedText> m_sharedTexts; // the values sharedLastLine() hands out, a few at most
    TextPool m_texts;                      // the texts of one-line values (item, chart, cell, memo)
    SubItemCells m_lastReadCells;        // the cells of the last line that differed from its defaults

    // The record being read, taken out again when the reading stops inside it.
    TItem *m_chartOwner = nullptr;
    TChart *m_openChart = nullptr;
    TItem *m_eventOwner = nullptr;
    TEvent *m_openEvent = nullptr;
    TMemoBox *m_openMemo = nullptr;
    // The highest column count any line was read with.
    size_t m_widestColumnsRead = 0;
    // Baseline dates by chart until the ids are final.
    QHash<const TChart *, ChartBaseline> m_baselineRead;
};

void ScheduleWalker::settleBaseline()
{
    ScheduleBaseline &baseline = m_schedule.baseline;
    if (baseline.exists()) {
        m_schedule.forEachChart([&](const TChart &chart) {
            const auto found = m_baselineRead.constFind(&chart);
            if (found != m_baselineRead.cend() && found->startdate != 0 && found->enddate != 0)
                baseline.set(chart.idno, *found);
        });
    }
    m_baselineRead.clear();
}

bool ScheduleWalker::accepts(El id, Form form, int number) const
{
    switch (id) {
    case El::SubItemWidth:
        return number >= 1 && number <= m_schedule.subItemColCount;
    case El::ItemColText:
        return number >= 1 && number <= m_schedule.itemColText.size();
    case El::FukaMax:
        return m_schedule.fileVersion < 250;
    case El::LinkIdNo1:
    case El::LinkIdNo2:
        return m_schedule.fileVersion <= 243;
    default:
        break;
    }
    // Inside the font of cell k only the names of cell k count.
    if (form == Form::Cell && m_cellFilter > 0)
        return number == m_cellFilter;
    return true;
}

Found ScheduleWalker::recognise(QStringView line, std::span<const ElementName> names) const
{
    Found best;
    for (qsizetype p = nextOpen(line, 0); p >= 0; p = nextOpen(line, p + 1)) {
        const QStringView tag = tagNameAt(line, p + 1);
        if (tag.isEmpty())
            continue;
        for (size_t r = 0; r < names.size(); ++r) {
            const ElementName &entry = names[r];
            int rank = int(r) * 16;
            if (rank >= best.rank)
                break;
            // Every form begins with the entry's name: most entries fail on the first letter.
            if (tag[0] != entry.name[0])
                continue;
            int number = 0;
            bool firstOfFamily = false;
            switch (entry.form) {
            case Form::Exact:
                if (tag.size() != entry.name.size() || tag != entry.name)
                    continue;
                break;
            case Form::Numbered: {
                if (!tag.startsWith(entry.name))
                    continue;
                const QStringView digits = tag.sliced(entry.name.size());
                if (!isDigits(digits) || digits[0] == u'0' || digits.size() > 2)
                    continue;
                number = digits.toInt();
                rank += std::min(number, 15);
                break;
            }
            case Form::Family: {
                if (!tag.startsWith(entry.name))
                    continue;
                const QStringView digits = tag.sliced(entry.name.size());
                if (!isDigits(digits))
                    continue;
                firstOfFamily = digits == u"1";
                break;
            }
            case Form::Cell:
                if (tag == entry.name) {
                    number = 1;
                } else if (tag.size() == entry.name.size() + 1 && tag.startsWith(entry.name)
                           && tag.back() >= u'2' && tag.back() <= u'9') {
                    number = tag.back().unicode() - u'0';
                    rank += number;
                } else {
                    continue;
                }
                break;
            }
            if (!accepts(entry.id, entry.form, number) || rank >= best.rank)
                continue;
            best.id = entry.id;
            best.rank = rank;
            best.number = number;
            best.firstOfFamily = firstOfFamily;
            best.setTag(tag);
            break;
        }
    }
    return best;
}

ScheduleWalker::Range ScheduleWalker::takeValue(QStringView tag)
{
    // Nothing before the opening line is looked at again.
    m_lines.releaseBefore(m_i);
    const qsizetype first = m_i + 1;
    qsizetype j = first;
    while (m_lines.has(j) && !hasTag(m_lines[j], tag, true))
        ++j;
    m_i = j;
    m_lastValueLine = j > first ? j - 1 : j;
    return {first, j};
}

ScheduleWalker::Range ScheduleWalker::takeValueUntilPrefix(std::initializer_list<QStringView> closings)
{
    m_lines.releaseBefore(m_i);
    const qsizetype first = m_i + 1;
    qsizetype j = first;
    while (m_lines.has(j)
           && std::none_of(closings.begin(), closings.end(),
                           [&](QStringView name) { return hasClosingPrefix(m_lines[j], name); }))
        ++j;
    m_i = j;
    m_lastValueLine = j > first ? j - 1 : j;
    return {first, j};
}

QString ScheduleWalker::lastLine(Range range) const
{
    return range.isEmpty() ? QString() : m_lines[range.last - 1].toString();
}

SharedText ScheduleWalker::sharedLastLine(Range range)
{
    if (range.isEmpty())
        return SharedText();
    const QStringView line = m_lines[range.last - 1];
    for (const SharedText &known : m_sharedTexts) {
        if (known.text() == line)
            return known;
    }
    // Names beyond the first few are not kept: a file of many distinct names only pays the search.
    constexpr size_t kKept = 32;
    SharedText text(line.toString());
    if (m_sharedTexts.size() < kKept)
        m_sharedTexts.push_back(text);
    return text;
}

QString ScheduleWalker::joinedLines(Range range)
{
    if (range.last - range.first == 1) {
        if (QString whole = m_lines.wholeLine(range.first); !whole.isNull())
            return whole;
        return m_texts.make(m_lines[range.first]);
    }
    QString text;
    for (qsizetype j = range.first; j < range.last; ++j) {
        if (j > range.first)
            text += QStringLiteral("\r\n");
        text += m_lines[j];
    }
    return text;
}

QStringList ScheduleWalker::eachLine(Range range) const
{
    QStringList entries;
    for (qsizetype j = range.first; j < range.last; ++j)
        entries.append(m_lines[j].toString());
    return entries;
}

// Every line is converted in turn and the last conversion wins; a value without lines leaves the
// field as it was (false).
bool ScheduleWalker::integer(Range range, int32_t *value) const
{
    for (qsizetype j = range.first; j < range.last; ++j) {
        if (!parseInteger(m_lines[j], value))
            failInteger(m_lines[j]);
    }
    return !range.isEmpty();
}

bool ScheduleWalker::floating(Range range, double *value) const
{
    for (qsizetype j = range.first; j < range.last; ++j) {
        if (!parseFloat(m_lines[j], value))
            failFloat(m_lines[j]);
    }
    return !range.isEmpty();
}

bool ScheduleWalker::date(Range range, double *value) const
{
    for (qsizetype j = range.first; j < range.last; ++j) {
        if (!DateTime::parse(m_lines[j], value))
            failDate(m_lines[j]);
    }
    return !range.isEmpty();
}

void ScheduleWalker::walk()
{
    // However the walk ends (the closing root, the end of the file, a value that does not
    // convert), a reversed pair left by the file gives way to the program's hours.
    const auto hoursChecked = qScopeGuard([this] { keepUsableHours(); });
    for (m_i = 0; m_lines.has(m_i); ++m_i) {
        const QStringView line = m_lines[m_i];
        if (line.contains(u"/ >"))
            continue; // an empty element written as a self-closing tag
        if (hasTag(line, u"schedule", true)) {
            m_reachedClosingRoot = true;
            break;
        }
        const Found found = recognise(line, kTopNames);
        if (found.id != El::None)
            readTopElement(found);
    }
}

void ScheduleWalker::readTopElement(const Found &found)
{
    Schedule &s = m_schedule;
    const int version = s.fileVersion;
    int32_t n = 0;
    double f = 0;

    switch (found.id) {
    case El::Version:
        if (floating(takeValue(found.tag()), &f))
            s.fileVersion = roundedToInt(f * 100);
        break;
    case El::Title:
        s.title = lastLine(takeValue(found.tag()));
        break;
    case El::ProjectStDate:
    case El::ProjectEdDate: {
        double &field = found.id == El::ProjectStDate ? s.projectStDate : s.projectEdDate;
        const Range range = takeValue(found.tag());
        if (field != 0 && date(range, &f))
            field = wholeDay(f);
        break;
    }
    case El::ProjectTantousha:
        s.projectTantousha = lastLine(takeValue(found.tag()));
        break;
    case El::ProjectNaiyou:
        s.projectNaiyou = joinedLines(takeValue(found.tag()));
        break;
    case El::ProjectBikou:
        s.projectBikou = joinedLines(takeValue(found.tag()));
        break;
    case El::StartDate: {
        const Range range = takeValue(found.tag());
        if (!m_settings.todayStart && date(range, &f)) {
            s.startdate = wholeDay(f);
            m_initialViewDate = s.startdate;
        }
        break;
    }
    case El::CustomTimeScale:
        if (integer(takeValue(found.tag()), &n))
            s.customTimeScale = (n <= 1 || n > 9999) ? 7 : n;
        break;
    case El::TimeScale:
        if (integer(takeValue(found.tag()), &n))
            m_oldTimeScale = n;
        break;
    case El::CalendarIndex:
        if (integer(takeValue(found.tag()), &n)) {
            if (version > 82 && version < 200) {
                static constexpr int kOldPresets[3][4] = {{1, 2, 3, 4}, {4, 5, 6, 7}, {7, 8, 9, -1}};
                if (m_oldTimeScale >= 0 && m_oldTimeScale <= 2 && n >= 0 && n <= 3
                    && kOldPresets[m_oldTimeScale][n] >= 0)
                    n = kOldPresets[m_oldTimeScale][n];
            }
            // Eleven presets: anything outside them selects the first.
            s.calendarindex = (n < 0 || n >= kTimeScalePresets) ? 0 : n;
        }
        break;
    case El::ItemPanel:
        if (integer(takeValue(found.tag()), &n)) {
            s.itempanel = (version < 200 && n < 180) ? 180 : n;
            // The item column's width as the file would give it again: one that the panel does
            // not hold is the panel less 30, whichever of the two the file gives first (or alone).
            if (s.itemwidth >= s.itempanel)
                s.itemwidth = saturated(int64_t(s.itempanel) - 30);
        }
        break;
    case El::ItemWidth:
        if (integer(takeValue(found.tag()), &n)) {
            s.itemwidth = n >= s.itempanel ? saturated(int64_t(s.itempanel) - 30) : n;
            if (version <= 269) {
                // No sub-item columns yet: one column takes the rest of the panel.
                s.subItemColCount = 1;
                s.subItemWidth[0] = saturated(int64_t(s.itempanel) - s.itemwidth);
                s.subItemRight[0] = s.itempanel;
            }
        }
        break;
    case El::SubItemColCount:
        if (integer(takeValue(found.tag()), &n)) {
            s.subItemColCount = std::clamp(n, 1, kSubItemColumns);
            s.itemColText.resize(s.subItemColCount + 1);
        }
        break;
    case El::SubItemWidth:
        if (integer(takeValue(found.tag()), &n)) {
            const int k = found.number - 1;
            s.subItemWidth[k] = n;
            const int32_t left = k == 0 ? s.itemwidth : s.subItemRight[k - 1];
            s.subItemRight[k] = saturated(int64_t(left) + n);
        }
        break;
    case El::ItemColText:
        // Titles are written trimmed.
        s.itemColText[found.number - 1] = lastLine(takeValue(found.tag())).trimmed();
        break;
    case El::PaperSize:
        if (integer(takeValue(found.tag()), &n))
            s.papersize = (n < 0 || n > kLastStoredPaperCode) ? 9 : n;
        break;
    case El::Orientation:
        integer(takeValue(found.tag()), &s.orientation);
        break;
    case El::TopMargin:
    case El::BottomMargin:
    case El::LeftMargin:
    case El::RightMargin:
        if (floating(takeValue(found.tag()), &f)) {
            long double &margin = found.id == El::TopMargin      ? s.topmargin
                                  : found.id == El::BottomMargin ? s.bottommargin
                                  : found.id == El::LeftMargin   ? s.leftmargin
                                                                 : s.rightmargin;
            margin = f;
        }
        break;
    case El::DayLineColor:
        integer(takeValue(found.tag()), &s.daylinecolor);
        break;
    case El::DayLineWidth:
        integer(takeValue(found.tag()), &s.daylinewidth);
        break;
    case El::PrintMidashi:
        s.printmidashi = lastLine(takeValue(found.tag()));
        break;
    case El::PrintTitle:
        integer(takeValue(found.tag()), &s.printtitle);
        break;
    case El::PrintDate:
        integer(takeValue(found.tag()), &s.printdate);
        break;
    case El::PrintHanko1:
    case El::PrintHanko2:
    case El::PrintHanko3:
    case El::PrintHanko4:
        integer(takeValue(found.tag()), &s.printhanko[int(found.id) - int(El::PrintHanko1)]);
        break;
    case El::PrintKaishamei:
        s.printkaishamei = joinedLines(takeValue(found.tag()));
        break;
    case El::PrintComment:
        s.printcomment = joinedLines(takeValue(found.tag()));
        break;
    case El::GroupName:
    case El::GroupColor:
    case El::GroupVisible: {
        // One running slot for the three families: "…1" starts again at slot 0, every other
        // number takes the next slot. Slots past the table are read and dropped.
        m_groupSlot = found.firstOfFamily ? 0 : std::min(m_groupSlot + 1, kGroupSlots);
        const Range range = takeValue(found.tag());
        GroupSlot scratch;
        GroupSlot &slot = m_groupSlot < kGroupSlots ? s.groups[m_groupSlot] : scratch;
        if (found.id == El::GroupName)
            slot.groupname = lastLine(range);
        else if (found.id == El::GroupColor)
            integer(range, &slot.groupcolor);
        else if (integer(range, &n))
            slot.groupvisible = n != 0;
        break;
    }
    case El::FukaMax2:
        if (floating(takeValue(found.tag()), &f))
            s.fukamax = roundedToInt64(f * 10000);
        break;
    case El::FukaMax:
        if (integer(takeValue(found.tag()), &n))
            s.fukamax = int64_t(n) * 10000;
        break;
    case El::FukaGroupName:
        s.fukagroupname = lastLine(takeValue(found.tag()));
        break;
    case El::StartHour:
        if (integer(takeValue(found.tag()), &n))
            m_calendar.setWorkingHours(n, m_calendar.endHour());
        break;
    case El::EndHour:
        if (integer(takeValue(found.tag()), &n))
            m_calendar.setWorkingHours(m_calendar.startHour(), n);
        break;
    case El::BaselineTaken:
        date(takeValue(found.tag()), &s.baseline.takenOn);
        break;
    case El::ItemList:
        // The charts' positions are computed from the hours as they are read.
        keepUsableHours();
        readItemList(found.tag());
        break;
    case El::MemoList:
        readMemoList(found.tag());
        break;
    default:
        break;
    }
}

void ScheduleWalker::readFont(QStringView tag, FontSpec &font, bool *strikeout, int cell)
{
    const std::span<const ElementName> names = cell > 0 ? std::span<const ElementName>(kCellFontNames)
                                               : strikeout ? std::span<const ElementName>(kEventFontNames)
                                                           : std::span<const ElementName>(kFontNames);
    m_cellFilter = cell;
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            break;
        const Found found = recognise(m_lines[m_i], names);
        int32_t n = 0;
        switch (found.id) {
        case El::Name:
            font.name = sharedLastLine(takeValue(found.tag()));
            break;
        case El::Size:
            integer(takeValue(found.tag()), &font.size);
            break;
        case El::Color:
            integer(takeValue(found.tag()), &font.color);
            break;
        case El::Strikeout: {
            // The only lenient value: anything but a number reads as 0.
            const Range range = takeValue(found.tag());
            for (qsizetype j = range.first; j < range.last; ++j)
                *strikeout = parseInteger(m_lines[j], &n) && n != 0;
            break;
        }
        default:
            break;
        }
    }
    m_cellFilter = 0;
}

void ScheduleWalker::readItemList(QStringView tag)
{
    m_schedule.itemlist.reserve(m_schedule.itemlist.size() + size_t(m_expectedItems));
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kItemListNames);
        if (found.id == El::Item)
            readItem(found.tag());
    }
}

void ScheduleWalker::readItem(QStringView tag)
{
    TItem &item = *m_schedule.itemlist.push_back(std::make_unique<TItem>(m_settings, m_schedule));
    m_schedule.SetLineCount(item, 1, m_settings);
    m_observer.progressAdvanced();

    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kItemNames);
        int32_t n = 0;
        switch (found.id) {
        case El::Height: {
            // The line after the opening line is the value, whatever it holds.
            const QStringView value = m_lines.has(m_i + 1) ? m_lines[m_i + 1] : QStringView();
            m_lastValueLine = m_i + 1;
            if (!parseInteger(value, &n))
                failInteger(value);
            item.height = n;
            ++m_i;
            skipElement(found.tag());
            break;
        }
        case El::Text:
            item.text = joinedLines(takeValue(found.tag()));
            break;
        case El::Color:
            integer(takeValue(found.tag()), &item.color);
            break;
        case El::Alignment:
            if (integer(takeValue(found.tag()), &n))
                item.alignment = uint8_t(n);
            break;
        case El::FileName:
            item.filename += eachLine(takeValue(found.tag()));
            break;
        case El::SubItemVisible:
            if (integer(takeValue(found.tag()), &n)) {
                item.subitemvisible = n != 0;
                if (item.subitemvisible)
                    item.textWidth = m_schedule.itemwidth;
            }
            break;
        case El::ChartCnt:
            if (integer(takeValue(found.tag()), &n))
                m_schedule.SetLineCount(item, std::clamp(n, 1, kMaxLines), m_settings);
            break;
        case El::PrintFlg:
            if (integer(takeValue(found.tag()), &n))
                item.printflg = n != 0;
            break;
        case El::Visible:
            if (integer(takeValue(found.tag()), &n))
                item.visible = n != 0;
            break;
        case El::InazumaLineFlg:
            if (integer(takeValue(found.tag()), &n))
                item.inazumaLineFlg = n != 0;
            break;
        case El::Font:
            readFont(found.tag(), item.font, nullptr, 0);
            break;
        case El::SubItemList:
            readSubItemList(found.tag(), item);
            break;
        case El::ChartList:
            readChartList(found.tag(), item);
            break;
        case El::EventList:
            readEventList(found.tag(), item);
            break;
        default:
            break;
        }
    }
}

void ScheduleWalker::readSubItemList(QStringView tag, TItem &item)
{
    int k = 0;
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kSubItemListNames);
        if (found.id != El::SubItem)
            continue;
        if (k < item.lineCount())
            readSubItem(found.tag(), *item.lines[k]);
        else
            skipElement(found.tag()); // the item has no such line
        ++k;
    }
}

void ScheduleWalker::readSubItem(QStringView tag, TSubItem &line)
{
    // The cells are read into a copy that the line takes when the reading of it ends, however it
    // ends: a line whose cells come out as they were, or as the line before's, keeps sharing them.
    SubItemCells::Array cells = line.cells.values();
    const auto keepCells = qScopeGuard([&] {
        // A save writes the cells of the columns in use only: values a file gives the others are
        // read but not kept, or they would be lost at the next save unseen.
        const size_t columns = size_t(std::clamp(m_schedule.subItemColCount, 1, kSubItemColumns));
        m_widestColumnsRead = std::max(m_widestColumnsRead, columns);
        for (size_t k = columns; k < cells.size(); ++k)
            cells[k] = line.cells.values()[k];
        if (cells == line.cells.values())
            return;
        if (!(cells == m_lastReadCells.values()))
            m_lastReadCells = SubItemCells(cells);
        line.cells = m_lastReadCells;
    });
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        // Cell names are recognised for all nine cells (those past the column count are dropped
        // at the end of the line).
        const Found found = recognise(m_lines[m_i], kSubItemNames);
        if (found.id == El::None)
            continue;
        SubItemCell &cell = cells[size_t(std::clamp(found.number, 1, kSubItemColumns) - 1)];
        int32_t n = 0;
        switch (found.id) {
        case El::InazumaLineFlg:
            if (integer(takeValue(found.tag()), &n))
                line.inazumaLineFlg = n != 0;
            break;
        case El::Text:
            cell.text = joinedLines(takeValue(found.tag()));
            break;
        case El::Color:
            integer(takeValue(found.tag()), &cell.color);
            break;
        case El::Alignment:
            if (integer(takeValue(found.tag()), &n))
                cell.alignment = uint8_t(n);
            break;
        case El::Font:
            readFont(found.tag(), cell.font, nullptr, found.number);
            break;
        default:
            break;
        }
    }
}

void ScheduleWalker::readChartList(QStringView tag, TItem &item)
{
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kChartListNames);
        if (found.id == El::Chart)
            readChart(found.tag(), item);
    }
}

void ScheduleWalker::readChart(QStringView tag, TItem &item)
{
    TChart &chart = *item.addChart(std::make_unique<TChart>(m_settings));
    m_chartOwner = &item;
    m_openChart = &chart;
    const int version = m_schedule.fileVersion;
    // Whether a start or an end was read: position 0 is a real one too (1899/12/30 at the start of
    // the working day), so the positions cannot tell.
    bool startRead = false;
    bool endRead = false;

    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            break;
        const Found found = recognise(m_lines[m_i], kChartNames);
        int32_t n = 0;
        double f = 0;
        switch (found.id) {
        case El::Text:
            chart.text = joinedLines(takeValue(found.tag()));
            break;
        case El::Color:
            integer(takeValue(found.tag()), &chart.color);
            break;
        case El::Font:
            readFont(found.tag(), chart.font, nullptr, 0);
            break;
        case El::StartDate:
            if (date(takeValue(found.tag()), &f)) {
                // The save keeps the minute: seconds of the file are cut now, so that what a save
                // writes reads back the same.
                f = DateTime::wholeMinute(f);
                chart.startdate = f;
                chart.startposition = m_calendar.PositionOf(f);
                startRead = true;
                if (endRead)
                    chart.nissuu = chart.endposition - chart.startposition;
            }
            break;
        case El::EndDate:
            if (date(takeValue(found.tag()), &f)) {
                f = DateTime::wholeMinute(f);
                chart.enddate = f;
                chart.endposition = m_calendar.PositionOf(f);
                // The length follows this end alone, as if it were the only one: a repeated end
                // read before it leaves nothing behind, so the save of the chart reads back the same.
                chart.nissuu = startRead ? chart.endposition - chart.startposition : 0;
                endRead = true;
                // Files before 2.00 stored positions: the repair after the walk takes the value
                // as read and derives the length from it.
                if (version >= 200)
                    makeLengthPositive(chart, m_calendar);
            }
            break;
        case El::Line:
            integer(takeValue(found.tag()), &chart.line);
            break;
        case El::Yotei:
            integer(takeValue(found.tag()), &chart.yotei);
            break;
        case El::Jisseki:
            integer(takeValue(found.tag()), &chart.jisseki);
            break;
        case El::JissekiEnd:
            if (integer(takeValue(found.tag()), &n))
                chart.jissekiend = n != 0;
            break;
        case El::Chakushubi:
        case El::Jissekibi:
            if (date(takeValue(found.tag()), &f)) {
                if (version < 200) {
                    // Old files kept only the day: the actual start is the working day's start,
                    // the actual finish its end.
                    int hour = found.id == El::Chakushubi ? m_calendar.startHour() : m_calendar.endHour();
                    int minute = 0;
                    if (found.id == El::Jissekibi && hour == 24) {
                        hour = 23;
                        minute = 59;
                    }
                    f = std::floor(f) + WorkingCalendar::EncodeClockTime(hour, minute, 0, 0);
                }
                f = DateTime::wholeMinute(bringBackLateYear(f));
                (found.id == El::Chakushubi ? chart.chakushubi : chart.jissekibi) = f;
            }
            break;
        case El::Ritsu:
            // An old writer closed this value with the actual-quantity tag.
            if (floating(takeValueUntilPrefix({u"ritsu", u"jisseki"}), &f))
                chart.ritsu = f;
            break;
        case El::Bikou:
            chart.bikou = joinedLines(takeValue(found.tag()));
            break;
        case El::Group:
            chart.group = sharedLastLine(takeValue(found.tag()));
            break;
        case El::Visible:
            if (integer(takeValue(found.tag()), &n))
                chart.visible = n != 0;
            break;
        case El::ReadTimeHour:
            if (integer(takeValue(found.tag()), &n))
                chart.readtimehour = std::clamp(n, -kMaxReadTimeHours, kMaxReadTimeHours);
            break;
        case El::ReadTimeMin:
            if (integer(takeValue(found.tag()), &n))
                chart.readtimemin = std::clamp(n, -kMaxReadTimeHours * 60, kMaxReadTimeHours * 60);
            break;
        case El::FukaSuu:
            if (floating(takeValue(found.tag()), &f))
                chart.fukasuu = f;
            break;
        case El::EndFlg:
            if (integer(takeValue(found.tag()), &n))
                chart.endflg = n != 0;
            break;
        case El::Height:
            integer(takeValue(found.tag()), &chart.height);
            break;
        case El::Position:
            if (integer(takeValue(found.tag()), &n))
                chart.position = uint8_t(n);
            break;
        case El::Alignment:
            if (integer(takeValue(found.tag()), &n))
                chart.alignment = uint8_t(n);
            break;
        case El::FileName:
            chart.filename += eachLine(takeValue(found.tag()));
            break;
        case El::IdNo:
            if (integer(takeValue(found.tag()), &n)) {
                chart.idno = n;
                if (n >= m_schedule.nextChartId)
                    m_schedule.nextChartId = n == INT32_MAX ? n : n + 1;
            }
            break;
        case El::LinkIdNo:
        case El::LinkIdNo1:
        case El::LinkIdNo2:
            if (integer(takeValue(found.tag()), &n) && !chart.linkidno.contains(n))
                chart.linkidno.append(n);
            break;
        case El::KeyCode:
            chart.keyCode = lastLine(takeValue(found.tag()));
            break;
        case El::HenkouFukaFlg:
            if (integer(takeValue(found.tag()), &n))
                chart.henkouFukaFlg = n != 0;
            break;
        case El::BaselineStart:
            date(takeValue(found.tag()), &m_baselineRead[&chart].startdate);
            break;
        case El::BaselineEnd:
            date(takeValue(found.tag()), &m_baselineRead[&chart].enddate);
            break;
        default:
            break;
        }
    }
    // A chart the text ends inside stays open for dropUnfinished().
    if (m_lines.has(m_i)) {
        m_chartOwner = nullptr;
        m_openChart = nullptr;
    }
}

void ScheduleWalker::readEventList(QStringView tag, TItem &item)
{
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kEventListNames);
        if (found.id == El::Event)
            readEvent(found.tag(), item);
    }
}

void ScheduleWalker::readEvent(QStringView tag, TItem &item)
{
    TEvent &event = *item.addEvent(std::make_unique<TEvent>(m_settings));
    m_eventOwner = &item;
    m_openEvent = &event;

    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            break;
        const Found found = recognise(m_lines[m_i], kEventNames);
        int32_t n = 0;
        double f = 0;
        switch (found.id) {
        case El::EventDate:
            if (date(takeValue(found.tag()), &f))
                event.eventdate = wholeDay(f);
            break;
        case El::Marker:
            event.marker = lastLine(takeValue(found.tag()));
            break;
        case El::EventName:
            event.eventname = lastLine(takeValue(found.tag()));
            break;
        case El::Font:
            readFont(found.tag(), event.font, &event.strikeout, 0);
            break;
        case El::Line:
            if (integer(takeValue(found.tag()), &n))
                // Files before 0.83 counted lines from 1.
                event.line = m_schedule.fileVersion < 83 ? saturated(int64_t(n) - 1) : n;
            break;
        case El::Position:
            if (integer(takeValue(found.tag()), &n))
                event.position = uint8_t(n);
            break;
        case El::EndFlg:
            if (integer(takeValue(found.tag()), &n))
                event.endflg = n != 0;
            break;
        default:
            break;
        }
    }
    if (m_lines.has(m_i)) {
        m_eventOwner = nullptr;
        m_openEvent = nullptr;
    }
}

void ScheduleWalker::readMemoList(QStringView tag)
{
    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            return;
        const Found found = recognise(m_lines[m_i], kMemoListNames);
        if (found.id == El::Memo)
            readMemo(found.tag());
    }
}

void ScheduleWalker::readMemo(QStringView tag)
{
    const int memoIndex = int(m_schedule.memolist.size());
    TMemoBox &memo = *m_schedule.memolist.push_back(std::make_unique<TMemoBox>(m_settings, memoIndex));
    m_openMemo = &memo;
    m_observer.progressAdvanced();

    for (++m_i; m_lines.has(m_i); ++m_i) {
        if (closes(tag))
            break;
        const Found found = recognise(m_lines[m_i], kMemoNames);
        int32_t n = 0;
        double f = 0;
        switch (found.id) {
        case El::Text:
            memo.text = joinedLines(takeValue(found.tag()));
            break;
        case El::Color:
            integer(takeValue(found.tag()), &memo.color);
            break;
        case El::Font:
            readFont(found.tag(), memo.font, nullptr, 0);
            break;
        case El::Alignment:
            if (integer(takeValue(found.tag()), &n))
                memo.alignment = uint8_t(n);
            break;
        case El::Position:
            if (floating(takeValue(found.tag()), &f))
                memo.position = f;
            break;
        case El::Top:
            integer(takeValue(found.tag()), &memo.top);
            break;
        case El::Left:
            integer(takeValue(found.tag()), &memo.left);
            break;
        case El::Height:
            integer(takeValue(found.tag()), &memo.height);
            break;
        case El::Width:
            integer(takeValue(found.tag()), &memo.width);
            break;
        case El::ItemIndex:
            integer(takeValue(found.tag()), &memo.itemIndex);
            break;
        default:
            break;
        }
    }
    if (m_lines.has(m_i))
        m_openMemo = nullptr;
}

void ScheduleWalker::dropUnfinished()
{
    if (m_openChart) {
        auto &charts = m_chartOwner->chartlist;
        erase_if(charts, [this](const std::unique_ptr<TChart> &chart) { return chart.get() == m_openChart; });
        m_baselineRead.remove(m_openChart);
        m_openChart = nullptr;
    }
    if (m_openEvent) {
        auto &events = m_eventOwner->eventlist;
        erase_if(events, [this](const std::unique_ptr<TEvent> &event) { return event.get() == m_openEvent; });
        m_openEvent = nullptr;
    }
    if (m_openMemo) {
        erase_if(m_schedule.memolist,
                      [this](const std::unique_ptr<TMemoBox> &memo) { return memo.get() == m_openMemo; });
        m_openMemo = nullptr;
    }
}

void ScheduleWalker::forgetUnusedGroupSlots()
{
    for (GroupSlot &slot : m_schedule.groups) {
        if (!slot.isUsed())
            slot = GroupSlot();
    }
}

void ScheduleWalker::forgetCellsPastColumns()
{
    const size_t columns = size_t(std::clamp(m_schedule.subItemColCount, 1, kSubItemColumns));
    if (columns >= m_widestColumnsRead)
        return;
    const SubItemCells defaults = m_schedule.defaultLineCells(m_settings);
    SharedCellsChange forget;
    for (const auto &item : m_schedule.itemlist) {
        for (const auto &line : item->lines) {
            const auto &cells = line->cells.values();
            bool differs = false;
            for (size_t k = columns; k < m_widestColumnsRead && !differs; ++k)
                differs = cells[k].text != defaults[k].text || cells[k].color != defaults[k].color
                          || cells[k].font != defaults[k].font || cells[k].alignment != defaults[k].alignment;
            if (!differs)
                continue;
            forget.apply(line->cells, [&](SubItemCells &changed) {
                for (size_t k = columns; k < m_widestColumnsRead; ++k) {
                    changed[k].text = defaults[k].text;
                    changed[k].color = defaults[k].color;
                    changed[k].font = defaults[k].font;
                    changed[k].alignment = defaults[k].alignment;
                }
            });
        }
    }
}

ScheduleReadResult failure(ScheduleReadResult result, Status status, const QString &text,
                           ScheduleReadObserver &observer)
{
    result.status = status;
    result.message = text;
    observer.failed(ScheduleReadObserver::MessageKind::Error, text);
    return result;
}

} // namespace

namespace ScheduleReader {

bool hasScheduleSuffix(const QString &fileName)
{
    return fileName.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive);
}

QString damageText(const QString &fileName, const ScheduleReadResult &result)
{
    switch (result.damage) {
    case Damage::None:
        break;
    case Damage::ZeroByte:
        return QStringLiteral("ファイル %1 は %2 バイト目で壊れています（値 0 のバイト）。"
                              "そこまでの %3 項目だけを読み込みました。")
            .arg(fileName)
            .arg(result.damageOffset + 1)
            .arg(result.itemsRead);
    case Damage::CutShort:
        return QStringLiteral("ファイル %1 は途中で切れています（%2 バイト）。そこまでの %3 項目だけを読み込みました。")
            .arg(fileName)
            .arg(result.damageOffset)
            .arg(result.itemsRead);
    }
    return QString();
}

QString failureText(const QString &fileName, const ScheduleReadResult &result)
{
    QString reason = result.message;
    if (result.stoppedAtLine > 0)
        reason += QStringLiteral("（%1 行目）").arg(result.stoppedAtLine);
    // A message that names the file already says which one.
    if (result.message.contains(fileName))
        return reason;
    return QStringLiteral("ファイル %1 を読み込めませんでした。\n%2").arg(fileName, reason);
}

} // namespace ScheduleReader

namespace {

// The line of the source (counted from 1) on which value line `valueLine` starts: the text is
// rewritten as the walk's lines were made (a tag on a line of its own, control bytes dropped,
// blank lines left out) while the line ends of the file itself are counted. Read again only
// after a conversion error, so the walk itself never pays for it.
qsizetype sourceLineOf(ByteSource &source, qsizetype end, qsizetype valueLine)
{
    constexpr qsizetype kBlock = 1 << 16;
    qsizetype fileLine = 1;  // the line of the file the next byte is on
    bool fileCr = false;     // the last byte of the file was a CR (a LF after it ends no line)
    bool tokenCr = false;    // the last character of the rewritten text was a CR
    bool content = false;    // the rewritten line holds something other than blanks
    qsizetype contentLine = 0; // the file line its first such character came from
    qsizetype lines = 0;     // value lines passed
    qsizetype found = 0;
    const auto endTokenLine = [&] {
        if (content && lines++ == valueLine)
            found = contentLine;
        content = false;
    };
    // One character of the rewritten text.
    const auto put = [&](char c) {
        if (c == '\n') {
            if (!tokenCr)
                endTokenLine();
            tokenCr = false;
            return;
        }
        tokenCr = c == '\r';
        if (tokenCr) {
            endTokenLine();
            return;
        }
        if (c != ' ' && !content) {
            content = true;
            contentLine = fileLine;
        }
    };
    char pending[2] = {0, 0}; // a quote and what followed it, held until the escape is decided
    int held = 0;
    for (qsizetype offset = 0; offset < end && found == 0; offset += kBlock) {
        const QByteArrayView block = source.bytes(offset, std::min(kBlock, end - offset));
        if (block.isEmpty())
            break;
        for (const char c : block) {
            // The escapes `"<"` and `">"` are content; a held quote that is no escape is written.
            if (held == 1) {
                if (c == '<' || c == '>') {
                    pending[1] = c;
                    held = 2;
                    continue;
                }
                put('"');
                held = 0;
            } else if (held == 2) {
                held = 0;
                if (c == '"') {
                    put(pending[1]);
                    continue;
                }
                put('"');
                if (pending[1] == '<') {
                    put('\r'); put('\n'); put('<');
                } else {
                    put(' '); put('>'); put('\r'); put('\n');
                }
            }
            switch (c) {
            case '"':
                held = 1;
                break;
            case '<':
                put('\r'); put('\n'); put('<');
                break;
            case '>':
                put(' '); put('>'); put('\r'); put('\n');
                break;
            default:
                if (c == '\t' || c == '\r' || c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F))
                    put(c);
            }
            if (c == '\n') {
                if (!fileCr)
                    ++fileLine;
            } else if (c == '\r') {
                ++fileLine;
            }
            fileCr = c == '\r';
        }
    }
    if (found == 0) {
        if (held >= 1)
            put('"');
        endTokenLine();
    }
    return found;
}

// Reads the schedule from `source`; `readErrorText` tells a read failure of it.
ScheduleReadResult readSource(ByteSource &source, const std::function<QString()> &readErrorText, Schedule &schedule,
                              WorkingCalendar &calendar, const Settings &settings, ScheduleReadObserver &observer)
{
    ScheduleReadResult result;
    result.initialViewDate = schedule.startdate;

    if (source.size() > kMaxFileBytes)
        return failure(result, Status::ReadError, QStringLiteral("ファイルが大きすぎます。"), observer);
    const TextFacts facts = scanText(source);
    if (source.failed())
        return failure(result, Status::ReadError, readErrorText(), observer);
    LineStream lines(source, facts);
    // The writer puts the declaration, the style sheet and the root on the first three lines.
    if (!lines.has(2) || !lines[2].contains(u"<schedule "))
        return lines.readFailed() ? failure(result, Status::ReadError, readErrorText(), observer)
                                  : failure(result, Status::BadData, ScheduleReader::kBadData, observer);

    observer.progressStarted(facts.itemCount * ScheduleReader::kProgressStep, ScheduleReader::kProgressStep);
    ScheduleWalker walker(lines, facts.itemCount, schedule, calendar, settings, observer);
    qsizetype stoppedAt = -1;
    QString stoppedText;
    try {
        walker.walk();
    } catch (const ConversionFailure &conversion) {
        walker.dropUnfinished();
        walker.forgetCellsPastColumns();
        walker.forgetUnusedGroupSlots();
        finishRecords(schedule, calendar);
        walker.settleBaseline();
        result.itemsRead = int(schedule.itemlist.size() + schedule.hiddenItems.size());
        result.initialViewDate = walker.initialViewDate();
        observer.progressFinished();
        if (lines.readFailed())
            return failure(result, Status::ReadError, readErrorText(), observer);
        stoppedAt = walker.lastValueLine();
        stoppedText = conversion.text;
    }
    if (stoppedAt >= 0) {
        // The lines' reading is over (its second thread reads the source no more) before the
        // source is read again for the line number.
        lines.stop();
        result.stoppedAtLine = sourceLineOf(source, facts.end, stoppedAt);
        return failure(result, Status::ConversionError, stoppedText, observer);
    }
    if (!walker.reachedClosingRoot() && !lines.readFailed()) {
        walker.dropUnfinished();
        result.damage = facts.end < source.size() ? Damage::ZeroByte : Damage::CutShort;
        result.damageOffset = facts.end;
    }
    result.initialViewDate = walker.initialViewDate();
    result.subItemColumnsShown = std::any_of(schedule.itemlist.begin(), schedule.itemlist.end(),
                                             [](const auto &item) { return item->subitemvisible; });
    const bool anyItem = !schedule.itemlist.empty();
    walker.forgetCellsPastColumns();
    walker.forgetUnusedGroupSlots();
    finishRecords(schedule, calendar);
    walker.settleBaseline();
    result.itemsRead = int(schedule.itemlist.size() + schedule.hiddenItems.size());
    observer.progressFinished();

    if (lines.readFailed())
        return failure(result, Status::ReadError, readErrorText(), observer);
    if (!anyItem)
        return failure(result, Status::NoItems, ScheduleReader::kNoItems, observer);
    result.status = Status::Loaded;
    return result;
}

} // namespace

ScheduleReadResult ReadSchedule(const QString &fileName, Schedule &schedule, WorkingCalendar &calendar,
                                const Settings &settings, ScheduleReadObserver &observer)
{
    ScheduleReadResult result;
    result.initialViewDate = schedule.startdate;

    if (!ScheduleReader::hasScheduleSuffix(fileName))
        return failure(result, Status::WrongFileType, ScheduleReader::kWrongFileType, observer);

    QFile file;
    QString reason;
    if (!InputFile::open(file, fileName, InputFile::Kind::Schedule, &reason))
        return failure(result, Status::ReadError, QStringLiteral("ファイル %1 を開けません。%2").arg(fileName, reason),
                       observer);
    // The file is read in pieces as the walk goes on, so a large file is never held whole.
    FileSource source(file);
    const auto readError = [&] {
        return QStringLiteral("ファイル %1 を読み込めません。%2").arg(fileName, file.errorString());
    };
    return readSource(source, readError, schedule, calendar, settings, observer);
}

ScheduleReadResult ReadScheduleData(QByteArrayView raw, Schedule &schedule, WorkingCalendar &calendar,
                                    const Settings &settings, ScheduleReadObserver &observer)
{
    MemorySource source(raw);
    return readSource(source, [] { return QString(); }, schedule, calendar, settings, observer);
}

/*
 * Tests the schedule records and the small storage types under them. The schedule tests cover the
 * defaults of a new schedule and of new items, charts, events and memo boxes, line-count changes
 * with their effect on charts, events and links, chart-id checks, a chart's load ratio against a
 * working calendar, and the reindexing of items together with their memos. DateTime::parse is
 * checked on several digit scripts. OwnedList, PackedPosition and TextPool are checked for layout,
 * vector-like behaviour, bit-exact storage and the sharing of text blocks.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "model/textpool.h"
#include "settings/settings.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newScheduleDefaults();
    void newRecordsTakeSettingDefaults();
    void initKeepsCustomTimeScale();
    void setLineCountRemovesFromTheEnd();
    void checkChartIdsRenumbersOutOfRange();
    void checkChartIdsLeavesValidCounter();
    void checkChartIdsWithoutLinks_data();
    void checkChartIdsWithoutLinks();
    void loadRatio_data();
    void loadRatio();
    void reindexItems_data();
    void reindexItems();
    void reindexWithNoItems();
    void datesTakeAnyDecimalDigits_data();
    void datesTakeAnyDecimalDigits();
    void ownedListKeepsItsOneRecordInPlace();
    void ownedListChangesLikeAVector();
    void ownedListMovesAndSwaps();
    void packedPositionKeepsEveryDigit_data();
    void packedPositionKeepsEveryDigit();
    void textPoolKeepsTextsSideBySide();
    void textPoolTextsChangeAlone();

private:
    // Default settings for the records built by tests that change no setting;
    // newRecordsTakeSettingDefaults builds its own settings so it can change them.
    Settings m_settings;
};

void TestRecords::newScheduleDefaults()
{
    Schedule schedule;
    // today is noon of the day: InitNewSchedule keeps the whole value as startdate but drops the
    // fraction for projectStDate, as the two comparisons below show.
    const double today = DateTime::fromDate(QDate(2026, 12, 13)) + 0.5;
    schedule.InitNewSchedule(today);

    QCOMPARE(schedule.projectStDate, DateTime::fromDate(QDate(2026, 12, 13)));
    QCOMPARE(schedule.startdate, today);
    QCOMPARE(schedule.calendarindex, 1);
    QCOMPARE(schedule.itempanel, 180);
    QCOMPARE(schedule.itemwidth, 100);
    QCOMPARE(schedule.subItemColCount, 1);
    // The one sub-item column is 80 wide and ends at 180, which is the item text's 100 plus 80.
    QCOMPARE(schedule.subItemWidth[0], 80);
    QCOMPARE(schedule.subItemRight[0], 180);
    QCOMPARE(schedule.itemColText, QStringList{QString()});
    QCOMPARE(schedule.papersize, 9);
    QCOMPARE(schedule.printmidashi, QStringLiteral("スケジュール表"));
    QCOMPARE(schedule.fukamax, int64_t(50000));
    QCOMPARE(schedule.fukagroupname, QStringLiteral("全グループ"));
    QCOMPARE(schedule.nextChartId, 1);

    // Expected colours of the first 12 group slots; any later slot has no colour, and
    // usedGroupCount gives 12 after the reset.
    const std::array<int32_t, 12> colors{0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8000, 0x8080FF, 0xC080FF,
                                         0xC08000, 0x4080FF, 0xFF8080, 0x008080, 0x004000, 0x808000};
    for (int i = 0; i < kGroupSlots; ++i) {
        const GroupSlot &slot = schedule.groups[i];
        QVERIFY(slot.groupname.isEmpty());
        QVERIFY(slot.groupvisible);
        QCOMPARE(slot.groupcolor, i < 12 ? colors[i] : ColorValue::kNone);
    }
    QCOMPARE(schedule.usedGroupCount(), 12);
}

void TestRecords::newRecordsTakeSettingDefaults()
{
    Settings settings;
    // Each setting changed here shows up in the record built from it: height 60 in the item, the
    // alignment texts in charts and memo boxes, and position 2 as PositionBottom.
    settings.ItemDefHeight = 60;
    settings.ChartAlignment = QStringLiteral("右寄せ");
    settings.MemoAlignment = QStringLiteral("中央");
    settings.ChartDefPosition = 2;
    Schedule schedule;

    TItem *first = schedule.AddItem(settings);
    TItem *second = schedule.AddItem(settings);
    QCOMPARE(first->index, 0);
    QCOMPARE(second->index, 1);
    // The second item sits just below the first, which has the same height of 60.
    QCOMPARE(second->top, 61);
    QCOMPARE(second->height, 60);
    QCOMPARE(second->textWidth, schedule.itempanel);
    QCOMPARE(second->lineCount(), 1);
    QCOMPARE(second->lines[0]->itemIndex, 1);
    // Sub-item cells start at itemwidth, past the item text, and cell 1 starts where cell 0, 80
    // wide, ends.
    QCOMPARE(second->lines[0]->cells[0].left, schedule.itemwidth);
    QCOMPARE(second->lines[0]->cells[0].width, 80);
    QCOMPARE(second->lines[0]->cells[1].left, schedule.itemwidth + 80);
    QCOMPARE(second->lines[0]->cells[8].font.name, settings.ItemFontName);

    const TChart chart(settings);
    QCOMPARE(chart.color, settings.ChartColor2);
    QCOMPARE(chart.alignment, uint8_t(AlignRight));
    QCOMPARE(chart.position, uint8_t(PositionBottom));
    QCOMPARE(chart.height, 30);
    QCOMPARE(chart.fukasuu, 1.0);

    const TEvent event(settings);
    QCOMPARE(event.marker, QStringLiteral("△"));
    // A memo box takes its alignment from MemoAlignment and keeps the memo index it is built with.
    QCOMPARE(TMemoBox(settings, 3).alignment, uint8_t(AlignCenter));
    QCOMPARE(TMemoBox(settings, 3).memoIndex, 3);
}

void TestRecords::initKeepsCustomTimeScale()
{
    Schedule schedule;
    // The time scale and calendarindex are moved off their defaults, and an item and a memo are
    // added, so the reset can be seen to clear both lists and calendarindex while it keeps the
    // time scale.
    schedule.customTimeScale = 40;
    schedule.calendarindex = 10;
    schedule.AddItem(m_settings);
    schedule.memolist.push_back(std::make_unique<TMemoBox>(m_settings, 0));
    schedule.InitNewSchedule(1000);
    QCOMPARE(schedule.customTimeScale, 40);
    QCOMPARE(schedule.calendarindex, 1);
    QVERIFY(schedule.itemlist.empty());
    QVERIFY(schedule.memolist.empty());
}

void TestRecords::setLineCountRemovesFromTheEnd()
{
    Schedule schedule;
    TItem *item = schedule.AddItem(m_settings);
    TItem *other = schedule.AddItem(m_settings);
    schedule.SetLineCount(*item, 3, m_settings);
    QCOMPARE(item->lineCount(), 3);

    for (int line = 0; line < 3; ++line) {
        auto chart = std::make_unique<TChart>(m_settings);
        chart->line = line;
        // takeChartId hands out 1, 2 and 3 here, so the linked chart below gets 4 and links to all
        // three.
        chart->idno = schedule.takeChartId();
        item->addChart(std::move(chart));
        auto event = std::make_unique<TEvent>(m_settings);
        event->line = line;
        item->addEvent(std::move(event));
    }
    auto linked = std::make_unique<TChart>(m_settings);
    linked->idno = schedule.takeChartId();
    linked->linkidno = {1, 2, 3};
    other->addChart(std::move(linked));

    schedule.SetLineCount(*item, 1, m_settings);
    QCOMPARE(item->lineCount(), 1);
    QCOMPARE(item->chartlist.size(), size_t(1));
    QCOMPARE(item->chartlist[0]->idno, 1);
    QCOMPARE(item->eventlist.size(), size_t(1));
    QCOMPARE(item->eventlist[0]->line, 0);
    // The charts that went with lines 1 and 2 no longer take part in links.
    QCOMPARE(other->chartlist[0]->linkidno, QList<int32_t>{1});

    // Growing appends lines that carry the item's progress-line flag.
    item->inazumaLineFlg = false;
    schedule.SetLineCount(*item, 2, m_settings);
    QVERIFY(!item->lines[1]->inazumaLineFlg);
    QCOMPARE(item->lines[1]->itemIndex, item->index);
}

void TestRecords::checkChartIdsRenumbersOutOfRange()
{
    Schedule schedule;
    TItem *item = schedule.AddItem(m_settings);
    // The hidden item lives in hiddenItems, outside itemlist; its chart holds id 1 and links to
    // 100001, so the check must look there both for ids in use and for links to rewrite.
    auto hidden = std::make_unique<TItem>(m_settings, schedule);
    hidden->visible = false;
    TItem *hiddenItem = hidden.get();
    schedule.hiddenItems.push_back(std::move(hidden));

    const QList<int32_t> ids{0, 5, 100001};
    for (int32_t id : ids) {
        auto chart = std::make_unique<TChart>(m_settings);
        chart->idno = id;
        item->addChart(std::move(chart));
    }
    item->chartlist[1]->linkidno = {100001, 0};
    auto hiddenChart = std::make_unique<TChart>(m_settings);
    hiddenChart->idno = 1;
    hiddenChart->linkidno = {100001};
    hiddenItem->addChart(std::move(hiddenChart));
    schedule.nextChartId = 100002;

    // The ids 0 and 100001 are renumbered and 5 is kept. Link 100001 follows its chart to 3, link
    // 0 follows the chart that had id 0 to 2, and the counter becomes one past the largest id, 5 +
    // 1.
    schedule.CheckChartIds();
    // 1 is taken by the hidden item's chart, so the free ids handed out are 2 and 3.
    QCOMPARE(item->chartlist[0]->idno, 2);
    QCOMPARE(item->chartlist[1]->idno, 5);
    QCOMPARE(item->chartlist[2]->idno, 3);
    QCOMPARE(item->chartlist[1]->linkidno, (QList<int32_t>{3, 2}));
    QCOMPARE(hiddenItem->chartlist[0]->linkidno, QList<int32_t>{3});
    QCOMPARE(schedule.nextChartId, 6);
}

void TestRecords::checkChartIdsLeavesValidCounter()
{
    Schedule schedule;
    TItem *item = schedule.AddItem(m_settings);
    auto chart = std::make_unique<TChart>(m_settings);
    chart->idno = 0;
    item->addChart(std::move(chart));
    schedule.nextChartId = 7;
    // With a counter of 7, the chart with id 0 keeps its id and the counter stays; the data rows
    // below start from a counter of 0 and do give a chart with id 0 a new id.
    schedule.CheckChartIds();
    QCOMPARE(item->chartlist[0]->idno, 0);
    QCOMPARE(schedule.nextChartId, 7);
}

void TestRecords::checkChartIdsWithoutLinks_data()
{
    QTest::addColumn<QList<int32_t>>("ids");
    QTest::addColumn<QList<int32_t>>("renumbered");
    QTest::addColumn<int32_t>("nextChartId");
    // Ids out of range get the lowest free ids in list order, skipping kept ones: 100001 gets 1,
    // -3 gets 2 and 7 stays, and the counter ends at the largest id plus one, 8.
    QTest::newRow("a kept id is the largest") << QList<int32_t>{100001, 7, -3} << QList<int32_t>{1, 7, 2} << 8;
    // Both large ids are replaced by 2 and 3, since 1 is kept, and the counter becomes 4.
    QTest::newRow("a new id is the largest") << QList<int32_t>{200000, 300000, 1} << QList<int32_t>{2, 3, 1} << 4;
    // Equal out-of-range ids still get one new id each, 2 and 3, after 0 has taken 1.
    QTest::newRow("all new") << QList<int32_t>{0, 100001, 100001} << QList<int32_t>{1, 2, 3} << 4;
}

void TestRecords::checkChartIdsWithoutLinks()
{
    QFETCH(QList<int32_t>, ids);
    QFETCH(QList<int32_t>, renumbered);
    QFETCH(int32_t, nextChartId);
    Schedule schedule;
    TItem *item = schedule.AddItem(m_settings);
    for (int32_t id : ids) {
        auto chart = std::make_unique<TChart>(m_settings);
        chart->idno = id;
        item->addChart(std::move(chart));
    }
    // The counter starts at 0, so each row's expected counter follows from the ids alone.
    schedule.nextChartId = 0;
    schedule.CheckChartIds();
    QList<int32_t> after;
    for (const auto &chart : item->chartlist)
        after << chart->idno;
    QCOMPARE(after, renumbered);
    QCOMPARE(schedule.nextChartId, nextChartId);
}

void TestRecords::loadRatio_data()
{
    QTest::addColumn<int>("startHour");
    QTest::addColumn<int>("endHour");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<double>("length"); // positions, on working days
    QTest::addColumn<double>("expected");
    // The working day runs from 8 to 17, which is 9 hours. The expected ratio is the standard time
    // over the working time of the chart's length: without a standard time it stays 1, and a zero
    // length gives 0.
    QTest::newRow("no standard time") << 8 << 17 << 0 << 0 << 2.0 << 1.0;
    QTest::newRow("zero working length") << 8 << 17 << 3 << 0 << 0.0 << 0.0;
    QTest::newRow("9 h over one 9-hour day") << 8 << 17 << 9 << 0 << 1.0 << 1.0;
    // 4.5 hours over two 9-hour days, 18 hours in all, gives 0.25.
    QTest::newRow("4 h 30 over two days") << 8 << 17 << 4 << 30 << 2.0 << 0.25;
    // 2,000,000 days of 24 hours are 2,880,000,000 minutes, past 32 bits.
    QTest::newRow("2,000,000 days of 0-24 against 1,000,000 hours")
        << 0 << 24 << 1000000 << 0 << 2000000.0 << 1.0 / 48;
}

void TestRecords::loadRatio()
{
    QFETCH(int, startHour);
    QFETCH(int, endHour);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(double, length);
    QFETCH(double, expected);

    WorkingCalendar calendar;
    // With no weekday off, every day is a working day, so a length in positions equals a count of
    // working days.
    calendar.weekdayHolidays.fill(false);
    calendar.setWorkingHours(startHour, endHour);
    TChart chart(m_settings);
    const double monday = DateTime::fromDate(QDate(2024, 5, 6));
    chart.startposition = monday;
    chart.nissuu = length;
    chart.endposition = monday + length;
    // The dates are derived from the positions by the calendar before ComputeLoadRatio reads the
    // chart.
    chart.startdate = calendar.DateOf(chart.startposition, false);
    chart.enddate = calendar.DateOf(chart.endposition, true);
    chart.readtimehour = hours;
    chart.readtimemin = minutes;
    ComputeLoadRatio(chart, calendar);
    QCOMPARE(chart.fukasuu, expected);
}

void TestRecords::reindexItems_data()
{
    // Items are built with indices 0..3, memos on items 1 and 3; then the list is changed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<int>>("memoItems");
    QTest::addColumn<QList<int>>("memoTops");
    QTest::newRow("delete last item: memo goes to the new last") << "delete3" << QList<int>{1, 2} << QList<int>{40, 10};
    QTest::newRow("delete inner item: memo goes to the follower") << "delete1" << QList<int>{1, 2} << QList<int>{40, 10};
    QTest::newRow("reorder: memos move with their items") << "reverse" << QList<int>{2, 0} << QList<int>{40, 10};
    QTest::newRow("new item smaller: memo top clamped") << "shrink" << QList<int>{1, 3} << QList<int>{20, 10};
}

void TestRecords::reindexItems()
{
    QFETCH(QString, change);
    QFETCH(QList<int>, memoItems);
    QFETCH(QList<int>, memoTops);

    Schedule schedule;
    for (int i = 0; i < 4; ++i)
        schedule.AddItem(m_settings);
    for (int anchor : {1, 3}) {
        auto memo = std::make_unique<TMemoBox>(m_settings, int(schedule.memolist.size()));
        memo->itemIndex = anchor;
        memo->top = anchor == 1 ? 40 : 10;
        schedule.memolist.push_back(std::move(memo));
    }

    if (change == QLatin1String("delete3"))
        schedule.itemlist.erase(schedule.itemlist.begin() + 3);
    else if (change == QLatin1String("delete1"))
        schedule.itemlist.erase(schedule.itemlist.begin() + 1);
    else if (change == QLatin1String("reverse"))
        std::reverse(schedule.itemlist.begin(), schedule.itemlist.end());
    else if (change == QLatin1String("shrink"))
        schedule.itemlist[1]->height = 20;
    // The list is changed directly, so the items still carry their old indices when ReindexItems
    // runs. Memos follow their item to its new position. A memo of a removed item goes to the item
    // that followed it, or to the new last item when none did. A memo's top is kept within its
    // item's height, so 40 becomes 20 in the shrink row.
    schedule.ReindexItems();

    for (int p = 0; p < int(schedule.itemlist.size()); ++p) {
        QCOMPARE(schedule.itemlist[p]->index, p);
        QCOMPARE(schedule.itemlist[p]->lines[0]->itemIndex, p);
    }
    QList<int> items, tops;
    for (const auto &memo : schedule.memolist) {
        items.append(memo->itemIndex);
        tops.append(memo->top);
    }
    QCOMPARE(items, memoItems);
    QCOMPARE(tops, memoTops);
}

void TestRecords::reindexWithNoItems()
{
    Schedule schedule;
    auto memo = std::make_unique<TMemoBox>(m_settings, 0);
    memo->itemIndex = 4;
    memo->top = 30;
    schedule.memolist.push_back(std::move(memo));
    // With no items left, the memo's item index and top both fall back to 0.
    schedule.ReindexItems();
    QCOMPARE(schedule.memolist[0]->itemIndex, 0);
    QCOMPARE(schedule.memolist[0]->top, 0);
}

void TestRecords::datesTakeAnyDecimalDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<double>("expected");
    const double april1 = 39539; // 2008/04/01
    QTest::newRow("ASCII") << QStringLiteral("2008/04/01") << true << april1;
    QTest::newRow("full-width") << QStringLiteral("２００８/０４/０１") << true << april1;
    // The time 08:30, written with mixed ASCII and full-width digits, adds 8.5 / 24 of a day.
    QTest::newRow("mixed, with time") << QStringLiteral("2008/04/01 ０8:3０") << true << april1 + 8.5 / 24;
    QTest::newRow("Arabic-Indic") << QStringLiteral("٢٠٠٨/٤/١") << true << april1;
    // The letter O in place of a zero is not a digit, so parsing fails.
    QTest::newRow("letters") << QStringLiteral("2008/O4/01") << false << 0.0;
}

void TestRecords::datesTakeAnyDecimalDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, parsed);
    QFETCH(double, expected);
    double day = 0;
    QCOMPARE(DateTime::parse(text, &day), parsed);
    if (parsed)
        QVERIFY(std::abs(day - expected) < 1e-9);
}

namespace {

using Numbers = OwnedList<int>;

// Values of the records in list order, read by dereferencing each owned pointer.
QList<int> valuesOf(const Numbers &list)
{
    QList<int> values;
    for (const auto &value : list)
        values.append(*value);
    return values;
}

Numbers numbers(const QList<int> &values)
{
    Numbers list;
    for (int value : values)
        list.push_back(std::make_unique<int>(value));
    return list;
}

// True when the list's element storage lies inside the list object itself, that is, when the
// single record's pointer is held in place rather than in a separate allocation.
bool slotInsideList(const Numbers &list)
{
    const auto *slot = reinterpret_cast<const char *>(list.data());
    const auto *at = reinterpret_cast<const char *>(&list);
    return slot >= at && slot < at + sizeof list;
}

} // namespace

void TestRecords::ownedListKeepsItsOneRecordInPlace()
{
    // One word, where a vector is three: an item holds three of them.
    QCOMPARE(sizeof(Numbers), sizeof(void *));
    Numbers list;
    QVERIFY(list.empty());
    QVERIFY(slotInsideList(list));
    // The first record is held in place with capacity 1. The second moves the storage out of the
    // object, but the record itself keeps its address, since only its pointer moves.
    list.push_back(std::make_unique<int>(7));
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list.capacity(), size_t(1));
    QVERIFY(slotInsideList(list));
    const int *seven = list.front().get();
    list.push_back(std::make_unique<int>(8));
    QVERIFY(!slotInsideList(list));
    QCOMPARE(list.front().get(), seven); // the record did not move
    QCOMPARE(valuesOf(list), QList<int>({7, 8}));

    // A record taken out of the one slot leaves the slot, as a vector does, until it is erased.
    Numbers one = numbers({3});
    const std::unique_ptr<int> taken = std::move(one[0]);
    QCOMPARE(one.size(), size_t(1));
    QVERIFY(!one[0]);
    one.erase(one.begin());
    QVERIFY(one.empty());
}

void TestRecords::ownedListChangesLikeAVector()
{
    Numbers list = numbers({1, 2, 3});
    const int *two = list[1].get();
    // Inserts at the front, the back and the middle shift only pointers: record 2 keeps its
    // address at its new position 3.
    list.insert(list.begin(), std::make_unique<int>(0));
    list.insert(list.end(), std::make_unique<int>(4));
    list.insert(list.begin() + 2, std::make_unique<int>(9));
    QCOMPARE(valuesOf(list), QList<int>({0, 1, 9, 2, 3, 4}));
    QCOMPARE(list.at(3).get(), two);
    // erase returns the position after the removed record: removing 9 yields record 2, and
    // removing the last record yields end().
    QCOMPARE(**list.erase(list.begin() + 2), 2);
    QVERIFY(list.erase(list.begin() + 4) == list.end());
    QCOMPARE(valuesOf(list), QList<int>({0, 1, 2, 3}));
    // erase_if returns how many records it removed, here the odd values 1 and 3.
    QCOMPARE(erase_if(list, [](const std::unique_ptr<int> &v) { return *v % 2 == 1; }), size_t(2));
    QCOMPARE(valuesOf(list), QList<int>({0, 2}));
    QCOMPARE(*list.rbegin()->get(), 2);
    list.erase(list.begin(), list.end());
    QVERIFY(list.empty());
    // at checks its bounds as a vector does, so it throws on an empty list.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.at(0));

    Numbers one = numbers({5});
    // Inserting before the single in-place record gives two records in the order 4, 5; after
    // pop_back and clear, the emptied list takes a record again.
    one.insert(one.begin(), std::make_unique<int>(4));
    QCOMPARE(valuesOf(one), QList<int>({4, 5}));
    one.pop_back();
    one.clear();
    QVERIFY(one.empty());
    one.push_back(std::make_unique<int>(6));
    QCOMPARE(valuesOf(one), QList<int>({6}));
}

void TestRecords::ownedListMovesAndSwaps()
{
    // Every pairing of a list in place (none or one record) and one with its own slots.
    const QList<QList<int>> shapes = {{}, {1}, {2, 3}, {4, 5, 6}};
    for (const QList<int> &leftValues : shapes) {
        for (const QList<int> &rightValues : shapes) {
            Numbers a = numbers(leftValues);
            Numbers b = numbers(rightValues);
            const int *firstOfA = a.empty() ? nullptr : a.front().get();
            // A swap exchanges the values and keeps each record at its address, whichever pair of
            // in-place and allocated shapes meets.
            a.swap(b);
            QCOMPARE(valuesOf(a), rightValues);
            QCOMPARE(valuesOf(b), leftValues);
            if (firstOfA)
                QCOMPARE(b.front().get(), firstOfA);

            // Moving out leaves the source empty, and move assignment replaces what the target
            // held.
            Numbers moved(std::move(b));
            QCOMPARE(valuesOf(moved), leftValues);
            QVERIFY(b.empty());
            b.push_back(std::make_unique<int>(10)); // a list moved from takes records again
            QCOMPARE(valuesOf(b), QList<int>({10}));
            moved = std::move(a);
            QCOMPARE(valuesOf(moved), rightValues);
            QVERIFY(a.empty());
        }
    }
}

void TestRecords::packedPositionKeepsEveryDigit_data()
{
    QTest::addColumn<long double>("value");
    using Limits = std::numeric_limits<long double>;
    QTest::newRow("zero") << 0.0L;
    QTest::newRow("minus zero") << -0.0L;
    QTest::newRow("a third") << 1.0L / 3;
    QTest::newRow("day with hours") << 46112.0L + 5.0L / 8;
    QTest::newRow("digits beyond a double") << 1.0L + Limits::epsilon();
    QTest::newRow("largest") << Limits::max();
    QTest::newRow("smallest subnormal") << Limits::denorm_min();
    QTest::newRow("infinity") << -Limits::infinity();
}

void TestRecords::packedPositionKeepsEveryDigit()
{
    QFETCH(long double, value);
    PackedPosition packed(value);
    const long double back = packed;
    // The value is compared byte for byte. With a 64-bit significand the long double is the 80-bit
    // extended format, whose first 10 bytes hold the value while the rest is padding that may
    // differ. signbit also checks that -0.0 keeps its sign.
    QCOMPARE(std::memcmp(&back, &value, std::numeric_limits<long double>::digits == 64 ? 10 : sizeof value), 0);
    QCOMPARE(std::signbit(back), std::signbit(value));

    packed = 2.5L;
    // Adding into a PackedPosition and comparing it must agree with plain long double arithmetic
    // on the same values, including the infinite and largest values.
    packed += value;
    QVERIFY(packed == 2.5L + value);
    QVERIFY(!(packed < 2.5L + value) && !(packed > 2.5L + value));

    // Four positions in a chart no longer ask for the padding of an extended value.
    QCOMPARE(alignof(PackedPosition), size_t(1));
}

void TestRecords::textPoolKeepsTextsSideBySide()
{
    QString first, second, empty, longText;
    {
        TextPool pool;
        first = pool.make(u"設計作業 1");
        second = pool.make(u"設計作業 22");
        empty = pool.make(u"");
        longText = pool.make(QString(200, u'長'));
    }
    // The texts outlive the pool, read as they were made and end with a terminator in place.
    QCOMPARE(first, QStringLiteral("設計作業 1"));
    QCOMPARE(second, QStringLiteral("設計作業 22"));
    QCOMPARE(first.utf16()[first.size()], u'\0');
    QCOMPARE(second.utf16()[second.size()], u'\0');
    // Without an allocation of their own: the second starts right after the first's terminator.
    QCOMPARE(second.constData(), first.constData() + first.size() + 1);
    // An empty value stays as the reader made it before; a long one is made as any other text.
    QVERIFY(empty.isEmpty() && !empty.isNull());
    QCOMPARE(longText, QString(200, u'長'));

    // A full block starts the next one.
    TextPool pool;
    QList<QString> many;
    // Every text is read back only after all 1000 are made, so starting a further block must leave
    // the texts already made unchanged.
    for (int k = 0; k < 1000; ++k)
        many.append(pool.make(QString::number(k * 7919)));
    for (int k = 0; k < 1000; ++k)
        QCOMPARE(many[k], QString::number(k * 7919));
}

void TestRecords::textPoolTextsChangeAlone()
{
    TextPool pool;
    QString first = pool.make(u"あいう");
    QString second = pool.make(u"かきく");
    // Changing a pooled text gives it its own copy, so the text made just after it, which sits
    // right behind its terminator in the block, is untouched.
    first.append(u"えお");
    first[0] = u'ア';
    QCOMPARE(first, QStringLiteral("アいうえお"));
    QCOMPARE(second, QStringLiteral("かきく"));

    // The last holder of a block may write past its end: no other text lives there any more.
    QString last;
    {
        TextPool own;
        last = own.make(u"末尾");
        // dropped goes out of scope together with the pool, which leaves last as the only holder
        // of the block.
        QString dropped = own.make(u"消える");
    }
    last.append(QString(50, u'x'));
    QCOMPARE(last, QStringLiteral("末尾") + QString(50, u'x'));
    // The append leaves second, made in the other pool, as it was.
    QCOMPARE(second, QStringLiteral("かきく"));
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"

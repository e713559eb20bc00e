// Whole-item operations without a window: moves and deletes with their memo anchors, the paste of
// a copied item, the sort orders and the visibility lists.

#include "edit/item/itemops.h"
#include "model/chartlinks.h"
#include "model/recordcopies.h"
#include "settings/settings.h"

#include <QTest>

namespace {

// `count` items with the texts "0", "1", ... so a test can read the order back.
void addItems(Schedule &schedule, const Settings &settings, int count)
{
    // Each text is set after AddItem returns, so the item added i-th reads back as the string of i
    // and texts() shows any reordering directly.
    for (int i = 0; i < count; ++i)
        schedule.AddItem(settings)->text = QString::number(i);
}

// Collects the item texts in list order; tests compare the result with an expected QStringList to
// check a move or a sort.
QStringList texts(const Schedule &schedule)
{
    QStringList result;
    for (const auto &item : schedule.itemlist)
        result.append(item->text);
    return result;
}

// Anchors a memo to itemIndex at offset top and returns a raw pointer into memolist; the list's
// unique_ptr owns the memo, so the pointer is valid only while the memo stays in the list.
TMemoBox *addMemo(Schedule &schedule, int itemIndex, int top)
{
    auto memo = std::make_unique<TMemoBox>();
    memo->itemIndex = itemIndex;
    memo->top = top;
    schedule.memolist.push_back(std::move(memo));
    return schedule.memolist.back().get();
}

// Each call takes the schedule's next chart id, so ids rise in call order; pasteIds counts on 1, 2
// and 3 in a fresh schedule. The chart spans three days from start, so the end date is start + 3,
// and yotei is the amount the planned-total sort reads.
TChart *addChart(Schedule &schedule, int item, double start, int yotei = 0)
{
    auto chart = std::make_unique<TChart>();
    chart->idno = schedule.takeChartId();
    chart->startdate = start;
    chart->enddate = start + 3;
    chart->yotei = yotei;
    return schedule.itemlist[item]->addChart(std::move(chart));
}

// Every item's index, and its lines' and charts' item indices, equal its position.
bool numbered(const Schedule &schedule)
{
    // Stops at the first mismatch. Tests call this after each reordering to confirm the stored
    // index fields were rewritten, not just the list order.
    for (int p = 0; p < int(schedule.itemlist.size()); ++p) {
        const TItem &item = *schedule.itemlist[p];
        if (item.index != p)
            return false;
        for (const auto &line : item.lines)
            if (line->itemIndex != p)
                return false;
        for (const auto &chart : item.chartlist)
            if (chart->itemIndex != p)
                return false;
    }
    return true;
}

} // namespace

// Each test builds its own Schedule, so no state passes between tests; m_settings is the only
// shared member.
class TestItemOps : public QObject
{
    Q_OBJECT
private slots:
    void deleteReanchorsMemos_data();
    void deleteReanchorsMemos();
    void deletingTheOnlyItemParksEveryMemo();
    void moveKeepsMemoTopsAndSortLowersThem();
    void textSortOrder_data();
    void textSortOrder();
    void numericSortPlacesItemsWithoutCharts_data();
    void numericSortPlacesItemsWithoutCharts();
    void pasteTakesTheColumnsOfNow();
    void pasteIds_data();
    void pasteIds();
    void listEntry_data();
    void listEntry();
    void hidingDropsTheLinkOnTheVisibleSide();
    void showingAnItemKeepsTheMemosOnTheirItems();
    void counterText_data();
    void counterText();

private:
    Settings m_settings;
};

// selected is the index DeleteItem returns, and memoAfter is the memo's item index once four items
// remain.
void TestItemOps::deleteReanchorsMemos_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("memoItem");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("memoAfter");
    // Of five items; a memo of the deleted item goes to the one that followed, or to the new last.
    QTest::newRow("last of five, its memo") << 4 << 4 << 3 << 3;
    // The memo of item 2 follows the item that came after it, which now sits at index 2, so the
    // index stays 2 while the return value is 1.
    QTest::newRow("middle, its memo") << 2 << 2 << 1 << 2;
    // Item 3 moves up to index 2, so a memo on it drops from 3 to 2.
    QTest::newRow("middle, a later memo") << 2 << 3 << 1 << 2;
    QTest::newRow("middle, an earlier memo") << 2 << 1 << 1 << 1;
    // Deleting the first item returns 0, and its memo stays on 0, the former item 1.
    QTest::newRow("first, its memo") << 0 << 0 << 0 << 0;
}

void TestItemOps::deleteReanchorsMemos()
{
    QFETCH(int, deleted);
    QFETCH(int, memoItem);
    QFETCH(int, selected);
    QFETCH(int, memoAfter);
    Schedule schedule;
    addItems(schedule, m_settings, 5);
    TMemoBox *memo = addMemo(schedule, memoItem, 10);
    // Size and renumbering are checked as well as the memo, because DeleteItem must also shift the
    // index of every item after the deleted one.
    QCOMPARE(DeleteItem(schedule, deleted), selected);
    QCOMPARE(schedule.itemlist.size(), size_t(4));
    QCOMPARE(memo->itemIndex, memoAfter);
    QVERIFY(numbered(schedule));
}

// The chart gives the only item some content; only its removal along with the item matters here,
// hence Q_UNUSED.
void TestItemOps::deletingTheOnlyItemParksEveryMemo()
{
    Schedule schedule;
    addItems(schedule, m_settings, 1);
    TChart *first = addChart(schedule, 0, 100);
    TMemoBox *memo = addMemo(schedule, 0, 30);
    Q_UNUSED(first);
    // With no item left, DeleteItem returns -1, and the memo is parked at index 0 with top 0
    // instead of being deleted.
    QCOMPARE(DeleteItem(schedule, 0), -1);
    QVERIFY(schedule.itemlist.empty());
    QCOMPARE(memo->itemIndex, 0);
    QCOMPARE(memo->top, 0);
}

void TestItemOps::moveKeepsMemoTopsAndSortLowersThem()
{
    Schedule schedule;
    addItems(schedule, m_settings, 3);
    schedule.itemlist[0]->height = 20;
    TMemoBox *memo = addMemo(schedule, 0, 40);
    // Item 0 is 20 high and its memo sits at 40, below its bottom; moving it to the end keeps top
    // 40 and moves the anchor to index 2.
    MoveItem(schedule, 0, 2);
    QCOMPARE(texts(schedule), (QStringList{"1", "2", "0"}));
    QCOMPARE(memo->itemIndex, 2);
    QCOMPARE(memo->top, 40);
    QVERIFY(numbered(schedule));

    // Sorting by text restores "0", "1", "2"; the memo follows to index 0 and its top drops from
    // 40 to 20, the item's height.
    SortItems(schedule, SortCriterion::Text, false, 0);
    QCOMPARE(texts(schedule), (QStringList{"0", "1", "2"}));
    QCOMPARE(memo->itemIndex, 0);
    QCOMPARE(memo->top, 20);
}

void TestItemOps::textSortOrder_data()
{
    QTest::addColumn<bool>("descending");
    QTest::newRow("ascending") << false;
    QTest::newRow("descending") << true;
}

void TestItemOps::textSortOrder()
{
    QFETCH(bool, descending);
    // In CP932 byte order: empty, digits, "A" 41, "a" 61, "Ａ" 8260, "あ" 82A0, "亜" 889F, "一" 88EA,
    // "ｱ" B1; then what CP932 lacks, by code point: "한" U+D55C, "𠮷" U+20BB7.
    const QStringList ordered{QString(), "1", "A", "a", "Ａ", "あ", "亜", "一", "ｱ", "한", "𠮷"};
    // The same eleven strings as ordered, shuffled so that an ascending or descending result
    // cannot come from the input order.
    const QStringList shuffled{"一", "한", "ｱ", "a", "𠮷", QString(), "Ａ", "亜", "A", "あ", "1"};
    Schedule schedule;
    for (const QString &text : shuffled)
        schedule.AddItem(m_settings)->text = text;
    SortItems(schedule, SortCriterion::Text, descending, 0);
    QStringList expected = ordered;
    // Descending is the exact reverse of ascending, so the empty text comes last.
    if (descending)
        std::reverse(expected.begin(), expected.end());
    QCOMPARE(texts(schedule), expected);
    QVERIFY(numbered(schedule));
}

void TestItemOps::numericSortPlacesItemsWithoutCharts_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("order");
    // "late" starts on day 46010 with 3 planned, "early" on day 46000 with 7 planned, "none" has no
    // chart: last by date, first by sum, whichever the direction.
    QTest::newRow("start ascending") << int(SortCriterion::StartDate) << false
                                     << QStringList{"early", "late", "none"};
    QTest::newRow("start descending")
        << int(SortCriterion::StartDate) << true << QStringList{"late", "early", "none"};
    QTest::newRow("planned ascending")
        << int(SortCriterion::PlannedTotal) << false << QStringList{"none", "late", "early"};
    QTest::newRow("planned descending")
        << int(SortCriterion::PlannedTotal) << true << QStringList{"none", "early", "late"};
    // End dates are start + 3, 46013 and 46003, so the end order matches the start order and
    // "none" is again last.
    QTest::newRow("end ascending") << int(SortCriterion::EndDate) << false
                                   << QStringList{"early", "late", "none"};
}

void TestItemOps::numericSortPlacesItemsWithoutCharts()
{
    QFETCH(int, criterion);
    QFETCH(bool, descending);
    QFETCH(QStringList, order);
    Schedule schedule;
    // List order is late, none, early, so the charts go on indices 0 and 2 and index 1 has none.
    for (const char *text : {"late", "none", "early"})
        schedule.AddItem(m_settings)->text = QLatin1String(text);
    addChart(schedule, 0, 46010, 3);
    addChart(schedule, 2, 46000, 7);
    // The enum travels through the data table as an int and is cast back here.
    SortItems(schedule, SortCriterion(criterion), descending, 46100);
    QCOMPARE(texts(schedule), order);
}

void TestItemOps::pasteTakesTheColumnsOfNow()
{
    Schedule schedule;
    addItems(schedule, m_settings, 1);
    TItem &original = *schedule.itemlist[0];
    schedule.SetLineCount(original, 2, m_settings);
    original.subitemvisible = true;
    original.lines[1]->cells[0].text = QStringLiteral("担当");
    TCopyItem copy;
    CopyItem(original, copy);

    // The columns are dragged wider after the copy.
    schedule.itemwidth = 140;
    schedule.subItemWidth[0] = 90;
    schedule.subItemWidth[1] = 70;
    TItem &target = *schedule.AddItem(m_settings);
    // Cell geometry comes from the widths at paste time, not at copy time: the text is 140 wide,
    // so column 0 starts at 140 and is 90 wide, and column 1 starts at 140 + 90 = 230 and is 70
    // wide.
    PasteItemInto(schedule, m_settings, copy, target, true);
    QCOMPARE(target.lineCount(), 2);
    QCOMPARE(target.lines[1]->cells[0].text, QStringLiteral("担当"));
    QCOMPARE(target.textWidth, 140);
    for (const auto &line : target.lines) {
        QCOMPARE(line->cells[0].left, 140);
        QCOMPARE(line->cells[0].width, 90);
        QCOMPARE(line->cells[1].left, 230);
        QCOMPARE(line->cells[1].width, 70);
    }
}

void TestItemOps::pasteIds_data()
{
    QTest::addColumn<bool>("deleteOriginal");
    QTest::addColumn<bool>("newNumbers");
    QTest::newRow("copy, paste: fresh ids") << false << true;
    QTest::newRow("copy, delete, paste: ids kept, links back") << true << false;
}

// Ids are outside 1, a 2, b 3; a links to b, which is inside the copied item, and to outside,
// which is in item 0.
void TestItemOps::pasteIds()
{
    QFETCH(bool, deleteOriginal);
    QFETCH(bool, newNumbers);
    Schedule schedule;
    addItems(schedule, m_settings, 2);
    TChart *outside = addChart(schedule, 0, 100); // id 1
    TChart *a = addChart(schedule, 1, 100);       // id 2
    TChart *b = addChart(schedule, 1, 110);       // id 3
    LinkCharts(*a, *b);
    LinkCharts(*a, *outside);
    TCopyItem copy;
    CopyItem(*schedule.itemlist[1], copy);
    if (deleteOriginal)
        DeleteItem(schedule, 1);
    // Deleting item 1 also takes id 2 out of outside's link list.
    QCOMPARE(outside->linkidno.contains(2), !deleteOriginal);

    TItem &target = *schedule.AddItem(m_settings);
    PasteItemInto(schedule, m_settings, copy, target, newNumbers);
    QCOMPARE(target.chartlist.size(), size_t(2));
    const TChart &pastedA = *target.chartlist[0];
    const TChart &pastedB = *target.chartlist[1];
    if (newNumbers) {
        // Fresh ids continue after 3; the link from a to b is remapped to 5 and appears once,
        // while the link to outside, id 1, is not carried over in either direction.
        QCOMPARE(pastedA.idno, 4);
        QCOMPARE(pastedB.idno, 5);
        QCOMPARE(pastedA.linkidno.get().count(5), 1);
        QVERIFY(!pastedA.linkidno.contains(1));
        QVERIFY(!outside->linkidno.contains(4));
    } else {
        // After a delete the ids 2 and 3 are free again, so they are kept and outside links to 2
        // once more, with no duplicate entry.
        QCOMPARE(pastedA.idno, 2);
        QCOMPARE(pastedB.idno, 3);
        QVERIFY(pastedA.linkidno.contains(3));
        QVERIFY(pastedA.linkidno.contains(1));
        QCOMPARE(outside->linkidno, QList<int32_t>{2});
        QCOMPARE(pastedB.linkidno, QList<int32_t>{2});
    }
    // Whichever row runs, every chart left in the schedule must have a distinct id, so the set's
    // size equals the chart count.
    QSet<int32_t> ids;
    schedule.forEachChart([&ids](const TChart &chart) { ids.insert(chart.idno); });
    QCOMPARE(ids.size(), int(schedule.itemlist[0]->chartlist.size() + target.chartlist.size() +
                             (deleteOriginal ? 0 : schedule.itemlist[1]->chartlist.size())));
}

void TestItemOps::listEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");
    // Each line of the text becomes one entry word followed by a space, so "A\r\nB" gives "A B ".
    QTest::newRow("two lines") << QStringLiteral("A\r\nB") << QStringLiteral("A B ");
    QTest::newRow("one line") << QStringLiteral("設計") << QStringLiteral("設計 ");
    // An empty text gives a fixed placeholder and not an empty entry.
    QTest::newRow("empty") << QString() << QStringLiteral("未入力");
}

void TestItemOps::listEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, entry);
    TItem item;
    item.text = text;
    QCOMPARE(ItemListEntry(item), entry);
}

void TestItemOps::hidingDropsTheLinkOnTheVisibleSide()
{
    Schedule schedule;
    addItems(schedule, m_settings, 3);
    TChart *kept = addChart(schedule, 0, 100);
    TChart *hiddenChart = addChart(schedule, 1, 100);
    TChart *other = addChart(schedule, 2, 100);
    LinkCharts(*kept, *hiddenChart);
    LinkCharts(*kept, *other);
    TItem *first = schedule.itemlist[0].get();
    TItem *second = schedule.itemlist[1].get();
    TItem *third = schedule.itemlist[2].get();
    // The second argument is the new visible order, the third the items to hide; third comes
    // before first, so the texts read "2", "0".
    ApplyItemVisibility(schedule, {third, first}, {second});
    QCOMPARE(texts(schedule), (QStringList{"2", "0"}));
    QCOMPARE(schedule.hiddenItems.size(), size_t(1));
    QVERIFY(!second->visible);
    // Only the link to the hidden chart is dropped; kept and other still link to each other.
    QCOMPARE(kept->linkidno, QList<int32_t>{other->idno});
    QCOMPARE(other->linkidno, QList<int32_t>{kept->idno});
    QVERIFY(numbered(schedule));
}

void TestItemOps::showingAnItemKeepsTheMemosOnTheirItems()
{
    Schedule schedule;
    addItems(schedule, m_settings, 2);
    // A hidden item still carrying the index 0 of its time in the list.
    auto hidden = std::make_unique<TItem>();
    hidden->text = QStringLiteral("hidden");
    hidden->visible = false;
    TItem *restored = hidden.get();
    schedule.hiddenItems.push_back(std::move(hidden));
    TMemoBox *memo = addMemo(schedule, 0, 10);
    TItem *first = schedule.itemlist[0].get();
    TItem *second = schedule.itemlist[1].get();
    // The restored item goes first, so item "0" moves to index 1 and its memo follows; the memo
    // does not go to the hidden item, even though that item also carries index 0.
    ApplyItemVisibility(schedule, {restored, first, second}, {});
    QCOMPARE(texts(schedule), (QStringList{"hidden", "0", "1"}));
    QCOMPARE(memo->itemIndex, 1);
}

void TestItemOps::counterText_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // current is zero-based and shown one-based: 2 of 5 reads as 3/5.
    QTest::newRow("first of one") << 0 << 1 << QStringLiteral("項目：1/1");
    QTest::newRow("third of five") << 2 << 5 << QStringLiteral("項目：3/5");
    // With no items, current -1 and count 0 give 0/0.
    QTest::newRow("none") << -1 << 0 << QStringLiteral("項目：0/0");
}

void TestItemOps::counterText()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(ItemCounterText(current, count), text);
}

QTEST_GUILESS_MAIN(TestItemOps)
#include "tst_itemops.moc"

/*
 * Tests the copy and paste helpers for schedule records. CopyChart and CopyItem make deep copies,
 * CopyItemCharts refreshes only the held charts, and ClearCopy resets a holder.
 * RenumberPastedCharts moves a pasted set onto fresh ids, and RelinkChart restores the links of a
 * chart put back into the schedule. Each test builds its own Fixture, whose chart helper keeps the
 * schedule's nextChartId above every id it places, so ids handed out by the code under test cannot
 * collide with the fixture's.
 */
#include "model/recordcopies.h"
#include "settings/settings.h"

#include <QtTest>

namespace {

// A schedule of `items` items, each with one line; charts are added by the tests.
struct Fixture
{
    Settings settings;
    Schedule schedule;

    explicit Fixture(int items)
    {
        for (int i = 0; i < items; ++i)
            schedule.AddItem(settings);
    }

    // Adds a chart with the given id and links to item `item` and returns the pointer addChart
    // gives back. nextChartId is only ever raised, to idno + 1: a counter of 40 stays 40 for idno
    // 7, while a counter of 1 becomes 8.
    TChart *chart(int item, int32_t idno, QList<int32_t> links = {})
    {
        auto chart = std::make_unique<TChart>(settings);
        chart->idno = idno;
        chart->linkidno = links;
        chart->text = QStringLiteral("作業%1").arg(idno);
        schedule.nextChartId = std::max(schedule.nextChartId, idno + 1);
        return schedule.itemlist[item]->addChart(std::move(chart));
    }
};

} // namespace

class TestRecordCopies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copiesShareNothing();
    void copyItemTakesTheWholeItem();
    void clearCopyEmptiesTheHolder();
    void renumberKeepsLinksWithinTheSet();
    void twoPastedSetsGetDisjointIds();
    void relinkFindsPartnersInTheDesignedOrder();
    void relinkZeroesLinksToDeletedCharts();

};

void TestRecordCopies::copiesShareNothing()
{
    Fixture fixture(1);
    TChart *chart = fixture.chart(0, 7, {3, 9});
    chart->filename = QStringList{QStringLiteral("/tmp/設計書.pdf")};
    chart->rect = PixelRect{1, 2, 3, 4};
    const auto copy = CopyChart(*chart);
    // The copy starts equal to its source; its link and file lists are then changed to show they
    // are separate lists, since the source keeps {3, 9} and its one file.
    QVERIFY(*copy == *chart);
    copy->linkidno.append(11);
    copy->filename.clear();
    QCOMPARE(chart->linkidno, (QList<int32_t>{3, 9}));
    QCOMPARE(chart->filename.size(), 1);

    // A list emptied link by link is the same value as one never set.
    for (int32_t id : {3, 9, 11})
        copy->linkidno.removeAll(id);
    TChart unlinked = *copy;
    unlinked.linkidno.clear();
    QVERIFY(copy->linkidno.isEmpty());
    QVERIFY(unlinked == *copy);
    // The source still holds links {3, 9} and a file name, so it differs from the emptied copy.
    QVERIFY(!(unlinked == *chart));
}

void TestRecordCopies::copyItemTakesTheWholeItem()
{
    Fixture fixture(2);
    TItem &item = *fixture.schedule.itemlist[1];
    item.text = QStringLiteral("基礎工事");
    item.filename = QStringList{QStringLiteral("a.xls")};
    item.printflg = false;
    fixture.schedule.SetLineCount(item, 3, fixture.settings);
    item.lines[2]->cells[4].text = QStringLiteral("伊藤");
    fixture.chart(1, 5);
    fixture.chart(1, 6);
    auto event = std::make_unique<TEvent>(fixture.settings);
    event->eventname = QStringLiteral("検査");
    item.addEvent(std::move(event));

    TCopyItem holder;
    CopyItem(item, holder);
    // Only the ItemFields part is compared as a whole; lines, charts and events are checked one by
    // one below, as the holder's copies are new objects compared by value.
    QCOMPARE(static_cast<const ItemFields &>(holder), static_cast<const ItemFields &>(item));
    QCOMPARE(holder.lines.size(), size_t(3));
    QVERIFY(holder.lines[2]->sameValues(*item.lines[2]));
    QCOMPARE(holder.chartlist.size(), size_t(2));
    QCOMPARE(holder.chartlist[1]->idno, 6);
    QCOMPARE(holder.eventlist.size(), size_t(1));
    QVERIFY(holder.eventlist[0]->sameValues(*item.eventlist[0]));
    // The copied event still points at the source item, not at the holder.
    QCOMPARE(holder.eventlist[0]->item, &item);
    QVERIFY(holder.lines[0].get() != item.lines[0].get());

    // Copying the charts alone replaces the held charts and keeps the rest.
    TItem &first = *fixture.schedule.itemlist[0];
    fixture.chart(0, 8);
    // CopyItemCharts takes the other item's index and its single chart 8 and drops the two charts
    // held before, while the held event stays.
    CopyItemCharts(first, holder);
    QCOMPARE(holder.index, first.index);
    QCOMPARE(holder.chartlist.size(), size_t(1));
    QCOMPARE(holder.chartlist[0]->idno, 8);
    QCOMPARE(holder.eventlist.size(), size_t(1));
}

void TestRecordCopies::clearCopyEmptiesTheHolder()
{
    TCopyItem empty;
    // Clearing a holder that never held a copy still leaves kind and index at 0.
    ClearCopy(empty);
    QCOMPARE(empty.kind, uint8_t(0));
    QCOMPARE(empty.index, 0);

    Fixture fixture(1);
    fixture.chart(0, 4);
    TItem &item = *fixture.schedule.itemlist[0];
    item.subitemvisible = true;
    item.filename = QStringList{QStringLiteral("x")};
    TCopyItem holder;
    // The kind of 5, the set flag and the file name give ClearCopy non-default values to reset.
    holder.kind = 5;
    CopyItem(item, holder);
    ClearCopy(holder);
    QCOMPARE(holder.kind, uint8_t(0));
    QCOMPARE(holder.index, 0);
    QVERIFY(!holder.subitemvisible);
    QVERIFY(holder.lines.empty() && holder.chartlist.empty() && holder.eventlist.empty());
    QVERIFY(holder.filename.isEmpty());
}

void TestRecordCopies::renumberKeepsLinksWithinTheSet()
{
    Fixture fixture(1);
    fixture.schedule.nextChartId = 40;
    TChart a, b, c;
    a.idno = 10;
    a.linkidno = {12, 99};
    b.idno = 12;
    b.linkidno = {10};
    c.idno = 15;
    c.linkidno = {0, 12};
    const std::array<TChart *, 3> pasted{&a, &b, &c};
    // Ids move by the same offset, so a link from a to 12 becomes 42; a link to an id outside the
    // set becomes 0, a link of 0 stays 0, and the counter ends one past the largest new id, 45 +
    // 1.
    RenumberPastedCharts(pasted, fixture.schedule);
    // n + id − m with n = 40, m = 10.
    QCOMPARE(a.idno, 40);
    QCOMPARE(b.idno, 42);
    QCOMPARE(c.idno, 45);
    QCOMPARE(fixture.schedule.nextChartId, 46);
    QCOMPARE(a.linkidno, (QList<int32_t>{42, 0})); // 99 named no chart of the set
    QCOMPARE(b.linkidno, (QList<int32_t>{40}));
    QCOMPARE(c.linkidno, (QList<int32_t>{0, 42}));
}

void TestRecordCopies::twoPastedSetsGetDisjointIds()
{
    Fixture fixture(1);
    fixture.schedule.nextChartId = 3;
    TChart a, b, c, d;
    a.idno = 1;
    a.linkidno = {2};
    b.idno = 2;
    c = a;
    d = b;
    const std::array<TChart *, 2> first{&a, &b};
    const std::array<TChart *, 2> second{&c, &d};
    // The second set starts from the counter the first left at 5, so copies of the same two charts
    // get 5 and 6 instead of reusing 3 and 4; c and d were copied before renumbering and still
    // held ids 1 and 2.
    RenumberPastedCharts(first, fixture.schedule);
    RenumberPastedCharts(second, fixture.schedule);
    QCOMPARE(QList<int32_t>({a.idno, b.idno}), (QList<int32_t>{3, 4}));
    QCOMPARE(QList<int32_t>({c.idno, d.idno}), (QList<int32_t>{5, 6}));
    QCOMPARE(a.linkidno, (QList<int32_t>{4}));
    QCOMPARE(c.linkidno, (QList<int32_t>{6}));
    QCOMPARE(fixture.schedule.nextChartId, 7);
}

void TestRecordCopies::relinkFindsPartnersInTheDesignedOrder()
{
    // Id 20 exists twice (in item 0 and item 3): from item 2 the later item wins; id 30 only
    // lies before it.
    Fixture fixture(4);
    TChart *early = fixture.chart(0, 20);
    TChart *later = fixture.chart(3, 20);
    TChart *before = fixture.chart(1, 30);
    auto back = std::make_unique<TChart>(fixture.settings);
    back->idno = 50;
    back->linkidno = {20, 30};
    TChart *restored = fixture.schedule.itemlist[2]->addChart(std::move(back));

    // RelinkChart appends the restored chart's id 50 to the partner found for each of its links
    // and leaves the restored chart's own list as it is.
    RelinkChart(fixture.schedule, 2, *restored);
    QCOMPARE(later->linkidno, (QList<int32_t>{50}));
    QVERIFY(early->linkidno.isEmpty());
    QCOMPARE(before->linkidno, (QList<int32_t>{50}));
    QCOMPARE(restored->linkidno, (QList<int32_t>{20, 30}));
    // A second relink adds nothing twice.
    RelinkChart(fixture.schedule, 2, *restored);
    QCOMPARE(later->linkidno, (QList<int32_t>{50}));
}

void TestRecordCopies::relinkZeroesLinksToDeletedCharts()
{
    Fixture fixture(1);
    TChart *chart = fixture.chart(0, 5, {77});
    // No chart has id 77, so the link is set to 0 in place rather than removed, and the list stays
    // one entry long.
    RelinkChart(fixture.schedule, 0, *chart);
    QCOMPARE(chart->linkidno, (QList<int32_t>{0}));
}

QTEST_GUILESS_MAIN(TestRecordCopies)
#include "tst_recordcopies.moc"

// Putting a snapshot back, kind by kind, on a schedule built in code: each edit is recorded through
// the history as the editing code records it, made, and undone; the whole document must then be
// what it was before the edit. A failing allocation during the restore leaves the schedule as it
// was and keeps the snapshot.

#include "edit/item/itemops.h"
#include "edit/item/itempanelops.h"
#include "model/chartlinks.h"
#include "model/edithistory.h"
#include "model/recordcopies.h"
#include "model/undo.h"
#include "settings/settings.h"
#include "support/allocationfailure.h"
#include "support/undodump.h"

#include <QtTest>

namespace {

// Three items; item 1 has two lines and an event on line 1. Charts 1 (item 0) and 2 (item 1, line
// 0) are linked, so are 3 (item 1, line 1) and 4 (item 2). Memos 0 and 1 lie on items 0 and 2.
struct Model
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    EditHistory history;

    Model()
    {
        // Two sub-item columns, so each line has the cells[0] and cells[1] that the edits below
        // read and change.
        schedule.subItemColCount = 2;
        for (int i = 0; i < 3; ++i) {
            TItem *item = schedule.AddItem(settings);
            item->text = QStringLiteral("項目%1").arg(i);
        }
        TItem &second = *schedule.itemlist[1];
        schedule.SetLineCount(second, 2, settings);
        second.subitemvisible = true;
        second.height = 60;
        for (const auto &line : second.lines)
            line->cells[1].text = QStringLiteral("担当");
        // Links are entered on both partners: 1 and 2 name each other, as do 3 and 4. ChartsDelete
        // and the relink test rely on this.
        chart(0, 1, 0, {2});
        chart(1, 2, 0, {1});
        chart(1, 3, 1, {4});
        chart(2, 4, 0, {3});
        auto event = std::make_unique<TEvent>(settings);
        event->line = 1;
        // Same day base as the charts, whose start is 46000 plus their idno.
        event->eventdate = 46000;
        event->eventname = QStringLiteral("検収");
        second.addEvent(std::move(event));
        memo(0, QStringLiteral("メモ0"));
        memo(2, QStringLiteral("メモ1"));
    }

    // Dates come from the idno: chart 3 starts at 46003 and ends at 46006, 3 days. nextChartId is
    // kept at least one past the largest idno given here, 5 after the constructor.
    TChart *chart(int item, int32_t idno, int line, QList<int32_t> links = {})
    {
        auto chart = std::make_unique<TChart>(settings);
        chart->idno = idno;
        chart->line = line;
        chart->linkidno = links;
        chart->startposition = 46000 + idno;
        chart->endposition = chart->startposition + 3;
        chart->nissuu = 3;
        chart->text = QStringLiteral("作業%1").arg(idno);
        schedule.nextChartId = std::max(schedule.nextChartId, idno + 1);
        return schedule.itemlist[item]->addChart(std::move(chart));
    }

    TMemoBox *memo(int item, const QString &text)
    {
        // The memo's number is the list size at the time it is added. Memos made in the
        // constructor are 0 and 1, and one added later by an edit is 2.
        auto memo = std::make_unique<TMemoBox>(settings, int(schedule.memolist.size()));
        memo->itemIndex = item;
        memo->top = 5;
        memo->text = text;
        schedule.memolist.push_back(std::move(memo));
        return schedule.memolist.back().get();
    }

    TItem &item(int index) { return *schedule.itemlist[index]; }
    // Used below for charts on items 0, 1 and 2 alike, with nothing but the idno to go on.
    TChart *chartById(int32_t idno) { return FindLinkedChart(schedule, -1, idno); }

    // An item index of -1 leaves currentItem null; that is used by the multi-chart and memo kinds.
    // The selection and memo go straight into the EditContext that history.record snapshots from.
    void record(EditKind kind, int item, QList<TChart *> selection = {}, const TMemoBox *memo = nullptr)
    {
        EditContext context;
        context.currentItem = item >= 0 ? schedule.itemlist[item].get() : nullptr;
        context.selection = selection;
        context.currentMemo = memo;
        history.record(kind, context, schedule, false);
    }

    // Byte form of schedule and calendar. Two equal dumps are what the tests take as "the document
    // is as it was".
    QByteArray dump() const { return UndoDump(schedule, calendar); }

    // The edit of `kind`, recorded as the editing code records it (after the change for kinds 2-4,
    // 17, 21 and 24, before it for the others).
    void edit(EditKind kind)
    {
        switch (kind) {
        case EditKind::ItemAdd:
            schedule.AddItem(settings);
            // Items 0 to 2 exist, so the new item is index 3. It is recorded after it is made.
            record(kind, 3);
            break;
        case EditKind::ItemInsert:
            schedule.AddItem(settings);
            // The new item is appended at index 3 and then moved to 1. The record names its final
            // place.
            MoveItem(schedule, 3, 1);
            record(kind, 1);
            break;
        case EditKind::ItemPaste: {
            TCopyItem copy;
            CopyItem(item(1), copy);
            TItem *target = schedule.AddItem(settings);
            // Item 1 is copied into a fresh item, which then takes position 1 like an insert.
            PasteItemInto(schedule, settings, copy, *target, true);
            MoveItem(schedule, 3, 1);
            record(kind, 1);
            break;
        }
        case EditKind::ItemDelete:
            // Recorded before the delete, so the snapshot still holds item 1 with charts 2 and 3,
            // its two lines and the event.
            record(kind, 1);
            DeleteItem(schedule, 1);
            break;
        case EditKind::ItemEdit:
            record(kind, 1);
            item(1).text = QStringLiteral("変更");
            item(1).lines[1]->cells[1].text = QStringLiteral("別の人");
            break;
        case EditKind::ItemColor:
            record(kind, 1);
            item(1).color = 0x00FF00;
            item(1).lines[0]->cells[1].color = 0x0000FF;
            break;
        case EditKind::ItemFont:
            record(kind, 1);
            item(1).font = FontSpec{QStringLiteral("Noto Sans CJK JP"), 14, 0xFF};
            item(1).alignment = AlignRight;
            item(1).lines[1]->cells[0].font.size = 20;
            item(1).lines[1]->cells[0].alignment = AlignCenter;
            break;
        case EditKind::LineAdd:
            record(kind, 1);
            // Index 2 is past item 1's two lines, so this appends. LineInsert below puts the new
            // line at index 0 instead.
            InsertLine(schedule, item(1), 2, settings);
            break;
        case EditKind::LineInsert:
            record(kind, 1);
            InsertLine(schedule, item(1), 0, settings);
            break;
        case EditKind::LineDelete:
            record(kind, 1);
            item(1).deleteLine(schedule, 1, 30);
            break;
        case EditKind::ChartDelete: {
            record(kind, 1);
            TChart *doomed = chartById(2);
            // Unlinking first makes chart 1 forget chart 2. The undo must therefore put the link
            // back on a chart it did not remove.
            UnlinkChart(schedule, *doomed);
            erase_if(item(1).chartlist, [doomed](const auto &chart) { return chart.get() == doomed; });
            break;
        }
        case EditKind::ChartEdit:
            record(kind, 1);
            chartById(3)->startposition += 2;
            chartById(3)->text = QStringLiteral("延期");
            break;
        case EditKind::ChartPaste: {
            record(kind, 1);
            auto copy = CopyChart(*chartById(3));
            // A fresh id and no links: the pasted chart must not claim chart 4 as a partner.
            copy->idno = schedule.takeChartId();
            copy->linkidno.clear();
            item(1).addChart(std::move(copy));
            break;
        }
        case EditKind::ChartsDelete: {
            // The selection is taken while both charts still exist. They live on items 1 and 2, so
            // no single current item is given.
            record(kind, -1, {chartById(2), chartById(4)});
            for (int32_t idno : {2, 4}) {
                TChart *doomed = chartById(idno);
                // The owner is read before erase_if destroys the chart that doomed points to.
                const int owner = doomed->itemIndex;
                UnlinkChart(schedule, *doomed);
                erase_if(item(owner).chartlist,
                              [doomed](const auto &chart) { return chart.get() == doomed; });
            }
            break;
        }
        case EditKind::ChartsEdit:
            record(kind, -1, {chartById(1), chartById(4)});
            chartById(1)->color = 0x123456;
            chartById(4)->endposition += 1;
            break;
        case EditKind::ChartsPaste: {
            QList<TChart *> pasted;
            for (int target : {0, 2}) {
                // Each copy keeps chart 1's link list {2}. The copies are recorded after they
                // exist, with the pasted charts as the selection.
                auto copy = CopyChart(*chartById(1));
                copy->idno = schedule.takeChartId();
                pasted.append(item(target).addChart(std::move(copy)));
            }
            record(kind, -1, pasted);
            break;
        }
        case EditKind::ChartRepeat:
            record(kind, 2);
            for (int step = 1; step <= 3; ++step) {
                auto copy = CopyChart(*chartById(4));
                copy->idno = schedule.takeChartId();
                copy->linkidno.clear();
                // Copies of chart 4, which starts at 46004, land at 46011, 46018 and 46025.
                copy->startposition += 7 * step;
                item(2).addChart(std::move(copy));
            }
            break;
        case EditKind::EventEdit: {
            record(kind, 1);
            // One existing event is renamed and a second one is added. The undo must both revert
            // the name and drop the new event.
            item(1).eventlist.front()->eventname = QStringLiteral("納品");
            item(1).addEvent(std::make_unique<TEvent>(settings));
            break;
        }
        case EditKind::LineCount:
            record(kind, 1);
            // Line count, height and sub-item visibility change together, and all three must come
            // back.
            schedule.SetLineCount(item(1), 1, settings);
            item(1).height = 30;
            item(1).subitemvisible = false;
            break;
        case EditKind::MemoAdd:
        case EditKind::MemoPaste:
            // Both kinds append memo 2 on item 1 and record it after it is made.
            record(kind, -1, {}, memo(1, QStringLiteral("追加")));
            break;
        case EditKind::MemoEdit: {
            // Memo 1 lies on item 2. Its text, position and width change after the record.
            TMemoBox &memo = *schedule.memolist[1];
            record(kind, -1, {}, &memo);
            memo.text = QStringLiteral("書き換え");
            memo.position += 4;
            memo.width = 200;
            break;
        }
        case EditKind::MemoDelete:
            record(kind, -1, {}, schedule.memolist[1].get());
            // Memo 1 is the last in the list, so pop_back removes exactly the recorded memo.
            schedule.memolist.pop_back();
            break;
        case EditKind::TitleEdit:
        case EditKind::None:
            break;
        }
    }
};

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyKindPutsTheDocumentBack_data();
    void everyKindPutsTheDocumentBack();
    void failingAllocationLeavesEverythingAsItWas_data();
    void failingAllocationLeavesEverythingAsItWas();
    void anItemThatIsGoneLeavesTheSchedule_data();
    void anItemThatIsGoneLeavesTheSchedule();
    void restoredMemosAreNumberedInListOrder_data();
    void restoredMemosAreNumberedInListOrder();
    void deletedLinkedChartRelinksOnlyToPartnersThatExist();
    void undoingAMemoAddWithNoMemoLeftChangesNothing();
};

namespace {

void addKindRows()
{
    QTest::addColumn<EditKind>("kind");
    // One row per kind from ItemAdd through kEditKindCount inclusive. A row is named by the kind
    // number and the caption text after its first '-', trimmed.
    for (int kind = int(EditKind::ItemAdd); kind <= kEditKindCount; ++kind)
        QTest::addRow("%d %s", kind,
                      qPrintable(UndoCaption(EditKind(kind)).section(QLatin1Char('-'), 1).trimmed()))
            << EditKind(kind);
}

} // namespace

void TestUndo::everyKindPutsTheDocumentBack_data()
{
    addKindRows();
}

void TestUndo::everyKindPutsTheDocumentBack()
{
    QFETCH(EditKind, kind);
    Model model;
    const QByteArray before = model.dump();
    model.edit(kind);
    // The edit must have been recorded under its own kind.
    QCOMPARE(model.history.kind(), kind);
    // Guards against an edit that changes nothing, which would make the final comparison prove
    // nothing.
    QVERIFY(model.dump() != before);

    const UndoOutcome outcome = RestoreSnapshot(model.history, model.schedule);
    QVERIFY(outcome.restored);
    QCOMPARE(model.dump(), before);
    // Events know their item again.
    for (const auto &item : model.schedule.itemlist)
        for (const auto &event : item->eventlist)
            QCOMPARE(event->item, item.get());
}

void TestUndo::failingAllocationLeavesEverythingAsItWas_data()
{
    addKindRows();
}

void TestUndo::failingAllocationLeavesEverythingAsItWas()
{
    QFETCH(EditKind, kind);
    Model model;
    model.edit(kind);
    const QByteArray edited = model.dump();
    int failures = 0;
    // Attempt N makes the Nth allocation of the restore throw; the count is reset each time. If
    // the restore makes five allocations, attempts 1 to 5 throw and attempt 6 completes, leaving
    // the document restored and failures at 5.
    for (long failAt = 1;; ++failAt) {
        const long liveBefore = g_liveAllocations.load();
        bool failed = false;
        g_allocationCount = 0;
        g_failingAllocationNumber = failAt;
        try {
            RestoreSnapshot(model.history, model.schedule);
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        // Reset right after the restore, before the comparisons allocate.
        g_failingAllocationNumber = 0;
        const long liveAfter = g_liveAllocations.load();
        // The first attempt that does not throw ends the loop. That attempt's restore stands.
        if (!failed)
            break;
        ++failures;
        // Whatever was made for the restore was given back.
        QCOMPARE(liveAfter, liveBefore);
        // A thrown restore must leave the edited schedule untouched. The history must still hold
        // the kind, so the snapshot is kept for another try.
        QCOMPARE(model.dump(), edited);
        QCOMPARE(model.history.kind(), kind);
    }
    // Kinds that make copies do fail somewhere.
    const bool copies = kind != EditKind::ItemAdd && kind != EditKind::ItemInsert &&
                        kind != EditKind::ItemPaste && kind != EditKind::ItemEdit &&
                        kind != EditKind::ItemColor && kind != EditKind::ItemFont &&
                        kind != EditKind::ChartsPaste && kind != EditKind::MemoAdd &&
                        kind != EditKind::MemoEdit && kind != EditKind::MemoPaste;
    if (copies)
        QVERIFY(failures > 0);
}

void TestUndo::anItemThatIsGoneLeavesTheSchedule_data()
{
    QTest::addColumn<EditKind>("kind");
    for (EditKind kind : {EditKind::ItemAdd, EditKind::ItemDelete, EditKind::ItemEdit, EditKind::LineDelete,
                          EditKind::ChartEdit, EditKind::ChartsEdit, EditKind::EventEdit})
        QTest::addRow("%d", int(kind)) << kind;
}

void TestUndo::anItemThatIsGoneLeavesTheSchedule()
{
    QFETCH(EditKind, kind);
    Model model;
    // For ItemDelete a fourth item is added, so the recorded index 3 names a slot the restore
    // would put an item back into.
    const int last = kind == EditKind::ItemDelete ? 3 : 2;
    if (kind == EditKind::ItemDelete)
        model.schedule.AddItem(model.settings);
    // Chart 4 is on item 2 and serves as the selection for the chart-edit kinds.
    model.record(kind, last, {model.chartById(4)});
    // The snapshot's item (or the place it would come back to) is gone behind the history's back.
    DeleteItem(model.schedule, last);
    // Deleting item 0 shifts every index down by one, so even a surviving item no longer sits
    // where it was recorded.
    DeleteItem(model.schedule, 0);
    const QByteArray before = model.dump();

    const UndoOutcome outcome = RestoreSnapshot(model.history, model.schedule);
    // The restore must refuse and leave the schedule byte for byte as it found it.
    QVERIFY(!outcome.restored);
    QCOMPARE(model.dump(), before);
}

void TestUndo::restoredMemosAreNumberedInListOrder_data()
{
    QTest::addColumn<EditKind>("kind");
    QTest::newRow("memo add") << EditKind::MemoAdd;
    QTest::newRow("memo delete") << EditKind::MemoDelete;
    QTest::newRow("memo paste") << EditKind::MemoPaste;
}

void TestUndo::restoredMemosAreNumberedInListOrder()
{
    QFETCH(EditKind, kind);
    Model model;
    // Memo 2 is added on item 1, giving three memos numbered 0, 1 and 2.
    model.memo(1, QStringLiteral("メモ2"));
    Schedule &schedule = model.schedule;
    if (kind == EditKind::MemoDelete) {
        // The middle memo goes; the others are numbered again as the memo delete leaves them.
        model.record(kind, -1, {}, schedule.memolist[1].get());
        schedule.memolist.erase(schedule.memolist.begin() + 1);
        // After the erase, the old memo 2 is second in the list, so it is renumbered to 1.
        schedule.memolist[1]->memoIndex = 1;
    } else {
        // A memo list whose numbers are out of order, as a file may give it.
        schedule.memolist[0]->memoIndex = 2;
        // The numbers now run 2, 1, 0 in list order. The memo then added gets 3, the list size.
        schedule.memolist[2]->memoIndex = 0;
        model.record(kind, -1, {}, model.memo(1, QStringLiteral("追加")));
    }
    QVERIFY(RestoreSnapshot(model.history, schedule).restored);
    model.history.clear();
    QList<int> numbers;
    for (const auto &memo : schedule.memolist)
        numbers.append(memo->memoIndex);
    // Whatever the starting numbers, the restore leaves them running 0, 1, 2 in list order.
    QCOMPARE(numbers, (QList<int>{0, 1, 2}));

    // A later memo edit and its undo hit the memo they name, and only it.
    TMemoBox &last = *schedule.memolist[2];
    const QString text = last.text;
    const QByteArray before = model.dump();
    // The edit names the list's last memo by pointer. Its undo must change that memo alone.
    model.record(EditKind::MemoEdit, -1, {}, &last);
    last.text = QStringLiteral("書き換え");
    QVERIFY(RestoreSnapshot(model.history, schedule).restored);
    QCOMPARE(last.text, text);
    QCOMPARE(model.dump(), before);
}

void TestUndo::deletedLinkedChartRelinksOnlyToPartnersThatExist()
{
    Model model;
    model.edit(EditKind::ChartsDelete); // charts 2 and 4 go; 1 and 3 forget them
    // After ChartsDelete, chart 1's only partner is gone and its list is empty.
    QVERIFY(model.chartById(1)->linkidno.isEmpty());
    // Chart 1 goes too, behind the history's back.
    erase_if(model.item(0).chartlist, [](const auto &chart) { return chart->idno == 1; });

    QVERIFY(RestoreSnapshot(model.history, model.schedule).restored);
    // Chart 2 lost its partner: the entry is 0. Charts 3 and 4 are linked both ways again.
    QCOMPARE(model.chartById(2)->linkidno, (QList<int32_t>{0}));
    QCOMPARE(model.chartById(3)->linkidno, (QList<int32_t>{4}));
    QCOMPARE(model.chartById(4)->linkidno, (QList<int32_t>{3}));
}

void TestUndo::undoingAMemoAddWithNoMemoLeftChangesNothing()
{
    Model model;
    model.edit(EditKind::MemoAdd);
    // The appended memo and every other memo are removed behind the history's back.
    model.schedule.memolist.clear();
    const QByteArray before = model.dump();
    // With no memo left for the add to take back, the restore reports failure and changes nothing.
    QVERIFY(!RestoreSnapshot(model.history, model.schedule).restored);
    QCOMPARE(model.dump(), before);
}

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"

// The edit history on its own: steps kept by what they name, undone and redone any number of times,
// joined while typing, dropped past the depth and the memory cap, and the captions of both commands.

#include "model/calendar.h"
#include "model/edithistory.h"
#include "settings/settings.h"
#include "support/undodump.h"

#include <QtTest>

#include <functional>

namespace {

// Three items of one line; item 0 holds chart 1, item 2 chart 2, linked with each other; one memo
// on item 1. Working hours 7 to 16.
struct Document
{
    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    EditHistory history;

    Document()
    {
        calendar.setWorkingHours(7, 16);
        for (int i = 0; i < 3; ++i)
            schedule.AddItem(settings)->text = QStringLiteral("項目%1").arg(i);
        TChart &one = chart(0, 1);
        TChart &two = chart(2, 2);
        one.linkidno = {two.idno};
        two.linkidno = {one.idno};
        auto memo = std::make_unique<TMemoBox>(settings, 0);
        memo->text = QStringLiteral("メモ");
        memo->itemIndex = 1;
        schedule.memolist.push_back(std::move(memo));
    }

    TChart &chart(int item, int id)
    {
        auto chart = std::make_unique<TChart>(settings);
        chart->idno = id;
        chart->itemIndex = item;
        chart->text = QStringLiteral("作業%1").arg(id);
        schedule.nextChartId = std::max(schedule.nextChartId, id + 1);
        return *schedule.itemlist[item]->addChart(std::move(chart));
    }

    // One edit through the history; false when it kept no step.
    bool edit(EditKind kind, const EditScope &scope, const std::function<void()> &change, int mergeKey = 0)
    {
        history.begin(kind, scope, schedule, calendar, 0, mergeKey);
        change();
        return history.commit(schedule, calendar, 0);
    }

    QByteArray dump() const { return UndoDump(schedule, calendar); }
};

// Inserts an empty item at `position`, renumbering the items after it.
void insertItem(Document &document, int position)
{
    Schedule &schedule = document.schedule;
    auto item = std::make_unique<TItem>(document.settings, schedule);
    item->text = QStringLiteral("挿入");
    schedule.itemlist.insert(schedule.itemlist.begin() + position, std::move(item));
    schedule.ReindexItems();
}

} // namespace

class TestEditHistory : public QObject
{
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void everyStepGoesBackAndForth();
    void aChangeOutsideTheItemsIsKept();
    void nothingChangedKeepsNoStep();
    void typingJoinsOneStepUntilAnUndo();
    void aNewEditDropsTheUndoneSteps();
    void depthAndMemoryDropTheOldestSteps();
    void switchedOffKeepsNothing();
};

void TestEditHistory::captions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("redo");
    QTest::newRow("none") << 0 << "元に戻す(&U)" << "やり直し(&N)";
    QTest::newRow("1") << 1 << "元に戻す(&U) - タイトル編集" << "やり直し(&N) - タイトル編集";
    QTest::newRow("12") << 12 << "元に戻す(&U) - チャート削除/切取" << "やり直し(&N) - チャート削除/切取";
    QTest::newRow("17") << 17 << "元に戻す(&U) - 複数チャート貼り付け" << "やり直し(&N) - 複数チャート貼り付け";
    QTest::newRow("24") << 24 << "元に戻す(&U) - メモ貼り付け" << "やり直し(&N) - メモ貼り付け";
    QTest::newRow("a chart moved to another item") << 25 << "元に戻す(&U) - チャート移動"
                                                   << "やり直し(&N) - チャート移動";
    QTest::newRow("sort") << 30 << "元に戻す(&U) - 項目の並び替え" << "やり直し(&N) - 項目の並び替え";
    QTest::newRow("past the table") << 99 << "元に戻す(&U)" << "やり直し(&N)";
}

void TestEditHistory::captions()
{
    QFETCH(int, kind);
    QFETCH(QString, undo);
    QFETCH(QString, redo);
    QCOMPARE(UndoCaption(EditKind(kind)), undo);
    QCOMPARE(RedoCaption(EditKind(kind)), redo);
}

void TestEditHistory::everyStepGoesBackAndForth()
{
    Document document;
    Schedule &schedule = document.schedule;
    QList<QByteArray> states{document.dump()};
    const auto keep = [&](bool kept) {
        QVERIFY(kept);
        states.append(document.dump());
    };
    // An item inserted at the top: every item after it moves down.
    keep(document.edit(EditKind::ItemInsert, EditScope::run(0, 0), [&] { insertItem(document, 0); }));
    // An item inserted before item 1, which changes too and moves down with the others.
    EditScope insertAndChange = EditScope::run(1, 0);
    insertAndChange.items = {1};
    keep(document.edit(EditKind::ItemInsert, insertAndChange, [&] {
        schedule.itemlist[1]->color = 0x00FF00;
        insertItem(document, 1);
    }));
    // Chart 1 (now in item 2) deleted: its partner in another item forgets it.
    QCOMPARE(schedule.itemlist[2]->chartlist[0]->idno, 1);
    keep(document.edit(EditKind::ChartDelete, EditScope::item(2), [&] {
        schedule.unlinkChart(1);
        schedule.itemlist[2]->chartlist.clear();
    }));
    // Item 3, which holds the memo, deleted: the memo moves to the next item.
    QCOMPARE(schedule.memolist[0]->itemIndex, 3);
    keep(document.edit(EditKind::ItemDelete, EditScope::run(3, 1), [&] {
        schedule.itemlist.erase(schedule.itemlist.begin() + 3);
        schedule.ReindexItems();
    }));
    // The title, a column title and the working hours.
    keep(document.edit(EditKind::TitleEdit, EditScope::none(), [&] { schedule.title = QStringLiteral("工程表"); }));
    keep(document.edit(EditKind::WorkingHours, EditScope::none(), [&] { document.calendar.setWorkingHours(8, 17); }));
    // The whole list reversed, then an item hidden.
    keep(document.edit(EditKind::ItemSort, EditScope::run(0, int(schedule.itemlist.size())), [&] {
        std::reverse(schedule.itemlist.begin(), schedule.itemlist.end());
        schedule.ReindexItems();
    }));
    keep(document.edit(EditKind::ItemVisibility, EditScope::wholeSchedule(schedule), [&] {
        auto hidden = std::move(schedule.itemlist[0]);
        hidden->visible = false;
        schedule.itemlist.erase(schedule.itemlist.begin());
        schedule.hiddenItems.push_back(std::move(hidden));
        schedule.ReindexItems();
    }));
    QCOMPARE(document.history.undoCount(), states.size() - 1);

    // Back to the start one step at a time, forward to the end, and back again.
    for (int round = 0; round < 2; ++round) {
        for (qsizetype step = states.size() - 1; step > 0; --step) {
            document.history.undo(schedule, document.calendar);
            QCOMPARE(document.dump(), states[step - 1]);
        }
        QVERIFY(!document.history.canUndo());
        for (qsizetype step = 1; step < states.size(); ++step) {
            document.history.redo(schedule, document.calendar);
            QCOMPARE(document.dump(), states[step]);
        }
        QVERIFY(!document.history.canRedo());
    }
}

void TestEditHistory::aChangeOutsideTheItemsIsKept()
{
    Document document;
    const QByteArray before = document.dump();
    // Only item 0 is named, yet the link list of chart 2 in item 2 changes with it.
    QVERIFY(document.edit(EditKind::ChartDelete, EditScope::item(0), [&] {
        document.schedule.unlinkChart(1);
        document.schedule.itemlist[0]->chartlist.clear();
    }));
    QVERIFY(document.schedule.itemlist[2]->chartlist[0]->linkidno.isEmpty());
    // The view is told which chart outside the items had its links changed.
    QCOMPARE(document.history.relinkedByCommit(), std::optional(std::vector<int32_t>{2}));
    TChart *partner = document.schedule.itemlist[2]->chartlist[0].get();
    const StepOutcome undone = document.history.undo(document.schedule, document.calendar);
    QCOMPARE(undone.relinkedCharts, std::vector<int32_t>{2});
    QCOMPARE(document.dump(), before);
    // The partner is the same record, given its list back.
    QCOMPARE(document.schedule.itemlist[2]->chartlist[0].get(), partner);
    QCOMPARE(partner->linkidno, QList<int32_t>{1});
}

void TestEditHistory::nothingChangedKeepsNoStep()
{
    Document document;
    QVERIFY(!document.edit(EditKind::ItemEdit, EditScope::item(1), [] {}));
    // A chart's pixel rectangle is the view's: laying it out again is no edit.
    QVERIFY(!document.edit(EditKind::ChartEdit, EditScope::item(0),
                           [&] { document.schedule.itemlist[0]->chartlist[0]->rect.left = 40; }));
    QVERIFY(!document.history.canUndo());
}

void TestEditHistory::typingJoinsOneStepUntilAnUndo()
{
    Document document;
    TItem &item = *document.schedule.itemlist[1];
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")})
        QVERIFY(document.edit(EditKind::ItemEdit, EditScope::item(1), [&] { item.text = text; }, 2));
    QCOMPARE(document.history.undoCount(), 1);
    // Another item is another run.
    QVERIFY(document.edit(EditKind::ItemEdit, EditScope::item(0),
                          [&] { document.schedule.itemlist[0]->text = QStringLiteral("x"); }, 1));
    QCOMPARE(document.history.undoCount(), 2);
    document.history.undo(document.schedule, document.calendar);
    // After an undo the same item starts a step of its own.
    QVERIFY(document.edit(EditKind::ItemEdit, EditScope::item(1),
                          [&] { document.schedule.itemlist[1]->text = QStringLiteral("abcd"); }, 2));
    QCOMPARE(document.history.undoCount(), 2);
    document.history.undo(document.schedule, document.calendar);
    QCOMPARE(document.schedule.itemlist[1]->text, QStringLiteral("abc"));
    document.history.undo(document.schedule, document.calendar);
    QCOMPARE(document.schedule.itemlist[1]->text, QStringLiteral("項目1"));
}

void TestEditHistory::aNewEditDropsTheUndoneSteps()
{
    Document document;
    Schedule &schedule = document.schedule;
    document.edit(EditKind::TitleEdit, EditScope::none(), [&] { schedule.title = QStringLiteral("一"); });
    document.edit(EditKind::TitleEdit, EditScope::none(), [&] { schedule.title = QStringLiteral("二"); });
    document.history.undo(schedule, document.calendar);
    QCOMPARE(document.history.redoKind(), EditKind::TitleEdit);
    document.edit(EditKind::ItemColor, EditScope::item(0), [&] { schedule.itemlist[0]->color = 0x0000FF; });
    QVERIFY(!document.history.canRedo());
    QCOMPARE(document.history.undoCount(), 2);
    QCOMPARE(document.history.undoKind(), EditKind::ItemColor);
}

void TestEditHistory::depthAndMemoryDropTheOldestSteps()
{
    Document document;
    Schedule &schedule = document.schedule;
    document.history.setLevels(3);
    for (int i = 1; i <= 5; ++i)
        document.edit(EditKind::TitleEdit, EditScope::none(), [&] { schedule.title = QString::number(i); });
    QCOMPARE(document.history.undoCount(), 3);
    while (document.history.canUndo())
        document.history.undo(schedule, document.calendar);
    // The oldest steps went: the title stays where the third edit found it.
    QCOMPARE(schedule.title, QStringLiteral("2"));

    // A cap below two steps keeps the newest one alone.
    Document capped;
    capped.history.setMemoryCap(1);
    for (int i = 0; i < 3; ++i)
        capped.edit(EditKind::ItemEdit, EditScope::item(i), [&] { capped.schedule.itemlist[i]->text = QStringLiteral("新"); });
    QCOMPARE(capped.history.undoCount(), 1);
    QCOMPARE(capped.history.undoKind(), EditKind::ItemEdit);
    QVERIFY(capped.history.bytes() > 0);
}

void TestEditHistory::switchedOffKeepsNothing()
{
    Document document;
    document.edit(EditKind::TitleEdit, EditScope::none(), [&] { document.schedule.title = QStringLiteral("一"); });
    document.history.setEnabled(false);
    QVERIFY(!document.history.canUndo());
    QVERIFY(!document.edit(EditKind::TitleEdit, EditScope::none(),
                           [&] { document.schedule.title = QStringLiteral("二"); }));
    QVERIFY(!document.history.canUndo());
    QCOMPARE(document.history.undoCaption(), QStringLiteral("元に戻す(&U)"));
}

QTEST_GUILESS_MAIN(TestEditHistory)
#include "tst_edithistory.moc"

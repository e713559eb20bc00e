// The item commands run through their commands on a started window: the item list, the counter,
// the current item, the undo snapshot each records and the dialogs of sort, delete-chosen and hide.

#include "edit/chart/chartareacontroller.h"
#include "edit/item/dlgitemdeleteall.h"
#include "edit/item/dlgiteminvisibility.h"
#include "edit/item/dlgitemsort.h"
#include "edit/item/itemcommands.h"
#include "platform/ui/modalrun.h"
#include "settings/settings.h"
#include "support/allocationfailure.h"
#include "support/chartwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using ChartWindow::at;

// Each test starts a window through start() and then drives the item actions, reading the list,
// the current item, the counter label and the undo history back.
class TestItemCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        m_fixture.reset();
        m_window = nullptr;
    }

    void addToAnEmptySchedule();
    void insertBeforeTheThirdKeepsItsMemo();
    void deleteAnsweredNoChangesNothing();
    void deletingTheOnlyItemClearsTheSelection();
    void deletingTheLastOfFiveSelectsTheNewLast();
    void copyDeletePasteKeepsIdsCopyPasteRenumbers_data();
    void copyDeletePasteKeepsIdsCopyPasteRenumbers();
    void moveUpAndDown_data();
    void moveUpAndDown();
    void sortByTextSelectsTheFirstAndIsOneStep();
    void deleteChosenRefusesNothingAndAsks();
    void hideKeepsTheChosenPlace();
    void runningOutOfMemoryKeepsTheList_data();
    void runningOutOfMemoryKeepsTheList();

private:
    // The window starts with the given number of items. Their texts are set to their indexes so an
    // order can be read back with texts(), and updateActions makes the enabled states match before
    // any check.
    void start(int items)
    {
        Settings settings;
        m_window = &ChartWindow::start(*m_fixture, items, settings);
        for (int i = 0; i < items; ++i)
            schedule().itemlist[i]->text = QString::number(i);
        commands().updateActions();
    }
    Schedule &schedule() { return m_window->schedule(); }
    EditorState &state() { return m_window->state(); }
    // Found by object name and dereferenced without a check.
    ItemCommands &commands() { return *m_window->findChild<ItemCommands *>(QStringLiteral("itemCommands")); }
    QAction *action(const char *name) { return m_window->action(QLatin1String(name)); }
    void run(const char *name) { action(name)->trigger(); }
    // Goes through selectItem so the current item, the counter and the enabled actions stay in
    // step.
    void makeCurrent(int index) { commands().selectItem(index); }
    // The label reads "項目：current/total" with a 1-based current item, so index 2 of 6 items reads
    // "項目：3/6", and no current item reads 0.
    QString counter() { return m_window->findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(); }
    QStringList texts()
    {
        QStringList result;
        for (const auto &item : schedule().itemlist)
            result.append(item->text);
        return result;
    }
    // The memo is owned by the schedule's memolist; the returned pointer is used to watch how
    // commands move the memo's item index and top.
    TMemoBox *addMemo(int itemIndex)
    {
        auto memo = std::make_unique<TMemoBox>();
        memo->itemIndex = itemIndex;
        memo->top = 5;
        schedule().memolist.push_back(std::move(memo));
        return schedule().memolist.back().get();
    }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
};

void TestItemCommands::addToAnEmptySchedule()
{
    start(0);
    // On an empty schedule only adding is possible: delete and copy stay disabled until an item
    // exists.
    QVERIFY(action("actItemAdd")->isEnabled());
    QVERIFY(!action("actItemDelete")->isEnabled());
    QCOMPARE(counter(), QStringLiteral("項目：0/0"));
    run("actItemAdd");
    QCOMPARE(schedule().itemlist.size(), size_t(1));
    const TItem &item = *schedule().itemlist[0];
    // A new item has one line and a height of 50, becomes the current item and records an ItemAdd
    // step.
    QCOMPARE(item.lineCount(), 1);
    QCOMPARE(item.height, 50);
    QCOMPARE(state().currentItem, 0);
    QCOMPARE(counter(), QStringLiteral("項目：1/1"));
    QCOMPARE(state().history.undoKind(), EditKind::ItemAdd);
    QVERIFY(m_window->isModified());
    QVERIFY(action("actItemDelete")->isEnabled());
    QVERIFY(action("actItemCopy")->isEnabled());
}

void TestItemCommands::insertBeforeTheThirdKeepsItsMemo()
{
    start(5);
    TMemoBox *memo = addMemo(2);
    makeCurrent(2);
    // Insert puts an empty item at the current index, so the current index stays 2 while the old
    // item and its memo shift to 3 with the memo's top unchanged.
    run("actItemInsert");
    QCOMPARE(texts(), (QStringList{"0", "1", "", "2", "3", "4"}));
    QCOMPARE(state().currentItem, 2);
    QCOMPARE(memo->itemIndex, 3);
    QCOMPARE(memo->top, 5);
    QCOMPARE(counter(), QStringLiteral("項目：3/6"));
    QCOMPARE(state().history.undoKind(), EditKind::ItemInsert);
    // Undo takes the inserted item out and the memo back to its item.
    run("actUndo");
    QCOMPARE(texts(), (QStringList{"0", "1", "2", "3", "4"}));
    // After the undo the memo is read back from the schedule instead of through the pointer taken
    // before it.
    QCOMPARE(state().schedule.memolist.front()->itemIndex, 2);
    QCOMPARE(state().currentItem, 2);
}

void TestItemCommands::deleteAnsweredNoChangesNothing()
{
    start(3);
    makeCurrent(1);
    // The No answer to the single confirmation leaves the list, the history and the modified flag
    // untouched.
    m_fixture->prompts().answers.enqueue(Prompts::Answer::No);
    run("actItemDelete");
    QCOMPARE(m_fixture->prompts().messageTexts(),
             QStringList{QStringLiteral("項目を削除します。よろしいですか？")});
    QCOMPARE(texts(), (QStringList{"0", "1", "2"}));
    QVERIFY(!state().history.canUndo());
    QVERIFY(!m_window->isModified());
}

void TestItemCommands::deletingTheOnlyItemClearsTheSelection()
{
    start(1);
    TChart *chart = ChartWindow::addChart(*m_window, 0, at(12, 8), at(12, 10));
    TMemoBox *memo = addMemo(0);
    memo->top = 30;
    // The chart is made the current chart and paste renumbering is set, so the checks below show
    // that deleting the last item clears both.
    state().chartEdit.current = chart;
    makeCurrent(0);
    state().clipboards.newNumbersOnPaste = true;
    run("actItemDelete");
    QVERIFY(schedule().itemlist.empty());
    // With no items left the current item is -1, the counter reads 0/0, and the line-count combo
    // and copy are disabled.
    QCOMPARE(state().currentItem, -1);
    QVERIFY(state().chartEdit.current == nullptr);
    QCOMPARE(counter(), QStringLiteral("項目：0/0"));
    QVERIFY(!m_window->findChild<QComboBox *>(QStringLiteral("cmbLineCnt"))->isEnabled());
    QVERIFY(!action("actItemCopy")->isEnabled());
    // The memo of the deleted only item keeps index 0 but its top is reset to 0.
    QCOMPARE(memo->itemIndex, 0);
    QCOMPARE(memo->top, 0);
    QCOMPARE(state().history.undoKind(), EditKind::ItemDelete);
    QVERIFY(!state().clipboards.newNumbersOnPaste);
}

void TestItemCommands::deletingTheLastOfFiveSelectsTheNewLast()
{
    start(5);
    TMemoBox *memo = addMemo(4);
    makeCurrent(4);
    // Deleting the last of five selects the new last item, index 3, and its memo moves to that
    // index as well.
    run("actItemDelete");
    QCOMPARE(texts(), (QStringList{"0", "1", "2", "3"}));
    QCOMPARE(state().currentItem, 3);
    QCOMPARE(memo->itemIndex, 3);
    QCOMPARE(counter(), QStringLiteral("項目：4/4"));
}

void TestItemCommands::copyDeletePasteKeepsIdsCopyPasteRenumbers_data()
{
    QTest::addColumn<bool>("deleteFirst");
    QTest::newRow("copy, paste") << false;
    QTest::newRow("copy, delete, paste") << true;
}

void TestItemCommands::copyDeletePasteKeepsIdsCopyPasteRenumbers()
{
    QFETCH(bool, deleteFirst);
    start(3);
    // Charts get ids 1 and 2 in the order they are added; each is linked to the other so the
    // effect of paste on links can be read.
    TChart *outside = ChartWindow::addChart(*m_window, 0, at(12, 8), at(12, 9)); // id 1
    TChart *copied = ChartWindow::addChart(*m_window, 1, at(12, 8), at(12, 9));  // id 2
    outside->linkidno = {2};
    copied->linkidno = {1};
    QVERIFY(!action("actItemPaste")->isEnabled());
    makeCurrent(1);
    run("actItemCopy");
    QVERIFY(action("actItemPaste")->isEnabled());
    // In the delete case the copied item no longer exists when the paste happens.
    if (deleteFirst)
        run("actItemDelete");
    // The last item is made current before pasting; the pasted item becomes the current item,
    // which is how it is found below.
    makeCurrent(int(schedule().itemlist.size()) - 1);
    run("actItemPaste");
    QCOMPARE(state().history.undoKind(), EditKind::ItemPaste);
    const TItem &pasted = *schedule().itemlist[state().currentItem];
    QCOMPARE(pasted.text, QStringLiteral("1"));
    QCOMPARE(pasted.chartlist.size(), size_t(1));
    if (deleteFirst) {
        // With the original gone, the pasted chart keeps id 2 and the outside chart's link to 2 is
        // left alone.
        QCOMPARE(pasted.chartlist[0]->idno, 2);
        QCOMPARE(outside->linkidno, QList<int32_t>{2});
    } else {
        // With the original still there, the pasted chart gets the next free id, 3, and drops its
        // link to chart 1, while the outside chart still links only to 2.
        QCOMPARE(pasted.chartlist[0]->idno, 3);
        QCOMPARE(outside->linkidno, QList<int32_t>{2});
        QVERIFY(!pasted.chartlist[0]->linkidno.contains(1));
    }
}

void TestItemCommands::moveUpAndDown_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("after");
    // Moving the second item up swaps it with the first, and the current index follows it to 0.
    QTest::newRow("second up") << 1 << true << QStringList{"1", "0", "2"} << 0;
    QTest::newRow("second down") << 1 << false << QStringList{"0", "2", "1"} << 2;
    // At either end the move does nothing and the current index stays where it was.
    QTest::newRow("first up: nothing") << 0 << true << QStringList{"0", "1", "2"} << 0;
    QTest::newRow("last down: nothing") << 2 << false << QStringList{"0", "1", "2"} << 2;
}

void TestItemCommands::moveUpAndDown()
{
    QFETCH(int, current);
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    QFETCH(int, after);
    start(3);
    schedule().itemlist[current]->height = 20;
    TMemoBox *memo = addMemo(current);
    memo->top = 40;
    makeCurrent(current);
    // An add followed by an undo leaves no undo step, so any step found afterwards must come from
    // the move.
    run("actItemAdd"); // a step before the move
    run("actUndo");
    makeCurrent(current);
    up ? commands().moveItemUp() : commands().moveItemDown();
    QCOMPARE(texts(), order);
    QCOMPARE(state().currentItem, after);
    // The memo follows its item and keeps its place; a real move is a step of its own.
    QCOMPARE(memo->itemIndex, after);
    QCOMPARE(memo->top, 40);
    // A move that changes nothing records no step; a real move records ItemMove.
    QCOMPARE(state().history.canUndo(), after != current);
    if (after != current)
        QCOMPARE(state().history.undoKind(), EditKind::ItemMove);
}

void TestItemCommands::sortByTextSelectsTheFirstAndIsOneStep()
{
    start(0);
    // The action records an undo step for the empty item; the two items added through AddItem
    // record none, so the list is "", "b", "a" before the sort.
    run("actItemAdd"); // leaves an undo snapshot
    for (const char *text : {"b", "a"})
        schedule().AddItem(m_window->settings())->text = QLatin1String(text);
    commands().updateActions();
    makeCurrent(2);
    QString caption;
    SortCriterion initial = SortCriterion::Text;
    bool initiallyDescending = true;
    // The lambda drives the sort dialog the command opens, recording its title and starting choice
    // before choosing text ascending and committing.
    ScopedModalRunner runner([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        auto &sort = static_cast<TdlgItemSort &>(dialog);
        initial = sort.criterion();
        initiallyDescending = sort.descending();
        sort.choose(SortCriterion::Text, false);
        sort.commit();
        return dialog.result();
    });
    run("actItemSort");
    QCOMPARE(caption, QStringLiteral("項目の並び替え"));
    // The dialog starts on StartDate ascending, whatever the test set before it was opened.
    QCOMPARE(initial, SortCriterion::StartDate);
    QVERIFY(!initiallyDescending);
    // Sorting by text puts the empty text first, selects index 0 and marks the document modified.
    QCOMPARE(texts(), (QStringList{"", "a", "b"}));
    QCOMPARE(state().currentItem, 0);
    QVERIFY(m_window->isModified());
    QCOMPARE(state().history.undoKind(), EditKind::ItemSort);
    // A single undo reverses the whole sort, bringing back "", "b", "a".
    run("actUndo");
    QCOMPARE(texts(), (QStringList{"", "b", "a"}));
}

void TestItemCommands::deleteChosenRefusesNothingAndAsks()
{
    start(4);
    // Item 1 gets two lines and item 2 an empty text with a chart, to show how the list writes
    // each of them.
    schedule().itemlist[1]->text = QStringLiteral("A\nB");
    schedule().itemlist[2]->text.clear();
    ChartWindow::addChart(*m_window, 2, at(12, 8), at(12, 9));
    ScriptedPrompts &prompts = m_fixture->prompts();
    // The answers are taken in order: Ok closes the "nothing selected" message, No refuses the
    // first confirmation and Yes accepts the second.
    for (Prompts::Answer answer : {Prompts::Answer::Ok, Prompts::Answer::No, Prompts::Answer::Yes})
        prompts.answers.enqueue(answer);
    QStringList entries;
    QList<bool> commits;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &chosen = static_cast<TdlgItemDeleteAll &>(dialog);
        for (int row = 0; row < chosen.list()->count(); ++row)
            entries.append(chosen.list()->item(row)->text());
        commits.append(chosen.commit()); // nothing selected
        chosen.list()->item(1)->setSelected(true);
        chosen.list()->item(2)->setSelected(true);
        commits.append(chosen.commit()); // No
        commits.append(chosen.commit()); // Yes
        return dialog.result();
    });
    run("actItemDeleteAll");
    // Each entry is the item text with line breaks turned into spaces plus a trailing space; an
    // empty text is shown as "未入力".
    QCOMPARE(entries, (QStringList{"0 ", "A B ", "未入力", "3 "}));
    QCOMPARE(commits, (QList<bool>{false, false, true}));
    QCOMPARE(prompts.messageTexts(),
             (QStringList{
                 QStringLiteral("項目が選択されていません"),
                 QStringLiteral(
                     "選択した項目を削除します。よろしいですか？\n（項目内のチャートも全て削除されます）"),
                 QStringLiteral(
                     "選択した項目を削除します。よろしいですか？\n（項目内のチャートも全て削除されます）")}));
    // Items 1 and 2 are deleted together with the chart in item 2, leaving "0" and "3" with the
    // first one current.
    QCOMPARE(texts(), (QStringList{"0", "3"}));
    QCOMPARE(state().currentItem, 0);
    QCOMPARE(counter(), QStringLiteral("項目：1/2"));
}

void TestItemCommands::hideKeepsTheChosenPlace()
{
    start(5);
    QStringList hiddenEntries;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &lists = static_cast<TdlgItemInvisibility &>(dialog);
        // Hide 1 and 3 (appended to the empty hidden list, in order), then bring 3 back after 0.
        lists.visibleList()->item(1)->setSelected(true);
        lists.visibleList()->item(3)->setSelected(true);
        lists.hideSelected();
        for (int row = 0; row < lists.hiddenList()->count(); ++row)
            hiddenEntries.append(lists.hiddenList()->item(row)->text());
        lists.hiddenList()->clearSelection();
        lists.hiddenList()->item(1)->setSelected(true);
        lists.visibleList()->clearSelection();
        lists.visibleList()->item(0)->setSelected(true);
        lists.showSelected();
        // Commit applies the lists: item 3 stands after item 0, and item 1 moves from the item
        // list into hiddenItems.
        lists.commit();
        return dialog.result();
    });
    run("actItemInvisibility");
    QCOMPARE(hiddenEntries, (QStringList{"1 ", "3 "}));
    QCOMPARE(texts(), (QStringList{"0", "3", "2", "4"}));
    // The hidden item is kept with its visible flag cleared and no longer counts in the counter's
    // total of 4.
    QCOMPARE(schedule().hiddenItems.size(), size_t(1));
    QCOMPARE(schedule().hiddenItems[0]->text, QStringLiteral("1"));
    QVERIFY(!schedule().hiddenItems[0]->visible);
    QCOMPARE(counter(), QStringLiteral("項目：1/4"));
}

void TestItemCommands::runningOutOfMemoryKeepsTheList_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("failingSize");

    // Each row fails one allocation of the given size: an item for add, insert and paste, or the
    // pasted item's chart.
    QTest::newRow("add, the item") << "actItemAdd" << int(sizeof(TItem));
    QTest::newRow("insert, the item") << "actItemInsert" << int(sizeof(TItem));
    QTest::newRow("paste, the item") << "actItemPaste" << int(sizeof(TItem));
    QTest::newRow("paste, its chart") << "actItemPaste" << int(sizeof(TChart));
}

void TestItemCommands::runningOutOfMemoryKeepsTheList()
{
    QFETCH(QString, command);
    QFETCH(int, failingSize);
    start(3);
    ChartWindow::addChart(*m_window, 1, at(12, 8), at(12, 9));
    makeCurrent(1);
    // Copying item 1 with its chart fills the clipboard, so paste is enabled and has a chart to
    // allocate.
    run("actItemCopy");
    const QStringList before = texts();

    // The failing size is cleared right after the command, so the checks below and later tests
    // allocate normally.
    g_failingAllocationSize = std::size_t(failingSize);
    m_window->action(command)->trigger();
    g_failingAllocationSize = 0;

    // The failure shows as a single "TfrmMain:std::bad_alloc" message, and the window stays open
    // with the list, the current item and item 1's chart as they were.
    QCOMPARE(m_fixture->prompts().messageTexts(), QStringList{QStringLiteral("TfrmMain:std::bad_alloc")});
    QVERIFY(m_window->isVisible());
    QCOMPARE(texts(), before);
    QCOMPARE(state().currentItem, 1);
    QCOMPARE(schedule().itemlist[1]->chartlist.size(), size_t(1));
}

QTEST_MAIN(TestItemCommands)
#include "tst_itemcommands.moc"

// The group window: the group table as rows, the refusals of OK, the table and the charts after
// OK, the colour made unique, and the group painted onto clicked charts.

#include "app/viewcontroller.h"
#include "edit/group/dlggroup.h"
#include "edit/group/groupapply.h"
#include "edit/group/groupcontroller.h"
#include "model/records.h"
#include "platform/colorvalue.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>

using ChartWindow::at;

class TestGroupWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first test function, so the isolated home covers every
    // test in the class.
    void initTestCase() { WindowFixture::isolateHome(); }
    // Gives each test function a fresh fixture, so no window or prompt queue carries over from the
    // test before.
    void init();
    // Resets the fixture first, then clears the borrowed pointers so they cannot reach a window
    // from an earlier test.
    void cleanup();

    void uniqueColor_data();
    void uniqueColor();
    void opensWithTheTable();
    void refusals_data();
    void refusals();
    void okRebuildsTheTableAndTheCharts();
    void okIsAStepThatMarksTheDocument();
    void rowButtons();
    void pressedRowPaintsClickedCharts();
    void newDocumentClosesTheWindow();

private:
    // A window on two items, groups "設計" (red, shown) and "検査" (green, hidden), and the group
    // window open.
    void openWindow();
    // Dereferences the dialog's table without a check, so it is only valid after openWindow has
    // set m_dialog.
    QTableWidget &grid() const { return *m_dialog->grid(); }
    // Relies on the dialog having created an item in every cell it shows, since the item is used
    // without a null check.
    QString cell(int row, int column) const { return grid().item(row, column)->text(); }

    // Each test gets a new fixture from init; the raw pointers below are borrowed from the window
    // it starts and are nulled in cleanup.
    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
    GroupController *m_controller = nullptr;
    TdlgGroup *m_dialog = nullptr;
};

// Colours are stored as plain ints; kRed sets only the low byte, the byte the uniqueColor rows
// call red, and kGreen sets the next one.
constexpr int kRed = 0x0000FF;
constexpr int kGreen = 0x00FF00;

void TestGroupWindow::init()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestGroupWindow::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
    m_dialog = nullptr;
}

void TestGroupWindow::openWindow()
{
    // Starts a window on two items with default settings; the returned window is used by reference
    // through m_window.
    m_window = &ChartWindow::start(*m_fixture, 2, Settings());
    Schedule &schedule = m_window->schedule();
    // A new schedule comes with twelve coloured slots; this table holds only the two groups.
    schedule.groups.fill(GroupSlot{});
    // Each slot is name, colour and the visible flag: "設計" is shown and "検査" hidden, which later
    // tests read as unchecked and checked hidden boxes.
    schedule.groups[0] = {QStringLiteral("設計"), kRed, true};
    schedule.groups[1] = {QStringLiteral("検査"), kGreen, false};
    // The controller is found by its object name; QVERIFY here only returns from openWindow, so
    // callers rely on the test already being marked failed.
    m_controller = m_window->findChild<GroupController *>(QStringLiteral("groupController"));
    QVERIFY(m_controller);
    // The group command must be enabled before it is triggered; triggering it makes the controller
    // create and show the window.
    QAction *command = m_window->action(QStringLiteral("actGroup"));
    QVERIFY(command->isEnabled());
    command->trigger();
    m_dialog = m_controller->window();
    QVERIFY(m_dialog);
    QVERIFY(m_dialog->isVisible());
    // The window is not modal, so tests can click the chart area while it stays open, as
    // pressedRowPaintsClickedCharts does.
    QVERIFY(!m_dialog->isModal());
}

void TestGroupWindow::uniqueColor_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QList<int>>("taken");
    QTest::addColumn<int>("color");

    // A colour no other row uses comes back unchanged, even when a taken colour differs from it by
    // one.
    QTest::newRow("a free colour") << 0x102030 << QList<int>{0x102031} << 0x102030;
    // A taken colour is lowered by one in its low byte, so 0x102030 becomes 0x10202F.
    QTest::newRow("red lowered") << 0x102030 << QList<int>{0x102030} << 0x10202F;
    // Lowering repeats while the result is still taken: 0x10202F is taken as well, so the answer
    // is 0x10202E.
    QTest::newRow("red lowered twice") << 0x102030 << QList<int>{0x102030, 0x10202F} << 0x10202E;
    // When the low byte is already 0 the next byte is lowered instead, so 0x102000 becomes
    // 0x101F00.
    QTest::newRow("green when red is 0") << 0x102000 << QList<int>{0x102000} << 0x101F00;
    QTest::newRow("blue when red and green are 0") << 0x100000 << QList<int>{0x100000} << 0x0F0000;
    // Black cannot be lowered in any byte, so it is raised by one to 0x000001.
    QTest::newRow("black") << 0x000000 << QList<int>{0x000000} << 0x000001;
}

void TestGroupWindow::uniqueColor()
{
    QFETCH(int, chosen);
    QFETCH(QList<int>, taken);
    QFETCH(int, color);
    QCOMPARE(UniqueGroupColor(chosen, taken), color);
}

void TestGroupWindow::opensWithTheTable()
{
    openWindow();
    // The table always has 99 rows, however many groups the schedule holds; rows past the used
    // groups show "未使用" in the colour cell.
    QCOMPARE(grid().rowCount(), 99);
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("グループの設定"));
    QCOMPARE(grid().horizontalHeaderItem(TdlgGroup::ColName)->text(), QStringLiteral("グループ名称"));
    QCOMPARE(cell(0, TdlgGroup::ColName), QStringLiteral("設計"));
    QCOMPARE(cell(0, TdlgGroup::ColColor), QString::number(kRed));
    QCOMPARE(grid().item(0, TdlgGroup::ColHidden)->checkState(), Qt::Unchecked);
    QCOMPARE(grid().item(1, TdlgGroup::ColHidden)->checkState(), Qt::Checked);
    QCOMPARE(cell(2, TdlgGroup::ColColorCell), QStringLiteral("未使用"));
    // The window opens 5 pixels to the right of the main window's position, at the same height.
    QCOMPARE(m_dialog->pos(), QPoint(m_window->x() + 5, m_window->y()));
    // Triggering the command again while the window is open reuses it instead of creating a second
    // dialog.
    m_window->action(QStringLiteral("actGroup"))->trigger();
    QCOMPARE(m_window->findChildren<TdlgGroup *>().size(), 1);
}

void TestGroupWindow::refusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("message");

    // Row 4 is an empty row. The cases are a name with no colour, the name of row 0, and row 1's
    // green.
    QTest::newRow("a name without a colour") << 4 << "塗装" << ColorValue::kNone << "カラーをセットして下さい.";
    QTest::newRow("a name twice") << 4 << "設計" << 0x333333 << "グループ名が重複しています.";
    QTest::newRow("a colour twice") << 4 << "塗装" << kGreen << "カラーが重複しています.";
}

void TestGroupWindow::refusals()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, color);
    QFETCH(QString, message);

    openWindow();
    grid().item(row, TdlgGroup::ColName)->setText(name);
    grid().item(row, TdlgGroup::ColColor)->setText(QString::number(color));
    // A refused commit shows exactly one message, moves the current row to the offending row,
    // keeps the window open and leaves the schedule's slots as they were.
    QVERIFY(!m_dialog->commit());
    QCOMPARE(m_fixture->prompts().messages.size(), 1);
    QCOMPARE(m_fixture->prompts().messages.front().text, message);
    QCOMPARE(grid().currentRow(), row);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_window->schedule().groups[0].groupname, QStringLiteral("設計"));
}

void TestGroupWindow::okRebuildsTheTableAndTheCharts()
{
    openWindow();
    // A chart that has only the red colour and no group name; after OK it is expected to take the
    // "設計" group that owns red.
    TChart *redOnly = ChartWindow::addChart(*m_window, 0, at(12, 8), at(12, 9));
    redOnly->color = kRed;
    // This chart names "検査" but has another colour; OK gives it the group's colour.
    TChart *inspection = ChartWindow::addChart(*m_window, 1, at(12, 8), at(12, 9));
    inspection->group = QStringLiteral("検査");
    inspection->color = 0x444444;
    // This chart is hidden and belongs to no group; OK is expected to make it visible again.
    TChart *hiddenBefore = ChartWindow::addChart(*m_window, 1, at(12, 10), at(12, 11));
    hiddenBefore->visible = false;
    hiddenBefore->color = 0x555555;

    // The first row moves below the second; the "設計" row is hidden with "全て非表示".
    grid().setCurrentCell(0, TdlgGroup::ColName);
    // Moving row 0 down swaps it with row 1, so "検査" is now row 0 and "設計" row 1.
    m_dialog->btnYouDownClick();
    // "全て非表示" checks the hidden box of used rows only; row 2 is unused and stays unchecked.
    m_dialog->btnAllCheck1Click();
    QCOMPARE(grid().item(2, TdlgGroup::ColHidden)->checkState(), Qt::Unchecked);
    // Only "検査" is shown again, leaving "設計" as the one hidden group.
    grid().item(0, TdlgGroup::ColHidden)->setCheckState(Qt::Unchecked);
    QVERIFY(m_dialog->commit());

    const Schedule &schedule = m_window->schedule();
    // The slots are rebuilt in the table's row order, with the flag holding the visible state, and
    // the unused rows leave the rest of the slots empty.
    QCOMPARE(schedule.groups[0], (GroupSlot{QStringLiteral("検査"), kGreen, true}));
    QCOMPARE(schedule.groups[1], (GroupSlot{QStringLiteral("設計"), kRed, false}));
    QVERIFY(!schedule.groups[2].isUsed());
    QCOMPARE(redOnly->group, QStringLiteral("設計"));
    QVERIFY(!redOnly->visible);
    QCOMPARE(inspection->color, kGreen);
    QVERIFY(inspection->visible);
    QVERIFY(hiddenBefore->visible);
    QVERIFY(m_window->isModified());
    // QTRY_VERIFY polls while the event loop runs, because the controller lets go of its window
    // only after OK's events have been processed.
    QTRY_VERIFY(!m_controller->window());
}

void TestGroupWindow::okIsAStepThatMarksTheDocument()
{
    openWindow();
    const GroupSlot second = m_window->schedule().groups[1];
    grid().setCurrentCell(0, TdlgGroup::ColName);
    // Deleting row 0 removes "設計", so the second slot should move up into slot 0 after OK.
    m_dialog->btnYouDelClick();
    // Clearing the modified flag makes sure that the modified state checked after OK comes from
    // the commit itself.
    m_window->setModified(false);
    QVERIFY(m_dialog->commit());
    // OK alone changes the groups: the document is modified and one undo puts them back.
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->schedule().groups[0], second);
    QCOMPARE(m_window->state().history.undoKind(), EditKind::GroupEdit);
    // One undo restores the whole table, putting the former second slot back at index 1.
    m_window->action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(m_window->schedule().groups[1], second);
}

void TestGroupWindow::rowButtons()
{
    openWindow();
    grid().setCurrentCell(1, TdlgGroup::ColName);
    // A row is added before the current row 1: the table grows to 100 rows, the new row has no
    // colour, and "検査" moves down to row 2 with its number renumbered to 3.
    m_dialog->btnYouAddClick();
    QCOMPARE(grid().rowCount(), 100);
    QCOMPARE(cell(1, TdlgGroup::ColColor), QString::number(ColorValue::kNone));
    QCOMPARE(cell(2, TdlgGroup::ColName), QStringLiteral("検査"));
    QCOMPARE(cell(2, TdlgGroup::ColNo), QStringLiteral("3"));
    // The current row is still the new row 1, so deleting it brings "検査" back to row 1 and the
    // table back to 99 rows.
    m_dialog->btnYouDelClick();
    QCOMPARE(grid().rowCount(), 99);
    QCOMPARE(cell(1, TdlgGroup::ColName), QStringLiteral("検査"));
    // The second all-rows button clears every hidden box, which unchecks "検査".
    m_dialog->btnAllCheck2Click();
    QCOMPARE(grid().item(1, TdlgGroup::ColHidden)->checkState(), Qt::Unchecked);

    // A chosen colour another row has is nudged.
    m_fixture->prompts().colors.enqueue(kGreen);
    // The scripted colour prompt answers green for row 0; row 1 already has green, and the red
    // byte of green is 0, so the green byte is lowered to 0x00FE00.
    m_dialog->grdGroupDblClick(0, TdlgGroup::ColColorCell);
    QCOMPARE(cell(0, TdlgGroup::ColColor), QString::number(0x00FE00));

    // Giving every row a distinct colour makes all 99 rows used groups, so the next add hits the
    // group limit.
    for (int row = 0; row < grid().rowCount(); ++row)
        grid().item(row, TdlgGroup::ColColor)->setText(QString::number(row + 1));
    m_dialog->btnYouAddClick();
    // With 9999 rows the second add hits the row limit instead; both refusals leave the row count
    // unchanged.
    grid().setRowCount(9999);
    m_dialog->btnYouAddClick();
    const QList<ScriptedPrompts::Shown> &shown = m_fixture->prompts().messages;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("グループはこれ以上追加できません。"));
    QCOMPARE(shown[1].text, QStringLiteral("行が上限に達しました。"));
    QCOMPARE(grid().rowCount(), 9999);
}

void TestGroupWindow::pressedRowPaintsClickedCharts()
{
    openWindow();
    // A chart on item 0 from 12:08 to 12:10; relayout gives it the rect that the click below aims
    // at.
    TChart *chart = ChartWindow::addChart(*m_window, 0, at(12, 8), at(12, 10));
    ChartWindow::relayout(*m_window);
    const ChartEditState &edit = m_window->state().chartEdit;

    // Row 2 has no colour, so pressing it does not turn paint mode on.
    m_dialog->grdGroupMouseDown(2); // an unused colour
    QVERIFY(!edit.groupPaintOn());
    // Pressing a used row turns paint mode on with that row's name and colour.
    m_dialog->grdGroupMouseDown(1);
    QCOMPARE(edit.groupPaintName, QStringLiteral("検査"));
    QCOMPARE(edit.groupPaintColor, kGreen);
    // The paint pointer shows over the window as well as over the charts.
    QVERIFY(m_dialog->cursor().shape() != Qt::ArrowCursor);
    QCOMPARE(m_dialog->cursor().shape(), m_window->pbxChart()->cursor().shape());
    QVERIFY(m_window->pbxChart()->cursor().shape() != Qt::ArrowCursor);

    // The chart rect is in layout coordinates, so the item scroll is subtracted from its top; the
    // small offsets put the click just inside the rect.
    const int scroll = m_window->view().geometry().itemScroll.position;
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(chart->rect.left + 4, chart->rect.top - scroll + 3));
    QCOMPARE(chart->group, QStringLiteral("検査"));
    QCOMPARE(chart->color, kGreen);

    // Any key on the window turns painting off and gives the window back the arrow cursor.
    QTest::keyClick(m_dialog, Qt::Key_A);
    QVERIFY(!edit.groupPaintOn());
    QCOMPARE(m_dialog->cursor().shape(), Qt::ArrowCursor);
    m_dialog->grdGroupMouseDown(0);
    QVERIFY(edit.groupPaintOn());
    // Cancel also turns painting off and commits nothing, so slot 1 keeps its visible flag of
    // false.
    m_dialog->cancelButton()->click();
    QVERIFY(!edit.groupPaintOn());
    QCOMPARE(m_window->schedule().groups[1].groupvisible, false);
}

void TestGroupWindow::newDocumentClosesTheWindow()
{
    openWindow();
    // The name is typed into the table but not committed, and painting is turned on before the new
    // document is made.
    grid().item(0, TdlgGroup::ColName)->setText(QStringLiteral("旧"));
    m_dialog->grdGroupMouseDown(0);
    // The scripted No answers the save-changes question, so the new document goes ahead without
    // saving.
    m_fixture->prompts().answers.enqueue(Prompts::Answer::No); // do not save the changes
    m_window->action(QStringLiteral("actNew"))->trigger();
    // Making a new document drops the window and ends painting, so no paint mode outlives the
    // schedule it was set up for.
    QVERIFY(!m_controller->window());
    QVERIFY(!m_window->state().chartEdit.groupPaintOn());
    // The new schedule has its own table: the name typed into the old window never reaches it.
    QVERIFY(m_window->schedule().groups[0].groupname.isEmpty());
}

QTEST_MAIN(TestGroupWindow)
#include "tst_groupwindow.moc"

// The item panel: Tab order through cells and items, the heights a line count gives, memo anchoring
// after a height change, line insertion and moves with what lies on the lines, and in the window
// the drags, the line commands and the line count box, typing with its undo step.

#include "edit/editorstate.h"
#include "edit/item/itempanelcontroller.h"
#include "edit/item/itempanelops.h"
#include "model/edithistory.h"
#include "platform/ui/dialogbase.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>

using ChartWindow::addChart;
using ChartWindow::at;
using ChartWindow::relayout;

namespace {

// Items 0 and 2 show their sub-items (2 lines and 1 line), item 1 does not; two sub-item columns.
void buildTabSchedule(Schedule &schedule, const Settings &settings)
{
    // Item 1 has one line, but its sub-items stay hidden, so tabbing treats it as a bare text
    // cell.
    schedule.subItemColCount = 2;
    for (int lines : {2, 1, 1}) {
        TItem *item = schedule.AddItem(settings);
        schedule.SetLineCount(*item, lines, settings);
    }
    schedule.itemlist[0]->subitemvisible = true;
    schedule.itemlist[2]->subitemvisible = true;
}

ItemPanelController &controllerOf(TfrmMain &window)
{
    // The controller is looked up by object name among the window's children, so the tests need no
    // accessor on the window.
    auto *controller = window.findChild<ItemPanelController *>(QStringLiteral("itemPanelController"));
    Q_ASSERT(controller);
    return *controller;
}

QPlainTextEdit *editorOf(TfrmMain &window)
{
    // Returns nullptr when the window has no child of that name.
    return window.findChild<QPlainTextEdit *>(QStringLiteral("memItemText"));
}

// Every item shows its sub-items in columns of `widths` beside an item text cell `itemwidth` wide.
void showColumns(TfrmMain &window, int itemwidth, const QList<int> &widths)
{
    // Writes the widths straight into the model. With 60 and {80, 80}, subItemRight becomes 140
    // and 220, itempanel 220, and every line's cells start at 60 and 140.
    Schedule &schedule = window.schedule();
    schedule.itemwidth = itemwidth;
    schedule.subItemColCount = int(widths.size());
    int right = itemwidth;
    for (int k = 0; k < widths.size(); ++k) {
        schedule.subItemWidth[k] = widths[k];
        right += widths[k];
        schedule.subItemRight[k] = right;
    }
    schedule.itempanel = right;
    for (const auto &item : schedule.itemlist) {
        item->subitemvisible = true;
        // textWidth is set to the item width too; flagEntries expects 60 here, and 220 once the
        // sub-items are hidden.
        item->textWidth = itemwidth;
        for (const auto &line : item->lines) {
            int left = itemwidth;
            for (int k = 0; k < widths.size(); ++k) {
                line->cells[k].left = left;
                line->cells[k].width = widths[k];
                left += widths[k];
            }
        }
    }
    // The model changes above bypass the window, so it is laid out again before any test clicks at
    // item or line positions.
    relayout(window);
}

QPoint middleOf(const TItem &item, int x = 10)
{
    // x 10 lies in the item text column whenever showColumns sets a text column 60 wide.
    return QPoint(x, item.top + item.height / 2);
}

QList<int> chartLines(const TItem &item)
{
    // Each chart's line number in chartlist order; the move tests compare it to see where each
    // line's charts ended up.
    QList<int> lines;
    for (const auto &chart : item.chartlist)
        lines.append(chart->line);
    return lines;
}

} // namespace

class TestItemPanelEdit : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all the tests.
    void initTestCase() { WindowFixture::isolateHome(); }

    void tabOrder_data();
    void tabOrder();
    void heightForLineCount_data();
    void heightForLineCount();
    void memosKeepTheirPlace_data();
    void memosKeepTheirPlace();
    void insertedLineTakesWhatFollowsDown();
    void movedLineTakesItsChartsAlong_data();
    void movedLineTakesItsChartsAlong();

    void widthDragsStopAt30_data();
    void widthDragsStopAt30();
    void heightDragReanchorsMemos_data();
    void heightDragReanchorsMemos();
    void lineCountBox_data();
    void lineCountBox();
    void twentyLinesRefuseAnother_data();
    void twentyLinesRefuseAnother();
    void onlyLineIsNeverDeleted();
    void addAndInsertLines_data();
    void addAndInsertLines();
    void lineMoveEntries_data();
    void lineMoveEntries();
    void pageKeysScrollTheList();
    void flagEntries_data();
    void flagEntries();
    void shiftDragMovesLines_data();
    void shiftDragMovesLines();
    void shiftDragMovesAnItemToTheEnd();
    void itemHeightDialog_data();
    void itemHeightDialog();
    void itemMoveDialogIsOneStep_data();
    void itemMoveDialogIsOneStep();
    void backgroundColour_data();
    void backgroundColour();
    void fontDialog_data();
    void fontDialog();
    void typingTheTitle();
    void pastedControlCharactersNeverReachTheRecords();
    void typingIsOneUndoStepPerItem();
    void tabMovesTheEditorAndKeepsTheText();
    void rightClickBelowTheItemsOffersItemAdd();
    void rightClickOnTheCellShowsTheItemMenuOnly();
    void clickIntoTheEditorSelectsTheText();
    void panelSelectionEnablesItemCopy();
};

void TestItemPanelEdit::tabOrder_data()
{
    QTest::addColumn<ItemCell>("from");
    QTest::addColumn<bool>("backward");
    // The fields are item, line and column, matching the order in the selectCell calls; line -1 is
    // the item's text cell.
    QTest::addColumn<ItemCell>("expected"); // item -1: nothing

    // Forward from item 0, which has 2 lines and 2 columns, the order is text, (0,0), (0,1),
    // (1,0), (1,1), then item 1's text cell.
    QTest::newRow("text cell with sub-items -> first cell")
        << ItemCell{0, -1, 1} << false << ItemCell{0, 0, 0};
    QTest::newRow("cell -> next column") << ItemCell{0, 0, 0} << false << ItemCell{0, 0, 1};
    QTest::newRow("last column -> next line") << ItemCell{0, 0, 1} << false << ItemCell{0, 1, 0};
    QTest::newRow("last cell -> next item") << ItemCell{0, 1, 1} << false << ItemCell{1, -1, 1};
    // Item 1's sub-items are hidden, so its text cell leads straight to item 2.
    QTest::newRow("text cell without sub-items -> next item")
        << ItemCell{1, -1, 0} << false << ItemCell{2, -1, 0};
    QTest::newRow("last cell of the last item") << ItemCell{2, 0, 1} << false << ItemCell{};
    QTest::newRow("back: cell -> previous column") << ItemCell{0, 1, 1} << true << ItemCell{0, 1, 0};
    QTest::newRow("back: first column -> previous line") << ItemCell{0, 1, 0} << true << ItemCell{0, 0, 1};
    QTest::newRow("back: first cell -> own text cell") << ItemCell{2, 0, 0} << true << ItemCell{2, -1, 0};
    QTest::newRow("back: text cell -> plain previous item")
        << ItemCell{2, -1, 0} << true << ItemCell{1, -1, 0};
    QTest::newRow("back: text cell -> last cell of previous item")
        << ItemCell{1, -1, 0} << true << ItemCell{0, 1, 1};
    QTest::newRow("back: first item's text cell") << ItemCell{0, -1, 0} << true << ItemCell{};
}

void TestItemPanelEdit::tabOrder()
{
    QFETCH(ItemCell, from);
    QFETCH(bool, backward);
    QFETCH(ItemCell, expected);
    Settings settings;
    Schedule schedule;
    buildTabSchedule(schedule, settings);
    const std::optional<ItemCell> target = TabTarget(schedule, from, backward);
    // value_or maps "no target" onto the empty ItemCell, so a single compare covers both outcomes.
    QCOMPARE(target.value_or(ItemCell{}), expected);
}

void TestItemPanelEdit::heightForLineCount_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("expected");
    // With fit, the height stays 60 while three lines share it; for four lines the row name gives
    // 4 x 21 = 84.
    QTest::newRow("fit 60, 1 -> 3 keeps 60") << 60 << 1 << 3 << true << 60 << 60;
    QTest::newRow("fit 60, 1 -> 4 gives 4 x 21") << 60 << 1 << 4 << true << 60 << 84;
    // Without fit, the new height is firstLine times the new count: 30 x 3 = 90, and 30 x 2 = 60
    // when going down to two lines.
    QTest::newRow("no fit, lines of 30, 1 -> 3") << 30 << 1 << 3 << false << 30 << 90;
    QTest::newRow("no fit, 3 -> 2 loses a line") << 90 << 3 << 2 << false << 30 << 60;
}

void TestItemPanelEdit::heightForLineCount()
{
    QFETCH(int, height);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, fit);
    QFETCH(int, firstLine);
    QFETCH(int, expected);
    QCOMPARE(HeightForLineCount(height, before, after, fit, firstLine), expected);
}

void TestItemPanelEdit::memosKeepTheirPlace_data()
{
    QTest::addColumn<int>("oldHeight");
    QTest::addColumn<int>("newHeight");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("expected");
    // A memo in the lower half keeps its distance to the bottom: 60 - 50 = 10, so it ends at 100 -
    // 10 = 90.
    QTest::newRow("lower half keeps its distance to the bottom") << 60 << 100 << 50 << 90;
    QTest::newRow("upper half stays") << 60 << 100 << 10 << 10;
    QTest::newRow("61: half is 30, 31 moves") << 61 << 81 << 31 << 51;
    QTest::newRow("63: half is 32, 32 stays") << 63 << 83 << 32 << 32;
    // An old height of 0 is treated as 20: top 15 is 5 above that bottom, so it ends at 40 - 5 =
    // 35.
    QTest::newRow("0 counts as 20") << 0 << 40 << 15 << 35;
    // Top 30 is not past the half of 60, so it stays; then it is clamped to the new height, 20.
    QTest::newRow("kept within the item") << 60 << 20 << 30 << 20;
    // Top 35 is 25 above the old bottom, which would give 20 - 25 = -5, so it is clamped to 0.
    QTest::newRow("never above the item") << 60 << 20 << 35 << 0;
}

void TestItemPanelEdit::memosKeepTheirPlace()
{
    QFETCH(int, oldHeight);
    QFETCH(int, newHeight);
    QFETCH(int, top);
    QFETCH(int, expected);
    Settings settings;
    Schedule schedule;
    schedule.AddItem(settings);
    TItem &item = *schedule.AddItem(settings);
    item.height = newHeight;
    auto memo = std::make_unique<TMemoBox>(settings, 0);
    memo->itemIndex = 1;
    memo->top = top;
    auto other = std::make_unique<TMemoBox>(settings, 1);
    other->itemIndex = 0;
    other->top = top;
    schedule.memolist.push_back(std::move(memo));
    schedule.memolist.push_back(std::move(other));
    // Only memos anchored to this item, index 1, move; the second memo sits on item 0 at the same
    // top and must not change.
    ReanchorMemos(schedule, item, oldHeight);
    QCOMPARE(schedule.memolist[0]->top, expected);
    QCOMPARE(schedule.memolist[1]->top, top); // another item's memo
}

void TestItemPanelEdit::insertedLineTakesWhatFollowsDown()
{
    Settings settings;
    settings.ItemColor = 0x123456;
    Schedule schedule;
    TItem &item = *schedule.AddItem(settings);
    schedule.SetLineCount(item, 2, settings);
    item.inazumaLineFlg = false;
    item.lines[0]->cells[0].text = QStringLiteral("上");
    item.lines[0]->cells[0].color = 0x00FF00;
    item.lines[0]->height = 30;
    item.height = 60;
    for (int line : {0, 1}) {
        auto chart = std::make_unique<TChart>(settings);
        chart->line = line;
        item.addChart(std::move(chart));
        auto event = std::make_unique<TEvent>(settings);
        event->line = line;
        item.addEvent(std::move(event));
    }
    QVERIFY(InsertLine(schedule, item, 0, settings));
    QCOMPARE(item.lineCount(), 3);
    QCOMPARE(item.height, 90);
    QCOMPARE(chartLines(item), (QList<int>{1, 2}));
    QCOMPARE(item.eventlist[0]->line, 1);
    QCOMPARE(item.eventlist[1]->line, 2);
    QCOMPARE(item.lines[1]->cells[0].text, QStringLiteral("上"));
    QCOMPARE(item.lines[0]->cells[0].text, QString());
    // The new line takes its cell colour from settings, is left aligned, and copies the item's
    // progress-line flag, which is false here.
    QCOMPARE(item.lines[0]->cells[0].color, 0x123456);
    QCOMPARE(item.lines[0]->cells[0].alignment, AlignLeft);
    QCOMPARE(item.lines[0]->inazumaLineFlg, false);

    schedule.SetLineCount(item, kMaxLines, settings);
    // At kMaxLines InsertLine refuses and returns false, leaving the line count unchanged.
    QVERIFY(!InsertLine(schedule, item, 0, settings));
    QCOMPARE(item.lineCount(), kMaxLines);
}

void TestItemPanelEdit::movedLineTakesItsChartsAlong_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("expected"); // lines of the charts first on lines 0, 1, 2, 3
    QTest::newRow("down two") << 0 << 2 << QList<int>{2, 0, 1, 3};
    QTest::newRow("up two") << 3 << 1 << QList<int>{0, 2, 3, 1};
    QTest::newRow("swap down") << 1 << 2 << QList<int>{0, 2, 1, 3};
    QTest::newRow("in place") << 2 << 2 << QList<int>{0, 1, 2, 3};
}

void TestItemPanelEdit::movedLineTakesItsChartsAlong()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, expected);
    Settings settings;
    Schedule schedule;
    TItem &item = *schedule.AddItem(settings);
    schedule.SetLineCount(item, 4, settings);
    for (int line = 0; line < 4; ++line) {
        // Each line's text is its starting number, so after the move a chart's line must still
        // carry the text of its starting line.
        item.lines[line]->cells[0].text = QString::number(line);
        auto chart = std::make_unique<TChart>(settings);
        chart->line = line;
        item.addChart(std::move(chart));
    }
    MoveLine(item, from, to);
    QCOMPARE(chartLines(item), expected);
    // Each chart still lies on the line it was on.
    for (int chart = 0; chart < 4; ++chart)
        QCOMPARE(item.lines[expected[chart]]->cells[0].text, QString::number(chart));
}

// Window --------------------------------------------------------------------------------------------

void TestItemPanelEdit::widthDragsStopAt30_data()
{
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("releaseX");
    QTest::addColumn<int>("itemwidth");
    QTest::addColumn<int>("column0");
    // The item edge sits at 60; 50 to the left would give 10, so the width stops at 30.
    QTest::newRow("item width 60 dragged 50 left") << 60 << 10 << 30 << 80;
    QTest::newRow("item width 60 dragged 20 right") << 61 << 81 << 80 << 80;
    // Column 0 ends at 140; dragging to 40 would make it -20 wide, so it stops at 30 and the item
    // width stays 60.
    QTest::newRow("column edge past its left edge") << 140 << 40 << 60 << 30;
    // A press at 142 still grabs the column edge; 15 to the right turns 80 into 95.
    QTest::newRow("column edge 15 right") << 142 << 157 << 60 << 95;
}

void TestItemPanelEdit::widthDragsStopAt30()
{
    QFETCH(int, pressX);
    QFETCH(int, releaseX);
    QFETCH(int, itemwidth);
    QFETCH(int, column0);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    showColumns(window, 60, {80, 80});
    const TItem &item = *window.schedule().itemlist[0];
    const int y = item.top + item.height / 2 - 4;
    QTest::mousePress(window.pbxItem(), Qt::LeftButton, {}, QPoint(pressX, y));
    // Presses left of x 100 in these rows land near the item edge at 60, the others near the
    // column edge at 140.
    QCOMPARE(controllerOf(window).drag(),
             pressX < 100 ? ItemPanelController::Drag::ItemWidth : ItemPanelController::Drag::ColumnWidth);
    QTest::mouseRelease(window.pbxItem(), Qt::LeftButton, {}, QPoint(releaseX, y));
    QCOMPARE(window.schedule().itemwidth, itemwidth);
    QCOMPARE(window.schedule().subItemWidth[0], column0);
    // The panel width is the item width plus both columns; column 1 stays 80.
    QCOMPARE(window.schedule().itempanel, itemwidth + column0 + 80);
    QCOMPARE(item.lines[0]->cells[1].left, itemwidth + column0);
    QVERIFY(window.isModified());
    // The widths are one step: undo puts them and the cells' edges back.
    QCOMPARE(window.state().history.undoKind(), EditKind::ColumnEdit);
    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(window.schedule().itemwidth, 60);
    QCOMPARE(window.schedule().subItemWidth[0], 80);
    QCOMPARE(window.schedule().itemlist[0]->lines[0]->cells[1].left, 140);
}

void TestItemPanelEdit::heightDragReanchorsMemos_data()
{
    QTest::addColumn<int>("dragBy");
    QTest::addColumn<int>("memoTop");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedTop");
    // The press is on the bottom row of a 60 high item; dragging 40 gives 100, and the memo at 50,
    // below the half, keeps its 10 to the bottom and ends at 90.
    QTest::newRow("60 -> 100, memo at 50") << 40 << 50 << 100 << 90;
    QTest::newRow("60 -> 100, memo at 10") << 40 << 10 << 100 << 10;
    // Dragging 55 up would leave 5; the row name says a line below 20 becomes 20, and a memo at 10
    // stays.
    QTest::newRow("below 20 a line becomes 20") << -55 << 10 << 20 << 10;
}

void TestItemPanelEdit::heightDragReanchorsMemos()
{
    QFETCH(int, dragBy);
    QFETCH(int, memoTop);
    QFETCH(int, height);
    QFETCH(int, expectedTop);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    Schedule &schedule = window.schedule();
    schedule.itemlist[0]->height = 60;
    auto memo = std::make_unique<TMemoBox>(window.settings(), 0);
    memo->itemIndex = 0;
    memo->top = memoTop;
    schedule.memolist.push_back(std::move(memo));
    relayout(window);
    const TItem &item = *schedule.itemlist[0];
    QCOMPARE(item.height, 60);
    // top + 59 is the last pixel row of the item, where a press starts a height drag rather than a
    // cell selection.
    const QPoint press(10, item.top + 59);
    QTest::mousePress(window.pbxItem(), Qt::LeftButton, {}, press);
    QCOMPARE(controllerOf(window).drag(), ItemPanelController::Drag::Height);
    QTest::mouseRelease(window.pbxItem(), Qt::LeftButton, {}, press + QPoint(0, dragBy));
    QCOMPARE(item.height, height);
    // The next item's top follows at once, so the layout is recomputed as part of the drag's end.
    QCOMPARE(schedule.itemlist[1]->top, item.top + height);
    QCOMPARE(schedule.memolist[0]->top, expectedTop);
    QCOMPARE(window.statusText(1), QStringLiteral("項目の縦幅:%1").arg(height));
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::lineCountBox_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("charts");
    QTest::addColumn<int>("events");
    QTest::addColumn<bool>("asked");
    QTest::newRow("3 -> 1, yes: charts and events of lines 1 and 2 go")
        << 3 << 1 << true << 1 << 1 << 1 << true;
    QTest::newRow("3 -> 1, no: nothing changes") << 3 << 1 << false << 3 << 3 << 3 << true;
    QTest::newRow("1 -> 3 asks nothing") << 1 << 3 << true << 3 << 1 << 1 << false;
}

void TestItemPanelEdit::lineCountBox()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, yes);
    QFETCH(int, lines);
    QFETCH(int, charts);
    QFETCH(int, events);
    QFETCH(bool, asked);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    Schedule &schedule = window.schedule();
    TItem &item = *schedule.itemlist[0];
    schedule.SetLineCount(item, from, window.settings());
    item.subitemvisible = from > 1;
    for (int line = 0; line < from; ++line) {
        // One chart and one event on each line, so what a shrink removes can be counted.
        addChart(window, 0, at(12, 8), at(12, 10), line);
        auto event = std::make_unique<TEvent>(window.settings());
        event->line = line;
        item.addEvent(std::move(event));
    }
    relayout(window);
    ItemPanelController &controller = controllerOf(window);
    controller.selectItem(0);
    auto *box = window.findChild<QComboBox *>(QStringLiteral("cmbLineCnt"));
    QCOMPARE(box->currentText(), QString::number(from));
    // The answer is queued before the change, because the prompt reads it during activated; when
    // no question comes it stays unused.
    fixture.prompts().answers.enqueue(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
    // The combo's index is the line count minus 1, so activating to - 1 picks the count `to`.
    emit box->activated(to - 1);

    QCOMPARE(fixture.prompts().messageTexts().contains(
                 QStringLiteral("減らしたライン上のチャート、イベントは削除されます。よろしいですか？")),
             asked);
    QCOMPARE(item.lineCount(), lines);
    QCOMPARE(int(item.chartlist.size()), charts);
    QCOMPARE(int(item.eventlist.size()), events);
    QCOMPARE(box->currentText(), QString::number(lines));
    // A refused change must leave the document unmodified and add no undo step.
    const bool changed = lines != from;
    QCOMPARE(window.isModified(), changed);
    QCOMPARE(window.state().history.undoKind(), changed ? EditKind::LineCount : EditKind::None);
    if (changed) {
        QCOMPARE(item.subitemvisible, true);
        // After the change each line has the same height, so the item height divides by the count.
        QCOMPARE(item.height % lines, 0);
        window.action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(window.schedule().itemlist[0]->lineCount(), from);
    }
}

void TestItemPanelEdit::twentyLinesRefuseAnother_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("add") << QStringLiteral("mitAddSubItem");
    QTest::newRow("insert") << QStringLiteral("mitInsSubItem");
}

void TestItemPanelEdit::twentyLinesRefuseAnother()
{
    QFETCH(QString, command);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, kMaxLines, window.settings());
    item.subitemvisible = true;
    relayout(window);
    controllerOf(window).selectCell(0, 5, 0);
    window.action(command)->trigger();
    QCOMPARE(fixture.prompts().messageTexts(),
             QStringList{QStringLiteral("サブ項目は20以上追加できません。")});
    // The refusal shows only a message: the line count, the modified flag and the history are all
    // unchanged.
    QCOMPARE(item.lineCount(), kMaxLines);
    QVERIFY(!window.isModified());
    QVERIFY(!window.state().history.canUndo());
}

void TestItemPanelEdit::onlyLineIsNeverDeleted()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    item.subitemvisible = true;
    relayout(window);
    controllerOf(window).selectCell(0, 0, 0);
    // With a single line, the delete command asks nothing, keeps the line, hides the sub-items and
    // moves the selection to the item's text cell.
    window.action(QStringLiteral("mitDelSubItem"))->trigger();
    QVERIFY(fixture.prompts().messages.isEmpty());
    QCOMPARE(item.lineCount(), 1);
    QVERIFY(!item.subitemvisible);
    QCOMPARE(controllerOf(window).currentCell(), (ItemCell{0, -1, 0}));

    // With two lines it asks, and Yes deletes the current line with its charts.
    window.schedule().SetLineCount(item, 2, window.settings());
    item.subitemvisible = true;
    addChart(window, 0, at(12, 8), at(12, 9), 1);
    relayout(window);
    controllerOf(window).selectCell(0, 1, 0);
    window.action(QStringLiteral("mitDelSubItem"))->trigger();
    QCOMPARE(fixture.prompts().messageTexts(),
             QStringList{QStringLiteral("サブ項目を削除します。よろしいですか？")});
    QCOMPARE(item.lineCount(), 1);
    QVERIFY(item.chartlist.empty());
    QCOMPARE(controllerOf(window).currentCell(), (ItemCell{0, 0, 0}));
    QCOMPARE(window.state().history.undoKind(), EditKind::LineDelete);
}

void TestItemPanelEdit::addAndInsertLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("selectedLine");
    QTest::addColumn<QList<int>>("chartLines"); // of the charts first on lines 0 and 1
    QTest::addColumn<EditKind>("kind");
    QTest::newRow("add, lines share the height")
        << QStringLiteral("mitAddSubItem") << true << 60 << 2 << QList<int>{0, 1} << EditKind::LineAdd;
    QTest::newRow("add, the item grows by line 0")
        << QStringLiteral("mitAddSubItem") << false << 90 << 2 << QList<int>{0, 1} << EditKind::LineAdd;
    QTest::newRow("insert before line 0")
        << QStringLiteral("mitInsSubItem") << false << 90 << 0 << QList<int>{1, 2} << EditKind::LineInsert;
}

void TestItemPanelEdit::addAndInsertLines()
{
    QFETCH(QString, command);
    QFETCH(bool, fit);
    QFETCH(int, height);
    QFETCH(int, selectedLine);
    QFETCH(QList<int>, chartLines);
    QFETCH(EditKind, kind);
    Settings settings;
    settings.SubItemListFit = fit;
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, settings);
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, 2, window.settings());
    item.height = 60;
    addChart(window, 0, at(12, 8), at(12, 9), 0);
    addChart(window, 0, at(12, 8), at(12, 9), 1);
    showColumns(window, 60, {80});
    controllerOf(window).selectCell(0, 0, 0);
    window.action(command)->trigger();
    QCOMPARE(item.lineCount(), 3);
    QCOMPARE(item.height, height);
    // The next item's top moves with the new height, so the layout is redone by the command.
    QCOMPARE(window.schedule().itemlist[1]->top, item.top + height);
    QCOMPARE(::chartLines(item), chartLines);
    QCOMPARE(controllerOf(window).currentCell(), (ItemCell{0, selectedLine, 0}));
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cmbLineCnt"))->currentText(), QStringLiteral("3"));
    QCOMPARE(window.state().history.undoKind(), kind);
    QVERIFY(window.isModified());
    window.action(QStringLiteral("actUndo"))->trigger();
    QCOMPARE(window.schedule().itemlist[0]->lineCount(), 2);
}

void TestItemPanelEdit::lineMoveEntries_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::newRow("one line") << 1 << 0 << false << false;
    QTest::newRow("first line") << 3 << 0 << false << true;
    QTest::newRow("middle line") << 3 << 1 << true << true;
    QTest::newRow("last line") << 3 << 2 << true << false;
}

void TestItemPanelEdit::lineMoveEntries()
{
    QFETCH(int, lines);
    QFETCH(int, line);
    QFETCH(bool, up);
    QFETCH(bool, down);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, lines, window.settings());
    showColumns(window, 60, {80});
    const TSubItem &target = *item.lines[line];
    // x 100 lies in column 0, which runs from 60 to 140, so the right click hits the line's cell
    // and opens the sub-item menu.
    QTest::mousePress(window.pbxItem(), Qt::RightButton, {}, QPoint(100, target.top + target.height / 2));
    QMenu *menu = window.contextMenu(QStringLiteral("pmnSubItem"));
    QTRY_VERIFY(menu->isVisible());
    // The move entries are hidden rather than disabled: no Up on the first line, no Down on the
    // last, neither when there is only one line.
    QCOMPARE(window.action(QStringLiteral("mitMoveUpSubItem"))->isVisible(), up);
    QCOMPARE(window.action(QStringLiteral("mitMoveDownSubItem"))->isVisible(), down);
    menu->close();

    // Moving down swaps the line with the next one, as one step.
    if (!down)
        return;
    addChart(window, 0, at(12, 8), at(12, 9), line);
    // Cleared first, so the later isModified check proves the move set it and not an earlier setup
    // step.
    window.setModified(false);
    window.action(QStringLiteral("mitMoveDownSubItem"))->trigger();
    QCOMPARE(item.chartlist.front()->line, line + 1);
    QCOMPARE(controllerOf(window).currentCell().line, line + 1);
    QCOMPARE(window.state().history.undoKind(), EditKind::LineMove);
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::pageKeysScrollTheList()
{
    WindowFixture fixture;
    // Eighty items make the list taller than the view, so a scroll maximum above 500 is there to
    // reach.
    TfrmMain &window = ChartWindow::start(fixture, 80, Settings());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*window.schedule().itemlist[0]));
    QPlainTextEdit *editor = editorOf(window);
    const int maximum = window.view().geometry().itemScroll.maximum;
    QVERIFY(maximum > 500);
    // Each PageDown moves the item scroll 500 and stops at the maximum; three PageUps from at most
    // 1000 return to 0.
    QTest::keyClick(editor, Qt::Key_PageDown);
    QCOMPARE(window.view().geometry().itemScroll.position, 500);
    QTest::keyClick(editor, Qt::Key_PageDown);
    QCOMPARE(window.view().geometry().itemScroll.position, std::min(1000, maximum));
    QTest::keyClick(editor, Qt::Key_PageUp);
    QTest::keyClick(editor, Qt::Key_PageUp);
    QTest::keyClick(editor, Qt::Key_PageUp);
    QCOMPARE(window.view().geometry().itemScroll.position, 0);
}

void TestItemPanelEdit::flagEntries_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("subitemvisible");
    QTest::addColumn<bool>("printflg");
    QTest::addColumn<bool>("itemFlag");
    QTest::addColumn<QList<bool>>("lineFlags");
    QTest::addColumn<int>("textWidth");
    // From: sub-items shown, printed, progress line on for the item and its two lines.
    QTest::newRow("sub-items hidden")
        << QStringLiteral("mitSubItemVisible") << false << true << true << QList<bool>{true, true} << 220;
    QTest::newRow("not printed") << QStringLiteral("mitPrintItem") << true << false << true
                                 << QList<bool>{true, true} << 60;
    // Turning the item's flag off also turns it off on both lines.
    QTest::newRow("item off the progress line")
        << QStringLiteral("mitInazumaLineFlg") << true << true << false << QList<bool>{false, false} << 60;
    QTest::newRow("line 1 off the progress line")
        << QStringLiteral("mitInazumaLineFlg2") << true << true << true << QList<bool>{true, false} << 60;
}

void TestItemPanelEdit::flagEntries()
{
    QFETCH(QString, command);
    QFETCH(bool, subitemvisible);
    QFETCH(bool, printflg);
    QFETCH(bool, itemFlag);
    QFETCH(QList<bool>, lineFlags);
    QFETCH(int, textWidth);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, 2, window.settings());
    showColumns(window, 60, {80, 80});
    controllerOf(window).selectCell(0, 1, 0);
    window.action(command)->trigger();
    QCOMPARE(item.subitemvisible, subitemvisible);
    QCOMPARE(item.printflg, printflg);
    QCOMPARE(item.inazumaLineFlg, itemFlag);
    QCOMPARE((QList<bool>{item.lines[0]->inazumaLineFlg, item.lines[1]->inazumaLineFlg}), lineFlags);
    QCOMPARE(item.textWidth, textWidth);
    QVERIFY(window.isModified());
    QCOMPARE(window.state().history.undoKind(), EditKind::ItemSetting);

    // Turning the last flagged line off takes the item's flag along.
    if (command == QLatin1String("mitInazumaLineFlg2")) {
        controllerOf(window).selectCell(0, 0, 0);
        window.action(command)->trigger();
        QVERIFY(!item.inazumaLineFlg);
    }
}

void TestItemPanelEdit::shiftDragMovesLines_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("dropItem"); // the drop lands in the middle of this item
    QTest::addColumn<int>("dropLine"); // -1: the item's middle, else this line of `item`
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("below its item: last line") << 0 << 0 << 1 << -1 << QList<int>{2, 0, 1};
    QTest::newRow("above its item: first line") << 1 << 2 << 0 << -1 << QList<int>{1, 2, 0};
    QTest::newRow("onto line 1") << 0 << 2 << 0 << 1 << QList<int>{0, 2, 1};
}

void TestItemPanelEdit::shiftDragMovesLines()
{
    QFETCH(int, item);
    QFETCH(int, line);
    QFETCH(int, dropItem);
    QFETCH(int, dropLine);
    QFETCH(QList<int>, expected);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    Schedule &schedule = window.schedule();
    for (int i = 0; i < 2; ++i) {
        schedule.SetLineCount(*schedule.itemlist[i], 3, window.settings());
        for (int l = 0; l < 3; ++l)
            addChart(window, i, at(12, 8), at(12, 9), l);
    }
    showColumns(window, 60, {80});
    const TItem &moved = *schedule.itemlist[item];
    const TSubItem &dragged = *moved.lines[line];
    const QPoint press(100, dragged.top + dragged.height / 2);
    // The plain press selects the cell first; the Shift press at the same spot then starts a move
    // drag from that cell.
    QTest::mousePress(window.pbxItem(), Qt::LeftButton, {}, press);
    QCOMPARE(controllerOf(window).currentCell(), (ItemCell{item, line, 0}));
    QTest::mousePress(window.pbxItem(), Qt::LeftButton, Qt::ShiftModifier, press);
    QCOMPARE(controllerOf(window).drag(), ItemPanelController::Drag::Move);
    const TItem &target = *schedule.itemlist[dropItem];
    const QPoint drop = dropLine < 0
                            ? middleOf(target, 100)
                            : QPoint(100, moved.lines[dropLine]->top + moved.lines[dropLine]->height / 2);
    QTest::mouseRelease(window.pbxItem(), Qt::LeftButton, Qt::ShiftModifier, drop);
    QCOMPARE(chartLines(moved), expected);
    // expected[line] is the new index of the dragged line, and the selection follows it.
    QCOMPARE(controllerOf(window).currentCell().line, expected[line]);
    QCOMPARE(window.state().history.undoKind(), EditKind::LineMove);
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::shiftDragMovesAnItemToTheEnd()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 3, Settings());
    Schedule &schedule = window.schedule();
    for (int i = 0; i < 3; ++i)
        schedule.itemlist[i]->text = QString(QChar(u'A' + i));
    auto memo = std::make_unique<TMemoBox>(window.settings(), 0);
    memo->itemIndex = 0;
    schedule.memolist.push_back(std::move(memo));
    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*schedule.itemlist[0]));
    // A plain click selects without adding an undo step, so the ItemMove checked later comes from
    // the drag alone.
    QCOMPARE(window.state().history.undoKind(), EditKind::None);
    QTest::mousePress(window.pbxItem(), Qt::LeftButton, Qt::ShiftModifier, middleOf(*schedule.itemlist[0]));
    // At the top of the last item: the dragged one becomes the last.
    QTest::mouseRelease(window.pbxItem(), Qt::LeftButton, Qt::ShiftModifier,
                        QPoint(10, schedule.itemlist[2]->top));
    QCOMPARE(schedule.itemlist[2]->text, QStringLiteral("A"));
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("B"));
    QCOMPARE(schedule.memolist[0]->itemIndex, 2);
    QCOMPARE(controllerOf(window).currentCell().item, 2);
    QCOMPARE(window.state().history.undoKind(), EditKind::ItemMove);
    QVERIFY(window.isModified());

    // From the editor, which lies over the current item, it goes back to the top.
    QWidget *editor = editorOf(window)->viewport();
    const QPoint inEditor(5, 5);
    QTest::mousePress(editor, Qt::LeftButton, Qt::ShiftModifier, inEditor);
    // The drop point is given in item panel coordinates and mapped into the editor's viewport,
    // since the editor receives the whole drag.
    const QPoint top = editor->mapFrom(window.pbxItem(), QPoint(10, schedule.itemlist[0]->top + 2));
    QTest::mouseRelease(editor, Qt::LeftButton, Qt::ShiftModifier, top);
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("A"));
    QCOMPARE(schedule.memolist[0]->itemIndex, 0);
    QCOMPARE(controllerOf(window).currentCell().item, 0);
}

void TestItemPanelEdit::itemHeightDialog_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("secondHeight");
    QTest::newRow("current item only") << false << 42;
    // With every item, item 1, which has two lines, ends at 60, twice the 30 entered; without it
    // item 1 keeps its 42.
    QTest::newRow("every item") << true << 60;
}

void TestItemPanelEdit::itemHeightDialog()
{
    QFETCH(bool, all);
    QFETCH(int, secondHeight);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    Schedule &schedule = window.schedule();
    schedule.itemlist[0]->height = 20;
    schedule.SetLineCount(*schedule.itemlist[1], 2, window.settings());
    schedule.itemlist[1]->height = 42;
    auto memo = std::make_unique<TMemoBox>(window.settings(), 0);
    memo->itemIndex = 0;
    memo->top = 15;
    schedule.memolist.push_back(std::move(memo));
    relayout(window);
    controllerOf(window).selectItem(0);
    int shownHeight = 0;
    QString caption;
    // The runner handles the modal dialog when it opens: it reads the shown values, fills the
    // fields, commits and returns the dialog's result to the command.
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        caption = dialog.windowTitle();
        auto *height = dialog.findChild<QSpinBox *>(QStringLiteral("speHeight"));
        shownHeight = height->value();
        height->setValue(30);
        dialog.findChild<QCheckBox *>(QStringLiteral("ckbAll"))->setChecked(all);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    window.action(QStringLiteral("mitItemHeight"))->trigger();
    QCOMPARE(caption, QStringLiteral("項目の縦幅設定"));
    QCOMPARE(shownHeight, 20);
    QCOMPARE(schedule.itemlist[0]->height, 30);
    QCOMPARE(schedule.itemlist[1]->height, secondHeight);
    QCOMPARE(schedule.itemlist[1]->top, schedule.itemlist[0]->top + 30);
    // Top 15 is 5 above the old bottom at 20, so it ends 5 above the new bottom: 30 - 5 = 25.
    QCOMPARE(schedule.memolist[0]->top, 25); // 15 > 20 / 2: 10 from the bottom
    QCOMPARE(window.statusText(1), QStringLiteral("項目の縦幅:30"));
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::itemMoveDialogIsOneStep_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("moved");
    // Row 2 is the last, so A moves behind B and C; choosing row 0, where it already is, changes
    // nothing and adds no undo step.
    QTest::newRow("to the end") << 2 << QStringLiteral("BCA") << true;
    QTest::newRow("where it is") << 0 << QStringLiteral("ABC") << false;
}

void TestItemPanelEdit::itemMoveDialogIsOneStep()
{
    QFETCH(int, target);
    QFETCH(QString, order);
    QFETCH(bool, moved);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 3, Settings());
    Schedule &schedule = window.schedule();
    for (int i = 0; i < 3; ++i)
        schedule.itemlist[i]->text = QString(QChar(u'A' + i));
    controllerOf(window).selectItem(0);
    QString from;
    int rowCount = 0;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        from = dialog.findChild<QLabel *>(QStringLiteral("lblRow"))->text();
        auto *rows = dialog.findChild<QComboBox *>(QStringLiteral("cmbRow"));
        rowCount = rows->count();
        rows->setCurrentIndex(target);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    window.action(QStringLiteral("mitItemMove"))->trigger();
    QCOMPARE(from, QStringLiteral("1行目から"));
    // The combo lists one row per item.
    QCOMPARE(rowCount, 3);
    QString texts;
    for (const auto &item : schedule.itemlist)
        texts += item->text;
    QCOMPARE(texts, order);
    QCOMPARE(controllerOf(window).currentCell().item, target);
    QCOMPARE(window.state().history.canUndo(), moved);
    QCOMPARE(window.isModified(), moved);
    if (moved) {
        // Undo puts the item back in its place.
        window.action(QStringLiteral("actUndo"))->trigger();
        QCOMPARE(schedule.itemlist[0]->text + schedule.itemlist[1]->text + schedule.itemlist[2]->text,
                 QStringLiteral("ABC"));
        QCOMPARE(controllerOf(window).currentCell().item, 0);
    }
}

void TestItemPanelEdit::backgroundColour_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("line");
    QTest::newRow("item") << QStringLiteral("mitColorChange1") << -1;
    QTest::newRow("cell") << QStringLiteral("mitColorChange3") << 1;
}

void TestItemPanelEdit::backgroundColour()
{
    QFETCH(QString, command);
    QFETCH(int, line);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, 2, window.settings());
    showColumns(window, 60, {80, 80});
    if (line < 0)
        controllerOf(window).selectItem(0);
    else
        controllerOf(window).selectCell(0, line, 1);
    (line < 0 ? item.color : item.lines[line]->cells[1].color) = 0x123456;
    // The queued colour answers the colour prompt the command opens.
    fixture.prompts().colors.enqueue(0x00FF00);
    window.action(command)->trigger();
    const int color = line < 0 ? item.color : item.lines[line]->cells[1].color;
    QCOMPARE(color, 0x00FF00);
    QCOMPARE(window.state().history.undoKind(), EditKind::ItemColor);
    QVERIFY(window.isModified());
    // Undo brings the colour from before back.
    window.action(QStringLiteral("actUndo"))->trigger();
    const TItem &undone = *window.schedule().itemlist[0];
    // The item is fetched from the schedule again and the cell read through cell(1) after the
    // undo.
    QCOMPARE(line < 0 ? undone.color : undone.lines[line]->cell(1).color, 0x123456);
    // Cancelled: nothing more happens.
    window.state().edits.clearHistory();
    window.action(command)->trigger();
    QVERIFY(!window.state().history.canUndo());
}

void TestItemPanelEdit::fontDialog_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("size"); // -1: no size chosen
    QTest::newRow("item") << QStringLiteral("mitFontChange1") << -1 << 12;
    QTest::newRow("cell") << QStringLiteral("mitFontChange3") << 1 << 24;
    QTest::newRow("no size chosen keeps the size") << QStringLiteral("mitFontChange1") << -1 << -1;
}

void TestItemPanelEdit::fontDialog()
{
    QFETCH(QString, command);
    QFETCH(int, line);
    QFETCH(int, size);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    TItem &item = *window.schedule().itemlist[0];
    window.schedule().SetLineCount(item, 2, window.settings());
    showColumns(window, 60, {80, 80});
    if (line < 0)
        controllerOf(window).selectItem(0);
    else
        controllerOf(window).selectCell(0, line, 1);
    FontSpec &font = line < 0 ? item.font : item.lines[line]->cells[1].font;
    // The dialog must not preselect a size it cannot list; the runner rejects in that case, and
    // the font then keeps size 7, failing the check below.
    font.size = 7; // not one of the list
    fixture.prompts().colors.enqueue(0x0000FF);
    QString caption;
    QString family;
    ScopedModalRunner runner([&](QDialog &dialog) -> int {
        caption = dialog.windowTitle();
        auto *names = dialog.findChild<QComboBox *>(QStringLiteral("cmbFontName"));
        // The last family in the list is picked and recorded so the stored font can be compared
        // with it.
        names->setCurrentIndex(names->count() - 1);
        family = names->currentText();
        auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("cmbFontSize"));
        if (sizes->currentIndex() != -1)
            return QDialog::Rejected; // 7 must not be preselected
        // For the -1 row findText finds nothing and returns -1, so no size is chosen and the size
        // stays 7.
        sizes->setCurrentIndex(sizes->findText(QString::number(size)));
        // A double click on the colour panel asks for a colour, which the queued 0x0000FF answers.
        QTest::mouseDClick(dialog.findChild<QWidget *>(QStringLiteral("pnlFontColor")), Qt::LeftButton);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    window.action(command)->trigger();
    QCOMPARE(caption, QStringLiteral("フォント設定"));
    QVERIFY(!family.isEmpty());
    // Read afresh: the undo snapshot shares the line's cells, so the change gives the line its own.
    const FontSpec &changed = line < 0 ? item.font : item.lines[line]->cell(1).font;
    QCOMPARE(changed, (FontSpec{family, size < 0 ? 7 : size, 0x0000FF}));
    QCOMPARE(window.state().history.undoKind(), EditKind::ItemFont);
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::typingTheTitle()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!window.isModified());
    auto *title = window.findChild<QLineEdit *>(QStringLiteral("edtHdTitle"));
    QVERIFY(title->isEnabled());
    title->setFocus();
    // The whole title is selected, so the typed text replaces it instead of adding to it.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Plan"));
    QCOMPARE(window.schedule().title, QStringLiteral("Plan"));
    QCOMPARE(window.state().history.undoKind(), EditKind::TitleEdit);
    QVERIFY(window.isModified());
}

void TestItemPanelEdit::pastedControlCharactersNeverReachTheRecords()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    Schedule &schedule = window.schedule();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Text copied from a terminal or a broken file: a zero, a bell and an escape among the letters;
    // the tab and the line break are text.
    const QString copied = QStringLiteral("貼り") + QChar(0) + QStringLiteral("付\x07け\tた\x1b\n行");
    QGuiApplication::clipboard()->setText(copied);

    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*schedule.itemlist[0]));
    QVERIFY(editorOf(window)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The zero, the bell and the escape are dropped, the tab is kept, and the single line break is
    // stored as CR LF.
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("貼り付け\tた\r\n行"));

    auto *title = window.findChild<QLineEdit *>(QStringLiteral("edtHdTitle"));
    title->setFocus();
    title->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("工程\x01表"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    // The title's line edit drops the control character too.
    QCOMPARE(schedule.title, QStringLiteral("工程表"));
}

void TestItemPanelEdit::typingIsOneUndoStepPerItem()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    Schedule &schedule = window.schedule();
    schedule.itemlist[0]->text = QStringLiteral("元の文");
    schedule.itemlist[1]->text = QStringLiteral("二つ目");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QPlainTextEdit *editor = editorOf(window);

    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*schedule.itemlist[0]));
    QVERIFY(editor->hasFocus());
    QTest::keyClicks(editor, QStringLiteral("ab"));
    // The click selected the item's whole text, so the first key replaces it.
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("ab")); // the whole text was selected
    QTest::keyClicks(editor, QStringLiteral("c"));
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("abc"));
    const EditHistory &history = window.state().history;
    QCOMPARE(history.undoKind(), EditKind::ItemEdit);
    // Keys typed into one item merge into a single ItemEdit step, so "abc" is still one undo step.
    QCOMPARE(history.undoCount(), 1);
    QCOMPARE(window.action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - 項目編集"));

    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*schedule.itemlist[1]));
    QTest::keyClicks(editor, QStringLiteral("x"));
    QCOMPARE(schedule.itemlist[1]->text, QStringLiteral("x"));
    // Typing in another item starts a new step.
    QCOMPARE(history.undoCount(), 2);
    QVERIFY(window.isModified());

    // Ctrl+Z in the editor takes the document back, a run of typing at a time.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(schedule.itemlist[1]->text, QStringLiteral("二つ目"));
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("abc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("元の文"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("元の文"));
    // Ctrl+Y redoes item 0's run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(schedule.itemlist[0]->text, QStringLiteral("abc"));
}

void TestItemPanelEdit::tabMovesTheEditorAndKeepsTheText()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Schedule &schedule = window.schedule();
    // The sample must have at least two items so Tab has a next target.
    QVERIFY(schedule.itemlist.size() >= 2);
    QPlainTextEdit *editor = editorOf(window);
    ItemPanelController &controller = controllerOf(window);
    const TItem &first = *schedule.itemlist[0];
    // Left of the editor, which already lies over the first item.
    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, QPoint(1, first.top + 5));
    QCOMPARE(controller.currentCell().item, 0);
    QCOMPARE(controller.currentCell().line, -1);
    QTest::keyClicks(editor, QStringLiteral("Tab01"));
    // Tab moves to the cell TabTarget gives, without putting a tab into the text, and stores what
    // was typed.
    QTest::keyClick(editor, Qt::Key_Tab);
    const std::optional<ItemCell> next = TabTarget(schedule, ItemCell{0, -1, 0}, false);
    QVERIFY(next);
    QCOMPARE(controller.currentCell(), *next);
    QVERIFY(editor->hasFocus());
    QVERIFY(!editor->toPlainText().contains(QLatin1Char('\t')));
    QCOMPARE(first.text, QStringLiteral("Tab01"));
    // Back again: the editor shows the stored text.
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(controller.currentCell().line, -1);
    QCOMPARE(controller.currentCell().item, 0);
    QCOMPARE(editor->toPlainText(), QStringLiteral("Tab01"));

    // Saving clears the modified flag, and the file must contain the typed text.
    window.action(QStringLiteral("actSave"))->trigger();
    QVERIFY(!window.isModified());
    QFile saved(window.fileName());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("Tab01"));
}

void TestItemPanelEdit::rightClickBelowTheItemsOffersItemAdd()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    QMenu *itemBase = window.contextMenu(QStringLiteral("pmnItemBase"));
    QMenu *itemMenu = window.contextMenu(QStringLiteral("pmnItem"));
    const TItem &last = *window.schedule().itemlist[1];

    // 10 pixels below the last item is outside every item and gets the base menu, whose first
    // entry adds an item.
    QTest::mouseClick(window.pbxItem(), Qt::RightButton, {}, QPoint(10, last.top + last.height + 10));
    QTRY_VERIFY(itemBase->isVisible());
    QVERIFY(!itemMenu->isVisible());
    QCOMPARE(itemBase->actions().value(0)->text(), QStringLiteral("項目の追加(&A)"));
    itemBase->hide();

    QTest::mouseClick(window.pbxItem(), Qt::RightButton, {}, middleOf(last));
    QTRY_VERIFY(itemMenu->isVisible());
    QVERIFY(!itemBase->isVisible());
    itemMenu->hide();
}

void TestItemPanelEdit::rightClickOnTheCellShowsTheItemMenuOnly()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    controllerOf(window).selectItem(1);
    QWidget *cell = editorOf(window)->viewport();
    // Right-clicking the editor over item 1 opens the item menu.
    QTest::mouseClick(cell, Qt::RightButton, {}, QPoint(5, 5));
    QMenu *itemMenu = window.contextMenu(QStringLiteral("pmnItem"));
    QTRY_VERIFY(itemMenu->isVisible());
    // The text box's own menu, which the same click asks for, does not open on top of it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &request);
    QCOMPARE(QApplication::activePopupWidget(), itemMenu);
    itemMenu->hide();
}

void TestItemPanelEdit::clickIntoTheEditorSelectsTheText()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    window.schedule().itemlist[1]->text = QStringLiteral("設計作業");
    TChart *chart = addChart(window, 1, at(12, 8), at(12, 10));
    relayout(window);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *title = window.findChild<QLineEdit *>(QStringLiteral("edtHdTitle"));
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    // A chart of item 1 becomes current: the editor moves over item 1 without the focus.
    window.chartArea().makeCurrent(chart);
    QPlainTextEdit *editor = editorOf(window);
    QCOMPARE(editor->toPlainText(), QStringLiteral("設計作業"));

    // The first click that focuses the editor selects its whole text.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    QTRY_VERIFY(editor->hasFocus());
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("設計作業"));
    // The next click places the caret as usual.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(editor->textCursor().selectedText().isEmpty());
}

void TestItemPanelEdit::panelSelectionEnablesItemCopy()
{
    WindowFixture fixture;
    // Items added behind the commands' back: nothing is selected yet.
    TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
    QAction *copy = window.action(QStringLiteral("actItemCopy"));
    // Items added by the test do not pass through the commands, so Copy starts disabled.
    QVERIFY(!copy->isEnabled());

    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, middleOf(*window.schedule().itemlist[1]));

    QVERIFY(copy->isEnabled());
    // Clicking item 1 selects it, which enables Copy and shows 2/2 in the counter.
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(), QStringLiteral("項目：2/2"));
}

QTEST_MAIN(TestItemPanelEdit)
#include "tst_itempaneledit.moc"

// Memo boxes: the drag zones and frames of a label, dragging and resizing in the window, add, edit,
// delete and paste through their commands, the memo clipboard across New, the paste entry of the
// context menu and the font toolbar's memo target; each edit's undo kind.

#include "app/documentcontroller.h"
#include "app/viewcontroller.h"
#include "edit/chart/chartcontextmenu.h"
#include "edit/chart/chartfonttoolbar.h"
#include "edit/memo/dlgmemoinput.h"
#include "edit/memo/memogeometry.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "view/memolabels.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

// Lets MemoDragZone be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(MemoDragZone)

namespace {

// A memo of `width` x `height` on item `item`, `top` pixels into it, at the day `day` of December.
TMemoBox *addMemo(TfrmMain &window, int item, int day, int top, int width = 80, int height = 40,
                  const QString &text = QStringLiteral("メモ"))
{
    // The memo is pushed straight into the schedule, not through a command. It adds no undo step
    // and does not mark the window modified, which pressWithoutMoveChangesNothing relies on.
    Schedule &schedule = window.schedule();
    // memoIndex is the list size before the push, so memos added here are numbered 0, 1, 2 in
    // order.
    auto memo = std::make_unique<TMemoBox>(window.settings(), int(schedule.memolist.size()));
    memo->itemIndex = item;
    memo->top = top;
    memo->position = window.calendar().PositionOf(ChartWindow::at(12, day));
    memo->width = width;
    memo->height = height;
    memo->text = text;
    schedule.memolist.push_back(std::move(memo));
    return schedule.memolist.back().get();
}

// Looks the memo up among the labels placed for the current view geometry. Callers run
// ChartWindow::relayout first. A memo that is not placed gives an empty, invalid QRect, which
// dragInTheWindow checks.
QRect labelOf(TfrmMain &window, const TMemoBox *memo)
{
    for (const MemoLabelPlacement &placed : PlaceMemoLabels(window.schedule(), window.view().geometry()))
        if (placed.memo == memo)
            return placed.rect;
    return {};
}

// Types `text` into the memo dialog and presses OK.
ScopedModalRunner typing(const QString &text)
{
    // The runner sets the text of the editor named "mem1", commits the dialog and hands back its
    // result. Tests hold the runner in a block around the action that opens the dialog.
    return ScopedModalRunner([text](QDialog &dialog) {
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("mem1"))->setPlainText(text);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
}

// Size 11 and colour 0x80FFFF are what addAtTheContextPoint and fontToolbarChangesTheMemo expect a
// new or untouched memo to show.
Settings memoSettings()
{
    Settings settings;
    settings.MemoFontName = QStringLiteral("DejaVu Sans");
    settings.MemoSize = 11;
    settings.MemoColor = 0x80FFFF;
    return settings;
}

} // namespace

class TestMemos : public QObject
{
    Q_OBJECT
private slots:
    // Home is isolated once for the whole run. Each test gets a new fixture, reset afterwards, so
    // no window state carries over.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void dragZoneOfAPress_data();
    void dragZoneOfAPress();
    void cursorOverALabel_data();
    void cursorOverALabel();
    void dragFrame_data();
    void dragFrame();
    void dragInTheWindow_data();
    void dragInTheWindow();
    void pressWithoutMoveChangesNothing();
    void dragBelowTheOnlyItemKeepsTheAnchor();
    void addAtTheContextPoint();
    void addWithAnEmptyTextIsDiscarded();
    void addBelowEveryItemDoesNothing();
    void editWidensButNeverNarrows();
    void doubleClickOpensTheEditor();
    void deleteRenumbers();
    void pasteAfterNew();
    void pasteEntryShowsOnceCopied_data();
    void pasteEntryShowsOnceCopied();
    void fontToolbarChangesTheMemo();

private:
    // Opens a chart window with the given number of items under memoSettings().
    TfrmMain &start(int items) { return ChartWindow::start(*m_fixture, items, memoSettings()); }
    void pressOn(TfrmMain &window, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window.pbxChart(), button, Qt::NoModifier, point);
    }

    std::unique_ptr<WindowFixture> m_fixture;
};

void TestMemos::dragZoneOfAPress_data()
{
    // On a 100 x 40 label a press within the outer few pixels of one side falls in that side's
    // edge zone, and within two sides in the corner between them. (5, 5) is still a corner, while
    // (6, 6) is already body.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<MemoDragZone>("zone");
    // A label 100 x 40.
    QTest::newRow("top-left corner") << QPoint(0, 0) << MemoDragZone::TopLeft;
    QTest::newRow("top-left corner, inner pixel") << QPoint(5, 5) << MemoDragZone::TopLeft;
    QTest::newRow("bottom-left corner") << QPoint(5, 35) << MemoDragZone::BottomLeft;
    QTest::newRow("top-right corner") << QPoint(95, 5) << MemoDragZone::TopRight;
    QTest::newRow("bottom-right corner") << QPoint(99, 39) << MemoDragZone::BottomRight;
    QTest::newRow("left edge") << QPoint(5, 20) << MemoDragZone::Left;
    QTest::newRow("right edge") << QPoint(95, 20) << MemoDragZone::Right;
    QTest::newRow("top edge") << QPoint(50, 5) << MemoDragZone::Top;
    QTest::newRow("bottom edge") << QPoint(50, 35) << MemoDragZone::Bottom;
    QTest::newRow("body next to the top-left corner") << QPoint(6, 6) << MemoDragZone::Body;
    QTest::newRow("body") << QPoint(50, 20) << MemoDragZone::Body;
}

void TestMemos::dragZoneOfAPress()
{
    QFETCH(QPoint, point);
    QFETCH(MemoDragZone, zone);
    QCOMPARE(MemoDragZoneAt(point.x(), point.y(), 100, 40), zone);
}

void TestMemos::cursorOverALabel_data()
{
    QTest::addColumn<QPoint>("point");
    // Corners take diagonal cursors: SizeFDiag for top-left and bottom-right, SizeBDiag for the
    // other two. Edges take vertical or horizontal cursors, and the inside takes SizeAll.
    QTest::addColumn<int>("shape");
    // A label 100 x 40.
    QTest::newRow("top-left corner") << QPoint(0, 0) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right corner") << QPoint(99, 39) << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left corner") << QPoint(2, 38) << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right corner") << QPoint(97, 3) << int(Qt::SizeBDiagCursor);
    QTest::newRow("inside") << QPoint(50, 20) << int(Qt::SizeAllCursor);
    QTest::newRow("top edge") << QPoint(50, 2) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom edge") << QPoint(50, 37) << int(Qt::SizeVerCursor);
    QTest::newRow("left edge") << QPoint(3, 20) << int(Qt::SizeHorCursor);
    QTest::newRow("right edge") << QPoint(96, 20) << int(Qt::SizeHorCursor);
}

void TestMemos::cursorOverALabel()
{
    QFETCH(QPoint, point);
    QFETCH(int, shape);
    QCOMPARE(int(MemoCursorAt(point.x(), point.y(), 100, 40)), shape);
}

void TestMemos::dragFrame_data()
{
    // Only pointer − press counts. A dragged side moves by that amount while the opposite side
    // stays, and no side may come closer than 10 to its opposite. In "left edge past the width"
    // the delta is 148, the right side stays at 180 and the left stops at 170, giving width 10. In
    // "top-left corner" the delta is (−10, −10), so (100, 50, 80, 40) becomes (90, 40, 90, 50).
    QTest::addColumn<MemoDragZone>("zone");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QRect>("frame");
    // The label lies at (100, 50), 80 x 40.
    QTest::newRow("body") << MemoDragZone::Body << QPoint(40, 20) << QPoint(55, 27) << QRect(115, 57, 80, 40);
    QTest::newRow("left edge out") << MemoDragZone::Left << QPoint(2, 20) << QPoint(-18, 20)
                                   << QRect(80, 50, 100, 40);
    QTest::newRow("left edge past the width")
        << MemoDragZone::Left << QPoint(2, 20) << QPoint(150, 20) << QRect(170, 50, 10, 40);
    QTest::newRow("right edge out") << MemoDragZone::Right << QPoint(78, 20) << QPoint(108, 25)
                                    << QRect(100, 50, 110, 40);
    QTest::newRow("right edge past the left")
        << MemoDragZone::Right << QPoint(78, 20) << QPoint(-100, 20) << QRect(100, 50, 10, 40);
    QTest::newRow("top edge past the bottom")
        << MemoDragZone::Top << QPoint(40, 2) << QPoint(40, 102) << QRect(100, 80, 80, 10);
    QTest::newRow("bottom edge up") << MemoDragZone::Bottom << QPoint(40, 38) << QPoint(40, -12)
                                    << QRect(100, 50, 80, 10);
    QTest::newRow("top-left corner") << MemoDragZone::TopLeft << QPoint(1, 1) << QPoint(-9, -9)
                                     << QRect(90, 40, 90, 50);
    QTest::newRow("bottom-right corner")
        << MemoDragZone::BottomRight << QPoint(79, 39) << QPoint(84, 45) << QRect(100, 50, 85, 46);
    QTest::newRow("top-right corner")
        << MemoDragZone::TopRight << QPoint(79, 1) << QPoint(89, 11) << QRect(100, 60, 90, 30);
    QTest::newRow("bottom-left corner")
        << MemoDragZone::BottomLeft << QPoint(1, 39) << QPoint(11, 49) << QRect(110, 50, 70, 50);
}

void TestMemos::dragFrame()
{
    QFETCH(MemoDragZone, zone);
    QFETCH(QPoint, press);
    QFETCH(QPoint, pointer);
    QFETCH(QRect, frame);
    // The label passed here is the (100, 50) 80 x 40 rectangle of the rows.
    QCOMPARE(MemoDragFrame(zone, QRect(100, 50, 80, 40), press, pointer), frame);
}

void TestMemos::dragInTheWindow_data()
{
    QTest::addColumn<QPoint>("grab");  // in the label
    QTest::addColumn<QPoint>("delta"); // pointer movement
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dayShift"); // of the memo's position, in days (1 day = 32 px on this scale)
    QTest::addColumn<int>("top");      // in its item
    QTest::newRow("body one day right, 5 px down") << QPoint(40, 20) << QPoint(32, 5) << 80 << 40 << 1 << 15;
    QTest::newRow("right edge wider") << QPoint(78, 20) << QPoint(20, 0) << 100 << 40 << 0 << 10;
    QTest::newRow("bottom-right corner") << QPoint(79, 39) << QPoint(10, 7) << 90 << 47 << 0 << 10;
    // The left edge dragged 200 px stops at width 10, so it moves 80 − 10 = 70 px. At 32 px a day
    // that is 2.19 days, and snapping to the day it lies in gives a shift of 2.
    QTest::newRow("left edge past the width") << QPoint(2, 20) << QPoint(200, 0) << 10 << 40 << 2 << 10;
}

void TestMemos::dragInTheWindow()
{
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dayShift);
    QFETCH(int, top);
    TfrmMain &window = start(3);
    // Memo on item 0, day 10, 10 px into the item, 80 x 40.
    TMemoBox *memo = addMemo(window, 0, 10, 10);
    ChartWindow::relayout(window);
    const ViewGeometry &view = window.view().geometry();
    const QRect label = labelOf(window, memo);
    QVERIFY(label.isValid());
    const QPoint from = label.topLeft() + grab;
    pressOn(window, from);
    // The press alone already makes it the current memo.
    QCOMPARE(window.state().chartEdit.currentMemo, memo);
    QTest::mouseMove(window.pbxChart(), from + delta);
    QTest::mouseRelease(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, from + delta);

    QCOMPARE(memo->width, width);
    QCOMPARE(memo->height, height);
    QCOMPARE(memo->itemIndex, 0);
    QCOMPARE(memo->top, top);
    // The left edge snaps to the day it lies in.
    const long double expected = view.SnapToAxis(memo->left, window.calendar(), false);
    QCOMPARE(double(memo->position), double(expected));
    QCOMPARE(std::floor(window.calendar().DateOf(memo->position, false)), ChartWindow::at(12, 10 + dayShift));
    // The whole drag is one MemoEdit undo step.
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoEdit);
    QVERIFY(window.isModified());
}

void TestMemos::pressWithoutMoveChangesNothing()
{
    TfrmMain &window = start(2);
    TMemoBox *memo = addMemo(window, 1, 10, 4);
    ChartWindow::relayout(window);
    const TMemoBox before = *memo;
    const QPoint at = labelOf(window, memo).center();
    pressOn(window, at);
    QTest::mouseRelease(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(*memo, before);
    QCOMPARE(window.state().history.undoKind(), EditKind::None);
    QVERIFY(!window.isModified());
    // The press selected it; a press on an empty row lets it go.
    QCOMPARE(window.state().chartEdit.currentMemo, memo);
    pressOn(window, QPoint(500, 5));
    QCOMPARE(window.state().chartEdit.currentMemo, nullptr);
}

void TestMemos::dragBelowTheOnlyItemKeepsTheAnchor()
{
    TfrmMain &window = start(1);
    TMemoBox *memo = addMemo(window, 0, 10, 4);
    ChartWindow::relayout(window);
    const TItem &only = *window.schedule().itemlist[0];
    const QRect label = labelOf(window, memo);
    const QPoint from = label.center();
    // 64 px is two days to the right. The vertical part lands 50 px below the bottom of the only
    // item.
    const QPoint to = from + QPoint(64, only.top + only.height + 50 - label.top());
    QTest::mousePress(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window.pbxChart(), to);
    QTest::mouseRelease(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, to);
    // The move along the time axis is taken; below the item the memo keeps its anchor.
    QCOMPARE(std::floor(window.calendar().DateOf(memo->position, false)), ChartWindow::at(12, 12));
    QCOMPARE(memo->itemIndex, 0);
    QCOMPARE(memo->top, 4);
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoEdit);
}

void TestMemos::addAtTheContextPoint()
{
    TfrmMain &window = start(3);
    // The existing memo makes the new one memoIndex 1.
    addMemo(window, 0, 20, 0);
    const TItem &second = *window.schedule().itemlist[1];
    // x is 7 px into day 12. The context point sits 9 px below the second item's top, which gives
    // itemIndex 1, top 9 and left x.
    const int x = window.view().geometry().PixelOf(window.calendar().PositionOf(ChartWindow::at(12, 12))) + 7;
    window.state().chartEdit.contextPoint = QPoint(x, second.top + 9);
    {
        const ScopedModalRunner runner = typing(QStringLiteral("打合せ\n長い二行目のテキスト"));
        window.action(QStringLiteral("mitMemoAdd"))->trigger();
    }
    QCOMPARE(window.schedule().memolist.size(), size_t(2));
    const TMemoBox &memo = *window.schedule().memolist.back();
    // The line break typed as \n is stored as \r\n.
    QCOMPARE(memo.text, QStringLiteral("打合せ\r\n長い二行目のテキスト"));
    QCOMPARE(memo.memoIndex, 1);
    QCOMPARE(memo.itemIndex, 1);
    QCOMPARE(memo.top, 9);
    QCOMPARE(memo.left, x);
    QCOMPARE(std::floor(window.calendar().DateOf(memo.position, false)), ChartWindow::at(12, 12));
    QCOMPARE(memo.font.size, 11);
    QCOMPARE(memo.color, 0x80FFFF);
    // It holds its text with a margin of 10.
    const QSize room = MemoTextSize(memo.text, memo.font);
    QCOMPARE(memo.width, room.width() + 10);
    QCOMPARE(memo.height, room.height() + 10);
    // One step, which takes the new memo out again.
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoAdd);
    window.state().edits.undo();
    QCOMPARE(window.schedule().memolist.size(), size_t(1));
    window.state().edits.redo();
    QCOMPARE(window.schedule().memolist.back()->text, QStringLiteral("打合せ\r\n長い二行目のテキスト"));
    QVERIFY(window.isModified());
    // The selection frame stays hidden after the add.
    QVERIFY(window.findChild<QFrame *>(QStringLiteral("shpMemoSelect"))->isHidden());
}

void TestMemos::addWithAnEmptyTextIsDiscarded()
{
    TfrmMain &window = start(2);
    // An empty text leaves no memo and no undo step.
    window.state().chartEdit.contextPoint = QPoint(100, 5);
    {
        const ScopedModalRunner runner = typing(QString());
        window.action(QStringLiteral("mitMemoAdd"))->trigger();
    }
    QVERIFY(window.schedule().memolist.empty());
    QCOMPARE(window.state().history.undoKind(), EditKind::None);
    QVERIFY(!window.isModified());
}

void TestMemos::addBelowEveryItemDoesNothing()
{
    TfrmMain &window = start(2);
    const TItem &last = *window.schedule().itemlist.back();
    // The point lies 5 px below the last item. Neither add nor paste opens a dialog or adds a memo
    // there, even with the memo clipboard marked as copied.
    window.state().chartEdit.contextPoint = QPoint(100, last.top + last.height + 5);
    bool opened = false;
    {
        const ScopedModalRunner runner([&opened](QDialog &) {
            opened = true;
            return int(QDialog::Accepted);
        });
        window.action(QStringLiteral("mitMemoAdd"))->trigger();
        window.state().clipboards.memo.copied = true;
        window.action(QStringLiteral("mitMemoPaste"))->trigger();
    }
    QVERIFY(!opened);
    QVERIFY(window.schedule().memolist.empty());
    QVERIFY(!window.isModified());
}

void TestMemos::editWidensButNeverNarrows()
{
    TfrmMain &window = start(2);
    // A 30 x 20 memo, smaller than the longer text will need.
    TMemoBox *memo = addMemo(window, 0, 10, 0, 30, 20, QStringLiteral("a"));
    window.state().chartEdit.currentMemo = memo;
    const QString longer = QStringLiteral("ずっと長い一行のメモのテキスト");
    {
        const ScopedModalRunner runner = typing(longer);
        window.action(QStringLiteral("mitMemoEdit"))->trigger();
    }
    const int wide = MemoTextSize(longer, memo->font).width() + 10;
    QVERIFY(wide > 30);
    QCOMPARE(memo->width, wide);
    // The height also grows only when the text needs more than the current 20.
    QCOMPARE(memo->height, std::max(20, MemoTextSize(longer, memo->font).height() + 10));
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoEdit);
    {
        const ScopedModalRunner runner = typing(QStringLiteral("b"));
        // A shorter text keeps the width reached by the longer one.
        window.action(QStringLiteral("mitMemoEdit"))->trigger();
    }
    QCOMPARE(memo->text, QStringLiteral("b"));
    QCOMPARE(memo->width, wide);
    // Each edit is a step: undo takes them back one at a time.
    window.state().edits.undo();
    QCOMPARE(memo->text, longer);
    window.state().edits.undo();
    QCOMPARE(memo->text, QStringLiteral("a"));
}

void TestMemos::doubleClickOpensTheEditor()
{
    TfrmMain &window = start(2);
    TMemoBox *memo = addMemo(window, 1, 12, 5, 80, 40, QStringLiteral("前"));
    ChartWindow::relayout(window);
    {
        const ScopedModalRunner runner = typing(QStringLiteral("後"));
        // The double click must hit the label's centre, so relayout runs first to place the
        // labels.
        QTest::mouseDClick(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, labelOf(window, memo).center());
    }
    QCOMPARE(memo->text, QStringLiteral("後"));
    QCOMPARE(window.state().chartEdit.currentMemo, memo);
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoEdit);
    window.state().edits.undo();
    QCOMPARE(memo->text, QStringLiteral("前"));
    window.state().edits.redo();
    window.state().chartEdit.currentMemo = memo;
    // A click does not move it.
    QCOMPARE(memo->top, 5);
    QVERIFY(window.isModified());
}

void TestMemos::deleteRenumbers()
{
    TfrmMain &window = start(2);
    addMemo(window, 0, 10, 0, 80, 40, QStringLiteral("一"));
    TMemoBox *middle = addMemo(window, 0, 14, 0, 80, 40, QStringLiteral("二"));
    addMemo(window, 1, 18, 0, 80, 40, QStringLiteral("三"));
    ChartWindow::relayout(window);
    // A right press selects the middle memo and opens its context menu, which is closed before
    // Delete runs.
    pressOn(window, labelOf(window, middle).center(), Qt::RightButton);
    QCOMPARE(window.state().chartEdit.currentMemo, middle);
    window.contextMenu(QStringLiteral("pmnMemo"))->close();
    window.action(QStringLiteral("mitMemoDelete"))->trigger();
    const OwnedList<TMemoBox> &memos = window.schedule().memolist;
    QCOMPARE(memos.size(), size_t(2));
    QCOMPARE(memos[0]->text, QStringLiteral("一"));
    // The remaining memos are renumbered so memoIndex again matches their place in the list.
    QCOMPARE(memos[0]->memoIndex, 0);
    QCOMPARE(memos[1]->text, QStringLiteral("三"));
    QCOMPARE(memos[1]->memoIndex, 1);
    QCOMPARE(window.state().chartEdit.currentMemo, nullptr);
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoDelete);
    // Undo puts the memo back where it was, between the other two.
    window.state().edits.undo();
    QCOMPARE(memos.size(), size_t(3));
    QCOMPARE(memos[1]->text, QStringLiteral("二"));
    QCOMPARE(memos[2]->text, QStringLiteral("三"));
    window.state().edits.redo();
    QVERIFY(window.isModified());
}

void TestMemos::pasteAfterNew()
{
    TfrmMain &window = start(2);
    TMemoBox *memo = addMemo(window, 1, 10, 12, 120, 50, QStringLiteral("写すメモ"));
    // Colour and alignment are set besides text and size, so the paste can be checked to carry all
    // of them.
    memo->color = 0x00CCFF;
    memo->alignment = AlignCenter;
    window.state().chartEdit.currentMemo = memo;
    window.action(QStringLiteral("mitMemoCopy"))->trigger();
    window.setModified(false);

    window.action(QStringLiteral("actNew"))->trigger();
    QVERIFY(window.schedule().memolist.empty());
    Schedule &schedule = window.schedule();
    // New may leave fewer than two items; they are added until there are two, then relayout sets
    // their tops.
    while (schedule.itemlist.size() < 2)
        schedule.AddItem(window.settings());
    ChartWindow::relayout(window);
    const TItem &second = *schedule.itemlist[1];
    const int x = window.view().geometry().PixelOf(window.calendar().PositionOf(ChartWindow::at(12, 15)));
    // The paste is placed at the context point: item 1, top 3, day 15. The memo's own item, top
    // and day are not used.
    window.state().chartEdit.contextPoint = QPoint(x, second.top + 3);
    window.action(QStringLiteral("mitMemoPaste"))->trigger();

    QCOMPARE(schedule.memolist.size(), size_t(1));
    const TMemoBox &pasted = *schedule.memolist.front();
    QCOMPARE(pasted.text, QStringLiteral("写すメモ"));
    QCOMPARE(pasted.color, 0x00CCFF);
    QCOMPARE(pasted.alignment, uint8_t(AlignCenter));
    QCOMPARE(pasted.width, 120);
    QCOMPARE(pasted.height, 50);
    QCOMPARE(pasted.itemIndex, 1);
    QCOMPARE(pasted.top, 3);
    // It is numbered from the new, empty list, so it gets 0.
    QCOMPARE(pasted.memoIndex, 0);
    QCOMPARE(std::floor(window.calendar().DateOf(pasted.position, false)), ChartWindow::at(12, 15));
    QCOMPARE(window.state().chartEdit.currentMemo, &pasted);
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoPaste);
    QVERIFY(window.isModified());
}

void TestMemos::pasteEntryShowsOnceCopied_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("shown");
    // Paste shows only on an empty row once a memo has been copied. It stays hidden over a chart
    // or below the items.
    QTest::newRow("empty row, nothing copied") << int(ChartMenuContext::Target::EmptyRow) << false << false;
    QTest::newRow("empty row, a memo copied") << int(ChartMenuContext::Target::EmptyRow) << true << true;
    QTest::newRow("chart, a memo copied") << int(ChartMenuContext::Target::Chart) << true << false;
    QTest::newRow("below the items, a memo copied") << int(ChartMenuContext::Target::NoRow) << true << false;
}

void TestMemos::pasteEntryShowsOnceCopied()
{
    QFETCH(int, target);
    QFETCH(bool, copied);
    QFETCH(bool, shown);
    ChartMenuContext context;
    context.target = ChartMenuContext::Target(target);
    context.memoCopied = copied;
    // mitMemoPaste must be a managed entry for the shown set to decide its visibility.
    QVERIFY(ChartMenuManagedEntries().contains(QStringLiteral("mitMemoPaste")));
    QCOMPARE(ChartMenuShownEntries(context).contains(QStringLiteral("mitMemoPaste")), shown);
}

void TestMemos::fontToolbarChangesTheMemo()
{
    TfrmMain &window = start(2);
    // A 20 x 12 memo, too small for its text, so the growth after the size change can be seen.
    TMemoBox *memo = addMemo(window, 0, 10, 0, 20, 12, QStringLiteral("文字の大きさ"));
    ChartWindow::relayout(window);
    pressOn(window, labelOf(window, memo).center());
    // The press and release select the memo, which makes it the font toolbar's target.
    QTest::mouseRelease(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, labelOf(window, memo).center());
    QCOMPARE(window.chartFontToolbar().target(), FontToolbarTarget::Memo);
    auto *size = window.findChild<QComboBox *>(QStringLiteral("cmbTbFontSize"));
    // Shows the memo's current size, 11 from memoSettings().
    QCOMPARE(size->currentText(), QStringLiteral("11"));
    size->setCurrentText(QStringLiteral("24"));
    QCOMPARE(memo->font.size, 24);
    QCOMPARE(window.state().history.undoKind(), EditKind::MemoEdit);
    // It grew to hold its text in the larger font.
    const QSize room = MemoTextSize(memo->text, memo->font);
    QCOMPARE(memo->width, room.width() + 10);
    QCOMPARE(memo->height, room.height() + 10);
    window.action(QStringLiteral("itmFontRight"))->trigger();
    QCOMPARE(memo->alignment, uint8_t(AlignRight));
    QVERIFY(window.isModified());
    // The first undo takes back the alignment, the second the size, leaving 11.
    window.state().edits.undo();
    window.state().edits.undo();
    QCOMPARE(memo->font.size, 11);
}

// QTEST_MAIN, since the tests drive widgets, menus and dialogs.
QTEST_MAIN(TestMemos)
#include "tst_memos.moc"

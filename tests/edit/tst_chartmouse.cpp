// The mouse in the chart area: presses, moves and releases at computed pixels give the dates the
// design gives for its edge cases, and each edit records its kind of undo snapshot.

#include "app/viewcontroller.h"
#include "edit/chart/chartareacontroller.h"
#include "platform/ui/paintbox.h"
#include "edit/chart/chartedits.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "settings/settings.h"
#include "support/allocationfailure.h"
#include "support/testfiles.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// Formats to the minute, so the comparisons ignore seconds.
QString text(double dateTime)
{
    return DateTime::toDateTime(dateTime).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// Makes allocations of `size` fail from the moment a mouse button event reaches `widget`: the
// test's own making of the event (its points are blocks of their own) still succeeds.
class FailAllocationsOnMouseButton : public QObject
{
public:
    FailAllocationsOnMouseButton(QWidget *widget, std::size_t size) : m_size(size) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returns false so the widget still gets the event. The size is set before the widget's
        // handler runs, so the handler's allocation of that size fails.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
            g_failingAllocationSize = m_size;
        return false;
    }

private:
    std::size_t m_size;
};

} // namespace

using ChartWindow::at;

// Most tests start their own window through start(), because the item count and the settings
// differ from test to test.
class TestChartMouse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }
    void init();
    void cleanup();

    void dragMovesByWholeDays();
    void zoneOfThePress_data();
    void zoneOfThePress();
    void releaseWithoutHorizontalMoveChangesNothing();
    void stretchingTheEndOntoTheStartKeepsOneDay();
    void clickInAddModeCreatesAChart();
    void anEmptyScheduleShowsHowToAddAChart();
    void theStripBelowTheLastLineIsNoRow();
    void runningOutOfMemoryKeepsTheWindowAndTheDocument();
    void lockedChartsStay();
    void autoMovePushesAlongTheLine();
    void ctrlAltMovesEveryChartAsOneStep();
    void shiftDropOnTheSameLineSetsTheThird_data();
    void shiftDropOnTheSameLineSetsTheThird();
    void heightByMouseIsRefusedWithHeightRatio();
    void movePopupShowsTheDatesWhileDragging();
    void rubberBandSelectsTheChartsItMeets();
    void ctrlClickOnTheOnlyOtherChartLeavesOneCurrent();
    void twoEditsLeaveTheSecond();
    void aDragHeldAtTheEdgeMovesTheTimeLine();
    void scrollingCommitsTheInPlaceEditor();

    void widenOnWideScales();
    void newChartLengths_data();
    void newChartLengths();

private:
    // A window on a new document holding `items` items of one line (50 pixels), the 31-day scale
    // from Monday 2026/12/07, days snapped whole.
    void start(int items, bool heightRatio = true, bool heightNotMouse = false);
    TChart *addChart(int item, double start, double end, int line = 0);
    void relayout();
    // Client point of a chart: `dx` from its left edge, `dy` from its top (screen y).
    QPoint pointOf(const TChart &chart, int dx, int dy) const;
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A drag by a whole multiple of this lands on whole days when DateFit snaps the dates.
    int dayWidth() const { return RoundPixels(m_window->view().geometry().pixelsPerDay); }

    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
};

// The window is made later by start(), with the settings the test needs.
void TestChartMouse::init()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestChartMouse::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
}

void TestChartMouse::start(int items, bool heightRatio, bool heightNotMouse)
{
    Settings settings;
    settings.DateFit = true;
    settings.ChartHeightRatio = heightRatio;
    settings.ChartHeightNotMouse = heightNotMouse;
    // Needed by movePopupShowsTheDatesWhileDragging, which reads the popup's labels during a drag.
    settings.ChartMovePopup = true;
    m_window = &ChartWindow::start(*m_fixture, items, settings);
}

TChart *TestChartMouse::addChart(int item, double start, double end, int line)
{
    return ChartWindow::addChart(*m_window, item, start, end, line);
}

void TestChartMouse::relayout()
{
    ChartWindow::relayout(*m_window);
}

QPoint TestChartMouse::pointOf(const TChart &chart, int dx, int dy) const
{
    const int scroll = m_window->view().geometry().itemScroll.position;
    return QPoint(chart.rect.left + dx, chart.rect.top - scroll + dy);
}

// One press, one move and one release. The move event is built by hand so that it carries the held
// left button, which the chart area sees as a single jump to `to`.
void TestChartMouse::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    QWidget *area = m_window->pbxChart();
    QTest::mousePress(area, Qt::LeftButton, modifiers, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, modifiers, to);
}

// Grabbed 10 pixels in from the left edge, which is the move zone (see zoneOfThePress). Two day
// widths move 12/08 08:00–12/10 17:00 to 12/10–12/12 and keep the times.
void TestChartMouse::dragMovesByWholeDays()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    relayout();
    const QPoint from = pointOf(*chart, 10, 5);
    drag(from, from + QPoint(2 * dayWidth(), 0));

    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/10 08:00"));
    QCOMPARE(text(chart->enddate), QStringLiteral("2026/12/12 17:00"));
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->state().history.undoKind(), EditKind::ChartEdit);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート編集"));
    QVERIFY(m_window->action(QStringLiteral("actUndo"))->isEnabled());
    // The drag frame and the popup are gone.
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("shpChartSelect"))->isVisible());
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("pnlChartMove"))->isVisible());
}

// The zone edges: 2 pixels in from the left stretches the start and 3 moves; 3 in from the right
// stretches the end and 4 moves; 3 above the bottom changes the height, unless ChartHeightNotMouse
// makes it a move. Rows use dy -8 to stay clear of the bottom zone.
void TestChartMouse::zoneOfThePress_data()
{
    QTest::addColumn<int>("dxFromLeft"); // negative: from the right edge
    QTest::addColumn<int>("dyFromBottom");
    QTest::addColumn<bool>("heightNotMouse");
    QTest::addColumn<int>("state");
    QTest::newRow("left + 2 stretches the start") << 2 << -8 << false << int(ChartMouseState::StretchStart);
    QTest::newRow("left + 3 moves") << 3 << -8 << false << int(ChartMouseState::Move);
    QTest::newRow("right - 3 stretches the end") << -3 << -8 << false << int(ChartMouseState::StretchEnd);
    QTest::newRow("right - 4 moves") << -4 << -8 << false << int(ChartMouseState::Move);
    QTest::newRow("bottom - 3 changes the height") << 20 << -3 << false << int(ChartMouseState::Height);
    QTest::newRow("bottom - 3 moves with ChartHeightNotMouse") << 20 << -3 << true << int(ChartMouseState::Move);
}

void TestChartMouse::zoneOfThePress()
{
    QFETCH(int, dxFromLeft);
    QFETCH(int, dyFromBottom);
    QFETCH(bool, heightNotMouse);
    QFETCH(int, state);
    start(1, true, heightNotMouse);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 11, 17));
    relayout();
    const int x = dxFromLeft >= 0 ? chart->rect.left + dxFromLeft : chart->rect.right + dxFromLeft;
    const int y = chart->rect.bottom - m_window->view().geometry().itemScroll.position + dyFromBottom;
    // The press alone chooses the mouse state and makes the chart current.
    QTest::mousePress(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(int(m_window->state().chartEdit.mouseState), state);
    QCOMPARE(m_window->state().chartEdit.current, chart);
    // Releasing without a move returns to Idle and records nothing.
    QTest::mouseRelease(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(int(m_window->state().chartEdit.mouseState), int(ChartMouseState::Idle));
    QVERIFY(!m_window->isModified());
    QVERIFY(!m_window->state().history.canUndo());
}

void TestChartMouse::releaseWithoutHorizontalMoveChangesNothing()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    relayout();
    const QPoint from = pointOf(*chart, 10, 5);
    // A vertical move of 6 pixels with no horizontal part changes no date and records no snapshot.
    drag(from, from + QPoint(0, 6));
    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/08 08:00"));
    QVERIFY(!m_window->isModified());
    QVERIFY(!m_window->state().history.canUndo());
}

void TestChartMouse::stretchingTheEndOntoTheStartKeepsOneDay()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    relayout();
    const QPoint from(chart->rect.right - 2, pointOf(*chart, 0, 5).y());
    // The end is dragged three days left of the start. The chart keeps one day, 12/08 from 08:00
    // to 17:00.
    drag(from, QPoint(chart->rect.left - 3 * dayWidth(), from.y()));
    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/08 08:00"));
    QCOMPARE(text(chart->enddate), QStringLiteral("2026/12/08 17:00"));
}

void TestChartMouse::clickInAddModeCreatesAChart()
{
    start(2);
    const ViewGeometry &view = m_window->view().geometry();
    const TItem &second = *m_window->schedule().itemlist[1];
    m_window->action(QStringLiteral("actChartAdd"))->trigger();
    // Add mode lasts for one click: after the chart is made, the mode is Select again.
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Add);
    // The middle of the day 2026/12/14 on the second item's line.
    const int x = view.PixelOf(m_window->calendar().PositionOf(at(12, 14))) + dayWidth() / 2;
    const int y = second.top + second.height / 2 - view.itemScroll.position;
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));

    // The click made exactly one chart, on the item whose row was clicked.
    QCOMPARE(second.chartlist.size(), size_t(1));
    const TChart &chart = *second.chartlist.front();
    QCOMPARE(text(chart.startdate), QStringLiteral("2026/12/14 08:00"));
    QCOMPARE(text(chart.enddate), QStringLiteral("2026/12/14 17:00")); // one day on "1ヶ月"
    QCOMPARE(m_window->state().chartEdit.current, &chart);
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->state().history.undoKind(), EditKind::ChartEdit);
    // It is drawn: its laid-out rectangle lies in the area and has pixels of the chart colour.
    QVERIFY(chart.rect.right > chart.rect.left);
    const QImage shown = m_window->pbxChart()->grab().toImage();
    // The pixel at the click is compared with one 2 pixels below the item's top on the same
    // column.
    QVERIFY(shown.pixelColor(x, y) != shown.pixelColor(x, second.top - view.itemScroll.position + 2));

    // Save writes it.
    const QString path = m_fixture->workFolder + QStringLiteral("added.xml");
    // The queued path answers the save prompt, and saving clears the modified flag.
    m_fixture->prompts().fileNames.enqueue(path);
    m_window->action(QStringLiteral("actSave"))->trigger();
    QVERIFY(!m_window->isModified());
    const QString saved = QString::fromUtf8(TestFiles::read(path));
    // Passes if the date appears inside a startdate element or anywhere in the file.
    QVERIFY(saved.contains(QStringLiteral("<startdate>2026/12/14 08:00</startdate>")) ||
            saved.contains(QStringLiteral("2026/12/14 08:00")));
}

void TestChartMouse::anEmptyScheduleShowsHowToAddAChart()
{
    start(2);
    QWidget *area = m_window->pbxChart();
    const QString hint = QStringLiteral("チャートの追加：＋チャート ボタン、または Ctrl+A の後に行をクリック");
    // The hint's text rectangle, centred in the area; it must fit inside the area for the pixel
    // count below to mean anything.
    QRect hintRect = area->fontMetrics().boundingRect(hint);
    hintRect.moveCenter(area->rect().center());
    QVERIFY(hintRect.bottom() < area->height());
    // Text pixels: the grid and the row lines of an empty area are lighter than this.
    const auto darkPixels = [&] {
        const QImage shown = area->grab().toImage();
        int count = 0;
        for (int y = hintRect.top(); y <= hintRect.bottom(); ++y)
            for (int x = hintRect.left(); x <= hintRect.right(); ++x)
                count += qGray(shown.pixel(x, y)) < 96;
        return count;
    };
    // More dark pixels than the hint has characters, a loose bound that shows the text is drawn.
    QVERIFY(darkPixels() > hint.size());

    // The hint's own way: Ctrl+A, then a click on the first item's row, far from the hint.
    area->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    const TItem &first = *m_window->schedule().itemlist[0];
    const int y = first.top + first.height / 2 - m_window->view().geometry().itemScroll.position;
    // Half a day width from the left edge, away from the centred hint.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(dayWidth() / 2, y));
    QCOMPARE(first.chartlist.size(), size_t(1));
    // With one chart in the schedule the hint is no longer drawn.
    QCOMPARE(darkPixels(), 0);

    // Undone, the schedule is empty again and says so.
    m_window->action(QStringLiteral("actUndo"))->trigger();
    QVERIFY(m_window->schedule().itemlist[0]->chartlist.empty());
    QVERIFY(darkPixels() > hint.size());
}

void TestChartMouse::theStripBelowTheLastLineIsNoRow()
{
    start(1);
    // Lines too low for their item get 20 pixels in 21 each: two lines leave a strip at the bottom.
    TItem &item = *m_window->schedule().itemlist[0];
    m_window->schedule().SetLineCount(item, 2, m_window->settings());
    item.height = 5;
    relayout();
    // Two lines at 21 pixels each give 42, even though the height was set to 5.
    QCOMPARE(item.height, 42);
    // Offset 41 is the item's last pixel row, below the second line's 20 pixels.
    const int stripY = item.top + 41 - m_window->view().geometry().itemScroll.position;
    m_window->action(QStringLiteral("actChartAdd"))->trigger();
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(100, stripY));
    QVERIFY(item.chartlist.empty());
    QVERIFY(!m_window->isModified());
    // The line's own lowest row still takes a chart.
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(100, stripY - 1));
    QCOMPARE(item.chartlist.size(), size_t(1));
    QCOMPARE(item.chartlist.front()->line, 1);
}

void TestChartMouse::runningOutOfMemoryKeepsTheWindowAndTheDocument()
{
    start(1);
    const TChart *existing = addChart(0, at(12, 8, 8), at(12, 9, 17));
    relayout();
    const TItem &item = *m_window->schedule().itemlist[0];
    const ViewGeometry &view = m_window->view().geometry();
    // The point is computed before the filter is installed, so these calculations allocate
    // normally.
    const int x = view.PixelOf(m_window->calendar().PositionOf(at(12, 14))) + dayWidth() / 2;
    const int y = item.top + item.height / 2 - view.itemScroll.position;
    m_window->action(QStringLiteral("actChartAdd"))->trigger();

    {
        // Only allocations the size of a TChart fail, so making the new chart fails.
        FailAllocationsOnMouseButton failing(m_window->pbxChart(), sizeof(TChart));
        QTest::mousePress(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        // Cleared straight after the press so the release can allocate. It is cleared again after
        // the release for the checks that follow.
        g_failingAllocationSize = 0;
        QTest::mouseRelease(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        g_failingAllocationSize = 0;
    }

    // The failure reaches the user as a message naming the window class and std::bad_alloc, and
    // the window stays open.
    QCOMPARE(m_fixture->prompts().messageTexts(), QStringList{QStringLiteral("TfrmMain:std::bad_alloc")});
    QVERIFY(m_window->isVisible());
    QCOMPARE(item.chartlist.size(), size_t(1));
    // The chart that existed before is still the only one.
    QCOMPARE(item.chartlist.front().get(), existing);
    QVERIFY(!m_window->isModified());
    // No half-taken snapshot is left to put back.
    QVERIFY(!m_window->state().history.canUndo());
}

void TestChartMouse::lockedChartsStay()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    // With henkouFukaFlg set, the drag below leaves the dates unchanged and the document
    // unmodified.
    chart->henkouFukaFlg = true;
    relayout();
    const QPoint from = pointOf(*chart, 10, 5);
    drag(from, from + QPoint(2 * dayWidth(), 0));
    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/08 08:00"));
    QVERIFY(!m_window->isModified());
}

void TestChartMouse::autoMovePushesAlongTheLine()
{
    start(1);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 10, 8), at(12, 11, 17));
    TChart *c = addChart(0, at(12, 12, 8), at(12, 13, 17));
    relayout();
    const QPoint from = pointOf(*a, 10, 5);
    // a moves two days onto b's days. b is pushed by two days and c by two more days in turn, and
    // each keeps its two-day length.
    drag(from, from + QPoint(2 * dayWidth(), 0));
    QCOMPARE(text(a->startdate), QStringLiteral("2026/12/10 08:00"));
    QCOMPARE(text(b->startdate), QStringLiteral("2026/12/12 08:00"));
    QCOMPARE(text(b->enddate), QStringLiteral("2026/12/13 17:00"));
    QCOMPARE(text(c->startdate), QStringLiteral("2026/12/14 08:00"));
    QCOMPARE(text(c->enddate), QStringLiteral("2026/12/15 17:00"));
}

void TestChartMouse::ctrlAltMovesEveryChartAsOneStep()
{
    start(2);
    TChart *dragged = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *other = addChart(1, at(12, 15, 8), at(12, 16, 17));
    TChart *locked = addChart(1, at(12, 21, 8), at(12, 22, 17));
    locked->henkouFukaFlg = true;
    relayout();
    const QPoint from = pointOf(*dragged, 10, 5);
    // One day to the right with Ctrl+Alt: the chart on the other item moves too, but the chart
    // with henkouFukaFlg stays where it is.
    drag(from, from + QPoint(dayWidth(), 0), Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(text(dragged->startdate), QStringLiteral("2026/12/09 08:00"));
    QCOMPARE(text(other->startdate), QStringLiteral("2026/12/16 08:00"));
    QCOMPARE(text(other->enddate), QStringLiteral("2026/12/17 17:00"));
    QCOMPARE(text(locked->startdate), QStringLiteral("2026/12/21 08:00"));
    QVERIFY(m_window->isModified());
    // One step takes every chart back.
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート移動"));
    // A single undo puts both moved charts back.
    m_window->action(QStringLiteral("actUndo"))->trigger();
    const Schedule &s = m_window->schedule();
    QCOMPARE(text(s.itemlist[0]->chartlist[0]->startdate), QStringLiteral("2026/12/08 08:00"));
    QCOMPARE(text(s.itemlist[1]->chartlist[0]->startdate), QStringLiteral("2026/12/15 08:00"));
}

// The expected position is the third of the 50-pixel line where the Shift drop lands: a top offset
// of 2 gives 0, 25 gives 1 and 49 gives 2.
void TestChartMouse::shiftDropOnTheSameLineSetsTheThird_data()
{
    QTest::addColumn<int>("dy"); // from the line's top
    QTest::addColumn<int>("position");
    QTest::newRow("top third") << 2 << 0;
    QTest::newRow("middle third") << 25 << 1;
    QTest::newRow("lowest row") << 49 << 2;
}

void TestChartMouse::shiftDropOnTheSameLineSetsTheThird()
{
    QFETCH(int, dy);
    QFETCH(int, position);
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    chart->position = PositionMiddle;
    relayout();
    const TSubItem &line = *m_window->schedule().itemlist[0]->lines[0];
    QCOMPARE(line.height, 50);
    const int scroll = m_window->view().geometry().itemScroll.position;
    const QPoint from = pointOf(*chart, 10, 5);
    drag(from, QPoint(from.x(), line.top - scroll + dy), Qt::ShiftModifier);
    QCOMPARE(int(chart->position), position);
    // The chart starts at PositionMiddle, so a drop on the middle third changes nothing and does
    // not mark the document modified.
    QCOMPARE(m_window->isModified(), position != PositionMiddle);
}

void TestChartMouse::heightByMouseIsRefusedWithHeightRatio()
{
    start(1, true);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 11, 17));
    relayout();
    const int height = chart->height;
    // Two pixels above the bottom is the height zone; with ChartHeightRatio on, that drag is
    // refused with the message below.
    const QPoint from(chart->rect.left + 20, chart->rect.bottom - m_window->view().geometry().itemScroll.position - 2);
    drag(from, from + QPoint(0, 10));
    QCOMPARE(m_fixture->prompts().messageTexts(),
             QStringList{QStringLiteral("チャートの縦幅を手動で変更する場合は、オプション設定の【チャート】タブの中の"
                                        "【チャートの縦幅を自動調整する】のチェックを先にはずして下さい。")});
    QCOMPARE(chart->height, height);
    // The refusal records no snapshot.
    QVERIFY(!m_window->state().history.canUndo());
}

void TestChartMouse::movePopupShowsTheDatesWhileDragging()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    relayout();
    QWidget *area = m_window->pbxChart();
    const QPoint from = pointOf(*chart, 10, 5);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    const QPoint to = from + QPoint(3 * dayWidth(), 0);
    // A move with no release: the popup shows the dates the chart would get three days on, with a
    // weekday.
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("pnlChartMove"))->isVisible());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblChartMoveStDate"))->text(), QStringLiteral("26/12/11(金) 08:00"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblChartMoveEdDate"))->text(), QStringLiteral("26/12/13(日) 17:00"));
    // Nothing changed before the release.
    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/08 08:00"));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(text(chart->startdate), QStringLiteral("2026/12/11 08:00"));
}

void TestChartMouse::rubberBandSelectsTheChartsItMeets()
{
    start(3);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(1, at(12, 10, 8), at(12, 11, 17));
    TChart *outside = addChart(2, at(12, 20, 8), at(12, 21, 17));
    relayout();
    // From an empty spot left of a to the right of b, down into the second item.
    const QPoint from(a->rect.left - 5, pointOf(*a, 0, 0).y() - 3);
    const QPoint to(b->rect.right + 2, pointOf(*b, 0, 3).y());
    drag(from, to);
    const ChartEditState &edit = m_window->state().chartEdit;
    QCOMPARE(edit.selection, (QList<TChart *>{a, b}));
    // The selection keeps chart order, and its first chart becomes current.
    QCOMPARE(edit.current, a);
    QVERIFY(!edit.selection.contains(outside));
    // With a selection, copying is enabled.
    QVERIFY(m_window->action(QStringLiteral("actChartCopy"))->isEnabled());
    QVERIFY(!m_window->isModified());
}

void TestChartMouse::ctrlClickOnTheOnlyOtherChartLeavesOneCurrent()
{
    start(1);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 14, 8), at(12, 15, 17));
    relayout();
    QWidget *area = m_window->pbxChart();
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, pointOf(*a, 10, 5));
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, pointOf(*b, 10, 5));
    const ChartEditState &edit = m_window->state().chartEdit;
    QCOMPARE(edit.selection, (QList<TChart *>{a, b}));
    // Ctrl-clicking a takes it out. With only b left, b is current and the selection list is
    // empty, the same single-chart form that select() in the toolbar test uses.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, pointOf(*a, 10, 5));
    QCOMPARE(edit.current, b);
    QVERIFY(edit.selection.isEmpty());
}

void TestChartMouse::twoEditsLeaveTheSecond()
{
    start(2);
    TChart *first = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *second = addChart(1, at(12, 8, 8), at(12, 9, 17));
    relayout();
    // Two separate drags record two snapshots of the same kind, not one merged step.
    drag(pointOf(*first, 10, 5), pointOf(*first, 10, 5) + QPoint(dayWidth(), 0));
    drag(pointOf(*second, 10, 5), pointOf(*second, 10, 5) + QPoint(dayWidth(), 0));
    const EditHistory &history = m_window->state().history;
    QCOMPARE(history.undoKind(), EditKind::ChartEdit);
    QCOMPARE(history.undoCount(), 2);
    // The newest step takes back the second move only.
    m_window->state().edits.undo();
    const Schedule &s = m_window->schedule();
    QCOMPARE(text(s.itemlist[1]->chartlist[0]->startdate), QStringLiteral("2026/12/08 08:00"));
    QCOMPARE(text(s.itemlist[0]->chartlist[0]->startdate), QStringLiteral("2026/12/09 08:00"));
}

void TestChartMouse::aDragHeldAtTheEdgeMovesTheTimeLine()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    relayout();
    const ViewGeometry &view = m_window->view().geometry();
    const double lastShown = view.lastShownDay();
    QWidget *area = m_window->pbxChart();
    const QPoint from = pointOf(*chart, 10, 5);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    // Two pixels from the right edge. The time line moves on a timer while the button stays down,
    // so QTRY_VERIFY waits for at least three more days.
    const QPoint edge(area->width() - 2, from.y());
    QMouseEvent move(QEvent::MouseMove, edge, area->mapToGlobal(edge), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    // Held there, the days go by under the chart.
    QTRY_VERIFY(view.lastShownDay() >= lastShown + 3);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, edge);
    const double reached = view.lastShownDay();
    // The chart lands under the pointer, which held it 10 pixels right of its start: past the days
    // shown when the drag began.
    QVERIFY(chart->startdate > lastShown);
    // The chart's start pixel must lie within one day width of the point 10 pixels left of the
    // pointer.
    QVERIFY(std::abs(view.PixelOf(chart->startposition) - (edge.x() - 10)) <= dayWidth());
    // The time line stays once the button is up.
    QTest::qWait(300);
    QCOMPARE(view.lastShownDay(), reached);
}

void TestChartMouse::scrollingCommitsTheInPlaceEditor()
{
    // Thirty items give the list room to scroll to 40.
    start(30);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 10, 17));
    relayout();
    // A double-click opens the in-place editor on the chart's text; 作業1 is the text the chart was
    // made with.
    QTest::mouseDClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, pointOf(*chart, 10, 5));
    auto *editor = m_window->findChild<QPlainTextEdit *>(QStringLiteral("memChartComment"));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->toPlainText(), QStringLiteral("作業1"));
    editor->setPlainText(QStringLiteral("基礎打設"));
    // The list scrolls: what was typed is kept, as one step.
    m_window->scb1()->setValue(40);
    QVERIFY(!editor->isVisible());
    QCOMPARE(chart->text, QStringLiteral("基礎打設"));
    QVERIFY(m_window->isModified());
    QCOMPARE(m_window->state().history.undoKind(), EditKind::ChartEdit);
}

void TestChartMouse::widenOnWideScales()
{
    // Nearly 30 years across 1,000 pixels: a day is a tenth of a pixel, round(pixelsPerDay) is 0.
    WorkingCalendar calendar;
    TimeAxis axis;
    // Time scale 9999 squeezed into 1000 pixels.
    axis.startdate = at(12, 7);
    axis.timeScale = 9999;
    axis.scaleToWidth(1000, calendar);
    QVERIFY(std::nearbyint(axis.pixelsPerDay) == 0);
    TChart chart;
    chart.startposition = calendar.PositionOf(at(12, 7)) + 20;
    chart.endposition = chart.startposition + 40;
    chart.nissuu = 40;
    const int ps = axis.PixelOf(chart.startposition);
    // The end is stretched onto the start: the frame's right edge lies on the start's pixel.
    const QRect frame(ps, 0, 0, 10);
    const ChartSpan span = ReleasedSpan(ChartMouseState::StretchEnd, chart, frame, ps + 4, ps, axis, calendar, false);
    QVERIFY2(WorkingCalendar::CompareDateValues(span.end, span.start) == 2, "the chart kept no length");
}

// The default length of a new chart for each time scale. Every scale but one starts the axis on
// 12/07; scale 1 starts on 12/08.
void TestChartMouse::newChartLengths_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<QString>("end");
    // Made at 2026/12/08 (the start snapped to that day, or to 10:00 on the one-day scale).
    QTest::newRow("1日: one hour") << 1 << "2026/12/08 11:00";
    QTest::newRow("1ヶ月: one day") << 31 << "2026/12/08 17:00";
    QTest::newRow("2ヶ月: two days") << 62 << "2026/12/09 17:00";
    QTest::newRow("3ヶ月: three days") << 95 << "2026/12/10 17:00";
    QTest::newRow("6ヶ月: ten days") << 183 << "2026/12/17 17:00";
    QTest::newRow("1年間: fifteen days") << 365 << "2026/12/22 17:00";
    QTest::newRow("2年間: thirty days") << 730 << "2027/01/06 17:00";
}

void TestChartMouse::newChartLengths()
{
    QFETCH(int, timeScale);
    QFETCH(QString, end);
    Settings settings;
    settings.DateFit = true;
    WorkingCalendar calendar;
    Schedule schedule;
    // A bare schedule with one item and no window: the line's top and height are set by hand, so y
    // = 15 is halfway down it.
    TItem *item = schedule.AddItem(settings);
    item->lines[0]->top = 0;
    item->lines[0]->height = 30;
    TimeAxis axis;
    axis.startdate = timeScale == 1 ? at(12, 8) : at(12, 7);
    axis.timeScale = timeScale;
    axis.scaleToWidth(2000, calendar);
    // One day in: 2026/12/08, or 10:00 of it on the one-day scale.
    const long double position = timeScale == 1 ? calendar.PositionOf(at(12, 8, 10)) : calendar.PositionOf(at(12, 8));
    // One pixel into the day, so the click falls inside it and not on the boundary before it.
    const int x = axis.PixelOf(position) + 1;
    const TChart *chart = CreateChartAt(schedule, settings, 0, 0, x, 15, NewChartKind::New, {}, axis, calendar);
    QCOMPARE(text(chart->enddate), end);
    // A new chart takes the middle third, 1 (see shiftDropOnTheSameLineSetsTheThird).
    QCOMPARE(int(chart->position), 1);
    // Making the chart moves the id counter one past the new chart's id.
    QCOMPARE(schedule.nextChartId, chart->idno + 1);
}

QTEST_MAIN(TestChartMouse)
#include "tst_chartmouse.moc"

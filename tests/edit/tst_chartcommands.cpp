// The chart commands and the chart clipboard, run through their commands on a started window:
// what each does to the charts, the undo snapshot it records and the modified flag; where pasted
// charts land, their dates, ids and links.

#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartcommands.h"
#include "edit/chart/chartselection.h"
#include "model/chartlinks.h"
#include "platform/ui/dialogbase.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/validatingfields.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/testfiles.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <QTest>

using ChartWindow::at;

namespace {

// Turns a stored date-time value into minute-precision calendar text, so the tests compare
// readable strings such as "2026/12/14 08:00" rather than raw doubles.
QString text(double dateTime)
{
    return DateTime::toDateTime(dateTime).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// Every id of the schedule appears once.
bool idsAreUnique(const Schedule &schedule)
{
    // A zero id counts as a failure just like a repeat, and the walk covers every chart of every
    // item, returning at the first offender.
    QSet<int32_t> seen;
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist)
            if (!chart->idno || seen.contains(chart->idno))
                return false;
            else
                seen.insert(chart->idno);
    return true;
}

} // namespace

// Each test gets a fresh WindowFixture in init and drops it in cleanup, so nothing a test does to
// the window, its state or its prompts carries into the next one.
class TestChartCommands : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests, so every window started afterwards reads and writes its
    // home-side files in the fixture's isolated place.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    // The fixture is reset before the pointer is cleared; m_window only refers to the window
    // handed back by ChartWindow::start and must not be used once its fixture is gone.
    void cleanup()
    {
        m_fixture.reset();
        m_window = nullptr;
    }

    // Qt Test runs each function that has a _data companion once per row added there, fetching the
    // columns with QFETCH.
    void deleteRecordsItsKind_data();
    void deleteRecordsItsKind();
    void completeAndReopen_data();
    void completeAndReopen();
    void linkPickLinksBothWaysOnce();
    void unlinkTakesBackBothSides();
    void selectLinkedTakesARingOnce();
    void selectLinkedFollowsALongChain();
    void selectBySharedProperty_data();
    void selectBySharedProperty();
    void colourTakesTheLaterGroupOfThatColour();
    void cancelledColourChangesNothing();
    void singlePasteByClick();
    void multiplePasteKeepsTheLayout();
    void multiplePasteNearTheBottomLandsOnTheLastItem();
    void pasteKeepingDates();
    void pasteTwiceGivesDisjointIdsAndLinksWithinEachSet();
    void pasteWithoutNewNumbersNeverSharesAnId_data();
    void pasteWithoutNewNumbersNeverSharesAnId();
    void cutDeletesAndPastesBack();
    void settingsDialogLengthensTheBar();
    void associatedFiles_data();
    void associatedFiles();

private:
    // linesEach of 1 leaves every item at the line count the window started with.
    void start(int items, int linesEach = 1);
    TChart *addChart(int item, double start, double end, int line = 0)
    {
        return ChartWindow::addChart(*m_window, item, start, end, line);
    }
    void relayout() { ChartWindow::relayout(*m_window); }
    // Commands are reached the way the menus reach them, by triggering the window's QAction of
    // that object name.
    void run(const char *command) { m_window->action(QLatin1String(command))->trigger(); }
    // Sets the current chart and selection directly instead of clicking; an empty selection is the
    // single-chart case the commands see after a plain click.
    void makeCurrent(TChart *chart, const QList<TChart *> &selection = {})
    {
        m_window->state().chartEdit.current = chart;
        m_window->state().chartEdit.selection = selection;
        // As a click on the chart would.
        m_window->chartArea().setChartCopyEnabled(true);
    }
    // Client x of the middle of `day` (December 2026) and document y of the middle of a line.
    int xOfDay(int day) const;
    // Returns a document y, which still needs clientPoint before it can be used for a mouse event
    // on the chart area.
    int yOfLine(int item, int line) const;
    // Document y minus the item scroll position gives the client y, e.g. document y 120 with the
    // list scrolled by 40 is client y 80.
    QPoint clientPoint(int x, int documentY) const
    {
        return QPoint(x, documentY - m_window->view().geometry().itemScroll.position);
    }
    EditorState &state() { return m_window->state(); }
    Schedule &schedule() { return m_window->schedule(); }

    // Owns the window fixture for the current test only.
    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
};

// DateFit is on in every test of this file, which is what makes pasted charts snap to 08:00 and
// 17:00 of whole days.
void TestChartCommands::start(int items, int linesEach)
{
    Settings settings;
    settings.DateFit = true;
    m_window = &ChartWindow::start(*m_fixture, items, settings);
    // Extra lines are set per item and then laid out again, so each line has a top and height
    // before yOfLine reads them.
    if (linesEach > 1) {
        for (const auto &item : schedule().itemlist)
            schedule().SetLineCount(*item, linesEach, m_window->settings());
        relayout();
    }
}

// The date goes through the calendar's position and the view's pixel scale, then half a rounded
// day width is added; with 20.4 pixels per day that adds 10 to reach the day's middle.
int TestChartCommands::xOfDay(int day) const
{
    const ViewGeometry &view = m_window->view().geometry();
    return view.PixelOf(m_window->calendar().PositionOf(at(12, day))) + RoundPixels(view.pixelsPerDay) / 2;
}

// The middle of the line's row in document coordinates, so a click there cannot fall on a
// neighbouring line.
int TestChartCommands::yOfLine(int item, int line) const
{
    const TSubItem &row = *m_window->schedule().itemlist[item]->lines[line];
    return row.top + row.height / 2;
}

// Delete -----------------------------------------------------------------------------------------

void TestChartCommands::deleteRecordsItsKind_data()
{
    // several selects first and second instead of only the current chart, firstLocked makes the
    // first undeletable, left is how many of the three charts remain, and modified is both the
    // command's result and the window flag.
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("firstLocked");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modified");
    // Three charts minus the current one leaves two, recorded as a single delete.
    QTest::newRow("one chart") << false << false << 2 << "元に戻す(&U) - チャート削除/切取" << true;
    // A locked chart alone means nothing happens: three remain, no undo entry is named and the
    // document is not modified.
    QTest::newRow("a lone locked chart stays") << false << true << 3 << "元に戻す(&U)" << false;
    QTest::newRow("two charts") << true << false << 1 << "元に戻す(&U) - 複数チャート削除" << true;
    // Only the second chart goes, yet the undo entry is still named as a multiple delete.
    QTest::newRow("the locked one of two stays") << true << true << 2 << "元に戻す(&U) - 複数チャート削除" << true;
}

void TestChartCommands::deleteRecordsItsKind()
{
    QFETCH(bool, several);
    QFETCH(bool, firstLocked);
    QFETCH(int, left);
    QFETCH(QString, caption);
    QFETCH(bool, modified);
    start(1);
    // Three charts on one item, the first linked to the third, so deleting the first must reach
    // into the third's link list.
    TChart *first = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *second = addChart(0, at(12, 10, 8), at(12, 11, 17));
    TChart *third = addChart(0, at(12, 14, 8), at(12, 15, 17));
    LinkCharts(*first, *third);
    // henkouFukaFlg is the flag the rows treat as locked against deletion.
    first->henkouFukaFlg = firstLocked;
    relayout();
    makeCurrent(first, several ? QList<TChart *>{first, second} : QList<TChart *>{});

    // Called directly rather than through the menu so its return value, whether anything was
    // deleted, can be checked.
    const bool deleted = m_window->chartCommands().deleteCharts();

    QCOMPARE(deleted, modified);
    QCOMPARE(int(schedule().itemlist[0]->chartlist.size()), left);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), caption);
    QCOMPARE(m_window->isModified(), modified);
    // A deleted chart takes its links along.
    if (!firstLocked)
        QVERIFY(third->linkidno.isEmpty());
}

// Complete ---------------------------------------------------------------------------------------

void TestChartCommands::completeAndReopen_data()
{
    // command is the action's name; completed is the endflg every affected chart must have
    // afterwards.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("caption");
    QTest::newRow("complete one") << "mitChartEnd" << false << true << "元に戻す(&U) - チャート編集";
    QTest::newRow("complete two") << "mitChartEnd" << true << true << "元に戻す(&U) - 複数チャート編集";
    QTest::newRow("reopen one") << "mitChartEndKaijyo" << false << false << "元に戻す(&U) - チャート編集";
    QTest::newRow("reopen two") << "mitChartEndKaijyo" << true << false << "元に戻す(&U) - 複数チャート編集";
}

void TestChartCommands::completeAndReopen()
{
    QFETCH(QString, command);
    QFETCH(bool, several);
    QFETCH(bool, completed);
    QFETCH(QString, caption);
    start(2);
    TChart *first = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *second = addChart(1, at(12, 10, 8), at(12, 11, 17));
    // Both charts start with the opposite flag, so any chart the command touches visibly changes.
    first->endflg = second->endflg = !completed;
    relayout();
    makeCurrent(first, several ? QList<TChart *>{first, second} : QList<TChart *>{});

    // The buffer of qPrintable lives only until the end of this statement, which is enough since
    // the action is looked up at once.
    run(qPrintable(command));

    QCOMPARE(first->endflg, completed);
    // The second chart sits in another item and changes only when it was part of the selection.
    QCOMPARE(second->endflg, several ? completed : !completed);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), caption);
    QVERIFY(m_window->isModified());
    // Everything is deselected afterwards.
    QVERIFY(!state().chartEdit.current);
    QVERIFY(state().chartEdit.selection.isEmpty());
}

// Links ------------------------------------------------------------------------------------------

void TestChartCommands::linkPickLinksBothWaysOnce()
{
    // Two charts on separate items, linked by the pick gesture twice over to show that a repeated
    // link is not stored twice.
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(1, at(12, 14, 8), at(12, 15, 17));
    relayout();
    // Chart rectangles are in document coordinates, so the scroll position is subtracted to click
    // their middles.
    const int scroll = m_window->view().geometry().itemScroll.position;
    const auto middle = [scroll](const TChart &chart) {
        return QPoint((chart.rect.left + chart.rect.right) / 2, (chart.rect.top + chart.rect.bottom) / 2 - scroll);
    };
    // The second round links the same pair again; the lists checked below must still hold one
    // entry each.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle(*a));
        run("mitChartLink");
        // Between the command and the second click the window waits in LinkPick mode with the
        // rubber-band line shown, and the pick returns it to Idle.
        QCOMPARE(state().chartEdit.mouseState, ChartMouseState::LinkPick);
        QVERIFY(m_window->findChild<PaintBox *>(QStringLiteral("pbxLinkLine"))->isVisible());
        QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle(*b));
        QCOMPARE(state().chartEdit.mouseState, ChartMouseState::Idle);
    }
    // Each side holds the other's id, once, despite the two rounds.
    QCOMPARE(a->linkidno, QList<int32_t>{b->idno});
    QCOMPARE(b->linkidno, QList<int32_t>{a->idno});
    QVERIFY(m_window->isModified());

    // Picking the chart itself adds nothing.
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle(*a));
    run("mitChartLink");
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, middle(*a));
    QCOMPARE(a->linkidno, QList<int32_t>{b->idno});
}

void TestChartCommands::unlinkTakesBackBothSides()
{
    // b is linked to both a and c, and a also carries an id with no chart behind it.
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(1, at(12, 14, 8), at(12, 15, 17));
    TChart *c = addChart(1, at(12, 16, 8), at(12, 17, 17));
    LinkCharts(*a, *b);
    LinkCharts(*b, *c);
    // This dangling id must survive unlinking b, since only b's partners are touched then.
    a->linkidno.append(999); // a partner deleted meanwhile
    relayout();
    // Unlinking the current chart empties its own list and removes it from each partner, leaving a
    // with only the dangling id.
    makeCurrent(b);
    run("mitChartLinkDel");
    QVERIFY(b->linkidno.isEmpty());
    QVERIFY(c->linkidno.isEmpty());
    QCOMPARE(a->linkidno, QList<int32_t>{999});
    QVERIFY(m_window->isModified());
    // Unlinking a itself clears even the id that no chart answers to.
    makeCurrent(a);
    run("mitChartLinkDel");
    QVERIFY(a->linkidno.isEmpty());
}

// Selections -------------------------------------------------------------------------------------

void TestChartCommands::selectLinkedTakesARingOnce()
{
    // Three charts linked in a ring plus one unlinked chart, to show that the walk stops at charts
    // already taken and never strays outside the links.
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(1, at(12, 14, 8), at(12, 15, 17));
    TChart *c = addChart(1, at(12, 16, 8), at(12, 17, 17));
    addChart(0, at(12, 18, 8), at(12, 19, 17)); // not linked
    LinkCharts(*a, *b);
    LinkCharts(*b, *c);
    LinkCharts(*c, *a);
    relayout();
    makeCurrent(b);
    run("mitChartLinkSelect");
    // b comes first, then its partners in the order they were linked, a before c; reaching a again
    // through c adds nothing.
    QCOMPARE(state().chartEdit.selection, (QList<TChart *>{b, a, c}));
    QVERIFY(m_window->action(QStringLiteral("actChartCopy"))->isEnabled());
    // Selecting only enables copying and does not count as a change.
    QVERIFY(!m_window->isModified());
}

void TestChartCommands::selectLinkedFollowsALongChain()
{
    // 20,000 charts each linked to the next: deeper than any recursion would go comfortably.
    Schedule schedule;
    Settings settings;
    TItem &item = *schedule.AddItem(settings);
    constexpr int kCharts = 20000;
    QList<TChart *> chain;
    for (int i = 0; i < kCharts; ++i) {
        auto chart = std::make_unique<TChart>();
        // takeChartId hands out a fresh id for each chart, so the links below can be told apart.
        chart->idno = schedule.takeChartId();
        // The item takes the chart and hands back a pointer to it, kept to link neighbours.
        chain.append(item.addChart(std::move(chart)));
        if (i > 0)
            LinkCharts(*chain[i - 1], *chain[i]);
    }
    // Starting from the end, all 20,000 must be taken and the first chart of the chain is the last
    // one reached.
    const QList<TChart *> taken = LinkedCharts(schedule, *chain.last());
    QCOMPARE(taken.size(), kCharts);
    QCOMPARE(taken.last(), chain.first());
}

void TestChartCommands::selectBySharedProperty_data()
{
    QTest::addColumn<QString>("command");
    // The charts taken, by their number in the test's list (0 is the current chart).
    QTest::addColumn<QList<int>>("taken");
    // The taken lists name charts in any order, since the test sorts them by item and list
    // position before comparing.
    QTest::newRow("same group") << "mitGroupSelChart" << QList<int>{0, 2, 1};
    // The current chart starts 10:00 on the 8th and otherItem 08:00 the same day: only the day has
    // to match, not the hour.
    QTest::newRow("same start day") << "mitSelectStDate" << QList<int>{0, 1};
    // current ends 17:00 on the 9th and endsTheSameDay 12:00 that day, again a match by day alone.
    QTest::newRow("same end day") << "mitSelectEdDate" << QList<int>{0, 3};
    QTest::newRow("the current item") << "mitItemSelChart" << QList<int>{0, 2};
}

void TestChartCommands::selectBySharedProperty()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, taken);
    start(2);
    TChart *current = addChart(0, at(12, 8, 10), at(12, 9, 17));
    TChart *otherItem = addChart(1, at(12, 8, 8), at(12, 11, 17));
    TChart *sameItem = addChart(0, at(12, 10, 8), at(12, 11, 12));
    TChart *endsTheSameDay = addChart(1, at(12, 7, 8), at(12, 9, 12));
    current->group = otherItem->group = sameItem->group = QStringLiteral("設計");
    endsTheSameDay->group = QStringLiteral("製造");
    // A completed and a locked chart are set up to show that neither flag keeps a chart out of a
    // selection.
    otherItem->endflg = true; // completed charts are taken too
    sameItem->henkouFukaFlg = true;
    const QList<TChart *> charts{current, otherItem, sameItem, endsTheSameDay};
    relayout();
    makeCurrent(current);
    // mitItemSelChart takes the charts of the current item, set here to item 0 explicitly.
    state().currentItem = 0;

    run(qPrintable(command));

    // Sorting by item index then place in the test's list turns the group row into current,
    // sameItem (item 0), then otherItem (item 1).
    QList<TChart *> expected;
    for (int number : taken)
        expected.append(charts[number]);
    // Items in list order, each item's charts in order.
    std::sort(expected.begin(), expected.end(), [&](TChart *x, TChart *y) {
        return std::pair(x->itemIndex, charts.indexOf(x)) < std::pair(y->itemIndex, charts.indexOf(y));
    });
    QCOMPARE(state().chartEdit.selection, expected);
}

// Colour -----------------------------------------------------------------------------------------

void TestChartCommands::colourTakesTheLaterGroupOfThatColour()
{
    // Two group slots share one colour, so picking that colour must choose between them; the test
    // expects the one in the later slot, index 7.
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    chart->group = QStringLiteral("旧");
    schedule().groups[3] = GroupSlot{QStringLiteral("設計"), 0x00FF00, true};
    schedule().groups[7] = GroupSlot{QStringLiteral("試験"), 0x00FF00, true};
    relayout();
    makeCurrent(chart);
    // The scripted prompts answer the colour dialog with this value instead of a user.
    m_fixture->prompts().colors.enqueue(0x00FF00);
    run("mitColorChange2");
    QCOMPARE(chart->color, 0x00FF00);
    QCOMPARE(chart->group, QStringLiteral("試験"));
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート編集"));

    // A colour of no group leaves the group empty.
    m_fixture->prompts().colors.enqueue(0x123456);
    run("mitColorChange2");
    QCOMPARE(chart->group, QString());
    QVERIFY(m_window->isModified());
}

void TestChartCommands::cancelledColourChangesNothing()
{
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    chart->color = 0x0000FF;
    relayout();
    makeCurrent(chart);
    // With no colour queued the prompt counts as cancelled, leaving the colour, the undo history
    // and the modified flag untouched.
    run("mitColorChange2"); // nothing scripted: cancelled
    QCOMPARE(chart->color, 0x0000FF);
    QVERIFY(!state().history.canUndo());
    QVERIFY(!m_window->isModified());
}

// Paste ------------------------------------------------------------------------------------------

void TestChartCommands::singlePasteByClick()
{
    // source is linked to partner, so the test can show that a single paste drops the link.
    start(2);
    TChart *source = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *partner = addChart(0, at(12, 10, 8), at(12, 10, 17));
    LinkCharts(*source, *partner);
    relayout();
    // Paste stays disabled until something has been copied, and copying alone does not modify the
    // document.
    QVERIFY(!m_window->action(QStringLiteral("actChartPaste"))->isEnabled());
    makeCurrent(source);
    run("actChartCopy");
    QVERIFY(m_window->action(QStringLiteral("actChartPaste"))->isEnabled());
    QVERIFY(!m_window->isModified());

    // The paste command only arms a paste click mode; the chart lands where the next click on the
    // chart area falls.
    run("actChartPaste");
    QCOMPARE(state().chartEdit.clickMode, ChartClickMode::Paste);
    // The middle of Monday the 14th on item 1's only line.
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, clientPoint(xOfDay(14), yOfLine(1, 0)));

    const TItem &target = *schedule().itemlist[1];
    QCOMPARE(target.chartlist.size(), size_t(1));
    const TChart &pasted = *target.chartlist.front();
    // With DateFit the start snaps to 08:00 of the clicked day and the copied two working days
    // carry the end to the 15th.
    QCOMPARE(text(pasted.startdate), QStringLiteral("2026/12/14 08:00"));
    QCOMPARE(text(pasted.enddate), QStringLiteral("2026/12/15 17:00")); // two days, as copied
    QCOMPARE(pasted.text, source->text);
    // The copy's link list is compared as a single 0 rather than source's partner id.
    QCOMPARE(pasted.linkidno, QList<int32_t>{0}); // a single paste carries no link
    QVERIFY(pasted.idno != source->idno);
    QVERIFY(idsAreUnique(schedule()));
    // After a single paste the click mode falls back to Select.
    QCOMPARE(state().chartEdit.clickMode, ChartClickMode::Select);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート貼り付け"));
    QVERIFY(m_window->isModified());
}

void TestChartCommands::multiplePasteKeepsTheLayout()
{
    start(2, 3);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17), 0);
    TChart *b = addChart(0, at(12, 10, 8), at(12, 10, 17), 2);
    b->henkouFukaFlg = true;
    b->group = QStringLiteral("設計");
    relayout();
    // The selection lists b first, yet the pasted charts come out with a's copy first.
    makeCurrent(a, {b, a});
    run("actChartCopy");
    run("actChartPaste");
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, clientPoint(xOfDay(14), yOfLine(1, 0)));

    const TItem &target = *schedule().itemlist[1];
    QCOMPARE(target.chartlist.size(), size_t(2));
    const TChart &first = *target.chartlist[0];
    const TChart &second = *target.chartlist[1];
    QCOMPARE(first.line, 0);
    QCOMPARE(text(first.startdate), QStringLiteral("2026/12/14 08:00"));
    QCOMPARE(text(first.enddate), QStringLiteral("2026/12/15 17:00"));
    QCOMPARE(second.line, 2);
    QCOMPARE(text(second.startdate), QStringLiteral("2026/12/16 08:00"));
    QCOMPARE(text(second.enddate), QStringLiteral("2026/12/16 17:00"));
    // Everything else of the copies comes along.
    QVERIFY(second.henkouFukaFlg);
    QCOMPARE(second.group, QStringLiteral("設計"));
    QCOMPARE(state().chartEdit.selection, (QList<TChart *>{target.chartlist[0].get(), target.chartlist[1].get()}));
    QCOMPARE(state().chartEdit.current, &first);
    // A multiple paste stays in paste mode.
    QCOMPARE(state().chartEdit.clickMode, ChartClickMode::Paste);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - 複数チャート貼り付け"));
    QVERIFY(idsAreUnique(schedule()));
    QVERIFY(m_window->isModified());
}

void TestChartCommands::multiplePasteNearTheBottomLandsOnTheLastItem()
{
    // Three items of two lines; b is one item and one line below a.
    start(3, 2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17), 0);
    TChart *b = addChart(1, at(12, 8, 8), at(12, 9, 17), 1);
    relayout();
    makeCurrent(a, {a, b});
    run("actChartCopy");
    // contextPoint stands for the right-click point that the context-menu paste uses instead of a
    // click.
    state().chartEdit.contextPoint = QPoint(xOfDay(14), yOfLine(2, 1));
    run("mitPaste");
    // b is an item and a line below a: below the list, so it goes to the last item's last line.
    const TItem &last = *schedule().itemlist[2];
    QCOMPARE(last.chartlist.size(), size_t(2));
    QCOMPARE(last.chartlist[0]->line, 1);
    QCOMPARE(last.chartlist[1]->line, 1);
}

void TestChartCommands::pasteKeepingDates()
{
    // mitPaste2 takes the target line from the point but keeps the copied dates, so the day-20 x
    // is ignored.
    start(2, 2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17), 0);
    TChart *b = addChart(0, at(12, 10, 8), at(12, 10, 17), 1);
    relayout();
    makeCurrent(a, {a, b});
    run("actChartCopy");
    state().chartEdit.contextPoint = QPoint(xOfDay(20), yOfLine(1, 0));
    run("mitPaste2");
    const TItem &target = *schedule().itemlist[1];
    QCOMPARE(target.chartlist.size(), size_t(2));
    QCOMPARE(text(target.chartlist[0]->startdate), QStringLiteral("2026/12/08 08:00"));
    QCOMPARE(target.chartlist[1]->line, 1);
    QCOMPARE(text(target.chartlist[1]->enddate), QStringLiteral("2026/12/10 17:00"));

    // A single copy keeps its dates too.
    makeCurrent(a);
    run("actChartCopy");
    state().chartEdit.contextPoint = QPoint(xOfDay(20), yOfLine(1, 1));
    run("mitPaste2");
    QCOMPARE(target.chartlist.size(), size_t(3));
    const TChart *single = state().chartEdit.current;
    QCOMPARE(single->line, 1);
    QCOMPARE(text(single->startdate), QStringLiteral("2026/12/08 08:00"));
    QCOMPARE(text(single->enddate), QStringLiteral("2026/12/09 17:00"));
}

void TestChartCommands::pasteTwiceGivesDisjointIdsAndLinksWithinEachSet()
{
    // a is linked to b inside the copied set and to outside beyond it.
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 10, 8), at(12, 10, 17));
    TChart *outside = addChart(0, at(12, 20, 8), at(12, 20, 17));
    LinkCharts(*a, *b);
    LinkCharts(*a, *outside);
    relayout();
    makeCurrent(a, {a, b});
    run("actChartCopy");
    state().chartEdit.contextPoint = QPoint(xOfDay(14), yOfLine(1, 0));
    run("mitPaste");
    // Pasting twice at the same point adds two separate sets of two to item 1.
    run("mitPaste");
    const TItem &target = *schedule().itemlist[1];
    QCOMPARE(target.chartlist.size(), size_t(4));
    QVERIFY(idsAreUnique(schedule()));
    for (int set = 0; set < 2; ++set) {
        const TChart &first = *target.chartlist[2 * set];
        const TChart &second = *target.chartlist[2 * set + 1];
        // Each set links only within itself, with new ids; where a's link to outside was, its list
        // holds a 0.
        QCOMPARE(first.linkidno, (QList<int32_t>{second.idno, 0})); // the link out of the set is gone
        QCOMPARE(second.linkidno, QList<int32_t>{first.idno});
    }
}

void TestChartCommands::pasteWithoutNewNumbersNeverSharesAnId_data()
{
    // sourceDeleted removes a before pasting, so its id is no longer in use.
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("sourceDeleted");
    QTest::newRow("one, its source still there") << false << false;
    QTest::newRow("two, their sources still there") << true << false;
    QTest::newRow("one, its source deleted: keeps its id") << false << true;
}

void TestChartCommands::pasteWithoutNewNumbersNeverSharesAnId()
{
    QFETCH(bool, several);
    QFETCH(bool, sourceDeleted);
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    TChart *b = addChart(0, at(12, 10, 8), at(12, 10, 17));
    LinkCharts(*a, *b);
    const int32_t idOfA = a->idno;
    relayout();
    makeCurrent(a, several ? QList<TChart *>{a, b} : QList<TChart *>{});
    run("actChartCopy");
    // Deleting a frees its id for the paste below.
    if (sourceDeleted) {
        makeCurrent(a);
        run("actChartDelete");
    }
    // As after an item delete: pasted charts keep the ids of their copies when they can.
    state().clipboards.newNumbersOnPaste = false;
    state().chartEdit.contextPoint = QPoint(xOfDay(14), yOfLine(1, 0));
    run("mitPaste");

    const TItem &target = *schedule().itemlist[1];
    QCOMPARE(int(target.chartlist.size()), several ? 2 : 1);
    QVERIFY(idsAreUnique(schedule()));
    // a's id was free again, so its copy takes it back.
    if (sourceDeleted)
        QCOMPARE(target.chartlist[0]->idno, idOfA);
    if (several) // the pasted pair is linked with itself
        QCOMPARE(target.chartlist[0]->linkidno, QList<int32_t>{target.chartlist[1]->idno});
    // The id counter stays above every pasted id, so later ids from takeChartId cannot collide
    // with them.
    QVERIFY(schedule().nextChartId > target.chartlist.back()->idno);
}

void TestChartCommands::cutDeletesAndPastesBack()
{
    // Cut removes the chart like a delete, with the same undo caption, and leaves it on the
    // clipboard for a paste.
    start(2);
    TChart *a = addChart(0, at(12, 8, 8), at(12, 9, 17));
    const QString copiedText = a->text;
    relayout();
    makeCurrent(a);
    run("actChartCut");
    QVERIFY(schedule().itemlist[0]->chartlist.empty());
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート削除/切取"));
    state().chartEdit.contextPoint = QPoint(xOfDay(14), yOfLine(1, 0));
    run("mitPaste");
    QCOMPARE(schedule().itemlist[1]->chartlist.size(), size_t(1));
    QCOMPARE(schedule().itemlist[1]->chartlist.front()->text, copiedText);
}

// Settings dialog --------------------------------------------------------------------------------

void TestChartCommands::settingsDialogLengthensTheBar()
{
    // One chart of two days, the 8th to the 9th, whose width is remembered to compare after the
    // dialog.
    start(1);
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    relayout();
    const int widthBefore = chart->rect.right - chart->rect.left;
    makeCurrent(chart);
    QString caption;
    // The runner gets the dialog when the command shows it modally, records its title, types a new
    // end date, commits and returns the dialog's result in place of a user.
    ScopedModalRunner runner([&caption](QDialog &dialog) {
        caption = dialog.windowTitle();
        auto *end = dialog.findChild<DateTimeField *>(QStringLiteral("edtEndDate"));
        end->setText(QStringLiteral("2026年12月11日 17時00分"));
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    run("actChartSetting");
    QCOMPARE(caption, QStringLiteral("チャート情報の設定"));
    QCOMPARE(text(chart->enddate), QStringLiteral("2026/12/11 17:00"));
    // The bar is laid out again, two days longer.
    QVERIFY(qAbs(chart->rect.right - chart->rect.left - widthBefore * 2) <= 1);
    QCOMPARE(m_window->action(QStringLiteral("actUndo"))->text(), QStringLiteral("元に戻す(&U) - チャート編集"));
    QVERIFY(m_window->isModified());
}

// Associated files -------------------------------------------------------------------------------

void TestChartCommands::associatedFiles_data()
{
    // entry is the second file of the chart, message the one text the prompts must show, and
    // opened the path or address expected to be handed to the opener.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message"); // "" when it opens
    QTest::addColumn<QString>("opened");
    QTest::newRow("a file next to the schedule") << "note.txt" << "" << "note.txt";
    QTest::newRow("a missing file") << "missing.txt" << "ファイルが見つかりません" << "";
    QTest::newRow("a missing folder") << "nowhere/missing.txt" << "ファイルのパスが見つかりません" << "";
    QTest::newRow("an address") << "https://example.com/a?b=1&c=2" << "" << "https://example.com/a?b=1&c=2";
    // Shell characters are taken as part of a relative file name, which does not exist, so only
    // the not-found message appears.
    QTest::newRow("shell characters are a file name") << "a;rm -rf x.txt" << "ファイルが見つかりません" << "";
}

void TestChartCommands::associatedFiles()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    QFETCH(QString, opened);
    start(1);
    // note.txt is written beside the document's file name, so relative entries resolve against the
    // schedule's folder.
    TestFiles::write(m_fixture->workFolder + QStringLiteral("note.txt"), "memo");
    state().document.fileName = m_fixture->workFolder + QStringLiteral("plan.xml");
    TChart *chart = addChart(0, at(12, 8, 8), at(12, 9, 17));
    // first.txt is never opened; it only makes the tested entry the second action of the submenu.
    chart->filename = {QStringLiteral("first.txt"), entry};
    relayout();
    makeCurrent(chart);

    // The submenu offers one entry per file, shown as text.
    QMenu *menu = m_window->action(QStringLiteral("mitChartKanlenRun"))->menu();
    QVERIFY(menu);
    // The submenu fills its actions when aboutToShow fires, so the signal is invoked by hand here.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(menu->actions().size(), 2);
    // Menu texts escape & as &&, so the address with "&c=2" is turned back before comparing with
    // the entry.
    QCOMPARE(menu->actions()[1]->text().replace(QStringLiteral("&&"), QStringLiteral("&")), entry);
    menu->actions()[1]->trigger();

    ScriptedPrompts &prompts = m_fixture->prompts();
    QCOMPARE(prompts.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (opened.isEmpty()) {
        QVERIFY(prompts.openedUrls.isEmpty());
    } else {
        QCOMPARE(prompts.openedUrls.size(), 1);
        // A local file is compared as a full path under the work folder; anything else as the
        // literal address.
        const QUrl url = prompts.openedUrls.front();
        if (url.isLocalFile())
            QCOMPARE(url.toLocalFile(), m_fixture->workFolder + opened);
        else
            QCOMPARE(url.toString(), opened);
    }
    // Opening an associated file or failing to does not mark the document modified.
    QVERIFY(!m_window->isModified());
}

QTEST_MAIN(TestChartCommands)
#include "tst_chartcommands.moc"

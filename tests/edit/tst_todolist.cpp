// The ToDo list: which charts each date condition lists, what a row shows, and OK completing and
// reopening exactly the ticked charts while pushes re-sort an item and the schedule changes
// behind the window.

#include "edit/todo/dlgtodolist.h"
#include "edit/todo/todocontroller.h"
#include "edit/todo/todorows.h"
#include "settings/settings.h"
#include "support/chartwindow.h"

#include "print/reportfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QTest>

#include <optional>

using ReportFixture::at;

namespace {

// Joins the chart text of every collected row, in row order, so that one QStringList comparison
// checks both which charts were listed and the order they came in.
QStringList chartTexts(const std::vector<ToDoRow> &rows)
{
    QStringList texts;
    for (const ToDoRow &row : rows)
        texts << row.chart->text;
    return texts;
}

} // namespace

// Each test gets a fresh WindowFixture in init and drops it in cleanup, so windows, settings and
// queued prompt answers do not carry over from one test to the next.
class TestToDoList : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any fixture is made.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // The range is 2026/03/10 to 2026/03/10: from the 10th 00:00 to the 11th 00:00, both ends
    // included.
    void conditionsListTheirCharts_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("withCompleted");
        QTest::addColumn<QStringList>("listed");
        // With the range from the 10th 00:00 to the 11th 00:00, 始 starts on the 10th at 08:00 and
        // 翌 starts on the 11th at 00:00, exactly on the included end. 前 (the 1st), 終 (the 5th) and
        // 外 (the 12th) start outside the range. 済 also starts inside it, but it is completed.
        QTest::newRow("starts in range") << 0 << false << QStringList{"始", "翌"};
        // 終 ends on the 10th at 17:00, inside the range. 前 ends on the 20th, 始 on the 15th, 翌 on
        // the 12th and 外 on the 13th, so each of them ends after the range.
        QTest::newRow("ends in range") << 1 << false << QStringList{"終"};
        // 前 runs from the 1st to the 20th and covers the whole range, so it overlaps without
        // starting or ending in it. 外 starts on the 12th, after the range, and is the only open
        // chart left out.
        QTest::newRow("overlaps range") << 2 << false << QStringList{"前", "始", "終", "翌"};
        // The expected order follows the charts as added, item by item: 前, 始, 終 on item 一, then 済,
        // 翌 on item 二. It is not sorted by start date.
        QTest::newRow("starts, with completed") << 0 << true << QStringList{"始", "済", "翌"};
        QTest::newRow("overlaps, with completed") << 2 << true << QStringList{"前", "始", "終", "済", "翌"};
    }
    void conditionsListTheirCharts()
    {
        QFETCH(int, condition);
        QFETCH(bool, withCompleted);
        QFETCH(QStringList, listed);
        Schedule schedule;
        WorkingCalendar calendar;
        // The schedule is built directly through ReportFixture, with no window, so CollectToDoRows
        // is tested on its own.
        TItem &first = ReportFixture::addItem(schedule, QStringLiteral("一"), 1, false);
        ReportFixture::addChart(first, calendar, 0, at(1, 8), at(20, 17), QStringLiteral("前"), 0, {}, {});
        ReportFixture::addChart(first, calendar, 0, at(10, 8), at(15, 17), QStringLiteral("始"), 0, {}, {});
        ReportFixture::addChart(first, calendar, 0, at(5, 8), at(10, 17), QStringLiteral("終"), 0, {}, {});
        TItem &second = ReportFixture::addItem(schedule, QStringLiteral("二"), 1, false);
        // Setting endflg on the returned chart marks 済 as completed, so only the withCompleted
        // rows list it.
        ReportFixture::addChart(second, calendar, 0, at(10, 8), at(10, 17), QStringLiteral("済"), 0, {}, {})
            ->endflg = true;
        ReportFixture::addChart(second, calendar, 0, at(11, 0), at(12, 17), QStringLiteral("翌"), 0, {}, {});
        ReportFixture::addChart(second, calendar, 0, at(12, 8), at(13, 17), QStringLiteral("外"), 0, {}, {});
        // Both range ends are passed as the 10th 00:00. Per the data comment, the range still runs
        // to the 11th 00:00, so the end date counts as a whole day.
        QCOMPARE(chartTexts(CollectToDoRows(schedule, at(10, 0), at(10, 0), ToDoCondition(condition),
                                            withCompleted)),
                 listed);
    }

    void rowShowsTheChart()
    {
        Schedule schedule;
        WorkingCalendar calendar;
        ReportFixture::build(schedule, calendar);
        // A whole-month range with the overlap condition and completed charts included, so the
        // charts below can be looked up by their text.
        const std::vector<ToDoRow> rows =
            CollectToDoRows(schedule, at(1, 0), at(31, 0), ToDoCondition::OverlapsRange, true);
        // Returns the first row whose chart text matches, or rows.end() when none does. Each
        // lookup is checked with QVERIFY before it is dereferenced.
        const auto rowOf = [&rows](const QString &text) {
            return std::find_if(rows.begin(), rows.end(), [&](const ToDoRow &row) { return row.chart->text == text; });
        };
        const auto form = rowOf(QStringLiteral("帳票"));
        QVERIFY(form != rows.end());
        // Every row has eight cells. The item and chart texts end in a space. Dates are written as
        // yy/MM/dd hh:mm, and numbers carry a thousands separator, e.g. 12,345.
        const std::array<QString, 8> expected{"設計 詳細 ",      "",       "帳票 ", "26/03/05 08:00", "26/03/06 12:30",
                                              "12,345",         "26/03/06 12:00", "6,000"};
        QCOMPARE(form->cells, expected);
        const auto later = rowOf(QStringLiteral("後"));
        QVERIFY(later != rows.end());
        QCOMPARE(later->cells[1], QStringLiteral("画面"));
        QCOMPARE(later->cells[6], QString()); // no actual date: no actual columns
        QCOMPARE(later->cells[7], QString());
        // A chart with an empty text is still listed; its chart cell shows the placeholder instead
        // of nothing.
        const auto blank = rowOf(QString());
        QVERIFY(blank != rows.end());
        QCOMPARE(blank->cells[2], QStringLiteral("未入力"));
    }

    // Item 1 holds P (line 1, from the 20th, completed) before Q (line 2, from the 8th): reopening
    // P pushes and re-sorts the item to Q, P. Unticking P and ticking Q must still reopen P and
    // complete Q.
    void okAppliesTheTicksToTheirChartsThroughAReSort()
    {
        TfrmMain &window = startWindow();
        TChart *p = ChartWindow::addChart(window, 0, ChartWindow::at(12, 20, 8), ChartWindow::at(12, 22, 17), 0);
        TChart *q = ChartWindow::addChart(window, 0, ChartWindow::at(12, 8, 8), ChartWindow::at(12, 9, 17), 1);
        p->endflg = true;
        TdlgToDoList &list = openList(window);
        // P is listed although completed, because openList ticks ckbAll by default.
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.chartAt(0), p);
        // Row 0 (P) is unticked so that OK reopens it, and row 1 (Q) is ticked so that OK
        // completes it. The ticks must stay bound to their charts even though the reopening
        // re-sorts the item.
        list.setTick(0, false);
        list.setTick(1, true);
        list.okButton()->click();

        const auto &charts = window.schedule().itemlist[0]->chartlist;
        QCOMPARE(charts[0].get(), q); // the push re-sorted the item
        QCOMPARE(p->endflg, false);
        QCOMPARE(q->endflg, true);
        QVERIFY(window.state().document.modified);
        // openList clicked rgpJyouken2, and OK stored that choice as 2.
        QCOMPARE(window.settings().ToDoJyouken, 2);
        // OK closes the list: the controller no longer holds a window.
        QVERIFY(!controller(window).window());
    }

    // A chart completed in the main window leaves the list at once (completed charts are not
    // shown); the tick the user gave another chart stays with that chart.
    void mainWindowEditsRefreshTheList()
    {
        TfrmMain &window = startWindow();
        TChart *a = ChartWindow::addChart(window, 0, ChartWindow::at(12, 8, 8), ChartWindow::at(12, 9, 17));
        TChart *b = ChartWindow::addChart(window, 0, ChartWindow::at(12, 10, 8), ChartWindow::at(12, 11, 17));
        // Completed charts are hidden, so completing a must remove its row.
        TdlgToDoList &list = openList(window, false);
        QCOMPARE(list.rowCount(), 2);
        // Ticks b, which is in row 1 while a is still listed.
        list.setTick(1, true);
        // Makes a the current chart, as a click would, and then completes it through the main
        // window's command.
        window.state().chartEdit.current = a;
        window.action(QStringLiteral("mitChartEnd"))->trigger();
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.chartAt(0), b);
        // b moved up from row 1 to row 0 and kept its tick.
        QVERIFY(list.tickAt(0));
        list.okButton()->click();
        // OK completes b through its tick; a was already completed from the main window.
        QVERIFY(a->endflg && b->endflg);
    }

    // New disposes the schedule the rows stand for: the window goes with it.
    void newScheduleClosesTheWindow()
    {
        TfrmMain &window = startWindow();
        ChartWindow::addChart(window, 0, ChartWindow::at(12, 8, 8), ChartWindow::at(12, 9, 17));
        openList(window);
        // The document was changed by addChart, so New asks whether to save. The queued No
        // discards the changes without a file prompt.
        m_fixture->prompts().answers.enqueue(Prompts::Answer::No); // do not save the changes
        window.action(QStringLiteral("actNew"))->trigger();
        QVERIFY(!controller(window).window());
    }

    // Closing keeps "ファイル読み込み時にToDoリストを開く" and the column widths.
    void closingStoresItsSettings()
    {
        TfrmMain &window = startWindow();
        TdlgToDoList &list = openList(window);
        // Only column 2 is resized, so column 0 can show that an untouched width is stored as it
        // was.
        list.findChild<QCheckBox *>(QStringLiteral("ckbToDoList"))->setChecked(false);
        auto *grid = list.findChild<QTableWidget *>(QStringLiteral("grdToDoList"));
        grid->setColumnWidth(2, 150);
        // Cancel, not OK, is used: the settings are stored on any close of the list.
        list.cancelButton()->click();
        QCOMPARE(window.settings().ToDoListOpen, false);
        QCOMPARE(window.settings().ToDoListColWidth[2], 150);
        QCOMPARE(window.settings().ToDoListColWidth[0], 132);
    }

    // "印刷" hands on the rows as shown, their ticks and the window's days; an empty list prints nothing.
    void printHandsOnTheShownRows()
    {
        TfrmMain &window = startWindow();
        TChart *open = ChartWindow::addChart(window, 0, ChartWindow::at(12, 8, 8), ChartWindow::at(12, 9, 17));
        ChartWindow::addChart(window, 0, ChartWindow::at(12, 10, 8), ChartWindow::at(12, 11, 17))->endflg = true;
        TdlgToDoList &list = openList(window);
        std::optional<ToDoPrintRequest> printed;
        // Both hooks are replaced, so the test receives the request and no printer is needed.
        list.onPrint = [&printed](const ToDoPrintRequest &request) { printed = request; };
        list.canPrint = [] { return true; };
        auto *print = list.findChild<QPushButton *>(QStringLiteral("btnPrint"));
        print->click();
        QVERIFY(printed);
        // The days come from the two date edits that openList set to December 2026.
        QCOMPARE(printed->firstDay, QDate(2026, 12, 1));
        QCOMPARE(printed->lastDay, QDate(2026, 12, 31));
        // Both the open chart and the completed one are rows, because openList ticked ckbAll.
        QCOMPARE(int(printed->rows.size()), 2);
        QCOMPARE(printed->rows[0].cells[2], open->text + QLatin1Char(' '));
        QCOMPARE(printed->rows[0].cells[3], QStringLiteral("26/12/08 08:00"));
        QCOMPARE(printed->rows[0].completed, false);
        QCOMPARE(printed->rows[1].completed, true);

        // No printer, or no rows: nothing is handed on.
        printed.reset();
        // With no printer available, the click hands nothing on even though the list has rows.
        list.canPrint = [] { return false; };
        print->click();
        QVERIFY(!printed);
        list.canPrint = [] { return true; };
        // January 2027 holds no chart, so the list is empty and the click again hands nothing on.
        list.findChild<QDateEdit *>(QStringLiteral("dtpStDate"))->setDate(QDate(2027, 1, 1));
        list.findChild<QDateEdit *>(QStringLiteral("dtpEdDate"))->setDate(QDate(2027, 1, 31));
        print->click();
        QVERIFY(!printed);
    }

    // "ファイル読み込み時にToDoリストを開く": a loaded file with a chart due today opens the list on
    // it; one with nothing due leaves it closed.
    void loadOpensTheListWhenChartsAreDue_data()
    {
        QTest::addColumn<int>("startDay");
        QTest::addColumn<bool>("opened");
        // A chart from the 12th 08:00 to the 14th 17:00 covers the fixture's today. One from the
        // 20th to the 22nd does not.
        QTest::newRow("a chart over today") << 12 << true;
        QTest::newRow("nothing due today") << 20 << false;
    }
    void loadOpensTheListWhenChartsAreDue()
    {
        QFETCH(int, startDay);
        QFETCH(bool, opened);
        TfrmMain &window = startWindow(true);
        ChartWindow::addChart(window, 0, ChartWindow::at(12, startDay, 8), ChartWindow::at(12, startDay + 2, 17));
        const QString path = m_fixture->workFolder + QStringLiteral("todo.xml");
        // The queued name answers the Save As file prompt.
        m_fixture->prompts().fileNames.enqueue(path);
        window.action(QStringLiteral("actSaveAs"))->trigger();
        QVERIFY(QFile::exists(path));
        // Saving does not open the list; only the load below may.
        QVERIFY(!controller(window).window());

        m_fixture->prompts().fileNames.enqueue(path);
        // The same path is queued again, this time for the Open prompt, so the saved file is read
        // back.
        window.action(QStringLiteral("actOpen"))->trigger();
        TdlgToDoList *list = controller(window).window();
        QCOMPARE(list != nullptr, opened);
        if (opened) {
            QVERIFY(list->isVisible());
            QCOMPARE(list->rowCount(), 1);
            QCOMPARE(list->chartAt(0), window.schedule().itemlist[0]->chartlist[0].get());
        }
        // Counting child windows shows that the load made exactly one list, or none at all.
        QCOMPARE(window.findChildren<TdlgToDoList *>().size(), qsizetype(opened ? 1 : 0));
    }

private:
    TfrmMain &startWindow(bool openOnLoad = false)
    {
        Settings settings;
        // 2 is the condition value OK stores for rgpJyouken2. It is set here only when the list is
        // to open on load.
        settings.ToDoJyouken = openOnLoad ? 2 : 0;
        settings.ToDoListOpen = openOnLoad;
        return ChartWindow::start(*m_fixture, 1, settings);
    }
    static ToDoController &controller(TfrmMain &window)
    {
        // Found by object name and dereferenced without a check, so the window must have made its
        // controller.
        return *window.findChild<ToDoController *>(QStringLiteral("toDoController"));
    }
    // Opens the list for December 2026 with "範囲内の全チャート".
    TdlgToDoList &openList(TfrmMain &window, bool withCompleted = true)
    {
        // The action creates the list. The controller's window() is read only after the action has
        // run.
        window.action(QStringLiteral("actToDoList"))->trigger();
        TdlgToDoList *list = controller(window).window();
        list->findChild<QDateEdit *>(QStringLiteral("dtpStDate"))->setDate(QDate(2026, 12, 1));
        list->findChild<QDateEdit *>(QStringLiteral("dtpEdDate"))->setDate(QDate(2026, 12, 31));
        list->findChild<QAbstractButton *>(QStringLiteral("rgpJyouken2"))->click();
        list->findChild<QCheckBox *>(QStringLiteral("ckbAll"))->setChecked(withCompleted);
        return *list;
    }

    // Made in init and reset in cleanup, so each test starts from its own fixture.
    std::unique_ptr<WindowFixture> m_fixture;
};

QTEST_MAIN(TestToDoList)
#include "tst_todolist.moc"

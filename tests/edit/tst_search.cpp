/*
 * Exercises the search at three levels: findPlainText on bare strings, findNext over a small
 * schedule built in memory, and the search dialog and main window driven end to end. findNext is
 * tested on item text, sub-item cells and charts. The table tests feed each row through QFETCH and
 * QTEST into one call. stateFor packs a search text and flags into a SearchState the way a
 * committed dialog leaves it. The window tests answer the modal dialog with a ScopedModalRunner
 * callback that fills the controls and commits. They then check the selection, the editor, the
 * view and the prompts the fixture recorded.
 */
#include "app/mainwindow.h"
#include "app/viewcontroller.h"
#include "edit/editorstate.h"
#include "edit/item/itemselection.h"
#include "edit/search/dlgsearch.h"
#include "edit/search/textsearch.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// One chart to put on an item; by default a chart is open (not completed) and visible, so each
// table row names only what differs.
struct ChartSpec
{
    const char16_t *text;
    bool completed = false;
    bool visible = true;
};

// Three items over two sub-item columns:
//   0 "Alpha"       cells: ["a.c", "ABC"]                    (sub-items shown)
//   1 "abc item"    no sub-items; charts "Design", completed "Done abc", hidden "hidden abc"
//   2 "ＡＢＣ wide"  cells: ["x", "abc"], ["abc", ""]; chart "abc plan"
void buildSchedule(Schedule &schedule)
{
    // Two cell columns per sub-item line; the cells written below use columns 0 and 1 only.
    schedule.subItemColCount = 2;
    auto addItem = [&schedule](const QString &text, const QList<QStringList> &lines,
                               const QList<ChartSpec> &charts) {
        auto item = std::make_unique<TItem>();
        item->text = text;
        // Sub-items count as shown only for items given at least one line, so "abc item" has its
        // sub-items hidden.
        item->subitemvisible = !lines.isEmpty();
        for (const QStringList &cells : lines) {
            auto line = std::make_unique<TSubItem>();
            for (int column = 0; column < cells.size(); ++column)
                line->cells[column].text = cells[column];
            item->lines.push_back(std::move(line));
        }
        // An item given no lines still gets one empty sub-item line, so every item has at least
        // one; no search text matches that empty line.
        if (lines.isEmpty())
            item->lines.push_back(std::make_unique<TSubItem>());
        for (const ChartSpec &spec : charts) {
            auto chart = std::make_unique<TChart>();
            chart->text = QString::fromUtf16(spec.text);
            // endflg marks the chart completed, which the hideCompleted cases use to skip "Done
            // abc".
            chart->endflg = spec.completed;
            chart->visible = spec.visible;
            item->chartlist.push_back(std::move(chart));
        }
        schedule.itemlist.push_back(std::move(item));
    };
    addItem(QStringLiteral("Alpha"), {{QStringLiteral("a.c"), QStringLiteral("ABC")}}, {});
    addItem(QStringLiteral("abc item"), {},
            {{u"Design"}, {u"Done abc", true}, {u"hidden abc", false, false}});
    addItem(QStringLiteral("ＡＢＣ wide"),
            {{QStringLiteral("x"), QStringLiteral("abc")}, {QStringLiteral("abc"), QString()}},
            {{u"abc plan"}});
}

// remember puts the text at the head of the history, from which the search reads it, and the flags
// are set afterwards. Charts defaults to false, so the item tests search text and cells only.
SearchState stateFor(const QString &text, bool upward, bool caseSensitive, bool charts = false)
{
    SearchState state;
    state.remember(text);
    state.upward = upward;
    state.caseSensitive = caseSensitive;
    state.charts = charts;
    return state;
}

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void plainText_data();
    void plainText();
    void items_data();
    void items();
    void charts_data();
    void charts();
    void historyKeepsSixWithoutRepeats();
    void dialogStartsFromAndStoresTheState();
    void searchFromTheWindow();
    void foundChartComesIntoView_data();
    void foundChartComesIntoView();
};

// findPlainText returns the index of the first match or -1. Folding is ASCII only: full-width and
// accented letters must match exactly, and punctuation in the needle is literal text, never a
// pattern.
void TestSearch::plainText_data()
{
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("expected");
    // "xxABC" with "abc" and case ignored matches at index 2, after the two leading x characters.
    QTest::newRow("ascii folded") << "xxABC"
                                  << "abc" << false << 2;
    QTest::newRow("case kept") << "xxABC"
                               << "abc" << true << -1;
    QTest::newRow("full-width not folded") << "ＡＢＣ"
                                           << "ａｂｃ" << false << -1;
    QTest::newRow("full-width against ascii") << "ＡＢＣ"
                                              << "abc" << false << -1;
    QTest::newRow("accented not folded") << "É"
                                         << "é" << false << -1;
    QTest::newRow("dot is a dot") << "abc"
                                  << "a.c" << false << -1;
    // Taken literally, "(x) [" is found at index 1 of "f(x) [1]", just after the f.
    QTest::newRow("brackets are text") << "f(x) [1]"
                                       << "(x) [" << true << 1;
    QTest::newRow("star is text") << "aaa"
                                  << "a*" << false << -1;
    // An empty needle finds nothing rather than matching at index 0.
    QTest::newRow("empty text finds nothing") << "abc"
                                              << "" << true << -1;
}

void TestSearch::plainText()
{
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(bool, caseSensitive);
    QFETCH(int, expected);
    QCOMPARE(findPlainText(haystack, needle, caseSensitive), expected);
}

// Each row gives the text, direction, case flag and start: current item plus a selected line and
// column, with line -1 meaning the item's own text. Traced through the rows, going down visits an
// item's text, then its lines top to bottom, each line left to right. Going up reverses this:
// cells right to left from the last line, then the text. The start itself is never matched, and
// the search never wraps past the first or last item.
void TestSearch::items_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upward");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("foundLine");
    QTest::addColumn<int>("foundColumn");
    QTest::addColumn<int>("matchStart");

    // Short names for the hit kinds so each row fits; the kind column holds ints to match the
    // int(hit.kind) comparison in items().
    const int none = SearchHit::None, text = SearchHit::ItemText, cell = SearchHit::Cell;
    QTest::newRow("down: next item's text")
        << "abc" << false << true << 0 << -1 << 0 << text << 1 << -1 << -1 << 0;
    QTest::newRow("down: match start")
        << "item" << false << true << 0 << -1 << 0 << text << 1 << -1 << -1 << 4;
    QTest::newRow("down: case off folds ascii")
        << "abc" << false << false << 0 << -1 << 0 << cell << 0 << 0 << 1 << 0;
    QTest::newRow("down: from text cell, first cell")
        << "a.c" << false << true << 0 << -1 << 0 << cell << 0 << 0 << 0 << 0;
    // From cell (0,0) the search goes on to "ABC", item 1's text and item 2; "a.c" taken literally
    // matches none of them.
    QTest::newRow("down: starts after current cell; dot literal")
        << "a.c" << false << false << 0 << 0 << 0 << none << -1 << -1 << -1 << -1;
    // From item 1, the full-width text "ＡＢＣ wide" is passed over, and the hit is item 2's first
    // line, column 1.
    QTest::newRow("down: full-width text not folded")
        << "abc" << false << false << 1 << -1 << 0 << cell << 2 << 0 << 1 << 0;
    QTest::newRow("down: own text skipped")
        << "Alpha" << false << true << 0 << -1 << 0 << none << -1 << -1 << -1 << -1;
    QTest::newRow("down: no wrap") << "Alpha" << false << true << 1 << -1 << 0 << none << -1 << -1 << -1
                                   << -1;
    // Going up from cell (0,1), cell (0,0) "a.c" is tried first, then item 0's text, which comes
    // last in the item on the way up.
    QTest::newRow("up: own text after cells")
        << "Alpha" << true << true << 0 << 0 << 1 << text << 0 << -1 << -1 << 0;
    // Item 0's text is the first place in the item, so going up from it leaves the item at once,
    // and its "ABC" cell is never reached.
    QTest::newRow("up: text cell skips item")
        << "ABC" << true << true << 0 << -1 << 0 << none << -1 << -1 << -1 << -1;
    QTest::newRow("up: cell before current")
        << "abc" << true << true << 2 << 1 << 1 << cell << 2 << 1 << 0 << 0;
    QTest::newRow("up: previous line right to left")
        << "abc" << true << true << 2 << 1 << 0 << cell << 2 << 0 << 1 << 0;
    QTest::newRow("up: earlier item's text")
        << "abc" << true << true << 2 << 0 << 1 << text << 1 << -1 << -1 << 0;
    // Entering item 0 from below, its cells are read first, so "ABC" at (0,1) is the hit and the
    // text "Alpha" is never reached.
    QTest::newRow("up: earlier item's cells before text")
        << "ABC" << true << true << 1 << -1 << 0 << cell << 0 << 0 << 1 << 0;
    QTest::newRow("up: no wrap") << "wide" << true << true << 1 << -1 << 0 << none << -1 << -1 << -1 << -1;
}

// Each row gets a fresh schedule, no selected chart and completed charts not hidden, so only item
// text and cells can be hit.
void TestSearch::items()
{
    QFETCH(QString, text);
    QFETCH(bool, upward);
    QFETCH(bool, caseSensitive);
    QFETCH(int, current);
    QFETCH(int, line);
    QFETCH(int, column);
    Schedule schedule;
    buildSchedule(schedule);
    ItemSelection selection;
    selection.line = line;
    selection.column = column;
    const SearchHit hit =
        findNext(schedule, current, selection, nullptr, stateFor(text, upward, caseSensitive), false);
    QTEST(int(hit.kind), "kind");
    QTEST(hit.item, "item");
    QTEST(hit.line, "foundLine");
    QTEST(hit.column, "foundColumn");
    QTEST(hit.matchStart, "matchStart");
}

// All rows search "abc" with case kept; selected names the chart the search starts from, empty for
// none. Traced through the rows, invisible charts are skipped whether or not completed ones are
// hidden, and there is no wrap.
void TestSearch::charts_data()
{
    QTest::addColumn<bool>("upward");
    QTest::addColumn<bool>("hideCompleted");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    // From item 0 down, "Design" does not match, "Done abc" is completed and hidden, and "hidden
    // abc" is invisible, so item 2's "abc plan" is the first hit.
    QTest::newRow("down skips completed and hidden") << false << true << 0 << ""
                                                     << "abc plan";
    QTest::newRow("down finds completed when shown") << false << false << 0 << ""
                                                     << "Done abc";
    // Starting after "Done abc", the invisible "hidden abc" is passed over even though completed
    // charts are shown.
    QTest::newRow("down starts after selected") << false << false << 1 << "Done abc"
                                                << "abc plan";
    // Going up from "abc plan", item 1's charts are read from the last: the invisible "hidden abc"
    // is skipped, then "Done abc" is found.
    QTest::newRow("up starts before selected") << true << false << 2 << "abc plan"
                                               << "Done abc";
    QTest::newRow("up no wrap") << true << true << 2 << "abc plan"
                                << "";
    QTest::newRow("down no wrap") << false << false << 2 << "abc plan"
                                  << "";
}

// The selected chart is looked up by its text in the current item.
void TestSearch::charts()
{
    QFETCH(bool, upward);
    QFETCH(bool, hideCompleted);
    QFETCH(int, current);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    Schedule schedule;
    buildSchedule(schedule);
    const TChart *selectedChart = nullptr;
    for (const auto &chart : schedule.itemlist[current]->chartlist) {
        if (chart->text == selected)
            selectedChart = chart.get();
    }
    // A row naming a chart must really find it, so a typo in the data fails here instead of
    // silently starting from no chart.
    QCOMPARE(selectedChart != nullptr, !selected.isEmpty());
    // An empty ItemSelection and the charts flag of stateFor send the search through charts only;
    // hideCompleted comes from the row.
    const SearchHit hit = findNext(schedule, current, ItemSelection{}, selectedChart,
                                   stateFor(QStringLiteral("abc"), upward, true, true), hideCompleted);
    QCOMPARE(hit.kind == SearchHit::Chart, !expected.isEmpty());
    // With no hit the chart pointer is null and compares as an empty string, matching the no-wrap
    // rows.
    QCOMPARE(hit.chart ? hit.chart->text : QString(), expected);
}

// The history keeps the newest first and at most six entries, so "one" drops when "seven" comes. A
// remembered text already in the list moves to the front instead of appearing twice.
void TestSearch::historyKeepsSixWithoutRepeats()
{
    SearchState state;
    for (const char *text : {"one", "two", "three", "four", "five", "six", "seven"})
        state.remember(QString::fromLatin1(text));
    QCOMPARE(state.history, (QStringList{"seven", "six", "five", "four", "three", "two"}));
    state.remember(QStringLiteral("five"));
    QCOMPARE(state.history, (QStringList{"five", "seven", "six", "four", "three", "two"}));
    QCOMPARE(state.text(), QStringLiteral("five"));
}

// The dialog's controls start from the SearchState it is given, and commit writes them back into
// that same object.
void TestSearch::dialogStartsFromAndStoresTheState()
{
    SearchState state;
    state.remember(QStringLiteral("old"));
    state.remember(QStringLiteral("recent"));
    TdlgSearch dialog(state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("検索"));
    auto *text = dialog.findChild<QComboBox *>(QStringLiteral("cmbSearchText"));
    QCOMPARE(text->currentText(), QStringLiteral("recent"));
    QCOMPARE(text->count(), 2);
    // A SearchState that was only given texts leaves the dialog on down, items and case kept.
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("rbDown"))->isChecked());
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("rbItems"))->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("cbxCase"))->isChecked());

    text->setEditText(QStringLiteral("old"));
    dialog.findChild<QRadioButton *>(QStringLiteral("rbUp"))->setChecked(true);
    dialog.findChild<QRadioButton *>(QStringLiteral("rbCharts"))->setChecked(true);
    dialog.findChild<QCheckBox *>(QStringLiteral("cbxCase"))->setChecked(false);
    QVERIFY(dialog.commit());
    // Committing "old" moves it ahead of "recent" instead of adding a third entry.
    QCOMPARE(state.history, (QStringList{"old", "recent"}));
    QVERIFY(state.upward && state.charts && !state.caseSensitive);
}

// Ctrl+F finds the text in a later item and selects it in the editor; a chart search upward
// selects the chart; F3 repeats downward and reports what it did not find.
void TestSearch::searchFromTheWindow()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 3, Settings());
    // Item 2's text gets "needle" at index 3 and item 1 a chart named with it, so the item search
    // and the chart search each have one target.
    window.schedule().itemlist[2]->text = QStringLiteral("xx needle");
    TChart *chart = ChartWindow::addChart(window, 1, ChartWindow::at(12, 8), ChartWindow::at(12, 10));
    chart->text = QStringLiteral("needle chart");
    ChartWindow::relayout(window);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const TItem &first = *window.schedule().itemlist[0];
    // A click in the middle of the first item's row in the item panel makes item 0 current, the
    // start of the first search.
    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, QPoint(10, first.top + first.height / 2));
    QCOMPARE(window.state().currentItem, 0);
    QVERIFY(window.action(QStringLiteral("actSearch"))->isEnabled());

    bool charts = false;
    // The callback reads charts by reference, so setting charts to true before the second trigger
    // switches that dialog to an upward chart search.
    ScopedModalRunner runner([&charts](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cmbSearchText"))->setEditText(QStringLiteral("needle"));
        if (charts) {
            dialog.findChild<QRadioButton *>(QStringLiteral("rbCharts"))->setChecked(true);
            dialog.findChild<QRadioButton *>(QStringLiteral("rbUp"))->setChecked(true);
        }
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actSearch"))->trigger();
    QCOMPARE(window.state().currentItem, 2);
    auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("memItemText"));
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("needle"));
    // "xx " is three characters, so the match selected in the editor begins at 3.
    QCOMPARE(editor->textCursor().selectionStart(), 3);

    charts = true;
    // From item 2, the search goes up through charts and reaches the chart on item 1. That chart
    // becomes the current chart and item 1 the current item, with no message shown.
    window.action(QStringLiteral("actSearch"))->trigger();
    QCOMPARE(window.state().chartEdit.current, chart);
    QCOMPARE(window.state().currentItem, 1);
    QVERIFY(fixture.prompts().messageTexts().isEmpty());

    // The key goes to the focused widget, or to the window when nothing has focus, so it always
    // has a target.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_F3);
    QCOMPARE(fixture.prompts().messageTexts(),
             QStringList{QStringLiteral("検索文字列'needle'は見つかりませんでした。")});
    // A failed search leaves the chart selection as it was.
    QCOMPARE(window.state().chartEdit.current, chart);
}

// Each row places the chart on a day relative to the view, gives the first day the view should
// then show, and lists the messages the search must raise.
void TestSearch::foundChartComesIntoView_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("firstShown");
    QTest::addColumn<QStringList>("messages");
    // The view shows 2026/12/07 on for about a month.
    QTest::newRow("later, out of view") << QDate(2027, 3, 1) << QDate(2027, 3, 1) << QStringList();
    QTest::newRow("earlier, out of view") << QDate(2026, 10, 5) << QDate(2026, 10, 5) << QStringList();
    QTest::newRow("in view: the days stay") << QDate(2026, 12, 9) << QDate(2026, 12, 7) << QStringList();
    // A chart this near the end of the range cannot be scrolled to, so the view keeps its first
    // day and one message is shown.
    QTest::newRow("past the last day the timeline can show")
        << QDate(9999, 12, 30) << QDate(2026, 12, 7) << QStringList{QStringLiteral("スクロールが上限に達しました。")};
}

// A forward chart search from item 0 must bring the found chart into view. It moves the view's
// start day when the chart lies outside it and scrolls the item panel to the chart's item.
void TestSearch::foundChartComesIntoView()
{
    QFETCH(QDate, day);
    QFETCH(QDate, firstShown);
    QFETCH(QStringList, messages);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 40, Settings());
    // Times are day numbers with a fraction for the clock: 8 / 24.0 is 08:00, and the added 0.25
    // makes the chart six hours long.
    const double start = DateTime::fromDate(day) + 8 / 24.0;
    TChart *chart = ChartWindow::addChart(window, 30, start, start + 0.25);
    chart->text = QStringLiteral("far needle");
    // Giving the chart its own font lets the test see that selecting the found chart updates the
    // toolbar's font name and size.
    chart->font = FontSpec{QStringLiteral("Noto Serif CJK JP"), 14, 0};
    ChartWindow::relayout(window);
    const TItem &first = *window.schedule().itemlist[0];
    QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, QPoint(10, first.top + first.height / 2));
    QCOMPARE(window.state().currentItem, 0);

    ScopedModalRunner runner([](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cmbSearchText"))->setEditText(QStringLiteral("needle"));
        dialog.findChild<QRadioButton *>(QStringLiteral("rbCharts"))->setChecked(true);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actSearch"))->trigger();
    QCOMPARE(window.state().chartEdit.current, chart);
    QCOMPARE(fixture.prompts().messageTexts(), messages);
    const ViewGeometry &view = window.view().geometry();
    // The start date is compared as a date, so only the day matters, not the clock time.
    QCOMPARE(DateTime::toDate(view.startdate), firstShown);
    if (!messages.isEmpty())
        return; // the search ends with the chart selected
    // The item's rows lie inside the panel, and the toolbar shows the chart's font.
    const TItem &item = *window.schedule().itemlist[30];
    QVERIFY(item.top >= view.itemScroll.position);
    QVERIFY(item.top + item.height <= view.itemScroll.position + view.panelHeight);
    // Item 30 of 40 lies below the first screen, so the panel must have scrolled for the item to
    // fit.
    QVERIFY(view.itemScroll.position > 0);
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cmbTbFontName"))->currentText(),
             QStringLiteral("Noto Serif CJK JP"));
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("cmbTbFontSize"))->currentText(), QStringLiteral("14"));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"

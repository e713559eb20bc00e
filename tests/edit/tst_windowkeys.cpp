// The window's own keys, seen before the focused control: Esc drops a waiting click mode, Delete
// deletes the selected chart even while the item text has the focus, and both leave a key they do
// not use to that control.

#include "edit/chart/charteditstate.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

using ChartWindow::addChart;
using ChartWindow::at;

namespace {

// Looks the item text editor up by its object name; findChild gives null when no child of the
// window carries that name.
QPlainTextEdit *editorOf(TfrmMain &window)
{
    return window.findChild<QPlainTextEdit *>(QStringLiteral("memItemText"));
}

// Item 0 reads "abc" and holds one chart; the item text editor has the focus with the caret
// before the "a".
struct KeyWindow
{
    // The window starts with two items and default settings. The relayout comes before the click
    // so that item.top and item.height already hold item 0's laid-out place. The window is made
    // active and waited for so that the click can move the focus. The click lands at x = 10,
    // halfway down item 0, and focus reaches the editor only after events run, so QTRY_VERIFY
    // polls. Home then puts the caret before "a", so a Delete that reaches the editor turns "abc"
    // into "bc".
    explicit KeyWindow(WindowFixture &fixture) : window(ChartWindow::start(fixture, 2, Settings()))
    {
        window.schedule().itemlist[0]->text = QStringLiteral("abc");
        chart = addChart(window, 0, at(12, 8), at(12, 10));
        ChartWindow::relayout(window);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const TItem &item = *window.schedule().itemlist[0];
        QTest::mouseClick(window.pbxItem(), Qt::LeftButton, {}, QPoint(10, item.top + item.height / 2));
        editor = editorOf(window);
        QTRY_VERIFY(editor->hasFocus());
        QTest::keyClick(editor, Qt::Key_Home);
    }

    // Counts the charts of item 0, which starts with the one chart added in the constructor, so
    // the tests expect 1 when it stays and 0 when Delete removed it.
    int chartCount() const { return int(window.schedule().itemlist[0]->chartlist.size()); }

    // Every test reaches the window through this reference to what ChartWindow::start returned.
    TfrmMain &window;
    // The chart added to item 0; only deleteKey makes it the current chart.
    TChart *chart = nullptr;
    QPlainTextEdit *editor = nullptr;
};

} // namespace

class TestWindowKeys : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs initTestCase once, before the first test function.
    void initTestCase() { WindowFixture::isolateHome(); }
    void deleteKey_data();
    void deleteKey();
    void escapeKey_data();
    void escapeKey();
    void pageKeysScrollFromAnyControl();
    void deleteGoesOnToTheMemo();
    void f1OpensTheHelp();
};

// Delete removes the chart only when a chart is current, the chart's own text editor is hidden,
// and no drag is going on. In every other row the key goes on to the item text, where the caret
// before "a" turns "abc" into "bc" and the chart stays, so chartsLeft is 1.
void TestWindowKeys::deleteKey_data()
{
    QTest::addColumn<bool>("chartCurrent");
    QTest::addColumn<bool>("chartTextOpen");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<int>("chartsLeft");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("a current chart is deleted, the text stays") << true << false << false << 0 << "abc";
    QTest::newRow("no chart: the text loses a character") << false << false << false << 1 << "bc";
    QTest::newRow("the chart's own text is being typed") << true << true << false << 1 << "bc";
    QTest::newRow("a chart is being dragged") << true << false << true << 1 << "bc";
}

void TestWindowKeys::deleteKey()
{
    QFETCH(bool, chartCurrent);
    QFETCH(bool, chartTextOpen);
    QFETCH(bool, dragging);
    QFETCH(int, chartsLeft);
    QFETCH(QString, textAfter);

    WindowFixture fixture;
    KeyWindow keys(fixture);
    TfrmMain &window = keys.window;
    // Sets the current chart directly instead of clicking it, so the focus stays in the item text.
    if (chartCurrent)
        window.state().chartEdit.current = keys.chart;
    // Showing the chart's comment editor stands for typing into the chart's own text, and the
    // window then leaves Delete to the focused control.
    QWidget *chartText = window.findChild<QPlainTextEdit *>(QStringLiteral("memChartComment"));
    if (chartTextOpen)
        chartText->show();
    if (dragging)
        window.state().chartEdit.mouseState = ChartMouseState::Move;

    // The key is sent to the item text editor, not to the window, so the window must catch it
    // before that control does.
    QTest::keyClick(keys.editor, Qt::Key_Delete);

    // Set back to Idle after the key, so a drag state set only for this row does not stay on the
    // window while it is checked and torn down.
    window.state().chartEdit.mouseState = ChartMouseState::Idle;
    QCOMPARE(keys.chartCount(), chartsLeft);
    QCOMPARE(keys.editor->toPlainText(), textAfter);
}

// Every row starts chart add, so the click mode is Add. The rows vary only what the mouse is
// doing, and each expects Select and Idle after Esc.
void TestWindowKeys::escapeKey_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("mouseState");
    QTest::addColumn<int>("modeAfter");
    QTest::addColumn<int>("mouseStateAfter");

    QTest::newRow("chart add waiting for its click") << "actChartAdd" << int(ChartMouseState::Idle)
                                                     << int(ChartClickMode::Select) << int(ChartMouseState::Idle);
    // Esc ends whatever the mouse is doing: a link pick, a drag, a rubber band.
    QTest::newRow("a link pick ends") << "actChartAdd" << int(ChartMouseState::LinkPick)
                                      << int(ChartClickMode::Select) << int(ChartMouseState::Idle);
    QTest::newRow("a drag ends") << "actChartAdd" << int(ChartMouseState::Move) << int(ChartClickMode::Select)
                                 << int(ChartMouseState::Idle);
}

void TestWindowKeys::escapeKey()
{
    QFETCH(QString, command);
    QFETCH(int, mouseState);
    QFETCH(int, modeAfter);
    QFETCH(int, mouseStateAfter);

    WindowFixture fixture;
    KeyWindow keys(fixture);
    TfrmMain &window = keys.window;
    // Triggering the action by its name is what puts the click mode into Add. The compare that
    // follows stops the row early if Add never began, so a pass cannot come from a mode that was
    // never set.
    window.action(command)->trigger();
    QCOMPARE(window.state().chartEdit.clickMode, ChartClickMode::Add);
    // The mouse state travels through the table as an int and is cast back to the enum here.
    window.state().chartEdit.mouseState = ChartMouseState(mouseState);

    QTest::keyClick(keys.editor, Qt::Key_Escape);

    QCOMPARE(int(window.state().chartEdit.clickMode), modeAfter);
    QCOMPARE(int(window.state().chartEdit.mouseState), mouseStateAfter);
    // Checks the arrow cursor only when Esc brought the mode back to Select, which is the expected
    // mode in every row.
    if (modeAfter == int(ChartClickMode::Select))
        QCOMPARE(window.chartArea().cursorShape(), Qt::ArrowCursor);
}

// Eighty items give a scroll range above 500, which is checked before the keys. The focus sits in
// the title line edit, which does not scroll on its own. PageDown moves the position from 0 to
// 500, and PageUp brings it back to 0.
void TestWindowKeys::pageKeysScrollFromAnyControl()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 80, Settings());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *title = window.findChild<QLineEdit *>(QStringLiteral("edtHdTitle"));
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    QVERIFY(window.view().geometry().itemScroll.maximum > 500);

    QTest::keyClick(title, Qt::Key_PageDown);
    QCOMPARE(window.view().geometry().itemScroll.position, 500);
    QTest::keyClick(title, Qt::Key_PageUp);
    QCOMPARE(window.view().geometry().itemScroll.position, 0);
}

// No chart is made current here, but a memo is. Delete removes the memo and leaves both the chart,
// still counted as 1, and the text "abc" untouched. This shows that the key was used once and went
// no further.
void TestWindowKeys::deleteGoesOnToTheMemo()
{
    WindowFixture fixture;
    KeyWindow keys(fixture);
    TfrmMain &window = keys.window;
    auto memo = std::make_unique<TMemoBox>(window.settings(), 0);
    memo->text = QStringLiteral("メモ");
    window.schedule().memolist.push_back(std::move(memo));
    // The relayout runs after the memo is added and before it is made current, so the memo has its
    // laid-out place when Delete arrives.
    ChartWindow::relayout(window);
    window.state().chartEdit.currentMemo = window.schedule().memolist.front().get();

    QTest::keyClick(keys.editor, Qt::Key_Delete);

    QVERIFY(window.schedule().memolist.empty());
    QCOMPARE(keys.chartCount(), 1);
    QCOMPARE(keys.editor->toPlainText(), QStringLiteral("abc"));
}

// F1 from the item text opens the help window (the program folder of the fixture holds no help
// of its own, so the window shows the short overview).
void TestWindowKeys::f1OpensTheHelp()
{
    WindowFixture fixture;
    KeyWindow keys(fixture);
    // The help dialog must not exist before F1, so finding it afterwards shows that the key
    // created it.
    QVERIFY(!keys.window.findChild<QDialog *>(QStringLiteral("frmHelp")));
    // The focus widget is the item text editor, which the KeyWindow constructor gave the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    auto *help = keys.window.findChild<QDialog *>(QStringLiteral("frmHelp"));
    QVERIFY(help && help->isVisible());
    // The item text still begins with "abc", so F1 typed nothing into the editor.
    QVERIFY(keys.editor->toPlainText().startsWith(QStringLiteral("abc")));
}

// QTEST_MAIN creates the application object that these widget tests need.
QTEST_MAIN(TestWindowKeys)
#include "tst_windowkeys.moc"

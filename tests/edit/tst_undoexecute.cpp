// Undo in the window: each kind of edit is made through its own command or mouse path, the undo
// command names it, and running the command puts the whole document back as it was before the
// edit, leaves the command disabled and the progress-line anchors computed afresh. A failure
// during the undo keeps the document, the snapshot and the repainting as they were.

#include "app/viewcontroller.h"
#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartcommands.h"
#include "edit/item/itemcommands.h"
#include "edit/item/itempanelcontroller.h"
#include "model/chartlinks.h"
#include "model/edithistory.h"
#include "platform/ui/dialogbase.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/validatingfields.h"
#include "settings/settings.h"
#include "support/allocationfailure.h"
#include "support/chartwindow.h"
#include "support/undodump.h"
#include "support/windowfixture.h"
#include "view/progressline.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

using ChartWindow::at;

namespace {

// A started window on three items, the view from 2026/12/07 on the "1ヶ月" scale, today
// 2026/12/13. Item 1 has two lines. Chart a (item 0) and b (item 1, line 0) are linked; c lies on
// item 1, line 1, d on item 2; a memo lies on item 0.
class Bench
{
public:
    explicit Bench(WindowFixture &fixture) : fixture(fixture)
    {
        Settings settings;
        settings.DateFit = true;
        settings.InazumaLineVisible = true;
        window = &ChartWindow::start(fixture, 3, settings);
        Schedule &s = window->schedule();
        for (int i = 0; i < 3; ++i)
            s.itemlist[i]->text = QStringLiteral("項目%1").arg(i);
        TItem &second = *s.itemlist[1];
        s.SetLineCount(second, 2, window->settings());
        second.subitemvisible = true;
        second.height = 60;
        a = addChart(0, at(12, 8, 8), at(12, 9, 17));
        b = addChart(1, at(12, 10, 8), at(12, 15, 17));
        c = addChart(1, at(12, 14, 8), at(12, 16, 17), 1);
        d = addChart(2, at(12, 11, 8), at(12, 18, 17));
        LinkCharts(*a, *b);
        auto memo = std::make_unique<TMemoBox>(window->settings(), 0);
        memo->text = QStringLiteral("メモ");
        memo->top = 5;
        memo->position = window->calendar().PositionOf(at(12, 9));
        s.memolist.push_back(std::move(memo));
        ChartWindow::relayout(*window);
    }

    TChart *addChart(int item, double start, double end, int line = 0)
    {
        return ChartWindow::addChart(*window, item, start, end, line);
    }
    void run(const char *command) { window->action(QLatin1String(command))->trigger(); }
    EditorState &state() { return window->state(); }
    ItemPanelController &itemPanel()
    {
        return *window->findChild<ItemPanelController *>(QStringLiteral("itemPanelController"));
    }
    // The item commands' current item, their enabled state following.
    void selectItem(int index)
    {
        window->findChild<ItemCommands *>(QStringLiteral("itemCommands"))->selectItem(index);
    }
    // As a click on the chart would leave it.
    void makeCurrent(TChart *chart, const QList<TChart *> &selection = {})
    {
        state().chartEdit.current = chart;
        state().chartEdit.selection = selection;
        window->chartArea().setChartCopyEnabled(true);
    }
    int xOfDay(int day) const
    {
        const ViewGeometry &view = window->view().geometry();
        return view.PixelOf(window->calendar().PositionOf(at(12, day))) + RoundPixels(view.pixelsPerDay) / 2;
    }
    int yOfLine(int item, int line) const
    {
        const TSubItem &row = *window->schedule().itemlist[item]->lines[line];
        return row.top + row.height / 2;
    }
    QPoint clientPoint(int x, int documentY) const
    {
        return QPoint(x, documentY - window->view().geometry().itemScroll.position);
    }
    bool activate()
    {
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    QByteArray dump() const { return UndoDump(window->schedule(), window->calendar()); }

    WindowFixture &fixture;
    TfrmMain *window = nullptr;
    TChart *a = nullptr;
    TChart *b = nullptr;
    TChart *c = nullptr;
    TChart *d = nullptr;
};

// The edits, one for each kind, each as the user makes it.

void typeTitle(Bench &bench)
{
    QVERIFY(bench.activate());
    auto *title = bench.window->findChild<QLineEdit *>(QStringLiteral("edtHdTitle"));
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Plan"));
}

void addItem(Bench &bench)
{
    bench.run("actItemAdd");
}

void insertItem(Bench &bench)
{
    bench.selectItem(1);
    bench.run("actItemInsert");
}

void pasteItem(Bench &bench)
{
    bench.selectItem(1);
    bench.run("actItemCopy");
    bench.selectItem(2);
    bench.run("actItemPaste");
}

void deleteItem(Bench &bench)
{
    bench.selectItem(1);
    bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    bench.run("actItemDelete");
}

void typeItemText(Bench &bench)
{
    QVERIFY(bench.activate());
    const TItem &item = *bench.window->schedule().itemlist[1];
    const int scroll = bench.window->view().geometry().itemScroll.position;
    QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {}, QPoint(10, item.top + 10 - scroll));
    QTest::keyClicks(bench.window->findChild<QPlainTextEdit *>(QStringLiteral("memItemText")),
                     QStringLiteral("ab"));
}

void colourItem(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    bench.fixture.prompts().colors.enqueue(0x00FF00);
    bench.run("mitColorChange1");
}

void fontOfItem(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    bench.fixture.prompts().colors.enqueue(0x0000FF);
    ScopedModalRunner runner([](QDialog &dialog) -> int {
        auto *names = dialog.findChild<QComboBox *>(QStringLiteral("cmbFontName"));
        names->setCurrentIndex(names->count() - 1);
        auto *sizes = dialog.findChild<QComboBox *>(QStringLiteral("cmbFontSize"));
        sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    bench.run("mitFontChange1");
}

void addLine(Bench &bench)
{
    bench.itemPanel().selectCell(1, 1, 0);
    bench.run("mitAddSubItem");
}

void insertLine(Bench &bench)
{
    bench.itemPanel().selectCell(1, 0, 0);
    bench.run("mitInsSubItem");
}

void deleteLine(Bench &bench)
{
    bench.itemPanel().selectCell(1, 1, 0);
    bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    bench.run("mitDelSubItem");
}

void deleteChart(Bench &bench)
{
    bench.makeCurrent(bench.b);
    bench.run("actChartDelete");
}

// Drags `chart` two days later by its body.
void drag(Bench &bench, const TChart &chart)
{
    const int scroll = bench.window->view().geometry().itemScroll.position;
    const QPoint from(chart.rect.left + 10, chart.rect.top - scroll + 5);
    const QPoint to = from + QPoint(2 * RoundPixels(bench.window->view().geometry().pixelsPerDay), 0);
    QWidget *area = bench.window->pbxChart();
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
}

void dragChart(Bench &bench)
{
    drag(bench, *bench.c);
}

void pasteChart(Bench &bench)
{
    bench.makeCurrent(bench.a);
    bench.run("actChartCopy");
    bench.run("actChartPaste");
    QTest::mouseClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                      bench.clientPoint(bench.xOfDay(21), bench.yOfLine(2, 0)));
}

void deleteCharts(Bench &bench)
{
    bench.makeCurrent(bench.b, {bench.b, bench.d});
    bench.run("actChartDelete");
}

void completeCharts(Bench &bench)
{
    bench.makeCurrent(bench.a, {bench.a, bench.d});
    bench.run("mitChartEnd");
}

void pasteCharts(Bench &bench)
{
    bench.makeCurrent(bench.a, {bench.a, bench.c});
    bench.run("actChartCopy");
    bench.state().chartEdit.contextPoint = QPoint(bench.xOfDay(22), bench.yOfLine(0, 0));
    bench.run("mitPaste");
}

void changeLineCount(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    emit bench.window->findChild<QComboBox *>(QStringLiteral("cmbLineCnt"))->activated(0);
}

// Runs `fill` on the next modal dialog, then presses its OK.
ScopedModalRunner filling(std::function<void(QDialog &)> fill)
{
    return ScopedModalRunner([fill](QDialog &dialog) {
        fill(dialog);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
}

// The context point of a right click on item 2's empty row, on 2026/12/20.
void pointAtEmptyRow(Bench &bench)
{
    bench.state().chartEdit.contextPoint = QPoint(bench.xOfDay(20), bench.yOfLine(2, 0));
}

void repeatChart(Bench &bench)
{
    bench.makeCurrent(bench.d);
    const ScopedModalRunner runner = filling([](QDialog &dialog) {
        dialog.findChild<IntegerField *>(QStringLiteral("edtKaisu"))->setText(QStringLiteral("2"));
    });
    bench.run("mitChartRepeat");
}

void addEvent(Bench &bench)
{
    pointAtEmptyRow(bench);
    const ScopedModalRunner runner = filling([](QDialog &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cmbEventName"))->setEditText(QStringLiteral("立会"));
    });
    bench.run("mitEventAdd");
}

void typeMemo(QDialog &dialog)
{
    dialog.findChild<QPlainTextEdit *>(QStringLiteral("mem1"))->setPlainText(QStringLiteral("新しいメモ"));
}

void addMemo(Bench &bench)
{
    pointAtEmptyRow(bench);
    const ScopedModalRunner runner = filling(typeMemo);
    bench.run("mitMemoAdd");
}

void editMemo(Bench &bench)
{
    bench.state().chartEdit.currentMemo = bench.window->schedule().memolist.front().get();
    const ScopedModalRunner runner = filling(typeMemo);
    bench.run("mitMemoEdit");
}

void deleteMemo(Bench &bench)
{
    bench.state().chartEdit.currentMemo = bench.window->schedule().memolist.front().get();
    bench.run("mitMemoDelete");
}

void pasteMemo(Bench &bench)
{
    bench.state().chartEdit.currentMemo = bench.window->schedule().memolist.front().get();
    bench.run("mitMemoCopy");
    pointAtEmptyRow(bench);
    bench.run("mitMemoPaste");
}

struct EditRow
{
    EditKind kind;
    const char *caption;
    void (*edit)(Bench &);
};

// One row per kind of edit, 1 to 24.
const EditRow kEditRows[] = {
    {EditKind::TitleEdit, "元に戻す(&U) - タイトル編集", typeTitle},
    {EditKind::ItemAdd, "元に戻す(&U) - 項目追加", addItem},
    {EditKind::ItemInsert, "元に戻す(&U) - 項目挿入", insertItem},
    {EditKind::ItemPaste, "元に戻す(&U) - 項目貼り付け", pasteItem},
    {EditKind::ItemDelete, "元に戻す(&U) - 項目削除", deleteItem},
    {EditKind::ItemEdit, "元に戻す(&U) - 項目編集", typeItemText},
    {EditKind::ItemColor, "元に戻す(&U) - 項目背景色変更", colourItem},
    {EditKind::ItemFont, "元に戻す(&U) - 項目フォント変更", fontOfItem},
    {EditKind::LineAdd, "元に戻す(&U) - サブ項目追加", addLine},
    {EditKind::LineInsert, "元に戻す(&U) - サブ項目挿入", insertLine},
    {EditKind::LineDelete, "元に戻す(&U) - サブ項目削除", deleteLine},
    {EditKind::ChartDelete, "元に戻す(&U) - チャート削除/切取", deleteChart},
    {EditKind::ChartEdit, "元に戻す(&U) - チャート編集", dragChart},
    {EditKind::ChartPaste, "元に戻す(&U) - チャート貼り付け", pasteChart},
    {EditKind::ChartsDelete, "元に戻す(&U) - 複数チャート削除", deleteCharts},
    {EditKind::ChartsEdit, "元に戻す(&U) - 複数チャート編集", completeCharts},
    {EditKind::ChartsPaste, "元に戻す(&U) - 複数チャート貼り付け", pasteCharts},
    {EditKind::ChartRepeat, "元に戻す(&U) - チャート繰り返し作成", repeatChart},
    {EditKind::EventEdit, "元に戻す(&U) - イベント編集", addEvent},
    {EditKind::LineCount, "元に戻す(&U) - ライン数変更", changeLineCount},
    {EditKind::MemoAdd, "元に戻す(&U) - メモ追加", addMemo},
    {EditKind::MemoEdit, "元に戻す(&U) - メモ変更", editMemo},
    {EditKind::MemoDelete, "元に戻す(&U) - メモ削除", deleteMemo},
    {EditKind::MemoPaste, "元に戻す(&U) - メモ貼り付け", pasteMemo},
};

} // namespace

class TestUndoExecute : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }

    void undoPutsTheDocumentBack_data();
    void undoPutsTheDocumentBack();
    void failureKeepsTheDocumentAndTheSnapshot();
    void twoDragsUndoTheSecondOnly();
    void restoredChartIsBackAfterCtrlZ();
};

void TestUndoExecute::undoPutsTheDocumentBack_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(kEditRows)); ++row)
        QTest::addRow("%s", kEditRows[row].caption) << row;
}

void TestUndoExecute::undoPutsTheDocumentBack()
{
    QFETCH(int, row);
    const EditRow &edit = kEditRows[row];
    WindowFixture fixture;
    Bench bench(fixture);
    const QByteArray before = bench.dump();
    QAction *undo = bench.window->action(QStringLiteral("actUndo"));
    QVERIFY(!undo->isEnabled());

    edit.edit(bench);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(bench.state().history.kind(), edit.kind);
    QCOMPARE(undo->text(), QString::fromUtf8(edit.caption));
    QVERIFY(undo->isEnabled());
    QVERIFY(bench.dump() != before);

    undo->trigger();
    QCOMPARE(bench.dump(), before);
    QVERIFY(!undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
    QVERIFY(bench.window->isModified());
    QCOMPARE(FreezeRedraw::depth(bench.window), 0);
    QVERIFY(bench.window->updatesEnabled());
}

void TestUndoExecute::failureKeepsTheDocumentAndTheSnapshot()
{
    WindowFixture fixture;
    Bench bench(fixture);
    deleteCharts(bench);
    const QByteArray edited = bench.dump();
    QAction *undo = bench.window->action(QStringLiteral("actUndo"));

    g_failingAllocationSize = sizeof(TChart);
    undo->trigger();
    g_failingAllocationSize = 0;

    QCOMPARE(fixture.prompts().messageTexts(), QStringList{QStringLiteral("TfrmMain:std::bad_alloc")});
    QCOMPARE(bench.dump(), edited);
    QCOMPARE(FreezeRedraw::depth(bench.window), 0);
    QVERIFY(bench.window->updatesEnabled());
    QCOMPARE(bench.state().history.kind(), EditKind::ChartsDelete);
    QVERIFY(undo->isEnabled());
    // Once memory is there again, the same undo goes through.
    undo->trigger();
    QCOMPARE(bench.window->schedule().itemlist[1]->chartlist.size(), size_t(2));
    QVERIFY(!undo->isEnabled());
}

void TestUndoExecute::twoDragsUndoTheSecondOnly()
{
    WindowFixture fixture;
    Bench bench(fixture);
    drag(bench, *bench.c);
    const QByteArray afterFirst = bench.dump();
    drag(bench, *bench.d);
    QVERIFY(bench.dump() != afterFirst);
    QAction *undo = bench.window->action(QStringLiteral("actUndo"));
    undo->trigger();
    QCOMPARE(bench.dump(), afterFirst);
    QVERIFY(!undo->isEnabled());
    // A second undo is no command at all.
    undo->trigger();
    QCOMPARE(bench.dump(), afterFirst);
}

void TestUndoExecute::restoredChartIsBackAfterCtrlZ()
{
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    const QByteArray before = bench.dump();
    const int32_t deleted = bench.b->idno;
    deleteChart(bench);
    QVERIFY(!FindLinkedChart(bench.window->schedule(), 1, deleted));
    QTest::keyClick(bench.window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bench.dump(), before);
    // The chart that came back is linked both ways again.
    const TChart *restored = FindLinkedChart(bench.window->schedule(), 1, deleted);
    QVERIFY(restored);
    QCOMPARE(bench.a->linkidno, QList<int32_t>{deleted});
    QCOMPARE(restored->linkidno, QList<int32_t>{bench.a->idno});
}

QTEST_MAIN(TestUndoExecute)
#include "tst_undoexecute.moc"

// Undo and redo in the window: each kind of edit is made through its own command, mouse or key path,
// the commands name it, undo puts the whole document back as it was before the edit and redo as it
// was after it, any number of times. A long random run of edits is taken back step by step and
// forward again; keys reach the history from every editor; text typed in place is never lost.

#include "app/viewcontroller.h"
#include "edit/chart/chartareacontroller.h"
#include "edit/chart/chartcommands.h"
#include "edit/item/itemcommands.h"
#include "edit/item/dlgitemsort.h"
#include "edit/item/itemops.h"
#include "edit/item/itempanelcontroller.h"
#include "file/schedulewriter.h"
#include "model/chartlinks.h"
#include "model/drivingchain.h"
#include "model/edithistory.h"
#include "platform/ui/dialogbase.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/validatingfields.h"
#include "settings/settings.h"
#include "support/allocationfailure.h"
#include "support/chartwindow.h"
#include "support/recordsdump.h"
#include "support/testfiles.h"
#include "support/undodump.h"
#include "support/windowfixture.h"
#include "view/chartlayout.h"
#include "view/loadgraph.h"
#include "view/progressline.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRandomGenerator>

#include <functional>

using ChartWindow::at;

namespace {

// A started window on three items, the view from 2026/12/07 on the "1ヶ月" scale, today
// 2026/12/13. Item 1 has two lines. Chart a (item 0) and b (item 1, line 0) are linked; c lies on
// item 1, line 1, d on item 2; a memo lies on item 0.
class Bench
{
public:
    // `heightsFollowLines` is the setting `ChartHeightRatio`.
    explicit Bench(WindowFixture &fixture, bool heightsFollowLines = true) : fixture(fixture)
    {
        // DateFit and InazumaLineVisible are on for every bench; only ChartHeightRatio varies.
        Settings settings;
        settings.ChartHeightRatio = heightsFollowLines;
        settings.DateFit = true;
        settings.InazumaLineVisible = true;
        window = &ChartWindow::start(fixture, 3, settings);
        Schedule &s = window->schedule();
        for (int i = 0; i < 3; ++i)
            s.itemlist[i]->text = QStringLiteral("項目%1").arg(i);
        // Item 0 shows its one line as a sub-item row.
        s.itemlist[0]->subitemvisible = true;
        s.itemlist[0]->textWidth = s.itemwidth;
        TItem &second = *s.itemlist[1];
        s.SetLineCount(second, 2, window->settings());
        second.subitemvisible = true;
        second.height = 60;
        // a runs 12-08 to 12-09 on item 0; b runs 12-10 to 12-15 and c 12-14 to 12-16 on item 1; d
        // runs 12-11 to 12-18 on item 2.
        a = addChart(0, at(12, 8, 8), at(12, 9, 17));
        b = addChart(1, at(12, 10, 8), at(12, 15, 17));
        c = addChart(1, at(12, 14, 8), at(12, 16, 17), 1);
        d = addChart(2, at(12, 11, 8), at(12, 18, 17));
        // The link between a and b is what the restored-chart test checks comes back both ways
        // after undo.
        LinkCharts(*a, *b);
        auto memo = std::make_unique<TMemoBox>(window->settings(), 0);
        memo->text = QStringLiteral("メモ");
        memo->top = 5;
        memo->position = window->calendar().PositionOf(at(12, 9));
        s.memolist.push_back(std::move(memo));
        // The relayout sets the chart rects and item tops that the mouse-driven edits read.
        ChartWindow::relayout(*window);
    }

    TChart *addChart(int item, double start, double end, int line = 0)
    {
        return ChartWindow::addChart(*window, item, start, end, line);
    }
    // The action is dereferenced without a check, so every name passed must be one the window
    // defines.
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
        // Turns on chart copy, as a click on a chart would, so that actChartCopy can run.
        window->chartArea().setChartCopyEnabled(true);
    }
    int xOfDay(int day) const
    {
        const ViewGeometry &view = window->view().geometry();
        // Returns the middle of the day: the day's start pixel plus half a rounded day's width.
        // With 20 pixels per day, for example, this is the start plus 10.
        return view.PixelOf(window->calendar().PositionOf(at(12, day))) + RoundPixels(view.pixelsPerDay) / 2;
    }
    int yOfLine(int item, int line) const
    {
        const TSubItem &row = *window->schedule().itemlist[item]->lines[line];
        // Returns the middle of the line's row in document coordinates; clientPoint turns it into
        // widget coordinates.
        return row.top + row.height / 2;
    }
    QPoint clientPoint(int x, int documentY) const
    {
        // Subtracts the item scroll, so a document y of 150 under a scroll of 40 becomes 110 in
        // the widget.
        return QPoint(x, documentY - window->view().geometry().itemScroll.position);
    }
    bool activate()
    {
        window->activateWindow();
        // Key clicks need an active window. Callers wrap this in QVERIFY and stop if the window
        // never became active.
        return QTest::qWaitForWindowActive(window);
    }
    // The document as bytes: undo and redo are checked by comparing these dumps exactly.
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
    // A click 10 pixels into item 1's row opens its editor, so the keys below go to memItemText.
    QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {}, QPoint(10, item.top + 10 - scroll));
    QTest::keyClicks(bench.window->findChild<QPlainTextEdit *>(QStringLiteral("memItemText")),
                     QStringLiteral("ab"));
}

void colourItem(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    // The queued colour answers the colour prompt the command opens.
    bench.fixture.prompts().colors.enqueue(0x00FF00);
    bench.run("mitColorChange1");
}

void fontOfItem(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    bench.fixture.prompts().colors.enqueue(0x0000FF);
    ScopedModalRunner runner([](QDialog &dialog) -> int {
        auto *names = dialog.findChild<QComboBox *>(QStringLiteral("cmbFontName"));
        // Picks the last font name and size 24, so the font surely differs from the one the item
        // had.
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
    // Press 10 pixels in from the bar's left edge and 5 below its top, so the press grips the body
    // and not an end.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    // The move event is built by hand so that its buttons carry the held left button while it
    // moves two days' width.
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
    // After paste, a click places the copy on item 2 at the 21st, past d's end on the 18th.
    QTest::mouseClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                      bench.clientPoint(bench.xOfDay(21), bench.yOfLine(2, 0)));
}

void deleteCharts(Bench &bench)
{
    // b is current and both b and d are selected, so the delete takes two charts in one step.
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
    // The context-menu paste places the charts at the context point: item 0 on the 22nd.
    bench.state().chartEdit.contextPoint = QPoint(bench.xOfDay(22), bench.yOfLine(0, 0));
    bench.run("mitPaste");
}

void changeLineCount(Bench &bench)
{
    bench.itemPanel().selectItem(1);
    bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    // Emitting activated(0) acts as if the first entry of the line-count box were chosen. The
    // queued Yes answers the question that follows.
    emit bench.window->findChild<QComboBox *>(QStringLiteral("cmbLineCnt"))->activated(0);
}

// Runs `fill` on the next modal dialog, then presses its OK.
ScopedModalRunner filling(std::function<void(QDialog &)> fill)
{
    // The fill is captured by value, so the runner outlives the caller's lambda.
    return ScopedModalRunner([fill](QDialog &dialog) {
        fill(dialog);
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
}

// The context point of a right click on item 2's empty row, on 2026/12/20.
void pointAtEmptyRow(Bench &bench)
{
    // d ends on the 18th, so this point on item 2 is empty.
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
    // The memo the Bench constructor made.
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

// Edits the one-step history could not take back -------------------------------------------------

void linkCharts(Bench &bench)
{
    bench.makeCurrent(bench.c);
    // Link mode starts on c; the click on d's bar then picks the partner.
    bench.run("mitChartLink");
    const TChart &partner = *bench.d;
    QTest::mouseClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                      bench.clientPoint(partner.rect.left + 10, partner.rect.top + 5));
}

void unlinkCharts(Bench &bench)
{
    bench.makeCurrent(bench.a);
    bench.run("mitChartLinkDel");
}

void moveChartToAnotherItem(Bench &bench)
{
    const TChart &chart = *bench.c;
    QWidget *area = bench.window->pbxChart();
    // Shift-press on c and release at item 2's line with the same x: the chart moves to another
    // item without a change of date.
    QTest::mousePress(area, Qt::LeftButton, Qt::ShiftModifier, bench.clientPoint(chart.rect.left + 10, chart.rect.top + 5));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::ShiftModifier,
                        bench.clientPoint(chart.rect.left + 10, bench.yOfLine(2, 0)));
}

void moveItemDown(Bench &bench)
{
    bench.selectItem(0);
    // Called on ItemCommands directly, not through an action.
    bench.window->findChild<ItemCommands *>(QStringLiteral("itemCommands"))->moveItemDown();
}

void moveLineDown(Bench &bench)
{
    bench.itemPanel().selectCell(1, 0, 0);
    bench.run("mitMoveDownSubItem");
}

void sortItemsDescending(Bench &bench)
{
    const ScopedModalRunner runner([](QDialog &dialog) {
        auto &sort = static_cast<TdlgItemSort &>(dialog);
        sort.choose(SortCriterion::Text, true);
        sort.commit();
        return dialog.result();
    });
    bench.selectItem(0);
    bench.run("actItemSort");
}

// The only line of an item is kept: its sub-items are hidden instead.
void deleteOnlyLine(Bench &bench)
{
    // Item 0 has only one line, and no answer is queued: this delete asks nothing.
    bench.itemPanel().selectCell(0, 0, 0);
    bench.run("mitDelSubItem");
}

// kind is what the history must report, caption is the text the undo action shows, and edit makes
// the change through the window.
struct EditRow
{
    EditKind kind;
    const char *caption;
    void (*edit)(Bench &);
};

// One row per kind of edit the design names, then the edits it could not undo.
const EditRow kEditRows[] = {
    {EditKind::TitleEdit, "タイトル編集", typeTitle},
    {EditKind::ItemAdd, "項目追加", addItem},
    {EditKind::ItemInsert, "項目挿入", insertItem},
    {EditKind::ItemPaste, "項目貼り付け", pasteItem},
    {EditKind::ItemDelete, "項目削除", deleteItem},
    {EditKind::ItemEdit, "項目編集", typeItemText},
    {EditKind::ItemColor, "項目背景色変更", colourItem},
    {EditKind::ItemFont, "項目フォント変更", fontOfItem},
    {EditKind::LineAdd, "サブ項目追加", addLine},
    {EditKind::LineInsert, "サブ項目挿入", insertLine},
    {EditKind::LineDelete, "サブ項目削除", deleteLine},
    {EditKind::ChartDelete, "チャート削除/切取", deleteChart},
    {EditKind::ChartEdit, "チャート編集", dragChart},
    {EditKind::ChartPaste, "チャート貼り付け", pasteChart},
    {EditKind::ChartsDelete, "複数チャート削除", deleteCharts},
    {EditKind::ChartsEdit, "複数チャート編集", completeCharts},
    {EditKind::ChartsPaste, "複数チャート貼り付け", pasteCharts},
    {EditKind::ChartRepeat, "チャート繰り返し作成", repeatChart},
    {EditKind::EventEdit, "イベント編集", addEvent},
    {EditKind::LineCount, "ライン数変更", changeLineCount},
    {EditKind::MemoAdd, "メモ追加", addMemo},
    {EditKind::MemoEdit, "メモ変更", editMemo},
    {EditKind::MemoDelete, "メモ削除", deleteMemo},
    {EditKind::MemoPaste, "メモ貼り付け", pasteMemo},
    {EditKind::ChartLink, "リンク線の設定", linkCharts},
    {EditKind::ChartUnlink, "リンク線の解除", unlinkCharts},
    {EditKind::ChartMove, "チャート移動", moveChartToAnotherItem},
    {EditKind::ItemMove, "項目移動", moveItemDown},
    {EditKind::LineMove, "サブ項目移動", moveLineDown},
    {EditKind::ItemSort, "項目の並び替え", sortItemsDescending},
    {EditKind::LineDelete, "サブ項目削除", deleteOnlyLine},
};

// Random edits ------------------------------------------------------------------------------------

// Edits drawn at random from what a user can do, each through the command, mouse or key path the
// window offers, on whatever the schedule holds at the time.
class RandomEdits
{
public:
    // The same seed makes the same sequence of edits on a bench built the same way, so a failing
    // run can be replayed.
    RandomEdits(Bench &bench, quint32 seed) : m_bench(bench), m_random(seed) {}

    // One edit; its name, for the failure message.
    QString step()
    {
        using Edit = void (RandomEdits::*)();
        static const std::pair<const char *, Edit> kEdits[] = {
            {"title", &RandomEdits::title},           {"add item", &RandomEdits::addItem},
            {"insert item", &RandomEdits::insertItem}, {"delete item", &RandomEdits::deleteItem},
            {"type item", &RandomEdits::typeItem},     {"colour item", &RandomEdits::colourItem},
            {"add line", &RandomEdits::addLine},       {"delete line", &RandomEdits::deleteLine},
            {"line count", &RandomEdits::lineCount},   {"move item", &RandomEdits::moveItem},
            {"new chart", &RandomEdits::newChart},     {"move chart", &RandomEdits::moveChart},
            {"delete chart", &RandomEdits::deleteChart}, {"complete", &RandomEdits::complete},
            {"link", &RandomEdits::link},              {"unlink", &RandomEdits::unlink},
            {"paste charts", &RandomEdits::pasteCharts}, {"event", &RandomEdits::event},
            {"memo", &RandomEdits::memo},              {"delete memo", &RandomEdits::deleteMemo},
            {"sort", &RandomEdits::sort},              {"repeat", &RandomEdits::repeat},
            {"chart text", &RandomEdits::chartText},   {"shift-drag", &RandomEdits::shiftDrag},
        };
        // bounded(n) gives 0 to n-1, so each of the entries has an equal chance.
        const auto &[name, edit] = kEdits[m_random.bounded(int(std::size(kEdits)))];
        (this->*edit)();
        return QString::fromLatin1(name);
    }

private:
    Schedule &schedule() { return m_bench.window->schedule(); }
    int items() { return int(schedule().itemlist.size()); }
    // Needs at least one item; every caller checks items() first.
    int anyItem() { return m_random.bounded(items()); }
    QList<TChart *> charts()
    {
        QList<TChart *> all;
        for (const auto &item : schedule().itemlist)
            for (const auto &chart : item->chartlist)
                all.append(chart.get());
        return all;
    }
    TChart *anyChart()
    {
        const QList<TChart *> all = charts();
        // Returns null when no chart is left; callers skip the edit then.
        return all.isEmpty() ? nullptr : all[m_random.bounded(int(all.size()))];
    }
    // Yields "w0" to "w99".
    QString someText() { return QStringLiteral("w%1").arg(m_random.bounded(100)); }
    // A chart whose bar the view shows, to be reached with the mouse.
    TChart *shownChart()
    {
        QList<TChart *> shown;
        const QRect area = m_bench.window->pbxChart()->rect();
        const int scroll = m_bench.window->view().geometry().itemScroll.position;
        for (TChart *chart : charts())
            if (chart->rect.right - chart->rect.left > 24 && area.contains(chart->rect.left + 12, chart->rect.top - scroll + 4))
                shown.append(chart);
        return shown.isEmpty() ? nullptr : shown[m_random.bounded(int(shown.size()))];
    }
    void pointAt(int item, int day)
    {
        m_bench.state().chartEdit.contextPoint = QPoint(m_bench.xOfDay(day), m_bench.yOfLine(item, 0));
    }

    // Keys go where the keyboard sends them: to the focused control.
    void typeInto(QWidget *box)
    {
        m_bench.window->activateWindow();
        box->setFocus();
        QWidget *focus = QApplication::focusWidget();
        // Keys go to whatever control actually took the focus, falling back to the box.
        QTest::keyClicks(focus ? focus : box, someText());
    }
    void title() { typeInto(m_bench.window->findChild<QLineEdit *>(QStringLiteral("edtHdTitle"))); }
    void addItem()
    {
        // The item count is kept at or below 7 so the schedule stays within view.
        if (items() < 7)
            m_bench.run("actItemAdd");
    }
    void insertItem()
    {
        if (items() == 0 || items() >= 7)
            return;
        m_bench.selectItem(anyItem());
        m_bench.run("actItemInsert");
    }
    void deleteItem()
    {
        if (items() < 2)
            return;
        m_bench.selectItem(anyItem());
        m_bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
        m_bench.run("actItemDelete");
    }
    void typeItem()
    {
        if (items() == 0)
            return;
        m_bench.itemPanel().selectItem(anyItem());
        typeInto(m_bench.window->findChild<QPlainTextEdit *>(QStringLiteral("memItemText")));
    }
    void colourItem()
    {
        if (items() == 0)
            return;
        m_bench.itemPanel().selectItem(anyItem());
        m_bench.fixture.prompts().colors.enqueue(int(m_random.bounded(0x1000000)));
        m_bench.run("mitColorChange1");
    }
    void addLine()
    {
        if (items() == 0)
            return;
        const int item = anyItem();
        // An item is not given more than 4 lines.
        if (schedule().itemlist[item]->lineCount() >= 4)
            return;
        m_bench.itemPanel().selectCell(item, 0, 0);
        m_bench.run("mitAddSubItem");
    }
    void deleteLine()
    {
        if (items() == 0)
            return;
        const int item = anyItem();
        const int lines = schedule().itemlist[item]->lineCount();
        m_bench.itemPanel().selectCell(item, m_random.bounded(lines), 0);
        m_bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
        m_bench.run("mitDelSubItem");
    }
    void lineCount()
    {
        if (items() == 0)
            return;
        m_bench.itemPanel().selectItem(anyItem());
        m_bench.fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
        // One of the first three entries of the line-count box, chosen at random.
        emit m_bench.window->findChild<QComboBox *>(QStringLiteral("cmbLineCnt"))->activated(m_random.bounded(3));
    }
    void moveItem()
    {
        if (items() < 2)
            return;
        m_bench.selectItem(anyItem());
        auto *commands = m_bench.window->findChild<ItemCommands *>(QStringLiteral("itemCommands"));
        // A random move up or down.
        m_random.bounded(2) ? commands->moveItemDown() : commands->moveItemUp();
    }
    void newChart()
    {
        if (items() == 0)
            return;
        // A day from the 8th to the 21st.
        pointAt(anyItem(), 8 + m_random.bounded(14));
        m_bench.run("mitChartAdd2");
    }
    void moveChart()
    {
        TChart *chart = anyChart();
        if (!chart)
            return;
        m_bench.makeCurrent(chart);
        // A shift from -3 to +3 days, 0 included.
        const QString days = QString::number(m_random.bounded(7) - 3);
        const ScopedModalRunner runner = filling([days](QDialog &dialog) {
            dialog.findChild<IntegerField *>(QStringLiteral("edtNissuu"))->setText(days);
        });
        m_bench.run("mitChartMove");
    }
    void deleteChart()
    {
        if (TChart *chart = anyChart()) {
            m_bench.makeCurrent(chart);
            m_bench.run("actChartDelete");
        }
    }
    void complete()
    {
        TChart *one = anyChart();
        TChart *two = anyChart();
        // anyChart can pick the same chart twice. That draw is skipped, since a two-chart
        // selection needs two charts.
        if (!one || one == two)
            return;
        m_bench.makeCurrent(one, {one, two});
        // Completes or reopens, chosen at random.
        m_bench.run(m_random.bounded(2) ? "mitChartEnd" : "mitChartEndKaijyo");
    }
    void link()
    {
        TChart *one = anyChart();
        // The partner is reached by a click, so it must be one whose bar is shown.
        TChart *two = shownChart();
        if (!one || !two || one == two)
            return;
        m_bench.makeCurrent(one);
        m_bench.run("mitChartLink");
        QTest::mouseClick(m_bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                          m_bench.clientPoint(two->rect.left + 12, two->rect.top + 4));
    }
    void unlink()
    {
        if (TChart *chart = anyChart()) {
            m_bench.makeCurrent(chart);
            m_bench.run("mitChartLinkDel");
        }
    }
    void pasteCharts()
    {
        TChart *one = anyChart();
        TChart *two = anyChart();
        if (!one || one == two || items() == 0)
            return;
        m_bench.makeCurrent(one, {one, two});
        m_bench.run("actChartCopy");
        pointAt(anyItem(), 8 + m_random.bounded(10));
        m_bench.run("mitPaste");
    }
    void event()
    {
        if (items() == 0)
            return;
        pointAt(anyItem(), 8 + m_random.bounded(14));
        const ScopedModalRunner runner = filling([](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cmbEventName"))->setEditText(QStringLiteral("検査"));
        });
        m_bench.run("mitEventAdd");
    }
    void memo()
    {
        if (items() == 0)
            return;
        const OwnedList<TMemoBox> &memos = schedule().memolist;
        // Made before the branch, so that the dialog of either memo command gets the text typed
        // in.
        const ScopedModalRunner runner = filling(typeMemo);
        if (!memos.empty() && m_random.bounded(2)) {
            m_bench.state().chartEdit.currentMemo = memos[m_random.bounded(int(memos.size()))].get();
            m_bench.run("mitMemoEdit");
        } else {
            pointAt(anyItem(), 8 + m_random.bounded(14));
            m_bench.run("mitMemoAdd");
        }
    }
    void deleteMemo()
    {
        const OwnedList<TMemoBox> &memos = schedule().memolist;
        if (memos.empty())
            return;
        m_bench.state().chartEdit.currentMemo = memos[m_random.bounded(int(memos.size()))].get();
        m_bench.run("mitMemoDelete");
    }
    void sort()
    {
        if (items() == 0)
            return;
        const bool descending = m_random.bounded(2);
        const ScopedModalRunner runner([descending](QDialog &dialog) {
            auto &sort = static_cast<TdlgItemSort &>(dialog);
            sort.choose(SortCriterion::Text, descending);
            sort.commit();
            return dialog.result();
        });
        m_bench.run("actItemSort");
    }
    void repeat()
    {
        TChart *chart = anyChart();
        // Repeating is skipped once there are more than 40 charts, so the schedule does not keep
        // growing.
        if (!chart || charts().size() > 40)
            return;
        m_bench.makeCurrent(chart);
        const ScopedModalRunner runner = filling([](QDialog &dialog) {
            dialog.findChild<IntegerField *>(QStringLiteral("edtKaisu"))->setText(QStringLiteral("1"));
        });
        m_bench.run("mitChartRepeat");
    }
    void chartText()
    {
        TChart *chart = shownChart();
        if (!chart)
            return;
        QTest::mouseDClick(m_bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                           m_bench.clientPoint(chart->rect.left + 12, chart->rect.top + 4));
        QWidget *editor = QApplication::focusWidget();
        // The double-click may open something else, such as a dialog. Typing goes on only when the
        // in-place editor took the focus.
        if (!editor || editor->objectName() != QLatin1String("memChartComment"))
            return;
        QTest::keyClicks(editor, someText());
        // Tab moves the focus out of the in-place editor after typing.
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    void shiftDrag()
    {
        TChart *chart = shownChart();
        if (!chart || items() < 2)
            return;
        QWidget *area = m_bench.window->pbxChart();
        const QPoint from = m_bench.clientPoint(chart->rect.left + 12, chart->rect.top + 4);
        QTest::mousePress(area, Qt::LeftButton, Qt::ShiftModifier, from);
        QTest::mouseRelease(area, Qt::LeftButton, Qt::ShiftModifier,
                            m_bench.clientPoint(chart->rect.left + 12, m_bench.yOfLine(anyItem(), 0)));
    }

    Bench &m_bench;
    QRandomGenerator m_random;
};

// The first lines where two dumps differ, for a failure message.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> left = a.split('\n');
    const QList<QByteArray> right = b.split('\n');
    // Compares the dumps line by line. For the first differing index it gives the two lines and up
    // to 12 lines of the left dump before it as context.
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i)
        if (left[i] != right[i]) {
            QString context;
            for (qsizetype k = std::max<qsizetype>(0, i - 12); k < i; ++k)
                context += QString::fromUtf8(left[k].trimmed()) + u' ';
            return QStringLiteral("line %1: %2 / %3 after %4")
                .arg(i)
                .arg(QString::fromUtf8(left[i].trimmed()), QString::fromUtf8(right[i].trimmed()), context);
        }
    // Reached when one dump is a prefix of the other, so only their lengths differ.
    return QStringLiteral("lengths %1 / %2").arg(left.size()).arg(right.size());
}

// Saved, read back and saved again: the same bytes. (The save puts item, cell and memo texts in
// their saved form, so it is made between runs of edits, each taken back and forward before.)
void checkSaveReadsBack(Bench &bench, const QString &folder)
{
    const ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(bench.window->settings(), folder);
    const QString first = folder + QStringLiteral("first.xml");
    const QString second = folder + QStringLiteral("second.xml");
    QVERIFY(WriteSchedule(bench.window->schedule(), bench.window->calendar(), first, options).saved());
    Schedule read;
    // A copy, so reading the file does not change the window's own calendar.
    WorkingCalendar calendar = bench.window->calendar();
    QVERIFY(ReadAsOpened(first, read, calendar, bench.window->settings()));
    QVERIFY(WriteSchedule(read, calendar, second, options).saved());
    // The second save, made from the schedule read back, must match the first byte for byte.
    QCOMPARE(TestFiles::read(second), TestFiles::read(first));
}

} // namespace

class TestUndoExecute : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }

    void undoAndRedoPutTheDocumentBack_data();
    void undoAndRedoPutTheDocumentBack();
    void undoNeedsNoMemoryForRecords();
    void twoDragsUndoOneAtATime();
    void restoredChartIsBackAfterCtrlZ();
    void randomEditsGoBackAndForthExactly_data();
    void randomEditsGoBackAndForthExactly();
    void typingAfterAnItemCommandGoesToTheCurrentItem_data();
    void typingAfterAnItemCommandGoesToTheCurrentItem();
    void ctrlZReachesTheDocumentFromEveryEditor_data();
    void ctrlZReachesTheDocumentFromEveryEditor();
    void ctrlSKeepsTheTextTypedInPlace();
    void toolWindowsFollowDeletedCharts();
    void escapeAndAPressInThePanelEndGroupPaint();
    void typingGoesOnWhereItStoppedAfterADialog();
};

void TestUndoExecute::undoAndRedoPutTheDocumentBack_data()
{
    QTest::addColumn<int>("row");
    // Rows are named by index and caption, so the two LineDelete rows get distinct names.
    for (int row = 0; row < int(std::size(kEditRows)); ++row)
        QTest::addRow("%d %s", row, kEditRows[row].caption) << row;
}

void TestUndoExecute::undoAndRedoPutTheDocumentBack()
{
    QFETCH(int, row);
    const EditRow &edit = kEditRows[row];
    WindowFixture fixture;
    Bench bench(fixture);
    const QByteArray before = bench.dump();
    QAction *undo = bench.window->action(QStringLiteral("actUndo"));
    QAction *redo = bench.window->action(QStringLiteral("actRedo"));
    // A fresh bench has no history: neither undo nor redo is available.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    edit.edit(bench);
    // A QVERIFY inside an edit function returns only from that function, so the test stops here
    // itself.
    if (QTest::currentTestFailed())
        return;
    const QByteArray after = bench.dump();
    QCOMPARE(bench.state().history.undoKind(), edit.kind);
    QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U) - ") + QString::fromUtf8(edit.caption));
    QVERIFY(undo->isEnabled());
    // The edit must really change the document; otherwise the undo comparisons would prove
    // nothing.
    QVERIFY(after != before);
    QVERIFY(bench.window->isModified());

    // Two rounds show that undo and redo can be repeated and still give exactly the same bytes.
    for (int round = 0; round < 2; ++round) {
        undo->trigger();
        QCOMPARE(bench.dump(), before);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("元に戻す(&U)"));
        QVERIFY(redo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("やり直し(&N) - ") + QString::fromUtf8(edit.caption));
        redo->trigger();
        QCOMPARE(bench.dump(), after);
        QVERIFY(!redo->isEnabled());
    }
    QVERIFY(bench.window->isModified());
    // No redraw freeze is left open and updates are on again after the undo and redo.
    QCOMPARE(FreezeRedraw::depth(bench.window), 0);
    QVERIFY(bench.window->updatesEnabled());
    // The window paints what came back.
    bench.window->grab();
}

void TestUndoExecute::undoNeedsNoMemoryForRecords()
{
    WindowFixture fixture;
    Bench bench(fixture);
    const QByteArray before = bench.dump();
    deleteCharts(bench);
    const QByteArray edited = bench.dump();
    // With no room for one more chart, undo and redo still go through: they swap the records the
    // step holds with the schedule's, they copy none.
    g_failingAllocationSize = sizeof(TChart);
    bench.run("actUndo");
    const QByteArray undone = bench.dump();
    bench.run("actRedo");
    // Reset before the comparisons, so that a failing QCOMPARE does not leave allocations failing
    // for the rest of the run.
    g_failingAllocationSize = 0;
    QCOMPARE(undone, before);
    QCOMPARE(bench.dump(), edited);
    // No error message was shown for either step.
    QVERIFY(fixture.prompts().messageTexts().isEmpty());
}

void TestUndoExecute::twoDragsUndoOneAtATime()
{
    WindowFixture fixture;
    Bench bench(fixture);
    const QByteArray before = bench.dump();
    drag(bench, *bench.c);
    const QByteArray afterFirst = bench.dump();
    drag(bench, *bench.d);
    const QByteArray afterSecond = bench.dump();
    // The second drag must be its own step, distinct from the first.
    QVERIFY(afterSecond != afterFirst);
    QAction *undo = bench.window->action(QStringLiteral("actUndo"));
    undo->trigger();
    QCOMPARE(bench.dump(), afterFirst);
    undo->trigger();
    QCOMPARE(bench.dump(), before);
    QVERIFY(!undo->isEnabled());
    bench.run("actRedo");
    bench.run("actRedo");
    QCOMPARE(bench.dump(), afterSecond);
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
    // Ctrl+Z is sent to whichever control has the focus, as the keyboard would send it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bench.dump(), before);
    // The chart that came back is linked both ways again.
    const TChart *restored = FindLinkedChart(bench.window->schedule(), 1, deleted);
    QVERIFY(restored);
    // a's link list holds the restored chart's id, and the restored chart's list holds a's id.
    QCOMPARE(bench.a->linkidno, QList<int32_t>{deleted});
    QCOMPARE(restored->linkidno, QList<int32_t>{bench.a->idno});
    // Ctrl+Shift+Z does it again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!FindLinkedChart(bench.window->schedule(), 1, deleted));
}

// What the view keeps beside the records after an edit, an undo or a redo (it follows the changed
// items alone) equals what it would make afresh from the whole schedule.
QString viewCachesDiffer(Bench &bench)
{
    ViewController &view = bench.window->view();
    OwnedList<TItem> &items = bench.window->schedule().itemlist;
    const bool ratio = bench.window->settings().ChartHeightRatio;
    int top = 0;
    // Each item's top must be the sum of the heights above it. With heights 30 and 60, for
    // example, the tops are 0, 30 and 90.
    for (int i = 0; i < int(items.size()); ++i) {
        TItem &item = *items[i];
        if (item.top != top)
            return QStringLiteral("item %1 at %2, not %3").arg(i).arg(item.top).arg(top);
        top += item.height;
        for (int c = 0; c < int(item.chartlist.size()); ++c) {
            TChart &chart = *item.chartlist[c];
            const PixelRect kept = chart.rect;
            // Charts on a line the item no longer has are not checked.
            if (chart.line >= item.lineCount())
                continue;
            // Rows: the time line's pixels are laid out again wherever they are used.
            const PixelRect fresh = ChartLayout(view.geometry(), item, chart, ratio);
            // The kept rect is put back, so the check leaves the chart as it found it.
            chart.rect = kept;
            if (fresh.top != kept.top || fresh.bottom != kept.bottom)
                return QStringLiteral("chart %1 of item %2 laid out at y %3-%4, not %5-%6")
                    .arg(c).arg(i).arg(kept.top).arg(kept.bottom).arg(fresh.top).arg(fresh.bottom);
            // The index must return this very chart for its id, not just any chart with that id.
            if (view.chartIndex().find(items, chart.idno) != &chart)
                return QStringLiteral("chart id %1 not found").arg(chart.idno);
        }
    }
    // Entries as values, groups by name: the order of equal starts and of group ids is the table's own.
    const auto values = [](const ChartLoadIndex &index) {
        QStringList rows;
        for (const ChartLoadIndex::Entry &e : index.entries())
            rows.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(double(e.start), 0, 'f', 6)
                            .arg(double(e.end), 0, 'f', 6)
                            .arg(e.load)
                            .arg(index.groups().value(int(e.group)))
                            .arg(int(e.visible))
                            .arg(int(e.completed)));
        rows.sort();
        return rows;
    };
    // The load table the scene kept through the edits, compared with one built from the whole
    // schedule.
    if (values(view.scene().loadIndex()) != values(ChartLoadIndex(bench.window->schedule())))
        return QStringLiteral("load graph table differs");
    // The driving chain, kept through the edits while it is shown.
    if (bench.window->settings().CriticalPathVisible) {
        DrivingChain fresh;
        fresh.compute(bench.window->schedule(), bench.state().calendar);
        const DrivingChain &kept = view.scene().drivingChain();
        for (const auto &item : items)
            for (const auto &chart : item->chartlist)
                if (kept.slackOf(*chart) != fresh.slackOf(*chart))
                    return QStringLiteral("chart id %1 has slack %2, not %3")
                        .arg(chart->idno)
                        .arg(kept.slackOf(*chart).value_or(-999))
                        .arg(fresh.slackOf(*chart).value_or(-999));
    }
    // An empty string means every kept cache matches a fresh one.
    return {};
}

void TestUndoExecute::randomEditsGoBackAndForthExactly_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("heightsFollowLines");
    QTest::newRow("seed 1") << 1u << 400 << false;
    QTest::newRow("seed 20261214") << 20261214u << 400 << false;
    // Chart heights then follow their lines: a layout sets them, so every edit must lay out the
    // charts it makes or moves (a paste once left them at the height of the line they came from).
    QTest::newRow("seed 1, heights follow lines") << 1u << 400 << true;
}

void TestUndoExecute::randomEditsGoBackAndForthExactly()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(bool, heightsFollowLines);
    WindowFixture fixture;
    Bench bench(fixture, heightsFollowLines);
    QVERIFY(bench.activate());
    // Raises the history depth, applied through applySettings, so that undo can go back the full
    // length of a run.
    bench.state().settings.UndoLevels = 1000;
    bench.state().edits.applySettings();
    // The critical path is shown, so that the view keeps the driving chain through every step.
    bench.state().settings.CriticalPathVisible = true;
    const EditHistory &history = bench.state().history;
    RandomEdits edits(bench, seed);
    // A second generator with the same seed picks the run lengths, apart from the one that picks
    // the edits.
    QRandomGenerator runs(seed);

    int done = 0;
    while (done < steps) {
        // A run of edits: the document after each step, and what made the step.
        QList<QByteArray> states{bench.dump()};
        QStringList names{QStringLiteral("start")};
        const int firstStep = history.undoCount();
        // A run is 20 to 79 edits, cut short when the total reaches the step count.
        const int length = 20 + runs.bounded(60);
        for (int i = 0; i < length && done < steps; ++i, ++done) {
            const int before = history.undoCount();
            const QString name = edits.step();
            if (QTest::currentTestFailed())
                return;
            // Answers an edit did not ask for are not left to the next one.
            fixture.prompts().answers.clear();
            fixture.prompts().colors.clear();
            const QByteArray now = bench.dump();
            const QString stale = viewCachesDiffer(bench);
            QVERIFY2(stale.isEmpty(), qPrintable(name + QStringLiteral(": ") + stale));
            // Exactly one new step: its document and name are recorded.
            if (history.undoCount() == before + 1) {
                states.append(now);
                names.append(name);
                continue;
            }
            QCOMPARE(history.undoCount(), before);
            // No step: nothing changed, or typing went on in the step before.
            if (now != states.last()) {
                QVERIFY2(history.undoKind() == EditKind::TitleEdit || history.undoKind() == EditKind::ItemEdit,
                         qPrintable(name + QStringLiteral(" changed the document without a step: ") +
                                    firstDifference(states.last(), now)));
                states.last() = now;
            }
        }
        // Back to the start of the run one step at a time, then forward to its end.
        for (qsizetype step = states.size() - 1; step > 0; --step) {
            bench.run("actUndo");
            QVERIFY2(bench.dump() == states[step - 1],
                     qPrintable(QStringLiteral("undo of ") + names[step] + QStringLiteral(": ") +
                                firstDifference(states[step - 1], bench.dump())));
            const QString stale = viewCachesDiffer(bench);
            QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("undo of ") + names[step] + QStringLiteral(": ") + stale));
        }
        // Undo stopped exactly where the run began.
        QCOMPARE(history.undoCount(), firstStep);
        for (qsizetype step = 1; step < states.size(); ++step) {
            bench.run("actRedo");
            QVERIFY2(bench.dump() == states[step],
                     qPrintable(QStringLiteral("redo of ") + names[step] + QStringLiteral(": ") +
                                firstDifference(states[step], bench.dump())));
            const QString stale = viewCachesDiffer(bench);
            QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("redo of ") + names[step] + QStringLiteral(": ") + stale));
        }
        // The save check is made between runs, after each run has been taken back and forward.
        checkSaveReadsBack(bench, fixture.workFolder);
        if (QTest::currentTestFailed())
            return;
    }
    // More than a third of the steps must have made an undo step: with 400 steps, at least 134.
    QVERIFY(history.undoCount() > steps / 3);
    bench.window->grab();
}

// What the keyboard types goes to the control that has the focus.
void typeOnKeyboard(const QString &text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void TestUndoExecute::typingAfterAnItemCommandGoesToTheCurrentItem_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("texts"); // after typing "typed"
    QTest::addColumn<int>("current");
    // Item 1 is selected in the panel with its editor focused.
    QTest::newRow("add (Ctrl+Alt+A)") << "actItemAdd" << QStringList{"項目0", "項目1", "項目2", "typed"} << 3;
    QTest::newRow("insert (Ctrl+Alt+I)") << "actItemInsert" << QStringList{"項目0", "typed", "項目1", "項目2"} << 1;
    // Deleting item 1 makes item 0 current, and typing replaces "項目0".
    QTest::newRow("delete (Ctrl+Alt+D)") << "actItemDelete" << QStringList{"typed", "項目2"} << 0;
    QTest::newRow("paste") << "actItemPaste" << QStringList{"項目0", "typed", "項目1", "項目2"} << 1;
    QTest::newRow("move down") << "moveDown" << QStringList{"項目0", "項目2", "typed"} << 2;
    QTest::newRow("sort descending") << "actItemSort" << QStringList{"typed", "項目1", "項目0"} << 0;
}

void TestUndoExecute::typingAfterAnItemCommandGoesToTheCurrentItem()
{
    QFETCH(QString, command);
    QFETCH(QStringList, texts);
    QFETCH(int, current);
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    Schedule &schedule = bench.window->schedule();
    const int scroll = bench.window->view().geometry().itemScroll.position;
    // A click 10 pixels into item 1's row focuses its editor, which the next line checks.
    QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {}, QPoint(10, schedule.itemlist[1]->top + 10 - scroll));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("memItemText"));
    // Copies item 1 so that the paste row has something to paste.
    bench.run("actItemCopy");

    // The Yes and the sort runner are set up for every row; only the delete and sort rows use
    // them.
    fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    const ScopedModalRunner sort([](QDialog &dialog) {
        auto &sort = static_cast<TdlgItemSort &>(dialog);
        sort.choose(SortCriterion::Text, true);
        sort.commit();
        return dialog.result();
    });
    const QHash<QString, QKeyCombination> keys{
        {QStringLiteral("actItemAdd"), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A)},
        {QStringLiteral("actItemInsert"), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_I)},
        {QStringLiteral("actItemDelete"), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D)},
    };
    // The three shortcuts are sent to the focused item editor, so they must reach the window's
    // commands from there.
    if (keys.contains(command))
        QTest::keyClick(QApplication::focusWidget(), keys[command].key(), keys[command].keyboardModifiers());
    else if (command == QLatin1String("moveDown"))
        bench.window->findChild<ItemCommands *>(QStringLiteral("itemCommands"))->moveItemDown();
    else
        bench.run(command.toLatin1().constData());
    QCOMPARE(bench.state().currentItem, current);
    typeOnKeyboard(QStringLiteral("typed"));

    QStringList now;
    for (const auto &item : schedule.itemlist)
        now << item->text;
    QCOMPARE(now, texts);
    // The view shows the item typed into.
    const TItem &typedInto = *schedule.itemlist[current];
    const int shownTop = typedInto.top - bench.window->view().geometry().itemScroll.position;
    // The current item's row lies within the item panel's height after the command.
    QVERIFY(shownTop >= 0 && shownTop < bench.window->pbxItem()->height());
}

void TestUndoExecute::ctrlZReachesTheDocumentFromEveryEditor_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("title box") << "edtHdTitle";
    QTest::newRow("item editor") << "memItemText";
    QTest::newRow("chart text in place") << "memChartComment";
    QTest::newRow("chart area") << "pbxChart";
}

void TestUndoExecute::ctrlZReachesTheDocumentFromEveryEditor()
{
    QFETCH(QString, editor);
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    const QByteArray before = bench.dump();
    Schedule &schedule = bench.window->schedule();
    // Each row puts the focus in a different editor before Ctrl+Z.
    if (editor == QLatin1String("memChartComment")) {
        // Typed in place: Ctrl+Z commits the text, then takes it back.
        const TChart &chart = *bench.c;
        QTest::mouseDClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                           bench.clientPoint(chart.rect.left + 10, chart.rect.top + 5));
    } else if (editor == QLatin1String("memItemText")) {
        QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {},
                          bench.clientPoint(10, schedule.itemlist[1]->top + 10));
    } else if (editor == QLatin1String("pbxChart")) {
        // An edit made before the area took the focus.
        deleteChart(bench);
        bench.window->pbxChart()->setFocus();
    } else {
        bench.window->findChild<QWidget *>(editor)->setFocus();
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), editor);
    if (editor != QLatin1String("pbxChart"))
        typeOnKeyboard(QStringLiteral("abc"));
    // Takes back either the typing or the deletion. Either way, the document must come back to
    // `before`.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bench.dump(), before);
    QVERIFY(bench.window->action(QStringLiteral("actRedo"))->isEnabled());
    // The title box shows the schedule's title again after the undo.
    QCOMPARE(bench.window->findChild<QLineEdit *>(QStringLiteral("edtHdTitle"))->text(), schedule.title);
}

void TestUndoExecute::ctrlSKeepsTheTextTypedInPlace()
{
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    const TChart &chart = *bench.d;
    // A double-click on d opens the in-place editor over its bar.
    QTest::mouseDClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                       bench.clientPoint(chart.rect.left + 10, chart.rect.top + 5));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("memChartComment"));
    // The old text is selected with the caret at its end: typing replaces it.
    typeOnKeyboard(QStringLiteral("pour"));
    const QString path = fixture.workFolder + QStringLiteral("typed.xml");
    // The queued name answers the file request of the save.
    fixture.prompts().fileNames.enqueue(path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    // The save cleared the modified flag, so the typed text was part of what was saved.
    QVERIFY(!bench.window->isModified());

    Schedule read;
    WorkingCalendar calendar = bench.window->calendar();
    QVERIFY(ReadAsOpened(path, read, calendar, bench.window->settings()));
    // d is the only chart on item 2.
    QCOMPARE(read.itemlist[2]->chartlist[0]->text, QStringLiteral("pour"));
    // The save kept the step: one undo takes the text back.
    QCOMPARE(bench.state().history.undoKind(), EditKind::ChartEdit);
}

void TestUndoExecute::toolWindowsFollowDeletedCharts()
{
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    // Condition 2, so the list shows charts over a range, as in the list's own tests.
    bench.window->state().settings.ToDoJyouken = 2;
    bench.run("actToDoList");
    bench.run("actGroup");
    auto *toDo = bench.window->findChild<QDialog *>(QStringLiteral("dlgToDoList"));
    QVERIFY(toDo);
    // Every chart the list shows goes, one command at a time, and comes back by undo: the list
    // reads no chart that is gone.
    for (int round = 0; round < 2; ++round) {
        Schedule &schedule = bench.window->schedule();
        QList<TChart *> later;
        // b and c on item 1, then d on item 2.
        for (int item : {1, 2})
            for (const auto &chart : schedule.itemlist[item]->chartlist)
                later.append(chart.get());
        // All three charts are deleted in one command, then a is deleted and item 2 as well. The
        // three undos bring everything back.
        bench.makeCurrent(later.front(), later);
        bench.run("actChartDelete");
        bench.makeCurrent(schedule.itemlist[0]->chartlist.front().get());
        bench.run("actChartDelete");
        fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
        bench.selectItem(2);
        bench.run("actItemDelete");
        bench.run("actUndo");
        bench.run("actUndo");
        bench.run("actUndo");
        // Lets queued refreshes reach the tool windows before the next round.
        QCoreApplication::processEvents();
    }
    // Ticking every row, the first included, and OK completes the listed charts as one step.
    auto *grid = toDo->findChild<QTableWidget *>();
    QVERIFY(grid->rowCount() > 0);
    // Ticks every row; the last column holds the tick.
    toDo->findChild<QPushButton *>(QStringLiteral("pbEndaAll"))->click();
    for (int row = 0; row < grid->rowCount(); ++row)
        QCOMPARE(grid->item(row, grid->columnCount() - 1)->checkState(), Qt::Checked);
    // The list's OK.
    static_cast<DialogBase *>(toDo)->commit();
    QCOMPARE(bench.state().history.undoKind(), EditKind::ToDoEdit);
}

void TestUndoExecute::escapeAndAPressInThePanelEndGroupPaint()
{
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    ChartEditState &edit = bench.state().chartEdit;
    edit.groupPaintName = QStringLiteral("検査");
    // A name and a colour make group paint active.
    edit.groupPaintColor = 0x00FF00;
    // Escape goes to the focused control, or to the window when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : bench.window, Qt::Key_Escape);
    QVERIFY(!edit.groupPaintOn());

    edit.groupPaintColor = 0x00FF00;
    // Group paint is turned on again, then a press in the item panel must end it too.
    QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {},
                      bench.clientPoint(10, bench.window->schedule().itemlist[0]->top + 10));
    QVERIFY(!edit.groupPaintOn());
    // The next click on a chart selects it and paints nothing.
    const QByteArray before = bench.dump();
    // The click on a must select it without painting, so the document stays as it was.
    QTest::mouseClick(bench.window->pbxChart(), Qt::LeftButton, Qt::NoModifier,
                      bench.clientPoint(bench.a->rect.left + 10, bench.a->rect.top + 5));
    QCOMPARE(bench.dump(), before);
}

void TestUndoExecute::typingGoesOnWhereItStoppedAfterADialog()
{
    WindowFixture fixture;
    Bench bench(fixture);
    QVERIFY(bench.activate());
    Schedule &schedule = bench.window->schedule();
    QTest::mouseClick(bench.window->pbxItem(), Qt::LeftButton, {}, bench.clientPoint(10, schedule.itemlist[1]->top + 10));
    typeOnKeyboard(QStringLiteral("abc"));
    // A dialog takes the focus and gives it back (the save dialog, a message).
    QWidget *editor = QApplication::focusWidget();
    // Focus-out and focus-in with the active-window reason, built by hand, as a dialog would
    // cause.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(editor, &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(editor, &back);
    typeOnKeyboard(QStringLiteral("d"));
    // Typing continued at the end of the text: "d" is added to "abc" and does not replace it.
    QCOMPARE(schedule.itemlist[1]->text, QStringLiteral("abcd"));
}

QTEST_MAIN(TestUndoExecute)
#include "tst_undoexecute.moc"

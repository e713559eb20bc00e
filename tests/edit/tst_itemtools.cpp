// The item column titles dialog and the item's linked files, driven through the main window.

#include "edit/chart/dlgchartkanlen.h"
#include "edit/item/dlgitemcoltextset.h"
#include "platform/ui/modalrun.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Reads each column's header text in order and puts an empty string where a column has no header
// item, so the returned list always has one entry per column.
QStringList gridTitles(const QTableWidget &grid)
{
    QStringList titles;
    for (int column = 0; column < grid.columnCount(); ++column)
        titles << (grid.horizontalHeaderItem(column) ? grid.horizontalHeaderItem(column)->text() : QString());
    return titles;
}

// Collects the action texts in menu order, including any "&" escaping, which is why the
// linked-files test expects "&&" where the file name has one "&".
QStringList captions(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions())
        texts << action->text();
    return texts;
}

} // namespace

class TestItemTools : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so every fixture below starts from the
    // isolated home.
    void initTestCase() { WindowFixture::isolateHome(); }

    // Two columns become three: "+" below the selected row, a title typed, OK. The title grid and
    // every item follow; the count and widths are the schedule's.
    void columnTitlesDialogAddsAColumn()
    {
        WindowFixture fixture;
        TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
        window.action(QStringLiteral("actItemAdd"))->trigger();
        Schedule &schedule = window.schedule();
        schedule.itemColText = {QStringLiteral("工程"), QStringLiteral("担当")};
        for (auto &item : schedule.itemlist)
            item->subitemvisible = true;
        // The titles and visibility were written straight into the schedule, so the window is laid
        // out again before the command's enabled state is checked.
        ChartWindow::relayout(window);
        QAction *command = window.action(QStringLiteral("actItemColSet"));
        QVERIFY(command->isEnabled());

        QStringList opened;
        QString caption;
        // Selecting row 1 makes "+" insert row 2 below it. Column 1 holds the title; column 0
        // holds the row number. commit() closes the dialog, and its result goes back to the
        // runner.
        ScopedModalRunner runner([&opened, &caption](QDialog &dialog) {
            auto &titles = static_cast<TdlgItemColTextSet &>(dialog);
            opened = titles.titles();
            caption = dialog.windowTitle();
            titles.grid()->setCurrentCell(1, 1);
            titles.btnAddClick();
            titles.grid()->item(2, 1)->setText(QStringLiteral("場所"));
            titles.commit();
            return dialog.result();
        });
        command->trigger();
        QCOMPARE(caption, QStringLiteral("項目列設定"));
        QCOMPARE(opened, (QStringList{"工程", "担当"}));
        // The worked panel width is the item width, plus the first sub-column's width, plus 100
        // for the second sub-column.
        QCOMPARE(schedule.subItemColCount, 2);
        QCOMPARE(schedule.subItemWidth[1], 100);
        QCOMPARE(schedule.itempanel, schedule.itemwidth + schedule.subItemWidth[0] + 100);
        QVERIFY(window.isModified());
        // The window's title grid is looked up by object name, not held by the test.
        auto *grid = window.findChild<QTableWidget *>(QStringLiteral("grdItemCols"));
        QCOMPARE(gridTitles(*grid), (QStringList{"工程", "担当", "場所"}));
    }

    // The list holds at most ten rows and never less than one.
    void columnTitleRowsStayBetweenOneAndTen()
    {
        // With a single row, delete leaves that row in place. Twelve "+" clicks stop at ten rows.
        // Column 0 numbers rows from 1, so row index 9 reads "10". Deleting row 0 removes "工程", so
        // the first title is then one of the empty added rows.
        TdlgItemColTextSet dialog({QStringLiteral("工程")});
        dialog.btnDelClick();
        QCOMPARE(dialog.titles(), QStringList{"工程"});
        for (int i = 0; i < 12; ++i)
            dialog.btnAddClick();
        QCOMPARE(dialog.grid()->rowCount(), 10);
        QCOMPARE(dialog.grid()->item(9, 0)->text(), QStringLiteral("10"));
        dialog.grid()->setCurrentCell(0, 1);
        dialog.btnDelClick();
        QCOMPARE(dialog.grid()->rowCount(), 9);
        QCOMPARE(dialog.titles().first(), QString());
    }

    // A schedule without items offers no column titles.
    void columnTitlesNeedAnItem()
    {
        WindowFixture fixture;
        // Started with no items, the command stays disabled until an item is added.
        TfrmMain &window = ChartWindow::start(fixture, 0, Settings());
        QVERIFY(!window.action(QStringLiteral("actItemColSet"))->isEnabled());
        window.action(QStringLiteral("actItemAdd"))->trigger();
        QVERIFY(window.action(QStringLiteral("actItemColSet"))->isEnabled());
    }

    // "ファイルの関連付け" of the item: a file and an address added, OK; the submenu then lists them
    // by file name and opens them; a missing file is reported.
    void linkedFilesAreEditedAndOpened()
    {
        WindowFixture fixture;
        TfrmMain &window = ChartWindow::start(fixture, 2, Settings());
        // The second of the two items becomes the current item, which the link dialog edits.
        window.state().currentItem = 1;
        // The space and "&" in the file name are checked both in the opened file URL and in the
        // menu caption.
        const QString plan = fixture.workFolder + QStringLiteral("工程表 & 図面.pdf");
        QFile file(plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QMenu *itemMenu = window.contextMenu(QStringLiteral("pmnItem"));
        QAction *run = window.action(QStringLiteral("mitItemKanlenRun"));
        // Emitting aboutToShow runs the menu's update without showing the menu. With no links yet,
        // the run submenu stays hidden.
        emit itemMenu->aboutToShow();
        QVERIFY(!run->isVisible());

        // The queued path is what the file prompt returns when the dialog's add-file button asks
        // for a file.
        fixture.prompts().fileNames.enqueue(plan);
        ScopedModalRunner runner([](QDialog &dialog) {
            auto &links = static_cast<TdlgChartKanlen &>(dialog);
            links.btnFileAddClick();
            // This entry is typed straight into the list and names no existing file, so opening it
            // later must fail.
            links.list()->addItem(QStringLiteral("missing.txt"));
            links.commit();
            return dialog.result();
        });
        window.action(QStringLiteral("mitItemKanlen"))->trigger();
        const TItem &item = *window.schedule().itemlist[1];
        QCOMPARE(item.filename, (QStringList{plan, QStringLiteral("missing.txt")}));
        // The remembered link folder becomes the chosen file's folder.
        QCOMPARE(window.settings().KanlenPath, fixture.workFolder);
        QVERIFY(window.isModified());

        emit itemMenu->aboutToShow();
        QVERIFY(run->isVisible());
        QCOMPARE(captions(*run->menu()), (QStringList{"工程表 && 図面.pdf", "missing.txt"}));
        run->menu()->actions()[0]->trigger();
        QCOMPARE(fixture.prompts().openedUrls, QList<QUrl>{QUrl::fromLocalFile(plan)});
        // The missing file only raises a message, and the opened-URL list keeps its one entry.
        run->menu()->actions()[1]->trigger();
        QCOMPARE(fixture.prompts().messageTexts(), QStringList{QStringLiteral("ファイルが見つかりません")});
        QCOMPARE(fixture.prompts().openedUrls.size(), qsizetype(1));
    }
};

// QTEST_MAIN supplies main(). The class is declared in this .cpp with Q_OBJECT, so its moc output
// must be included here.
QTEST_MAIN(TestItemTools)
#include "tst_itemtools.moc"

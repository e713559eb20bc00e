// The window shell: its title, the mode button, help, the scroll bars' drag hints, the busy cursor
// and wait window, the single delivery of view events, the load graph's side panel, toolbars that
// float, narrow windows and Qt's own texts.

#include "app/optionscontroller.h"
#include "app/shellcommands.h"
#include "app/shellwidgets.h"
#include "app/viewcontroller.h"
#include "app/waitwindow.h"
#include "app/webloadcontroller.h"
#include "edit/baseline/baselinecommands.h"
#include "edit/chart/chartcommands.h"
#include "edit/chart/chartdialogcommands.h"
#include "edit/chart/chartfonttoolbar.h"
#include "edit/event/eventcommands.h"
#include "edit/item/itemcolumnscontroller.h"
#include "edit/item/itemcommands.h"
#include "edit/item/itemlinkscontroller.h"
#include "edit/item/itempanelcontroller.h"
#include "edit/todo/todocontroller.h"
#include "edit/search/searchcontroller.h"
#include "import/ui/importcontroller.h"
#include "edit/group/groupcontroller.h"
#include "edit/template/templatecontroller.h"
#include "edit/item/transfercontroller.h"
#include "edit/undocontroller.h"
#include "edit/memo/memocontroller.h"
#include "file/document.h"
#include "model/datetime.h"
#include "print/ui/printcontroller.h"
#include "print/ui/reportcontroller.h"
#include "print/ui/sharecontroller.h"
#include "settings/settings.h"
#include "platform/ui/modalrun.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolTip>

using Answer = Prompts::Answer;

// Each private slot is a Qt Test function, run in declaration order; a slot ending in _data feeds
// its rows to the test of the same name, which reads them with QFETCH.
class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once, before the first test function, so every fixture below
    // starts after this call.
    void initTestCase() { WindowFixture::isolateHome(); }

    void everyBindingNamesACommandOnce();
    void titleBarShowsTheCaptionAlone();
    void modeSwitchOffersToSaveFirst_data();
    void modeSwitchOffersToSaveFirst();
    void modeButtonNamesTheMode();
    void helpWithoutAViewerOpensItsOwnWindow();
    void thumbDragShowsWhereTheViewGoes();
    void loadsShowTheBusyCursorAndACentredWaitWindow();
    void titleGridDoubleClickRunsItsCommandOnce();
    void loadGraphSidePanel_data();
    void loadGraphSidePanel();
    void floatedToolbarComesBackWhereItWasLeft();
    void narrowChartPanelKeepsTheButtonsOffTheTitle();
    void titleGridSitsOnTheItemListWithWeekNumbers();
    void qtOwnTextsAreJapanese();
    void storedFontNamesDrawWithTheCjkFace();
};

// Collects the name of every binding from each controller's table, then checks that each name
// resolves to a command of the window and that no name occurs twice.
void TestShell::everyBindingNamesACommandOnce()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    QStringList names;
    // The generic lambda takes any table it can iterate whose elements have a name that
    // QLatin1String accepts; it appends names in table order, duplicates included, so the set
    // check below can see them.
    const auto walk = [&names](auto table) {
        for (const auto &binding : table)
            names.append(QLatin1String(binding.name));
    };
    walk(DocumentController::bindings());
    walk(ViewController::bindings());
    walk(ShellCommands::bindings());
    walk(ChartAreaController::bindings());
    walk(ChartCommands::bindings());
    walk(ChartDialogCommands::bindings());
    walk(ChartFontToolbar::bindings());
    walk(ItemCommands::bindings());
    walk(PrintController::bindings());
    walk(ReportController::bindings());
    walk(ShareController::bindings());
    walk(ItemPanelController::bindings());
    walk(ImportController::bindings());
    walk(GroupController::bindings());
    walk(TemplateController::bindings());
    walk(ToDoController::bindings());
    walk(TransferController::bindings());
    walk(SearchController::bindings());
    walk(UndoController::bindings());
    walk(EventCommands::bindings());
    walk(MemoController::bindings());
    walk(ItemLinksController::bindings());
    walk(ItemColumnsController::bindings());
    walk(WebLoadController::bindings());
    walk(OptionsController::bindings());
    walk(BaselineCommands::bindings());
    // A floor on the count: if the tables came back empty, the loop and the set check would both
    // pass with nothing checked.
    QVERIFY(names.size() >= 23);
    // The failure message names the first binding whose name has no command in the window's table.
    for (const QString &name : std::as_const(names))
        QVERIFY2(BoundAction(window.commandTable(), name), qPrintable(name + QStringLiteral(" is no command")));
    // One handler per command.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
}

void TestShell::titleBarShowsTheCaptionAlone()
{
    WindowFixture fixture;
    const QString path = fixture.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml"));
    TfrmMain &window = fixture.start({path});
    // "[*]" is Qt's placeholder for the modified mark, so the title is the file path followed by
    // that placeholder and nothing else.
    QCOMPARE(window.windowTitle(), path + QStringLiteral("[*]"));
    // The platform appends the application's display name to every title once it is set: it must
    // never be set.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    // Message boxes carry the task-bar title instead.
    QCOMPARE(MessageBoxTitle(), QStringLiteral("けるばろ２ small.xml"));
}

void TestShell::modeSwitchOffersToSaveFirst_data()
{
    // Each row gives the scripted answer to the save question, whether the window must end in
    // reference mode, and whether the file on disk must have changed.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("referenceMode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes saves, then switches") << Answer::Yes << true << true;
    QTest::newRow("No switches without saving") << Answer::No << true << false;
    QTest::newRow("Cancel keeps edit mode") << Answer::Cancel << false << false;
}

void TestShell::modeSwitchOffersToSaveFirst()
{
    QFETCH(Answer, answer);
    QFETCH(bool, referenceMode);
    QFETCH(bool, saved);

    WindowFixture fixture;
    const QString path = fixture.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml"));
    TfrmMain &window = fixture.start({path});
    // The file's bytes before the edit; comparing them afterwards tells whether the answer made
    // the window write the file.
    const QByteArray before = TestFiles::read(path);
    // Changing the title and marking the window modified is what makes the mode switch ask before
    // it switches.
    window.schedule().title = QStringLiteral("変更したタイトル");
    window.setModified(true);

    // The answer is queued before the trigger, because the question is raised while the action
    // runs.
    fixture.prompts().answers.enqueue(answer);
    window.action(QStringLiteral("btnOpenMode2"))->trigger();

    QCOMPARE(fixture.prompts().messageTexts(), QStringList{Document::kSaveQuestion});
    QCOMPARE(fixture.prompts().messages.first().buttons, Prompts::Buttons::YesNoCancel);
    QCOMPARE(window.isReferenceMode(), referenceMode);
    // The No row switches modes yet leaves the file as it was and the window still modified; only
    // Yes both writes the file and clears the flag.
    QCOMPARE(TestFiles::read(path) != before, saved);
    QCOMPARE(window.isModified(), !saved);
}

void TestShell::modeButtonNamesTheMode()
{
    WindowFixture fixture;
    const QString path = fixture.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml"));
    TfrmMain &window = fixture.start({path});
    QAction *mode = window.action(QStringLiteral("btnOpenMode2"));
    auto *toolBar = window.findChild<QToolBar *>(QStringLiteral("tlbFile"));
    // Reads the text of the widget the toolbar made for the action, that is the button's label,
    // and not the action's own text.
    const auto buttonText = [&] { return toolBar->widgetForAction(mode)->property("text").toString(); };

    // The label names the mode the window is in, edit mode at start and reference mode after the
    // switch, while the tool-tip names the mode the next click goes to.
    QCOMPARE(buttonText(), QStringLiteral("編集モード"));
    mode->trigger();
    QVERIFY(window.isReferenceMode());
    QCOMPARE(buttonText(), QStringLiteral("参照モード"));
    QCOMPARE(mode->toolTip(), QStringLiteral("編集モードに切り替えます"));
}

void TestShell::helpWithoutAViewerOpensItsOwnWindow()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    // Making the external open report failure sends the help request down the path that opens the
    // window's own help dialog.
    fixture.prompts().openUrlResult = false;
    window.action(QStringLiteral("actHelpTopics"))->trigger();

    auto *help = window.findChild<QDialog *>(QStringLiteral("frmHelp"));
    QVERIFY(help);
    QVERIFY(help->isVisible());
    // Not modal, so the main window stays usable while help is open.
    QVERIFY(!help->isModal());
    QVERIFY(help->findChild<QTextBrowser *>()->toPlainText().contains(QStringLiteral("けるばろ２の概要")));
    // A second request shows the same window.
    window.action(QStringLiteral("actHelpTopics"))->trigger();
    // findChildren counts every descendant dialog of that name, so one after the second trigger
    // shows that the first window was reused and not duplicated.
    QCOMPARE(window.findChildren<QDialog *>(QStringLiteral("frmHelp")).size(), 1);
}

void TestShell::thumbDragShowsWhereTheViewGoes()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    const ViewGeometry &view = window.view().geometry();

    // Ten days right of the initial position: the first day the release will show.
    // The tip is read at once: with no pointer over the bar it goes when events are processed.
    const auto shownTip = [] { return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(); };
    // Emitting sliderMoved stands for a drag with the button still held: the start date checked
    // below stays on 2026/11/30 while the tip already reads 2026/11/30 plus ten days, 2026/12/10.
    emit window.scb2()->sliderMoved(view.dayScroll.initialScrollPos + 10);
    QCOMPARE(shownTip(), QStringLiteral("2026/12/10"));
    QCOMPARE(view.startdate, DateTime::fromDate(QDate(2026, 11, 30))); // nothing moved yet

    // The item list: the item at the top once the list has moved by the third item's top.
    const TItem &third = *window.schedule().itemlist[2];
    // The third item's top as the list position puts that item first; the tip counts from one, so
    // index 2 reads "3/N" with N the number of items, then the item's text.
    emit window.scb1()->sliderMoved(third.top);
    QCOMPARE(shownTip(), QStringLiteral("項目：3/%1 %2")
                                       .arg(window.schedule().itemlist.size())
                                       .arg(third.text));
}

void TestShell::loadsShowTheBusyCursorAndACentredWaitWindow()
{
    WindowFixture fixture;
    const QString path = fixture.copy(QStringLiteral("writer/small.xml"), QStringLiteral("small.xml"));
    TfrmMain &window = fixture.start({path});
    // At start-up the window is not shown yet: the wait window was centred on the screen.
    auto *startWait = window.findChild<WaitWindow *>(QStringLiteral("frmWait"));
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    QVERIFY((startWait->geometry().center() - screenCentre).manhattanLength() <= 2);

    // Moving the window makes its centre differ from the screen's, so the later check can tell
    // which of the two the wait window was centred on.
    window.move(120, 80);
    auto *wait = window.findChild<WaitWindow *>(QStringLiteral("frmWait"));
    QVERIFY(wait);
    QList<Qt::CursorShape> cursors;
    QPoint waitCentre;
    // Sampling at each progress change records the override cursor and the wait window's centre
    // while the load is running, since both are gone once the open returns.
    connect(wait->bar(), &QProgressBar::valueChanged, this, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursors.append(cursor ? cursor->shape() : Qt::ArrowCursor);
        waitCentre = wait->geometry().center();
    });

    // The queued name answers the open-file dialog that the action raises.
    fixture.prompts().fileNames.enqueue(path);
    window.action(QStringLiteral("actOpen"))->trigger();

    QCOMPARE(window.fileName(), path);
    QVERIFY(!cursors.isEmpty());
    QVERIFY(std::all_of(cursors.cbegin(), cursors.cend(), [](Qt::CursorShape shape) { return shape == Qt::WaitCursor; }));
    // Every sample showed the wait cursor, and after the load no override cursor is left.
    QVERIFY(!QGuiApplication::overrideCursor());
    // frameGeometry includes the title bar and borders, so the wait window is centred on the
    // window's outer frame.
    QVERIFY((waitCentre - window.frameGeometry().center()).manhattanLength() <= 2);
}

void TestShell::titleGridDoubleClickRunsItsCommandOnce()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    QAction *columns = window.action(QStringLiteral("actItemColSet"));
    // Enabled explicitly, so that the trigger count below depends only on how the double-click is
    // delivered.
    columns->setEnabled(true);
    QSignalSpy triggered(columns, &QAction::triggered);
    int dialogs = 0;
    // Each dialog the command opens is rejected at once and counted; one trigger and one dialog
    // show that the double-click ran the command once, not twice.
    ScopedModalRunner runner([&dialogs](QDialog &) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    QWidget *header = window.findChild<QTableWidget *>(QStringLiteral("grdItemCols"))->horizontalHeader()->viewport();
    QTest::mouseDClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(dialogs, 1);
}

void TestShell::loadGraphSidePanel_data()
{
    QTest::addColumn<int>("graphMax");
    QTest::addColumn<int>("graphHeight");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("midText");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<int>("midTop");
    // Heights 20, 36, 48 with the half line at 7, 14, 21; the button 18 high centred.
    QTest::newRow("small, 100 %") << 0 << 0 << "100" << "50" << 20 << 7;
    QTest::newRow("middle, 200 %") << 1 << 1 << "200" << "100" << 36 << 14;
    QTest::newRow("large, 300 %") << 2 << 2 << "300" << "150" << 48 << 21;
}

void TestShell::loadGraphSidePanel()
{
    QFETCH(int, graphMax);
    QFETCH(int, graphHeight);
    QFETCH(QString, maxText);
    QFETCH(QString, midText);
    QFETCH(int, panelHeight);
    QFETCH(int, midTop);

    WindowFixture fixture;
    Settings settings;
    settings.FukaGraphMax = graphMax;
    settings.FukaGraphHeight = graphHeight;
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});

    auto *side = window.findChild<LoadGraphSidePanel *>(QStringLiteral("pnlGraphSide"));
    QVERIFY(side);
    QCOMPARE(side->maxLabel()->text(), maxText);
    QCOMPARE(side->midLabel()->text(), midText);
    QCOMPARE(window.pbxGraph()->height(), panelHeight);
    QCOMPARE(side->height(), panelHeight);
    QCOMPARE(side->maxLabel()->y(), 0);
    QCOMPARE(side->midLabel()->y(), midTop);
    // Only the vertical placement and the height are checked, since x and width come from the
    // button itself; the 18-pixel button is centred, e.g. in the large row (48 − 18) / 2 = 15.
    QCOMPARE(side->optionButton()->geometry(), QRect(side->optionButton()->x(), (panelHeight - 18) / 2,
                                                     side->optionButton()->width(), 18));
    // The group name sits three pixels below the button's top, e.g. at 18 in the large row.
    QCOMPARE(side->groupName()->y(), side->optionButton()->y() + 3);

    // "100" is drawn in red and "50" in blue (the text's edges are blended with the background).
    const QImage shown = window.grab().toImage();
    // Scans the label's area of the window grab for one strongly coloured pixel; channel 0 is red
    // and 2 is blue, and a pixel counts when that channel exceeds 150 and the two others sum below
    // 120, e.g. (200, 30, 40) is red.
    const auto holds = [&](QLabel *label, int channel) {
        // mapTo gives the label's top-left corner in window coordinates, the coordinates of the
        // grabbed image.
        const QImage image = shown.copy(QRect(label->mapTo(&window, QPoint()), label->size()));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int values[3] = {pixel.red(), pixel.green(), pixel.blue()};
                const int others = values[(channel + 1) % 3] + values[(channel + 2) % 3];
                if (values[channel] > 150 && others < 120)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(holds(side->maxLabel(), 0)); // red
    QVERIFY(holds(side->midLabel(), 2)); // blue
}

void TestShell::floatedToolbarComesBackWhereItWasLeft()
{
    WindowFixture fixture;
    Settings settings;
    settings.Version = QStringLiteral("2.80");
    ToolbarPosition floating;
    floating.visible = true;
    floating.lastDock = QStringLiteral("dockTop");
    floating.floatLeft = 300;
    floating.floatTop = 220;
    // The stored record places tlbMove as a floating toolbar at (300, 220); no other toolbar has a
    // record in these settings.
    settings.toolbars.insert(QStringLiteral("tlbMove"), floating);
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});

    auto *move = window.findChild<QToolBar *>(QStringLiteral("tlbMove"));
    QVERIFY(move->isFloating());
    QVERIFY(move->isVisible());
    QCOMPARE(move->pos(), QPoint(300, 220));
    // And it is stored floating at the same place.
    window.storeSettings();
    const ToolbarPosition stored = window.settings().toolbars.value(QStringLiteral("tlbMove"));
    QVERIFY(stored.dockedTo.isEmpty());
    QCOMPARE(QPoint(stored.floatLeft, stored.floatTop), QPoint(300, 220));
    // The other toolbars stay docked.
    QVERIFY(!window.findChild<QToolBar *>(QStringLiteral("tlbFile"))->isFloating());
}

void TestShell::narrowChartPanelKeepsTheButtonsOffTheTitle()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    // A 640-pixel window with the splitter at 480 and 100 leaves the chart side narrow;
    // processEvents lets the layout run before the positions are read.
    window.resize(640, 480);
    auto *splitter = window.findChild<QSplitter *>(QStringLiteral("spl1"));
    splitter->setSizes({480, 100});
    QCoreApplication::processEvents();

    auto *left = window.findChild<QWidget *>(QStringLiteral("pnlDateLeft"));
    auto *scales = window.findChild<QWidget *>(QStringLiteral("pnlTimeScale"));
    auto *panel = window.findChild<QWidget *>(QStringLiteral("pnlDate"));
    // The time-scale buttons' rectangle in the date panel's coordinates, so it can be compared
    // with the left title panel's geometry in the same panel.
    const QRect scaleArea(scales->mapTo(panel, QPoint()), scales->size());
    QVERIFY2(scaleArea.left() >= left->geometry().right(), "the buttons cover the title area");
    QVERIFY(scaleArea.right() < panel->width());
    // The date header still starts above the chart area's first day.
    QCOMPARE(window.view().axisOffset(window.pbxDate()), 0);
}

void TestShell::titleGridSitsOnTheItemListWithWeekNumbers()
{
    WindowFixture fixture;
    Settings settings;
    settings.ShowWeekNo = true;
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});
    auto *grid = window.findChild<QTableWidget *>(QStringLiteral("grdItemCols"));
    auto *panel = window.findChild<QWidget *>(QStringLiteral("pnlDate"));
    // mapTo of the point at the grid's height gives the first row below the grid; a difference of
    // at most one pixel allows a one-pixel gap or any overlap.
    const int gridBottom = grid->mapTo(&window, QPoint(0, grid->height())).y();
    const int itemTop = window.pbxItem()->mapTo(&window, QPoint()).y();
    QVERIFY2(itemTop - gridBottom <= 1, qPrintable(QStringLiteral("gap of %1 pixels").arg(itemTop - gridBottom)));
    // With week numbers the date panel holds an extra row, so it grows more than 30 pixels taller
    // than the grid it contains.
    QVERIFY(panel->height() > grid->height() + 30); // the week numbers made the header taller
}

void TestShell::qtOwnTextsAreJapanese()
{
    WindowFixture fixture;
    fixture.start();
    // translate looks the text up in the installed translators under Qt's own context, so the
    // window's start-up must have loaded Qt's Japanese translations.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("元に戻す(&U)"));
}

// The window's own font and every stored Japanese font name are drawn with one CJK face, its Latin
// letters and digits included: without it a fallback face draws them, larger and lower.
void TestShell::storedFontNamesDrawWithTheCjkFace()
{
    // Clearing any substitution registered earlier for these two family names makes the result
    // depend on what the window's start-up sets up.
    for (const QString &name : {QStringLiteral("MS UI Gothic"), QStringLiteral("ＭＳ ゴシック")})
        QFont::removeSubstitutions(name);
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    // QFontInfo reports the family that was actually matched, not the one requested, so this
    // checks which face really draws the text.
    QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("Noto Sans CJK JP"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"))).family(), QStringLiteral("Noto Sans CJK JP"));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"

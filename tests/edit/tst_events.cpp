// Events: the event list dialog (defaults of a row, unreadable dates, the events it leaves), adding
// an event at the context point, editing by double click, deleting from the context menu and the
// events-in-front switch; each change's undo kind.

#include "app/viewcontroller.h"
#include "edit/chart/chartfonttoolbar.h"
#include "edit/event/dlgeventlist.h"
#include "edit/event/eventrows.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "view/charthittest.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

using ChartWindow::at;

namespace {

// Event defaults unlike the built-in ones, so a default taken shows where it came from.
Settings eventSettings()
{
    Settings settings;
    settings.EventDefMarker = QStringLiteral("◎");
    settings.EventFontName = QStringLiteral("DejaVu Serif");
    settings.EventSize = 14;
    settings.EventFontColor = 0x0000C0;
    // The data rows of dateFillsEveryEmptyCell expect "下" as the default position cell, and
    // listReplacesTheItemsEvents expects position 2 on an event left at its defaults.
    settings.EventDefPosition = 2;
    return settings;
}

// An event on `line` of `item` on the day `day` of December.
TEvent *addEvent(TfrmMain &window, int item, int day, int line, const QString &name)
{
    // The event is appended to the end of the item's event list and the list owns it; the returned
    // pointer is only a handle for the test. Nothing is laid out here, so callers call
    // ChartWindow::relayout before any hit test.
    TItem &owner = *window.schedule().itemlist[item];
    auto event = std::make_unique<TEvent>(window.settings());
    event->item = &owner;
    event->eventdate = at(12, day);
    event->line = line;
    event->eventname = name;
    owner.eventlist.push_back(std::move(event));
    return owner.eventlist.back().get();
}

// A client point of the chart area where `event` is hit.
QPoint pointOn(TfrmMain &window, const TEvent &event)
{
    // Scans the event's line from its top to its bottom edge, both inclusive, and the 40 pixels
    // right of the event date's pixel. It returns the first point that EventAt maps to this very
    // event, or a null QPoint when none does.
    const ViewGeometry &view = window.view().geometry();
    const TItem &item = *event.item;
    const TSubItem &line = *item.lines[event.line];
    // The scan runs in chart coordinates; subtracting the item scroll position turns the hit row
    // into a client y of the chart box.
    const int scroll = view.itemScroll.position;
    const int left = view.PixelOf(window.calendar().PositionOf(event.eventdate));
    for (int h = line.top; h <= line.top + line.height; ++h)
        for (int x = left; x < left + 40; ++x)
            if (EventAt(item, event.line, h, x, view, false, window.pbxChart()) == &event)
                return QPoint(x, h - scroll);
    return {};
}

// Types `text` into a grid cell as the user would.
void type(QTableWidget *grid, int row, int column, const QString &text)
{
    // QTableWidget::item returns null for a cell with no item, so the cell must already exist; the
    // dialog's rows are expected to create one for each column.
    grid->item(row, column)->setText(text);
}

} // namespace

class TestEvents : public QObject
{
    Q_OBJECT
private slots:
    // The home directory is isolated once for the whole run, while init and cleanup give every
    // test its own fresh fixture and window.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init() { m_fixture = std::make_unique<WindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void dateFillsEveryEmptyCell_data();
    void dateFillsEveryEmptyCell();
    void unreadableDateKeepsTheListOpen_data();
    void unreadableDateKeepsTheListOpen();
    void listReplacesTheItemsEvents();
    void addOnTheDayScaleTakesTheWholeDay();
    void addCancelledOrOutsideTheRowsLeavesNoEvent();
    void editKeepsAMarkerAndLineTheListsLack();
    void doubleClickEditsTheEvent();
    void deleteFromTheContextMenu();
    void eventsInFrontToggles();
    void fontToolbarChangesTheEvent();

private:
    // Every test opens its window with `items` items and the event defaults from eventSettings.
    TfrmMain &start(int items) { return ChartWindow::start(*m_fixture, items, eventSettings()); }

    std::unique_ptr<WindowFixture> m_fixture;
};

void TestEvents::dateFillsEveryEmptyCell_data()
{
    // "columns" and "picked" are parallel: picked[i] is typed into columns[i] before the date is
    // typed.
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QStringList>("row"); // marker, font, size, line, position, completed
    using D = TdlgEventList;
    QTest::newRow("nothing picked first")
        << QList<int>{} << QStringList{} << QStringList{"◎", "DejaVu Serif", "14", "1", "下", "0"};
    QTest::newRow("marker picked first") << QList<int>{D::ColMarker} << QStringList{"★"}
                                         << QStringList{"★", "DejaVu Serif", "14", "1", "下", "0"};
    // Two cells picked in the order line, then size: both are kept, and only the cells still empty
    // take defaults.
    QTest::newRow("line and size picked first") << QList<int>{D::ColLine, D::ColSize} << QStringList{"2", "9"}
                                                << QStringList{"◎", "DejaVu Serif", "9", "2", "下", "0"};
    QTest::newRow("position picked first") << QList<int>{D::ColPosition} << QStringList{"上"}
                                           << QStringList{"◎", "DejaVu Serif", "14", "1", "上", "0"};
}

void TestEvents::dateFillsEveryEmptyCell()
{
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, picked);
    QFETCH(QStringList, row);
    TfrmMain &window = start(1);
    Schedule &schedule = window.schedule();
    // Gives the item a further line, so the picked line "2" names a line the item has.
    schedule.itemlist[0]->lines.push_back(std::make_unique<TSubItem>(window.settings(), schedule));
    TdlgEventList dialog(*schedule.itemlist[0], schedule, window.settings());
    // A dialog for an item without events opens with one empty row.
    QCOMPARE(dialog.grid()->rowCount(), 1);
    for (int i = 0; i < columns.size(); ++i)
        type(dialog.grid(), 0, columns[i], picked[i]);
    // The date is typed last: that is what fills the cells still empty, without touching those
    // picked before.
    type(dialog.grid(), 0, TdlgEventList::ColDate, QStringLiteral("2026/12/10"));
    const EventListRow shown = dialog.rows().first();
    QCOMPARE(
        (QStringList{shown.marker, shown.fontName, shown.size, shown.line, shown.position, shown.completed}),
        row);
    // The colour has no text cell in the expected row, so it is checked as a number against
    // EventFontColor.
    QCOMPARE(shown.color, 0x0000C0);
    // The grid shows what the row holds.
    QCOMPARE(dialog.grid()->item(0, TdlgEventList::ColLine)->text(), row[3]);
}

void TestEvents::unreadableDateKeepsTheListOpen_data()
{
    QTest::addColumn<QStringList>("dates");
    // refusedRow is the index of the first row the commit must refuse, or -1 when every date is
    // taken.
    QTest::addColumn<int>("refusedRow"); // -1: taken
    QTest::newRow("slashes") << QStringList{"2026/12/10", "2026/1/5"} << -1;
    // Both spellings are taken, the one with 年 in place of 月 as well as the one with 年, 月 and 日.
    QTest::newRow("年 as the separator") << QStringList{"2026年12年10", "2026年12月10日"} << -1;
    // An empty date leaves that row out and raises no message.
    QTest::newRow("empty rows are no error") << QStringList{"", "2026/12/10"} << -1;
    QTest::newRow("month 13") << QStringList{"2026/12/10", "2026/13/01"} << 1;
    QTest::newRow("30 February") << QStringList{"2026/02/30"} << 0;
    // Two good rows come first, so the refusal must land on row 2, not on the first row.
    QTest::newRow("a word") << QStringList{"2026/12/10", "2026/12/11", "来週"} << 2;
}

void TestEvents::unreadableDateKeepsTheListOpen()
{
    QFETCH(QStringList, dates);
    QFETCH(int, refusedRow);
    TfrmMain &window = start(1);
    TdlgEventList dialog(*window.schedule().itemlist[0], window.schedule(), window.settings());
    // The dialog opens with one row, so one row fewer than the dates is added; a single date adds
    // none.
    for (int row = 1; row < dates.size(); ++row)
        dialog.btnRowAddClick();
    QCOMPARE(dialog.grid()->rowCount(), int(dates.size()));
    for (int row = 0; row < dates.size(); ++row)
        type(dialog.grid(), row, TdlgEventList::ColDate, dates[row]);
    // commit returns whether the rows were taken; the test compares that with refusedRow being -1.
    const bool taken = dialog.commit();
    QCOMPARE(taken, refusedRow < 0);
    ScriptedPrompts &prompts = m_fixture->prompts();
    if (refusedRow < 0) {
        QVERIFY(prompts.messageTexts().isEmpty());
        return;
    }
    // Exactly one message is shown, and focus moves to the date cell of the refused row while the
    // list stays open.
    QCOMPARE(prompts.messageTexts(), QStringList{QStringLiteral("日付の形式が不正です.")});
    QCOMPARE(dialog.grid()->currentRow(), refusedRow);
    QCOMPARE(dialog.grid()->currentColumn(), int(TdlgEventList::ColDate));
}

void TestEvents::listReplacesTheItemsEvents()
{
    TfrmMain &window = start(2);
    // Item 1 starts with one event named 旧; the dialog's rows must replace it, so 旧 is absent from
    // the two events checked below.
    addEvent(window, 1, 20, 0, QStringLiteral("旧"));
    ChartWindow::relayout(window);
    // A click on the second item's row makes it current.
    const TItem &second = *window.schedule().itemlist[1];
    // A click two pixels below the second item's top makes that item current, which enables
    // actEvent.
    QTest::mouseClick(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(600, second.top + 2));
    QAction *command = window.action(QStringLiteral("actEvent"));
    QVERIFY(command->isEnabled());
    {
        // While the runner lives, the lambda stands in for the modal run of the dialog and its
        // return value is what the dialog run yields.
        const ScopedModalRunner runner([](QDialog &dialog) {
            auto &list = static_cast<TdlgEventList &>(dialog);
            QTableWidget *grid = list.grid();
            type(grid, 0, TdlgEventList::ColDate, QStringLiteral("2026/12/10"));
            type(grid, 0, TdlgEventList::ColName, QStringLiteral("検査"));
            // Row 0 is made current, so each btnRowAddClick inserts an empty row at row 0: after
            // the two adds the rows are an empty row, another empty row and 検査. The typing that
            // follows then turns row 0 into 着工, leaving 着工, empty, 検査.
            grid->setCurrentCell(0, 1);
            list.btnRowAddClick(); // empty row 0, dropped on OK
            list.btnRowAddClick(); // empty row 0 again
            type(grid, 0, TdlgEventList::ColDate, QStringLiteral("2026年12月01日"));
            type(grid, 0, TdlgEventList::ColName, QStringLiteral("着工"));
            // A checked completed cell becomes endflg on the event.
            grid->item(0, TdlgEventList::ColCompleted)->setCheckState(Qt::Checked);
            list.commit();
            return dialog.result();
        });
        command->trigger();
    }
    const OwnedList<TEvent> &events = window.schedule().itemlist[1]->eventlist;
    // The empty middle row is dropped on OK, so grid order gives 着工 first and 検査 second.
    QCOMPARE(events.size(), size_t(2));
    QCOMPARE(events[0]->eventname, QStringLiteral("着工"));
    QCOMPARE(events[0]->eventdate, at(12, 1));
    QVERIFY(events[0]->endflg);
    QCOMPARE(events[1]->eventname, QStringLiteral("検査"));
    QCOMPARE(events[1]->eventdate, at(12, 10));
    QVERIFY(!events[1]->endflg);
    // 検査 had only a date and a name typed, so line, position and marker come from the defaults.
    QCOMPARE(events[1]->line, 0);
    QCOMPARE(events[1]->position, uint8_t(2));
    QCOMPARE(events[1]->marker, QStringLiteral("◎"));
    QCOMPARE(events[1]->item, window.schedule().itemlist[1].get());
    // The whole replacement is one EventEdit step: undo brings back the single old event, and redo
    // brings back both new ones.
    QCOMPARE(window.state().history.undoKind(), EditKind::EventEdit);
    window.state().edits.undo();
    QCOMPARE(window.schedule().itemlist[1]->eventlist.size(), size_t(1));
    window.state().edits.redo();
    QCOMPARE(window.schedule().itemlist[1]->eventlist.size(), size_t(2));
    QVERIFY(window.isModified());
}

void TestEvents::addOnTheDayScaleTakesTheWholeDay()
{
    TfrmMain &window = start(2);
    // The scale at index 0 has a time scale of 1, as the next check shows.
    window.schedule().calendarindex = 0; // "1日"
    ChartWindow::relayout(window);
    const ViewGeometry &view = window.view().geometry();
    QCOMPARE(view.timeScale, 1);
    // The point lies at 15:40 on 7 December: (15 * 60 + 40) / 1440 = 940 / 1440, about 0.65 of a
    // day, so the expected eventdate at(12, 7) shows the time of day is dropped.
    const int x = view.PixelOf(window.calendar().PositionOf(at(12, 7) + (15 * 60 + 40) / 1440.0));
    const TItem &second = *window.schedule().itemlist[1];
    window.state().chartEdit.contextPoint = QPoint(x, second.top + 2);
    // Starts true, so the check below also fails if the dialog never opens.
    bool endEnabled = true;
    {
        const ScopedModalRunner runner([&endEnabled](QDialog &dialog) {
            endEnabled = dialog.findChild<QCheckBox *>(QStringLiteral("ckbEnd"))->isEnabled();
            dialog.findChild<QComboBox *>(QStringLiteral("cmbEventName"))
                ->setEditText(QStringLiteral("立会"));
            static_cast<DialogBase &>(dialog).commit();
            return dialog.result();
        });
        window.action(QStringLiteral("mitEventAdd"))->trigger();
    }
    QVERIFY(!endEnabled);
    const OwnedList<TEvent> &events = second.eventlist;
    QCOMPARE(events.size(), size_t(1));
    QCOMPARE(events[0]->eventdate, at(12, 7));
    QCOMPARE(events[0]->eventname, QStringLiteral("立会"));
    QCOMPARE(events[0]->marker, QStringLiteral("◎"));
    QCOMPARE(events[0]->line, 0);
    QCOMPARE(events[0]->item, &second);
    // Adding an event leaves no current event behind.
    QCOMPARE(window.state().chartEdit.currentEvent, nullptr);
    QCOMPARE(window.state().history.undoKind(), EditKind::EventEdit);
    QVERIFY(window.isModified());
}

void TestEvents::addCancelledOrOutsideTheRowsLeavesNoEvent()
{
    TfrmMain &window = start(2);
    int opened = 0;
    // Every dialog opened is counted and rejected.
    const ScopedModalRunner runner([&opened](QDialog &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    // y 3 lies on the first item's row, so the add dialog opens for that item.
    window.state().chartEdit.contextPoint = QPoint(100, 3);
    window.action(QStringLiteral("mitEventAdd"))->trigger();
    QCOMPARE(opened, 1);
    QVERIFY(window.schedule().itemlist[0]->eventlist.empty());
    QCOMPARE(window.state().chartEdit.currentEvent, nullptr);
    QVERIFY(!window.isModified());

    // History is cleared, so the None kind checked at the end comes from the second trigger alone.
    window.state().history.clear();
    const TItem &last = *window.schedule().itemlist.back();
    // Four pixels below the last item's bottom lies on no item: no dialog opens, so the count
    // stays 1, and no undo step is made.
    window.state().chartEdit.contextPoint = QPoint(100, last.top + last.height + 4);
    window.action(QStringLiteral("mitEventAdd"))->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(window.state().history.undoKind(), EditKind::None);
}

void TestEvents::editKeepsAMarkerAndLineTheListsLack()
{
    TfrmMain &window = start(1);
    // As a file may give them: a marker of no list entry, a line past the item's one line.
    TEvent *event = addEvent(window, 0, 10, 3, QStringLiteral("旧"));
    event->marker = QStringLiteral("※※");
    ChartWindow::relayout(window);
    // The event is made current directly, with no hit test on the chart.
    window.state().chartEdit.currentEvent = event;
    {
        const ScopedModalRunner runner([](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cmbEventName"))->setEditText(QStringLiteral("新"));
            static_cast<DialogBase &>(dialog).commit();
            return dialog.result();
        });
        window.action(QStringLiteral("mitEventEdit"))->trigger();
    }
    const TEvent &edited = *window.schedule().itemlist[0]->eventlist.front();
    QCOMPARE(edited.eventname, QStringLiteral("新"));
    // Neither the marker nor the line is in the dialog's lists, yet both come back unchanged after
    // the edit.
    QCOMPARE(edited.marker, QStringLiteral("※※"));
    QCOMPARE(edited.line, 3);
}

void TestEvents::doubleClickEditsTheEvent()
{
    TfrmMain &window = start(2);
    TEvent *event = addEvent(window, 0, 10, 0, QStringLiteral("旧"));
    ChartWindow::relayout(window);
    const QPoint point = pointOn(window, *event);
    // pointOn returns a null point when no hit is found, so this guards the double click below.
    QVERIFY(!point.isNull());
    int opened = 0;
    {
        const ScopedModalRunner runner([&opened](QDialog &dialog) {
            ++opened;
            dialog.findChild<QComboBox *>(QStringLiteral("cmbEventName"))->setEditText(QStringLiteral("新"));
            dialog.findChild<QCheckBox *>(QStringLiteral("ckbStrikeOut"))->setChecked(true);
            static_cast<DialogBase &>(dialog).commit();
            return dialog.result();
        });
        QTest::mouseDClick(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, point);
    }
    QCOMPARE(opened, 1);
    QCOMPARE(event->eventname, QStringLiteral("新"));
    QVERIFY(event->strikeout);
    QCOMPARE(window.state().chartEdit.currentEvent, nullptr);
    QCOMPARE(window.state().history.undoKind(), EditKind::EventEdit);
    window.state().edits.undo();
    // After undo, the event is looked up again through its item's index and the event list.
    QCOMPARE(window.schedule().itemlist[event->item->index]->eventlist.front()->eventname, QStringLiteral("旧"));
    window.state().edits.redo();
    QCOMPARE(event->eventname, QStringLiteral("新"));
    QVERIFY(window.isModified());
}

void TestEvents::deleteFromTheContextMenu()
{
    TfrmMain &window = start(2);
    // Two events on item 1, on 12 and 14 December; only the first is hit and deleted.
    TEvent *event = addEvent(window, 1, 12, 0, QStringLiteral("消す"));
    addEvent(window, 1, 14, 0, QStringLiteral("残す"));
    ChartWindow::relayout(window);
    // A right press on the event makes it current and brings up the pmnChart menu, in which the
    // delete item must be visible.
    QTest::mousePress(window.pbxChart(), Qt::RightButton, Qt::NoModifier, pointOn(window, *event));
    QCOMPARE(window.state().chartEdit.currentEvent, event);
    QMenu *menu = window.contextMenu(QStringLiteral("pmnChart"));
    QVERIFY(window.action(QStringLiteral("mitEventDelete"))->isVisible());
    menu->close();
    window.action(QStringLiteral("mitEventDelete"))->trigger();
    const OwnedList<TEvent> &events = window.schedule().itemlist[1]->eventlist;
    QCOMPARE(events.size(), size_t(1));
    QCOMPARE(events[0]->eventname, QStringLiteral("残す"));
    QCOMPARE(window.state().chartEdit.currentEvent, nullptr);
    QCOMPARE(window.state().history.undoKind(), EditKind::EventEdit);
    // Undo puts the deleted event back at index 0, ahead of 残す, in its old order.
    window.state().edits.undo();
    QCOMPARE(window.schedule().itemlist[1]->eventlist.size(), size_t(2));
    QCOMPARE(window.schedule().itemlist[1]->eventlist[0]->eventname, QStringLiteral("消す"));
    window.state().edits.redo();
    QCOMPARE(events.size(), size_t(1));
    QVERIFY(window.isModified());
}

void TestEvents::eventsInFrontToggles()
{
    TfrmMain &window = start(1);
    QAction *command = window.action(QStringLiteral("actEventFront"));
    QVERIFY(command->isEnabled());
    // EventFront starts off, and each trigger flips both the setting and the action's check mark.
    QVERIFY(!window.settings().EventFront);
    command->trigger();
    QVERIFY(window.settings().EventFront);
    QVERIFY(command->isChecked());
    command->trigger();
    QVERIFY(!window.settings().EventFront);
    QVERIFY(!command->isChecked());
}

void TestEvents::fontToolbarChangesTheEvent()
{
    TfrmMain &window = start(1);
    TEvent *event = addEvent(window, 0, 10, 0, QStringLiteral("検査"));
    ChartWindow::relayout(window);
    const QPoint point = pointOn(window, *event);
    // A press and a release on the event select it and point the font toolbar at events.
    QTest::mousePress(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(window.pbxChart(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(window.state().chartEdit.currentEvent, event);
    QCOMPARE(window.chartFontToolbar().target(), FontToolbarTarget::Event);
    auto *size = window.findChild<QComboBox *>(QStringLiteral("cmbTbFontSize"));
    // The size box shows the event's size, 14, taken from EventSize.
    QCOMPARE(size->currentText(), QStringLiteral("14"));
    // Setting the text changes the event's font size at once, as one EventEdit step.
    size->setCurrentText(QStringLiteral("20"));
    QCOMPARE(event->font.size, 20);
    QCOMPARE(window.state().history.undoKind(), EditKind::EventEdit);
    window.state().edits.undo();
    QCOMPARE(window.schedule().itemlist[0]->eventlist.front()->font.size, 14);
    window.state().edits.redo();
    QCOMPARE(event->font.size, 20);
    // The event is made current again after redo, so the colour actions below act on it.
    window.state().chartEdit.currentEvent = event;
    QVERIFY(window.isModified());
    // An event has no background: the colour change asks nothing and changes nothing.
    window.setModified(false);
    // One colour is queued for the colour prompt; after the background change the queue still
    // holds it, so no colour was asked for.
    m_fixture->prompts().colors.enqueue(0x00FF00);
    window.action(QStringLiteral("actBackColorChange"))->trigger();
    QCOMPARE(m_fixture->prompts().colors.size(), 1);
    QVERIFY(!window.isModified());
    // Its font colour follows the "文字" colour dialog.
    window.action(QStringLiteral("actFontColorChange"))->trigger();
    // The font colour change takes the queued colour and gives it to the event's font.
    QCOMPARE(event->font.color, 0x00FF00);
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEvents)
#include "tst_events.moc"

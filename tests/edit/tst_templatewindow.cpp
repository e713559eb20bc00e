// The chart template window: the list read from and written to "ChartTemplate.ini", the typed
// cells, the refusals of OK, and the chart a picked template creates on the chart area.

#include "app/viewcontroller.h"
#include "edit/template/dlgcharttemplate.h"
#include "edit/template/templatecontroller.h"
#include "edit/template/templateplacement.h"
#include "file/templatefile.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/colorvalue.h"
#include "platform/textcodec.h"
#include "platform/ui/paintbox.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"
#include "view/viewgeometry.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Formats a date-time to the minute so tests compare readable strings rather than floating-point
// day numbers.
QString text(double dateTime)
{
    return DateTime::toDateTime(dateTime).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// Builds a template as the list holds it. The colour is fixed, and the length is the days as whole
// units plus the hours and minutes encoded by the calendar as a clock time.
ChartTemplate entry(const QString &name, int days, int hours, int minutes)
{
    ChartTemplate made;
    made.name = name;
    made.days = days;
    made.hours = hours;
    made.minutes = minutes;
    made.color = 255;
    made.length = days + WorkingCalendar::EncodeClockTime(hours, minutes, 0, 0);
    return made;
}

// The file the window opens on: a quoted name and a Japanese remark.
const char kTemplateFile[] = "\"設計\",\"3\",\"8454143\",\"4\",\"30\",\"\"\r\n"
                             "\"\"\"至急\"\" 検査\",\"0\",\"255\",\"2\",\"0\",\"顧客\"\r\n";

} // namespace

// Most tests open the window through openWindow, which writes the list file first; the placement
// tests use a calendar alone, without a window.
class TestTemplateWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Isolates the home folder once, before any test creates a fixture.
    void initTestCase() { WindowFixture::isolateHome(); }
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void everyWeekdayAHolidayStillEnds();

    void opensOnTheFile();
    void typedCells_data();
    void typedCells();
    void cellEditors_data();
    void cellEditors();
    void refusals_data();
    void refusals();
    void rowButtons();
    void okWritesTheList();
    void cancelWritesNothing();
    void pickedTemplateCreatesItsChart();
    void newDocumentClosesTheWindow();

private:
    void openWindow(const QByteArray &file = QByteArray(kTemplateFile));
    QString filePath() const { return m_fixture->folders.dataFolder + ChartTemplateFile::kFileName; }
    void type(int row, int column, const QString &value);

    // Created by init and dropped by cleanup, so each test starts from a fresh fixture.
    std::unique_ptr<WindowFixture> m_fixture;
    TfrmMain *m_window = nullptr;
    // Found by object name among the window's children in openWindow.
    TemplateController *m_controller = nullptr;
    TdlgChartTemplate *m_dialog = nullptr;
};

void TestTemplateWindow::init()
{
    m_fixture = std::make_unique<WindowFixture>();
}

void TestTemplateWindow::cleanup()
{
    m_fixture.reset();
    m_window = nullptr;
    m_dialog = nullptr;
}

// The file is written before the window starts, in CP932, the same encoding okWritesTheList reads
// back. refusals and cancelWritesNothing compare its bytes to prove nothing was rewritten.
void TestTemplateWindow::openWindow(const QByteArray &file)
{
    QFile out(filePath());
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(TextCodec::toCp932(QString::fromUtf8(file)));
    out.close();
    Settings settings;
    settings.DateFit = true;
    // Two items are enough; the pick test draws on item 1.
    m_window = &ChartWindow::start(*m_fixture, 2, settings);
    m_controller = m_window->findChild<TemplateController *>(QStringLiteral("templateController"));
    QVERIFY(m_controller);
    QAction *command = m_window->action(QStringLiteral("actChartTemplate"));
    QVERIFY(command->isEnabled());
    // The window is non-modal and stays on top, so the tests keep using the main window while it
    // is open.
    command->trigger();
    m_dialog = m_controller->window();
    QVERIFY(m_dialog);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_dialog->isModal());
    QVERIFY(m_dialog->windowFlags() & Qt::WindowStaysOnTopHint);
}

// Sets the text straight on the grid item, without an editor; the grid's change handling still
// runs, as typedCells shows by the values it rewrites.
void TestTemplateWindow::type(int row, int column, const QString &value)
{
    m_dialog->grid()->item(row, column)->setText(value);
}

// The calendar has working hours 8 to 17, and weekendsOff turns on the first and last weekday
// entries, the weekend days in these cases. The read-time hour is the length in working hours, 9
// per working day, rounded.
void TestTemplateWindow::placement_data()
{
    QTest::addColumn<bool>("weekendsOff");
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("readTimeHour");

    // Day number of the first of the month; adding 8 / 24.0 gives 08:00, and adding 2 more moves
    // to the Friday.
    const double may1 = DateTime::fromDate(QDate(2024, 5, 1));
    // 9 working hours × 2/24 = 0.75, rounded to 1.
    QTest::newRow("two hours") << false << may1 + 8 / 24.0 << 0 << 2 << QStringLiteral("2024/05/01 10:00") << 1;
    // Friday 2024/05/03: one working day ends that evening, the weekend adds nothing.
    QTest::newRow("one day on a Friday") << true << may1 + 2 + 8 / 24.0 << 1 << 0
                                         << QStringLiteral("2024/05/03 17:00") << 9;
    // One day from Friday 08:00 fills Friday to 17:00, so the four hours start on Monday at 08:00
    // and end at 12:00. Read time is 9 × (1 + 4/24) = 10.5, rounded to 11.
    QTest::newRow("one day and a half over the weekend")
        << true << may1 + 2 + 8 / 24.0 << 1 << 4 << QStringLiteral("2024/05/06 12:00") << 11;
}

void TestTemplateWindow::placement()
{
    QFETCH(bool, weekendsOff);
    QFETCH(double, start);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(QString, end);
    QFETCH(int, readTimeHour);

    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    calendar.weekdayHolidays = {weekendsOff, false, false, false, false, false, weekendsOff};
    TChart chart;
    // The start is given as a calendar position, from which ShapeChartAsTemplate fills the start
    // and end dates.
    chart.startposition = calendar.PositionOf(start);
    ShapeChartAsTemplate(chart, entry(QStringLiteral("検査"), days, hours, 0), calendar);

    QCOMPARE(text(chart.startdate), text(start));
    QCOMPARE(text(chart.enddate), end);
    // Splitting the working length back into days, hours and minutes must give the template's
    // values again, so placing and measuring agree.
    QCOMPARE(calendar.SplitWorkingLength(calendar.WorkingLength(chart)), (WorkingSplit{days, hours, 0}));
    QCOMPARE(chart.readtimehour, readTimeHour);
    QCOMPARE(chart.text, QStringLiteral("検査"));
    QCOMPARE(chart.color, 255);
}

void TestTemplateWindow::everyWeekdayAHolidayStillEnds()
{
    WorkingCalendar calendar;
    // With every weekday a holiday, there is no working time at all.
    calendar.weekdayHolidays.fill(true);
    TChart chart;
    const double start = DateTime::fromDate(QDate(2024, 5, 1)) + 8 / 24.0;
    chart.startposition = calendar.PositionOf(start);
    // No end gives working time; the search stops with the clock-time length.
    ShapeChartAsTemplate(chart, entry(QStringLiteral("x"), 2, 3, 0), calendar);
    // Two days and three hours after the 08:00 start, the chart ends at 11:00 two days later.
    QCOMPARE(text(chart.enddate), QStringLiteral("2024/05/03 11:00"));
}

void TestTemplateWindow::opensOnTheFile()
{
    openWindow();
    const QTableWidget &grid = *m_dialog->grid();
    // The grid shows 500 rows, however few the file holds.
    QCOMPARE(grid.rowCount(), 500);
    const QStringList headers{QStringLiteral("№"), QStringLiteral("表示する内容"), QStringLiteral("備考"),
                              QStringLiteral("日数"), QStringLiteral("時間"), QStringLiteral("分"),
                              QStringLiteral("カラー")};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(grid.horizontalHeaderItem(column)->text(), headers[column]);
    // The file's doubled quotes come back as single quotes. Row 0's cells show the field order:
    // name, days, colour, hours, minutes, remark.
    QCOMPARE(grid.item(1, TdlgChartTemplate::ColName)->text(), QStringLiteral("\"至急\" 検査"));
    QCOMPARE(grid.item(1, TdlgChartTemplate::ColRemarks)->text(), QStringLiteral("顧客"));
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColDays)->text(), QStringLiteral("3"));
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColMinutes)->text(), QStringLiteral("30"));
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColColor)->text(), QStringLiteral("8454143"));
    // Rows 1 to 100 start in the second chart colour, the later rows unused.
    QCOMPARE(grid.item(99, TdlgChartTemplate::ColColor)->text(), QString::number(0x80FFFF));
    // Rows past the first hundred hold the no-colour value, and their colour cell shows a marker
    // text.
    QCOMPARE(grid.item(100, TdlgChartTemplate::ColColor)->text(), QString::number(ColorValue::kNone));
    QCOMPARE(grid.item(100, TdlgChartTemplate::ColColorCell)->text(), QStringLiteral("未使用"));
    // The window opens 5 pixels right of the main window's left edge, level with its top.
    QCOMPARE(m_dialog->pos(), QPoint(m_window->x() + 5, m_window->y()));
    // The command again keeps the one window.
    m_window->action(QStringLiteral("actChartTemplate"))->trigger();
    QCOMPARE(m_window->findChildren<TdlgChartTemplate *>().size(), 1);
}

// Each row types one value into row 0 and gives all three time cells as they read afterwards.
void TestTemplateWindow::typedCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");

    // Row 0 holds 3 days 4:30; a working day has 9 hours.
    QTest::newRow("negative days") << int(TdlgChartTemplate::ColDays) << "-2" << "0" << "4" << "30";
    // 10 hours is more than a 9-hour working day, so one day is carried: days go from 3 to 4 and 1
    // hour remains.
    QTest::newRow("ten hours") << int(TdlgChartTemplate::ColHours) << "10" << "4" << "1" << "30";
    // 24 is not carried like 10: the days stay 3 and the hours become 0.
    QTest::newRow("hours past a day") << int(TdlgChartTemplate::ColHours) << "24" << "3" << "0" << "30";
    QTest::newRow("negative hours") << int(TdlgChartTemplate::ColHours) << "-1" << "3" << "0" << "30";
    // Minutes go to a multiple of 5, so 7 becomes 5.
    QTest::newRow("minutes rounded") << int(TdlgChartTemplate::ColMinutes) << "7" << "3" << "4" << "5";
    // 58 rounds to 60, which leaves 0 minutes while the hours stay 4.
    QTest::newRow("minutes rounded to an hour") << int(TdlgChartTemplate::ColMinutes) << "58" << "3" << "4" << "0";
    // Negative values in any of the three cells become 0.
    QTest::newRow("negative minutes") << int(TdlgChartTemplate::ColMinutes) << "-5" << "3" << "4" << "0";
}

void TestTemplateWindow::typedCells()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);

    openWindow();
    // Editing a template marks the main window's document modified.
    QVERIFY(!m_window->isModified());
    type(0, column, typed);
    const QTableWidget &grid = *m_dialog->grid();
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColDays)->text(), days);
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColHours)->text(), hours);
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColMinutes)->text(), minutes);
    QVERIFY(m_window->isModified());
}

// For each column: the editor's length limit, the choices a combo box offers, and what a typed
// value is stored as.
void TestTemplateWindow::cellEditors_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("days") << int(TdlgChartTemplate::ColDays) << 3 << QStringList() << "120" << "120";
    QTest::newRow("hours") << int(TdlgChartTemplate::ColHours) << 2 << QStringList() << "5" << "5";
    // The minutes editor is an editable combo offering quarter hours; typed 7 is stored as 5 by
    // the same rounding as typedCells.
    QTest::newRow("minutes")
        << int(TdlgChartTemplate::ColMinutes) << 2 << QStringList{"0", "15", "30", "45"} << "7" << "5";
    // 32767 is QLineEdit's default limit, so the name editor sets none of its own.
    QTest::newRow("name") << int(TdlgChartTemplate::ColName) << 32767 << QStringList() << "配管" << "配管";
}

void TestTemplateWindow::cellEditors()
{
    QFETCH(int, column);
    QFETCH(int, maxLength);
    QFETCH(QStringList, offered);
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    openWindow();
    QTableWidget &grid = *m_dialog->grid();
    QTableWidgetItem *cell = grid.item(0, column);
    // Opening a persistent editor makes the delegate create its widget, which cellWidget then
    // returns.
    grid.openPersistentEditor(cell);
    QWidget *editor = grid.cellWidget(0, column);
    QVERIFY(editor);
    auto *combo = qobject_cast<QComboBox *>(editor);
    // A combo box editor is checked through its line edit, so both kinds share the maxLength
    // check.
    auto *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    QCOMPARE(line->maxLength(), maxLength);
    QStringList items;
    for (int i = 0; combo && i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, offered);

    // What is typed reaches the cell and its check.
    line->setText(typed);
    // Writes the editor back through the delegate as ending an edit would, so the cell's own check
    // runs.
    grid.itemDelegate()->setModelData(editor, grid.model(), grid.model()->index(0, column));
    QCOMPARE(cell->text(), stored);
}

// Each row types a name that OK must refuse, with the expected message and the row left current.
// Row 120 is beyond the hundred rows that start with a colour, and row 5 repeats row 0's name.
void TestTemplateWindow::refusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("selected");

    QTest::newRow("a name without a colour") << 120 << "塗装" << "カラーをセットして下さい." << 120;
    QTest::newRow("a name twice") << 5 << "設計" << "内容が重複しています." << 5;
}

void TestTemplateWindow::refusals()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, selected);

    openWindow();
    type(row, TdlgChartTemplate::ColName, name);
    QVERIFY(!m_dialog->commit());
    // Each refusal shows exactly one message.
    QCOMPARE(m_fixture->prompts().messages.size(), 1);
    QCOMPARE(m_fixture->prompts().messages.front().text, message);
    QCOMPARE(m_dialog->grid()->currentRow(), selected);
    QVERIFY(m_dialog->isVisible());
    QFile kept(filePath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The refused OK leaves the file byte for byte as openWindow wrote it.
    QCOMPARE(kept.readAll(), TextCodec::toCp932(QString::fromUtf8(kTemplateFile)));
}

void TestTemplateWindow::rowButtons()
{
    openWindow();
    QTableWidget &grid = *m_dialog->grid();
    grid.setCurrentCell(1, TdlgChartTemplate::ColName);
    // Moving row 1 up swaps it with row 0, and the current row follows it.
    m_dialog->btnYouUpClick();
    QCOMPARE(grid.item(0, TdlgChartTemplate::ColName)->text(), QStringLiteral("\"至急\" 検査"));
    QCOMPARE(grid.currentRow(), 0);
    m_dialog->btnYouDownClick();
    QCOMPARE(grid.item(1, TdlgChartTemplate::ColName)->text(), QStringLiteral("\"至急\" 検査"));
    grid.setCurrentCell(1, TdlgChartTemplate::ColName);
    // Adding inserts a row at the current row with the default colour, pushing the old row 1 down
    // to 2 and the count to 501.
    m_dialog->btnYouAddClick();
    QCOMPARE(grid.rowCount(), 501);
    QCOMPARE(grid.item(1, TdlgChartTemplate::ColColor)->text(), QString::number(0x80FFFF));
    QCOMPARE(grid.item(2, TdlgChartTemplate::ColName)->text(), QStringLiteral("\"至急\" 検査"));
    // The № column is renumbered from 1, so row index 2 shows 3.
    QCOMPARE(grid.item(2, TdlgChartTemplate::ColNo)->text(), QStringLiteral("3"));
    grid.setCurrentCell(0, TdlgChartTemplate::ColName);
    // Deleting row 0 leaves the newly added empty row first.
    m_dialog->btnYouDelClick();
    QCOMPARE(grid.rowCount(), 500);
    QVERIFY(grid.item(0, TdlgChartTemplate::ColName)->text().isEmpty());

    // At 9999 rows, adding leaves the count unchanged and shows one message.
    grid.setRowCount(9999);
    m_dialog->btnYouAddClick();
    QCOMPARE(grid.rowCount(), 9999);
    QCOMPARE(m_fixture->prompts().messages.size(), 1);
    QCOMPARE(m_fixture->prompts().messages.front().text, QStringLiteral("行が上限に達しました。"));

    // A double click on the colour cell stores the chosen colour.
    m_fixture->prompts().colors.enqueue(0x123456);
    // The colour prompt returns the queued value, and the grid stores it in decimal in the colour
    // column.
    m_dialog->grdChartTemplateDblClick(3, TdlgChartTemplate::ColColorCell);
    QCOMPARE(grid.item(3, TdlgChartTemplate::ColColor)->text(), QString::number(0x123456));
}

void TestTemplateWindow::okWritesTheList()
{
    openWindow();
    // Quotes inside a name are doubled in the written file.
    type(1, TdlgChartTemplate::ColName, QStringLiteral("検査 \"再\""));
    type(4, TdlgChartTemplate::ColName, QStringLiteral("梱包"));
    // 10 hours on row 4 carries one day, so the row is written as 1 day and 1 hour.
    type(4, TdlgChartTemplate::ColHours, QStringLiteral("10"));
    QVERIFY(m_dialog->commit());
    QFile written(filePath());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Unnamed rows 2 and 3 are not written, so row 4 becomes the third line. Its colour 8454143 is
    // the default of the first hundred rows, the same number as 0x80FFFF.
    QCOMPARE(TextCodec::fromCp932(written.readAll()),
             QStringLiteral("\"設計\",\"3\",\"8454143\",\"4\",\"30\",\"\"\r\n"
                            "\"検査 \"\"再\"\"\",\"0\",\"255\",\"2\",\"0\",\"顧客\"\r\n"
                            "\"梱包\",\"1\",\"8454143\",\"1\",\"0\",\"\"\r\n"));
    // QTRY_VERIFY waits for the window to go, which may happen after commit returns; closing also
    // puts the chart area back in select mode.
    QTRY_VERIFY(!m_controller->window());
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);
}

void TestTemplateWindow::cancelWritesNothing()
{
    openWindow();
    type(4, TdlgChartTemplate::ColName, QStringLiteral("梱包"));
    // Cancel closes the window with a typed name unsaved, and the file keeps its original bytes.
    m_dialog->cancelButton()->click();
    QTRY_VERIFY(!m_controller->window());
    QFile kept(filePath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), TextCodec::toCp932(QString::fromUtf8(kTemplateFile)));
}

void TestTemplateWindow::pickedTemplateCreatesItsChart()
{
    openWindow();
    // A press on a row without a name picks nothing.
    m_dialog->grdChartTemplateMouseDown(7);
    QVERIFY(!m_controller->picked());
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);

    // Pressing a named row picks its template and switches the chart area to template mode.
    m_dialog->grdChartTemplateMouseDown(0);
    QVERIFY(m_controller->picked());
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Template);
    // The pick's pointer shows over the window on the way to the chart area.
    QVERIFY(m_dialog->cursor().shape() != Qt::ArrowCursor);
    QCOMPARE(m_dialog->cursor().shape(), m_window->pbxChart()->cursor().shape());

    const ViewGeometry &view = m_window->view().geometry();
    const TItem &second = *m_window->schedule().itemlist[1];
    // x is 2 pixels into the day given by ChartWindow::at(12, 14). y is the middle of item 1's
    // row, turned into chart area coordinates by taking off the item scroll.
    const int x = view.PixelOf(m_window->calendar().PositionOf(ChartWindow::at(12, 14))) + 2;
    const int y = second.top + second.height / 2 - view.itemScroll.position;
    // Holding Shift while clicking places a chart and keeps the pick.
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
    QCOMPARE(second.chartlist.size(), size_t(1));
    const TChart &chart = *second.chartlist.front();
    // Name and colour come from row 0 of the file.
    QCOMPARE(chart.text, QStringLiteral("設計"));
    QCOMPARE(chart.color, 8454143);
    QCOMPARE(text(chart.startdate), QStringLiteral("2026/12/14 08:00"));
    // 3 working days and 4:30 from Monday 08:00: Thursday 12:30.
    QCOMPARE(text(chart.enddate), QStringLiteral("2026/12/17 12:30"));
    // Shift keeps the template for the next chart.
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Template);

    // A key without Shift drops it.
    QTest::keyClick(m_dialog, Qt::Key_A);
    QVERIFY(!m_controller->picked());
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);
    QCOMPARE(m_dialog->cursor().shape(), Qt::ArrowCursor);

    // A chart placed without Shift ends the pick's mode: back over the window, the pointer is plain.
    m_dialog->grdChartTemplateMouseDown(0);
    // A plain click 200 pixels further right ends template mode.
    QTest::mouseClick(m_window->pbxChart(), Qt::LeftButton, Qt::NoModifier, QPoint(x + 200, y));
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);
    // An Enter event stands in for the pointer moving back over the dialog.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(m_dialog, &enter);
    QCOMPARE(m_dialog->cursor().shape(), Qt::ArrowCursor);
}

void TestTemplateWindow::newDocumentClosesTheWindow()
{
    openWindow();
    m_dialog->grdChartTemplateMouseDown(0);
    // Starting a new document closes the template window and drops the active pick.
    m_window->action(QStringLiteral("actNew"))->trigger();
    QVERIFY(!m_controller->window());
    QVERIFY(!m_controller->picked());
    QCOMPARE(m_window->state().chartEdit.clickMode, ChartClickMode::Select);
}

QTEST_MAIN(TestTemplateWindow)
#include "tst_templatewindow.moc"

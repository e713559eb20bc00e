/*
 * Drives a real main window, built by CreateMainWindow on a copy of the sample schedule, and
 * checks how the view geometry (first day, time scale, day and item scroll counters, panel widths)
 * follows commands, scroll bars, the wheel, grid and splitter drags, and what gets painted or
 * shown as a tool-tip. Before each test, init fixes the clock at 2026/12/13 10:00, makes fresh
 * program and data folders in a temporary directory, installs scripted prompts and opens the
 * window; cleanup then drops the window, the prompts and the folder in that order and unfixes the
 * clock. The tests read and sometimes write the geometry directly through geometry() and compare
 * it with the widgets. PaintRecorder counts the repainted rectangles, and sendWheel stands for
 * turning the mouse wheel.
 */
#include "app/mainwindow.h"
#include "app/shellwidgets.h"
#include "app/startup.h"
#include "app/viewcontroller.h"
#include "model/datetime.h"
#include "platform/clock.h"
#include "platform/ui/colors.h"
#include "platform/ui/scriptedprompts.h"
#include "view/chartlayout.h"
#include "view/dateheader.h"
#include "view/hinttext.h"
#include "view/itempanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// DateTime keeps dates as doubles counted in days, so a date is shifted by plain arithmetic such
// as day(2026, 11, 30) - 1.
double day(int y, int m, int d)
{
    return DateTime::fromDate(QDate(y, m, d));
}

// Records the rectangles of the paint events a widget receives.
class PaintRecorder : public QObject
{
public:
    // Qt removes the event filter on its own when the recorder is destroyed, so a recorder on the
    // stack needs no cleanup.
    explicit PaintRecorder(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    // Paint rectangles in the order they arrived; tests clear the list to start a new count.
    QList<QRect> rects;

    // Pixel rows repainted, summed over the events.
    int paintedRows() const
    {
        int rows = 0;
        for (const QRect &rect : rects)
            rows += rect.height();
        return rows;
    }

protected:
    // Returns false so the widget still paints; only paint events of the watched widget are
    // recorded.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent *>(event)->rect());
        return false;
    }

private:
    QWidget *m_widget;
};

void sendWheel(QWidget *widget, int notches)
{
    // The wheel turns at the widget's centre; 120 units of angle delta make one notch, and a
    // negative count scrolls the item list down, e.g. -1 moves it by 20.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the scroll position can be read right after the call.
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestViewWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void documentResetTakesTheFilesView();
    void timeScaleButtonChangesScaleAndRangeLabel_data();
    void timeScaleButtonChangesScaleAndRangeLabel();
    void moveCommandsMoveTheFirstDay_data();
    void moveCommandsMoveTheFirstDay();
    void moveBeyondTheYear9999IsRefused();
    void dayScrollBarMovesTheFirstDay();
    void wheelScrollsTheItemList();
    void gridReleaseWithoutMoveChangesNothing();
    void gridDragAppliesTheWidths();
    void itemPanelPaintsTheCells();
    void dateHeaderPaintsTodayAndTheRows();
    void splitterKeepsTheLastColumnThirtyWide();
    void resizingLaysOutTheTimeScaleAgain();
    void chartToolTipFollowsTheChartInformationSwitch();
    void loadGraphToolTipTellsTheLoad();
    void scrollingByRowsRepaintsOnlyTheStrip();
    void scrollingByOneDayRepaintsTheVisibleAreaOnce();

private:
    // Returns a reference, so a test can also move the view by writing fields, as the year-9999
    // test does.
    ViewGeometry &geometry() { return m_window->view().geometry(); }
    QAction *action(const char *name) { return m_window->action(QLatin1String(name)); }
    QString rangeLabel() { return m_window->findChild<QLabel *>(QStringLiteral("lblDateHanni"))->text(); }

    // cleanup resets the members in reverse order of declaration: the window first, then the
    // prompts it uses, then the folder holding its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
    std::unique_ptr<TfrmMain> m_window;
};

void TestViewWiring::initTestCase()
{
    // The static directory lives until the process ends; pointing HOME and both XDG variables into
    // it sends anything that resolves them into the temporary folder.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
}

void TestViewWiring::init()
{
    // Fixing the clock makes today 2026/12/13, which the today move and the date header's shading
    // rely on.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    m_dir = std::make_unique<QTemporaryDir>();
    StartupFolders folders;
    folders.programFolder = m_dir->path() + QStringLiteral("/program/");
    folders.dataFolder = m_dir->path() + QStringLiteral("/data/");
    QVERIFY(QDir().mkpath(folders.programFolder));
    QVERIFY(QDir().mkpath(folders.dataFolder));
    // A holiday file without holidays: not a first start, so no holiday question.
    QFile calendar(folders.dataFolder + QStringLiteral("Date.ini"));
    QVERIFY(calendar.open(QIODevice::WriteOnly));
    calendar.close();
    const QString file = m_dir->path() + QStringLiteral("/sample.xml");
    QVERIFY(QFile::copy(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"), file));
    // Sets owner read and write on the copy, whatever permissions the source file had.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    m_prompts = std::make_unique<ScopedScriptedPrompts>();

    // Like a command line: the program name followed by the file to open.
    m_window = CreateMainWindow({QStringLiteral("kelvaro2"), file}, folders);
    m_window->show();
    // Waiting for exposure and processing events lets the first layout and paint finish; a
    // non-empty item list shows the sample was loaded.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCoreApplication::processEvents();
    QVERIFY(!m_window->schedule().itemlist.empty());
}

void TestViewWiring::cleanup()
{
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
    // A null QDateTime unfixes the clock, so later tests and other code see the real time again.
    Clock::setFixed(QDateTime());
}

void TestViewWiring::documentResetTakesTheFilesView()
{
    // The sample opens on 2026/11/30 in the three-month scale.
    QCOMPARE(geometry().startdate, day(2026, 11, 30));
    // The sample opens in the 95-day scale, with the day scroll bar at 2000, its initial scroll
    // position.
    QCOMPARE(geometry().timeScale, 95);
    QCOMPARE(geometry().width, m_window->pbxChart()->width());
    QCOMPARE(m_window->scb2()->value(), 2000);
    QCOMPARE(rangeLabel(), geometry().rangeLabel());
    QVERIFY(rangeLabel().startsWith(QStringLiteral("2026/11/30～")));
    for (const char *name : {"actDayMoveLeft", "actYearMoveRight", "actInitDateMove", "actTodayMove"})
        QVERIFY2(action(name)->isEnabled(), name);
    // The date header starts above the chart area's first day, and its panel holds the buttons
    // and three rows of labels.
    QCOMPARE(m_window->view().axisOffset(m_window->pbxDate()), 0);
    // The panel's height follows from the painter's layout and the height of a time-scale button.
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("pnlDate"))->height(),
             DateHeaderPainter::panelHeight(m_window->pbxDate(),
                                            m_window->timeScaleButton(0)->sizeHint().height(), false));
    QVERIFY(m_window->pbxDate()->height() >= 3 * DateHeaderPainter::rowHeight(m_window->pbxDate()));
    // The load graph lies under the chart area once the toolbar is laid out.
    QTRY_COMPARE(m_window->view().axisOffset(m_window->pbxGraph()), 0);
}

void TestViewWiring::timeScaleButtonChangesScaleAndRangeLabel_data()
{
    // Each row gives a time-scale button index and the days that scale shows; button 10 takes its
    // 7 days from the settings.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("days");
    QTest::newRow("1日") << 0 << 1;
    QTest::newRow("1週間") << 1 << 7;
    QTest::newRow("1ヶ月") << 4 << 31;
    QTest::newRow("1年間") << 8 << 365;
    QTest::newRow("任意") << 10 << 7; // the custom scale of the settings
}

void TestViewWiring::timeScaleButtonChangesScaleAndRangeLabel()
{
    QFETCH(int, button);
    QFETCH(int, days);
    const double start = geometry().startdate;
    QTest::mouseClick(m_window->timeScaleButton(button), Qt::LeftButton);

    QCOMPARE(geometry().timeScale, days);
    QCOMPARE(m_window->schedule().calendarindex, button);
    QCOMPARE(geometry().startdate, start);
    const int width = m_window->pbxChart()->width();
    // Pixels per day are the chart's width divided by the days shown, e.g. 950 pixels over 7 days
    // give about 135.7.
    if (days == 1)
        QCOMPARE(double(geometry().pixelsPerDay), double(width));
    else
        QCOMPARE(double(geometry().pixelsPerDay), double(width) / days);
    // The label spans the days shown; a last day cut off by more than half is not counted.
    const QStringList ends = rangeLabel().split(QStringLiteral("～"));
    QCOMPARE(ends.size(), 2);
    QCOMPARE(ends[0], DateTime::formatDate(start));
    const double lastDay = [&] {
        double d;
        return DateTime::parse(ends[1], &d) ? d : -1;
    }();
    // The last day is start + days − 1, or one less when that day is cut off by more than half,
    // e.g. a 31-day scale from 2026/11/30 ends on 12/30 or on 12/29.
    QVERIFY(lastDay == start + days - 1 || (days > 1 && lastDay == start + days - 2));
    // The page step is a third of the days, rounded down, for scales over two days, and 1
    // otherwise: 31 days give 10, 365 give 121, 7 give 2.
    QCOMPARE(m_window->scb2()->pageStep(), days > 2 ? days / 3 : 1);
    // The chosen button carries the selected colour 0x0080FF, the others 0xEEEEEE (colour values
    // hold blue, green, red from the high byte down).
    const QColor selected(0xFF, 0x80, 0x00);
    const QColor plain(0xEE, 0xEE, 0xEE);
    // Every preset button is checked, so exactly one carries the selected colour.
    for (int i = 0; i < kTimeScalePresets; ++i)
        QCOMPARE(m_window->timeScaleButton(i)->palette().color(QPalette::Window), i == button ? selected : plain);
}

void TestViewWiring::moveCommandsMoveTheFirstDay_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<double>("expected");
    // Month and year moves keep the day of the month, e.g. 2026/11/30 one month left is
    // 2026/10/30; the today move puts 12/13 in the middle, 95 / 2 = 47 days after the first day.
    const double start = day(2026, 11, 30);
    QTest::newRow("day left") << "actDayMoveLeft" << start - 1;
    QTest::newRow("week left") << "actWeekMoveLeft" << start - 7;
    QTest::newRow("month left") << "actMonthMoveLeft" << day(2026, 10, 30);
    QTest::newRow("year left") << "actYearMoveLeft" << day(2025, 11, 30);
    QTest::newRow("day right") << "actDayMoveRight" << start + 1;
    QTest::newRow("week right") << "actWeekMoveRight" << start + 7;
    QTest::newRow("month right") << "actMonthMoveRight" << day(2026, 12, 30);
    QTest::newRow("year right") << "actYearMoveRight" << day(2027, 11, 30);
    QTest::newRow("today in the middle") << "actTodayMove" << day(2026, 12, 13) - 95 / 2;
}

void TestViewWiring::moveCommandsMoveTheFirstDay()
{
    QFETCH(QString, command);
    QFETCH(double, expected);
    const QString before = rangeLabel();

    m_window->action(command)->trigger();
    QCOMPARE(geometry().startdate, expected);
    QCOMPARE(m_window->schedule().startdate, expected);
    QVERIFY(rangeLabel().startsWith(DateTime::formatDate(expected)));
    // The label changes with every move, and neither the geometry nor the schedule keeps the old
    // first day.
    QVERIFY(rangeLabel() != before);
    // The day counter keeps startdate = initialViewDate + (position - initialScrollPos).
    const DayScroll &scroll = geometry().dayScroll;
    QCOMPARE(m_window->scb2()->value(), scroll.position);
    QCOMPARE(m_window->scb2()->maximum(), scroll.maximum);
    // E.g. a day to the right: 2026/11/30 + (2001 − 2000) = 2026/12/01.
    QCOMPARE(geometry().initialViewDate + (scroll.position - scroll.initialScrollPos), expected);
    // Moving the view is no change to the document.
    QVERIFY(!m_window->isModified());

    // Back to where the schedule started.
    action("actInitDateMove")->trigger();
    QCOMPARE(geometry().startdate, day(2026, 11, 30));
    QCOMPARE(m_window->scb2()->value(), geometry().dayScroll.initialScrollPos);
    QCOMPARE(rangeLabel(), before);
    // No move in these rows raises any prompt.
    QVERIFY((*m_prompts)->messages.isEmpty());
}

void TestViewWiring::moveBeyondTheYear9999IsRefused()
{
    // Walk the view to the last years the calendar has.
    geometry().startdate = day(9999, 6, 1);
    // Moving initialViewDate together with startdate keeps the day counter's rule true at the new
    // place.
    geometry().initialViewDate = geometry().startdate;
    // A year to the right of 9999/06/01 would pass the calendar's last day, so the move is
    // refused.
    action("actYearMoveRight")->trigger();

    QCOMPARE(geometry().startdate, day(9999, 6, 1));
    // The refusal shows one warning and leaves the first day and the bar's value where they were.
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{QStringLiteral("スクロールが上限に達しました。")});
    QCOMPARE((*m_prompts)->messages.first().kind, Prompts::Kind::Warning);
    QCOMPARE(m_window->scb2()->value(), 2000);

    // A move that stays inside the range still works.
    action("actWeekMoveLeft")->trigger();
    // 9999/06/01 less seven days is 9999/05/25; the message count stays at one, so this move
    // warned nothing.
    QCOMPARE(geometry().startdate, day(9999, 5, 25));
    QCOMPARE((*m_prompts)->messages.size(), 1);
}

void TestViewWiring::dayScrollBarMovesTheFirstDay()
{
    QScrollBar *bar = m_window->scb2();
    // A single step adds one day: 2026/11/30 becomes 2026/12/01.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(geometry().startdate, day(2026, 12, 1));
    QCOMPARE(m_window->schedule().startdate, day(2026, 12, 1));
    QVERIFY(rangeLabel().startsWith(QStringLiteral("2026/12/01～")));

    // A page down the bar moves 95 / 3 = 31 days: the value goes from 2001 to 1970.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub); // 95 div 3 days
    QCOMPARE(geometry().startdate, day(2026, 12, 1) - 31);
    QCOMPARE(bar->value(), 2000 + 1 - 31);

    // A left move at the bar's start grows the range instead of moving the thumb.
    bar->setValue(0);
    QCOMPARE(geometry().startdate, day(2026, 11, 30) - 2000);
    // With the bar already at 0, a day to the left keeps the value at 0 and raises the initial
    // position to 2001 instead; the value 2001 then maps back to 2026/11/30.
    action("actDayMoveLeft")->trigger();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(geometry().dayScroll.initialScrollPos, 2001);
    bar->setValue(2001);
    QCOMPARE(geometry().startdate, day(2026, 11, 30));
}

void TestViewWiring::wheelScrollsTheItemList()
{
    QScrollBar *bar = m_window->scb1();
    QVERIFY2(bar->maximum() > 40, "the sample is taller than the panel");
    sendWheel(m_window->pbxItem(), -1);
    // One notch down moves the item list by 20, two more by 40 to 60, and five up would pass the
    // top, so the value stops at 0.
    QCOMPARE(geometry().itemScroll.position, 20);
    QCOMPARE(bar->value(), 20);
    // The wheel counts wherever it turns over the window.
    sendWheel(m_window->pbxDate(), -2);
    QCOMPARE(bar->value(), 60);
    sendWheel(m_window->pbxChart(), 5);
    QCOMPARE(bar->value(), 0);

    // A single step on the bar moves by 10, half a wheel notch.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(geometry().itemScroll.position, 10);
    // A value past the maximum is clamped to it, and a wheel notch down at the maximum leaves the
    // position there.
    bar->setValue(bar->maximum() + 100);
    QCOMPARE(geometry().itemScroll.position, bar->maximum());
    sendWheel(m_window->pbxChart(), -1);
    QCOMPARE(geometry().itemScroll.position, bar->maximum());
}

void TestViewWiring::gridReleaseWithoutMoveChangesNothing()
{
    auto *grid = m_window->findChild<QTableWidget *>(QStringLiteral("grdItemCols"));
    QHeaderView *header = grid->horizontalHeader();
    const Schedule &schedule = m_window->schedule();
    // The header has one section for the item column plus one per sub-item column; section 0 is
    // one pixel narrower than the schedule's itemwidth.
    QCOMPARE(header->count(), schedule.subItemColCount + 1);
    QCOMPARE(header->sectionSize(0), schedule.itemwidth - 1);
    const int itemwidth = schedule.itemwidth;
    const int panel = schedule.itempanel;

    // One pixel left of where section 1 starts, on the divider between the first two columns; the
    // press and release there with no move, then a plain click inside column 0, must change
    // nothing.
    const QPoint border(header->sectionViewportPosition(1) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, border);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, header->height() / 2));

    QVERIFY(!m_window->isModified());
    QCOMPARE(schedule.itemwidth, itemwidth);
    QCOMPARE(schedule.itempanel, panel);
    QCOMPARE(header->sectionSize(0), itemwidth - 1);
}

void TestViewWiring::gridDragAppliesTheWidths()
{
    auto *grid = m_window->findChild<QTableWidget *>(QStringLiteral("grdItemCols"));
    QHeaderView *header = grid->horizontalHeader();
    const Schedule &schedule = m_window->schedule();
    const int panel = schedule.itempanel;

    // The border of the first column dragged 20 pixels right, then one dragged to 5 pixels.
    header->resizeSection(0, header->sectionSize(0) + 20);
    header->resizeSection(1, 5);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));

    QVERIFY(m_window->isModified());
    // 5 is below the minimum, so the section is widened to kMinGridColumnWidth; the schedule
    // stores each width one pixel above its section, as with itemwidth.
    QCOMPARE(header->sectionSize(1), kMinGridColumnWidth);
    QCOMPARE(schedule.itemwidth, header->sectionSize(0) + 1);
    QCOMPARE(schedule.subItemWidth[0], kMinGridColumnWidth + 1);
    QVERIFY(schedule.itempanel != panel);
    QCOMPARE(m_window->statusText(1), ItemPanelWidthStatus(schedule.itempanel));
    // The item panel takes its new width only after the layout runs in the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(m_window->pbxItem()->width(), schedule.itempanel);
    QCOMPARE(geometry().width, m_window->pbxChart()->width());
}

void TestViewWiring::itemPanelPaintsTheCells()
{
    const Schedule &schedule = m_window->schedule();
    const TItem &item = *schedule.itemlist.at(1);
    const QImage image = m_window->pbxItem()->grab().toImage();
    // Four pixels above the bottom of the second item's row, clear of its lower outline.
    const int y = item.top + item.height - 4;
    // The text cell's background is the item's colour, its left edge the cell outline.
    QCOMPARE(image.pixelColor(schedule.itemwidth - 4, y), Colors::toQColor(item.color));
    QCOMPARE(image.pixelColor(0, y), kItemCellOutlineColor);
    // A sub-item cell of the first line, right of its text.
    const TSubItem &line = *item.lines.at(0);
    const SubItemCell &cell = line.cells.at(0);
    // Three pixels in from the cell's right and bottom edges; the cell's left column is its
    // outline.
    QCOMPARE(image.pixelColor(cell.left + cell.width - 3, line.top + line.height - 3),
             Colors::toQColor(cell.color));
    QCOMPARE(image.pixelColor(cell.left, line.top + line.height - 3), kItemCellOutlineColor);
}

void TestViewWiring::dateHeaderPaintsTodayAndTheRows()
{
    const Settings &settings = m_window->settings();
    const QImage image = m_window->pbxDate()->grab().toImage();
    // The header stacks three rows of height h: year from 0, month from h, day from 2h; the
    // samples below read the middle of the day row.
    const int h = DateHeaderPainter::rowHeight(m_window->pbxDate());
    // Today (2026/12/13, a Sunday without a label in this scale) is shaded in the day row.
    const int t = int(day(2026, 12, 13) - geometry().startdate);
    const int x = RoundPixels(t * geometry().pixelsPerDay) + 1;
    QCOMPARE(image.pixelColor(x, 2 * h + h / 2), Colors::toQColor(settings.DateTodayColor));
    // A day before it has the row colour; the line under the month row is drawn.
    const int before = RoundPixels((t - 3) * geometry().pixelsPerDay) + 1;
    QCOMPARE(image.pixelColor(before, 2 * h + h / 2), Colors::toQColor(settings.DatePanelColor));
    QCOMPARE(image.pixelColor(before, 2 * h - 1), Colors::toQColor(settings.DateLineColor));
    // The year row reads from the first column: some text pixel in its first 40 pixels.
    bool text = false;
    // Any pixel in the first 40 columns of the year row that differs from the panel colour counts
    // as text.
    for (int px = 3; px < 40 && !text; ++px)
        for (int py = 1; py < h && !text; ++py)
            text = image.pixelColor(px, py) != Colors::toQColor(settings.DatePanelColor);
    QVERIFY(text);

    // Hovering tells the day under the pointer in the status bar and the tool-tip.
    QTest::mouseMove(m_window->pbxDate(), QPoint(x + 1, h));
    QCOMPARE(m_window->statusText(1), QStringLiteral("2026/12/13(日)"));
    QCOMPARE(m_window->pbxDate()->toolTip(), m_window->statusText(1));
}

void TestViewWiring::splitterKeepsTheLastColumnThirtyWide()
{
    Schedule &schedule = m_window->schedule();
    auto *splitter = m_window->findChild<QSplitter *>(QStringLiteral("spl1"));
    const int last = schedule.subItemColCount - 1;
    // The last sub-item column's left edge: its right edge less its width.
    const int lastLeft = schedule.subItemRight[last] - schedule.subItemWidth[last];

    // Released where the last column would be 10 pixels wide: it stays 30 and the panel follows.
    QList<int> sizes = splitter->sizes();
    const int total = sizes[0] + sizes[1];
    // Leaves the last column 10 pixels wide and keeps the total; spl1Moved is called directly,
    // since setSizes does not emit splitterMoved.
    splitter->setSizes({lastLeft + 10, total - lastLeft - 10});
    m_window->view().spl1Moved();

    QCOMPARE(schedule.subItemWidth[last], kMinLastColumnWidth);
    // The panel ends kMinLastColumnWidth to the right of the last column's left edge, and the
    // splitter is moved to match it.
    QCOMPARE(schedule.itempanel, lastLeft + kMinLastColumnWidth);
    QCOMPARE(splitter->sizes().value(0), schedule.itempanel);
    QCOMPARE(m_window->statusText(1), ItemPanelWidthStatus(schedule.itempanel));
    QVERIFY(m_window->isModified());
    // The date header follows once the window's layout has run.
    QTRY_COMPARE(m_window->view().axisOffset(m_window->pbxDate()), 0);
    QCOMPARE(geometry().width, m_window->pbxChart()->width());

    // Released where it already is: nothing more happens.
    m_window->setModified(false);
    // With the splitter already at the panel's width, a second call finds nothing to change, so
    // the window stays unmodified.
    m_window->view().spl1Moved();
    QVERIFY(!m_window->isModified());
}

void TestViewWiring::resizingLaysOutTheTimeScaleAgain()
{
    m_window->resize(1000, 640);
    QTRY_COMPARE(geometry().width, m_window->pbxChart()->width());
    // The 95-day scale spread over the new chart width.
    QCOMPARE(double(geometry().pixelsPerDay), double(m_window->pbxChart()->width()) / 95);
    QCOMPARE(geometry().panelHeight, m_window->pbxChart()->height());
    QCOMPARE(rangeLabel(), geometry().rangeLabel());
}

void TestViewWiring::chartToolTipFollowsTheChartInformationSwitch()
{
    // A chart the chart area shows: the paint has laid it out.
    m_window->pbxChart()->grab();
    const Schedule &schedule = m_window->schedule();
    const TChart *shown = nullptr;
    // Takes the first chart that is shown, on screen and wholly inside the chart area, so that its
    // centre can be hovered.
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist)
            if (!shown && IsChartShown(*item, *chart, true) &&
                IsOnScreen(chart->rect, geometry().width) &&
                chart->rect.bottom < geometry().panelHeight && chart->rect.left > 0 &&
                chart->rect.right < geometry().width)
                shown = chart.get();
    QVERIFY(shown);
    const QPoint over((shown->rect.left + shown->rect.right) / 2, (shown->rect.top + shown->rect.bottom) / 2);

    QTest::mouseMove(m_window->pbxChart(), over);
    const QString hint = m_window->view().scene().hintTextOf(*shown);
    QVERIFY(!hint.isEmpty());
    QCOMPARE(m_window->pbxChart()->toolTip(), PlainTextToolTip(hint));
    // The bottom row of the chart area either has no tip or a different one.
    QTest::mouseMove(m_window->pbxChart(), QPoint(over.x(), geometry().panelHeight - 1));
    QVERIFY(m_window->pbxChart()->toolTip().isEmpty() ||
            m_window->pbxChart()->toolTip() != PlainTextToolTip(hint));

    // With chart information off, hovering the same chart leaves no tip; once it is back on, a
    // point one pixel off moves the pointer and brings the tip back.
    action("mitChartInfo")->setChecked(false);
    QTest::mouseMove(m_window->pbxChart(), over);
    QVERIFY(m_window->pbxChart()->toolTip().isEmpty());
    action("mitChartInfo")->setChecked(true);
    QTest::mouseMove(m_window->pbxChart(), over + QPoint(1, 0));
    QCOMPARE(m_window->pbxChart()->toolTip(), PlainTextToolTip(hint));
}

void TestViewWiring::loadGraphToolTipTellsTheLoad()
{
    PaintBox *graph = m_window->pbxGraph();
    graph->grab(); // the paint keeps the column loads
    QString text;
    // Samples every third column at half height, stopping at the first tip other than zero load.
    for (int x = 1; x < graph->width() && text.isEmpty(); x += 3) {
        QTest::mouseMove(graph, QPoint(x, graph->height() / 2));
        if (graph->toolTip() != QStringLiteral("0.0%"))
            text = graph->toolTip();
    }
    // Somewhere under the sample's charts the load is above zero, in per cent of the ceiling.
    QVERIFY2(text.endsWith(QLatin1Char('%')), qPrintable(text));
    // chopped drops the per-cent sign, e.g. "12.5%" gives 12.5.
    QVERIFY(text.chopped(1).toDouble() > 0);
}

void TestViewWiring::scrollingByRowsRepaintsOnlyTheStrip()
{
    PaintRecorder items(m_window->pbxItem());
    PaintRecorder chart(m_window->pbxChart());
    sendWheel(m_window->pbxChart(), -1);
    QCOMPARE(geometry().itemScroll.position, 20);
    // Repaints are queued, so QTRY waits until both panels have painted.
    QTRY_VERIFY(!items.rects.isEmpty() && !chart.rects.isEmpty());
    // The rest of the panel was moved, not painted: 20 new rows on each.
    QVERIFY2(items.paintedRows() <= 20, qPrintable(QString::number(items.paintedRows())));
    QVERIFY2(chart.paintedRows() <= 20, qPrintable(QString::number(chart.paintedRows())));
    // Scrolling down brings the rows in at the bottom, so the last rectangle ends on the panel's
    // last pixel row.
    QCOMPARE(items.rects.last().bottom(), m_window->pbxItem()->height() - 1);

    items.rects.clear();
    // A single step back up by 10 repaints at most 10 rows, starting at the top.
    m_window->scb1()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QTRY_VERIFY(!items.rects.isEmpty());
    QVERIFY(items.paintedRows() <= 10);
    QCOMPARE(items.rects.first().top(), 0);
}

void TestViewWiring::scrollingByOneDayRepaintsTheVisibleAreaOnce()
{
    PaintRecorder items(m_window->pbxItem());
    PaintRecorder chart(m_window->pbxChart());
    action("actDayMoveRight")->trigger();
    // After the first paint, processEvents lets any further queued paint arrive, so that a second
    // one would be counted.
    QTRY_VERIFY(!chart.rects.isEmpty());
    QCoreApplication::processEvents();
    // One paint of what is visible at most; the item panel does not change.
    QCOMPARE(chart.rects.size(), 1);
    // The one paint lies within the chart's own rectangle, and the item panel gets none.
    QVERIFY(m_window->pbxChart()->rect().contains(chart.rects.first()));
    QVERIFY(items.rects.isEmpty());
}

QTEST_MAIN(TestViewWiring)
#include "tst_viewwiring.moc"

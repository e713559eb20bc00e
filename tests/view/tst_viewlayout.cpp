/*
 * Checks ViewGeometry, which maps schedule positions to pixel columns from a start day, a number
 * of days and a width, together with the layout helpers beside it. viewOf sets the time scale, the
 * start day and then the width. The tests read pixel scales, the rounding of positions to columns,
 * snapping of x to the working-hour axis, the range label, scroll moves from a day to a year, and
 * chart rectangles. ItemList stacks items of given heights and line counts once, and the last
 * tests check StackItemRows, RowAt and ItemScroll on it.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "view/chartlayout.h"
#include "view/itemlayout.h"
#include "view/viewgeometry.h"

#include <QtTest>

#include <cmath>

namespace {

// Returns the schedule position of the date's start, where one day is 1.0.
double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

// Working hours 8 to 17 give nine hours, or 540 minutes, a day; every view here uses them.
WorkingCalendar calendarWithHours(int startHour, int endHour)
{
    WorkingCalendar calendar;
    calendar.setWorkingHours(startHour, endHour);
    return calendar;
}

// scaleToWidth runs last because it spreads the timeScale days, starting at the reset start day,
// over the width using the calendar.
ViewGeometry viewOf(int timeScale, int width, double startdate, const WorkingCalendar &calendar)
{
    ViewGeometry view;
    view.timeScale = timeScale;
    view.resetDays(startdate);
    view.scaleToWidth(width, calendar);
    return view;
}

// Items with the given heights and line counts, laid out once.
struct ItemList
{
    Settings settings;
    Schedule schedule;

    // For each pair an item is added and given its line count and then its height; a single
    // StackItemRows call from top 0 lays them all out.
    explicit ItemList(const QList<QPair<int, int>> &heightsAndLines)
    {
        for (const auto &[height, lines] : heightsAndLines) {
            TItem *item = schedule.AddItem(settings);
            schedule.SetLineCount(*item, lines, settings);
            item->height = height;
        }
        StackItemRows(schedule.itemlist, 0, settings.ChartHeightRatio);
    }
};

} // namespace

// This lets MoveCommand serve as a test-data column type and as a QFETCH target.
Q_DECLARE_METATYPE(MoveCommand)

class TestViewLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void layoutTimeScale_data();
    void layoutTimeScale();
    void pixelOfRoundsHalfToEven_data();
    void pixelOfRoundsHalfToEven();
    void snapToAxis_data();
    void snapToAxis();
    void rangeLabel_data();
    void rangeLabel();
    void selectTimeScale_data();
    void selectTimeScale();
    void move_data();
    void move();
    void moveOutsideTheYearsIsRefused_data();
    void moveOutsideTheYearsIsRefused();
    void scrollBackToInitialPositionShowsInitialDate();
    void scrollOutsideTheYearsIsRefused();
    void storedFirstDayWithATimeShowsItsWholeDay();
    void stackItemRows_data();
    void stackItemRows();
    void relayoutKeepsWidenedLines();
    void chartHeightFollowsLine();
    void rowAt_data();
    void rowAt();
    void itemScroll();
};

void TestViewLayout::layoutTimeScale_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("pixelsPerDay");
    QTest::addColumn<double>("pixelsPerHour");
    QTest::addColumn<int>("divisor");

    // One day of 900 pixels over nine hours gives 100 pixels an hour, while the longer scales in
    // these rows read 0 pixels an hour. In every row divisor is the day's width in whole pixels,
    // or 1 where that is 0.
    QTest::newRow("one day, 8-17, 900 px") << 1 << 900 << 900.0 << 100.0 << 900;
    QTest::newRow("one week, 700 px") << 7 << 700 << 100.0 << 0.0 << 100;
    // With no width the view falls back to one pixel a day, which is 1/9 pixel an hour on a
    // one-day scale.
    QTest::newRow("one week, no width") << 7 << 0 << 1.0 << 0.0 << 1;
    QTest::newRow("one day, no width") << 1 << 0 << 1.0 << 1.0 / 9 << 1;
    // 1000 / 9999 is about 0.1 pixel a day.
    QTest::newRow("9999 days, 1000 px: a day rounds to 0") << 9999 << 1000 << 1000.0 / 9999 << 0.0 << 1;
}

void TestViewLayout::layoutTimeScale()
{
    QFETCH(int, timeScale);
    QFETCH(int, width);
    QFETCH(double, pixelsPerDay);
    QFETCH(double, pixelsPerHour);
    QFETCH(int, divisor);

    const ViewGeometry view = viewOf(timeScale, width, day(2024, 5, 1), calendarWithHours(8, 17));
    QCOMPARE(double(view.pixelsPerDay), pixelsPerDay);
    QVERIFY(std::fabs(double(view.pixelsPerHour) - pixelsPerHour) < 1e-12);
    QCOMPARE(view.dayWidthDivisor(), divisor);
    // The axis stays usable: positions map to finite pixels and back.
    QVERIFY(std::isfinite(double(view.SnapToAxis(50, calendarWithHours(8, 17), false))));
}

void TestViewLayout::pixelOfRoundsHalfToEven_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("pixel");

    // Two pixels per day: offsets of a quarter day land on exact halves.
    QTest::newRow("0.5 -> 0") << 0.25 << 0;
    QTest::newRow("1.5 -> 2") << 0.75 << 2;
    QTest::newRow("2.5 -> 2") << 1.25 << 2;
    QTest::newRow("3.5 -> 4") << 1.75 << 4;
    // Halves go to the even neighbour on both sides of zero: -0.5 becomes 0 and -1.5 becomes -2.
    QTest::newRow("-0.5 -> 0") << -0.25 << 0;
    QTest::newRow("-1.5 -> -2") << -0.75 << -2;
}

void TestViewLayout::pixelOfRoundsHalfToEven()
{
    QFETCH(double, offset);
    QFETCH(int, pixel);

    const double start = day(2024, 5, 1);
    const ViewGeometry view = viewOf(7, 14, start, calendarWithHours(8, 17));
    QCOMPARE(view.PixelOf((long double)start + offset), pixel);
}

void TestViewLayout::snapToAxis_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dateFit");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("clock");

    // With 8-17 and one pixel per working minute, x counts minutes after 08:00.
    const int minuteWidth7 = 7 * 540;
    // x 150 is 10:30, exactly halfway, and goes down; 10:31 goes up, so a week snaps to whole
    // hours.
    QTest::newRow("week: 10:30 down to 10:00") << 7 << minuteWidth7 << false << 150 << 0 << "10:00";
    QTest::newRow("week: 10:31 up to 11:00") << 7 << minuteWidth7 << false << 151 << 0 << "11:00";
    // 16:45 rounds to 17:00, the end of the working day, which counts as the next day's 08:00.
    QTest::newRow("week: 16:45 up to the day's end") << 7 << minuteWidth7 << false << 525 << 1 << "08:00";
    // With DateFit a week snaps to whole days: 10:30 goes back to 08:00, and 13:00 (x 300) goes on
    // to the next day.
    QTest::newRow("week, DateFit: morning to the day start")
        << 7 << minuteWidth7 << true << 150 << 0 << "08:00";
    QTest::newRow("week, DateFit: afternoon to the next day")
        << 7 << minuteWidth7 << true << 300 << 1 << "08:00";
    // At 62 days x 545 is 08:05 on day 1 and is still rounded to the hour. At 63 days x 200, which
    // is 11:20, goes to the start of its day.
    QTest::newRow("62 days still by the hour") << 62 << 62 * 540 << false << 545 << 1 << "08:00";
    QTest::newRow("63 days by the day") << 63 << 63 * 540 << false << 200 << 0 << "08:00";
    // One day snaps in five-minute steps, so 10:32 goes down and 10:33 goes up; DateFit changes
    // nothing at this scale.
    QTest::newRow("one day: 10:32 to 10:30") << 1 << 540 << false << 152 << 0 << "10:30";
    QTest::newRow("one day: 10:33 to 10:35") << 1 << 540 << false << 153 << 0 << "10:35";
    QTest::newRow("one day, DateFit ignored") << 1 << 540 << true << 153 << 0 << "10:35";
    // 16:58 rounds to 17:00, the next day's 08:00.
    QTest::newRow("one day: 16:58 to the day's end") << 1 << 540 << false << 538 << 1 << "08:00";
}

void TestViewLayout::snapToAxis()
{
    QFETCH(int, timeScale);
    QFETCH(int, width);
    QFETCH(bool, dateFit);
    QFETCH(int, x);
    QFETCH(int, dayOffset);
    QFETCH(QString, clock);

    const WorkingCalendar calendar = calendarWithHours(8, 17);
    const double start = day(2024, 5, 1);
    const ViewGeometry view = viewOf(timeScale, width, start, calendar);
    const long double snapped = view.SnapToAxis(x, calendar, dateFit);

    double expected = 0;
    // The expected position is built from the date text, and the snap must match it within 1e-7;
    // on failure the snapped date is printed.
    QVERIFY(DateTime::parse(DateTime::formatDate(start + dayOffset) + QLatin1Char(' ') + clock, &expected));
    QVERIFY2(std::fabs(double(snapped - calendar.PositionOf(expected))) < 1e-7,
             qPrintable(DateTime::formatDateTime(calendar.DateOf(snapped, false))));
}

void TestViewLayout::rangeLabel_data()
{
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("label");

    // The label runs from the first shown day to the last. With no width the last day drops off,
    // except on a one-day scale, where the end stays the first day.
    QTest::newRow("one day shows the date twice") << 1 << 900 << "2024/05/01～2024/05/01";
    QTest::newRow("one week spans 7 days") << 7 << 700 << "2024/05/01～2024/05/07";
    QTest::newRow("one month") << 31 << 930 << "2024/05/01～2024/05/31";
    QTest::newRow("no width: the last day is not shown") << 7 << 0 << "2024/05/01～2024/05/06";
    QTest::newRow("one day, no width: never before the first") << 1 << 0 << "2024/05/01～2024/05/01";
}

void TestViewLayout::rangeLabel()
{
    QFETCH(int, timeScale);
    QFETCH(int, width);
    QFETCH(QString, label);

    const ViewGeometry view = viewOf(timeScale, width, day(2024, 5, 1), calendarWithHours(8, 17));
    QCOMPARE(view.rangeLabel(), label);
}

void TestViewLayout::selectTimeScale_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("customTimeScale");
    QTest::addColumn<int>("selectedIndex");
    QTest::addColumn<int>("timeScale");
    QTest::addColumn<int>("largeChange");

    // Index 0 and 1 give one day and a week, and index 9 gives 730 days. Index 10 takes the custom
    // count, but a custom 1 gives 7, and index 11 falls back to index 0. The large step is a third
    // of the days, rounded down and at least 1: 7→2, 730→243, 40→13 and 1→1.
    QTest::newRow("one week") << 1 << 7 << 1 << 7 << 2;
    QTest::newRow("one day") << 0 << 7 << 0 << 1 << 1;
    QTest::newRow("two years") << 9 << 7 << 9 << 730 << 243;
    QTest::newRow("custom") << 10 << 40 << 10 << 40 << 13;
    QTest::newRow("custom out of range") << 10 << 1 << 10 << 7 << 2;
    QTest::newRow("index past the buttons") << 11 << 40 << 0 << 1 << 1;
}

void TestViewLayout::selectTimeScale()
{
    QFETCH(int, index);
    QFETCH(int, customTimeScale);
    QFETCH(int, selectedIndex);
    QFETCH(int, timeScale);
    QFETCH(int, largeChange);

    const TimeScaleSelection selection = SelectTimeScale(index, customTimeScale);
    QCOMPARE(selection.index, selectedIndex);
    QCOMPARE(selection.timeScale, timeScale);
    QCOMPARE(DayScrollLargeChange(selection.timeScale), largeChange);
}

void TestViewLayout::move_data()
{
    QTest::addColumn<MoveCommand>("command");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QDate>("target");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<int>("newMaximum");
    QTest::addColumn<int>("newInitialPos");

    // startdate is initialViewDate plus position minus initialScrollPos (2000 here), so the days
    // moved appear as the change of position: a week right from 2000 gives 2007.
    const QDate may1(2024, 5, 1);
    QTest::newRow("day left") << MoveCommand::DayLeft << may1 << 2000 << 4000 << QDate(2024, 4, 30) << 1999
                              << 4000 << 2000;
    // At position 0 the bar cannot go lower, so maximum and initialScrollPos rise by the day
    // instead, to 4001 and 2001.
    QTest::newRow("day left at 0 raises maximum and initial")
        << MoveCommand::DayLeft << may1 << 0 << 4000 << QDate(2024, 4, 30) << 0 << 4001 << 2001;
    // A week left from 3 would need -4, so position stops at 0 and the other two values rise by 4.
    QTest::newRow("week left past 0")
        << MoveCommand::WeekLeft << may1 << 3 << 4000 << QDate(2024, 4, 24) << 0 << 4004 << 2004;
    QTest::newRow("week right") << MoveCommand::WeekRight << may1 << 2000 << 4000 << QDate(2024, 5, 8) << 2007
                                << 4000 << 2000;
    // Past the maximum, the maximum follows the position: 4000 + 1 gives 4001, and 3998 + 7 gives
    // 4005.
    QTest::newRow("day right at the maximum")
        << MoveCommand::DayRight << may1 << 4000 << 4000 << QDate(2024, 5, 2) << 4001 << 4001 << 2000;
    QTest::newRow("week right past the maximum")
        << MoveCommand::WeekRight << may1 << 3998 << 4000 << QDate(2024, 5, 8) << 4005 << 4005 << 2000;
    // A month on from 31 January ends on the last day of February: 29 days in 2024 and 28 in 2023.
    QTest::newRow("month right from 31 January (leap year)")
        << MoveCommand::MonthRight << QDate(2024, 1, 31) << 2000 << 4000 << QDate(2024, 2, 29) << 2029 << 4000
        << 2000;
    QTest::newRow("month right from 31 January") << MoveCommand::MonthRight << QDate(2023, 1, 31) << 2000
                                                 << 4000 << QDate(2023, 2, 28) << 2028 << 4000 << 2000;
    // Both 31 March to 29 February and 31 December to 30 November are 31 days back, giving 1969.
    QTest::newRow("month left from 31 March") << MoveCommand::MonthLeft << QDate(2024, 3, 31) << 2000 << 4000
                                              << QDate(2024, 2, 29) << 1969 << 4000 << 2000;
    QTest::newRow("month left from 31 December") << MoveCommand::MonthLeft << QDate(2024, 12, 31) << 2000
                                                 << 4000 << QDate(2024, 11, 30) << 1969 << 4000 << 2000;
    // A year back from 29 February 2024 is 28 February 2023, 366 days, giving 1634; May 2024 to
    // May 2025 is 365 days, giving 2365.
    QTest::newRow("year left from 29 February") << MoveCommand::YearLeft << QDate(2024, 2, 29) << 2000 << 4000
                                                << QDate(2023, 2, 28) << 1634 << 4000 << 2000;
    QTest::newRow("year right") << MoveCommand::YearRight << may1 << 2000 << 4000 << QDate(2025, 5, 1) << 2365
                                << 4000 << 2000;
    // Today is fixed at 2024-06-15 below; a week puts it in the middle: 06-12.
    QTest::newRow("today, to the right")
        << MoveCommand::Today << may1 << 2000 << 4000 << QDate(2024, 6, 12) << 2042 << 4000 << 2000;
    QTest::newRow("today, to the left") << MoveCommand::Today << QDate(2024, 7, 1) << 2000 << 4000
                                        << QDate(2024, 6, 12) << 1981 << 4000 << 2000;
}

void TestViewLayout::move()
{
    QFETCH(MoveCommand, command);
    QFETCH(QDate, start);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(QDate, target);
    QFETCH(int, newPosition);
    QFETCH(int, newMaximum);
    QFETCH(int, newInitialPos);

    ViewGeometry view = viewOf(7, 700, DateTime::fromDate(start), calendarWithHours(8, 17));
    view.dayScroll.position = position;
    view.dayScroll.maximum = maximum;
    view.dayScroll.initialScrollPos = 2000;
    // The starting state keeps startdate equal to initialViewDate plus position minus
    // initialScrollPos.
    view.initialViewDate = view.startdate - (position - 2000);

    // Today is passed as 15 June 2024, which the Today rows use.
    QVERIFY(view.move(command, DateTime::fromDate(QDate(2024, 6, 15))));
    QCOMPARE(DateTime::toDate(view.startdate), target);
    QCOMPARE(view.dayScroll.position, newPosition);
    QCOMPARE(view.dayScroll.maximum, newMaximum);
    QCOMPARE(view.dayScroll.initialScrollPos, newInitialPos);
    // The scroll bar still counts days from the initial date.
    QCOMPARE(view.startdate,
             view.initialViewDate + (view.dayScroll.position - view.dayScroll.initialScrollPos));

    // InitDate returns the view to initialViewDate at initialScrollPos.
    QVERIFY(view.move(MoveCommand::InitDate, 0));
    QCOMPARE(view.startdate, view.initialViewDate);
    QCOMPARE(view.dayScroll.position, view.dayScroll.initialScrollPos);
}

void TestViewLayout::moveOutsideTheYearsIsRefused_data()
{
    QTest::addColumn<MoveCommand>("command");
    QTest::addColumn<QDate>("start");

    // Each row would put the view outside years 1..9999: before 1 January of year 1, into year 0,
    // into year 10000, or, for a week starting 27 December 9999, past that year's end.
    QTest::newRow("day left from 0001-01-01") << MoveCommand::DayLeft << QDate(1, 1, 1);
    QTest::newRow("month left from 0001-01-15") << MoveCommand::MonthLeft << QDate(1, 1, 15);
    QTest::newRow("year right into 10000") << MoveCommand::YearRight << QDate(9999, 3, 1);
    QTest::newRow("week right past the last week") << MoveCommand::WeekRight << QDate(9999, 12, 20);
}

void TestViewLayout::moveOutsideTheYearsIsRefused()
{
    QFETCH(MoveCommand, command);
    QFETCH(QDate, start);

    ViewGeometry view = viewOf(7, 700, DateTime::fromDate(start), calendarWithHours(8, 17));
    // A copy of the scroll state, used to show that a refused move changes nothing.
    const DayScroll before = view.dayScroll;
    QVERIFY(!view.move(command, DateTime::fromDate(QDate(2024, 6, 15))));
    QCOMPARE(DateTime::toDate(view.startdate), start);
    QCOMPARE(view.dayScroll.position, before.position);
    QCOMPARE(view.dayScroll.maximum, before.maximum);
    QCOMPARE(view.dayScroll.initialScrollPos, before.initialScrollPos);
}

void TestViewLayout::scrollBackToInitialPositionShowsInitialDate()
{
    const double start = day(2024, 5, 1);
    ViewGeometry view = viewOf(7, 700, start, calendarWithHours(8, 17));
    view.dayScroll.position = 0;
    // Position 0 with an initial date 2000 days on. DayLeft keeps position 0 and lifts
    // initialScrollPos to 2001.
    view.initialViewDate = start + 2000;
    QVERIFY(view.move(MoveCommand::DayLeft, 0));
    QCOMPARE(view.dayScroll.position, 0);
    QCOMPARE(view.dayScroll.initialScrollPos, 2001);

    // Scrolling to initialScrollPos shows initialViewDate again.
    QVERIFY(view.scrollDaysTo(view.dayScroll.initialScrollPos));
    QCOMPARE(view.startdate, view.initialViewDate);
}

void TestViewLayout::scrollOutsideTheYearsIsRefused()
{
    // viewOf leaves the position at 2000. Position 1997 is three days back from 3 January of year
    // 1, so it is refused and nothing changes; 1998 reaches 1 January of year 1.
    ViewGeometry view = viewOf(7, 700, day(1, 1, 3), calendarWithHours(8, 17));
    QVERIFY(!view.scrollDaysTo(1997));
    QCOMPARE(view.startdate, day(1, 1, 3));
    QCOMPARE(view.dayScroll.position, 2000);
    QVERIFY(view.scrollDaysTo(1998));
    QCOMPARE(view.startdate, day(1, 1, 1));
}

void TestViewLayout::storedFirstDayWithATimeShowsItsWholeDay()
{
    // A schedule saved with its first day at 08:00 shows the columns of that whole day.
    const WorkingCalendar calendar = calendarWithHours(8, 17);
    const ViewGeometry whole = viewOf(7, 700, day(2026, 10, 1), calendar);
    // Adding 8/24 gives 08:00, but startdate and initialViewDate both drop back to the day's
    // start.
    const ViewGeometry timed = viewOf(7, 700, day(2026, 10, 1) + 8.0 / 24, calendar);
    QCOMPARE(timed.startdate, day(2026, 10, 1));
    QCOMPARE(timed.initialViewDate, day(2026, 10, 1));

    // A chart over 3 and 4 October: 100 pixels a day put it on x 200 .. 400.
    TChart chart;
    chart.startposition = day(2026, 10, 3);
    chart.endposition = day(2026, 10, 5);
    chart.line = 0;
    chart.height = 20;
    // The line band spans 0..40, so the 20-pixel chart sits in its middle at 10..30.
    const RowBand line{0, 40};
    // Both views give the same rectangle.
    QCOMPARE(ChartRectOf(timed, line, chart, false), (PixelRect{200, 10, 401, 30}));
    QCOMPARE(ChartRectOf(whole, line, chart, false), (PixelRect{200, 10, 401, 30}));
}

void TestViewLayout::stackItemRows_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("lineHeight");

    // In these rows a share below 20 pixels per line is raised to 20, and the item takes one more
    // pixel per line: 63 for 3 lines and 21 for 1 line. 100 / 3 rounds down to 33, giving 99.
    QTest::newRow("50 in 3 lines: lines of 20 in 63") << 50 << 3 << 63 << 20;
    QTest::newRow("100 in 3 lines: 99 of 33") << 100 << 3 << 99 << 33;
    QTest::newRow("40 in one line") << 40 << 1 << 40 << 40;
    QTest::newRow("10 in one line: 21 of 20") << 10 << 1 << 21 << 20;
    QTest::newRow("60 in 3 lines") << 60 << 3 << 60 << 20;
}

void TestViewLayout::stackItemRows()
{
    QFETCH(int, height);
    QFETCH(int, lines);
    QFETCH(int, itemHeight);
    QFETCH(int, lineHeight);

    // The item under test sits between two others, so its top and the next top are checked too.
    ItemList list({{30, 1}, {height, lines}, {30, 1}});
    const TItem &item = *list.schedule.itemlist[1];
    // The first item is 30 high, so this item's top is 30.
    QCOMPARE(item.top, 30);
    QCOMPARE(item.height, itemHeight);
    for (int k = 0; k < lines; ++k) {
        QCOMPARE(item.lines[k]->top, 30 + k * lineHeight);
        QCOMPARE(item.lines[k]->height, lineHeight);
    }
    QCOMPARE(list.schedule.itemlist[2]->top, 30 + itemHeight);
}

void TestViewLayout::relayoutKeepsWidenedLines()
{
    ItemList list({{50, 3}});
    TItem &item = *list.schedule.itemlist[0];
    QCOMPARE(item.height, 63);
    QCOMPARE(StackItemRows(list.schedule.itemlist, 0, true), 63);
    QCOMPARE(item.height, 63);
    QCOMPARE(item.lines[2]->top, 42);
    QCOMPARE(item.lines[2]->height, 21);

    OwnedList<TItem> none;
    // An empty list stacks to a height of 0.
    QCOMPARE(StackItemRows(none, 0, true), 0);
    // The maximum is the content height minus the visible height, 63 - 30 = 33, and 0 when the
    // content is shorter.
    QCOMPARE(ItemScrollMaximum(0, 300), 0);
    QCOMPARE(ItemScrollMaximum(63, 30), 33);
}

void TestViewLayout::chartHeightFollowsLine()
{
    // Two lines share 100 pixels, 50 each.
    ItemList list({{100, 2}});
    TItem &item = *list.schedule.itemlist[0];
    auto chart = std::make_unique<TChart>(list.settings);
    chart->line = 1;
    TChart *added = item.addChart(std::move(chart));
    int laidOut = 0;
    // The callback runs once per chart as it is laid out; with true, the chart's height is set
    // from its line first.
    StackItemRows(list.schedule.itemlist, 0, true, [&](TItem &, TChart &c) {
        QCOMPARE(c.height, 25); // already half the line when its rectangle is laid out
        ++laidOut;
    });
    QCOMPARE(laidOut, 1);
    QCOMPARE(added->height, 25);

    added->height = 30;
    // Laid out with false, a height set by hand is kept.
    StackItemRows(list.schedule.itemlist, 0, false);
    QCOMPARE(added->height, 30);
}

void TestViewLayout::rowAt_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("line");

    // Item 0: 60 high, lines of 20. Item 1: 50 high in 3 lines becomes 63 with lines of 20, so its
    // pixels 121..122 belong to no line. Items hold their top edge only (top <= h < top + height);
    // lines hold both edges (top <= h <= top + height), so the first line holding h wins.
    QTest::newRow("above the list") << -1 << -1 << -1;
    QTest::newRow("first pixel") << 0 << 0 << 0;
    QTest::newRow("edge between lines 0 and 1: line 0") << 20 << 0 << 0;
    QTest::newRow("pixel below the edge: line 1") << 21 << 0 << 1;
    QTest::newRow("last pixel of item 0") << 59 << 0 << 2;
    QTest::newRow("first pixel of item 1") << 60 << 1 << 0;
    QTest::newRow("line 1 of item 1") << 85 << 1 << 1;
    QTest::newRow("last line pixel of item 1") << 119 << 1 << 2;
    QTest::newRow("bottom edge of the last line") << 120 << 1 << 2;
    QTest::newRow("strip below the lines") << 121 << 1 << -1;
    QTest::newRow("last strip pixel") << 122 << 1 << -1;
    QTest::newRow("bottom edge of the last item") << 123 << -1 << -1;
    QTest::newRow("below the list") << 124 << -1 << -1;
}

void TestViewLayout::rowAt()
{
    QFETCH(int, y);
    QFETCH(int, item);
    QFETCH(int, line);

    ItemList list({{60, 3}, {50, 3}});
    // -1 in item or line means no row.
    QCOMPARE(RowAt(list.schedule.itemlist, y), (ItemRow{item, line}));
}

void TestViewLayout::itemScroll()
{
    ItemScroll scroll;
    // The wheel moves in steps of 20, held within 0..35, and each call returns how far position
    // moved: 20, then 15 to reach 35, then 0.
    scroll.setMaximum(35);
    QCOMPARE(scroll.wheel(false), 20);
    QCOMPARE(scroll.wheel(false), 15);
    QCOMPARE(scroll.wheel(false), 0);
    QCOMPARE(scroll.wheel(true), -20);
    // A negative maximum is held at 0 and pulls position to 0, so no wheel turn moves it.
    scroll.setMaximum(-10);
    QCOMPARE(scroll.maximum, 0);
    QCOMPARE(scroll.position, 0);
    QCOMPARE(scroll.wheel(true), 0);
}

// These tests use no widgets, so no GUI application is started.
QTEST_GUILESS_MAIN(TestViewLayout)
#include "tst_viewlayout.moc"

/*
 * Checks WorkingCalendar and the DateTime helpers it builds on. Times are day numbers: whole days
 * from day 0 plus the fraction of the day. A calendar with set working hours maps them to
 * positions, where each working day spans one unit from its start hour to its end hour. The
 * helpers at and day build those day numbers, and floating results are compared within kTolerance.
 * Further tests cover splitting a length into days, hours and minutes, holidays from weekday flags
 * and a list, the working length of a TChart, and reading, writing and relocating the Date.ini
 * file through dateIniDir.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/inputfile.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <sys/stat.h>
#include <limits>

namespace {

// One millisecond is about 1.2e-8 of a day.
constexpr double kTolerance = 1e-9;

// Adds the clock time, as a fraction of a day, to the date's day number; 12:30 adds 12.5/24, about
// 0.5208.
double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return DateTime::fromDate(QDate(year, month, day)) +
           WorkingCalendar::EncodeClockTime(hour, minute, second, ms);
}

double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

// Ends with a slash because dateIniDir is held that way: the tests compare it against values
// ending in '/'. ChangeCalendarFolder and LocateCalendarAtStartup add that slash to folders passed
// without one.
QString dataFolder()
{
    return QStringLiteral(KELVARO_TEST_DATA "/calendar/");
}

} // namespace

// Pure conversions are table-driven through QtTest _data functions. The file tests work in
// temporary folders or on the shared fixture under KELVARO_TEST_DATA.
class TestCalendar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hoursPerDay_data();
    void hoursPerDay();
    void encodeClockTime_data();
    void encodeClockTime();
    void positionOf_data();
    void positionOf();
    void dateOf_data();
    void dateOf();
    void positionAndDateRoundTrip();
    void datesBeforeDayZero_data();
    void datesBeforeDayZero();
    void splitWorkingLength_data();
    void splitWorkingLength();
    void isHoliday();
    void workingLength_data();
    void workingLength();
    void compareDateValues_data();
    void compareDateValues();
    void isoWeekNumber_data();
    void isoWeekNumber();
    void isoWeekNumberMatchesIso8601();

    void loadSkipsDuplicatesAndBadLines();
    void loadMissingFileKeepsList();
    void saveWritesCrLfDates();
    void saveIntoMissingFolderFails();
    void startupKeepsFolderWithoutProgramFiles();
    void startupMovesOutOfProgramFiles();
    void changeFolder();
    void refusedCalendarFileIsKept();
};

// Hours per day are end minus start. Equal hours fall back to 9 instead of giving zero.
void TestCalendar::hoursPerDay_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("hours");
    QTest::newRow("8-17") << 8 << 17 << 9;
    QTest::newRow("8-16") << 8 << 16 << 8;
    QTest::newRow("0-24") << 0 << 24 << 24;
    QTest::newRow("equal gives 9") << 10 << 10 << 9;
}

void TestCalendar::hoursPerDay()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, hours);
    WorkingCalendar calendar;
    calendar.setWorkingHours(start, end);
    QCOMPARE(calendar.hoursPerDay(), hours);
}

void TestCalendar::encodeClockTime_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("ms");
    QTest::addColumn<double>("expected");
    QTest::newRow("zero") << 0 << 0 << 0 << 0 << 0.0;
    QTest::newRow("noon") << 12 << 0 << 0 << 0 << 0.5;
    QTest::newRow("24 is a whole day") << 24 << 0 << 0 << 0 << 1.0;
    // Hours beyond 24 carry into whole days: 25:30 is 25.5/24 = 1.0625.
    QTest::newRow("25:30 wraps") << 25 << 30 << 0 << 0 << 1.0 + 1.5 / 24;
    // One and a half seconds is 1.5/86400 of a day, about 1.7e-5.
    QTest::newRow("milliseconds") << 0 << 0 << 1 << 500 << 1.5 / 86400;
}

void TestCalendar::encodeClockTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(int, ms);
    QFETCH(double, expected);
    QVERIFY(std::fabs(WorkingCalendar::EncodeClockTime(hour, minute, second, ms) - expected) < kTolerance);
}

// The position is the day number of the date plus the elapsed share of the working day: with 8 to
// 17, 12:30 gives (12.5 − 8)/9 = 0.5. From the end hour on, a time counts as the start of the next
// day. Before the start hour it clamps to the start of its own day.
void TestCalendar::positionOf_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("dateTime");
    QTest::addColumn<double>("expected");
    const double d = day(2024, 5, 1);
    QTest::newRow("start of day") << 8 << 17 << at(2024, 5, 1, 8) << d;
    QTest::newRow("12:30 is half") << 8 << 17 << at(2024, 5, 1, 12, 30) << d + 0.5;
    QTest::newRow("end hour is next day") << 8 << 17 << at(2024, 5, 1, 17) << d + 1;
    QTest::newRow("evening is next day") << 8 << 17 << at(2024, 5, 1, 20) << d + 1;
    QTest::newRow("23:59 is next day") << 8 << 17 << at(2024, 5, 1, 23, 59) << d + 1;
    QTest::newRow("before start clamps") << 8 << 17 << at(2024, 5, 1, 6, 30) << d;
    QTest::newRow("midnight clamps") << 8 << 17 << d << d;
    QTest::newRow("zero stays zero") << 8 << 17 << 0.0 << 0.0;
    QTest::newRow("9-18 13:30") << 9 << 18 << at(2024, 5, 1, 13, 30) << d + 0.5;
    QTest::newRow("0-24 18:00") << 0 << 24 << at(2024, 5, 1, 18) << d + 0.75;
    // Seconds are not kept here: 23:59:30 in a 0 to 24 day lands exactly on the next day.
    QTest::newRow("0-24 23:59:30") << 0 << 24 << at(2024, 5, 1, 23, 59, 30) << d + 1;
    // With equal hours the end-hour rule wins at 10:00, so the start hour itself already counts as
    // the next day.
    QTest::newRow("equal hours before") << 10 << 10 << at(2024, 5, 1, 9, 59) << d;
    QTest::newRow("equal hours at") << 10 << 10 << at(2024, 5, 1, 10) << d + 1;
}

void TestCalendar::positionOf()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, dateTime);
    QFETCH(double, expected);
    WorkingCalendar calendar;
    calendar.setWorkingHours(start, end);
    // PositionOf returns long double; it is narrowed to double only for the comparison.
    const long double position = calendar.PositionOf(dateTime);
    QVERIFY2(std::fabs(double(position) - expected) < kTolerance,
             qPrintable(QString::number(double(position), 'f', 10)));
}

// asEnd only matters for whole-number positions. As a start they mean the start hour of that day;
// as an end they mean the end hour of the day before. A fractional position maps the same either
// way.
void TestCalendar::dateOf_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("asEnd");
    QTest::addColumn<double>("expected");
    const double d = day(2024, 5, 1);
    QTest::newRow("whole day as start") << 8 << 17 << d << false << at(2024, 5, 1, 8);
    QTest::newRow("whole day as end") << 8 << 17 << d << true << at(2024, 4, 30, 17);
    QTest::newRow("half as start") << 8 << 17 << d + 0.5 << false << at(2024, 5, 1, 12, 30);
    QTest::newRow("half as end") << 8 << 17 << d + 0.5 << true << at(2024, 5, 1, 12, 30);
    QTest::newRow("next day as end") << 8 << 17 << d + 1 << true << at(2024, 5, 1, 17);
    // The end of a 0 to 24 day is 23:59:59 and 99 ms of the previous day, not the next midnight,
    // so it stays on its own date.
    QTest::newRow("end hour 24") << 0 << 24 << d << true << at(2024, 4, 30, 23, 59, 59, 99);
    QTest::newRow("end hour 24 quarter") << 0 << 24 << d + 0.25 << true << at(2024, 5, 1, 6);
    // Equal hours use the fallback 9-hour day from 10:00, so half a day is 10 + 4.5 = 14:30. An
    // end is placed at 10:00 of the previous day.
    QTest::newRow("equal hours half") << 10 << 10 << d + 0.5 << false << at(2024, 5, 1, 14, 30);
    QTest::newRow("equal hours end") << 10 << 10 << d << true << at(2024, 4, 30, 10);
}

void TestCalendar::dateOf()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, position);
    QFETCH(bool, asEnd);
    QFETCH(double, expected);
    WorkingCalendar calendar;
    calendar.setWorkingHours(start, end);
    const double dateTime = calendar.DateOf(position, asEnd);
    QVERIFY2(std::fabs(dateTime - expected) < kTolerance, qPrintable(DateTime::formatDateTimeSecs(dateTime)));
}

void TestCalendar::positionAndDateRoundTrip()
{
    // Every minute of the working day survives the trip to a position and back.
    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    // Minutes from 08:00 up to 16:59; 17:00 itself is the next day's start and is checked
    // separately below.
    for (int minute = 8 * 60; minute < 17 * 60; ++minute) {
        const double dateTime = at(2024, 5, 1, minute / 60, minute % 60);
        const double back = calendar.DateOf(calendar.PositionOf(dateTime), false);
        QVERIFY2(std::fabs(back - dateTime) < kTolerance, qPrintable(DateTime::formatDateTimeSecs(back)));
    }
    // The end of a whole-day span maps back to the end of the working day.
    const double end = at(2024, 5, 1, 17);
    // asEnd is required here. PositionOf of 17:00 is the next whole day, which read as a start
    // would give 08:00 of that next day.
    QVERIFY(std::fabs(calendar.DateOf(calendar.PositionOf(end), true) - end) < kTolerance);
    calendar.setWorkingHours(0, 24);
    // In a 0 to 24 day the end form of a whole day is the last moment before midnight. Its
    // position must equal that whole day exactly, not just within tolerance.
    const double lastMoment = calendar.DateOf(day(2024, 5, 2), true);
    QCOMPARE(double(calendar.PositionOf(lastMoment)), day(2024, 5, 2));
}

// Time runs forward before day 0 as after it: a day number is its day plus the time of day, so
// -0.75 is six in the morning of the day before day 0. Text, day number and position convert both
// ways exactly (working day 08:00 to 17:00).
void TestCalendar::datesBeforeDayZero_data()
{
    QTest::addColumn<double>("dayNumber");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("position"); // NaN: outside the working day, not converted back
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("-0.75") << -0.75 << "1899/12/29 06:00" << nan;
    QTest::newRow("-0.25") << -0.25 << "1899/12/29 18:00" << nan;
    // 12:00 of the day before day 0 is four of nine working hours in: −1 + 4/9.
    QTest::newRow("-0.5") << -0.5 << "1899/12/29 12:00" << -1 + 4.0 / 9;
    QTest::newRow("-1.5") << -1.5 << "1899/12/28 12:00" << -2 + 4.0 / 9;
    QTest::newRow("-1 and 8:00") << -1 + 8.0 / 24 << "1899/12/29 08:00" << -1.0;
    QTest::newRow("1850/05/01 08:00") << -18140 + 8.0 / 24 << "1850/05/01 08:00" << -18140.0;
    // 16:59 is 8 h 59 min after the start, 539 of the 540 working minutes: −18140 + 539/540.
    QTest::newRow("1850/05/01 16:59") << -18140 + (16 * 60 + 59) / 1440.0 << "1850/05/01 16:59"
                                      << -18140 + (8 * 60 + 59) / 540.0;
    QTest::newRow("1600/03/01 12:30") << -109511 + 12.5 / 24 << "1600/03/01 12:30" << -109511 + 0.5;
    QTest::newRow("0.25 after day 0") << 0.25 << "1899/12/30 06:00" << nan;
}

void TestCalendar::datesBeforeDayZero()
{
    QFETCH(double, dayNumber);
    QFETCH(QString, text);
    QFETCH(double, position);
    QCOMPARE(DateTime::formatDateTime(dayNumber), text);
    double parsed = 0;
    QVERIFY(DateTime::parse(text, &parsed));
    QVERIFY2(std::fabs(parsed - dayNumber) < kTolerance, qPrintable(QString::number(parsed, 'f', 10)));
    // wholeMinute of the day number equals the parsed text exactly, so parsing and minute rounding
    // give the same double.
    QCOMPARE(DateTime::wholeMinute(dayNumber), parsed);
    if (std::isnan(position))
        return;
    WorkingCalendar calendar;
    calendar.setWorkingHours(8, 17);
    // This local named at hides the helper of the same name for the rest of the function.
    const long double at = calendar.PositionOf(dayNumber);
    QVERIFY2(std::fabs(double(at) - position) < kTolerance, qPrintable(QString::number(double(at), 'f', 10)));
    // The way back is compared as text, so it is only checked to the minute.
    QCOMPARE(DateTime::formatDateTime(calendar.DateOf(at, false)), text);
}

// The length is in working days, and the fraction is turned into hours and minutes with the
// calendar's hours per day. For example, 1.5 days of 9 hours is 1 day and 4.5 hours, so 4 h 30
// min.
void TestCalendar::splitWorkingLength_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("1.5 with 9 hours") << 8 << 17 << 1.5 << 1 << 4 << 30;
    QTest::newRow("0.25 with 8 hours") << 8 << 16 << 0.25 << 0 << 2 << 0;
    QTest::newRow("one ninth is one hour") << 8 << 17 << 3.0 + 1.0 / 9 << 3 << 1 << 0;
    // 90 minutes and 59 seconds give 1 h 30 min: leftover seconds are dropped, not rounded up.
    QTest::newRow("seconds dropped") << 0 << 24 << (90.0 * 60 + 59) / 86400 << 0 << 1 << 30;
    QTest::newRow("zero") << 8 << 17 << 0.0 << 0 << 0 << 0;
}

void TestCalendar::splitWorkingLength()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(double, length);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    WorkingCalendar calendar;
    calendar.setWorkingHours(start, end);
    QCOMPARE(calendar.SplitWorkingLength(length), (WorkingSplit{days, hours, minutes}));
}

void TestCalendar::isHoliday()
{
    WorkingCalendar calendar; // Sunday is the default weekday holiday
    calendar.setHolidayList({day(2024, 5, 3)});
    QVERIFY(calendar.IsHoliday(day(2024, 5, 5)));     // Sunday
    QVERIFY(calendar.IsHoliday(at(2024, 5, 5, 10)));  // Sunday, any time
    QVERIFY(calendar.IsHoliday(day(2024, 5, 3)));     // listed
    QVERIFY(!calendar.IsHoliday(at(2024, 5, 3, 10))); // listed dates match exactly
    QVERIFY(!calendar.IsHoliday(day(2024, 5, 4)));    // Saturday, flag off
    // Index 6 is Saturday; index 0 is Sunday, the default holiday.
    calendar.weekdayHolidays[6] = true;
    QVERIFY(calendar.IsHoliday(day(2024, 5, 4)));
    // An empty list removes the listed holiday again.
    calendar.setHolidayList({});
    QVERIFY(!calendar.IsHoliday(day(2024, 5, 3)));
}

// nissuu is the span in positions from start to end; expected is what remains once holidays are
// taken out. In the ten-week row with listed holidays, 68 days less 18 weekend days less the
// Monday and Friday holidays gives 48. The holiday on a Sunday is not taken off twice.
void TestCalendar::workingLength_data()
{
    QTest::addColumn<double>("startDate");
    QTest::addColumn<double>("endDate");
    QTest::addColumn<QList<double>>("holidays");
    QTest::addColumn<double>("nissuu");
    QTest::addColumn<double>("expected");
    // Saturday and Sunday are weekday holidays in every row; 2024-05-03 is a Friday.
    const QList<double> none;
    // Friday 08:00 to Monday 17:00 spans 4 positions; Saturday and Sunday drop out, leaving 2.
    QTest::newRow("over a weekend") << at(2024, 5, 3, 8) << at(2024, 5, 6, 17) << none << 4.0 << 2.0;
    // Parts of holiday days drop out too: from Saturday 12:30 the half Saturday and the whole
    // Sunday go, so 2.5 becomes 1.
    QTest::newRow("starts mid-day on a holiday")
        << at(2024, 5, 4, 12, 30) << at(2024, 5, 6, 17) << none << 2.5 << 1.0;
    QTest::newRow("ends mid-day on a holiday")
        << at(2024, 5, 3, 8) << at(2024, 5, 4, 12, 30) << none << 1.5 << 1.0;
    QTest::newRow("ends at the end of a holiday")
        << at(2024, 5, 3, 8) << at(2024, 5, 4, 17) << none << 2.0 << 1.0;
    QTest::newRow("single holiday inside")
        << at(2024, 5, 6, 8) << at(2024, 5, 10, 17) << QList<double>{day(2024, 5, 8)} << 5.0 << 4.0;
    QTest::newRow("only holidays") << at(2024, 5, 4, 8) << at(2024, 5, 5, 17) << none << 2.0 << 0.0;
    QTest::newRow("no holidays") << at(2024, 5, 7, 8) << at(2024, 5, 9, 12, 30) << none << 2.5 << 2.5;
    // Long charts count the holidays of their inner days at once.
    QTest::newRow("ten weeks, single holidays on a Monday, a Friday and a Sunday")
        << at(2024, 1, 8, 8) << at(2024, 3, 15, 17)
        << QList<double>{day(2024, 2, 11), day(2024, 2, 12), day(2024, 3, 1)} << 68.0 << 48.0;
    // 71 positions less half a Saturday, the following Sunday, 9 whole weekends, the last Saturday
    // and half the last Sunday (21 in all) leave 50.
    QTest::newRow("ten weeks from mid-Saturday to mid-Sunday")
        << at(2024, 1, 6, 12, 30) << at(2024, 3, 17, 12, 30) << none << 71.0 << 50.0;
    // The inner days start on a Saturday, so a weekend holiday sits on the seam between the
    // day-by-day walk and the count at once.
    QTest::newRow("ten weeks from a Thursday")
        << at(2024, 1, 4, 8) << at(2024, 3, 15, 17) << none << 72.0 << 52.0;
}

void TestCalendar::workingLength()
{
    QFETCH(double, startDate);
    QFETCH(double, endDate);
    QFETCH(QList<double>, holidays);
    QFETCH(double, nissuu);
    QFETCH(double, expected);
    WorkingCalendar calendar;
    // Sunday sits at index 0 and Saturday at index 6.
    calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    calendar.setHolidayList(holidays);
    TChart chart;
    chart.startdate = startDate;
    chart.enddate = endDate;
    // The chart is filled by hand with positions from this same calendar. nissuu is checked
    // against the row first, so a wrong row fails before WorkingLength is judged.
    chart.startposition = calendar.PositionOf(startDate);
    chart.endposition = calendar.PositionOf(endDate);
    chart.nissuu = chart.endposition - chart.startposition;
    QVERIFY(std::fabs(double(chart.nissuu) - nissuu) < kTolerance);
    const long double length = calendar.WorkingLength(chart);
    QVERIFY2(std::fabs(double(length) - expected) < kTolerance, qPrintable(QString::number(double(length))));
}

// Results are 0 for values within about 1e-5 of each other, 1 when a is less than b and 2 when a
// is greater. So 1.000009 still equals 1, but 1.00002 does not.
void TestCalendar::compareDateValues_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("equal") << 1.0 << 1.0 << 0;
    QTest::newRow("within tolerance above") << 1.0 << 1.000009 << 0;
    QTest::newRow("within tolerance below") << 1.000009 << 1.0 << 0;
    QTest::newRow("less") << 1.0 << 1.00002 << 1;
    QTest::newRow("greater") << 2.0 << 1.0 << 2;
    QTest::newRow("zero against negative") << 0.0 << -0.5 << 2;
}

void TestCalendar::compareDateValues()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, expected);
    QCOMPARE(WorkingCalendar::CompareDateValues(a, b), expected);
}

void TestCalendar::isoWeekNumber_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("week");
    QTest::newRow("2021-01-01 Friday") << QDate(2021, 1, 1) << 53;
    QTest::newRow("2024-12-30 Monday") << QDate(2024, 12, 30) << 1;
    QTest::newRow("2026-12-31 Thursday") << QDate(2026, 12, 31) << 53;
    QTest::newRow("2024-01-01 Monday") << QDate(2024, 1, 1) << 1;
    QTest::newRow("2023-01-01 Sunday") << QDate(2023, 1, 1) << 52;
    QTest::newRow("2020-12-31 Thursday") << QDate(2020, 12, 31) << 53;
    QTest::newRow("2027-01-03 Sunday") << QDate(2027, 1, 3) << 53;
    QTest::newRow("2027-01-04 Monday") << QDate(2027, 1, 4) << 1;
    QTest::newRow("2024-06-15") << QDate(2024, 6, 15) << 24;
}

void TestCalendar::isoWeekNumber()
{
    QFETCH(QDate, date);
    QFETCH(int, week);
    // Adding 0.75, which is 18:00, checks that the time of day does not move a date into another
    // week.
    QCOMPARE(WorkingCalendar::IsoWeekNumber(DateTime::fromDate(date) + 0.75), week);
}

// QDate::weekNumber follows ISO 8601, so every day in the loop's range is checked against it. This
// includes days whose week belongs to the neighbouring year.
void TestCalendar::isoWeekNumberMatchesIso8601()
{
    for (QDate date(1990, 1, 1); date.year() <= 2040; date = date.addDays(1))
        QCOMPARE(WorkingCalendar::IsoWeekNumber(DateTime::fromDate(date)), date.weekNumber());
}

void TestCalendar::loadSkipsDuplicatesAndBadLines()
{
    // The fixture starts with a line that reads as 0, repeats a date, and holds an empty line,
    // text, an impossible date and a date with a time.
    WorkingCalendar calendar;
    // The seeded holiday is replaced by the file's list, not merged with it.
    calendar.setHolidayList({day(2000, 1, 1)});
    calendar.dateIniDir = dataFolder();
    QVERIFY(calendar.LoadCalendarFile());
    // The file order is kept, not sorted, and the repeated date appears only once.
    QCOMPARE(calendar.holidayList(), (QList<double>{day(2024, 5, 3), day(2024, 5, 6), day(2024, 1, 1)}));
    QVERIFY(calendar.IsHoliday(day(2024, 1, 1)));
    QVERIFY(!calendar.IsHoliday(day(2000, 1, 1)));
}

void TestCalendar::loadMissingFileKeepsList()
{
    QTemporaryDir folder;
    WorkingCalendar calendar;
    const QList<double> before{day(2024, 5, 3)};
    calendar.setHolidayList(before);
    // The folder exists but holds no Date.ini.
    calendar.dateIniDir = folder.path() + QLatin1Char('/');
    // A missing file returns false and leaves the list as it was.
    QVERIFY(!calendar.LoadCalendarFile());
    QCOMPARE(calendar.holidayList(), before);
    QVERIFY(calendar.IsHoliday(day(2024, 5, 3)));
}

void TestCalendar::saveWritesCrLfDates()
{
    QTemporaryDir folder;
    WorkingCalendar calendar;
    calendar.dateIniDir = folder.path() + QLatin1Char('/');
    QFile old(calendar.calendarFilePath());
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Three lines that must not survive the save.
    old.write("2023/01/01\r\n2023/01/02\r\n2023/01/03\r\n");
    old.close();

    // The zero entry is not written; the other two come out in list order.
    calendar.setHolidayList({day(2024, 5, 6), 0, day(2025, 1, 1)});
    QVERIFY(calendar.SaveCalendarFile());
    // Each date is written as year/month/day, with CR LF after every line.
    QCOMPARE(TestFiles::read(calendar.calendarFilePath()), QByteArray("2024/05/06\r\n2025/01/01\r\n"));
    // Only Date.ini is left in the folder, with no backup or temporary file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Date.ini")});

    WorkingCalendar reread;
    reread.dateIniDir = calendar.dateIniDir;
    QVERIFY(reread.LoadCalendarFile());
    QCOMPARE(reread.holidayList(), (QList<double>{day(2024, 5, 6), day(2025, 1, 1)}));
}

void TestCalendar::saveIntoMissingFolderFails()
{
    QTemporaryDir folder;
    WorkingCalendar calendar;
    // The missing subfolder is not created, so the save fails.
    calendar.dateIniDir = folder.path() + QStringLiteral("/missing/");
    calendar.setHolidayList({day(2024, 5, 6)});
    QVERIFY(!calendar.SaveCalendarFile());
}

// The folder argument has no trailing slash, yet dateIniDir ends up with one. With an empty fourth
// argument the folder is kept, its three holidays are loaded and nothing is written to the data
// folder.
void TestCalendar::startupKeepsFolderWithoutProgramFiles()
{
    QTemporaryDir data;
    WorkingCalendar calendar;
    calendar.setHolidayList({day(2000, 1, 1)});
    QVERIFY(
        !LocateCalendarAtStartup(calendar, QStringLiteral(KELVARO_TEST_DATA "/calendar"), data.path(), {}));
    QCOMPARE(calendar.dateIniDir, dataFolder());
    QCOMPARE(calendar.holidayList().size(), 3);
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("Date.ini"))));
}

void TestCalendar::startupMovesOutOfProgramFiles()
{
    QTemporaryDir programFiles;
    QTemporaryDir data;
    // A folder inside the root that is passed as the fourth argument, so the calendar file starts
    // out under that root.
    const QString programFolder = programFiles.filePath(QStringLiteral("Kelvaro2"));
    QVERIFY(QDir().mkpath(programFolder));
    QVERIFY(
        QFile::copy(dataFolder() + QStringLiteral("Date.ini"), programFolder + QStringLiteral("/Date.ini")));

    WorkingCalendar calendar;
    QVERIFY(LocateCalendarAtStartup(calendar, programFolder + QLatin1Char('/'),
                                    data.path() + QLatin1Char('/'), programFiles.path()));
    // The calendar now points at the data folder. Its Date.ini holds the same dates, in the same
    // order, as the one copied in.
    QCOMPARE(calendar.dateIniDir, data.path() + QLatin1Char('/'));
    QCOMPARE(TestFiles::read(data.filePath(QStringLiteral("Date.ini"))),
             QByteArray("2024/05/03\r\n2024/05/06\r\n2024/01/01\r\n"));
}

void TestCalendar::changeFolder()
{
    QTemporaryDir empty;
    WorkingCalendar calendar;
    calendar.setHolidayList({day(2024, 5, 6)});
    // A folder without a calendar file receives the current holidays.
    QVERIFY(ChangeCalendarFolder(calendar, empty.path()));
    // The trailing slash is added to the folder passed in.
    QCOMPARE(calendar.dateIniDir, empty.path() + QLatin1Char('/'));
    QCOMPARE(TestFiles::read(empty.filePath(QStringLiteral("Date.ini"))), QByteArray("2024/05/06\r\n"));
    // A folder with one gives its holidays.
    QVERIFY(ChangeCalendarFolder(calendar, dataFolder()));
    // The list becomes the fixture's three dates.
    QCOMPARE(calendar.holidayList().size(), 3);
    QVERIFY(!calendar.IsHoliday(day(2024, 5, 7)) && calendar.IsHoliday(day(2024, 5, 3)));
}

// A Date.ini that is a FIFO or larger than its 16 MiB cap is not read and never replaced: the
// holidays stay empty and the reason is told, at start-up and on a change of folder alike.
void TestCalendar::refusedCalendarFileIsKept()
{
    QTemporaryDir programFiles;
    QTemporaryDir data;
    const QString fifo = programFiles.filePath(QStringLiteral("Date.ini"));
    // mkfifo is a POSIX call, so this test needs a system that provides it.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    WorkingCalendar calendar;
    calendar.setHolidayList({day(2000, 1, 1)});
    QString problem;
    // The reason comes back through the fifth argument as InputFile::kNotRegularFile.
    QVERIFY(!LocateCalendarAtStartup(calendar, programFiles.path(), data.path(), programFiles.path(), &problem));
    QCOMPARE(problem, InputFile::kNotRegularFile);
    // Unlike a missing file, a refused file leaves the holiday list empty.
    QVERIFY(calendar.holidayList().isEmpty());
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("Date.ini"))));
    QVERIFY(!QFileInfo(fifo).isFile());

    QTemporaryDir large;
    // 12-byte lines repeated (16 << 20) / 12 + 1 = 1398102 times make 16777224 bytes, 8 above the
    // 16777216-byte cap.
    const QByteArray oversized = QByteArray("2024/05/03\r\n").repeated((16 << 20) / 12 + 1);
    QVERIFY(oversized.size() > 16 << 20);
    QVERIFY(TestFiles::write(large.filePath(QStringLiteral("Date.ini")), oversized));
    calendar.setHolidayList({day(2024, 5, 6)});
    QVERIFY(!ChangeCalendarFolder(calendar, large.path()));
    // The oversized file keeps its full size.
    QCOMPARE(TestFiles::read(large.filePath(QStringLiteral("Date.ini"))).size(), oversized.size());
    // Changing to the folder holding the FIFO is refused as well.
    QVERIFY(!ChangeCalendarFolder(calendar, programFiles.path()));
    QVERIFY(!QFileInfo(fifo).isFile());
}

// No widgets are used here, so QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"

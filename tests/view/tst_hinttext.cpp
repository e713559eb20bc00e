/*
 * Checks the chart information text for a chart whose start and end dates are zero. Each data row
 * is a bit mask of the ten hint flags, plus whether the start-work and actual dates are set. The
 * row's expected lines are compared with the CRLF-split result of BuildHintText.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "view/hinttext.h"

#include <QtTest>

namespace {

double day(int year, int month, int dayOfMonth)
{
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

} // namespace

// The chart information text of a chart whose dates were never set.
class TestHintText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unsetDatesShowEmpty_data();
    void unsetDatesShowEmpty();
};

void TestHintText::unsetDatesShowEmpty_data()
{
    QTest::addColumn<int>("hints");    // bit k: Hint(k + 1)
    QTest::addColumn<bool>("started"); // 着手日 set
    QTest::addColumn<bool>("done");    // 実績日 set
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("start and end unset")
        << 0x006 << true << true << QStringList{QStringLiteral("開始日："), QStringLiteral("終了日：")};
    QTest::newRow("actual dates unset")
        << 0x040 << false << false
        << QStringList{QStringLiteral("実績数：40"), QStringLiteral("着手日："), QStringLiteral("実績日：")};
    QTest::newRow("only the actual end unset")
        << 0x040 << true << false
        << QStringList{QStringLiteral("実績数：40"), QStringLiteral("着手日：2026/06/02(火) 08:00"),
                       QStringLiteral("実績日：")};
}

void TestHintText::unsetDatesShowEmpty()
{
    QFETCH(int, hints);
    QFETCH(bool, started);
    QFETCH(bool, done);
    QFETCH(QStringList, lines);

    WorkingCalendar calendar;
    TChart chart;
    chart.startdate = 0;
    chart.enddate = 0;
    chart.jisseki = 40;
    // Adding 8.0 / 24 of a day puts the time at eight hours, which the third row expects as
    // 2026/06/02(火) 08:00.
    chart.chakushubi = started ? day(2026, 6, 2) + 8.0 / 24 : 0;
    chart.jissekibi = done ? day(2026, 6, 3) + 12.5 / 24 : 0;

    // Bit k of hints becomes flags[k]: 0x006 sets flags 1 and 2, and 0x040 sets flag 6 alone.
    std::array<bool, 10> flags{};
    for (int k = 0; k < 10; ++k)
        flags[k] = hints & (1 << k);
    QCOMPARE(BuildHintText(chart, flags, calendar).split(QStringLiteral("\r\n")), lines);
}

QTEST_MAIN(TestHintText)
#include "tst_hinttext.moc"

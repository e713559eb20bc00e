// The driving chain of linked charts: who precedes whom, and each linked chart's slack in working
// days, worked out by hand on a calendar whose Saturdays, Sundays and 2026/12/23 are holidays.

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/drivingchain.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QRegularExpression>
#include <QTest>

namespace {

double december(int day, int hour)
{
    return DateTime::fromDate(QDate(2026, 12, day)) + hour / 24.0;
}

} // namespace

class TestDrivingChain : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slacks_data();
    void slacks();
    void anEditIsSeenAtTheNextComputation();

private:
    // `charts`: "id:item:first-last" with days of December 2026 (08:00 of the first to 17:00 of the
    // last); `links`: "a-b" held by both charts, "a>b" held by a only.
    void build(const QString &charts, const QString &links);

    Settings m_settings;
    Schedule m_schedule;
    WorkingCalendar m_calendar;
};

void TestDrivingChain::build(const QString &charts, const QString &links)
{
    m_calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    m_calendar.setHolidayList({DateTime::fromDate(QDate(2026, 12, 23))});
    m_calendar.setWorkingHours(8, 17);
    m_schedule.InitNewSchedule(december(1, 0));
    QHash<int, TChart *> byId;
    for (const QString &spec : charts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        const QStringList days = parts[2].split(QLatin1Char('-'));
        const int item = parts[1].toInt();
        while (int(m_schedule.itemlist.size()) <= item)
            m_schedule.AddItem(m_settings);
        auto chart = std::make_unique<TChart>(m_settings);
        chart->idno = parts[0].toInt();
        chart->startdate = december(days[0].toInt(), 8);
        chart->enddate = december(days[1].toInt(), 17);
        chart->startposition = m_calendar.PositionOf(chart->startdate);
        chart->endposition = m_calendar.PositionOf(chart->enddate);
        chart->nissuu = chart->endposition - chart->startposition;
        const int id = chart->idno;
        byId.insert(id, m_schedule.itemlist[item]->addChart(std::move(chart)));
    }
    for (const QString &link : links.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool oneWay = link.contains(QLatin1Char('>'));
        const QStringList ends = link.split(QRegularExpression(QStringLiteral("[->]")));
        TChart *a = byId.value(ends[0].toInt());
        TChart *b = byId.value(ends[1].toInt());
        a->linkidno.append(b->idno);
        if (!oneWay)
            b->linkidno.append(a->idno);
    }
}

void TestDrivingChain::slacks_data()
{
    QTest::addColumn<QString>("charts");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("expected"); // "id=slack", "id=-" for none

    // Mon 7 - Tue 8, then Mon 14 - Tue 15: Wed 9, Thu 10 and Fri 11 lie between, the weekend not.
    QTest::newRow("a weekend between") << "1:0:7-8 2:0:14-15" << "1-2" << "1=3 2=0";
    QTest::newRow("links across items") << "1:0:7-8 2:3:14-15" << "1-2" << "1=3 2=0";
    QTest::newRow("a link held on one side") << "1:0:7-8 2:1:14-15" << "2>1" << "1=3 2=0";
    // Mon 21 - Tue 22, then Thu 24 - Fri 25: only the holiday Wed 23 lies between.
    QTest::newRow("a holiday between") << "1:0:21-22 2:0:24-25" << "1-2" << "1=0 2=0";
    // The longer branch drives; the shorter ends two working days before the group's end (Thu 10,
    // Fri 11).
    QTest::newRow("a fork") << "1:0:7-7 2:0:8-9 3:1:8-11" << "1-2 1-3" << "1=0 2=2 3=0";
    QTest::newRow("unlinked charts have none")
        << "1:0:7-7 2:0:8-8 4:1:7-8 5:1:9-10" << "1-2" << "1=0 2=0 4=- 5=-";
    // Two linked groups end on their own dates.
    QTest::newRow("two groups") << "1:0:7-7 2:0:9-9 3:1:14-14 4:1:18-18" << "1-2 3-4" << "1=1 2=0 3=3 4=0";
    // Equal dates: the smaller id precedes, and has to end before the other starts.
    QTest::newRow("equal dates") << "1:0:7-8 2:1:7-8" << "1-2" << "1=-2 2=0";
    // Equal starts: the earlier end precedes.
    QTest::newRow("equal starts") << "1:0:7-9 2:1:7-8" << "1-2" << "1=0 2=-2";
    // A ring of three is read forward from its first chart: 1 precedes 2 and 3, 2 precedes 3.
    QTest::newRow("a ring of links") << "1:0:7-7 2:0:8-8 3:1:10-11" << "1-2 2-3 3-1" << "1=1 2=1 3=0";
}

void TestDrivingChain::slacks()
{
    QFETCH(QString, charts);
    QFETCH(QString, links);
    QFETCH(QString, expected);
    build(charts, links);
    DrivingChain chain;
    chain.compute(m_schedule, m_calendar);

    QStringList actual;
    for (const QString &entry : expected.split(QLatin1Char(' '))) {
        const int id = entry.section(QLatin1Char('='), 0, 0).toInt();
        const TChart *chart = nullptr;
        m_schedule.forEachChart([&](const TChart &c) {
            if (c.idno == id)
                chart = &c;
        });
        QVERIFY(chart);
        const std::optional<int> slack = chain.slackOf(*chart);
        actual << QString::number(id) + QLatin1Char('=') + (slack ? QString::number(*slack) : QStringLiteral("-"));
        QCOMPARE(chain.isCritical(*chart), slack && *slack <= 0);
    }
    QCOMPARE(actual.join(QLatin1Char(' ')), expected);
}

void TestDrivingChain::anEditIsSeenAtTheNextComputation()
{
    build(QStringLiteral("1:0:7-8 2:0:14-15"), QStringLiteral("1-2"));
    DrivingChain chain;
    chain.compute(m_schedule, m_calendar);
    TChart &first = *m_schedule.itemlist[0]->chartlist[0];
    QCOMPARE(chain.slackOf(first), std::optional<int>(3));
    // Two days later: Wed 9 - Thu 10 leaves Fri 11 before the next start.
    first.startdate = december(9, 8);
    first.enddate = december(10, 17);
    first.startposition = m_calendar.PositionOf(first.startdate);
    first.endposition = m_calendar.PositionOf(first.enddate);
    chain.compute(m_schedule, m_calendar);
    QCOMPARE(chain.slackOf(first), std::optional<int>(1));
}

QTEST_GUILESS_MAIN(TestDrivingChain)
#include "tst_drivingchain.moc"

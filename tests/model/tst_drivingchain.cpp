// The driving chain of linked charts: who precedes whom, and each linked chart's slack in working
// days, worked out by hand on a calendar whose Saturdays, Sundays and 2026/12/23 are holidays.

#include "model/calendar.h"
#include "model/chartlinks.h"
#include "model/datetime.h"
#include "model/drivingchain.h"
#include "model/edithistory.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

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
    void updatesAgreeWithAComputationAfresh();
    void aOneWayLinkGoesAndComesBackWithItsChart();

private:
    // `charts`: "id:item:first-last" with days of December 2026 (08:00 of the first to 17:00 of the
    // last); `links`: "a-b" held by both charts, "a>b" held by a only (b may be no chart's id).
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
        a->linkidno.append(ends[1].toInt()); // an id of no chart stays as it is
        if (b && !oneWay)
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
    // A copy's links not yet made (0) and a link to a chart that is gone link nothing.
    QTest::newRow("links to no chart") << "1:0:7-8 2:0:14-15 3:1:9-9" << "1-2 3>0 3>99" << "1=3 2=0 3=-";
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

// An older file's link held by one chart only: the chart it names has no links of its own and
// is in the chain only while it is named.
void TestDrivingChain::aOneWayLinkGoesAndComesBackWithItsChart()
{
    build(QStringLiteral("1:0:7-8 2:1:14-15 3:1:10-10"), QStringLiteral("1>2"));
    DrivingChain chain;
    chain.compute(m_schedule, m_calendar);
    const auto find = [this](int32_t id) -> const TChart * {
        for (const auto &item : m_schedule.itemlist)
            for (const auto &chart : item->chartlist)
                if (chart->idno == id)
                    return chart.get();
        return nullptr;
    };
    const TChart &named = *m_schedule.itemlist[1]->chartlist[0];
    QCOMPARE(chain.slackOf(named), std::optional<int>(0));

    // The naming chart's item loses it.
    std::unique_ptr<TItem> before = CloneItem(*m_schedule.itemlist[0]);
    m_schedule.itemlist[0]->chartlist.erase(m_schedule.itemlist[0]->chartlist.begin());
    chain.update({{1}, {}, {}}, find);
    QCOMPARE(chain.slackOf(named), std::nullopt);

    // And has it back, as an undo puts it back.
    m_schedule.itemlist[0] = std::move(before);
    chain.update({{}, {m_schedule.itemlist[0]->chartlist[0].get()}, {}}, find);
    TChart &naming = *m_schedule.itemlist[0]->chartlist[0];
    QCOMPARE(chain.slackOf(naming), std::optional<int>(3));
    QCOMPARE(chain.slackOf(named), std::optional<int>(0));

    // It names a chart that was in no chain: Thu 10 can slip Fri 11, Mon 14 and Tue 15.
    const TChart &third = *m_schedule.itemlist[1]->chartlist[1];
    QCOMPARE(chain.slackOf(third), std::nullopt);
    naming.linkidno.append(3);
    chain.update({{1}, {&naming}, {}}, find);
    QCOMPARE(chain.slackOf(third), std::optional<int>(3));
}

namespace {

// Every chart's id and link list, by id: what an edit changed outside its items is found by
// comparing two of these, as the edit history does.
std::map<int32_t, QList<int32_t>> linksByChart(const Schedule &schedule, const std::set<int> &except)
{
    std::map<int32_t, QList<int32_t>> links;
    for (const auto &item : schedule.itemlist)
        if (!except.contains(item->index))
            for (const auto &chart : item->chartlist)
                links.emplace(chart->idno, chart->linkidno.get());
    return links;
}

} // namespace

// Random edits of one or two items at a time (charts moved, linked to charts inside and outside
// the items, unlinked, deleted, copied with their links not yet made, items put back as copies
// the way an undo does): after each the chain updated for what the edit touched gives every
// chart the slack a computation over the whole schedule gives.
void TestDrivingChain::updatesAgreeWithAComputationAfresh()
{
    // Links held on one side too, as an older file has them.
    build(QStringLiteral("1:0:1-2 2:0:3-4 3:1:7-9 4:1:8-10 5:2:14-15 6:2:16-18 7:3:21-22 8:4:24-28 9:5:2-3 "
                         "10:4:9-11 11:3:1-1 12:5:25-28"),
          QStringLiteral("1-2 2-3 3-5 4-6 7-8 9>10 11>3 12>6"));
    m_schedule.nextChartId = 13;
    m_schedule.ReindexItems();
    QRandomGenerator random(20261214);
    DrivingChain kept;
    kept.compute(m_schedule, m_calendar);
    const auto find = [this](int32_t id) -> const TChart * {
        const TChart *found = nullptr;
        m_schedule.forEachChart([&](const TChart &chart) {
            if (chart.idno == id && !found)
                found = &chart;
        });
        return found;
    };
    const int itemCount = int(m_schedule.itemlist.size());
    int linksMade = 0, chartsDeleted = 0;
    for (int step = 0; step < 2000; ++step) {
        std::set<int> scope{int(random.bounded(itemCount))};
        if (random.bounded(3) == 0)
            scope.insert(int(random.bounded(itemCount)));
        std::vector<TChart *> inScope, outside;
        DrivingChain::Touched touched;
        for (const auto &item : m_schedule.itemlist)
            for (const auto &chart : item->chartlist) {
                (scope.contains(item->index) ? inScope : outside).push_back(chart.get());
                if (scope.contains(item->index))
                    touched.idsBefore.push_back(chart->idno);
            }
        const auto linksBefore = linksByChart(m_schedule, scope);
        const auto any = [&random](const std::vector<TChart *> &charts) {
            return charts.empty() ? nullptr : charts[random.bounded(int(charts.size()))];
        };
        TItem &first = *m_schedule.itemlist[*scope.begin()];
        TChart *chart = any(inScope);
        switch (random.bounded(7)) {
        case 0: // moved by whole days
            if (chart) {
                const int days = int(random.bounded(9)) - 4;
                chart->startposition = chart->startposition + days;
                chart->endposition = chart->endposition + days;
            }
            break;
        case 1: // linked within the items or to a chart elsewhere
            if (TChart *other = random.bounded(2) ? any(inScope) : any(outside); chart && other)
                linksMade += LinkCharts(*chart, *other);
            break;
        case 2:
            if (chart)
                UnlinkChart(m_schedule, *chart);
            break;
        case 3: // deleted, with the links to it
            if (chart) {
                UnlinkChart(m_schedule, *chart);
                OwnedList<TChart> &list = m_schedule.itemlist[chart->itemIndex]->chartlist;
                list.erase(std::find_if(list.begin(), list.end(), [chart](const auto &c) { return c.get() == chart; }));
                ++chartsDeleted;
            }
            break;
        case 4: // a copy of a chart, its links not yet made
            if (chart) {
                auto copy = std::make_unique<TChart>(m_settings);
                copy->idno = m_schedule.takeChartId();
                copy->startposition = chart->startposition + 1;
                copy->endposition = chart->endposition + 2;
                copy->linkidno = QList<int32_t>(chart->linkidno.size(), 0);
                first.addChart(std::move(copy));
            }
            break;
        default: // put back as copies, as an undo does
            for (const int index : scope)
                m_schedule.itemlist[index] = CloneItem(*m_schedule.itemlist[index]);
            break;
        }
        m_schedule.ReindexItems();
        for (const int index : scope)
            for (const auto &c : m_schedule.itemlist[index]->chartlist)
                touched.chartsNow.push_back(c.get());
        const auto linksAfter = linksByChart(m_schedule, scope);
        for (const auto &[id, links] : linksAfter)
            if (auto before = linksBefore.find(id); before == linksBefore.end() || before->second != links)
                touched.relinked.push_back(id);
        kept.update(touched, find);

        DrivingChain fresh;
        fresh.compute(m_schedule, m_calendar);
        m_schedule.forEachChart([&](const TChart &c) {
            QVERIFY2(kept.slackOf(c) == fresh.slackOf(c),
                     qPrintable(QStringLiteral("step %1: chart %2 has slack %3, not %4")
                                    .arg(step)
                                    .arg(c.idno)
                                    .arg(kept.slackOf(c).value_or(-999))
                                    .arg(fresh.slackOf(c).value_or(-999))));
        });
        if (QTest::currentTestFailed())
            return;
    }
    // The run did what it is meant to.
    QVERIFY(linksMade > 20);
    QVERIFY(chartsDeleted > 20);
}

QTEST_GUILESS_MAIN(TestDrivingChain)
#include "tst_drivingchain.moc"

// The bundled sample schedule must stay loadable and show what the editor can do.
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QtTest>

class TestSample : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sampleLoadsWithEveryKindOfRecord();
};

namespace {
class NoQuestions : public ScheduleReadObserver
{
public:
    bool askOpenInReferenceMode(const QString &) override { return false; }
};
} // namespace

void TestSample::sampleLoadsWithEveryKindOfRecord()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    NoQuestions observer;
    const ScheduleReadResult result = ReadSchedule(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"), schedule,
                                                   calendar, settings, {}, observer);
    QVERIFY2(result.loaded(), qPrintable(result.message));
    QVERIFY(result.subItemColumnsShown);
    QVERIFY(schedule.itemlist.size() >= 15);
    QCOMPARE(schedule.subItemColCount, 3);

    int charts = 0, links = 0, events = 0, finished = 0, multiLine = 0;
    QSet<QString> groups;
    for (const auto &item : schedule.itemlist) {
        multiLine += item->lineCount() > 1;
        events += int(item->eventlist.size());
        for (const auto &chart : item->chartlist) {
            ++charts;
            links += int(chart->linkidno.size());
            finished += chart->jissekiend;
            groups.insert(chart->group);
            QVERIFY(chart->nissuu > 0);
        }
    }
    QVERIFY(charts >= 25);
    QVERIFY(links >= 10);
    QVERIFY(events >= 5);
    QVERIFY(finished >= 3);
    QVERIFY(multiLine >= 5);
    QVERIFY(groups.size() >= 4);
    QVERIFY(schedule.memolist.size() >= 3);
}

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"

// The bundled sample schedule must stay loadable and show what the editor can do.
#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QRegularExpression>
#include <QtTest>

// Both tests load the bundled sample. The counts are lower bounds, so the sample may grow without
// breaking them.
class TestSample : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sampleLoadsWithEveryKindOfRecord();
    void storedValuesMatchTheProgramsCalendar();
};

namespace {
const QString kSample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");

// Overrides nothing, so every observer call gets ScheduleReadObserver's own behaviour.
class NoQuestions : public ScheduleReadObserver
{
public:
};
} // namespace

void TestSample::sampleLoadsWithEveryKindOfRecord()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    NoQuestions observer;
    const ScheduleReadResult result = ReadSchedule(kSample, schedule, calendar, settings, observer);
    QVERIFY2(result.loaded(), qPrintable(result.message));
    QVERIFY(result.subItemColumnsShown);
    QVERIFY(schedule.itemlist.size() >= 15);
    QCOMPARE(schedule.subItemColCount, 3);

    int charts = 0, links = 0, events = 0, finished = 0, multiLine = 0;
    QSet<QString> groups;
    for (const auto &item : schedule.itemlist) {
        // The bool adds 1 for each item with more than one line.
        multiLine += item->lineCount() > 1;
        events += int(item->eventlist.size());
        for (const auto &chart : item->chartlist) {
            ++charts;
            links += int(chart->linkidno.size());
            finished += chart->jissekiend;
            groups.insert(chart->group);
            // Every chart must span a positive number of positions.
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

// Opened with the program's default calendar (Sunday the only weekday holiday, no single
// holidays), the sample shows the working days it stores, and every chart in progress has the
// date its actual progress reached.
void TestSample::storedValuesMatchTheProgramsCalendar()
{
    Settings settings;
    WorkingCalendar calendar;
    // Index 0 is the only day marked as a holiday.
    calendar.weekdayHolidays = {true, false, false, false, false, false, false};
    Schedule schedule;
    NoQuestions observer;
    const ScheduleReadResult result = ReadSchedule(kSample, schedule, calendar, settings, observer);
    QVERIFY2(result.loaded(), qPrintable(result.message));
    QVERIFY(schedule.hiddenItems.empty());

    QFile file(kSample);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The sample is CP932 text, so it is decoded before the pattern is matched.
    const QString text = TextCodec::fromCp932(file.readAll());
    QStringList stored;
    // Stored values are collected in file order and computed ones in item and chart order. The
    // list comparison therefore needs both orders to agree, and needs no hidden items.
    static const QRegularExpression workingDays(QStringLiteral("<jitsudounissuu>([^<]*)</jitsudounissuu>"));
    for (const QRegularExpressionMatch &match : workingDays.globalMatch(text))
        stored.append(match.captured(1));

    QStringList computed;
    int inProgress = 0;
    for (const auto &item : schedule.itemlist) {
        for (const auto &chart : item->chartlist) {
            // Two decimals, so a length of 3 is compared as "3.00".
            computed.append(QString::number(double(calendar.WorkingLength(*chart)), 'f', 2));
            // A chart is in progress when it has actual progress but is not marked finished.
            if (chart->jisseki > 0 && !chart->jissekiend) {
                ++inProgress;
                QVERIFY2(chart->jissekibi > 0, qPrintable(chart->text));
                QVERIFY2(chart->jissekibi >= chart->chakushubi, qPrintable(chart->text));
            }
        }
    }
    QCOMPARE(stored, computed);
    QVERIFY(inProgress >= 3);
}

QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"

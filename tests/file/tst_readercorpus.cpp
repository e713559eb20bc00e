#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/scheduleconsistency.h"

#include <QDir>
#include <QTest>

// Replays every file of the reader's fuzzing corpus: the valid seeds must load, and inputs that
// once broke the reader (named "crash-…") must be read without harm.
class tst_ReaderCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

namespace {

class SilentObserver : public ScheduleReadObserver
{
public:
    int finished = 0;
    void progressFinished() override { ++finished; }
};

} // namespace

void tst_ReaderCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(KELVARO_TEST_DATA "/reader/corpus"));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

void tst_ReaderCorpus::replay()
{
    QFETCH(QString, path);
    Schedule schedule;
    schedule.InitNewSchedule(DateTime::fromDate(QDate(2024, 1, 15)));
    WorkingCalendar calendar;
    SilentObserver observer;
    const ScheduleReadResult result = ReadSchedule(path, schedule, calendar, Settings(), observer);

    if (!QFileInfo(path).fileName().startsWith(QStringLiteral("crash-"))) {
        QVERIFY2(result.loaded(), qPrintable(result.message));
        QVERIFY(!schedule.itemlist.empty());
    }
    // Whatever was kept is consistent, by the fuzz target's rules.
    const QString problem = ScheduleConsistency::problem(schedule);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (result.status != ScheduleReadResult::Status::BadData)
        QCOMPARE(observer.finished, 1);
}

QTEST_GUILESS_MAIN(tst_ReaderCorpus)
#include "tst_readercorpus.moc"

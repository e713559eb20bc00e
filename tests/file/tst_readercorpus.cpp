#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/calendarconsistency.h"
#include "support/scheduleconsistency.h"
#include "support/settingsconsistency.h"
#include "support/csvimportconsistency.h"
#include "support/roundtripconsistency.h"
#include "support/templateconsistency.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Replays every file of the fuzzing corpora of the readers of outside input, by the rules of
// their fuzz targets. Schedule files: the valid seeds must load, and inputs that once broke the
// reader (named "crash-…") must be read without harm.
class tst_ReaderCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
    void settingsFiles_data();
    void settingsFiles();
    void calendarFiles_data();
    void calendarFiles();
    void templateFiles_data();
    void templateFiles();
    void csvImportFiles_data();
    void csvImportFiles();
    void roundTripFiles_data();
    void roundTripFiles();
};

namespace {

void addCorpusRows(const QString &folder)
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(KELVARO_TEST_DATA "/") + folder);
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << corpus.filePath(name);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

class SilentObserver : public ScheduleReadObserver
{
public:
    int finished = 0;
    void progressFinished() override { ++finished; }
};

} // namespace

void tst_ReaderCorpus::replay_data()
{
    addCorpusRows(QStringLiteral("reader/corpus"));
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
    // And a save of it reads back to the same save.
    const QString resaved = ScheduleConsistency::problemSavingTwice(schedule, calendar, Settings());
    QVERIFY2(resaved.isEmpty(), qPrintable(resaved));
}

void tst_ReaderCorpus::settingsFiles_data()
{
    addCorpusRows(QStringLiteral("settings/corpus"));
}

void tst_ReaderCorpus::settingsFiles()
{
    QFETCH(QString, path);
    QTemporaryDir scratch;
    const QString problem = SettingsConsistency::problemReading(contents(path), scratch.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_ReaderCorpus::calendarFiles_data()
{
    addCorpusRows(QStringLiteral("calendar/corpus"));
}

void tst_ReaderCorpus::calendarFiles()
{
    QFETCH(QString, path);
    QTemporaryDir scratch;
    const QString problem = CalendarConsistency::problemReading(contents(path), scratch.path());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_ReaderCorpus::templateFiles_data()
{
    addCorpusRows(QStringLiteral("template/corpus"));
}

// As in the fuzz target, the first byte of each file chooses the working hours per day.
void tst_ReaderCorpus::templateFiles()
{
    QFETCH(QString, path);
    const QByteArray bytes = contents(path);
    QVERIFY(!bytes.isEmpty());
    const QString problem =
        TemplateConsistency::problemReading(QByteArrayView(bytes).sliced(1), 1 + quint8(bytes[0]) % 24);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_ReaderCorpus::csvImportFiles_data()
{
    addCorpusRows(QStringLiteral("csvimport/corpus"));
}

void tst_ReaderCorpus::csvImportFiles()
{
    QFETCH(QString, path);
    const QString problem = CsvImportConsistency::problemImporting(contents(path));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_ReaderCorpus::roundTripFiles_data()
{
    addCorpusRows(QStringLiteral("roundtrip/corpus"));
}

// As in the fuzz target, the first byte of each file chooses the encoding of the save.
void tst_ReaderCorpus::roundTripFiles()
{
    QFETCH(QString, path);
    const QByteArray bytes = contents(path);
    QVERIFY(!bytes.isEmpty());
    const QString problem = RoundTripConsistency::problemRoundTrip(QByteArrayView(bytes).sliced(1), (bytes[0] & 1) != 0);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_GUILESS_MAIN(tst_ReaderCorpus)
#include "tst_readercorpus.moc"

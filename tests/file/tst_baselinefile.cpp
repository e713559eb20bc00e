// The baseline in the schedule file: extra elements inside each chart (and the day it was taken at
// the top), kept by this reader, skipped without harm by the rules every reader of the format
// follows for elements it does not know, shown by --dump and kept exactly by a save and a reload.

#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/recordsdump.h"
#include "support/testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kFixture = QStringLiteral(KELVARO_TEST_DATA "/baseline/baseline.xml");

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Read
{
    Schedule schedule;
    WorkingCalendar calendar;
};

void readInto(Read &read, const QByteArray &bytes)
{
    Settings settings;
    read.schedule.InitNewSchedule(DateTime::fromDate(QDate(2026, 12, 13)));
    ScheduleReadObserver quiet;
    QVERIFY(ReadScheduleData(bytes, read.schedule, read.calendar, settings, quiet).loaded());
}

QJsonObject dumpOf(const Read &read)
{
    return QJsonDocument::fromJson(RecordsDump(read.schedule, read.calendar)).object();
}

// The dump without the baseline's keys.
QJsonObject withoutBaseline(QJsonObject dump)
{
    dump.remove(QStringLiteral("kijunSakuseibi"));
    QJsonArray items = dump.value(QStringLiteral("itemlist")).toArray();
    for (auto item : items) {
        QJsonObject object = item.toObject();
        QJsonArray charts = object.value(QStringLiteral("chartlist")).toArray();
        for (auto chart : charts) {
            QJsonObject values = chart.toObject();
            values.remove(QStringLiteral("kijunStartdate"));
            values.remove(QStringLiteral("kijunEnddate"));
            chart = values;
        }
        object.insert(QStringLiteral("chartlist"), charts);
        item = object;
    }
    dump.insert(QStringLiteral("itemlist"), items);
    return dump;
}

QString textOf(const QJsonValue &dateTime)
{
    return dateTime.toObject().value(QStringLiteral("text")).toString();
}

QJsonObject chartOf(const QJsonObject &dump, int item, int chart)
{
    return dump.value(QStringLiteral("itemlist"))[item][QStringLiteral("chartlist")][chart].toObject();
}

} // namespace

class TestBaselineFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readAndDumped();
    void unknownToAnOlderReader();
    void saveAndReloadKeepItExactly();
    void aChartTakenIntoAnotherFileHasNone();
};

void TestBaselineFile::readAndDumped()
{
    Read read;
    readInto(read, readBytes(kFixture));
    const QJsonObject dump = dumpOf(read);
    QCOMPARE(textOf(dump.value(QStringLiteral("kijunSakuseibi"))), QStringLiteral("2026/12/01 09:30:00"));
    const QJsonObject moved = chartOf(dump, 0, 0);
    QCOMPARE(textOf(moved.value(QStringLiteral("kijunStartdate"))), QStringLiteral("2026/12/07 08:00:00"));
    QCOMPARE(textOf(moved.value(QStringLiteral("kijunEnddate"))), QStringLiteral("2026/12/08 17:00:00"));
    const QJsonObject kept = chartOf(dump, 0, 1);
    QCOMPARE(textOf(kept.value(QStringLiteral("kijunStartdate"))), QStringLiteral("2026/12/14 08:00:00"));
    // The chart added after the baseline has none.
    QVERIFY(!chartOf(dump, 1, 0).contains(QStringLiteral("kijunStartdate")));
    QCOMPARE(read.schedule.baseline.size(), 2);
}

void TestBaselineFile::unknownToAnOlderReader()
{
    const QByteArray withBaseline = readBytes(kFixture);
    // The file as a reader that never heard of the baseline sees it: the same elements under names
    // it does not know.
    QByteArray unknownNames = withBaseline;
    unknownNames.replace("kijun", "mishiyou");
    // The file as it was before the baseline was taken.
    QByteArray without;
    for (const QByteArray &line : withBaseline.split('\n'))
        if (!line.contains("kijun"))
            without += line + '\n';
    without.chop(1);
    QVERIFY(without.size() < withBaseline.size());

    Read plain, unknown, full;
    readInto(plain, without);
    readInto(unknown, unknownNames);
    readInto(full, withBaseline);
    QVERIFY(!plain.schedule.baseline.exists());
    QVERIFY(!unknown.schedule.baseline.exists());
    // Not one value moves: the elements are skipped whole, and this reader's baseline is all the
    // difference.
    QCOMPARE(dumpOf(unknown), dumpOf(plain));
    QCOMPARE(withoutBaseline(dumpOf(full)), dumpOf(plain));
    QVERIFY(dumpOf(full) != dumpOf(plain));
}

void TestBaselineFile::saveAndReloadKeepItExactly()
{
    Read first;
    readInto(first, readBytes(kFixture));
    ScheduleWriteOptions options;
    options.encoding = QStringLiteral("UTF-8");
    const QByteArray saved = BuildScheduleBytes(first.schedule, first.calendar, options);
    QVERIFY(saved.contains("<kijunSakuseibi>2026/12/01 09:30</kijunSakuseibi>\r\n"));
    QVERIFY(saved.contains("<kijunStartdate>2026/12/07 08:00</kijunStartdate>\r\n"
                           "<kijunEnddate>2026/12/08 17:00</kijunEnddate>\r\n</chart>"));
    QCOMPARE(saved.count("<kijunStartdate>"), 2);

    Read second;
    readInto(second, saved);
    QCOMPARE(second.schedule.baseline, first.schedule.baseline);
    QCOMPARE(dumpOf(second), dumpOf(first));
    // And the second save writes the same bytes.
    QCOMPARE(BuildScheduleBytes(second.schedule, second.calendar, options), saved);
}

void TestBaselineFile::aChartTakenIntoAnotherFileHasNone()
{
    Read read;
    readInto(read, readBytes(kFixture));
    ScheduleWriteOptions options;
    ChartIdRemap remap;
    remap.offset = 10;
    const QString moved = ScheduleItemText(*read.schedule.itemlist[0], read.schedule, read.calendar, options, remap);
    QVERIFY(moved.contains(QStringLiteral("<idno>11</idno>")));
    QVERIFY(!moved.contains(QStringLiteral("kijun")));
}

QTEST_GUILESS_MAIN(TestBaselineFile)
#include "tst_baselinefile.moc"

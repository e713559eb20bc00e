// Items moved or copied into another schedule file: ids and links in the target, the target's own
// items and memos kept, the source after a move, and the targets that are refused.

#include "edit/item/itemtransfer.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/chartlinks.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/editlock.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ItemTransfer;

namespace {

// Returns the serial date of day d of a fixed month plus hour/24 of a day. With the default hour,
// day(3) is 8 o'clock on day 3 and day(4, 17) is 17 o'clock on day 4, so a chart from addChart
// runs from 8 on its day to 17 on the next.
double day(int d, int hour = 8)
{
    return DateTime::fromDate(QDate(2024, 5, d)) + hour / 24.0;
}

// Overrides nothing, so every observer hook keeps the base class behaviour. It exists only because
// ReadSchedule takes an observer.
class SilentObserver : public ScheduleReadObserver
{
};

// Builds a chart with a fixed id and dates and hands its ownership to the item. It also keeps
// nextChartId above every id set here: after ids 5, 7 and 9 it is at least 10.
TChart *addChart(Schedule &schedule, const Settings &settings, TItem &item, int32_t id, int d)
{
    auto chart = std::make_unique<TChart>(settings);
    chart->idno = id;
    chart->text = QStringLiteral("作業%1").arg(id);
    chart->startdate = day(d);
    chart->enddate = day(d + 1, 17);
    schedule.nextChartId = std::max(schedule.nextChartId, id + 1);
    return item.addChart(std::move(chart));
}

// Three items "A", "B", "C" with charts 5, 7 and 9; 5 is linked with 7 and with 9.
struct Source
{
    Settings settings{QStringLiteral("/opt/kelvaro2/")};
    WorkingCalendar calendar;
    Schedule schedule;

    // Items are added in order, so itemlist holds A, B, C at indexes 0 to 2, with charts on days
    // 2, 3 and 4.
    Source()
    {
        schedule.InitNewSchedule(day(1));
        schedule.title = QStringLiteral("元の工程");
        const int32_t ids[] = {5, 7, 9};
        for (int i = 0; i < 3; ++i) {
            TItem *item = schedule.AddItem(settings);
            item->text = QString(QChar(u'A' + i));
            addChart(schedule, settings, *item, ids[i], 2 + i);
        }
        // Chart 5 ends up naming 7 and 9. refusedTargetsChangeNothing expects exactly {7, 9} after
        // a refused move.
        TChart &first = *schedule.itemlist[0]->chartlist[0];
        LinkCharts(first, *schedule.itemlist[1]->chartlist[0]);
        LinkCharts(first, *schedule.itemlist[2]->chartlist[0]);
    }
};

// A file written by the writer: item "T" with charts 3 and 12, and a memo "覚え".
void writeTarget(const QString &path, const QString &encoding)
{
    Settings settings{QStringLiteral("/opt/kelvaro2/")};
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.InitNewSchedule(day(1));
    schedule.title = QStringLiteral("移動先");
    TItem *item = schedule.AddItem(settings);
    item->text = QStringLiteral("T");
    addChart(schedule, settings, *item, 3, 3);
    addChart(schedule, settings, *item, 12, 6);
    auto memo = std::make_unique<TMemoBox>();
    memo->text = QStringLiteral("覚え");
    memo->width = 80;
    memo->height = 20;
    schedule.memolist.push_back(std::move(memo));
    // QVERIFY inside a void helper returns only from this function. A failed save is recorded, but
    // the calling test goes on.
    ScheduleWriteOptions options;
    options.encoding = encoding;
    QVERIFY(WriteSchedule(schedule, calendar, path, options).saved());
}

struct Loaded
{
    Settings settings{QStringLiteral("/opt/kelvaro2/")};
    WorkingCalendar calendar;
    Schedule schedule;
    bool ok = false;

    // ok is true only when the reader reports the file loaded. Each test checks it before looking
    // at items or charts.
    explicit Loaded(const QString &path)
    {
        schedule.InitNewSchedule(day(1));
        SilentObserver observer;
        ok = ReadSchedule(path, schedule, calendar, settings, observer).loaded();
    }

    // Texts are trimmed before comparison, the same way as in the free texts() below.
    QStringList texts() const
    {
        QStringList result;
        for (const auto &item : schedule.itemlist)
            result.append(item->text.trimmed());
        return result;
    }
    // Indexes itemlist and chartlist directly. The item and the chart must exist.
    const TChart &chart(int item, int index = 0) const { return *schedule.itemlist[item]->chartlist[index]; }
};

QStringList texts(const Schedule &schedule)
{
    QStringList result;
    for (const auto &item : schedule.itemlist)
        result.append(item->text.trimmed());
    return result;
}

// Returns an empty array when the file cannot be opened, so byte comparisons still run.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestItemTransfer : public QObject
{
    Q_OBJECT
private slots:
    void intoExistingFile_data();
    void intoExistingFile();
    void intoNewFile();
    void utf8TargetStaysUtf8();
    void refusedTargetsChangeNothing_data();
    void refusedTargetsChangeNothing();
    void targetName_data();
    void targetName();
    void linksToChartsOnMissingLinesAreLeftOut();
};

// Copy leaves all three source items. Moving items 0 and 1 leaves only C.
void TestItemTransfer::intoExistingFile_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("sourceAfter");
    QTest::newRow("copy") << Mode::Copy << QStringList{"A", "B", "C"};
    QTest::newRow("move") << Mode::Move << QStringList{"C"};
}

void TestItemTransfer::intoExistingFile()
{
    QFETCH(Mode, mode);
    QFETCH(QStringList, sourceAfter);
    QTemporaryDir dir;
    const QString target = dir.filePath("target.xml");
    writeTarget(target, QStringLiteral("Shift_JIS"));
    Source source;

    // The indexes come in as {1, 0}, yet the target lists A before B. The sent items are appended
    // after the target's own item in source order. The last argument names the open file, which
    // differs from the target.
    const Result result = TransferItems(source.schedule, source.calendar, ScheduleWriteOptions(), {1, 0}, mode,
                                        target, dir.filePath("source.xml"));
    QVERIFY(result.written());

    // Ids 5 and 7 follow the target's largest id 12: 13 and 15; the link to 9 (not sent) is gone.
    const Loaded written(target);
    QVERIFY(written.ok);
    QCOMPARE(written.texts(), (QStringList{"T", "A", "B"}));
    QCOMPARE(written.chart(0, 1).idno, 12);
    // Every sent id is shifted by the same amount, 13 − 5 = 8, so 7 becomes 15 and the gap between
    // them is kept.
    QCOMPARE(written.chart(1).idno, 13);
    QCOMPARE(written.chart(2).idno, 15);
    // Surviving links are rewritten to the new ids in both directions.
    QCOMPARE(written.chart(1).linkidno, (QList<int32_t>{15}));
    QCOMPARE(written.chart(2).linkidno, (QList<int32_t>{13}));
    // The target keeps its own title and memo; only items are added.
    QCOMPARE(written.schedule.title, QStringLiteral("移動先"));
    QCOMPARE(written.schedule.memolist.size(), size_t(1));
    QCOMPARE(written.schedule.memolist.front()->text.trimmed(), QStringLiteral("覚え"));

    QCOMPARE(texts(source.schedule), sourceAfter);
    if (mode == Mode::Move) {
        // The chart left behind no longer names the moved one.
        const TItem &left = *source.schedule.itemlist[0];
        // The remaining item is renumbered to index 0.
        QCOMPARE(left.index, 0);
        QVERIFY(!left.chartlist[0]->linkidno.contains(5));
    }
}

void TestItemTransfer::intoNewFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("new.xml");
    Source source;

    // A new file takes the source's title. Ids restart so the first sent chart gets 1: 7 − 6 = 1
    // and 9 − 6 = 3. The empty last argument means no open file to guard.
    QVERIFY(TransferItems(source.schedule, source.calendar, ScheduleWriteOptions(), {2, 1}, Mode::Copy, target,
                          QString())
                .written());

    const Loaded written(target);
    QVERIFY(written.ok);
    QCOMPARE(written.schedule.title, QStringLiteral("元の工程"));
    QCOMPARE(written.texts(), (QStringList{"B", "C"}));
    QCOMPARE(written.chart(0).idno, 1);
    QCOMPARE(written.chart(1).idno, 3);
    // B and C were linked only to chart 5, which is not sent, so no link remains.
    QVERIFY(written.chart(0).linkidno.isEmpty());
    QVERIFY(written.schedule.memolist.empty());
    // Checks the writer's CRLF line layout, including an empty memolist element when there are no
    // memos.
    QVERIFY(contents(target).contains("<itemlist>\r\n<item>"));
    QVERIFY(contents(target).endsWith("</itemlist>\r\n<memolist>\r\n</memolist>\r\n</schedule>\r\n"));
}

void TestItemTransfer::utf8TargetStaysUtf8()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("utf8.xml");
    writeTarget(target, QStringLiteral("UTF-8"));
    Source source;
    source.schedule.itemlist[0]->text = QStringLiteral("鷗外"); // 鷗 has no CP932 form

    ScheduleWriteOptions options; // Shift_JIS
    QVERIFY(TransferItems(source.schedule, source.calendar, options, {0}, Mode::Copy, target, QString()).written());

    const QByteArray bytes = contents(target);
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
    QVERIFY(bytes.contains(QStringLiteral("鷗外").toUtf8()));
    QVERIFY(bytes.contains(QStringLiteral("覚え").toUtf8()));
}

void TestItemTransfer::refusedTargetsChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Result::Status>("status");
    QTest::addColumn<QString>("message");
    // The message column is compared as a prefix of the result's message.
    QTest::newRow("the open file") << "current" << Result::Status::CurrentFile << kCurrentFile;
    QTest::newRow("held by another instance") << "held" << Result::Status::InUse << kTargetInUse;
    QTest::newRow("folder not writable") << "readonly" << Result::Status::WriteFailed << kCannotWrite;
    QTest::newRow("an xml file of another program") << "other" << Result::Status::NotASchedule << kNotASchedule;
    QTest::newRow("a schedule cut short") << "cut" << Result::Status::NotASchedule << kNotASchedule;
    QTest::newRow("a schedule on one line") << "oneline" << Result::Status::NotASchedule << kNotASchedule;
}

void TestItemTransfer::refusedTargetsChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(Result::Status, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The target sits in a subfolder so that folder's permissions can be changed without touching
    // the temporary root.
    QDir(dir.path()).mkdir("sub");
    const QString target = dir.filePath("sub/target.xml");
    writeTarget(target, QStringLiteral("Shift_JIS"));
    // QVERIFY here returns only from the lambda.
    const auto replace = [&target](const QByteArray &bytes) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    if (kind == "other")
        replace("<?xml version=\"1.0\"?>\r\n<config>\r\n<value>1</value>\r\n</config>\r\n");
    else if (kind == "cut")
        replace(contents(target).left(contents(target).size() * 2 / 3));
    else if (kind == "oneline")
        replace(contents(target).replace("\r\n", ""));
    const QByteArray before = contents(target);
    Source source;

    // The open file named another way still is the open file.
    const QString current = kind == "current" ? dir.filePath("sub/../sub/target.xml") : dir.filePath("open.xml");
    // In the held case this lock stands for another instance holding the target. It is released
    // when the test ends.
    EditLock otherInstance;
    if (kind == "held")
        QVERIFY(otherInstance.acquire(target));
    // Saved so the folder's permissions can be restored right after the transfer, before any check
    // that could end the test early.
    const QFile::Permissions folder = QFile::permissions(dir.filePath("sub"));
    if (kind == "readonly") {
        QFile::setPermissions(dir.filePath("sub"), QFile::ReadOwner | QFile::ExeOwner);
        // Some accounts can write to the folder regardless of its permission bits; the row cannot
        // be tested then.
        if (QFileInfo(dir.filePath("sub")).isWritable())
            QSKIP("running with rights that ignore folder permissions");
    }

    // A move of item 0. On refusal the source must keep all three items and chart 5's links.
    const Result result =
        TransferItems(source.schedule, source.calendar, ScheduleWriteOptions(), {0}, Mode::Move, target, current);
    QFile::setPermissions(dir.filePath("sub"), folder);

    QCOMPARE(result.status, status);
    QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
    QCOMPARE(contents(target), before);
    QCOMPARE(texts(source.schedule), (QStringList{"A", "B", "C"}));
    QCOMPARE(source.schedule.itemlist[0]->chartlist[0]->linkidno, (QList<int32_t>{7, 9}));
}

void TestItemTransfer::linksToChartsOnMissingLinesAreLeftOut()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.xml");
    Source source;
    // Chart 7 of item B lies on a line B no longer has: it is not written, and neither is the
    // link to it.
    source.schedule.itemlist[1]->chartlist[0]->line = 3;
    QVERIFY(TransferItems(source.schedule, source.calendar, ScheduleWriteOptions(), {0, 1}, Mode::Copy, target,
                          QString())
                .written());
    const QByteArray bytes = contents(target);
    // Checks the raw bytes: no link element is written at all.
    QVERIFY(!bytes.contains("<linkidno>"));
    const Loaded written(target);
    QVERIFY(written.ok);
    QCOMPARE(written.texts(), (QStringList{"A", "B"}));
    // B is written, but with no charts.
    QVERIFY(written.schedule.itemlist[1]->chartlist.empty());
    QVERIFY(written.chart(0).linkidno.isEmpty());
}

void TestItemTransfer::targetName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << kNoFileName;
    QTest::newRow("not xml") << "/tmp/plan.csv" << kWrongFileType;
    // An upper-case suffix is accepted, shown by an empty message.
    QTest::newRow("upper-case suffix") << "/tmp/PLAN.XML" << "";
    QTest::newRow("missing folder") << "/tmp/no-such-folder-kelvaro/plan.xml" << kNoFolder;
}

void TestItemTransfer::targetName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(CheckTargetName(name), message);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestItemTransfer)
#include "tst_itemtransfer.moc"

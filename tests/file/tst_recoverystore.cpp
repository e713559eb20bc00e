// The recovery folder: whose copies are listed, what the side file keeps, and what a removal,
// a take-over, a discard and a setting aside do to the files. The snapshot the copy is written
// from writes the same bytes as the schedule itself.

#include "file/recoverystore.h"
#include "file/schedulereader.h"
#include "file/schedulesnapshot.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "settings/settings.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed time written into every side file, so the read-back time can be compared exactly,
// including its seconds. Tests move it with addSecs when they need an older copy.
const QDateTime kWritten(QDate(2026, 12, 13), QTime(10, 5, 2));

RecoveryStore::Entry entryFor(const QString &original, const QString &mode = RecoveryStore::kModeEdit)
{
    // Only the original path, time and mode are set; copyPath and the other fields keep Entry's
    // defaults. It is the store that fills copyPath when it lists orphans.
    RecoveryStore::Entry entry;
    entry.originalPath = original;
    entry.savedAt = kWritten;
    entry.mode = mode;
    return entry;
}

// What a killed instance leaves: its copy, its side file and its lock file, which nobody locks.
void leaveDeadInstance(const QString &folder, const QString &name, const QByteArray &bytes,
                       const RecoveryStore::Entry &entry)
{
    // The folder is made here because these files are planted before any store has started. The
    // three files share one stem, through which the store is expected to pair them.
    QDir().mkpath(folder);
    QVERIFY(TestFiles::write(folder + name + QStringLiteral(".xml"), bytes));
    // The side file's text comes from sideFileText, so it is in the same format the store writes
    // and reads.
    QVERIFY(TestFiles::write(folder + name + QStringLiteral(".json"), RecoveryStore::sideFileText(entry)));
    // An empty file is enough: what is tested is the lock file being present and not held.
    QVERIFY(TestFiles::write(folder + name + QStringLiteral(".lock"), QByteArray()));
}

QStringList filesIn(const QString &folder)
{
    // Sorted so the result does not depend on directory order. QDir::Files leaves out subfolders
    // such as Damaged.
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every test function, so each test starts with a new, empty
    // temporary folder. Copies from one test cannot show up in another.
    void init();

    void copiesLiveUnderTheDataFolder();
    void sideFileKeepsNameTimeAndMode_data();
    void sideFileKeepsNameTimeAndMode();
    void runningInstancesNeverSeeEachOthersCopies();
    void deadInstancesCopiesAreListedNewestFirst();
    void removeTakesOnlyTheOwnCopy();
    void adoptedCopyBecomesTheOwn();
    void discardAndSetAside();
    void snapshotWritesTheSameBytes();

private:
    // Both paths end in a slash because file names are appended to them directly.
    QString dataFolder() const { return m_dir->path() + QStringLiteral("/data/"); }
    QString recoveryFolder() const { return dataFolder() + QStringLiteral("Recovery/"); }
    // Replacing the pointer in init destroys the previous QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRecoveryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecoveryStore::copiesLiveUnderTheDataFolder()
{
    RecoveryStore store(dataFolder());
    // Every test calls start before any write, orphans, adopt or setAside.
    QVERIFY(store.start());
    const QString original = m_dir->path() + QStringLiteral("/documents/plan.xml");
    QVERIFY(store.write("<schedule/>", entryFor(original)));
    // absolutePath has no trailing slash, so one is appended before comparing it with
    // recoveryFolder().
    QCOMPARE(QFileInfo(store.copyPath()).absolutePath() + QLatin1Char('/'), recoveryFolder());
    QVERIFY(store.copyPath() != original);
    QCOMPARE(TestFiles::read(store.copyPath()), QByteArray("<schedule/>"));
    // Writing the copy must not create the file at the original path.
    QVERIFY(!QFileInfo::exists(original));
}

void TestRecoveryStore::sideFileKeepsNameTimeAndMode_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("hasFile");
    // The two rows differ in path and mode together: the edit row expects hasFile true and the new
    // row expects false.
    QTest::newRow("loaded file") << QStringLiteral("/home/u/工程表①～.xml") << QStringLiteral("edit") << true;
    QTest::newRow("never saved") << QStringLiteral("/home/u/.local/share/Kelvaro2/Schedule1.xml")
                                 << QStringLiteral("new") << false;
}

void TestRecoveryStore::sideFileKeepsNameTimeAndMode()
{
    QFETCH(QString, original);
    QFETCH(QString, mode);
    QFETCH(bool, hasFile);
    RecoveryStore store(dataFolder());
    QVERIFY(store.start());
    QVERIFY(store.write("x", entryFor(original, mode)));

    RecoveryStore::Entry read;
    // readSideFile is static and works from the path alone, as a store reading another instance's
    // side file would.
    QVERIFY(RecoveryStore::readSideFile(store.sidePath(), read));
    QCOMPARE(read.originalPath, original);
    QCOMPARE(read.savedAt, kWritten);
    QCOMPARE(read.mode, mode);
    QCOMPARE(read.hasFile(), hasFile);
}

void TestRecoveryStore::runningInstancesNeverSeeEachOthersCopies()
{
    RecoveryStore first(dataFolder());
    // Two stores on one data folder stand in for two running instances.
    RecoveryStore second(dataFolder());
    QVERIFY(first.start());
    QVERIFY(second.start());
    QVERIFY(first.copyPath() != second.copyPath());
    QVERIFY(first.write("a", entryFor(QStringLiteral("/a.xml"))));
    QVERIFY(second.write("b", entryFor(QStringLiteral("/b.xml"))));

    // Each copy still belongs to a store that is running, so neither store lists the other's copy.
    QVERIFY(first.orphans().isEmpty());
    QVERIFY(second.orphans().isEmpty());
}

void TestRecoveryStore::deadInstancesCopiesAreListedNewestFirst()
{
    RecoveryStore::Entry older = entryFor(QStringLiteral("/older.xml"));
    // One hour (3600 s) older than the other copy, so it must be listed second.
    older.savedAt = kWritten.addSecs(-3600);
    leaveDeadInstance(recoveryFolder(), QStringLiteral("100-aaaa"), "old", older);
    leaveDeadInstance(recoveryFolder(), QStringLiteral("200-bbbb"), "new", entryFor(QStringLiteral("/newer.xml")));

    RecoveryStore store(dataFolder());
    QVERIFY(store.start());
    const QList<RecoveryStore::Entry> orphans = store.orphans();
    QCOMPARE(orphans.size(), 2);
    QCOMPARE(orphans[0].originalPath, QStringLiteral("/newer.xml"));
    // The listed copyPath is the file the store found, built from the stem and the .xml suffix.
    QCOMPARE(orphans[0].copyPath, recoveryFolder() + QStringLiteral("200-bbbb.xml"));
    QCOMPARE(orphans[1].originalPath, QStringLiteral("/older.xml"));
}

void TestRecoveryStore::removeTakesOnlyTheOwnCopy()
{
    RecoveryStore first(dataFolder());
    RecoveryStore second(dataFolder());
    QVERIFY(first.start());
    QVERIFY(second.start());
    QVERIFY(first.write("a", entryFor(QStringLiteral("/a.xml"))));
    QVERIFY(second.write("b", entryFor(QStringLiteral("/b.xml"))));

    // Only first's copy and side file may go; second's bytes and side file must stay.
    first.remove();
    QVERIFY(!QFileInfo::exists(first.copyPath()));
    QVERIFY(!QFileInfo::exists(first.sidePath()));
    QCOMPARE(TestFiles::read(second.copyPath()), QByteArray("b"));
    QVERIFY(QFileInfo::exists(second.sidePath()));
}

void TestRecoveryStore::adoptedCopyBecomesTheOwn()
{
    leaveDeadInstance(recoveryFolder(), QStringLiteral("100-aaaa"), "edited", entryFor(QStringLiteral("/plan.xml")));
    RecoveryStore store(dataFolder());
    QVERIFY(store.start());
    const RecoveryStore::Entry orphan = store.orphans().value(0);
    // After adopt, the orphan's bytes and side file belong to this store's own copy and side file
    // paths.
    QVERIFY(store.adopt(orphan));

    QCOMPARE(TestFiles::read(store.copyPath()), QByteArray("edited"));
    RecoveryStore::Entry read;
    QVERIFY(RecoveryStore::readSideFile(store.sidePath(), read));
    QCOMPARE(read.originalPath, QStringLiteral("/plan.xml"));
    // Nothing of the dead instance is left, and the copy is no orphan any more.
    for (const char *suffix : {".xml", ".json", ".lock"})
        QVERIFY(!QFileInfo::exists(recoveryFolder() + QStringLiteral("100-aaaa") + QLatin1String(suffix)));
    QVERIFY(store.orphans().isEmpty());
}

void TestRecoveryStore::discardAndSetAside()
{
    // Sixty seconds older, so it is listed at index 1, which the check below confirms.
    RecoveryStore::Entry gone = entryFor(QStringLiteral("/a.xml"));
    gone.savedAt = kWritten.addSecs(-60);
    leaveDeadInstance(recoveryFolder(), QStringLiteral("100-aaaa"), "gone", gone);
    leaveDeadInstance(recoveryFolder(), QStringLiteral("200-bbbb"), "broken", entryFor(QStringLiteral("/b.xml")));
    RecoveryStore store(dataFolder());
    QVERIFY(store.start());
    const QList<RecoveryStore::Entry> orphans = store.orphans();
    QCOMPARE(orphans.size(), 2);
    QCOMPARE(orphans[1].originalPath, QStringLiteral("/a.xml"));

    // discard is static and deletes that orphan's files. setAside moves the copy and its side file
    // into Damaged/ and returns the copy's new path.
    RecoveryStore::discard(orphans[1]);
    const QString moved = store.setAside(orphans[0]);
    const QString damaged = recoveryFolder() + QStringLiteral("Damaged/");
    QCOMPARE(moved, damaged + QStringLiteral("200-bbbb.xml"));
    QCOMPARE(TestFiles::read(moved), QByteArray("broken"));
    QVERIFY(QFileInfo::exists(damaged + QStringLiteral("200-bbbb.json")));
    // The Damaged subfolder is not searched for orphans.
    QVERIFY(store.orphans().isEmpty());
    // Only this instance's own lock file is left in the folder.
    const QStringList left = filesIn(recoveryFolder());
    // This store wrote no copy, so the single file left is the lock file created when it started.
    QCOMPARE(left.size(), 1);
    QVERIFY(left.constFirst().endsWith(QStringLiteral(".lock")));
}

void TestRecoveryStore::snapshotWritesTheSameBytes()
{
    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    ScheduleReadObserver quiet;
    // The bundled sample supplies a realistic schedule instead of one built by hand.
    QVERIFY(ReadSchedule(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"), schedule, calendar, settings, quiet)
                .loaded());
    // A hidden item and a memo take part too.
    QVERIFY(!schedule.itemlist.empty());
    // The item is marked not visible and moved from itemlist into hiddenItems, then ReindexItems
    // runs after the list has changed.
    schedule.itemlist.back()->visible = false;
    schedule.hiddenItems.push_back(std::move(schedule.itemlist.back()));
    schedule.itemlist.pop_back();
    schedule.ReindexItems();

    const std::unique_ptr<Schedule> copy = CopySchedule(schedule);
    ScheduleWriteOptions options;
    // Both builds use the same options, so any difference in bytes can only come from the
    // schedules themselves.
    options.encoding = QStringLiteral("UTF-8");
    const QByteArray fromCopy = BuildScheduleBytes(*copy, calendar, options);
    QVERIFY(!fromCopy.isEmpty());
    QCOMPARE(fromCopy, BuildScheduleBytes(schedule, calendar, options));
    // The copy owns its records: emptying the original leaves it whole.
    schedule.DisposeSchedule();
    // Written after DisposeSchedule, the copy still gives the bytes it gave before.
    QCOMPARE(BuildScheduleBytes(*copy, calendar, options), fromCopy);
}

QTEST_GUILESS_MAIN(TestRecoveryStore)
#include "tst_recoverystore.moc"

// The transfer commands in the window: items moved into another file through `TdlgExport`, the
// open file refused, and a new schedule made from an existing file.

#include "edit/item/dlgexport.h"
#include "edit/item/dlgfiletonewdata.h"
#include "edit/item/itemtransfer.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/editlock.h"
#include "platform/ui/modalrun.h"
#include "settings/settings.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QFile>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Days come from DateTime::fromDate, and the hour is added as a fraction of a day. For example,
// at(2026, 12, 3, 8) is the 3rd plus 8/24 ≈ 0.333 of a day.
double at(int y, int m, int d, int hour = 0)
{
    return DateTime::fromDate(QDate(y, m, d)) + hour / 24.0;
}

// Reads the file into a fresh schedule and counts its items. The result of ReadSchedule is not
// checked, so a failed read shows only as whatever count the schedule holds afterwards.
int itemCount(const QString &path)
{
    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    // The schedule is started first so the reader fills a schedule that already has a start date.
    schedule.InitNewSchedule(at(2026, 1, 1));
    ScheduleReadObserver observer;
    ReadSchedule(path, schedule, calendar, settings, observer);
    return int(schedule.itemlist.size());
}

// A file whose view starts on 2026-12-01: an event on 12-05; charts from 12-03 08:00 (with actual
// results), 12-07 and a locked one on 12-09.
QString writeTemplateFile(const QString &path)
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule s;
    s.InitNewSchedule(at(2026, 12, 1));
    TItem *item = s.AddItem(settings);
    item->text = QStringLiteral("工事");
    // Both dates and both positions come from the same calendar, and nissuu is end position minus
    // start position. Each chart gets actual results (jisseki 1, ritsu 50, chakushubi at its
    // start), which the new-from-file command must clear.
    const auto addChart = [&](double start, double end, bool locked) {
        auto chart = std::make_unique<TChart>(settings);
        // Ids are taken in creation order. The test below looks charts up by ids 1, 2 and 3, in
        // the order the three visible charts are added here.
        chart->idno = s.takeChartId();
        chart->startdate = start;
        chart->enddate = end;
        chart->startposition = calendar.PositionOf(start);
        chart->endposition = calendar.PositionOf(end);
        chart->nissuu = chart->endposition - chart->startposition;
        chart->henkouFukaFlg = locked;
        chart->jisseki = 1;
        chart->ritsu = 50;
        chart->chakushubi = start;
        return item->addChart(std::move(chart));
    };
    // Added out of date order: the 7th comes first, then the 3rd. The 3rd is the earliest start,
    // the one the shift counts from.
    addChart(at(2026, 12, 7, 8), at(2026, 12, 8, 17), false);
    addChart(at(2026, 12, 3, 8), at(2026, 12, 4, 17), false);
    // The locked chart (henkouFukaFlg) is expected to keep its date of 12-09 08:00 after the
    // shift.
    addChart(at(2026, 12, 9, 8), at(2026, 12, 9, 17), true);
    auto event = std::make_unique<TEvent>();
    event->eventdate = at(2026, 12, 5);
    event->eventname = QStringLiteral("検査");
    item->eventlist.push_back(std::move(event));
    // A hidden item with a chart on 12-05 (with actual results) and an event on 12-06.
    item = s.AddItem(settings);
    item->text = QStringLiteral("隠した工事");
    item->visible = false;
    addChart(at(2026, 12, 5, 8), at(2026, 12, 5, 17), false);
    auto hiddenEvent = std::make_unique<TEvent>();
    hiddenEvent->eventdate = at(2026, 12, 6);
    hiddenEvent->eventname = QStringLiteral("立会");
    hiddenEvent->item = item;
    item->eventlist.push_back(std::move(hiddenEvent));
    ScheduleWriteOptions options;
    // Returns an empty string when the save fails; the test checks isEmpty before going on.
    return WriteSchedule(s, calendar, path, options).saved() ? path : QString();
}

} // namespace

class TestTransferCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { WindowFixture::isolateHome(); }
    void exportMovesTickedItems();
    void exportRefusesTheOpenFile();
    void exportRefusesAFileThatIsNoSchedule();
    void newFromFileShiftsFromTheFilesStart_data();
    void newFromFileShiftsFromTheFilesStart();
};

void TestTransferCommands::exportMovesTickedItems()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    // The target starts as a copy of the open sample, so it holds the same item count as `before`.
    const QString target = fixture.copy(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"), "other.xml");
    const int before = int(window.schedule().itemlist.size());
    const QString first = window.schedule().itemlist[0]->text;
    // Rows 0 and 2 are ticked below, so the sample must have at least three items.
    QVERIFY(before > 2);
    QVERIFY(window.action(QStringLiteral("actExport"))->isEnabled());

    QList<bool> commits;
    // Stands in for the user on the export dialog. commit is called three times to walk through
    // both refusals before the accepted one.
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &export_ = static_cast<TdlgExport &>(dialog);
        commits.append(export_.commit()); // nothing ticked
        // Ticking all and then unticking all leaves every row clear, so that only rows 0 and 2 are
        // ticked in column 2.
        export_.selectAll(true);
        export_.selectAll(false);
        export_.grid()->item(0, 2)->setCheckState(Qt::Checked);
        export_.grid()->item(2, 2)->setCheckState(Qt::Checked);
        commits.append(export_.commit()); // no file name
        export_.fileNameEdit()->setText(target);
        commits.append(export_.commit()); // Yes
        return dialog.result();
    });
    window.action(QStringLiteral("actExport"))->trigger();

    // Only the third commit, with items ticked and a file named, goes through.
    QCOMPARE(commits, (QList<bool>{false, false, true}));
    QCOMPARE(fixture.prompts().messageTexts(),
             (QStringList{ItemTransfer::kNothingChosen, ItemTransfer::kNoFileName, ItemTransfer::kMoveQuestion}));
    // The two ticked items leave the open schedule and are added to the copy. With 5 items, for
    // example, the window keeps 3 and the target file holds 7.
    QCOMPARE(int(window.schedule().itemlist.size()), before - 2);
    // Item 0 was one of those moved out, so another item is now first.
    QVERIFY(window.schedule().itemlist[0]->text != first);
    QVERIFY(window.document().modified);
    QCOMPARE(itemCount(target), before + 2);
}

void TestTransferCommands::exportRefusesTheOpenFile()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    const QString current = window.document().fileName;
    const int before = int(window.schedule().itemlist.size());
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &export_ = static_cast<TdlgExport &>(dialog);
        export_.grid()->item(0, 2)->setCheckState(Qt::Checked);
        // The file already open is named as the target.
        export_.fileNameEdit()->setText(current);
        export_.commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actExport"))->trigger();

    // The refusal leaves both the schedule in memory and the file on disk unchanged, and the
    // document unmodified.
    QCOMPARE(fixture.prompts().messageTexts().last(), ItemTransfer::kCurrentFile);
    QCOMPARE(int(window.schedule().itemlist.size()), before);
    QCOMPARE(itemCount(current), before);
    QVERIFY(!window.document().modified);
}

void TestTransferCommands::newFromFileShiftsFromTheFilesStart_data()
{
    QTest::addColumn<bool>("todayStart");
    QTest::newRow("view starts on the file's date") << false;
    QTest::newRow("view starts today") << true;
}

void TestTransferCommands::newFromFileShiftsFromTheFilesStart()
{
    QFETCH(bool, todayStart);
    WindowFixture fixture;
    Settings settings;
    // Run both ways, to show that the new view date is the picked date whether or not the view
    // starts today.
    settings.todayStart = todayStart;
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});
    const QString path = writeTemplateFile(fixture.workFolder + "plan.xml");
    QVERIFY(!path.isEmpty());
    QVERIFY(window.action(QStringLiteral("actTemplate"))->isEnabled());

    fixture.prompts().fileNames.enqueue(path);
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &dates = static_cast<TdlgFileToNewData &>(dialog);
        // The earliest chart, 12-03 08:00, is expected on 12-11 08:00. Both events move by the
        // full 10 days: 12-05 to 12-15 and 12-06 to 12-16.
        dates.datePicker()->setDate(QDate(2026, 12, 11)); // 10 days after the file's start
        dates.commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actTemplate"))->trigger();

    QCOMPARE(fixture.prompts().fileRequests.last().caption, QStringLiteral("再利用するファイルを選択して下さい。"));
    const DocumentState &document = window.document();
    // The result is a new document with no file. The source file is not taken as the open file and
    // is not left in use.
    QVERIFY(!document.hasFile);
    QVERIFY(document.fileName != path);
    QVERIFY(!isFileInUse(path));
    QCOMPARE(document.initialViewDate, at(2026, 12, 11));

    const TItem &item = *window.schedule().itemlist[0];
    QCOMPARE(item.eventlist[0]->eventdate, at(2026, 12, 15));
    // By id, in the order they were made: a push may have sorted the list.
    const auto chartWithId = [&item](int32_t id) -> const TChart & {
        for (const auto &chart : item.chartlist)
            if (chart->idno == id)
                return *chart;
        return *item.chartlist.front();
    };
    const TChart &later = chartWithId(1);
    const TChart &earliest = chartWithId(2);
    const TChart &locked = chartWithId(3);
    QCOMPARE(earliest.startdate, at(2026, 12, 11, 8));
    const WorkingCalendar &calendar = window.state().calendar;
    // The later chart keeps its distance in working-calendar positions from the earliest one, not
    // in calendar days.
    QCOMPARE(double(later.startposition - earliest.startposition),
             double(calendar.PositionOf(at(2026, 12, 7, 8)) - calendar.PositionOf(at(2026, 12, 3, 8))));
    // The locked chart is not shifted.
    QCOMPARE(locked.startdate, at(2026, 12, 9, 8));
    // The hidden item is shifted and cleared like the others.
    QCOMPARE(window.schedule().hiddenItems.size(), size_t(1));
    const TItem &hidden = *window.schedule().hiddenItems[0];
    QCOMPARE(hidden.eventlist[0]->eventdate, at(2026, 12, 16));
    const TChart &hiddenChart = *hidden.chartlist[0];
    QCOMPARE(double(hiddenChart.startposition - earliest.startposition),
             double(calendar.PositionOf(at(2026, 12, 5, 8)) - calendar.PositionOf(at(2026, 12, 3, 8))));
    // Actual results are cleared on every chart, the hidden one included.
    for (const TChart *chart : {&later, &earliest, &locked, &hiddenChart}) {
        QCOMPARE(chart->jisseki, 0);
        QCOMPARE(chart->chakushubi, 0.0);
        QCOMPARE(double(chart->ritsu), 0.0);
    }
}

void TestTransferCommands::exportRefusesAFileThatIsNoSchedule()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    // An .xml file of another program.
    const QString target = fixture.workFolder + QStringLiteral("settings.xml");
    // Written verbatim, so the later byte comparison shows the refusal left the file untouched.
    const QByteArray other = "<?xml version=\"1.0\"?>\r\n<config>\r\n<value>1</value>\r\n</config>\r\n";
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(other);
    }
    // An unsaved edit in the open schedule that must survive the refused export.
    window.schedule().itemlist[0]->text = QStringLiteral("編集した項目");
    window.setModified(true);
    const int before = int(window.schedule().itemlist.size());
    // Recorded so the test can show the refusal added no undo step.
    const bool couldUndo = window.state().history.canUndo();
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &export_ = static_cast<TdlgExport &>(dialog);
        export_.grid()->item(0, 2)->setCheckState(Qt::Checked);
        export_.fileNameEdit()->setText(target);
        export_.commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actExport"))->trigger();

    QVERIFY(fixture.prompts().messageTexts().last().startsWith(
        QStringLiteral("指定したファイルはスケジュールのファイルとして読み込めないため、項目を移動・コピーできません。")));
    // The message begins with the fixed refusal text and names the target path.
    QVERIFY(fixture.prompts().messageTexts().last().contains(target));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), other);
    QCOMPARE(int(window.schedule().itemlist.size()), before);
    QCOMPARE(window.schedule().itemlist[0]->text, QStringLiteral("編集した項目"));
    QCOMPARE(window.state().history.canUndo(), couldUndo);
}

QTEST_MAIN(TestTransferCommands)
#include "tst_transfercommands.moc"

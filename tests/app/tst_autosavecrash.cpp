// The whole road of a crash: a child process edits a schedule with the mouse, writes its recovery
// copy once the test clock says the interval and the pause have passed, and is killed with
// SIGKILL. The next start asks the question; Yes gives the edited schedule under the original
// name, marked modified, and the original file is untouched.
//
// The child is this test program run with kChildRole: it starts the editor through the same
// start-up as the program (CreateMainWindow), so the test can hold its clock and drive its mouse.

#include "app/autosavecontroller.h"
#include "app/viewcontroller.h"
#include "file/batchcommands.h"
#include "file/schedulereader.h"
#include "file/schedulesnapshot.h"
#include "file/schedulewriter.h"
#include "platform/ui/paintbox.h"
#include "support/recordsdump.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "view/timeaxis.h"
#include "view/viewgeometry.h"

#include <QJsonDocument>
#include <QProcess>

#include <csignal>
#include <cstdio>

namespace {

const char kChildRole[] = "--autosave-child";
const QByteArray kReady = "copy written";
const QString kSample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
constexpr int kChildTimeoutMs = 120000;

QByteArray dumpOf(const Schedule &schedule, const WorkingCalendar &calendar)
{
    return RecordsDump(schedule, calendar);
}

// The child: program folder, data folder, settings file, schedule file and the file to write the
// expected schedule to. It never returns by itself: the parent kills it.
int runChild(const QStringList &arguments)
{
    if (arguments.size() < 7)
        return 2;
    StartupFolders folders;
    folders.programFolder = arguments[2];
    folders.dataFolder = arguments[3];
    const QString expectedPath = arguments[6];
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    ScopedScriptedPrompts prompts;

    std::unique_ptr<TfrmMain> window =
        CreateMainWindow({QStringLiteral("kelvaro2"), arguments[4], arguments[5]}, folders);
    window->resize(1000, 600);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 3;
    QCoreApplication::processEvents();

    // Drag a chart in sight by its middle two days later.
    QWidget *area = window->pbxChart();
    const int scroll = window->view().geometry().itemScroll.position;
    const TChart *dragged = nullptr;
    for (const auto &item : window->schedule().itemlist)
        for (const auto &chart : item->chartlist)
            if (!dragged && chart->rect.left > 0 && chart->rect.right - chart->rect.left > 30 &&
                chart->rect.right < area->width() - 100 && chart->rect.top - scroll > 0 &&
                chart->rect.bottom - scroll < area->height())
                dragged = chart.get();
    if (!dragged)
        return 7;
    const QPoint from((dragged->rect.left + dragged->rect.right) / 2,
                      (dragged->rect.top + dragged->rect.bottom) / 2 - scroll);
    const QPoint to = from + QPoint(2 * RoundPixels(window->view().geometry().pixelsPerDay), 0);
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, to);
    if (!window->isModified())
        return 4;

    auto *autosave = window->findChild<AutosaveController *>(QStringLiteral("autosaveController"));
    Clock::setFixed(Clock::now().addSecs(5 * 60 + AutosaveController::kPauseSeconds));
    if (!autosave || !autosave->tick())
        return 5;
    autosave->waitForWrite();

    // What a save would have written, for the parent to compare with what it restores.
    std::unique_ptr<Schedule> expected = CopySchedule(window->schedule());
    ScheduleWriteOptions options;
    options.encoding = QStringLiteral("UTF-8");
    if (!WriteSchedule(*expected, window->calendar(), expectedPath, options).saved())
        return 6;

    std::fputs(kReady.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

class TestAutosaveCrash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { WindowFixture::isolateHome(); }
    void killedEditIsRestoredAtTheNextStart();
};

void TestAutosaveCrash::killedEditIsRestoredAtTheNextStart()
{
    WindowFixture fixture;
    const QString file = fixture.copy(kSample, QStringLiteral("plan.xml"));
    const QByteArray originalBytes = TestFiles::read(file);
    Settings settings;
    settings.InitialLoad = false;
    settings.DateFit = true;
    settings.BackupDir = fixture.workFolder + QStringLiteral("backup/");
    const QString ini = fixture.writeSettings(settings);
    const QString expectedPath = fixture.workFolder + QStringLiteral("expected.xml");

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KELVARO_NO_SPLASH"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(kChildRole), fixture.folders.programFolder, fixture.folders.dataFolder, ini, file,
                 expectedPath});
    QVERIFY(child.waitForStarted(kChildTimeoutMs));
    QByteArray said;
    while (!said.contains(kReady) && child.state() == QProcess::Running && child.waitForReadyRead(kChildTimeoutMs))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains(kReady), qPrintable(QStringLiteral("child ended with %1").arg(child.exitCode())));

    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(kChildTimeoutMs));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(TestFiles::read(file), originalBytes);

    fixture.prompts().answers.enqueue(Prompts::Answer::Yes);
    TfrmMain &window = fixture.start({ini, file});
    QVERIFY(fixture.prompts().messageTexts().value(0).startsWith(AutosaveController::kRestoreQuestion));
    QCOMPARE(window.fileName(), file);
    QVERIFY(window.isModified());
    QVERIFY(window.windowTitle().startsWith(file));

    Schedule expected;
    WorkingCalendar calendar = window.calendar();
    QVERIFY(ReadAsOpened(expectedPath, expected, calendar, window.settings()));
    QCOMPARE(dumpOf(window.schedule(), window.calendar()), dumpOf(expected, calendar));
    // The edit is in it: the dragged chart is not where the original has it.
    Schedule original;
    QVERIFY(ReadAsOpened(file, original, calendar, window.settings()));
    QVERIFY(dumpOf(original, calendar) != dumpOf(expected, calendar));
    QCOMPARE(TestFiles::read(file), originalBytes);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArrayView(argv[1]) == kChildRole)
        return runChild(QCoreApplication::arguments());
    TestAutosaveCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_autosavecrash.moc"

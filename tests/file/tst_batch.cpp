/*
 * Tests the batch commands by running the built program as a child process and checking its exit
 * code, standard output and standard error. Before each test, init creates a new temporary folder.
 * run uses it as HOME, as the XDG data and config folders and as the working folder, and points
 * --ini at a settings file that does not exist. The expected exit codes are 0 for success, 1 when
 * a file cannot be read or written, and 2 for a wrong command line, which prints the usage.
 * Several tests load the same fixture in this process with the reader and writer and compare the
 * results with what the child produced. FIFOs created with mkfifo stand in for special files at
 * input and output paths.
 */
#include "file/batchcommands.h"
#include "file/schedulereader.h"
#include "file/schedulewriter.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/clock.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/settings.h"
#include "support/testfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Most tests read this schedule, and dumpPrintsWholeSchedule checks many of its values one by one.
const QString kFixture = QStringLiteral(KELVARO_TEST_DATA "/writer/small.xml");

// One child run. exitCode keeps -1 when the process does not finish within the time limit or does
// not exit normally, so every compare against 0, 1 or 2 then fails. Standard output is kept as
// bytes for JSON parsing, and standard error is decoded as UTF-8.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Adds nothing to ScheduleReadObserver; the in-process loads pass it where the reader asks for an
// observer, so the base class's handling is what they get.
class NoPrompts : public ScheduleReadObserver
{
public:
};

} // namespace

// The batch commands run as a separate program, as a user or a script runs them: with no display
// and no Qt platform plugin chosen.
class tst_Batch : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls init before every test function, so each test gets a new folder. Replacing the
    // unique_ptr destroys the previous QTemporaryDir, which removes its folder by default.
    void init();
    void dumpPrintsWholeSchedule();
    void dumpOfBadFileFails_data();
    void dumpOfBadFileFails();
    void convertWritesWhatTheEditorWrites();
    void convertToUtf8();
    void convertTakesEncodingFromIni();
    void lossyConvertRefusedUnlessAsked();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void helpListsEveryCommand_data();
    void helpListsEveryCommand();
    void specialFilesRefusedAtOnce_data();
    void specialFilesRefusedAtOnce();
    void writeFailureNamesFileAndReason();
    void exportPngPaintsTheView();
    void exportPngOfBadFileFails();
    void importCsvMergesAndSaves();

private:
    Run run(const QStringList &arguments);
    QString program() const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ini;
};

QString tst_Batch::program() const
{
    // The program is built next to the tests' folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../kelvaro2");
}

void tst_Batch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_ini = m_dir->filePath("Kelvaro2.ini"); // absent: the settings' defaults
    // Fails at once, with the path in the message, when the program has not been built where
    // program() looks.
    QVERIFY2(QFile::exists(program()), qPrintable(program()));
}

// Starts the program with the given arguments and waits up to 60 seconds. On a timeout or a crash
// it returns the default Run, with exitCode -1 and empty output.
Run tst_Batch::run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY and WAYLAND_DISPLAY, the child has no display server to connect to.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString()); // empty: no platform chosen
    // HOME and the XDG folders point into the temporary folder, so the child reads and writes no
    // settings or data of the user's.
    environment.insert(QStringLiteral("HOME"), m_dir->path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir->filePath("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath("config"));
    process.setProcessEnvironment(environment);
    // Relative paths in the arguments, such as "out.xml", end up in the temporary folder, which is
    // where the tests look for them.
    process.setWorkingDirectory(m_dir->path());
    process.start(program(), arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Parses the child's --dump output as JSON and checks values named in the format. It then compares
// that output with BatchCommands::DumpSchedule of the same file loaded in this process.
void tst_Batch::dumpPrintsWholeSchedule()
{
    const Run dump = run({QStringLiteral("--dump"), kFixture, QStringLiteral("--ini"), m_ini});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY2(dump.err.isEmpty(), qPrintable(dump.err));
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(dump.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);

    // What the design's names say, from the file.
    QCOMPARE(json.value("title").toString(), QStringLiteral("工程表"));
    QCOMPARE(json.value("fileVersion").toInt(), 280);
    QCOMPARE(json.value("starthour").toInt(), 8);
    QCOMPARE(json.value("endhour").toInt(), 17);
    QCOMPARE(json.value("fukamax").toDouble(), 1.23);
    QCOMPARE(json.value("groups").toArray().size(), kGroupSlots);
    QCOMPARE(json.value("groups")[0].toObject().value("groupname").toString(), QStringLiteral("設計"));
    const QJsonObject item = json.value("itemlist")[0].toObject();
    QCOMPARE(item.value("text").toString().split("\r\n").value(1), QStringLiteral("　"));
    QCOMPARE(item.value("lines").toArray().size(), 2);
    QCOMPARE(item.value("lines")[0]["cells"][0]["text"].toString().trimmed(), QStringLiteral("山田"));
    const QJsonObject chart = item.value("chartlist")[0].toObject();
    QCOMPARE(chart.value("startdate")["text"].toString(), QStringLiteral("2008/04/01 08:00:00"));
    // The day value is the date's serial plus the time as a fraction of a day: 08:00 adds 8 / 24 =
    // 0.333….
    QCOMPARE(chart.value("startdate")["day"].toDouble(), DateTime::fromDate(QDate(2008, 4, 1)) + 8 / 24.0);
    QCOMPARE(chart.value("chakushubi")["text"].toString(), QStringLiteral("2008/04/01 09:30:00"));
    QCOMPARE(chart.value("startposition").toDouble(), 39539.0);
    QCOMPARE(chart.value("jitsudounissuu").toDouble(), 2.0);
    QCOMPARE(chart.value("linkidno").toArray(), QJsonArray({2}));
    QCOMPARE(chart.value("filename")[0].toString(), QStringLiteral("/home/share/設計書.txt"));
    QCOMPARE(item.value("eventlist")[0]["eventname"].toString(), QStringLiteral("レビュー"));
    QCOMPARE(json.value("hiddenItems")[0]["visible"].toInt(), 0);
    QCOMPARE(json.value("memolist")[0]["position"].toDouble(), 39540.5);

    // And everything else: the same load in this process gives the same document.
    Settings settings(QCoreApplication::applicationDirPath() + QStringLiteral("/../"));
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.InitNewSchedule(DateTime::fromDate(Clock::today())); // as the program does
    NoPrompts observer;
    QVERIFY(ReadSchedule(kFixture, schedule, calendar, settings, observer).loaded());
    const QJsonObject expected = BatchCommands::DumpSchedule(schedule, calendar);
    // Compares the expected output key by key first, so a mismatch names the key that differs. The
    // whole-object compare after it also catches keys that only the child printed.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(json, expected);
}

// Four bad inputs. The last two are built from the fixture: secondItem is the offset of the second
// "<item>", found by searching from one byte after the first. The message counts bytes from 1, so
// a zero byte inserted at offset 1000 is reported as byte 1001. The cut-short file keeps only the
// bytes before that second item.
void tst_Batch::dumpOfBadFileFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("no style sheet line")
        << "bad.xml"
        << QByteArray("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n<schedule>\r\n</schedule>\r\n")
        << "データが正しくありません";
    QTest::newRow("not xml") << "bad.txt" << QByteArray("x") << "ファイルの種類が違います";
    // A damaged schedule loads only its first items; the message names the file (FILE).
    const QByteArray whole = TestFiles::read(kFixture);
    const qsizetype secondItem = whole.indexOf("<item>", whole.indexOf("<item>") + 1);
    QTest::newRow("zero byte in the item list")
        << "bad.xml" << QByteArray(whole).insert(secondItem, '\0')
        << QStringLiteral("FILE は %1 バイト目で壊れています").arg(secondItem + 1);
    QTest::newRow("cut short") << "bad.xml" << whole.first(secondItem) << "FILE は途中で切れています";
}

void tst_Batch::dumpOfBadFileFails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(name);
    QVERIFY(TestFiles::write(path, bytes));
    // FILE in the expected message becomes the full path, the way the child prints it.
    message.replace(QStringLiteral("FILE"), path);
    const Run dump = run({QStringLiteral("--dump"), path, QStringLiteral("--ini"), m_ini});
    // A file that cannot be read gives 1, not the 2 of a wrong command line, and prints nothing on
    // standard output.
    QCOMPARE(dump.exitCode, 1);
    QVERIFY(dump.out.isEmpty());
    QVERIFY2(dump.err.contains(message), qPrintable(dump.err));
}

// Builds the bytes the editor would save, using options from the settings, the style sheet path
// and the sub-item columns reported by the read. Only the part from "<schedule>" onwards is
// compared, as the existing note says, while the head is checked separately.
void tst_Batch::convertWritesWhatTheEditorWrites()
{
    const QString out = m_dir->filePath("out.xml");
    const Run convert = run({QStringLiteral("--convert"), kFixture, out, QStringLiteral("--ini"), m_ini});
    QCOMPARE(convert.exitCode, 0);
    QVERIFY2(convert.err.isEmpty(), qPrintable(convert.err));

    // The editor loading the fixture and saving it writes the same bytes.
    const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../");
    Settings settings(programFolder);
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.InitNewSchedule(DateTime::fromDate(Clock::today())); // as the program does
    NoPrompts observer;
    const ScheduleReadResult read = ReadSchedule(kFixture, schedule, calendar, settings, observer);
    QVERIFY(read.loaded());
    ScheduleWriteOptions options = ScheduleWriteOptions::fromSettings(settings, programFolder);
    options.xsl = QStringLiteral("%1Kelvaro2.xsl").arg(programFolder);
    options.subItemColumnsShown = read.subItemColumnsShown;
    const QByteArray expected = BuildScheduleBytes(schedule, calendar, options);
    const QByteArray written = TestFiles::read(out);
    // Only the style sheet line names the program folder, which may be spelt differently.
    QCOMPARE(written.mid(written.indexOf("<schedule>")), expected.mid(expected.indexOf("<schedule>")));
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\r\n"));
    // A fresh settings file names no folder of the user's in it.
    QVERIFY(written.contains("<?xml-stylesheet type=\"text/xsl\" href=\"Kelvaro2.xsl\" media=\"mozilla5\"?>\r\n"));
}

// --encoding UTF-8 changes both the declaration and the bytes, and decoding as UTF-8 gives back
// the Japanese title.
void tst_Batch::convertToUtf8()
{
    const QString out = m_dir->filePath("utf8.xml");
    const Run convert = run({QStringLiteral("--convert"), kFixture, out, QStringLiteral("--encoding"),
                             QStringLiteral("UTF-8"), QStringLiteral("--ini"), m_ini});
    QCOMPARE(convert.exitCode, 0);
    const QByteArray written = TestFiles::read(out);
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
    QVERIFY(TextCodec::fromUtf8(written).contains(QStringLiteral("<title>工程表</title>")));
}

// The settings file names UTF-8, so the output is UTF-8 even though the command line gives no
// --encoding.
void tst_Batch::convertTakesEncodingFromIni()
{
    QVERIFY(TestFiles::write(m_ini, "[Other]\r\nEncodingStrSet=UTF-8\r\n"));
    const QString out = m_dir->filePath("ini.xml");
    const Run convert = run({QStringLiteral("--convert"), kFixture, out, QStringLiteral("--ini"), m_ini});
    QCOMPARE(convert.exitCode, 0);
    QVERIFY(TestFiles::read(out).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"));
}

// Builds a UTF-8 input by decoding the fixture as CP932, changing the declaration and adding an
// emoji to the title. Without --lossy the conversion to Shift_JIS exits with 1, names the option
// and writes no file. With --lossy it succeeds and the emoji comes out as "?".
void tst_Batch::lossyConvertRefusedUnlessAsked()
{
    // A UTF-8 file with characters Shift_JIS lacks.
    QByteArray utf8 = TestFiles::read(kFixture);
    QString text = TextCodec::fromCp932(utf8);
    text.replace(QStringLiteral("encoding=\"Shift_JIS\""), QStringLiteral("encoding=\"UTF-8\""));
    text.replace(QStringLiteral("<title>工程表</title>"), QStringLiteral("<title>工程表😀</title>"));
    const QString in = m_dir->filePath("emoji.xml");
    QVERIFY(TestFiles::write(in, TextCodec::toUtf8(text)));

    const QString out = m_dir->filePath("sjis.xml");
    const QStringList arguments{
        QStringLiteral("--convert"), in,   out, QStringLiteral("--encoding"), QStringLiteral("Shift_JIS"),
        QStringLiteral("--ini"),     m_ini};
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("--lossy")), qPrintable(refused.err));
    QVERIFY(!QFile::exists(out));

    const Run lossy = run(arguments + QStringList{QStringLiteral("--lossy")});
    QCOMPARE(lossy.exitCode, 0);
    QVERIFY(TextCodec::fromCp932(TestFiles::read(out)).contains(QStringLiteral("<title>工程表?</title>")));
}

// The files named here need not exist. Exit code 2 rather than 1 shows that each line is rejected
// before any file is read.
void tst_Batch::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown command") << QStringList{"--print", "a.xml"};
    QTest::newRow("dump without file") << QStringList{"--dump"};
    QTest::newRow("convert one file") << QStringList{"--convert", "a.xml"};
    QTest::newRow("bad encoding") << QStringList{"--convert", "a.xml", "b.xml", "--encoding", "EUC-JP"};
    QTest::newRow("ini without value") << QStringList{"--dump", "a.xml", "--ini"};
    QTest::newRow("export one file") << QStringList{"--export-png", "a.xml"};
    QTest::newRow("export tiny size") << QStringList{"--export-png", "a.xml", "b.png", "--size", "10x10"};
    QTest::newRow("export bad size") << QStringList{"--export-png", "a.xml", "b.png", "--size", "800"};
    QTest::newRow("export no days") << QStringList{"--export-png", "a.xml", "b.png", "--scale", "0"};
    QTest::newRow("export bad start")
        << QStringList{"--export-png", "a.xml", "b.png", "--start", "2026/13/01"};
    QTest::newRow("html without output") << QStringList{"--export-html", "a.xml"};
    QTest::newRow("html no days") << QStringList{"--export-html", "a.xml", "b.html", "--days", "0"};
    QTest::newRow("html bad start") << QStringList{"--export-html", "a.xml", "b.html", "--start", "tomorrow"};
    // --days belongs to --export-html, so --export-ics refuses it.
    QTest::newRow("ics unknown option") << QStringList{"--export-ics", "a.xml", "b.ics", "--days", "3"};
}

void tst_Batch::wrongCommandLine()
{
    QFETCH(QStringList, arguments);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.exitCode, 2);
    QVERIFY(wrong.err.contains(QStringLiteral("使い方")));
    QVERIFY(wrong.out.isEmpty());
}

// The command lines as the README gives them.
void tst_Batch::helpListsEveryCommand_data()
{
    QTest::addColumn<QString>("usage");
    QTest::newRow("dump") << "kelvaro2 --dump FILE.xml [--ini FILE]";
    QTest::newRow("convert") << "kelvaro2 --convert IN.xml OUT.xml [--encoding Shift_JIS|UTF-8] [--ini FILE] [--lossy]";
    QTest::newRow("export-png") << "kelvaro2 --export-png FILE.xml OUT.png [--size WxH] [--start yyyy/mm/dd] "
                                   "[--scale DAYS] [--ini FILE]";
    QTest::newRow("print-pdf") << "kelvaro2 --print-pdf FILE.xml OUT.pdf [--ini FILE] [--from N --to M]";
    QTest::newRow("import-csv") << "kelvaro2 --import-csv FILE.xml DATA.csv OUT.xml [--ini FILE]";
    QTest::newRow("export-csv") << "kelvaro2 --export-csv FILE.xml OUT.csv [--ini FILE] [--title|--no-title] "
                                   "[--with-time] [--with-baseline] [--all] [--encoding Shift_JIS|UTF-8] [--lossy]";
    QTest::newRow("print-list") << "kelvaro2 --print-list FILE.xml OUT.pdf [--ini FILE] [--landscape]";
    QTest::newRow("export-html")
        << "kelvaro2 --export-html FILE.xml OUT.html [--start yyyy/mm/dd] [--days N] [--ini FILE]";
    QTest::newRow("export-ics") << "kelvaro2 --export-ics FILE.xml OUT.ics [--all] [--ini FILE]";
}

// The usage line for each row must appear word for word in the help text on standard output, and
// --help exits with 0.
void tst_Batch::helpListsEveryCommand()
{
    QFETCH(QString, usage);
    const Run help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(QString::fromUtf8(help.out).contains(usage), help.out.constData());
}

// A FIFO or a device in the place of an input is refused at once; nothing waits for a writer or
// reads endless bytes. A settings file that cannot be read is told, and the defaults serve.
void tst_Batch::specialFilesRefusedAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments"); // FIFO: a FIFO in the temporary folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString fixture = kFixture;
    // The input rows exit with 1 and name the path with the reason. A FIFO given as the settings
    // file only gives a warning: the run goes on with the defaults and exits with 0.
    QTest::newRow("dump of a FIFO") << QStringList{"--dump", "FIFO.xml"} << 1
                                    << "FIFO.xml を開けません。" + InputFile::kNotRegularFile;
    QTest::newRow("import of a device") << QStringList{"--import-csv", fixture, "/dev/zero", "out.xml"} << 1
                                        << "/dev/zero: " + InputFile::kNotRegularFile;
    QTest::newRow("import of a FIFO") << QStringList{"--import-csv", fixture, "FIFO.xml", "out.xml"} << 1
                                      << "FIFO.xml: " + InputFile::kNotRegularFile;
    QTest::newRow("settings in a FIFO") << QStringList{"--dump", fixture, "--ini", "FIFO.xml"} << 0
                                        << "設定ファイル FIFO.xml を読み込めません。" + InputFile::kNotRegularFile;
}

void tst_Batch::specialFilesRefusedAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString fifo = m_dir->filePath("fifo.xml");
    // mkfifo returns 0 on success; the folder from init is new, so the name is free.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    arguments.replaceInStrings(QStringLiteral("FIFO.xml"), fifo);
    message.replace(QStringLiteral("FIFO.xml"), fifo);
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, exitCode);
    QVERIFY2(refused.err.contains(message), qPrintable(refused.err));
    // Relative "out.xml" resolves into the temporary folder through the working folder set in run,
    // and it must not have been created.
    QVERIFY(!QFile::exists(m_dir->filePath("out.xml")));
}

// After the design's message, the file and the system's reason; a FIFO at the output path stays.
void tst_Batch::writeFailureNamesFileAndReason()
{
    const QString fifo = m_dir->filePath("out.xml");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const Run convert = run({QStringLiteral("--convert"), kFixture, fifo, QStringLiteral("--ini"), m_ini});
    QCOMPARE(convert.exitCode, 1);
    QVERIFY2(convert.err.contains(QStringLiteral("このファイル、またはフォルダに書き込みできません。\n") + fifo + ": "
                                  + InputFile::kNotRegularFile),
             qPrintable(convert.err));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    const QString missingFolder = m_dir->filePath("missing/out.xml");
    const Run nowhere = run({QStringLiteral("--convert"), kFixture, missingFolder, QStringLiteral("--ini"), m_ini});
    QCOMPARE(nowhere.exitCode, 1);
    QVERIFY2(nowhere.err.contains(missingFolder + ": "), qPrintable(nowhere.err));
    // Rules out an empty reason: something must follow "path: " on that line.
    QVERIFY(!nowhere.err.endsWith(missingFolder + ": \n"));
}

namespace {

// Pixels of `area` that differ from the export's panel background.
int paintedPixels(const QImage &image, const QRect &area)
{
    // The export's panel background; any other colour counts as painted.
    const QRgb background = qRgb(0xF0, 0xF0, 0xF0);
    int count = 0;
    // The loops include bottom and right, because QRect's bottom is top + height - 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != background;
    return count;
}

} // namespace

// Two exports differ only in --start. Both images must be 900×500, and each of the three areas
// must be more than half painted.
void tst_Batch::exportPngPaintsTheView()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString first = m_dir->filePath("first.png");
    const QString later = m_dir->filePath("later.png");
    const QStringList common{"--size", "900x500", "--scale", "31", "--ini", m_ini};
    const Run run1 = run(QStringList{"--export-png", sample, first, "--start", "2026/12/01"} + common);
    QCOMPARE(run1.exitCode, 0);
    QVERIFY2(run1.err.isEmpty() || !run1.err.contains(QStringLiteral("使い方")), qPrintable(run1.err));
    const Run run2 = run(QStringList{"--export-png", sample, later, "--start", "2027/02/01"} + common);
    QCOMPARE(run2.exitCode, 0);

    const QImage image(first);
    QCOMPARE(image.size(), QSize(900, 500));
    const QImage other(later);
    QCOMPARE(other.size(), QSize(900, 500));

    // The sample's item panel is 330 pixels wide; the chart area starts after the splitter.
    const QRect header(340, 0, 500, 30);
    const QRect items(0, 100, 300, 300);
    const QRect chart(340, 100, 500, 300);
    // For the header that is more than 500 × 30 / 2 = 7500 pixels.
    QVERIFY(paintedPixels(image, header) > header.width() * header.height() / 2);
    QVERIFY(paintedPixels(image, items) > items.width() * items.height() / 2);
    QVERIFY(paintedPixels(image, chart) > chart.width() * chart.height() / 2);
    // Another first day moves the header and the chart area, not the item panel.
    QVERIFY(image.copy(header) != other.copy(header));
    QVERIFY(image.copy(chart) != other.copy(chart));
    // The item panel does not depend on the first day, so its pixels must match exactly.
    QCOMPARE(image.copy(items), other.copy(items));
}

void tst_Batch::importCsvMergesAndSaves()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString csv = m_dir->filePath("data.csv");
    const QString saved = m_dir->filePath("out.xml");
    {
        // As a spreadsheet writes it: Shift_JIS, CR LF, a quoted cell with a line break, a comma.
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TextCodec::toCp932(QStringLiteral("擁壁工事\r\n"
                                                     "SUB,\"中村\r\n小林\"\r\n"
                                                     "CHART,\"舗装, 植栽\",2027/1/12,,,2027/1/15\r\n"
                                                     "CHART,照明,2027/1/12,6,0,2027/1/13\r\n")));
    }
    const Run import = run({"--import-csv", sample, csv, saved, "--ini", m_ini});
    QCOMPARE(import.exitCode, 0);
    QCOMPARE(import.err.trimmed(), QStringLiteral("5行目： 時間の値が範囲外です。[6]"));

    const Run dump = run({"--dump", saved, "--ini", m_ini});
    QCOMPARE(dump.exitCode, 0);
    const QJsonArray items = QJsonDocument::fromJson(dump.out).object().value("itemlist").toArray();
    const QJsonObject item = items.last().toObject();
    QCOMPARE(item.value("text").toString(), QStringLiteral("擁壁工事"));
    QCOMPARE(item.value("lines")[0]["cells"][0]["text"].toString(), QStringLiteral("中村\r\n小林"));
    const QJsonArray charts = item.value("chartlist").toArray();
    QCOMPARE(charts.size(), 1);
    QCOMPARE(charts[0]["text"].toString(), QStringLiteral("舗装, 植栽"));
    QCOMPARE(charts[0]["startdate"]["text"].toString(), QStringLiteral("2027/01/12 08:00:00"));
    // The CSV's start and end dates have no time; after import they read 08:00 and 17:00.
    QCOMPARE(charts[0]["enddate"]["text"].toString(), QStringLiteral("2027/01/15 17:00:00"));

    // Importing the same CSV into the saved file again leaves the number of items as it was.
    const Run again = run({"--import-csv", saved, csv, saved, "--ini", m_ini});
    QCOMPARE(again.exitCode, 0);
    const Run second = run({"--dump", saved, "--ini", m_ini});
    QCOMPARE(QJsonDocument::fromJson(second.out).object().value("itemlist").toArray().size(), items.size());
}

// A missing input exits with 1 and writes no image. An output in a folder that does not exist
// exits with 1 and reports that the image could not be written.
void tst_Batch::exportPngOfBadFileFails()
{
    const QString out = m_dir->filePath("out.png");
    const Run missing = run({"--export-png", m_dir->filePath("missing.xml"), out, "--ini", m_ini});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(!missing.err.isEmpty());
    QVERIFY(!QFile::exists(out));

    const Run unwritable =
        run({"--export-png", kFixture, m_dir->filePath("no/such/folder/out.png"), "--ini", m_ini});
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY(unwritable.err.contains(QStringLiteral("画像を書き込めませんでした")));
}

// The test process itself needs no GUI; only the child program paints.
QTEST_GUILESS_MAIN(tst_Batch)
#include "tst_batch.moc"

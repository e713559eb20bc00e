/*
 * Tests how settings files are read and written. Each test writes or picks a settings file, loads
 * it with LoadSettings into a Settings built from a program folder, and checks the fields. Many
 * tests then save with SaveSettings and either compare the bytes with a fixture or load the result
 * again. writeIni stores text the way the file is kept on disk, so the loader sees real input.
 * Every test runs in a fresh temporary folder made by init; path() names files inside it, and the
 * data folder passed to LoadSettings is a subfolder there. The read rules are table-driven:
 * readRules_data pairs file text with a name that fields() turns into an int read from Settings.
 */
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// Program folder given to every Settings. The tests expect DateIniDir and KanlenPath to default to
// exactly this string, so its trailing separator is part of the compared value.
const QString kProgramFolder = QStringLiteral("/opt/kelvaro2/");

QString fixturePath(const QString &name)
{
    // KELVARO_TEST_DATA must expand to a string literal, because it is joined to the next literal
    // at compile time.
    return QStringLiteral(KELVARO_TEST_DATA "/settings/") + name;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a comparison with a fixture fails
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes `text` as the settings file would be stored: CP932 with CR LF.
void writeIni(const QString &path, QString text)
{
    // Input is expected to use bare LF only; a CR LF already in `text` would become CR CR LF.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QFile file(path);
    // QVERIFY inside a helper returns only from the helper: the failure is recorded, but the
    // calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(TextCodec::toCp932(text));
}

// Compares written bytes with a fixture; on a difference the written file is kept beside the
// temporary folder for inspection.
void compareWithFixture(const QByteArray &written, const QString &fixture)
{
    const QByteArray expected = readBytes(fixturePath(fixture));
    if (written != expected) {
        // The file is named after the fixture, so a later failure against the same fixture
        // overwrites it.
        const QString kept = QDir::tempPath() + QStringLiteral("/tst_settings_") + fixture;
        QFile file(kept);
        if (file.open(QIODevice::WriteOnly))
            file.write(written);
        // Like QVERIFY above, QFAIL ends only this helper, so callers run on after a mismatch.
        QFAIL(qPrintable(QStringLiteral("written file differs from %1, kept as %2").arg(fixture, kept)));
    }
}

using Field = std::function<int(const Settings &)>;

// Maps the field names used in readRules_data to getters that return an int. Flags are cast to 0
// or 1. "hours" packs two fields as StartHour * 100 + EndHour, so 8 and 17 give 817 and 0 and 24
// give 24.
const QHash<QString, Field> &fields()
{
    // A function-local static, built once on the first call and shared by every readRules row.
    static const QHash<QString, Field> table{
        {"AutoMove", [](const Settings &s) { return int(s.AutoMove); }},
        {"DateFit", [](const Settings &s) { return int(s.DateFit); }},
        {"ChartColor2", [](const Settings &s) { return s.ChartColor2; }},
        {"ChartFontColor", [](const Settings &s) { return s.ChartFontColor; }},
        {"ChartSize", [](const Settings &s) { return s.ChartSize; }},
        {"ChartDefHeight", [](const Settings &s) { return s.ChartDefHeight; }},
        {"ItemDefHeight", [](const Settings &s) { return s.ItemDefHeight; }},
        {"ToDoListColWidth3", [](const Settings &s) { return s.ToDoListColWidth[2]; }},
        {"hours", [](const Settings &s) { return s.StartHour * 100 + s.EndHour; }},
        {"CustomTimeScale", [](const Settings &s) { return s.CustomTimeScale; }},
        {"BackupCount", [](const Settings &s) { return s.BackupCount; }},
        {"AutoSaveMinutes", [](const Settings &s) { return s.AutoSaveMinutes; }},
        {"ChartDefPosition", [](const Settings &s) { return s.ChartDefPosition; }},
        {"EventDefPosition", [](const Settings &s) { return s.EventDefPosition; }},
        {"JissekiHyouji", [](const Settings &s) { return s.JissekiHyouji; }},
        {"ChartPointMark", [](const Settings &s) { return s.ChartPointMark; }},
        {"ChartEndBrushStyle", [](const Settings &s) { return s.ChartEndBrushStyle; }},
        {"LinkLinePenStyle", [](const Settings &s) { return s.LinkLinePenStyle; }},
        {"LinkLineWidth", [](const Settings &s) { return s.LinkLineWidth; }},
        {"LinkLinePattern", [](const Settings &s) { return s.LinkLinePattern; }},
        {"InazumaLineWidth", [](const Settings &s) { return s.InazumaLineWidth; }},
        {"FukaGraphMax", [](const Settings &s) { return s.FukaGraphMax; }},
        {"FukaGraphHeight", [](const Settings &s) { return s.FukaGraphHeight; }},
        {"PrintDateFormat", [](const Settings &s) { return s.PrintDateFormat; }},
        {"ToDoJyouken", [](const Settings &s) { return s.ToDoJyouken; }},
        {"PrinterIndex", [](const Settings &s) { return s.PrinterIndex; }},
        {"ProxyPort", [](const Settings &s) { return s.ProxyPort; }},
        {"WebLoadSeconds", [](const Settings &s) { return s.WebLoadSeconds; }},
    };
    return table;
}

} // namespace

// QTest runs each private slot as a test function, and init before every one of them. The `_data`
// slots supply rows for the slot of the same name, which is then run once per row.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void defaultFileIsWrittenByteForByte();
    void everyKeyIsReadAndWrittenBack();
    void readRules_data();
    void readRules();
    void textRules_data();
    void textRules();
    void folderSettingsGetTrailingSeparator_data();
    void folderSettingsGetTrailingSeparator();
    void foldersOfAnotherSystemAreUnset_data();
    void foldersOfAnotherSystemAreUnset();
    void emptyBackupFolderBecomesDataFolderBackup();
    void backupFolderInsideProtectedFolderIsCleared();
    void oldStyleSheetDefaultLosesTheDataFolder();
    void unknownLinesAreKept();
    void charactersShiftJisLacksAreKept();
    void iniCodecLooksUpWithoutCaseAndKeepsLinesWhole();
    void toolbarPositionsNeedVersion218_data();
    void toolbarPositionsNeedVersion218();
    void failedWriteKeepsOldFile();
    void unreadableFileMeansDefaultsAndStays_data();
    void unreadableFileMeansDefaultsAndStays();

private:
    // Valid only after init has made m_dir; every name resolves inside the current test's
    // temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaced by init before each test, so no file from one test is seen by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    // Assigning a new QTemporaryDir destroys the old one, which by default removes its folder and
    // contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettings::defaultFileIsWrittenByteForByte()
{
    // Constructor defaults only: no file has been read, so this is the exact content of a fresh
    // installation.
    const Settings defaults(kProgramFolder);
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), defaults));
    compareWithFixture(readBytes(path("Kelvaro2.ini")), QStringLiteral("default.ini"));

    // Reading the file back gives the same values: saving them again gives the same bytes.
    Settings read(QStringLiteral("/elsewhere/"));
    // The program folder given here differs from kProgramFolder, so the values checked below can
    // only come from the file. The third argument is the data folder.
    LoadSettings(path("Kelvaro2.ini"), read, path("data"));
    QCOMPARE(read.ChartFontName, QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(read.HorydayColor, 0x02C6CEFF);
    QCOMPARE(read.ItemColor, ColorValue::kWindow);
    QCOMPARE(read.Version, QStringLiteral("2.80"));
    // path("data") has no trailing separator, so "/Backup/" brings its own.
    QCOMPARE(read.BackupDir, path("data") + QStringLiteral("/Backup/"));
    read.BackupDir.clear(); // the one value the read rules fill in
    // Saving again must give default.ini byte for byte. This only holds when every value read back
    // equals its default, including BackupDir, which was cleared on the line above.
    QVERIFY(SaveSettings(path("again.ini"), read));
    compareWithFixture(readBytes(path("again.ini")), QStringLiteral("default.ini"));
}

// The fixture holds every key with a value other than its default ("Dialog.Show" is written only,
// never read), the window placement, two recent files and a toolbar: a key that is not read would
// come back as its default.
void TestSettings::everyKeyIsReadAndWrittenBack()
{
    Settings read(kProgramFolder);
    // Reads the fixture in place; only the saved copy goes to the temporary folder.
    LoadSettings(fixturePath("changed.ini"), read, path("data"));
    QVERIFY(read.Form.present);
    QCOMPARE(read.recentFiles.size(), 2);
    QCOMPARE(read.toolbars.size(), 1);
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), read));
    // Saving what was read must reproduce the fixture exactly. A key the loader skipped would be
    // written with its default, and the bytes would differ.
    compareWithFixture(readBytes(path("Kelvaro2.ini")), QStringLiteral("changed.ini"));
}

void TestSettings::readRules_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");

    // Content is decoded as UTF-8 so rows can hold Japanese text; field names are plain ASCII.
    const auto row = [](const char *name, const char *content, const char *field, int expected) {
        QTest::newRow(name) << QString::fromUtf8(content) << QString::fromLatin1(field) << expected;
    };
    row("hex with $", "[Chart]\nChartColor2=$FF\n", "ChartColor2", 0xFF);
    row("hex with 0x", "[Chart]\nChartColor2=0x00FF00\n", "ChartColor2", 0xFF00);
    row("hex with 0X", "[Chart]\nChartColor2=0XFF0000\n", "ChartColor2", 0xFF0000);
    // Eight hex digits are read as a signed 32-bit value: $FF000008 is 0xFF000008 − 2^32 =
    // −16777208, the same value as the decimal row below.
    row("eight hex digits are signed", "[Chart]\nChartFontColor=$FF000008\n", "ChartFontColor",
        ColorValue::kWindowText);
    row("negative decimal colour", "[Chart]\nChartFontColor=-16777208\n", "ChartFontColor",
        ColorValue::kWindowText);
    // A value with trailing text is rejected as a whole and the default 9 is kept, not the leading
    // digits.
    row("unreadable integer", "[Chart]\nChartSize=9pt\n", "ChartSize", 9);
    // 4294967296 is 2^32. It gives the default rather than wrapping to 0.
    row("integer beyond 32 bits", "[Chart]\nChartSize=4294967296\n", "ChartSize", 9);
    row("flag 0", "[Chart]\nAutoMove=0\n", "AutoMove", 0);
    // Flags read 1 for any non-zero number, including negatives and hex. The "no" row shows an
    // unreadable flag keeping a default of 1.
    row("flag any non-zero", "[Chart]\nDateFit=-5\n", "DateFit", 1);
    row("flag in hex", "[Chart]\nDateFit=$10\n", "DateFit", 1);
    row("flag unreadable", "[Chart]\nAutoMove=no\n", "AutoMove", 1);
    row("names without case", "[chart]\nautomove=0\n", "AutoMove", 0);
    row("blanks around", "[Chart]\n  ChartSize =  12 \n", "ChartSize", 12);
    // Zero and negative heights fall back to 30, while a small positive height such as 12 is kept.
    row("ChartDefHeight 0", "[Chart]\nChartDefHeight=0\n", "ChartDefHeight", 30);
    row("ChartDefHeight negative", "[Chart]\nChartDefHeight=-4\n", "ChartDefHeight", 30);
    row("ChartDefHeight 12", "[Chart]\nChartDefHeight=12\n", "ChartDefHeight", 12);
    row("ItemDefHeight 0", "[Item]\nItemDefHeight=0\n", "ItemDefHeight", 50);
    // Both 1 and −7 give 2 for the third column width.
    row("ToDoListColWidth3 1", "[Other]\nToDoListColWidth3=1\n", "ToDoListColWidth3", 2);
    row("ToDoListColWidth3 -7", "[Other]\nToDoListColWidth3=-7\n", "ToDoListColWidth3", 2);
    // The two hours are judged as a pair: a rejected pair restores both defaults, 8 and 17 (817).
    // The rows accept 0–24, 9–9 and 6–20, but reject 0–0, an end of 25, a start of −1 and a start
    // after the end.
    row("hours 0 and 0", "[Other]\nStartHour=0\nEndHour=0\n", "hours", 817);
    row("hours 0 and 24", "[Other]\nStartHour=0\nEndHour=24\n", "hours", 24);
    row("hours 9 and 9", "[Other]\nStartHour=9\nEndHour=9\n", "hours", 909);
    row("hours 6 and 20", "[Other]\nStartHour=6\nEndHour=20\n", "hours", 620);
    row("end hour 25", "[Other]\nStartHour=8\nEndHour=25\n", "hours", 817);
    row("start hour -1", "[Other]\nStartHour=-1\nEndHour=17\n", "hours", 817);
    row("start after end", "[Other]\nStartHour=18\nEndHour=9\n", "hours", 817);
    // 2 and 9999 are kept; 1 and 10000 fall back to 7.
    row("CustomTimeScale 1", "[Other]\nCustomTimeScale=1\n", "CustomTimeScale", 7);
    row("CustomTimeScale 10000", "[Other]\nCustomTimeScale=10000\n", "CustomTimeScale", 7);
    row("CustomTimeScale 2", "[Other]\nCustomTimeScale=2\n", "CustomTimeScale", 2);
    row("CustomTimeScale 9999", "[Other]\nCustomTimeScale=9999\n", "CustomTimeScale", 9999);
    // Below and above the range the value comes out as 1 and 99, the edges of the range, while 99
    // itself is kept.
    row("BackupCount 0", "[Other]\nBackupCount=0\n", "BackupCount", 1);
    row("BackupCount 100", "[Other]\nBackupCount=100\n", "BackupCount", 99);
    row("BackupCount 99", "[Other]\nBackupCount=99\n", "BackupCount", 99);
    // A missing key, −3 and 1441 all give 5, but 0 is kept as a valid value.
    row("AutoSaveMinutes missing", "[Other]\n", "AutoSaveMinutes", 5);
    row("AutoSaveMinutes 0", "[Other]\nAutoSaveMinutes=0\n", "AutoSaveMinutes", 0);
    row("AutoSaveMinutes 12", "[Other]\nAutoSaveMinutes=12\n", "AutoSaveMinutes", 12);
    row("AutoSaveMinutes -3", "[Other]\nAutoSaveMinutes=-3\n", "AutoSaveMinutes", 5);
    row("AutoSaveMinutes 1441", "[Other]\nAutoSaveMinutes=1441\n", "AutoSaveMinutes", 5);
    // Choice values outside their accepted set fall back to their defaults, shown in each row;
    // in-range values such as 2 and 0 stay.
    row("ChartDefPosition 3", "[Chart]\nChartDefPosition=3\n", "ChartDefPosition", 1);
    row("ChartDefPosition 2", "[Chart]\nChartDefPosition=2\n", "ChartDefPosition", 2);
    row("EventDefPosition -1", "[Event]\nEventDefPosition=-1\n", "EventDefPosition", 1);
    row("JissekiHyouji 2", "[Chart]\nJissekiHyouji=2\n", "JissekiHyouji", 0);
    row("ChartPointMark 3", "[Chart]\nChartPointMark=3\n", "ChartPointMark", 0);
    row("ChartEndBrushStyle 8", "[Chart]\nChartEndBrushStyle=8\n", "ChartEndBrushStyle", 5);
    row("ChartEndBrushStyle 0", "[Chart]\nChartEndBrushStyle=0\n", "ChartEndBrushStyle", 0);
    row("LinkLinePenStyle 6", "[Chart]\nLinkLinePenStyle=6\n", "LinkLinePenStyle", 2);
    row("LinkLineWidth 4", "[Chart]\nLinkLineWidth=4\n", "LinkLineWidth", 2);
    row("LinkLinePattern 0", "[Chart]\nLinkLinePattern=0\n", "LinkLinePattern", 1);
    row("InazumaLineWidth 0", "[Other]\nInazumaLineWidth=0\n", "InazumaLineWidth", 1);
    row("FukaGraphMax 3", "[Other]\nFukaGraphMax=3\n", "FukaGraphMax", 0);
    row("FukaGraphHeight 2", "[Other]\nFukaGraphHeight=2\n", "FukaGraphHeight", 2);
    row("FukaGraphHeight -1", "[Other]\nFukaGraphHeight=-1\n", "FukaGraphHeight", 0);
    row("PrintDateFormat 2", "[Other]\nPrintDateFormat=2\n", "PrintDateFormat", 0);
    row("ToDoJyouken 3", "[Other]\nToDoJyouken=3\n", "ToDoJyouken", 1);
    row("PrinterIndex -2", "[Other]\nPrinterIndex=-2\n", "PrinterIndex", -1);
    // 70000 is above the largest port number, 65535, and gives 0.
    row("ProxyPort 70000", "[Other]\nProxyPort=70000\n", "ProxyPort", 0);
    row("WebLoadSeconds 0", "[Other]\nWebLoadSeconds=0\n", "WebLoadSeconds", 120);
}

void TestSettings::readRules()
{
    QFETCH(QString, content);
    QFETCH(QString, field);
    QFETCH(int, expected);
    // Each row writes its own file; path() is fresh because init ran for this row.
    writeIni(path("Kelvaro2.ini"), content);
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    // Guards against a misspelt field name. value() would return an empty std::function, and
    // calling that throws std::bad_function_call.
    QVERIFY(fields().contains(field));
    QCOMPARE(fields().value(field)(settings), expected);
}

void TestSettings::textRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // Text values lose one surrounding pair of ｢｣ or "" only when both ends match. Anything else
    // is kept verbatim, including blanks inside the brackets.
    QTest::newRow("brackets") << QStringLiteral("HankoName1=｢検印｣") << QStringLiteral("検印");
    QTest::newRow("empty brackets") << QStringLiteral("HankoName1=｢｣") << QString();
    QTest::newRow("empty quotes") << QStringLiteral("HankoName1=\"\"") << QString();
    QTest::newRow("quotes") << QStringLiteral("HankoName1=\"検印\"") << QStringLiteral("検印");
    QTest::newRow("unbracketed") << QStringLiteral("HankoName1=検印") << QStringLiteral("検印");
    QTest::newRow("blanks inside brackets") << QStringLiteral("HankoName1=｢ a ｣") << QStringLiteral(" a ");
    QTest::newRow("one layer only") << QStringLiteral("HankoName1=｢｢a｣｣") << QStringLiteral("｢a｣");
    QTest::newRow("mixed ends") << QStringLiteral("HankoName1=｢a\"") << QStringLiteral("｢a\"");
    QTest::newRow("opening bracket only") << QStringLiteral("HankoName1=｢") << QStringLiteral("｢");
    QTest::newRow("one quote") << QStringLiteral("HankoName1=\"") << QStringLiteral("\"");
    QTest::newRow("empty value") << QStringLiteral("HankoName1=") << QString();
    // With no HankoName1 line, HankoName[0] keeps its default.
    QTest::newRow("missing key") << QStringLiteral("HankoName2=x") << QStringLiteral("承認");
}

void TestSettings::textRules()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // Key HankoName1 is checked as HankoName[0]: the keys count from 1 and the array from 0.
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Other]\n") + line + QLatin1Char('\n'));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    QCOMPARE(settings.HankoName[0], expected);
}

void TestSettings::folderSettingsGetTrailingSeparator_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // Folder values get a "/" appended when missing, and one already present is not doubled.
    // Bracketed and bare values are both accepted.
    QTest::newRow("BackupDir") << "[Other]\nBackupDir=｢/srv/backup｣"
                               << "/srv/backup/";
    QTest::newRow("BackupDir with separator") << "[Other]\nBackupDir=｢/srv/backup/｣"
                                              << "/srv/backup/";
    QTest::newRow("DateIniDir") << "[Other]\nDateIniDir=｢/srv/calendar｣"
                                << "/srv/calendar/";
    QTest::newRow("KanlenPath") << "[Chart]\nKanlenPath=/home/me/docs"
                                << "/home/me/docs/";
}

void TestSettings::folderSettingsGetTrailingSeparator()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    writeIni(path("Kelvaro2.ini"), line + QLatin1Char('\n'));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    // Takes the text after the first newline up to "=", so "[Other]\nBackupDir=｢/srv/backup｣"
    // gives "BackupDir".
    const QString key = line.section(QLatin1Char('\n'), 1).section(QLatin1Char('='), 0, 0);
    const QString actual = key == QLatin1String("BackupDir")    ? settings.BackupDir
                           : key == QLatin1String("DateIniDir") ? settings.DateIniDir
                                                                : settings.KanlenPath;
    QCOMPARE(actual, expected);
}

void TestSettings::foldersOfAnotherSystemAreUnset_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // A relative or empty folder is rejected on every system. The Windows-style rows, with a drive
    // letter or backslashes, are compiled only off Windows.
    QTest::newRow("BackupDir relative") << "BackupDir"
                                        << "Backup/";
    QTest::newRow("DateIniDir empty") << "DateIniDir"
                                      << "";
#ifndef Q_OS_WIN
    QTest::newRow("BackupDir from Windows") << "BackupDir"
                                            << "C:\\Users\\me\\AppData\\Kelvaro2\\Backup\\";
    QTest::newRow("DateIniDir from Windows") << "DateIniDir"
                                             << "C:\\Program Files\\Kelvaro2\\";
    QTest::newRow("KanlenPath with a drive letter") << "KanlenPath"
                                                    << "D:/docs/";
    QTest::newRow("KanlenPath with backslashes") << "KanlenPath"
                                                 << "/home/me\\docs\\";
#endif
}

void TestSettings::foldersOfAnotherSystemAreUnset()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString section =
        key == QLatin1String("KanlenPath") ? QStringLiteral("Chart") : QStringLiteral("Other");
    // The value is always bracketed, so the empty row yields the line "DateIniDir=｢｣".
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[%1]\n%2=｢%3｣\n").arg(section, key, value));
    // Run where a relative folder would be made.
    const QString current = QDir::currentPath();
    // The guard restores the working folder even when a QCOMPARE below returns early, so later
    // tests do not run inside a removed folder.
    const auto restore = qScopeGuard([&current] { QDir::setCurrent(current); });
    // A relative value would then resolve inside the temporary folder, where the listing below can
    // see it.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    // All three folders are compared whatever key was set: the rejected one and the two untouched
    // ones must all hold their defaults.
    QCOMPARE(settings.BackupDir, path("data") + QStringLiteral("/Backup/"));
    QCOMPARE(settings.DateIniDir, kProgramFolder);
    QCOMPARE(settings.KanlenPath, kProgramFolder);
    // Nothing named after the value is made.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"data"});
}

void TestSettings::emptyBackupFolderBecomesDataFolderBackup()
{
    // No file at all: every default, and the backup folder is made in the data folder.
    Settings settings(kProgramFolder);
    // The file does not exist, so every field keeps its constructor default except BackupDir,
    // which is filled from the data folder.
    LoadSettings(path("missing.ini"), settings, path("data"));
    QCOMPARE(settings.BackupDir, path("data") + QStringLiteral("/Backup/"));
    // The backup folder is created on disk, not only named.
    QVERIFY(QFileInfo(settings.BackupDir).isDir());
    QCOMPARE(settings.DateIniDir, kProgramFolder);
    // Off Windows the style sheet names no folder: saved schedules never carry the user's.
    QCOMPARE(settings.XSL, QStringLiteral("Kelvaro2.xsl"));
    QCOMPARE(settings.KanlenPath, kProgramFolder);
    QVERIFY(settings.recentFiles.isEmpty());
}

void TestSettings::oldStyleSheetDefaultLosesTheDataFolder()
{
    // The default earlier versions wrote names the data folder (and so the login name).
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Other]\nXSL=｢") + path("data") + QStringLiteral("/Kelvaro2.xsl｣\n"));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    QCOMPARE(settings.XSL, QStringLiteral("Kelvaro2.xsl"));
    // A style sheet the user chose stays.
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Other]\nXSL=｢/srv/style/plan.xsl｣\n"));
    // Reuses the same Settings object, so the value checked comes from this second file and not
    // from the earlier load.
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    QCOMPARE(settings.XSL, QStringLiteral("/srv/style/plan.xsl"));
}

void TestSettings::backupFolderInsideProtectedFolderIsCleared()
{
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Other]\nBackupDir=｢/opt/kelvaro2/Backup/｣\n"));
    Settings settings(kProgramFolder);
    // The fourth argument names a folder that BackupDir must not lie inside. A backup folder below
    // it is dropped for the one in the data folder.
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"), kProgramFolder);
    QCOMPARE(settings.BackupDir, path("data") + QStringLiteral("/Backup/"));
}

void TestSettings::unknownLinesAreKept()
{
    // Holds a comment before any section, an unknown key, a line without "=", a blank line, an
    // unknown section and a gap in the recent-file numbering. Every one of these must survive a
    // save.
    writeIni(path("Kelvaro2.ini"), QStringLiteral("; kept comment\n"
                                                  "[Chart]\n"
                                                  "AutoMove=0\n"
                                                  "Plugin=｢値｣\n"
                                                  "stray text\n"
                                                  "\n"
                                                  "[Custom]\n"
                                                  "A=$10\n"
                                                  "[FileNames]\n"
                                                  "MRU1=/a.xml\n"
                                                  "MRU3=/b.xml\n"));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    // MRU1 and MRU3 give two entries in order; the missing MRU2 leaves no hole in the list.
    QCOMPARE(settings.recentFiles, (QStringList{"/a.xml", "/b.xml"}));
    settings.recentFiles = QStringList{QStringLiteral("/c.xml")};
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), settings));

    IniFile written;
    QVERIFY(written.load(path("Kelvaro2.ini")));
    // Sections keep their file order. Keys the file already held keep their place, and keys the
    // saver adds come after them.
    QCOMPARE(written.sectionNames().mid(0, 3), (QStringList{"Chart", "Custom", "FileNames"}));
    QCOMPARE(written.keys("Chart").mid(0, 3), (QStringList{"AutoMove", "Plugin", "ChartColor2"}));
    QCOMPARE(written.value("Chart", "AutoMove").value_or(QString()), QStringLiteral("0"));
    QCOMPARE(written.value("Custom", "A").value_or(QString()), QStringLiteral("$10"));
    // Only MRU1 is left, because the list now holds one file and the saved MRU3 is removed.
    QCOMPARE(written.keys("FileNames"), QStringList{"MRU1"}); // no entry beyond the list is left
    QCOMPARE(written.readText("FileNames", "MRU1", QString()), QStringLiteral("/c.xml"));
    const QByteArray bytes = readBytes(path("Kelvaro2.ini"));
    // The leading lines come back byte for byte, including the unknown key's bracketed value in
    // the file's single-byte encoding.
    QVERIFY(bytes.startsWith("; kept comment\r\n[Chart]\r\nAutoMove=0\r\nPlugin=\xA2\x92\x6C\xA3\r\n"));
    // A new key goes after the last key of the section, before the blank line that ends it.
    QVERIFY(bytes.contains("stray text\r\nChartColor2="));
    // The blank line stays between the end of [Chart] and [Custom], and the unknown section is
    // untouched.
    QVERIFY(bytes.contains("CriticalPathColor=255\r\n\r\n[Custom]\r\nA=$10\r\n"));
}

void TestSettings::charactersShiftJisLacksAreKept()
{
    // Both paths hold characters that CP932 cannot encode, an emoji and a kanji outside the
    // Shift_JIS set, which forces the saver to switch encodings.
    const QString emojiFile = QStringLiteral("/home/me/😀/工程.xml");
    const QString kanjiFile = QStringLiteral("/srv/𠮷野家/plan.xml");
    const QString kanjiFolder = QStringLiteral("/srv/𠮷野家/");
    Settings settings(kProgramFolder);
    settings.recentFiles = QStringList{emojiFile, kanjiFile};
    settings.KanlenPath = kanjiFolder;
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), settings));

    // The whole file is UTF-8 behind a byte-order mark.
    const QByteArray bytes = readBytes(path("Kelvaro2.ini"));
    // With such characters present, the file starts with a UTF-8 byte-order mark and the first
    // line is the Version key.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Other]\r\nVersion=\xEF\xBD\xA2"
                             "2.80\xEF\xBD\xA3\r\n"));
    QVERIFY(bytes.contains(QStringLiteral("ChartFontName=｢ＭＳ ゴシック｣\r\n").toUtf8()));
    QVERIFY(bytes.contains(QStringLiteral("MRU1=｢%1｣\r\n").arg(emojiFile).toUtf8()));

    // It reads back exactly, and the next start still has both files and the folder.
    Settings read(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), read, path("data"));
    QCOMPARE(read.recentFiles, (QStringList{emojiFile, kanjiFile}));
    QCOMPARE(read.KanlenPath, kanjiFolder);
    QCOMPARE(read.ChartFontName, QStringLiteral("ＭＳ ゴシック"));
    // A default not written in the test also survives the UTF-8 round trip.
    QCOMPARE(read.HankoName[2], QStringLiteral("担当者"));

    // Once nothing needs it any more, the file is Shift_JIS again.
    read.recentFiles = QStringList{QStringLiteral("/home/me/工程.xml")};
    read.KanlenPath = kProgramFolder;
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), read));
    const QByteArray again = readBytes(path("Kelvaro2.ini"));
    // No byte-order mark any more, and the bracket characters are single bytes again.
    QVERIFY(again.startsWith("[Other]\r\nVersion=\xA2"
                             "2.80\xA3\r\n"));
    // The kanji in the path now appear as CP932 double-byte codes.
    QVERIFY(again.contains("MRU1=\xA2/home/me/\x8D\x48\x92\xF6.xml\xA3\r\n"));
    // The second recent file was dropped from the list, so its key is removed.
    QVERIFY(!again.contains("MRU2="));
}

void TestSettings::iniCodecLooksUpWithoutCaseAndKeepsLinesWhole()
{
    IniFile ini;
    // Lines end in LF, CR LF and a lone CR, and the second section differs from the first only in
    // case.
    ini.parse("[Sec]\nKey=1\r\nother=2\r[sec]\nkey=9\n");
    // Lookups ignore case, and the first match wins, so the duplicate "key=9" in [sec] is never
    // read.
    QCOMPARE(ini.readInteger("SEC", "KEY", 0), 1); // the first of duplicate sections and keys
    QCOMPARE(ini.readInteger("sec", "OTHER", 0), 2);
    // The written text holds CR LF, LF and something that looks like a section header.
    ini.writeText("Sec", "Note", QStringLiteral("two\r\nlines\n[Injected]"));
    // Each line break, CR LF or a lone LF alike, becomes one space, so the value stays on one
    // line.
    QCOMPARE(ini.readText("Sec", "Note", QString()), QStringLiteral("two lines [Injected]"));
    IniFile reread;
    reread.parse(ini.toBytes());
    // Parsing the saved bytes again finds no [Injected] section, so a written value cannot start a
    // new section.
    QVERIFY(!reread.hasSection("Injected"));
    QCOMPARE(reread.readText("Sec", "Note", QString()), QStringLiteral("two lines [Injected]"));
    // Every line end becomes CR LF. The new key goes into the first [Sec] after its existing keys,
    // the text value is bracketed, and the duplicate [sec] is kept unchanged.
    QCOMPARE(ini.toBytes(), QByteArray("[Sec]\r\nKey=1\r\nother=2\r\nNote=\xA2two lines [Injected]\xA3\r\n"
                                       "[sec]\r\nkey=9\r\n"));
}

void TestSettings::toolbarPositionsNeedVersion218_data()
{
    QTest::addColumn<QString>("versionLine");
    QTest::addColumn<bool>("restored");
    // Toolbar positions are restored only when Version reads as a number of at least 2.18,
    // bracketed or bare. "2.8a" and a missing key both count as too old.
    QTest::newRow("2.80") << "Version=｢2.80｣" << true;
    QTest::newRow("2.18") << "Version=2.18" << true;
    QTest::newRow("2.17") << "Version=｢2.17｣" << false;
    QTest::newRow("not a number") << "Version=｢2.8a｣" << false;
    QTest::newRow("missing") << "" << false;
}

void TestSettings::toolbarPositionsNeedVersion218()
{
    QFETCH(QString, versionLine);
    QFETCH(bool, restored);
    // The toolbar is stored in the section "frmMain_tbStandard" but looked up as "tbStandard".
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Other]\n%1\n"
                                                  "[frmMain_tbStandard]\n"
                                                  "Visible=0\nDockedTo=｢Top｣\nDockRow=1\nDockPos=120\n")
                                       .arg(versionLine));
    Settings settings(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), settings, path("data"));
    QCOMPARE(settings.toolbars.contains("tbStandard"), restored);
    if (restored) {
        const ToolbarPosition position = settings.toolbars.value("tbStandard");
        QVERIFY(!position.visible);
        QCOMPARE(position.dockedTo, QStringLiteral("Top"));
        QCOMPARE(position.dockPos, 120);
    }

    // After one close the file holds 2.80, and the next start restores the positions.
    settings.toolbars.insert("tbFont", ToolbarPosition{});
    // Saving writes Version 2.80 whatever was read, so a file that was too old gets its toolbars
    // back from the next start.
    QVERIFY(SaveSettings(path("Kelvaro2.ini"), settings));
    Settings next(kProgramFolder);
    LoadSettings(path("Kelvaro2.ini"), next, path("data"));
    QCOMPARE(next.Version, QStringLiteral("2.80"));
    QVERIFY(next.toolbars.contains("tbFont"));
}

void TestSettings::failedWriteKeepsOldFile()
{
    // A folder that is really a file: nothing can be written below it.
    writeIni(path("file"), QStringLiteral("x"));
    // The parent path is a regular file, so the save fails and must report false.
    QVERIFY(!SaveSettings(path("file/Kelvaro2.ini"), Settings(kProgramFolder)));

#ifdef Q_OS_UNIX
    // A write that fails half-way (the file-size limit holds for every user, root included):
    // the old file stays as it was.
    writeIni(path("Kelvaro2.ini"), QStringLiteral("[Chart]\nAutoMove=0\n"));
    const QByteArray old = readBytes(path("Kelvaro2.ini"));
    // RLIMIT_FSIZE caps the size of any file this process writes. Only the soft limit is lowered,
    // so the hard limit still allows restoring it.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Ignoring it turns
    // the oversized write into an ordinary write error.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The default file is larger than 512 bytes, so the save stops part-way.
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = SaveSettings(path("Kelvaro2.ini"), Settings(kProgramFolder));
    // The limit and the handler are restored before any check, so a failing QVERIFY cannot leave
    // them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(!written);
    QCOMPARE(readBytes(path("Kelvaro2.ini")), old);
    // Only "file" and Kelvaro2.ini remain, so the save also cleaned up whatever it wrote on the
    // way.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
#endif
}

// A settings file that is a FIFO or above its 16 MiB cap is not read: the defaults serve, the
// reason is told, and a save never replaces it.
void TestSettings::unreadableFileMeansDefaultsAndStays_data()
{
    // A FIFO row and an oversized-file row, each with the reason LoadSettings is expected to
    // return.
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << true << InputFile::kNotRegularFile;
    QTest::newRow("above the cap") << false << InputFile::kTooLarge;
}

void TestSettings::unreadableFileMeansDefaultsAndStays()
{
    QFETCH(bool, fifo);
    QFETCH(QString, reason);
    const QString ini = path("Kelvaro2.ini");
    // A value other than the default, to tell whether anything was read.
    const QByteArray changed = "[Chart]\r\nAutoMove=0\r\n";
    if (fifo) {
        // Opening a FIFO for reading would wait for a writer, so the loader has to reject it
        // before reading.
        QVERIFY(::mkfifo(QFile::encodeName(ini).constData(), 0600) == 0);
    } else {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(changed) == changed.size());
        // 16 << 20 is 16777216; one byte more is just above the cap. The start of the file still
        // holds AutoMove=0, so any read would show in the check below.
        QVERIFY(file.resize((16 << 20) + 1));
    }
    const Settings defaults(kProgramFolder);
    Settings settings(kProgramFolder);
    // LoadSettings returns the reason as a string; it is compared with the constant the row gives.
    QCOMPARE(LoadSettings(ini, settings, path("data")), reason);
    // AutoMove still has its default value, so nothing from the file was applied.
    QCOMPARE(settings.AutoMove, defaults.AutoMove);
    // The save is refused, so the FIFO stays a FIFO and the large file keeps its exact size.
    QVERIFY(!SaveSettings(ini, settings));
    QCOMPARE(QFileInfo(ini).isFile(), !fifo);
    if (!fifo)
        QCOMPARE(QFileInfo(ini).size(), (16 << 20) + 1);
    // A missing file is no problem to tell.
    QCOMPARE(LoadSettings(path("missing.ini"), settings, path("data")), QString());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

// The import file: how a text splits into records and fields, and how rows merge into a schedule
// (items found or added, lines, cells, charts with their checks and messages, a second import
// adding nothing).

#include "app/importsteps.h"
#include "import/csvimport.h"
#include "import/csvsplit.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Records = QList<CsvRecord>;
using CsvImport::Encoding;

// What a spreadsheet writes for a small plan: an item, a line, a chart with Japanese texts.
const QString kPlan = QStringLiteral("\"基礎工事\",\"備考\"\r\nSUB,山本\r\nCHART,配筋・型枠,2026/12/8,,,2026/12/10\r\n");

QByteArray utf16(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

double at(int month, int day, int hour = 0, int minute = 0)
{
    return DateTime::fromDate(QDate(2026, month, day)) + WorkingCalendar::EncodeClockTime(hour, minute, 0, 0);
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void shiftJisTextsWithBackslashBytes();

    void encodings_data();
    void encodings();
    void filesOfEveryEncodingImportTheSameNames_data();
    void filesOfEveryEncodingImportTheSameNames();
    void chosenEncodingWins();
    void controlCharactersNeverEnterARecord();

    void rows_data();
    void rows();
    void importingTwiceAddsNothing();
    void importingTwiceWithAutoMoveAddsNothing();
    void rowsAttachToTheFirstItemOfTheirText();
    void lineRowsStopAtTwentyLines();
    void hoursFollowTheWorkingDay();
    void chartsOfOneGroupShareItsName();
    void lineRowsFindTheirLine();
    void cellRowsOpenEveryColumnUpToTheirs();
    void rates_data();
    void rates();
    void unreadableFileChangesNothing();

private:
    // Imports `text` into `schedule` (a fresh one by default) with weekends off, 8:00 to 17:00.
    CsvImportResult import(const QString &text)
    {
        return ImportCsvText(*m_schedule, m_settings, m_calendar, text);
    }
    void reset()
    {
        m_schedule = std::make_unique<Schedule>();
        m_settings = Settings();
        m_calendar = WorkingCalendar();
        m_calendar.weekdayHolidays = {true, false, false, false, false, false, true};
    }
    const TItem &item(int i) const { return *m_schedule->itemlist[i]; }

    std::unique_ptr<Schedule> m_schedule;
    Settings m_settings;
    WorkingCalendar m_calendar;
};

void TestCsvImport::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Records>("records");

    QTest::newRow("plain fields") << "a,b,c" << Records{{1, {"a", "b", "c"}}};
    QTest::newRow("blanks end a field, blanks around commas go")
        << "設計 作業 , b\t c" << Records{{1, {"設計", "作業", "b", "c"}}};
    QTest::newRow("quotes keep commas and blanks") << "\"a, b\",c" << Records{{1, {"a, b", "c"}}};
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\",x" << Records{{1, {"say \"hi\"", "x"}}};
    QTest::newRow("empty fields inside, trailing ones dropped")
        << "a,,b,,," << Records{{1, {"a", "", "b"}}};
    QTest::newRow("an empty first field") << ",a" << Records{{1, {"", "a"}}};
    QTest::newRow("empty, blank and comma-only lines yield no field")
        << "\n   \n,,,\nx" << Records{{1, {}}, {2, {}}, {3, {}}, {4, {"x"}}};
    QTest::newRow("CR LF and LF line ends") << "a\r\nb\nc\r\n" << Records{{1, {"a"}}, {2, {"b"}}, {3, {"c"}}};
    QTest::newRow("a quoted field runs over line breaks; the record keeps its first line")
        << "CHART,\"one\r\ntwo\",x\r\nnext\r\n"
        << Records{{1, {"CHART", "one\r\ntwo", "x"}}, {3, {"next"}}};
    QTest::newRow("an LF inside quotes is kept as CR LF") << "\"a\nb\"" << Records{{1, {"a\r\nb"}}};
    QTest::newRow("an unclosed quote gives up its own line only")
        << "\"a,b\nc" << Records{{1, {}, true}, {2, {"c"}}};
    QTest::newRow("an unclosed quote after a closed one spanning lines")
        << "x,\"a\r\nb\",\"c\r\nd\r\ne" << Records{{1, {}, true}, {2, {}, true}, {3, {"d"}}, {4, {"e"}}};
    QTest::newRow("quotes after an unclosed one still close where they do")
        << "\"a\r\n\"\"\"\"b\r\nc" << Records{{1, {}, true}, {2, {"\"", "b"}}, {3, {"c"}}};
}

void TestCsvImport::split()
{
    QFETCH(QString, text);
    QFETCH(Records, records);
    QCOMPARE(SplitCsvRecords(text), records);
}

void TestCsvImport::shiftJisTextsWithBackslashBytes()
{
    // "表" and "ソ" end in the byte 0x5C in Shift_JIS: splitting decoded text never sees it.
    const QByteArray bytes = TextCodec::toCp932(QStringLiteral("\"表示\",ソフト,\"a\"\"ソ\""));
    QVERIFY(bytes.contains('\x5c'));
    QCOMPARE(SplitCsvRecords(TextCodec::fromCp932(bytes)),
             (Records{{1, {QStringLiteral("表示"), QStringLiteral("ソフト"), QStringLiteral("a\"ソ")}}}));
}

void TestCsvImport::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("name");

    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + kPlan.toUtf8() << int(Encoding::Utf8) << "UTF-8";
    QTest::newRow("UTF-8 without one") << kPlan.toUtf8() << int(Encoding::Utf8) << "UTF-8";
    QTest::newRow("UTF-16, little end first")
        << utf16(kPlan, QStringConverter::Utf16LE) << int(Encoding::Utf16LE) << "UTF-16LE";
    QTest::newRow("UTF-16, big end first")
        << utf16(kPlan, QStringConverter::Utf16BE) << int(Encoding::Utf16BE) << "UTF-16BE";
    QTest::newRow("Shift_JIS") << TextCodec::toCp932(kPlan) << int(Encoding::ShiftJis) << "Shift_JIS";
    QTest::newRow("half-width kana in Shift_JIS")
        << TextCodec::toCp932(QStringLiteral("ｺﾝｸﾘｰﾄ\r\n")) << int(Encoding::ShiftJis) << "Shift_JIS";
    QTest::newRow("plain ASCII") << QByteArray("a,b\r\n") << int(Encoding::Utf8) << "UTF-8";
}

void TestCsvImport::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, name);
    QCOMPARE(int(CsvImport::detectEncoding(bytes)), encoding);
    QCOMPARE(CsvImport::encodingName(Encoding(encoding)), name);
}

void TestCsvImport::filesOfEveryEncodingImportTheSameNames_data()
{
    encodings_data();
}

void TestCsvImport::filesOfEveryEncodingImportTheSameNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    if (QByteArray(QTest::currentDataTag()) == "half-width kana in Shift_JIS" ||
        QByteArray(QTest::currentDataTag()) == "plain ASCII")
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("予定.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QString text;
    QString error;
    Encoding used = Encoding::ShiftJis;
    QVERIFY(ReadCsvFile(path, &text, &error, std::nullopt, &used));
    QCOMPARE(int(used), encoding);
    reset();
    const CsvImportResult result = import(text);
    QCOMPARE(result.errors, QStringList());
    // The byte-order mark makes no item of its own: one item, its name whole.
    QCOMPARE(int(m_schedule->itemlist.size()), 1);
    QCOMPARE(item(0).text, QStringLiteral("基礎工事\r\n備考"));
    QCOMPARE(item(0).lines[0]->cells[0].text, QStringLiteral("山本"));
    QCOMPARE(item(0).chartlist[0]->text, QStringLiteral("配筋・型枠"));
}

void TestCsvImport::chosenEncodingWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sjis.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kPlan.toUtf8());
    file.close();
    QString text;
    QString error;
    QVERIFY(ReadCsvFile(path, &text, &error, Encoding::ShiftJis));
    QVERIFY(!text.startsWith(QStringLiteral("\"基礎工事\"")));
    QVERIFY(ReadCsvFile(path, &text, &error, Encoding::Utf8));
    QVERIFY(text.startsWith(QStringLiteral("\"基礎工事\"")));
}

void TestCsvImport::controlCharactersNeverEnterARecord()
{
    // A zero byte and other control codes inside quoted fields, as a broken export writes them;
    // tabs and line breaks stay text.
    const QByteArray bytes = TextCodec::toCp932(QStringLiteral("工程\r\nSUB,\"山\x01本\"\r\nCHART,\"a")) +
                             QByteArray("\0\x1b\x7f", 3) +
                             TextCodec::toCp932(QStringLiteral("b\tc\",2026/12/8,,,2026/12/9,,,,,,,,,,,\"x\r\ny\x0c\"\r\n"));
    reset();
    const CsvImportResult result = import(CsvImport::decode(bytes, CsvImport::detectEncoding(bytes)));
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(item(0).lines[0]->cells[0].text, QStringLiteral("山本"));
    const TChart &chart = *item(0).chartlist[0];
    QCOMPARE(chart.text, QStringLiteral("ab\tc"));
    QCOMPARE(chart.bikou.get(), QStringLiteral("x\r\ny"));
}

void TestCsvImport::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("charts");

    QTest::newRow("chart before any item")
        << "CHART,a,2026/12/8,,,2026/12/9\r\n\r\nCHART,b,2026/12/8,,,2026/12/9"
        << QStringList{"1行目： CHART行の配置が正しくありません。", "3行目： CHART行の配置が正しくありません。"} << 0 << 0;
    QTest::newRow("too few fields") << "工程\r\nCHART,a,2026/12/8,8,0"
                                    << QStringList{"2行目： 値の個数が足りません。"} << 1 << 0;
    QTest::newRow("start date") << "工程\r\nCHART,a,12月8日,,,2026/12/9"
                                << QStringList{"2行目： 開始日の日付形式が不正です。[12月8日]"} << 1 << 0;
    QTest::newRow("start hour before the working day") << "工程\r\nCHART,a,2026/12/8,7,0,2026/12/9"
                                                      << QStringList{"2行目： 時間の値が範囲外です。[7]"} << 1 << 0;
    QTest::newRow("start minute") << "工程\r\nCHART,a,2026/12/8,9,60,2026/12/9"
                                  << QStringList{"2行目： 分の値が不正です。[60]"} << 1 << 0;
    QTest::newRow("end date") << "工程\r\nCHART,a,2026/12/8,,,x"
                              << QStringList{"2行目： 終了日の日付形式が不正です。[x]"} << 1 << 0;
    QTest::newRow("end hour") << "工程\r\nCHART,a,2026/12/8,,,2026/12/9,18,0"
                              << QStringList{"2行目： 時間の値が範囲外です。[18]"} << 1 << 0;
    QTest::newRow("end before start") << "工程\r\nCHART,a,2026/12/9,,,2026/12/8"
                                      << QStringList{"2行目： 終了日は開始日より後の日付にして下さい。"} << 1 << 0;
    QTest::newRow("actual start date") << "工程\r\nCHART,a,2026/12/8,,,2026/12/9,,,1,0,x"
                                       << QStringList{"2行目： 着手日の日付形式が不正です。[x]"} << 1 << 0;
    QTest::newRow("actual finish date") << "工程\r\nCHART,a,2026/12/8,,,2026/12/9,,,1,0,,,,y"
                                        << QStringList{"2行目： 実績日の日付形式が不正です。[y]"} << 1 << 0;
    QTest::newRow("actual finish before start")
        << "工程\r\nCHART,a,2026/12/8,,,2026/12/9,,,1,0,2026/12/9,,,2026/12/8"
        << QStringList{"2行目： 実績日は着手日より後の日付にして下さい。"} << 1 << 0;
    QTest::newRow("end equal to the start")
        << "工程\r\nCHART,a,2026/12/8,10,0,2026/12/8,10,0"
        << QStringList{"2行目： 終了日は開始日より後の日付にして下さい。"} << 1 << 0;
    QTest::newRow("a date of the year 1") << "工程\r\nCHART,a,1/2/3,,,2026/12/9"
                                          << QStringList{"2行目： 開始日の日付形式が不正です。[1/2/3]"} << 1 << 0;
    QTest::newRow("a date before 1900") << "工程\r\nCHART,a,1899/12/31,,,2026/12/9"
                                        << QStringList{"2行目： 開始日の日付形式が不正です。[1899/12/31]"} << 1 << 0;
    QTest::newRow("an end after 2099") << "工程\r\nCHART,a,2026/12/8,,,2100/1/1"
                                       << QStringList{"2行目： 終了日の日付形式が不正です。[2100/1/1]"} << 1 << 0;
    QTest::newRow("an actual finish in 9999")
        << "工程\r\nCHART,a,2026/12/8,,,2026/12/9,,,1,0,2026/12/8,,,9999/1/1"
        << QStringList{"2行目： 実績日の日付形式が不正です。[9999/1/1]"} << 1 << 0;
    QTest::newRow("dates as a spreadsheet writes them in the ISO form")
        << "工程\r\nCHART,a,2026-12-08,,,2026-12-09\r\nCHART,b,\"2026-12-8 10:00\",,,2026-13-01"
        << QStringList{"3行目： 終了日の日付形式が不正です。[2026-13-01]"} << 1 << 1;
    QTest::newRow("the first and the last day of the range")
        << "工程\r\nCHART,a,1900/1/1,,,2099/12/31" << QStringList{} << 1 << 1;
    QTest::newRow("an unclosed quote is its line's error; the next line is read")
        << "工程\r\nSUB,\"山本,x\r\nCHART,a,2026/12/8,,,2026/12/9\r\n"
        << QStringList{"2行目： 引用符（\"）が閉じられていません。"} << 1 << 1;
    QTest::newRow("a bad row does not stop the good ones")
        << "工程\r\nCHART,a,2026/12/8,7,0,2026/12/9\r\nCHART,b,2026/12/8,,,2026/12/9"
        << QStringList{"2行目： 時間の値が範囲外です。[7]"} << 1 << 1;
}

void TestCsvImport::rows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, errors);
    QFETCH(int, items);
    QFETCH(int, charts);
    reset();
    const CsvImportResult result = import(text);
    QCOMPARE(result.errors, errors);
    QCOMPARE(int(m_schedule->itemlist.size()), items);
    int placed = 0;
    for (const auto &held : m_schedule->itemlist)
        placed += int(held->chartlist.size());
    QCOMPARE(placed, charts);
}

void TestCsvImport::importingTwiceAddsNothing()
{
    reset();
    const QString text = QStringLiteral(
        "基礎工事\r\nSUB,山本\r\nCHART,配筋,2026/12/8,,,2026/12/10\r\n"
        "\"設計 作業\"\r\nSUB,佐藤\r\nSUB3,協力会社\r\nCHART,図面,2026/12/8,9,30,2026/12/9,12,0,10,4\r\n"
        // Starts at the end of a working day: a zero length, repaired to one position.
        "CHART,確認,2026/12/8,17,0,2026/12/9,8,0\r\n");
    const CsvImportResult first = import(text);
    QCOMPARE(first.errors, QStringList());
    QCOMPARE(first.currentItem, 1);
    QCOMPARE(int(m_schedule->itemlist.size()), 2);
    const TItem &design = item(1);
    QCOMPARE(design.text, QStringLiteral("設計 作業"));
    QVERIFY(design.subitemvisible);
    QCOMPARE(design.lines[0]->cells[0].text, QStringLiteral("佐藤"));
    QCOMPARE(design.lines[0]->cells[2].text, QStringLiteral("協力会社"));
    QCOMPARE(design.chartlist.size(), size_t(2));
    const TChart &drawing = *design.chartlist[0];
    QCOMPARE(drawing.startdate, at(12, 8, 9, 30));
    QCOMPARE(drawing.enddate, at(12, 9, 12, 0));
    QCOMPARE(drawing.ritsu, 40.0L);
    const TChart &check = *design.chartlist[1];
    QVERIFY(check.nissuu > 0);
    QCOMPARE(double(check.endposition - check.startposition), double(check.nissuu));
    QCOMPARE(check.enddate, m_calendar.DateOf(check.endposition, true));
    const TChart &rebar = *item(0).chartlist[0];
    QCOMPARE(rebar.startdate, at(12, 8, 8));
    QCOMPARE(rebar.enddate, at(12, 10, 17));
    QCOMPARE(rebar.line, 0);

    const int32_t nextId = m_schedule->nextChartId;
    const CsvImportResult second = import(text);
    QCOMPARE(second.errors, QStringList());
    QCOMPARE(int(m_schedule->itemlist.size()), 2);
    QCOMPARE(item(0).lineCount(), 1);
    QCOMPARE(item(1).lineCount(), 1);
    QCOMPARE(item(0).chartlist.size(), size_t(1));
    QCOMPARE(item(1).chartlist.size(), size_t(2));
    QCOMPARE(m_schedule->nextChartId, nextId);
}

void TestCsvImport::importingTwiceWithAutoMoveAddsNothing()
{
    reset();
    m_settings.AutoMove = true;
    // A chart of the schedule's own on the line, in the way of the file's charts.
    TItem *own = m_schedule->AddItem(m_settings);
    own->text = QStringLiteral("工程");
    auto mine = std::make_unique<TChart>(m_settings);
    mine->text = QStringLiteral("既存");
    mine->startdate = at(12, 8, 8);
    mine->enddate = at(12, 9, 17);
    mine->startposition = m_calendar.PositionOf(mine->startdate);
    mine->endposition = m_calendar.PositionOf(mine->enddate);
    mine->nissuu = mine->endposition - mine->startposition;
    mine->idno = m_schedule->takeChartId();
    own->addChart(std::move(mine));
    // Two charts of the file overlap each other and the one already there.
    const QString text = QStringLiteral("工程\r\nCHART,b,2026/12/9,,,2026/12/11\r\nCHART,a,2026/12/8,,,2026/12/10\r\n"
                                        "CHART,c,2026/12/10,,,2026/12/14\r\n");
    const CsvImportSteps steps = EditorImportSteps(*m_schedule, m_settings, m_calendar);
    for (int round = 0; round < 3; ++round) {
        const CsvImportResult result = ImportCsvText(*m_schedule, m_settings, m_calendar, text, steps);
        QCOMPARE(result.errors, QStringList());
        QCOMPARE(int(m_schedule->itemlist.size()), 1);
        QCOMPARE(own->chartlist.size(), size_t(4));
    }
    // The file's charts keep the file's dates; the chart that was there is pushed out of their way.
    QHash<QString, const TChart *> byText;
    for (const auto &chart : own->chartlist)
        byText.insert(chart->text, chart.get());
    QCOMPARE(byText.value("a")->startdate, at(12, 8, 8));
    QCOMPARE(byText.value("a")->enddate, at(12, 10, 17));
    QCOMPARE(byText.value("b")->startdate, at(12, 9, 8));
    QCOMPARE(byText.value("c")->enddate, at(12, 14, 17));
    QVERIFY(byText.value(QStringLiteral("既存"))->startdate > at(12, 8, 8));
}

void TestCsvImport::rowsAttachToTheFirstItemOfTheirText()
{
    reset();
    for (int i = 0; i < 2; ++i)
        m_schedule->AddItem(m_settings)->text = QStringLiteral("工程");
    const CsvImportResult result = import(QStringLiteral("工程\r\nSUB,山本\r\nCHART,a,2026/12/8,,,2026/12/9"));
    QCOMPARE(result.currentItem, 0);
    QCOMPARE(item(0).chartlist.size(), size_t(1));
    QCOMPARE(item(0).lines[0]->cells[0].text, QStringLiteral("山本"));
    QCOMPARE(item(1).chartlist.size(), size_t(0));
    QCOMPARE(item(1).lines[0]->cells[0].text, QString());
}

void TestCsvImport::lineRowsStopAtTwentyLines()
{
    reset();
    TItem *full = m_schedule->AddItem(m_settings);
    full->text = QStringLiteral("工程");
    m_schedule->SetLineCount(*full, 20, m_settings);
    for (int i = 0; i < 20; ++i)
        full->lines[i]->cells[0].text = QStringLiteral("担当%1").arg(i + 1);
    const CsvImportResult result = import(
        QStringLiteral("工程\r\nSUB,担当5\r\nSUB,新しい担当\r\nCHART,a,2026/12/8,,,2026/12/9\r\nSUB,もう一人\r\n"));
    QCOMPARE(result.errors, QStringList());
    QCOMPARE(full->lineCount(), 20);
    // With no room for another line, the current line stays the one found last.
    QCOMPARE(full->chartlist[0]->line, 4);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(full->lines[i]->cells[0].text, QStringLiteral("担当%1").arg(i + 1));
}

void TestCsvImport::hoursFollowTheWorkingDay()
{
    // A working day of 9:00 to 18:00: the default times and the hour checks follow it.
    reset();
    m_settings.StartHour = 9;
    m_settings.EndHour = 18;
    m_calendar.setWorkingHours(9, 18);
    const CsvImportResult result = import(QStringLiteral(
        "工程\r\nCHART,a,2026/12/8,,,2026/12/9\r\nCHART,b,2026/12/8,8,0,2026/12/9\r\nCHART,c,2026/12/8,10,0,2026/12/9,18,0\r\n"
        "CHART,d,2026/12/8,9,0,2026/12/9,19,0\r\n"));
    QCOMPARE(result.errors, (QStringList{QStringLiteral("3行目： 時間の値が範囲外です。[8]"),
                                         QStringLiteral("5行目： 時間の値が範囲外です。[19]")}));
    QCOMPARE(item(0).chartlist.size(), size_t(2));
    QCOMPARE(item(0).chartlist[0]->startdate, at(12, 8, 9));
    QCOMPARE(item(0).chartlist[0]->enddate, at(12, 9, 18));
    QCOMPARE(item(0).chartlist[1]->startdate, at(12, 8, 10));
}

void TestCsvImport::chartsOfOneGroupShareItsName()
{
    reset();
    const auto chart = [](const char *text, const QString &group) {
        return QStringLiteral("CHART,%1,2026/12/8,,,2026/12/10,,,,,,,,,,,,%2\r\n").arg(QLatin1String(text), group);
    };
    const CsvImportResult result = import(QStringLiteral("基礎工事\r\n") + chart("a", QStringLiteral("設計"))
                                          + chart("b", QStringLiteral("設計")) + chart("c", QStringLiteral("製作")));
    QCOMPARE(result.errors, QStringList());
    const auto &charts = item(0).chartlist;
    QCOMPARE(charts.size(), size_t(3));
    QCOMPARE(charts[1]->group.text(), QStringLiteral("設計"));
    QCOMPARE(charts[2]->group.text(), QStringLiteral("製作"));
    QVERIFY(charts[0]->group.sharesTextWith(charts[1]->group));
    QVERIFY(!charts[1]->group.sharesTextWith(charts[2]->group));
}

void TestCsvImport::lineRowsFindTheirLine()
{
    reset();
    TItem *existing = m_schedule->AddItem(m_settings);
    existing->text = QStringLiteral("工程");
    m_schedule->SetLineCount(*existing, 3, m_settings);
    existing->lines[2]->cells[0].text = QStringLiteral("田中");
    // Line 0 is empty; the exact match on line 2 wins over it.
    import(QStringLiteral("工程\r\nSUB,田中\r\nCHART,a,2026/12/8,,,2026/12/9\r\nSUB,高橋\r\nSUB,伊藤\r\n"
                          "CHART,b,2026/12/8,,,2026/12/9"));
    QCOMPARE(existing->lineCount(), 3);
    QCOMPARE(existing->chartlist[0]->line, 2);
    QCOMPARE(existing->lines[0]->cells[0].text, QStringLiteral("高橋"));
    QCOMPARE(existing->lines[1]->cells[0].text, QStringLiteral("伊藤"));
    QCOMPARE(existing->chartlist[1]->line, 1);
}

void TestCsvImport::cellRowsOpenEveryColumnUpToTheirs()
{
    reset();
    QCOMPARE(m_schedule->subItemColCount, 1);
    const int firstEdge = m_schedule->subItemRight[0];
    import(QStringLiteral("工程\r\nSUB,山本\r\nSUB4,備考"));
    QCOMPARE(m_schedule->subItemColCount, 4);
    for (int k = 1; k < 4; ++k) {
        QCOMPARE(m_schedule->subItemWidth[k], 100);
        QCOMPARE(m_schedule->subItemRight[k], firstEdge + 100 * k);
    }
    QCOMPARE(item(0).lines[0]->cells[3].text, QStringLiteral("備考"));
}

void TestCsvImport::rates_data()
{
    QTest::addColumn<QString>("quantities");
    QTest::addColumn<double>("ritsu");
    QTest::addColumn<bool>("completed");

    QTest::newRow("actual without a plan") << "0,3" << 100.0 << true;
    QTest::newRow("a third") << "3,1" << 33.33 << false;
    QTest::newRow("more than planned") << "2,5" << 100.0 << true;
    QTest::newRow("no actual") << "5,0" << 0.0 << false;
    QTest::newRow("a negative plan never gives less than 0") << "-4,2" << 0.0 << false;
}

void TestCsvImport::rates()
{
    QFETCH(QString, quantities);
    QFETCH(double, ritsu);
    QFETCH(bool, completed);
    reset();
    import(QStringLiteral("工程\r\nCHART,a,2026/12/8,,,2026/12/9,,,") + quantities);
    const TChart &chart = *item(0).chartlist[0];
    QCOMPARE(double(chart.ritsu), ritsu);
    QCOMPARE(chart.jissekiend, completed);
}

void TestCsvImport::unreadableFileChangesNothing()
{
    QTemporaryDir dir;
    QString text;
    QString error;
    QVERIFY(!ReadCsvFile(dir.filePath(QStringLiteral("none.csv")), &text, &error));
    QVERIFY(!error.isEmpty());
    // A folder opens but cannot be read.
    QVERIFY(!ReadCsvFile(dir.path(), &text, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestCsvImport)
#include "tst_csvimport.moc"

// The import file: how a text splits into records and fields, and how rows merge into a schedule
// (items found or added, lines, cells, charts with their checks and messages, a second import
// adding nothing).

#include "import/csvimport.h"
#include "import/csvsplit.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Records = QList<CsvRecord>;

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

    void rows_data();
    void rows();
    void importingTwiceAddsNothing();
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
    QTest::newRow("an unclosed quote takes the rest") << "\"a,b\nc" << Records{{1, {"a,b\r\nc"}}};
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

#include "file/templatefile.h"
#include "platform/textcodec.h"

#include <QTemporaryDir>
#include <QTest>

// Reading of the chart template file "ChartTemplate.ini".
class tst_TemplateFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void missingFileGivesNoTemplates();
    void writtenLine();
    void saveAndLoadGiveTheTemplatesBack();
};

namespace {

// One template as "name|remarks|days|hours|minutes|colour|length in minutes".
QString describe(const ChartTemplate &entry)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(entry.name, entry.remarks)
        .arg(entry.days)
        .arg(entry.hours)
        .arg(entry.minutes)
        .arg(entry.color)
        .arg(qRound64(entry.length * 24 * 60));
}

} // namespace

void tst_TemplateFile::read_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("hoursPerDay");
    QTest::addColumn<QStringList>("templates");

    // 3 days 4:30 is 3 × 1440 + 270 = 4590 minutes.
    QTest::newRow("six quoted fields") << QStringLiteral("\"設計\",\"3\",\"8454143\",\"4\",\"30\",\"\"\r\n")
                                       << 9 << QStringList{QStringLiteral("設計||3|4|30|8454143|4590")};
    QTest::newRow("empty lines and lines of fewer than 3 fields are skipped")
        << QStringLiteral("\r\n\"a\",\"1\"\r\n\"b\"\r\n\r\n\"c\",\"2\",\"255\"\r\n") << 9
        << QStringList{QStringLiteral("c||2|0|0|255|2880")};
    QTest::newRow("days and colour that are no numbers read as 0")
        << QStringLiteral("\"x\",\"two\",\"red\",\"1\",\"15\",\"r\"\r\n") << 9
        << QStringList{QStringLiteral("x|r|0|1|15|0|75")};
    // The length is taken from the hours as written: 10 hours are 600 minutes, though the days
    // then hold one working day more.
    QTest::newRow("hours past a working day go into the days")
        << QStringLiteral("\"x\",\"0\",\"1\",\"10\",\"0\",\"\"\r\n") << 9
        << QStringList{QStringLiteral("x||1|1|0|1|600")};
    QTest::newRow("a full working day of hours") << QStringLiteral("\"x\",\"2\",\"1\",\"8\",\"0\",\"\"\r\n")
                                                 << 8 << QStringList{QStringLiteral("x||3|0|0|1|3360")};
    QTest::newRow("quotes, commas and unquoted fields")
        << QStringLiteral(
               "\"a \"\"b\"\", c\",1,2,3,4,\"r,s\"\n\"d\",\"5\",\"6\",\"7\",\"45\",\"e\",\"extra\"\r")
        << 9
        << QStringList{QStringLiteral("a \"b\", c|r,s|1|3|4|2|1624"), QStringLiteral("d|e|5|7|45|6|7665")};
}

void tst_TemplateFile::read()
{
    QFETCH(QString, file);
    QFETCH(int, hoursPerDay);
    QFETCH(QStringList, templates);

    QStringList read;
    for (const ChartTemplate &entry : ChartTemplateFile::read(TextCodec::toCp932(file), hoursPerDay))
        read << describe(entry);
    QCOMPARE(read, templates);
}

void tst_TemplateFile::missingFileGivesNoTemplates()
{
    QTemporaryDir dir;
    QVERIFY(ChartTemplateFile::load(dir.filePath(ChartTemplateFile::kFileName), 9).isEmpty());
}

void tst_TemplateFile::writtenLine()
{
    ChartTemplate design;
    design.name = QStringLiteral("設計");
    design.days = 3;
    design.color = 8454143;
    design.hours = 4;
    design.minutes = 30;
    QCOMPARE(ChartTemplateFile::write({design}),
             TextCodec::toCp932(QStringLiteral("\"設計\",\"3\",\"8454143\",\"4\",\"30\",\"\"\r\n")));
}

void tst_TemplateFile::saveAndLoadGiveTheTemplatesBack()
{
    ChartTemplate quoted;
    quoted.name = QStringLiteral("見積 \"至急\", 第2版");
    quoted.remarks = QStringLiteral("\"顧客\"確認");
    quoted.days = 2;
    quoted.hours = 1;
    quoted.minutes = 45;
    quoted.color = 255;
    ChartTemplate plain;
    plain.name = QStringLiteral("検査");
    plain.remarks = QStringLiteral("\"");
    plain.color = 65280;
    plain.hours = 3;
    const QList<ChartTemplate> written{quoted, plain};

    QTemporaryDir dir;
    const QString path = dir.filePath(ChartTemplateFile::kFileName);
    QVERIFY(ChartTemplateFile::save(path, written));
    const QList<ChartTemplate> read = ChartTemplateFile::load(path, 9);
    QCOMPARE(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(read[i].name, written[i].name);
        QCOMPARE(read[i].remarks, written[i].remarks);
        QCOMPARE(read[i].days, written[i].days);
        QCOMPARE(read[i].hours, written[i].hours);
        QCOMPARE(read[i].minutes, written[i].minutes);
        QCOMPARE(read[i].color, written[i].color);
    }
    // 2 days 1:45 is 2 × 1440 + 105 minutes.
    QCOMPARE(qRound64(read[0].length * 24 * 60), 2985);
}

QTEST_GUILESS_MAIN(tst_TemplateFile)
#include "tst_templatefile.moc"

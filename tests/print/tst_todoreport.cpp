// The ToDo list report written to PDF and read back with pdftotext.

#include "print/ui/bandreport.h"
#include "print/ui/listreports.h"
#include "view/fonts.h"

#include "print/reportfixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Both forms of the list.
void addOrientations()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}


} // namespace

class TestToDoReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void todoListShowsTitleRangeAndRows_data() { addOrientations(); }
    void todoListShowsTitleRangeAndRows()
    {
        QFETCH(bool, landscape);
        auto rows = std::make_shared<std::vector<ToDoReportRow>>();
        rows->push_back({{"設計 詳細 ", "画面", "帳票 ", "26/03/05 08:00", "26/03/06 12:30", "12,345",
                          "26/03/06 12:00", "6,000"},
                         true});
        rows->push_back({{"外注 ", "", "見積 ", "26/03/10 08:00", "26/03/12 17:00", "10", "", ""}, false});
        const BandReport report =
            ToDoListReport(rows, QDate(2026, 3, 5), QDate(2026, 3, 12), landscape, false, QDate(2026, 12, 13));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("todo.pdf"));
        QVERIFY(ReportFixture::WriteReportPdf(report, path));
        QVERIFY(runTool(QStringLiteral("pdfinfo"), {path})
                    .contains(landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")));
        // The CJK fonts give "～" back as "〜".
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                                 .replace(QChar(0x301C), QChar(0xFF5E));
        for (const QString &expected :
             {QStringLiteral("ToDoリスト"), QStringLiteral("2026/12/13"), QStringLiteral("日付範囲：26/03/05～26/03/12"),
              QStringLiteral("サブ項目"), QStringLiteral("実績数"), QStringLiteral("設計 詳細"),
              QStringLiteral("画面"), QStringLiteral("帳票"), QStringLiteral("26/03/06 12:30"),
              QStringLiteral("12,345"), QStringLiteral("6,000"), QStringLiteral("外注"), QStringLiteral("見積"),
              QStringLiteral("1 / 1 ページ")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        // The caption and the one completed row.
        QCOMPARE(text.count(QStringLiteral("完了")), 2);
    }

    // Long texts wrap in their cells and the row grows with the longest, in both forms; nothing is
    // elided, and every page ends with a whole row above the footer.
    void todoListWrapsLongTexts_data() { addOrientations(); }
    void todoListWrapsLongTexts()
    {
        QFETCH(bool, landscape);
        const QString item = QStringLiteral("第二工場新築工事のうち北側外構および駐車場の整備一式");
        const QString line = QStringLiteral("舗装工事と白線引きと車止め設置");
        const QString content = QStringLiteral("隣地境界の塀は施主と協議のうえ既存を残し西側の一部のみ撤去して新設する");
        // Rows of one plain text, then rows of one long text each, the other cells empty: the
        // text layer then gives each long text in one piece.
        auto rows = std::make_shared<std::vector<ToDoReportRow>>();
        rows->push_back({{QStringLiteral("短"), "", "", "26/03/05", "26/03/06", "10", "", ""}, false});
        for (int k = 0; k < 30; ++k) {
            ToDoReportRow row;
            row.cells[size_t(k % 3)] = std::array{item, line, content}[size_t(k % 3)];
            rows->push_back(row);
        }
        const BandReport report =
            ToDoListReport(rows, QDate(2026, 3, 5), QDate(2026, 3, 12), landscape, false, QDate(2026, 12, 13));
        const qreal body = ReportBodySize(report.orientation).height();
        // A plain row is 5.5 mm; a long text takes more lines than one.
        QCOMPARE(report.bandHeight(0, body), 55.0);
        QVERIFY2(report.bandHeight(1, body) > 55.0 + 20, qPrintable(QString::number(report.bandHeight(1, body))));
        QVERIFY(report.pageCount(body) >= 2);
        QCOMPARE(ReportFixture::PagesRunningIntoTheFooter(report, body), QList<int>{});

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(ReportFixture::WriteReportPdf(report, path));
        QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QVERIFY(!text.contains(QChar(0x2026))); // nothing elided
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &typed : {item, line, content})
            QVERIFY2(text.count(typed) == 10, qPrintable(typed + QStringLiteral(" not 10 times in: ") + text.left(600)));
    }
};

QTEST_MAIN(TestToDoReport)
#include "tst_todoreport.moc"

// The ToDo list report written to PDF and read back with pdftotext.

#include "print/pdftextmap.h"
#include "print/ui/bandreport.h"
#include "print/ui/listreports.h"
#include "view/fonts.h"

#include "support/testfiles.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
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

} // namespace

class TestToDoReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void todoListShowsTitleRangeAndRows_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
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
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            PrepareReportDevice(report, writer);
            QPainter painter(&writer);
            QVERIFY(PaintBandReport(report, painter, writer, 1, 999));
        }
        RepairPdfTextMap(pdf);
        QVERIFY(TestFiles::write(path, pdf));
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
};

QTEST_MAIN(TestToDoReport)
#include "tst_todoreport.moc"

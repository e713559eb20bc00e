/*
 * Tests the batch report commands and the band report layouts by writing CSV and PDF files and
 * reading them back: CSV as CP932 RFC 4180 records, PDF through pdfinfo and pdftotext. The batch
 * entry points run on the sample document with an ini path in a temporary directory that is never
 * written. Their output is checked against that document loaded again with
 * BatchCommands::LoadDocument. The band report tests build schedules with ReportFixture, check
 * page counts and band heights on the report itself, then write it as PDF and read the text per
 * page.
 */
#include "app/reportbatch.h"
#include "file/batchcommands.h"
#include "platform/clock.h"
#include "platform/textcodec.h"
#include "print/csvoutput.h"
#include "print/pdftextmap.h"
#include "print/reportrows.h"
#include "print/ui/bandreport.h"
#include "print/ui/listreports.h"
#include "view/fonts.h"

#include "print/reportfixture.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The sample document in the source tree, read by the batch tests.
const QString kSample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");

// Returns an empty string on a timeout after 30 seconds or a nonzero exit. A missing tool
// therefore makes pdfPages return -1 and every text check fail.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only the digits after "Pages:" are taken, and -1 is returned when no match is found.
int pdfPages(const QString &path)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(runTool(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Page numbers are 1-based, and -f with -l limits the output to that one page.
QString pageText(const QString &path, int page)
{
    // The CJK fonts draw "～" (U+FF5E) and "〜" (U+301C) with one glyph, and the PDF's text map
    // gives that glyph back as the lower code point.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                    path, QStringLiteral("-")})
        .replace(QChar(0x301C), QChar(0xFF5E));
}

} // namespace

class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        // Checks only pdftotext on PATH, although pdfinfo is used too.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdfinfo and pdftotext (poppler-utils) read the PDF the reports write");
    }
    // Fixed so that the date the reports print matches the one the checks expect.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // The list CSV of the sample: the title row, then one row per chart of the items marked for
    // printing that is not completed, read back into the same cells.
    void exportCsvWritesOneRowPerChart()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const QString ini = dir.filePath(QStringLiteral("none.ini"));
        // The arguments are laid out like argv, with the program name first. A result of 0 means
        // success.
        QCOMPARE(ReportBatch::runExportCsv({QStringLiteral("kelvaro2"), QStringLiteral("--export-csv"),
                                            kSample, out, QStringLiteral("--ini"), ini},
                                           stderr),
                 0);
        BatchCommands::LoadedDocument document;
        // Loaded again with the same ini path to build the expected rows.
        QVERIFY(BatchCommands::LoadDocument(document, ini, kSample, stderr));
        // Strips trailing spaces and control characters. The expected texts are compared after
        // right trimming, so the CSV cells must come out right-trimmed as well.
        const auto trimmedRight = [](QString text) {
            while (!text.isEmpty() && text.back().unicode() <= ' ')
                text.chop(1);
            return text;
        };
        // A multi-hash because several charts can share a text. A chart's CRLF breaks become
        // spaces, and an empty text is listed as "未入力".
        QMultiHash<QString, QString> expected; // chart text (lines joined) -> remarks
        for (const auto &item : document.schedule.itemlist)
            for (const auto &chart : item->chartlist)
                if (item->printflg && !chart->endflg)
                    expected.insert(
                        chart->text.isEmpty()
                            ? QStringLiteral("未入力")
                            : trimmedRight(
                                  QString(chart->text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))),
                        trimmedRight(chart->bikou));
        // The sample must give more than three rows for the comparison to mean something.
        QVERIFY(expected.size() > 3);

        const QByteArray bytes = TestFiles::read(out);
        const QString title =
            QStringLiteral("\"項目\",\"サブ項目\",\"内容\",\"開始日\",\"終了日\",\"予定数\",\"実績日\","
                           "\"実績数\",\"達成率\",\"標準作業時間\",\"稼働日数\",\"備考\",\r\n");
        // Twelve quoted captions, a trailing comma and CRLF, all encoded in CP932.
        QVERIFY(bytes.startsWith(TextCodec::toCp932(title)));
        const QList<QStringList> records = ReportFixture::readRfc4180(TextCodec::fromCp932(bytes));
        // One record for the title plus one for each expected chart.
        QCOMPARE(records.size(), expected.size() + 1);
        QMultiHash<QString, QString> read;
        for (qsizetype row = 1; row < records.size(); ++row) {
            // Each record has 12 cells: cell 2 holds the content and cell 11 the remarks.
            QCOMPARE(records[row].size(), qsizetype(12));
            read.insert(records[row][2], records[row][11]);
        }
        // Compared as multisets, so the order of the rows does not matter.
        QVERIFY(read == expected);
    }

    // The schedule list of the sample in both orientations: the title, the range, the column
    // captions and the rows on every page, and a footer that counts the pages.
    void printListWritesTheScheduleList_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void printListWritesTheScheduleList()
    {
        QFETCH(bool, landscape);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("list.pdf"));
        // The "--landscape" flag is added only for the landscape row.
        QStringList arguments{
            QStringLiteral("kelvaro2"), QStringLiteral("--print-list"),          kSample, out,
            QStringLiteral("--ini"),    dir.filePath(QStringLiteral("none.ini"))};
        if (landscape)
            arguments << QStringLiteral("--landscape");
        QCOMPARE(ReportBatch::runPrintList(arguments, stderr), 0);
        // A4 is 595 x 842 points in portrait and 842 x 595 in landscape.
        QVERIFY2(runTool(QStringLiteral("pdfinfo"), {out})
                     .contains(landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842")),
                 "A4 in the chosen orientation");
        const int pages = pdfPages(out);
        QVERIFY(pages >= 1);
        QString all;
        // Every page must carry the title, the range label, the column captions, the printed date
        // and a footer such as "2 / 3 ページ".
        for (int page = 1; page <= pages; ++page) {
            const QString text = pageText(out, page);
            for (const QString &expected :
                 {QStringLiteral("スケジュール一覧表"), QStringLiteral("日付範囲："), QStringLiteral("項目"),
                  QStringLiteral("サブ項目"), QStringLiteral("内容"), QStringLiteral("開始日"),
                  QStringLiteral("終了日"), QStringLiteral("予定数"), QStringLiteral("実績日"),
                  QStringLiteral("実績数"), QStringLiteral("達成率"), QStringLiteral("備考"),
                  QStringLiteral("2026/12/13"), QStringLiteral("%1 / %2 ページ").arg(page).arg(pages)})
                QVERIFY2(text.contains(expected),
                         qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(expected)));
            all += text;
        }
        BatchCommands::LoadedDocument document;
        QVERIFY(
            BatchCommands::LoadDocument(document, dir.filePath(QStringLiteral("none.ini")), kSample, stderr));
        // Counts the charts whose single-line text, longer than one character, appears somewhere
        // in the PDF's text.
        int found = 0;
        for (const auto &item : document.schedule.itemlist)
            for (const auto &chart : item->chartlist)
                if (item->printflg && !chart->endflg && chart->text.size() > 1 &&
                    !chart->text.contains(u'\n'))
                    found += all.contains(chart->text) ? 1 : 0;
        QVERIFY2(found > 3, "the rows' chart texts are in the PDF");
    }

    // The fixture's schedule list over many rows runs onto a second page, each with its footer.
    void scheduleListBreaksPages()
    {
        Schedule schedule;
        WorkingCalendar calendar;
        TItem &item = ReportFixture::addItem(schedule, QStringLiteral("多数"), 1, false);
        // 80 charts in one item, with texts "行1" to "行80".
        for (int k = 0; k < 80; ++k)
            ReportFixture::addChart(item, calendar, 0, ReportFixture::at(2, 8), ReportFixture::at(3, 17),
                                    QStringLiteral("行%1").arg(k + 1), k, QString(), QString());
        const BandReport report = portraitListOfMarch(schedule, calendar);
        // The page count is worked out from the body height for the report's orientation, without
        // writing any file.
        const int pages = report.pageCount(ReportBodySize(report.orientation).height());
        QCOMPARE(pages, 2);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.pdf"));
        QVERIFY(ReportFixture::WriteReportPdf(report, path));
        QCOMPARE(pdfPages(path), 2);
        const QString first = pageText(path, 1);
        const QString second = pageText(path, 2);
        QVERIFY(first.contains(QStringLiteral("1 / 2 ページ")) &&
                second.contains(QStringLiteral("2 / 2 ページ")));
        // The first page starts with 行1 and does not reach 行80. The second page repeats the column
        // captions.
        QVERIFY(first.contains(QStringLiteral("行1")) && !first.contains(QStringLiteral("行80")));
        QVERIFY(second.contains(QStringLiteral("行80")) && second.contains(QStringLiteral("予定数")));
        // The range header shows both days as yy/mm/dd joined by "～".
        QVERIFY(first.contains(QStringLiteral("日付範囲：26/03/01～26/03/31")));
    }

    // The portrait list wraps long texts in their cells: a row grows with its longest text, nothing
    // is elided, and a grown row that does not fit under the others starts the next page whole.
    void portraitListWrapsLongTexts()
    {
        Schedule schedule;
        WorkingCalendar calendar;
        TItem &item = ReportFixture::addItem(schedule, QStringLiteral("外構"), 1, false);
        const QString remark = QStringLiteral("隣地境界の塀は施主と協議のうえ既存を残し西側の一部のみ撤去して新設する");
        const QString text = QStringLiteral("駐車場アスファルト舗装および白線引き");
        // Even k gives the short text "短" and no remark. Odd k gives the long text and the long
        // remark.
        for (int k = 0; k < 40; ++k) {
            TChart *chart = ReportFixture::addChart(item, calendar, 0, ReportFixture::at(2, 8),
                                                    ReportFixture::at(3, 17), k % 2 ? text : QStringLiteral("短"),
                                                    k, QString(), QString());
            chart->bikou = k % 2 ? remark : QString();
        }
        const BandReport report = portraitListOfMarch(schedule, calendar);
        const qreal body = ReportBodySize(report.orientation).height();
        // A plain row is 5.5 mm; the long remark in the 22 mm column takes several lines.
        QCOMPARE(report.bandHeight(0, body), 55.0);
        // The long remark wraps over more than three plain-row heights.
        QVERIFY2(report.bandHeight(1, body) > 3 * 55.0, qPrintable(QString::number(report.bandHeight(1, body))));
        // Every page ends above the footer with a whole row.
        QVERIFY(report.pageCount(body) >= 2);
        // The fixture's list is empty when no band on any page overlaps the footer.
        QCOMPARE(ReportFixture::PagesRunningIntoTheFooter(report, body), QList<int>{});

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wrapped.pdf"));
        QVERIFY(ReportFixture::WriteReportPdf(report, path));
        QString all;
        for (int page = 1; page <= pdfPages(path); ++page)
            all += pageText(path, page);
        QVERIFY(!all.contains(QChar(0x2026))); // nothing elided
        // Whitespace is removed because wrapping splits the texts across lines and cells.
        all.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(all.contains(remark), qPrintable(all.left(2000)));
        QVERIFY(all.contains(text));
    }

    void projectSheetShowsTheProject()
    {
        Schedule schedule;
        schedule.title = QStringLiteral("新庁舎建設");
        schedule.projectStDate = ReportFixture::at(1, 0);
        schedule.projectEdDate = ReportFixture::at(31, 0);
        schedule.projectTantousha = QStringLiteral("山田");
        schedule.projectNaiyou = QStringLiteral("基礎工事\r\n躯体工事");
        schedule.projectBikou = QStringLiteral("雨天順延");
        // The file name and the creation date are passed in explicitly rather than read from the
        // document.
        const BandReport report =
            ProjectInfoReport(schedule, QStringLiteral("/data/庁舎.xml"), QDate(2026, 12, 13));
        QCOMPARE(report.pageCount(ReportBodySize(report.orientation).height()), 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("project.pdf"));
        QVERIFY(ReportFixture::WriteReportPdf(report, path));
        QCOMPARE(pdfPages(path), 1);
        QVERIFY(runTool(QStringLiteral("pdfinfo"), {path}).contains(QStringLiteral("842 x 595")));
        const QString text = pageText(path, 1);
        // The period is shown with weekday names, and the two lines of the content appear as
        // separate texts.
        for (const QString &expected :
             {QStringLiteral("プロジェクト情報"), QStringLiteral("作成日:2026/12/13"),
              QStringLiteral("プロジェクトタイトル"), QStringLiteral("新庁舎建設"),
              QStringLiteral("ファイル名"), QStringLiteral("/data/庁舎.xml"),
              QStringLiteral("スケジュール期間"), QStringLiteral("2026年3月1日(日)～2026年3月31日(火)"),
              QStringLiteral("プロジェクト担当者"), QStringLiteral("山田"),
              QStringLiteral("プロジェクトの内容"), QStringLiteral("基礎工事"), QStringLiteral("躯体工事"),
              QStringLiteral("備考"), QStringLiteral("雨天順延"), QStringLiteral("1 / 1 ページ")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }

private:
    // The portrait schedule list of the charts of March.
    static BandReport portraitListOfMarch(const Schedule &schedule, const WorkingCalendar &calendar)
    {
        // The filter covers days 1 to 31 of the fixture's month, and everything else keeps its
        // defaults.
        ListFilter filter;
        filter.firstDay = ReportFixture::at(1, 0);
        filter.lastDay = ReportFixture::at(31, 0);
        const auto rows =
            std::make_shared<const std::vector<TPrintRec2>>(CollectPrintRows(schedule, calendar, filter));
        return ScheduleListReport(rows, filter, false, QDate(2026, 12, 13));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"

/*
 * Tests the schedule-list and external-link CSV exports against golden files, and the save path
 * that writes them. Each slot starts from the fixture schedule rebuilt in init(), and cleanup()
 * puts the default locale back after rows that change it. Rows come from CollectPrintRows under a
 * ListFilter and are turned into text by CsvOutput. That text is either encoded to Shift JIS and
 * compared byte for byte with a golden file, or parsed back as RFC 4180 records so single cells
 * can be checked. The save tests run SaveCsvText under scripted prompts and check both the
 * messages shown and the bytes left on disk.
 */
#include "print/csvoutput.h"
#include "print/reportrows.h"
#include "print/ui/csvsave.h"

#include "platform/ui/scriptedprompts.h"
#include "print/reportfixture.h"
#include "support/testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString golden(const QString &name)
{
    // KELVARO_TEST_DATA is a string literal, so it joins "/csv/" at compile time into the folder
    // of the golden files.
    return QStringLiteral(KELVARO_TEST_DATA "/csv/") + name;
}

// The list dialog's filter over the whole of March 2026.
ListFilter marchFilter()
{
    // Only the day range is set; every other field keeps the ListFilter default.
    ListFilter filter;
    filter.firstDay = ReportFixture::at(1, 0);
    filter.lastDay = ReportFixture::at(31, 0);
    return filter;
}

} // namespace

class TestCsvOutput : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest runs every slot on this one object, so charts added or renumbered by an earlier
        // slot would still be in m_schedule without this reset.
        m_schedule.DisposeSchedule();
        ReportFixture::build(m_schedule, m_calendar);
    }
    // listCsvMatchesGolden sets the default locale per row; without this reset, later slots would
    // format numbers in the last row's locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void listCsvMatchesGolden_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("firstItem");
        QTest::addColumn<int>("lastItem");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<QString>("locale");
        // Items 1 to 99999 is the widest item range, the same bound that InitialListFilter sets.
        QTest::newRow("title row, dates")
            << "list_title_date.csv" << true << false << false << "" << 1 << 99999 << 1 << 31 << "C";
        // Same golden file as the C row: the CSV must not take the comma decimal separator from
        // the default locale.
        QTest::newRow("comma-decimal locale")
            << "list_title_date.csv" << true << false << false << "" << 1 << 99999 << 1 << 31 << "de_DE";
        QTest::newRow("no title row, times")
            << "list_time_notitle.csv" << false << true << false << "" << 1 << 99999 << 1 << 31 << "C";
        QTest::newRow("completed charts")
            << "list_completed.csv" << true << false << true << "" << 1 << 99999 << 1 << 31 << "C";
        QTest::newRow("group A") << "list_group.csv" << true << false << false << "A" << 1 << 99999 << 1 << 31
                                 << "C";
        // firstItem and lastItem are both 3, so only that item's charts are listed.
        QTest::newRow("item 3 only") << "list_items.csv" << true << false << false << "" << 3 << 3 << 1 << 31
                                     << "C";
        // firstDay and lastDay are both the 11th, so only charts touching that day are listed.
        QTest::newRow("the 11th only")
            << "list_range.csv" << true << false << false << "" << 1 << 99999 << 11 << 11 << "C";
    }
    void listCsvMatchesGolden()
    {
        QFETCH(QString, file);
        QFETCH(bool, title);
        QFETCH(bool, withTime);
        QFETCH(bool, completed);
        QFETCH(QString, group);
        QFETCH(int, firstItem);
        QFETCH(int, lastItem);
        QFETCH(int, firstDay);
        QFETCH(int, lastDay);
        QFETCH(QString, locale);
        // Set before the text is built, so the formatting inside ListCsvText sees this locale.
        QLocale::setDefault(QLocale(locale));
        ListFilter filter;
        filter.firstDay = ReportFixture::at(firstDay, 0);
        filter.lastDay = ReportFixture::at(lastDay, 0);
        filter.titleRow = title;
        filter.withTime = withTime;
        filter.completed = completed;
        filter.group = group;
        filter.firstItem = firstItem;
        filter.lastItem = lastItem;
        const QString text = CsvOutput::ListCsvText(CollectPrintRows(m_schedule, m_calendar, filter), filter);
        // The golden files hold Shift JIS bytes, so the text is encoded before the byte-for-byte
        // comparison.
        QCOMPARE(CsvOutput::Encode(text, CsvOutput::Encoding::ShiftJis), TestFiles::read(golden(file)));
    }

    void externalLinkCsvMatchesGolden()
    {
        const QString text = CsvOutput::ExternalLinkCsvText(m_schedule, marchFilter());
        QCOMPARE(CsvOutput::Encode(text, CsvOutput::Encoding::ShiftJis),
                 TestFiles::read(golden(QStringLiteral("link_title_date.csv"))));
    }

    void spreadsheetReadsTheSameCells()
    {
        const ListFilter filter = marchFilter();
        // The unencoded text is parsed, so quoting and embedded line breaks are checked as the
        // cells a spreadsheet would read.
        const QList<QStringList> records = ReportFixture::readRfc4180(
            CsvOutput::ListCsvText(CollectPrintRows(m_schedule, m_calendar, filter), filter));
        // One title row followed by four chart rows.
        QCOMPARE(records.size(), 5);
        // The title row ends with a comma, so it reads as 13 fields, the last one empty.
        QCOMPARE(records[0].size(), qsizetype(13));
        for (qsizetype row = 1; row < records.size(); ++row)
            QCOMPARE(records[row].size(), qsizetype(12));
        // Doubled quotes inside a quoted field read back as a single quote.
        QCOMPARE(records[2][2], QStringLiteral("見積\"A\""));
        // The CR LF stays inside the cell, so the field must have been quoted.
        QCOMPARE(records[2][11], QStringLiteral("一行目\r\n二行目"));
        QCOMPARE(records[3][8], QStringLiteral("48.6"));
    }

    void baselineColumnsFollowTheTitles()
    {
        int id = 0;
        // Every chart gets a distinct idno, 1, 2, 3 and so on in schedule order, before the
        // baseline is taken at 09:00 on the 1st.
        m_schedule.forEachChart([&](const TChart &chart) { const_cast<TChart &>(chart).idno = ++id; });
        m_schedule.baseline.take(m_schedule, ReportFixture::at(1, 9));
        // "帳票" (Thu 5 - Fri 6 12:30) now ends Mon 9 12:30: Sunday 8 does not count.
        TChart &form = *m_schedule.itemlist[0]->chartlist[2];
        form.enddate = ReportFixture::at(9, 12, 30);
        // endposition is recomputed from the new end date so the position and the date agree.
        form.endposition = m_calendar.PositionOf(form.enddate);
        // This chart is added after the baseline was taken, so its three baseline cells stay empty
        // (checked below).
        TChart *added = ReportFixture::addChart(*m_schedule.itemlist[0], m_calendar, 1, ReportFixture::at(23, 8),
                                                ReportFixture::at(24, 17), QStringLiteral("追加"), 1, QString(),
                                                QString());
        // Continues the numbering, so its id does not repeat one already given.
        added->idno = ++id;

        ListFilter filter = marchFilter();
        filter.withBaseline = true;
        const QList<QStringList> records =
            ReportFixture::readRfc4180(CsvOutput::ListCsvText(CollectPrintRows(m_schedule, m_calendar, filter), filter));
        // The last expected entry is the empty field after the title row's trailing comma.
        QCOMPARE(records[0].mid(11), QStringList({QStringLiteral("備考"), QStringLiteral("基準開始日"),
                                                  QStringLiteral("基準終了日"), QStringLiteral("基準との差"),
                                                  QString()}));
        QHash<QString, QStringList> byText;
        for (qsizetype row = 1; row < records.size(); ++row) {
            // The 12 columns of a plain data row plus three baseline columns.
            QCOMPARE(records[row].size(), qsizetype(15));
            // Rows are keyed by the chart text in column 2; mid(12) keeps only the three baseline
            // cells.
            byText.insert(records[row][2], records[row].mid(12));
        }
        QCOMPARE(byText.value(QStringLiteral("帳票")),
                 QStringList({QStringLiteral("2026/03/05"), QStringLiteral("2026/03/06"), QStringLiteral("2")}));
        QCOMPARE(byText.value(QStringLiteral("後")),
                 QStringList({QStringLiteral("2026/03/10"), QStringLiteral("2026/03/12"), QStringLiteral("0")}));
        QCOMPARE(byText.value(QStringLiteral("追加")), QStringList({QString(), QString(), QString()}));
    }

    void rowsKeepScheduleOrderForEqualKeys()
    {
        // Enough charts with equal keys that an unstable sort would mix them up.
        TItem &same = ReportFixture::addItem(m_schedule, QStringLiteral("同日"), 2, false);
        // The third argument alternates 1, 0, 1, 0. Charts with 0 sort first, and within each
        // value insertion order holds: rows 4 to 33 are k = 1, 3, …, 59 and rows 34 to 63 are k =
        // 0, 2, …, 58.
        for (int k = 0; k < 60; ++k)
            ReportFixture::addChart(same, m_calendar, 1 - k % 2, ReportFixture::at(4, 8),
                                    ReportFixture::at(4, 17), QString::number(k), k, QString(), QString());
        const std::vector<TPrintRec2> rows = CollectPrintRows(m_schedule, m_calendar, marchFilter());
        // 64 rows: the fixture's 4 plus the 60 added here.
        QCOMPARE(rows.size(), size_t(64));
        // chartText carries a trailing space after the text.
        QCOMPARE(rows[0].chartText, QStringLiteral("後 "));
        QCOMPARE(rows[1].chartText, QStringLiteral("見積\"A\" "));
        for (int k = 0; k < 60; ++k)
            QCOMPARE(rows[size_t(4 + k)].chartText,
                     QString::number(k < 30 ? 2 * k + 1 : 2 * (k - 30)) + u' ');
        // Printed numbers keep their separators; the CSV drops them.
        QCOMPARE(rows[3].planned, QStringLiteral("1,234,567"));
    }

    void rangeTakesChartsItTouches_data()
    {
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<bool>("taken");
        // The chart "後": 08:00 on the 10th to 17:00 on the 12th.
        QTest::newRow("12th to 20th") << 12 << 20 << true;
        // lastDay is the 10th at 00:00, yet the chart starting at 08:00 that day is taken, so the
        // last day counts whole.
        QTest::newRow("1st to 10th") << 1 << 10 << true;
        QTest::newRow("13th to 20th") << 13 << 20 << false;
        QTest::newRow("1st to 9th") << 1 << 9 << false;
    }
    void rangeTakesChartsItTouches()
    {
        QFETCH(int, firstDay);
        QFETCH(int, lastDay);
        QFETCH(bool, taken);
        ListFilter filter;
        filter.firstDay = ReportFixture::at(firstDay, 0);
        filter.lastDay = ReportFixture::at(lastDay, 0);
        // Item 0's first chart is "後", the chart the comment above describes.
        QCOMPARE(filter.touchesRange(*m_schedule.itemlist[0]->chartlist[0]), taken);
    }

    void initialFilterWidensToEveryChart()
    {
        const ListFilter filter =
            InitialListFilter(m_schedule, ReportFixture::at(9, 0), ReportFixture::at(12, 0), 1);
        // Given the 9th to the 12th, the range widens to the 2nd–20th of the fixture's charts.
        QCOMPARE(filter.firstDay, ReportFixture::at(2, 0));
        QCOMPARE(filter.lastDay, ReportFixture::at(20, 0));
        QCOMPARE(filter.firstItem, 1);
        QCOMPARE(filter.lastItem, 99999);
        QVERIFY(filter.withTime);
        QVERIFY(filter.titleRow);
        QVERIFY(!filter.completed);
    }

    void proposedNameTakesCsvExtension_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("proposed");
        // The extension is matched without regard to case, and only the last suffix changes:
        // "plan.v2.xml" keeps ".v2".
        QTest::newRow("upper case") << "/data/PLAN.XML"
                                    << "/data/PLAN.csv";
        QTest::newRow("lower case") << "/data/plan.v2.xml"
                                    << "/data/plan.v2.csv";
    }
    void proposedNameTakesCsvExtension()
    {
        QFETCH(QString, schedule);
        QFETCH(QString, proposed);
        QCOMPARE(CsvOutput::ProposedCsvName(schedule), proposed);
    }

    // A failed write reports the error, never "CSV出力終了", and leaves the old file whole.
    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        // A name so long that the temporary file beside it cannot be created: the write fails even
        // for a user who may write everywhere.
        const QString path = dir.filePath(QString(250, u'x') + QStringLiteral(".csv"));
        QVERIFY(TestFiles::write(path, "old"));
        ScopedScriptedPrompts prompts;
        // false reports that the new text was not written.
        QCOMPARE(SaveCsvText(path, QStringLiteral("new\r\n")), false);
        QCOMPARE(prompts->messageTexts(), QStringList{CsvOutput::kWriteFailedMessage});
        QCOMPARE(TestFiles::read(path), QByteArray("old"));
    }

    void charactersShiftJisLacksAreAskedFor_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("bytes");
        // Yes writes Shift JIS with question marks for characters it lacks, No writes UTF-8 with a
        // byte-order mark, and Cancel writes nothing.
        QTest::newRow("yes: question marks") << int(Prompts::Answer::Yes) << QByteArray("\x8a\xae?\r\n");
        QTest::newRow("no: UTF-8 with BOM")
            << int(Prompts::Answer::No) << QByteArray("\xEF\xBB\xBF\xE5\xAE\x8C\xF0\x9F\x98\x80\r\n");
        QTest::newRow("cancel: nothing") << int(Prompts::Answer::Cancel) << QByteArray();
    }
    void charactersShiftJisLacksAreAskedFor()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        ScopedScriptedPrompts prompts;
        prompts->answers.enqueue(Prompts::Answer(answer));
        // The emoji has no Shift JIS form, so the question is asked; the return is true exactly
        // when a file was written.
        QCOMPARE(SaveCsvText(path, QStringLiteral("完\U0001F600\r\n")), !bytes.isEmpty());
        QCOMPARE(prompts->messages.first().text, CsvOutput::kLossyQuestion);
        QCOMPARE(TestFiles::read(path), bytes);
        // The done message is only expected after something was written.
        if (!bytes.isEmpty())
            QCOMPARE(prompts->messages.last().text, CsvOutput::kDoneMessage);
    }

private:
    // These members persist from slot to slot, which is why init() rebuilds them.
    Schedule m_schedule;
    WorkingCalendar m_calendar;
};

QTEST_MAIN(TestCsvOutput)
#include "tst_csvoutput.moc"

#include "app/printpdf.h"
#include "model/calendar.h"
#include "platform/clock.h"
#include "platform/ui/scriptedprompts.h"
#include "print/ui/chartprint.h"
#include "print/ui/dlgpagesetting.h"
#include "print/ui/dlgprint1.h"
#include "print/ui/previewwindow.h"
#include "print/ui/printcontroller.h"
#include "settings/settings.h"
#include "view/fonts.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// `count` printed white items of one line each.
void addItems(Schedule &schedule, int count, int height)
{
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TItem>();
        item->index = int(schedule.itemlist.size());
        item->height = height;
        item->text = QStringLiteral("項目%1").arg(i + 1);
        item->color = 0xFFFFFF;
        item->lines.push_back(std::make_unique<TSubItem>());
        item->lines.back()->height = height;
        schedule.itemlist.push_back(std::move(item));
    }
}

class FakeCommands : public CommandLookup
{
public:
    FakeCommands()
    {
        for (const char *name : {"actPrint1", "actPreview", "actPageSetting", "actPrint2"}) {
            auto *action = new QAction(&m_owner);
            action->setObjectName(QLatin1String(name));
            action->setEnabled(false);
            m_actions.insert(QLatin1String(name), action);
        }
    }
    QAction *action(const QString &name) const override { return m_actions.value(name); }

private:
    QObject m_owner;
    QHash<QString, QAction *> m_actions;
};

// A desk whose dialogs are driven by the test and whose printer writes a PDF into a folder.
class TestDesk : public PrintDesk
{
public:
    QString pdfPath;
    bool paperFails = false;
    std::function<int(QDialog &)> drive = [](QDialog &) { return int(QDialog::Rejected); };

    std::unique_ptr<QPrinter> openPrinter(int, QWidget *) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        return printer;
    }
    bool applyPaperSettings(QPrinter &printer, const PaperSettings &settings) override
    {
        return !paperFails && PrintDesk::applyPaperSettings(printer, settings);
    }
    int exec(QDialog &dialog) override { return drive(dialog); }
};

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagePlacesTheBarByThePaperAxis();
    void onlyStampBoxTwoTakesTheRightEdgeAndTheTallHeader();
    void commandLinePdf();
    void textsPrintAsWritten();
    void pageSettingRefusesMarginsWithoutABody_data();
    void pageSettingRefusesMarginsWithoutABody();
    void printCommandsComeBackAfterAPaperError();
    void previewNavigatesAndPrintsTheChosenPages();

private:
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
    QTemporaryDir m_dir;
};

void TestPrint::initTestCase()
{
    InstallFontSubstitutions();
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdfinfo and pdftotext (poppler-utils) read the PDF the print writes");
}

void TestPrint::init()
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    m_prompts = std::make_unique<ScopedScriptedPrompts>();
}

void TestPrint::cleanup()
{
    m_prompts.reset();
    Clock::setFixed(QDateTime());
}

void TestPrint::pagePlacesTheBarByThePaperAxis()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    addItems(schedule, 1, 60);
    TItem &item = *schedule.itemlist[0];
    auto chart = std::make_unique<TChart>();
    chart->startposition = 46001;
    chart->endposition = 46003;
    chart->color = 0x0000FF; // red
    chart->rect = PixelRect{1, 2, 3, 4};
    item.chartlist.push_back(std::move(chart));
    item.top = 777;

    // A4 landscape at 96 dpi; margins of 10 mm are 36 pixels, the stamp header is 90 high.
    QImage page(1122, 793, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           page, 96, true);
    QPainter painter(&page);
    print.paintPage(painter, 0);
    painter.end();

    // The chart part starts at 36 + 180 and is 870 wide: a day is 870 / 7 pixels, so the bar of
    // positions 1 to 3 runs from x 216 + 124 to 216 + 373 (its end date label sits on the last
    // pixels); on a line of 60 from y 126 its bar lies 5 .. 13 below.
    const QColor red(Qt::red);
    QCOMPARE(page.pixelColor(341, 126 + 9), red);
    QCOMPARE(page.pixelColor(560, 126 + 9), red);
    QVERIFY(page.pixelColor(337, 126 + 9) != red);
    QVERIFY(page.pixelColor(592, 126 + 9) != red);
    QVERIFY(page.pixelColor(400, 126 + 20) != red);
    // The screen's caches are left as they were.
    QCOMPARE(schedule.itemlist[0]->chartlist[0]->rect, (PixelRect{1, 2, 3, 4}));
    QCOMPARE(schedule.itemlist[0]->top, 777);
}

void TestPrint::onlyStampBoxTwoTakesTheRightEdgeAndTheTallHeader()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    schedule.printhanko = {0, 1, 0, 0};
    addItems(schedule, 1, 60);
    QImage page(1122, 793, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           page, 96, true);
    QCOMPARE(print.plan().headerHeight, 90);
    QPainter painter(&page);
    print.paintPage(painter, 0);
    painter.end();

    // The header is 36 + 1050 wide: box 2 stands from x 1036 to 1086, y 37 to 36 + 45.
    const QColor black(Qt::black);
    QCOMPARE(page.pixelColor(1036, 36 + 20), black);
    QVERIFY(page.pixelColor(986, 36 + 20) != black); // no box left of it
    // The date table starts at 45, not 25.
    QCOMPARE(page.pixelColor(36 + 150, 36 + 45), black);
    QVERIFY(page.pixelColor(36 + 150, 36 + 25) != black);
}

void TestPrint::commandLinePdf()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString all = m_dir.filePath(QStringLiteral("all.pdf"));
    const QString ini = m_dir.filePath(QStringLiteral("none.ini"));
    QCOMPARE(PrintPdf::run({QStringLiteral("kelvaro2"), QStringLiteral("--print-pdf"), sample, all,
                            QStringLiteral("--ini"), ini},
                           stderr),
             0);
    const QString info = runTool(QStringLiteral("pdfinfo"), {all});
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info)); // landscape
    const int pages = pdfPages(all);
    QVERIFY(pages >= 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                      QString::number(page), all, QStringLiteral("-")});
        for (const QString &expected :
             {QStringLiteral("第二工場 新築工事 全体工程表"), QStringLiteral("承認"), QStringLiteral("査閲"),
              QStringLiteral("担当者"), QStringLiteral("作成者"), QStringLiteral("作成日:2026/12/13"),
              QStringLiteral("%1/%2頁").arg(page).arg(pages)})
            QVERIFY2(text.contains(expected),
                     qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(expected)));
    }

    const QString tail = m_dir.filePath(QStringLiteral("tail.pdf"));
    QCOMPARE(PrintPdf::run({QStringLiteral("kelvaro2"), QStringLiteral("--print-pdf"), sample, tail,
                            QStringLiteral("--ini"), ini, QStringLiteral("--from"), QStringLiteral("2"),
                            QStringLiteral("--to"), QStringLiteral("999")},
                           stderr),
             0);
    QCOMPARE(pdfPages(tail), pages - 1);
}

void TestPrint::textsPrintAsWritten()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    addItems(schedule, 1, 80);
    schedule.title = QStringLiteral("<u>題</u>");
    schedule.itemlist[0]->text = QStringLiteral("<b>太字</b>&amp;");
    auto memo = std::make_unique<TMemoBox>();
    memo->text = QStringLiteral("<i>メモ</i>");
    memo->position = 46001;
    memo->width = 200;
    memo->height = 40;
    memo->color = 0xFFFFFF;
    schedule.memolist.push_back(std::move(memo));

    const QString path = m_dir.filePath(QStringLiteral("plain.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(96);
        ApplyPageLayout(writer, schedule);
        const ChartPrint print(
            {schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)}, writer, 96,
            false);
        QPainter painter(&writer);
        print.printPages(painter, writer, 1, 1);
    }
    const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString &written :
         {QStringLiteral("<u>題</u>"), QStringLiteral("<b>太字</b>&amp;"), QStringLiteral("<i>メモ</i>")})
        QVERIFY2(text.contains(written), qPrintable(written + QStringLiteral(" not in: ") + text));
}

void TestPrint::pageSettingRefusesMarginsWithoutABody_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leaveRefuses"); // leaving the box takes the old value back
    QTest::addColumn<bool>("accepted");
    QTest::newRow("250 mm") << QStringLiteral("edtLeftMargin") << QStringLiteral("250") << true << true;
    QTest::newRow("200 mm on each side") << QStringLiteral("*") << QStringLiteral("200") << false << false;
    QTest::newRow("20 mm") << QStringLiteral("edtTopMargin") << QStringLiteral("20") << false << true;
}

void TestPrint::pageSettingRefusesMarginsWithoutABody()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, leaveRefuses);
    QFETCH(bool, accepted);
    Schedule schedule;
    Settings settings;
    TdlgPageSetting dialog(PageSettingValues::of(schedule, settings, PaperSettings{}),
                           {QStringLiteral("PDF")}, false);
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("Margin$")))) {
        if (box != QStringLiteral("*") && edit->objectName() != box)
            continue;
        edit->setText(typed);
        emit edit->editingFinished();
        QCOMPARE(edit->text(), leaveRefuses ? QStringLiteral("10.00") : typed);
    }
    QCOMPARE(dialog.commit(), accepted);
    const bool warned = leaveRefuses || !accepted;
    QCOMPARE((*m_prompts)->messageTexts(),
             warned ? QStringList{QStringLiteral("値が大きすぎます。")} : QStringList{});
}

void TestPrint::printCommandsComeBackAfterAPaperError()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    addItems(schedule, 3, 60);
    FakeCommands commands;
    auto desk = std::make_unique<TestDesk>();
    TestDesk &testDesk = *desk;
    testDesk.pdfPath = m_dir.filePath(QStringLiteral("error.pdf"));
    testDesk.paperFails = true;
    PrintController controller({&schedule,
                                &settings,
                                &calendar,
                                [] {
                                    return PrintedRange{46000, 7};
                                },
                                {}},
                               nullptr, commands, std::move(desk));
    controller.documentReset();
    QAction *print = commands.action(QStringLiteral("actPrint1"));
    QAction *preview = commands.action(QStringLiteral("actPreview"));
    QAction *lists = commands.action(QStringLiteral("actPrint2"));
    lists->setEnabled(false);

    bool pausedWhileAsked = false;
    testDesk.drive = [&](QDialog &dialog) {
        pausedWhileAsked = !print->isEnabled() && !preview->isEnabled();
        return static_cast<DialogBase &>(dialog).commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    print->trigger();
    QVERIFY(pausedWhileAsked);
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{QStringLiteral("用紙設定ができません!!")});
    QVERIFY(print->isEnabled());
    QVERIFY(preview->isEnabled());
    // A command that was off before the print stays off.
    QVERIFY(!lists->isEnabled());
}

void TestPrint::previewNavigatesAndPrintsTheChosenPages()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    // A4 landscape less 10 mm margins leaves 721 pixels; the stamp header takes 90, so six items
    // of 100 fit on a page: 30 items make 5 pages.
    addItems(schedule, 30, 100);
    FakeCommands commands;
    auto desk = std::make_unique<TestDesk>();
    TestDesk &testDesk = *desk;
    testDesk.pdfPath = m_dir.filePath(QStringLiteral("chosen.pdf"));
    PrintController controller({&schedule,
                                &settings,
                                &calendar,
                                [] {
                                    return PrintedRange{46000, 7};
                                },
                                {}},
                               nullptr, commands, std::move(desk));
    controller.documentReset();

    QList<int> visited;
    int presetEnd = 0, endLimit = 0;
    bool pageBoxEnabled = false;
    testDesk.drive = [&](QDialog &dialog) {
        if (auto *preview = qobject_cast<TfrmLightRep *>(&dialog)) {
            visited << preview->pageCount() << preview->currentPage();
            const auto click = [preview](const char *name) {
                preview->findChild<QToolButton *>(QLatin1String(name))->click();
                return preview->currentPage();
            };
            visited << click("btnNextPage") << click("btnLastPage") << click("btnPriorPage")
                    << click("btnFirstPage");
            pageBoxEnabled = preview->findChild<QSpinBox *>(QStringLiteral("spePage"))->isEnabled();
            click("btnPrint");
            return int(QDialog::Rejected);
        }
        auto *print = qobject_cast<TdlgPrint1 *>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        auto *end = print->findChild<QSpinBox *>(QStringLiteral("speEnd"));
        presetEnd = end->value();
        endLimit = end->maximum();
        print->findChild<QRadioButton *>(QStringLiteral("rbPages"))->setChecked(true);
        print->findChild<QSpinBox *>(QStringLiteral("speStart"))->setValue(2);
        return print->commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    commands.action(QStringLiteral("actPreview"))->trigger();

    QCOMPARE(visited, (QList<int>{5, 1, 2, 5, 4, 1}));
    QVERIFY(pageBoxEnabled);
    QCOMPARE(presetEnd, 5);
    QCOMPARE(endLimit, 5);
    QCOMPARE(pdfPages(testDesk.pdfPath), 4);
    QVERIFY(runTool(QStringLiteral("pdftotext"), {testDesk.pdfPath, QStringLiteral("-")})
                .contains(QStringLiteral("2/5頁")));
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{});
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"

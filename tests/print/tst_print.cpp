#include "app/printpdf.h"
#include "app/reportbatch.h"
#include "file/batchcommands.h"
#include "model/calendar.h"
#include "platform/clock.h"
#include "platform/ui/scriptedprompts.h"
#include "print/ui/chartprint.h"
#include "print/ui/dlgpagesetting.h"
#include "print/ui/dlgprint1.h"
#include "print/ui/previewwindow.h"
#include "print/ui/printcontroller.h"
#include "print/ui/reportcontroller.h"
#include "settings/settings.h"
#include "view/chartindex.h"
#include "view/fonts.h"
#include "view/viewgeometry.h"
#include "view/viewscene.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdio>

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

// The first page of the chart print of the seven days from position 46000: A4 landscape at 96 dpi;
// margins of 10 mm are 36 pixels. `headerHeight`, when given, receives the stamp header's height.
QImage firstPageOfAWeek(const Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings,
                        int *headerHeight = nullptr)
{
    QImage page(1122, 793, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           page, 96, true);
    if (headerHeight)
        *headerHeight = print.plan().headerHeight;
    QPainter painter(&page);
    print.paintPage(painter, 0);
    painter.end();
    return page;
}

class FakeCommands : public CommandLookup
{
public:
    // Every command the print and report controllers bind.
    FakeCommands()
    {
        for (const auto &binding : PrintController::bindings())
            add(binding.name);
        for (const auto &binding : ReportController::bindings())
            add(binding.name);
    }
    QAction *action(const QString &name) const override { return m_actions.value(name); }

private:
    void add(const char *name)
    {
        auto *action = new QAction(&m_owner);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(false);
        m_actions.insert(QLatin1String(name), action);
    }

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

    std::unique_ptr<QPrinter> openPrinter(const PrinterTarget &target, QWidget *) override
    {
        auto printer = std::make_unique<QPrinter>(target.mode);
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

// The font families a PDF embeds, without the subset prefix ("ABCDEF+").
QStringList pdfFontFamilies(const QString &path)
{
    QStringList families;
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        QString name = line.section(QLatin1Char(' '), 0, 0);
        name = name.mid(name.indexOf(QLatin1Char('+')) + 1).section(QLatin1Char('-'), 0, 0);
        if (!name.isEmpty() && !families.contains(name))
            families << name;
    }
    return families;
}

QString pdfText(const QString &path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// --print-pdf of `file` into `pdf` with the settings file `ini` and the options `more`: the exit code.
int printPdf(const QString &file, const QString &pdf, const QString &ini, const QStringList &more = {},
             FILE *err = stderr)
{
    return PrintPdf::run(QStringList{QStringLiteral("kelvaro2"), QStringLiteral("--print-pdf"), file, pdf,
                                     QStringLiteral("--ini"), ini} +
                             more,
                         err);
}

int pdfPages(const QString &path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The chart of `file` printed as the window prints it ("印刷(&P)", all pages) into `pdf`.
bool printFromWindow(const QString &file, const QString &ini, const QString &pdf)
{
    BatchCommands::LoadedDocument document;
    if (!BatchCommands::LoadDocument(document, ini, file, stderr))
        return false;
    ViewGeometry view;
    view.timeScale = SelectTimeScale(document.schedule.calendarindex, document.schedule.customTimeScale).timeScale;
    view.resetDays(document.schedule.startdate);
    ChartIndex chartIndex;
    ViewScene scene(document.schedule, document.calendar, document.settings, view, chartIndex);
    scene.rebuildCaches();
    scene.stackRows(0);
    FakeCommands commands;
    auto desk = std::make_unique<TestDesk>();
    desk->pdfPath = pdf;
    desk->drive = [](QDialog &dialog) {
        return static_cast<DialogBase &>(dialog).commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    PrintController controller({&document.schedule, &document.settings, &document.calendar,
                                [&view] { return PrintedRange{view.startdate, view.timeScale}; }, {}},
                               nullptr, commands, std::move(desk));
    controller.documentReset();
    commands.action(QStringLiteral("actPrint1"))->trigger();
    return QFile::exists(pdf);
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
    void baselinePrintsUnderTheMovedBar();
    void onlyStampBoxTwoTakesTheRightEdgeAndTheTallHeader();
    void commandLinePdf();
    void textsPrintAsWritten();
    void pageSettingRefusesMarginsWithoutABody_data();
    void pageSettingRefusesMarginsWithoutABody();
    void printCommandsComeBackAfterAnError_data();
    void printCommandsComeBackAfterAnError();
    void previewNavigatesAndPrintsTheChosenPages();
    void pageSettingOffersTheOfficePapers();
    void storedMarginsWithoutAChartFallBackToTheDefaults();
    void pdfPrinterSettingAsksForTheFileOnce();
    void previewOpensAtTheFitZoom();
    void rangeSignHidesWithThePageBoxes();
    void sampleIsSetInOneTypefaceAndFoundAsTyped();
    void windowListEqualsTheBatchList();
    void linkLinesRunToThePageEdge();
    void dayLinesFollowThePageSetting_data();
    void dayLinesFollowThePageSetting();
    void pageDrawsTheScreenLengthsAtItsResolution_data();
    void pageDrawsTheScreenLengthsAtItsResolution();
    void sampleIsPrintedAtThePrinterResolution();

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

    const QImage page = firstPageOfAWeek(schedule, calendar, settings);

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

void TestPrint::baselinePrintsUnderTheMovedBar()
{
    Settings settings;
    settings.KijunColor = 0x00C000;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    addItems(schedule, 1, 60);
    auto chart = std::make_unique<TChart>();
    chart->idno = 1;
    chart->startdate = 46001 + 8 / 24.0;
    chart->enddate = 46002 + 17 / 24.0;
    chart->startposition = 46001;
    chart->endposition = 46003;
    schedule.itemlist[0]->chartlist.push_back(std::move(chart));
    // Planned a day earlier: positions 0 to 2 of the page.
    schedule.baseline.takenOn = 45990;
    schedule.baseline.set(1, {46000 + 8 / 24.0, 46001 + 17 / 24.0});

    const QImage page = firstPageOfAWeek(schedule, calendar, settings);

    // As on the screen: from x 216 (position 0) to 216 + 248 (position 2), on the three rows below
    // the bar's lowest (the bar lies 5 .. 13 below the line's top at 126).
    const QColor green(0, 0xC0, 0);
    QCOMPARE(page.pixelColor(230, 126 + 14), green);
    QCOMPARE(page.pixelColor(460, 126 + 16), green);
    QVERIFY(page.pixelColor(470, 126 + 15) != green);
    QVERIFY(page.pixelColor(230, 126 + 17) != green);
    QVERIFY(page.pixelColor(230, 126 + 13) != green);
}

void TestPrint::onlyStampBoxTwoTakesTheRightEdgeAndTheTallHeader()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    schedule.printhanko = {0, 1, 0, 0};
    addItems(schedule, 1, 60);
    int headerHeight = 0;
    const QImage page = firstPageOfAWeek(schedule, calendar, settings, &headerHeight);
    QCOMPARE(headerHeight, 90);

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
    QCOMPARE(printPdf(sample, all, ini), 0);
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
    QCOMPARE(printPdf(sample, tail, ini,
                      {QStringLiteral("--from"), QStringLiteral("2"), QStringLiteral("--to"), QStringLiteral("999")}),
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
    QTest::addColumn<QString>("box"); // the boxes typed into, as a pattern of their names
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("papersize");
    QTest::addColumn<bool>("leaveRefuses"); // leaving the box takes the old value back
    QTest::addColumn<bool>("accepted");
    QTest::newRow("250 mm") << QStringLiteral("edtLeftMargin") << QStringLiteral("250") << 9 << true << true;
    QTest::newRow("200 mm on each side") << QStringLiteral("Margin") << QStringLiteral("200") << 9 << false
                                         << false;
    QTest::newRow("20 mm") << QStringLiteral("edtTopMargin") << QStringLiteral("20") << 9 << false << true;
    // A3 landscape is 420 mm wide: 20 mm are left, less than the item column.
    QTest::newRow("A3, 200 mm left and right")
        << QStringLiteral("(Left|Right)Margin") << QStringLiteral("200") << 8 << false << false;
    QTest::newRow("A3, 100 mm left and right")
        << QStringLiteral("(Left|Right)Margin") << QStringLiteral("100") << 8 << false << true;
}

void TestPrint::pageSettingRefusesMarginsWithoutABody()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, papersize);
    QFETCH(bool, leaveRefuses);
    QFETCH(bool, accepted);
    Schedule schedule;
    schedule.papersize = papersize;
    Settings settings;
    TdlgPageSetting dialog(PageSettingValues::of(schedule, settings, PaperSettings{}),
                           {QStringLiteral("PDF")}, false);
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>(QRegularExpression(box + QStringLiteral("$")))) {
        edit->setText(typed);
        emit edit->editingFinished();
        QCOMPARE(edit->text(), leaveRefuses ? QStringLiteral("10.00") : typed);
    }
    QCOMPARE(dialog.commit(), accepted);
    const bool warned = leaveRefuses || !accepted;
    QCOMPARE((*m_prompts)->messageTexts(),
             warned ? QStringList{QStringLiteral("値が大きすぎます。")} : QStringList{});
}

void TestPrint::printCommandsComeBackAfterAnError_data()
{
    QTest::addColumn<bool>("paperFails");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");
    QTest::newRow("paper settings refused") << true << QStringLiteral("error.pdf")
                                            << QStringLiteral("用紙設定ができません!!");
    // A PDF into a folder that does not exist: nothing is written, and the user is told.
    QTest::newRow("file not written") << false << QStringLiteral("no such folder/chart.pdf")
                                      << QStringLiteral("印刷中にエラーが発生しました");
}

void TestPrint::printCommandsComeBackAfterAnError()
{
    QFETCH(bool, paperFails);
    QFETCH(QString, file);
    QFETCH(QString, told);
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    addItems(schedule, 3, 60);
    FakeCommands commands;
    auto desk = std::make_unique<TestDesk>();
    TestDesk &testDesk = *desk;
    testDesk.pdfPath = m_dir.filePath(file);
    testDesk.paperFails = paperFails;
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
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{told});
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

// The page setting offers the office papers by the codes the schedule file keeps, JIS B4 and B5
// among them; a stored paper it does not list stays the schedule's paper.
void TestPrint::pageSettingOffersTheOfficePapers()
{
    QList<int> codes;
    for (const PaperChoice &choice : PaperChoicesFor(QStringLiteral("PDF")))
        codes << choice.code;
    QCOMPARE(codes, (QList<int>{8, 9, 11, 12, 13, 1, 5}));
    QCOMPARE(PaperSizeOf(12).size(QPageSize::Millimeter), QSizeF(257, 364));
    QCOMPARE(PaperSizeOf(13).size(QPageSize::Millimeter), QSizeF(182, 257));

    for (const int stored : {12, 13, 26}) {
        Schedule schedule;
        schedule.papersize = stored;
        Settings settings;
        PaperSettings run;
        TdlgPageSetting dialog(PageSettingValues::of(schedule, settings, run), {QStringLiteral("PDF")}, false);
        QVERIFY(dialog.commit());
        dialog.values().applyTo(schedule, settings, run);
        QCOMPARE(schedule.papersize, stored);
    }
    // The printer set-up gives back only papers the file keeps: ISO B4 (code 42) would read as A4.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrintDesk desk;
    for (const auto &[size, code] : {std::pair(QPageSize::JisB4, 12), std::pair(QPageSize::B4, 11)}) {
        printer.setPageSize(QPageSize(size));
        PaperSettings read;
        read.papersize = 11;
        QVERIFY(desk.readPaperSettings(printer, read));
        QCOMPARE(read.papersize, code);
    }
    // B5 is a paper like any other, not a margin too large.
    Schedule schedule;
    Settings settings;
    TdlgPageSetting dialog(PageSettingValues::of(schedule, settings, PaperSettings{}), {QStringLiteral("PDF")},
                           false);
    auto *paper = dialog.findChild<QComboBox *>(QStringLiteral("cmbPaperSize"));
    paper->setCurrentIndex(paper->findData(13));
    QVERIFY(dialog.commit());
    QCOMPARE(dialog.values().paper.papersize, 13);
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{});
}

// Margins stored in a file that leave no chart are not printed: the batch print takes the defaults
// and says so on its error output.
void TestPrint::storedMarginsWithoutAChartFallBackToTheDefaults()
{
    BatchCommands::LoadedDocument document;
    const QString ini = m_dir.filePath(QStringLiteral("none.ini"));
    QVERIFY(BatchCommands::LoadDocument(document, ini, QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"),
                                        stderr));
    document.schedule.leftmargin = 250;
    document.schedule.rightmargin = -50;
    const QString file = m_dir.filePath(QStringLiteral("margins.xml"));
    QCOMPARE(BatchCommands::SaveDocument(document, file, QString(), false, stderr), 0);

    const QString pdf = m_dir.filePath(QStringLiteral("margins.pdf"));
    FILE *err = std::tmpfile();
    QCOMPARE(printPdf(file, pdf, ini, {}, err),
             0);
    std::rewind(err);
    QByteArray said(4096, '\0');
    said.truncate(qsizetype(std::fread(said.data(), 1, size_t(said.size()), err)));
    std::fclose(err);
    QVERIFY2(QString::fromUtf8(said).contains(kMarginsReplacedMessage), said.constData());
    QVERIFY(pdfText(pdf).contains(QStringLiteral("第二工場 新築工事 全体工程表")));

    // The chart part is that of the default margins.
    Settings settings;
    WorkingCalendar calendar;
    QImage page(1122, 793, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    const ChartPrint print({document.schedule, calendar, settings, PrintedRange{46000, 7}, 46000,
                            QDate(2026, 12, 13)},
                           page, 96, false);
    QVERIFY(print.inputs().marginsReplaced);
    QCOMPARE(print.plan().leftOffset, 36);
    QCOMPARE(print.plan().usableWidth, 1122 - 72);
}

// "プリンタ設定" with the PDF printer asks for the file, beside the schedule and named after it,
// and the print writes that file without asking again, with as many copies as "部数" says.
void TestPrint::pdfPrinterSettingAsksForTheFileOnce()
{
    class SetupDesk : public PrintDesk
    {
    public:
        std::function<int(QDialog &)> drive;
        int exec(QDialog &dialog) override { return drive(dialog); }
    };
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    addItems(schedule, 2, 60);
    FakeCommands commands;
    auto desk = std::make_unique<SetupDesk>();
    SetupDesk &setupDesk = *desk;
    const QString chosen = m_dir.filePath(QStringLiteral("chosen.pdf"));
    (*m_prompts)->fileNames.enqueue(chosen);
    setupDesk.drive = [](QDialog &dialog) {
        if (qobject_cast<QPrintDialog *>(&dialog))
            return int(QDialog::Accepted);
        dialog.findChild<QPushButton *>(QStringLiteral("btnPrinterSetting"))->click();
        dialog.findChild<QSpinBox *>(QStringLiteral("speCopies"))->setValue(2);
        return static_cast<DialogBase &>(dialog).commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    const QString scheduleFile = QStringLiteral("/data/工程表.xml");
    PrintController controller({&schedule, &settings, &calendar, [] { return PrintedRange{46000, 7}; }, {},
                                [scheduleFile] { return scheduleFile; }},
                               nullptr, commands, std::move(desk));
    controller.documentReset();
    commands.action(QStringLiteral("actPrint1"))->trigger();

    QCOMPARE((*m_prompts)->fileRequests.size(), qsizetype(1));
    QCOMPARE((*m_prompts)->fileRequests[0].folder, QStringLiteral("/data"));
    QCOMPARE((*m_prompts)->fileRequests[0].fileName, QStringLiteral("/data/工程表.pdf"));
    QCOMPARE(pdfPages(chosen), 2);
    QCOMPARE((*m_prompts)->messageTexts(), QStringList{});
}

// The preview opens at the zoom that fits its page into the laid-out window: A4 landscape
// (1122 x 793 at screen scale) in a box of about 900 x 660 is 80 %.
void TestPrint::previewOpensAtTheFitZoom()
{
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    addItems(schedule, 2, 60);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    ApplyPageLayout(printer, schedule);
    QWidget owner;
    owner.resize(900, 700);
    TfrmLightRep preview({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                         printer, printer.resolution(), &owner);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.zoom(), 80);
    preview.findChild<QToolButton *>(QStringLiteral("btn100"))->click();
    QCOMPARE(preview.zoom(), 100);
}

void TestPrint::rangeSignHidesWithThePageBoxes()
{
    TdlgPrint1 dialog(PrintRequest{}, {QStringLiteral("PDF")});
    auto *sign = dialog.findChild<QLabel *>(QStringLiteral("lblRangeTo"));
    QVERIFY(sign);
    QCOMPARE(sign->text(), QStringLiteral("～"));
    QVERIFY(sign->isHidden());
    dialog.findChild<QRadioButton *>(QStringLiteral("rbPages"))->setChecked(true);
    QVERIFY(!sign->isHidden());
}

// The sample from the window's print and from --print-pdf: one typeface, the texts as typed
// (青 the ideograph, ・ the middle dot), the same text on both.
void TestPrint::sampleIsSetInOneTypefaceAndFoundAsTyped()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString ini = m_dir.filePath(QStringLiteral("none.ini"));
    const QString batch = m_dir.filePath(QStringLiteral("batch.pdf"));
    QCOMPARE(printPdf(sample, batch, ini),
             0);

    const QString window = m_dir.filePath(QStringLiteral("window.pdf"));
    QVERIFY(printFromWindow(sample, ini, window));

    for (const QString &pdf : {batch, window}) {
        QCOMPARE(pdfFontFamilies(pdf), QStringList{QStringLiteral("NotoSansCJKjp")});
        const QString text = pdfText(pdf);
        for (const QString &typed : {QStringLiteral("株式会社 青葉建設"), QStringLiteral("確認申請・審査"),
                                     QStringLiteral("日付範囲")})
            QVERIFY2(text.contains(typed), qPrintable(pdf + QStringLiteral(" lacks ") + typed));
    }
    QCOMPARE(pdfText(window), pdfText(batch));
}

// The schedule list printed from the window is the list --print-list writes, text for text: the
// times are not cut.
void TestPrint::windowListEqualsTheBatchList()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString ini = m_dir.filePath(QStringLiteral("withtime.ini"));
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Other]\r\nPrintDateFormat=1\r\n");
    }
    const QString batch = m_dir.filePath(QStringLiteral("batchlist.pdf"));
    QCOMPARE(ReportBatch::runPrintList({QStringLiteral("kelvaro2"), QStringLiteral("--print-list"), sample, batch,
                                        QStringLiteral("--ini"), ini},
                                       stderr),
             0);

    BatchCommands::LoadedDocument document;
    QVERIFY(BatchCommands::LoadDocument(document, ini, sample, stderr));
    QCOMPARE(document.settings.PrintDateFormat, 1);
    const Schedule &schedule = document.schedule;
    FakeCommands commands;
    TestDesk desk;
    desk.pdfPath = m_dir.filePath(QStringLiteral("windowlist.pdf"));
    desk.drive = [](QDialog &dialog) {
        return static_cast<DialogBase &>(dialog).commit() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ReportController reports({&document.schedule, &document.settings, &document.calendar,
                              [sample] { return sample; },
                              [&schedule] {
                                  return std::pair(schedule.startdate,
                                                   schedule.startdate + schedule.timeScaleDays() - 1);
                              },
                              {}, {}, {}},
                             nullptr, commands, desk);
    reports.actPrint2Execute();
    const QString text = pdfText(desk.pdfPath);
    QVERIFY(text.contains(QStringLiteral(":00")));
    QCOMPARE(text, pdfText(batch));
}

namespace {

// A4 landscape at 96 dpi, white.
QImage blankPage()
{
    QImage page(1122, 793, QImage::Format_RGB32);
    page.setDotsPerMeterX(3780);
    page.setDotsPerMeterY(3780);
    page.fill(Qt::white);
    return page;
}

int countColor(const QImage &page, const QRect &area, const QColor &color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += page.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

TChart *addChart(TItem &item, int id, long double start, long double end)
{
    auto chart = std::make_unique<TChart>();
    chart->idno = id;
    chart->startposition = start;
    chart->endposition = end;
    chart->color = 0xFFFFFF;
    item.chartlist.push_back(std::move(chart));
    return item.chartlist.back().get();
}

} // namespace

// Two items of 400 pixels: the second starts page 2. The link from a chart of the first to a
// chart of the second runs down to the bottom of page 1's body and on page 2 from the top of its
// body to the chart.
void TestPrint::linkLinesRunToThePageEdge()
{
    Settings settings;
    settings.LinkLinePenStyle = 0; // solid
    settings.LinkLineColor = 0x0000FF; // red
    settings.LinkLineWidth = 1;
    settings.LinkLineArrow = false;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    schedule.printhanko = {0, 0, 0, 0};
    addItems(schedule, 2, 400);
    TChart *from = addChart(*schedule.itemlist[0], 1, 46001, 46002);
    TChart *to = addChart(*schedule.itemlist[1], 2, 46004, 46005);
    from->linkidno.append(to->idno);
    to->linkidno.append(from->idno);

    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           blankPage(), 96, true);
    QCOMPARE(print.pageCount(), 2);
    // The elbow turns down 5 pixels right of the later chart's left end: a day is 870 / 7 pixels,
    // so at 36 + 180 + 497 + 5.
    const QColor red(Qt::red);
    const int x = 36 + 180 + 502;
    const int header = 36 + 70;
    QImage first = blankPage();
    {
        QPainter painter(&first);
        print.paintPage(painter, 0);
    }
    QVERIFY(countColor(first, QRect(x - 3, header + 400 - 40, 7, 38), red) >= 30);
    QImage second = blankPage();
    {
        QPainter painter(&second);
        print.paintPage(painter, 1);
    }
    QVERIFY(countColor(second, QRect(x - 3, header + 2, 7, 2), red) >= 2);
    QCOMPARE(countColor(second, QRect(x - 3, 0, 7, header - 2), red), 0); // nothing on the header
}

void TestPrint::dayLinesFollowThePageSetting_data()
{
    QTest::addColumn<bool>("weekLinesOnly");
    QTest::newRow("day lines") << false;
    QTest::newRow("RepWeekLine: week lines only") << true;
}

// The day lines take the page setting's colour and width; with `RepWeekLine` there are none.
void TestPrint::dayLinesFollowThePageSetting()
{
    QFETCH(bool, weekLinesOnly);
    Settings settings;
    settings.RepWeekLine = weekLinesOnly;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    schedule.daylinecolor = 0x00FF00; // green
    schedule.daylinewidth = 3;
    addItems(schedule, 1, 200);
    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           blankPage(), 96, true);
    QImage page = blankPage();
    {
        QPainter painter(&page);
        print.paintPage(painter, 0);
    }
    // One row of the body across the chart part: three pixels of green at each of the six day
    // boundaries inside it.
    const int greens = countColor(page, QRect(36 + 181, 36 + 70 + 100, 868, 1), QColor(Qt::green));
    if (weekLinesOnly)
        QCOMPARE(greens, 0);
    else
        QVERIFY2(greens >= 6 * 3, qPrintable(QString::number(greens)));
}

void TestPrint::pageDrawsTheScreenLengthsAtItsResolution_data()
{
    // s = dpi / 96. The item's line starts below the margin, truncate(round(10 x 3.6) x s), and
    // the stamp header, truncate(90 x s); a low bar lies truncate(5 x s) below the line's top and
    // is truncate(8 x s) high, outlined with a screen pixel's width, truncate(s) and at least 1.
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("barTop");
    QTest::addColumn<int>("barBottom"); // one past the bar
    QTest::addColumn<int>("outline");
    QTest::newRow("screen, s 1") << 96 << 36 + 90 + 5 << 36 + 90 + 5 + 8 << 1;
    QTest::newRow("144 dpi, s 1.5") << 144 << 54 + 135 + 7 << 54 + 135 + 7 + 12 << 1;
    QTest::newRow("300 dpi, s 3.125") << 300 << 112 + 281 + 15 << 112 + 281 + 15 + 25 << 3;
}

// A page at a finer resolution draws the screen's lengths that many times larger in its own
// pixels: the bar's place, height and outline are not those of screen pixels.
void TestPrint::pageDrawsTheScreenLengthsAtItsResolution()
{
    QFETCH(int, dpi);
    QFETCH(int, barTop);
    QFETCH(int, barBottom);
    QFETCH(int, outline);
    Settings settings;
    WorkingCalendar calendar;
    Schedule schedule;
    schedule.itempanel = 180;
    addItems(schedule, 1, 60);
    TChart *chart = addChart(*schedule.itemlist[0], 1, 46001, 46003);
    chart->color = 0x0000FF; // red

    const double a4Long = 297 / 25.4, a4Short = 210 / 25.4;
    QImage page(int(a4Long * dpi), int(a4Short * dpi), QImage::Format_RGB32);
    page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    page.fill(Qt::white);
    const ChartPrint print({schedule, calendar, settings, PrintedRange{46000, 7}, 46000, QDate(2026, 12, 13)},
                           page, 96, false);
    {
        QPainter painter(&page);
        print.paintPage(painter, 0);
    }
    // A column through the middle of the bar's first day, away from the day lines.
    const PrintPlan &plan = print.plan();
    const int x = plan.leftOffset + plan.axis.itemColumnWidth + (plan.paperX(46001) + plan.paperX(46002)) / 2;
    const QColor red(Qt::red), black(Qt::black);
    QVERIFY(page.pixelColor(x, barTop - 1) != black && page.pixelColor(x, barTop - 1) != red);
    for (int y = barTop; y < barBottom; ++y) {
        const bool edge = y < barTop + outline || y >= barBottom - outline;
        QVERIFY2(page.pixelColor(x, y) == (edge ? black : red), qPrintable(QStringLiteral("y %1").arg(y)));
    }
    QVERIFY(page.pixelColor(x, barBottom) != black && page.pixelColor(x, barBottom) != red);
}

// The sample printed from the window and by --print-pdf: laid out at the PDF's resolution, not on
// the screen's grid of 1/96 inch (0.75 pt), and the same pages from both.
void TestPrint::sampleIsPrintedAtThePrinterResolution()
{
    const QString sample = QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml");
    const QString ini = m_dir.filePath(QStringLiteral("none.ini"));
    const QString batch = m_dir.filePath(QStringLiteral("batch.pdf"));
    QCOMPARE(printPdf(sample, batch, ini), 0);
    const QString window = m_dir.filePath(QStringLiteral("window.pdf"));
    QVERIFY(printFromWindow(sample, ini, window));

    // Where the words start: most of them off the screen's grid.
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), batch, QStringLiteral("-")});
    const QRegularExpression wordStart(QStringLiteral("<word xMin=\"([0-9.]+)\""));
    int words = 0, offGrid = 0;
    for (auto match = wordStart.globalMatch(boxes); match.hasNext();) {
        const double x = match.next().captured(1).toDouble() / 0.75;
        ++words;
        offGrid += std::abs(x - std::round(x)) > 0.02 ? 1 : 0;
    }
    QVERIFY(words > 100);
    // On the screen's grid all but the words after a blank inside one text start on it.
    QVERIFY2(offGrid * 3 > words, qPrintable(QStringLiteral("%1 of %2 words off the grid").arg(offGrid).arg(words)));

    // Window and batch pages alike, pixel for pixel at 150 dpi.
    const int pages = pdfPages(batch);
    QCOMPARE(pdfPages(window), pages);
    for (const QString &pdf : {batch, window})
        QVERIFY(QProcess::execute(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-r"), QStringLiteral("150"), pdf, pdf + QStringLiteral("-page")}) == 0);
    for (int page = 1; page <= pages; ++page) {
        const QString name = QStringLiteral("-page-%1.ppm").arg(page);
        const QImage fromBatch(batch + name), fromWindow(window + name);
        QVERIFY2(!fromBatch.isNull(), qPrintable(batch + name));
        QVERIFY(fromBatch == fromWindow);
    }
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"

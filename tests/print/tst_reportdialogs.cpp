#include "print/ui/dlgprint1.h"
#include "print/ui/dlgprint2.h"
#include "print/ui/dlgprint3.h"
#include "print/ui/dlgprintitem.h"
#include "print/ui/dlgprojectinfo.h"
#include "print/ui/listreports.h"
#include "print/ui/listfilterframe.h"
#include "print/ui/reportcontroller.h"
#include "print/ui/reportpreview.h"

#include "platform/clock.h"
#include "platform/textcodec.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"
#include "view/fonts.h"

#include "print/reportfixture.h"

#include <QAction>
#include <QCheckBox>

#include <map>
#include <memory>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Every command the controller binds, as free-standing actions (binding checks that each exists).
class NoCommands : public CommandLookup
{
public:
    // Creates a QAction for a name on its first request and returns that same object on every
    // later request. The map owns the actions, so the returned pointers stay valid for as long as
    // this NoCommands lives.
    QAction *action(const QString &name) const override
    {
        // operator[] inserts an empty pointer for an unknown name, and the next lines fill it.
        std::unique_ptr<QAction> &held = m_actions[name];
        if (!held)
            held = std::make_unique<QAction>(name);
        return held.get();
    }

private:
    // Mutable because action() is const but still has to insert. Keyed by command name.
    mutable std::map<QString, std::unique_ptr<QAction>> m_actions;
};

// A desk whose dialogs the test drives and whose printer writes a PDF file.
class TestDesk : public PrintDesk
{
public:
    // The file every opened printer writes to. init points it at report.pdf in the temporary
    // directory and deletes any old copy, so the file's existence shows whether anything was
    // printed.
    QString pdfPath;
    // The names printerNames() offers. init resets this to the single "PDF" entry, and one test
    // adds a second name ahead of it.
    QStringList printers{QStringLiteral("PDF")};
    // Plays the user's part for every dialog, and its result becomes exec's result. By default it
    // rejects the dialog without touching it.
    std::function<int(QDialog &)> drive = [](QDialog &) { return int(QDialog::Rejected); };

    QStringList printerNames() const override { return printers; }
    // Only target.mode is taken from the target, and the parent widget is ignored. Whatever
    // printer was chosen, the output is a PDF at pdfPath.
    std::unique_ptr<QPrinter> openPrinter(const PrinterTarget &target, QWidget *) override
    {
        auto printer = std::make_unique<QPrinter>(target.mode);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        return printer;
    }
    // Nested dialogs also come through here, such as a print dialog opened from inside another
    // dialog. A drive lambda that handles several of them has to tell them apart by type.
    int exec(QDialog &dialog) override { return drive(dialog); }
};

// Runs an external program, waits up to 30 seconds and returns its standard output decoded as
// UTF-8. The exit status is not checked.
QString toolOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Looks for "<field>:" followed by whitespace in pdfinfo's output and returns the rest of that
// line, trimmed, or an empty string when the field is absent. The field is placed into the pattern
// unescaped, so it must contain no regular-expression metacharacters.
QString pdfInfo(const QString &path, const QString &field)
{
    const QRegularExpressionMatch match =
        QRegularExpression(field + QStringLiteral(":\\s+([^\\n]*)")).match(toolOutput(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// Returns -1 when pdfinfo reports no "Pages" line, so a page-count comparison fails rather than
// quietly reading zero.
int pdfPages(const QString &path)
{
    const QString pages = pdfInfo(path, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// Returned as pdfinfo prints it. Callers compare its leading "width x height" in points.
QString pdfPageSize(const QString &path)
{
    return pdfInfo(path, QStringLiteral("Page size"));
}

// -layout keeps the column arrangement of the page, and "-" sends the text to standard output.
QString pdfText(const QString &path)
{
    return toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

} // namespace

// Each private slot is one QtTest case, and init and cleanup run around each of them.
class TestReportDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Installed once, before any report is laid out.
    void initTestCase() { InstallFontSubstitutions(); }
    void init()
    {
        // A fixed clock keeps every date the reports print the same from run to run.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        // Fresh scripted prompts for every test, so queued file names and recorded messages never
        // carry over from one test to the next.
        m_prompts = std::make_unique<ScopedScriptedPrompts>();
        // Back to default settings, because several tests store choices such as PrintDateFormat,
        // PrinterIndex and PRep4Orientation.
        m_settings = Settings();
        m_desk.printers = {QStringLiteral("PDF")};
        // The schedule is a member reused across tests, so it is emptied before the fixture
        // rebuilds it.
        m_schedule.DisposeSchedule();
        ReportFixture::build(m_schedule, m_calendar);
        m_schedule.title = QStringLiteral("旧タイトル");
        m_schedule.projectStDate = ReportFixture::at(1, 0);
        m_schedule.projectEdDate = ReportFixture::at(31, 0);
        m_schedule.projectTantousha.clear();
        // Uses a CRLF line break so the tests can check that the editor shows "\n" and values()
        // gives back "\r\n".
        m_schedule.projectNaiyou = QStringLiteral("一行目\r\n二行目");
        // m_editKind is not reset here, because it is only checked after an accepted edit has set
        // it.
        m_modified = 0;
        m_titleShown.clear();
        m_desk.pdfPath = m_dir.filePath(QStringLiteral("report.pdf"));
        // Removes any leftover PDF so that page counts and QFile::exists reflect only this test.
        QFile::remove(m_desk.pdfPath);
        // Created last, once the schedule, settings and desk are ready, and bound to this object's
        // callbacks through document().
        m_controller = std::make_unique<ReportController>(document(), nullptr, m_commands, m_desk);
    }
    void cleanup()
    {
        // Destroyed before the prompts, which are in turn released before the clock is unfixed.
        m_controller.reset();
        m_prompts.reset();
        Clock::setFixed(QDateTime());
    }

    // The dialog is built straight from the schedule, without the controller or the desk.
    void projectInfoShowsTheSchedule()
    {
        TdlgProjectInfo dialog(m_schedule, QStringLiteral("/data/plan.xml"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtTitle"))->text(),
                 QStringLiteral("旧タイトル"));
        auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("edtFileName"));
        QCOMPARE(fileName->text(), QStringLiteral("/data/plan.xml"));
        // The file name is shown only: it is read-only and takes no focus.
        QVERIFY(fileName->isReadOnly());
        QCOMPARE(fileName->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.findChild<QDateEdit *>(QStringLiteral("edtStDate"))->date(), QDate(2026, 3, 1));
        QCOMPARE(dialog.findChild<QDateEdit *>(QStringLiteral("edtEdDate"))->date(), QDate(2026, 3, 31));
        QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("memNaiyou"))->toPlainText(),
                 QStringLiteral("一行目\n二行目"));
        // values() turns the editor's "\n" back into the stored "\r\n" form.
        QCOMPARE(dialog.values().projectNaiyou, QStringLiteral("一行目\r\n二行目"));
    }

    // The span covers the charts of the visible items; hidden items are not looked at.
    void projectSpanComesFromVisibleCharts()
    {
        // The hidden chart runs 40 units past both ends of the month. If hidden items were read,
        // the span would widen beyond the visible charts.
        auto hidden = std::make_unique<TItem>();
        ReportFixture::addChart(*hidden, m_calendar, 0, ReportFixture::at(1, 8) - 40,
                                ReportFixture::at(31, 17) + 40, QString(), 1, QString(), QString());
        m_schedule.hiddenItems.push_back(std::move(hidden));
        TdlgProjectInfo dialog(m_schedule, QString());
        // Sets the start and end editors from the visible charts, without any message when charts
        // exist.
        dialog.btnSetDateClick();
        QCOMPARE(dialog.findChild<QDateEdit *>(QStringLiteral("edtStDate"))->date(), QDate(2026, 3, 2));
        QCOMPARE(dialog.findChild<QDateEdit *>(QStringLiteral("edtEdDate"))->date(), QDate(2026, 3, 20));
        QVERIFY((*m_prompts)->messages.isEmpty());

        // With every visible chart removed there is nothing to span. The dialog shows
        // kNoChartsMessage and leaves the stored start date unchanged.
        for (auto &item : m_schedule.itemlist)
            item->chartlist.clear();
        TdlgProjectInfo empty(m_schedule, QString());
        empty.btnSetDateClick();
        QCOMPARE((*m_prompts)->messageTexts(), QStringList{kNoChartsMessage});
        QCOMPARE(empty.findChild<QDateEdit *>(QStringLiteral("edtStDate"))->date(), QDate(2026, 3, 1));
    }

    // The same edits are made in both rows; the rows differ only in whether the dialog is accepted
    // or cancelled.
    void projectInfoOkStoresAndMarksModified_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    // Only an accepted dialog writes the title and person. The write goes once through the
    // document's edit callback with EditKind::ProjectInfo, and the shown title is then refreshed.
    // A cancelled dialog leaves the schedule, the counter and the shown title untouched.
    void projectInfoOkStoresAndMarksModified()
    {
        QFETCH(bool, ok);
        m_desk.drive = [ok](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtTitle"))->setText(QStringLiteral("新タイトル"));
            dialog.findChild<QLineEdit *>(QStringLiteral("edtTantousha"))->setText(QStringLiteral("山田"));
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        };
        m_controller->actProjectInfoExecute();
        QCOMPARE(m_schedule.title, ok ? QStringLiteral("新タイトル") : QStringLiteral("旧タイトル"));
        QCOMPARE(m_schedule.projectTantousha, ok ? QStringLiteral("山田") : QString());
        QCOMPARE(m_modified, ok ? 1 : 0);
        if (ok)
            QCOMPARE(m_editKind, EditKind::ProjectInfo);
        QCOMPARE(m_titleShown, ok ? QStringLiteral("新タイトル") : QString());
    }

    // "印刷" stores the values and marks the document modified, so a following Cancel keeps them
    // and closing asks to save them; the sheet prints on one landscape page.
    void projectPrintKeepsValuesAfterCancel()
    {
        // Called twice: first for the project info dialog, then, from inside its btnPrint click,
        // for the TdlgPrint3 print dialog, which it accepts so that the sheet prints.
        m_desk.drive = [](QDialog &dialog) {
            if (qobject_cast<TdlgPrint3 *>(&dialog))
                return int(QDialog::Accepted);
            dialog.findChild<QLineEdit *>(QStringLiteral("edtTantousha"))->setText(QStringLiteral("佐藤"));
            // The click runs while the project info dialog is still in exec, so the print dialog
            // goes through drive as a nested call. Only after that does the outer dialog return
            // Rejected.
            dialog.findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
            return int(QDialog::Rejected);
        };
        m_controller->actProjectInfoExecute();
        QCOMPARE(m_schedule.projectTantousha, QStringLiteral("佐藤"));
        QCOMPARE(m_modified, 1);
        QCOMPARE(pdfPages(m_desk.pdfPath), 1);
    }

    // The grid has one row per item, with the print tick in column 1 taken from printflg.
    void printItemChoiceSetsPrintFlags()
    {
        TdlgPrintItem dialog(m_schedule);
        auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("grdItems"));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("設計 詳細 "));
        QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("未入力"));
        QCOMPARE(grid->item(1, 1)->checkState(), Qt::Unchecked);
        // Unticking every item is refused without a word.
        dialog.findChild<QPushButton *>(QStringLiteral("btnAllClear"))->click();
        // commit() returns false and records no message when no item is ticked.
        QVERIFY(!dialog.commit());
        QVERIFY((*m_prompts)->messages.isEmpty());

        // RunPrintItemDialog is not given the desk, so its modal run is handled by this scoped
        // runner instead.
        ScopedModalRunner runner([](QDialog &shown) {
            auto *items = shown.findChild<QTableWidget *>(QStringLiteral("grdItems"));
            items->item(0, 1)->setCheckState(Qt::Unchecked);
            items->item(1, 1)->setCheckState(Qt::Checked);
            return int(static_cast<DialogBase &>(shown).commit() ? QDialog::Accepted : QDialog::Rejected);
        });
        // Returns true on accept. Item 0 was unticked and item 1 ticked, while item 2 keeps its
        // tick, so the flags come out false, true, true.
        QVERIFY(RunPrintItemDialog(m_schedule, nullptr));
        QCOMPARE(m_schedule.itemlist[0]->printflg, false);
        QCOMPARE(m_schedule.itemlist[1]->printflg, true);
        QCOMPARE(m_schedule.itemlist[2]->printflg, true);
    }

    // In the fixture, the item range from 2 to 2 gives no print rows.
    void emptyListSelectionKeepsTheDialogOpen()
    {
        bool committed = true;
        m_desk.drive = [&committed](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtStItemNo"))->setText(QStringLiteral("2"));
            dialog.findChild<QLineEdit *>(QStringLiteral("edtEdItemNo"))->setText(QStringLiteral("2"));
            // commit() is called directly so its result can be read. The drive then rejects,
            // because a failed commit does not close the dialog itself.
            committed = static_cast<DialogBase &>(dialog).commit();
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QVERIFY(!committed);
        QCOMPARE((*m_prompts)->messageTexts(), QStringList{kNoPrintRowsMessage});
        // No printer was opened, so no PDF exists.
        QVERIFY(!QFile::exists(m_desk.pdfPath));
    }

    // A list print that fails says so, and the dialog stays open for another try.
    void failedListPrintKeepsTheDialogOpen()
    {
        // The folder does not exist, so the PDF cannot be written. commit() shows the print error
        // and returns false.
        m_desk.pdfPath = m_dir.filePath(QStringLiteral("no such folder/list.pdf"));
        bool committed = true;
        m_desk.drive = [&committed](QDialog &dialog) {
            committed = static_cast<DialogBase &>(dialog).commit();
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QVERIFY(!committed);
        QCOMPARE((*m_prompts)->messageTexts(), QStringList{QStringLiteral("印刷中にエラーが発生しました")});
    }

    // A PDF cannot make copies itself: "部数" 3 writes the one-page list three times.
    void listPdfGetsItsCopies()
    {
        m_desk.drive = [](QDialog &dialog) {
            dialog.findChild<QComboBox *>(QStringLiteral("cmbCopies"))->setCurrentIndex(2);
            return int(static_cast<DialogBase &>(dialog).commit() ? QDialog::Accepted : QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QCOMPARE(pdfPages(m_desk.pdfPath), 3);
        // The list title appears once per copy written.
        QCOMPARE(pdfText(m_desk.pdfPath).count(QStringLiteral("スケジュール一覧表")), 3);
    }

    // The list preview has the zoom box, opens at the zoom that fits the laid-out window (A4
    // portrait, 794 x 1123 at screen scale, in about 900 x 660: 60 %) and "１００％" sets 100.
    void listPreviewZoomBox()
    {
        // The rows come from the fixture with the controller's initial filter over days 1 to 31,
        // and the preview is built directly from them.
        const auto rows = std::make_shared<const std::vector<TPrintRec2>>(
            CollectPrintRows(m_schedule, m_calendar, InitialListFilter(m_schedule, ReportFixture::at(1, 0),
                                                                       ReportFixture::at(31, 0), 0)));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        QWidget owner;
        // The preview is sized inside this owner, and the opening zoom follows from that size.
        owner.resize(900, 700);
        TfrmReportPreview preview(ScheduleListReport(rows, ListFilter{}, false, QDate(2026, 12, 13)), printer,
                                  kScheduleListTitle, &owner);
        auto *zoom = preview.findChild<QSpinBox *>(QStringLiteral("speZoom"));
        QVERIFY(zoom);
        preview.show();
        // The fitting zoom is read only after the window has been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(zoom->value(), 60);
        preview.findChild<QToolButton *>(QStringLiteral("btn100"))->click();
        QCOMPARE(zoom->value(), 100);
    }

    // Printing from the preview prints the pages chosen in the print dialog, not the whole report.
    void previewPrintHonoursThePageRange()
    {
        // 150 charts in one item make the list run over several preview pages.
        TItem &many = ReportFixture::addItem(m_schedule, QStringLiteral("多数"), 1, false);
        for (int k = 0; k < 150; ++k)
            ReportFixture::addChart(many, m_calendar, 0, ReportFixture::at(2, 8), ReportFixture::at(3, 17),
                                    QStringLiteral("行%1").arg(k), k, QString(), QString());
        int previewPages = 0;
        // Three dialogs arrive in turn: the list dialog (which clicks btnPreview), then the
        // preview (which records its page count and clicks btnPrint), then TdlgPrint1, which picks
        // pages 2 to 3. Each is nested inside the one before it.
        m_desk.drive = [&previewPages](QDialog &dialog) {
            if (auto *preview = qobject_cast<TfrmReportPreview *>(&dialog)) {
                previewPages = preview->pageCount();
                preview->findChild<QToolButton *>(QStringLiteral("btnPrint"))->click();
                return int(QDialog::Rejected);
            }
            if (auto *print = qobject_cast<TdlgPrint1 *>(&dialog)) {
                print->findChild<QRadioButton *>(QStringLiteral("rbPages"))->setChecked(true);
                print->findChild<QSpinBox *>(QStringLiteral("speStart"))->setValue(2);
                print->findChild<QSpinBox *>(QStringLiteral("speEnd"))->setValue(3);
                return int(print->commit() ? QDialog::Accepted : QDialog::Rejected);
            }
            dialog.findChild<QPushButton *>(QStringLiteral("btnPreview"))->click();
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QVERIFY(previewPages >= 4);
        // Pages 2 to 3 are inclusive, so the PDF holds 2 pages, not the 4 or more of the preview.
        QCOMPARE(pdfPages(m_desk.pdfPath), 2);
    }

    // The list dialog opens on the shown days, all items, the stored date format and orientation;
    // a new date format and a new printer are stored at once, even when the dialog is cancelled.
    void listDialogStoresChoicesAtOnce()
    {
        // Two printers are offered. The stored PrinterIndex 0 shows "事務所" first, and choosing
        // index 1 stores 1.
        m_desk.printers = {QStringLiteral("事務所"), QStringLiteral("PDF")};
        // Format 0 and orientation 1 should open with rbDate and rbLandscape checked.
        m_settings.PrintDateFormat = 0;
        m_settings.PRep2Orientation = 1;
        m_settings.PrinterIndex = 0;
        QStringList shown;
        m_desk.drive = [&shown](QDialog &dialog) {
            shown << dialog.windowTitle()
                  << dialog.findChild<QDateEdit *>(QStringLiteral("dtpStDate"))->date().toString(Qt::ISODate)
                  << dialog.findChild<QDateEdit *>(QStringLiteral("dtpEdDate"))->date().toString(Qt::ISODate)
                  << dialog.findChild<QLineEdit *>(QStringLiteral("edtStItemNo"))->text()
                  << dialog.findChild<QLineEdit *>(QStringLiteral("edtEdItemNo"))->text()
                  << QString::number(dialog.findChild<QRadioButton *>(QStringLiteral("rbDate"))->isChecked())
                  << QString::number(
                         dialog.findChild<QRadioButton *>(QStringLiteral("rbLandscape"))->isChecked());
            dialog.findChild<QRadioButton *>(QStringLiteral("rbDateTime"))->setChecked(true);
            auto *printer = dialog.findChild<QComboBox *>(QStringLiteral("cmbPrinterName"));
            shown << printer->currentText();
            printer->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so
            // it is emitted here by hand for the dialog's handler to store the printer.
            emit printer->activated(1);
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        // The expected list holds the window title, the document's shown day range, the item
        // numbers 1 to 99999 (all items), the two radio states and the first printer.
        QCOMPARE(shown,
                 (QStringList{QStringLiteral("印刷指定"), QStringLiteral("2026-03-01"),
                              QStringLiteral("2026-03-31"), QStringLiteral("1"), QStringLiteral("99999"),
                              QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("事務所")}));
        // Both choices are stored even though the dialog was rejected.
        QCOMPARE(m_settings.PrintDateFormat, 1);
        QCOMPARE(m_settings.PrinterIndex, 1);
    }

    // Both CSV commands through their dialogs: the save dialog proposes the schedule's name with
    // ".csv" in its folder, the file matches the golden one, and "CSV出力終了" follows.
    // "印刷" of the ToDo list: the dialog's "A4横" prints the rows on a landscape page and is kept.
    void toDoListPrintsThroughItsDialog()
    {
        // Two rows, each made of eight cell texts and a flag.
        const std::vector<ToDoReportRow> rows{
            {{QStringLiteral("基礎工事 "), QStringLiteral("A棟"), QStringLiteral("配筋 "), QStringLiteral("26/12/01 08:00"),
              QStringLiteral("26/12/03 17:00"), QStringLiteral("10"), QString(), QString()},
             false},
            {{QStringLiteral("外構 "), QString(), QStringLiteral("舗装 "), QStringLiteral("26/12/07 08:00"),
              QStringLiteral("26/12/08 17:00"), QStringLiteral("0"), QString(), QString()},
             true}};
        QString title;
        m_desk.drive = [&title](QDialog &dialog) {
            title = dialog.windowTitle();
            // The landscape size is found by its button text.
            QList<QRadioButton *> sizes = dialog.findChildren<QRadioButton *>();
            for (QRadioButton *size : sizes)
                if (size->text() == QStringLiteral("A4横"))
                    size->setChecked(true);
            return int(static_cast<DialogBase &>(dialog).commit() ? QDialog::Accepted : QDialog::Rejected);
        };
        m_controller->printToDoList(rows, QDate(2026, 12, 1), QDate(2026, 12, 31));
        QCOMPARE(title, QStringLiteral("印刷指定"));
        // The landscape choice is kept in the settings.
        QCOMPARE(m_settings.PRep4Orientation, 1);
        QVERIFY((*m_prompts)->messageTexts().isEmpty());
        QCOMPARE(pdfPages(m_desk.pdfPath), 1);
        const QString text = pdfText(m_desk.pdfPath);
        for (const QString &shown : {QStringLiteral("ToDoリスト"), QStringLiteral("配筋"), QStringLiteral("舗装"),
                                     QStringLiteral("A棟")})
            QVERIFY2(text.contains(shown), qPrintable(shown));
        // 842 x 595 points is A4 in landscape.
        QVERIFY2(pdfPageSize(m_desk.pdfPath).startsWith(QStringLiteral("842 x 595")), qPrintable(pdfPageSize(m_desk.pdfPath)));

        // Without rows there is nothing to print and no dialog.
        QFile::remove(m_desk.pdfPath);
        title.clear();
        // With no rows, no dialog opens (the title stays empty) and no file is written.
        m_controller->printToDoList({}, QDate(2026, 12, 1), QDate(2026, 12, 31));
        QVERIFY(title.isEmpty());
        QVERIFY(!QFile::exists(m_desk.pdfPath));
    }

    // The list CSV is written from the list print dialog's btnCsvOutput. The external-link CSV is
    // written by committing its own dialog.
    void csvCommandsWriteThroughTheirDialogs_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("golden");
        QTest::newRow("list CSV") << true << "list_title_date.csv";
        QTest::newRow("external-link CSV") << false << "link_title_date.csv";
    }
    void csvCommandsWriteThroughTheirDialogs()
    {
        QFETCH(bool, list);
        QFETCH(QString, golden);
        const QString path = m_dir.filePath(QStringLiteral("out.csv"));
        QFile::remove(path);
        (*m_prompts)->fileNames.enqueue(path);
        m_desk.drive = [list](QDialog &dialog) {
            if (!list)
                return int(static_cast<DialogBase &>(dialog).commit() ? QDialog::Accepted
                                                                      : QDialog::Rejected);
            dialog.findChild<QPushButton *>(QStringLiteral("btnCsvOutput"))->click();
            return int(QDialog::Rejected);
        };
        if (list)
            m_controller->actPrint2Execute();
        else
            m_controller->actCSVCreateExecute();
        QCOMPARE((*m_prompts)->fileRequests.size(), qsizetype(1));
        // Proposed from the document's file-name callback, "/data/plan.xml", with ".csv" in place
        // of ".xml".
        QCOMPARE((*m_prompts)->fileRequests[0].fileName, QStringLiteral("/data/plan.csv"));
        QCOMPARE((*m_prompts)->fileRequests[0].folder, QStringLiteral("/data"));
        QCOMPARE((*m_prompts)->messageTexts(), QStringList{QStringLiteral("CSV出力終了")});
        QFile written(path), expected(QStringLiteral(KELVARO_TEST_DATA "/csv/") + golden);
        QVERIFY(written.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the encoding and the line endings must match the golden file
        // as well.
        QCOMPARE(written.readAll(), expected.readAll());
    }

    // A schedule with a baseline offers its dates in the list CSV; one without offers nothing.
    void listCsvTakesTheBaselineWhenAsked()
    {
        // The fixture has no baseline, so the baseline checkbox is not created at all.
        bool offered = true;
        m_desk.drive = [&offered](QDialog &dialog) {
            offered = dialog.findChild<QCheckBox *>(QStringLiteral("ckbCsvBaseline")) != nullptr;
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QVERIFY(!offered);

        // Taken (the baseline keeps charts by id: the fixture's charts get theirs), then "後" (Tue
        // 10 to Thu 12 March) one day later: it ends one working day later.
        int32_t id = 0;
        // Numbers the charts from 1 and moves nextChartId past the last one.
        m_schedule.forEachChart([&id](TChart &chart) { chart.idno = ++id; });
        m_schedule.nextChartId = id + 1;
        // Taken before the chart below is moved, so the baseline keeps its old dates.
        m_schedule.baseline.take(m_schedule, ReportFixture::at(1, 0));
        TChart *later = nullptr;
        m_schedule.forEachChart([&later](TChart &chart) {
            if (chart.text == QStringLiteral("後"))
                later = &chart;
        });
        QVERIFY(later);
        // Both ends move one day later, and the positions are recomputed from the calendar so they
        // agree with the new dates.
        later->startdate = ReportFixture::at(11, 8);
        later->enddate = ReportFixture::at(13, 17);
        later->startposition = m_calendar.PositionOf(later->startdate);
        later->endposition = m_calendar.PositionOf(later->enddate);

        const QString path = m_dir.filePath(QStringLiteral("baseline.csv"));
        (*m_prompts)->fileNames.enqueue(path);
        m_desk.drive = [](QDialog &dialog) {
            auto *baseline = dialog.findChild<QCheckBox *>(QStringLiteral("ckbCsvBaseline"));
            if (baseline)
                baseline->setChecked(true);
            dialog.findChild<QPushButton *>(QStringLiteral("btnCsvOutput"))->click();
            return int(QDialog::Rejected);
        };
        m_controller->actPrint2Execute();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The CSV is read as CP932, with records separated by CRLF.
        const QStringList lines = TextCodec::fromCp932(written.readAll()).split(QStringLiteral("\r\n"));
        QVERIFY2(lines.first().endsWith(QStringLiteral("\"基準開始日\",\"基準終了日\",\"基準との差\",")),
                 qPrintable(lines.first()));
        const auto row = std::find_if(lines.begin(), lines.end(),
                                      [](const QString &line) { return line.contains(QStringLiteral(",\"後\",")); });
        QVERIFY(row != lines.end());
        // The current dates are 11 to 13. The row ends with the baseline dates 10 to 12 and a
        // difference of 1.
        QVERIFY2(row->contains(QStringLiteral(",2026/03/11,2026/03/13,")), qPrintable(*row));
        QVERIFY2(row->endsWith(QStringLiteral(",2026/03/10,2026/03/12,1")), qPrintable(*row));
    }

private:
    // Gives the controller pointers to the members, a fixed file name, the shown range of days 1
    // to 31, an edit callback and a title callback; the last field is left default.
    ReportDocument document()
    {
        return {&m_schedule,
                &m_settings,
                &m_calendar,
                [] { return QStringLiteral("/data/plan.xml"); },
                [] { return std::pair(ReportFixture::at(1, 0), ReportFixture::at(31, 0)); },
                [this](EditKind kind, const EditScope &, const std::function<bool()> &apply) {
                    m_editKind = kind;
                    ++m_modified;
                    // The edit takes effect only through apply, and apply's result is returned as
                    // the edit's result.
                    return apply();
                },
                [this] { m_titleShown = m_schedule.title; },
                {}};
    }

    // Held by pointer so init can create it anew for each test and cleanup can drop it.
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
    // One temporary directory for the whole test object, shared by every test.
    QTemporaryDir m_dir;
    Schedule m_schedule;
    WorkingCalendar m_calendar;
    Settings m_settings;
    NoCommands m_commands;
    TestDesk m_desk;
    // Declared after the desk, commands, schedule and settings, so it is destroyed before all of
    // them.
    std::unique_ptr<ReportController> m_controller;
    int m_modified = 0;
    EditKind m_editKind = EditKind::None;
    QString m_titleShown;
};

QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"

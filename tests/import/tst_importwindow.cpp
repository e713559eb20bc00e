// "CSVファイルからインポート" in the window: the path checks of its dialog, the rows merged into the
// open schedule, the list of dropped rows, and what the window does afterwards (layout, selection,
// history, modified flag).

#include "import/ui/dlgimport.h"
#include "model/edithistory.h"
#include "platform/textcodec.h"
#include "platform/ui/modalrun.h"
#include "settings/settings.h"
#include "support/chartwindow.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

// Each test starts a window through WindowFixture and ChartWindow::start, triggers actImport while
// a ScopedModalRunner answers the dialogs the action opens, and then inspects the window and its
// schedule.
class TestImportWindow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test function, so WindowFixture::isolateHome is in
    // effect for every window these tests start.
    void initTestCase() { WindowFixture::isolateHome(); }
    void pathChecks_data();
    void pathChecks();
    void rowsMergeAndDroppedRowsAreListed();
    void theWindowShowsTheEncodingAndTakesAnother();
    void importingTheSameFileAgainAddsNothing();
};

// Both rows must fail inside the dialog: an empty path and a path that does not exist. Each is
// paired with the one message the window is expected to show.
void TestImportWindow::pathChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "CSVファイルを指定してください。";
    QTest::newRow("missing") << "/nonexistent/none.csv" << "エラー！ CSVが存在しません。";
}

void TestImportWindow::pathChecks()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    // Starts as true so the later check can only pass if commit actually ran inside the runner and
    // returned false.
    bool committed = true;
    QString caption;
    ScopedModalRunner runner([&](QDialog &dialog) {
        caption = dialog.windowTitle();
        // The static_cast is only right while the import dialog is the dialog handed to the
        // runner; no other dialog is expected on these failing paths.
        auto &import = static_cast<TdlgImport &>(dialog);
        import.pathBox()->setText(path);
        committed = import.commit();
        return dialog.result();
    });
    // QAction::trigger emits synchronously, so every check below sees the state left after the
    // whole import flow.
    window.action(QStringLiteral("actImport"))->trigger();
    QCOMPARE(caption, QStringLiteral("CSVファイルからインポート"));
    QVERIFY(!committed);
    // Exactly one prompt: the path check reports its message and no other message is shown.
    QCOMPARE(fixture.prompts().messageTexts(), QStringList{message});
    // The schedule keeps only the single item the window was started with.
    QCOMPARE(int(window.schedule().itemlist.size()), 1);
}

void TestImportWindow::rowsMergeAndDroppedRowsAreListed()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    // A non-ASCII file name; the error message later names the file by this name alone, without
    // the work folder.
    const QString csv = fixture.workFolder + QStringLiteral("予定.csv");
    {
        // As a spreadsheet writes it: Shift_JIS, CR LF, a quoted cell holding a line break.
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TextCodec::toCp932(QStringLiteral("CHART,早すぎ,2026/12/8,,,2026/12/9\r\n"
                                                     "基礎工事\r\n"
                                                     "SUB,\"山本\r\n伊藤\"\r\n"
                                                     "CHART,配筋,2026/12/8,7,0,2026/12/9\r\n"
                                                     "CHART,型枠,2026/12/8,,,2026/12/10\r\n")));
    }
    QStringList shown;
    QString message;
    ScopedModalRunner runner([&](QDialog &dialog) {
        // qobject_cast tells apart the two dialogs of this flow, the path dialog and the list of
        // dropped rows, so one runner can answer both.
        if (auto *import = qobject_cast<TdlgImport *>(&dialog)) {
            import->pathBox()->setText(csv);
            import->commit();
        } else if (auto *errors = qobject_cast<TdlgImportError *>(&dialog)) {
            message = errors->message();
            shown = errors->errors();
            errors->commit();
        }
        return dialog.result();
    });
    window.action(QStringLiteral("actImport"))->trigger();

    QCOMPARE(message, QStringLiteral("対象ファイル[予定.csv]の以下の行にエラーがあります。"));
    QCOMPARE(shown, (QStringList{QStringLiteral("1行目： CHART行の配置が正しくありません。"),
                                 QStringLiteral("5行目： 時間の値が範囲外です。[7]")}));
    const Schedule &schedule = window.schedule();
    QCOMPARE(int(schedule.itemlist.size()), 2);
    const TItem &imported = *schedule.itemlist[1];
    QCOMPARE(imported.text, QStringLiteral("基礎工事"));
    // The quoted cell keeps its CR LF inside the text rather than ending the record there.
    QCOMPARE(imported.lines[0]->cells[0].text, QStringLiteral("山本\r\n伊藤"));
    QCOMPARE(imported.chartlist.size(), size_t(1));
    QCOMPARE(imported.chartlist[0]->text, QStringLiteral("型枠"));
    // currentItem counts from zero while the label counts from one: index 1 shows as 2 of 2.
    QCOMPARE(window.state().currentItem, 1);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(), QStringLiteral("項目：2/2"));
    // The import also lays the new item out: its top must come out above zero.
    QVERIFY(imported.top > 0);
    // The latest undo entry is of kind CsvImport, so the import is recorded as a CSV import in the
    // history.
    QCOMPARE(window.state().history.undoKind(), EditKind::CsvImport);
    QVERIFY(window.isModified());
}

void TestImportWindow::theWindowShowsTheEncodingAndTakesAnother()
{
    WindowFixture fixture;
    TfrmMain &window = ChartWindow::start(fixture, 1, Settings());
    // What today's spreadsheets write: UTF-8 with a byte-order mark.
    const QString csv = fixture.workFolder + QStringLiteral("utf8.csv");
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF" + QStringLiteral("基礎工事\r\nCHART,配筋,2026/12/8,,,2026/12/10\r\n").toUtf8());
    }
    QString shownFirst;
    QStringList offered;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &import = static_cast<TdlgImport &>(dialog);
        QComboBox *box = dialog.findChild<QComboBox *>(QStringLiteral("cmbEncoding"));
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        import.pathBox()->setText(csv);
        // Read after the path is set: setting the path is what chose UTF-8 here, from the
        // byte-order mark the file starts with.
        shownFirst = box->currentText();
        import.commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actImport"))->trigger();
    // Both the list and its order are fixed, with Shift_JIS first.
    QCOMPARE(offered, (QStringList{"Shift_JIS", "UTF-8", "UTF-16LE", "UTF-16BE"}));
    QCOMPARE(shownFirst, QStringLiteral("UTF-8"));
    const Schedule &schedule = window.schedule();
    QCOMPARE(int(schedule.itemlist.size()), 2);
    QCOMPARE(schedule.itemlist[1]->text, QStringLiteral("基礎工事"));
    QCOMPARE(schedule.itemlist[1]->chartlist[0]->text, QStringLiteral("配筋"));

    // The user's choice is the one imported: the same bytes as Shift_JIS give other names.
    ScopedModalRunner again([&](QDialog &dialog) {
        auto &import = static_cast<TdlgImport &>(dialog);
        import.pathBox()->setText(csv);
        QComboBox *box = dialog.findChild<QComboBox *>(QStringLiteral("cmbEncoding"));
        // Chosen after the path, because setting the path picks an encoding of its own and would
        // replace an earlier choice.
        box->setCurrentIndex(box->findText(QStringLiteral("Shift_JIS")));
        import.commit();
        return dialog.result();
    });
    window.action(QStringLiteral("actImport"))->trigger();
    // The Shift_JIS reading still yields one new item, now the third, but its name decodes
    // differently.
    QCOMPARE(int(schedule.itemlist.size()), 3);
    QVERIFY(schedule.itemlist[2]->text != QStringLiteral("基礎工事"));
}

void TestImportWindow::importingTheSameFileAgainAddsNothing()
{
    WindowFixture fixture;
    Settings settings;
    settings.AutoMove = true;
    TfrmMain &window = ChartWindow::start(fixture, 1, settings);
    const QString csv = fixture.workFolder + QStringLiteral("重なり.csv");
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The charts are listed out of date order, and the same three rows are imported on every
        // round.
        file.write(TextCodec::toCp932(QStringLiteral("基礎工事\r\nCHART,b,2026/12/9,,,2026/12/11\r\n"
                                                     "CHART,a,2026/12/8,,,2026/12/10\r\n"
                                                     "CHART,c,2026/12/10,,,2026/12/14\r\n")));
    }
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &import = static_cast<TdlgImport &>(dialog);
        import.pathBox()->setText(csv);
        import.commit();
        return dialog.result();
    });
    const Schedule &schedule = window.schedule();
    // Three rounds of the same file: after each one there are still two items and three charts, so
    // a repeated import adds neither the item nor its charts again.
    for (int round = 0; round < 3; ++round) {
        window.action(QStringLiteral("actImport"))->trigger();
        QCOMPARE(int(schedule.itemlist.size()), 2);
        QCOMPARE(schedule.itemlist[1]->chartlist.size(), size_t(3));
    }
}

// QTEST_MAIN with widgets in use builds a QApplication, which the window and its dialogs need.
QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"

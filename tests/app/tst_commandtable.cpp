/*
 * Checks the main window's commands and the surfaces that show them: every action's caption, hint,
 * shortcut and start-up state, then the menus, context menus, toolbars, named regions, layout,
 * status panels, stored settings, help, calendar, exit and text commands. init builds a fresh
 * TfrmMain from default Settings under a clock fixed at 2026-12-13 10:00, with scripted prompts
 * that record messages and opened URLs. cleanup destroys both after each slot. Data-driven slots
 * tag each row with an object name, and the test body reads that tag back with findChild. Slots
 * that need other settings build their own window on the stack.
 */
#include "app/commandtable.h"
#include "platform/ui/freezeredraw.h"
#include "app/helptopics.h"
#include "app/mainwindow.h"
#include "app/shellwidgets.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "model/ui/dlgcalendar.h"
#include "platform/colorvalue.h"
#include "platform/clock.h"
#include "platform/ui/scriptedprompts.h"
#include "settings/settings.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QImage>
#include <QInputMethodEvent>
#include <QtTest>

namespace {

// Visible texts of a menu or toolbar, separators left out.
QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    // Uses text(), which keeps the & accelerator markers, so the expected lists carry forms such
    // as 開く(&O).
    for (const QAction *action : actions)
        if (!action->isSeparator())
            texts.append(action->text());
    return texts;
}

// Object names of the same actions, with separators skipped, so a list of commands can be compared
// name by name and in order.
QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions)
        if (!action->isSeparator())
            names.append(action->objectName());
    return names;
}

// Once the calendar dialog shows, clicks the cells of `days` (days of the month it shows) and
// then the button `button`. The dialog opens on the month of the fixed clock, December 2026,
// whose 1st is a Tuesday: day d is in cell d + 2.
void answerCalendarDialog(const QList<int> &days, const QString &button)
{
    // The zero-delay timer runs only once an event loop turns. It is queued before the command is
    // triggered, so the clicks reach the modal dialog the trigger opens and waits on.
    QTimer::singleShot(0, [days, button] {
        auto *dialog = qobject_cast<TdlgCalendar *>(QApplication::activeModalWidget());
        // QVERIFY and QFAIL return only from this lambda. Each later failure therefore rejects the
        // dialog first, so the modal dialog cannot stay open and hang the test.
        QVERIFY(dialog);
        // A missing control closes the dialog all the same, so the test fails instead of waiting.
        for (int day : days) {
            // Worked example: Wednesday the 16th is looked up as pnlDay18, and the 17th as
            // pnlDay19.
            auto *cell = dialog->findChild<QLabel *>(QStringLiteral("pnlDay%1").arg(day + 2));
            if (!cell) {
                dialog->reject();
                QFAIL("no such day cell");
            }
            QTest::mouseClick(cell, Qt::LeftButton);
        }
        // The button is found by object name, as the callers pass it: btnOk or CancelBtn.
        auto *pressed = dialog->findChild<QPushButton *>(button);
        if (!pressed) {
            dialog->reject();
            QFAIL("no such button");
        }
        pressed->click();
    });
}

// Splits a '|'-separated UTF-8 list into entries. No expected entry contains '|'. An empty input
// gives one empty entry, not an empty list.
QStringList split(const char *list)
{
    return QString::fromUtf8(list).split(QLatin1Char('|'));
}

// One row of the expected command table: object name, text, tool-tip, shortcut in portable text
// (empty for none), and whether the action is enabled and visible at start-up.
struct ExpectedCommand
{
    // Plain char pointers let the table be a constant array of literals. commands_data converts
    // captions and hints from UTF-8 and shortcuts from Latin-1.
    const char *name, *caption, *hint, *shortcut;
    bool enabled, visible;
};

// The command table as the window must offer it at start-up.
const ExpectedCommand kExpectedCommands[] = {
    {"actNew", "新規作成(&N)", "新規作成", "Ctrl+N", false, true},
    {"actTemplate", "既存のファイルを利用して新規作成(&M)", "既存のファイルを利用して新規作成", "", false,
     true},
    {"actOpen", "開く(&O)", "開く", "Ctrl+O", false, true},
    {"actWebLoad", "WEB上のデータを読み込む(&W)", "WEB上のデータを読み込む", "", true, true},
    {"actSave", "上書き保存(&S)", "上書き保存", "Ctrl+S", false, true},
    {"actSaveAs", "名前をつけて保存(&A)", "名前をつけて保存", "", false, true},
    {"actPrint1", "印刷(&P)", "印刷", "Ctrl+P", false, true},
    {"actPreview", "印刷プレビュー(&V)", "印刷プレビュー", "", false, true},
    {"actPageSetting", "ページ設定(&T)", "ページ設定", "", false, true},
    {"actPrint2", "一覧表印刷(&L)", "印刷", "", false, true},
    {"actExport", "他ファイルへ項目を移動(&E)", "他ファイルへ項目を移動", "", false, true},
    {"actImport", "CSVファイルからインポート(&I)", "CSVファイルからデータをインポートします。", "", false,
     true},
    {"actCSVCreate", "外部連携用CSVファイルを作成", "外部システムとの連携用CSVファイルを作成します。", "",
     false, false},
    {"actHtmlExport", "HTMLファイルに出力", "工程表を１つのHTMLファイルに出力します。", "", false, true},
    {"actIcsExport", "iCalendar形式で出力", "チャートとイベントをカレンダー用のiCalendarファイルに出力します。", "",
     false, true},
    {"actExit", "終了(&X)", "終了", "", true, true},
    {"actUndo", "元に戻す(&U)", "編集を１つ前の状態に戻す", "Ctrl+Z", false, true},
    {"actRedo", "やり直し(&N)", "元に戻した編集をやり直す", "Ctrl+Y", false, true},
    {"actChartCut", "チャートの切り取り(&X)", "切り取り", "Ctrl+W", false, true},
    {"actChartCopy", "チャートのコピー(&C)", "コピー", "Ctrl+Q", false, true},
    {"actChartPaste", "チャートの貼り付け(&P)", "貼り付け", "Ctrl+E", false, true},
    {"actItemCopy", "項目のコピー(&Q)", "項目をコピーします", "", false, true},
    {"actItemPaste", "項目の貼り付け(&U)", "項目を貼り付けます", "", false, true},
    {"actSearch", "検索(&F)", "文字列を指定して検索します", "Ctrl+F", false, true},
    {"actItemAdd", "項目の追加(&A)", "項目の追加", "Ctrl+Alt+A", true, true},
    {"actItemInsert", "項目の挿入(&I)", "項目の挿入", "Ctrl+Alt+I", false, true},
    {"actItemDelete", "項目の削除(&D)", "項目の削除", "Ctrl+Alt+D", false, true},
    {"actItemColSet", "項目列設定(&J)", "項目列設定", "", false, true},
    {"actChartAdd", "チャートの追加(&H)", "チャートの追加", "Ctrl+A", true, true},
    {"actChartDelete", "チャートの削除(&R)", "チャートの削除", "Ctrl+D", true, true},
    {"actChartSetting", "チャート情報の設定(&T)", "チャート情報の設定", "", true, true},
    {"actEvent", "イベント設定(&E)", "イベント設定", "", false, true},
    {"actEventFront", "イベント前面表示(&F)", "イベント前面表示", "", true, true},
    {"actGroup", "グループの設定(&G)", "グループの設定", "", true, true},
    {"actToDoList", "ToDoリストを開く(&Y)", "ToDoリストを開く", "", false, true},
    {"actChartTemplate", "よく使うチャートの登録(&W)", "よく使うチャートの登録", "", true, true},
    {"actChartDeleteAll", "チャート一括削除(&F)", "チャート一括削除", "", true, true},
    {"actItemDeleteAll", "項目一括削除(&K)", "項目一括削除", "", false, true},
    {"actBaselineTake", "基準計画として保存", "今のチャートの日付を基準計画として保存します。", "", true, true},
    {"actBaselineClear", "基準計画を消去", "保存した基準計画を消去します。", "", false, true},
    {"actCriticalPath", "クリティカルパス表示", "終了日を決めるチャートとリンク線を囲んで表示します。", "", true,
     true},
    {"actItemSort", "項目の並び替え(&S)", "項目の並び替え", "", false, true},
    {"actItemInvisibility", "項目を非表示にする(&B)", "項目を非表示にする", "", false, true},
    {"actFontColorChange", "フォントの色を変更する(&A)", "フォントの色を変更する", "", true, true},
    {"actBackColorChange", "カラーを変更する(&C)", "カラーを変更する", "", true, true},
    {"actFontColorSet", "フォントの色をセットする(&A)", "フォントの色をセットする", "", true, true},
    {"actBackColorSet", "カラーをセットする(&C)", "カラーをセットする", "", true, true},
    {"actEditCut1", "テキストの切り取り(&T)", "切り取り", "Ctrl+X", true, true},
    {"actEditCopy1", "テキストのコピー(&C)", "コピー", "Ctrl+C", true, true},
    {"actEditPaste1", "テキストの貼り付け(&P)", "貼り付け", "Ctrl+V", true, true},
    {"actOptionSetting", "オプション(&O)", "オプション設定", "", true, true},
    {"actCalender", "カレンダー(&C)", "カレンダー", "", true, true},
    {"actProjectInfo", "プロジェクト情報(&P)", "プロジェクト情報", "", false, true},
    {"actDayMoveLeft", "", "左に１日移動", "", false, true},
    {"actWeekMoveLeft", "", "左に１週間移動", "", false, true},
    {"actMonthMoveLeft", "", "左に１月移動", "", false, true},
    {"actYearMoveLeft", "", "左に１年移動", "", false, true},
    {"actInitDateMove", "", "最初の日付に戻る", "", false, true},
    {"actDayMoveRight", "", "右に１日移動", "", false, true},
    {"actWeekMoveRight", "", "右に１週間移動", "", false, true},
    {"actMonthMoveRight", "", "右に１月移動", "", false, true},
    {"actYearMoveRight", "", "右に１年移動", "", false, true},
    {"actTodayMove", "", "今日の日付を中心にする", "", false, true},
    {"actHelpTopics", "けるばろヘルプ(&P)", "けるばろヘルプ", "", true, true},
    {"actVersionCheck", "最新バージョンチェック(&U)", "最新バージョンチェック", "", true, true},
    {"actAbout", "バージョン情報(&A)", "バージョン情報", "", true, true},
};

} // namespace

// Each slot gets its window and prompt script from init and loses them in cleanup, so state
// changed in one slot never reaches the next.
class TestCommandTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void everyCommandOfTheTableIsChecked();
    void menuBar_data();
    void menuBar();
    void contextMenus_data();
    void contextMenus();
    void toolBars_data();
    void toolBars();
    void bottomRegionsInOrder();
    void toolbarLayoutRoundTrip();
    void proxiesFollowAndRunTheirCommand();
    void toolbarTogglesMirrorVisibility_data();
    void toolbarTogglesMirrorVisibility();
    void statusBarAndChartInfoToggles();
    void regionsFindableByName_data();
    void regionsFindableByName();
    void windowCaptionAndSize();
    void timeScaleButtons_data();
    void timeScaleButtons();
    void statusPanels_data();
    void statusPanels();
    void chartAreaHelpInPanel2();
    void settingsAppliedAndStored();
    void toolbarPositionsNeedVersion218_data();
    void toolbarPositionsNeedVersion218();
    void placementRoundTrip();
    void freezeRedrawNests();
    void helpOpensChmOrBundledPage();
    void helpShowsTheGuideWithContentsPicturesAndSearch();
    void f1InADialogOpensItsSectionOfTheGuide();
    void aboutShowsNameAndVersion();
    void calendarCommand();
    void exitClosesTheWindow();
    void textCommandsActOnFocusedEditor();

private:
    std::unique_ptr<TfrmMain> m_window;
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
};

void TestCommandTable::init()
{
    // A Sunday. The calendar dialog opens on this month, and statusPanels overrides the moment for
    // its own rows.
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    // Created before the window so the scripted prompts are in place for the window's whole life.
    m_prompts = std::make_unique<ScopedScriptedPrompts>();
    // Default Settings, with no settings file read, so every slot starts from the same command
    // state.
    m_window = std::make_unique<TfrmMain>(Settings());
}

void TestCommandTable::cleanup()
{
    // Reverses the order init used, so the prompts outlive the window.
    m_window.reset();
    m_prompts.reset();
    // Passes an empty date-time to Clock::setFixed, so the moment init fixed is not left set.
    Clock::setFixed(QDateTime());
}

// One row per entry of kExpectedCommands, tagged with the action's object name. commands() reads
// the tag back to find the action, so names must be unique.
void TestCommandTable::commands_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");

    for (const ExpectedCommand &row : kExpectedCommands)
        QTest::newRow(row.name) << QString::fromUtf8(row.caption) << QString::fromUtf8(row.hint)
                                << QString::fromLatin1(row.shortcut) << row.enabled << row.visible;
}

void TestCommandTable::commands()
{
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);

    // The data tag is the object name, so a renamed action fails here with its name in the
    // message.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto *action = m_window->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    // Rows with an empty caption are the toolbar-only move commands. For them only a non-empty
    // icon text is required, not a particular text.
    if (caption.isEmpty())
        QVERIFY(!action->iconText().isEmpty()); // toolbar-only commands still show a label
    else
        QCOMPARE(action->text(), caption);
    // The tool-tip carries the table's hint, which can differ from the caption: actPrint2's
    // caption is 一覧表印刷(&L) but its hint is just 印刷.
    QCOMPARE(action->toolTip(), hint);
    // An empty string yields an empty key sequence, so commands without a shortcut must have none.
    // PortableText makes "Ctrl+Alt+A" parse the same on every platform.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut, QKeySequence::PortableText));
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isVisible(), visible);
    // Shortcuts work from anywhere in the window.
    QVERIFY(m_window->actions().contains(action));
}

void TestCommandTable::everyCommandOfTheTableIsChecked()
{
    // The data table above and the window's table name the same commands in the same order.
    QStringList expected;
    // commands() only walks the expected rows, so a command added to Commands() but not to
    // kExpectedCommands would go unchecked without this comparison.
    for (const ExpectedCommand &row : kExpectedCommands)
        expected.append(QLatin1String(row.name));
    QStringList table;
    for (const CommandSpec &spec : Commands())
        table.append(QLatin1String(spec.name));
    QCOMPARE(table, expected);
    // The window's command table must hold its actions in the same order as Commands(). namesOf
    // drops separators, so only commands are compared.
    QCOMPARE(namesOf(m_window->commandTable().commands()), table);
}

// Rows are tagged by the menu's object name and list the menu texts, not command captions. These
// can differ: 開き直す(&R) has no row in kExpectedCommands, and this menu shows イベント前面表示(&O) and
// チャート一括削除(&Z) where the table has (&F).
void TestCommandTable::menuBar_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("mnuFile")
        << QStringLiteral("ファイル(&F)")
        << split("新規作成(&N)|既存のファイルを利用して新規作成(&M)|開く(&O)|開き直す(&R)|"
                 "WEBデータ読み込み(&W)|上書き保存(&S)|名前をつけて保存(&A)|印刷(&P)|"
                 "印刷プレビュー(&V)|ページ設定(&T)|一覧表印刷(&L)|他ファイルへ項目を移動(&E)|"
                 "CSVファイルからインポート(&I)|外部連携用CSVファイルを作成(&C)|HTMLファイルに出力|iCalendar形式で出力|終了(&X)");
    QTest::newRow("mnuEdit")
        << QStringLiteral("編集(&E)")
        << split("元に戻す(&U)|やり直し(&N)|チャートの切り取り(&X)|チャートのコピー(&C)|"
                 "チャートの貼り付け(&P)|項目のコピー(&Q)|項目の貼り付け(&U)|検索(&F)|"
                 "項目の追加(&A)|項目の挿入(&I)|項目の削除(&D)|項目列設定(&J)|"
                 "チャートの追加(&H)|チャートの削除(&R)|チャート情報の設定(&T)|イベント設定(&E)|"
                 "イベント前面表示(&O)|グループの設定(&G)|ToDoリストを開く(&Y)|"
                 "よく使うチャートの登録(&W)|チャート一括削除(&Z)|項目一括削除(&K)|"
                 "項目の並び替え(&S)|項目を非表示にする(&B)|基準計画として保存|基準計画を消去");
    // ツールバー is a submenu; textsOf lists the submenu's own action, whose text is the submenu title,
    // like any other entry.
    QTest::newRow("mnuView") << QStringLiteral("表示(&V)") << split("ツールバー|ステータスバー|チャート情報|クリティカルパス表示");
    QTest::newRow("mnuSetting") << QStringLiteral("設定(&S)")
                                << split("オプション(&O)|カレンダー(&C)|プロジェクト情報(&P)");
    QTest::newRow("mnuHelp") << QStringLiteral("ヘルプ(&H)")
                             << split("けるばろヘルプ(&P)|最新バージョンチェック(&U)|バージョン情報(&A)");
}

void TestCommandTable::menuBar()
{
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    auto *menuBar = m_window->findChild<QMenuBar *>(QStringLiteral("mnuMain"));
    QVERIFY(menuBar);
    // The five menus in their order.
    QCOMPARE(textsOf(menuBar->actions()), split("ファイル(&F)|編集(&E)|表示(&V)|設定(&S)|ヘルプ(&H)"));
    // The menu is looked up under the menu bar, so each menu must be a child of mnuMain carrying
    // the row's tag as its object name.
    auto *menu = menuBar->findChild<QMenu *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(menu);
    QCOMPARE(menu->title(), title);
    QCOMPARE(textsOf(menu->actions()), items);
}

// Each row names a context menu as TfrmMain::contextMenu takes it and lists its entries. pmnItem
// and pmnSubItem share several texts, and proxiesFollowAndRunTheirCommand checks that one shared
// action sits in both.
void TestCommandTable::contextMenus_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::newRow("pmnChart") << split(
        "チャートの追加(&V)|チャートの削除(&R)|チャートの完了(&M)|チャートの完了解除|"
        "別のチャートとリンク線で結ぶ|"
        "リンクしたチャートをすべて選択|リンクを解除する|イベントの追加(&W)|イベントの編集|イベントの削除|"
        "メモの追加(&x)|メモの貼り付け|チャートの縦幅・位置の設定|日数を指定してチャートを移動|"
        "チャートカラーの変更|チャートのフォント|チャートの切り取り(&X)|チャートのコピー(&C)|"
        "チャートの貼り付け(&Y)|チャートの貼り付け[日付固定](&Z)|同じグループのチャートをすべて選択|"
        "項目内のチャートをすべて選択|開始日が同じチャートをすべて選択|終了日が同じチャートをすべて選択|"
        "ファイルの関連付け|関連付けファイルの実行|チャート繰り返し作成|チャート情報の設定(&T)|"
        "基準計画として保存|基準計画を消去");
    QTest::newRow("pmnItem") << split(
        "項目の追加(&A)|項目の挿入(&I)|項目の削除(&D)|項目のコピー(&Q)|項目の貼り付け(&U)|サブ項目の追加|"
        "項目の縦幅設定|項目を移動|項目の並び替え(&S)|背景色変更|フォント|ファイルの関連付け|"
        "関連付けファイルの実行|イベント設定(&E)|サブ項目表示|この項目を印刷対象にする|"
        "この項目を稲妻線対象にする|テキストの切り取り(&T)|テキストのコピー(&C)|テキストの貼り付け(&P)");
    QTest::newRow("pmnSubItem") << split(
        "サブ項目の追加|サブ項目の挿入|サブ項目の削除|背景色変更|フォント|テキストの切り取り(&T)|"
        "テキストのコピー(&C)|テキストの貼り付け(&P)|サブ項目を一段上へ移動|サブ項目を一段下へ移動|"
        "このサブ項目を稲妻線対象にする");
    QTest::newRow("pmnMemo") << split("メモの編集|メモの削除|メモのコピー");
    QTest::newRow("pmnChartMemo") << split(
        "テキストの切り取り(&T)|テキストのコピー(&C)|テキストの貼り付け(&P)");
    QTest::newRow("pmnItemCols") << split("項目列設定(&J)");
    QTest::newRow("pmnItemBase") << split("項目の追加(&A)");
}

void TestCommandTable::contextMenus()
{
    QFETCH(QStringList, items);
    // A null result fails the row at the next line instead of crashing on actions().
    QMenu *menu = m_window->contextMenu(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(menu);
    QCOMPARE(textsOf(menu->actions()), items);
}

// Entries are object names collected as toolBars() does: an action's name for a plain button, and
// the widget's own name for any other control.
void TestCommandTable::toolBars_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("tlbFile") << QStringLiteral("ファイル")
                             << split("actNew|actOpen|actSave|actPrint1|actPreview|btnOpenMode2|btnReLoad");
    QTest::newRow("tlbEdit") << QStringLiteral("編集")
                             << split("actUndo|actRedo|actItemAdd|actItemInsert|actItemDelete|tbiChartAdd|actChartDelete|"
                                      "actChartSetting|actEvent|actEventFront|actGroup|actToDoList|"
                                      "actChartTemplate|actCriticalPath|tbxFontColorPalette|tbxBackColorPalette");
    QTest::newRow("tlbMove") << QStringLiteral("移動")
                             << split("actYearMoveLeft|actMonthMoveLeft|actWeekMoveLeft|actDayMoveLeft|"
                                      "actInitDateMove|actDayMoveRight|actWeekMoveRight|actMonthMoveRight|"
                                      "actYearMoveRight|actTodayMove");
    QTest::newRow("tlbFont") << QStringLiteral("フォント")
                             << split("cmbTbFontName|cmbTbFontSize|tbiFontColor|tbiBackColor|itmFontLeft|"
                                      "itmFontCenter|itmFontRight");
    QTest::newRow("tlbGraph") << QStringLiteral("負荷グラフ") << split("pnlGraph");
    // The menu bar itself sits in a toolbar, which is why toolBarArea can report its place in
    // toolbarPositionsNeedVersion218.
    QTest::newRow("tlbMenu") << QStringLiteral("メニュー") << split("mnuMain");
}

void TestCommandTable::toolBars()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, entries);
    auto *toolBar = m_window->findChild<QToolBar *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), caption);
    QStringList names;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        // widgetForAction gives the button or control the toolbar made for the action. A tool
        // button whose name starts with tbx is treated as a control, so its widget name is listed.
        QWidget *widget = toolBar->widgetForAction(action);
        // Plain buttons show their action; controls carry their own name.
        if (auto *button = qobject_cast<QToolButton *>(widget);
            button && !button->objectName().startsWith(u"tbx"))
            names.append(action->objectName());
        else
            names.append(widget->objectName());
    }
    QCOMPARE(names, entries);
    // Only tlbGraph starts in the bottom area; every other bar starts at the top.
    QCOMPARE(m_window->toolBarArea(toolBar),
             toolBar->objectName() == QLatin1String("tlbGraph") ? Qt::BottomToolBarArea : Qt::TopToolBarArea);
}

void TestCommandTable::bottomRegionsInOrder()
{
    // Top to bottom: main panel, load graph, item counter with the horizontal scroll bar, status bar.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Top edge of a named widget in window coordinates. mapTo is needed because the widgets have
    // different parents.
    const auto top = [this](const char *name) {
        auto *widget = m_window->findChild<QWidget *>(QLatin1String(name));
        return widget->mapTo(m_window.get(), QPoint(0, 0)).y();
    };
    QVERIFY(top("pnlDate") < top("pnlMain"));
    QVERIFY(top("pnlMain") < top("pbxGraph"));
    QVERIFY(top("pbxGraph") < top("scb2"));
    // The item counter and the horizontal scroll bar both live in the pnlHorzBar toolbar, so that
    // bar's placement decides where both appear.
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("pnlHorzBar"));
    QVERIFY(bar->isAncestorOf(m_window->findChild<QWidget *>(QStringLiteral("lblItemSuu"))));
    QVERIFY(bar->isAncestorOf(m_window->findChild<QWidget *>(QStringLiteral("scb2"))));
    QVERIFY(top("scb2") < top("stb1"));
}

void TestCommandTable::toolbarLayoutRoundTrip()
{
    // The first window is destroyed at the end of the block, so the second window knows only what
    // storeSettings wrote.
    Settings stored;
    {
        TfrmMain window{Settings()};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The break puts tlbFont on a new line of the bottom area instead of beside tlbGraph.
        window.addToolBarBreak(Qt::BottomToolBarArea);
        window.addToolBar(Qt::BottomToolBarArea, window.findChild<QToolBar *>(QStringLiteral("tlbFont")));
        // Triggering the checked toggle hides tlbEdit, and that hidden state must also survive the
        // round trip.
        window.action(QStringLiteral("mitTbEdit"))->trigger();
        // Lets the toolbar moves and the hide take effect before the layout is stored.
        QApplication::processEvents();
        window.storeSettings();
        stored = window.settings();
    }
    TfrmMain window(stored);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *font = window.findChild<QToolBar *>(QStringLiteral("tlbFont"));
    auto *graph = window.findChild<QToolBar *>(QStringLiteral("tlbGraph"));
    auto *file = window.findChild<QToolBar *>(QStringLiteral("tlbFile"));
    auto *move = window.findChild<QToolBar *>(QStringLiteral("tlbMove"));
    QCOMPARE(window.toolBarArea(font), Qt::BottomToolBarArea);
    QCOMPARE(window.toolBarArea(graph), Qt::BottomToolBarArea);
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("tlbEdit"))->isHidden());
    QVERIFY(!window.action(QStringLiteral("mitTbEdit"))->isChecked());
    // Lines keep their order: the font bar got a line of its own inside the graph's, nearer the centre.
    QVERIFY(font->y() < graph->y());
    QVERIFY(graph->y() < window.findChild<QWidget *>(QStringLiteral("scb2"))->mapTo(&window, QPoint()).y());
    // The file and move bars were not touched, so they must still share one line, with file to the
    // left of move.
    QCOMPARE(file->y(), move->y());
    QVERIFY(file->x() < move->x());
}

void TestCommandTable::proxiesFollowAndRunTheirCommand()
{
    // Items with their own caption or hint act as their command and follow its state.
    QAction *command = m_window->action(QStringLiteral("actChartAdd"));
    // tbiChartAdd has its own tool-tip, but its enabled state follows actChartAdd both ways.
    // Triggering it fires the command's triggered signal exactly once.
    QAction *toolItem = m_window->action(QStringLiteral("tbiChartAdd"));
    QCOMPARE(toolItem->toolTip(), QStringLiteral("チャートの追加(Shiftキーで連続追加)"));
    QVERIFY(toolItem->isEnabled());
    command->setEnabled(false);
    QVERIFY(!toolItem->isEnabled());
    command->setEnabled(true);
    QVERIFY(toolItem->isEnabled());
    QSignalSpy triggered(command, &QAction::triggered);
    toolItem->trigger();
    QCOMPARE(triggered.size(), 1);

    // actCSVCreate starts hidden, as its table row says. Showing the command must show its menu
    // entry too.
    QAction *csv = m_window->action(QStringLiteral("mitCSVCreate"));
    QVERIFY(!csv->isVisible());
    m_window->action(QStringLiteral("actCSVCreate"))->setVisible(true);
    QVERIFY(csv->isVisible());

    // The colour buttons show short icon texts instead of their command captions.
    QCOMPARE(m_window->action(QStringLiteral("tbiFontColor"))->iconText(), QStringLiteral("文字"));
    QCOMPARE(m_window->action(QStringLiteral("tbiBackColor"))->iconText(), QStringLiteral("背景"));
    QCOMPARE(m_window->action(QStringLiteral("btnOpenMode2"))->toolTip(),
             QStringLiteral("ファイルモードを変更する"));
    QCOMPARE(m_window->action(QStringLiteral("btnReLoad"))->toolTip(),
             QStringLiteral("最新の情報に更新する"));
    // Work that belongs elsewhere waits, disabled; a bound context-menu entry is enabled.
    QVERIFY(!m_window->action(QStringLiteral("btnOpenMode2"))->isEnabled());
    QVERIFY(m_window->action(QStringLiteral("mitChartHeight"))->isEnabled());
    // One item in both item menus.
    QVERIFY(m_window->contextMenu(QStringLiteral("pmnItem"))
                ->actions()
                .contains(m_window->action(QStringLiteral("mitAddSubItem"))));
    QVERIFY(m_window->contextMenu(QStringLiteral("pmnSubItem"))
                ->actions()
                .contains(m_window->action(QStringLiteral("mitAddSubItem"))));
    // PlacesOf lists the menus and toolbars that hold a command. actEditCopy1 appears only in the
    // three context menus.
    QCOMPARE(PlacesOf(QStringLiteral("actChartAdd")), split("mnuEdit|tlbEdit"));
    QCOMPARE(PlacesOf(QStringLiteral("actEditCopy1")), split("pmnItem|pmnSubItem|pmnChartMemo"));
}

// Rows are tagged by toolbar name, each with the View menu toggle that controls it and that
// toggle's text, which matches the toolbar's title in toolBars_data.
void TestCommandTable::toolbarTogglesMirrorVisibility_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tlbFile") << "mitTbFile" << QStringLiteral("ファイル");
    QTest::newRow("tlbEdit") << "mitTbEdit" << QStringLiteral("編集");
    QTest::newRow("tlbFont") << "mitTbFont" << QStringLiteral("フォント");
    QTest::newRow("tlbGraph") << "mitTbGraph" << QStringLiteral("負荷グラフ");
    QTest::newRow("tlbMove") << "mitTbMove" << QStringLiteral("移動");
}

void TestCommandTable::toolbarTogglesMirrorVisibility()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    // The window is shown because isVisible is false for any child of a hidden window, so the
    // visibility checks below would fail otherwise.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *toolBar = m_window->findChild<QToolBar *>(QString::fromLatin1(QTest::currentDataTag()));
    QAction *toggle = m_window->action(item);
    QVERIFY(toolBar && toggle);
    QCOMPARE(toggle->text(), caption);
    QVERIFY(toggle->isCheckable());
    QVERIFY(toggle->isChecked());
    QVERIFY(toolBar->isVisible());

    // trigger() flips a checkable action, so two triggers bring both the mark and the toolbar back
    // to where they started.
    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    QVERIFY(!toolBar->isVisible());
    toggle->trigger();
    QVERIFY(toggle->isChecked());
    QVERIFY(toolBar->isVisible());

    // Closed by other means: the mark follows.
    toolBar->close();
    QVERIFY(!toggle->isChecked());
    toolBar->show();
    QVERIFY(toggle->isChecked());
}

void TestCommandTable::statusBarAndChartInfoToggles()
{
    // The window is shown so the status bar's isVisible can turn true again after the second
    // trigger.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QAction *statusItem = m_window->action(QStringLiteral("mitStatusBar"));
    QAction *chartInfo = m_window->action(QStringLiteral("mitChartInfo"));
    // mitToolBars is a submenu, so it is found as a QMenu and checked by its title.
    QCOMPARE(m_window->findChild<QMenu *>(QStringLiteral("mitToolBars"))->title(),
             QStringLiteral("ツールバー"));
    QVERIFY(statusItem->isChecked() && chartInfo->isChecked());

    statusItem->trigger();
    QVERIFY(!m_window->statusBar()->isVisible());
    statusItem->trigger();
    QVERIFY(m_window->statusBar()->isVisible());

    // chartInfoChanged carries the new state on each toggle. The first emission is false because
    // chart information starts on.
    QSignalSpy changed(m_window.get(), &TfrmMain::chartInfoChanged);
    chartInfo->trigger();
    QVERIFY(!m_window->chartInfoEnabled());
    chartInfo->trigger();
    QVERIFY(m_window->chartInfoEnabled());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
}

// Object names of the window's regions, each with a class it must inherit. PaintBox,
// ColorPaletteButton and TimeScaleButton are program classes; the rest are Qt's.
void TestCommandTable::regionsFindableByName_data()
{
    QTest::addColumn<QString>("className");
    const char *const rows[][2] = {
        {"pnlDate", "QFrame"},
        {"edtHdTitle", "QLineEdit"},
        {"cmbLineCnt", "QComboBox"},
        {"grdItemCols", "QTableWidget"},
        {"pnlTimeScale", "QWidget"},
        {"lblDateHanni", "QLabel"},
        {"pbxDate", "PaintBox"},
        {"pnlMain", "QWidget"},
        {"pnlItemBase", "QWidget"},
        {"pbxItem", "PaintBox"},
        {"memItemText", "QPlainTextEdit"},
        {"pnlSplLine", "QFrame"},
        {"spl1", "QSplitter"},
        {"pnlBase", "QWidget"},
        {"pbxChart", "PaintBox"},
        {"shpSelectBox", "QFrame"},
        {"pbxLinkLine", "PaintBox"},
        {"shpMemoSelect", "QFrame"},
        {"shpChartSelect", "QFrame"},
        {"memChartComment", "QPlainTextEdit"},
        {"pnlChartMove", "QFrame"},
        {"pnlChartSelect", "QFrame"},
        {"scb1", "QScrollBar"},
        {"pbxGraph", "PaintBox"},
        {"lblFukaGroupName", "QLabel"},
        {"lblFukaMax", "QLabel"},
        {"lblFukaMid", "QLabel"},
        {"btnFukaOption", "QPushButton"},
        {"lblItemSuu", "QLabel"},
        {"scb2", "QScrollBar"},
        {"stb1", "QStatusBar"},
        {"cmbTbFontName", "QComboBox"},
        {"cmbTbFontSize", "QComboBox"},
        {"tbxFontColorPalette", "ColorPaletteButton"},
        {"tbxBackColorPalette", "ColorPaletteButton"},
    };
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromLatin1(row[1]);
}

void TestCommandTable::regionsFindableByName()
{
    QFETCH(QString, className);
    auto *widget = m_window->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // inherits walks the meta-object chain, so a subclass of the listed class passes. On failure
    // the message shows the actual class name.
    QVERIFY2(widget->inherits(className.toLatin1()), widget->metaObject()->className());
}

void TestCommandTable::windowCaptionAndSize()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("けるばろ"));
    QCOMPARE(m_window->minimumSize(), QSize(640, 480));
    // 846 by 568 is the size of a window with no stored placement; placementRoundTrip falls back
    // to the same numbers.
    QCOMPARE(m_window->size(), QSize(846, 568));
    QVERIFY(!m_window->isModified());

    auto *date = m_window->findChild<QWidget *>(QStringLiteral("pnlDate"));
    QCOMPARE(date->height(), 52);
    auto *lineCount = m_window->findChild<QComboBox *>(QStringLiteral("cmbLineCnt"));
    // Twenty line counts, as texts from "1" to "20".
    QCOMPARE(lineCount->count(), 20);
    QCOMPARE(lineCount->itemText(0), QStringLiteral("1"));
    QCOMPARE(lineCount->itemText(19), QStringLiteral("20"));
    QCOMPARE(lineCount->toolTip(), QStringLiteral("項目のライン数変更"));
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("edtHdTitle"))->toolTip(),
             QStringLiteral("スケジュールのタイトル"));
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("grdItemCols"))->toolTip(),
             QStringLiteral("ダブルクリックで項目列を設定できます"));
    auto *sizes = m_window->findChild<QComboBox *>(QStringLiteral("cmbTbFontSize"));
    // Twenty-one font sizes, whose first and last texts are 6 and 42.
    QCOMPARE(sizes->count(), 21);
    QCOMPARE(sizes->itemText(0), QStringLiteral("6"));
    QCOMPARE(sizes->itemText(20), QStringLiteral("42"));
    QCOMPARE(sizes->toolTip(), QStringLiteral("フォントサイズを指定する"));
    auto *names = m_window->findChild<QComboBox *>(QStringLiteral("cmbTbFontName"));
    QCOMPARE(names->toolTip(), QStringLiteral("フォント名を指定する"));
    // Both boxes stay blank until a chart or an item gives them a font.
    QCOMPARE(names->currentIndex(), -1);
    QCOMPARE(sizes->currentIndex(), -1);

    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblFukaGroupName"))->text(),
             QStringLiteral("全グループ"));
    auto *fukaMax = m_window->findChild<QLabel *>(QStringLiteral("lblFukaMax"));
    QCOMPARE(fukaMax->text(), QStringLiteral("100"));
    // The load-graph maximum label is drawn red and the middle label blue, through the WindowText
    // palette role.
    QCOMPARE(fukaMax->palette().color(QPalette::WindowText), QColor(Qt::red));
    auto *fukaMid = m_window->findChild<QLabel *>(QStringLiteral("lblFukaMid"));
    QCOMPARE(fukaMid->text(), QStringLiteral("50"));
    QCOMPARE(fukaMid->palette().color(QPalette::WindowText), QColor(Qt::blue));
    auto *option = m_window->findChild<QPushButton *>(QStringLiteral("btnFukaOption"));
    QCOMPARE(option->text(), QStringLiteral("負荷条件"));
    QCOMPARE(option->toolTip(), QStringLiteral("負荷グラフ条件設定"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblItemSuu"))->text(), QStringLiteral("項目："));

    auto *scb1 = m_window->findChild<QScrollBar *>(QStringLiteral("scb1"));
    QCOMPARE(scb1->orientation(), Qt::Vertical);
    // The vertical scroll bar moves 10 per step and 500 per page.
    QCOMPARE(scb1->singleStep(), 10);
    QCOMPARE(scb1->pageStep(), 500);
    QCOMPARE(m_window->findChild<QScrollBar *>(QStringLiteral("scb2"))->orientation(), Qt::Horizontal);
    QCOMPARE(m_window->findChild<QSplitter *>(QStringLiteral("spl1"))->handleWidth(), 2);
}

// Eleven buttons, lblTimeScale1 to lblTimeScale11, each with its caption and the tag its clicked
// signal must carry.
void TestCommandTable::timeScaleButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tag");
    const char *const captions[] = {"1日",   "1週間", "2週間", "3週間", "1ヶ月", "2ヶ月",
                                    "3ヶ月", "6ヶ月", "1年間", "2年間", "任意"};
    const int tags[] = {1, 7, 14, 21, 31, 62, 95, 183, 365, 730, 999};
    // The bound 11 matches both arrays. addRow numbers the tags from 1, so index 0 becomes
    // lblTimeScale1.
    for (int i = 0; i < 11; ++i)
        QTest::addRow("lblTimeScale%d", i + 1) << QString::fromUtf8(captions[i]) << tags[i];
}

void TestCommandTable::timeScaleButtons()
{
    QFETCH(QString, caption);
    QFETCH(int, tag);
    auto *button = m_window->findChild<TimeScaleButton *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->tag(), tag);
    QCOMPARE(button->toolTip(), QStringLiteral("タイムスケール切り替え"));
    QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("pnlTimeScale"));
    // clicked carries the button's tag as its first argument, so receivers get the number and not
    // the caption.
    QSignalSpy clicked(button, &TimeScaleButton::clicked);
    // The window is shown so the simulated click lands on a visible button.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), tag);
}

// Each row fixes today and the first panel's full text: year, month and day with no leading zeros,
// and the weekday in parentheses. For example, 2027-01-04 gives 本日2027年1月4日(月).
void TestCommandTable::statusPanels_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::newRow("sunday") << QDate(2026, 12, 13) << QStringLiteral("本日2026年12月13日(日)");
    QTest::newRow("monday, one-digit month and day")
        << QDate(2027, 1, 4) << QStringLiteral("本日2027年1月4日(月)");
    QTest::newRow("thursday, leap day") << QDate(2024, 2, 29) << QStringLiteral("本日2024年2月29日(木)");
}

void TestCommandTable::statusPanels()
{
    QFETCH(QDate, today);
    QFETCH(QString, text);
    // The clock is fixed again, overriding init's moment, before the window is built, because the
    // date text is read right after construction.
    Clock::setFixed(QDateTime(today, QTime(23, 59)));
    TfrmMain window{Settings()};
    QCOMPARE(window.statusText(0), text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Fixed widths for the three panels; only the first may grow to fit the date.
    QCOMPARE(TfrmMain::kStatusPanelWidths, (std::array<int, 3>{140, 200, 300}));
    // left starts below any x, so the first panel passes; each following panel must lie further
    // right.
    int left = -1;
    for (int i = 0; i < TfrmMain::kStatusPanelCount; ++i) {
        auto *panel = window.findChild<QLabel *>(QStringLiteral("stb1Panel%1").arg(i));
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), window.statusBar());
        QVERIFY(panel->x() > left);
        left = panel->x();
        // Empty panels have their width; the date is never cut.
        if (i == 0)
            QVERIFY(panel->width() >= panel->fontMetrics().horizontalAdvance(text));
        else
            QCOMPARE(panel->width(), TfrmMain::kStatusPanelWidths[i]);
    }
    // The chart area's long help in the last panel leaves the date whole.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(window.pbxChart(), &enter);
    // Lets the status bar lay out again after the long help arrives, before the date panel is
    // measured.
    QCoreApplication::processEvents();
    auto *date = window.findChild<QLabel *>(QStringLiteral("stb1Panel0"));
    QVERIFY(date->contentsRect().width() >= date->fontMetrics().horizontalAdvance(text));
}

void TestCommandTable::chartAreaHelpInPanel2()
{
    // Enter and Leave are sent directly with no mouse, so the window need not be shown for panel 2
    // to change.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_window->pbxChart(), &enter);
    // How a chart is added first, then the design's help.
    QCOMPARE(m_window->statusText(2),
             QStringLiteral("チャートの追加：＋チャート ボタン、または Ctrl+A の後に行をクリック　"
                            "Ctrl＋クリック：チャートを複数選択　Shift＋ドラッグ：チャートを縦方向へ移動"));
    // Leaving the chart area sets panel 2 back to an empty string.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_window->pbxChart(), &leave);
    QCOMPARE(m_window->statusText(2), QString());
}

void TestCommandTable::settingsAppliedAndStored()
{
    Settings settings;
    settings.StatusBar = false;
    settings.ChartInfo = false;
    settings.DialogShow = false;
    settings.CsvCreateVisible = true;
    // A palette colour given as a plain integer; the font colour palette must report the same
    // value.
    settings.FontColorPalette = 0x0000FF;
    settings.YoubiKyuujitsu = {true, false, false, false, false, false, true};
    settings.StartHour = 9;
    settings.EndHour = 18;
    TfrmMain window(settings);

    QVERIFY(window.action(QStringLiteral("actCSVCreate"))->isVisible());
    QVERIFY(window.action(QStringLiteral("mitCSVCreate"))->isVisible());
    QVERIFY(!window.action(QStringLiteral("mitStatusBar"))->isChecked());
    QVERIFY(window.statusBar()->isHidden());
    QVERIFY(!window.action(QStringLiteral("mitChartInfo"))->isChecked());
    QVERIFY(!window.chartInfoEnabled());
    QCOMPARE(window.fontColorPalette()->paletteColor(), 0x0000FF);
    // With no back colour in the settings, that palette stays at ColorValue::kNone.
    QCOMPARE(window.backColorPalette()->paletteColor(), int(ColorValue::kNone));
    QCOMPARE(window.calendar().weekdayHolidays[6], true);
    QCOMPARE(window.calendar().startHour(), 9);
    QCOMPARE(window.calendar().endHour(), 18);
    // Working hours 9 to 18 give 18 − 9 = 9 hours per day.
    QCOMPARE(window.calendar().hoursPerDay(), 9);

    // Both options start off here, so one trigger each turns them on before storing.
    window.action(QStringLiteral("mitStatusBar"))->trigger();
    window.action(QStringLiteral("mitChartInfo"))->trigger();
    window.calendar().weekdayHolidays[6] = false;
    // What is stored is the window's state at that moment, not the values it started with.
    window.fontColorPalette()->setPaletteColor(0x00FF00);
    window.backColorPalette()->setPaletteColor(0xFF0000);
    window.calendar().setWorkingHours(7, 16);
    window.storeSettings();
    QVERIFY(window.settings().StatusBar);
    QVERIFY(window.settings().ChartInfo);
    // DialogShow is stored as true although these settings began with it false.
    QVERIFY(window.settings().DialogShow);
    QCOMPARE(window.settings().FontColorPalette, 0x00FF00);
    QCOMPARE(window.settings().BackColorPalette, 0xFF0000);
    QCOMPARE(window.settings().YoubiKyuujitsu[6], false);
    QCOMPARE(window.settings().StartHour, 7);
    QCOMPARE(window.settings().EndHour, 16);
    // The stored version is written as 2.80, the same version the About message shows.
    QCOMPARE(window.settings().Version, QStringLiteral("2.80"));
    QVERIFY(window.settings().toolbars.contains(QStringLiteral("tlbGraph")));
}

// Stored toolbar positions are honoured only from version 2.18. Rows with 2.17, or "0" for a
// missing version, must get the default layout.
void TestCommandTable::toolbarPositionsNeedVersion218_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("restored");
    QTest::newRow("2.80") << "2.80" << true;
    QTest::newRow("2.18") << "2.18" << true;
    QTest::newRow("2.17") << "2.17" << false;
    QTest::newRow("missing") << "0" << false;
}

void TestCommandTable::toolbarPositionsNeedVersion218()
{
    QFETCH(QString, version);
    QFETCH(bool, restored);
    Settings settings;
    settings.Version = version;
    // tlbFont is stored hidden at the top. When honoured, it stays hidden and its toggle
    // unchecked; otherwise it shows as by default.
    ToolbarPosition hidden;
    hidden.visible = false;
    hidden.dockedTo = QStringLiteral("dockTop");
    settings.toolbars.insert(QStringLiteral("tlbFont"), hidden);
    ToolbarPosition graphOnTop;
    graphOnTop.visible = true;
    graphOnTop.dockedTo = QStringLiteral("dockTop");
    // Docked at the top on row 5, tlbGraph leaves its default bottom area only when the stored
    // layout is honoured.
    graphOnTop.dockRow = 5;
    settings.toolbars.insert(QStringLiteral("tlbGraph"), graphOnTop);
    TfrmMain window(settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *font = window.findChild<QToolBar *>(QStringLiteral("tlbFont"));
    auto *graph = window.findChild<QToolBar *>(QStringLiteral("tlbGraph"));
    QCOMPARE(font->isVisible(), !restored);
    QCOMPARE(window.action(QStringLiteral("mitTbFont"))->isChecked(), !restored);
    QCOMPARE(window.toolBarArea(graph), restored ? Qt::TopToolBarArea : Qt::BottomToolBarArea);
    // The menu bar and the horizontal scroll bar keep their places.
    QCOMPARE(window.toolBarArea(window.findChild<QToolBar *>(QStringLiteral("tlbMenu"))), Qt::TopToolBarArea);
    QVERIFY(window.findChild<QScrollBar *>(QStringLiteral("scb2"))->isVisible());

    // Storing writes the window's current state, so an ignored layout comes back as tlbFont
    // visible, still in dockTop where it starts by default.
    window.storeSettings();
    const ToolbarPosition stored = window.settings().toolbars.value(QStringLiteral("tlbFont"));
    QCOMPARE(stored.visible, !restored);
    QCOMPARE(stored.dockedTo, QStringLiteral("dockTop"));
}

void TestCommandTable::placementRoundTrip()
{
    Settings settings;
    settings.Form.present = true;
    settings.Form.show = 1;
    settings.Form.x = 20;
    settings.Form.y = 30;
    // xSize and ySize hold the right and bottom edges, not sizes: 920 − 20 gives the width 900,
    // and 630 − 30 gives the height 600.
    settings.Form.xSize = 20 + 900;
    settings.Form.ySize = 30 + 600;
    TfrmMain window(settings);
    QCOMPARE(window.size(), QSize(900, 600));
    // Storing turns the size back into edges, so all four values return as they were read.
    window.storeSettings();
    QCOMPARE(window.settings().Form.x, 20);
    QCOMPARE(window.settings().Form.y, 30);
    QCOMPARE(window.settings().Form.xSize, 920);
    QCOMPARE(window.settings().Form.ySize, 630);

    // Smaller than the minimum, or entirely off every screen: the default placement stays.
    settings.Form.xSize = 20 + 100;
    TfrmMain tooSmall(settings);
    QCOMPARE(tooSmall.size(), QSize(846, 568));
    // A placement far beyond every screen is not used; only its x is checked, and it must land
    // left of 100000.
    settings.Form = {true, 0, 1, -1, -1, 100000, 100000, 100900, 100600};
    TfrmMain offScreen(settings);
    QVERIFY(offScreen.geometry().x() < 100000);
}

void TestCommandTable::freezeRedrawNests()
{
    QWidget window;
    QVERIFY(window.updatesEnabled());
    {
        // FreezeRedraw counts its guards per widget, and updates come back only when the count
        // returns to 0.
        FreezeRedraw outer(&window);
        QVERIFY(!window.updatesEnabled());
        {
            FreezeRedraw inner(&window);
            QCOMPARE(FreezeRedraw::depth(&window), 2);
        }
        // The inner guard does not thaw what the outer one froze.
        QVERIFY(!window.updatesEnabled());
        QCOMPARE(FreezeRedraw::depth(&window), 1);
    }
    QVERIFY(window.updatesEnabled());
    QCOMPARE(FreezeRedraw::depth(&window), 0);

    // An early exit by exception thaws as well.
    try {
        // The guard is a local destroyed during stack unwinding, so throwing out of its scope
        // still lowers the count.
        FreezeRedraw guard(&window);
        throw 1;
    } catch (int) {
    }
    QVERIFY(window.updatesEnabled());

    // A window frozen by someone else stays frozen after the guards.
    window.setUpdatesEnabled(false);
    {
        FreezeRedraw guard(&window);
    }
    QVERIFY(!window.updatesEnabled());
}

void TestCommandTable::helpOpensChmOrBundledPage()
{
    // An empty temporary folder: it has neither Kelvaro2.chm nor the bundled guide.
    QTemporaryDir folder;
    m_window->setProgramFolder(folder.path());
    QAction *help = m_window->action(QStringLiteral("actHelpTopics"));

    // Neither a compiled help nor the guide: the short overview in the help window.
    help->trigger();
    auto *window = m_window->findChild<QDialog *>(QStringLiteral("frmHelp"));
    QVERIFY(window && window->isVisible());
    QVERIFY(window->findChild<QTextBrowser *>(QStringLiteral("txbHelp"))->toPlainText().contains(
        QStringLiteral("けるばろ２の概要")));
    // openedUrls records what the window asked the desktop to open, and here that is nothing.
    QVERIFY((*m_prompts)->openedUrls.isEmpty());
    window->close();
    // Processes pending deferred deletions so the closed help window is gone before the next
    // trigger, which the no-frmHelp check at 1186 depends on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // With the compiled help file in the program folder, that file through the desktop.
    QFile chm(folder.filePath(QStringLiteral("Kelvaro2.chm")));
    // An empty file is enough, since the window only needs the file to exist before handing its
    // URL to the desktop.
    QVERIFY(chm.open(QIODevice::WriteOnly));
    chm.close();
    help->trigger();
    QCOMPARE((*m_prompts)->openedUrls, QList<QUrl>{QUrl::fromLocalFile(chm.fileName())});
    QVERIFY(!m_window->findChild<QDialog *>(QStringLiteral("frmHelp")));

    // A compiled help file the desktop cannot open gives way to the help window.
    (*m_prompts)->openUrlResult = false;
    help->trigger();
    QVERIFY(m_window->findChild<QDialog *>(QStringLiteral("frmHelp")));
    QVERIFY((*m_prompts)->messages.isEmpty());
}

// The guide that comes with the program, as the help window shows it.
void TestCommandTable::helpShowsTheGuideWithContentsPicturesAndSearch()
{
    // The source data folder holds the guide, so the help window shows it instead of the short
    // overview.
    m_window->setProgramFolder(QStringLiteral(KELVARO_SOURCE_DIR "/data/"));
    m_window->action(QStringLiteral("actHelpTopics"))->trigger();
    auto *window = m_window->findChild<QDialog *>(QStringLiteral("frmHelp"));
    QVERIFY(window);
    auto *page = window->findChild<QTextBrowser *>(QStringLiteral("txbHelp"));
    auto *contents = window->findChild<QListWidget *>(QStringLiteral("lstHelpContents"));
    auto *search = window->findChild<QLineEdit *>(QStringLiteral("edtHelpSearch"));
    QVERIFY(page->toPlainText().contains(QStringLiteral("けるばろ２ ユーザーガイド")));
    QStringList titles;
    // Titles are compared with surrounding spaces trimmed, both here and after the search.
    for (int row = 0; row < contents->count(); ++row)
        titles << contents->item(row)->text().trimmed();
    for (const char *title : {"ファイルメニュー", "編集メニュー", "表示メニュー", "設定メニュー", "ヘルプメニュー",
                              "チャート領域のマウス操作", "項目パネルのマウス操作", "キー操作", "印刷", "CSVの入出力",
                              "設定ファイル", "クラッシュ後の復元", "チャート情報の設定", "オプション設定"})
        QVERIFY2(titles.contains(QString::fromUtf8(title)), title);
    // Its pictures load from beside the page.
    const QVariant picture = page->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/main.png")));
    QVERIFY(!QImage::fromData(picture.toByteArray()).isNull());

    // The search keeps the sections that speak of printing and marks the word in the page.
    window->activateWindow();
    // The help window must be active before the search box can take the focus the typed events go
    // to.
    QVERIFY(QTest::qWaitForWindowActive(window));
    search->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), search);
    // Japanese comes in through the input method, as one committed string.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("印刷"));
    QApplication::sendEvent(QApplication::focusWidget(), &typed);
    // Return runs the search over the committed text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // At least one section, but fewer than all, so the list was filtered and not emptied or left
    // whole.
    QVERIFY(contents->count() > 0 && contents->count() < titles.size());
    // The page's cursor selects the searched word, so the match is marked in place.
    QCOMPARE(page->textCursor().selectedText(), QStringLiteral("印刷"));
    for (int row = 0; row < contents->count(); ++row)
        QVERIFY(titles.contains(contents->item(row)->text().trimmed()));
}

// F1 in a dialog opens the guide at that dialog's section, in a window the dialog owns.
void TestCommandTable::f1InADialogOpensItsSectionOfTheGuide()
{
    m_window->setProgramFolder(QStringLiteral(KELVARO_SOURCE_DIR "/data/"));
    WorkingCalendar calendar;
    // The dialog is parented to the main window whose program folder was just set to the guide's
    // folder.
    TdlgCalendar dialog(calendar, m_window.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    // Making the dialog the active window gives it a focus widget, which receives the F1 key.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QApplication::focusWidget() && dialog.isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // The help window is looked up under the dialog, not the main window: the dialog owns it.
    auto *window = dialog.findChild<QDialog *>(QStringLiteral("frmHelp"));
    QVERIFY(window && window->isVisible());
    auto *contents = window->findChild<QListWidget *>(QStringLiteral("lstHelpContents"));
    QVERIFY(contents->currentItem());
    QCOMPARE(contents->currentItem()->text().trimmed(), QStringLiteral("カレンダー"));
    // UserRole holds the section's key, here dlgCalendar, which the current entry must carry.
    QCOMPARE(contents->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("dlgCalendar"));
}

void TestCommandTable::aboutShowsNameAndVersion()
{
    m_window->action(QStringLiteral("actAbout"))->trigger();
    // Exactly one Information message, naming the program and its version 2.80; the About box
    // leaves the document unmodified.
    QCOMPARE((*m_prompts)->messages.size(), 1);
    QCOMPARE((*m_prompts)->messages.at(0).kind, Prompts::Kind::Information);
    QVERIFY((*m_prompts)->messages.at(0).text.contains(QStringLiteral("けるばろ２")));
    QVERIFY((*m_prompts)->messages.at(0).text.contains(QStringLiteral("2.80")));
    QVERIFY(!m_window->isModified());
}

void TestCommandTable::calendarCommand()
{
    QAction *calendar = m_window->action(QStringLiteral("actCalender"));
    // A calendar folder that cannot be written: the calendar's own message, nothing changes.
    m_window->calendar().dateIniDir = QStringLiteral("/nonexistent-folder/");
    calendar->trigger();
    QCOMPARE((*m_prompts)->messages.size(), 1);
    QCOMPARE((*m_prompts)->messages.at(0).kind, Prompts::Kind::Error);
    QVERIFY(!m_window->isModified());

    // A chart of 18 standard hours from Monday 2026-12-14 08:00 to Friday 12-18 17:00: five
    // working days of 9 hours, load 0.4.
    WorkingCalendar &hours = m_window->calendar();
    auto chart = std::make_unique<TChart>(m_window->settings());
    chart->startdate = DateTime::fromDate(QDate(2026, 12, 14)) + WorkingCalendar::EncodeClockTime(8, 0, 0, 0);
    chart->enddate = DateTime::fromDate(QDate(2026, 12, 18)) + WorkingCalendar::EncodeClockTime(17, 0, 0, 0);
    chart->startposition = hours.PositionOf(chart->startdate);
    chart->endposition = hours.PositionOf(chart->enddate);
    chart->nissuu = chart->endposition - chart->startposition;
    chart->readtimehour = 18;
    // ComputeLoadRatio divides the standard hours by the working hours between the two positions:
    // 18 / (5 × 9) = 0.4.
    ComputeLoadRatio(*chart, hours);
    QCOMPARE(chart->fukasuu, 0.4);
    TItem *item = m_window->schedule().AddItem(m_window->settings());
    // The item takes ownership of the chart. The returned pointer is kept to read the load again
    // after the calendar changes.
    const TChart *shown = item->addChart(std::move(chart));

    // OK after a click on Wednesday the 16th: the calendar is saved, the document marked modified
    // and the chart's load counts four working days.
    QTemporaryDir folder;
    m_window->calendar().dateIniDir = folder.path() + QLatin1Char('/');
    QSignalSpy modified(m_window.get(), &TfrmMain::modifiedChanged);
    // Queued before the trigger, so it clicks the 16th and OK inside the dialog that the trigger
    // opens.
    answerCalendarDialog({16}, QStringLiteral("btnOk"));
    calendar->trigger();
    QVERIFY(m_window->isModified());
    QCOMPARE(modified.size(), 1);
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Date.ini"))));
    QVERIFY(m_window->calendar().isListedHoliday(DateTime::fromDate(QDate(2026, 12, 16))));
    // With the 16th a holiday, four working days remain: 18 / (4 × 9) = 0.5.
    QCOMPARE(shown->fukasuu, 0.5);

    // Cancel leaves the modified flag as it was, unmodified or modified, and the holidays too.
    for (bool wasModified : {false, true}) {
        m_window->setModified(wasModified);
        answerCalendarDialog({17}, QStringLiteral("CancelBtn"));
        calendar->trigger();
        QCOMPARE(m_window->isModified(), wasModified);
        QVERIFY(!m_window->calendar().isListedHoliday(DateTime::fromDate(QDate(2026, 12, 17))));
        QCOMPARE(shown->fukasuu, 0.5);
    }
}

void TestCommandTable::exitClosesTheWindow()
{
    // The window is shown first so isVisible can turn false after actExit.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->action(QStringLiteral("actExit"))->trigger();
    QVERIFY(!m_window->isVisible());
}

void TestCommandTable::textCommandsActOnFocusedEditor()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *editor = m_window->findChild<QPlainTextEdit *>(QStringLiteral("memChartComment"));
    editor->setPlainText(QStringLiteral("工程A"));
    editor->show();
    editor->setFocus();
    // The window must be active for the editor to hold focus, which the text commands act on.
    QApplication::setActiveWindow(m_window.get());
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    editor->selectAll();

    // Clearing the clipboard makes sure the text read back came from this copy.
    QApplication::clipboard()->clear();
    m_window->action(QStringLiteral("actEditCopy1"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("工程A"));
    m_window->action(QStringLiteral("actEditCut1"))->trigger();
    QCOMPARE(editor->toPlainText(), QString());
    // Cut left 工程A on the clipboard, so two pastes insert it twice.
    m_window->action(QStringLiteral("actEditPaste1"))->trigger();
    m_window->action(QStringLiteral("actEditPaste1"))->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("工程A工程A"));

    // Read-only text is copied but never cut or pasted into.
    editor->setReadOnly(true);
    // Selecting all again gives cut something to remove, so an unchanged text proves read-only
    // editing refused both cut and paste.
    editor->selectAll();
    m_window->action(QStringLiteral("actEditCut1"))->trigger();
    m_window->action(QStringLiteral("actEditPaste1"))->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("工程A工程A"));
}

QTEST_MAIN(TestCommandTable)
#include "tst_commandtable.moc"

// The options dialog: every control stores its own setting, the refusals of the fields and of OK,
// and what OK does to the schedule, the calendar, the association of ".xml" files and the window.

#include "app/optionscontroller.h"
#include "app/viewcontroller.h"
#include "edit/editorstate.h"
#include "file/document.h"
#include "model/calendar.h"
#include "model/edithistory.h"
#include "model/records.h"
#include "platform/ui/colorswatch.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/paintbox.h"
#include "platform/ui/validatingfields.h"
#include "settings/ui/dlgoptionsetting.h"
#include "settings/ui/optionmaps.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace {

using Read = std::function<QVariant(const Settings &)>;

// One control of the dialog: its caption as the user sees it, a value to put into it (a flag,
// a number, a colour, a text, or the entry of a list or radio box), and the setting that must
// hold the expected value after OK.
struct ControlCase
{
    // Object name of the control. The test finds it with findChild, uses it as the data row's
    // name, and everyMappedControlIsTested matches it against the names in OptionPages.
    const char *name;
    const char *caption; // nullptr: the control has no caption of its own
    // The value is entered with enter(). For a non-editable combo box or a radio group it is an
    // index, for an editable combo box a text, and for a swatch an int colour. A string may hold
    // "<other>", which withFolders resolves when the test runs.
    QVariant input;
    // The same reader is applied twice: to the fixture settings, to prove the chosen value is a
    // change, and to dialog.settings() after commit.
    Read read;
    // It can differ from `input` when the dialog maps an entry to a stored value. For example,
    // index 2 of cmbInazumaLineWidth is expected as 3, index 1 of rgpStrSet as "UTF-8", and a
    // typed "<other>" folder as "<other>/" with the separator added.
    QVariant expected;
};

// Wraps the member in a QVariant of the member's own type. The expected value must compare equal
// to that type, which is why ChartEndBrushStyle is expected as 0 rather than false.
#define SETTING(member) [](const Settings &s) { return QVariant::fromValue(s.member); }

// Filled in by init(): the folders of the fixture.
QString g_otherFolder;

// The table is built once, on its first call, and the data function and the test both index it by
// position, so the two always agree on which row is which. Folders are written as "<other>"
// because the table can be built before init() has set g_otherFolder.
const std::vector<ControlCase> &controlCases()
{
    // Every row must pick a value that differs from fixtureSettings(), since the test refuses a
    // row whose expected value already holds. Changing the fixture therefore means checking these
    // inputs again.
    static const std::vector<ControlCase> cases = {
        // 全般 / 基本設定
        {"ckbInitialLoad", "起動時に前回保存したファイルを読み込む", false, SETTING(InitialLoad), false},
        {"ckbTodayStart", "ファイル読み込み時に当日から表示する", true, SETTING(todayStart), true},
        {"ckbToDoList", "ファイル読み込み時にToDoリストを開く", false, SETTING(ToDoListOpen), false},
        {"ckbWeekLine", "１週間毎に縦線を表示する", true, SETTING(WeekLine), true},
        {"ckbRepWeekLine", "印刷時の縦線を常に１週間毎にする", true, SETTING(RepWeekLine), true},
        {"ckbEventNameHide", "イベントの名称を非表示にする", true, SETTING(EventNameHide), true},
        {"ckbUndoInvalid", "アンドゥ機能を無効にする", true, SETTING(UndoInvalid), true},
        {"speUndoLevels", "元に戻せる操作の数", 20, SETTING(UndoLevels), 20},
        {"ckbReadOnlyModeStrat", "常に参照モードで起動する", true, SETTING(ReadOnlyModeStrat), true},
        {"ckbVersionCheck", "起動時に最新版のチェックを行う （インターネットの接続が必要です）", true,
         SETTING(StartVersionCheck), true},
        {"ckbCsvCreateVisible", "外部システムとの連携用CSVファイル作成機能を有効にする。", true,
         SETTING(CsvCreateVisible), true},
        {"rgpFukaGraphMax", "グラフ表示範囲", 2, SETTING(FukaGraphMax), 2},
        {"rgpFukaGraphHeight", "グラフの縦サイズ", 1, SETTING(FukaGraphHeight), 1},
        {"ckbKyuujitsuFukaOff", "休日は負荷表示しない", false, SETTING(KyuujitsuFukaOff), false},
        {"ckbInazumaLineVisible", "稲妻線を表示する", true, SETTING(InazumaLineVisible), true},
        {"pnlInazumaLineColor", "線の色", 0x123456, SETTING(InazumaLineColor), 0x123456},
        {"cmbInazumaLineWidth", "線の太さ", 2, SETTING(InazumaLineWidth), 3},
        // 全般 / カレンダ
        {"edtDateIniDir", "カレンダーファイル（Date.ini）のフォルダ", QStringLiteral("<other>"),
         SETTING(DateIniDir), QStringLiteral("<other>/")},
        {"speCustomTimeScale", "タイムスケールが任意の場合の日数", 30, SETTING(CustomTimeScale), 30},
        {"speStHour", nullptr, 7, SETTING(StartHour), 7},
        {"speEdHour", nullptr, 20, SETTING(EndHour), 20},
        {"pnlDatePanelColor", "背景色", 0x010203, SETTING(DatePanelColor), 0x010203},
        {"pnlDateLineColor", "線色", 0x040506, SETTING(DateLineColor), 0x040506},
        {"pnlDateFontColor", "フォント色", 0x070809, SETTING(DateFontColor), 0x070809},
        {"pnlDateTodayColor", "現在日", 0x0A0B0C, SETTING(DateTodayColor), 0x0A0B0C},
        {"pnlDateColor1", "奇数日", 0x0D0E0F, SETTING(DateColor1), 0x0D0E0F},
        {"pnlDateColor2", "偶数日", 0x101112, SETTING(DateColor2), 0x101112},
        {"pnlHorydayColor", "休日", 0x131415, SETTING(HorydayColor), 0x131415},
        {"ckbHorydayColorOnly", "印刷する場合は休日色のみ対象", false, SETTING(HorydayColorOnly), false},
        {"ckbShowWeekNo", "週番号を表示する (新年の最初の木曜日がある週が第1週)", true, SETTING(ShowWeekNo),
         true},
        // 全般 / XML
        {"edtXsl", "XSLファイルのフォルダ", QStringLiteral("/srv/style/plan.xsl"), SETTING(XSL),
         QStringLiteral("/srv/style/plan.xsl")},
        {"ckbLink", "XMLファイルにけるばろを関連付ける", true, SETTING(XmlKelvaroLink), true},
        {"rgpStrSet", "保存する際の文字セット", 1, SETTING(EncodingStrSet), QStringLiteral("UTF-8")},
        // 項目
        {"ckbItemTextWordWrap", "文字列が項目幅をはみ出した場合自動的に折り返す", false,
         SETTING(ItemTextWordWrap), false},
        {"pnlSelectItemColor", "項目が選択された時の枠の色", 0x161718, SETTING(ItemSelectColor), 0x161718},
        {"rgpSubItemListFit", "サブ項目の縦幅", 1, SETTING(SubItemListFit), true},
        {"rgpItemImeMode", "IME制御", 1, SETTING(ItemImeMode), 8},
        {"edtItemHeight", "項目を作成時の縦幅", 120, SETTING(ItemDefHeight), 120},
        {"pnlItemColor", "背景色の初期値", 0x191A1B, SETTING(ItemColor), 0x191A1B},
        {"cmbItemFontName", "名称", QStringLiteral("ＭＳ 明朝"), SETTING(ItemFontName),
         QStringLiteral("ＭＳ 明朝")},
        {"cmbItemFontSize", "サイズ", QStringLiteral("12"), SETTING(ItemSize), 12},
        {"pnlItemFontColor", "文字色", 0x1C1D1E, SETTING(ItemFontColor), 0x1C1D1E},
        // チャート / 基本設定
        {"ckbAutoMove", "チャートの重なりを自動で補正する", false, SETTING(AutoMove), false},
        {"ckbChartInfoOpen", "チャート追加時チャート情報設定を開く", true, SETTING(ChartSettingOpen), true},
        {"ckbChartSettingDblClickOpen", "ダブルクリックでチャート情報設定を開く", true,
         SETTING(ChartSettingDblClickOpen), true},
        {"ckbChartTextFit", "チャート内容表示を右にはみ出さない", false, SETTING(ChartTextFit), false},
        {"ckbChartFrame3D", "チャート枠3D表示", false, SETTING(ChartFrame3D), false},
        {"ckbDateFit", "チャートの位置を日に合わせる", true, SETTING(DateFit), true},
        {"ckbChartGroupText", "チャートにグループ名を表示する", true, SETTING(ChartGroupText), true},
        {"ckbChartSuuryouText", "チャートに予定数・実績数を表示する", true, SETTING(ChartSuuryouText), true},
        // The fixture starts with automatic heights off.
        {"ckbChartHeightRatio", "チャートの縦幅を自動調整する", true, SETTING(ChartHeightRatio), true},
        {"ckbChartHeightNotMouse", "マウスでのチャート縦幅変更を不可にする", true,
         SETTING(ChartHeightNotMouse), true},
        {"ckbChartMovePopup", "移動中チャートの日付をポップアップ表示する", false, SETTING(ChartMovePopup),
         false},
        {"ckbChartDateDisp", "チャートの上部に日付を表示する", false, SETTING(ChartDateDisp), false},
        {"ckbChartTimeDisp", "チャートの上部に時間を表示する", true, SETTING(ChartTimeDisp), true},
        {"ckbChartKanlenMark", "チャートにファイル関連付けマークを表示する", false, SETTING(ChartKanlenMark),
         false},
        {"ckbChartTextDrawUpper", "チャート内容をチャートの上に表示する", true, SETTING(ChartTextDrawUpper),
         true},
        {"ckbChartInvisibility", "完了チャートを不可視にする", false, SETTING(ChartInvisibility), false},
        {"ckbNaiyou", "内容", false, SETTING(Hint[0]), false},
        {"ckbKaisibi", "開始日", false, SETTING(Hint[1]), false},
        {"ckbShuuryoubi", "終了日", false, SETTING(Hint[2]), false},
        {"ckbZennissuu", "全日数", false, SETTING(Hint[3]), false},
        {"ckbKadoubi", "稼動日", false, SETTING(Hint[4]), false},
        {"ckbYoteisuu", "予定数", false, SETTING(Hint[5]), false},
        {"ckbJissekisuu", "実績数", false, SETTING(Hint[6]), false},
        {"ckbTasseiritu", "達成率", false, SETTING(Hint[7]), false},
        {"ckbGroup", "グループ", false, SETTING(Hint[8]), false},
        {"ckbBikou", "備考", false, SETTING(Hint[9]), false},
        {"rgpChartImeMode", "IME制御", 4, SETTING(ChartImeMode), 4},
        // チャート / 外観
        {"pnlSelectChartColor", "選択枠の色", 0x1F2021, SETTING(SelectColor), 0x1F2021},
        {"pnlChartEndColor", "完了したチャートの色", 0x222324, SETTING(ChartEndColor), 0x222324},
        {"ckbChartEndBrushStyle", "網掛表示", false, SETTING(ChartEndBrushStyle), 0},
        {"pnlJissekiColor", "仕掛", 0x252627, SETTING(JissekiColor), 0x252627},
        {"pnlJissekiEndColor", "完了", 0x28292A, SETTING(JissekiEndColor), 0x28292A},
        {"rgpJisseki", "実績バーの表示方法", 1, SETTING(JissekiHyouji), 1},
        {"pnlStartDateColoe", "開始", 0x2B2C2D, SETTING(ChartStartDateColor), 0x2B2C2D},
        {"pnlEndDateColoe", "終了", 0x2E2F30, SETTING(ChartEndDateColor), 0x2E2F30},
        {"rgpChartPointMark", "開始終了マーク", 2, SETTING(ChartPointMark), 2},
        {"rgpLinkLineStyle", "線種", 0, SETTING(LinkLinePenStyle), 0},
        {"pnlLinkLineColor", "リンク線の色", 0x313233, SETTING(LinkLineColor), 0x313233},
        {"cmbLinkLineWidth", "リンク線の太さ", 2, SETTING(LinkLineWidth), 3},
        {"cmbLinkLinePattern", "線の引き方", 1, SETTING(LinkLinePattern), 2},
        {"ckbArrow", "矢印を表示する", false, SETTING(LinkLineArrow), false},
        {"ckbKijunVisible", "基準計画を表示する", false, SETTING(KijunVisible), false},
        {"pnlKijunColor", "基準計画の色", 0x373839, SETTING(KijunColor), 0x373839},
        {"pnlCriticalPathColor", "クリティカルパスの色", 0x3A3B3C, SETTING(CriticalPathColor), 0x3A3B3C},
        // チャート / 初期値
        {"pnlChartColor", "新規作成時のカラー", 0x343536, SETTING(ChartColor2), 0x343536},
        {"edtChartHeight", "チャート縦幅の初期値", 44, SETTING(ChartDefHeight), 44},
        {"cmbChartFontName", "名称", QStringLiteral("ＭＳ 明朝"), SETTING(ChartFontName),
         QStringLiteral("ＭＳ 明朝")},
        {"cmbChartAlignment", "位置", 2, SETTING(ChartAlignment), QStringLiteral("右寄せ")},
        {"cmbChartFontSize", "サイズ", QStringLiteral("14"), SETTING(ChartSize), 14},
        {"pnlChartFontColor", "文字色", 0x373839, SETTING(ChartFontColor), 0x373839},
        {"cmbPosition", "位置", 0, SETTING(ChartDefPosition), 0},
        // イベント
        {"rgpEventImeMode", "IME制御", 2, SETTING(EventImeMode), 5},
        {"cmbEventMarker", "マーカー", 13, SETTING(EventDefMarker), QStringLiteral("＊")},
        {"cmbEventPosition", "位置", 2, SETTING(EventDefPosition), 2},
        {"cmbEventFontName", "名称", QStringLiteral("ＭＳ 明朝"), SETTING(EventFontName),
         QStringLiteral("ＭＳ 明朝")},
        {"cmbEventFontSize", "サイズ", QStringLiteral("16"), SETTING(EventSize), 16},
        {"pnlEventFontColor", "文字色", 0x3A3B3C, SETTING(EventFontColor), 0x3A3B3C},
        // メモ
        {"pnlMemoColor", "背景色の初期値", 0x3D3E3F, SETTING(MemoColor), 0x3D3E3F},
        {"cmbMemoFontName", "名称", QStringLiteral("ＭＳ 明朝"), SETTING(MemoFontName),
         QStringLiteral("ＭＳ 明朝")},
        {"cmbMemoAlignment", "位置", 1, SETTING(MemoAlignment), QStringLiteral("中央")},
        {"cmbMemoFontSize", "サイズ", QStringLiteral("20"), SETTING(MemoSize), 20},
        {"pnlMemoFontColor", "文字色", 0x404142, SETTING(MemoFontColor), 0x404142},
        // 運用 / バックアップ
        {"ckbAutoBackup", "バックアップを有効にする。", false, SETTING(AutoBackup), false},
        {"speBackupCount", "バックアップの履歴を残す回数", 25, SETTING(BackupCount), 25},
        {"edtBackupDir", "バックアップのフォルダ", QStringLiteral("<other>"), SETTING(BackupDir),
         QStringLiteral("<other>/")},
        {"speAutoSaveMinutes", "復元用データを保存する間隔（0 で保存しない）", 0, SETTING(AutoSaveMinutes), 0},
    };
    // Returned by reference to the static, so rows stay valid for the whole run.
    return cases;
}

// Resolves the "<other>" placeholder of a string case against the folders made by init(). For
// example, "<other>/" becomes m_dir.path() + "/other/".
QVariant withFolders(const QVariant &value)
{
    // Only strings are touched, so bools, ints and colours pass through with their own type and
    // still compare with the stored setting.
    if (value.typeId() != QMetaType::QString)
        return value;
    // toString() yields a new QString, so replace() changes that copy and leaves the static table
    // untouched.
    return value.toString().replace(QStringLiteral("<other>"), g_otherFolder);
}

// Puts `input` into the control the way the user would leave it.
void enter(QWidget *control, const QVariant &input)
{
    // Dispatches on the widget's class through qobject_cast, trying checkbox, spin box,
    // ColorSwatch, combo box, group box and then line edit. A control of any other class fails the
    // test with its object name.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(input.toBool());
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(input.toInt());
    else if (auto *swatch = qobject_cast<ColorSwatch *>(control))
        swatch->setColor(input.toInt());
    else if (auto *list = qobject_cast<QComboBox *>(control)) {
        // Editable combo boxes take the text, such as a font name or "12". Fixed lists take the
        // index, such as index 2 of cmbChartAlignment, which must store "右寄せ".
        if (list->isEditable())
            list->setCurrentText(input.toString());
        else
            list->setCurrentIndex(input.toInt());
    } else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->findChildren<QRadioButton *>().at(input.toInt())->setChecked(true);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(input.toString());
    else
        QFAIL(qPrintable(control->objectName()));
}

// The caption the user reads for a control: its own text, its frame's title, or its label.
QString captionOf(QWidget *control)
{
    // A checkbox carries its caption and a group box its title. Any other control is matched to a
    // QLabel whose buddy it is.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->text();
    if (auto *group = qobject_cast<QGroupBox *>(control))
        return group->title();
    // findChildren is recursive, so any label under the control's parent can claim it. An empty
    // string comes back when none does, which fails the caption check of a case that names one.
    for (QLabel *label : control->parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == control)
            return label->text();
    return QString();
}

} // namespace

// Each test builds its own dialog or EditorState from fixtureSettings(), so no test sees another's
// changes except through the shared temporary folder.
class TestOptionsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test function.
    void initTestCase() { WindowFixture::isolateHome(); }
    // Qt Test calls this before each test function and before each data row of a data-driven one.
    void init();

    // One row per entry of controlCases(): enter a value, press OK, read the setting.
    void controlStoresItsSetting_data();
    void controlStoresItsSetting();
    // Guards the table above against controls added to the option map without a row.
    void everyMappedControlIsTested();
    void topicTreeShowsThePages();
    void fieldRefusals_data();
    void fieldRefusals();
    void xslMustBeAStyleSheet();
    void calendarFolderRefusals_data();
    void calendarFolderRefusals();
    void workingHoursLabel();
    void unitsSitBesideTheirNumbers();
    void okAndCancelStayOnTheScreen();
    void linkLineStyleAndWidthFollowEachOther();
    void backupFieldsFollowTheTick();
    void newBackupFolderLosesNoUserFile();
    void colourAndFolderPrompts();

    // These tests call ApplyOptionSettings on an EditorState directly, without a dialog.
    void applyRedatesAndResizesCharts();
    void applyIgnoresHoursWithoutWorkingTime();
    void applySwitchesTheCalendarFolder();
    void association_data();
    void association();

    // The whole path: the main window's action opens the dialog, and OK changes the window.
    void commandAppliesToTheWindow();

private:
    // The settings every dialog and state in the tests starts from; its values are chosen to
    // differ from the inputs in controlCases().
    Settings fixtureSettings() const;

    // Created with the test object and shared by all tests; it is removed only when the object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_calendarFolder;
    QString m_backupFolder;
};

void TestOptionsDialog::init()
{
    // The calendar and backup folders carry a trailing separator, as the dialog stores them.
    // g_otherFolder does not, so cases and tests that expect it add "/" themselves.
    m_calendarFolder = m_dir.path() + QStringLiteral("/calendar/");
    m_backupFolder = m_dir.path() + QStringLiteral("/backup/");
    g_otherFolder = m_dir.path() + QStringLiteral("/other");
    // mkpath also succeeds on folders that already exist, so repeating it before each test is
    // harmless.
    for (const QString &folder : {m_calendarFolder, m_backupFolder, g_otherFolder})
        QDir().mkpath(folder);
}

// The values set here are picked against controlCases(). ChartHeightRatio is off so that ticking
// it is a change, and ItemDefHeight is 60 so that 120 is one.
Settings TestOptionsDialog::fixtureSettings() const
{
    Settings settings(m_dir.path() + QLatin1Char('/'));
    settings.DateIniDir = m_calendarFolder;
    settings.BackupDir = m_backupFolder;
    settings.ChartHeightRatio = false;
    settings.ItemDefHeight = 60;
    // topicTreeShowsThePages checks that this value puts the second radio (index 1) on. Choosing
    // index 1 then stores "UTF-8", which differs from "EUC-JP".
    settings.EncodingStrSet = QStringLiteral("EUC-JP"); // shown as UTF-8
    // topicTreeShowsThePages expects the sixth radio (index 5) to be checked for this value. The
    // case then chooses index 1, which must store 8.
    settings.ItemImeMode = 3;                           // no such choice: shown as 制御無し
    return settings;
}

// The column holds the row's index rather than the case itself, so the test reads the struct from
// the same static table.
void TestOptionsDialog::controlStoresItsSetting_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(controlCases().size()); ++row)
        QTest::newRow(controlCases()[row].name) << row;
}

// Flow of one case: find the control, check its caption, prove the value is a change, enter it,
// press OK, and compare the stored setting. No prompt may appear along the way.
void TestOptionsDialog::controlStoresItsSetting()
{
    QFETCH(int, row);
    const ControlCase &c = controlCases()[row];
    // Prompts raised while this object lives are recorded, and the test reads them from
    // prompts->messages at the end.
    ScopedScriptedPrompts prompts;
    const Settings before = fixtureSettings();
    TdlgOptionSetting dialog(before);
    auto *control = dialog.findChild<QWidget *>(QLatin1String(c.name));
    QVERIFY(control);
    if (c.caption)
        QCOMPARE(captionOf(control), QString::fromUtf8(c.caption));
    const QVariant expected = withFolders(c.expected);
    // Without this guard, a control that stores nothing would still pass whenever its expected
    // value matched the fixture.
    QVERIFY2(c.read(before) != expected, "the value chosen must differ from the one the dialog starts with");

    enter(control, withFolders(c.input));
    // commit() plays OK. It returns true only when every check passes, and the result checked next
    // must then be Accepted.
    QVERIFY(dialog.commit());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(c.read(dialog.settings()), expected);
    QVERIFY(prompts->messages.isEmpty());
}

// Each non-label control of each page in OptionPages must have a row in controlCases(); labels
// store nothing and are skipped.
void TestOptionsDialog::everyMappedControlIsTested()
{
    QStringList tested;
    for (const ControlCase &c : controlCases())
        tested << QLatin1String(c.name);
    for (const OptionPage &page : OptionPages())
        for (const OptionControl &control : page.controls)
            if (control.kind != OptionKind::Label)
                QVERIFY2(tested.contains(QLatin1String(control.name)), control.name);
}

// Checks the dialog's title and the page it opens on. It then checks the topic tree's tooltip and
// nodes, which page each node selects, and two radio groups that show stored values missing from
// their lists.
void TestOptionsDialog::topicTreeShowsThePages()
{
    TdlgOptionSetting dialog(fixtureSettings());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("オプション設定"));
    QCOMPARE(dialog.currentPage(), QStringLiteral("tbsZenpanKihon"));
    auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("trv1"));
    QCOMPARE(tree->toolTip(), QStringLiteral("設定する内容を選択してください。"));
    QStringList nodes;
    // The iterator walks the tree depth-first, so each child follows its parent. The two-space
    // indent marks the children in the expected list.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
    QCOMPARE(nodes, QStringList({"全般", "  基本設定", "  カレンダ", "  XML", "項目", "  基本設定",
                                 "  初期値", "チャート", "  基本設定", "  外観", "  初期値", "イベント",
                                 "  基本設定", "  初期値", "メモ", "  初期値", "運用", "  バックアップ"}));
    // A group node keeps the page; a leaf shows its own.
    tree->setCurrentItem(tree->topLevelItem(2));
    // Top-level item 2 is チャート, a group node, so the page stays the one shown before.
    QCOMPARE(dialog.currentPage(), QStringLiteral("tbsZenpanKihon"));
    // Child 1 of チャート is 外観.
    tree->setCurrentItem(tree->topLevelItem(2)->child(1));
    QCOMPARE(dialog.currentPage(), QStringLiteral("tbsChartGaikan"));
    // Top-level item 5 is 運用, and its only child バックアップ shows tbsBackup.
    tree->setCurrentItem(tree->topLevelItem(5)->child(0));
    QCOMPARE(dialog.currentPage(), QStringLiteral("tbsBackup"));
    // Stored values outside the lists.
    QVERIFY(dialog.findChild<QGroupBox *>(QStringLiteral("rgpStrSet"))
                ->findChildren<QRadioButton *>()
                .at(1)
                ->isChecked());
    // The fixture's ItemImeMode of 3 lands on index 5 here, just as its EUC-JP encoding lands on
    // index 1 of rgpStrSet above.
    QVERIFY(dialog.findChild<QGroupBox *>(QStringLiteral("rgpItemImeMode"))
                ->findChildren<QRadioButton *>()
                .at(5)
                ->isChecked());
}

// An empty message means the typed text is accepted as it stands. `after` is the text the field
// holds once it has been left. "<dir>" and "<backup>" are resolved against the temporary folders
// in the test.
void TestOptionsDialog::fieldRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    // The item height takes 20 to 300. Out-of-range values go back to the fixture's 60, and both
    // ends are accepted.
    QTest::newRow("item height 301") << "edtItemHeight"
                                     << "301"
                                     << "値が大きすぎます。"
                                     << "60";
    QTest::newRow("item height 19") << "edtItemHeight"
                                    << "19"
                                    << "値が小さすぎます。"
                                    << "60";
    QTest::newRow("item height 300") << "edtItemHeight"
                                     << "300"
                                     << ""
                                     << "300";
    QTest::newRow("item height 20") << "edtItemHeight"
                                    << "20"
                                    << ""
                                    << "20";
    // A chart height of 7 is refused, and the field is left at 8, the lowest value the next row
    // accepts.
    QTest::newRow("chart height 7") << "edtChartHeight"
                                    << "7"
                                    << "チャートの縦幅の値が範囲を超えています."
                                    << "8";
    QTest::newRow("chart height 8") << "edtChartHeight"
                                    << "8"
                                    << ""
                                    << "8";
    // A folder that does not exist is refused, and the field goes back to the stored backup
    // folder.
    QTest::newRow("backup folder missing") << "edtBackupDir"
                                           << "<dir>/missing"
                                           << "フォルダが存在しません。"
                                           << "<backup>";
    // The refusal rests on /proc taking no new files.
    QTest::newRow("backup folder not writable") << "edtBackupDir"
                                                << "/proc"
                                                << "指定したフォルダへの書き込み権限がありません。"
                                                << "<backup>";
    QTest::newRow("backup folder fine") << "edtBackupDir"
                                        << "<dir>/other"
                                        << ""
                                        << "<dir>/other";
}

// Types into one validating field and leaves it. It then checks the single message or its absence,
// the kind of the message, and what the field holds afterwards.
void TestOptionsDialog::fieldRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, after);
    // Takes its text by value, so replace() works on a copy. The same lambda resolves both the
    // typed text and the expected one.
    const auto folders = [this](QString text) {
        return text.replace(QStringLiteral("<dir>"), m_dir.path())
            .replace(QStringLiteral("<backup>"), m_backupFolder);
    };
    ScopedScriptedPrompts prompts;
    TdlgOptionSetting dialog(fixtureSettings());
    auto *edit = dialog.findChild<ValidatingField *>(field);
    edit->setText(folders(typed));
    // Leaving the box.
    edit->validatePending();
    // At most one message is allowed, so a refusal that warns twice fails here.
    QCOMPARE(prompts->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Backup folder refusals are errors; refused heights are warnings.
    if (!message.isEmpty())
        QCOMPARE(prompts->messages.first().kind,
                 field == QLatin1String("edtBackupDir") ? Prompts::Kind::Error : Prompts::Kind::Warning);
    QCOMPARE(edit->text(), folders(after));
}

// The browse button checks the chosen file's extension. A wrong one is refused with a message and
// leaves the field as it was, while ".XSL" in capitals is taken, so the check ignores case.
void TestOptionsDialog::xslMustBeAStyleSheet()
{
    ScopedScriptedPrompts prompts;
    TdlgOptionSetting dialog(fixtureSettings());
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edtXsl"));
    const QString before = edit->text();
    auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("btnOpen2"));
    QCOMPARE(browse->text(), QStringLiteral("参照(&F)"));
    // Each queued name answers the next file prompt, in order.
    prompts->fileNames.enqueue(QStringLiteral("/srv/style/plan.txt"));
    browse->click();
    QCOMPARE(prompts->messageTexts(), QStringList{QStringLiteral("ファイルの種類が違います")});
    QCOMPARE(edit->text(), before);
    // The file prompt itself is asked with "xsl" as its default suffix.
    QCOMPARE(prompts->fileRequests.first().defaultSuffix, QStringLiteral("xsl"));

    prompts->fileNames.enqueue(QStringLiteral("/srv/style/plan.XSL"));
    browse->click();
    QCOMPARE(edit->text(), QStringLiteral("/srv/style/plan.XSL"));
    // Still one message: the second choice added none.
    QCOMPARE(prompts->messages.size(), 1);
}

void TestOptionsDialog::calendarFolderRefusals_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "<dir>/nowhere"
                             << "カレンダーファイルの格納場所に指定したフォルダは存在しません。";
    QTest::newRow("not writable") << "/proc"
                                  << "カレンダーファイルの格納フォルダに書き込みできません。\n"
                                     "格納フォルダのアクセス権を変更するか、格納場所を変更して下さい。";
}

// OK with a refused calendar folder must fail as a whole. It shows one error, returns to the
// calendar page, and stores nothing, not even an unrelated change made in the same session.
void TestOptionsDialog::calendarFolderRefusals()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    ScopedScriptedPrompts prompts;
    const Settings before = fixtureSettings();
    TdlgOptionSetting dialog(before);
    // The ckbAutoMove case must change the fixture's value to false, so the fixture has it on.
    // Setting false here is a real change that must not be stored.
    dialog.findChild<QCheckBox *>(QStringLiteral("ckbAutoMove"))->setChecked(false);
    dialog.findChild<QLineEdit *>(QStringLiteral("edtDateIniDir"))
        ->setText(folder.replace(QStringLiteral("<dir>"), m_dir.path()));
    // Another page is shown first so that the jump back to the calendar page can be seen.
    dialog.showPage(QStringLiteral("tbsBackup"));

    // commit() returns false and the dialog stays open.
    QVERIFY(!dialog.commit());
    QCOMPARE(prompts->messageTexts(), QStringList{message});
    QCOMPARE(prompts->messages.first().kind, Prompts::Kind::Error);
    QCOMPARE(dialog.currentPage(), QStringLiteral("tbsZenpanCalendar"));
    // Nothing was stored.
    QCOMPARE(dialog.settings().AutoMove, before.AutoMove);
    QCOMPARE(dialog.settings().DateIniDir, before.DateIniDir);
}

// The label shows end hour minus start hour: 15 − 9 gives 6, then 9 − 9 gives 0, then 9 − 1 gives
// 8. It follows each spin box as it changes.
void TestOptionsDialog::workingHoursLabel()
{
    Settings settings = fixtureSettings();
    settings.StartHour = 9;
    settings.EndHour = 15;
    TdlgOptionSetting dialog(settings);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblJikan"));
    QCOMPARE(label->text(), QStringLiteral("6 時間"));
    dialog.findChild<QSpinBox *>(QStringLiteral("speEdHour"))->setValue(9);
    QCOMPARE(label->text(), QStringLiteral("0 時間"));
    dialog.findChild<QSpinBox *>(QStringLiteral("speStHour"))->setValue(1);
    QCOMPARE(label->text(), QStringLiteral("8 時間"));
}

// On the calendar page every unit follows its number closely, at the default size and wider.
void TestOptionsDialog::unitsSitBesideTheirNumbers()
{
    TdlgOptionSetting dialog(fixtureSettings());
    dialog.showPage(QStringLiteral("tbsZenpanCalendar"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The layout is checked at the shown size and again 400 px wider, so a unit that drifts away
    // as the page stretches fails.
    for (const QSize &size : {dialog.size(), dialog.size() + QSize(400, 0)}) {
        dialog.resize(size);
        QCoreApplication::processEvents();
        for (const char *name : {"speStHour", "speEdHour", "speCustomTimeScale"}) {
            auto *number = dialog.findChild<QSpinBox *>(QLatin1String(name));
            auto *unit = dialog.findChild<QLabel *>(QLatin1String(name) + QStringLiteral("Unit"));
            QVERIFY2(number && unit, name);
            // The gap runs from the spin box's right edge to the unit's left edge, both mapped
            // into dialog coordinates. A box ending at x = 180 and a unit starting at 186 give 6,
            // within 0 to 12.
            const int gap = unit->mapTo(&dialog, QPoint(0, 0)).x() - number->mapTo(&dialog, QPoint(number->width(), 0)).x();
            QVERIFY2(gap >= 0 && gap <= 12, qPrintable(QStringLiteral("%1: %2 px").arg(QLatin1String(name)).arg(gap)));
        }
    }
    // Each unit label is named after its spin box with "Unit" appended.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("speStHourUnit"))->text(), QStringLiteral("時　～"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("speCustomTimeScaleUnit"))->text(), QStringLiteral("日間"));
}

// The tallest page on a screen lower than it (large letters, as under a large scale): the pages
// scroll and the buttons stay on the screen.
void TestOptionsDialog::okAndCancelStayOnTheScreen()
{
    // A 24-pixel font makes the pages taller than the available screen area.
    TdlgOptionSetting dialog(fixtureSettings());
    QFont large = dialog.font();
    large.setPixelSize(24);
    dialog.setFont(large);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect screen = dialog.screen()->availableGeometry();
    auto *pages = dialog.findChild<QStackedWidget *>(QStringLiteral("pgcOption"));
    // Without this precondition the test would pass without proving anything, so it first makes
    // sure the pages really are taller than the screen.
    QVERIFY(pages->sizeHint().height() > screen.height()); // the case this test is about
    for (const char *name : {"btnOk", "btnCancel"}) {
        auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
        // The button's rectangle in global coordinates must lie inside the screen's available
        // geometry.
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(screen.contains(shown), name);
    }
}

// Solid style with width 3 is the starting point. Choosing dotted sets the width to 細, and
// choosing width index 1 afterwards puts the style back to solid. OK then stores style 0 with
// width 2, since index 1 maps to 2 as index 2 maps to 3 in controlCases().
void TestOptionsDialog::linkLineStyleAndWidthFollowEachOther()
{
    Settings settings = fixtureSettings();
    settings.LinkLinePenStyle = 0;
    settings.LinkLineWidth = 3;
    TdlgOptionSetting dialog(settings);
    auto *dotted = dialog.findChild<QRadioButton *>(QStringLiteral("rbnLinkLineDot"));
    auto *solid = dialog.findChild<QRadioButton *>(QStringLiteral("rbnLinkLineSolid"));
    auto *width = dialog.findChild<QComboBox *>(QStringLiteral("cmbLinkLineWidth"));
    QVERIFY(solid->isChecked());
    dotted->click();
    QCOMPARE(width->currentText(), QStringLiteral("細"));
    width->setCurrentIndex(1);
    QVERIFY(solid->isChecked());
    QVERIFY(dialog.commit());
    QCOMPARE(dialog.settings().LinkLinePenStyle, 0);
    QCOMPARE(dialog.settings().LinkLineWidth, 2);
}

// The ckbAutoBackup case must change the fixture's value to false, so backups start on and the
// three dependants start enabled. Unticking disables them, and ticking again enables them before
// the browse is tried.
void TestOptionsDialog::backupFieldsFollowTheTick()
{
    ScopedScriptedPrompts prompts;
    TdlgOptionSetting dialog(fixtureSettings());
    auto *tick = dialog.findChild<QCheckBox *>(QStringLiteral("ckbAutoBackup"));
    const QStringList dependants{"speBackupCount", "edtBackupDir", "Button1"};
    for (const QString &name : dependants)
        QVERIFY(dialog.findChild<QWidget *>(name)->isEnabled());
    tick->click();
    for (const QString &name : dependants)
        QVERIFY(!dialog.findChild<QWidget *>(name)->isEnabled());
    tick->click();
    // Browsing for a folder that cannot take backups leaves the stored one.
    prompts->fileNames.enqueue(m_dir.path() + QStringLiteral("/missing"));
    dialog.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    QCOMPARE(prompts->messageTexts(), QStringList{QStringLiteral("フォルダが存在しません。")});
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edtBackupDir"))->text(), m_backupFolder);
}

// Points backups at a folder of unrelated files with a count of 1. Committing alone deletes
// nothing, and the next backup removes only the one file the folder already held as a backup.
void TestOptionsDialog::newBackupFolderLosesNoUserFile()
{
    // The user points the backups at a folder of his own files, keeping one backup.
    const QString folder = m_dir.path() + QStringLiteral("/papers/");
    QVERIFY(QDir().mkpath(folder));
    // Names that come close to a backup's name must all survive the backup.
    const QStringList userFiles{"plan.xml", "2612011000001.xml", "notes.txt", "26120110000001.xml.bak"};
    for (const QString &name : userFiles) {
        QFile file(folder + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("user data");
    }
    // A copy of plan.xml under a name that MakeBackup treats as an earlier backup; it is the only
    // file the final comparison expects to be gone.
    const QString oldBackup = QStringLiteral("26120110000001.xml");
    QFile(folder + userFiles.first()).copy(folder + oldBackup);
    // The file being backed up lies outside the backup folder.
    const QString schedule = m_dir.path() + QStringLiteral("/schedule.xml");
    QFile(folder + userFiles.first()).copy(schedule);

    ScopedScriptedPrompts prompts;
    TdlgOptionSetting dialog(fixtureSettings());
    // Typed without the trailing separator; the stored folder must gain it.
    dialog.findChild<QLineEdit *>(QStringLiteral("edtBackupDir"))->setText(folder.chopped(1));
    // A count of 1 means the new backup displaces the old one.
    dialog.findChild<QSpinBox *>(QStringLiteral("speBackupCount"))->setValue(1);
    QVERIFY(dialog.commit());
    QCOMPARE(dialog.settings().BackupDir, folder);
    // Nothing was taken away by the dialog itself.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), userFiles.size() + 1);

    // Uses a fixed time so the result does not depend on the clock. The path of the new file comes
    // back, and it is empty when no backup was made.
    const QString made =
        Document::MakeBackup(schedule, dialog.settings(), QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    QVERIFY(!made.isEmpty());
    QStringList expected = userFiles;
    expected << QFileInfo(made).fileName();
    // entryList with QDir::Name returns the names sorted, so the expected list is sorted to match.
    expected.sort();
    // Only the older backup made way.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), expected);
}

// Covers the prompts a swatch and the calendar browse button raise, and that their answers reach
// the settings on OK.
void TestOptionsDialog::colourAndFolderPrompts()
{
    ScopedScriptedPrompts prompts;
    TdlgOptionSetting dialog(fixtureSettings());
    dialog.show();
    // A double click on a swatch asks for the colour; a cancelled choice keeps the old one.
    auto *swatch = dialog.findChild<ColorSwatch *>(QStringLiteral("pnlChartColor"));
    // Queued answers are taken in order. The first double click gets this colour, and the second
    // gets nullopt, a cancelled choice.
    prompts->colors.enqueue(0x00AA55);
    prompts->colors.enqueue(std::nullopt);
    QTest::mouseDClick(swatch, Qt::LeftButton);
    QTest::mouseDClick(swatch, Qt::LeftButton);
    // The calendar folder's browse button starts at the folder typed and adds the separator.
    auto *folder = dialog.findChild<QLineEdit *>(QStringLiteral("edtDateIniDir"));
    // The prompt answers the folder without a separator.
    prompts->fileNames.enqueue(g_otherFolder);
    dialog.findChild<QPushButton *>(QStringLiteral("btnOpen1"))->click();
    QCOMPARE(folder->text(), g_otherFolder + QLatin1Char('/'));

    QVERIFY(dialog.commit());
    QCOMPARE(dialog.settings().ChartColor2, 0x00AA55);
    QCOMPARE(dialog.settings().DateIniDir, g_otherFolder + QLatin1Char('/'));
}

// The apply step ---------------------------------------------------------------------------------

namespace {

// One item of one 40-pixel line with a chart from 2026-12-14 (a Monday) a quarter into the
// working day to 2026-12-16 three quarters into it.
constexpr double kMonday = 46370; // 2026-12-14

// Builds one item of one line holding one chart. Its positions are fractions of working days
// counted from kMonday, and its dates are derived from them by the state's calendar. Ownership of
// the line, the chart and the item moves into the schedule.
void addChart(EditorState &state)
{
    auto item = std::make_unique<TItem>();
    auto line = std::make_unique<TSubItem>();
    line->height = 40;
    item->lines.push_back(std::move(line));
    auto chart = std::make_unique<TChart>();
    chart->line = 0;
    chart->height = 30;
    // 0.25 past kMonday is a quarter into Monday's working time.
    chart->startposition = kMonday + 0.25L;
    // 2.75 is three quarters into the working time two days later.
    chart->endposition = kMonday + 2.75L;
    // Dates follow from the positions through the calendar in use, so they depend on the working
    // hours set before addChart is called.
    chart->startdate = state.calendar.DateOf(chart->startposition, false);
    chart->enddate = state.calendar.DateOf(chart->endposition, true);
    item->addChart(std::move(chart));
    state.schedule.itemlist.push_back(std::move(item));
}

// Assumes addChart has run; on an empty schedule front() has no element.
TChart &onlyChart(EditorState &state)
{
    return *state.schedule.itemlist.front()->chartlist.front();
}

// A time of day in the calendar's encoding, added to a day value such as kMonday.
double clock(int hour, int minute)
{
    return WorkingCalendar::EncodeClockTime(hour, minute, 0, 0);
}

} // namespace

// Working hours change from 8–17 to 9–13, four hours. The chart keeps its positions and gets new
// dates: start 0.25 gives 9:00 + 1 h = 10:00 on Monday, and end 2.75 gives 9:00 + 3 h = 12:00 two
// days later. Turning automatic heights on resizes the chart, and a single undo takes all of it
// back.
void TestOptionsDialog::applyRedatesAndResizesCharts()
{
    ScopedScriptedPrompts prompts;
    EditorState state(fixtureSettings());
    state.calendar.dateIniDir = m_calendarFolder;
    state.calendar.setWorkingHours(8, 17);
    addChart(state);
    const double startBefore = onlyChart(state).startdate;

    // Starts from what the dialog would show for this state, so only the fields set below differ.
    Settings chosen = OptionDialogSettings(state);
    chosen.StartHour = 9;
    chosen.EndHour = 13;
    chosen.ChartHeightRatio = true;
    chosen.CustomTimeScale = 30;
    // The empty association is never called here, since the link setting is unchanged.
    ApplyOptionSettings(state, chosen, {});

    const TChart &chart = onlyChart(state);
    // A quarter of 4 working hours after 9:00, three quarters of them two days later.
    QCOMPARE(chart.startdate, kMonday + clock(10, 0));
    QCOMPARE(chart.enddate, kMonday + 2 + clock(12, 0));
    QCOMPARE(chart.height, 20);
    QCOMPARE(state.calendar.startHour(), 9);
    QCOMPARE(state.calendar.endHour(), 13);
    QCOMPARE(state.settings.StartHour, 9);
    QCOMPARE(state.schedule.customTimeScale, 30);
    QVERIFY(prompts->messages.isEmpty());
    // One step takes the hours and the dates back.
    QCOMPARE(state.history.undoKind(), EditKind::WorkingHours);
    state.edits.undo();
    QCOMPARE(state.calendar.startHour(), 8);
    QCOMPARE(state.settings.StartHour, 8);
    QCOMPARE(onlyChart(state).startdate, startBefore);
}

// Equal start and end hours leave no working time. The calendar, the stored hours and the chart
// dates all stay at 8–17, and no message appears.
void TestOptionsDialog::applyIgnoresHoursWithoutWorkingTime()
{
    ScopedScriptedPrompts prompts;
    Settings settings = fixtureSettings();
    settings.ChartHeightRatio = true;
    EditorState state(settings);
    state.calendar.dateIniDir = m_calendarFolder;
    state.calendar.setWorkingHours(8, 17);
    addChart(state);
    const double startdate = onlyChart(state).startdate;

    Settings chosen = OptionDialogSettings(state);
    chosen.StartHour = 9;
    // 9 to 9 is zero hours.
    chosen.EndHour = 9;
    ApplyOptionSettings(state, chosen, {});
    QCOMPARE(state.calendar.startHour(), 8);
    QCOMPARE(state.calendar.endHour(), 17);
    QCOMPARE(state.settings.StartHour, 8);
    QCOMPARE(state.settings.EndHour, 17);
    QCOMPARE(onlyChart(state).startdate, startdate);
    // Automatic heights were on already: the chart keeps its own.
    QCOMPARE(onlyChart(state).height, 30);
    QVERIFY(prompts->messages.isEmpty());
}

// Switching to a folder with no Date.ini writes one there from the holidays in use, so the holiday
// list survives the switch.
void TestOptionsDialog::applySwitchesTheCalendarFolder()
{
    ScopedScriptedPrompts prompts;
    EditorState state(fixtureSettings());
    state.calendar.dateIniDir = m_calendarFolder;
    state.calendar.setHolidayList({kMonday});
    // A folder without a calendar file gets the holidays in use.
    Settings chosen = OptionDialogSettings(state);
    // g_otherFolder has no trailing separator, so one is added as the dialog would.
    chosen.DateIniDir = g_otherFolder + QLatin1Char('/');
    ApplyOptionSettings(state, chosen, {});
    QCOMPARE(state.calendar.dateIniDir, g_otherFolder + QLatin1Char('/'));
    QCOMPARE(state.settings.DateIniDir, g_otherFolder + QLatin1Char('/'));
    QVERIFY(QFile::exists(g_otherFolder + QStringLiteral("/Date.ini")));
    QCOMPARE(state.calendar.holidayList(), QList<double>{kMonday});
}

// stored is the setting before, and ticked the value chosen in the dialog. fake picks the
// association function and calls lists the arguments it receives. after is the setting once
// applied, and refused says whether the administrator message appears.
void TestOptionsDialog::association_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("fake"); // -1: no association possible, 0: fails, 1: succeeds
    QTest::addColumn<QList<bool>>("calls");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("refused");

    QTest::newRow("ticked, made") << false << true << 1 << QList<bool>{true} << true << false;
    QTest::newRow("unticked, removed") << true << false << 1 << QList<bool>{false} << false << false;
    // A failed association keeps the old setting and shows the message.
    QTest::newRow("ticked, refused") << false << true << 0 << QList<bool>{true} << false << true;
    QTest::newRow("unticked, refused") << true << false << 0 << QList<bool>{false} << true << true;
    // With no association function nothing is called, and a tick to turn it on is refused.
    QTest::newRow("ticked, not possible") << false << true << -1 << QList<bool>{} << false << true;
    // The association is only attempted when the tick changes, so even a function set to fail is
    // never called.
    QTest::newRow("unchanged on") << true << true << 1 << QList<bool>{} << true << false;
    QTest::newRow("unchanged off") << false << false << 0 << QList<bool>{} << false << false;
}

// Applies the chosen link setting with a recording function, or with none when fake is −1. It
// checks the calls, the stored result and the message, and that an unrelated change is applied
// whatever the association does.
void TestOptionsDialog::association()
{
    QFETCH(bool, stored);
    QFETCH(bool, ticked);
    QFETCH(int, fake);
    QFETCH(QList<bool>, calls);
    QFETCH(bool, after);
    QFETCH(bool, refused);

    ScopedScriptedPrompts prompts;
    Settings settings = fixtureSettings();
    settings.XmlKelvaroLink = stored;
    EditorState state(settings);
    state.calendar.dateIniDir = m_calendarFolder;
    QList<bool> made;
    // Default-constructed and left empty when fake is −1, the case in which association is not
    // possible.
    XmlAssociation associate;
    if (fake >= 0)
        associate = [&made, fake](bool on) {
            made.append(on);
            return fake == 1;
        };

    Settings chosen = OptionDialogSettings(state);
    chosen.XmlKelvaroLink = ticked;
    // Flipped so that the last check can show other settings still apply after a refused
    // association.
    chosen.AutoMove = !settings.AutoMove;
    ApplyOptionSettings(state, chosen, associate);

    QCOMPARE(made, calls);
    QCOMPARE(state.settings.XmlKelvaroLink, after);
    QCOMPARE(prompts->messageTexts(),
             refused ? QStringList{QStringLiteral("関連付けを行うには管理者権限で実行してください。")}
                     : QStringList());
    // Everything else is applied all the same.
    QCOMPARE(state.settings.AutoMove, !settings.AutoMove);
}

// The command on the main window --------------------------------------------------------------

void TestOptionsDialog::commandAppliesToTheWindow()
{
    // Opens the options command on the real main window and changes five settings in the dialog.
    // It then checks the effect of each on the window, and that moving the backup folder leaves
    // the old one untouched.
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    EditorState &state = window.state();
    // With the custom time scale selected, the CustomTimeScale change below reaches the view's
    // geometry.
    state.schedule.calendarindex = 10; // the custom time scale
    state.calendar.dateIniDir = m_calendarFolder;
    auto *dateHeader = window.findChild<QWidget *>(QStringLiteral("pnlDate"));
    auto *graph = window.findChild<PaintBox *>(QStringLiteral("pbxGraph"));
    const int headerHeight = dateHeader->height();
    QAction *options = window.findChild<QAction *>(QStringLiteral("actOptionSetting"));
    QVERIFY(options->isEnabled());
    const QString backupBefore = state.settings.BackupDir;
    // The old backup folder's files are listed before the command, for comparison at the end.
    const QStringList backupFiles = QDir(backupBefore).entryList(QDir::Files);

    bool ran = false;
    // The runner's function receives the dialog the command opens and returns its result in place
    // of the user. `ran` proves it was reached.
    ScopedModalRunner runner([&](QDialog &dialog) {
        ran = true;
        // Week numbers on should make the date header taller.
        dialog.findChild<QCheckBox *>(QStringLiteral("ckbShowWeekNo"))->setChecked(true);
        // Radio index 2 of the graph height group should give the graph a height of 48.
        dialog.findChild<QGroupBox *>(QStringLiteral("rgpFukaGraphHeight"))
            ->findChildren<QRadioButton *>()
            .at(2)
            ->setChecked(true);
        dialog.findChild<QSpinBox *>(QStringLiteral("speCustomTimeScale"))->setValue(30);
        dialog.findChild<QCheckBox *>(QStringLiteral("ckbCsvCreateVisible"))->setChecked(true);
        // Typed without the separator; the stored folder must come back with it.
        dialog.findChild<QLineEdit *>(QStringLiteral("edtBackupDir"))->setText(m_backupFolder.chopped(1));
        // commit() belongs to DialogBase, so the QDialog is cast to reach it. Its outcome is what
        // the command sees as the dialog's result.
        static_cast<DialogBase &>(dialog).commit();
        return dialog.result();
    });
    options->trigger();
    QVERIFY(ran);
    // Lets queued layout and resize work finish before the sizes are read.
    QCoreApplication::processEvents();

    QVERIFY(dateHeader->height() > headerHeight);
    QCOMPARE(graph->height(), 48);
    ViewController *view = window.findChild<ViewController *>();
    QVERIFY(view);
    // The view's time scale follows CustomTimeScale when the custom scale is selected.
    QCOMPARE(view->geometry().timeScale, 30);
    QCOMPARE(window.findChild<QScrollBar *>(QStringLiteral("scb2"))->pageStep(), 10);
    QVERIFY(window.findChild<QAction *>(QStringLiteral("actCSVCreate"))->isVisible());
    // Applying options marks the document modified.
    QVERIFY(state.document.modified);
    QCOMPARE(state.settings.BackupDir, m_backupFolder);
    // The old backup folder lost nothing.
    QCOMPARE(QDir(backupBefore).entryList(QDir::Files), backupFiles);
}

// Creates the application and runs every private slot of TestOptionsDialog in declaration order.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"

/*
 * Builds the main window's actions, menus and toolbars from constant tables. kCommands gives each
 * command its caption, tooltip, shortcuts and start state, and kPictures gives icons. The
 * PlaceSpec tables list what each menu bar menu, context menu and toolbar holds. CommandTable
 * makes one QAction per command when constructed. fillMenu and fillToolBar then walk a PlaceSpec:
 * they reuse those commands and create proxies, which mirror a command, and items, which stand
 * alone. Each proxy or item is created once and shared by every place that lists its name. The
 * free functions expose the tables, for example PlacesOf, which finds every place showing a
 * command.
 */
#include "commandtable.h"

#include "app/appicons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>

#include <array>

namespace {

// clang-format off
// name, caption, hint, shortcut, toolbar text, enabled at start, visible at start.
// Enabled at start: what the window shell itself does (exit, calendar, help, about and the
// standard text commands of the focused edit box).
constexpr std::array kCommands{
    CommandSpec{"actNew", "新規作成(&N)", "新規作成", "Ctrl+N", "新規", false, true},
    CommandSpec{"actTemplate", "既存のファイルを利用して新規作成(&M)", "既存のファイルを利用して新規作成", "", "", false, true},
    CommandSpec{"actOpen", "開く(&O)", "開く", "Ctrl+O", "開く", false, true},
    CommandSpec{"actWebLoad", "WEB上のデータを読み込む(&W)", "WEB上のデータを読み込む", "", "", false, true},
    CommandSpec{"actSave", "上書き保存(&S)", "上書き保存", "Ctrl+S", "保存", false, true},
    CommandSpec{"actSaveAs", "名前をつけて保存(&A)", "名前をつけて保存", "", "", false, true},
    CommandSpec{"actPrint1", "印刷(&P)", "印刷", "Ctrl+P", "印刷", false, true},
    CommandSpec{"actPreview", "印刷プレビュー(&V)", "印刷プレビュー", "", "プレビュー", false, true},
    CommandSpec{"actPageSetting", "ページ設定(&T)", "ページ設定", "", "", false, true},
    CommandSpec{"actPrint2", "一覧表印刷(&L)", "印刷", "", "", false, true},
    CommandSpec{"actExport", "他ファイルへ項目を移動(&E)", "他ファイルへ項目を移動", "", "", false, true},
    CommandSpec{"actImport", "CSVファイルからインポート(&I)", "CSVファイルからデータをインポートします。", "", "", false, true},
    CommandSpec{"actCSVCreate", "外部連携用CSVファイルを作成", "外部システムとの連携用CSVファイルを作成します。", "", "", false, false},
    CommandSpec{"actHtmlExport", "HTMLファイルに出力", "工程表を１つのHTMLファイルに出力します。", "", "", false, true},
    CommandSpec{"actIcsExport", "iCalendar形式で出力", "チャートとイベントをカレンダー用のiCalendarファイルに出力します。", "", "", false, true},
    CommandSpec{"actExit", "終了(&X)", "終了", "", "", true, true},
    CommandSpec{"actUndo", "元に戻す(&U)", "編集を１つ前の状態に戻す", "Ctrl+Z", "", false, true},
    CommandSpec{"actRedo", "やり直し(&N)", "元に戻した編集をやり直す", "Ctrl+Y;Ctrl+Shift+Z", "", false, true},
    CommandSpec{"actChartCut", "チャートの切り取り(&X)", "切り取り", "Ctrl+W", "", false, true},
    CommandSpec{"actChartCopy", "チャートのコピー(&C)", "コピー", "Ctrl+Q", "", false, true},
    CommandSpec{"actChartPaste", "チャートの貼り付け(&P)", "貼り付け", "Ctrl+E", "", false, true},
    CommandSpec{"actItemCopy", "項目のコピー(&Q)", "項目をコピーします", "", "", false, true},
    CommandSpec{"actItemPaste", "項目の貼り付け(&U)", "項目を貼り付けます", "", "", false, true},
    CommandSpec{"actSearch", "検索(&F)", "文字列を指定して検索します", "Ctrl+F", "", false, true},
    CommandSpec{"actItemAdd", "項目の追加(&A)", "項目の追加", "Ctrl+Alt+A", "＋項目", false, true},
    CommandSpec{"actItemInsert", "項目の挿入(&I)", "項目の挿入", "Ctrl+Alt+I", "挿入", false, true},
    CommandSpec{"actItemDelete", "項目の削除(&D)", "項目の削除", "Ctrl+Alt+D", "－項目", false, true},
    CommandSpec{"actItemColSet", "項目列設定(&J)", "項目列設定", "", "", false, true},
    CommandSpec{"actChartAdd", "チャートの追加(&H)", "チャートの追加", "Ctrl+A", "＋チャート", false, true},
    CommandSpec{"actChartDelete", "チャートの削除(&R)", "チャートの削除", "Ctrl+D", "－チャート", false, true},
    CommandSpec{"actChartSetting", "チャート情報の設定(&T)", "チャート情報の設定", "", "設定", false, true},
    CommandSpec{"actEvent", "イベント設定(&E)", "イベント設定", "", "イベント", false, true},
    CommandSpec{"actEventFront", "イベント前面表示(&F)", "イベント前面表示", "", "前面", false, true},
    CommandSpec{"actGroup", "グループの設定(&G)", "グループの設定", "", "グループ", false, true},
    CommandSpec{"actToDoList", "ToDoリストを開く(&Y)", "ToDoリストを開く", "", "ToDo", false, true},
    CommandSpec{"actChartTemplate", "よく使うチャートの登録(&W)", "よく使うチャートの登録", "", "登録", false, true},
    CommandSpec{"actChartDeleteAll", "チャート一括削除(&F)", "チャート一括削除", "", "", false, true},
    CommandSpec{"actItemDeleteAll", "項目一括削除(&K)", "項目一括削除", "", "", false, true},
    CommandSpec{"actBaselineTake", "基準計画として保存", "今のチャートの日付を基準計画として保存します。", "", "", false, true},
    CommandSpec{"actBaselineClear", "基準計画を消去", "保存した基準計画を消去します。", "", "", false, true},
    CommandSpec{"actCriticalPath", "クリティカルパス表示", "終了日を決めるチャートとリンク線を囲んで表示します。", "", "CP", true, true},
    CommandSpec{"actItemSort", "項目の並び替え(&S)", "項目の並び替え", "", "", false, true},
    CommandSpec{"actItemInvisibility", "項目を非表示にする(&B)", "項目を非表示にする", "", "", false, true},
    CommandSpec{"actFontColorChange", "フォントの色を変更する(&A)", "フォントの色を変更する", "", "", false, true},
    CommandSpec{"actBackColorChange", "カラーを変更する(&C)", "カラーを変更する", "", "", false, true},
    CommandSpec{"actFontColorSet", "フォントの色をセットする(&A)", "フォントの色をセットする", "", "文字色", false, true},
    CommandSpec{"actBackColorSet", "カラーをセットする(&C)", "カラーをセットする", "", "背景色", false, true},
    CommandSpec{"actEditCut1", "テキストの切り取り(&T)", "切り取り", "Ctrl+X", "", true, true},
    CommandSpec{"actEditCopy1", "テキストのコピー(&C)", "コピー", "Ctrl+C", "", true, true},
    CommandSpec{"actEditPaste1", "テキストの貼り付け(&P)", "貼り付け", "Ctrl+V", "", true, true},
    CommandSpec{"actOptionSetting", "オプション(&O)", "オプション設定", "", "", false, true},
    CommandSpec{"actCalender", "カレンダー(&C)", "カレンダー", "", "", true, true},
    CommandSpec{"actProjectInfo", "プロジェクト情報(&P)", "プロジェクト情報", "", "", false, true},
    CommandSpec{"actDayMoveLeft", "", "左に１日移動", "", "＜日", false, true},
    CommandSpec{"actWeekMoveLeft", "", "左に１週間移動", "", "＜週", false, true},
    CommandSpec{"actMonthMoveLeft", "", "左に１月移動", "", "≪月", false, true},
    CommandSpec{"actYearMoveLeft", "", "左に１年移動", "", "≪年", false, true},
    CommandSpec{"actInitDateMove", "", "最初の日付に戻る", "", "初日", false, true},
    CommandSpec{"actDayMoveRight", "", "右に１日移動", "", "日＞", false, true},
    CommandSpec{"actWeekMoveRight", "", "右に１週間移動", "", "週＞", false, true},
    CommandSpec{"actMonthMoveRight", "", "右に１月移動", "", "月≫", false, true},
    CommandSpec{"actYearMoveRight", "", "右に１年移動", "", "年≫", false, true},
    CommandSpec{"actTodayMove", "", "今日の日付を中心にする", "", "今日", false, true},
    CommandSpec{"actHelpTopics", "けるばろヘルプ(&P)", "けるばろヘルプ", "", "", true, true},
    CommandSpec{"actVersionCheck", "最新バージョンチェック(&U)", "最新バージョンチェック", "", "", false, true},
    CommandSpec{"actAbout", "バージョン情報(&A)", "バージョン情報", "", "", true, true},
};

// Pictures of the commands and toolbar items: freedesktop icon theme names, or the program's own
// SVGs (":/icons/…") where no standard picture fits. A row with a checked picture is a two-state
// command: it is checkable and shows one picture per state. Proxies show their command's picture.
struct PictureSpec
{
    // Compared with an action's objectName. Commands (in the constructor) and items (in makeItem)
    // look here. Proxies never do: they copy their command's icon instead.
    const char *name;
    // A theme name passed to AppIcons::picture, or a ":/" resource path, which AppIcons loads
    // directly.
    const char *picture;
    // Empty means a one-state picture. applyPicture tests only the first character, so any
    // non-empty value makes a two-state row.
    const char *checkedPicture = "";
};

// The file-mode button shows the picture of the mode it switches to.
constexpr char kEditModePicture[] = "document-edit";
// FileModePicture(false), for a document in edit mode, returns this picture.
constexpr char kReferenceModePicture[] = "object-locked";

// Searched linearly by findPicture, so the first row of a name wins. Several names may share one
// picture, as the edit-copy and edit-paste rows do.
constexpr std::array kPictures{
    // File.
    PictureSpec{"actNew", "document-new"},
    PictureSpec{"actTemplate", "document-new-from-template"},
    PictureSpec{"actOpen", "document-open"},
    PictureSpec{"actWebLoad", "document-open-remote"},
    PictureSpec{"actSave", "document-save"},
    PictureSpec{"actSaveAs", "document-save-as"},
    PictureSpec{"actPrint1", "document-print"},
    PictureSpec{"actPreview", "document-print-preview"},
    PictureSpec{"actExport", "document-export"},
    PictureSpec{"actImport", "document-import"},
    PictureSpec{"actCSVCreate", "document-export-table"},
    PictureSpec{"actHtmlExport", "text-html"},
    PictureSpec{"actIcsExport", "document-export-ocal"},
    PictureSpec{"actExit", "application-exit"},
    PictureSpec{"btnOpenMode2", kReferenceModePicture}, // a new window is in edit mode
    PictureSpec{"btnReLoad", "view-refresh"},
    // Edit.
    PictureSpec{"actUndo", "edit-undo"},
    PictureSpec{"actRedo", "edit-redo"},
    PictureSpec{"actChartCut", "edit-cut"},
    PictureSpec{"actChartCopy", "edit-copy"},
    PictureSpec{"actChartPaste", "edit-paste"},
    PictureSpec{"actItemCopy", "edit-copy"},
    PictureSpec{"actItemPaste", "edit-paste"},
    PictureSpec{"actSearch", "edit-find"},
    PictureSpec{"actItemAdd", "edit-table-insert-row-below"},
    PictureSpec{"actItemInsert", "edit-table-insert-row-above"},
    PictureSpec{"actItemDelete", "edit-table-delete-row"},
    PictureSpec{"actItemColSet", "object-columns"},
    PictureSpec{"actChartAdd", "view-time-schedule-insert"},
    PictureSpec{"mitChartAdd2", "view-time-schedule-insert"},
    PictureSpec{"actChartDelete", "view-time-schedule-baselined-remove"},
    PictureSpec{"actChartSetting", "view-time-schedule-edit"},
    PictureSpec{"actEvent", "view-calendar-upcoming-events"},
    PictureSpec{"actEventFront", ":/icons/event-front-off.svg", ":/icons/event-front-on.svg"},
    PictureSpec{"actGroup", "object-group"},
    PictureSpec{"actToDoList", "view-calendar-tasks"},
    PictureSpec{"actChartTemplate", "bookmark-new"},
    PictureSpec{"actChartDeleteAll", "edit-clear-all"},
    PictureSpec{"actItemDeleteAll", "edit-clear-list"},
    PictureSpec{"actBaselineTake", "view-time-schedule-baselined-add"},
    PictureSpec{"actBaselineClear", "view-time-schedule-baselined-remove"},
    PictureSpec{"actCriticalPath", ":/icons/critical-path-off.svg", ":/icons/critical-path-on.svg"},
    PictureSpec{"actItemSort", "view-sort-ascending"},
    PictureSpec{"actItemInvisibility", "view-hidden"},
    PictureSpec{"actEditCut1", "edit-cut"},
    PictureSpec{"actEditCopy1", "edit-copy"},
    PictureSpec{"actEditPaste1", "edit-paste"},
    // Colours and alignment.
    PictureSpec{"actFontColorChange", "format-text-color"},
    PictureSpec{"actBackColorChange", "format-fill-color"},
    PictureSpec{"actFontColorSet", "format-text-color"},
    PictureSpec{"actBackColorSet", "format-fill-color"},
    PictureSpec{"itmFontLeft", "format-justify-left"},
    PictureSpec{"itmFontCenter", "format-justify-center"},
    PictureSpec{"itmFontRight", "format-justify-right"},
    // Settings.
    PictureSpec{"actOptionSetting", "configure"},
    PictureSpec{"actCalender", "view-calendar"},
    PictureSpec{"actProjectInfo", "document-properties"},
    // Moves: one step a day, two a week, seek a month, skip a year.
    PictureSpec{"actDayMoveLeft", "go-previous"},
    PictureSpec{"actWeekMoveLeft", "go-previous-skip"},
    PictureSpec{"actMonthMoveLeft", "media-seek-backward"},
    PictureSpec{"actYearMoveLeft", "media-skip-backward"},
    PictureSpec{"actInitDateMove", "go-home"},
    PictureSpec{"actDayMoveRight", "go-next"},
    PictureSpec{"actWeekMoveRight", "go-next-skip"},
    PictureSpec{"actMonthMoveRight", "media-seek-forward"},
    PictureSpec{"actYearMoveRight", "media-skip-forward"},
    PictureSpec{"actTodayMove", "go-jump-today"},
    // Help.
    PictureSpec{"actHelpTopics", "help-contents"},
    PictureSpec{"actVersionCheck", "system-software-update"},
    PictureSpec{"actAbout", "help-about"},
};

using K = PlaceEntry::Kind;
constexpr int kChecked = PlaceEntry::Checkable | PlaceEntry::Checked;
// Checkable, checked and enabled. Items made with plain flags start disabled in makeItem, but
// these start ticked and usable.
constexpr int kToggle = PlaceEntry::Checkable | PlaceEntry::Checked | PlaceEntry::Enabled;

// Names a command of kCommands. actionFor returns that very command, so every place listing it
// shares one QAction and its state.
constexpr PlaceEntry cmd(const char *name) { return {K::Command, name}; }
// A separate action called `name` that mirrors and triggers `command`. An empty caption or hint
// makes makeProxy take the command's own.
constexpr PlaceEntry proxy(const char *name, const char *command, const char *caption, const char *hint = "")
{
    return {K::Proxy, name, caption, hint, command};
}
// An action with no command behind it. `flags` combine Checkable, Checked and Enabled, and a
// non-empty `toolText` replaces the toolbar text.
constexpr PlaceEntry item(const char *name, const char *caption, const char *hint = "", int flags = 0,
                          const char *toolText = "")
{
    // The empty command and empty children keep PlaceEntry's field order, so flags and toolText
    // land in their own fields.
    return {K::Item, name, caption, hint, "", flags, {}, toolText};
}
// Only the kind is set. Both fillMenu and fillToolBar turn it into a separator.
constexpr PlaceEntry sep() { return {K::Separator}; }
// A control built by name through the WidgetFactory handed to fillToolBar. fillMenu skips it.
constexpr PlaceEntry widget(const char *name) { return {K::Widget, name}; }
// Without children the submenu is one filled at run time, and fillMenu leaves it disabled.
constexpr PlaceEntry submenu(const char *name, const char *caption, std::span<const PlaceEntry> children = {})
{
    return {K::Submenu, name, caption, "", "", 0, children};
}

// Menu bar.
constexpr std::array kFileMenu{
    cmd("actNew"), cmd("actTemplate"), cmd("actOpen"),
    submenu("mitReOpen", "開き直す(&R)"),
    proxy("mitWebLoad", "actWebLoad", "WEBデータ読み込み(&W)"),
    sep(),
    cmd("actSave"), cmd("actSaveAs"),
    sep(),
    cmd("actPrint1"), cmd("actPreview"), cmd("actPageSetting"), cmd("actPrint2"),
    sep(),
    cmd("actExport"), cmd("actImport"),
    proxy("mitCSVCreate", "actCSVCreate", "外部連携用CSVファイルを作成(&C)"),
    cmd("actHtmlExport"), cmd("actIcsExport"),
    sep(),
    cmd("actExit"),
};

// actEventFront and actChartDeleteAll sit here as proxies with captions of their own. Their
// toolbar and other appearances use the commands themselves.
constexpr std::array kEditMenu{
    cmd("actUndo"), cmd("actRedo"),
    sep(),
    cmd("actChartCut"), cmd("actChartCopy"), cmd("actChartPaste"),
    sep(),
    cmd("actItemCopy"), cmd("actItemPaste"),
    sep(),
    cmd("actSearch"),
    sep(),
    cmd("actItemAdd"), cmd("actItemInsert"), cmd("actItemDelete"), cmd("actItemColSet"),
    sep(),
    cmd("actChartAdd"), cmd("actChartDelete"), cmd("actChartSetting"),
    sep(),
    cmd("actEvent"),
    proxy("mitEventFront", "actEventFront", "イベント前面表示(&O)"),
    sep(),
    cmd("actGroup"), cmd("actToDoList"), cmd("actChartTemplate"),
    sep(),
    proxy("mitChartDeleteAll", "actChartDeleteAll", "チャート一括削除(&Z)"),
    cmd("actItemDeleteAll"),
    sep(),
    cmd("actItemSort"), cmd("actItemInvisibility"),
    sep(),
    cmd("actBaselineTake"), cmd("actBaselineClear"),
};

// Plain items with no command behind them. kToggle makes each start checked and enabled.
constexpr std::array kToolbarToggles{
    item("mitTbFile", "ファイル", "", kToggle),
    item("mitTbEdit", "編集", "", kToggle),
    item("mitTbFont", "フォント", "", kToggle),
    item("mitTbGraph", "負荷グラフ", "", kToggle),
    item("mitTbMove", "移動", "", kToggle),
};

// mitToolBars has children, so fillMenu enables it at once, unlike the empty run-time submenus.
constexpr std::array kViewMenu{
    submenu("mitToolBars", "ツールバー", kToolbarToggles),
    item("mitStatusBar", "ステータスバー", "", kToggle),
    item("mitChartInfo", "チャート情報", "", kToggle),
    cmd("actCriticalPath"),
};

constexpr std::array kSettingMenu{cmd("actOptionSetting"), cmd("actCalender"), cmd("actProjectInfo")};

constexpr std::array kHelpMenu{cmd("actHelpTopics"), cmd("actVersionCheck"), sep(), cmd("actAbout")};

// This order is the order of the menus on the bar. PlacesOf also reports these names before the
// context menus and the toolbars.
constexpr std::array kMenuBar{
    PlaceSpec{"mnuFile", "ファイル(&F)", kFileMenu},
    PlaceSpec{"mnuEdit", "編集(&E)", kEditMenu},
    PlaceSpec{"mnuView", "表示(&V)", kViewMenu},
    PlaceSpec{"mnuSetting", "設定(&S)", kSettingMenu},
    PlaceSpec{"mnuHelp", "ヘルプ(&H)", kHelpMenu},
};

// Context menus.
// The commands of this menu sit in it as proxies of their own, so the menu can show and hide them
// without touching the main menu's entries.
constexpr std::array kChartMenu{
    item("mitChartAdd2", "チャートの追加(&V)"),
    proxy("mitChartDelete2", "actChartDelete", ""),
    sep(),
    item("mitChartEnd", "チャートの完了(&M)"),
    item("mitChartEndKaijyo", "チャートの完了解除"),
    sep(),
    item("mitChartLink", "別のチャートとリンク線で結ぶ"),
    item("mitChartLinkSelect", "リンクしたチャートをすべて選択"),
    item("mitChartLinkDel", "リンクを解除する"),
    sep(),
    item("mitEventAdd", "イベントの追加(&W)"),
    item("mitEventEdit", "イベントの編集"),
    item("mitEventDelete", "イベントの削除"),
    sep(),
    item("mitMemoAdd", "メモの追加(&x)"),
    item("mitMemoPaste", "メモの貼り付け"),
    sep(),
    item("mitChartHeight", "チャートの縦幅・位置の設定"),
    item("mitChartMove", "日数を指定してチャートを移動"),
    item("mitColorChange2", "チャートカラーの変更"),
    item("mitFontChange2", "チャートのフォント"),
    sep(),
    proxy("mitChartCut2", "actChartCut", ""), proxy("mitChartCopy2", "actChartCopy", ""),
    item("mitPaste", "チャートの貼り付け(&Y)"),
    item("mitPaste2", "チャートの貼り付け[日付固定](&Z)"),
    sep(),
    item("mitGroupSelChart", "同じグループのチャートをすべて選択"),
    item("mitItemSelChart", "項目内のチャートをすべて選択"),
    item("mitSelectStDate", "開始日が同じチャートをすべて選択"),
    item("mitSelectEdDate", "終了日が同じチャートをすべて選択"),
    sep(),
    item("mitChartKanlen", "ファイルの関連付け"),
    submenu("mitChartKanlenRun", "関連付けファイルの実行"),
    sep(),
    item("mitChartRepeat", "チャート繰り返し作成"),
    proxy("mitChartSetting2", "actChartSetting", ""),
    sep(),
    proxy("mitBaselineTake2", "actBaselineTake", ""),
    proxy("mitBaselineClear2", "actBaselineClear", ""),
};

// mitAddSubItem also sits in kSubItemMenu. actionFor gives both menus one action, so a change to
// it shows in both.
constexpr std::array kItemMenu{
    cmd("actItemAdd"), cmd("actItemInsert"), cmd("actItemDelete"),
    sep(),
    cmd("actItemCopy"), cmd("actItemPaste"),
    sep(),
    item("mitAddSubItem", "サブ項目の追加"),
    item("mitItemHeight", "項目の縦幅設定"),
    item("mitItemMove", "項目を移動"),
    cmd("actItemSort"),
    sep(),
    item("mitColorChange1", "背景色変更"),
    item("mitFontChange1", "フォント"),
    sep(),
    item("mitItemKanlen", "ファイルの関連付け"),
    submenu("mitItemKanlenRun", "関連付けファイルの実行"),
    sep(),
    cmd("actEvent"),
    sep(),
    item("mitSubItemVisible", "サブ項目表示", "", PlaceEntry::Checkable),
    item("mitPrintItem", "この項目を印刷対象にする", "", PlaceEntry::Checkable),
    item("mitInazumaLineFlg", "この項目を稲妻線対象にする", "", PlaceEntry::Checkable),
    sep(),
    cmd("actEditCut1"), cmd("actEditCopy1"), cmd("actEditPaste1"),
};

// The text commands here are the same three actions as in the item and chart memo menus.
constexpr std::array kSubItemMenu{
    item("mitAddSubItem", "サブ項目の追加"),
    item("mitInsSubItem", "サブ項目の挿入"),
    item("mitDelSubItem", "サブ項目の削除"),
    sep(),
    item("mitColorChange3", "背景色変更"),
    item("mitFontChange3", "フォント"),
    sep(),
    cmd("actEditCut1"), cmd("actEditCopy1"), cmd("actEditPaste1"),
    sep(),
    item("mitMoveUpSubItem", "サブ項目を一段上へ移動"),
    item("mitMoveDownSubItem", "サブ項目を一段下へ移動"),
    sep(),
    item("mitInazumaLineFlg2", "このサブ項目を稲妻線対象にする", "", PlaceEntry::Checkable),
};

constexpr std::array kMemoMenu{
    item("mitMemoEdit", "メモの編集"),
    item("mitMemoDelete", "メモの削除"),
    item("mitMemoCopy", "メモのコピー"),
};

constexpr std::array kChartMemoMenu{cmd("actEditCut1"), cmd("actEditCopy1"), cmd("actEditPaste1")};

constexpr std::array kItemColsMenu{cmd("actItemColSet")};

// The item panel below the last item.
constexpr std::array kItemBaseMenu{cmd("actItemAdd")};

// The captions are empty, and fillMenu sets a title only for a non-empty caption, so these popups
// keep none.
constexpr std::array kContextMenus{
    PlaceSpec{"pmnChart", "", kChartMenu},
    PlaceSpec{"pmnItem", "", kItemMenu},
    PlaceSpec{"pmnSubItem", "", kSubItemMenu},
    PlaceSpec{"pmnMemo", "", kMemoMenu},
    PlaceSpec{"pmnChartMemo", "", kChartMemoMenu},
    PlaceSpec{"pmnItemCols", "", kItemColsMenu},
    PlaceSpec{"pmnItemBase", "", kItemBaseMenu},
};

// Toolbars.
constexpr std::array kFileBar{
    cmd("actNew"), cmd("actOpen"), cmd("actSave"),
    sep(),
    cmd("actPrint1"), cmd("actPreview"),
    sep(),
    item("btnOpenMode2", "ファイルモード", "ファイルモードを変更する", 0, "モード"),
    item("btnReLoad", "最新の情報に更新", "最新の情報に更新する", 0, "更新"),
};

// tbiChartAdd is a proxy with an empty caption: it keeps actChartAdd's text but shows its own
// tooltip. The two palettes come from the WidgetFactory.
constexpr std::array kEditBar{
    cmd("actUndo"), cmd("actRedo"),
    sep(),
    cmd("actItemAdd"), cmd("actItemInsert"), cmd("actItemDelete"),
    sep(),
    proxy("tbiChartAdd", "actChartAdd", "", "チャートの追加(Shiftキーで連続追加)"),
    cmd("actChartDelete"), cmd("actChartSetting"),
    sep(),
    cmd("actEvent"), cmd("actEventFront"),
    sep(),
    cmd("actGroup"), cmd("actToDoList"), cmd("actChartTemplate"),
    sep(),
    cmd("actCriticalPath"),
    sep(),
    widget("tbxFontColorPalette"), widget("tbxBackColorPalette"),
};

// The buttons run from the year move left to the year move right, with the first-day move in the
// middle and the move to today last.
constexpr std::array kMoveBar{
    cmd("actYearMoveLeft"), cmd("actMonthMoveLeft"), cmd("actWeekMoveLeft"), cmd("actDayMoveLeft"),
    cmd("actInitDateMove"),
    cmd("actDayMoveRight"), cmd("actWeekMoveRight"), cmd("actMonthMoveRight"), cmd("actYearMoveRight"),
    cmd("actTodayMove"),
};

// The alignment items are checkable but start disabled, since makeItem enables only entries
// flagged Enabled.
constexpr std::array kFontBar{
    widget("cmbTbFontName"), widget("cmbTbFontSize"),
    sep(),
    proxy("tbiFontColor", "actFontColorChange", "文字"),
    proxy("tbiBackColor", "actBackColorChange", "背景"),
    sep(),
    item("itmFontLeft", "左寄せ", "左寄せ", PlaceEntry::Checkable),
    item("itmFontCenter", "中央", "中央", PlaceEntry::Checkable),
    item("itmFontRight", "右寄せ", "右寄せ", PlaceEntry::Checkable),
};

// One widget only. A WidgetFactory that returns null for it leaves this bar empty.
constexpr std::array kGraphBar{widget("pnlGraph")};

// fillToolBar gives each bar this name as its objectName and this caption as its window title.
constexpr std::array kToolBars{
    PlaceSpec{"tlbFile", "ファイル", kFileBar},
    PlaceSpec{"tlbEdit", "編集", kEditBar},
    PlaceSpec{"tlbMove", "移動", kMoveBar},
    PlaceSpec{"tlbFont", "フォント", kFontBar},
    PlaceSpec{"tlbGraph", "負荷グラフ", kGraphBar},
};
// clang-format on

QString text(const char *utf8)
{
    // The tables hold UTF-8 text, hence fromUtf8. Names and shortcuts, which are ASCII, go through
    // QLatin1String or fromLatin1 instead.
    return QString::fromUtf8(utf8);
}

// True when `name` is listed as a command, or as the target of a proxy, at any depth of submenus.
// Items and widgets with that name do not count.
bool holdsCommand(std::span<const PlaceEntry> entries, const QString &name)
{
    for (const PlaceEntry &entry : entries) {
        if ((entry.kind == K::Command && name == QLatin1String(entry.name)) ||
            (entry.kind == K::Proxy && name == QLatin1String(entry.command)))
            return true;
        // A submenu filled at run time has no children here, so the recursion finds nothing in it.
        if (entry.kind == K::Submenu && holdsCommand(entry.children, name))
            return true;
    }
    return false;
}

// Linear search. Null means the action keeps whatever icon it has, usually none.
const PictureSpec *findPicture(const QString &name)
{
    for (const PictureSpec &spec : kPictures)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

// Gives `action` its picture from the table, if it has one; two-state pictures make it checkable.
void applyPicture(QAction *action)
{
    const PictureSpec *spec = findPicture(action->objectName());
    if (!spec)
        return;
    // In makeItem this runs after setCheckable. A two-state picture therefore makes an item
    // checkable even without its Checkable flag.
    if (*spec->checkedPicture) {
        action->setCheckable(true);
        action->setIcon(AppIcons::toggle(text(spec->picture), text(spec->checkedPicture)));
    } else {
        action->setIcon(AppIcons::picture(text(spec->picture)));
    }
}

} // namespace

// The command table in declared order, which is also the order in which CommandTable fills
// m_commandList.
std::span<const CommandSpec> Commands()
{
    return kCommands;
}

// Linear search over commands only. Proxy and item names, such as "mitWebLoad", give null.
const CommandSpec *FindCommand(const QString &name)
{
    for (const CommandSpec &spec : kCommands)
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

std::span<const PlaceSpec> MenuBarMenus()
{
    return kMenuBar;
}

std::span<const PlaceSpec> ContextMenus()
{
    return kContextMenus;
}

std::span<const PlaceSpec> ToolBars()
{
    return kToolBars;
}

// Walks the menu bar, then the context menus, then the toolbars, naming each place once. For
// "actItemAdd" this gives mnuEdit, pmnItem, pmnItemBase and tlbEdit. A proxy counts for its
// command, so tbiChartAdd puts tlbEdit among the places of "actChartAdd".
QStringList PlacesOf(const QString &name)
{
    QStringList places;
    for (auto group : {MenuBarMenus(), ContextMenus(), ToolBars()})
        for (const PlaceSpec &place : group)
            if (holdsCommand(place.entries, name))
                places.append(QLatin1String(place.name));
    return places;
}

// Returns the picture of the other mode: the edit picture while in reference mode, the reference
// picture otherwise.
QIcon FileModePicture(bool referenceMode)
{
    return AppIcons::picture(QLatin1String(referenceMode ? kEditModePicture : kReferenceModePicture));
}

// "開く(&O)" loses its whole "(&O)" suffix and becomes "開く". A "&" anywhere else is then dropped
// alone, so "A&B" gives "AB". The suffix must hold exactly one character and end the caption.
QString StripAccelerator(const QString &caption)
{
    static const QRegularExpression suffix(QStringLiteral("\\(&.\\)$"));
    QString stripped = caption;
    stripped.remove(suffix);
    stripped.remove(QLatin1Char('&'));
    return stripped;
}

// Runs the stored callback, when one is set, before a command by that name. The three text
// commands of the focused edit box are the exception.
void CommandTable::beforeCommand(const QString &name) const
{
    static const QStringList kTextCommands = {QStringLiteral("actEditCut1"), QStringLiteral("actEditCopy1"),
                                              QStringLiteral("actEditPaste1")};
    if (m_beforeCommand && !kTextCommands.contains(name))
        m_beforeCommand();
}

// Every action is parented to `owner`, which deletes it. m_commands finds actions by name, and
// m_commandList keeps table order.
CommandTable::CommandTable(QObject *owner) : m_owner(owner)
{
    for (const CommandSpec &spec : kCommands) {
        auto *action = new QAction(text(spec.caption), owner);
        action->setObjectName(QLatin1String(spec.name));
        action->setToolTip(text(spec.hint));
        // Without its own toolbar text, a command shows its caption stripped of the accelerator.
        // actPreview has "プレビュー", so that text wins over "印刷プレビュー".
        action->setIconText(*spec.toolText ? text(spec.toolText) : StripAccelerator(text(spec.caption)));
        // Some commands have a second key ("Ctrl+Y;Ctrl+Shift+Z").
        QList<QKeySequence> keys;
        // PortableText reads the table's English key names on every platform. An empty shortcut
        // splits to no keys.
        for (const QString &key : QString::fromLatin1(spec.shortcut).split(u';', Qt::SkipEmptyParts))
            keys.append(QKeySequence(key, QKeySequence::PortableText));
        action->setShortcuts(keys);
        action->setEnabled(spec.enabledAtStart);
        // actCSVCreate is the only command hidden at start. Its menu proxy follows it and stays
        // hidden too.
        action->setVisible(spec.visibleAtStart);
        applyPicture(action);
        m_commands.insert(action->objectName(), action);
        m_commandList.append(action);
    }
}

// Text, tooltip, checkability and icon are copied once. Enabled, visible and checked follow the
// command on every change.
QAction *CommandTable::makeProxy(const PlaceEntry &entry)
{
    QAction *target = command(QLatin1String(entry.command));
    Q_ASSERT(target);
    auto *proxy = new QAction(m_owner);
    proxy->setObjectName(QLatin1String(entry.name));
    // A caption of its own also supplies the toolbar text, stripped of its accelerator. An empty
    // one keeps both from the command.
    proxy->setText(*entry.caption ? text(entry.caption) : target->text());
    proxy->setIconText(*entry.caption ? StripAccelerator(text(entry.caption)) : target->iconText());
    const QString hint = *entry.hint ? text(entry.hint) : target->toolTip();
    proxy->setToolTip(hint);
    proxy->setCheckable(target->isCheckable());
    proxy->setIcon(target->icon());
    const auto follow = [proxy, target] {
        proxy->setEnabled(target->isEnabled());
        proxy->setVisible(target->isVisible());
        proxy->setChecked(target->isChecked());
    };
    follow();
    // The proxy is the connection's context, so the link ends when the proxy is destroyed.
    QObject::connect(target, &QAction::changed, proxy, follow);
    // Triggering the proxy triggers the command, so the command's handlers run. A checkable
    // command toggles itself, and `changed` then copies its state back onto the proxy.
    QObject::connect(proxy, &QAction::triggered, target, [target] { target->trigger(); });
    return proxy;
}

QAction *CommandTable::makeItem(const PlaceEntry &entry)
{
    // Only `m_owner` owns the item. No handler is connected here: BindCommands or other code must
    // connect it by name.
    auto *action = new QAction(text(entry.caption), m_owner);
    action->setObjectName(QLatin1String(entry.name));
    if (*entry.toolText)
        action->setIconText(text(entry.toolText));
    if (*entry.hint)
        action->setToolTip(text(entry.hint));
    action->setCheckable(entry.flags & PlaceEntry::Checkable);
    action->setChecked(entry.flags & PlaceEntry::Checked);
    applyPicture(action);
    // Items whose behaviour lives elsewhere wait, disabled, until that code takes them over.
    action->setEnabled(entry.flags & PlaceEntry::Enabled);
    return action;
}

// Commands come straight from the table. Proxies and items are made on first request and cached in
// m_items by name. A later entry of the same name gets the first action, whatever its own caption
// or kind. Separators, widgets and submenus give null.
QAction *CommandTable::actionFor(const PlaceEntry &entry)
{
    switch (entry.kind) {
    case K::Command:
        return command(QLatin1String(entry.name));
    case K::Proxy:
    case K::Item: {
        // The same item may sit in several menus (e.g. "サブ項目の追加"): one action for all.
        const QString name = QLatin1String(entry.name);
        if (QAction *existing = m_items.value(name))
            return existing;
        QAction *action = entry.kind == K::Proxy ? makeProxy(entry) : makeItem(entry);
        m_items.insert(name, action);
        return action;
    }
    default:
        return nullptr;
    }
}

// Recursive. A submenu entry becomes a child QMenu owned by `menu`, filled from the entry's
// children through a temporary PlaceSpec.
void CommandTable::fillMenu(QMenu *menu, const PlaceSpec &spec)
{
    menu->setObjectName(QLatin1String(spec.name));
    if (*spec.caption)
        menu->setTitle(text(spec.caption));
    for (const PlaceEntry &entry : spec.entries) {
        switch (entry.kind) {
        case K::Separator:
            menu->addSeparator();
            break;
        case K::Submenu: {
            auto *sub = new QMenu(menu);
            fillMenu(sub, PlaceSpec{entry.name, entry.caption, entry.children});
            QAction *subAction = menu->addMenu(sub);
            // A submenu filled at run time stays disabled until it gets entries.
            subAction->setEnabled(!entry.children.empty());
            // The submenu's action is stored in m_items under the entry's name, beside the items,
            // and replaces any earlier action of that name.
            m_items.insert(QLatin1String(entry.name), subAction);
            break;
        }
        // A widget belongs only on a toolbar, so a menu ignores it.
        case K::Widget:
            break;
        default:
            menu->addAction(actionFor(entry));
            break;
        }
    }
}

// Widgets are built by `makeWidget` with the toolbar as parent, and skipped when it returns null.
// A toolbar cannot hold a submenu, so submenu entries are ignored.
void CommandTable::fillToolBar(QToolBar *toolBar, const PlaceSpec &spec, const WidgetFactory &makeWidget)
{
    toolBar->setObjectName(QLatin1String(spec.name));
    toolBar->setWindowTitle(text(spec.caption));
    for (const PlaceEntry &entry : spec.entries) {
        switch (entry.kind) {
        case K::Separator:
            toolBar->addSeparator();
            break;
        case K::Widget:
            if (QWidget *control = makeWidget(QLatin1String(entry.name), toolBar))
                toolBar->addWidget(control);
            break;
        case K::Submenu:
            break;
        default:
            // Commands, proxies and items reuse the actions the menus hold. A command placed in
            // both shows the same state in each.
            toolBar->addAction(actionFor(entry));
            break;
        }
    }
}

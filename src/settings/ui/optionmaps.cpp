/*
 * Builds, once, the table of option pages that the options dialog is generated from. Each control
 * entry names its widget, caption, kind, group and limits, and carries a getter and setter pair
 * bound to one Settings member. Helper builders fill the common fields, and a choice list may
 * carry a parallel values list, so that a stored value maps to an entry by equality rather than by
 * index. OptionPages builds the table on its first call and keeps it as a function-local static,
 * so FindOptionControl can hand out pointers into it. OptionEntryOf and OptionValueOf translate
 * between stored values and entry indexes, using the control's fallback entry for anything that
 * does not match.
 */
#include "settings/ui/optionmaps.h"

namespace {

// Captions are written as UTF-8 literals; fromUtf8 decodes them.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList texts(std::initializer_list<const char *> utf8)
{
    QStringList list;
    for (const char *entry : utf8)
        list << QString::fromUtf8(entry);
    return list;
}

// Binds to any Settings member of type T: reading wraps it with QVariant::fromValue, and writing
// converts with value<T>(), which gives a default-constructed T when the QVariant does not
// convert.
template <class T> OptionSetting field(T Settings::*member)
{
    return {[member](const Settings &s) { return QVariant::fromValue(s.*member); },
            [member](Settings &s, const QVariant &value) { s.*member = value.value<T>(); }};
}

// A flag edited by a choice of two entries: 0 and 1.
OptionSetting flagAsNumber(bool Settings::*member)
{
    // True reads as entry 1. Entry 0 writes false, and any other entry writes true.
    return {[member](const Settings &s) { return QVariant(int(s.*member)); },
            [member](Settings &s, const QVariant &value) { s.*member = value.toInt() != 0; }};
}

OptionSetting hintLine(int index)
{
    // Binds element index of the Hint array; the hint loop passes 0 to 9.
    return {[index](const Settings &s) { return QVariant(s.Hint[index]); },
            [index](Settings &s, const QVariant &value) { s.Hint[index] = value.toBool(); }};
}

// An empty group, the default, places the control in a plain grid with no group box.
OptionControl make(OptionKind kind, const char *name, const char *caption, OptionSetting setting,
                   const char *group = "")
{
    OptionControl control;
    // The name is kept as the pointer to the literal itself; the dialog wraps it in QLatin1String
    // wherever it needs a QString.
    control.name = name;
    control.caption = text(caption);
    control.kind = kind;
    control.setting = std::move(setting);
    control.group = text(group);
    return control;
}

OptionControl check(const char *name, const char *caption, OptionSetting setting, const char *group = "")
{
    return make(OptionKind::Check, name, caption, std::move(setting), group);
}

OptionControl colour(const char *name, const char *caption, OptionSetting setting, const char *group = "")
{
    return make(OptionKind::Color, name, caption, std::move(setting), group);
}

// With empty values the stored value is the entry index itself; fallback is the entry shown for a
// stored value that matches nothing.
OptionControl choice(OptionKind kind, const char *name, const char *caption, OptionSetting setting,
                     QStringList choices, QVariantList values = {}, const char *group = "", int fallback = 0)
{
    OptionControl control = make(kind, name, caption, std::move(setting), group);
    control.choices = std::move(choices);
    control.values = std::move(values);
    control.fallback = fallback;
    return control;
}

OptionControl ime(const char *name, OptionSetting setting)
{
    // A mode not in the list shows as "制御無し", the last entry.
    return choice(OptionKind::Radio, name, "IME制御", std::move(setting), ImeModeChoices(), ImeModeValues(),
                  "", 5);
}

OptionControl fontName(const char *name, OptionSetting setting, const char *group)
{
    return make(OptionKind::FontName, name, "名称", std::move(setting), group);
}

OptionControl fontSize(const char *name, OptionSetting setting, const char *group)
{
    return make(OptionKind::FontSize, name, "サイズ", std::move(setting), group);
}

OptionControl spin(const char *name, const char *caption, OptionSetting setting, int minimum, int maximum,
                   const char *suffix = "", const char *group = "")
{
    // The range goes onto the spin box itself; a non-empty suffix becomes the unit label placed
    // right after it.
    OptionControl control = make(OptionKind::Spin, name, caption, std::move(setting), group);
    control.minimum = minimum;
    control.maximum = maximum;
    control.suffix = text(suffix);
    return control;
}

OptionControl number(const char *name, const char *caption, OptionSetting setting, int minimum, int maximum)
{
    // The limits are not put on the field; edtItemHeightExit and edtChartHeightValidate read them
    // back through FindOptionControl.
    OptionControl control = make(OptionKind::Number, name, caption, std::move(setting));
    control.minimum = minimum;
    control.maximum = maximum;
    return control;
}

OptionControl browse(OptionKind kind, const char *name, const char *caption, OptionSetting setting,
                     const char *buttonName, const char *buttonCaption)
{
    OptionControl control = make(kind, name, caption, std::move(setting));
    // buttonName becomes the browse button's object name, which connectHandlers looks up with
    // findChild.
    control.buttonName = buttonName;
    control.buttonCaption = text(buttonCaption);
    return control;
}

QStringList alignments()
{
    return texts({"左寄せ", "中央", "右寄せ"});
}

QStringList positions()
{
    return texts({"上", "中", "下"});
}

QVariantList same(const QStringList &entries)
{
    // The values equal the captions, so the setting stores the shown text itself, for example
    // "中央".
    QVariantList values;
    for (const QString &entry : entries)
        values << entry;
    return values;
}

std::vector<OptionPage> makePages()
{
    std::vector<OptionPage> pages;
    // Each call appends one page; the tree and the stacked pages follow this order.
    const auto page = [&pages](const char *name, const char *group, const char *leaf,
                               std::vector<OptionControl> controls) {
        pages.push_back({name, text(group), text(leaf), std::move(controls)});
    };
    // Shared by the 稲妻線 and リンク線 width combos with values {1, 2, 3}: a stored 2 shows "中", and a
    // stored 5 shows the fallback "細" and is saved back as 1.
    const QStringList widths = texts({"細", "中", "太"});

    // Radio lists without values store the entry index, so FukaGraphMax is 0, 1 or 2 for 100%,
    // 200% and 300%; a stored 7 shows the first entry.
    page("tbsZenpanKihon", "全般", "基本設定",
         {
             check("ckbInitialLoad", "起動時に前回保存したファイルを読み込む", field(&Settings::InitialLoad)),
             check("ckbTodayStart", "ファイル読み込み時に当日から表示する", field(&Settings::todayStart)),
             check("ckbToDoList", "ファイル読み込み時にToDoリストを開く", field(&Settings::ToDoListOpen)),
             check("ckbWeekLine", "１週間毎に縦線を表示する", field(&Settings::WeekLine)),
             check("ckbRepWeekLine", "印刷時の縦線を常に１週間毎にする", field(&Settings::RepWeekLine)),
             check("ckbEventNameHide", "イベントの名称を非表示にする", field(&Settings::EventNameHide)),
             check("ckbUndoInvalid", "アンドゥ機能を無効にする", field(&Settings::UndoInvalid)),
             spin("speUndoLevels", "元に戻せる操作の数", field(&Settings::UndoLevels), 1, 1000),
             check("ckbReadOnlyModeStrat", "常に参照モードで起動する", field(&Settings::ReadOnlyModeStrat)),
             check("ckbVersionCheck", "起動時に最新版のチェックを行う （インターネットの接続が必要です）",
                   field(&Settings::StartVersionCheck)),
             check("ckbCsvCreateVisible", "外部システムとの連携用CSVファイル作成機能を有効にする。",
                   field(&Settings::CsvCreateVisible)),
             choice(OptionKind::Radio, "rgpFukaGraphMax", "グラフ表示範囲", field(&Settings::FukaGraphMax),
                    texts({"100%", "200%", "300%"}), {}, "負荷グラフ"),
             choice(OptionKind::Radio, "rgpFukaGraphHeight", "グラフの縦サイズ",
                    field(&Settings::FukaGraphHeight), texts({"小 20pix", "中 35pix", "大 50pix"}), {},
                    "負荷グラフ"),
             check("ckbKyuujitsuFukaOff", "休日は負荷表示しない", field(&Settings::KyuujitsuFukaOff),
                   "負荷グラフ"),
             check("ckbInazumaLineVisible", "稲妻線を表示する", field(&Settings::InazumaLineVisible),
                   "稲妻線"),
             colour("pnlInazumaLineColor", "線の色", field(&Settings::InazumaLineColor), "稲妻線"),
             choice(OptionKind::Combo, "cmbInazumaLineWidth", "線の太さ", field(&Settings::InazumaLineWidth),
                    widths, {1, 2, 3}, "稲妻線"),
         });

    // speStHour and speEdHour have empty captions and share their group with lblJikan, whose text
    // the dialog computes from the two; lblJikan has an empty setting, so fill and store skip it.
    page("tbsZenpanCalendar", "全般", "カレンダ",
         {
             browse(OptionKind::Folder, "edtDateIniDir", "カレンダーファイル（Date.ini）のフォルダ",
                    field(&Settings::DateIniDir), "btnOpen1", "参照(&O)"),
             spin("speCustomTimeScale", "タイムスケールが任意の場合の日数", field(&Settings::CustomTimeScale),
                  2, 9999, "日間"),
             spin("speStHour", "", field(&Settings::StartHour), 0, 24, "時　～", "１日の稼働時間"),
             spin("speEdHour", "", field(&Settings::EndHour), 0, 24, "時", "１日の稼働時間"),
             make(OptionKind::Label, "lblJikan", "", {}, "１日の稼働時間"),
             colour("pnlDatePanelColor", "背景色", field(&Settings::DatePanelColor),
                    "日付色設定（カレンダー部分）"),
             colour("pnlDateLineColor", "線色", field(&Settings::DateLineColor),
                    "日付色設定（カレンダー部分）"),
             colour("pnlDateFontColor", "フォント色", field(&Settings::DateFontColor),
                    "日付色設定（カレンダー部分）"),
             colour("pnlDateTodayColor", "現在日", field(&Settings::DateTodayColor),
                    "日付色設定（カレンダー部分）"),
             colour("pnlDateColor1", "奇数日", field(&Settings::DateColor1),
                    "日付色設定（チャート貼り付け部分）"),
             colour("pnlDateColor2", "偶数日", field(&Settings::DateColor2),
                    "日付色設定（チャート貼り付け部分）"),
             colour("pnlHorydayColor", "休日", field(&Settings::HorydayColor),
                    "日付色設定（チャート貼り付け部分）"),
             check("ckbHorydayColorOnly", "印刷する場合は休日色のみ対象", field(&Settings::HorydayColorOnly)),
             check("ckbShowWeekNo", "週番号を表示する (新年の最初の木曜日がある週が第1週)",
                   field(&Settings::ShowWeekNo)),
         });

    // Any stored character set but "Shift_JIS" shows as "UTF-8".
    page(
        "tbsZenpanXml", "全般", "XML",
        {
            browse(OptionKind::Text, "edtXsl", "XSLファイルのフォルダ", field(&Settings::XSL), "btnOpen2",
                   "参照(&F)"),
            check("ckbLink", "XMLファイルにけるばろを関連付ける", field(&Settings::XmlKelvaroLink)),
            choice(OptionKind::Radio, "rgpStrSet", "保存する際の文字セット", field(&Settings::EncodingStrSet),
                   texts({"Shift_JIS", "UTF-8"}), same(texts({"Shift_JIS", "UTF-8"})), "", 1),
        });

    // SubItemListFit is a bool edited as two radio entries through flagAsNumber.
    page("tbsItemKihon", "項目", "基本設定",
         {
             check("ckbItemTextWordWrap", "文字列が項目幅をはみ出した場合自動的に折り返す",
                   field(&Settings::ItemTextWordWrap)),
             colour("pnlSelectItemColor", "項目が選択された時の枠の色", field(&Settings::ItemSelectColor)),
             choice(OptionKind::Radio, "rgpSubItemListFit", "サブ項目の縦幅",
                    flagAsNumber(&Settings::SubItemListFit),
                    texts({"サブ項目の高さを変えずに行を追加する",
                           "項目の高さを変えずにサブ項目の縦幅を調整する"})),
             ime("rgpItemImeMode", field(&Settings::ItemImeMode)),
         });

    // edtItemHeightExit reads back the 20 to 300 limits of edtItemHeight.
    page("tbsItemShokichi", "項目", "初期値",
         {
             number("edtItemHeight", "項目を作成時の縦幅", field(&Settings::ItemDefHeight), 20, 300),
             colour("pnlItemColor", "背景色の初期値", field(&Settings::ItemColor)),
             fontName("cmbItemFontName", field(&Settings::ItemFontName), "フォントの初期値"),
             fontSize("cmbItemFontSize", field(&Settings::ItemSize), "フォントの初期値"),
             colour("pnlItemFontColor", "文字色", field(&Settings::ItemFontColor), "フォントの初期値"),
         });

    // Captions and names pair by index with the Hint elements 0 to 9.
    const char *hintCaptions[] = {"内容",   "開始日", "終了日", "全日数",   "稼動日",
                                  "予定数", "実績数", "達成率", "グループ", "備考"};
    const char *hintNames[] = {"ckbNaiyou",   "ckbKaisibi",    "ckbShuuryoubi", "ckbZennissuu", "ckbKadoubi",
                               "ckbYoteisuu", "ckbJissekisuu", "ckbTasseiritu", "ckbGroup",     "ckbBikou"};
    std::vector<OptionControl> chartKihon{
        check("ckbAutoMove", "チャートの重なりを自動で補正する", field(&Settings::AutoMove)),
        check("ckbChartInfoOpen", "チャート追加時チャート情報設定を開く", field(&Settings::ChartSettingOpen)),
        check("ckbChartSettingDblClickOpen", "ダブルクリックでチャート情報設定を開く",
              field(&Settings::ChartSettingDblClickOpen)),
        check("ckbChartTextFit", "チャート内容表示を右にはみ出さない", field(&Settings::ChartTextFit)),
        check("ckbChartFrame3D", "チャート枠3D表示", field(&Settings::ChartFrame3D)),
        check("ckbDateFit", "チャートの位置を日に合わせる", field(&Settings::DateFit)),
        check("ckbChartGroupText", "チャートにグループ名を表示する", field(&Settings::ChartGroupText)),
        check("ckbChartSuuryouText", "チャートに予定数・実績数を表示する",
              field(&Settings::ChartSuuryouText)),
        check("ckbChartHeightRatio", "チャートの縦幅を自動調整する", field(&Settings::ChartHeightRatio)),
        check("ckbChartHeightNotMouse", "マウスでのチャート縦幅変更を不可にする",
              field(&Settings::ChartHeightNotMouse)),
        check("ckbChartMovePopup", "移動中チャートの日付をポップアップ表示する",
              field(&Settings::ChartMovePopup)),
        check("ckbChartDateDisp", "チャートの上部に日付を表示する", field(&Settings::ChartDateDisp)),
        check("ckbChartTimeDisp", "チャートの上部に時間を表示する", field(&Settings::ChartTimeDisp)),
        check("ckbChartKanlenMark", "チャートにファイル関連付けマークを表示する",
              field(&Settings::ChartKanlenMark)),
        check("ckbChartTextDrawUpper", "チャート内容をチャートの上に表示する",
              field(&Settings::ChartTextDrawUpper)),
        check("ckbChartInvisibility", "完了チャートを不可視にする", field(&Settings::ChartInvisibility)),
    };
    // Ten matches the entries of both arrays; entry i edits Hint[i] and is grouped under "Hint表示".
    for (int i = 0; i < 10; ++i)
        chartKihon.push_back(check(hintNames[i], hintCaptions[i], hintLine(i), "Hint表示"));
    // The IME radio group comes after the ten hint boxes and ends their check run.
    chartKihon.push_back(ime("rgpChartImeMode", field(&Settings::ChartImeMode)));
    page("tbsChartKihon", "チャート", "基本設定", std::move(chartKihon));

    // Stored pen styles 0 and 2 map to entries 0 and 1; any other style shows the solid entry,
    // fallback 0.
    OptionControl linkLineStyle =
        choice(OptionKind::Radio, "rgpLinkLineStyle", "線種", field(&Settings::LinkLinePenStyle),
               texts({"実線", "点線(細)"}), {0, 2}, "リンク線");
    // Object names for the two buttons; the dialog uses them to connect rbnLinkLineDotClick and to
    // select the solid line from cmbLinkLineWidthChange.
    linkLineStyle.buttonNames = texts({"rbnLinkLineSolid", "rbnLinkLineDot"});
    OptionControl endBrush =
        check("ckbChartEndBrushStyle", "網掛表示", field(&Settings::ChartEndBrushStyle), "チャートの表示色");
    endBrush.values = {0, 5}; // the solid and the backward-diagonal brush
    page("tbsChartGaikan", "チャート", "外観",
         {
             colour("pnlSelectChartColor", "選択枠の色", field(&Settings::SelectColor), "チャートの表示色"),
             colour("pnlChartEndColor", "完了したチャートの色", field(&Settings::ChartEndColor),
                    "チャートの表示色"),
             endBrush,
             colour("pnlJissekiColor", "仕掛", field(&Settings::JissekiColor), "実績バーの色"),
             colour("pnlJissekiEndColor", "完了", field(&Settings::JissekiEndColor), "実績バーの色"),
             choice(OptionKind::Radio, "rgpJisseki", "実績バーの表示方法", field(&Settings::JissekiHyouji),
                    texts({"予定数に対する比率", "着手日～実績日で表示"})),
             colour("pnlStartDateColoe", "開始", field(&Settings::ChartStartDateColor),
                    "チャートの開始終了日付の色"),
             colour("pnlEndDateColoe", "終了", field(&Settings::ChartEndDateColor),
                    "チャートの開始終了日付の色"),
             choice(OptionKind::Radio, "rgpChartPointMark", "開始終了マーク",
                    field(&Settings::ChartPointMark), texts({"無し", "▼ ▼", "▽ ▽"})),
             linkLineStyle,
             colour("pnlLinkLineColor", "リンク線の色", field(&Settings::LinkLineColor), "リンク線"),
             choice(OptionKind::Combo, "cmbLinkLineWidth", "リンク線の太さ", field(&Settings::LinkLineWidth),
                    widths, {1, 2, 3}, "リンク線"),
             choice(OptionKind::Combo, "cmbLinkLinePattern", "線の引き方", field(&Settings::LinkLinePattern),
                    texts({"直角線", "直線(斜め線)"}), {1, 2}, "リンク線"),
             check("ckbArrow", "矢印を表示する", field(&Settings::LinkLineArrow), "リンク線"),
             check("ckbKijunVisible", "基準計画を表示する", field(&Settings::KijunVisible), "基準計画"),
             colour("pnlKijunColor", "基準計画の色", field(&Settings::KijunColor), "基準計画"),
             colour("pnlCriticalPathColor", "クリティカルパスの色", field(&Settings::CriticalPathColor),
                    "クリティカルパス"),
         });

    OptionControl position =
        choice(OptionKind::Combo, "cmbPosition", "位置", field(&Settings::ChartDefPosition), positions());
    // Hidden, yet still filled and stored: a stored index outside 0 to 2 is shown as 0 and written
    // back as 0.
    position.hidden = true;
    // edtChartHeight gets the minimum 8 that edtChartHeightValidate enforces. cmbChartAlignment
    // falls back to entry 1, "中央", for stored text that is none of the three.
    page("tbsChartShokichi", "チャート", "初期値",
         {
             colour("pnlChartColor", "新規作成時のカラー", field(&Settings::ChartColor2)),
             number("edtChartHeight", "チャート縦幅の初期値", field(&Settings::ChartDefHeight), 8, 0),
             fontName("cmbChartFontName", field(&Settings::ChartFontName), "フォント 初期値"),
             choice(OptionKind::Combo, "cmbChartAlignment", "位置", field(&Settings::ChartAlignment),
                    alignments(), same(alignments()), "フォント 初期値", 1),
             fontSize("cmbChartFontSize", field(&Settings::ChartSize), "フォント 初期値"),
             colour("pnlChartFontColor", "文字色", field(&Settings::ChartFontColor), "フォント 初期値"),
             position,
         });

    page("tbsEventKihon", "イベント", "基本設定", {ime("rgpEventImeMode", field(&Settings::EventImeMode))});

    // Markers are stored as the symbol text itself through same(); an unknown symbol shows the
    // first, "△".
    const QStringList markers =
        texts({"△", "▲", "▽", "▼", "○", "◎", "●", "□", "■", "◇", "◆", "♯", "※", "＊"});
    // cmbEventPosition has no values list, so it stores the entry index, while the alignments
    // store their text.
    page("tbsEventShokichi", "イベント", "初期値",
         {
             choice(OptionKind::Combo, "cmbEventMarker", "マーカー", field(&Settings::EventDefMarker),
                    markers, same(markers), "マーカー・表示位置の初期値"),
             choice(OptionKind::Combo, "cmbEventPosition", "位置", field(&Settings::EventDefPosition),
                    positions(), {}, "マーカー・表示位置の初期値"),
             fontName("cmbEventFontName", field(&Settings::EventFontName), "フォントの初期値"),
             fontSize("cmbEventFontSize", field(&Settings::EventSize), "フォントの初期値"),
             colour("pnlEventFontColor", "文字色", field(&Settings::EventFontColor), "フォントの初期値"),
         });

    // MemoAlignment has no fallback argument, so an unknown text shows entry 0, "左寄せ", unlike the
    // chart alignment's entry 1.
    page("tbsMemoShokichi", "メモ", "初期値",
         {
             colour("pnlMemoColor", "背景色の初期値", field(&Settings::MemoColor)),
             fontName("cmbMemoFontName", field(&Settings::MemoFontName), "フォントの初期値"),
             choice(OptionKind::Combo, "cmbMemoAlignment", "位置", field(&Settings::MemoAlignment),
                    alignments(), same(alignments()), "フォントの初期値"),
             fontSize("cmbMemoFontSize", field(&Settings::MemoSize), "フォントの初期値"),
             colour("pnlMemoFontColor", "文字色", field(&Settings::MemoFontColor), "フォントの初期値"),
         });

    // ckbAutoBackup's handler enables or disables the count, the folder and the Button1 browse
    // button below it.
    page("tbsBackup", "運用", "バックアップ",
         {
             check("ckbAutoBackup", "バックアップを有効にする。", field(&Settings::AutoBackup)),
             spin("speBackupCount", "バックアップの履歴を残す回数", field(&Settings::BackupCount), 1, 99),
             browse(OptionKind::Folder, "edtBackupDir", "バックアップのフォルダ", field(&Settings::BackupDir),
                    "Button1", "参照(&O)"),
             spin("speAutoSaveMinutes", "復元用データを保存する間隔（0 で保存しない）",
                  field(&Settings::AutoSaveMinutes), 0, 1440, "分"),
         });
    return pages;
}

} // namespace

QStringList ImeModeChoices()
{
    // The order pairs index-wise with ImeModeValues; ime() uses entry 5, the last, as its
    // fallback.
    return texts({"ひらがな", "全角カタカナ", "全角英数", "半角カタカナ", "半角英数", "制御無し"});
}

QVariantList ImeModeValues()
{
    // Same length and order as ImeModeChoices; the numbers are stored as they stand.
    return {6, 8, 5, 7, 4, 1};
}

const std::vector<OptionPage> &OptionPages()
{
    // Built on the first call and kept; later calls return the same vector, so pointers from
    // FindOptionControl stay valid.
    static const std::vector<OptionPage> pages = makePages();
    return pages;
}

const OptionControl *FindOptionControl(const QString &name)
{
    // Linear search over every page; it returns the first control with that name, or null for an
    // unknown name.
    for (const OptionPage &page : OptionPages())
        for (const OptionControl &control : page.controls)
            if (name == QLatin1String(control.name))
                return &control;
    return nullptr;
}

int OptionEntryOf(const OptionControl &control, const QVariant &stored)
{
    // The stored value is the entry index: 2 shows entry 2 when there are at least three choices,
    // while -1 or an index past the end shows the fallback.
    if (control.values.isEmpty()) {
        const int index = stored.toInt();
        return index >= 0 && index < control.choices.size() ? index : control.fallback;
    }
    // The stored value must equal a list element: a stored 2 in {0, 2} gives entry 1, while a
    // stored 3 gives the fallback.
    const int index = int(control.values.indexOf(stored));
    return index >= 0 ? index : control.fallback;
}

QVariant OptionValueOf(const OptionControl &control, int entry)
{
    // The entry index itself is the stored value.
    if (control.values.isEmpty())
        return entry;
    // An entry beyond the list stores the fallback's value; entry 4 of {1, 2, 3} with fallback 0
    // stores 1.
    return control.values.value(entry, control.values.value(control.fallback));
}

#pragma once

#include "platform/colorvalue.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Window placement as kept in section "Window" with the prefix "Form": placement flags, show state,
// maximised position and the normal rectangle (X, Y = left, top; XSize, YSize = right and bottom
// edges). `present` tells whether the file held it.
struct WindowPlacement
{
    bool present = false;
    int flags = 0;
    int show = 0;
    int maxX = -1;
    int maxY = -1;
    int x = 0;
    int y = 0;
    int xSize = 0;
    int ySize = 0;
};

// Where one toolbar stood at close, kept in section "frmMain_" + the toolbar's name.
struct ToolbarPosition
{
    bool visible = true;
    QString dockedTo;
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;
    QString lastDock;
    int rev = 0;
};

// Every user preference kept in "Kelvaro2.ini". Member names are the keys of the file; the
// initialisers are the defaults of a fresh start. Defaults that name the program folder
// (`DateIniDir`, `XSL`, `KanlenPath`) are set by `Settings(folder)`, given the program folder on
// Windows and the data folder elsewhere (`Folders::defaultsFolder`); off Windows `XSL` is the
// bare name "Kelvaro2.xsl", which every saved schedule names and no folder of the user's.
struct Settings
{
    // The style sheet a schedule names by default off Windows.
    static inline const QString kDefaultXsl = QStringLiteral("Kelvaro2.xsl");

    Settings() = default;
    explicit Settings(const QString &defaultsFolder);

    // [Window]
    WindowPlacement Form;
    bool DialogShow = true; // "Dialog.Show": the chart-information switch, written at close only

    // [Chart]
    bool AutoMove = true;
    int32_t ChartColor2 = 0x80FFFF;
    int32_t SelectColor = 0x00FFFF;
    int32_t JissekiColor = 0x0000FF;
    int32_t JissekiEndColor = 0xFF0000;
    int32_t ChartEndColor = 0x808080;
    int ChartEndBrushStyle = 5;
    int JissekiHyouji = 0;
    QString ChartFontName = QStringLiteral("ＭＳ ゴシック");
    int ChartSize = 9;
    QString ChartAlignment = QStringLiteral("中央");
    int32_t ChartFontColor = ColorValue::kWindowText;
    bool DateFit = false;
    std::array<bool, 10> Hint{true, true, true, true, true, true, true, true, true, true}; // Hint1..Hint10
    bool ChartGroupText = false;
    bool ChartSuuryouText = false;
    bool ChartHeightRatio = true;
    bool ChartHeightNotMouse = false;
    int ChartDefHeight = 30;
    int ChartDefPosition = 1;
    int ChartImeMode = 6;
    bool ChartKanlenMark = true;
    QString KanlenPath;
    bool ChartTextDrawUpper = false;
    bool ChartInvisibility = true;
    bool ChartMovePopup = true;
    bool ChartDateDisp = true;
    bool ChartTimeDisp = false;
    int32_t ChartStartDateColor = 0x0000FF;
    int32_t ChartEndDateColor = 0xFF0000;
    int ChartPointMark = 0;
    int LinkLinePenStyle = 2;
    int32_t LinkLineColor = 0xFF0000;
    bool LinkLineArrow = true;
    int LinkLineWidth = 2;
    int LinkLinePattern = 1;
    // The baseline bar under a chart that moved from its baseline.
    bool KijunVisible = true;
    int32_t KijunColor = 0x606060;
    // The outline of the charts whose end decides the last end date, and of their links.
    bool CriticalPathVisible = false;
    int32_t CriticalPathColor = 0x0000FF;

    // [Item]
    int ItemImeMode = 6;
    bool ItemTextWordWrap = true;
    int32_t ItemColor = ColorValue::kWindow;
    int32_t ItemSelectColor = 0x00FFFF; // key "SelectColor" of section "Item"
    int ItemDefHeight = 50;
    QString ItemFontName = QStringLiteral("ＭＳ ゴシック");
    int ItemSize = 9;
    int32_t ItemFontColor = ColorValue::kWindowText;
    bool SubItemListFit = false;

    // [Event]
    QString EventFontName = QStringLiteral("ＭＳ ゴシック");
    int EventSize = 9;
    int32_t EventFontColor = ColorValue::kWindowText;
    QString EventDefMarker = QStringLiteral("△");
    int EventDefPosition = 1;
    int EventImeMode = 6;

    // [Memo]
    int32_t MemoColor = ColorValue::kWindow;
    QString MemoFontName = QStringLiteral("ＭＳ ゴシック");
    int MemoSize = 9;
    int32_t MemoFontColor = ColorValue::kWindowText;
    QString MemoAlignment = QStringLiteral("左寄せ");

    // [Other]
    QString Version = QStringLiteral("0");
    bool InitialLoad = true;
    bool todayStart = false;
    QString XSL;
    int32_t DateColor1 = 0xFFFFFF;
    int32_t DateColor2 = 0xE3E3E3;
    int32_t HorydayColor = 0x02C6CEFF;
    bool HorydayColorOnly = true;
    bool ChartSettingOpen = false;
    bool InazumaLineVisible = false;
    int32_t InazumaLineColor = 0x8000FF;
    int InazumaLineWidth = 1;
    bool ChartSettingDblClickOpen = false;
    bool ChartTextFit = true;
    bool ChartFrame3D = true;
    bool ToDoListOpen = true;
    bool EventFront = false;
    bool WeekLine = false;
    bool RepWeekLine = false;
    bool EventNameHide = false;
    bool UndoInvalid = false;
    // Steps of edit history kept for undo and redo (1 keeps only the last edit).
    int UndoLevels = 100;
    bool ReadOnlyModeStrat = false;
    bool StartVersionCheck = false;
    bool CsvCreateVisible = false;
    QString EncodingStrSet = QStringLiteral("Shift_JIS");
    int FukaGraphMax = 0;
    int FukaGraphHeight = 0;
    bool KyuujitsuFukaOff = true;
    int PRep2Orientation = 0;
    int PRep4Orientation = 0;
    int PrintDateFormat = 0;
    int32_t FontColorPalette = ColorValue::kNone;
    int32_t BackColorPalette = ColorValue::kNone;
    QString ProxyServer;
    int ProxyPort = 0;
    // The longest a web load may take as a whole, in seconds (besides the wait for each piece).
    int WebLoadSeconds = 120;
    std::array<QString, 6> URL; // URL1..URL6
    // Where the update check reads the published version, and the web page it offers to open;
    // empty: no update check.
    QString UpdateNoticeURL;
    QString WebSiteURL;
    QString DateIniDir;
    QString BackupDir;
    int BackupCount = 10;
    bool AutoBackup = true;
    // Minutes between recovery copies of a modified document; 0 = no recovery copies.
    int AutoSaveMinutes = 5;
    // YoubiKyuujitsuSUN .. YoubiKyuujitsuSAT, index 0 = Sunday.
    std::array<bool, 7> YoubiKyuujitsu{true, false, false, false, false, false, false};
    std::array<QString, 4> HankoName{QStringLiteral("承認"), QStringLiteral("査閲"), QStringLiteral("担当者"),
                                     QStringLiteral("作成者")};
    std::array<int, 9> ToDoListColWidth{132, 97, 102, 88, 88, 50, 88, 50, 35};
    bool XmlKelvaroLink = false;
    bool ShowWeekNo = false;
    int PrinterIndex = -1;
    int StartHour = 8;
    int EndHour = 17;
    int CustomTimeScale = 7;
    int ToDoJyouken = 1;

    // [Show]
    bool StatusBar = true;
    bool ChartInfo = true;

    // [Date]
    int32_t DatePanelColor = 0xFFFFFF;
    int32_t DateLineColor = 0x808080;
    int32_t DateFontColor = 0x000000;
    int32_t DateTodayColor = 0xFFD6AC;

    // [FileNames] MRU1..MRU6, most recent first.
    static constexpr int kRecentFileCount = 6;
    QStringList recentFiles;

    // Sections "frmMain_" + toolbar name; restored only when `Version` reads as 2.18 or more.
    QMap<QString, ToolbarPosition> toolbars;

    // Working hours per day: EndHour - StartHour, 9 when the two are equal.
    int workingHoursPerDay() const { return EndHour == StartHour ? 9 : EndHour - StartHour; }
};

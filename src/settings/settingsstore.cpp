/*
 * Loads and saves `Settings` through an in-memory `IniFile`, keeping every line of the file it
 * does not own. `LoadSettings` reads the window placement, then every key listed in `visitKeys`
 * through `KeyReader`, then `Version`. It then repairs values other code relies on and settles the
 * backup folder, and only after that reads the toolbar sections and the recent-file list.
 * `SaveSettings` first loads the existing file so unknown sections and keys survive, then writes
 * through `KeyWriter` the same `visitKeys` list, so a key added there is both read and written.
 * The result is saved in one atomic replace.
 */
#include "settingsstore.h"

#include "inifile.h"
#include "platform/folders.h"
#include "settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>

namespace {

// Section names are looked up case-insensitively by `IniFile`; the toolbar prefix is also matched
// case-insensitively when reading.
const QString kWindow = QStringLiteral("Window");
const QString kChart = QStringLiteral("Chart");
const QString kItem = QStringLiteral("Item");
const QString kEvent = QStringLiteral("Event");
const QString kMemo = QStringLiteral("Memo");
const QString kOther = QStringLiteral("Other");
const QString kShow = QStringLiteral("Show");
const QString kDate = QStringLiteral("Date");
const QString kFileNames = QStringLiteral("FileNames");
const QString kToolbarPrefix = QStringLiteral("frmMain_");

// Repair values used by `applyReadRules`; they equal the initialisers of `Settings`, so a repaired
// value matches a fresh start.
constexpr int kDefaultStartHour = 8;
constexpr int kDefaultEndHour = 17;
constexpr int kDefaultChartDefHeight = 30;
constexpr int kDefaultItemDefHeight = 50;
constexpr int kDefaultCustomTimeScale = 7;
// Floors and bounds for values other code loops over or indexes with: a column width below 2
// becomes 2, and a backup count is kept between 1 and 99.
constexpr int kMinToDoListColWidth = 2;
constexpr int kMinBackupCount = 1;
constexpr int kMaxBackupCount = 99;

// Builds numbered keys, e.g. ("MRU", 3) gives "MRU3"; `prefix` is read as Latin-1.
QString numbered(const char *prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

// Every key of the sections "Chart", "Item", "Event", "Memo", "Other" (but `Version`), "Show" and
// "Date", in the order of the file. `S` is `Settings` when reading and `const Settings` when
// writing; the visitor reads into or writes from the members. Integer ranges name the values the
// users of a setting can handle (enumerations, array indexes, widths); a stored value outside
// them counts as unreadable.
template <typename S, typename Visitor> void visitKeys(S &s, Visitor &v)
{
    // Keys that are missing from a new file are appended in this order, so a fresh file lists them
    // as they are visited here.
    v.flag(kChart, "AutoMove", s.AutoMove);
    v.color(kChart, "ChartColor2", s.ChartColor2);
    v.color(kChart, "SelectColor", s.SelectColor);
    v.color(kChart, "JissekiColor", s.JissekiColor);
    v.color(kChart, "JissekiEndColor", s.JissekiEndColor);
    v.color(kChart, "ChartEndColor", s.ChartEndColor);
    v.integer(kChart, "ChartEndBrushStyle", s.ChartEndBrushStyle, 0, 7);
    v.integer(kChart, "JissekiHyouji", s.JissekiHyouji, 0, 1);
    v.text(kChart, "ChartFontName", s.ChartFontName);
    v.integer(kChart, "ChartSize", s.ChartSize);
    v.text(kChart, "ChartAlignment", s.ChartAlignment);
    v.color(kChart, "ChartFontColor", s.ChartFontColor);
    v.flag(kChart, "DateFit", s.DateFit);
    // Index 0 maps to key "Hint1", so the ten flags give Hint1..Hint10.
    for (int i = 0; i < int(s.Hint.size()); ++i)
        v.flag(kChart, numbered("Hint", i + 1), s.Hint[i]);
    v.flag(kChart, "ChartGroupText", s.ChartGroupText);
    v.flag(kChart, "ChartSuuryouText", s.ChartSuuryouText);
    v.flag(kChart, "ChartHeightRatio", s.ChartHeightRatio);
    v.flag(kChart, "ChartHeightNotMouse", s.ChartHeightNotMouse);
    v.integer(kChart, "ChartDefHeight", s.ChartDefHeight);
    v.integer(kChart, "ChartDefPosition", s.ChartDefPosition, 0, 2);
    v.integer(kChart, "ChartImeMode", s.ChartImeMode);
    v.flag(kChart, "ChartKanlenMark", s.ChartKanlenMark);
    v.folder(kChart, "KanlenPath", s.KanlenPath);
    v.flag(kChart, "ChartTextDrawUpper", s.ChartTextDrawUpper);
    v.flag(kChart, "ChartInvisibility", s.ChartInvisibility);
    v.flag(kChart, "ChartMovePopup", s.ChartMovePopup);
    v.flag(kChart, "ChartDateDisp", s.ChartDateDisp);
    v.flag(kChart, "ChartTimeDisp", s.ChartTimeDisp);
    v.color(kChart, "ChartStartDateColor", s.ChartStartDateColor);
    v.color(kChart, "ChartEndDateColor", s.ChartEndDateColor);
    v.integer(kChart, "ChartPointMark", s.ChartPointMark, 0, 2);
    v.integer(kChart, "LinkLinePenStyle", s.LinkLinePenStyle, 0, 5);
    v.color(kChart, "LinkLineColor", s.LinkLineColor);
    v.flag(kChart, "LinkLineArrow", s.LinkLineArrow);
    v.integer(kChart, "LinkLineWidth", s.LinkLineWidth, 1, 3);
    v.integer(kChart, "LinkLinePattern", s.LinkLinePattern, 1, 2);
    v.flag(kChart, "KijunVisible", s.KijunVisible);
    v.color(kChart, "KijunColor", s.KijunColor);
    v.flag(kChart, "CriticalPathVisible", s.CriticalPathVisible);
    v.color(kChart, "CriticalPathColor", s.CriticalPathColor);

    v.integer(kItem, "ItemImeMode", s.ItemImeMode);
    v.flag(kItem, "ItemTextWordWrap", s.ItemTextWordWrap);
    v.color(kItem, "ItemColor", s.ItemColor);
    v.color(kItem, "SelectColor", s.ItemSelectColor);
    v.integer(kItem, "ItemDefHeight", s.ItemDefHeight);
    v.text(kItem, "ItemFontName", s.ItemFontName);
    v.integer(kItem, "ItemSize", s.ItemSize);
    v.color(kItem, "ItemFontColor", s.ItemFontColor);
    v.flag(kItem, "SubItemListFit", s.SubItemListFit);

    v.text(kEvent, "EventFontName", s.EventFontName);
    v.integer(kEvent, "EventSize", s.EventSize);
    v.color(kEvent, "EventFontColor", s.EventFontColor);
    v.text(kEvent, "EventDefMarker", s.EventDefMarker);
    v.integer(kEvent, "EventDefPosition", s.EventDefPosition, 0, 2);
    v.integer(kEvent, "EventImeMode", s.EventImeMode);

    v.color(kMemo, "MemoColor", s.MemoColor);
    v.text(kMemo, "MemoFontName", s.MemoFontName);
    v.integer(kMemo, "MemoSize", s.MemoSize);
    v.color(kMemo, "MemoFontColor", s.MemoFontColor);
    v.text(kMemo, "MemoAlignment", s.MemoAlignment);

    v.flag(kOther, "InitialLoad", s.InitialLoad);
    v.flag(kOther, "todayStart", s.todayStart);
    v.text(kOther, "XSL", s.XSL);
    v.color(kOther, "DateColor1", s.DateColor1);
    v.color(kOther, "DateColor2", s.DateColor2);
    v.color(kOther, "HorydayColor", s.HorydayColor);
    v.flag(kOther, "HorydayColorOnly", s.HorydayColorOnly);
    v.flag(kOther, "ChartSettingOpen", s.ChartSettingOpen);
    v.flag(kOther, "InazumaLineVisible", s.InazumaLineVisible);
    v.color(kOther, "InazumaLineColor", s.InazumaLineColor);
    v.integer(kOther, "InazumaLineWidth", s.InazumaLineWidth, 1, 3);
    v.flag(kOther, "ChartSettingDblClickOpen", s.ChartSettingDblClickOpen);
    v.flag(kOther, "ChartTextFit", s.ChartTextFit);
    v.flag(kOther, "ChartFrame3D", s.ChartFrame3D);
    v.flag(kOther, "ToDoListOpen", s.ToDoListOpen);
    v.flag(kOther, "EventFront", s.EventFront);
    v.flag(kOther, "WeekLine", s.WeekLine);
    v.flag(kOther, "RepWeekLine", s.RepWeekLine);
    v.flag(kOther, "EventNameHide", s.EventNameHide);
    v.flag(kOther, "UndoInvalid", s.UndoInvalid);
    v.integer(kOther, "UndoLevels", s.UndoLevels, 1, 1000);
    v.flag(kOther, "ReadOnlyModeStrat", s.ReadOnlyModeStrat);
    v.flag(kOther, "StartVersionCheck", s.StartVersionCheck);
    v.flag(kOther, "CsvCreateVisible", s.CsvCreateVisible);
    v.text(kOther, "EncodingStrSet", s.EncodingStrSet);
    v.integer(kOther, "FukaGraphMax", s.FukaGraphMax, 0, 2);
    v.integer(kOther, "FukaGraphHeight", s.FukaGraphHeight, 0, 2);
    v.flag(kOther, "KyuujitsuFukaOff", s.KyuujitsuFukaOff);
    v.integer(kOther, "PRep2Orientation", s.PRep2Orientation, 0, 1);
    v.integer(kOther, "PRep4Orientation", s.PRep4Orientation, 0, 1);
    v.integer(kOther, "PrintDateFormat", s.PrintDateFormat, 0, 1);
    v.color(kOther, "FontColorPalette", s.FontColorPalette);
    v.color(kOther, "BackColorPalette", s.BackColorPalette);
    v.text(kOther, "ProxyServer", s.ProxyServer);
    v.integer(kOther, "ProxyPort", s.ProxyPort, 0, 65535);
    v.integer(kOther, "WebLoadSeconds", s.WebLoadSeconds, 1, 86400);
    for (int i = 0; i < int(s.URL.size()); ++i)
        v.text(kOther, numbered("URL", i + 1), s.URL[i]);
    v.text(kOther, "UpdateNoticeURL", s.UpdateNoticeURL);
    v.text(kOther, "WebSiteURL", s.WebSiteURL);
    v.folder(kOther, "DateIniDir", s.DateIniDir);
    v.folder(kOther, "BackupDir", s.BackupDir);
    // No range is given here; `applyReadRules` clamps BackupCount to 1..99 after the whole read.
    v.integer(kOther, "BackupCount", s.BackupCount);
    v.flag(kOther, "AutoBackup", s.AutoBackup);
    // 0 switches the recovery copies off; at most one a day.
    v.integer(kOther, "AutoSaveMinutes", s.AutoSaveMinutes, 0, 1440);
    // Suffixes are taken as stored keys; there are seven, one for each entry of `YoubiKyuujitsu`,
    // and index 0 gives "YoubiKyuujitsuSUN".
    static const char *const weekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRY", "SAT"};
    for (int i = 0; i < int(s.YoubiKyuujitsu.size()); ++i)
        v.flag(kOther, QLatin1String("YoubiKyuujitsu") + QLatin1String(weekdays[i]), s.YoubiKyuujitsu[i]);
    for (int i = 0; i < int(s.HankoName.size()); ++i)
        v.text(kOther, numbered("HankoName", i + 1), s.HankoName[i]);
    for (int i = 0; i < int(s.ToDoListColWidth.size()); ++i)
        v.integer(kOther, numbered("ToDoListColWidth", i + 1), s.ToDoListColWidth[i]);
    v.flag(kOther, "XmlKelvaroLink", s.XmlKelvaroLink);
    v.flag(kOther, "ShowWeekNo", s.ShowWeekNo);
    // The lower bound -1 admits the default -1 read back from the file.
    v.integer(kOther, "PrinterIndex", s.PrinterIndex, -1, INT_MAX);
    // The two hours are not range-checked one by one; `applyReadRules` judges them as a pair.
    v.integer(kOther, "StartHour", s.StartHour);
    v.integer(kOther, "EndHour", s.EndHour);
    v.integer(kOther, "CustomTimeScale", s.CustomTimeScale);
    v.integer(kOther, "ToDoJyouken", s.ToDoJyouken, 0, 2);

    v.flag(kShow, "StatusBar", s.StatusBar);
    v.flag(kShow, "ChartInfo", s.ChartInfo);

    v.color(kDate, "DatePanelColor", s.DatePanelColor);
    v.color(kDate, "DateLineColor", s.DateLineColor);
    v.color(kDate, "DateFontColor", s.DateFontColor);
    v.color(kDate, "DateTodayColor", s.DateTodayColor);
}

// Reads each key into its member, passing the member's current value as the default, so a missing
// or unreadable key keeps what the `Settings` object already held.
class KeyReader
{
public:
    explicit KeyReader(const IniFile &ini) : m_ini(ini) {}

    void flag(const QString &section, const QString &key, bool &value)
    {
        value = m_ini.readFlag(section, key, value);
    }
    void color(const QString &section, const QString &key, int32_t &value)
    {
        value = m_ini.readColor(section, key, value);
    }
    void integer(const QString &section, const QString &key, int &value, int min = INT_MIN, int max = INT_MAX)
    {
        // An unreadable value yields the default, and an in-range but unwanted value is not
        // possible past this test: e.g. LinkLineWidth stored as 5 with range 1..3 leaves the
        // member at its previous 2.
        const int read = m_ini.readInteger(section, key, value);
        if (read >= min && read <= max)
            value = read;
    }
    void text(const QString &section, const QString &key, QString &value)
    {
        value = m_ini.readText(section, key, value);
    }
    void folder(const QString &section, const QString &key, QString &value)
    {
        // A folder of another system (a settings file carried over from Windows), a relative
        // path or an empty value names no folder here: the default stays.
        const QString stored = m_ini.readText(section, key, value);
        // An accepted folder gets a trailing separator, so later code can append a file name
        // directly.
        if (Folders::isAbsoluteFolderPath(stored))
            value = Folders::withTrailingSeparator(stored);
    }

private:
    const IniFile &m_ini;
};

// Writes each member as it stands; the range parameters are accepted only to match `KeyReader`'s
// signature and are not checked.
class KeyWriter
{
public:
    explicit KeyWriter(IniFile &ini) : m_ini(ini) {}

    void flag(const QString &section, const QString &key, bool value)
    {
        m_ini.writeFlag(section, key, value);
    }
    void color(const QString &section, const QString &key, int32_t value)
    {
        m_ini.writeColor(section, key, value);
    }
    void integer(const QString &section, const QString &key, int value, int = 0, int = 0)
    {
        m_ini.writeInteger(section, key, value);
    }
    void text(const QString &section, const QString &key, const QString &value)
    {
        m_ini.writeText(section, key, value);
    }
    // Folders are stored as text values, inside the same brackets as any other text.
    void folder(const QString &section, const QString &key, const QString &value)
    {
        text(section, key, value);
    }

private:
    IniFile &m_ini;
};

// Placement keys "Form.Flags" … "Form.YSize" of section "Window".
struct PlacementKey
{
    const char *name;
    int WindowPlacement::*member;
};
constexpr PlacementKey kPlacementKeys[] = {
    {"Form.Flags", &WindowPlacement::flags}, {"Form.Show", &WindowPlacement::show},
    {"Form.MaxX", &WindowPlacement::maxX},   {"Form.MaxY", &WindowPlacement::maxY},
    {"Form.X", &WindowPlacement::x},         {"Form.Y", &WindowPlacement::y},
    {"Form.XSize", &WindowPlacement::xSize}, {"Form.YSize", &WindowPlacement::ySize},
};

// Nothing is read unless all four rectangle keys hold integers; otherwise `placement` is left
// untouched, `present` included. Once accepted, each of the eight keys is read with the member's
// current value as default, so a missing "Form.MaxX" keeps -1.
void readPlacement(const IniFile &ini, WindowPlacement &placement)
{
    // The placement counts as stored only when its normal rectangle is there in full.
    bool rectangleRead = true;
    for (const char *name : {"Form.X", "Form.Y", "Form.XSize", "Form.YSize"}) {
        const std::optional<QString> stored = ini.value(kWindow, QLatin1String(name));
        // `value` and `parseInteger` are used instead of `readInteger` because a default would
        // hide whether the key was there at all.
        rectangleRead = rectangleRead && stored && IniFile::parseInteger(*stored);
    }
    if (!rectangleRead)
        return;
    for (const PlacementKey &key : kPlacementKeys)
        placement.*key.member = ini.readInteger(kWindow, QLatin1String(key.name), placement.*key.member);
    placement.present = true;
}

// An absent placement writes nothing, so any Form keys already in the file stay as they were.
void writePlacement(IniFile &ini, const WindowPlacement &placement)
{
    if (!placement.present)
        return;
    for (const PlacementKey &key : kPlacementKeys)
        ini.writeInteger(kWindow, QLatin1String(key.name), placement.*key.member);
}

// Starts from a default `ToolbarPosition`, so a key missing from the section gives its default
// (visible, docked nowhere, zeros).
ToolbarPosition readToolbar(const IniFile &ini, const QString &section)
{
    ToolbarPosition position;
    position.visible = ini.readFlag(section, QStringLiteral("Visible"), position.visible);
    position.dockedTo = ini.readText(section, QStringLiteral("DockedTo"), position.dockedTo);
    position.dockRow = ini.readInteger(section, QStringLiteral("DockRow"), position.dockRow);
    position.dockPos = ini.readInteger(section, QStringLiteral("DockPos"), position.dockPos);
    position.floatLeft = ini.readInteger(section, QStringLiteral("FloatLeft"), position.floatLeft);
    position.floatTop = ini.readInteger(section, QStringLiteral("FloatTop"), position.floatTop);
    position.lastDock = ini.readText(section, QStringLiteral("LastDock"), position.lastDock);
    position.rev = ini.readInteger(section, QStringLiteral("Rev"), position.rev);
    return position;
}

void writeToolbar(IniFile &ini, const QString &section, const ToolbarPosition &position)
{
    ini.writeFlag(section, QStringLiteral("Visible"), position.visible);
    ini.writeText(section, QStringLiteral("DockedTo"), position.dockedTo);
    ini.writeInteger(section, QStringLiteral("DockRow"), position.dockRow);
    ini.writeInteger(section, QStringLiteral("DockPos"), position.dockPos);
    ini.writeInteger(section, QStringLiteral("FloatLeft"), position.floatLeft);
    ini.writeInteger(section, QStringLiteral("FloatTop"), position.floatTop);
    ini.writeText(section, QStringLiteral("LastDock"), position.lastDock);
    ini.writeInteger(section, QStringLiteral("Rev"), position.rev);
}

// Values that other code divides by, indexes with or loops over are brought back into range.
void applyReadRules(Settings &s)
{
    // Heights of 0 or below would give empty or negative rows; they fall back to 30 and 50.
    if (s.ChartDefHeight <= 0)
        s.ChartDefHeight = kDefaultChartDefHeight;
    if (s.ItemDefHeight <= 0)
        s.ItemDefHeight = kDefaultItemDefHeight;
    for (int &width : s.ToDoListColWidth)
        width = std::max(width, kMinToDoListColWidth);
    // E.g. 0 becomes 1 and 150 becomes 99.
    s.BackupCount = std::clamp(s.BackupCount, kMinBackupCount, kMaxBackupCount);

    // Both 0 is the old "not set"; 0 to 24 is a full day. Hours outside a day or a start after the
    // end would give negative or impossible working times.
    const bool bothZero = s.StartHour == 0 && s.EndHour == 0;
    const bool outOfDay = s.StartHour < 0 || s.StartHour > 24 || s.EndHour < 0 || s.EndHour > 24;
    // Examples: 9 and 8 (start after end) become 8 and 17; 0 and 24 are kept; 10 and 10 are kept,
    // and `workingHoursPerDay` then counts 9 hours.
    if (bothZero || outOfDay || s.StartHour > s.EndHour) {
        s.StartHour = kDefaultStartHour;
        s.EndHour = kDefaultEndHour;
    }
    // A scale of 1 or less, or above 9999, becomes 7.
    if (s.CustomTimeScale <= 1 || s.CustomTimeScale > 9999)
        s.CustomTimeScale = kDefaultCustomTimeScale;
}

// `protectedFolder` is tested as a substring of `BackupDir`, case-sensitively; a match clears the
// folder. An empty folder becomes "Backup/" under `dataFolder` and is created together with any
// missing parents.
void prepareBackupFolder(Settings &s, const QString &dataFolder, const QString &protectedFolder)
{
    if (!protectedFolder.isEmpty() && s.BackupDir.contains(protectedFolder))
        s.BackupDir.clear();
    if (s.BackupDir.isEmpty()) {
        s.BackupDir = Folders::withTrailingSeparator(dataFolder) + QStringLiteral("Backup/");
        QDir().mkpath(s.BackupDir);
    }
}

} // namespace

// The C locale keeps "." as the decimal point whatever the user's locale. The version is compared
// as a number, so "2.2" passes (2.2 ≥ 2.18) but "2.100" fails (2.1). An empty or unparsable
// version gives false.
bool ToolbarPositionsRestorable(const QString &version)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(version.trimmed(), &ok);
    return ok && number >= 2.18;
}

QString LoadSettings(const QString &path, Settings &settings, const QString &dataFolder,
                     const QString &protectedFolder)
{
    IniFile ini;
    QString problem;
    // A missing file is a normal first start: no problem is reported and the defaults stay. An
    // existing file that cannot be read reports its reason, but the rest still runs on the empty
    // content, leaving the defaults in place.
    if (!ini.load(path, &problem) && !QFileInfo::exists(path))
        problem.clear();

    // The read steps come before `applyReadRules`, which must see the stored values.
    // `prepareBackupFolder` runs after, so it judges the `BackupDir` just read.
    readPlacement(ini, settings.Form);
    KeyReader reader(ini);
    visitKeys(settings, reader);
    // `Version` is left out of `visitKeys` because saving writes the program's own version, not
    // the one read here.
    settings.Version = ini.readText(kOther, QStringLiteral("Version"), settings.Version);
    applyReadRules(settings);
    prepareBackupFolder(settings, dataFolder, protectedFolder);
#ifndef Q_OS_WIN
    // The style sheet default of earlier versions named the data folder, which holds the user's
    // login name; it becomes the bare name every schedule is saved with now.
    if (!dataFolder.isEmpty() &&
        settings.XSL == Folders::withTrailingSeparator(dataFolder) + Settings::kDefaultXsl)
        settings.XSL = Settings::kDefaultXsl;
#endif

    // A section named only "frmMain_" is skipped by the length test; the toolbar name keeps the
    // case it has in the file.
    settings.toolbars.clear();
    if (ToolbarPositionsRestorable(settings.Version)) {
        for (const QString &section : ini.sectionNames()) {
            if (section.startsWith(kToolbarPrefix, Qt::CaseInsensitive) &&
                section.size() > kToolbarPrefix.size())
                settings.toolbars.insert(section.mid(kToolbarPrefix.size()), readToolbar(ini, section));
        }
    }

    // Empty entries are skipped, so the gaps close: MRU1 empty and MRU2 "a.xml" give the list
    // ["a.xml"].
    settings.recentFiles.clear();
    for (int i = 1; i <= Settings::kRecentFileCount; ++i) {
        const QString file = ini.readText(kFileNames, numbered("MRU", i), QString());
        if (!file.isEmpty())
            settings.recentFiles.append(file);
    }
    return problem;
}

bool SaveSettings(const QString &path, const Settings &settings)
{
    // When the file is missing, the load fails and writing starts from empty content.
    IniFile ini;
    // Keep what an existing file holds besides our keys; a file that is there but cannot be read
    // is not overwritten with a copy that would lose them.
    if (!ini.load(path) && QFileInfo::exists(path))
        return false;

    // The stored version is always the program's current one, whatever `settings.Version` holds.
    ini.writeText(kOther, QStringLiteral("Version"), QLatin1String(kSettingsVersion));
    writePlacement(ini, settings.Form);
    KeyWriter writer(ini);
    visitKeys(settings, writer);
    ini.writeFlag(kWindow, QStringLiteral("Dialog.Show"), settings.DialogShow);

    // Entries beyond six are dropped. Keys above the list's length are removed, so a shorter list
    // does not leave older names to come back on the next load.
    const int recentCount = std::min<int>(settings.recentFiles.size(), Settings::kRecentFileCount);
    for (int i = 1; i <= Settings::kRecentFileCount; ++i) {
        if (i <= recentCount)
            ini.writeText(kFileNames, numbered("MRU", i), settings.recentFiles.at(i - 1));
        else
            ini.removeKey(kFileNames, numbered("MRU", i));
    }

    // Toolbars are written whatever the version; sections of toolbars no longer in the map remain
    // in the file as they were.
    for (auto it = settings.toolbars.cbegin(); it != settings.toolbars.cend(); ++it)
        writeToolbar(ini, kToolbarPrefix + it.key(), it.value());

    // On a failed save the old file stays whole and false is returned; the error text is not
    // passed back.
    return ini.save(path);
}

/*
 * Merges CSV records into a schedule, and detects and decodes the encoding of import files. One
 * Importer is built per import, and its constructor indexes the existing items by text. import()
 * sends each record to item, line, cell or chart handling by its first field, and finish() must
 * run last: it renumbers chart ids when needed, recomputes the item panel width and recomputes
 * each item's geometry. The current item and line (m_item, m_line) carry from one row to the next,
 * so rows act on the rows before them. A failing row adds a message with its line number and the
 * import goes on.
 */
#include "csvimport.h"

#include "file/readervalues.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/itemcolumns.h"
#include "model/itemlines.h"
#include "model/plaintext.h"
#include "model/records.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The width given to each sub-item column that a SUBn row brings into use.
constexpr int kNewColumnWidth = 100;

// Dates of the years 1900 to 2099 are taken; others ("1/2/3" read as the year 1, 9999) are the
// row's date error.
const double kFirstDay = DateTime::fromDate(QDate(CsvImport::kFirstYear, 1, 1));
const double kAfterLastDay = DateTime::fromDate(QDate(CsvImport::kLastYear + 1, 1, 1));

const QString kLineBreak = QStringLiteral("\r\n");

// Texts compare with their line breaks made alike.
QString normalised(const QString &text)
{
    QString result = text;
    // CR LF is replaced first and lone CRs after, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    result.replace(kLineBreak, QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Spreadsheets write a date cell in the ISO form as well ("2026-12-08"): the same date.
QString spreadsheetDate(QString text)
{
    // The lookahead allows only the end, a blank or a T after the day. So "2026-12-08T09:00"
    // becomes "2026/12/08 09:00", while "2026-12-089" is left as it is.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?=$|[ T])"));
    const QRegularExpressionMatch match = iso.match(text);
    if (!match.hasMatch())
        return text;
    QString date = match.captured(1) + u'/' + match.captured(2) + u'/' + match.captured(3);
    QString rest = text.mid(match.capturedLength());
    if (rest.startsWith(u'T'))
        rest[0] = u' ';
    return date + rest;
}

int number(const QString &field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    // Any text that is not a whole integer after trimming, the empty field included, counts as 0.
    return ok ? value : 0;
}

enum class RowKind { Item, Line, Cell, Chart };

RowKind kindOf(const QString &first, int *cellColumn)
{
    if (first == QLatin1String("CHART"))
        return RowKind::Chart;
    if (first == QLatin1String("SUB") || first == QLatin1String("SUB1"))
        return RowKind::Line;
    // SUB2 to SUB9 give the columns 2 to 9. "SUB0", "SUB10" and any other first field make item
    // rows.
    if (first.size() == 4 && first.startsWith(QLatin1String("SUB")) && first[3] >= u'2' && first[3] <= u'9') {
        *cellColumn = first[3].unicode() - u'0';
        return RowKind::Cell;
    }
    return RowKind::Item;
}

// A row's text: its fields from `first` on, one per line.
QString joinedFrom(const QStringList &fields, int first)
{
    // Fields are joined with CR LF, the same break a quoted field carries, so a row "A,B" gives
    // the text "A\r\nB".
    return fields.mid(first).join(kLineBreak);
}

class Importer
{
public:
    Importer(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar, const CsvImportSteps &steps)
        : m_schedule(schedule), m_settings(settings), m_calendar(calendar), m_steps(steps)
    {
        // Rows attach to the first item of their text.
        for (int i = 0; i < int(schedule.itemlist.size()); ++i) {
            // Keys are normalised, so an item whose text uses LF still matches a file row joined
            // with CR LF.
            const QString key = normalised(schedule.itemlist[i]->text);
            if (!m_itemsByText.contains(key))
                m_itemsByText.insert(key, i);
        }
    }

    void import(const CsvRecord &record)
    {
        // fail() prefixes m_lineNumber, so it is set before any check can fail.
        m_lineNumber = record.lineNumber;
        if (record.unclosedQuote) {
            fail(CsvImport::kUnclosedQuote);
            return;
        }
        const QStringList &fields = record.fields;
        // A record whose first field is empty, a blank line for one, is skipped without a message,
        // and the current item and line stay as they are.
        if (fields.isEmpty() || fields[0].isEmpty())
            return;
        int column = 0;
        switch (kindOf(fields[0], &column)) {
        case RowKind::Item:
            // An item row uses every field, the first one included, as its text. The other kinds
            // drop their keyword field.
            itemRow(joinedFrom(fields, 0));
            break;
        case RowKind::Line:
            lineRow(joinedFrom(fields, 1));
            break;
        case RowKind::Cell:
            cellRow(column, joinedFrom(fields, 1));
            break;
        case RowKind::Chart:
            chartRow(fields);
            break;
        }
    }

    CsvImportResult finish()
    {
        // Charts beyond the id range are numbered again, as after a load.
        if (m_schedule.nextChartId > kMaxChartId)
            m_schedule.CheckChartIds();
        // The panel holds the item text and every column in use; items and cells follow.
        int panel = m_schedule.itemwidth;
        // Recomputed here because cellRow may have brought columns into use during the import. One
        // EdgeAfter step is taken per column in use, capped at kSubItemColumns.
        for (int k = 0; k < std::min<int>(m_schedule.subItemColCount, kSubItemColumns); ++k)
            panel = EdgeAfter(panel, m_schedule.subItemWidth[k]);
        m_schedule.itempanel = panel;
        for (const auto &item : m_schedule.itemlist)
            RecomputeItemGeometry(m_schedule, *item);
        // The index of the last item row's item, whether that item was found or added.
        m_result.currentItem = m_item;
        return m_result;
    }

private:
    void fail(const QString &message) { m_result.errors.append(QString::number(m_lineNumber) + message); }

    // m_item stays -1 until an item row is seen, so line, cell and chart rows before it find no
    // item.
    TItem *currentItem() const { return m_item >= 0 ? m_schedule.itemlist[m_item].get() : nullptr; }

    void itemRow(const QString &text)
    {
        const QString key = normalised(text);
        const auto found = m_itemsByText.constFind(key);
        if (found != m_itemsByText.constEnd()) {
            // A matching item is reused, so importing the same file twice adds no second item.
            m_item = found.value();
        } else {
            TItem *item = m_schedule.AddItem(m_settings);
            item->text = text;
            // The new item is the last one in itemlist, so its index is size - 1, and layout runs
            // from that index on.
            m_item = int(m_schedule.itemlist.size()) - 1;
            m_itemsByText.insert(key, m_item);
            if (m_steps.layoutItems)
                m_steps.layoutItems(m_item);
        }
        // Every item row resets the line to 0, so a CHART row right after an item row lands on the
        // item's first line.
        m_line = 0;
    }

    void lineRow(const QString &text)
    {
        TItem *item = currentItem();
        if (!item)
            return;
        // An item that already holds one line gets its lines shown as soon as a line row names it.
        if (item->lineCount() == 1)
            item->subitemvisible = true;
        // An exact match wins over an empty first cell further up.
        const QString key = normalised(text);
        int target = -1;
        for (int i = 0; i < item->lineCount() && target < 0; ++i)
            if (!item->lines[i]->cell(0).text.isEmpty() && normalised(item->lines[i]->cell(0).text) == key)
                target = i;
        for (int i = 0; i < item->lineCount() && target < 0; ++i)
            if (item->lines[i]->cell(0).text.isEmpty())
                target = i;
        if (target < 0) {
            // A row without text makes no line of its own: a later row would fill it, and the
            // same file imported again would add another.
            if (text.isEmpty() || item->lineCount() >= kMaxLines)
                return;
            target = addLine(*item);
        }
        // The row's text replaces the first cell, and m_line then points later cell and chart rows
        // at this line.
        item->lines[target]->cells[0].text = text;
        m_line = target;
    }

    // A line added as "サブ項目の追加" adds it.
    int addLine(TItem &item)
    {
        // The height is taken before the line count changes, so ReanchorMemos can move memos from
        // the old height. The returned index of the new line is the old count.
        const int oldHeight = item.height;
        const int count = item.lineCount();
        const int firstLineHeight = item.lines.empty() ? 0 : item.lines.front()->height;
        item.height = HeightForLineCount(oldHeight, count, count + 1, m_settings.SubItemListFit, firstLineHeight);
        item.subitemvisible = true;
        m_schedule.SetLineCount(item, count + 1, m_settings);
        if (m_steps.layoutItems)
            m_steps.layoutItems(item.index);
        ReanchorMemos(m_schedule, item, oldHeight);
        return count;
    }

    void cellRow(int column, const QString &text)
    {
        TItem *item = currentItem();
        // Cells go to the current line. A row with no item, or with m_line outside the item's
        // lines, is dropped without a message.
        if (!item || m_line < 0 || m_line >= item->lineCount())
            return;
        // Every column up to this one comes into use, each as wide as a new column is.
        while (m_schedule.subItemColCount < column) {
            const int k = m_schedule.subItemColCount;
            m_schedule.subItemWidth[k] = kNewColumnWidth;
            // Each new column's right edge is the previous edge plus 100: a previous edge of 300
            // gives 400, and the next column gets 500.
            m_schedule.subItemRight[k] = m_schedule.subItemRight[k - 1] + kNewColumnWidth;
            m_schedule.subItemColCount = k + 1;
        }
        // cells is indexed from 0, so SUB2 writes cells[1], while cells[0] holds the text of the
        // line row.
        item->lines[m_line]->cells[column - 1].text = text;
    }

    // The hour of a time: `hourField` when the time is given, else `fallback`; checked against the
    // working hours.
    std::optional<double> clockTime(const QStringList &fields, int hourField, int minuteField, bool given, int fallback)
    {
        // An hour that is not given takes the fallback without the range check. The minute is
        // checked in either case.
        const int hour = given ? number(fields.value(hourField)) : fallback;
        // With working hours 8 to 17, an hour field of 18 fails and 17 passes.
        if (given && (hour < m_settings.StartHour || hour > m_settings.EndHour)) {
            fail(QStringLiteral("行目： 時間の値が範囲外です。[") + fields.value(hourField) + QLatin1Char(']'));
            return std::nullopt;
        }
        const int minute = number(fields.value(minuteField));
        if (minute < 0 || minute > 59) {
            fail(QStringLiteral("行目： 分の値が不正です。[") + fields.value(minuteField) + QLatin1Char(']'));
            return std::nullopt;
        }
        return WorkingCalendar::EncodeClockTime(hour, minute, 0, 0);
    }

    std::optional<double> date(const QStringList &fields, int field, const QString &what)
    {
        double value = 0;
        // The ISO form is rewritten first. A date that parses but falls before 1900, or in 2100 or
        // later, still fails.
        if (DateTime::parse(spreadsheetDate(fields.value(field).trimmed()), &value) && value >= kFirstDay &&
            value < kAfterLastDay)
            return value;
        fail(QStringLiteral("行目： ") + what + QStringLiteral("の日付形式が不正です。[") + fields.value(field) + QLatin1Char(']'));
        return std::nullopt;
    }

    void chartRow(const QStringList &fields)
    {
        // Six fields are the fewest a chart row needs: keyword, text, start date, start hour,
        // start minute and end date.
        if (fields.size() < 6) {
            fail(QStringLiteral("行目： 値の個数が足りません。"));
            return;
        }
        TItem *item = currentItem();
        if (!item) {
            fail(QStringLiteral("行目： CHART行の配置が正しくありません。"));
            return;
        }
        // The chart is built in full before it is added. Any failed check returns, and the
        // unique_ptr discards the chart.
        auto chart = std::make_unique<TChart>(m_settings);
        chart->text = fields[1];
        const int startHour = m_settings.StartHour;
        const int endHour = m_settings.EndHour;

        const std::optional<double> start = date(fields, 2, QStringLiteral("開始日"));
        if (!start)
            return;
        const std::optional<double> startTime =
            clockTime(fields, 3, 4, number(fields[3]) != 0 || number(fields[4]) != 0, startHour);
        if (!startTime)
            return;
        chart->startdate = *start + *startTime;
        chart->startposition = m_calendar.PositionOf(chart->startdate);

        const std::optional<double> end = date(fields, 5, QStringLiteral("終了日"));
        if (!end)
            return;
        const std::optional<double> endTime = clockTime(
            fields, 6, 7, number(fields.value(6)) != 0 || number(fields.value(7)) != 0 || startHour == 0, endHour);
        if (!endTime)
            return;
        chart->enddate = *end + *endTime;
        chart->endposition = m_calendar.PositionOf(chart->enddate);
        // Written as a negation, so an end equal to the start fails as well as an end before it.
        if (!(chart->enddate > chart->startdate)) {
            fail(QStringLiteral("行目： 終了日は開始日より後の日付にして下さい。"));
            return;
        }
        // A length that comes out zero (a start at the end of the working day) is repaired as the
        // loader repairs it: one position, and the end follows.
        chart->nissuu = chart->endposition - chart->startposition;
        ScheduleReading::makeLengthPositive(*chart, m_calendar);
        chart->line = m_line;

        // The plan and the actual read as 0 when they are missing or are not integers.
        chart->yotei = number(fields.value(8));
        chart->jisseki = number(fields.value(9));

        if (!actualDates(fields, *chart))
            return;

        chart->ritsu = rate(chart->yotei, chart->jisseki);
        // A chart counts as finished only at exactly 100 percent, after rounding and clamping.
        chart->jissekiend = chart->ritsu == 100;
        chart->bikou = fields.value(16);
        // Rows of one group follow each other: they share the name the row before took (a shared
        // text keeps its block when given the text it holds).
        m_lastGroup = fields.value(17);
        chart->group = m_lastGroup;
        // A grouped chart takes the colour of the first used group slot with that name. Otherwise
        // its colour stays as constructed.
        if (!chart->group.isEmpty())
            for (const GroupSlot &slot : m_schedule.groups)
                if (slot.isUsed() && slot.groupname == chart->group) {
                    chart->color = slot.groupcolor;
                    break;
                }

        // A chart with the same text, start, end and line on this item is dropped without a
        // message and takes no id.
        for (const auto &held : item->chartlist)
            if (held->text == chart->text && held->startdate == chart->startdate && held->enddate == chart->enddate &&
                held->line == chart->line)
                return;
        // The id is taken only after every check has passed, so a dropped row uses up no id.
        chart->idno = m_schedule.takeChartId();
        TChart *placed = item->addChart(std::move(chart));
        // The charts of the file keep the dates it gives them, so that the same file imported
        // again finds every one of them in its place and adds nothing.
        m_placed.insert(placed);
        if (m_steps.chartPlaced)
            m_steps.chartPlaced(*item, *placed, m_placed);
    }

    // The actual start (fields 10-12) and finish (fields 13-15).
    bool actualDates(const QStringList &fields, TChart &chart)
    {
        // An empty field 10 means not started. The start time fields are still checked whenever
        // the row reaches field 12, even when there is no date.
        const bool started = !fields.value(10).isEmpty();
        if (started) {
            const std::optional<double> day = date(fields, 10, QStringLiteral("着手日"));
            if (!day)
                return false;
            chart.chakushubi = *day;
        }
        if (fields.size() >= 13) {
            const std::optional<double> time =
                clockTime(fields, 11, 12, number(fields[11]) != 0, m_settings.StartHour);
            if (!time)
                return false;
            if (started)
                chart.chakushubi += *time;
        }
        const bool finished = !fields.value(13).isEmpty();
        if (finished) {
            const std::optional<double> day = date(fields, 13, QStringLiteral("実績日"));
            if (!day)
                return false;
            chart.jissekibi = *day;
        }
        if (fields.size() >= 16) {
            const std::optional<double> time = clockTime(fields, 14, 15, number(fields[14]) != 0, m_settings.EndHour);
            if (!time)
                return false;
            if (finished)
                chart.jissekibi += *time;
        }
        // The finish must be strictly later than the start as stored, both times included.
        if (finished && !(chart.jissekibi > chart.chakushubi)) {
            fail(QStringLiteral("行目： 実績日は着手日より後の日付にして下さい。"));
            return false;
        }
        return true;
    }

    // Achievement in percent, two decimals, within 0 .. 100 (a negative plan never gives less).
    static long double rate(int yotei, int jisseki)
    {
        // With plan 3 and actual 2, 66.666… rounds to 66.67. Plan 0 with any positive actual gives
        // 100, actual 5 with plan 2 gives 250, which clamps to 100, and a negative plan gives a
        // negative percent, which clamps to 0.
        if (jisseki <= 0)
            return 0;
        if (yotei == 0)
            return 100;
        const long double percent = std::round(double(jisseki) / double(yotei) * 100.0 * 100.0) / 100.0;
        return std::clamp<long double>(percent, 0, 100);
    }

    Schedule &m_schedule;
    const Settings &m_settings;
    const WorkingCalendar &m_calendar;
    const CsvImportSteps &m_steps;
    // The first item of each text, to find an item row's item at once.
    QHash<QString, int> m_itemsByText;
    // The charts this import placed.
    QSet<const TChart *> m_placed;
    CsvImportResult m_result;
    int m_lineNumber = 0;
    // The index into itemlist of the current item, -1 before the first item row.
    int m_item = -1;
    // The index of the current line of that item, which cell and chart rows use.
    int m_line = 0;
    SharedText m_lastGroup; // the group name of the last chart row
};

} // namespace

CsvImportResult ImportCsvRecords(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                                 const QList<CsvRecord> &records, const CsvImportSteps &steps)
{
    Importer importer(schedule, settings, calendar, steps);
    // finish() runs once after the last record, so geometry is computed once per import.
    for (const CsvRecord &record : records)
        importer.import(record);
    return importer.finish();
}

CsvImportResult ImportCsvText(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                              QStringView text, const CsvImportSteps &steps)
{
    Importer importer(schedule, settings, calendar, steps);
    // Records are split and merged in turn, so only one record's fields are held at a time.
    CsvRecordStream stream(text);
    CsvRecord record;
    while (stream.next(record))
        importer.import(record);
    return importer.finish();
}

namespace CsvImport {

namespace {

bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark)
{
    // Compares a prefix byte by byte. Bytes shorter than the mark never match.
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char byte : mark)
        if (static_cast<unsigned char>(bytes[i++]) != byte)
            return false;
    return true;
}

// True when every byte sequence is a well-formed UTF-8 character (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool isUtf8(QByteArrayView bytes)
{
    // The lead byte sets how many continuation bytes follow. The first continuation's range after
    // E0, ED, F0 and F4 shuts out overlong forms, surrogates and values above U+10FFFF.
    const auto *at = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = at + bytes.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Leads C0, C1 and F5 and above, and stray continuation bytes 80 to BF, fail at once.
            return false;
        }
        // A sequence cut off by the end fails: E3 81 at the end needs two more bytes but has only
        // one.
        if (end - at <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char next = at[k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
        }
        at += more + 1;
    }
    return true;
}

} // namespace

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return QStringLiteral("Shift_JIS");
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    }
    // An empty name for a value outside the four enumerators.
    return QString();
}

Encoding detectEncoding(QByteArrayView bytes)
{
    // Marks are checked before the UTF-8 scan, so a UTF-16 file with its mark is never scanned.
    // Empty bytes pass the scan and count as UTF-8.
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return Encoding::Utf8;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return Encoding::Utf16LE;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return Encoding::Utf16BE;
    // Shift_JIS Japanese text is practically never well-formed UTF-8.
    return isUtf8(bytes) ? Encoding::Utf8 : Encoding::ShiftJis;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    QString text;
    switch (encoding) {
    case Encoding::ShiftJis:
        text = TextCodec::fromCp932(bytes);
        break;
    case Encoding::Utf8:
        text = TextCodec::fromUtf8(bytes);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        text = decoder.decode(bytes);
        break;
    }
    }
    // A byte-order mark is no part of the first row.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return PlainText::withoutControls(text);
}

} // namespace CsvImport

bool ReadCsvFile(const QString &path, QString *text, QString *error, std::optional<CsvImport::Encoding> encoding,
                 CsvImport::Encoding *used)
{
    // On a failed read, `text` and `used` are left untouched.
    const std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::CsvImport, error);
    if (!bytes)
        return false;
    // A given encoding skips detection, and `used` then reports that encoding.
    const CsvImport::Encoding chosen = encoding ? *encoding : CsvImport::detectEncoding(*bytes);
    if (used)
        *used = chosen;
    *text = CsvImport::decode(*bytes, chosen);
    return true;
}

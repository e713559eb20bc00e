#include "csvimport.h"

#include "file/readervalues.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/itemcolumns.h"
#include "model/itemlines.h"
#include "model/records.h"
#include "platform/inputfile.h"
#include "platform/textcodec.h"
#include "settings/settings.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kNewColumnWidth = 100;

const QString kLineBreak = QStringLiteral("\r\n");

// Texts compare with their line breaks made alike.
QString normalised(const QString &text)
{
    QString result = text;
    result.replace(kLineBreak, QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

int number(const QString &field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 0;
}

enum class RowKind { Item, Line, Cell, Chart };

RowKind kindOf(const QString &first, int *cellColumn)
{
    if (first == QLatin1String("CHART"))
        return RowKind::Chart;
    if (first == QLatin1String("SUB") || first == QLatin1String("SUB1"))
        return RowKind::Line;
    if (first.size() == 4 && first.startsWith(QLatin1String("SUB")) && first[3] >= u'2' && first[3] <= u'9') {
        *cellColumn = first[3].unicode() - u'0';
        return RowKind::Cell;
    }
    return RowKind::Item;
}

// A row's text: its fields from `first` on, one per line.
QString joinedFrom(const QStringList &fields, int first)
{
    return fields.mid(first).join(kLineBreak);
}

class Importer
{
public:
    Importer(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar, const CsvImportSteps &steps)
        : m_schedule(schedule), m_settings(settings), m_calendar(calendar), m_steps(steps)
    {
        for (int i = 0; i < int(schedule.itemlist.size()); ++i)
            m_itemsByText.insert(normalised(schedule.itemlist[i]->text), i);
    }

    void import(const CsvRecord &record)
    {
        m_lineNumber = record.lineNumber;
        const QStringList &fields = record.fields;
        if (fields.isEmpty() || fields[0].isEmpty())
            return;
        int column = 0;
        switch (kindOf(fields[0], &column)) {
        case RowKind::Item:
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
        for (int k = 0; k < std::min<int>(m_schedule.subItemColCount, kSubItemColumns); ++k)
            panel = EdgeAfter(panel, m_schedule.subItemWidth[k]);
        m_schedule.itempanel = panel;
        for (const auto &item : m_schedule.itemlist)
            RecomputeItemGeometry(m_schedule, *item);
        m_result.currentItem = m_item;
        return m_result;
    }

private:
    void fail(const QString &message) { m_result.errors.append(QString::number(m_lineNumber) + message); }

    TItem *currentItem() const { return m_item >= 0 ? m_schedule.itemlist[m_item].get() : nullptr; }

    void itemRow(const QString &text)
    {
        const QString key = normalised(text);
        const auto found = m_itemsByText.constFind(key);
        if (found != m_itemsByText.constEnd()) {
            m_item = found.value();
        } else {
            TItem *item = m_schedule.AddItem(m_settings);
            item->text = text;
            m_item = int(m_schedule.itemlist.size()) - 1;
            m_itemsByText.insert(key, m_item);
            if (m_steps.layoutItems)
                m_steps.layoutItems(m_item);
        }
        m_line = 0;
    }

    void lineRow(const QString &text)
    {
        TItem *item = currentItem();
        if (!item)
            return;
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
        item->lines[target]->cells[0].text = text;
        m_line = target;
    }

    // A line added as "サブ項目の追加" adds it.
    int addLine(TItem &item)
    {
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
        if (!item || m_line < 0 || m_line >= item->lineCount())
            return;
        // Every column up to this one comes into use, each as wide as a new column is.
        while (m_schedule.subItemColCount < column) {
            const int k = m_schedule.subItemColCount;
            m_schedule.subItemWidth[k] = kNewColumnWidth;
            m_schedule.subItemRight[k] = m_schedule.subItemRight[k - 1] + kNewColumnWidth;
            m_schedule.subItemColCount = k + 1;
        }
        item->lines[m_line]->cells[column - 1].text = text;
    }

    // The hour of a time: `hourField` when the time is given, else `fallback`; checked against the
    // working hours.
    std::optional<double> clockTime(const QStringList &fields, int hourField, int minuteField, bool given, int fallback)
    {
        const int hour = given ? number(fields.value(hourField)) : fallback;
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
        if (DateTime::parse(fields.value(field).trimmed(), &value))
            return value;
        fail(QStringLiteral("行目： ") + what + QStringLiteral("の日付形式が不正です。[") + fields.value(field) + QLatin1Char(']'));
        return std::nullopt;
    }

    void chartRow(const QStringList &fields)
    {
        if (fields.size() < 6) {
            fail(QStringLiteral("行目： 値の個数が足りません。"));
            return;
        }
        TItem *item = currentItem();
        if (!item) {
            fail(QStringLiteral("行目： CHART行の配置が正しくありません。"));
            return;
        }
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
        if (!(chart->enddate > chart->startdate)) {
            fail(QStringLiteral("行目： 終了日は開始日より後の日付にして下さい。"));
            return;
        }
        // A length that comes out zero (a start at the end of the working day) is repaired as the
        // loader repairs it: one position, and the end follows.
        chart->nissuu = chart->endposition - chart->startposition;
        ScheduleReading::makeLengthPositive(*chart, m_calendar);
        chart->line = m_line;

        chart->yotei = number(fields.value(8));
        chart->jisseki = number(fields.value(9));

        if (!actualDates(fields, *chart))
            return;

        chart->ritsu = rate(chart->yotei, chart->jisseki);
        chart->jissekiend = chart->ritsu == 100;
        chart->bikou = fields.value(16);
        // Rows of one group follow each other: they share the name the row before took (a shared
        // text keeps its block when given the text it holds).
        m_lastGroup = fields.value(17);
        chart->group = m_lastGroup;
        if (!chart->group.isEmpty())
            for (const GroupSlot &slot : m_schedule.groups)
                if (slot.isUsed() && slot.groupname == chart->group) {
                    chart->color = slot.groupcolor;
                    break;
                }

        for (const auto &held : item->chartlist)
            if (held->text == chart->text && held->startdate == chart->startdate && held->enddate == chart->enddate &&
                held->line == chart->line)
                return;
        chart->idno = m_schedule.takeChartId();
        TChart *placed = item->addChart(std::move(chart));
        if (m_steps.chartPlaced)
            m_steps.chartPlaced(*item, *placed);
    }

    // The actual start (fields 10-12) and finish (fields 13-15).
    bool actualDates(const QStringList &fields, TChart &chart)
    {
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
        if (finished && !(chart.jissekibi > chart.chakushubi)) {
            fail(QStringLiteral("行目： 実績日は着手日より後の日付にして下さい。"));
            return false;
        }
        return true;
    }

    // Achievement in percent, two decimals, within 0 .. 100 (a negative plan never gives less).
    static long double rate(int yotei, int jisseki)
    {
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
    CsvImportResult m_result;
    int m_lineNumber = 0;
    int m_item = -1;
    int m_line = 0;
    SharedText m_lastGroup; // the group name of the last chart row
};

} // namespace

CsvImportResult ImportCsvRecords(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                                 const QList<CsvRecord> &records, const CsvImportSteps &steps)
{
    Importer importer(schedule, settings, calendar, steps);
    for (const CsvRecord &record : records)
        importer.import(record);
    return importer.finish();
}

CsvImportResult ImportCsvText(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar,
                              QStringView text, const CsvImportSteps &steps)
{
    Importer importer(schedule, settings, calendar, steps);
    CsvRecordStream stream(text);
    CsvRecord record;
    while (stream.next(record))
        importer.import(record);
    return importer.finish();
}

bool ReadCsvFile(const QString &path, QString *text, QString *error)
{
    const std::optional<QByteArray> bytes = InputFile::read(path, InputFile::Kind::CsvImport, error);
    if (!bytes)
        return false;
    *text = TextCodec::fromCp932(*bytes);
    return true;
}

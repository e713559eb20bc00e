#pragma once

#include "file/schedulereader.h"
#include "file/schedulewriter.h"
#include "model/calendar.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QSet>
#include <QString>

#include <cmath>

// What must hold of any schedule the reader keeps, whatever bytes it was given. Shared by the
// corpus replay test and the reader's fuzz target, so both judge a read by the same rules.
namespace ScheduleConsistency {

namespace detail {

inline QString itemProblem(const TItem &item, QSet<int32_t> &ids)
{
    if (item.lineCount() < 1 || item.lineCount() > kMaxLines)
        return QStringLiteral("line count %1").arg(item.lineCount());
    for (const auto &chart : item.chartlist) {
        if (chart->line < 0 || chart->line >= item.lineCount())
            return QStringLiteral("chart %1 on line %2").arg(chart->idno).arg(chart->line);
        if (!(chart->nissuu > 0))
            return QStringLiteral("chart %1 has length %2").arg(chart->idno).arg(double(chart->nissuu));
        if (!(std::fabs(double(chart->startposition + chart->nissuu - chart->endposition)) < 1e-6))
            return QStringLiteral("chart %1 ends at %2, not at its start %3 plus its length %4")
                .arg(chart->idno)
                .arg(double(chart->endposition))
                .arg(double(chart->startposition))
                .arg(double(chart->nissuu));
        if (chart->idno < 1 || chart->idno > kMaxChartId)
            return QStringLiteral("chart id %1 out of range").arg(chart->idno);
        if (ids.contains(chart->idno))
            return QStringLiteral("chart id %1 twice").arg(chart->idno);
        ids.insert(chart->idno);
    }
    for (const auto &event : item.eventlist) {
        if (event->line < 0 || event->line >= item.lineCount())
            return QStringLiteral("event on line %1").arg(event->line);
        if (event->item != &item)
            return QStringLiteral("event owned by another item");
    }
    return QString();
}

} // namespace detail

// The first rule `schedule` breaks, in words; empty when it is consistent.
inline QString problem(const Schedule &schedule)
{
    QSet<int32_t> ids;
    for (size_t p = 0; p < schedule.itemlist.size(); ++p) {
        const TItem &item = *schedule.itemlist[p];
        if (!item.visible)
            return QStringLiteral("hidden item %1 in the shown list").arg(p);
        if (item.index != int32_t(p))
            return QStringLiteral("item %1 has index %2").arg(p).arg(item.index);
        if (const QString found = detail::itemProblem(item, ids); !found.isEmpty())
            return found;
    }
    for (const auto &item : schedule.hiddenItems) {
        if (item->visible)
            return QStringLiteral("shown item in the hidden list");
        if (const QString found = detail::itemProblem(*item, ids); !found.isEmpty())
            return found;
    }
    if (schedule.nextChartId < 1 || schedule.nextChartId > kMaxChartId + 1)
        return QStringLiteral("next chart id %1 out of range").arg(schedule.nextChartId);
    for (int32_t id : ids) {
        if (id >= schedule.nextChartId)
            return QStringLiteral("chart id %1 not below the next id %2").arg(id).arg(schedule.nextChartId);
    }
    if (schedule.subItemColCount < 1 || schedule.subItemColCount > kSubItemColumns)
        return QStringLiteral("%1 sub-item columns").arg(schedule.subItemColCount);
    if (schedule.calendarindex < 0 || schedule.calendarindex >= kTimeScalePresets)
        return QStringLiteral("time scale %1").arg(schedule.calendarindex);
    if (schedule.papersize < 0 || schedule.papersize > 26)
        return QStringLiteral("paper size %1").arg(schedule.papersize);
    const int32_t itemCount = int32_t(schedule.itemlist.size());
    for (const auto &memo : schedule.memolist) {
        const bool anchored =
            itemCount == 0 ? memo->itemIndex == 0 : memo->itemIndex >= 0 && memo->itemIndex < itemCount;
        if (!anchored)
            return QStringLiteral("memo on item %1 of %2").arg(memo->itemIndex).arg(itemCount);
    }
    return QString();
}

// Whether a save of what was read is where saving and reading settle: the bytes written from
// `schedule`, read back with `settings` and written again, must be the same bytes. The first
// line that differs, in words; empty when they agree or there is nothing to save. Written in
// UTF-8, so that no character is replaced on the way.
inline QString problemSavingTwice(Schedule &schedule, const WorkingCalendar &calendar, const Settings &settings)
{
    ScheduleWriteOptions options;
    options.encoding = QStringLiteral("UTF-8");
    const QByteArray first = BuildScheduleBytes(schedule, calendar, options);
    if (first.isEmpty())
        return QString();
    Schedule again;
    again.InitNewSchedule(schedule.projectStDate);
    WorkingCalendar againCalendar;
    ScheduleReadObserver quiet;
    const ScheduleReadResult read = ReadScheduleData(first, again, againCalendar, settings, quiet);
    if (!read.loaded() || read.damaged())
        return QStringLiteral("the save does not read back: %1").arg(read.message);
    const QByteArray second = BuildScheduleBytes(again, againCalendar, options);
    if (second == first)
        return QString();
    const QList<QByteArray> firstLines = first.split('\n');
    const QList<QByteArray> secondLines = second.split('\n');
    for (qsizetype i = 0; i < std::min(firstLines.size(), secondLines.size()); ++i) {
        if (firstLines[i] != secondLines[i])
            return QStringLiteral("saved again, line %1 reads \"%2\" instead of \"%3\"")
                .arg(i + 1)
                .arg(QString::fromUtf8(secondLines[i].trimmed()), QString::fromUtf8(firstLines[i].trimmed()));
    }
    return QStringLiteral("saved again, %1 lines instead of %2").arg(secondLines.size()).arg(firstLines.size());
}

} // namespace ScheduleConsistency

// Feeds arbitrary bytes to the schedule reader and checks that whatever it keeps is consistent.

#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"

#include <QSet>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

class QuietObserver : public ScheduleReadObserver
{
public:
    bool askOpenInReferenceMode(const QString &) override { return false; }
};

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "inconsistent schedule after reading: %s\n", what);
    std::abort();
}

void check(bool condition, const char *what)
{
    if (!condition)
        broken(what);
}

void checkItem(const TItem &item, QSet<int32_t> &ids)
{
    check(item.lineCount() >= 1 && item.lineCount() <= kMaxLines, "line count");
    for (const auto &chart : item.chartlist) {
        check(chart->line >= 0 && chart->line < item.lineCount(), "chart line");
        check(chart->nissuu > 0, "chart length");
        check(std::fabs(double(chart->startposition + chart->nissuu - chart->endposition)) < 1e-6, "chart end");
        check(chart->idno >= 1 && chart->idno <= kMaxChartId, "chart id range");
        ids.insert(chart->idno);
    }
    for (const auto &event : item.eventlist) {
        check(event->line >= 0 && event->line < item.lineCount(), "event line");
        check(event->item == &item, "event owner");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Settings settings;
    Schedule schedule;
    schedule.InitNewSchedule(DateTime::fromDate(QDate(2024, 1, 15)));
    WorkingCalendar calendar;
    QuietObserver observer;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ScheduleReadResult result = ReadScheduleData(bytes, schedule, calendar, settings, observer);
    if (result.status == ScheduleReadResult::Status::BadData)
        return 0;

    QSet<int32_t> ids;
    for (size_t p = 0; p < schedule.itemlist.size(); ++p) {
        const TItem &item = *schedule.itemlist[p];
        check(item.visible, "hidden item shown");
        check(item.index == int32_t(p), "item index");
        checkItem(item, ids);
    }
    for (const auto &item : schedule.hiddenItems) {
        check(!item->visible, "shown item hidden");
        checkItem(*item, ids);
    }
    check(schedule.nextChartId >= 1 && schedule.nextChartId <= kMaxChartId + 1, "next chart id");
    for (int32_t id : ids)
        check(id < schedule.nextChartId, "id at or above the next id");
    check(schedule.subItemColCount >= 1 && schedule.subItemColCount <= kSubItemColumns, "sub-item columns");
    check(schedule.calendarindex >= 0 && schedule.calendarindex < kTimeScalePresets, "time scale");
    check(schedule.papersize >= 0 && schedule.papersize <= 26, "paper size");
    const int32_t itemCount = int32_t(schedule.itemlist.size());
    for (const auto &memo : schedule.memolist)
        check(itemCount == 0 ? memo->itemIndex == 0 : memo->itemIndex >= 0 && memo->itemIndex < itemCount,
              "memo anchor");
    return 0;
}

// Feeds arbitrary bytes to the schedule reader and checks that whatever it keeps is consistent,
// and that a save of it reads back to the same save, by the same rules as the corpus replay test
// (tst_readercorpus).

#include "file/schedulereader.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "settings/settings.h"
#include "support/scheduleconsistency.h"

#include <cstdio>
#include <cstdlib>

namespace {

class QuietObserver : public ScheduleReadObserver
{
public:
};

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

    const QString problem = ScheduleConsistency::problem(schedule);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "inconsistent schedule after reading: %s\n", qPrintable(problem));
        std::abort();
    }
    const QString resaved = ScheduleConsistency::problemSavingTwice(schedule, calendar, settings);
    if (!resaved.isEmpty()) {
        std::fprintf(stderr, "a save of what was read does not settle: %s\n", qPrintable(resaved));
        std::abort();
    }
    return 0;
}

#include "app/holidayoffer.h"

#include "model/calendar.h"
#include "platform/ui/prompts.h"

#include <QFileInfo>

bool HolidayOffer::isFirstStart(const WorkingCalendar &calendar, const QString &settingsPath)
{
    return !QFileInfo::exists(settingsPath) && !QFileInfo::exists(calendar.calendarFilePath()) &&
           calendar.holidayList().isEmpty();
}

int HolidayOffer::offer(WorkingCalendar &calendar, int year)
{
    if (prompts().confirm(kQuestion.arg(year).arg(year + 1)) != Prompts::Answer::Yes)
        return 0;
    const int added = AddNationalHolidays(calendar, year, year + 1);
    // A holiday file that cannot be written leaves the holidays for this session; the question
    // comes again at the next first start.
    calendar.SaveCalendarFile();
    return added;
}

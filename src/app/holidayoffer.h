#pragma once

#include <QString>

class WorkingCalendar;

// The first start: without a settings file and a holiday file the calendar knows no holidays, so
// the program offers the national holidays of this year and the next with one question. On Yes
// they go into `calendar` and its file; more years are added later from the calendar's "祝日...".
class HolidayOffer
{
public:
    // %1 this year, %2 the next.
    static inline const QString kQuestion = QStringLiteral(
        "%1年と%2年の祝日を休日としてカレンダーに加えますか？\n"
        "ほかの年は「設定」の「カレンダー」の「祝日...」でいつでも加えられます。");

    // True when this start is the first one: no settings file at `settingsPath` and no holiday
    // file of `calendar`.
    static bool isFirstStart(const WorkingCalendar &calendar, const QString &settingsPath);

    // Asks once; returns the number of holidays added (0 when declined).
    static int offer(WorkingCalendar &calendar, int year);
};

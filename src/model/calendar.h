#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <array>

class TChart;

// Splits a length in positions into whole days and working hours and minutes.
struct WorkingSplit
{
    int days = 0;
    int hours = 0;
    int minutes = 0;
    bool operator==(const WorkingSplit &) const = default;
};

// The one working calendar of the program: weekday holidays, single holidays and working hours,
// and the date arithmetic every other part shares. Date-times are day numbers from 1899-12-30;
// positions are timeline coordinates in which only the working hours of a day count, stretched
// over the whole day.
class WorkingCalendar
{
public:
    // Index 0 = Sunday ... 6 = Saturday.
    std::array<bool, 7> weekdayHolidays{true, false, false, false, false, false, false};
    // Folder of "Date.ini", ending in a separator.
    QString dateIniDir;

    int startHour() const { return m_startHour; }
    int endHour() const { return m_endHour; }
    // Working hours per day: end - start, 9 when the two are equal.
    int hoursPerDay() const { return m_hoursPerDay; }
    void setWorkingHours(int startHour, int endHour);

    // Single holidays, whole-day values.
    const QList<double> &holidayList() const { return m_holidayList; }
    void setHolidayList(const QList<double> &days);
    // True when `date` equals an entry of the holiday list exactly.
    bool isListedHoliday(double date) const;
    // 0 = Sunday ... 6 = Saturday.
    static int weekdayOf(double date);

    static double EncodeClockTime(int hour, int minute, int second, int millisecond);
    long double PositionOf(double dateTime) const;
    double DateOf(long double position, bool asEnd) const;
    WorkingSplit SplitWorkingLength(long double length) const;
    bool IsHoliday(double date) const;
    long double WorkingLength(const TChart &chart) const;
    static int CompareDateValues(long double a, long double b);
    static int IsoWeekNumber(double date);

    QString calendarFilePath() const { return dateIniDir + QStringLiteral("Date.ini"); }
    // Reads the holidays of calendarFilePath(); false when the file is missing or refused (a
    // device, a FIFO, a file above the holiday cap), with the reason of a refusal in `problem`.
    bool LoadCalendarFile(QString *problem = nullptr);
    // The notice of a holiday file that is there but was not read: %1 the path, %2 the reason.
    static inline const QString kHolidaysNotRead =
        QStringLiteral("休日ファイル %1 を読み込めません。%2\n休日の指定なしで続けます。");
    bool SaveCalendarFile() const;

private:
    int m_startHour = 8;
    int m_endHour = 17;
    int m_hoursPerDay = 9;
    QList<double> m_holidayList;
    QSet<int> m_holidayDays; // day numbers of m_holidayList, for IsHoliday

    // Holidays (weekday or single) among the whole days `firstDay` .. `lastDay`.
    long double holidayCount(double firstDay, double lastDay) const;
};

// Start-up: takes `dateIniDir` (the setting), loads the holidays from there and, when that folder
// lies inside `programFilesFolder`, moves the calendar file to `dataFolder` (the holidays just read
// are saved there). An empty `programFilesFolder` means the system has no such folder. Returns
// true when the calendar moved, so the caller can keep the new folder in the settings. A calendar
// file that is there but refused (see LoadCalendarFile) leaves no holidays, stays where it is, and
// its reason goes to `problem` for the caller to tell (kHolidaysNotRead).
bool LocateCalendarAtStartup(WorkingCalendar &calendar, const QString &dateIniDir, const QString &dataFolder,
                             const QString &programFilesFolder, QString *problem = nullptr);

// Adds the national holidays of `firstYear`..`lastYear` (either order) that the list lacks;
// returns how many were added.
int AddNationalHolidays(WorkingCalendar &calendar, int firstYear, int lastYear);

// The calendar folder was changed in the options: the new folder is taken and its calendar file
// loaded; when no holidays load from there, the list the calendar holds is saved into it. Returns
// false when that save failed.
bool ChangeCalendarFolder(WorkingCalendar &calendar, const QString &newFolder);

#pragma once

#include <QString>

#include <vector>

class Schedule;
class TChart;
class TItem;
class WorkingCalendar;

// The filter of the schedule list and its CSV ("印刷範囲" of the list dialogs).
struct ListFilter
{
    double firstDay = 0; // whole day numbers, both included
    double lastDay = 0;
    int firstItem = 1; // 1-based item numbers, both included
    int lastItem = 99999;
    bool withTime = false;  // "日付＋時間" rather than "日付"
    bool completed = false; // "完了チャート印字"
    QString group;          // empty: every group ("無し")
    bool titleRow = true;   // "CSVの先頭行にタイトルを付ける"
    bool withBaseline = false; // the list CSV adds each chart's baseline dates and drift

    // Whether a chart's dates touch the range: it ends on or after the first day and starts no
    // later than the start of the day after the last day.
    bool touchesRange(const TChart &chart) const;
};

constexpr int kLastItemNumber = 99999;

// The filter the list dialogs open with: the days shown from `firstShownDay` to `lastShownDay`
// widened to every chart's start and end, all items, the date format of `printDateFormat`
// (1: date and time).
ListFilter InitialListFilter(const Schedule &schedule, double firstShownDay, double lastShownDay,
                             int printDateFormat);

// One row of the schedule list: one chart taken by the filter.
struct TPrintRec2
{
    int itemPosition = 0; // 0-based
    QString itemText;
    int line = 0;
    QString lineLabel;
    QString chartText;
    double start = 0;
    double end = 0;
    QString planned;       // "###,##0"
    double actualDate = 0; // 0: not set
    QString actual;        // "###,##0", empty when no actual date
    QString rate;          // "###,##0.0", empty without an actual date or a planned quantity
    QString standardTime;  // "8時間30分", or empty
    QString workingDays;   // "3日2時間0分", or empty
    QString remarks;
    // The chart's baseline, when the schedule has one for it: its dates and how many working days
    // the end moved from it.
    double baselineStart = 0;
    double baselineEnd = 0;
    int baselineDrift = 0;
};

// The lines of a record text, each followed by a blank; `placeholder` ("未入力") when it is empty.
QString JoinedLines(const QString &text, const QString &placeholder);
// Groups thousands with "," whatever the locale: "###,##0".
QString GroupedNumber(long long value);
// "###,##0.0".
QString GroupedDecimal(double value);

// The rows of the charts the filter takes, in item, line, start and end order; charts with equal
// keys keep their order in the schedule.
std::vector<TPrintRec2> CollectPrintRows(const Schedule &schedule, const WorkingCalendar &calendar,
                                         const ListFilter &filter);

inline const QString kNoEntryText = QStringLiteral("未入力");
inline const QString kAllGroupsChoice = QStringLiteral("無し");

#pragma once

#include "print/reportrows.h"
#include "print/ui/bandreport.h"

#include <QDate>

#include <array>

#include <memory>
#include <vector>

class Schedule;

// The forms of the list reports on the band engine: each is a table of column or row formats and
// the few texts of its page header.

// "スケジュール一覧表" (`TfrmRep2` portrait, `TfrmRep2L` landscape) of `rows` with the filter's
// group and range in its header.
BandReport ScheduleListReport(std::shared_ptr<const std::vector<TPrintRec2>> rows, const ListFilter &filter,
                              bool landscape, const QDate &printDate);

// "プロジェクト情報" (`TfrmRep3`): the schedule's project values and `fileName`, landscape, one
// detail band.
BandReport ProjectInfoReport(const Schedule &schedule, const QString &fileName, const QDate &today);

// One row of the ToDo list as its window shows it: the eight text columns and the "完了" tick.
struct ToDoReportRow
{
    std::array<QString, 8> cells;
    bool completed = false;
};

// "ToDoリスト" (`TfrmRep4` portrait, `TfrmRep4L` landscape) of `rows` for the window's days
// `firstDay` to `lastDay`; dates smaller when the schedule list was last printed `withTime`.
BandReport ToDoListReport(std::shared_ptr<const std::vector<ToDoReportRow>> rows, const QDate &firstDay,
                          const QDate &lastDay, bool landscape, bool withTime, const QDate &printDate);

// `yyyy"年"m"月"d"日("aaa")`: "2026年3月1日(日)".
QString ProjectDateText(double dayNumber);

inline const QString kScheduleListTitle = QStringLiteral("スケジュール一覧表");
inline const QString kToDoListTitle = QStringLiteral("ToDoリスト");
inline const QString kProjectInfoTitle = QStringLiteral("プロジェクト情報");

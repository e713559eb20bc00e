#pragma once

#include <QString>

#include <array>
#include <optional>

class ScheduleBaseline;
class TChart;
class WorkingCalendar;

// The chart information text: the lines chosen by `Hint1` .. `Hint10`, joined by CR LF. It holds
// texts from the file (chart text, group, remarks) as they are; it is plain text. A chart that
// moved from its baseline adds "基準との差：" and its drift in working days; a chart with a known
// slack (it is linked) adds "余裕：" and the slack in working days.
QString BuildHintText(const TChart &chart, const std::array<bool, 10> &hints, const WorkingCalendar &calendar,
                      const ScheduleBaseline *baseline = nullptr, std::optional<int> slackDays = {});

// A plain text made safe for a tool-tip: QToolTip would take a text that looks like HTML as rich
// text, so the text is converted to rich text that shows exactly its characters and line breaks.
QString PlainTextToolTip(const QString &text);

/*
 * Builds a chart's information text from ten hint switches, adds a baseline drift line and a slack
 * line when they apply, and turns such text into a tool-tip that shows it literally. hintDate and
 * lengthText format the date and working-length lines. The lines are collected in a list and
 * joined with CR LF, which PlainTextToolTip turns back into single line feeds.
 */
#include "hinttext.h"

#include "dateheader.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"

#include <QStringList>
#include <QTextDocument>

#include <cmath>

namespace {

// "yyyy/mm/dd(ddd) hh:nn"; a date-time of 0 is one never set and shows nothing.
QString hintDate(double value)
{
    if (value == 0)
        return QString();
    // mid(11) drops the 10-character date and the space after it from the formatted date-time,
    // leaving only the time after "(ddd) ".
    return DateTime::formatDate(value) + QStringLiteral("(") +
           WeekdayName(WorkingCalendar::weekdayOf(value)) + QStringLiteral(") ") +
           DateTime::formatDateTime(value).mid(11);
}

QString lengthText(const WorkingSplit &split)
{
    return QString::number(split.days) + QStringLiteral("日") + QString::number(split.hours) +
           QStringLiteral("時間") + QString::number(split.minutes) + QStringLiteral("分");
}

} // namespace

QString BuildHintText(const TChart &chart, const std::array<bool, 10> &hints, const WorkingCalendar &calendar,
                      const ScheduleBaseline *baseline, std::optional<int> slackDays)
{
    QStringList lines;
    if (hints[0] && !chart.text.isEmpty()) {
        lines << chart.text;
        // The dashed separator follows the chart text only when one of hints 1 to 9 is on; the
        // baseline and slack lines do not count toward it.
        bool more = false;
        for (int k = 1; k < 10; ++k)
            more = more || hints[k];
        if (more)
            lines << QStringLiteral("----------------------");
    }
    if (hints[1])
        lines << QStringLiteral("開始日：") + hintDate(chart.startdate);
    if (hints[2])
        lines << QStringLiteral("終了日：") + hintDate(chart.enddate);
    if (hints[3])
        lines << QStringLiteral("全日数：") + lengthText(calendar.SplitWorkingLength(chart.nissuu));
    if (hints[4])
        lines << QStringLiteral("稼動日：") +
                     lengthText(calendar.SplitWorkingLength(calendar.WorkingLength(chart)));
    if (hints[5])
        lines << QStringLiteral("予定数：") + QString::number(chart.yotei);
    if (hints[6]) {
        lines << QStringLiteral("実績数：") + QString::number(chart.jisseki);
        // The start and actual dates are added only when the actual count is above 0; with 0 only
        // the count line shows.
        if (chart.jisseki > 0) {
            lines << QStringLiteral("着手日：") + hintDate(chart.chakushubi);
            lines << QStringLiteral("実績日：") + hintDate(chart.jissekibi);
        }
    }
    if (hints[7])
        lines << QStringLiteral("達成率：") + QString::number(qint64(std::trunc(chart.ritsu))) +
                     QStringLiteral("％");
    if (hints[8])
        lines << QStringLiteral("ｸﾞﾙｰﾌﾟ：") + chart.group;
    if (hints[9])
        lines << QStringLiteral("備考：") + chart.bikou;
    // This line needs a baseline that has an entry for the chart and a chart that drifted from
    // that entry. %+d signs both directions, giving +3 or -2.
    if (const ChartBaseline *dates = baseline ? baseline->of(chart) : nullptr;
        dates && DriftedFromBaseline(chart, *dates))
        lines << QStringLiteral("基準との差：") + QString::asprintf("%+d", BaselineDrift(chart, *dates, calendar)) +
                     QStringLiteral("日");
    if (slackDays)
        lines << QStringLiteral("余裕：") + QString::number(*slackDays) + QStringLiteral("日");
    return lines.join(QStringLiteral("\r\n"));
}

QString PlainTextToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is replaced first so it becomes one LF rather than two; a lone CR left over is then
    // made LF as well.
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // WhiteSpacePre keeps runs of spaces and every line break exactly as they are in the rich
    // text.
    return Qt::convertFromPlainText(plain, Qt::WhiteSpacePre);
}

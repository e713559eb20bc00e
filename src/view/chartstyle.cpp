/*
 * Turns stored settings into the chart area's colours, brush and pen styles, and decides which
 * days get grey lines. Each colour setting goes through ChartColorOf with its own fallback. Style
 * numbers out of range fall back to solid, and widths are raised to at least one pixel.
 * fromSettings leaves the members it does not set (day lines, black line width, scale) at their
 * defaults for the caller to adjust.
 */
#include "chartstyle.h"

#include "platform/ui/colors.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

const QColor kGrey(0x80, 0x80, 0x80);

} // namespace

QColor ChartColorOf(int value, const QColor &fallback)
{
    // Any colour that the conversion reports invalid takes the fallback.
    const QColor color = Colors::toQColor(value);
    return color.isValid() ? color : fallback;
}

bool ChartDayLine(int timeScale, int dayOfMonth)
{
    // Scales 0 and 1, negative scales and scales above 9999 draw no grey day lines. For example,
    // at scale 120 day 11 gives true and day 12 gives false.
    if (timeScale >= 2 && timeScale <= 95)
        return true;
    if (timeScale >= 96 && timeScale <= 365)
        return dayOfMonth == 1 || dayOfMonth == 11 || dayOfMonth == 21;
    if (timeScale >= 366 && timeScale <= 9999)
        return dayOfMonth == 1 || dayOfMonth == 16;
    return false;
}

Qt::BrushStyle BrushStyleOf(int value)
{
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    // The setting indexes the table. For example, 5 gives BDiagPattern, while 8 or -1 gives solid.
    return value >= 0 && value < 8 ? styles[value] : Qt::SolidPattern;
}

Qt::PenStyle PenStyleOf(int value)
{
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    // For example, 5 gives NoPen, while 6 gives a solid line.
    return value >= 0 && value < 6 ? styles[value] : Qt::SolidLine;
}

ChartAreaStyle ChartAreaStyle::fromSettings(const Settings &s)
{
    ChartAreaStyle style;
    style.dateColor1 = ChartColorOf(s.DateColor1, Qt::white);
    style.dateColor2 = ChartColorOf(s.DateColor2, Qt::white);
    style.holidayColor = ChartColorOf(s.HorydayColor, Qt::white);
    // Either setting alone moves the black lines to Mondays.
    style.mondayLines = s.WeekLine || s.ShowWeekNo;
    style.chartInvisibility = s.ChartInvisibility;
    style.chartHeightRatio = s.ChartHeightRatio;
    style.chartEndColor = ChartColorOf(s.ChartEndColor, kGrey);
    style.chartEndBrush = BrushStyleOf(s.ChartEndBrushStyle);
    style.chartFrame3D = s.ChartFrame3D;
    style.jissekiColor = ChartColorOf(s.JissekiColor, Qt::red);
    style.jissekiEndColor = ChartColorOf(s.JissekiEndColor, Qt::blue);
    // The setting is stored as a number, and any nonzero value turns it on.
    style.jissekiHyouji = s.JissekiHyouji != 0;
    style.chartDateDisp = s.ChartDateDisp;
    style.chartTimeDisp = s.ChartTimeDisp;
    style.chartStartDateColor = ChartColorOf(s.ChartStartDateColor, Qt::red);
    style.chartEndDateColor = ChartColorOf(s.ChartEndDateColor, Qt::blue);
    style.chartKanlenMark = s.ChartKanlenMark;
    style.chartGroupText = s.ChartGroupText;
    style.chartSuuryouText = s.ChartSuuryouText;
    style.chartTextDrawUpper = s.ChartTextDrawUpper;
    style.chartTextFit = s.ChartTextFit;
    style.chartPointMark = s.ChartPointMark;
    style.selectColor = ChartColorOf(s.SelectColor, Qt::yellow);
    style.eventFront = s.EventFront;
    style.eventNameHide = s.EventNameHide;
    style.linkPenStyle = PenStyleOf(s.LinkLinePenStyle);
    style.linkColor = ChartColorOf(s.LinkLineColor, Qt::blue);
    style.linkArrow = s.LinkLineArrow;
    // A width below one is raised to one; for example, 0 becomes 1.
    style.linkWidth = std::max(1, s.LinkLineWidth);
    style.linkPattern = s.LinkLinePattern;
    style.inazumaVisible = s.InazumaLineVisible;
    style.inazumaColor = ChartColorOf(s.InazumaLineColor, Qt::red);
    // This is held at one pixel or more, like the link width.
    style.inazumaWidth = std::max(1, s.InazumaLineWidth);
    style.baselineVisible = s.KijunVisible;
    style.baselineColor = ChartColorOf(s.KijunColor, Qt::darkGray);
    style.criticalPathVisible = s.CriticalPathVisible;
    style.criticalPathColor = ChartColorOf(s.CriticalPathColor, Qt::red);
    return style;
}

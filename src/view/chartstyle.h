#pragma once

#include "timeaxis.h"

#include <QColor>
#include <Qt>

#include <algorithm>

struct Settings;

// Brush styles 0-7 of `ChartEndBrushStyle` and pen styles 0-5 of `LinkLinePenStyle`.
Qt::BrushStyle BrushStyleOf(int value);
Qt::PenStyle PenStyleOf(int value);

// Grey day lines of the chart background and the load graph: every day up to 95 days across, then
// on days 1, 11 and 21 of the month, then on days 1 and 16.
bool ChartDayLine(int timeScale, int dayOfMonth);

// A colour setting (0x00BBGGRR) as a colour; `fallback` for a colour not chosen.
QColor ChartColorOf(int value, const QColor &fallback);

// The settings the chart area is drawn with, resolved to colours and styles, and the scale of the
// surface. Lengths and line widths are the screen's pixels; a page at a printer's resolution sets
// `scale` to its pixels per screen pixel, and every length is drawn that many times larger in the
// surface's own pixels, so the paper keeps the screen's proportions at the printer's resolution.
struct ChartAreaStyle
{
    QColor dateColor1, dateColor2, holidayColor;
    bool mondayLines = false; // `WeekLine` or `ShowWeekNo`: black lines on Mondays, not month starts
    int blackLineWidth = 1;   // of those black lines
    // The grey lines of the days (of the hours in the one-day scale); paper takes the page
    // setting's colour and width, and may leave them out.
    bool dayLines = true;
    QColor dayLineColor{0xC0, 0xC0, 0xC0};
    int dayLineWidth = 1;
    bool chartInvisibility = true;
    bool chartHeightRatio = true;
    QColor chartEndColor;
    Qt::BrushStyle chartEndBrush = Qt::BDiagPattern;
    bool chartFrame3D = true;
    QColor jissekiColor, jissekiEndColor;
    bool jissekiHyouji = false;
    bool chartDateDisp = true;
    bool chartTimeDisp = false;
    QColor chartStartDateColor, chartEndDateColor;
    bool chartKanlenMark = true;
    bool chartGroupText = false;
    bool chartSuuryouText = false;
    bool chartTextDrawUpper = false;
    bool chartTextFit = true;
    int chartPointMark = 0;
    QColor selectColor;
    bool eventFront = false;
    bool eventNameHide = false;
    Qt::PenStyle linkPenStyle = Qt::DotLine;
    QColor linkColor;
    bool linkArrow = true;
    int linkWidth = 2;
    int linkPattern = 1;
    bool inazumaVisible = false;
    QColor inazumaColor;
    int inazumaWidth = 1;
    double scale = 1;

    // A length of the screen's chart on this surface.
    int px(int screenPixels) const { return ScaledPixels(screenPixels, scale); }
    // A line width of the screen's chart on this surface: at least one pixel.
    int penWidth(int screenPixels) const { return std::max(1, px(screenPixels)); }

    bool baselineVisible = true;
    QColor baselineColor;
    bool criticalPathVisible = false;
    QColor criticalPathColor;

    static ChartAreaStyle fromSettings(const Settings &settings);
};

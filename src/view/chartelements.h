#pragma once

#include "chartlayout.h"
#include "chartstyle.h"
#include "linklines.h"
#include "rowsource.h"

#include "model/records.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <optional>

class QPaintDevice;
class QPainter;
class QPen;
struct TimeAxis;

// The pieces the chart area is made of, and where their texts go. Each piece is drawn into the
// rectangle, band or points it is given, in the y of the surface being painted: the screen's chart
// area and a printed page place them by their own time axis and rows.

// Label text of a date-time above a bar: "h:n" in the one-day scale; else the day ("d", or "m/d"
// beyond 95 days across) when `dateDisp` is on, then " h:n" when `timeDisp` is on.
QString ChartDateLabelText(double value, int timeScale, bool dateDisp, bool timeDisp);

// The text of a bar: group and text, then the quantities when asked for.
QString ChartBarText(const TChart &chart, bool groupText, bool suuryouText);

// One line of a bar's text: drawn with its top-left at `topLeft`, clipped to `clip`.
struct BarTextLine
{
    QString text;
    QPoint topLeft;
    QRect clip;
    bool operator==(const BarTextLine &) const = default;
};

// Lays out the lines of `text` over the bar `rect` on the line whose top and bottom are `lineTop`
// and `lineBottom`, on a surface `width` wide; the padding is screen pixels, `scale` times larger on
// a finer surface.
QList<BarTextLine> LayoutBarText(const QString &text, const QFontMetrics &metrics, const PixelRect &rect,
                                 int alignment, int lineTop, int lineBottom, int width, bool drawUpper,
                                 bool textFit, double scale = 1);

// Where an event's text goes on its line and what it reads. The hit test of events reads the same
// box, so a click finds the text where it is drawn.
struct EventText
{
    QPoint topLeft;
    QString text;
    QFont font;
    int markerHeight = 0; // height of the marker's text: the box is this high
    int width = 0;        // advance of `text`
};
// The event's text on the line `line` of the axis; nothing for a completed event. The font shrinks to
// a character cell as high as the line when the line is lower than the text. The gap to the day's
// edge is screen pixels, `scale` times larger on a finer surface.
std::optional<EventText> EventTextOf(const TimeAxis &axis, const RowBand &line, const TEvent &event,
                                     bool eventNameHide, const QPaintDevice *device, double scale = 1);
// An event is drawn only when its day's x lies on the surface, whatever its text would reach.
bool IsEventInView(const TimeAxis &axis, const TEvent &event);

// A filled rectangle whose outline, in the painter's pen, lies inside r's pixels (r is inclusive).
void DrawOutlinedRect(QPainter &painter, const QRect &r);

// Draws the pieces of the chart area with one style on a surface `width` wide; everything stays
// inside `clip`, the band being painted.
class ChartElementPainter
{
public:
    ChartElementPainter(const ChartAreaStyle &style, int width, const QRect &clip)
        : m_style(style), m_width(width), m_clip(clip)
    {}

    // The planned bar: its colour with a black outline, the completion hatch over it and the bevel.
    void drawBar(QPainter &painter, const TChart &chart, const PixelRect &rect) const;
    // The actual-progress band `span` hanging from the bar at `rect`.
    void drawActualBand(QPainter &painter, const TChart &chart, const PixelRect &rect,
                        const PixelSpan &span) const;
    // The bevel of a raised rectangle, then its black outline.
    void drawBevel(QPainter &painter, const QRect &r) const;
    // The thin bar of a chart's baseline dates under the chart.
    void drawBaselineBar(QPainter &painter, const QRect &bar) const;
    // The start and end marks of a chart at `rect` (`ChartPointMark` 1 triangle, 2 pin).
    void drawPointMarks(QPainter &painter, const PixelRect &rect) const;
    // The start and end date labels above a bar on a line whose top is `lineTop`.
    void drawDateLabels(QPainter &painter, const TChart &chart, const PixelRect &rect, int lineTop,
                        int timeScale) const;
    // The file-association mark in the bar's top-left corner.
    void drawFileMark(QPainter &painter, const PixelRect &rect) const;
    // The bar's text on the line `line`.
    void drawBarText(QPainter &painter, const TChart &chart, const PixelRect &rect, const RowBand &line);
    // A frame around `rect` in `pen`, transparent inside.
    void drawFrame(QPainter &painter, const PixelRect &rect, const QPen &pen) const;
    // In the link line colour, or in `color` when it is valid (a link of the critical path).
    void drawLinkPath(QPainter &painter, const LinkLinePath &path, const QColor &color = QColor()) const;
    void drawProgressLine(QPainter &painter, const QPolygon &polyline) const;
    // An event's text; underlined for the current event.
    void drawEventText(QPainter &painter, const TEvent &event, EventText text, bool underline) const;

private:
    void clipTo(QPainter &painter, const QRect &clip) const;
    const QFontMetrics &useFont(QPainter &painter, const FontSpec &spec);

    ChartAreaStyle m_style;
    int m_width = 0;
    QRect m_clip;
    // The last bar font, so bars sharing a font share its metrics.
    std::optional<FontSpec> m_fontSpec;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
};

#pragma once

#include "model/records.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class ChartIndex;
class QPainter;
class ViewGeometry;
class WorkingCalendar;
struct Settings;

// Brush styles 0-7 of `ChartEndBrushStyle` and pen styles 0-5 of `LinkLinePenStyle`.
Qt::BrushStyle BrushStyleOf(int value);
Qt::PenStyle PenStyleOf(int value);

// Grey day lines of the chart background and the load graph: every day up to 95 days across, then
// on days 1, 11 and 21 of the month, then on days 1 and 16.
bool ChartDayLine(int timeScale, int dayOfMonth);

// The settings the chart area is drawn with, resolved to colours and styles.
struct ChartAreaStyle
{
    QColor dateColor1, dateColor2, holidayColor;
    bool mondayLines = false; // `WeekLine` or `ShowWeekNo`: black lines on Mondays, not month starts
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

    static ChartAreaStyle fromSettings(const Settings &settings);
};

// What the chart-editing state has selected; the painter only reads it.
struct ChartSelection
{
    const TChart *current = nullptr;
    QList<const TChart *> selected; // frames are drawn when it holds two or more
    const TItem *eventItem = nullptr;
    const TEvent *currentEvent = nullptr;
};

// 0 the whole visible area, 1 the band of one item, 2 the band of one line of an item (used while
// a chart is dragged, so the rest of the area is left alone).
struct ChartPaintRequest
{
    enum Mode { All = 0, Item = 1, Line = 2 };
    Mode mode = All;
    const TItem *item = nullptr;
    int line = 0;
};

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

// Lays out the lines of `text` over the bar `rect` (document y) on the line whose screen top and
// bottom are `lineTop` and `lineBottom`, in a panel `width` wide scrolled by `scrollY`.
QList<BarTextLine> LayoutBarText(const QString &text, const QFontMetrics &metrics, const PixelRect &rect,
                                 int alignment, int lineTop, int lineBottom, int width, int scrollY,
                                 bool drawUpper, bool textFit);

// The chart area `pbxChart`: the day background, the item and line separators, the charts with
// their bands, marks, labels and texts, events, link lines, the progress line, the selection
// frames and the border. Paints on any QPainter. Only the items that reach into the exposed band
// are visited (binary search on the tops). Each shown chart of a visited item gets its `rect`
// laid out; a chart that ends before the first day or starts past the last column is passed over
// before any pixel is computed, and its `rect` only tells that it lies off that side of the panel
// (its left and right are both set far outside it), which is all a hit test needs.
class ChartAreaPainter
{
public:
    // `today` is a day number; `view` gives the panel size, the pixel scale and the scroll
    // position.
    ChartAreaPainter(const ChartAreaStyle &style, const ViewGeometry &view, const WorkingCalendar &calendar,
                     double today);

    // `index` must have been built from `schedule.itemlist` (it finds link partners).
    void paint(QPainter &painter, const QRect &exposed, Schedule &schedule, const ChartIndex &index,
               const ChartSelection &selection, const ChartPaintRequest &request = {});

    // The start and end marks of one chart (also after a selection frame is taken off).
    void DrawPointMarks(QPainter &painter, const TChart &chart) const;
    // Events of an item (with `line` >= 0 only those on that line); the current event emphasised.
    void DrawEvents(QPainter &painter, const TItem &item, int line = -1) const;
    void DrawSelectedEvent(QPainter &painter, const TItem &item, const TEvent &event) const;

    // Where an event's text goes and what it reads; nothing when it is not drawn.
    struct EventText
    {
        QPoint topLeft;
        QString text;
        QFont font;
    };
    std::optional<EventText> eventText(const QPaintDevice *device, const TItem &item, const TEvent &event,
                                       bool always) const;

private:
    struct ItemRange
    {
        int first = 0;
        int end = 0; // one past the last item
    };
    // What one walk over an item's charts found: the charts to draw, those of them with links,
    // and each line's progress anchor when it is still one of the item's charts.
    struct ItemCharts
    {
        bool scanned = false;
        bool holdsCurrent = false;
        QList<TChart *> onScreen;
        QList<TChart *> linked;
        QList<TChart *> anchors;
    };
    ItemCharts &scanCharts(TItem &item, int itemIndex, int onlyLine, const TChart *current);

    void paintBackground(QPainter &painter, int top, int bottom, int fromX, int toX) const;
    void paintSeparators(QPainter &painter, const TItem &item, int onlyLine) const;
    void paintBar(QPainter &painter, const TChart &chart) const;
    void paintLabels(QPainter &painter, const TItem &item, const TChart &chart);
    void paintDateLabels(QPainter &painter, const TChart &chart, int lineTop) const;
    void paintBarText(QPainter &painter, const TChart &chart, int lineTop, int lineBottom);
    void paintLinks(QPainter &painter, Schedule &schedule, const ChartIndex &index, const ItemRange &range,
                    int onlyLine, const TItem *onlyItem, const TChart *current);
    void paintProgressLine(QPainter &painter, Schedule &schedule, const ItemRange &range, int onlyLine,
                           const TChart *current);
    void paintSelectionFrames(QPainter &painter, const ChartSelection &selection) const;
    void bevel(QPainter &painter, const QRect &r) const;
    void setClip(QPainter &painter, const QRect &clip) const;
    const QFontMetrics &useFont(QPainter &painter, const FontSpec &spec);

    ChartAreaStyle m_style;
    const ViewGeometry &m_view;
    const WorkingCalendar &m_calendar;
    double m_today;
    int m_width = 0;
    int m_height = 0;
    int m_scrollY = 0;
    QRect m_clip; // the band being painted
    // Timeline positions outside which no chart reaches into the panel.
    long double m_firstPosition = 0;
    long double m_pastLastColumn = 0;
    // Walks of this paint, by item position from m_scanBase.
    int m_scanBase = 0;
    std::vector<ItemCharts> m_scans;
    // The last chart font, so charts sharing a font share its metrics.
    std::optional<FontSpec> m_fontSpec;
    QFont m_font;
    std::optional<QFontMetrics> m_metrics;
};

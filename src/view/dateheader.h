#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QFont;
class QPaintDevice;
class QPainter;
class ViewGeometry;
class WorkingCalendar;
struct Settings;

// Colours and options of the date header.
struct DateHeaderStyle
{
    QColor panelColor;
    QColor lineColor;
    QColor fontColor;
    QColor todayColor;
    bool showWeekNo = false;

    static DateHeaderStyle fromSettings(const Settings &settings);
};

// One text of the header; `topLeft` is the top-left corner of its text cell.
struct DateHeaderLabel
{
    QPoint topLeft;
    QString text;
    int pointSize = 9;
    bool operator==(const DateHeaderLabel &) const = default;
};

// What the header shows for the current view: row geometry, today's cell, the column lines and the
// labels. Lines hold both end points inclusive.
struct DateHeaderPlan
{
    int rowHeight = 0;
    int rowCount = 3;
    int width = 0;   // width of the chart panel
    QRect todayCell; // null when today is not shown
    QList<QLine> columnLines;
    QList<DateHeaderLabel> labels;

    int bottom() const { return rowHeight * rowCount; }
    // The labels whose top-left lies in `row`, left to right.
    QStringList textsInRow(int row) const;
};

// The date header `pbxDate`: three rows of calendar labels (year, month, day or weekday), an
// optional row of ISO week numbers and today's cell, aligned with the chart area's x axis. Paints on
// any QPainter, so the widget, a QImage in a test and a printed page share it.
class DateHeaderPainter
{
public:
    explicit DateHeaderPainter(const DateHeaderStyle &style) : m_style(style) {}

    // "MS UI Gothic" in `pointSize`.
    static QFont headerFont(int pointSize);
    // Text height of "9" + 1, measured on `device` (nullptr: the screen).
    static int rowHeight(const QPaintDevice *device);
    // Height of the date panel `pnlDate` above the chart area, with the time-scale buttons.
    static int panelHeight(const QPaintDevice *device, int buttonHeight, bool showWeekNo);

    // The plan of the columns that can reach x `fromX` .. `toX`; labels are measured on `device`.
    // `today` is a day number.
    DateHeaderPlan plan(const ViewGeometry &view, const WorkingCalendar &calendar, double today,
                        const QPaintDevice *device, int fromX, int toX) const;
    // Paints the part of the header inside `exposed`.
    void paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view,
               const WorkingCalendar &calendar, double today) const;

private:
    DateHeaderStyle m_style;
};

// Text shown in the status bar and tool-tip for the pointer at client x over the header:
// "yyyy/mm/dd(ddd) hh:nn" below 95 days across, else "yyyy/mm/dd(ddd)".
QString DateHeaderHoverText(int x, const ViewGeometry &view, const WorkingCalendar &calendar, bool dateFit);

// Weekday name, index 0 = Sunday.
QString WeekdayName(int weekday);

/*
 * Lays out and paints the date header above the chart. PlanBuilder turns a ViewGeometry and a
 * calendar into a DateHeaderPlan of labels, column separator lines and a today cell. It visits
 * only the day columns near the x range being drawn. DateHeaderPainter::paint draws the row
 * backgrounds and the frame, then the plan. The time scale chooses the layout: hours of one day at
 * scale 1, layout A for 15 to 62, and layout B otherwise, with a week-number row when enabled.
 * DateHeaderHoverText turns a pointer x into the date under it, and adds the time on finer scales.
 */
#include "dateheader.h"

#include "fonts.h"
#include "viewgeometry.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Every header font is this family at a given point size.
const QString kHeaderFontName = QStringLiteral("MS UI Gothic");

QFontMetrics metricsOf(int pointSize, const QPaintDevice *device)
{
    const QFont font = DateHeaderPainter::headerFont(pointSize);
    // With a device the metrics follow its resolution, as on a printer page; without one they are
    // the screen's.
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

// Collects the plan of one header; x and row positions follow the drawing rules of each layout.
class PlanBuilder
{
public:
    PlanBuilder(const ViewGeometry &view, const WorkingCalendar &calendar, bool showWeekNo,
                const QPaintDevice *device)
        : m_view(view), m_calendar(calendar), m_showWeekNo(showWeekNo), m_fm9(metricsOf(9, device)),
          m_fm8(metricsOf(8, device))
    {
        // A row is the 9-point text height plus one pixel. Every label y below is a row times m_h
        // plus 1 or 2.
        m_plan.rowHeight = m_fm9.height() + 1;
        m_plan.rowCount = showWeekNo ? 4 : 3;
        m_plan.width = view.width;
        m_h = m_plan.rowHeight;
        m_ppd = view.pixelsPerDay;
        // The rounded column width, used only for the today cell.
        m_dayWidth = RoundPixels(m_ppd);
        // The width of a two-digit day number. It decides whether every day gets its number.
        m_width99 = m_fm9.horizontalAdvance(QStringLiteral("99"));
    }

    DateHeaderPlan build(double today, int fromX, int toX)
    {
        // The one-day scale ignores both the x range and today.
        if (m_view.timeScale == 1) {
            buildOneDay();
            return m_plan;
        }
        markToday(today);
        // Labels start at most this far left of their column.
        const int reach = m_fm9.horizontalAdvance(QStringLiteral("9999年12月")) + 3;
        const int columns = std::max(1, m_view.dayColumns());
        // first starts `reach` left of fromX, so a month label whose column is off-screen still
        // gets planned. One extra column on each side covers rounding. For example, ppd 20, fromX
        // 400 and reach 80 give floor(320 / 20) - 1 = 15.
        const int first = std::clamp(int(std::floor((fromX - reach) / m_ppd)) - 1, 0, columns - 1);
        const int last = std::clamp(int(std::ceil(toX / m_ppd)) + 1, 0, columns - 1);
        // Every scale other than 1 that falls outside 15 to 62 takes layout B.
        const bool layoutA = m_view.timeScale >= 15 && m_view.timeScale <= 62;
        for (int i = first; i <= last; ++i) {
            if (layoutA)
                columnA(i);
            else
                columnB(i);
        }
        return m_plan;
    }

private:
    struct Column
    {
        int index;
        double day;
        QDate date;
        QDate previous;
        int x;
        int weekday;
    };

    Column columnAt(int i) const
    {
        // Column days are whole days counted from the truncated start date. x is i times the
        // pixels per day, rounded.
        const double day = std::trunc(m_view.startdate) + i;
        return Column{i,
                      day,
                      DateTime::toDate(day),
                      DateTime::toDate(day - 1),
                      RoundPixels(i * m_ppd),
                      WorkingCalendar::weekdayOf(day)};
    }

    // The separator runs from the top of `row` to the pixel before the next row.
    void line(int x, int row) { m_plan.columnLines.append(QLine(x, row * m_h, x, (row + 1) * m_h - 1)); }

    void text(int x, int y, const QString &text, int pointSize = 9)
    {
        // Labels keep the order in which they are added. paint relies on that order only to change
        // fonts less often.
        m_plan.labels.append(DateHeaderLabel{QPoint(x, y), text, pointSize});
    }

    int centred(int x, const QString &text, const QFontMetrics &fm) const
    {
        // For example, x 100, ppd 30 and a label 12 pixels wide give 100 + 15 - 6 = 109.
        return x + RoundPixels(m_ppd / 2) - fm.horizontalAdvance(text) / 2;
    }

    void markToday(double today)
    {
        // The offset counts whole days from the start. A today before the start or past the last
        // column leaves todayCell null, and paint then skips it.
        const long double offset = std::trunc((long double)today - m_view.startdate);
        if (offset < 0 || offset >= m_view.dayColumns())
            return;
        const int x = RoundPixels(offset * m_ppd);
        // The cell lies in row 2 and is one pixel wider than the rounded day width.
        m_plan.todayCell = QRect(x, 2 * m_h, m_dayWidth + 1, m_h);
    }

    void buildOneDay()
    {
        const QDate date = DateTime::toDate(m_view.startdate);
        const int h = m_h;
        text(3, 1, QString::number(date.year()) + QStringLiteral("年"));
        text(3, h + 1,
             QString::number(date.month()) + QStringLiteral("月") + QString::number(date.day()) +
                 QStringLiteral("日(") + WeekdayName(WorkingCalendar::weekdayOf(m_view.startdate)) +
                 QStringLiteral(")"));
        const long double pph = m_view.pixelsPerHour;
        // There is one label per calendar hour, numbered from the calendar's start hour. The first
        // hour gets no separator, since x 0 is the frame.
        for (int k = 0; k < m_calendar.hoursPerDay(); ++k) {
            const int x = RoundPixels(k * pph);
            const QString label = QString::number(m_calendar.startHour() + k) + QStringLiteral("時");
            text(x + RoundPixels(pph / 2) - m_fm9.horizontalAdvance(label) / 2, 2 * h + 1, label);
            if (k > 0)
                line(x, 2);
        }
        if (m_showWeekNo) {
            text(2, 3 * h + 1,
                 QStringLiteral("第") + QString::number(WorkingCalendar::IsoWeekNumber(m_view.startdate)) +
                     QStringLiteral("週"));
            // The week row gets one separator at x 0.
            line(0, 3);
        }
    }

    // Year-and-month (layout A) or month (layout B) label fits before the next month starts.
    bool fitsInMonth(const Column &c, const QString &label, const QFontMetrics &fm) const
    {
        // The room is the days left after this one times ppd. For example, on the 28th of a 31-day
        // month at ppd 10, the label may be up to 30 pixels wide.
        return fm.horizontalAdvance(label) <= (c.date.daysInMonth() - c.date.day()) * m_ppd;
    }

    void weekNumberWithSuffix(const Column &c)
    {
        text(c.x + 2, 3 * m_h + 1,
             QString::number(WorkingCalendar::IsoWeekNumber(c.day)) + QStringLiteral("週"));
        line(c.x, 3);
    }

    void columnA(int i)
    {
        const Column c = columnAt(i);
        const int h = m_h;
        // Column 0 and each month's first day get a label. The column-0 label is kept only when it
        // fits before the next month begins.
        if (i == 0 || c.date.month() != c.previous.month()) {
            const QString label = QString::number(c.date.year()) + QStringLiteral("年") +
                                  QString::number(c.date.month()) + QStringLiteral("月");
            if (i > 0 || fitsInMonth(c, label, m_fm9))
                text(c.x + 3, 1, label);
            if (i > 0)
                line(c.x, 0);
        }

        const QString weekday = WeekdayName(c.weekday);
        // From scale 42 the weekday switches to 8 points, drawn one pixel lower.
        if (m_view.timeScale < 42)
            text(centred(c.x, weekday, m_fm9), h + 1, weekday);
        else
            text(centred(c.x, weekday, m_fm8), h + 2, weekday, 8);
        if (i > 0)
            line(c.x, 1);

        const QString dayText = QString::number(c.date.day());
        if (m_view.timeScale <= 41) {
            text(centred(c.x, dayText, m_fm9), 2 * h + 1, dayText);
            if (i > 0)
                line(c.x, 2);
        } else {
            // From scale 42 every day is numbered only when a column is wider than "99" plus 2
            // pixels. Otherwise only odd days are numbered, except the 31st and 29 February; in
            // January that is 1, 3, ..., 29. Unnumbered days get no separator.
            const bool wide = m_ppd > m_width99 + 2;
            const bool leap29 = c.date.month() == 2 && c.date.day() == 29;
            if (wide || (c.date.day() % 2 == 1 && c.date.day() != 31 && !leap29)) {
                text(c.x + 2, 2 * h + 1, dayText);
                if (i > 0)
                    line(c.x, 2);
            }
        }

        // Columns with weekday 1 carry the week number.
        if (m_showWeekNo && c.weekday == 1)
            weekNumberWithSuffix(c);
    }

    void columnB(int i)
    {
        const Column c = columnAt(i);
        const int h = m_h;
        const int scale = m_view.timeScale;
        if (i == 0 || c.date.year() != c.previous.year()) {
            const QString label = QString::number(c.date.year()) + QStringLiteral("年");
            // The column-0 year label needs room up to the next 1 January, that is (next new year
            // - day) * ppd pixels.
            const double nextNewYear = DateTime::fromDate(QDate(c.date.year() + 1, 1, 1));
            if (i > 0 || (nextNewYear - c.day) * m_ppd >= m_fm9.horizontalAdvance(label))
                text(c.x + 3, 1, label);
            if (i > 0)
                line(c.x, 0);
        }
        if (i == 0 || c.date.month() != c.previous.month()) {
            const QString label = QString::number(c.date.month()) + QStringLiteral("月");
            if (i > 0 || fitsInMonth(c, label, m_fm9))
                text(c.x + 3, h + 1, label);
            if (i > 0)
                line(c.x, 1);
        }

        const QString dayText = QString::number(c.date.day());
        // Up to scale 14 each day shows its number and weekday, centred.
        if (scale <= 14) {
            const QString label =
                dayText + QStringLiteral("(") + WeekdayName(c.weekday) + QStringLiteral(")");
            text(centred(c.x, label, m_fm9), 2 * h + 1, label);
            if (i > 0)
                line(c.x, 2);
        } else if (scale <= 183) {
            // Layout A takes scales 15 to 62, so this branch sees only 63 to 183. It numbers
            // weekday-1 columns, or every day when a column is wider than "99" plus 2 pixels.
            if (c.weekday == 1 || m_ppd > m_width99 + 2) {
                const double nextMonth =
                    DateTime::fromDate(c.date.addDays(c.date.daysInMonth() - c.date.day() + 1));
                if ((nextMonth - c.day) * m_ppd >= m_fm9.horizontalAdvance(dayText))
                    text(c.x + 3, 2 * h + 1, dayText);
                if (i > 0)
                    line(c.x, 2);
            } else if (c.date.day() == 1 && i > 0) {
                line(c.x, 2);
            }
        } else {
            // For scales 184 to 9999 these are the same days on which ChartDayLine draws grey
            // lines.
            const bool marked = scale <= 365 ? (c.date.day() == 1 || c.date.day() == 11 || c.date.day() == 21)
                                             : (c.date.day() == 1 || c.date.day() == 16);
            if (marked) {
                text(c.x + 2, 2 * h + 1, dayText);
                if (i > 0)
                    line(c.x, 2);
            }
        }

        if (m_showWeekNo && c.weekday == 1) {
            const QString week = QString::number(WorkingCalendar::IsoWeekNumber(c.day));
            // Week labels shrink as the scale grows: number with suffix up to 95, bare number up
            // to 183, then an 8-point number only when a week is at least as wide as "99". The
            // separator is drawn in every case.
            if (scale <= 95)
                text(c.x + 2, 3 * h + 1, week + QStringLiteral("週"));
            else if (scale <= 183)
                text(c.x + 2, 3 * h + 1, week);
            else if (7 * m_ppd >= m_fm8.horizontalAdvance(QStringLiteral("99")))
                text(c.x + 2, 3 * h + 1, week, 8);
            line(c.x, 3);
        }
    }

    const ViewGeometry &m_view;
    const WorkingCalendar &m_calendar;
    const bool m_showWeekNo;
    const QFontMetrics m_fm9;
    const QFontMetrics m_fm8;
    DateHeaderPlan m_plan;
    int m_h = 0;
    long double m_ppd = 1;
    int m_dayWidth = 1;
    int m_width99 = 0;
};

} // namespace

QString WeekdayName(int weekday)
{
    static const char16_t *const kNames[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    // The weekday is wrapped into 0 to 6, so -1 takes index 6 and 7 takes index 0.
    return QString::fromUtf16(kNames[((weekday % 7) + 7) % 7]);
}

QStringList DateHeaderPlan::textsInRow(int row) const
{
    QList<DateHeaderLabel> inRow;
    for (const DateHeaderLabel &label : labels) {
        // The row is chosen by the label's top y. For example, a label at y = 2 * rowHeight + 1
        // falls in row 2.
        if (label.topLeft.y() >= row * rowHeight && label.topLeft.y() < (row + 1) * rowHeight)
            inRow.append(label);
    }
    // The stable sort keeps planning order among labels with equal x.
    std::stable_sort(inRow.begin(), inRow.end(), [](const DateHeaderLabel &a, const DateHeaderLabel &b) {
        return a.topLeft.x() < b.topLeft.x();
    });
    QStringList texts;
    for (const DateHeaderLabel &label : inRow)
        texts.append(label.text);
    return texts;
}

DateHeaderStyle DateHeaderStyle::fromSettings(const Settings &settings)
{
    DateHeaderStyle style;
    // A colour not chosen falls back to the colour a fresh start gives.
    style.panelColor = Colors::toQColor(settings.DatePanelColor, Qt::white);
    style.lineColor = Colors::toQColor(settings.DateLineColor, QColor(0x80, 0x80, 0x80));
    style.fontColor = Colors::toQColor(settings.DateFontColor, Qt::black);
    style.todayColor = Colors::toQColor(settings.DateTodayColor, QColor(0xAC, 0xD6, 0xFF));
    style.showWeekNo = settings.ShowWeekNo;
    return style;
}

QFont DateHeaderPainter::headerFont(int pointSize)
{
    return FontOf(kHeaderFontName, pointSize);
}

int DateHeaderPainter::rowHeight(const QPaintDevice *device)
{
    return metricsOf(9, device).height() + 1;
}

int DateHeaderPainter::panelHeight(const QPaintDevice *device, int buttonHeight, bool showWeekNo)
{
    const int textHeight = metricsOf(9, device).height();
    // The height is three text rows, the button height and 7 pixels, plus one more text row and a
    // pixel for week numbers. For example, text 12 and button 20 give 36 + 20 + 7 = 63, or 76 with
    // week numbers.
    return 3 * textHeight + buttonHeight + 7 + (showWeekNo ? textHeight + 1 : 0);
}

DateHeaderPlan DateHeaderPainter::plan(const ViewGeometry &view, const WorkingCalendar &calendar,
                                       double today, const QPaintDevice *device, int fromX, int toX) const
{
    return PlanBuilder(view, calendar, m_style.showWeekNo, device).build(today, fromX, toX);
}

void DateHeaderPainter::paint(QPainter &painter, const QRect &exposed, const ViewGeometry &view,
                              const WorkingCalendar &calendar, double today) const
{
    const DateHeaderPlan header =
        plan(view, calendar, today, painter.device(), exposed.left(), exposed.right());
    const int h = header.rowHeight;
    // The backgrounds and the row lines reach 10 pixels past the header width.
    const int fillWidth = header.width + 10;

    painter.save();
    painter.setClipRect(exposed, Qt::IntersectClip);
    // Antialiasing is off, so one-pixel lines and fills are drawn without blending into
    // neighbouring pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Row backgrounds with the separating lines under rows 0, 1 and 2, then the outer frame.
    painter.fillRect(QRect(0, 0, fillWidth, 2 * h), m_style.panelColor);
    painter.fillRect(QRect(0, 2 * h, fillWidth, h), m_style.panelColor);
    if (header.rowCount > 3)
        painter.fillRect(QRect(0, 3 * h, fillWidth, h), m_style.panelColor);
    painter.setPen(QPen(m_style.lineColor, 1));
    painter.setBrush(Qt::NoBrush);
    // Each line sits on the last pixel of the row above, at y = row * h - 1.
    for (int row = 1; row < header.rowCount; ++row)
        painter.drawLine(0, row * h - 1, fillWidth - 1, row * h - 1);
    painter.drawRect(0, 0, header.width - 1, header.bottom() - 1);

    // A today outside the columns leaves this cell null, and nothing is filled.
    if (!header.todayCell.isNull())
        painter.fillRect(header.todayCell, m_style.todayColor);

    painter.setPen(QPen(m_style.lineColor, 1));
    painter.drawLines(header.columnLines);

    // Every label in the plan is drawn in the one font colour.
    painter.setPen(m_style.fontColor);
    int currentSize = 0;
    int ascent = 0;
    for (const DateHeaderLabel &label : header.labels) {
        // The font is set only when the point size changes. Labels store their top-left corner
        // while drawText expects the baseline, hence the added ascent.
        if (label.pointSize != currentSize) {
            currentSize = label.pointSize;
            painter.setFont(headerFont(currentSize));
            ascent = painter.fontMetrics().ascent();
        }
        painter.drawText(label.topLeft + QPoint(0, ascent), label.text);
    }
    painter.restore();
}

QString DateHeaderHoverText(int x, const ViewGeometry &view, const WorkingCalendar &calendar, bool dateFit)
{
    const long double ppd = view.pixelsPerDay;
    double moment;
    // Below scale 95 the text includes a time. inDay, the pointer's offset within its day column,
    // is compared with half a day and passed to DateOf.
    if (view.timeScale < 95) {
        const int dayWidth = view.dayWidthDivisor();
        // The offset is wrapped so that a negative x stays in range; for example, x -5 with width
        // 20 gives 15.
        const int inDay = ((x % dayWidth) + dayWidth) % dayWidth;
        const long double position = view.SnapToAxis(x, calendar, dateFit);
        moment = calendar.DateOf(position, inDay >= RoundPixels(ppd / 2));
        const QString clock = DateTime::formatDateTime(moment).mid(11);
        return DateTime::formatDate(moment) + QStringLiteral("(") +
               WeekdayName(WorkingCalendar::weekdayOf(moment)) + QStringLiteral(") ") + clock;
    }
    // Coarser scales shift x by half a day before snapping, call DateOf with true and show no
    // time.
    const long double position = view.SnapToAxis(RoundPixels(x + ppd / 2), calendar, dateFit);
    moment = calendar.DateOf(position, true);
    return DateTime::formatDate(moment) + QStringLiteral("(") +
           WeekdayName(WorkingCalendar::weekdayOf(moment)) + QStringLiteral(")");
}

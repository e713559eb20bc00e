#include "chartarea.h"

#include "chartindex.h"
#include "chartlayout.h"
#include "fonts.h"
#include "itemlayout.h"
#include "linklines.h"
#include "progressline.h"
#include "viewgeometry.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/ui/colors.h"
#include "settings/settings.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

const QColor kLightGrey(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kStartMarkColor(255, 104, 104);
const QColor kEndMarkColor(62, 158, 255);
const QColor kMarkHighlight(232, 232, 232);
const QColor kTeal(0, 128, 128);
// x given to charts wholly left or right of the panel.
constexpr int kOffPanel = 1'000'000;

QColor colorOf(int value, const QColor &fallback)
{
    const QColor color = Colors::toQColor(value);
    return color.isValid() ? color : fallback;
}

// A filled rectangle with a 1-pixel outline covering r's pixels exactly (r is inclusive).
void outlinedRect(QPainter &painter, const QRect &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
}

QStringList textLines(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

// Day lines of the background and the load graph: every day up to 95 days across, then days 1, 11
// and 21, then days 1 and 16.
bool hasDayLine(int timeScale, int dayOfMonth)
{
    if (timeScale >= 2 && timeScale <= 95)
        return true;
    if (timeScale >= 96 && timeScale <= 365)
        return dayOfMonth == 1 || dayOfMonth == 11 || dayOfMonth == 21;
    if (timeScale >= 366 && timeScale <= 9999)
        return dayOfMonth == 1 || dayOfMonth == 16;
    return false;
}

// "h:n" of a date-time: hour and minute without leading zeros.
QString clockText(double value)
{
    const int ms = DateTime::millisecondsOfDay(value);
    return QString::number(ms / 3600000) + QLatin1Char(':') + QString::number(ms / 60000 % 60);
}

} // namespace

bool ChartDayLine(int timeScale, int dayOfMonth)
{
    return hasDayLine(timeScale, dayOfMonth);
}

Qt::BrushStyle BrushStyleOf(int value)
{
    static constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
    return value >= 0 && value < 8 ? styles[value] : Qt::SolidPattern;
}

Qt::PenStyle PenStyleOf(int value)
{
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    return value >= 0 && value < 6 ? styles[value] : Qt::SolidLine;
}

ChartAreaStyle ChartAreaStyle::fromSettings(const Settings &s)
{
    ChartAreaStyle style;
    style.dateColor1 = colorOf(s.DateColor1, Qt::white);
    style.dateColor2 = colorOf(s.DateColor2, Qt::white);
    style.holidayColor = colorOf(s.HorydayColor, Qt::white);
    style.mondayLines = s.WeekLine || s.ShowWeekNo;
    style.chartInvisibility = s.ChartInvisibility;
    style.chartHeightRatio = s.ChartHeightRatio;
    style.chartEndColor = colorOf(s.ChartEndColor, kGrey);
    style.chartEndBrush = BrushStyleOf(s.ChartEndBrushStyle);
    style.chartFrame3D = s.ChartFrame3D;
    style.jissekiColor = colorOf(s.JissekiColor, Qt::red);
    style.jissekiEndColor = colorOf(s.JissekiEndColor, Qt::blue);
    style.jissekiHyouji = s.JissekiHyouji != 0;
    style.chartDateDisp = s.ChartDateDisp;
    style.chartTimeDisp = s.ChartTimeDisp;
    style.chartStartDateColor = colorOf(s.ChartStartDateColor, Qt::red);
    style.chartEndDateColor = colorOf(s.ChartEndDateColor, Qt::blue);
    style.chartKanlenMark = s.ChartKanlenMark;
    style.chartGroupText = s.ChartGroupText;
    style.chartSuuryouText = s.ChartSuuryouText;
    style.chartTextDrawUpper = s.ChartTextDrawUpper;
    style.chartTextFit = s.ChartTextFit;
    style.chartPointMark = s.ChartPointMark;
    style.selectColor = colorOf(s.SelectColor, Qt::yellow);
    style.eventFront = s.EventFront;
    style.eventNameHide = s.EventNameHide;
    style.linkPenStyle = PenStyleOf(s.LinkLinePenStyle);
    style.linkColor = colorOf(s.LinkLineColor, Qt::blue);
    style.linkArrow = s.LinkLineArrow;
    style.linkWidth = std::max(1, s.LinkLineWidth);
    style.linkPattern = s.LinkLinePattern;
    style.inazumaVisible = s.InazumaLineVisible;
    style.inazumaColor = colorOf(s.InazumaLineColor, Qt::red);
    style.inazumaWidth = std::max(1, s.InazumaLineWidth);
    return style;
}

QString ChartDateLabelText(double value, int timeScale, bool dateDisp, bool timeDisp)
{
    if (timeScale == 1)
        return clockText(value);
    QString text;
    if (dateDisp) {
        const QDate date = DateTime::toDate(value);
        text = timeScale > 95 ? QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day())
                              : QString::number(date.day());
    }
    if (timeDisp) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += clockText(value);
    }
    return text;
}

QString ChartBarText(const TChart &chart, bool groupText, bool suuryouText)
{
    QString text;
    if (groupText && !chart.group.isEmpty())
        text = chart.text.isEmpty() ? chart.group : chart.group + QStringLiteral(": ") + chart.text;
    else
        text = chart.text;
    if (suuryouText) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += QString::number(chart.yotei) + QLatin1Char('/') + QString::number(chart.jisseki);
    }
    return text;
}

QList<BarTextLine> LayoutBarText(const QString &text, const QFontMetrics &metrics, const PixelRect &rect,
                                 int alignment, int lineTop, int lineBottom, int width, int scrollY,
                                 bool drawUpper, bool textFit)
{
    QList<BarTextLine> placed;
    if (text.isEmpty())
        return placed;
    const QStringList lines = textLines(text);
    const int lineHeight = metrics.height();
    const int th = 3 + lineHeight * int(lines.size());

    int y;
    if (drawUpper) {
        y = rect.top - th - scrollY;
    } else {
        const int bh = rect.bottom - rect.top;
        y = rect.top + (bh - th) / 2 - scrollY;
        if (bh < th) {
            if (bh < lineHeight + 3)
                y -= (th - bh) / 2;
            else
                y = rect.top - scrollY;
        }
    }
    y = std::max(y, lineTop);

    int clipLeft = std::max(rect.left, -10) + 2;
    int clipRight = std::min(rect.right, width + 10) - 3;

    QList<int> widths;
    widths.reserve(lines.size());
    for (const QString &line : lines)
        widths.append(metrics.horizontalAdvance(line));

    int q = clipLeft;
    if (alignment == AlignCenter) {
        q = INT_MAX;
        for (int w : widths)
            q = std::min(q, clipLeft + (clipRight - clipLeft - w) / 2);
    }
    if (alignment != AlignRight)
        q = std::max({q, clipLeft, 0});

    for (int i = 0; i < lines.size(); ++i) {
        const int w = widths[i];
        if (alignment == AlignRight)
            q = rect.right - w - 3;
        if (!textFit) {
            // The text is not cut at the bar's end.
            if (alignment == AlignRight)
                clipLeft = q;
            else
                clipRight = q + w;
        }
        if (y >= lineBottom)
            break;
        const int bottom = std::min(y + lineHeight, lineBottom);
        placed.append(
            {lines[i], QPoint(q, y), QRect(QPoint(clipLeft, y), QPoint(clipRight - 1, bottom - 1))});
        y += lineHeight;
    }
    return placed;
}

ChartAreaPainter::ChartAreaPainter(const ChartAreaStyle &style, const ViewGeometry &view,
                                   const WorkingCalendar &calendar, double today)
    : m_style(style), m_view(view), m_calendar(calendar), m_today(today)
{
    m_width = view.panelWidth;
    m_height = view.panelHeight;
    m_scrollY = view.itemScroll.position;
}

void ChartAreaPainter::setClip(QPainter &painter, const QRect &clip) const
{
    painter.setClipRect(clip.intersected(m_clip), Qt::ReplaceClip);
}

const QFontMetrics &ChartAreaPainter::useFont(QPainter &painter, const FontSpec &spec)
{
    if (!m_fontSpec || m_fontSpec->name != spec.name || m_fontSpec->size != spec.size) {
        m_fontSpec = spec;
        m_font = FontOf(spec);
        m_metrics.emplace(m_font, painter.device());
    }
    painter.setFont(m_font);
    return *m_metrics;
}

void ChartAreaPainter::paint(QPainter &painter, const QRect &exposed, Schedule &schedule,
                             const ChartIndex &index, const ChartSelection &selection,
                             const ChartPaintRequest &request)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int P = m_scrollY;

    // The document band of the request and the items in it.
    int y0 = P, y1 = P + m_height + 10;
    int onlyLine = -1;
    const TItem *onlyItem = nullptr;
    if (request.mode != ChartPaintRequest::All && request.item) {
        onlyItem = request.item;
        if (request.mode == ChartPaintRequest::Line && request.line >= 0 &&
            request.line < onlyItem->lineCount()) {
            const TSubItem &line = *onlyItem->lines[request.line];
            onlyLine = request.line;
            y0 = line.top + 1;
            y1 = line.top + line.height + 2;
        } else {
            y0 = onlyItem->top + 1;
            y1 = onlyItem->top + onlyItem->height + 2;
        }
    }
    const int D = std::max(y0 - P, exposed.top());
    const int E = std::min(y1 - P, exposed.bottom() + 1);
    if (E <= D)
        return;
    m_clip = QRect(QPoint(exposed.left(), D), QPoint(exposed.right(), E - 1));

    ItemRange range;
    if (onlyItem) {
        const int position = onlyItem->index;
        if (position < 0 || position >= int(items.size()) || items[position].get() != onlyItem)
            return;
        range = {position, position + 1};
    } else {
        range.first = FirstItemBelow(items, P + D - 1);
        range.end = range.first;
        const int stop = std::min(m_height, E);
        while (range.end < int(items.size()) && items[range.end]->top - P < stop)
            ++range.end;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(m_clip);

    paintBackground(painter, D, E, exposed.left(), exposed.right());

    m_firstPosition = m_view.startdate;
    m_pastLastColumn = m_firstPosition + (m_width + 1) / m_view.pixelsPerDay;
    // Walks of the items any pass may visit: the exposed ones, the view (links) and 10 pixels
    // below it (progress line).
    ItemRange linkRange = range;
    ItemRange progressRange = range;
    if (!onlyItem) {
        linkRange.first = FirstItemBelow(items, P - 1);
        linkRange.end = linkRange.first;
        while (linkRange.end < int(items.size()) && items[linkRange.end]->top - P < m_height)
            ++linkRange.end;
        progressRange.end = range.end;
        while (progressRange.end < int(items.size()) && items[progressRange.end]->top - P < m_height + 10)
            ++progressRange.end;
    }
    m_scanBase = std::min(range.first, linkRange.first);
    m_scans.assign(size_t(std::max({range.end, linkRange.end, progressRange.end}) - m_scanBase),
                   ItemCharts{});

    for (int i = range.first; i < range.end; ++i) {
        TItem &item = *items[i];
        paintSeparators(painter, item, onlyLine);
        if (!m_style.eventFront)
            DrawEvents(painter, item, onlyLine);
        const ItemCharts &charts = scanCharts(item, i, onlyLine, selection.current);
        for (TChart *chart : charts.onScreen) {
            paintBar(painter, *chart);
            DrawPointMarks(painter, *chart);
        }
        for (TChart *chart : charts.onScreen)
            paintLabels(painter, item, *chart);
        if (charts.holdsCurrent) {
            const PixelRect &r = selection.current->rect;
            painter.setPen(QPen(m_style.selectColor, 1, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            outlinedRect(painter, QRect(r.left, r.top - P, r.right - r.left, r.bottom - r.top));
            DrawPointMarks(painter, *selection.current);
        }
        if (m_style.eventFront)
            DrawEvents(painter, item, onlyLine);
    }

    // Link lines over the items in view, so a line between two charts of the view is drawn even
    // when only part of the area is repainted; the clip keeps the rest untouched.
    paintLinks(painter, schedule, index, linkRange, onlyLine, onlyItem, selection.current);
    if (m_style.inazumaVisible)
        paintProgressLine(painter, schedule, progressRange, onlyLine, selection.current);

    paintSelectionFrames(painter, selection);
    if (selection.currentEvent && selection.eventItem)
        DrawSelectedEvent(painter, *selection.eventItem, *selection.currentEvent);

    painter.setClipRect(m_clip);
    painter.setPen(QPen(kGrey, 1, Qt::SolidLine));
    painter.drawLine(0, D, 0, E - 1);
    painter.drawLine(m_width - 1, D, m_width - 1, E - 1);
    painter.restore();
}

ChartAreaPainter::ItemCharts &ChartAreaPainter::scanCharts(TItem &item, int itemIndex, int onlyLine,
                                                           const TChart *current)
{
    ItemCharts &found = m_scans[size_t(itemIndex - m_scanBase)];
    if (found.scanned)
        return found;
    found.scanned = true;
    found.anchors.fill(nullptr, item.lineCount());
    for (auto &owned : item.chartlist) {
        TChart *chart = owned.get();
        if (chart == current)
            found.holdsCurrent = true;
        const bool onLine = chart->line >= 0 && chart->line < item.lineCount();
        // Anchors are taken only from the item's own charts, so a stale one is never followed.
        if (onLine && item.lines[chart->line]->delayChart == chart)
            found.anchors[chart->line] = chart;
        if (onlyLine >= 0 && chart->line != onlyLine)
            continue;
        const bool before = chart->endposition <= m_firstPosition;
        if (before || chart->startposition >= m_pastLastColumn) {
            // Off the panel: no pixel of it is needed, its rectangle only says which side it is on.
            const int side = before ? -kOffPanel : kOffPanel;
            chart->rect.left = side;
            chart->rect.right = side;
            continue;
        }
        if (!IsChartShown(item, *chart, m_style.chartInvisibility))
            continue;
        const PixelRect rect = ChartLayout(m_view, item, *chart, m_style.chartHeightRatio);
        if (!IsOnScreen(rect, m_width))
            continue;
        found.onScreen.append(chart);
        if (!chart->linkidno.isEmpty())
            found.linked.append(chart);
    }
    return found;
}

void ChartAreaPainter::paintBackground(QPainter &painter, int D, int E, int fromX, int toX) const
{
    const int W = m_width;
    if (m_view.timeScale == 1) {
        painter.fillRect(QRect(0, D, W, E - D), m_style.dateColor1);
        painter.setPen(QPen(kLightGrey, 1));
        const int hours = std::max(1, m_calendar.hoursPerDay());
        for (int k = 0; k < hours; ++k) {
            const int x = RoundPixels(k * m_view.pixelsPerHour);
            painter.drawLine(x, D, x, E - 1);
        }
        return;
    }
    const long double ppd = m_view.pixelsPerDay;
    const int days = std::max(1, m_view.timeScale);
    // Only the day columns that reach into the exposed x range.
    const int first = std::clamp(int(std::floor((fromX - 1) / ppd)) - 1, 0, days - 1);
    const int last = std::clamp(int(std::ceil((toX + 1) / ppd)) + 1, 0, days - 1);
    const QDate firstDate = DateTime::toDate(m_view.startdate);
    for (int i = first; i <= last; ++i) {
        const double day = m_view.startdate + i;
        const QDate date = firstDate.addDays(i);
        QColor fill = m_style.dateColor1;
        if (m_view.timeScale < 365 && date.day() % 2 == 0)
            fill = m_style.dateColor2;
        if (m_calendar.IsHoliday(day))
            fill = m_style.holidayColor;
        const int left = RoundPixels(i * ppd);
        const int right = RoundPixels(i * ppd + ppd) + 1;
        painter.fillRect(QRect(left, D, right - left, E - D), fill);
        if (hasDayLine(m_view.timeScale, date.day())) {
            painter.setPen(QPen(kLightGrey, 1));
            painter.drawLine(left, D, left, E - 1);
        }
        const bool black = m_style.mondayLines ? date.dayOfWeek() == 1 : date.day() == 1;
        if (black) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(left, D, left, E - 1);
        }
    }
}

void ChartAreaPainter::paintSeparators(QPainter &painter, const TItem &item, int onlyLine) const
{
    const int P = m_scrollY;
    const int last = item.lineCount() - 1;
    for (int k = 0; k <= last; ++k) {
        if (onlyLine >= 0 && k != onlyLine)
            continue;
        const TSubItem &line = *item.lines[k];
        if (k == last) {
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
            const int y = item.top + item.height - P;
            painter.drawLine(0, y, m_width - 1, y);
        } else {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            const int y = line.top + line.height - P;
            painter.drawLine(0, y, m_width - 1, y);
        }
    }
    if (item.lineCount() == 0) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        const int y = item.top + item.height - P;
        painter.drawLine(0, y, m_width - 1, y);
    }
}

void ChartAreaPainter::bevel(QPainter &painter, const QRect &r) const
{
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(BevelLight(r));
    painter.setPen(QPen(kGrey, 1));
    painter.setBrush(kGrey);
    painter.drawPolygon(BevelShadow(r));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    outlinedRect(painter, r);
}

void ChartAreaPainter::paintBar(QPainter &painter, const TChart &chart) const
{
    const QRect r = BarRect(chart.rect, m_width, m_scrollY);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colorOf(chart.color, Qt::white));
    outlinedRect(painter, r);
    if (chart.endflg && m_style.chartEndBrush != Qt::NoBrush) {
        // The hatch lies over the bar colour; its gaps stay transparent.
        painter.setBrush(QBrush(m_style.chartEndColor, m_style.chartEndBrush));
        outlinedRect(painter, r);
    }
    if (m_style.chartFrame3D)
        bevel(painter, r);

    if (const auto span = ActualBandSpan(m_view, m_calendar, chart, m_style.jissekiHyouji)) {
        if (const auto band = ActualBandRect(*span, chart.rect, m_width, m_scrollY)) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(chart.jissekiend ? m_style.jissekiEndColor : m_style.jissekiColor);
            outlinedRect(painter, *band);
            if (m_style.chartFrame3D)
                bevel(painter, *band);
        }
    }
    painter.setBrush(Qt::NoBrush);
}

void ChartAreaPainter::DrawPointMarks(QPainter &painter, const TChart &chart) const
{
    const int style = m_style.chartPointMark;
    if ((style != 1 && style != 2) || !IsOnScreen(chart.rect, m_width))
        return;
    const int T = chart.rect.top - m_scrollY + 2;
    const int L = chart.rect.left;
    const int R = chart.rect.right;
    auto draw = [&](const PointMarkShape &shape, const QColor &fill) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.setBrush(fill);
        painter.drawPolygon(shape.fill);
        painter.setPen(QPen(kMarkHighlight, 1, Qt::SolidLine));
        painter.drawPolyline(shape.highlight);
        if (shape.outlineAgain) {
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(shape.fill);
        }
    };
    if (L >= -4) {
        if (const auto shape = StartMarkShape(style, L, T))
            draw(*shape, kStartMarkColor);
    }
    if (R < m_width + 5) {
        if (const auto shape = EndMarkShape(style, R, T))
            draw(*shape, kEndMarkColor);
    }
    painter.setBrush(Qt::NoBrush);
}

void ChartAreaPainter::paintLabels(QPainter &painter, const TItem &item, const TChart &chart)
{
    const TSubItem &line = *item.lines[chart.line];
    const int lineTop = line.top - m_scrollY;
    if (m_style.chartDateDisp || m_style.chartTimeDisp)
        paintDateLabels(painter, chart, lineTop);

    if (!chart.filename.isEmpty() && m_style.chartKanlenMark) {
        static const QString mark = QStringLiteral("■");
        const QFont font = FontOf(QStringLiteral("MS UI Gothic"), 5);
        const QFontMetrics metrics(font, painter.device());
        if (metrics.horizontalAdvance(mark) < chart.rect.right - chart.rect.left) {
            painter.setClipRect(m_clip);
            painter.setFont(font);
            painter.setPen(kTeal);
            painter.drawText(QPoint(chart.rect.left + 1, chart.rect.top - m_scrollY + 3 + metrics.ascent()),
                             mark);
        }
    }
    paintBarText(painter, chart, lineTop, lineTop + line.height);
    painter.setClipRect(m_clip);
}

void ChartAreaPainter::paintDateLabels(QPainter &painter, const TChart &chart, int lineTop) const
{
    static const FontSpec labelFont{QStringLiteral("Small Fonts"), 6, 0};
    static thread_local std::optional<QFont> font;
    if (!font)
        font = FontOf(labelFont);
    painter.setClipRect(m_clip);
    painter.setFont(*font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int y = std::max(chart.rect.top - m_scrollY - 7, lineTop + 1) + metrics.ascent();
    const int timeScale = m_view.timeScale;
    const QString startText =
        ChartDateLabelText(chart.startdate, timeScale, m_style.chartDateDisp, m_style.chartTimeDisp);
    const int startX = std::max(chart.rect.left, 0);
    const int s = startX + metrics.horizontalAdvance(startText) + 1;
    painter.setPen(m_style.chartStartDateColor);
    painter.drawText(QPoint(startX, y), startText);

    const QString endText =
        ChartDateLabelText(chart.enddate, timeScale, m_style.chartDateDisp, m_style.chartTimeDisp);
    const int endX = std::max(std::min(chart.rect.right, m_width) - metrics.horizontalAdvance(endText), s);
    painter.setPen(m_style.chartEndDateColor);
    painter.drawText(QPoint(endX, y), endText);
}

void ChartAreaPainter::paintBarText(QPainter &painter, const TChart &chart, int lineTop, int lineBottom)
{
    const QString text = ChartBarText(chart, m_style.chartGroupText, m_style.chartSuuryouText);
    if (text.isEmpty())
        return;
    const QFontMetrics &metrics = useFont(painter, chart.font);
    const QList<BarTextLine> lines =
        LayoutBarText(text, metrics, chart.rect, chart.alignment, lineTop, lineBottom, m_width, m_scrollY,
                      m_style.chartTextDrawUpper, m_style.chartTextFit);
    painter.setPen(colorOf(chart.font.color, Qt::black));
    const int ascent = metrics.ascent();
    for (const BarTextLine &line : lines) {
        if (line.clip.isEmpty())
            continue;
        setClip(painter, line.clip);
        // drawText takes the text as it is: nothing from the file is read as markup.
        painter.drawText(line.topLeft + QPoint(0, ascent), line.text);
    }
}

std::optional<ChartAreaPainter::EventText> ChartAreaPainter::eventText(const QPaintDevice *device,
                                                                       const TItem &item, const TEvent &event,
                                                                       bool always) const
{
    if (event.endflg || event.line < 0 || event.line >= item.lineCount())
        return std::nullopt;
    const int x = m_view.PixelOf(event.eventdate);
    if (!always && (x < 0 || x >= m_width))
        return std::nullopt;
    const TSubItem &line = *item.lines[event.line];
    EventText result;
    result.font = FontOf(event.font);
    result.font.setStrikeOut(event.strikeout);
    QFontMetrics metrics(result.font, device);
    const QString full = event.marker + event.eventname;
    if (line.height < metrics.height()) {
        // A character cell as high as the line.
        result.font.setPixelSize(std::max(1, line.height));
        metrics = QFontMetrics(result.font, device);
        if (metrics.height() > line.height) {
            result.font.setPixelSize(std::max(1, line.height * line.height / metrics.height()));
            metrics = QFontMetrics(result.font, device);
        }
    }
    const int markerWidth = metrics.horizontalAdvance(event.marker);
    const int markerHeight = metrics.height();
    if (m_view.pixelsPerDay >= markerWidth + 3)
        result.topLeft.setX(x + 3);
    else
        result.topLeft.setX(x + RoundPixels(m_view.pixelsPerDay / 2) - markerWidth / 2 + 1);
    int y;
    switch (event.position) {
    case PositionTop:
        y = line.top;
        break;
    case PositionBottom:
        y = line.top + line.height - markerHeight;
        break;
    default:
        y = line.top + line.height / 2 - markerHeight / 2;
        break;
    }
    result.topLeft.setY(y - m_scrollY);
    result.text = m_style.eventNameHide ? event.marker : full;
    return result;
}

void ChartAreaPainter::DrawEvents(QPainter &painter, const TItem &item, int line) const
{
    for (const auto &event : item.eventlist) {
        if (line >= 0 && event->line != line)
            continue;
        const auto text = eventText(painter.device(), item, *event, false);
        if (!text)
            continue;
        painter.setFont(text->font);
        painter.setPen(colorOf(event->font.color, Qt::black));
        painter.drawText(text->topLeft + QPoint(0, painter.fontMetrics().ascent()), text->text);
    }
}

void ChartAreaPainter::DrawSelectedEvent(QPainter &painter, const TItem &item, const TEvent &event) const
{
    auto text = eventText(painter.device(), item, event, true);
    if (!text)
        return;
    text->font.setUnderline(true);
    painter.setFont(text->font);
    painter.setPen(colorOf(event.font.color, Qt::black));
    painter.drawText(text->topLeft + QPoint(0, painter.fontMetrics().ascent()), text->text);
}

void ChartAreaPainter::paintLinks(QPainter &painter, Schedule &schedule, const ChartIndex &index,
                                  const ItemRange &range, int onlyLine, const TItem *onlyItem,
                                  const TChart *current)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int P = m_scrollY;
    if (m_style.linkPattern != 1 && m_style.linkPattern != 2)
        return;
    QPen pen(m_style.linkColor, m_style.linkWidth, m_style.linkPenStyle);
    QPen arrowPen = pen;
    arrowPen.setStyle(Qt::SolidLine);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(m_clip);

    auto itemInView = [&](int i) {
        const TItem &item = *items[i];
        return item.top - P < m_height && item.top + item.height - P >= 0;
    };

    for (int i = range.first; i < range.end; ++i) {
        const ItemCharts &charts = scanCharts(*items[i], i, onlyLine, current);
        for (TChart *chart : charts.linked) {
            const PixelRect rect = chart->rect;
            for (const int32_t id : std::as_const(chart->linkidno)) {
                if (id == 0)
                    continue;
                int partnerItem = -1;
                TChart *partner = index.find(items, id, &partnerItem);
                if (!partner || partner == chart)
                    continue;
                const TItem &other = *items[partnerItem];
                if (!IsChartShown(other, *partner, m_style.chartInvisibility))
                    continue;
                const PixelRect partnerRect = ChartLayout(m_view, other, *partner, m_style.chartHeightRatio);
                const bool first = IsEarlierChart(rect, partnerRect);
                if (!first) {
                    // The partner draws the line itself when it is drawn in this pass and links
                    // back to this chart.
                    const bool partnerDrawn = (onlyItem ? &other == onlyItem : itemInView(partnerItem)) &&
                                              IsOnScreen(partnerRect, m_width) &&
                                              (onlyLine < 0 || partner->line == onlyLine) &&
                                              partner->linkidno.contains(chart->idno);
                    if (partnerDrawn)
                        continue;
                }
                const PixelRect &a = first ? rect : partnerRect;
                const PixelRect &b = first ? partnerRect : rect;
                const LinkLinePath path = LinkLineGeometry(a, b, P, m_style.linkPattern, m_style.linkArrow);
                painter.setPen(pen);
                painter.drawLines(path.shaft);
                if (!path.arrow.isEmpty()) {
                    painter.setPen(arrowPen);
                    painter.drawLines(path.arrow);
                }
            }
        }
    }
}

void ChartAreaPainter::paintProgressLine(QPainter &painter, Schedule &schedule, const ItemRange &range,
                                         int onlyLine, const TChart *current)
{
    const OwnedList<TItem> &items = schedule.itemlist;
    const int xd = TodayEdgeX(m_view, m_today);
    painter.setClipRect(m_clip);
    painter.setPen(QPen(m_style.inazumaColor, m_style.inazumaWidth, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    for (int i = range.first; i < range.end; ++i) {
        TItem &item = *items[i];
        const ItemCharts &charts = scanCharts(item, i, onlyLine, current);
        for (int k = 0; k < item.lineCount(); ++k) {
            const TSubItem &line = *item.lines[k];
            std::optional<QPoint> bend;
            if (charts.anchors[k] && line.inazumaLineFlg) {
                TChart &anchor = *charts.anchors[k];
                ChartLayout(m_view, item, anchor, m_style.chartHeightRatio);
                bend = ProgressBend(m_view, m_calendar, anchor, m_style.jissekiHyouji);
            }
            painter.drawPolyline(ProgressLinePolyline(xd, line.top - m_scrollY, line.height, bend));
        }
    }
}

void ChartAreaPainter::paintSelectionFrames(QPainter &painter, const ChartSelection &selection) const
{
    if (selection.selected.size() < 2)
        return;
    painter.setClipRect(m_clip);
    painter.setBrush(Qt::NoBrush);
    for (const TChart *chart : selection.selected) {
        const PixelRect &r = chart->rect;
        const QRect frame(r.left, r.top - m_scrollY, r.right - r.left, r.bottom - r.top);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        outlinedRect(painter, frame);
        painter.setPen(QPen(m_style.selectColor, 1, Qt::DotLine));
        outlinedRect(painter, frame);
        DrawPointMarks(painter, *chart);
    }
}

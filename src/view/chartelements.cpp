/*
 * Turns chart records into drawn pieces: the free functions work out texts and their placement
 * (date labels, bar text lines, event text boxes), and ChartElementPainter draws bars, progress
 * bands, marks, labels, link paths and the progress line with one style. Every piece uses the
 * surface width and band clip given at construction. drawBarText narrows the painter's clip to
 * each text line and leaves it there, while drawDateLabels and drawFileMark reset it to the whole
 * band themselves. drawBarText also caches the last bar font and its metrics, which is why it is
 * not const.
 */
#include "chartelements.h"

#include "fonts.h"
#include "timeaxis.h"

#include "model/datetime.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

// The grey is the bevel's shadow; the red and blue fill the start and end marks, the light grey
// traces their highlight edge, and the teal draws the file mark.
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kStartMarkColor(255, 104, 104);
const QColor kEndMarkColor(62, 158, 255);
const QColor kMarkHighlight(232, 232, 232);
const QColor kTeal(0, 128, 128);

QStringList textLines(const QString &text)
{
    // "\r\n" is replaced before lone '\r', or each CRLF would turn into two breaks and add an
    // empty line.
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

// "h:n" of a date-time: hour and minute without leading zeros.
QString clockText(double value)
{
    // Seconds are dropped: 9:05:30 gives 32730000 ms, so 32730000 / 3600000 = 9 and 545 % 60 = 5,
    // which reads "9:5".
    const int ms = DateTime::millisecondsOfDay(value);
    return QString::number(ms / 3600000) + QLatin1Char(':') + QString::number(ms / 60000 % 60);
}

} // namespace

void DrawOutlinedRect(QPainter &painter, const QRect &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // A pen w wide is centred on its line: the line lies w / 2 inside the left and top edges and
    // (w - 1) / 2 inside the right and bottom ones, so a 1-pixel pen covers the edge pixels.
    const int w = std::max(1, painter.pen().width());
    // For r at (10,10), 20 by 8, and a 3-pixel pen this draws (11,11), 17 by 5; a zero-width
    // cosmetic pen counts as 1.
    painter.drawRect(r.x() + w / 2, r.y() + w / 2, r.width() - w, r.height() - w);
}

QString ChartDateLabelText(double value, int timeScale, bool dateDisp, bool timeDisp)
{
    // The one-day scale ignores dateDisp and timeDisp.
    if (timeScale == 1)
        return clockText(value);
    QString text;
    if (dateDisp) {
        const QDate date = DateTime::toDate(value);
        // Above 95 March 7 reads "3/7"; at 95 or below it reads "7".
        text = timeScale > 95 ? QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day())
                              : QString::number(date.day());
    }
    if (timeDisp) {
        // The space goes in only after a date, and with both flags off the text is empty.
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += clockText(value);
    }
    return text;
}

QString ChartBarText(const TChart &chart, bool groupText, bool suuryouText)
{
    QString text;
    // Group "Design" with text "review" gives "Design: review"; an empty text leaves the group
    // alone.
    if (groupText && !chart.group.isEmpty())
        text = chart.text.isEmpty() ? chart.group.text() : chart.group + QStringLiteral(": ") + chart.text;
    else
        text = chart.text;
    if (suuryouText) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // The quantities are yotei then jisseki, e.g. " 5/3".
        text += QString::number(chart.yotei) + QLatin1Char('/') + QString::number(chart.jisseki);
    }
    return text;
}

QList<BarTextLine> LayoutBarText(const QString &text, const QFontMetrics &metrics, const PixelRect &rect,
                                 int alignment, int lineTop, int lineBottom, int width, bool drawUpper,
                                 bool textFit, double scale)
{
    const int pad = ScaledPixels(3, scale);
    QList<BarTextLine> placed;
    if (text.isEmpty())
        return placed;
    const QStringList lines = textLines(text);
    const int lineHeight = metrics.height();
    // The block's height is the padding plus one font height per line.
    const int th = pad + lineHeight * int(lines.size());

    int y;
    if (drawUpper) {
        y = rect.top - th;
    } else {
        const int bh = rect.bottom - rect.top;
        y = rect.top + (bh - th) / 2;
        // On a bar lower than the block: if even one line plus padding does not fit, y moves up
        // again so the block ends near the bar's bottom; otherwise it starts at the bar's top and
        // runs down past it. A 10-pixel bar with one 12-pixel line and pad 3 has th 15 and gives y
        // = top − 2 − 2 = top − 4.
        if (bh < th) {
            if (bh < lineHeight + pad)
                y -= (th - bh) / 2;
            else
                y = rect.top;
        }
    }
    // The text never starts above its line, so text drawn above the bar stays out of the row
    // above.
    y = std::max(y, lineTop);

    // A bar reaching past the surface is clipped 10 scaled pixels beyond each edge, then inset by
    // 2 on the left and by the padding on the right.
    int clipLeft = std::max(rect.left, -ScaledPixels(10, scale)) + ScaledPixels(2, scale);
    int clipRight = std::min(rect.right, width + ScaledPixels(10, scale)) - pad;

    QList<int> widths;
    widths.reserve(lines.size());
    for (const QString &line : lines)
        widths.append(metrics.horizontalAdvance(line));

    int q = clipLeft;
    // Centring uses the widest line, so all lines share one left edge: with the clip 0 to 100 and
    // widths 40 and 60, q = min(30, 20) = 20.
    if (alignment == AlignCenter) {
        q = INT_MAX;
        for (int w : widths)
            q = std::min(q, clipLeft + (clipRight - clipLeft - w) / 2);
    }
    // Left and centred text never starts left of the clip or of x 0, so a bar that begins off the
    // surface still shows its text.
    if (alignment != AlignRight)
        q = std::max({q, clipLeft, 0});

    for (int i = 0; i < lines.size(); ++i) {
        const int w = widths[i];
        // Right-aligned lines each end the padding inside the bar's end, with no clamping.
        if (alignment == AlignRight)
            q = rect.right - w - pad;
        if (!textFit) {
            // The text is not cut at the bar's end.
            if (alignment == AlignRight)
                clipLeft = q;
            else
                clipRight = q + w;
        }
        // Lines that would start at or below the line's bottom are dropped, and the last one is
        // cut at it; the clip takes inclusive corners, hence the − 1.
        if (y >= lineBottom)
            break;
        const int bottom = std::min(y + lineHeight, lineBottom);
        placed.append(
            {lines[i], QPoint(q, y), QRect(QPoint(clipLeft, y), QPoint(clipRight - 1, bottom - 1))});
        y += lineHeight;
    }
    return placed;
}

bool IsEventInView(const TimeAxis &axis, const TEvent &event)
{
    const int x = axis.PixelOf(event.eventdate);
    // Only the day's left edge is tested.
    return x >= 0 && x < axis.width;
}

std::optional<EventText> EventTextOf(const TimeAxis &axis, const RowBand &line, const TEvent &event,
                                     bool eventNameHide, const QPaintDevice *device, double scale)
{
    if (event.endflg)
        return std::nullopt;
    const int x = axis.PixelOf(event.eventdate);
    EventText result;
    result.font = FontOf(event.font);
    result.font.setStrikeOut(event.strikeout);
    QFontMetrics metrics(result.font, device);
    // The first shrink sets the pixel size to the line height; when the metrics, with their
    // leading, are still higher, the size is scaled once more by line height over metrics height:
    // a 10-pixel line measuring 12 gets 10 × 10 / 12 = 8. The max with 1 keeps a pixel size of at
    // least 1 when the line height is zero.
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
    result.markerHeight = metrics.height();
    const int gap = ScaledPixels(3, scale);
    // A day wide enough for the marker and gap starts the text a gap past the day's edge; a
    // narrower day centres the marker on the day's middle.
    if (axis.pixelsPerDay >= markerWidth + gap)
        result.topLeft.setX(x + gap);
    else
        result.topLeft.setX(x + RoundPixels(axis.pixelsPerDay / 2) - markerWidth / 2 + ScaledPixels(1, scale));
    int y;
    // The box is placed by the marker's height even when the name follows it.
    switch (event.position) {
    case PositionTop:
        y = line.top;
        break;
    case PositionBottom:
        y = line.top + line.height - result.markerHeight;
        break;
    default:
        y = line.top + line.height / 2 - result.markerHeight / 2;
        break;
    }
    result.topLeft.setY(y);
    result.text = eventNameHide ? event.marker : event.marker + event.eventname;
    // With the name hidden the box is only as wide as the marker.
    result.width = eventNameHide ? markerWidth : metrics.horizontalAdvance(result.text);
    return result;
}

void ChartElementPainter::clipTo(QPainter &painter, const QRect &clip) const
{
    // Each piece's clip replaces the last one but is always cut to the band being painted.
    painter.setClipRect(clip.intersected(m_clip), Qt::ReplaceClip);
}

const QFontMetrics &ChartElementPainter::useFont(QPainter &painter, const FontSpec &spec)
{
    // Only name and size are compared, so specs that differ in other fields reuse the cached font;
    // the metrics are measured on the device of the painter that built them.
    if (!m_fontSpec || m_fontSpec->name != spec.name || m_fontSpec->size != spec.size) {
        m_fontSpec = spec;
        m_font = FontOf(spec);
        m_metrics.emplace(m_font, painter.device());
    }
    painter.setFont(m_font);
    return *m_metrics;
}

void ChartElementPainter::drawBevel(QPainter &painter, const QRect &r) const
{
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    painter.drawPolygon(BevelLight(r));
    painter.setPen(QPen(kGrey, 1));
    painter.setBrush(kGrey);
    painter.drawPolygon(BevelShadow(r));
    // The outline goes on last so that it covers the edges of both polygons.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    DrawOutlinedRect(painter, r);
}

void ChartElementPainter::drawBar(QPainter &painter, const TChart &chart, const PixelRect &rect) const
{
    const QRect r = BarRect(rect, m_width);
    painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
    painter.setBrush(ChartColorOf(chart.color, Qt::white));
    DrawOutlinedRect(painter, r);
    // The hatch is a second pass over the same rectangle with the same pen, so the outline is
    // drawn twice.
    if (chart.endflg && m_style.chartEndBrush != Qt::NoBrush) {
        // The hatch lies over the bar colour; its gaps stay transparent.
        QBrush hatch(m_style.chartEndColor, m_style.chartEndBrush);
        if (m_style.scale != 1) // the screen's pattern, as coarse on a finer surface
            hatch.setTransform(QTransform::fromScale(m_style.scale, m_style.scale));
        painter.setBrush(hatch);
        DrawOutlinedRect(painter, r);
    }
    if (m_style.chartFrame3D)
        drawBevel(painter, r);
    // The brush is cleared so later outlines from other calls are not filled.
    painter.setBrush(Qt::NoBrush);
}

void ChartElementPainter::drawBaselineBar(QPainter &painter, const QRect &bar) const
{
    painter.fillRect(bar, m_style.baselineColor);
}

void ChartElementPainter::drawActualBand(QPainter &painter, const TChart &chart, const PixelRect &rect,
                                         const PixelSpan &span) const
{
    const auto band = ActualBandRect(span, rect, m_width, m_style.scale);
    // A missing band rectangle means nothing of the progress shows.
    if (!band)
        return;
    painter.setPen(QPen(Qt::black, m_style.penWidth(1)));
    // jissekiend picks the colour of finished progress.
    painter.setBrush(chart.jissekiend ? m_style.jissekiEndColor : m_style.jissekiColor);
    DrawOutlinedRect(painter, *band);
    if (m_style.chartFrame3D)
        drawBevel(painter, *band);
    painter.setBrush(Qt::NoBrush);
}

void ChartElementPainter::drawPointMarks(QPainter &painter, const PixelRect &rect) const
{
    const int style = m_style.chartPointMark;
    // Other mark styles and bars off the surface draw nothing.
    if ((style != 1 && style != 2) || !IsOnScreen(rect, m_width))
        return;
    const int T = rect.top + m_style.px(2);
    const int L = rect.left;
    const int R = rect.right;
    const int pen = m_style.penWidth(1);
    // Each mark is filled with a black outline, then its highlight edge is drawn, and some shapes
    // are outlined again to cover the highlight's ends.
    auto draw = [&](const PointMarkShape &shape, const QColor &fill) {
        painter.setPen(QPen(Qt::black, pen, Qt::SolidLine));
        painter.setBrush(fill);
        painter.drawPolygon(shape.fill);
        painter.setPen(QPen(kMarkHighlight, pen, Qt::SolidLine));
        painter.drawPolyline(shape.highlight);
        if (shape.outlineAgain) {
            painter.setPen(QPen(Qt::black, pen, Qt::SolidLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(shape.fill);
        }
    };
    // A mark is drawn only near the surface: the start mark while the left edge is at most 4
    // scaled pixels beyond x 0, the end mark while the right edge is short of width + 5.
    if (L >= -m_style.px(4)) {
        if (const auto shape = StartMarkShape(style, L, T, m_style.scale))
            draw(*shape, kStartMarkColor);
    }
    if (R < m_width + m_style.px(5)) {
        if (const auto shape = EndMarkShape(style, R, T, m_style.scale))
            draw(*shape, kEndMarkColor);
    }
    painter.setBrush(Qt::NoBrush);
}

void ChartElementPainter::drawDateLabels(QPainter &painter, const TChart &chart, const PixelRect &rect,
                                         int lineTop, int timeScale) const
{
    static const FontSpec labelFont{QStringLiteral("Small Fonts"), 6, 0};
    // The label font is built once per thread and then reused.
    static thread_local std::optional<QFont> font;
    if (!font)
        font = FontOf(labelFont);
    // This resets any narrower clip that drawBarText left behind.
    painter.setClipRect(m_clip);
    painter.setFont(*font);
    const QFontMetrics metrics = painter.fontMetrics();
    // The baseline sits 7 scaled pixels above the bar, but the label's top never lies above the
    // line's top + 1.
    const int y = std::max(rect.top - m_style.px(7), lineTop + m_style.px(1)) + metrics.ascent();
    const QString startText =
        ChartDateLabelText(chart.startdate, timeScale, m_style.chartDateDisp, m_style.chartTimeDisp);
    const int startX = std::max(rect.left, 0);
    const int s = startX + metrics.horizontalAdvance(startText) + m_style.px(1);
    painter.setPen(m_style.chartStartDateColor);
    painter.drawText(QPoint(startX, y), startText);

    const QString endText =
        ChartDateLabelText(chart.enddate, timeScale, m_style.chartDateDisp, m_style.chartTimeDisp);
    // The end label ends at the bar's end, cut at the surface width, but never starts before the
    // start label's end + 1: for a bar from 100 to 130 with 20-pixel texts, endX = max(110, 121) =
    // 121.
    const int endX = std::max(std::min(rect.right, m_width) - metrics.horizontalAdvance(endText), s);
    painter.setPen(m_style.chartEndDateColor);
    painter.drawText(QPoint(endX, y), endText);
}

void ChartElementPainter::drawFileMark(QPainter &painter, const PixelRect &rect) const
{
    static const QString mark = QStringLiteral("■");
    const QFont font = FontOf(QStringLiteral("MS UI Gothic"), 5);
    const QFontMetrics metrics(font, painter.device());
    // No mark is drawn unless it fits inside the bar's width.
    if (metrics.horizontalAdvance(mark) >= rect.right - rect.left)
        return;
    painter.setClipRect(m_clip);
    painter.setFont(font);
    painter.setPen(kTeal);
    painter.drawText(QPoint(rect.left + 1, rect.top + 3 + metrics.ascent()), mark);
}

void ChartElementPainter::drawBarText(QPainter &painter, const TChart &chart, const PixelRect &rect,
                                      const RowBand &line)
{
    const QString text = ChartBarText(chart, m_style.chartGroupText, m_style.chartSuuryouText);
    // An empty text returns before the cached font is touched.
    if (text.isEmpty())
        return;
    const QFontMetrics &metrics = useFont(painter, chart.font);
    const QList<BarTextLine> lines =
        LayoutBarText(text, metrics, rect, chart.alignment, line.top, line.bottom(), m_width,
                      m_style.chartTextDrawUpper, m_style.chartTextFit, m_style.scale);
    painter.setPen(ChartColorOf(chart.font.color, Qt::black));
    const int ascent = metrics.ascent();
    for (const BarTextLine &placed : lines) {
        // A line whose clip is empty draws nothing.
        if (placed.clip.isEmpty())
            continue;
        clipTo(painter, placed.clip);
        // drawText takes the text as it is: nothing from the file is read as markup.
        painter.drawText(placed.topLeft + QPoint(0, ascent), placed.text);
    }
}

void ChartElementPainter::drawFrame(QPainter &painter, const PixelRect &rect, const QPen &pen) const
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    DrawOutlinedRect(painter, QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
}

void ChartElementPainter::drawLinkPath(QPainter &painter, const LinkLinePath &path, const QColor &color) const
{
    // An invalid colour falls back to the style's link colour.
    QPen pen(color.isValid() ? color : m_style.linkColor, m_style.penWidth(m_style.linkWidth), m_style.linkPenStyle);
    painter.setPen(pen);
    painter.drawLines(path.shaft);
    if (!path.arrow.isEmpty()) {
        // The arrowhead is always solid, even under a dashed shaft.
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLines(path.arrow);
    }
}

void ChartElementPainter::drawProgressLine(QPainter &painter, const QPolygon &polyline) const
{
    painter.setPen(QPen(m_style.inazumaColor, m_style.penWidth(m_style.inazumaWidth), Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(polyline);
}

void ChartElementPainter::drawEventText(QPainter &painter, const TEvent &event, EventText text,
                                        bool underline) const
{
    // text is a copy, so the underline does not change the caller's box.
    text.font.setUnderline(underline);
    painter.setFont(text.font);
    painter.setPen(ChartColorOf(event.font.color, Qt::black));
    // topLeft is the box's top, and the ascent moves it to the baseline drawText expects.
    painter.drawText(text.topLeft + QPoint(0, painter.fontMetrics().ascent()), text.text);
}

/*
 * Finds which memo boxes show in the chart panel and paints each one as a label. PlaceMemoLabels
 * works out each memo's document y from the item it is anchored to plus its own offset. It writes
 * the memo's x back into `left` and keeps the memos whose box overlaps the visible panel, shifting
 * y up by the item scroll. PaintMemoLabel then draws one of those placements: the fill first, then
 * the bevel, then the text clipped inside the bevel. Colours that do not convert fall back to
 * white for the fill and black for the text.
 */
#include "memolabels.h"

#include "fonts.h"
#include "viewgeometry.h"

#include "platform/ui/colors.h"

#include <QPainter>

namespace {

// Uses the converted colour only when Qt reports it valid; for example, a memo colour that does
// not convert gives a white background instead of an invalid brush.
QColor colorOf(int value, const QColor &fallback)
{
    const QColor color = Colors::toQColor(value);
    return color.isValid() ? color : fallback;
}

// Turns CRLF and lone CR into LF so drawText breaks lines at them. CRLF must be replaced first:
// replacing lone CR first would turn each "\r\n" into "\n\n" and add a blank line.
QString labelText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

QList<MemoLabelPlacement> PlaceMemoLabels(Schedule &schedule, const ViewGeometry &view)
{
    QList<MemoLabelPlacement> shown;
    const int width = view.width;
    const int height = view.panelHeight;
    const int scrollY = view.itemScroll.position;
    for (auto &memo : schedule.memolist) {
        int y = 0;
        if (memo->itemIndex >= 0 && memo->itemIndex < int(schedule.itemlist.size()))
            y = schedule.itemlist[memo->itemIndex]->top + memo->top;
        const int x = view.PixelOf(memo->position);
        memo->left = x;
        // Keeps a memo that overlaps the panel even in part. With a panel 500 wide, a memo at x
        // -30 and 40 wide gives -30 + 40 = 10 >= 0, so it is kept, partly off the left edge.
        if (x + memo->width >= 0 && x < width && y + memo->height >= scrollY && y < scrollY + height)
            shown.append({memo.get(), QRect(x, y - scrollY, memo->width, memo->height)});
    }
    return shown;
}

void PaintMemoLabel(QPainter &painter, const TMemoBox &memo, const QRect &rect, bool current)
{
    // A box with no area draws nothing and skips the save/restore pair.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Saving and restoring the painter keeps the clip, font and pens set below from reaching the
    // caller's later drawing.
    painter.save();
    // With antialiasing off, the 1-pixel bevel lines fall on whole pixels instead of blurring
    // across two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, colorOf(memo.color, Qt::white));
    // Raised bevel: light on the top and left, the bevel colour on the bottom and right.
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
    painter.setPen(QPen(current ? QColor(Qt::yellow) : QColor(Qt::black), 1));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());

    // Clips the text to the inside of the bevel so it cannot paint over the border. IntersectClip
    // keeps any clip the caller already set.
    painter.setClipRect(rect.adjusted(1, 1, -1, -1), Qt::IntersectClip);
    painter.setFont(FontOf(memo.font));
    painter.setPen(colorOf(memo.font.color, Qt::black));
    // Any alignment other than right or centre draws left-aligned.
    Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
    if (memo.alignment == AlignRight)
        align = Qt::AlignTop | Qt::AlignRight;
    else if (memo.alignment == AlignCenter)
        align = Qt::AlignTop | Qt::AlignHCenter;
    // drawText never interprets markup: the memo text is shown as it is.
    painter.drawText(rect.adjusted(1, 1, -1, -1), int(align), labelText(memo.text));
    painter.restore();
}

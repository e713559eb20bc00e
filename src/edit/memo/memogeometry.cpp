/*
 * Holds the geometry behind memo labels. It picks the drag zone for a press and the cursor for a
 * hover, both from 5-pixel bands along the label's edges. It computes the frame a drag produces,
 * keeping at least 10 pixels each way when resizing. It measures a memo's text line by line for
 * GrowMemoToText, and renumbers memos in list order.
 */
#include "edit/memo/memogeometry.h"

#include "view/fonts.h"

#include <QFontMetrics>

#include <algorithm>

MemoDragZone MemoDragZoneAt(int x, int y, int w, int h)
{
    // The bands include their edge pixel, and corners are checked before edges. For example, with
    // w 100 and h 40, a press at (3, 38) is BottomLeft and one at (50, 20) is Body.
    const bool left = x <= 5;
    const bool right = x >= w - 5;
    const bool top = y <= 5;
    const bool bottom = y >= h - 5;
    if (left && top)
        return MemoDragZone::TopLeft;
    if (left && bottom)
        return MemoDragZone::BottomLeft;
    if (right && top)
        return MemoDragZone::TopRight;
    if (right && bottom)
        return MemoDragZone::BottomRight;
    if (left)
        return MemoDragZone::Left;
    if (right)
        return MemoDragZone::Right;
    if (top)
        return MemoDragZone::Top;
    if (bottom)
        return MemoDragZone::Bottom;
    return MemoDragZone::Body;
}

Qt::CursorShape MemoCursorAt(int x, int y, int w, int h)
{
    // The same bands as MemoDragZoneAt, since x < 6 equals x <= 5 for integers. Top-left and
    // bottom-right share the falling diagonal cursor.
    if ((x < 6 && y < 6) || (x >= w - 5 && y >= h - 5))
        return Qt::SizeFDiagCursor;
    if ((x < 6 && y >= h - 5) || (x >= w - 5 && y < 6))
        return Qt::SizeBDiagCursor;
    if (x > 5 && x < w - 5 && y > 5 && y < h - 5)
        return Qt::SizeAllCursor;
    // What is left lies in a band: the top or bottom band resizes vertically, otherwise the left
    // or right band horizontally.
    if (y <= 5 || y >= h - 5)
        return Qt::SizeVerCursor;
    return Qt::SizeHorCursor;
}

QRect MemoDragFrame(MemoDragZone zone, const QRect &label, QPoint press, QPoint pointer)
{
    const int dx = pointer.x() - press.x();
    const int dy = pointer.y() - press.y();
    // Dragging the body moves the label without changing its size.
    if (zone == MemoDragZone::Body)
        return label.translated(dx, dy);
    int left = label.x();
    int top = label.y();
    int width = label.width();
    int height = label.height();
    const int right = left + width;
    const int bottom = top + height;
    switch (zone) {
    case MemoDragZone::Left:
    case MemoDragZone::TopLeft:
    case MemoDragZone::BottomLeft:
        // The right edge stays fixed while the left edge follows dx, stopping 10 pixels short. For
        // example, x 100 and width 50 (right 150) with dx 45 give left 140 and width 10.
        left = std::min(label.x() + dx, right - 10);
        width = right - left;
        break;
    case MemoDragZone::Right:
    case MemoDragZone::TopRight:
    case MemoDragZone::BottomRight:
        // The width follows dx with a minimum of 10; the left edge stays.
        width = std::max(label.width() + dx, 10);
        break;
    default:
        break;
    }
    switch (zone) {
    case MemoDragZone::Top:
    case MemoDragZone::TopLeft:
    case MemoDragZone::TopRight:
        // The bottom edge stays fixed, and the top stops 10 pixels above it, as on the left.
        top = std::min(label.y() + dy, bottom - 10);
        height = bottom - top;
        break;
    case MemoDragZone::Bottom:
    case MemoDragZone::BottomLeft:
    case MemoDragZone::BottomRight:
        height = std::max(label.height() + dy, 10);
        break;
    default:
        break;
    }
    return QRect(left, top, width, height);
}

QSize MemoTextSize(const QString &text, const FontSpec &font)
{
    const QFontMetrics metrics(FontOf(font));
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int width = 0;
    int height = 0;
    for (const QString &line : normal.split(QLatin1Char('\n'))) {
        // An empty line is measured as one space, so it still has a width.
        width = std::max(width, metrics.horizontalAdvance(line.isEmpty() ? QStringLiteral(" ") : line));
        // Each line adds a full font height; for example, three lines at height 15 give 45.
        height += metrics.height();
    }
    return QSize(width, height);
}

void GrowMemoToText(TMemoBox &memo)
{
    const QSize room = MemoTextSize(memo.text, memo.font);
    // A 10-pixel margin is added, and the size can only grow. For example, a memo 200 wide stays
    // 200 when its text needs 80.
    memo.width = std::max(memo.width, room.width() + 10);
    memo.height = std::max(memo.height, room.height() + 10);
}

void RenumberMemos(Schedule &schedule)
{
    // Indexes run from 0 in list order.
    int index = 0;
    for (const auto &memo : schedule.memolist)
        memo->memoIndex = index++;
}

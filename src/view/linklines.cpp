/*
 * Computes the pixel geometry of the link line between two chart rectangles. IsEarlierChart picks
 * the chart the line starts from, and LinkLineGeometry lays the shaft from the middle of that
 * chart's right end to the other chart. ArrowHead then adds two barbs at the shaft's end. The
 * helpers in the anonymous namespace rotate and rescale integer vectors through RoundPixels, so
 * the barbs stay whole-pixel offsets.
 */
#include "linklines.h"

#include "timeaxis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kArrowSize = 8;

QPoint scaledTo(QPoint v, int length)
{
    const double norm = std::hypot(double(v.x()), double(v.y()));
    // A zero vector has no direction, so it yields the origin and the barb collapses onto the head
    // instead of dividing by zero.
    if (norm == 0)
        return QPoint();
    return QPoint(RoundPixels(v.x() * length / norm), RoundPixels(v.y() * length / norm));
}

QPoint rotated(QPoint v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPoint(RoundPixels(v.x() * c - v.y() * s), RoundPixels(v.x() * s + v.y() * c));
}

} // namespace

bool IsEarlierChart(const PixelRect &chart, const PixelRect &partner)
{
    if (chart.right != partner.right)
        return chart.right < partner.right;
    return chart.top <= partner.top;
}

QList<QLine> ArrowHead(QPoint head, QPoint tail, double scale)
{
    const int size = ScaledPixels(kArrowSize, scale);
    const int reach = RoundPixels(size / 2.0);
    const int farTail = ScaledPixels(300, scale);
    const int nearTail = ScaledPixels(100, scale);
    int xt = tail.x(), yt = tail.y();
    const int xh = head.x(), yh = head.y();
    // `reach` is half the scaled size, 4 at scale 1; a tail closer than that on both axes gives no
    // usable direction.
    if (std::abs(yt - yh) < reach && std::abs(xt - xh) < reach)
        return {};
    // Only the direction matters; keep far tails from dominating the rounding.
    if (std::abs(yt - yh) > farTail)
        yt = yt < yh ? yh - nearTail : yh + nearTail;
    if (std::abs(xt - xh) > farTail)
        xt = xt < xh ? xh - nearTail : xh + nearTail;
    const QPoint v(xt - xh, yt - yh);
    // 30 degrees in radians. `v` points from the head back to the tail, so turning it both ways
    // opens the two barbs back along the shaft.
    const double angle = 30.0 / 360.0 * 2 * std::numbers::pi;
    const QPoint u = scaledTo(rotated(v, angle), size);
    const QPoint w = scaledTo(rotated(v, -angle), size);
    return {QLine(head + u, head), QLine(head + w, head)};
}

LinkLinePath LinkLineGeometry(const PixelRect &a, const PixelRect &b, int pattern, bool arrow, double scale)
{
    const int step = ScaledPixels(5, scale); // past the later chart's left end
    LinkLinePath path;
    if (pattern != 1 && pattern != 2)
        return path;
    const int m = a.right;
    const int r = a.top + (a.bottom - a.top) / 2;
    const int bTop = b.top;
    const int bBottom = b.bottom;
    int g, t;
    // Screen y grows downward: a's middle row lies above b, so the line enters b's top. With equal
    // right ends it drops straight down at m; otherwise it drops `step` past whichever of b's left
    // end and a's right end lies further right.
    if (r < bTop) {
        g = bTop;
        t = a.right == b.right ? m : std::max(b.left, m) + step;
    } else if (r > bBottom) {
        g = bBottom;
        t = std::max(b.left, m) + step;
    } else {
        // a's middle row crosses b, so the line runs level into b's left end.
        g = r;
        t = b.left;
    }
    QPoint tail;
    if (pattern == 1) {
        path.shaft = {QLine(m, r, t, r), QLine(t, r, t, g)};
        // The arrow follows the last leg: the level leg when the elbow has no vertical part (r ==
        // g), otherwise the vertical leg from (t, r).
        tail = r == g ? QPoint(m, r) : QPoint(t, r);
    } else {
        path.shaft = {QLine(m, r, t, g)};
        tail = QPoint(m, r);
    }
    if (arrow)
        path.arrow = ArrowHead(QPoint(t, g), tail, scale);
    return path;
}

#pragma once

#include "model/records.h"

#include <QLine>
#include <QList>
#include <QPoint>

// Geometry of the link line between two laid-out charts, in the coordinates of their rectangles.

// The earlier of two charts is the one that ends further left; on equal right ends the upper one.
// A chart tied with its partner in both counts as the earlier one (each draws the same line).
bool IsEarlierChart(const PixelRect &chart, const PixelRect &partner);

// Link-line shapes (`LinkLinePattern`): 1 elbow, 2 straight; other values draw nothing.
struct LinkLinePath
{
    QList<QLine> shaft;
    QList<QLine> arrow; // two strokes, each from the barb end to the head
    bool operator==(const LinkLinePath &) const = default;
};

// The line from the earlier chart `a` to the later chart `b`: out of the middle of a's right end,
// across to b and into its top, its bottom or its left end, whichever faces a. Its offsets and the
// arrow head are screen pixels, `scale` times larger on a finer surface.
LinkLinePath LinkLineGeometry(const PixelRect &a, const PixelRect &b, int pattern, bool arrow, double scale = 1);

// The two strokes of an arrow head at `head` pointing away from `tail`: 8 pixels long, 30 degrees
// to each side. Nothing when the tail lies within 4 pixels of the head. Lengths are `scale` times
// larger on a finer surface.
QList<QLine> ArrowHead(QPoint head, QPoint tail, double scale = 1);

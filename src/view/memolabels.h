#pragma once

#include "model/records.h"

#include <QColor>
#include <QList>
#include <QRect>

class QPainter;
class ViewGeometry;

// Which memos float over the chart area, and where. The on-screen label of a memo is the
// window's business; this is its geometry and the way it is drawn.
struct MemoLabelPlacement
{
    TMemoBox *memo = nullptr;
    QRect rect; // screen rectangle in the chart area
    bool operator==(const MemoLabelPlacement &) const = default;
};

// Stores each memo's `left` (the x of its position) and returns the memos that reach into the
// chart panel of `view` (`width` x `panelHeight`), in list order. A memo anchored to no
// existing item counts from document y 0.
QList<MemoLabelPlacement> PlaceMemoLabels(Schedule &schedule, const ViewGeometry &view);

// A memo label: the memo's colour, a raised 1-pixel bevel (yellow for the current memo, black
// otherwise), its text as plain text in its font, colour and alignment, without word wrap.
void PaintMemoLabel(QPainter &painter, const TMemoBox &memo, const QRect &rect, bool current);

#pragma once

#include "model/records.h"

#include <QRect>
#include <QSize>

// Where a press on a memo label grabs it: its body, an edge or a corner (none: no drag).
enum class MemoDragZone { None, Body, Left, Right, Top, Bottom, TopLeft, BottomLeft, TopRight, BottomRight };

// The zone under (x, y), relative to a label `w` x `h`: the corners within 5 pixels of both
// edges first, then the edges, else the body.
MemoDragZone MemoDragZoneAt(int x, int y, int w, int h);

// The pointer shape over (x, y) of a label `w` x `h`: diagonal sizes on the corners, vertical and
// horizontal sizes on the edges, the move shape inside.
Qt::CursorShape MemoCursorAt(int x, int y, int w, int h);

// The frame while a label `label` grabbed at `press` (label coordinates) in `zone` is dragged
// with the pointer at `pointer` (label coordinates): the body moves it; an edge or corner moves
// that side, the opposite side staying; never narrower or lower than 10 pixels.
QRect MemoDragFrame(MemoDragZone zone, const QRect &label, QPoint press, QPoint pointer);

// The room `text` takes in `font`: the widest line (an empty line counts as one space) and the
// summed line heights.
QSize MemoTextSize(const QString &text, const FontSpec &font);

// A memo grows to hold its text with a 10-pixel margin; it never shrinks here.
void GrowMemoToText(TMemoBox &memo);

// Numbers the memos 0, 1, 2, … in list order.
void RenumberMemos(Schedule &schedule);

#pragma once

#include "model/sharedtext.h"

#include <QList>
#include <QPoint>
#include <QString>

class TChart;
class TEvent;
class TItem;
class TMemoBox;

// What the mouse is doing in the chart area.
enum class ChartMouseState { Idle, Move, StretchStart, StretchEnd, Height, RubberBand, LinkPick };

// What a left click on an empty row does.
enum class ChartClickMode { Select, Add, Paste, Template };

// The editing state of the chart area, part of the editor's state.
struct ChartEditState
{
    TChart *current = nullptr;
    TEvent *currentEvent = nullptr;
    TMemoBox *currentMemo = nullptr;
    // The chart selection: used when it holds two or more charts (after a rubber band it may hold
    // one); a single chart is normally only `current`.
    QList<TChart *> selection;
    ChartMouseState mouseState = ChartMouseState::Idle;
    // Client point of the last left press on a chart or an empty row.
    QPoint pressPoint;
    // Client x and document y of the last right press on an empty row.
    QPoint contextPoint;
    ChartClickMode clickMode = ChartClickMode::Select;
    // Group paint: a group name and colour; colour -1 means off.
    SharedText groupPaintName; // held once by every chart it paints
    int groupPaintColor = -1;
    // The text of the chart being edited in place, as it was before.
    QString textBeforeEdit;
    // An event was hit at the last press (a rubber band then selects nothing).
    bool eventHitAtPress = false;

    bool groupPaintOn() const { return groupPaintColor != -1; }
    // The charts an edit applies to: the selection with two or more, else the current chart.
    QList<TChart *> editedCharts() const;
    // Forgets every reference into the schedule (a new document, a reload).
    void reset();
};

#pragma once

#include "model/records.h"

#include <QList>

#include <memory>

// The editor's own clipboards (the system clipboard is not used for charts or items). They outlive
// the document: New, Open and Reload keep what was copied.

// Charts copied on the chart area: one chart in `single`, or two or more in `list`, sorted by item,
// line and start. The list, when not empty, is what a paste uses.
struct ChartClipboard
{
    std::unique_ptr<TChart> single;
    OwnedList<TChart> list;

    bool holdsCopy() const { return single != nullptr || !list.empty(); }
    bool holdsSeveral() const { return list.size() >= 2; }
};

// The memo copied last; `copied` stays set once a memo was copied, so its paste entry stays offered.
struct MemoClipboard
{
    TMemoBox memo;
    bool copied = false;
};

// The clipboards and the flag that decides whether pasted charts get fresh ids: set by a chart
// copy or cut and by an item copy, cleared by an item delete.
struct Clipboards
{
    ChartClipboard charts;
    TCopyItem item;
    bool itemCopied = false;
    MemoClipboard memo;
    bool newNumbersOnPaste = false;
};

// Copies the charts concerned into the chart clipboard: `current` alone when fewer than two
// charts are selected, else every selected chart. Sets the new-numbers flag.
void CopyChartsToClipboard(Clipboards &clipboards, const TChart &current, const QList<TChart *> &selection);

// Copies the fields of `memo` a paste takes (and its number, place and anchor) into the memo
// clipboard.
void CopyMemoToClipboard(Clipboards &clipboards, const TMemoBox &memo);

#pragma once

#include "model/itemlines.h"
#include "model/records.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct Settings;

// Operations on whole items that need no widget: moving, deleting and pasting an item, sorting,
// deleting a chosen set and hiding or showing items. Each leaves every item's `index` equal to its
// position, and the lines', charts' and memo boxes' `itemIndex` with it.

// Moves item `from` to position `to`. Its top becomes the previous item's top plus height (0 at
// the top); memo boxes follow their items and keep their `top`.
void MoveItem(Schedule &schedule, int from, int to);

// Destroys item `index` with its lines, charts and events; every chart is unlinked from its
// partners first. Memo boxes of the item go to the item that followed it, or to the new last item.
// Returns the item to select afterwards: the one before, the first when the first went, or -1
// when no item is left.
int DeleteItem(Schedule &schedule, int index);

// Destroys the items at `indices` (any order) the same way; the others keep their order.
void DeleteItems(Schedule &schedule, const QList<int> &indices);


// Fills `target` (a new item with one line) from the clipboard's copy: its fields, lines with
// their cells, charts and events. With `newNumbers` the charts get fresh ids and keep only the
// links among themselves; else they keep their ids (a fresh one where another chart holds it) and
// each link to a chart that still exists is made mutual again, the others dropped.
void PasteItemInto(Schedule &schedule, const Settings &settings, const TCopyItem &copy, TItem &target,
                   bool newNumbers);

// What an item is sorted by.
enum class SortCriterion {
    StartDate,    // "予定開始日": earliest start
    EndDate,      // "予定終了日": latest end
    ActualDate,   // "実績日": latest actual date of the charts with an actual quantity
    DaysTotal,    // "予定日数合計"
    PlannedTotal, // "予定数合計"
    ActualTotal,  // "実績数合計"
    Text,         // "項目内容"
};

// The bytes texts are ordered by: the CP932 form of each character; a character CP932 lacks
// becomes 0xFF followed by its code point in three bytes, so it sorts after every encodable
// character, among its kind by code point, and no two texts share a key.
QByteArray TextSortKey(QStringView text);

// Sorts the visible items by `criterion`, ascending or descending; `now` is today's day number
// (items without charts go last by date and first by sum). Memo boxes follow their items, their
// `top` lowered to the item's height when larger.
void SortItems(Schedule &schedule, SortCriterion criterion, bool descending, double now);

// The entry of an item in the delete-chosen and hide lists: each line of its text followed by a
// blank, or "未入力" for an empty text.
QString ItemListEntry(const TItem &item);

// Makes `visible` the item list and `hidden` the hidden items, in their order (every item of both
// lists, each once): `visible` flags follow, items are renumbered, links to charts not among the
// visible items are dropped and the others made mutual, and every visible item's text width and
// cells are recomputed.
void ApplyItemVisibility(Schedule &schedule, const QList<TItem *> &visible, const QList<TItem *> &hidden);

// The item counter: "項目：" position "/" count, or "項目：0/0" without items.
QString ItemCounterText(int current, int count);

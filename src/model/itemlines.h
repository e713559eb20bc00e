#pragma once

#include "model/records.h"

// Heights of an item's lines and what hangs on them, shared by the line commands and the import.

// Height of an item `oldHeight` high with `oldCount` lines once it has `newCount`: with
// `SubItemListFit` the lines share the old height (at least 20 each, else 21 each), otherwise every
// new line adds the height of line 0.
int HeightForLineCount(int oldHeight, int oldCount, int newCount, bool fit, int firstLineHeight);

// Memos attached to `item` after its height changed from `oldHeight` (0 counts as 20): those in the
// lower half keep their distance to the bottom edge, then every top is kept within the item.
void ReanchorMemos(Schedule &schedule, const TItem &item, int oldHeight);

// The item's text width and its cells' left edges and widths from the schedule's column widths,
// as the item panel lays them out now (a copied item carries those of the time of copying).
void RecomputeItemGeometry(const Schedule &schedule, TItem &item);

#pragma once

#include "model/records.h"

class EditHistory;

// What the window has to follow after a snapshot was put back.
struct UndoOutcome
{
    // False when the snapshot names an item, chart or memo that no longer exists: the schedule was
    // left as it was.
    bool restored = false;
    // The item the snapshot was about, which becomes current; -1 when there is none (no item
    // left, or a snapshot not about one item).
    int item = -1;
    // Items are laid out again from here; -1 when no item came, went or changed its height.
    int layoutFrom = -1;
    // The height `item` had before the restore, for the memos anchored to it (line kinds only;
    // -1 otherwise).
    int heightBefore = -1;
};

// Puts the snapshot `history` holds back into `schedule`, by its kind: items removed again (2-4)
// or put back (5), an item's texts, colours, fonts, lines, charts or events (6-14, 18-20), the
// charts of several items (15, 16), pasted charts removed (17), memos removed, changed back or put
// back (21-24), every memo then numbered in list order. Restored charts are fresh copies of the
// held ones and take up their links again where the kind says so (10-12, 15, 20).
//
// Everything that can fail (the copies, the new link lists, room in the lists) is made first; the
// schedule then changes only by steps that cannot fail. So when this throws, the schedule is
// exactly as it was, and the history, which is only read here, still holds the snapshot: the
// caller clears it after a restore. Progress-line anchors of the items whose charts were replaced
// are dropped; the view computes them again. Kind 1 (the title box keeps its own undo) is the
// window's: nothing happens here for it.
UndoOutcome RestoreSnapshot(const EditHistory &history, Schedule &schedule);

#pragma once

// The item panel's own selection beside the current item (`EditorState::currentItem`): the current
// line of that item and the current column within it, and whether the in-place editor selects its
// whole text the next time it gains the focus.
struct ItemSelection
{
    // Index of the current line in the current item's `lines`; -1 when the item text cell is
    // selected.
    int line = -1;
    // Index of the selected cell within the line (0 .. `subItemColCount` - 1); kept when only the
    // line changes.
    int column = 0;
    // Armed whenever the editor is moved to another cell or parked.
    bool selectAllOnEntry = true;
};

/*
 * Converts between the schedule's fixed group slots and the rows of the group window, and writes
 * edited rows back, regrouping, recolouring and showing or hiding charts to match.
 */
#include "edit/group/groupapply.h"

#include "model/records.h"
#include "platform/colorvalue.h"

QList<GroupRow> GroupRowsOf(const Schedule &schedule)
{
    QList<GroupRow> rows;
    for (const GroupSlot &slot : schedule.groups)
        rows.append({slot.groupname, slot.groupcolor, !slot.groupvisible});
    return rows;
}

int UniqueGroupColor(int chosen, const QList<int> &taken)
{
    int color = chosen;
    // Each round lowers one byte, so the walk ends after at most 3 × 255 rounds.
    for (int round = 0; round < 3 * 256 && taken.contains(color); ++round) {
        // The red byte is the low byte and blue the third. For example, with 0x000102 and 0x000101
        // both taken, the rounds give 0x000101 and then 0x000100.
        int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
        if (red > 0)
            --red;
        else if (green > 0)
            --green;
        else if (blue > 0)
            --blue;
        color = ColorValue::rgb(red, green, blue);
        if (color == 0)
            color = 0x000001;
    }
    if (color == 0)
        color = 0x000001;
    return color;
}

void ApplyGroupRows(Schedule &schedule, const QList<GroupRow> &rows)
{
    // Every chart is shown first, so a chart that belongs to no remaining group does not stay
    // hidden.
    for (const auto &item : schedule.itemlist)
        for (const auto &chart : item->chartlist)
            chart->visible = true;
    // All slots are cleared and then filled in row order. Rows without a colour are skipped, and
    // rows beyond kGroupSlots are dropped.
    schedule.groups.fill(GroupSlot{});
    int slot = 0;
    for (const GroupRow &row : rows) {
        if (row.color == ColorValue::kNone)
            continue;
        if (slot >= kGroupSlots)
            break;
        GroupSlot &group = schedule.groups[slot++];
        group.groupname = row.name;
        group.groupcolor = row.color;
        group.groupvisible = !row.hidden;
        const SharedText name = group.groupname;
        for (const auto &item : schedule.itemlist) {
            for (const auto &chart : item->chartlist) {
                // A colour match takes precedence, even when the chart carries another group's
                // name. A name match only counts for a non-empty name. A later group can overwrite
                // what an earlier group set on the same chart.
                if (chart->color == group.groupcolor) {
                    chart->group = name;
                    chart->visible = group.groupvisible;
                } else if (!group.groupname.isEmpty() && chart->group == group.groupname) {
                    chart->color = group.groupcolor;
                    chart->visible = group.groupvisible;
                }
            }
        }
    }
}

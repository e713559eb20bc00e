#pragma once

#include <QList>
#include <QString>

class Schedule;

// One row of the group window.
struct GroupRow
{
    QString name;
    int color = 0; // the unused colour for a row without one
    bool hidden = false;
    bool operator==(const GroupRow &) const = default;
};

// The rows the window opens with: one per group slot, in slot order.
QList<GroupRow> GroupRowsOf(const Schedule &schedule);

// `chosen` made unlike every colour of `taken`: while it equals one, its red byte is lowered, or
// with red at 0 its green byte, or with green at 0 too its blue byte; black becomes 0x000001.
int UniqueGroupColor(int chosen, const QList<int> &taken);

// The group table becomes the rows with a colour, in order (at most the slots there are), and
// every chart follows it: all charts are shown first; then a chart of a group's colour joins that
// group and takes its visibility, and a chart of a group's name takes its colour and visibility.
void ApplyGroupRows(Schedule &schedule, const QList<GroupRow> &rows);

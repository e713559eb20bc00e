#pragma once

#include <QString>
#include <QStringList>

class Schedule;
class TChart;
struct ItemSelection;

// What the search dialog keeps between searches, for as long as the main window lives.
struct SearchState
{
    static constexpr int kHistorySize = 6;

    // Most recent first, no duplicates; entry 1 is the text searched for.
    QStringList history;
    bool upward = false;
    bool charts = false;
    bool caseSensitive = true;

    QString text() const { return history.isEmpty() ? QString() : history.first(); }
    // Puts `text` first, keeps the older entries in order without repeats, at most six.
    void remember(const QString &text);
};

// Where `needle` occurs in `haystack` as plain text (no pattern characters), -1 when it does not.
// Without case sensitivity only the ASCII letters a..z are folded: full-width letters stay as
// they are.
int findPlainText(const QString &haystack, const QString &needle, bool caseSensitive);

// One place the search stopped at.
struct SearchHit
{
    enum Kind { None, ItemText, Cell, Chart };
    Kind kind = None;
    int item = -1;   // index in the schedule's item list
    int line = -1;   // for a cell
    int column = -1; // for a cell
    TChart *chart = nullptr;
    int matchStart = -1;
};

// Walks the visible items from `currentItem` in the state's direction, without wrapping, and
// returns the first text, cell or chart holding the search text. `selection` is the item panel's
// (line -1 = the item text cell); `selectedChart` the chart selected in the current item, if any;
// `hideCompleted` skips completed charts as the chart area does.
SearchHit findNext(const Schedule &schedule, int currentItem, const ItemSelection &selection,
                   const TChart *selectedChart, const SearchState &state, bool hideCompleted);

#pragma once

#include <QStringList>

// What the chart area's context menu `pmnChart` offers depends on what the right button hit.
struct ChartMenuContext
{
    enum class Target { NoRow, Chart, EmptyRow };
    Target target = Target::NoRow;
    // A chart was hit.
    bool completed = false;      // `endflg`
    bool locked = false;         // `henkouFukaFlg`
    bool hasLinks = false;       // `linkidno` not empty
    bool hasGroup = false;       // `group` not empty
    bool hasFiles = false;       // `filename` not empty
    bool severalSelected = false; // two or more charts selected
    // An empty row was hit.
    bool eventHit = false;
    bool pasteEnabled = false; // `actChartPaste`
    bool memoCopied = false;   // a memo was copied since start-up
};

// The entries of `pmnChart` that these rules show or hide, by objectName.
QStringList ChartMenuManagedEntries();
// The managed entries that show for `context`; the others are hidden.
QStringList ChartMenuShownEntries(const ChartMenuContext &context);

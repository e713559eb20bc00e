#pragma once

#include "model/records.h"
#include "platform/colorvalue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Settings;

// The choices the event dialogs offer.
QStringList EventMarkers();
QStringList EventPositions(); // "上", "中", "下" = 0, 1, 2
QStringList EventFontSizes();

// Every distinct non-empty event name of the schedule, in order of first appearance.
QStringList DistinctEventNames(const Schedule &schedule);

// The day an event list cell names: "yyyy/MM/dd", with "年" (and "月", "日") taken as separators
// too; no value when the text is no date.
std::optional<double> ParseEventListDate(const QString &text);

// One row of the event list grid, as the user typed it: every cell is text, the colour is the
// row's font colour (ColorValue::kNone when none was chosen) and the check boxes are "1", "0" or
// empty.
struct EventListRow
{
    QString date;
    QString marker;
    QString name;
    QString fontName;
    QString size;
    int32_t color = ColorValue::kNone;
    QString line;
    QString position;
    QString strikeout;
    QString completed;

    bool operator==(const EventListRow &) const = default;
};

// A row showing `event`.
EventListRow EventListRowOf(const TEvent &event);
// An empty row with the default font colour.
EventListRow EmptyEventListRow(const Settings &settings);

// A date was entered: every cell of the row still empty takes its default (marker, font name,
// size and colour, line "1", position, completed "0"). Cells the user filled first keep their value.
void FillEventRowDefaults(EventListRow &row, const Settings &settings);

// The first row whose date is not empty and not a date; -1 when every row can be taken.
int FirstInvalidEventRow(const QList<EventListRow> &rows);

// The events of the rows with a date, for `item`, sorted by whole day (rows of one day keep their
// order). Rows must have passed FirstInvalidEventRow.
OwnedList<TEvent> EventsOfRows(const QList<EventListRow> &rows, TItem &item);

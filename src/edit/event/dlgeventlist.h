#pragma once

#include "edit/event/eventrows.h"
#include "platform/ui/dialogbase.h"

class QTableWidget;
class QTableWidgetItem;
struct Settings;

// "イベント設定": the events of one item as a grid, one row per event (one empty row when it has
// none): date, marker, name, font name, size, colour, line, position, strike-out and completed.
// Typing a date fills the row's empty cells with the defaults; rows are inserted and deleted with
// the buttons (Alt+Insert, Alt+Delete). A commit refuses a date it cannot read; afterwards
// `rows()` holds what the grid shows.
class TdlgEventList : public DialogBase
{
    Q_OBJECT
public:
    // Grid columns; 0 is the row number.
    enum Column {
        ColNumber,
        ColDate,
        ColMarker,
        ColName,
        ColFontName,
        ColSize,
        ColColor,
        ColLine,
        ColPosition,
        ColStrikeOut,
        ColCompleted,
        ColumnCount
    };

    TdlgEventList(const TItem &item, const Schedule &schedule, const Settings &settings,
                  QWidget *parent = nullptr);

    QList<EventListRow> rows() const { return m_rows; }
    QTableWidget *grid() const { return m_grdEvent; }

    // "行追加(&A)": an empty row at the current row. "行削除(&D)": the current row goes.
    void btnRowAddClick();
    void btnRowDeleteClick();
    // Double click on a colour cell: the colour dialog picks the row's font colour.
    void chooseRowColor(int row);

protected:
    bool commitInput() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRow(int row);
    void insertRow(int row, const EventListRow &values);
    void cellEdited(QTableWidgetItem *cell);
    void renumber();

    const Settings &m_settings;
    QList<EventListRow> m_rows;
    QTableWidget *m_grdEvent = nullptr;
    bool m_showing = false;
};

// Runs the event list of the current item: on OK the item's events are replaced by the grid's
// rows (an undo snapshot of kind 19 first). True when the dialog was accepted.
struct EditorState;
bool RunEventList(QWidget *parent, EditorState &state, TItem &item);

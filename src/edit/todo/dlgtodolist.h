#pragma once

#include "edit/todo/todorows.h"
#include "platform/ui/dialogbase.h"

#include <QDate>

#include <functional>
#include <map>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableWidget;
struct EditorState;

// What "印刷" hands on: the rows as the grid shows them and the dialog's own days.
struct ToDoPrintRequest
{
    struct Row
    {
        std::array<QString, 8> cells;
        bool completed = false; // the "完了" tick
    };
    std::vector<Row> rows;
    QDate firstDay;
    QDate lastDay;
};

// "ToDoリスト": the charts due in a date range, ticked off as completed. A tool window beside the
// main window; its rows stand for charts, never for positions in an item's chart list.
class TdlgToDoList : public DialogBase
{
    Q_OBJECT
public:
    TdlgToDoList(EditorState &state, QWidget *parent = nullptr);

    // Lists the charts again for the range, condition and `ckbAll`; false when none is listed.
    bool fill();
    // The schedule changed behind the window: lists again, keeping the ticks the user changed on
    // the charts that are still listed.
    void refresh();

    int rowCount() const;
    TChart *chartAt(int row) const;
    bool tickAt(int row) const;
    void setTick(int row, bool completed);

    // "すべて完了にする".
    void pbEndaAllClick();
    // "印刷": hands the rows to `onPrint` when there is something to print.
    void btnPrintClick();

    std::function<void(const ToDoPrintRequest &)> onPrint;
    // Printing is possible at all (a printer is there).
    std::function<bool()> canPrint;

protected:
    bool commitInput() override;
    void done(int result) override;

private:
    ToDoCondition condition() const;
    void storeSettings();

    EditorState &m_state;
    QDateEdit *m_dtpStDate;
    QDateEdit *m_dtpEdDate;
    QButtonGroup *m_rgpJyouken;
    QCheckBox *m_ckbAll;
    QCheckBox *m_ckbToDoList;
    QPushButton *m_pbEndaAll;
    QPushButton *m_btnPrint;
    QTableWidget *m_grdToDoList;
    std::vector<ToDoRow> m_rows;
};

#pragma once

#include "edit/chart/chartdialogops.h"
#include "platform/ui/dialogbase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class Schedule;
struct EditorState;

// "チャート一括削除": the range of end days, the conditions (completed, 100 %, one group) and whether
// emptied items go too. OK asks once more; No closes the dialog without deleting.
class TdlgChartDeleteAll : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgChartDeleteAll(const Schedule &schedule, QWidget *parent = nullptr);

    // After OK: whether the user confirmed, and the conditions.
    bool confirmed() const { return m_confirmed; }
    ChartDeleteFilter filter() const;

protected:
    bool commitInput() override;

private:
    bool m_confirmed = false;
    QDateEdit *m_dtpStDate = nullptr;
    QDateEdit *m_dtpEdDate = nullptr;
    QCheckBox *m_ckbChartEnd = nullptr;
    QCheckBox *m_ckbJisseki100 = nullptr;
    QCheckBox *m_ckbItemDel = nullptr;
    QComboBox *m_cmbGroup = nullptr;
};

// Shows the dialog and, when the user confirmed, deletes the charts it names (and the emptied
// items when asked to). When items went, the item selection moves to the first item, or to none
// when no item is left. True when the user confirmed; No and Cancel change nothing. The caller
// makes it one step of the edit history.
bool RunChartDeleteAll(QWidget *parent, EditorState &state);

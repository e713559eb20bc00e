#pragma once

#include "platform/ui/dialogbase.h"

#include <vector>

class QTableWidget;
class Schedule;

// "印刷する項目の指定" (always on top): one row per item with its number, "項目内容" and the tick
// "選択" of its print flag; "全項目選択" and "全項目解除". OK with no row ticked keeps the dialog
// open with the focus on the grid and says nothing.
class TdlgPrintItem : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgPrintItem(const Schedule &schedule, QWidget *parent = nullptr);

    // One tick per item of `itemlist`, in order.
    const std::vector<bool> &ticks() const { return m_ticks; }
    void setAllTicks(bool ticked);

protected:
    bool commitInput() override;

private:
    QTableWidget *m_grdItems;
    std::vector<bool> m_ticks;
};

// Runs the dialog over `schedule`; on OK every item's `printflg` takes its tick. True when the
// schedule changed that way (the caller marks the document modified).
bool RunPrintItemDialog(Schedule &schedule, QWidget *parent);

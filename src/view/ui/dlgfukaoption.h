#pragma once

#include "platform/ui/dialogbase.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QWidget;
class Schedule;

// "負荷グラフ条件設定": the load ceiling and the group the load graph sums. It edits nothing
// itself; on a successful commit the caller takes `fukamax()` and `groupName()`.
class TdlgFukaOption : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgFukaOption(const Schedule &schedule, QWidget *parent = nullptr);

    // Text shown when the ceiling box holds no number.
    static const QString kInvalidCeilingMessage;


    // The ceiling as stored (value x 10000) and the group chosen ("全グループ" for all).
    int64_t fukamax() const { return m_fukamax; }
    QString groupName() const { return m_groupName; }

    // Leaving the ceiling box: a value above 999.99 becomes 999.99, one below 1 becomes 1.
    void edtFukaJyougenExit();

protected:
    // Checks the box (a message and false when it holds no number) and holds the value to
    // 1.00 .. 999.99.
    bool commitInput() override;

private:
    QLineEdit *m_edtFukaJyougen = nullptr;
    QComboBox *m_cmbGroup = nullptr;
    int64_t m_fukamax = 0;
    QString m_groupName;
};

// The load-condition command: shows the dialog and, on OK, stores the ceiling and the group in
// the schedule. Returns true when the schedule changed hands its values (mark it modified, show
// the group name, repaint the graph).
bool RunFukaOptionCommand(QWidget *parent, Schedule &schedule);

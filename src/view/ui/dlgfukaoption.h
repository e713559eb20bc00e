#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QLineEdit;
class QWidget;
class Schedule;

// "負荷グラフ条件設定": the load ceiling and the group the load graph sums. It edits nothing
// itself; on a successful commit the caller takes `fukamax()` and `groupName()`.
class TdlgFukaOption : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgFukaOption(const Schedule &schedule, QWidget *parent = nullptr);

    // Text shown when the ceiling box holds no number.
    static const QString kInvalidCeilingMessage;

    // OK: checks the box (a message and false, the dialog staying open, when it holds no number),
    // holds the value to 1.00 .. 999.99 and accepts. Callable without exec().
    bool commit();

    // The ceiling as stored (value x 10000) and the group chosen ("全グループ" for all).
    int64_t fukamax() const { return m_fukamax; }
    QString groupName() const { return m_groupName; }

    // Leaving the ceiling box: a value above 999.99 becomes 999.99, one below 1 becomes 1.
    void edtFukaJyougenExit();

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

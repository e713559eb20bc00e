#pragma once

#include "platform/ui/dialogbase.h"

#include <QList>

class QListWidget;
class Schedule;
struct EditorState;

// "項目を一括削除": one entry per visible item in the multi-selection list `lstItem`. OK refuses an
// empty selection and asks before deleting; No keeps the dialog open.
class TdlgItemDeleteAll : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgItemDeleteAll(const Schedule &schedule, QWidget *parent = nullptr);

    // The positions of the chosen items, in list order.
    QList<int> chosen() const;
    QListWidget *list() const { return m_lstItem; }

protected:
    bool commitInput() override;

private:
    QListWidget *m_lstItem = nullptr;
};

// Runs the dialog and, on OK, deletes the chosen items with their charts; true when it did.
bool RunItemDeleteAll(QWidget *parent, EditorState &state);

#pragma once

#include "edit/item/itemops.h"
#include "platform/ui/dialogbase.h"

class QButtonGroup;
class QWidget;
struct EditorState;

// "項目の並び替え": the criterion (`rgpJyouken`, initially "予定開始日") and the direction
// (`rgpOrder`, initially "昇順").
class TdlgItemSort : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgItemSort(QWidget *parent = nullptr);

    SortCriterion criterion() const;
    bool descending() const;
    // For tests and callers that preset the choice.
    void choose(SortCriterion criterion, bool descending);

private:
    QButtonGroup *m_rgpJyouken = nullptr;
    QButtonGroup *m_rgpOrder = nullptr;
};

// Runs the dialog and, on OK, sorts the visible items, lays nothing out (the caller does) and
// marks nothing; true when the items were sorted.
bool RunItemSort(QWidget *parent, EditorState &state);

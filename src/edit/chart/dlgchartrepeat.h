#pragma once

#include "edit/chart/chartdialogops.h"
#include "platform/ui/dialogbase.h"

class IntegerField;
class QButtonGroup;
struct EditorState;

// "チャート繰り返し作成": how many copies of the current chart to make and how far apart, in days,
// weeks, months or years. Counts and intervals outside 1 to 999 are corrected as they are entered.
class TdlgChartRepeat : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgChartRepeat(QWidget *parent = nullptr);

    int count() const;
    int interval() const;
    RepeatUnit unit() const;

protected:
    bool commitInput() override;

private:
    void edtKaisuValidate();
    void edtKankakuValidate();
    static void keepInRange(IntegerField *field);

    IntegerField *m_edtKaisu = nullptr;
    IntegerField *m_edtKankaku = nullptr;
    QButtonGroup *m_rgpTanni = nullptr;
};

// Shows the dialog and, on OK, records the current item for undo and appends the copies of the
// current chart to it, then deselects every chart. True when the schedule changed; the caller
// rebuilds the caches, repaints and marks the document modified.
bool RunChartRepeat(QWidget *parent, EditorState &state);

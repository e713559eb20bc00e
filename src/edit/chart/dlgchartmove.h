#pragma once

#include "platform/ui/dialogbase.h"

class IntegerField;
class QButtonGroup;
class QLabel;
class QWidget;
struct EditorState;
struct TimeAxis;

// "日数を指定してチャート移動": a number of days to move the current chart by, with the start date it
// would get, and whether the selected charts or all charts go along.
class TdlgChartMove : public DialogBase
{
    Q_OBJECT
public:
    enum Option { SelectedCharts = 0, AllCharts = 1 };

    // `startdate`: the current chart's start.
    explicit TdlgChartMove(double startdate, QWidget *parent = nullptr);

    int days() const;
    Option option() const;
    QLabel *dateLabel() const { return m_lblDate; }

protected:
    bool commitInput() override;

private:
    void edtNissuuValidate();
    void showDate(int days);

    double m_startdate;
    IntegerField *m_edtNissuu = nullptr;
    QLabel *m_lblDate = nullptr;
    QButtonGroup *m_options = nullptr;
};

// Shows the dialog on the current chart and, on OK, moves it by the days given: the selection moves
// along by the same distance on the time line, or every chart does; with `AutoMove` the following
// charts of the chart's line are pushed; one step of the edit history. True when the schedule
// changed; the caller rebuilds the caches and repaints.
bool RunChartMove(QWidget *parent, EditorState &state, const TimeAxis &axis);

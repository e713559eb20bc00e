#pragma once

#include "platform/ui/dialogbase.h"

#include <QList>

#include <optional>

class IntegerField;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class TChart;
struct EditorState;

// "チャートの縦幅・位置の設定": the height and the position in the line of the current chart, of
// the selected charts (values that differ are shown blank on grey and left as they are), of every
// chart of the current item or of every chart. While the height follows the line
// (`ChartHeightRatio`), a typed height is refused with a hint to the option and the opening value
// comes back.
class TdlgChartHeight : public DialogBase
{
    Q_OBJECT
public:
    enum Option { SelectedCharts = 0, ItemCharts = 1, AllCharts = 2 };

    // `charts`: the selected charts with two or more, else `current` alone.
    TdlgChartHeight(const TChart &current, const QList<TChart *> &charts, bool heightFollowsLine,
                    QWidget *parent = nullptr);

    // After a successful commit: the height (none when blank), the position (none without a
    // selection) and the option.
    std::optional<int> height() const;
    std::optional<int> position() const;
    Option option() const;

protected:
    bool commitInput() override;

private:
    void FormCreate(const TChart &current, const QList<TChart *> &charts);
    void edtChartHeightValidate();

    bool m_heightFollowsLine;
    int m_openHeight = 0;
    IntegerField *m_edtChartHeight = nullptr;
    QComboBox *m_cmbPosition = nullptr;
    QGroupBox *m_rgpSetteOption = nullptr;
    QButtonGroup *m_options = nullptr;
};

// Shows the dialog on the current chart and, on OK, changes the charts the option names as one step
// of the edit history. True when the schedule changed; the caller rebuilds the view's caches and
// repaints.
bool RunChartHeight(QWidget *parent, EditorState &state);

#pragma once

#include "model/records.h"
#include "platform/ui/dialogbase.h"

#include <QList>

#include <optional>

class QComboBox;
class QFrame;
struct EditorState;

// "フォント設定" for charts: font name, size, alignment and font colour. A list without a selection
// or a swatch left on the mixed-value grey means "as each chart has it".
class TdlgFont2 : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgFont2(QWidget *parent = nullptr);

    // Shows `font` and `alignment`; `mixed*` blanks the controls whose value differs between the
    // charts the dialog edits.
    struct Mixed
    {
        bool name = false;
        bool size = false;
        bool color = false;
        bool alignment = false;
    };
    void showFont(const FontSpec &font, int alignment, const Mixed &mixed);

    std::optional<QString> fontName() const;
    std::optional<int> fontSize() const;
    std::optional<int> alignment() const;
    int color() const { return m_color; }
    // Whether the swatch shows another colour than it opened with.
    bool colorChanged() const { return m_color != m_openColor; }

    void pnlFontColorDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void showColor();

    int m_color = 0;
    int m_openColor = 0;
    QComboBox *m_cmbFontName = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    QComboBox *m_cmbFontAlignment = nullptr;
    QFrame *m_pnlFontColor = nullptr;
};

// The chart font command: shows the dialog with the current chart's font (values that differ in
// another selected chart blank) and, on OK, records the undo snapshot and gives the charts
// concerned the values chosen. True when the schedule changed.
bool RunChartFont(QWidget *parent, EditorState &state);

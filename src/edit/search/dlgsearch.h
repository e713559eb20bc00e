#pragma once

#include "edit/search/textsearch.h"
#include "platform/ui/dialogbase.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// The search dialog: the text with the history, the target (items or charts), the direction and
// case sensitivity, all starting from the search state; OK stores them back into it.
class TdlgSearch : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgSearch(SearchState &state, QWidget *parent = nullptr);

protected:
    bool commitInput() override;

private:
    SearchState &m_state;
    QComboBox *m_cmbSearchText = nullptr;
    QRadioButton *m_rbItems = nullptr;
    QRadioButton *m_rbCharts = nullptr;
    QRadioButton *m_rbUp = nullptr;
    QRadioButton *m_rbDown = nullptr;
    QCheckBox *m_cbxCase = nullptr;
};

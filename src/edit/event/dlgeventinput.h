#pragma once

#include "platform/ui/dialogbase.h"

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QDateEdit;
class TEvent;

// "イベント入力": the date, marker, name, line, position, completed mark and font (name, size,
// colour, strike-out) of one event. Filled from the event; on a successful commit the event takes
// every value shown (its line is the line list's index).
class TdlgEventInput : public DialogBase
{
    Q_OBJECT
public:
    // `lineCount` lines are offered; `names` are the event names offered in the name list;
    // `endEnabled` false disables "完了" (a new event).
    TdlgEventInput(TEvent &event, int lineCount, const QStringList &names, bool endEnabled,
                   QWidget *parent = nullptr);

protected:
    bool commitInput() override;

private:
    TEvent &m_event;
    QDateEdit *m_dtpEventDate = nullptr;
    QComboBox *m_cmbMarker = nullptr;
    QComboBox *m_cmbEventName = nullptr;
    QComboBox *m_cmbLine = nullptr;
    QComboBox *m_cmbPosition = nullptr;
    QCheckBox *m_ckbEnd = nullptr;
    QComboBox *m_cmbFontName = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    ColorSwatch *m_pnlFontColor = nullptr;
    QCheckBox *m_ckbStrikeOut = nullptr;
};

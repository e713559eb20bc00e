#pragma once

#include "platform/ui/dialogbase.h"

class QCalendarWidget;
class QComboBox;
class WorkingCalendar;

// "日付と時間の変更": picks a date on a month calendar and a time within the working hours from
// an hour list (`StartHour` .. `EndHour`) and a minute list (0, 15, 30, 45). Both lists take typed
// values too. On a successful commit `value()` holds the date plus the time.
class TdlgDateTimeChange : public DialogBase
{
    Q_OBJECT
public:
    // `value` is the date-time shown on opening (a day number from 1899-12-30).
    TdlgDateTimeChange(double value, const WorkingCalendar &calendar, QWidget *parent = nullptr);

    double value() const { return m_value; }

protected:
    // Checks the hour and minute (each failure a warning, the picker stays open) and takes the
    // date plus the time.
    bool commitInput() override;

private:
    const WorkingCalendar &m_calendar;
    double m_value;
    QCalendarWidget *m_mclDate = nullptr;
    QComboBox *m_cmbHour = nullptr;
    QComboBox *m_cmbMinute = nullptr;
};

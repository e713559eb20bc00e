#pragma once

#include "platform/ui/dialogbase.h"

#include <QColor>
#include <QList>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class WorkingCalendar;

// The holiday calendar dialog: one month at a time, a click on a day marks or unmarks it as a
// single holiday, seven boxes set the weekday holidays, and a range of years can be filled with
// the national holidays of Japan. It edits the calendar it is given;
// Cancel (or closing the window) puts back the holidays and weekday flags it found on opening.
class TdlgCalendar : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgCalendar(WorkingCalendar &calendar, QWidget *parent = nullptr);

    static constexpr int kCellCount = 42;

    // The month shown.
    int shownYear() const { return m_year; }
    int shownMonth() const { return m_month; }
    // Day cells 1..42, row by row, Sunday first: the text shown and the colour of its state.
    QString cellText(int cell) const;
    QColor cellColor(int cell) const;

    static QColor workingDayColor() { return QColor(0, 0, 0); }
    static QColor weekdayHolidayColor() { return QColor(255, 0, 255); }
    static QColor singleHolidayColor() { return QColor(255, 0, 0); }

    // Adds the national holidays of `firstYear`..`lastYear` (either order) to the holiday list,
    // keeping the days already there; returns how many days were new.
    int addNationalHolidays(int firstYear, int lastYear);

    // Any result but OK restores the calendar as it was on opening.
    void done(int result) override;

protected:
    // OK commits the shown month and keeps the weekday flags.
    bool commitInput() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class CellState { Empty, WorkingDay, WeekdayHoliday, SingleHoliday };

    void buildControls(QWidget *body);
    void FormCreate();
    void DrawMonth();
    void CommitShownMonth();
    void pnlDayClick(int index);
    void ckbYoubiKyuujitsuClick(int weekday, bool checked);
    void btnPrevClick();
    void btnNextClick();
    void btnNationalHolidaysClick();
    void stepMonth(int delta);
    void showCellState(int index, CellState state);

    WorkingCalendar &m_calendar;
    int m_year = 0;
    int m_month = 0;
    // Saved on opening, put back on Cancel.
    std::array<bool, 7> m_savedWeekdayHolidays{};
    QList<double> m_savedHolidayList;
    bool m_settingBoxes = false;

    QLabel *m_pnlYear = nullptr;
    QLabel *m_pnlMonth = nullptr;
    QWidget *m_pnlCalender = nullptr;
    std::array<QLabel *, kCellCount> m_cells{};
    std::array<int, kCellCount> m_cellDay{};
    std::array<CellState, kCellCount> m_cellState{};
    std::array<QCheckBox *, 7> m_weekdayBoxes{};
};

// Asks for the range of years whose national holidays the calendar dialog adds.
class TdlgNationalHolidays : public DialogBase
{
    Q_OBJECT
public:
    TdlgNationalHolidays(int year, QWidget *parent = nullptr);
    int firstYear() const;
    int lastYear() const;

private:
    QSpinBox *m_spnFirstYear = nullptr;
    QSpinBox *m_spnLastYear = nullptr;
};

// The calendar command: checks that the calendar folder can be written (an error message and
// false when not), shows the dialog and, on OK, saves the calendar file. Returns true on OK, when
// the caller rebuilds what depends on the calendar and marks the document modified.
bool RunCalendarCommand(QWidget *parent, WorkingCalendar &calendar);

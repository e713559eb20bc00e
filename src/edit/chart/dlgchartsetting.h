#pragma once

#include "edit/chart/chartsettingapply.h"
#include "platform/ui/dialogbase.h"

#include <QList>
#include <QString>

class DateTimeField;
class IntegerField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Schedule;
class TChart;
class ValidatingField;
class WorkingCalendar;
struct EditorState;

// "チャート情報の設定": every field of the current chart, or of all selected charts at once. It keeps
// the planned dates and the working time consistent (a date change shows the new working time, a
// working-time change moves the end date) and checks the input on OK; the caller applies
// `input()`. With several charts, a value that differs between them is shown blank on grey, and a
// blank field leaves each chart's own value.
class TdlgChartSetting : public DialogBase
{
    Q_OBJECT
public:
    // `current` is the chart the dialog shows; `charts` the charts it applies to (two or more for a
    // multiple selection, else `current` alone).
    TdlgChartSetting(const TChart &current, const QList<TChart *> &charts, const Schedule &schedule,
                     const WorkingCalendar &calendar, QWidget *parent = nullptr);

    bool isMultiple() const { return m_multiple; }
    // What the dialog collected, valid after a successful commit.
    const ChartSettingInput &input() const { return m_input; }
    // The swatch's colour value (0x00BBGGRR).
    int swatchColor() const { return m_color; }

protected:
    // Ends pending field checks, normalises the actual dates and checks the input in order: planned
    // dates, actual dates, standard minutes, working time. A failure warns and focuses the field.
    bool commitInput() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void FormCreate();
    void markMixedValues();
    void rememberOpeningValues();

    void edtStartDateValidate(DateTimeField *field);
    void edtYoteiDayValidate();
    void edtYoteiHourValidate();
    void edtYoteiMinValidate();
    void edtJissekiValidate();
    void edtIntValidate(IntegerField *field);
    void btnStartDateClick();
    void btnEndDateClick();
    void btnChakushubiClick();
    void btnJissekibiClick();
    void pnlChartColorDblClick();
    void cmbGroupChange();
    void ckbHenkouFukaFlgClick();

    // A refused entry: the warning, the previous value back, the focus on the field.
    void refuseEntry(ValidatingField *field, const QString &message);
    // Shows the working time between the planned dates, or blanks it when they give none.
    void showWorkingTimeOfDates();
    void blankWorkingTime(bool mixed);
    // The end date the working-time fields ask for, when the start date is set.
    void moveEndToWorkingTime();
    void normaliseActualDates();
    void enableActualFields(bool enabled);
    // The lock box disables every field but the swatch; clearing it enables them again.
    void setFieldsLocked(bool locked);
    // Opens the date picker under `field`, starting from its value or `fallback` when blank.
    bool pickDate(DateTimeField *field, double fallback);
    void setSwatch(int color, bool mixed = false);
    void selectGroupOfColor(int color);
    bool workingTimeIsZero() const;
    bool openingWorkingTimeIsZero() const;
    void collectInput();

    const TChart &m_current;
    QList<TChart *> m_charts;
    const Schedule &m_schedule;
    const WorkingCalendar &m_calendar;
    bool m_multiple = false;
    bool m_allWeekdaysHolidays = false;
    // A pending field check refused its entry while OK ended it: the dialog stays open.
    bool m_entryRefused = false;

    int m_color = 0;
    // Remembered at opening.
    QString m_openBikou;
    QString m_openGroup;
    QString m_openText;
    int m_openColor = 0;
    QString m_openDays;
    QString m_openHours;
    QString m_openMinutes;

    ChartSettingInput m_input;

    QWidget *m_dummy = nullptr;
    IntegerField *m_edtYotei = nullptr;
    DateTimeField *m_edtStartDate = nullptr;
    DateTimeField *m_edtEndDate = nullptr;
    QPushButton *m_btnStartDate = nullptr;
    QPushButton *m_btnEndDate = nullptr;
    IntegerField *m_edtYoteiDay = nullptr;
    IntegerField *m_edtYoteiHour = nullptr;
    IntegerField *m_edtYoteiMin = nullptr;
    IntegerField *m_edtJisseki = nullptr;
    QCheckBox *m_ckbJissekiEnd = nullptr;
    DateTimeField *m_edtChakushubi = nullptr;
    DateTimeField *m_edtJissekibi = nullptr;
    QPushButton *m_btnChakushubi = nullptr;
    QPushButton *m_btnJissekibi = nullptr;
    IntegerField *m_edtReadTimeHour = nullptr;
    IntegerField *m_edtReadTimeMin = nullptr;
    QComboBox *m_cmbGroup = nullptr;
    QLabel *m_pnlChartColor = nullptr;
    QPlainTextEdit *m_memText = nullptr;
    QPlainTextEdit *m_memBikou = nullptr;
    QCheckBox *m_ckbHenkouFukaFlg = nullptr;
};

// The chart settings command's dialog run: shows the dialog on `state.chartEdit.current` (for
// `state.chartEdit.editedCharts()`) and, on OK, records the undo snapshot (one chart or several),
// applies the input and, with `AutoMove`, pushes the following charts. Returns true when the
// schedule changed; the caller then rebuilds the view's caches, repaints and marks the document
// modified. False (Cancel, or no current chart) changes nothing.
bool RunChartSetting(QWidget *parent, EditorState &state);

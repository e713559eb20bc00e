/*
 * Builds a small borderless date-and-time picker: a month calendar plus editable hour and minute
 * lists, all filled from the opening day-number value. On OK, `commitInput` parses and
 * range-checks the typed hour and minute against the working calendar's hours, then stores the
 * chosen date plus the time as a fraction of a day in `m_value`. A refusal leaves the picker open
 * with the offending list focused.
 */
#include "edit/chart/dlgdatetimechange.h"
#include "platform/ui/datepicker.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "platform/ui/prompts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TdlgDateTimeChange::TdlgDateTimeChange(double value, const WorkingCalendar &calendar, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgDateTimeChange"), QStringLiteral("日付と時間の変更"), parent),
      m_calendar(calendar), m_value(value)
{
    // A small borderless picker that opens under the field it serves.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    cancelButton()->setText(QStringLiteral("ｷｬﾝｾﾙ"));

    m_mclDate = new QCalendarWidget(this);
    m_mclDate->setObjectName(QStringLiteral("mclDate"));
    UseJapaneseCalendar(m_mclDate);
    m_cmbHour = new QComboBox(this);
    m_cmbHour->setObjectName(QStringLiteral("cmbHour"));
    m_cmbHour->setEditable(true);
    m_cmbMinute = new QComboBox(this);
    m_cmbMinute->setObjectName(QStringLiteral("cmbMinute"));
    m_cmbMinute->setEditable(true);

    // The hour list runs from `startHour` to `endHour` inclusive, so hours 8 to 17 give ten
    // entries.
    for (int hour = calendar.startHour(); hour <= calendar.endHour(); ++hour)
        m_cmbHour->addItem(QString::number(hour));
    m_cmbMinute->addItems(
        {QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("30"), QStringLiteral("45")});

    // The opening time is split from the milliseconds of the day: a fraction of 0.5 gives 43200000
    // ms, which is hour 12 and minute 0.
    const int ms = DateTime::millisecondsOfDay(value);
    m_mclDate->setSelectedDate(DateTime::toDate(value));
    // The edit text is set directly, so a time that is not in the lists (10:20, say) still shows
    // as it is.
    m_cmbHour->setEditText(QString::number(ms / 3600000));
    m_cmbMinute->setEditText(QString::number(ms / 60000 % 60));

    auto *time = new QHBoxLayout;
    time->addWidget(m_cmbHour);
    time->addWidget(new QLabel(QStringLiteral("時"), this));
    time->addWidget(m_cmbMinute);
    time->addWidget(new QLabel(QStringLiteral("分"), this));
    time->addStretch();
    auto *body = new QVBoxLayout;
    body->addWidget(m_mclDate);
    body->addLayout(time);
    setBodyLayout(body);
}

bool TdlgDateTimeChange::commitInput()
{
    const auto refuse = [](QComboBox *list, const QString &text) {
        prompts().warning(text);
        list->setFocus();
        return false;
    };
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = m_cmbHour->currentText().trimmed().toInt(&hourOk);
    const int minute = m_cmbMinute->currentText().trimmed().toInt(&minuteOk);
    if (!hourOk)
        return refuse(m_cmbHour, QStringLiteral("時間の値が違います。"));
    if (!minuteOk)
        return refuse(m_cmbMinute, QStringLiteral("分の値が違います。"));
    // These plain 0–23 and 0–59 checks come before the working-hours check, so a nonsense value
    // gets its own message.
    if (hour < 0 || hour > 23)
        return refuse(m_cmbHour, QStringLiteral("時間の値が違います."));
    if (minute < 0 || minute > 59)
        return refuse(m_cmbMinute, QStringLiteral("分の値が違います."));
    const int clock = hour * 60 + minute;
    // The bounds work in minutes and the end is inclusive: with `endHour` 17, 17:00 passes and
    // 17:15 is refused, with focus on the hour list.
    if (clock < m_calendar.startHour() * 60 || clock > m_calendar.endHour() * 60)
        return refuse(m_cmbHour, QStringLiteral("時間が稼動時間の範囲を超えています."));
    // The time becomes a day fraction: 9:30 is 570 / 1440 ≈ 0.396, added to the selected date's
    // day number.
    m_value = DateTime::fromDate(m_mclDate->selectedDate()) + clock / 1440.0;
    return true;
}

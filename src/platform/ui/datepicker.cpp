/*
 * Builds date boxes and drop-down calendars that use a Japanese locale whatever the desktop's,
 * while the boxes keep a fixed numeric format. UseJapaneseCalendar reaches into Qt's own
 * navigation-bar children by their object names, so the calendar must already exist when it is
 * called.
 */
#include "datepicker.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QSpinBox>
#include <QToolButton>

QLocale CalendarLocale()
{
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

void UseJapaneseCalendar(QCalendarWidget *calendar)
{
    calendar->setLocale(CalendarLocale());
    calendar->setFirstDayOfWeek(Qt::Sunday);
    // Qt's navigation bar reads "1月 2027": the year goes first and carries its "年".
    auto *year = calendar->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    auto *yearButton = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *monthButton = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QWidget *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *row = bar ? qobject_cast<QBoxLayout *>(bar->layout()) : nullptr;
    // If any of Qt's internal children is not found, the calendar keeps its locale and Sunday
    // start, but its bar stays as Qt built it.
    if (!year || !yearButton || !monthButton || !row)
        return;
    year->setSuffix(QStringLiteral("年"));
    yearButton->setText(year->text());
    const int monthAt = row->indexOf(monthButton);
    const int yearAt = row->indexOf(yearButton);
    if (monthAt < 0 || yearAt < monthAt)
        return;
    // Removing the year button, which sits after the month, leaves monthAt valid: month at 2 and
    // year at 3 give year at 2 and month at 3.
    row->removeWidget(yearButton);
    row->insertWidget(monthAt, yearButton);
}

QDateEdit *NewDatePicker(const QString &name, const QDate &date, QWidget *parent, bool withPopup)
{
    auto *picker = new QDateEdit(date, parent);
    picker->setObjectName(name);
    picker->setLocale(CalendarLocale());
    picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    if (withPopup) {
        picker->setCalendarPopup(true);
        UseJapaneseCalendar(picker->calendarWidget());
    }
    return picker;
}

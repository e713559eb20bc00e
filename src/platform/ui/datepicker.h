#pragma once

#include <QLocale>

class QCalendarWidget;
class QDate;
class QDateEdit;
class QWidget;

// The program's calendars are Japanese whatever the desktop's language: the month reads
// "2027年1月" and the days are headed 日 月 火 … from Sunday. Dates typed and shown in the boxes keep
// the program's fixed "yyyy/MM/dd".
QLocale CalendarLocale();

// Makes `calendar` Japanese as above.
void UseJapaneseCalendar(QCalendarWidget *calendar);

// A date box named `name` showing `date` as "yyyy/MM/dd", with a Japanese drop-down calendar when
// `withPopup`.
QDateEdit *NewDatePicker(const QString &name, const QDate &date, QWidget *parent, bool withPopup = true);

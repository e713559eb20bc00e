/*
 * Drives the working-calendar dialog TdlgCalendar through its real child widgets, found by object
 * name, under a clock fixed at 15 May 2024 so that the dialog opens on May 2024. The tests read
 * each day cell through cellText and cellColor and check what reaches the WorkingCalendar. Day
 * marks are written when the month changes or OK is pressed, a weekday box is written when it is
 * clicked, and Cancel puts back the list and weekday flags the dialog started with. The
 * RunCalendarCommand tests schedule their clicks with whenDialogShows before the call, because the
 * command blocks in the dialog's modal loop. ScopedScriptedPrompts captures the message boxes so
 * they can be checked. One test also checks the Japanese month and weekday headings in two other
 * dialogs that embed a QCalendarWidget.
 */
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/ui/dlgcalendar.h"
#include "edit/chart/dlgdatetimechange.h"
#include "edit/item/dlgfiletonewdata.h"
#include "platform/clock.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/scriptedprompts.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// The dialog opens on May 2024 (the 1st is a Wednesday), so cell n shows day n - 3.
constexpr int kFirstCell = 4;

int cellOf(int dayOfMay)
{
    // Cells are numbered from 1 with the Sunday column first, so the 1st of May falls on cell 4
    // and cellOf(20) is 23.
    return dayOfMay + kFirstCell - 1;
}

double day(int year, int month, int dayOfMonth)
{
    // Gives the calendar's double date value, the form that holidayList and IsHoliday compare.
    return DateTime::fromDate(QDate(year, month, dayOfMonth));
}

void clickCell(TdlgCalendar &dialog, int cell)
{
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("pnlDay%1").arg(cell));
    QVERIFY(label);
    // A real mouse click goes through the label's own event handling, the same path a user's click
    // takes.
    QTest::mouseClick(label, Qt::LeftButton);
}

void clickButton(TdlgCalendar &dialog, const QString &name)
{
    auto *button = dialog.findChild<QAbstractButton *>(name);
    // QAbstractButton matches both the push buttons and any tool buttons, so one helper serves
    // btnOk, btnNext, btnPrev and CancelBtn.
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Runs `action` on the calendar dialog once its modal loop is running.
void whenDialogShows(const std::function<void(TdlgCalendar &)> &action)
{
    // A zero timer fires only once an event loop runs. Here that is the modal loop entered by
    // RunCalendarCommand, so this must be called before that call, which blocks.
    QTimer::singleShot(0, [action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Only a visible dialog counts, so a TdlgCalendar that was built but never shown is
            // passed over.
            if (auto *dialog = qobject_cast<TdlgCalendar *>(widget); dialog && dialog->isVisible()) {
                action(*dialog);
                return;
            }
        }
        // This is reached only when no visible TdlgCalendar exists once the loop is running.
        QFAIL("the calendar dialog is not shown");
    });
}

// The cell colours: black for a working day, fuchsia for a weekday holiday, red for a single
// holiday.
const QColor kBlack(0, 0, 0);
const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);

} // namespace

class TestDlgCalendar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void drawsCurrentMonth();
    void calendarsAreJapanese_data();
    void calendarsAreJapanese();
    void clickTogglesDay();
    void emptyCellIgnoresClicks();
    void browsingCommitsAndWrapsYears();
    void okCommitsSorted();
    void weekdayBoxMarksCells();
    void cancelRestores();
    void nationalHolidaysFillYears();
    void commandCancelRestores_data();
    void commandCancelRestores();
    void commandOkSaves();
    void commandRefusesUnwritableFolder();
};

void TestDlgCalendar::initTestCase()
{
    // The dialog opens on the clock's month, and kFirstCell and every cellOf in the tests rely on
    // that month being May 2024.
    Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
}

void TestDlgCalendar::cleanupTestCase()
{
    // Passes a null QDateTime, the counterpart of the fixed time set in initTestCase.
    Clock::setFixed({});
}

void TestDlgCalendar::drawsCurrentMonth()
{
    WorkingCalendar calendar; // Sunday is a weekday holiday
    calendar.setHolidayList({day(2024, 5, 3), day(2024, 6, 3)});
    TdlgCalendar dialog(calendar);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("カレンダー"));
    // The dialog has a fixed pixel size, checked exactly.
    QCOMPARE(dialog.size(), QSize(291, 358));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pnlYear"))->text(), QStringLiteral("2024"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pnlMonth"))->text(), QStringLiteral("5"));
    QVERIFY(dialog.findChild<QCheckBox *>(QStringLiteral("ckbSun"))->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>(QStringLiteral("ckbSat"))->isChecked());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->isDefault());
    // Cell 42 is the last of six rows of seven, and in May 2024 it is empty. It still carries the
    // tooltip.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pnlDay42"))->toolTip(),
             QStringLiteral("日付を選択して下さい。"));

    // May has 31 days from cell 4, so cells 1 to 3 and 35 to 42 stay blank. Here 3 and 35 are
    // checked.
    QCOMPARE(dialog.cellText(kFirstCell - 1), QString());
    QCOMPARE(dialog.cellText(cellOf(1)), QStringLiteral("1"));
    QCOMPARE(dialog.cellText(cellOf(31)), QStringLiteral("31"));
    QCOMPARE(dialog.cellText(cellOf(31) + 1), QString());
    QCOMPARE(dialog.cellColor(cellOf(2)), kBlack);
    // The listed 3rd is a Friday. The listed 3 June is outside the shown month and colours nothing
    // here.
    QCOMPARE(dialog.cellColor(cellOf(3)), kRed);     // listed
    QCOMPARE(dialog.cellColor(cellOf(5)), kFuchsia); // Sunday
}

void TestDlgCalendar::calendarsAreJapanese_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("holiday calendar") << QStringLiteral("TdlgCalendar");
    QTest::newRow("chart date picker") << QStringLiteral("TdlgDateTimeChange");
    QTest::newRow("drop-down of a date box") << QStringLiteral("TdlgFileToNewData");
}

// Whatever the desktop's language (the tests run in C), the month reads "2027年1月" and the days
// are headed 日 月 火 水 木 金 土 from Sunday.
void TestDlgCalendar::calendarsAreJapanese()
{
    QFETCH(QString, dialog);
    const QStringList weekdays = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                  QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                  QStringLiteral("土")};
    // The holiday dialog draws its own weekday headings as seven labels, lblWeekday0 to
    // lblWeekday6, rather than using QCalendarWidget.
    if (dialog == QLatin1String("TdlgCalendar")) {
        WorkingCalendar calendar;
        TdlgCalendar holidays(calendar);
        QStringList shown;
        for (int column = 0; column < 7; ++column)
            shown << holidays.findChild<QLabel *>(QStringLiteral("lblWeekday%1").arg(column))->text();
        QCOMPARE(shown, weekdays);
        return;
    }
    WorkingCalendar calendar;
    // Both dialogs are built whatever the row, and only the calendar widget of the one named is
    // used.
    TdlgDateTimeChange picker(DateTime::fromDate(QDate(2027, 1, 5)), calendar);
    TdlgFileToNewData startDate(QDate(2027, 1, 5));
    QCalendarWidget *month = dialog == QLatin1String("TdlgDateTimeChange")
                                 ? picker.findChild<QCalendarWidget *>(QStringLiteral("mclDate"))
                                 : startDate.findChild<QDateEdit *>(QStringLiteral("dtpStart"))->calendarWidget();
    QVERIFY(month);
    month->setSelectedDate(QDate(2027, 1, 5));
    month->window()->show();
    // The window must be exposed so the navigation bar is laid out and the button geometries below
    // are real.
    QVERIFY(QTest::qWaitForWindowExposed(month->window()));
    // qt_calendar_yearbutton, qt_calendar_monthbutton and qt_calendar_calendarview are
    // QCalendarWidget's own child names.
    auto *year = month->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *monthName = month->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QCOMPARE(year->text() + monthName->text(), QStringLiteral("2027年1月"));
    // The year has to sit to the left of the month, so the two buttons read in the order 2027年1月.
    QVERIFY(year->geometry().right() < monthName->geometry().left());
    // Another month keeps the form.
    month->showNextMonth();
    QCOMPARE(year->text() + monthName->text(), QStringLiteral("2027年2月"));
    QCOMPARE(month->firstDayOfWeek(), Qt::Sunday);
    // The first row of the month's table holds the weekday titles (after the week-number column).
    const QAbstractItemModel *days = month->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))->model();
    QStringList headers;
    for (int column = 0; column < days->columnCount(); ++column) {
        const QString title = days->index(0, column).data().toString();
        // The empty title of the week-number column is dropped, leaving the seven weekday names.
        if (!title.isEmpty())
            headers << title;
    }
    QCOMPARE(headers, weekdays);
}

void TestDlgCalendar::clickTogglesDay()
{
    WorkingCalendar calendar;
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(7));
    QCOMPARE(dialog.cellColor(cellOf(7)), kRed);
    clickCell(dialog, cellOf(7));
    QCOMPARE(dialog.cellColor(cellOf(7)), kBlack);
    // A marked Sunday returns to the weekday-holiday colour.
    clickCell(dialog, cellOf(12));
    QCOMPARE(dialog.cellColor(cellOf(12)), kRed);
    clickCell(dialog, cellOf(12));
    QCOMPARE(dialog.cellColor(cellOf(12)), kFuchsia);
}

void TestDlgCalendar::emptyCellIgnoresClicks()
{
    WorkingCalendar calendar;
    calendar.setHolidayList({day(2024, 5, 3)});
    TdlgCalendar dialog(calendar);
    // Cells 1 and 42 hold no day in May 2024, so these clicks must neither mark nor colour
    // anything.
    clickCell(dialog, 1);
    clickCell(dialog, 42);
    clickCell(dialog, cellOf(20));
    QCOMPARE(dialog.cellColor(1), kBlack);
    QCOMPARE(dialog.cellColor(42), kBlack);
    dialog.accept();
    // The marks of the month survive; nothing was added for the empty cells.
    QCOMPARE(calendar.holidayList(), (QList<double>{day(2024, 5, 3), day(2024, 5, 20)}));
}

void TestDlgCalendar::browsingCommitsAndWrapsYears()
{
    WorkingCalendar calendar;
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(7));
    clickButton(dialog, QStringLiteral("btnNext"));
    // Leaving the month is enough to commit its marks. No OK is needed.
    QCOMPARE(dialog.shownMonth(), 6);
    // The mark is in the list as soon as the month is left.
    QCOMPARE(calendar.holidayList(), QList<double>{day(2024, 5, 7)});
    QCOMPARE(dialog.cellText(7), QStringLiteral("1")); // June 2024 starts on a Saturday
    clickButton(dialog, QStringLiteral("btnPrev"));
    // Coming back redraws the 7th from the committed list.
    QCOMPARE(dialog.cellColor(cellOf(7)), kRed);

    for (int step = 0; step < 5; ++step)
        clickButton(dialog, QStringLiteral("btnPrev"));
    // Five steps back from May go through April, March, February and January, then wrap into
    // December 2023.
    QCOMPARE(dialog.shownYear(), 2023);
    QCOMPARE(dialog.shownMonth(), 12);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pnlYear"))->text(), QStringLiteral("2023"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("pnlMonth"))->text(), QStringLiteral("12"));
    QCOMPARE(dialog.cellText(6), QStringLiteral("1")); // December 2023 starts on a Friday
    clickButton(dialog, QStringLiteral("btnNext"));
    // Next from December wraps forward into January of the following year.
    QCOMPARE(dialog.shownYear(), 2024);
    QCOMPARE(dialog.shownMonth(), 1);
}

void TestDlgCalendar::okCommitsSorted()
{
    WorkingCalendar calendar;
    // The list starts out of order, and the OK path returns it sorted.
    calendar.setHolidayList({day(2024, 6, 3), day(2024, 5, 3)});
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(20));
    clickCell(dialog, cellOf(2));
    // Clicking a listed day unmarks it, so the 3rd leaves the list.
    clickCell(dialog, cellOf(3)); // unmarks the listed day
    clickButton(dialog, QStringLiteral("btnOk"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(calendar.holidayList(), (QList<double>{day(2024, 5, 2), day(2024, 5, 20), day(2024, 6, 3)}));
    QVERIFY(calendar.IsHoliday(day(2024, 5, 20)));
    QVERIFY(!calendar.IsHoliday(day(2024, 5, 3)));
}

void TestDlgCalendar::weekdayBoxMarksCells()
{
    WorkingCalendar calendar;
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(7));
    dialog.findChild<QCheckBox *>(QStringLiteral("ckbSat"))->click();
    // Takes effect at once, keeps the marks and redraws the Saturdays.
    QVERIFY(calendar.weekdayHolidays[6]);
    QCOMPARE(calendar.holidayList(), QList<double>{day(2024, 5, 7)});
    // The Saturdays of May 2024 are the 4th, 11th, 18th and 25th.
    for (int saturday : {4, 11, 18, 25})
        QCOMPARE(dialog.cellColor(cellOf(saturday)), kFuchsia);
    // The single mark on the 7th keeps its red after the weekday change.
    QCOMPARE(dialog.cellColor(cellOf(7)), kRed);
    QCOMPARE(dialog.cellColor(cellOf(8)), kBlack);

    dialog.findChild<QCheckBox *>(QStringLiteral("ckbSun"))->click();
    QCOMPARE(dialog.cellColor(cellOf(5)), kBlack);
    dialog.accept();
    // Only Saturday remains, since the Sunday box was cleared and Sunday is on by default.
    QCOMPARE(calendar.weekdayHolidays, (std::array<bool, 7>{false, false, false, false, false, false, true}));
}

void TestDlgCalendar::cancelRestores()
{
    WorkingCalendar calendar;
    const QList<double> before{day(2024, 5, 3), day(2024, 6, 3)};
    calendar.setHolidayList(before);
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(3));
    clickCell(dialog, cellOf(7));
    dialog.findChild<QCheckBox *>(QStringLiteral("ckbMon"))->click();
    clickButton(dialog, QStringLiteral("btnNext"));
    // Next has already written the new marks, so Cancel has to undo a commit and not just drop
    // pending clicks.
    QVERIFY(calendar.holidayList() != before);
    clickButton(dialog, QStringLiteral("CancelBtn"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(calendar.holidayList(), before);
    QVERIFY(calendar.IsHoliday(day(2024, 5, 3)) && !calendar.IsHoliday(day(2024, 5, 7)));
    // The Monday box was applied at once, and Cancel turns it back to the default of Sunday alone.
    QCOMPARE(calendar.weekdayHolidays, (std::array<bool, 7>{true, false, false, false, false, false, false}));
}

// May 2024 holds the national holidays 3, 4, 5 (Sunday) and the substitute 6; a click on the 20th
// not yet committed stays, and the days already listed are not doubled.
void TestDlgCalendar::nationalHolidaysFillYears()
{
    WorkingCalendar calendar;
    calendar.setHolidayList({day(2024, 5, 3), day(2023, 12, 29)});
    TdlgCalendar dialog(calendar);
    clickCell(dialog, cellOf(20));
    std::pair<int, int> offered;
    // The runner answers the year-range dialog that btnNationalHolidays opens modally, recording
    // the years offered before changing them.
    ScopedModalRunner runner([&offered](QDialog &range) {
        offered = {range.findChild<QSpinBox *>(QStringLiteral("spnFirstYear"))->value(),
                   range.findChild<QSpinBox *>(QStringLiteral("spnLastYear"))->value()};
        range.findChild<QSpinBox *>(QStringLiteral("spnFirstYear"))->setValue(2025);
        // The range is given reversed, 2025 to 2024, and the counts below show that both years are
        // still filled.
        range.findChild<QSpinBox *>(QStringLiteral("spnLastYear"))->setValue(2024);
        // commit() closes the range dialog, and its result is returned as the modal answer.
        static_cast<DialogBase &>(range).commit();
        return range.result();
    });
    clickButton(dialog, QStringLiteral("btnNationalHolidays"));
    // It offers the shown year and the next.
    QCOMPARE(offered, std::pair(2024, 2025));

    const QList<double> &list = calendar.holidayList();
    // 21 holidays in 2024 and 19 in 2025 as published, plus the two days of the user.
    QCOMPARE(list.size(), 21 + 19 + 2);
    QVERIFY(std::is_sorted(list.begin(), list.end()));
    for (double listed : {day(2023, 12, 29), day(2024, 5, 20), day(2024, 2, 12), day(2025, 11, 24)})
        QVERIFY(list.contains(listed));
    for (int holiday : {3, 4, 5, 6})
        QCOMPARE(dialog.cellColor(cellOf(holiday)), kRed);
    QCOMPARE(dialog.cellColor(cellOf(7)), kBlack);

    clickButton(dialog, QStringLiteral("CancelBtn"));
    // Cancel gives back the list exactly as set, in its original unsorted order.
    QCOMPARE(calendar.holidayList(), (QList<double>{day(2024, 5, 3), day(2023, 12, 29)}));
}

void TestDlgCalendar::commandCancelRestores_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::newRow("no calendar file") << false;
    QTest::newRow("calendar file") << true;
}

void TestDlgCalendar::commandCancelRestores()
{
    QFETCH(bool, withFile);
    ScopedScriptedPrompts scripted;
    QTemporaryDir folder;
    WorkingCalendar calendar;
    // The calendar file is kept in dateIniDir. The trailing slash is kept because the folder is
    // used directly as a path prefix.
    calendar.dateIniDir = folder.path() + QLatin1Char('/');
    const QList<double> before{day(2024, 5, 3)};
    calendar.setHolidayList(before);
    if (withFile)
        QVERIFY(calendar.SaveCalendarFile());

    whenDialogShows([](TdlgCalendar &dialog) {
        clickCell(dialog, cellOf(7));
        dialog.findChild<QCheckBox *>(QStringLiteral("ckbSat"))->click();
        clickButton(dialog, QStringLiteral("btnNext"));
        dialog.reject();
    });
    // The command returns false when the dialog is rejected, even after Next has committed marks
    // inside it.
    QVERIFY(!RunCalendarCommand(nullptr, calendar));
    QCOMPARE(calendar.holidayList(), before);
    QVERIFY(!calendar.weekdayHolidays[6]);
    // Cancel writes no file of its own, so the file exists only in the row that saved one
    // beforehand.
    QCOMPARE(QFile::exists(calendar.calendarFilePath()), withFile);
    QVERIFY(scripted->messages.isEmpty());
}

void TestDlgCalendar::commandOkSaves()
{
    ScopedScriptedPrompts scripted;
    QTemporaryDir folder;
    WorkingCalendar calendar;
    calendar.dateIniDir = folder.path() + QLatin1Char('/');
    whenDialogShows([](TdlgCalendar &dialog) {
        clickCell(dialog, cellOf(20));
        clickButton(dialog, QStringLiteral("btnPrev"));
        // April 2024 starts on a Monday (cell 2), so cell 5 is the 4th.
        clickCell(dialog, 5); // 2024-04-04
        dialog.accept();
    });
    QVERIFY(RunCalendarCommand(nullptr, calendar));
    // The file lists the dates in order, one per line as yyyy/MM/dd, each ending in CRLF.
    QCOMPARE(TestFiles::read(calendar.calendarFilePath()), QByteArray("2024/04/04\r\n2024/05/20\r\n"));
    QVERIFY(scripted->messages.isEmpty());
}

void TestDlgCalendar::commandRefusesUnwritableFolder()
{
    ScopedScriptedPrompts scripted;
    QTemporaryDir folder;
    WorkingCalendar calendar;
    // The missing subfolder does not exist, and the command refuses to proceed with the single
    // error below.
    calendar.dateIniDir = folder.path() + QStringLiteral("/missing/");
    QVERIFY(!RunCalendarCommand(nullptr, calendar));
    QCOMPARE(scripted->messages.size(), 1);
    QCOMPARE(scripted->messages.first().kind, Prompts::Kind::Error);
    QCOMPARE(scripted->messages.first().text,
             QStringLiteral("カレンダーファイルの格納フォルダに書き込みできません。\r\n"
                            "格納フォルダのアクセス権を変更するか、格納場所を変更して下さい。\r\n"
                            "カレンダーファイルの場所指定はオプション設定にあります。"));
    // No modal dialog remains, which shows the calendar dialog never opened. No whenDialogShows
    // was scheduled to close one.
    QVERIFY(!QApplication::activeModalWidget());
}

// QTEST_MAIN makes a full QApplication, which the widget tests need.
QTEST_MAIN(TestDlgCalendar)
#include "tst_dlgcalendar.moc"

// The chart settings dialog and its date picker driven offscreen: refused input gives its warning
// and focus, working time and dates follow each other, OK applies to one chart or several, Cancel
// changes nothing.

#include "edit/chart/chartsettingapply.h"
#include "edit/chart/dlgchartsetting.h"
#include "edit/chart/dlgdatetimechange.h"
#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/scriptedprompts.h"
#include "platform/ui/validatingfields.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// Monday 2026-05-11 plus `dayOffset` days at hour:minute.
double at(int dayOffset, int hour, int minute = 0)
{
    // Gives the day-number form of a local time. DateTime::fromDate supplies the whole day, and
    // the minutes add a fraction of a day out of 1440. For example, at(1, 12, 30) is Tuesday's day
    // value plus 750/1440, about 0.5208, and at(0, 8) is Monday plus 480/1440, which is one third.
    return DateTime::fromDate(QDate(2026, 5, 11).addDays(dayOffset)) + (hour * 60 + minute) / 1440.0;
}

// The background grey the tests expect on a control whose value differs between the selected
// charts. That control then shows blank instead of one chart's value.
const QColor kMixed(0xE3, 0xE3, 0xE3);

// Answers the modal runs of the chart settings dialog and of its date picker: each fills the
// dialog in and then commits it (OK) or rejects it (Cancel).
struct DialogScript
{
    // Runs on the settings dialog before it is committed or rejected. The default does nothing.
    std::function<void(TdlgChartSetting &)> fill = [](TdlgChartSetting &) {};
    // When false, the dialog is rejected without calling commit. No validation runs, no prompt is
    // recorded, and RunChartSetting reports that nothing was applied.
    bool ok = true;
    std::function<void(TdlgDateTimeChange &)> pick = [](TdlgDateTimeChange &) {};
    bool pickOk = true;
    // Counts the times the date picker was opened. pickerFillsTheField uses it to show that a
    // button opened no picker.
    int pickerRuns = 0;

    // Routes each modal run by the dialog's type, trying the picker first, then the settings
    // dialog. Any other dialog is refused untouched. For a handled dialog it returns the result
    // the dialog holds after commit or reject.
    int run(QDialog &dialog)
    {
        if (auto *picker = qobject_cast<TdlgDateTimeChange *>(&dialog)) {
            ++pickerRuns;
            pick(*picker);
            // The || short-circuits, so with pickOk false commit never runs and no picker warning
            // is raised. When commit refuses the input, the dialog is rejected so the run still
            // ends.
            if (!pickOk || !picker->commit())
                picker->reject();
            return picker->result();
        }
        auto *settings = qobject_cast<TdlgChartSetting *>(&dialog);
        if (!settings)
            return QDialog::Rejected;
        fill(*settings);
        // Same rule as for the picker: a refused commit or a scripted cancel both end the run as
        // Rejected.
        if (!ok || !settings->commit())
            settings->reject();
        return settings->result();
    }
};

// Finds a control by its object name. When it is missing, a warning names it before the caller
// uses the null pointer.
template <class Widget> Widget *child(QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<Widget *>(QLatin1String(name));
    if (!widget)
        qWarning("no control %s", name);
    return widget;
}

ValidatingField *field(QWidget &dialog, const char *name)
{
    return child<ValidatingField>(dialog, name);
}

// Types `text` into a field and leaves it.
void type(QWidget &dialog, const char *name, const QString &text)
{
    // Sets the text, then runs the check that leaving the field would run. Dependent fields, such
    // as the end date after the working time changes, are updated before the next line reads them.
    ValidatingField *edit = field(dialog, name);
    edit->setText(text);
    // Without this call the text would only be pending. refusedInput leaves it out on purpose so
    // that commit does the checking.
    edit->validatePending();
}

QString shown(QWidget &dialog, const char *name)
{
    // The text on display, which can differ from the field's acceptedText while an entry is still
    // pending.
    return field(dialog, name)->text();
}

} // namespace

// Each slot gets a fresh editor state and scripted prompts from init. Dialogs run through
// ScopedModalRunner, so no real event loop or user is needed.
class TestDlgChartSetting : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithTheChartsValues();
    void refusedInput_data();
    void refusedInput();
    void workingTimeAndDates_data();
    void workingTimeAndDates();
    void achievementRate_data();
    void achievementRate();
    void actualQuantityTicksEndAndEnablesDates();
    void lockBoxDisablesTheFields();
    void swatchAndGroupFollowEachOther();
    void singleChartApplies();
    void cancelChangesNothing();
    void severalChartsKeepTheirOwnValues();
    void severalChartsKeepTheirLengthOnOneDate();
    void severalChartsNeverLoseTheirLength();
    void pickerFillsTheField();
    void pickerRefuses_data();
    void pickerRefuses();
    void endForStopsWhenEveryDayIsAHoliday();

private:
    // Builds a chart in the schedule's single item with its working-time positions already
    // computed. The first chart added becomes the chart the dialog edits.
    TChart *addChart(double start, double end, int line = 0);
    bool run(DialogScript &script);

    // Holds the schedule, calendar, settings, selection and undo history the dialog reads and
    // writes. It is rebuilt for every test.
    std::unique_ptr<EditorState> m_state;
    // Records the messages the dialog shows and serves queued colour answers. Tests reach it with
    // (**m_prompts).
    std::unique_ptr<ScopedScriptedPrompts> m_prompts;
    TItem *m_item = nullptr;
};

void TestDlgChartSetting::init()
{
    m_state = std::make_unique<EditorState>(Settings());
    // Left off so applying a chart does not push the charts after it. singleChartApplies turns it
    // on to test that push.
    m_state->settings.AutoMove = false;
    m_item = m_state->schedule.AddItem(m_state->settings);
    // Only slots 0 and 1 are named. opensWithTheChartsValues expects a group list of exactly two
    // entries, and the swatch test names a third slot itself.
    m_state->schedule.groups[0].groupname = QStringLiteral("設計");
    m_state->schedule.groups[1].groupname = QStringLiteral("製造");
    m_prompts = std::make_unique<ScopedScriptedPrompts>();
}

void TestDlgChartSetting::cleanup()
{
    // Prompts are dropped before the state, the reverse of the order init made them. Each test
    // starts with no recorded messages.
    m_prompts.reset();
    m_state.reset();
}

TChart *TestDlgChartSetting::addChart(double start, double end, int line)
{
    auto chart = std::make_unique<TChart>(m_state->settings);
    const WorkingCalendar &calendar = m_state->calendar;
    chart->startdate = start;
    chart->enddate = end;
    // Positions are in working days. Monday 08:00 to Tuesday 12:30 on a 9-hour day spans 9 + 4.5 =
    // 13.5 hours, which gives an nissuu of 1.5, as singleChartApplies checks.
    chart->startposition = calendar.PositionOf(start);
    chart->endposition = calendar.PositionOf(end);
    chart->nissuu = chart->endposition - chart->startposition;
    chart->line = line;
    // Each chart takes a fresh id from the schedule.
    chart->idno = m_state->schedule.takeChartId();
    TChart *added = m_item->addChart(std::move(chart));
    // With no selection set, RunChartSetting edits this current chart. Tests that edit several
    // charts also fill chartEdit.selection.
    if (!m_state->chartEdit.current)
        m_state->chartEdit.current = added;
    return added;
}

bool TestDlgChartSetting::run(DialogScript &script)
{
    // While runner lives, every modal run is answered by the script. RunChartSetting's result is
    // true only when the dialog was committed and applied.
    ScopedModalRunner runner([&script](QDialog &dialog) { return script.run(dialog); });
    return RunChartSetting(nullptr, *m_state);
}

void TestDlgChartSetting::opensWithTheChartsValues()
{
    // Monday 08:00 to Tuesday 12:30, 13.5 working hours on the default day.
    TChart *chart = addChart(at(0, 8), at(1, 12, 30));
    chart->yotei = 12345;
    chart->group = QStringLiteral("製造");
    chart->text = QStringLiteral("一行目\r\n二行目");
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("チャート情報の設定"));
        // The planned quantity is shown with a thousands separator.
        QCOMPARE(shown(dialog, "edtYotei"), QStringLiteral("12,345"));
        QCOMPARE(shown(dialog, "edtStartDate"), QStringLiteral("2026年05月11日 08時00分"));
        QCOMPARE(shown(dialog, "edtEndDate"), QStringLiteral("2026年05月12日 12時30分"));
        // 9 hours on Monday and 4.5 on Tuesday.
        QCOMPARE(shown(dialog, "edtYoteiDay"), QStringLiteral("1"));
        // 13.5 hours on a 9-hour day split into 1 day, 4 hours and 30 minutes.
        QCOMPARE(shown(dialog, "edtYoteiHour"), QStringLiteral("4"));
        QCOMPARE(shown(dialog, "edtYoteiMin"), QStringLiteral("30"));
        // No actual quantity: the actual dates are blank and closed.
        QCOMPARE(shown(dialog, "edtChakushubi"), QString());
        QVERIFY(!field(dialog, "edtChakushubi")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "ckbJissekiEnd")->isEnabled());
        auto *groups = child<QComboBox>(dialog, "cmbGroup");
        // The two slots named in init; the list is expected to hold no other entries.
        QCOMPARE(groups->count(), 2);
        QCOMPARE(groups->currentText(), QStringLiteral("製造"));
        // The chart's CRLF line break is shown as a plain newline. singleChartApplies checks that
        // it is stored back as CRLF.
        QCOMPARE(child<QPlainTextEdit>(dialog, "memText")->toPlainText(), QStringLiteral("一行目\n二行目"));
        QCOMPARE(child<QPushButton>(dialog, "btnStartDate")->text(), QStringLiteral("..."));
        QCOMPARE(child<QCheckBox>(dialog, "ckbHenkouFukaFlg")->text(),
                 QStringLiteral("このチャートを変更不可にする"));
    };
    // The test only inspects the dialog, so the run is cancelled and must report that nothing was
    // applied.
    script.ok = false;
    QVERIFY(!run(script));
}

void TestDlgChartSetting::refusedInput_data()
{
    QTest::addColumn<bool>("multiple");
    // A chartDay of -1 is the Sunday before the Monday.
    QTest::addColumn<int>("chartDay");        // the chart runs 08:00-12:00 on this day from Monday
    QTest::addColumn<QStringList>("entries"); // "field=text", typed in order
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("end equal to start") << false << 0 << QStringList{"edtEndDate=2026年05月11日 08時00分"}
                                        << "終了日は開始日より後に設定してください."
                                        << "edtStartDate";
    // 17:00 and 08:00 the next morning are the same point of working time; a chart on a Sunday has
    // no working time to lose, so only the date check can stop it.
    QTest::newRow("end at the next morning")
        << false << -1
        << QStringList{"edtStartDate=2026年05月11日 17時00分", "edtEndDate=2026年05月12日 08時00分"}
        << "終了日は開始日より後に設定してください."
        << "edtStartDate";
    // Any actual quantity enables the actual dates. Here the finish, 09:00, comes before the
    // start, 10:00, on the same day.
    QTest::newRow("actual finish before actual start")
        << false << 0
        << QStringList{"edtJisseki=3", "edtChakushubi=2026年05月12日 10時00分",
                       "edtJissekibi=2026年05月12日 09時00分"}
        << "実績日は着手日より後に設定してください."
        << "edtChakushubi";
    // Standard minutes are accepted only in 0 to 59, so both 60 and -1 are refused.
    QTest::newRow("standard minutes 60")
        << false << 0 << QStringList{"edtReadTimeMin=60"} << "分の値が違います."
        << "edtReadTimeMin";
    QTest::newRow("standard minutes -1")
        << false << 0 << QStringList{"edtReadTimeMin=-1"} << "分の値が違います."
        << "edtReadTimeMin";
    // Only with several charts is a zero working time refused here. The three fields are blanked
    // to 0 together.
    QTest::newRow("zero working time of several charts")
        << true << 0 << QStringList{"edtYoteiDay=0", "edtYoteiHour=0", "edtYoteiMin=0"}
        << "稼働時間を入力して下さい."
        << "edtYoteiDay";
    // The default working day begins at 08:00, so 07:30 is outside it.
    QTest::newRow("start before the working day")
        << false << 0 << QStringList{"edtStartDate=2026年05月11日 07時30分"}
        << "時間が稼動時間の範囲を超えています."
        << "edtStartDate";
    // 17:00 closes the default working day (see "end at 17:00 accepted"), so one minute later is
    // refused.
    QTest::newRow("end after the working day")
        << false << 0 << QStringList{"edtEndDate=2026年05月11日 17時01分"}
        << "時間が稼動時間の範囲を超えています."
        << "edtEndDate";
}

void TestDlgChartSetting::refusedInput()
{
    QFETCH(bool, multiple);
    QFETCH(int, chartDay);
    QFETCH(QStringList, entries);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // Four working hours on the chosen day, or none when that day is a Sunday.
    TChart *first = addChart(at(chartDay, 8), at(chartDay, 12));
    if (multiple) {
        // The second chart only serves to make this a multiple-chart edit.
        TChart *second = addChart(at(1, 9), at(2, 15), 0);
        m_state->chartEdit.selection = {first, second};
    }
    // A copy taken before the run. After the cancelled run the chart must compare equal to it
    // field by field.
    const TChart before = *first;
    DialogScript script;
    script.fill = [&](TdlgChartSetting &dialog) {
        // Shown and made active so that setFocus takes effect offscreen and focusWidget can be
        // read after the refusal.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        for (const QString &entry : std::as_const(entries)) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            ValidatingField *edit = field(dialog, qPrintable(name));
            edit->setFocus();
            // Only setText, with no validatePending. The entries stay pending, and commit is what
            // judges them.
            edit->setText(entry.section(QLatin1Char('='), 1));
        }
        // The last accepted text of the field that should get focus, read before commit.
        const QString fieldText = field(dialog, qPrintable(focus))->acceptedText();
        QVERIFY(!dialog.commit());
        // Exactly one warning, the one named by the row.
        QCOMPARE((**m_prompts).messageTexts(), QStringList{message});
        // Focus goes to the field the row names, which need not be the one typed last. In "end
        // equal to start" the end is typed but the start gets focus.
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
        // A refused entry shows the value it replaced.
        if (message == QStringLiteral("時間が稼動時間の範囲を超えています."))
            QCOMPARE(shown(dialog, qPrintable(focus)), fieldText);
        // A refused commit leaves the dialog open for correction.
        QVERIFY(dialog.isVisible());
    };
    script.ok = false;
    QVERIFY(!run(script));
    QVERIFY(*first == before);
    // No undo entry is recorded for a refused or cancelled edit.
    QCOMPARE(m_state->history.undoKind(), EditKind::None);
}

void TestDlgChartSetting::workingTimeAndDates_data()
{
    // The working day runs from 08:00 to this hour, so 17 gives 9 hours and 16 gives 8.
    QTest::addColumn<int>("endHour");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("endDate");

    // The chart runs Monday 08:00 to 12:00: 0 days 4 hours.
    QTest::newRow("10 hours of 9 a day") << 17 << "edtYoteiHour"
                                         << "10"
                                         << "1"
                                         << "1"
                                         << "0"
                                         << "2026年05月12日 09時00分";
    // On 8-hour days, 10 hours is 1 day and 2 hours. Monday 08:00 to 16:00 plus 2 hours ends
    // Tuesday 10:00.
    QTest::newRow("10 hours of 8 a day") << 16 << "edtYoteiHour"
                                         << "10"
                                         << "1"
                                         << "2"
                                         << "0"
                                         << "2026年05月12日 10時00分";
    // 24 hours is not accepted, so the chart keeps 4 hours and its 12:00 end.
    QTest::newRow("24 hours refused") << 17 << "edtYoteiHour"
                                      << "24"
                                      << "0"
                                      << "4"
                                      << "0"
                                      << "2026年05月11日 12時00分";
    // Minutes go to the nearest 5: 7 becomes 5 and 8 becomes 10, and the end moves the same
    // amount.
    QTest::newRow("7 minutes become 5") << 17 << "edtYoteiMin"
                                        << "7"
                                        << "0"
                                        << "4"
                                        << "5"
                                        << "2026年05月11日 12時05分";
    QTest::newRow("8 minutes become 10") << 17 << "edtYoteiMin"
                                         << "8"
                                         << "0"
                                         << "4"
                                         << "10"
                                         << "2026年05月11日 12時10分";
    // 58 leaves the earlier 0 minutes and the end unchanged.
    QTest::newRow("58 minutes refused") << 17 << "edtYoteiMin"
                                        << "58"
                                        << "0"
                                        << "4"
                                        << "0"
                                        << "2026年05月11日 12時00分";
    // Six working days from Monday 12:00 run Tuesday to Saturday and then skip Sunday, ending the
    // next Monday at 12:00.
    QTest::newRow("days over a Sunday") << 17 << "edtYoteiDay"
                                        << "6"
                                        << "6"
                                        << "4"
                                        << "0"
                                        << "2026年05月18日 12時00分";
    // Negative days are shown as 0. The 4 hours stay, so the end stays at 12:00.
    QTest::newRow("negative days are 0") << 17 << "edtYoteiDay"
                                         << "-2"
                                         << "0"
                                         << "4"
                                         << "0"
                                         << "2026年05月11日 12時00分";
    // A full 9-hour day, 08:00 to 17:00, is 1 day and 0 hours.
    QTest::newRow("end at 17:00 accepted") << 17 << "edtEndDate"
                                           << "2026年05月11日 17時00分"
                                           << "1"
                                           << "0"
                                           << "0"
                                           << "2026年05月11日 17時00分";
    // Monday to the next Monday 12:30, the Sunday between not counted.
    QTest::newRow("end across a Sunday") << 17 << "edtEndDate"
                                         << "2026年05月18日 12時30分"
                                         << "6"
                                         << "4"
                                         << "30"
                                         << "2026年05月18日 12時30分";
    // One chart always keeps its planned dates.
    QTest::newRow("blank end of one chart") << 17 << "edtEndDate"
                                            << ""
                                            << "0"
                                            << "4"
                                            << "0"
                                            << "2026年05月11日 12時00分";
    // An end before the start keeps the typed date but blanks all three working-time fields.
    QTest::newRow("end before start blanks") << 17 << "edtEndDate"
                                             << "2026年05月10日 12時00分"
                                             << ""
                                             << ""
                                             << ""
                                             << "2026年05月10日 12時00分";
}

void TestDlgChartSetting::workingTimeAndDates()
{
    QFETCH(int, endHour);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, days);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, endDate);

    // Set before addChart, because addChart computes the chart's positions with this calendar.
    m_state->calendar.setWorkingHours(8, endHour);
    addChart(at(0, 8), at(0, 12));
    DialogScript script;
    script.fill = [&](TdlgChartSetting &dialog) {
        type(dialog, qPrintable(name), typed);
        QCOMPARE(shown(dialog, "edtYoteiDay"), days);
        QCOMPARE(shown(dialog, "edtYoteiHour"), hours);
        QCOMPARE(shown(dialog, "edtYoteiMin"), minutes);
        QCOMPARE(shown(dialog, "edtEndDate"), endDate);
    };
    // Only the fields are checked, so the run is cancelled.
    script.ok = false;
    QVERIFY(!run(script));
}

void TestDlgChartSetting::achievementRate_data()
{
    // ritsu is the rate in percent and ended is the expected jissekiend flag.
    QTest::addColumn<int>("yotei");
    QTest::addColumn<int>("jisseki");
    QTest::addColumn<double>("ritsu");
    QTest::addColumn<bool>("ended");

    // With nothing planned, any actual quantity counts as 100% and ended.
    QTest::newRow("nothing planned") << 0 << 5 << 100.0 << true;
    // One of three is compared with 33.33. QCOMPARE on doubles allows for the rounding.
    QTest::newRow("one of three") << 3 << 1 << 33.33 << false;
    // An actual quantity above the plan is capped at 100%.
    QTest::newRow("more than planned") << 5 << 7 << 100.0 << true;
    QTest::newRow("nothing done") << 5 << 0 << 0.0 << false;
    // A negative plan gives a rate of 0 yet sets the end flag.
    QTest::newRow("negative plan") << -10 << 5 << 0.0 << true;
}

void TestDlgChartSetting::achievementRate()
{
    QFETCH(int, yotei);
    QFETCH(int, jisseki);
    QFETCH(double, ritsu);
    QFETCH(bool, ended);

    TChart *chart = addChart(at(0, 8), at(1, 17));
    DialogScript script;
    script.fill = [&](TdlgChartSetting &dialog) {
        type(dialog, "edtYotei", QString::number(yotei));
        type(dialog, "edtJisseki", QString::number(jisseki));
    };
    // Committed, so the chart must hold the rate and flag the dialog computed.
    QVERIFY(run(script));
    // ritsu is converted to double so QCOMPARE compares it with the double in the table.
    QCOMPARE(double(chart->ritsu), ritsu);
    QCOMPARE(chart->jissekiend, ended);
}

void TestDlgChartSetting::actualQuantityTicksEndAndEnablesDates()
{
    TChart *chart = addChart(at(0, 8), at(1, 17));
    // 2 standard hours over the chart's 18 working hours (Monday 08:00 to Tuesday 17:00) give the
    // load ratio 2/18 set here.
    chart->yotei = 10;
    chart->readtimehour = 2;
    chart->fukasuu = 2.0 / 18.0;
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        auto *ended = child<QCheckBox>(dialog, "ckbJissekiEnd");
        // An actual quantity equal to the plan of 10 ticks the end box and enables it and the
        // actual dates.
        type(dialog, "edtJisseki", QStringLiteral("10"));
        QVERIFY(ended->isChecked());
        QVERIFY(ended->isEnabled());
        QVERIFY(field(dialog, "edtJissekibi")->isEnabled());
        // The actual dates start as the planned ones.
        QCOMPARE(shown(dialog, "edtChakushubi"), QStringLiteral("2026年05月11日 08時00分"));
        QCOMPARE(shown(dialog, "edtJissekibi"), QStringLiteral("2026年05月12日 17時00分"));
        // Zero clears the end box, disables it and blanks the actual dates.
        type(dialog, "edtJisseki", QStringLiteral("0"));
        QVERIFY(!ended->isChecked());
        QVERIFY(!ended->isEnabled());
        QVERIFY(!field(dialog, "edtChakushubi")->isEnabled());
        QCOMPARE(shown(dialog, "edtChakushubi"), QString());
        // 4 of 10 is below the plan, so the box stays clear and the actual dates are filled again.
        type(dialog, "edtJisseki", QStringLiteral("4"));
        QVERIFY(!ended->isChecked());
        // No standard work time: the load ratio is 1.
        type(dialog, "edtReadTimeHour", QStringLiteral("0"));
    };
    QVERIFY(run(script));
    QCOMPARE(chart->jisseki, 4);
    // The actual start and finish are the planned dates the dialog filled in. The final rate is
    // 4/10 = 40%.
    QCOMPARE(chart->chakushubi, at(0, 8));
    QCOMPARE(chart->jissekibi, at(1, 17));
    QCOMPARE(double(chart->ritsu), 40.0);
    QCOMPARE(chart->fukasuu, 1.0);
}

void TestDlgChartSetting::lockBoxDisablesTheFields()
{
    // With every weekday a holiday the chart has no working time, so the working-time fields stay
    // disabled after the unlock.
    m_state->calendar.weekdayHolidays.fill(true);
    TChart *chart = addChart(at(0, 8), at(1, 17));
    chart->henkouFukaFlg = true;
    chart->color = 0x0000FF;
    (**m_prompts).colors.enqueue(0x00FF00);
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        // Shown so the double click reaches the swatch label.
        dialog.show();
        QVERIFY(!field(dialog, "edtYotei")->isEnabled());
        QVERIFY(!child<QPushButton>(dialog, "btnEndDate")->isEnabled());
        QVERIFY(!child<QPlainTextEdit>(dialog, "memBikou")->isEnabled());
        QVERIFY(child<QCheckBox>(dialog, "ckbHenkouFukaFlg")->isEnabled());
        // The swatch ignores a double click while locked.
        QTest::mouseDClick(child<QLabel>(dialog, "pnlChartColor"), Qt::LeftButton);
        QCOMPARE(dialog.swatchColor(), 0x0000FF);
        // Unlocking re-enables the fields, and committing stores the cleared flag on the chart.
        child<QCheckBox>(dialog, "ckbHenkouFukaFlg")->click();
        QVERIFY(field(dialog, "edtYotei")->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "btnEndDate")->isEnabled());
        // Every weekday a holiday: no working time to edit; no actual quantity: no actual dates.
        QVERIFY(!field(dialog, "edtYoteiDay")->isEnabled());
        QVERIFY(!field(dialog, "edtJissekibi")->isEnabled());
    };
    QVERIFY(run(script));
    QVERIFY(!chart->henkouFukaFlg);
}

void TestDlgChartSetting::swatchAndGroupFollowEachOther()
{
    Schedule &schedule = m_state->schedule;
    // Slots 0 and 1 carry 0x80FFFF and 0x80FF80; slot 2 is named like slot 0 with another colour.
    schedule.groups[2].groupname = QStringLiteral("設計");
    TChart *chart = addChart(at(0, 8), at(1, 17));
    chart->group = QStringLiteral("製造");
    (**m_prompts).colors.enqueue(0x80FFFF);
    (**m_prompts).colors.enqueue(0x123456);
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        dialog.show();
        auto *groups = child<QComboBox>(dialog, "cmbGroup");
        auto *swatch = child<QLabel>(dialog, "pnlChartColor");
        QTest::mouseDClick(swatch, Qt::LeftButton);
        QCOMPARE(dialog.swatchColor(), 0x80FFFF);
        QCOMPARE(groups->currentText(), QStringLiteral("設計"));
        // A colour of no group leaves the list without a selection.
        QTest::mouseDClick(swatch, Qt::LeftButton);
        QCOMPARE(groups->currentIndex(), -1);
        // Choosing a name takes the colour of its last slot.
        groups->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is raised by hand as a user's
        // choice would raise it.
        emit groups->activated(0);
        // Two slots share the chosen name, and the colour comes from slot 2, the later one.
        QCOMPARE(dialog.swatchColor(), 0xFFFF80);
    };
    QVERIFY(run(script));
    QCOMPARE(chart->color, 0xFFFF80);
    QCOMPARE(chart->group, QStringLiteral("設計"));
}

void TestDlgChartSetting::singleChartApplies()
{
    TChart *chart = addChart(at(0, 8), at(0, 17));
    // The next chart on the same line. It must move when AutoMove is on.
    TChart *following = addChart(at(1, 8), at(1, 17));
    chart->group = QStringLiteral("廃止"); // a name the group list does not hold
    chart->bikou = QStringLiteral("旧");
    m_state->settings.AutoMove = true;
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        // The new end: Monday's 9 hours plus 4.5 on Tuesday, 13.5 hours in all.
        type(dialog, "edtEndDate", QStringLiteral("2026年05月12日 12時30分"));
        type(dialog, "edtReadTimeHour", QStringLiteral("4"));
        type(dialog, "edtReadTimeMin", QStringLiteral("45"));
        child<QPlainTextEdit>(dialog, "memText")->setPlainText(QStringLiteral("組立\n検査"));
    };
    QVERIFY(run(script));
    QCOMPARE(chart->enddate, at(1, 12, 30));
    // The end position is recomputed with the calendar, and nissuu becomes 13.5 / 9 = 1.5 days.
    QCOMPARE(double(chart->endposition), double(m_state->calendar.PositionOf(at(1, 12, 30))));
    QCOMPARE(double(chart->nissuu), 1.5);
    // 4:45 over 13.5 hours of working time.
    QCOMPARE(chart->fukasuu, 285.0 / 810.0);
    QCOMPARE(chart->text, QStringLiteral("組立\r\n検査"));
    // Fields left untouched are kept, including a group name the list cannot show.
    QCOMPARE(chart->bikou, QStringLiteral("旧"));
    QCOMPARE(chart->group, QStringLiteral("廃止"));
    // The following chart is pushed to the new end, keeping its length.
    QCOMPARE(following->startdate, at(1, 12, 30));
    // Its 9 working hours from Tuesday 12:30 run to Wednesday 12:30.
    QCOMPARE(following->enddate, at(2, 12, 30));
    QCOMPARE(int(m_state->history.undoKind()), 13);
    // A single-chart edit is recorded as one undoable step with this caption.
    QCOMPARE(m_state->history.undoCaption(), QStringLiteral("元に戻す(&U) - チャート編集"));
}

void TestDlgChartSetting::cancelChangesNothing()
{
    TChart *chart = addChart(at(0, 8), at(0, 17));
    const TChart before = *chart;
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        type(dialog, "edtYotei", QStringLiteral("99"));
        type(dialog, "edtEndDate", QStringLiteral("2026年05月13日 12時00分"));
    };
    script.ok = false;
    QVERIFY(!run(script));
    QVERIFY(*chart == before);
    QCOMPARE(m_state->history.undoKind(), EditKind::None);
    // Cancelling leaves no undo entry at all.
    QVERIFY(!m_state->history.canUndo());
}

void TestDlgChartSetting::severalChartsKeepTheirOwnValues()
{
    TChart *first = addChart(at(0, 8), at(0, 17));
    TChart *second = addChart(at(2, 8), at(3, 12), 0);
    // The locked chart is part of the selection but must come out unchanged.
    TChart *locked = addChart(at(4, 8), at(4, 17), 0);
    first->text = QStringLiteral("設計");
    second->text = QStringLiteral("製作");
    locked->text = QStringLiteral("固定");
    locked->henkouFukaFlg = true;
    second->yotei = 3;
    first->color = 0x0000FF;
    second->color = 0x00FF00;
    m_state->chartEdit.selection = {first, second, locked};
    const TChart lockedBefore = *locked;
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        auto *memo = child<QPlainTextEdit>(dialog, "memText");
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(memo->palette().color(QPalette::Base), kMixed);
        // The plans differ (0 against 3), so the field shows blank on the mixed grey.
        QCOMPARE(shown(dialog, "edtYotei"), QString());
        QCOMPARE(field(dialog, "edtYotei")->palette().color(QPalette::Base), kMixed);
        QCOMPARE(shown(dialog, "edtStartDate"), QString());
        // With several charts the lock box and end box cannot be changed.
        QVERIFY(!child<QCheckBox>(dialog, "ckbHenkouFukaFlg")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "ckbJissekiEnd")->isEnabled());
        QCOMPARE(child<QLabel>(dialog, "pnlChartColor")->palette().color(QPalette::Window), kMixed);
        // The only field typed. Blank mixed fields leave each chart's own value in place.
        type(dialog, "edtJisseki", QStringLiteral("3"));
    };
    QVERIFY(run(script));
    QCOMPARE(first->text, QStringLiteral("設計"));
    QCOMPARE(second->text, QStringLiteral("製作"));
    QCOMPARE(first->color, 0x0000FF);
    QCOMPARE(second->color, 0x00FF00);
    QCOMPARE(first->yotei, 0);
    // Each chart keeps its own plan because the mixed field stayed blank.
    QCOMPARE(second->yotei, 3);
    // The actual quantity reaches both; the rate sets the end flag.
    QCOMPARE(double(first->ritsu), 100.0);
    QVERIFY(first->jissekiend);
    // The actual start is filled from that chart's planned start.
    QCOMPARE(first->chakushubi, at(0, 8));
    QCOMPARE(double(second->ritsu), 100.0);
    QVERIFY(*locked == lockedBefore);
    QCOMPARE(int(m_state->history.undoKind()), 16);
    // An edit of several charts is recorded under its own caption.
    QCOMPARE(m_state->history.undoCaption(), QStringLiteral("元に戻す(&U) - 複数チャート編集"));
}

void TestDlgChartSetting::severalChartsKeepTheirLengthOnOneDate()
{
    // Four working hours each: Monday 13:00-17:00 and Tuesday 08:00-12:00.
    TChart *first = addChart(at(0, 13), at(0, 17));
    TChart *second = addChart(at(1, 8), at(1, 12), 0);
    m_state->chartEdit.selection = {first, second};
    DialogScript script;
    script.pick = [](TdlgDateTimeChange &picker) {
        // The picker answers Wednesday 10:00 for the shared end.
        child<QCalendarWidget>(picker, "mclDate")->setSelectedDate(QDate(2026, 5, 13));
        child<QComboBox>(picker, "cmbHour")->setEditText(QStringLiteral("10"));
        child<QComboBox>(picker, "cmbMinute")->setEditText(QStringLiteral("0"));
    };
    script.fill = [](TdlgChartSetting &dialog) {
        // The ends differ, so the field is blank. Both charts have 4 hours, so the hour field
        // shows 4.
        QCOMPARE(shown(dialog, "edtEndDate"), QString());
        QCOMPARE(shown(dialog, "edtYoteiHour"), QStringLiteral("4"));
        // Opens the picker through the modal runner and writes its value into the field.
        child<QPushButton>(dialog, "btnEndDate")->click();
        QCOMPARE(shown(dialog, "edtEndDate"), QStringLiteral("2026年05月13日 10時00分"));
        // Without a start the working time is each chart's own again.
        QCOMPARE(shown(dialog, "edtYoteiHour"), QString());
        QCOMPARE(field(dialog, "edtYoteiHour")->palette().color(QPalette::Base), kMixed);
    };
    QVERIFY(run(script));
    for (TChart *chart : {first, second}) {
        QCOMPARE(chart->enddate, at(2, 10));
        // Each start is moved back 4 working hours from Wednesday 10:00: Wednesday 08:00 to 10:00
        // gives 2 hours and Tuesday 15:00 to 17:00 gives 2 more, so each starts Tuesday 15:00.
        QCOMPARE(chart->startdate, at(1, 15));
        const WorkingSplit split =
            m_state->calendar.SplitWorkingLength(m_state->calendar.WorkingLength(*chart));
        // Each chart still has 0 days, 4 hours and 0 minutes.
        QCOMPARE(split, (WorkingSplit{0, 4, 0}));
    }
}

void TestDlgChartSetting::severalChartsNeverLoseTheirLength()
{
    // One day and two hours: the days and hours differ, the minutes (0) are shared.
    TChart *first = addChart(at(0, 8), at(0, 17));
    TChart *second = addChart(at(2, 8), at(2, 10), 0);
    m_state->chartEdit.selection = {first, second};
    DialogScript script;
    script.fill = [](TdlgChartSetting &dialog) {
        // The first chart is 1 day and 0 hours, the second 0 days and 2 hours. Days and hours
        // differ, so they are blank, while the shared 0 minutes are shown.
        QCOMPARE(shown(dialog, "edtYoteiDay"), QString());
        QCOMPARE(shown(dialog, "edtYoteiHour"), QString());
        QCOMPARE(shown(dialog, "edtYoteiMin"), QStringLiteral("0"));
        type(dialog, "edtYoteiHour", QStringLiteral("0"));
    };
    QVERIFY(run(script));
    // The first chart already had 0 hours, so its 1 day keeps the end.
    QCOMPARE(first->enddate, at(0, 17));
    // Zero hours would leave the second chart no length: it keeps its end.
    QCOMPARE(second->enddate, at(2, 10));
    QVERIFY(second->nissuu > 0);
}

void TestDlgChartSetting::pickerFillsTheField()
{
    TChart *chart = addChart(at(0, 8), at(0, 12));
    DialogScript script;
    script.pick = [](TdlgDateTimeChange &picker) {
        QCOMPARE(picker.windowTitle(), QStringLiteral("日付と時間の変更"));
        QCOMPARE(picker.cancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        auto *hours = child<QComboBox>(picker, "cmbHour");
        auto *minutes = child<QComboBox>(picker, "cmbMinute");
        // The hours offered run over the working day, 8 to 17, which makes 10 entries.
        QCOMPARE(hours->count(), 10);
        QCOMPARE(hours->itemText(0), QStringLiteral("8"));
        QCOMPARE(hours->itemText(9), QStringLiteral("17"));
        // Four minute entries, the last being 45.
        QCOMPARE(minutes->count(), 4);
        QCOMPARE(minutes->itemText(3), QStringLiteral("45"));
        // Opens on the field's value.
        QCOMPARE(child<QCalendarWidget>(picker, "mclDate")->selectedDate(), QDate(2026, 5, 11));
        // The field held 12:00, so the hour starts at 12.
        QCOMPARE(hours->currentText(), QStringLiteral("12"));
        child<QCalendarWidget>(picker, "mclDate")->setSelectedDate(QDate(2026, 5, 12));
        hours->setEditText(QStringLiteral("15"));
        minutes->setEditText(QStringLiteral("30"));
    };
    // The script is captured by reference so pickerRuns can be read after the button clicks.
    script.fill = [&script](TdlgChartSetting &dialog) {
        child<QPushButton>(dialog, "btnEndDate")->click();
        QCOMPARE(shown(dialog, "edtEndDate"), QStringLiteral("2026年05月12日 15時30分"));
        QCOMPARE(shown(dialog, "edtYoteiDay"), QStringLiteral("1"));
        // Monday 08:00 to Tuesday 15:30 is 9 + 7.5 = 16.5 hours, which is 1 day, 7 hours and 30
        // minutes.
        QCOMPARE(shown(dialog, "edtYoteiHour"), QStringLiteral("7"));
        QCOMPARE(shown(dialog, "edtYoteiMin"), QStringLiteral("30"));
        // Without an actual quantity the actual-date buttons do nothing.
        child<QPushButton>(dialog, "btnJissekibi")->click();
        // Still 1: only the end-date button opened the picker.
        QCOMPARE(script.pickerRuns, 1);
    };
    QVERIFY(run(script));
    QCOMPARE(chart->enddate, at(1, 15, 30));
}

void TestDlgChartSetting::pickerRefuses_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("message");

    QTest::newRow("hour not a number") << "x"
                                       << "0"
                                       << "時間の値が違います。";
    QTest::newRow("minute not a number") << "9"
                                         << ""
                                         << "分の値が違います。";
    QTest::newRow("hour 24") << "24"
                             << "0"
                             << "時間の値が違います.";
    QTest::newRow("minute 60") << "9"
                               << "60"
                               << "分の値が違います.";
    QTest::newRow("before the working day") << "7"
                                            << "45"
                                            << "時間が稼動時間の範囲を超えています.";
    QTest::newRow("after the working day") << "17"
                                           << "15"
                                           << "時間が稼動時間の範囲を超えています.";
    // 17:00 closes the working day and is accepted with no message.
    QTest::newRow("end of the working day") << "17"
                                            << "0"
                                            << "";
}

void TestDlgChartSetting::pickerRefuses()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, message);

    WorkingCalendar calendar;
    // Built and committed directly, without a modal run, using a default calendar.
    TdlgDateTimeChange picker(at(0, 9), calendar);
    child<QComboBox>(picker, "cmbHour")->setEditText(hour);
    child<QComboBox>(picker, "cmbMinute")->setEditText(minute);
    // commit succeeds only for the row with no message, and a refusal records exactly that row's
    // one message.
    QCOMPARE(picker.commit(), message.isEmpty());
    QCOMPARE((**m_prompts).messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty())
        QCOMPARE(picker.value(), at(0, 17));
}

void TestDlgChartSetting::endForStopsWhenEveryDayIsAHoliday()
{
    WorkingCalendar calendar;
    // No weekday is a working day.
    calendar.weekdayHolidays.fill(true);
    TChart chart;
    // Asks for the end of 2 days' working time from Monday 08:00.
    const double end = EndForWorkingTime(chart, at(0, 8), WorkingSplit{2, 0, 0}, calendar);
    // The test expects Wednesday 08:00: the two days are counted as plain calendar days, and the
    // search stops.
    QCOMPARE(end, at(2, 8));
}

// Creates the application and runs each private slot, with init before it and cleanup after it.
QTEST_MAIN(TestDlgChartSetting)
#include "tst_dlgchartsetting.moc"

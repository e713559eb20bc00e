/*
 * Shows and edits the settings of one chart or of several charts at once, then writes them back as
 * one edit step. buildControls creates and wires the widgets, and FormCreate fills them from the
 * current chart. With several charts, markMixedValues blanks and shades each field where any chart
 * differs, and rememberOpeningValues records the texts as they open. Each field's validate handler
 * checks its entry: a refusal goes through refuseEntry, which sets m_entryRefused, while accepted
 * planned dates and working time keep each other in step. On OK, commitInput flushes every field
 * in order, stops at the first refusal, runs the cross-field checks and fills m_input through
 * collectInput. RunChartSetting then applies that input to the current chart or to every edited
 * chart.
 */
#include "edit/chart/dlgchartsetting.h"

#include "edit/chart/chartedits.h"
#include "edit/chart/dlgdatetimechange.h"
#include "edit/editorstate.h"
#include "model/calendar.h"
#include "model/datetime.h"
#include "model/records.h"
#include "platform/ui/colors.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"
#include "platform/ui/validatingfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These are the warnings that refuseEntry and commitInput show.
const QString kOutsideWorkingHours = QStringLiteral("時間が稼動時間の範囲を超えています.");
const QString kEndBeforeStart = QStringLiteral("終了日は開始日より後に設定してください.");
const QString kActualEndBeforeStart = QStringLiteral("実績日は着手日より後に設定してください.");
const QString kWrongMinutes = QStringLiteral("分の値が違います.");
const QString kNoWorkingTime = QStringLiteral("稼働時間を入力して下さい.");

// The mixed-value colour as a stored colour value (grey reads the same either way round).
constexpr int kMixedColor = 0xE3E3E3;

// Memos hold CR LF between lines; the edit box holds line feeds.
QString toEditText(const QString &text)
{
    // CR LF pairs become line feeds. For example, "a\r\nb" shows as "a\nb", and a lone CR is left
    // as it is.
    QString shown = text;
    return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromEditText(const QString &text)
{
    // Every line feed becomes CR LF, so "a\nb" is stored as "a\r\nb". That is the round trip of
    // toEditText for text stored with CR LF.
    QString stored = text;
    return stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void shadeMixed(QWidget *widget, bool mixed)
{
    // When mixed, both the field's Base and Button colours take the mixed shade. When not mixed,
    // they go back to the default palette's colours.
    QPalette shade = widget->palette();
    const QColor color = mixed ? ValidatingField::mixedColor() : QPalette().color(QPalette::Base);
    shade.setColor(QPalette::Base, color);
    shade.setColor(QPalette::Button,
                   mixed ? ValidatingField::mixedColor() : QPalette().color(QPalette::Button));
    widget->setPalette(shade);
}

QPushButton *pickerButton(const QString &name, QWidget *parent)
{
    // Without auto-default, the button doesn't become the dialog's default button when it has
    // focus.
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFixedWidth(28);
    return button;
}

} // namespace

TdlgChartSetting::TdlgChartSetting(const TChart &current, const QList<TChart *> &charts,
                                   const Schedule &schedule, const WorkingCalendar &calendar, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgChartSetting"), QStringLiteral("チャート情報の設定"), parent),
      m_current(current), m_charts(charts), m_schedule(schedule), m_calendar(calendar),
      m_multiple(charts.size() >= 2)
{
    // buildControls has to run first, because FormCreate fills the widgets it creates.
    buildControls();
    FormCreate();
}

// Controls -------------------------------------------------------------------------------------

void TdlgChartSetting::buildControls()
{
    // Sets the object name and returns the same pointer, so creating and naming fit in one
    // expression.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };

    // A hidden control that takes the focus on OK, so a field being edited is checked first.
    m_dummy = named(new QWidget(this), "dummy");
    m_dummy->setFocusPolicy(Qt::StrongFocus);
    // The zero size keeps it out of sight while it can still take focus.
    m_dummy->setFixedSize(0, 0);

    m_edtYotei = named(new IntegerField(9, true, this), "edtYotei");
    m_edtStartDate = named(new DateTimeField(this), "edtStartDate");
    m_edtEndDate = named(new DateTimeField(this), "edtEndDate");
    m_btnStartDate = pickerButton(QStringLiteral("btnStartDate"), this);
    m_btnEndDate = pickerButton(QStringLiteral("btnEndDate"), this);
    m_edtYoteiDay = named(new IntegerField(3, false, this), "edtYoteiDay");
    m_edtYoteiHour = named(new IntegerField(2, false, this), "edtYoteiHour");
    m_edtYoteiMin = named(new IntegerField(2, false, this), "edtYoteiMin");
    m_edtJisseki = named(new IntegerField(9, true, this), "edtJisseki");
    m_ckbJissekiEnd = named(new QCheckBox(QStringLiteral("終了"), this), "ckbJissekiEnd");
    m_edtChakushubi = named(new DateTimeField(this), "edtChakushubi");
    m_edtJissekibi = named(new DateTimeField(this), "edtJissekibi");
    m_btnChakushubi = pickerButton(QStringLiteral("btnChakushubi"), this);
    m_btnJissekibi = pickerButton(QStringLiteral("btnJissekibi"), this);
    m_edtReadTimeHour = named(new IntegerField(5, false, this), "edtReadTimeHour");
    m_edtReadTimeMin = named(new IntegerField(2, false, this), "edtReadTimeMin");
    m_cmbGroup = named(new QComboBox(this), "cmbGroup");
    m_pnlChartColor = named(new QLabel(this), "pnlChartColor");
    m_pnlChartColor->setAutoFillBackground(true);
    m_pnlChartColor->setFrameShape(QFrame::Panel);
    m_pnlChartColor->setFrameShadow(QFrame::Sunken);
    m_pnlChartColor->setMinimumSize(60, 22);
    // Routes the swatch's events through eventFilter, which turns a double-click into the colour
    // chooser.
    m_pnlChartColor->installEventFilter(this);
    m_memText = named(new QPlainTextEdit(this), "memText");
    m_memBikou = named(new QPlainTextEdit(this), "memBikou");
    m_ckbHenkouFukaFlg =
        named(new QCheckBox(QStringLiteral("このチャートを変更不可にする"), this), "ckbHenkouFukaFlg");

    auto *planned = new QGroupBox(QStringLiteral("予定"), this);
    auto *plannedGrid = new QGridLayout(planned);
    plannedGrid->addWidget(label("予定数"), 0, 0);
    plannedGrid->addWidget(m_edtYotei, 0, 1);
    plannedGrid->addWidget(label("開始日"), 1, 0);
    plannedGrid->addWidget(m_edtStartDate, 1, 1);
    plannedGrid->addWidget(m_btnStartDate, 1, 2);
    plannedGrid->addWidget(label("終了日"), 2, 0);
    plannedGrid->addWidget(m_edtEndDate, 2, 1);
    plannedGrid->addWidget(m_btnEndDate, 2, 2);
    auto *workingTime = new QHBoxLayout;
    workingTime->addWidget(m_edtYoteiDay);
    workingTime->addWidget(label("日"));
    workingTime->addWidget(m_edtYoteiHour);
    workingTime->addWidget(label("時間"));
    workingTime->addWidget(m_edtYoteiMin);
    workingTime->addWidget(label("分"));
    plannedGrid->addWidget(label("稼動日数"), 3, 0);
    plannedGrid->addLayout(workingTime, 3, 1, 1, 2);

    auto *actual = new QGroupBox(QStringLiteral("実績"), this);
    auto *actualGrid = new QGridLayout(actual);
    actualGrid->addWidget(label("実績数"), 0, 0);
    actualGrid->addWidget(m_edtJisseki, 0, 1);
    actualGrid->addWidget(m_ckbJissekiEnd, 0, 2);
    actualGrid->addWidget(label("着手日"), 1, 0);
    actualGrid->addWidget(m_edtChakushubi, 1, 1);
    actualGrid->addWidget(m_btnChakushubi, 1, 2);
    actualGrid->addWidget(label("実績日"), 2, 0);
    actualGrid->addWidget(m_edtJissekibi, 2, 1);
    actualGrid->addWidget(m_btnJissekibi, 2, 2);

    auto *standard = new QGroupBox(QStringLiteral("標準作業時間"), this);
    auto *standardRow = new QHBoxLayout(standard);
    standardRow->addWidget(m_edtReadTimeHour);
    standardRow->addWidget(label("時間"));
    standardRow->addWidget(m_edtReadTimeMin);
    standardRow->addWidget(label("分"));
    standardRow->addStretch();

    auto *rest = new QGridLayout;
    rest->addWidget(label("グループ"), 0, 0);
    rest->addWidget(m_cmbGroup, 0, 1);
    rest->addWidget(label("チャート色"), 1, 0);
    rest->addWidget(m_pnlChartColor, 1, 1);
    rest->addWidget(label("内容"), 2, 0, Qt::AlignTop);
    rest->addWidget(m_memText, 2, 1);
    rest->addWidget(label("備考"), 3, 0, Qt::AlignTop);
    rest->addWidget(m_memBikou, 3, 1);
    rest->addWidget(m_ckbHenkouFukaFlg, 4, 0, 1, 2);

    auto *body = new QVBoxLayout;
    body->addWidget(m_dummy);
    body->addWidget(planned);
    body->addWidget(actual);
    body->addWidget(standard);
    body->addLayout(rest);
    setBodyLayout(body);

    // The lambda captures the field, so one handler serves all four date fields and knows which
    // one fired.
    for (DateTimeField *field : {m_edtStartDate, m_edtEndDate, m_edtChakushubi, m_edtJissekibi})
        connect(field, &ValidatingField::validate, this, [this, field] { edtStartDateValidate(field); });
    for (IntegerField *field : {m_edtYotei, m_edtReadTimeHour, m_edtReadTimeMin})
        connect(field, &ValidatingField::validate, this, [this, field] { edtIntValidate(field); });
    connect(m_edtYoteiDay, &ValidatingField::validate, this, &TdlgChartSetting::edtYoteiDayValidate);
    connect(m_edtYoteiHour, &ValidatingField::validate, this, &TdlgChartSetting::edtYoteiHourValidate);
    connect(m_edtYoteiMin, &ValidatingField::validate, this, &TdlgChartSetting::edtYoteiMinValidate);
    connect(m_edtJisseki, &ValidatingField::validate, this, &TdlgChartSetting::edtJissekiValidate);
    connect(m_btnStartDate, &QPushButton::clicked, this, &TdlgChartSetting::btnStartDateClick);
    connect(m_btnEndDate, &QPushButton::clicked, this, &TdlgChartSetting::btnEndDateClick);
    connect(m_btnChakushubi, &QPushButton::clicked, this, &TdlgChartSetting::btnChakushubiClick);
    connect(m_btnJissekibi, &QPushButton::clicked, this, &TdlgChartSetting::btnJissekibiClick);
    // activated fires only on a user's choice, not on setCurrentIndex. So the index changes made
    // in selectGroupOfColor and markMixedValues don't call cmbGroupChange.
    connect(m_cmbGroup, &QComboBox::activated, this, &TdlgChartSetting::cmbGroupChange);
    connect(m_ckbHenkouFukaFlg, &QCheckBox::clicked, this, &TdlgChartSetting::ckbHenkouFukaFlgClick);
}

// Opening --------------------------------------------------------------------------------------

void TdlgChartSetting::FormCreate()
{
    const TChart &chart = m_current;
    // When every weekday is a holiday, the working-time fields are disabled. An empty list also
    // counts as all holidays.
    m_allWeekdaysHolidays = std::all_of(m_calendar.weekdayHolidays.begin(), m_calendar.weekdayHolidays.end(),
                                        [](bool holiday) { return holiday; });
    for (QWidget *field : {m_edtYoteiDay, m_edtYoteiHour, m_edtYoteiMin})
        field->setEnabled(!m_allWeekdaysHolidays);

    m_edtYotei->setValue(chart.yotei);
    m_edtStartDate->setValue(chart.startdate);
    m_edtEndDate->setValue(chart.enddate);
    // The chart's working length is split into days, hours and minutes for the three fields.
    const WorkingSplit split = m_calendar.SplitWorkingLength(m_calendar.WorkingLength(chart));
    m_edtYoteiDay->setValue(split.days);
    m_edtYoteiHour->setValue(split.hours);
    m_edtYoteiMin->setValue(split.minutes);
    m_edtJisseki->setValue(chart.jisseki);
    // A chart with no actual count shows blank actual dates, an unchecked end flag and disabled
    // actual fields.
    if (chart.jisseki < 1) {
        m_edtChakushubi->setValue(0);
        m_edtJissekibi->setValue(0);
        m_ckbJissekiEnd->setChecked(false);
        enableActualFields(false);
    } else {
        m_edtChakushubi->setValue(chart.chakushubi);
        m_edtJissekibi->setValue(chart.jissekibi);
        m_ckbJissekiEnd->setChecked(chart.jissekiend);
        enableActualFields(true);
    }
    m_edtReadTimeHour->setValue(chart.readtimehour);
    m_edtReadTimeMin->setValue(chart.readtimemin);
    setSwatch(chart.color);
    m_memText->setPlainText(toEditText(chart.text));
    // Groups with an empty name are left out of the list.
    for (const GroupSlot &slot : m_schedule.groups)
        if (!slot.groupname.isEmpty())
            m_cmbGroup->addItem(slot.groupname);
    // A group that isn't in the list gives index -1, which leaves the combo box with no selection.
    m_cmbGroup->setCurrentIndex(m_cmbGroup->findText(chart.group, Qt::MatchExactly));
    m_memBikou->setPlainText(toEditText(chart.bikou));
    m_ckbHenkouFukaFlg->setChecked(chart.henkouFukaFlg);
    if (chart.henkouFukaFlg)
        setFieldsLocked(true);

    // With several charts, the end flag and the lock checkbox can't be changed, and fields where
    // the charts differ are blanked.
    if (m_multiple) {
        m_ckbJissekiEnd->setEnabled(false);
        m_ckbHenkouFukaFlg->setEnabled(false);
        markMixedValues();
    }
    // Recorded after the mixed marking, so a mixed field's blank text counts as its opening text
    // when collectInput compares texts.
    rememberOpeningValues();
}

void TdlgChartSetting::markMixedValues()
{
    // Each other chart is compared with the current chart, field by field. A field that differs
    // for any one chart is blanked and shaded, and stays so even if later charts match.
    const TChart &shown = m_current;
    const WorkingSplit shownSplit = m_calendar.SplitWorkingLength(m_calendar.WorkingLength(shown));
    const auto mix = [](ValidatingField *field) {
        field->clearValue();
        field->setMixed(true);
    };
    for (const TChart *other : std::as_const(m_charts)) {
        if (other == &shown)
            continue;
        // Working time is compared after splitting. For example, 1 day 2 hours against 1 day 3
        // hours marks only the hours field.
        const WorkingSplit split = m_calendar.SplitWorkingLength(m_calendar.WorkingLength(*other));
        if (other->yotei != shown.yotei)
            mix(m_edtYotei);
        if (split.days != shownSplit.days)
            mix(m_edtYoteiDay);
        if (split.hours != shownSplit.hours)
            mix(m_edtYoteiHour);
        if (split.minutes != shownSplit.minutes)
            mix(m_edtYoteiMin);
        if (other->startdate != shown.startdate)
            mix(m_edtStartDate);
        if (other->enddate != shown.enddate)
            mix(m_edtEndDate);
        if (other->jisseki != shown.jisseki)
            mix(m_edtJisseki);
        if (other->chakushubi != shown.chakushubi)
            mix(m_edtChakushubi);
        if (other->jissekibi != shown.jissekibi)
            mix(m_edtJissekibi);
        if (other->readtimehour != shown.readtimehour)
            mix(m_edtReadTimeHour);
        if (other->readtimemin != shown.readtimemin)
            mix(m_edtReadTimeMin);
        // The stored colour also becomes kMixedColor, so m_openColor matches it. colorChanged is
        // then true only once another colour is picked.
        if (other->color != shown.color)
            setSwatch(kMixedColor, true);
        if (other->text != shown.text) {
            m_memText->clear();
            shadeMixed(m_memText, true);
        }
        if (other->group != shown.group) {
            // Index -1 gives an empty current text, which becomes the opening group.
            m_cmbGroup->setCurrentIndex(-1);
            shadeMixed(m_cmbGroup, true);
        }
        if (other->bikou != shown.bikou) {
            m_memBikou->clear();
            shadeMixed(m_memBikou, true);
        }
    }
}

void TdlgChartSetting::rememberOpeningValues()
{
    // These opening texts are what collectInput compares against for its change flags, and what
    // openingWorkingTimeIsZero reads.
    m_openBikou = m_memBikou->toPlainText();
    m_openGroup = m_cmbGroup->currentText();
    m_openText = m_memText->toPlainText();
    m_openColor = m_color;
    m_openDays = m_edtYoteiDay->text();
    m_openHours = m_edtYoteiHour->text();
    m_openMinutes = m_edtYoteiMin->text();
}

// Field checks ---------------------------------------------------------------------------------

void TdlgChartSetting::refuseEntry(ValidatingField *field, const QString &message)
{
    // An empty message means no warning: the field just reverts and takes focus. m_entryRefused
    // tells commitInput to stop.
    if (!message.isEmpty())
        prompts().warning(message);
    field->restoreText();
    field->setFocus();
    m_entryRefused = true;
}

void TdlgChartSetting::edtStartDateValidate(DateTimeField *field)
{
    // The value is empty when the text isn't a date. A zero value stands for a blank date.
    const std::optional<double> value = field->value();
    const bool planned = field == m_edtStartDate || field == m_edtEndDate;
    // Text that is no date, or a blank planned date of one chart, which has to keep its dates.
    if (!value || (*value == 0 && planned && !m_multiple)) {
        refuseEntry(field, QString());
        return;
    }
    // A blank date skips the working-hours check.
    if (*value != 0) {
        // This is the minute of the day: 9:30 gives 570. With hours from 8 to 17 the allowed range
        // is 480 to 1020, so 17:00 passes and 17:05 is refused.
        const int minutes = DateTime::millisecondsOfDay(*value) / 60000;
        if (minutes < m_calendar.startHour() * 60 || minutes > m_calendar.endHour() * 60) {
            refuseEntry(field, kOutsideWorkingHours);
            return;
        }
    }
    field->setValue(*value);
    field->setMixed(false);
    // Only the planned dates recompute the working-time fields; the actual dates don't.
    if (planned)
        showWorkingTimeOfDates();
}

void TdlgChartSetting::edtIntValidate(IntegerField *field)
{
    if (!field->isValid()) {
        refuseEntry(field, QString());
        return;
    }
    // Rewrites the text from the parsed value.
    field->setValue(field->value());
}

void TdlgChartSetting::edtYoteiDayValidate()
{
    if (!m_edtYoteiDay->isValid()) {
        refuseEntry(m_edtYoteiDay, QString());
        return;
    }
    // With several charts, a blank field means the charts keep their own values, so the text is
    // accepted as typed.
    if (m_edtYoteiDay->isBlank() && m_multiple) {
        m_edtYoteiDay->acceptText();
        return;
    }
    // Negative numbers become 0.
    const int days = std::max(0, m_edtYoteiDay->valueOrZero());
    // A single chart can't have days, hours and minutes all at zero.
    if (!m_multiple && days == 0 && m_edtYoteiHour->valueOrZero() == 0 && m_edtYoteiMin->valueOrZero() == 0) {
        refuseEntry(m_edtYoteiDay, QString());
        return;
    }
    m_edtYoteiDay->setValue(days);
    // The end date follows the new working time.
    moveEndToWorkingTime();
}

void TdlgChartSetting::edtYoteiHourValidate()
{
    if (!m_edtYoteiHour->isValid()) {
        refuseEntry(m_edtYoteiHour, QString());
        return;
    }
    if (m_edtYoteiHour->isBlank() && m_multiple) {
        m_edtYoteiHour->acceptText();
        return;
    }
    int hours = std::max(0, m_edtYoteiHour->valueOrZero());
    // 24 hours or more is refused before any carrying into days.
    if (hours >= 24) {
        refuseEntry(m_edtYoteiHour, QString());
        return;
    }
    const int perDay = m_calendar.hoursPerDay();
    // Hours of a full working day or more carry into days. With 8 hours a day, 19 hours adds 2
    // days and leaves 3 hours. When hours per day is 0, nothing is carried.
    if (perDay > 0 && hours >= perDay) {
        // Whole working days move over to the days field.
        m_edtYoteiDay->setValue(m_edtYoteiDay->valueOrZero() + hours / perDay);
        m_edtYoteiDay->setMixed(false);
        hours %= perDay;
    }
    m_edtYoteiHour->setValue(hours);
    moveEndToWorkingTime();
}

void TdlgChartSetting::edtYoteiMinValidate()
{
    if (!m_edtYoteiMin->isValid()) {
        refuseEntry(m_edtYoteiMin, QString());
        return;
    }
    if (m_edtYoteiMin->isBlank() && m_multiple) {
        m_edtYoteiMin->acceptText();
        return;
    }
    // Five-minute steps.
    const int minutes = int(std::lround(std::max(0, m_edtYoteiMin->valueOrZero()) / 5.0)) * 5;
    if (minutes >= 60) {
        refuseEntry(m_edtYoteiMin, QString());
        return;
    }
    m_edtYoteiMin->setValue(minutes);
    moveEndToWorkingTime();
}

void TdlgChartSetting::edtJissekiValidate()
{
    if (!m_edtJisseki->isValid()) {
        refuseEntry(m_edtJisseki, QString());
        return;
    }
    // The text is rewritten before the blank check. With several charts, a blank count leaves the
    // flags and actual dates as they are.
    m_edtJisseki->setValue(m_edtJisseki->value());
    if (m_edtJisseki->isBlank() && m_multiple)
        return;
    // Does nothing with several charts. For one chart it fills or clears the actual dates before
    // they are enabled or disabled.
    normaliseActualDates();
    const int jisseki = m_edtJisseki->valueOrZero();
    if (jisseki > 0) {
        enableActualFields(true);
        // Reaching the planned count checks the end flag. A smaller positive count leaves the flag
        // as it was.
        if (jisseki >= m_edtYotei->valueOrZero())
            m_ckbJissekiEnd->setChecked(true);
    } else {
        m_ckbJissekiEnd->setChecked(false);
        enableActualFields(false);
    }
}

// Working time and dates -----------------------------------------------------------------------

void TdlgChartSetting::showWorkingTimeOfDates()
{
    const double start = m_edtStartDate->valueOrZero();
    const double end = m_edtEndDate->valueOrZero();
    // Working time is computed only for two positive dates with the end after the start. Otherwise
    // the fields are cleared but not shaded.
    if (start > 0 && end > 0 && end > start) {
        const WorkingSplit split = WorkingTimeBetween(m_current, start, end, m_calendar);
        m_edtYoteiDay->setValue(split.days);
        m_edtYoteiHour->setValue(split.hours);
        m_edtYoteiMin->setValue(split.minutes);
        for (ValidatingField *field : {m_edtYoteiDay, m_edtYoteiHour, m_edtYoteiMin})
            field->setMixed(false);
    } else {
        blankWorkingTime(false);
    }
}

void TdlgChartSetting::blankWorkingTime(bool mixed)
{
    for (ValidatingField *field : {m_edtYoteiDay, m_edtYoteiHour, m_edtYoteiMin}) {
        field->clearValue();
        field->setMixed(mixed);
    }
}

// Does nothing without a start date. Otherwise the end date becomes the date that gives the target
// working time from the start; the three values may be blank.
void TdlgChartSetting::moveEndToWorkingTime()
{
    const double start = m_edtStartDate->valueOrZero();
    if (start <= 0)
        return;
    const WorkingSplit target = WorkingTimeTarget(m_current, m_edtYoteiDay->value(), m_edtYoteiHour->value(),
                                                  m_edtYoteiMin->value(), m_calendar);
    m_edtEndDate->setValue(EndForWorkingTime(m_current, start, target, m_calendar));
    m_edtEndDate->setMixed(false);
}

void TdlgChartSetting::normaliseActualDates()
{
    // With several charts, each chart keeps its own actual dates.
    if (m_multiple)
        return;
    if (m_edtJisseki->valueOrZero() > 0) {
        // With a positive count and a blank actual end, both actual dates are copied from the
        // planned dates. A zero count clears them both.
        if (m_edtJissekibi->valueOrZero() == 0) {
            m_edtChakushubi->setValue(m_edtStartDate->valueOrZero());
            m_edtJissekibi->setValue(m_edtEndDate->valueOrZero());
        }
    } else {
        m_edtChakushubi->setValue(0);
        m_edtJissekibi->setValue(0);
    }
}

void TdlgChartSetting::enableActualFields(bool enabled)
{
    m_edtChakushubi->setEnabled(enabled);
    m_edtJissekibi->setEnabled(enabled);
    // With several charts the end flag follows each chart's rate.
    m_ckbJissekiEnd->setEnabled(enabled && !m_multiple);
}

void TdlgChartSetting::setFieldsLocked(bool locked)
{
    // The colour swatch and the lock checkbox aren't in this list. pnlChartColorDblClick checks
    // the lock on its own.
    const QList<QWidget *> fields{m_edtYotei,     m_edtStartDate,    m_edtEndDate,     m_edtYoteiDay,
                                  m_edtYoteiHour, m_edtYoteiMin,     m_edtJisseki,     m_edtChakushubi,
                                  m_edtJissekibi, m_edtReadTimeHour, m_edtReadTimeMin, m_cmbGroup,
                                  m_memText,      m_memBikou,        m_ckbJissekiEnd,  m_btnStartDate,
                                  m_btnEndDate,   m_btnChakushubi,   m_btnJissekibi};
    for (QWidget *field : fields)
        field->setEnabled(!locked);
    if (locked)
        return;
    // Unlocking puts back the holiday rule and the actual-field rule. That rule is judged on the
    // chart's opening count, not on the field's current text.
    for (QWidget *field : {m_edtYoteiDay, m_edtYoteiHour, m_edtYoteiMin})
        field->setEnabled(!m_allWeekdaysHolidays);
    if (m_current.jisseki < 1)
        enableActualFields(false);
    else
        m_ckbJissekiEnd->setEnabled(!m_multiple);
}

void TdlgChartSetting::ckbHenkouFukaFlgClick()
{
    setFieldsLocked(m_ckbHenkouFukaFlg->isChecked());
}

// Date picker ----------------------------------------------------------------------------------

bool TdlgChartSetting::pickDate(DateTimeField *field, double fallback)
{
    const std::optional<double> shown = field->value();
    // A blank, zero or mixed field starts the picker at the fallback date.
    const double start = shown && *shown > 0 ? *shown : fallback;
    TdlgDateTimeChange picker(start, m_calendar, this);
    // The picker opens just below the field.
    picker.move(field->mapToGlobal(QPoint(0, field->height())));
    if (RunModal(picker) != QDialog::Accepted)
        return false;
    field->setValue(picker.value());
    field->setMixed(false);
    return true;
}

void TdlgChartSetting::btnStartDateClick()
{
    // Working time is recomputed only when an end date is set.
    if (pickDate(m_edtStartDate, m_current.startdate) && m_edtEndDate->valueOrZero() > 0)
        showWorkingTimeOfDates();
}

void TdlgChartSetting::btnEndDateClick()
{
    if (!pickDate(m_edtEndDate, m_current.enddate))
        return;
    // An end date picked without a start date blanks the working time and shades it as mixed.
    if (m_edtStartDate->valueOrZero() > 0)
        showWorkingTimeOfDates();
    else
        blankWorkingTime(true);
}

void TdlgChartSetting::btnChakushubiClick()
{
    // The actual-date pickers open only with a nonzero actual count, or with several charts.
    if (m_edtJisseki->valueOrZero() != 0 || m_multiple)
        pickDate(m_edtChakushubi, m_current.startdate);
}

void TdlgChartSetting::btnJissekibiClick()
{
    if (m_edtJisseki->valueOrZero() != 0 || m_multiple)
        pickDate(m_edtJissekibi, m_current.enddate);
}

// Colour and group -----------------------------------------------------------------------------

void TdlgChartSetting::setSwatch(int color, bool mixed)
{
    // m_color keeps the given value even when the swatch shows the mixed shade.
    m_color = color;
    QPalette swatch = m_pnlChartColor->palette();
    swatch.setColor(QPalette::Window, mixed ? ValidatingField::mixedColor() : Colors::toQColor(color));
    m_pnlChartColor->setPalette(swatch);
}

bool TdlgChartSetting::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the double-click there. Every other event goes on to the base class.
    if (watched == m_pnlChartColor && event->type() == QEvent::MouseButtonDblClick) {
        pnlChartColorDblClick();
        return true;
    }
    return DialogBase::eventFilter(watched, event);
}

void TdlgChartSetting::pnlChartColorDblClick()
{
    // A locked chart keeps its colour.
    if (m_ckbHenkouFukaFlg->isChecked())
        return;
    const std::optional<int> chosen = prompts().chooseColor(m_color);
    if (!chosen)
        return;
    setSwatch(*chosen);
    // The group is cleared first. It then becomes the group with the chosen colour, if there is
    // one.
    m_cmbGroup->setCurrentIndex(-1);
    shadeMixed(m_cmbGroup, false);
    selectGroupOfColor(*chosen);
}

void TdlgChartSetting::selectGroupOfColor(int color)
{
    // When several used groups share the colour, the last one in the list wins.
    for (const GroupSlot &slot : m_schedule.groups)
        if (slot.isUsed() && slot.groupcolor == color)
            m_cmbGroup->setCurrentIndex(m_cmbGroup->findText(slot.groupname, Qt::MatchExactly));
}

void TdlgChartSetting::cmbGroupChange()
{
    shadeMixed(m_cmbGroup, false);
    const QString name = m_cmbGroup->currentText();
    // The swatch takes the colour of the used group with that name. A name no used group has
    // leaves the colour unchanged.
    for (const GroupSlot &slot : m_schedule.groups)
        if (slot.isUsed() && slot.groupname == name)
            setSwatch(slot.groupcolor);
}

// OK -------------------------------------------------------------------------------------------

bool TdlgChartSetting::workingTimeIsZero() const
{
    // With several charts the texts are compared, so a blank (mixed) field isn't zero. For one
    // chart, blank reads as 0.
    if (m_multiple) {
        const QString zero = QStringLiteral("0");
        return m_edtYoteiDay->text() == zero && m_edtYoteiHour->text() == zero &&
               m_edtYoteiMin->text() == zero;
    }
    return m_edtYoteiDay->valueOrZero() == 0 && m_edtYoteiHour->valueOrZero() == 0 &&
           m_edtYoteiMin->valueOrZero() == 0;
}

bool TdlgChartSetting::openingWorkingTimeIsZero() const
{
    const QString zero = QStringLiteral("0");
    // This checks the texts recorded when the dialog opened.
    return m_openDays == zero && m_openHours == zero && m_openMinutes == zero;
}

bool TdlgChartSetting::commitInput()
{
    m_entryRefused = false;
    // Moving focus here ends editing in the active field before the pending checks run.
    m_dummy->setFocus();
    // Fields are checked in this order and the loop stops at the first refusal. That field keeps
    // the focus and the dialog stays open.
    for (ValidatingField *field : std::initializer_list<ValidatingField *>{
             m_edtYotei, m_edtStartDate, m_edtEndDate, m_edtYoteiDay, m_edtYoteiHour, m_edtYoteiMin,
             m_edtJisseki, m_edtChakushubi, m_edtJissekibi, m_edtReadTimeHour, m_edtReadTimeMin}) {
        field->validatePending();
        if (m_entryRefused)
            return false;
    }
    // Actual dates are filled in or cleared before the checks below read them.
    normaliseActualDates();

    const auto refuse = [](QWidget *field, const QString &message) {
        prompts().warning(message);
        field->setFocus();
        return false;
    };
    const double start = m_edtStartDate->valueOrZero();
    const double end = m_edtEndDate->valueOrZero();
    // Dates that differ only outside the working hours give no length either.
    if (start > 0 && end > 0 && (start >= end || m_calendar.PositionOf(start) >= m_calendar.PositionOf(end)))
        return refuse(m_edtStartDate, kEndBeforeStart);
    const double actualStart = m_edtChakushubi->valueOrZero();
    const double actualEnd = m_edtJissekibi->valueOrZero();
    // A blank actual date skips this check.
    if (actualStart > 0 && actualEnd > 0 && actualStart >= actualEnd)
        return refuse(m_edtChakushubi, kActualEndBeforeStart);
    // A blank minutes field passes. Any other value outside 0 to 59 is refused, since
    // edtIntValidate accepts any number.
    if (const std::optional<int> minutes = m_edtReadTimeMin->value();
        minutes && (*minutes < 0 || *minutes > 59))
        return refuse(m_edtReadTimeMin, kWrongMinutes);
    // Refused only when the working time was nonzero at opening and is zero now. A chart that
    // opened with zero may stay at zero.
    if (!openingWorkingTimeIsZero() && workingTimeIsZero())
        return refuse(m_edtYoteiDay, kNoWorkingTime);

    collectInput();
    return true;
}

void TdlgChartSetting::collectInput()
{
    ChartSettingInput &input = m_input;
    input.yotei = m_edtYotei->value();
    input.startdate = m_edtStartDate->valueOrZero();
    input.enddate = m_edtEndDate->valueOrZero();
    input.days = m_edtYoteiDay->value();
    input.hours = m_edtYoteiHour->value();
    input.minutes = m_edtYoteiMin->value();
    // Change flags come from comparing texts. For example, a mixed field that opened blank and
    // stays blank counts as unchanged.
    input.workingTimeChanged = m_edtYoteiDay->text() != m_openDays || m_edtYoteiHour->text() != m_openHours ||
                               m_edtYoteiMin->text() != m_openMinutes;
    input.jisseki = m_edtJisseki->value();
    input.jissekiend = m_ckbJissekiEnd->isChecked();
    input.chakushubi = m_edtChakushubi->valueOrZero();
    input.jissekibi = m_edtJissekibi->valueOrZero();
    input.readtimehour = m_edtReadTimeHour->value();
    input.readtimemin = m_edtReadTimeMin->value();
    input.color = m_color;
    input.colorChanged = m_color != m_openColor;
    input.text = fromEditText(m_memText->toPlainText());
    // Compared before the CR LF conversion, in the same form as the opening text.
    input.textChanged = m_memText->toPlainText() != m_openText;
    input.bikou = fromEditText(m_memBikou->toPlainText());
    input.bikouChanged = m_memBikou->toPlainText() != m_openBikou;
    input.group = m_cmbGroup->currentText();
    input.groupChanged = input.group != m_openGroup;
    input.henkouFukaFlg = m_ckbHenkouFukaFlg->isChecked();
}

// The command's run ----------------------------------------------------------------------------

bool RunChartSetting(QWidget *parent, EditorState &state)
{
    TChart *current = state.chartEdit.current;
    if (!current)
        return false;
    // These are the charts the dialog shows. Two or more make it a multiple edit.
    const QList<TChart *> charts = state.chartEdit.editedCharts();
    TdlgChartSetting dialog(*current, charts, state.schedule, state.calendar, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;

    OwnedList<TItem> &items = state.schedule.itemlist;
    const auto itemAt = [&items](int index) -> TItem * {
        return index >= 0 && index < int(items.size()) ? items[index].get() : nullptr;
    };
    const bool autoMove = state.settings.AutoMove;
    const bool hideCompleted = state.settings.ChartInvisibility;
    if (dialog.isMultiple()) {
        // One edit covers every edited chart along with the current item.
        state.edits.begin(EditKind::ChartsEdit, ChartsScope(charts, state.currentItem));
        // ApplyChartSettings returns the item and line pairs it touched. With AutoMove, the
        // following charts of each pair are pushed when the item index is valid.
        const auto touched = ApplyChartSettings(charts, dialog.input(), state.calendar);
        if (autoMove)
            for (const auto &[item, line] : touched)
                if (TItem *owner = itemAt(item))
                    PushFollowingCharts(*owner, line, current, hideCompleted, state.calendar);
    } else {
        // A single chart is recorded on its own, and only its line is pushed.
        state.edits.begin(EditKind::ChartEdit, ChartsScope({current}));
        ApplyChartSetting(*current, dialog.input(), state.calendar);
        if (TItem *owner = itemAt(current->itemIndex); owner && autoMove)
            PushFollowingCharts(*owner, current->line, current, hideCompleted, state.calendar);
    }
    // Ends the edit step that begin opened, on either path.
    state.edits.commit();
    return true;
}

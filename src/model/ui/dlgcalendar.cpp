/*
 * Builds and runs the month-grid holiday editor over a WorkingCalendar, with the year-range prompt
 * and the calendar command. The 42 grid labels keep their day number and mark in m_cellDay and
 * m_cellState, and clicks change only that state. CommitShownMonth writes the shown month's marks
 * back into the calendar's holiday list. Every step that leaves or redraws the month (stepping, a
 * weekday box, adding national holidays, OK) commits first and draws after, so clicks are not
 * lost. FormCreate saves the weekday flags and the list on opening, done restores them, and
 * commitInput refreshes the saved flags on OK.
 */
#include "dlgcalendar.h"
#include "platform/ui/datepicker.h"

#include "model/calendar.h"
#include "model/datetime.h"
#include "model/japaneseholidays.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// Pixel sizes of the grid: seven 39-px columns plus 2 border px make the 275-px frame, and a 22-px
// title row plus six 26-px rows plus 4 make it 182 px high.
constexpr int kColumnWidth = 39;
constexpr int kTitleHeight = 22;
constexpr int kRowHeight = 26;

// Copies the palette and changes only its WindowText role, the role a QLabel draws its text in, so
// the other roles stay as they were.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Plain text format keeps a text from ever being read as rich text; the geometry is absolute
// because the body has no layout.
QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

} // namespace

// The body is fixed at 291x318 and the dialog at 291x358, which leaves 40 px below for the button
// row. FormCreate runs last because it needs the cells and boxes built.
TdlgCalendar::TdlgCalendar(WorkingCalendar &calendar, QWidget *parent)
    : DialogBase(QStringLiteral("dlgCalendar"), QStringLiteral("カレンダー"), parent), m_calendar(calendar)
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    body->setFixedSize(291, 318);
    buildControls(body);
    setBody(body);
    cancelButton()->setObjectName(QStringLiteral("CancelBtn"));
    // The month grid is laid out to the pixel; the buttons sit below it on the right.
    layout()->setContentsMargins(0, 0, 8, 6);
    layout()->setSpacing(4);
    addRowButton(QStringLiteral("btnNationalHolidays"), QStringLiteral("祝日..."),
                 [this] { btnNationalHolidaysClick(); });
    setFixedSize(291, 358);
    FormCreate();
}

void TdlgCalendar::buildControls(QWidget *body)
{
    // A sunken, centred label that shows a number it cannot be edited through; used for the year
    // and the month.
    auto framedNumber = [body](const QString &name, const QRect &geometry) {
        QLabel *panel = makeLabel(body, QString(), geometry);
        panel->setObjectName(name);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
        return panel;
    };
    m_pnlYear = framedNumber(QStringLiteral("pnlYear"), QRect(8, 8, 56, 24));
    makeLabel(body, QStringLiteral("年"), QRect(68, 11, 18, 18));
    m_pnlMonth = framedNumber(QStringLiteral("pnlMonth"), QRect(88, 8, 36, 24));
    makeLabel(body, QStringLiteral("月"), QRect(128, 11, 18, 18));

    auto *btnPrev = new QPushButton(QStringLiteral("前月"), body);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnPrev->setGeometry(160, 8, 58, 25);
    // Without this, a month button that has focus would take Enter and step the month instead of
    // the dialog's default button.
    btnPrev->setAutoDefault(false);
    connect(btnPrev, &QPushButton::clicked, this, &TdlgCalendar::btnPrevClick);
    auto *btnNext = new QPushButton(QStringLiteral("次月"), body);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setGeometry(224, 8, 58, 25);
    btnNext->setAutoDefault(false);
    connect(btnNext, &QPushButton::clicked, this, &TdlgCalendar::btnNextClick);

    m_pnlCalender = new QFrame(body);
    m_pnlCalender->setObjectName(QStringLiteral("pnlCalender"));
    // The member is declared as a QWidget but created as a QFrame, and the cast reaches
    // setFrameStyle.
    static_cast<QFrame *>(m_pnlCalender)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_pnlCalender->setGeometry(8, 40, 7 * kColumnWidth + 2, kTitleHeight + 6 * kRowHeight + 4);
    m_pnlCalender->setAutoFillBackground(true);
    QPalette white = m_pnlCalender->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_pnlCalender->setPalette(white);
    // Focusable so that stepMonth can move focus onto the grid.
    m_pnlCalender->setFocusPolicy(Qt::StrongFocus);

    // Columns from Sunday, headed in the calendars' Japanese: 日 月 火 水 木 金 土.
    const QLocale locale = CalendarLocale();
    for (int column = 0; column < 7; ++column) {
        // Column 0 maps to Qt::Sunday (7), and columns 1..6 are already Qt's Monday..Saturday.
        const int dayOfWeek = column == 0 ? Qt::Sunday : column; // Qt counts Monday 1 .. Sunday 7
        QLabel *title = makeLabel(m_pnlCalender, locale.standaloneDayName(dayOfWeek, QLocale::NarrowFormat),
                                  QRect(1 + column * kColumnWidth, 2, kColumnWidth, kTitleHeight - 2));
        title->setObjectName(QStringLiteral("lblWeekday%1").arg(column));
        title->setAlignment(Qt::AlignCenter);
        if (column == 0)
            setTextColor(title, QColor(255, 0, 0));
        else if (column == 6)
            setTextColor(title, QColor(0, 0, 255));
    }
    // Cells run row by row: index 15 gives row 2, column 1, a Monday. Object names are 1-based,
    // matching cellText's numbering.
    for (int index = 0; index < kCellCount; ++index) {
        const int row = index / 7;
        const int column = index % 7;
        QLabel *cell = makeLabel(m_pnlCalender, QString(),
                                 QRect(2 + column * kColumnWidth, kTitleHeight + 1 + row * kRowHeight,
                                       kColumnWidth - 2, kRowHeight - 2));
        cell->setObjectName(QStringLiteral("pnlDay%1").arg(index + 1));
        cell->setAlignment(Qt::AlignCenter);
        cell->setToolTip(QStringLiteral("日付を選択して下さい。"));
        // Clicks on the cells reach eventFilter through this.
        cell->installEventFilter(this);
        m_cells[index] = cell;
    }

    QLabel *instruction =
        makeLabel(body, QStringLiteral("休日にしたい日付をクリックして下さい。"), QRect(8, 226, 275, 18));
    setTextColor(instruction, QColor(255, 0, 0));

    auto *group = new QGroupBox(QStringLiteral("定例曜日休日"), body);
    group->setGeometry(8, 246, 275, 74);
    static const char *const kBoxNames[7] = {"ckbSun", "ckbMon", "ckbTue", "ckbWed",
                                             "ckbThu", "ckbFri", "ckbSat"};
    static const char16_t *const kBoxTexts[7] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                                 u"木曜日", u"金曜日", u"土曜日"};
    for (int weekday = 0; weekday < 7; ++weekday) {
        auto *box = new QCheckBox(QString::fromUtf16(kBoxTexts[weekday]), group);
        box->setObjectName(QString::fromLatin1(kBoxNames[weekday]));
        // Four boxes to a row: Friday (5) lands in column 1 of row 1, at x 74, y 44.
        box->setGeometry(8 + (weekday % 4) * 66, 20 + (weekday / 4) * 24, 66, 20);
        // toggled also fires on setChecked from code; FormCreate's m_settingBoxes flag keeps those
        // calls out of the handler.
        connect(box, &QCheckBox::toggled, this,
                [this, weekday](bool checked) { ckbYoubiKyuujitsuClick(weekday, checked); });
        m_weekdayBoxes[weekday] = box;
    }
}

void TdlgCalendar::FormCreate()
{
    const QDate today = Clock::today();
    m_year = today.year();
    m_month = today.month();
    m_pnlYear->setNum(m_year);
    m_pnlMonth->setNum(m_month);

    // Taken before anything can change, so Cancel can return to these values.
    m_savedWeekdayHolidays = m_calendar.weekdayHolidays;
    // Cancel puts this list back whether or not a calendar file exists to re-read.
    m_savedHolidayList = m_calendar.holidayList();
    // Without the flag, each setChecked would commit and redraw the month while the boxes are
    // still being loaded.
    m_settingBoxes = true;
    for (int weekday = 0; weekday < 7; ++weekday)
        m_weekdayBoxes[weekday]->setChecked(m_calendar.weekdayHolidays[weekday]);
    m_settingBoxes = false;
    DrawMonth();
}

QString TdlgCalendar::cellText(int cell) const
{
    // Takes the 1-based number; anything outside 1..42 gives an empty text rather than indexing
    // past the array.
    return cell >= 1 && cell <= kCellCount ? m_cells[cell - 1]->text() : QString();
}

QColor TdlgCalendar::cellColor(int cell) const
{
    return cell >= 1 && cell <= kCellCount ? m_cells[cell - 1]->palette().color(QPalette::WindowText)
                                           : QColor();
}

// Records the state and paints it; Empty and WorkingDay share the working-day colour.
void TdlgCalendar::showCellState(int index, CellState state)
{
    m_cellState[index] = state;
    QColor color = workingDayColor();
    if (state == CellState::WeekdayHoliday)
        color = weekdayHolidayColor();
    else if (state == CellState::SingleHoliday)
        color = singleHolidayColor();
    setTextColor(m_cells[index], color);
}

void TdlgCalendar::DrawMonth()
{
    // All 42 cells are reset because a month fills only 28 to 31 of them.
    for (int index = 0; index < kCellCount; ++index) {
        m_cellDay[index] = 0;
        m_cells[index]->clear();
        m_cells[index]->setFrameStyle(QFrame::NoFrame);
        showCellState(index, CellState::Empty);
    }
    const QDate first(m_year, m_month, 1);
    // Monday 1..Saturday 6 stay as they are and Sunday 7 becomes 0. For a month starting on
    // Wednesday (3), day 1 takes index 3 and day 31 index 33.
    const int firstColumn = first.dayOfWeek() % 7; // Qt counts Monday 1 .. Sunday 7
    for (int dayOfMonth = 1; dayOfMonth <= first.daysInMonth(); ++dayOfMonth) {
        const int index = firstColumn + dayOfMonth - 1;
        const double date = DateTime::fromDate(QDate(m_year, m_month, dayOfMonth));
        m_cellDay[index] = dayOfMonth;
        m_cells[index]->setNum(dayOfMonth);
        m_cells[index]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        CellState state = CellState::WorkingDay;
        // The column (index % 7) is the weekday from Sunday. A listed single holiday overrides a
        // weekday holiday because its check comes second.
        if (m_calendar.weekdayHolidays[index % 7])
            state = CellState::WeekdayHoliday;
        if (m_calendar.isListedHoliday(date))
            state = CellState::SingleHoliday;
        showCellState(index, state);
    }
}

void TdlgCalendar::CommitShownMonth()
{
    // Keeps every listed date outside the shown month, then adds the shown month's SingleHoliday
    // cells, so a listed day unmarked by a click drops out.
    QList<double> holidays;
    holidays.reserve(m_calendar.holidayList().size() + kCellCount);
    for (double date : m_calendar.holidayList()) {
        const QDate day = DateTime::toDate(date);
        if (day.year() != m_year || day.month() != m_month)
            holidays.append(date);
    }
    // Cells with day 0 lie outside the month and are skipped.
    for (int index = 0; index < kCellCount; ++index) {
        if (m_cellDay[index] != 0 && m_cellState[index] == CellState::SingleHoliday)
            holidays.append(DateTime::fromDate(QDate(m_year, m_month, m_cellDay[index])));
    }
    // The shown month's dates were all removed before being added again, so each date appears once
    // in the sorted list.
    std::sort(holidays.begin(), holidays.end());
    m_calendar.setHolidayList(holidays);
}

// Toggles between a single holiday and what the day would be without one. Only the grid changes;
// the list waits for CommitShownMonth.
void TdlgCalendar::pnlDayClick(int index)
{
    // Cells outside the month hold no date.
    if (m_cellDay[index] == 0)
        return;
    if (m_cellState[index] == CellState::SingleHoliday) {
        showCellState(index, m_calendar.weekdayHolidays[index % 7] ? CellState::WeekdayHoliday
                                                                   : CellState::WorkingDay);
    } else {
        showCellState(index, CellState::SingleHoliday);
    }
}

void TdlgCalendar::ckbYoubiKyuujitsuClick(int weekday, bool checked)
{
    if (m_settingBoxes)
        return;
    // The flag goes into the calendar at once. The commit before DrawMonth keeps the shown month's
    // clicks, which the redraw would otherwise read back from the old list.
    m_calendar.weekdayHolidays[weekday] = checked;
    CommitShownMonth();
    DrawMonth();
}

int TdlgCalendar::addNationalHolidays(int firstYear, int lastYear)
{
    // The shown month may hold clicks not yet in the list.
    CommitShownMonth();
    // Passes on the count of new days from AddNationalHolidays.
    const int added = AddNationalHolidays(m_calendar, firstYear, lastYear);
    DrawMonth();
    return added;
}

void TdlgCalendar::btnNationalHolidaysClick()
{
    // The range prompt opens on the shown year.
    TdlgNationalHolidays range(m_year, this);
    if (RunModal(range) == QDialog::Accepted)
        addNationalHolidays(range.firstYear(), range.lastYear());
}

TdlgNationalHolidays::TdlgNationalHolidays(int year, QWidget *parent)
    : DialogBase(QStringLiteral("dlgNationalHolidays"), QStringLiteral("祝日の追加"), parent)
{
    // Limited to the years JapaneseHolidays covers; setValue clamps a start outside that range, as
    // for year + 1 past kLastYear.
    auto yearBox = [](const QString &name, int value) {
        auto *spin = new QSpinBox;
        spin->setObjectName(name);
        spin->setRange(JapaneseHolidays::kFirstYear, JapaneseHolidays::kLastYear);
        spin->setValue(value);
        return spin;
    };
    m_spnFirstYear = yearBox(QStringLiteral("spnFirstYear"), year);
    m_spnLastYear = yearBox(QStringLiteral("spnLastYear"), year + 1);
    auto *row = new QHBoxLayout;
    row->addWidget(m_spnFirstYear);
    row->addWidget(new QLabel(QStringLiteral("年～")));
    row->addWidget(m_spnLastYear);
    row->addWidget(new QLabel(QStringLiteral("年の祝日を休日に加えます。")));
    setBodyLayout(row);
}

int TdlgNationalHolidays::firstYear() const
{
    return m_spnFirstYear->value();
}

int TdlgNationalHolidays::lastYear() const
{
    return m_spnLastYear->value();
}

void TdlgCalendar::btnPrevClick()
{
    stepMonth(-1);
}

void TdlgCalendar::btnNextClick()
{
    stepMonth(1);
}

// Commits before leaving the month, and steps from the 1st so no day can overflow: December 2024
// plus 1 gives January 2025.
void TdlgCalendar::stepMonth(int delta)
{
    CommitShownMonth();
    const QDate shown = QDate(m_year, m_month, 1).addMonths(delta);
    m_year = shown.year();
    m_month = shown.month();
    m_pnlYear->setNum(m_year);
    m_pnlMonth->setNum(m_month);
    DrawMonth();
    m_pnlCalender->setFocus();
}

bool TdlgCalendar::commitInput()
{
    // Reads the boxes again so the flags match them exactly.
    for (int weekday = 0; weekday < 7; ++weekday)
        m_calendar.weekdayHolidays[weekday] = m_weekdayBoxes[weekday]->isChecked();
    // done always restores the flags from this copy, so it is updated here for OK to keep the new
    // values.
    m_savedWeekdayHolidays = m_calendar.weekdayHolidays;
    CommitShownMonth();
    m_savedHolidayList = m_calendar.holidayList();
    return true;
}

// On any result but OK the list goes back to the opening copy. The flags always come from the
// saved copy: the opening values, or those commitInput stored on OK.
void TdlgCalendar::done(int result)
{
    if (result != QDialog::Accepted)
        m_calendar.setHolidayList(m_savedHolidayList);
    m_calendar.weekdayHolidays = m_savedWeekdayHolidays;
    DialogBase::done(result);
}

bool TdlgCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release only while the pointer is still inside the cell, so dragging off a cell
    // cancels the click; returning true consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Looks the watched object up among the cells; an object that is not a cell passes
        // through.
        const auto found = std::find(m_cells.begin(), m_cells.end(), watched);
        if (found != m_cells.end() && mouse->button() == Qt::LeftButton &&
            (*found)->rect().contains(mouse->position().toPoint())) {
            pnlDayClick(int(found - m_cells.begin()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool RunCalendarCommand(QWidget *parent, WorkingCalendar &calendar)
{
    static const QString kFolderNotWritable =
        QStringLiteral("カレンダーファイルの格納フォルダに書き込みできません。\r\n"
                       "格納フォルダのアクセス権を変更するか、格納場所を変更して下さい。\r\n"
                       "カレンダーファイルの場所指定はオプション設定にあります。");
    // Checked before the dialog opens, so no edits are made that could not be saved.
    if (!Folders::CanWriteFolder(calendar.dateIniDir)) {
        prompts().error(kFolderNotWritable);
        return false;
    }
    // The dialog edits this calendar in place.
    TdlgCalendar dialog(calendar, parent);
    // Cancel has put the holidays and weekday flags back already.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The folder was writable a moment ago; should the save still fail, say so rather than
    // keep the holidays only in memory without a word.
    if (!calendar.SaveCalendarFile())
        prompts().error(kFolderNotWritable);
    return true;
}

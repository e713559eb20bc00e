/*
 * Shows the chart templates as an editable grid in a non-modal window that stays on top, and
 * reports the user's actions through signals. A press on a usable row sends templatePicked;
 * presses, and keys pressed without Shift, send pickDropped; stored cell changes send edited. The
 * rows are filled from the given list with spare blank rows after them, and cell edits are checked
 * and corrected as they are stored. On OK, commitInput refuses a named row without a colour or a
 * repeated name; otherwise it keeps the named rows in m_saved. Each row's colour value is held in
 * a hidden column beside the visible colour cell.
 */
#include "edit/template/dlgcharttemplate.h"

#include "edit/group/gridrows.h"
#include "edit/template/templatecelleditors.h"
#include "model/calendar.h"
#include "platform/colorvalue.h"
#include "platform/ui/prompts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace {

// The grid starts with at least kMinRows rows and kSpareRows blank rows after the templates. Only
// the first kColouredRows rows start with the new-row colour.
constexpr int kMinRows = 500;
constexpr int kSpareRows = 100;
constexpr int kColouredRows = 100;

// toInt gives 0 for empty or non-numeric text, so an empty number cell reads as 0.
int number(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

TdlgChartTemplate::TdlgChartTemplate(const QList<ChartTemplate> &templates, int newRowColor, int hoursPerDay,
                                     bool canSave, QWidget *parent)
    : DialogBase(QStringLiteral("dlgChartTemplate"), QStringLiteral("よく使うチャート一覧"), parent),
      m_grid(new QTableWidget(this)), m_newRowColor(newRowColor), m_hoursPerDay(hoursPerDay)
{
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_grid->setObjectName(QStringLiteral("grdChartTemplate"));
    m_grid->setColumnCount(8);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("表示する内容"), QStringLiteral("備考"),
                                       QStringLiteral("日数"), QStringLiteral("時間"), QStringLiteral("分"),
                                       QStringLiteral("カラー"), QString()});
    // Seven widths cover columns 0..6; the eighth column, the hidden colour value, gets none.
    const int widths[] = {28, 175, 113, 34, 34, 34, 41};
    for (int column = 0; column < 7; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_grid->setColumnHidden(ColColor, true);
    m_grid->verticalHeader()->hide();
    m_grid->setItemDelegate(new TemplateCellEditors(ColDays, ColHours, ColMinutes, m_grid));

    // Example: 450 templates give 550 rows, and 30 templates give 500 rows.
    const int rows = std::max<int>(kMinRows, int(templates.size()) + kSpareRows);
    m_grid->setRowCount(rows);
    GridRows::renumber(*m_grid);
    for (int row = 0; row < rows; ++row) {
        GridRows::fillRow(*m_grid, row);
        // Rows past the first 100 start without a colour, so a name typed there needs a colour
        // before OK accepts it.
        GridRows::setColor(*m_grid, row, ColColorCell, ColColor, row < kColouredRows ? newRowColor : ColorValue::kNone);
    }
    // Templates are written after the blank rows were filled, so their own colours replace the
    // default colour.
    for (int row = 0; row < templates.size(); ++row)
        setRow(row, templates[row]);

    auto *buttons = new QHBoxLayout;
    const auto addButton = [&](const char *name, const QString &caption, void (TdlgChartTemplate::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    addButton("btnYouAdd", QStringLiteral("＋"), &TdlgChartTemplate::btnYouAddClick)
        ->setToolTip(QStringLiteral("選択中の行の下に新規行を挿入します。"));
    addButton("btnYouDel", QStringLiteral("－"), &TdlgChartTemplate::btnYouDelClick);
    addButton("btnYouDown", QStringLiteral("▼"), &TdlgChartTemplate::btnYouDownClick);
    addButton("btnYouUp", QStringLiteral("▲"), &TdlgChartTemplate::btnYouUpClick);
    buttons->addStretch();
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QLabel(QStringLiteral("行クリックでメイン画面へ貼り付け"), this));
    layout->addWidget(new QLabel(QStringLiteral("(Shiftキー：連続作成）"), this));
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    setBodyLayout(layout);
    okButton()->setEnabled(canSave);
    resize(520, 480);

    // cellPressed's column is dropped: a press on any cell of a row picks that row.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int row, int) { grdChartTemplateMouseDown(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TdlgChartTemplate::grdChartTemplateDblClick);
    connect(m_grid, &QTableWidget::cellChanged, this, &TdlgChartTemplate::grdChartTemplateCellValidate);
}

void TdlgChartTemplate::setRow(int row, const ChartTemplate &entry)
{
    // Blocks cellChanged while the row is filled, so loading a template neither runs the cell
    // check nor sends edited.
    const QSignalBlocker quiet(m_grid);
    GridRows::setText(*m_grid, row, ColName, entry.name);
    GridRows::setText(*m_grid, row, ColRemarks, entry.remarks);
    GridRows::setText(*m_grid, row, ColDays, QString::number(entry.days));
    GridRows::setText(*m_grid, row, ColHours, QString::number(entry.hours));
    GridRows::setText(*m_grid, row, ColMinutes, QString::number(entry.minutes));
    GridRows::setColor(*m_grid, row, ColColorCell, ColColor, entry.color);
}

ChartTemplate TdlgChartTemplate::templateOfRow(int row) const
{
    ChartTemplate entry;
    entry.name = GridRows::text(*m_grid, row, ColName);
    entry.remarks = GridRows::text(*m_grid, row, ColRemarks);
    entry.days = number(GridRows::text(*m_grid, row, ColDays));
    entry.hours = number(GridRows::text(*m_grid, row, ColHours));
    entry.minutes = number(GridRows::text(*m_grid, row, ColMinutes));
    entry.color = GridRows::color(*m_grid, row, ColColor);
    // The length is the whole days plus the clock time that WorkingCalendar::EncodeClockTime makes
    // from the hours and minutes.
    entry.length = double(entry.days) + WorkingCalendar::EncodeClockTime(entry.hours, entry.minutes, 0, 0);
    return entry;
}

void TdlgChartTemplate::grdChartTemplateCellValidate(int row, int column)
{
    // The corrections below write into the grid; blocking signals keeps those writes from running
    // this check again.
    const QSignalBlocker quiet(m_grid);
    const QString typed = GridRows::text(*m_grid, row, column).trimmed();
    const int value = number(typed);
    switch (column) {
    case ColDays:
        if (value < 0)
            GridRows::setText(*m_grid, row, ColDays, QStringLiteral("0"));
        break;
    case ColHours:
        // Hours outside 0..23 are reset to 0; otherwise hours reaching the working day carry into
        // days. Example: with 8 hours per day, typing 19 into a row with 1 day gives 3 days and 3
        // hours.
        if (value > 23 || value < 0) {
            GridRows::setText(*m_grid, row, ColHours, QStringLiteral("0"));
        } else if (m_hoursPerDay > 0 && value >= m_hoursPerDay) {
            // A full working day or more of hours goes into the days.
            const int days = number(GridRows::text(*m_grid, row, ColDays)) + value / m_hoursPerDay;
            GridRows::setText(*m_grid, row, ColDays, QString::number(days));
            GridRows::setText(*m_grid, row, ColHours, QString::number(value % m_hoursPerDay));
        }
        break;
    case ColMinutes: {
        // Minutes round to the nearest multiple of 5, and a result of 60 or more, or below 0,
        // becomes 0. Example: 33 gives 35, and 58 gives 60 and so 0.
        int minutes = int(std::lround(value / 5.0)) * 5;
        if (minutes >= 60 || minutes < 0)
            minutes = 0;
        // An empty cell stays empty rather than showing 0.
        if (!typed.isEmpty())
            GridRows::setText(*m_grid, row, ColMinutes, QString::number(minutes));
        break;
    }
    default:
        break;
    }
    // Sent after every stored change, including changes to columns that have no check.
    emit edited();
}

void TdlgChartTemplate::grdChartTemplateMouseDown(int row)
{
    // The drop is sent first on every press, so a press on an unusable row still clears the
    // earlier pick.
    emit pickDropped();
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const ChartTemplate entry = templateOfRow(row);
    // Only a row with both a name and a colour is picked.
    if (!entry.name.isEmpty() && entry.color != ColorValue::kNone)
        emit templatePicked(entry);
}

void TdlgChartTemplate::grdChartTemplateDblClick(int row, int column)
{
    // Only a double-click on the visible colour cell opens the colour chooser.
    if (column != ColColorCell || row < 0)
        return;
    const int current = GridRows::color(*m_grid, row, ColColor);
    if (const std::optional<int> chosen =
            prompts().chooseColor(current == ColorValue::kNone ? ColorValue::rgb(255, 255, 255) : current)) {
        GridRows::setColor(*m_grid, row, ColColorCell, ColColor, *chosen);
        emit edited();
    }
}

void TdlgChartTemplate::btnYouAddClick()
{
    // Adding a row is refused once the grid holds GridRows::kMaxRows rows.
    if (m_grid->rowCount() >= GridRows::kMaxRows) {
        prompts().warning(QStringLiteral("行が上限に達しました。"));
        return;
    }
    // With no current row (-1), row 0 is used.
    const int row = std::max(m_grid->currentRow(), 0);
    GridRows::insertRow(*m_grid, row);
    // The inserted row gets the new-row colour, whatever its position.
    GridRows::setColor(*m_grid, row, ColColorCell, ColColor, m_newRowColor);
    m_grid->setCurrentCell(row, ColName);
}

void TdlgChartTemplate::btnYouDelClick()
{
    GridRows::removeRow(*m_grid, m_grid->currentRow());
}

void TdlgChartTemplate::btnYouDownClick()
{
    GridRows::moveRow(*m_grid, m_grid->currentRow(), 1);
}

void TdlgChartTemplate::btnYouUpClick()
{
    GridRows::moveRow(*m_grid, m_grid->currentRow(), -1);
}

bool TdlgChartTemplate::commitInput()
{
    // Warns, moves the cursor to the offending row's name cell and returns false, so the dialog
    // stays open.
    const auto refuse = [this](int row, const QString &text) {
        prompts().warning(text);
        m_grid->setCurrentCell(row, ColName);
        return false;
    };
    // The colour check covers every row before the duplicate check runs, so a missing colour is
    // reported first even when a duplicate comes earlier.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (!GridRows::text(*m_grid, row, ColName).isEmpty() &&
            GridRows::color(*m_grid, row, ColColor) == ColorValue::kNone)
            return refuse(row, QStringLiteral("カラーをセットして下さい."));
    }
    QList<ChartTemplate> saved;
    QStringList names;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const ChartTemplate entry = templateOfRow(row);
        if (entry.name.isEmpty())
            continue;
        // Names are compared exactly, and the later of two equal rows is the one reported.
        if (names.contains(entry.name))
            return refuse(row, QStringLiteral("内容が重複しています."));
        names << entry.name;
        saved << entry;
    }
    // m_saved changes only when every row has passed both checks.
    m_saved = saved;
    return true;
}

void TdlgChartTemplate::keyPressEvent(QKeyEvent *event)
{
    // Keys pressed with Shift keep the pick, so picking can go on; any other key drops it. The key
    // is then passed on to DialogBase.
    if (!(event->modifiers() & Qt::ShiftModifier))
        emit pickDropped();
    DialogBase::keyPressEvent(event);
}

bool TdlgChartTemplate::event(QEvent *event)
{
    // Window activation and the pointer entering the window are reported to the owner, and
    // DialogBase still handles each event.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    else if (event->type() == QEvent::Enter)
        emit pointerEntered();
    return DialogBase::event(event);
}

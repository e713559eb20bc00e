#include "edit/todo/dlgtodolist.h"
#include "platform/ui/datepicker.h"

#include "edit/editorstate.h"
#include "model/datetime.h"
#include "platform/clock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The completion tick follows the eight text columns, as the ninth and last titled column.
constexpr int kTickColumn = 8;

const std::array<const char16_t *, 9> kColumnTitles{u"項目内容", u"サブ項目", u"チャート内容", u"開始日", u"終了日",
                                                    u"予定数",   u"実績日",   u"実績数",       u"完了"};

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    // Both range pickers start on today's date, so a new list first shows the charts of the
    // current day.
    return NewDatePicker(name, Clock::today(), parent);
}

} // namespace

TdlgToDoList::TdlgToDoList(EditorState &state, QWidget *parent)
    : DialogBase(QStringLiteral("dlgToDoList"), QStringLiteral("ToDoリスト"), parent), m_state(state)
{
    // A tool window that stays on top and is not modal, so the main window can still be worked
    // while the list is open.
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    m_dtpStDate = datePicker(QStringLiteral("dtpStDate"), this);
    m_dtpEdDate = datePicker(QStringLiteral("dtpEdDate"), this);
    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("日付範囲"), this));
    range->addWidget(m_dtpStDate);
    range->addWidget(new QLabel(QStringLiteral("～"), this));
    range->addWidget(m_dtpEdDate);
    range->addStretch();

    auto *conditionBox = new QGroupBox(QStringLiteral("日付範囲の表示条件"), this);
    conditionBox->setObjectName(QStringLiteral("rgpJyouken"));
    auto *conditionLayout = new QHBoxLayout(conditionBox);
    m_rgpJyouken = new QButtonGroup(this);
    const std::array<const char16_t *, 3> conditions{u"範囲内に開始予定のチャート", u"範囲内に終了予定のチャート",
                                                     u"範囲内の全チャート"};
    for (int k = 0; k < int(conditions.size()); ++k) {
        auto *radio = new QRadioButton(QString::fromUtf16(conditions[size_t(k)]), conditionBox);
        radio->setObjectName(QStringLiteral("rgpJyouken%1").arg(k));
        m_rgpJyouken->addButton(radio, k);
        conditionLayout->addWidget(radio);
    }
    // The stored condition is clamped to the three buttons, so an out-of-range setting still
    // checks one of them.
    if (QAbstractButton *initial = m_rgpJyouken->button(std::clamp(state.settings.ToDoJyouken, 0, 2)))
        initial->setChecked(true);

    m_ckbAll = new QCheckBox(QStringLiteral("完了をチャート表示する"), this);
    m_ckbAll->setObjectName(QStringLiteral("ckbAll"));
    m_ckbToDoList = new QCheckBox(QStringLiteral("ファイル読み込み時にToDoリストを開く"), this);
    m_ckbToDoList->setObjectName(QStringLiteral("ckbToDoList"));
    m_ckbToDoList->setChecked(state.settings.ToDoListOpen);
    m_pbEndaAll = new QPushButton(QStringLiteral("すべて完了にする"), this);
    m_pbEndaAll->setObjectName(QStringLiteral("pbEndaAll"));
    m_pbEndaAll->setAutoDefault(false);
    m_btnPrint = new QPushButton(QStringLiteral("印刷"), this);
    m_btnPrint->setObjectName(QStringLiteral("btnPrint"));
    m_btnPrint->setAutoDefault(false);
    auto *options = new QHBoxLayout;
    options->addWidget(m_ckbAll);
    options->addWidget(m_ckbToDoList);
    options->addStretch();
    options->addWidget(m_pbEndaAll);
    options->addWidget(m_btnPrint);

    m_grdToDoList = new QTableWidget(0, int(kColumnTitles.size()), this);
    m_grdToDoList->setObjectName(QStringLiteral("grdToDoList"));
    QStringList titles;
    for (const char16_t *title : kColumnTitles)
        titles << QString::fromUtf16(title);
    m_grdToDoList->setHorizontalHeaderLabels(titles);
    m_grdToDoList->verticalHeader()->hide();
    // Widths come from the settings, one per column, so the stored array is read at all nine
    // indexes.
    for (int column = 0; column < int(kColumnTitles.size()); ++column)
        m_grdToDoList->setColumnWidth(column, state.settings.ToDoListColWidth[size_t(column)]);

    auto *body = new QVBoxLayout;
    body->addLayout(range);
    body->addWidget(conditionBox);
    body->addLayout(options);
    body->addWidget(m_grdToDoList);
    setBodyLayout(body);
    resize(900, 420);

    connect(m_dtpStDate, &QDateEdit::dateChanged, this, [this] { fill(); });
    connect(m_dtpEdDate, &QDateEdit::dateChanged, this, [this] { fill(); });
    connect(m_ckbAll, &QCheckBox::toggled, this, [this] { fill(); });
    // Only a clicked condition is written to the settings at once; the date range and ckbAll are
    // not stored.
    connect(m_rgpJyouken, &QButtonGroup::idClicked, this, [this](int id) {
        m_state.settings.ToDoJyouken = id;
        fill();
    });
    connect(m_pbEndaAll, &QPushButton::clicked, this, &TdlgToDoList::pbEndaAllClick);
    connect(m_btnPrint, &QPushButton::clicked, this, &TdlgToDoList::btnPrintClick);
}

ToDoCondition TdlgToDoList::condition() const
{
    // checkedId is -1 when no button is checked; the clamp turns that into StartsInRange.
    return ToDoCondition(std::clamp(m_rgpJyouken->checkedId(), 0, 2));
}

bool TdlgToDoList::fill()
{
    // The range is passed as day numbers at midnight; CollectToDoRows widens the last day to its
    // end.
    m_rows = CollectToDoRows(m_state.schedule, DateTime::fromDate(m_dtpStDate->date()),
                             DateTime::fromDate(m_dtpEdDate->date()), condition(), m_ckbAll->isChecked());
    // clearContents deletes the old items before the row count changes, so no cell of the previous
    // list is left in a reused row.
    m_grdToDoList->clearContents();
    m_grdToDoList->setRowCount(int(m_rows.size()));
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const ToDoRow &listed = m_rows[size_t(row)];
        for (int column = 0; column < int(listed.cells.size()); ++column) {
            auto *cell = new QTableWidgetItem(listed.cells[size_t(column)]);
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Date columns 3, 4 and 6 are centred, the counts in 5 and 7 right-aligned; the three
            // text columns keep the default alignment.
            if (column >= 3)
                cell->setTextAlignment(column == 5 || column == 7 ? Qt::AlignRight | Qt::AlignVCenter
                                                                  : Qt::Alignment(Qt::AlignCenter));
            m_grdToDoList->setItem(row, column, cell);
        }
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Each tick starts from the chart's completion at listing time, the same value kept in the
        // row's completed.
        tick->setCheckState(listed.chart->endflg ? Qt::Checked : Qt::Unchecked);
        m_grdToDoList->setItem(row, kTickColumn, tick);
    }
    return !m_rows.empty();
}

void TdlgToDoList::refresh()
{
    // The ticks the user changed, by chart id: a list made again keeps them. The rows' charts are
    // not read: the edit that asks for the refresh may have deleted them.
    std::map<int32_t, bool> changed;
    // A tick counts as changed only where it differs from the completion its row was made with, so
    // untouched ticks follow the schedule after relisting.
    for (int row = 0; row < rowCount(); ++row)
        if (tickAt(row) != m_rows[size_t(row)].completed)
            changed[m_rows[size_t(row)].idno] = tickAt(row);
    fill();
    // A changed tick returns only to a row whose chart id is still listed; a chart that dropped
    // out of the list loses it.
    for (int row = 0; row < rowCount(); ++row)
        if (const auto kept = changed.find(m_rows[size_t(row)].idno); kept != changed.end())
            setTick(row, kept->second);
}

int TdlgToDoList::rowCount() const
{
    return int(m_rows.size());
}

TChart *TdlgToDoList::chartAt(int row) const
{
    return m_rows[size_t(row)].chart;
}

bool TdlgToDoList::tickAt(int row) const
{
    // The row must lie within rowCount; fill gives the grid exactly as many rows as m_rows, each
    // with a tick item.
    return m_grdToDoList->item(row, kTickColumn)->checkState() == Qt::Checked;
}

void TdlgToDoList::setTick(int row, bool completed)
{
    m_grdToDoList->item(row, kTickColumn)->setCheckState(completed ? Qt::Checked : Qt::Unchecked);
}

void TdlgToDoList::pbEndaAllClick()
{
    for (int row = 0; row < rowCount(); ++row)
        setTick(row, true);
}

void TdlgToDoList::btnPrintClick()
{
    // Printing needs a schedule with items, at least one row, canPrint agreeing when it is set,
    // and an onPrint to receive the rows; otherwise the click does nothing.
    if (m_state.schedule.itemlist.empty() || rowCount() == 0 || (canPrint && !canPrint()) || !onPrint)
        return;
    ToDoPrintRequest request;
    request.firstDay = m_dtpStDate->date();
    request.lastDay = m_dtpEdDate->date();
    for (int row = 0; row < rowCount(); ++row)
        request.rows.push_back({m_rows[size_t(row)].cells, tickAt(row)});
    onPrint(request);
}

bool TdlgToDoList::commitInput()
{
    // Every row is resolved to its chart before the first change: a reopened chart's push
    // re-sorts its item's charts.
    std::vector<ToDoTick> ticks;
    QList<TChart *> charts;
    for (int row = 0; row < rowCount(); ++row) {
        ticks.push_back({m_rows[size_t(row)].item, chartAt(row), tickAt(row)});
        charts.append(chartAt(row));
    }
    // The commit is one edit over all listed charts, changed or not; ApplyToDoTicks reports
    // whether any chart actually changed.
    m_state.edits.edit(EditKind::ToDoEdit, ChartsScope(charts), [&] {
        return ApplyToDoTicks(ticks, &m_state.chartEdit.current, m_state.settings.ChartInvisibility,
                              m_state.calendar);
    });
    return true;
}

void TdlgToDoList::done(int result)
{
    // Settings are stored on every way of closing, accepted or rejected, before the base class
    // finishes.
    storeSettings();
    DialogBase::done(result);
}

void TdlgToDoList::storeSettings()
{
    m_state.settings.ToDoListOpen = m_ckbToDoList->isChecked();
    for (int column = 0; column < int(m_state.settings.ToDoListColWidth.size()); ++column)
        m_state.settings.ToDoListColWidth[size_t(column)] = std::max(2, m_grdToDoList->columnWidth(column));
}

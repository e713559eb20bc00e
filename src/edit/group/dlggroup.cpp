/*
 * Shows the schedule's group rows in an editable grid and reads them back as GroupRow values.
 * Through GridRows, each row keeps its colour as decimal text in the hidden ColColor column and
 * shows it painted in ColColorCell; the hidden flag is a check box in ColHidden. Cell edits,
 * colour picks and the bulk hide buttons emit edited. Pressing a row emits paintChanged to start
 * or stop group painting. commitInput holds OK back until names and colours are consistent.
 */
#include "edit/group/dlggroup.h"

#include "edit/group/gridrows.h"
#include "model/records.h"
#include "platform/colorvalue.h"
#include "platform/ui/prompts.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

TdlgGroup::TdlgGroup(const QList<GroupRow> &rows, QWidget *parent)
    : DialogBase(QStringLiteral("dlgGroup"), QStringLiteral("グループの設定"), parent), m_grid(new QTableWidget(this))
{
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_grid->setObjectName(QStringLiteral("grdGroup"));
    // The colour column comes last and is hidden, so only the first four columns get widths, and
    // the fifth header label is empty.
    m_grid->setColumnCount(5);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("グループ名称"), QStringLiteral("カラー"),
                                       QStringLiteral("非表示"), QString()});
    const int widths[] = {28, 226, 39, 45};
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnWidth(column, widths[column]);
    m_grid->setColumnHidden(ColColor, true);
    m_grid->verticalHeader()->hide();
    m_grid->setRowCount(int(rows.size()));
    // Each row is numbered and given items in every cell before its values are written.
    GridRows::renumber(*m_grid);
    for (int row = 0; row < rows.size(); ++row) {
        GridRows::fillRow(*m_grid, row);
        GridRows::setText(*m_grid, row, ColName, rows[row].name);
        GridRows::setColor(*m_grid, row, ColColorCell, ColColor, rows[row].color);
        setHidden(row, rows[row].hidden);
    }

    auto *buttons = new QHBoxLayout;
    // Auto-default is switched off so that no button becomes the one Enter presses while it has
    // focus.
    const auto addButton = [&](const char *name, const QString &caption, void (TdlgGroup::*handler)()) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    addButton("btnYouAdd", QStringLiteral("＋"), &TdlgGroup::btnYouAddClick)
        ->setToolTip(QStringLiteral("選択中の行の下に新規行を挿入します。"));
    addButton("btnYouDel", QStringLiteral("－"), &TdlgGroup::btnYouDelClick);
    addButton("btnYouDown", QStringLiteral("▼"), &TdlgGroup::btnYouDownClick);
    addButton("btnYouUp", QStringLiteral("▲"), &TdlgGroup::btnYouUpClick);
    addButton("btnAllCheck1", QStringLiteral("全て非表示"), &TdlgGroup::btnAllCheck1Click);
    addButton("btnAllCheck2", QStringLiteral("全て表示"), &TdlgGroup::btnAllCheck2Click);
    buttons->addStretch();
    auto *layout = new QVBoxLayout;
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    setBodyLayout(layout);
    resize(420, 480);

    // The row is passed on its own; the column does not matter for painting.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int row, int) { grdGroupMouseDown(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TdlgGroup::grdGroupDblClick);
    // This is connected only after the grid is filled, so loading the rows emits no edited.
    connect(m_grid, &QTableWidget::cellChanged, this, [this] { emit edited(); });
}

void TdlgGroup::setHidden(int row, bool hidden)
{
    const QSignalBlocker quiet(m_grid);
    // A new item replaces the cell each time. Signals are blocked so this write from code is not
    // reported through cellChanged; setAllHidden emits edited itself.
    auto *cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    cell->setCheckState(hidden ? Qt::Checked : Qt::Unchecked);
    m_grid->setItem(row, ColHidden, cell);
}

QList<GroupRow> TdlgGroup::rows() const
{
    QList<GroupRow> rows;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *hidden = m_grid->item(row, ColHidden);
        rows.append({GridRows::text(*m_grid, row, ColName), GridRows::color(*m_grid, row, ColColor),
                     hidden && hidden->checkState() == Qt::Checked});
    }
    return rows;
}

void TdlgGroup::grdGroupMouseDown(int row)
{
    // Painting is always switched off first and restarts only for a row that has a colour.
    // Pressing an unused row, or a row outside the grid, leaves painting off.
    emit paintChanged(QString(), -1);
    if (row < 0 || row >= m_grid->rowCount())
        return;
    const int color = GridRows::color(*m_grid, row, ColColor);
    if (color != ColorValue::kNone)
        emit paintChanged(GridRows::text(*m_grid, row, ColName), color);
}

void TdlgGroup::grdGroupDblClick(int row, int column)
{
    // Only a double click on the painted colour cell opens the picker.
    if (column != ColColorCell || row < 0)
        return;
    const int current = GridRows::color(*m_grid, row, ColColor);
    if (const std::optional<int> chosen =
            prompts().chooseColor(current == ColorValue::kNone ? ColorValue::rgb(255, 255, 255) : current)) {
        // The colours of all other used rows are collected, and UniqueGroupColor shifts the pick
        // away from them so that no two rows share a colour. For example, picking a colour another
        // row already has gives one whose red byte is one lower.
        QList<int> taken;
        for (int other = 0; other < m_grid->rowCount(); ++other) {
            const int color = GridRows::color(*m_grid, other, ColColor);
            if (other != row && color != ColorValue::kNone)
                taken << color;
        }
        GridRows::setColor(*m_grid, row, ColColorCell, ColColor, UniqueGroupColor(*chosen, taken));
        emit edited();
    }
    // Painting is switched off whether or not a colour was picked, because the press that came
    // before the double click may have started it.
    emit paintChanged(QString(), -1);
}

void TdlgGroup::btnYouAddClick()
{
    // Two limits apply: the grid's row count, and the number of rows with a colour, checked
    // against kGroupSlots, the number of groups the schedule can hold.
    if (m_grid->rowCount() >= GridRows::kMaxRows) {
        prompts().warning(QStringLiteral("行が上限に達しました。"));
        return;
    }
    int used = 0;
    for (const GroupRow &row : rows())
        used += row.color != ColorValue::kNone ? 1 : 0;
    if (used >= kGroupSlots) {
        prompts().warning(QStringLiteral("グループはこれ以上追加できません。"));
        return;
    }
    // The new row takes the current row's index, which pushes the current row down one. With no
    // current row (-1) the new row goes first.
    const int row = std::max(m_grid->currentRow(), 0);
    GridRows::insertRow(*m_grid, row);
    // A new row starts unused and shown.
    GridRows::setColor(*m_grid, row, ColColorCell, ColColor, ColorValue::kNone);
    setHidden(row, false);
    m_grid->setCurrentCell(row, ColName);
}

void TdlgGroup::btnYouDelClick()
{
    // With no current row the index is -1, and removeRow ignores it.
    GridRows::removeRow(*m_grid, m_grid->currentRow());
}

void TdlgGroup::btnYouDownClick()
{
    GridRows::moveRow(*m_grid, m_grid->currentRow(), 1);
}

void TdlgGroup::btnYouUpClick()
{
    GridRows::moveRow(*m_grid, m_grid->currentRow(), -1);
}

void TdlgGroup::setAllHidden(bool hidden)
{
    // Only rows with a colour get the new check state; unused rows keep theirs.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (GridRows::color(*m_grid, row, ColColor) != ColorValue::kNone)
            setHidden(row, hidden);
    emit edited();
}

void TdlgGroup::btnAllCheck1Click()
{
    setAllHidden(true);
}

void TdlgGroup::btnAllCheck2Click()
{
    setAllHidden(false);
}

bool TdlgGroup::commitInput()
{
    const QList<GroupRow> all = rows();
    const auto refuse = [this](int row, const QString &text) {
        prompts().warning(text);
        m_grid->setCurrentCell(row, ColName);
        return false;
    };
    // The checks run in this order, and each stops at the first bad row and moves the cursor
    // there. First, a row with a name must have a colour.
    for (int row = 0; row < all.size(); ++row)
        if (!all[row].name.isEmpty() && all[row].color == ColorValue::kNone)
            return refuse(row, QStringLiteral("カラーをセットして下さい."));
    // Each row is compared only with earlier rows, so the later of two duplicates is the one
    // selected. Empty names may repeat.
    for (int row = 0; row < all.size(); ++row)
        for (int earlier = 0; earlier < row; ++earlier)
            if (!all[row].name.isEmpty() && all[row].name == all[earlier].name)
                return refuse(row, QStringLiteral("グループ名が重複しています."));
    // Rows without a colour are exempt, so any number of unused rows pass. A row with a colour and
    // no name passes every check.
    for (int row = 0; row < all.size(); ++row)
        for (int earlier = 0; earlier < row; ++earlier)
            if (all[row].color != ColorValue::kNone && all[row].color == all[earlier].color)
                return refuse(row, QStringLiteral("カラーが重複しています."));
    return true;
}

void TdlgGroup::keyPressEvent(QKeyEvent *event)
{
    // Any key stops group painting before the normal key handling, such as Escape, runs.
    emit paintChanged(QString(), -1);
    DialogBase::keyPressEvent(event);
}

bool TdlgGroup::event(QEvent *event)
{
    // Activation and pointer entry are reported, and the base class still handles the event.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    else if (event->type() == QEvent::Enter)
        emit pointerEntered();
    return DialogBase::event(event);
}

/*
 * Shows one grid row per schedule item with a tick for its print flag, and yields the ticks only
 * when OK is accepted. The ticks live in the table until commitInput copies them into m_ticks.
 * RunPrintItemDialog then writes them back into each item's printflg.
 */
#include "print/ui/dlgprintitem.h"

#include "print/reportrows.h"

#include "model/records.h"
#include "platform/ui/modalrun.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TdlgPrintItem::TdlgPrintItem(const Schedule &schedule, QWidget *parent)
    : DialogBase(QStringLiteral("dlgPrintItem"), QStringLiteral("印刷する項目の指定"), parent)
{
    // Set before the dialog is shown, so the window is created with the flag.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *body = new QVBoxLayout;
    auto *note = new QLabel(QStringLiteral("印刷しない項目は選択をはずしてください。"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: blue;"));
    body->addWidget(note);

    const int count = int(schedule.itemlist.size());
    m_grdItems = new QTableWidget(count, 2, this);
    m_grdItems->setObjectName(QStringLiteral("grdItems"));
    m_grdItems->setHorizontalHeaderLabels({QStringLiteral("項目内容"), QStringLiteral("選択")});
    // Nothing is edited in place; the tick column stays togglable through its user-checkable flag.
    m_grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdItems->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < count; ++row) {
        const TItem &item = *schedule.itemlist[size_t(row)];
        m_grdItems->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row + 1)));
        m_grdItems->setItem(row, 0, new QTableWidgetItem(JoinedLines(item.text, kNoEntryText)));
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(item.printflg ? Qt::Checked : Qt::Unchecked);
        m_grdItems->setItem(row, 1, tick);
        // Seeded from the flags, so ticks() matches the schedule before any OK.
        m_ticks.push_back(item.printflg);
    }
    body->addWidget(m_grdItems);

    auto *buttons = new QHBoxLayout;
    auto *btnAll = new QPushButton(QStringLiteral("全項目選択"), this);
    btnAll->setObjectName(QStringLiteral("btnAllSelect"));
    auto *btnNone = new QPushButton(QStringLiteral("全項目解除"), this);
    btnNone->setObjectName(QStringLiteral("btnAllClear"));
    connect(btnAll, &QPushButton::clicked, this, [this] { setAllTicks(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { setAllTicks(false); });
    buttons->addWidget(btnAll);
    buttons->addWidget(btnNone);
    buttons->addStretch();
    body->addLayout(buttons);
    setBodyLayout(body);
    resize(460, 420);
}

void TdlgPrintItem::setAllTicks(bool ticked)
{
    // Changes only the table cells; m_ticks follows on commit.
    for (int row = 0; row < m_grdItems->rowCount(); ++row)
        m_grdItems->item(row, 1)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgPrintItem::commitInput()
{
    std::vector<bool> ticks;
    for (int row = 0; row < m_grdItems->rowCount(); ++row)
        ticks.push_back(m_grdItems->item(row, 1)->checkState() == Qt::Checked);
    // With no tick, OK is refused. This also holds for a schedule with no items, where the list is
    // empty and the dialog can only be cancelled.
    if (std::find(ticks.begin(), ticks.end(), true) == ticks.end()) {
        m_grdItems->setFocus();
        return false;
    }
    m_ticks = std::move(ticks);
    return true;
}

bool RunPrintItemDialog(Schedule &schedule, QWidget *parent)
{
    TdlgPrintItem dialog(schedule, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // Stops at the shorter of items and ticks. A true result means OK was accepted, even when
    // every tick equals its old flag.
    for (size_t k = 0; k < schedule.itemlist.size() && k < dialog.ticks().size(); ++k)
        schedule.itemlist[k]->printflg = dialog.ticks()[k];
    return true;
}

/*
 * Splits the schedule's items into a visible list and a hidden list that the user rearranges. Each
 * list widget is paired with a list of item pointers built in the same order, and transfer changes
 * both at the same rows, so row r of a widget stays the item at r of its pointer list. The
 * pointers come from the schedule's own lists and are not owned by the dialog. RunItemInvisibility
 * passes the two final lists to ApplyItemVisibility.
 */
#include "edit/item/dlgiteminvisibility.h"

#include "edit/editorstate.h"
#include "edit/item/itemops.h"
#include "platform/ui/modalrun.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TdlgItemInvisibility::TdlgItemInvisibility(const Schedule &schedule, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemInvisibility"), QStringLiteral("項目を非表示にする"), parent),
      m_lstVisible(new QListWidget(this)), m_lstInvisibility(new QListWidget(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (const auto &item : schedule.itemlist)
        m_visible.append(item.get());
    for (const auto &item : schedule.hiddenItems)
        m_hidden.append(item.get());
    m_lstVisible->setObjectName(QStringLiteral("lstVisible"));
    m_lstInvisibility->setObjectName(QStringLiteral("lstInvisibility"));
    for (QListWidget *list : {m_lstVisible, m_lstInvisibility})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (TItem *item : std::as_const(m_visible))
        m_lstVisible->addItem(ItemListEntry(*item));
    for (TItem *item : std::as_const(m_hidden))
        m_lstInvisibility->addItem(ItemListEntry(*item));

    auto *hide = new QPushButton(QStringLiteral(">"), this);
    hide->setObjectName(QStringLiteral("btnInvisibility"));
    auto *show = new QPushButton(QStringLiteral("<"), this);
    show->setObjectName(QStringLiteral("btnVisible"));
    // With autoDefault off, pressing Enter while an arrow button has focus goes to the dialog's
    // default button rather than moving entries again.
    for (QPushButton *button : {hide, show})
        button->setAutoDefault(false);
    connect(hide, &QPushButton::clicked, this, &TdlgItemInvisibility::hideSelected);
    connect(show, &QPushButton::clicked, this, &TdlgItemInvisibility::showSelected);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("表示項目"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("非表示にする項目"), this), 0, 2);
    grid->addWidget(m_lstVisible, 1, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(hide);
    buttons->addWidget(show);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_lstInvisibility, 1, 2);
    setBodyLayout(grid);
}

void TdlgItemInvisibility::hideSelected()
{
    transfer(m_lstVisible, m_visible, m_lstInvisibility, m_hidden);
}

void TdlgItemInvisibility::showSelected()
{
    transfer(m_lstInvisibility, m_hidden, m_lstVisible, m_visible);
}

void TdlgItemInvisibility::transfer(QListWidget *from, QList<TItem *> &fromItems, QListWidget *to,
                                    QList<TItem *> &toItems)
{
    // The row advances only past unselected entries: taking an entry shifts the next one up into
    // the same row, so that row is checked again.
    for (int row = 0; row < from->count();) {
        if (!from->item(row)->isSelected()) {
            ++row;
            continue;
        }
        // After the selected entry nearest the end of the other list, which then hands its
        // selection to the newcomer, so a run of moved entries keeps its order.
        int after = -1;
        // Example: if row 1 of the target is selected and A and B are moved, A goes in at 2 and
        // takes the selection. B then finds A as the last selected entry and goes in at 3, keeping
        // A before B. With no selection in the target, the first entry goes to the end.
        for (int r = to->count() - 1; r >= 0; --r)
            if (to->item(r)->isSelected()) {
                after = r;
                break;
            }
        const int place = after < 0 ? to->count() : after + 1;
        if (after >= 0)
            to->item(after)->setSelected(false);
        QListWidgetItem *entry = from->takeItem(row);
        // The pointer list is changed at exactly the rows the widget uses, which keeps the two in
        // step.
        TItem *item = fromItems.takeAt(row);
        to->insertItem(place, entry);
        toItems.insert(place, item);
        entry->setSelected(true);
    }
}

bool RunItemInvisibility(QWidget *parent, EditorState &state)
{
    TdlgItemInvisibility dialog(state.schedule, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    ApplyItemVisibility(state.schedule, dialog.visibleItems(), dialog.hiddenItems());
    return true;
}

/*
 * Lets the user pick any number of visible items and confirms before they go. The list is filled
 * in the schedule's item order, so the positions chosen returns are the items' indexes.
 * RunItemDeleteAll hands those positions to DeleteItems only after OK.
 */
#include "edit/item/dlgitemdeleteall.h"

#include "edit/editorstate.h"
#include "edit/item/itemops.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TdlgItemDeleteAll::TdlgItemDeleteAll(const Schedule &schedule, QWidget *parent)
    : DialogBase(QStringLiteral("dlgItemDeleteAll"), QStringLiteral("項目を一括削除"), parent),
      m_lstItem(new QListWidget(this))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout;
    auto *note = new QLabel(QStringLiteral("削除したい項目を選択してOKボタンを押して下さい。"), this);
    note->setStyleSheet(QStringLiteral("color: blue;"));
    layout->addWidget(note);
    m_lstItem->setObjectName(QStringLiteral("lstItem"));
    m_lstItem->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const auto &item : schedule.itemlist)
        m_lstItem->addItem(ItemListEntry(*item));
    layout->addWidget(m_lstItem);
    setBodyLayout(layout);
}

QList<int> TdlgItemDeleteAll::chosen() const
{
    QList<int> rows;
    for (int row = 0; row < m_lstItem->count(); ++row)
        if (m_lstItem->item(row)->isSelected())
            rows.append(row);
    return rows;
}

bool TdlgItemDeleteAll::commitInput()
{
    if (chosen().isEmpty()) {
        prompts().warning(QStringLiteral("項目が選択されていません"));
        return false;
    }
    // Only an explicit Yes accepts; any other answer from the prompt counts as a refusal.
    return prompts().confirm(QStringLiteral(
               "選択した項目を削除します。よろしいですか？\n（項目内のチャートも全て削除されます）")) ==
           Prompts::Answer::Yes;
}

bool RunItemDeleteAll(QWidget *parent, EditorState &state)
{
    TdlgItemDeleteAll dialog(state.schedule, parent);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // The positions are read after the modal run ends; the dialog still exists until this function
    // returns, so its selection is intact.
    DeleteItems(state.schedule, dialog.chosen());
    return true;
}

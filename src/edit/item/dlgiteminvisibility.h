#pragma once

#include "platform/ui/dialogbase.h"

#include <QList>

class QListWidget;
class Schedule;
class TItem;
struct EditorState;

// "項目を非表示にする": the visible items (`lstVisible`) and the hidden ones (`lstInvisibility`),
// moved between the two with ">" and "<". The dialog works on its own two lists; the schedule
// changes only when the caller applies them.
class TdlgItemInvisibility : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgItemInvisibility(const Schedule &schedule, QWidget *parent = nullptr);

    // ">": the selected visible entries go to the hidden list; "<" the other way.
    void hideSelected();
    void showSelected();

    const QList<TItem *> &visibleItems() const { return m_visible; }
    const QList<TItem *> &hiddenItems() const { return m_hidden; }
    QListWidget *visibleList() const { return m_lstVisible; }
    QListWidget *hiddenList() const { return m_lstInvisibility; }

private:
    void transfer(QListWidget *from, QList<TItem *> &fromItems, QListWidget *to, QList<TItem *> &toItems);

    QList<TItem *> m_visible;
    QList<TItem *> m_hidden;
    QListWidget *m_lstVisible = nullptr;
    QListWidget *m_lstInvisibility = nullptr;
};

// Runs the dialog and, on OK, makes its two lists the schedule's; true when it did.
bool RunItemInvisibility(QWidget *parent, EditorState &state);

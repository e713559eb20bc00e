/*
 * Carries out the item commands of the editor: add, insert, delete, copy, paste, move, sort,
 * delete chosen and hide. Each change runs inside m_state.edits.edit with a kind and a scope of
 * item rows. It then goes through finish, which lays items out from a row, refreshes or repaints
 * the view, updates the commands and lets typing follow the current item. selectItem sets the
 * current item, refreshes the commands and emits itemSelected.
 */
#include "edit/item/itemcommands.h"

#include "edit/chart/chartareacontroller.h"
#include "edit/editorstate.h"
#include "edit/item/dlgitemdeleteall.h"
#include "edit/item/dlgiteminvisibility.h"
#include "edit/item/dlgitemsort.h"
#include "edit/item/itemops.h"
#include "model/recordcopies.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/prompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

std::span<const CommandBinding<ItemCommands>> ItemCommands::bindings()
{
    static constexpr CommandBinding<ItemCommands> table[] = {
        {"actItemAdd", &ItemCommands::actItemAddExecute},
        {"actItemInsert", &ItemCommands::actItemInsertExecute},
        {"actItemDelete", &ItemCommands::actItemDeleteExecute},
        {"actItemCopy", &ItemCommands::actItemCopyExecute},
        {"actItemPaste", &ItemCommands::actItemPasteExecute},
        {"actItemSort", &ItemCommands::actItemSortExecute},
        {"actItemDeleteAll", &ItemCommands::actItemDeleteAllExecute},
        {"actItemInvisibility", &ItemCommands::actItemInvisibilityExecute},
    };
    return table;
}

ItemCommands::ItemCommands(EditorState &state, ChartAreaController &area, const ItemViewAccess &view,
                           QWidget *window, const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_area(area), m_view(view), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("itemCommands"));
    BindCommands(commands, bindings(), this);
    // The counter and the line count keep their start state until a document or a command fills
    // them.
    enableCommands();
}

void ItemCommands::updateActions()
{
    enableCommands();
    const int count = int(m_state.schedule.itemlist.size());
    const bool current = m_state.currentItem >= 0 && m_state.currentItem < count;
    if (m_view.lblItemSuu)
        m_view.lblItemSuu->setText(ItemCounterText(current ? m_state.currentItem : -1, count));
    if (m_view.cmbLineCnt) {
        // The line-count box shows index lineCount-1, so a two-line item selects entry 1. With no
        // current item, the box is disabled and reset to its first entry.
        m_view.cmbLineCnt->setEnabled(current);
        if (!current)
            m_view.cmbLineCnt->setCurrentIndex(0);
        else
            m_view.cmbLineCnt->setCurrentIndex(m_state.schedule.itemlist[m_state.currentItem]->lineCount() -
                                               1);
    }
}

void ItemCommands::enableCommands()
{
    const int count = int(m_state.schedule.itemlist.size());
    const bool any = count > 0;
    const bool current = m_state.currentItem >= 0 && m_state.currentItem < count;
    const auto enable = [this](const char *name, bool enabled) {
        // A command the lookup does not know is skipped.
        if (QAction *action = BoundAction(m_commands, QLatin1String(name)))
            action->setEnabled(enabled);
    };
    enable("actItemAdd", true);
    enable("actItemInsert", any);
    enable("actItemDelete", any);
    enable("actItemCopy", current);
    enable("actItemPaste", m_state.clipboards.itemCopied);
    enable("actItemSort", any);
    enable("actItemDeleteAll", any);
    // Hiding stays available with no visible items while some are hidden, so they can be shown
    // again.
    enable("actItemInvisibility", any || !m_state.schedule.hiddenItems.empty());
}

void ItemCommands::selectItem(int index)
{
    const int count = int(m_state.schedule.itemlist.size());
    // Any index outside the list becomes -1: with five items, index 5 leaves no current item.
    m_state.currentItem = index >= 0 && index < count ? index : -1;
    updateActions();
    emit itemSelected(m_state.currentItem);
}

void ItemCommands::clearChartSelections()
{
    m_area.deselectAll();
    m_state.chartEdit.currentEvent = nullptr;
    m_state.chartEdit.currentMemo = nullptr;
}

void ItemCommands::finish(int layoutFrom, bool chartsMoved)
{
    if (m_view.layoutItems)
        m_view.layoutItems(layoutFrom);
    // An item added at the end moves no chart: the chart caches stay, so adding costs the same on
    // a long list as on a short one.
    const std::function<void()> &follow = chartsMoved ? m_view.itemsChanged : m_view.repaint;
    if (follow)
        follow();
    updateActions();
    // What is typed next goes into the current item, wherever it is now.
    if (m_view.followCurrentItem)
        m_view.followCurrentItem();
}

namespace {

// Out of memory while an item is made: the window and the document stay as they were.
void reportOutOfMemory(const std::bad_alloc &failure)
{
    prompts().error(QStringLiteral("TfrmMain:") + QString::fromLatin1(failure.what()));
}

} // namespace

int ItemCommands::appendItem()
{
    try {
        // Any item is appended at the end, so the new item is the last one. On bad_alloc, -1 tells
        // the caller that nothing was added, once the message has been shown.
        m_state.schedule.AddItem(m_state.settings);
    } catch (const std::bad_alloc &failure) {
        reportOutOfMemory(failure);
        return -1;
    }
    return int(m_state.schedule.itemlist.size()) - 1;
}

void ItemCommands::moveCurrentItem(int p)
{
    const int from = m_state.currentItem;
    if (from < 0 || from >= int(m_state.schedule.itemlist.size()))
        return;
    // The scroll position is read before the move and restored after it, so the list does not jump
    // when an item moves.
    const int scroll = m_view.scrollPosition ? m_view.scrollPosition() : 0;
    MoveItem(m_state.schedule, from, p);
    // The current item follows the moved item to p, kept inside the list.
    m_state.currentItem = std::clamp(p, 0, int(m_state.schedule.itemlist.size()) - 1);
    if (m_view.setScrollPosition)
        m_view.setScrollPosition(scroll);
}

void ItemCommands::moveItemTo(int p)
{
    const int count = int(m_state.schedule.itemlist.size());
    const int from = m_state.currentItem;
    // This refuses when no item is current, when the target is outside the list, or when the
    // target is the item's own row. moveItemUp from item 0 asks for -1 and so does nothing.
    if (from < 0 || from >= count || p < 0 || p >= count || p == from)
        return;
    FreezeRedraw freeze(m_window);
    // The scope runs from the lower position over every row in between. Moving 5 to 2 records four
    // rows starting at 2.
    m_state.edits.edit(EditKind::ItemMove, EditScope::run(std::min(from, p), std::abs(p - from) + 1), [&] {
        moveCurrentItem(p);
        selectItem(p);
        return true;
    });
    finish(0);
}

void ItemCommands::moveItemUp()
{
    moveItemTo(m_state.currentItem - 1);
}

void ItemCommands::moveItemDown()
{
    if (m_state.currentItem >= 0)
        moveItemTo(m_state.currentItem + 1);
}

// Add, insert, delete ---------------------------------------------------------------------------

void ItemCommands::actItemAddExecute()
{
    int added = -1;
    // The scope starts at the old count with no rows, because the new item comes after all
    // existing ones. The lambda returns false when the append failed.
    m_state.edits.edit(EditKind::ItemAdd, EditScope::run(int(m_state.schedule.itemlist.size()), 0), [&] {
        added = appendItem();
        if (added >= 0)
            selectItem(added);
        return added >= 0;
    });
    if (added >= 0)
        finish(added, false);
    // A new item is there to be typed into.
    if (added >= 0 && m_view.editCurrentItem)
        m_view.editCurrentItem();
}

void ItemCommands::actItemInsertExecute()
{
    if (m_state.schedule.itemlist.empty())
        return;
    m_state.chartEdit.currentEvent = nullptr;
    // The insertion point is the current item, or 0 when none is current: with currentItem -1 the
    // new item goes first.
    const int p = std::clamp(m_state.currentItem, 0, int(m_state.schedule.itemlist.size()) - 1);
    FreezeRedraw freeze(m_window);
    // The new item comes at the end and moves up to `p`: the items after it only move down.
    const bool inserted = m_state.edits.edit(EditKind::ItemInsert, EditScope::run(p, 0), [&] {
        const int added = appendItem();
        if (added < 0)
            return false;
        // appendItem does not select anything; making the new last item current lets
        // moveCurrentItem carry it up to p.
        m_state.currentItem = added;
        moveCurrentItem(p);
        selectItem(p);
        return true;
    });
    if (inserted) {
        finish(p);
        if (m_view.editCurrentItem)
            m_view.editCurrentItem();
    }
}

void ItemCommands::actItemDeleteExecute()
{
    Schedule &schedule = m_state.schedule;
    if (schedule.itemlist.empty())
        return;
    m_area.memChartCommentExit();
    if (prompts().confirm(QStringLiteral("項目を削除します。よろしいですか？")) != Prompts::Answer::Yes)
        return;
    // With no current item, the first item is deleted.
    const int index = std::clamp(m_state.currentItem, 0, int(schedule.itemlist.size()) - 1);
    m_state.currentItem = index;
    m_state.clipboards.newNumbersOnPaste = false;
    // The chart and event selections point into the item: they go before it does.
    clearChartSelections();
    int next = -1;
    FreezeRedraw freeze(m_window);
    m_state.edits.edit(EditKind::ItemDelete, EditScope::run(index, 1), [&] {
        // DeleteItem gives the item to select next; selectItem turns an out-of-range answer into
        // no current item.
        next = DeleteItem(schedule, index);
        selectItem(next);
        return true;
    });
    // A -1 from DeleteItem lays out from row 0.
    finish(std::max(next, 0));
}

// Copy, paste ------------------------------------------------------------------------------------

void ItemCommands::actItemCopyExecute()
{
    const int index = m_state.currentItem;
    if (index < 0 || index >= int(m_state.schedule.itemlist.size()))
        return;
    CopyItem(*m_state.schedule.itemlist[index], m_state.clipboards.item);
    m_state.clipboards.itemCopied = true;
    // Copying sets newNumbersOnPaste, so the next paste passes true to PasteItemInto; a delete in
    // between sets it back to false.
    m_state.clipboards.newNumbersOnPaste = true;
    updateActions();
}

void ItemCommands::actItemPasteExecute()
{
    Clipboards &clipboards = m_state.clipboards;
    if (!clipboards.itemCopied)
        return;
    m_state.chartEdit.currentEvent = nullptr;
    Schedule &schedule = m_state.schedule;
    const int count = int(schedule.itemlist.size());
    const int previous = m_state.currentItem;
    // The pasted item goes before the current one, or at the end when the copy was the last item.
    const bool atEnd = count == 0 || clipboards.item.index == count;
    // With five items, a copy whose index is 5 is pasted at position 5, the end. Any other index
    // pastes at the current item, or at 0 when none is current.
    int target = atEnd ? count : std::clamp(previous, 0, count - 1);
    FreezeRedraw freeze(m_window);
    bool failed = false; // the user was told
    const bool pasted = m_state.edits.edit(EditKind::ItemPaste, EditScope::run(target, 0), [&] {
        const int added = appendItem();
        if (added < 0)
            return false;
        // At the end, the appended item is already in place. Otherwise it is made current and
        // moved up to target, so the items from target on move down by one.
        if (!atEnd) {
            m_state.currentItem = added;
            moveCurrentItem(target);
        }
        try {
            // The clipboard copy is written into the empty item that now sits at target.
            PasteItemInto(schedule, m_state.settings, clipboards.item, *schedule.itemlist[target],
                          clipboards.newNumbersOnPaste);
        } catch (const std::bad_alloc &failure) {
            // The half-made item goes again; the list is as it was.
            DeleteItem(schedule, target);
            // The current item goes back to what it was before the paste.
            m_state.currentItem = previous;
            reportOutOfMemory(failure);
            failed = true;
            return false;
        }
        selectItem(target);
        return true;
    });
    // A paste that ran out of memory left the list as it was.
    if (failed || !pasted)
        return;
    finish(target);
}

// Sort, delete chosen, hide ----------------------------------------------------------------------

void ItemCommands::actItemSortExecute()
{
    // Sort and delete-chosen need a visible item; hiding also runs when the only items are hidden
    // ones.
    if (!m_state.schedule.itemlist.empty())
        reworkList(EditKind::ItemSort, RunItemSort, false);
}

void ItemCommands::actItemDeleteAllExecute()
{
    if (!m_state.schedule.itemlist.empty())
        reworkList(EditKind::ItemsDelete, RunItemDeleteAll, true);
}

void ItemCommands::actItemInvisibilityExecute()
{
    if (!m_state.schedule.itemlist.empty() || !m_state.schedule.hiddenItems.empty())
        reworkList(EditKind::ItemVisibility, RunItemInvisibility, true);
}

void ItemCommands::reworkList(EditKind kind, bool (*runDialog)(QWidget *, EditorState &), bool scrollToTop)
{
    // As in delete, the chart and event selections are cleared before the dialog can remove or
    // hide the items they point into.
    clearChartSelections();
    // The whole schedule is the scope, because a sort, a bulk delete or a visibility change can
    // touch any row. A cancelled dialog makes the lambda return false, and reworkList then stops.
    const bool changed = m_state.edits.edit(kind, EditScope::wholeSchedule(m_state.schedule), [&] {
        if (!runDialog(m_window, m_state))
            return false;
        // After a change the first item becomes current, or none when no visible item is left.
        selectItem(m_state.schedule.itemlist.empty() ? -1 : 0);
        return true;
    });
    if (!changed)
        return;
    // Deleting and hiding scroll back to the top, while sorting passes false and keeps the scroll.
    // With no items left, nothing is scrolled.
    if (scrollToTop && m_view.setScrollPosition && !m_state.schedule.itemlist.empty())
        m_view.setScrollPosition(0);
    finish(0);
}

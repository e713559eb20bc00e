/*
 * Lets the user edit and open the list of files linked to the current item. The constructor binds
 * the edit command, enables both the edit and run actions, and connects the item popup's
 * aboutToShow to rebuildSubMenu, so the run submenu is refilled from the current item's list each
 * time the menu opens. Editing runs the links dialog through m_state.edits.edit and repaints the
 * items when the dialog reports a change. Opening an entry passes its stored string and the
 * document's file name to LinkedFiles::open.
 */
#include "edit/item/itemlinkscontroller.h"

#include "edit/chart/dlgchartkanlen.h"
#include "edit/editorstate.h"
#include "edit/links/linkedfiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// The item's links are edited in the same dialog as a chart's.
using TdlgItemKanlen = TdlgChartKanlen;

// The caption is the last path component of the trimmed entry, e.g. " /docs/plan.xlsx " gives
// "plan.xlsx"; when that component is empty (a blank entry, or one ending in a separator) the
// entry is shown whole.
QString linkCaption(const QString &entry)
{
    const QString name = QFileInfo(entry.trimmed()).fileName();
    return name.isEmpty() ? entry : name;
}

} // namespace

std::span<const CommandBinding<ItemLinksController>> ItemLinksController::bindings()
{
    static constexpr CommandBinding<ItemLinksController> table[] = {
        {"mitItemKanlen", &ItemLinksController::mitItemKanlenClick},
    };
    return table;
}

ItemLinksController::ItemLinksController(EditorState &state, QMenu *pmnItem, std::function<void()> repaintItems,
                                         QWidget *window, const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_repaintItems(std::move(repaintItems)), m_window(window),
      m_commands(commands)
{
    setObjectName(QStringLiteral("itemLinksController"));
    BindCommands(commands, bindings(), this);
    // Both actions stay enabled whatever the selection; each handler checks for a current item
    // itself.
    if (QAction *edit = BoundAction(commands, QStringLiteral("mitItemKanlen")))
        edit->setEnabled(true);
    if (QAction *run = BoundAction(commands, QStringLiteral("mitItemKanlenRun")))
        run->setEnabled(true);
    if (pmnItem)
        connect(pmnItem, &QMenu::aboutToShow, this, &ItemLinksController::rebuildSubMenu);
}

void ItemLinksController::rebuildSubMenu()
{
    QAction *run = BoundAction(m_commands, QStringLiteral("mitItemKanlenRun"));
    // Without an attached submenu there is nothing to fill or hide.
    if (!run || !run->menu())
        return;
    const TItem *item = m_state.currentItemRecord();
    // No current item gives an empty list, which hides the submenu.
    const QStringList links = item ? item->filename.get() : QStringList();
    run->setVisible(!links.isEmpty());
    LinkedFiles::fillMenu(*run->menu(), links, linkCaption, [this](int entry) { itemKanlenSubMenuClick(entry); });
}

void ItemLinksController::mitItemKanlenClick()
{
    TItem *item = m_state.currentItemRecord();
    if (!item)
        return;
    // The dialog's return value is what the lambda returns, so `changed` tells whether the list
    // was modified and the repaint below is skipped otherwise.
    const bool changed = m_state.edits.edit(EditKind::ItemSetting, EditScope::item(m_state.currentItem), [&] {
        return RunKanlenDialog(m_window, item->filename.edit(), m_state.settings.KanlenPath);
    });
    if (changed && m_repaintItems)
        m_repaintItems();
}

void ItemLinksController::itemKanlenSubMenuClick(int entry)
{
    const TItem *item = m_state.currentItemRecord();
    // The entry number came from the menu as it was built; the range check drops one that no
    // longer fits the item's list.
    if (!item || entry < 0 || entry >= item->filename.size())
        return;
    LinkedFiles::open(item->filename[entry], m_state.document.fileName);
}

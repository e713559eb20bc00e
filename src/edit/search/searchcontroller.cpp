/*
 * Connects the search command to the dialog and to findNext, and shows each hit through the
 * SearchView callbacks. The controller owns the SearchState across searches, so the dialog, F3 and
 * Shift+F3 all read the same text, target and case setting. searchAgain only changes the direction
 * before searching. Each entry point first requires a current item inside the schedule's item
 * list, because findNext starts from it.
 */
#include "searchcontroller.h"

#include "edit/editorstate.h"
#include "edit/search/dlgsearch.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

// The static table ties the action name "actSearch" to its handler; the constructor passes it to
// BindCommands to connect the looked-up action.
std::span<const CommandBinding<SearchController>> SearchController::bindings()
{
    static constexpr CommandBinding<SearchController> table[] = {
        {"actSearch", &SearchController::actSearchExecute},
    };
    return table;
}

SearchController::SearchController(EditorState &state, const SearchView &view, QWidget *window,
                                   const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_window(window), m_commands(commands)
{
    setObjectName(QStringLiteral("searchController"));
    BindCommands(commands, bindings(), this);
}

bool SearchController::hasCurrentItem() const
{
    // Checking the index against the item list makes a stale index, left after items were removed,
    // count as no current item.
    return m_state.currentItem >= 0 && m_state.currentItem < int(m_state.schedule.itemlist.size());
}

void SearchController::updateActions()
{
    if (QAction *action = BoundAction(m_commands, QStringLiteral("actSearch")))
        action->setEnabled(hasCurrentItem());
}

void SearchController::actSearchExecute()
{
    if (!hasCurrentItem())
        return;
    TdlgSearch dialog(m_search, m_window);
    // Searches only when the dialog was accepted, that is, after commitInput stored the new
    // settings into m_search.
    if (RunModal(dialog) == QDialog::Accepted)
        search();
}

void SearchController::searchAgain(bool upward)
{
    if (m_search.text().isEmpty() || !hasCurrentItem())
        return;
    // The direction is written into the stored state, so it carries into the next dialog and the
    // next search.
    m_search.upward = upward;
    search();
}

bool SearchController::search()
{
    if (m_search.text().isEmpty() || !hasCurrentItem())
        return false;
    const SearchHit hit = findNext(m_state.schedule, m_state.currentItem, m_state.itemSelection,
                                   m_state.chartEdit.current, m_search, m_state.settings.ChartInvisibility);
    // The selection length is the search text's length. Matches are plain text, and case folding
    // replaces characters one for one, so a match spans exactly as many characters as the needle.
    const int length = int(m_search.text().size());
    switch (hit.kind) {
    case SearchHit::ItemText:
        // Each callback may be unset; an unset one is skipped and the hit still counts as found.
        if (m_view.selectItem)
            m_view.selectItem(hit.item);
        if (m_view.selectEditorText)
            m_view.selectEditorText(hit.matchStart, length);
        return true;
    case SearchHit::Cell:
        if (m_view.selectCell)
            m_view.selectCell(hit.item, hit.line, hit.column);
        if (m_view.selectEditorText)
            m_view.selectEditorText(hit.matchStart, length);
        return true;
    // A chart hit selects its item first and then the chart, without selecting any text.
    case SearchHit::Chart:
        if (m_view.selectItem)
            m_view.selectItem(hit.item);
        if (m_view.selectChart)
            m_view.selectChart(hit.chart);
        return true;
    case SearchHit::None:
        break;
    }
    // Reached only when findNext returned None; the message names the text that was searched for.
    prompts().information(QStringLiteral("検索文字列'") + m_search.text() +
                          QStringLiteral("'は見つかりませんでした。"));
    return false;
}

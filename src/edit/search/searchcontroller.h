#pragma once

#include "edit/search/textsearch.h"
#include "platform/ui/commandbinding.h"

#include <QObject>

#include <functional>
#include <span>

struct EditorState;
class QWidget;

// How the search shows what it found; the main window wires these to the item panel and the
// chart area.
struct SearchView
{
    std::function<void(int item)> selectItem;
    std::function<void(int item, int line, int column)> selectCell;
    // Focuses the in-place editor with `length` characters from `start` selected.
    std::function<void(int start, int length)> selectEditorText;
    // Selects the chart, brings it into view and shows its font.
    std::function<void(TChart *chart)> selectChart;
};

// "検索(&F)" and F3 / Shift+F3: the search dialog, then the search from the current item.
class SearchController : public QObject
{
    Q_OBJECT
public:
    SearchController(EditorState &state, const SearchView &view, QWidget *window,
                     const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<SearchController>> bindings();

    void actSearchExecute();
    // F3 (downward) and Shift+F3 (upward): the direction is kept for the next search.
    void searchAgain(bool upward);
    // Runs the search of the stored state; false when nothing was found (after the message).
    bool search();
    // The command is there while an item is current.
    void updateActions();

    const SearchState &searchState() const { return m_search; }

private:
    bool hasCurrentItem() const;

    EditorState &m_state;
    SearchView m_view;
    QWidget *m_window;
    const CommandLookup &m_commands;
    SearchState m_search;
};

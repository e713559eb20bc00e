#include "edit/documentedits.h"

#include "edit/editorstate.h"
#include "model/plaintext.h"

#include <QSet>

#include <algorithm>

namespace {

int firstItemOf(const EditScope &scope)
{
    int first = scope.runFirst;
    for (int index : scope.items)
        first = first < 0 ? index : std::min(first, index);
    return scope.hiddenItems ? 0 : first;
}

// The items of `scope`, with its run `runCount` long.
ItemSpans spansOf(const EditScope &scope, int runCount)
{
    ItemSpans spans;
    spans.all = scope.hiddenItems;
    for (int index : scope.items) {
        spans.spans.push_back({index, 1});
        // An item behind a run that changed its length is no longer where the scope says.
        if (scope.runFirst >= 0 && index >= scope.runFirst && runCount != scope.runCount)
            spans.all = true;
    }
    if (scope.runFirst >= 0)
        spans.spans.push_back({scope.runFirst, runCount});
    return spans;
}

// Typed, pasted, imported or loaded text keeps no control character: whatever an edit put into
// the records it covers loses them before the step is kept.
void removeControls(Schedule &schedule, const EditScope &scope, int listSizeBefore)
{
    OwnedList<TItem> &items = schedule.itemlist;
    const int size = int(items.size());
    for (int index : scope.items)
        if (index >= 0 && index < size)
            PlainText::removeControls(*items[index]);
    if (scope.runFirst >= 0) {
        const int end = std::min(size, scope.runFirst + scope.runCount + std::max(0, size - listSizeBefore));
        for (int index = scope.runFirst; index < end; ++index)
            PlainText::removeControls(*items[index]);
    }
    if (scope.hiddenItems)
        for (const auto &item : schedule.hiddenItems)
            PlainText::removeControls(*item);
    PlainText::removeHeaderControls(schedule);
}

} // namespace

EditScope ChartsScope(const QList<TChart *> &charts, int alsoItem)
{
    // Each item once, however many of its charts are given (a move of every chart names them all).
    QSet<int> seen;
    QList<int> items;
    const auto add = [&](int item) {
        if (item >= 0 && !seen.contains(item)) {
            seen.insert(item);
            items.append(item);
        }
    };
    add(alsoItem);
    for (const TChart *chart : charts)
        add(chart->itemIndex);
    return EditScope::itemsAt(items);
}

DocumentEdits::DocumentEdits(EditorState &state) : m_state(state)
{
    setObjectName(QStringLiteral("documentEdits"));
}

DocumentEdits::~DocumentEdits() = default;

const EditHistory &DocumentEdits::history() const
{
    return m_state.history;
}

void DocumentEdits::applySettings()
{
    EditHistory &history = m_state.history;
    history.setEnabled(!m_state.settings.UndoInvalid);
    history.setLevels(m_state.settings.UndoLevels);
    emit historyChanged();
}

bool DocumentEdits::edit(EditKind kind, const EditScope &scope, const std::function<bool()> &apply, int mergeKey)
{
    begin(kind, scope, mergeKey);
    bool changed = false;
    try {
        changed = apply();
    } catch (...) {
        // What was changed before the failure stays, and can be undone.
        commit(false);
        throw;
    }
    return commit(changed);
}

void DocumentEdits::begin(EditKind kind, const EditScope &scope, int mergeKey)
{
    m_open = true;
    m_openKind = kind;
    m_openScope = scope;
    m_openListSize = int(m_state.schedule.itemlist.size());
    emit aboutToChange(kind, spansOf(scope, scope.runCount));
    m_state.history.begin(kind, scope, m_state.schedule, m_state.calendar, m_state.currentItem, mergeKey);
}

bool DocumentEdits::commit(bool changed)
{
    if (!m_open)
        return false;
    m_open = false;
    // A reorder brings no new text: its run is the whole list, too long to read for nothing.
    if (!ReordersItemsOnly(m_openKind))
        removeControls(m_state.schedule, m_openScope, m_openListSize);
    const bool kept = m_state.history.commit(m_state.schedule, m_state.calendar, m_state.currentItem);
    // A change the history did not keep (it is off, or the change lies outside what it compares)
    // is the document's all the same; with the history off a change cannot be seen, so one is
    // assumed.
    if (!kept && !changed && m_state.history.enabled())
        return false;
    ScheduleChange change;
    change.kind = m_openKind;
    change.firstItem = firstItemOf(m_openScope);
    change.itemsMoved = m_openScope.runFirst >= 0 || m_openScope.hiddenItems ||
                        int(m_state.schedule.itemlist.size()) != m_openListSize;
    change.currentItem = m_state.currentItem;
    const int listSize = int(m_state.schedule.itemlist.size());
    change.itemCountChanged = listSize != m_openListSize;
    change.items = spansOf(m_openScope, m_openScope.runCount + listSize - m_openListSize);
    change.relinkedCharts = m_state.history.relinkedByCommit();
    emit scheduleChanged(change);
    emit historyChanged();
    return true;
}

void DocumentEdits::cancel()
{
    m_open = false;
    m_state.history.cancel();
}

void DocumentEdits::undo()
{
    swapStep(false);
}

void DocumentEdits::redo()
{
    swapStep(true);
}

void DocumentEdits::swapStep(bool forward)
{
    commitOpenEditors();
    EditHistory &history = m_state.history;
    if (forward ? !history.canRedo() : !history.canUndo())
        return;
    emit aboutToSwap();
    emit aboutToChange(forward ? history.redoKind() : history.undoKind(),
                       forward ? history.redoSpans() : history.undoSpans());
    m_state.chartEdit.reset();
    const StepOutcome outcome =
        forward ? history.redo(m_state.schedule, m_state.calendar) : history.undo(m_state.schedule, m_state.calendar);
    if (outcome.hoursChanged) {
        // The settings hold the hours new documents start with: they follow the document's.
        m_state.settings.StartHour = m_state.calendar.startHour();
        m_state.settings.EndHour = m_state.calendar.endHour();
    }
    const int count = int(m_state.schedule.itemlist.size());
    m_state.currentItem = count == 0 ? -1 : std::clamp(outcome.currentItem, 0, count - 1);
    m_state.itemSelection.line = -1;

    ScheduleChange change;
    change.kind = outcome.kind;
    change.firstItem = std::max(outcome.firstItem, 0);
    change.itemsMoved = true;
    change.undoOrRedo = true;
    change.memosChanged = outcome.memosChanged;
    change.headerChanged = outcome.headerChanged;
    change.hoursChanged = outcome.hoursChanged;
    change.currentItem = m_state.currentItem;
    change.items = outcome.items;
    change.relinkedCharts = outcome.relinkedCharts;
    change.itemCountChanged = outcome.itemCountChanged;
    emit scheduleChanged(change);
    emit historyChanged();
}

void DocumentEdits::clearHistory()
{
    m_open = false;
    m_state.history.clear();
    emit historyChanged();
}

void DocumentEdits::changeWithoutStep()
{
    emit changedWithoutStep();
}

void DocumentEdits::addOpenEditor(QObject *owner, std::function<void()> commit)
{
    m_editors.push_back({owner, std::move(commit)});
    connect(owner, &QObject::destroyed, this, [this, owner] {
        std::erase_if(m_editors, [owner](const OpenEditor &editor) { return editor.owner == owner; });
    });
}

void DocumentEdits::commitOpenEditors()
{
    // An editor's commit may close another; walk a copy.
    const std::vector<OpenEditor> editors = m_editors;
    for (const OpenEditor &editor : editors)
        editor.commit();
}

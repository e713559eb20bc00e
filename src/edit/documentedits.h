#pragma once

#include "model/edithistory.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

struct EditorState;
class TChart;

// The items that hold `charts` (and item `alsoItem` when it is not -1), for an edit of them.
EditScope ChartsScope(const QList<TChart *> &charts, int alsoItem = -1);

// What an edit, an undo or a redo changed, for everything that holds rows or pointers into the
// schedule.
struct ScheduleChange
{
    EditKind kind = EditKind::None;
    // Items from here on came, went, moved or changed: the view lays them out again (-1: none).
    int firstItem = -1;
    // Items came, went or changed places: rows and pointers into items may name others now.
    bool itemsMoved = false;
    // Items came or went.
    bool itemCountChanged = false;
    // The change was an undo or a redo: records were swapped wholesale, every pointer into the
    // items changed is gone, and `currentItem` is the item to select.
    bool undoOrRedo = false;
    bool memosChanged = false;
    bool headerChanged = false;
    bool hoursChanged = false;
    int currentItem = -1;
    // The items put in or changed, where they lie now (after `aboutToChange` named them as they
    // were): the view's caches follow these alone.
    ItemSpans items;
    // The charts outside `items` whose link lists changed, by id; none when that is not known
    // (the edit history is off).
    std::optional<std::vector<int32_t>> relinkedCharts;
};

// The one path every change to the schedule takes. An edit keeps what it is about to change (the
// step of the edit history), changes it, marks the document modified and tells everyone once what
// changed. Undo and redo take the same road back and forth. In-place editors register here, so
// that every command that reads or writes the document can have their text committed first.
class DocumentEdits : public QObject
{
    Q_OBJECT
public:
    explicit DocumentEdits(EditorState &state);
    ~DocumentEdits() override;

    // One edit of `kind` over `scope`: `apply` changes the schedule and returns whether it did. An
    // edit with a non-zero `mergeKey` joins the newest step of the same kind and key (a run of
    // typing is one step). Returns whether the document changed.
    bool edit(EditKind kind, const EditScope &scope, const std::function<bool()> &apply, int mergeKey = 0);

    // The same in two halves, for an edit that is made over several calls (a drag, a dialog run by
    // another class): `begin` before the first change, `commit` after the last one. A `begin`
    // without `commit` keeps nothing; the next `begin` or `cancel` drops it. `commit` with
    // `changed` off marks the document modified only when the history saw a change.
    void begin(EditKind kind, const EditScope &scope, int mergeKey = 0);
    bool commit(bool changed = true);
    void cancel();
    bool inEdit() const { return m_open; }

    // Takes the newest step back, or the next undone one forward again; open in-place editors
    // are committed first.
    void undo();
    void redo();
    // Every step goes (a new, opened or reloaded document).
    void clearHistory();
    // A change the file keeps that is no edit of the schedule's records (the item panel's width,
    // the loads a new holiday calendar gives): the document is modified, and no step is made.
    void changeWithoutStep();
    // Depth, memory and on/off from the settings.
    void applySettings();

    // An in-place editor: `commit` writes what it holds into the document (through this path).
    void addOpenEditor(QObject *owner, std::function<void()> commit);
    // Every registered editor writes what it holds now.
    void commitOpenEditors();

    const EditHistory &history() const;

signals:
    void scheduleChanged(const ScheduleChange &change);
    // See changeWithoutStep.
    void changedWithoutStep();
    // The undo and redo commands follow.
    void historyChanged();
    // Before an undo or redo swaps records: selections and pointers into the schedule go.
    void aboutToSwap();
    // Before an edit of `kind`, an undo or a redo changes or replaces `items` (as they lie now).
    void aboutToChange(EditKind kind, const ItemSpans &items);

private:
    void swapStep(bool forward);

    EditorState &m_state;
    bool m_open = false;
    EditKind m_openKind = EditKind::None;
    EditScope m_openScope;
    int m_openListSize = 0;
    struct OpenEditor
    {
        QObject *owner;
        std::function<void()> commit;
    };
    std::vector<OpenEditor> m_editors;
};

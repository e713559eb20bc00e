#pragma once

#include "model/records.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The kinds of edit the one-step history knows; the number is the kind byte of its holder.
enum class EditKind : uint8_t {
    None = 0,
    TitleEdit = 1,
    ItemAdd = 2,
    ItemInsert = 3,
    ItemPaste = 4,
    ItemDelete = 5,
    ItemEdit = 6,
    ItemColor = 7,
    ItemFont = 8,
    LineAdd = 9,
    LineInsert = 10,
    LineDelete = 11,
    ChartDelete = 12,
    ChartEdit = 13,
    ChartPaste = 14,
    ChartsDelete = 15,
    ChartsEdit = 16,
    ChartsPaste = 17,
    ChartRepeat = 18,
    EventEdit = 19,
    LineCount = 20,
    MemoAdd = 21,
    MemoEdit = 22,
    MemoDelete = 23,
    MemoPaste = 24,
};
constexpr int kEditKindCount = 24;

// The caption of `actUndo` while a snapshot of `kind` is held; "元に戻す(&U)" when none is.
QString UndoCaption(EditKind kind);

// What an edit is about to change, as the editing code sees it.
struct EditContext
{
    const TItem *currentItem = nullptr;
    // The chart selection (two or more charts, or the charts just pasted).
    QList<TChart *> selection;
    const TMemoBox *currentMemo = nullptr;
};

// The one step of edit history: before an edit the editing code records a snapshot of what the
// edit can change, tagged with its kind; a new snapshot replaces the last one. Undo puts the
// snapshot back (the restore lives with the undo code) and empties the history. With the setting
// `UndoInvalid` on, nothing is recorded.
class EditHistory
{
public:
    EditHistory();
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    // Clears, then captures by kind: the current item's index (2-4), the whole current item (5-11,
    // 18, 20), its charts (12-14) or events (19), the charts of every item holding a selected chart
    // (15, 16), the selected charts themselves (17, by reference), the current memo's index (21,
    // 24) or the whole memo (22, 23). `undoInvalid` is the setting `UndoInvalid`.
    void record(EditKind kind, const EditContext &context, const Schedule &schedule, bool undoInvalid);
    // Empties the history; the copies are destroyed, pasted charts stay in the schedule.
    void clear();

    EditKind kind() const { return EditKind(m_holder.kind); }
    bool canUndo() const { return m_holder.kind != 0; }
    QString caption() const { return UndoCaption(kind()); }

    // The snapshot, for the undo code.
    const TCopyItem &holder() const { return m_holder; }
    TCopyItem &holder() { return m_holder; }
    // Copies of every chart of the items holding selected charts, each keeping its item's index
    // in `itemIndex` (kinds 15 and 16).
    const OwnedList<TChart> &chartCopies() const { return m_chartCopies; }
    OwnedList<TChart> &chartCopies() { return m_chartCopies; }
    // The charts a multiple paste added (kind 17); the schedule owns them.
    const QList<TChart *> &pastedCharts() const { return m_pastedCharts; }
    // The memo's fields (kinds 22, 23); its `memoIndex` alone for kinds 21 and 24.
    const TMemoBox &memo() const { return m_memo; }

    // Called after every record and clear, so the command can follow the caption and state.
    std::function<void()> changed;

private:
    void takeSnapshot(EditKind kind, const EditContext &context, const Schedule &schedule);
    void reset();
    void notify();

    TCopyItem m_holder;
    OwnedList<TChart> m_chartCopies;
    QList<TChart *> m_pastedCharts;
    TMemoBox m_memo;
};

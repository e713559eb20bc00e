#pragma once

#include "model/records.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class WorkingCalendar;

// The kinds of edit; each names its step in the captions of undo and redo.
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
    // Edits the one-step history could not take back.
    ChartMove = 25,
    ChartLink = 26,
    ChartUnlink = 27,
    ItemMove = 28,
    LineMove = 29,
    ItemSort = 30,
    ItemsDelete = 31,
    ItemVisibility = 32,
    CsvImport = 33,
    ItemTransfer = 34,
    WorkingHours = 35,
    GroupEdit = 36,
    ChartTemplate = 37,
    ToDoEdit = 38,
    ColumnEdit = 39,
    ItemSetting = 40,
    PageSetup = 41,
    ProjectInfo = 42,
    ChartsDeleteAll = 43,
    LoadCondition = 44,
    BaselineTake = 45,
    BaselineClear = 46,
};
constexpr int kEditKindCount = 46;

// Edits that only change the order of items: every chart stays as it was.
constexpr bool ReordersItemsOnly(EditKind kind)
{
    return kind == EditKind::ItemSort || kind == EditKind::ItemMove;
}

// Items [first, first + count) of the item list.
struct ItemSpan
{
    int first = 0;
    int count = 0;
};

// The items an edit, an undo or a redo replaces or changes: spans of the item list, or all of
// them (the hidden items were part of it, or the spans could not be told).
struct ItemSpans
{
    std::vector<ItemSpan> spans;
    bool all = false;
};

// "元に戻す(&U) - " and the kind's name, or "元に戻す(&U)" alone for `None`.
QString UndoCaption(EditKind kind);
// "やり直し(&N) - " and the kind's name, or "やり直し(&N)" alone for `None`.
QString RedoCaption(EditKind kind);

// What an edit may change, beyond what every step checks for itself. Every step compares the
// schedule's own values (title, columns, page and project settings, groups, load condition), the
// working hours, the memo boxes and the link lists of all charts before and after the edit and keeps
// what changed; the items an edit changes must be named here, by their positions in the item list.
struct EditScope
{
    // Items changed in place (their number stays).
    QList<int> items;
    // A run of items [runFirst, runFirst + runCount) the edit may replace by any number of items
    // (add, insert, delete, paste, move, sort); -1 for none.
    int runFirst = -1;
    int runCount = 0;
    // The hidden items as a whole.
    bool hiddenItems = false;
    // The schedule's baseline.
    bool baseline = false;

    static EditScope item(int index);
    static EditScope itemsAt(QList<int> indices);
    // Items may come and go in [first, first + count).
    static EditScope run(int first, int count);
    // Every item, hidden ones included.
    static EditScope wholeSchedule(const Schedule &schedule);
    // Only what every step checks for itself (memos, title, settings of the schedule, links).
    static EditScope none() { return {}; }
    // The baseline alone.
    static EditScope baselineOnly()
    {
        EditScope scope;
        scope.baseline = true;
        return scope;
    }
};

// One step: what its part of the schedule held on the other side of the edit. Undo and redo swap
// the held records with the live ones, so a step goes back and forth any number of times and never
// copies on the way. Steps name items by position: they are applied in strict order, each leaving
// the schedule exactly as it was when the next one was made.
class EditStep
{
public:
    EditStep(EditKind kind, int mergeKey);
    ~EditStep();
    EditStep(const EditStep &) = delete;
    EditStep &operator=(const EditStep &) = delete;

    EditKind kind() const { return m_kind; }
    int mergeKey() const { return m_mergeKey; }
    // An estimate of the memory the step holds.
    size_t bytes() const { return m_bytes; }
    // The item current on the side the step last left the schedule on, for the window to select
    // after undo (before the edit) and redo (after it).
    int currentItem() const { return m_current; }

private:
    friend class EditHistory;

    struct HeldRun
    {
        int first = 0;
        int liveCount = 0;
        // The run given as one that may change its length (else one item changed in place).
        bool growable = false;
        std::vector<std::unique_ptr<TItem>> held;
    };
    struct Header;
    struct HeldLink
    {
        int32_t idno = 0;
        QList<int32_t> links;
    };

    EditKind m_kind;
    int m_mergeKey;
    std::vector<HeldRun> m_runs;
    std::optional<std::vector<std::unique_ptr<TItem>>> m_hidden;
    std::optional<std::vector<TMemoBox>> m_memos;
    std::unique_ptr<Header> m_header;
    std::optional<std::array<int, 2>> m_hours;
    std::vector<HeldLink> m_links;
    std::optional<ScheduleBaseline> m_baseline;
    size_t m_bytes = 0;
    int m_current = -1;
    int m_otherCurrent = -1;
};

// What an undo or redo changed, for the window to follow.
struct StepOutcome
{
    EditKind kind = EditKind::None;
    // Items from here on moved, changed or went (-1: none).
    int firstItem = -1;
    bool itemCountChanged = false;
    bool memosChanged = false;
    bool headerChanged = false;
    bool hoursChanged = false;
    // The item to make current.
    int currentItem = -1;
    // Where the records put in lie now.
    ItemSpans items;
    // The charts outside those records whose link lists changed, by id.
    std::vector<int32_t> relinkedCharts;
};

// The edit history: a list of steps, undone from the newest back and redone forward again. A new
// edit drops the steps that were undone. `levels` steps are kept at most (the oldest go first), and
// fewer when together they hold more than `memoryCap` bytes. With `enabled` off nothing is kept.
class EditHistory
{
public:
    EditHistory();
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    static constexpr int kDefaultLevels = 100;
    static constexpr size_t kDefaultMemoryCap = size_t(256) * 1024 * 1024;

    void setLevels(int levels);
    void setMemoryCap(size_t bytes);
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }

    // Before an edit: keeps what `scope` names and what every step compares. `current` is the
    // current item before the edit. An edit of the same kind and (non-zero) `mergeKey` as the newest
    // step, made right after it, joins it instead (a run of typing is one step). Out of memory, the
    // history is emptied and the edit makes no step.
    void begin(EditKind kind, const EditScope &scope, const Schedule &schedule, const WorkingCalendar &calendar,
               int current, int mergeKey = 0);
    // After the edit: the step keeps what changed and becomes the newest one; `current` is the
    // current item after the edit. False when nothing changed (no step is kept then).
    bool commit(const Schedule &schedule, const WorkingCalendar &calendar, int current);
    // After commit: the charts outside the step's items whose link lists the edit changed, by id;
    // none when the history did not compare them (it is off, or ran out of memory).
    const std::optional<std::vector<int32_t>> &relinkedByCommit() const { return m_relinked; }
    // An edit that was begun and did not happen: nothing is kept.
    void cancel();
    bool inEdit() const { return m_open != nullptr; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < int(m_steps.size()); }
    EditKind undoKind() const { return canUndo() ? m_steps[m_done - 1]->kind() : EditKind::None; }
    EditKind redoKind() const { return canRedo() ? m_steps[m_done]->kind() : EditKind::None; }
    // The captions of the undo and redo commands now.
    QString undoCaption() const { return UndoCaption(undoKind()); }
    QString redoCaption() const { return RedoCaption(redoKind()); }
    int undoCount() const { return m_done; }
    int redoCount() const { return int(m_steps.size()) - m_done; }
    size_t bytes() const;

    // Where the records the next undo or redo takes out lie now.
    ItemSpans undoSpans() const { return canUndo() ? spansOf(*m_steps[size_t(m_done - 1)]) : ItemSpans{}; }
    ItemSpans redoSpans() const { return canRedo() ? spansOf(*m_steps[size_t(m_done)]) : ItemSpans{}; }
    // Puts the newest step back (undo) or the next undone one forward again (redo).
    StepOutcome undo(Schedule &schedule, WorkingCalendar &calendar);
    StepOutcome redo(Schedule &schedule, WorkingCalendar &calendar);
    // Drops every step (new, open, reload).
    void clear();
    // The next edit starts a step of its own even when it would join the newest one.
    void closeMerging() { m_mergeOpen = false; }

private:
    void takeBefore(EditKind kind, const EditScope &scope, const Schedule &schedule, const WorkingCalendar &calendar,
                    int current, int mergeKey);
    bool keepStep(const Schedule &schedule, const WorkingCalendar &calendar, int current);
    StepOutcome swap(EditStep &step, Schedule &schedule, WorkingCalendar &calendar);
    static ItemSpans spansOf(const EditStep &step);
    void trim();

    static std::vector<int32_t> idsOf(const EditStep &step);

    std::vector<std::unique_ptr<EditStep>> m_steps;
    std::optional<std::vector<int32_t>> m_relinked;
    int m_done = 0;
    std::unique_ptr<EditStep> m_open;
    int m_openListSize = 0;
    bool m_openHiddenHeld = false;
    // The newest step may take in the next edit of its kind and key.
    bool m_mergeOpen = false;
    bool m_merging = false;
    bool m_enabled = true;
    int m_levels = kDefaultLevels;
    size_t m_memoryCap = kDefaultMemoryCap;
};

// Runs `apply`, a change to the schedule, as one edit of `kind` over `scope` (the editor's edit
// path); true when the document changed. Given to the parts that change the schedule from afar.
using RunEdit = std::function<bool(EditKind kind, const EditScope &scope, const std::function<bool()> &apply)>;

// A deep copy of an item: its values, lines, charts and events (whose back references name the
// copy).
std::unique_ptr<TItem> CloneItem(const TItem &item);

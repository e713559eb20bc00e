#include "model/edithistory.h"

#include "model/calendar.h"
#include "model/recordcopies.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr std::array<const char16_t *, kEditKindCount> kKindNames = {
    u"タイトル編集",       u"項目追加",       u"項目挿入",         u"項目貼り付け",
    u"項目削除",           u"項目編集",       u"項目背景色変更",   u"項目フォント変更",
    u"サブ項目追加",       u"サブ項目挿入",   u"サブ項目削除",     u"チャート削除/切取",
    u"チャート編集",       u"チャート貼り付け", u"複数チャート削除", u"複数チャート編集",
    u"複数チャート貼り付け", u"チャート繰り返し作成", u"イベント編集", u"ライン数変更",
    u"メモ追加",           u"メモ変更",       u"メモ削除",         u"メモ貼り付け",
    u"チャート移動",       u"リンク線の設定", u"リンク線の解除",   u"項目移動",
    u"サブ項目移動",       u"項目の並び替え", u"項目一括削除",     u"項目の表示/非表示",
    u"CSVインポート",      u"他ファイルへ項目を移動", u"作業時間の変更", u"グループの設定",
    u"よく使うチャート",   u"ToDoリスト",     u"項目列設定",       u"項目の設定",
    u"ページ設定",         u"プロジェクト情報", u"チャート一括削除",
    u"負荷条件",           u"基準計画として保存", u"基準計画を消去",
};

QString captionOf(const QString &command, EditKind kind)
{
    const int number = int(kind);
    if (number < 1 || number > kEditKindCount)
        return command;
    return command + QStringLiteral(" - ") + QString::fromUtf16(kKindNames[number - 1]);
}

size_t textBytes(const QString &text)
{
    return size_t(text.size()) * sizeof(QChar);
}

// What a copy of an item holds, roughly: its records and their own texts.
size_t itemBytes(const TItem &item)
{
    size_t bytes = sizeof(TItem) + 16 + textBytes(item.text);
    bytes += item.lines.size() * (sizeof(TSubItem) + 16);
    for (const auto &chart : item.chartlist)
        bytes += sizeof(TChart) + 16 + textBytes(chart->text) + textBytes(chart->bikou) +
                 size_t(chart->linkidno.size()) * sizeof(int32_t);
    for (const auto &event : item.eventlist)
        bytes += sizeof(TEvent) + 16 + textBytes(event->eventname);
    return bytes;
}

std::vector<std::unique_ptr<TItem>> cloneItems(const OwnedList<TItem> &items, int first, int count)
{
    std::vector<std::unique_ptr<TItem>> clones;
    clones.reserve(size_t(count));
    for (int i = first; i < first + count; ++i)
        clones.push_back(CloneItem(*items[i]));
    return clones;
}

// Puts `replacement` in place of the items [first, first + count) of `list` and hands back those.
std::vector<std::unique_ptr<TItem>> spliceItems(OwnedList<TItem> &list, int first, int count,
                                                std::vector<std::unique_ptr<TItem>> replacement)
{
    std::vector<std::unique_ptr<TItem>> taken;
    taken.reserve(size_t(count));
    if (count == int(replacement.size())) {
        for (int k = 0; k < count; ++k) {
            taken.push_back(std::move(list[first + k]));
            list[first + k] = std::move(replacement[k]);
        }
        return taken;
    }
    OwnedList<TItem> rebuilt;
    rebuilt.reserve(list.size() - size_t(count) + replacement.size());
    const int size = int(list.size());
    for (int i = 0; i < first; ++i)
        rebuilt.push_back(std::move(list[i]));
    for (auto &item : replacement)
        rebuilt.push_back(std::move(item));
    for (int i = first; i < first + count; ++i)
        taken.push_back(std::move(list[i]));
    for (int i = first + count; i < size; ++i)
        rebuilt.push_back(std::move(list[i]));
    list.swap(rebuilt);
    return taken;
}

// Items from `first` on take their positions as their numbers again.
void renumberItems(Schedule &schedule, int first)
{
    for (int i = std::max(first, 0); i < int(schedule.itemlist.size()); ++i) {
        TItem &item = *schedule.itemlist[i];
        if (item.index == i)
            continue;
        item.index = i;
        for (const auto &line : item.lines)
            line->itemIndex = i;
        for (const auto &chart : item.chartlist)
            chart->itemIndex = i;
    }
}

} // namespace

QString UndoCaption(EditKind kind)
{
    return captionOf(QStringLiteral("元に戻す(&U)"), kind);
}

QString RedoCaption(EditKind kind)
{
    return captionOf(QStringLiteral("やり直し(&N)"), kind);
}

std::unique_ptr<TItem> CloneItem(const TItem &item)
{
    auto clone = std::make_unique<TItem>();
    static_cast<ItemFields &>(*clone) = item;
    clone->visible = item.visible;
    clone->lines.reserve(item.lines.size());
    for (const auto &line : item.lines)
        clone->lines.push_back(CopyLine(*line));
    clone->chartlist.reserve(item.chartlist.size());
    for (const auto &chart : item.chartlist)
        clone->chartlist.push_back(CopyChart(*chart));
    clone->eventlist.reserve(item.eventlist.size());
    for (const auto &event : item.eventlist) {
        auto copy = CopyEvent(*event);
        copy->item = clone.get();
        clone->eventlist.push_back(std::move(copy));
    }
    return clone;
}

// Scope -------------------------------------------------------------------------------------------

EditScope EditScope::item(int index)
{
    EditScope scope;
    scope.items = {index};
    return scope;
}

EditScope EditScope::itemsAt(QList<int> indices)
{
    EditScope scope;
    scope.items = std::move(indices);
    return scope;
}

EditScope EditScope::run(int first, int count)
{
    EditScope scope;
    scope.runFirst = first;
    scope.runCount = count;
    return scope;
}

EditScope EditScope::wholeSchedule(const Schedule &schedule)
{
    EditScope scope = run(0, int(schedule.itemlist.size()));
    scope.hiddenItems = true;
    return scope;
}

// The schedule's own values an edit may change; the view's (first day shown, time scale, panel
// width) are not the document's edits and stay as the user left them.
struct EditStep::Header : ScheduleHeader
{
    static Header of(const Schedule &schedule)
    {
        Header header;
        static_cast<ScheduleHeader &>(header) = schedule;
        return header;
    }
    // Swaps these values with the schedule's.
    void swapWith(Schedule &schedule)
    {
        std::swap(static_cast<ScheduleHeader &>(*this), static_cast<ScheduleHeader &>(schedule));
    }
};

EditStep::EditStep(EditKind kind, int mergeKey) : m_kind(kind), m_mergeKey(mergeKey) {}

EditStep::~EditStep() = default;

// History -----------------------------------------------------------------------------------------

namespace {

// The positions of the items a step holds, so that the charts outside them can be told apart.
// Spans are added in the order of the list (a move of every chart holds every item, one by one).
class HeldPositions
{
public:
    void add(int first, int count)
    {
        Q_ASSERT(m_spans.empty() || m_spans.back().first <= first);
        m_spans.push_back({first, count});
    }
    bool holds(int index) const
    {
        // The last span starting at or before `index`.
        auto after = std::upper_bound(m_spans.begin(), m_spans.end(), index,
                                      [](int value, const auto &span) { return value < span.first; });
        if (after == m_spans.begin())
            return false;
        const auto &[first, count] = *(after - 1);
        return index < first + count;
    }

private:
    std::vector<std::pair<int, int>> m_spans;
};

// Calls `visit(TChart &)` for every chart outside the held items (and outside the hidden items
// when the step holds those).
template <class Schedule_, class Visit>
void forEachChartOutside(Schedule_ &schedule, const HeldPositions &held, bool hiddenHeld, Visit visit)
{
    for (int i = 0; i < int(schedule.itemlist.size()); ++i) {
        if (held.holds(i))
            continue;
        for (const auto &chart : schedule.itemlist[i]->chartlist)
            visit(*chart);
    }
    if (hiddenHeld)
        return;
    for (const auto &item : schedule.hiddenItems)
        for (const auto &chart : item->chartlist)
            visit(*chart);
}

} // namespace

EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;

void EditHistory::setLevels(int levels)
{
    m_levels = std::max(levels, 1);
    trim();
}

void EditHistory::setMemoryCap(size_t bytes)
{
    m_memoryCap = bytes;
    trim();
}

void EditHistory::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        clear();
}

size_t EditHistory::bytes() const
{
    size_t total = 0;
    for (const auto &step : m_steps)
        total += step->bytes();
    return total;
}

void EditHistory::begin(EditKind kind, const EditScope &scope, const Schedule &schedule,
                        const WorkingCalendar &calendar, int current, int mergeKey)
{
    try {
        takeBefore(kind, scope, schedule, calendar, current, mergeKey);
    } catch (const std::bad_alloc &) {
        // No room for the copies: the edit goes on without a step, and the steps before it can no
        // longer be taken back in order.
        clear();
    }
}

void EditHistory::takeBefore(EditKind kind, const EditScope &scope, const Schedule &schedule,
                             const WorkingCalendar &calendar, int current, int mergeKey)
{
    m_open.reset();
    m_merging = false;
    if (!m_enabled)
        return;
    // A run of the same edit joins the newest step, which already holds what came before it.
    if (mergeKey != 0 && m_mergeOpen && m_done == int(m_steps.size()) && m_done > 0 &&
        m_steps.back()->kind() == kind && m_steps.back()->mergeKey() == mergeKey) {
        m_merging = true;
        return;
    }
    auto step = std::make_unique<EditStep>(kind, mergeKey);
    step->m_current = current;
    const OwnedList<TItem> &items = schedule.itemlist;
    const int count = int(items.size());

    // The run that may change its length, then the items changed in place outside it.
    std::vector<EditStep::HeldRun> runs;
    int runFirst = std::clamp(scope.runFirst, -1, count);
    int runCount = runFirst < 0 ? 0 : std::clamp(scope.runCount, 0, count - runFirst);
    if (runFirst >= 0)
        runs.push_back({runFirst, runCount, true, cloneItems(items, runFirst, runCount)});
    QList<int> single = scope.items;
    std::sort(single.begin(), single.end());
    single.erase(std::unique(single.begin(), single.end()), single.end());
    for (int index : std::as_const(single)) {
        if (index < 0 || index >= count || (runFirst >= 0 && index >= runFirst && index < runFirst + runCount))
            continue;
        runs.push_back({index, 1, false, cloneItems(items, index, 1)});
    }
    // In list order; an empty run where items come goes before the item in place at its position,
    // which the new items push down.
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) {
        return a.first < b.first || (a.first == b.first && a.growable && !b.growable);
    });
    step->m_runs = std::move(runs);
    if (scope.hiddenItems)
        step->m_hidden = cloneItems(schedule.hiddenItems, 0, int(schedule.hiddenItems.size()));

    std::vector<TMemoBox> memos;
    memos.reserve(schedule.memolist.size());
    for (const auto &memo : schedule.memolist)
        memos.push_back(*memo);
    step->m_memos = std::move(memos);
    step->m_header = std::make_unique<EditStep::Header>(EditStep::Header::of(schedule));
    step->m_hours = std::array<int, 2>{calendar.startHour(), calendar.endHour()};
    if (scope.baseline)
        step->m_baseline = schedule.baseline;

    // The links of the charts outside the held items, to see which of them the edit changes.
    HeldPositions held;
    for (const auto &run : step->m_runs)
        held.add(run.first, run.liveCount);
    forEachChartOutside(schedule, held, scope.hiddenItems, [&](const TChart &chart) {
        if (!chart.linkidno.isEmpty())
            step->m_links.push_back({chart.idno, chart.linkidno.get()});
    });
    m_open = std::move(step);
    m_openListSize = count;
    m_openHiddenHeld = scope.hiddenItems;
}


namespace {

// The chart's values; its pixel rectangle is the view's.
bool sameChart(const TChart &a, const TChart &b)
{
    if (a.rect == b.rect)
        return a == b;
    TChart placed = b;
    placed.rect = a.rect;
    return a == placed;
}

bool sameItem(const TItem &a, const TItem &b)
{
    if (!(static_cast<const ItemFields &>(a) == b) || a.visible != b.visible ||
        a.lines.size() != b.lines.size() || a.chartlist.size() != b.chartlist.size() ||
        a.eventlist.size() != b.eventlist.size())
        return false;
    for (size_t k = 0; k < a.lines.size(); ++k)
        if (!a.lines[k]->sameValues(*b.lines[k]))
            return false;
    for (size_t k = 0; k < a.chartlist.size(); ++k)
        if (!sameChart(*a.chartlist[k], *b.chartlist[k]))
            return false;
    for (size_t k = 0; k < a.eventlist.size(); ++k)
        if (!a.eventlist[k]->sameValues(*b.eventlist[k]))
            return false;
    return true;
}

bool sameItems(const std::vector<std::unique_ptr<TItem>> &held, const OwnedList<TItem> &list, int first, int count)
{
    if (int(held.size()) != count)
        return false;
    for (int k = 0; k < count; ++k)
        if (!sameItem(*held[k], *list[first + k]))
            return false;
    return true;
}

bool sameMemos(const std::vector<TMemoBox> &held, const OwnedList<TMemoBox> &list)
{
    if (held.size() != list.size())
        return false;
    for (size_t k = 0; k < held.size(); ++k)
        if (!(held[k] == *list[k]))
            return false;
    return true;
}

} // namespace

bool EditHistory::commit(const Schedule &schedule, const WorkingCalendar &calendar, int current)
{
    m_relinked.reset();
    try {
        return keepStep(schedule, calendar, current);
    } catch (const std::bad_alloc &) {
        clear();
        m_relinked.reset();
        return false;
    }
}

bool EditHistory::keepStep(const Schedule &schedule, const WorkingCalendar &calendar, int current)
{
    if (m_merging) {
        // Only typing joins a step, and it changes no links: those the step holds are told again.
        m_merging = false;
        m_steps.back()->m_otherCurrent = current;
        m_relinked = idsOf(*m_steps.back());
        return true;
    }
    if (!m_open)
        return false;
    std::unique_ptr<EditStep> step = std::move(m_open);
    step->m_otherCurrent = current;

    // Where the held spans lie now: the growable run takes the whole growth of the list, and the
    // items after it move with it.
    const int growth = int(schedule.itemlist.size()) - m_openListSize;
    bool changed = false;
    size_t bytes = sizeof(EditStep);
    int shift = 0;
    for (auto &run : step->m_runs) {
        run.first += shift;
        if (run.growable) {
            run.liveCount = std::max(0, int(run.held.size()) + growth);
            shift += growth;
        }
        changed = changed || !sameItems(run.held, schedule.itemlist, run.first, run.liveCount);
        for (const auto &item : run.held)
            bytes += itemBytes(*item);
    }
    if (step->m_hidden) {
        if (sameItems(*step->m_hidden, schedule.hiddenItems, 0, int(schedule.hiddenItems.size())))
            step->m_hidden.reset();
        else
            for (const auto &item : *step->m_hidden)
                bytes += itemBytes(*item);
    }

    if (sameMemos(*step->m_memos, schedule.memolist))
        step->m_memos.reset();
    else
        bytes += step->m_memos->size() * sizeof(TMemoBox);
    if (*step->m_header == EditStep::Header::of(schedule))
        step->m_header.reset();
    else
        bytes += sizeof(EditStep::Header);
    if ((*step->m_hours)[0] == calendar.startHour() && (*step->m_hours)[1] == calendar.endHour())
        step->m_hours.reset();
    if (step->m_baseline && *step->m_baseline == schedule.baseline)
        step->m_baseline.reset();
    else if (step->m_baseline)
        bytes += size_t(step->m_baseline->size()) * (sizeof(int32_t) + sizeof(ChartBaseline) + 16);

    // Links of the charts outside the held items: keep those that changed, with their old lists.
    // The charts outside are met in the order they were met before the edit (the edit changed
    // none of their items), so each is matched with its held list in one walk; a list the edit
    // did not touch still shares its data with the one held. Should a held list find no chart
    // in that walk, the lists are matched by id instead.
    {
        HeldPositions held;
        for (const auto &run : step->m_runs)
            held.add(run.first, run.liveCount);
        const bool hiddenHeld = step->m_hidden.has_value() || m_openHiddenHeld;
        std::vector<EditStep::HeldLink> changedLinks;
        size_t next = 0;
        forEachChartOutside(schedule, held, hiddenHeld, [&](const TChart &chart) {
            const QList<int32_t> &now = chart.linkidno.get();
            if (next < step->m_links.size() && step->m_links[next].idno == chart.idno) {
                const EditStep::HeldLink &before = step->m_links[next++];
                if (!before.links.isSharedWith(now) && before.links != now)
                    changedLinks.push_back(before);
            } else if (!now.isEmpty()) {
                changedLinks.push_back({chart.idno, {}});
            }
        });
        if (next != step->m_links.size()) {
            QHash<int32_t, QList<int32_t>> before;
            before.reserve(qsizetype(step->m_links.size()));
            for (EditStep::HeldLink &link : step->m_links)
                before.insert(link.idno, std::move(link.links));
            changedLinks.clear();
            forEachChartOutside(schedule, held, hiddenHeld, [&](const TChart &chart) {
                const auto found = before.constFind(chart.idno);
                const QList<int32_t> &now = chart.linkidno.get();
                if (found == before.constEnd()) {
                    if (!now.isEmpty())
                        changedLinks.push_back({chart.idno, {}});
                } else if (*found != now) {
                    changedLinks.push_back({chart.idno, *found});
                }
            });
        }
        step->m_links = std::move(changedLinks);
        bytes += step->m_links.size() * (sizeof(EditStep::HeldLink) + 16);
    }
    m_relinked = idsOf(*step);
    // Runs that hold the same items as the schedule now are not needed. Their charts' links were
    // compared with the items above, so the held links still name only charts outside the rest.
    std::erase_if(step->m_runs, [&](const EditStep::HeldRun &run) {
        return sameItems(run.held, schedule.itemlist, run.first, run.liveCount);
    });

    changed = changed || step->m_hidden || step->m_memos || step->m_header || step->m_hours || step->m_baseline ||
              !step->m_links.empty();
    if (!changed)
        return false;
    step->m_bytes = bytes;

    m_steps.resize(size_t(m_done));
    m_steps.push_back(std::move(step));
    m_done = int(m_steps.size());
    m_mergeOpen = true;
    trim();
    return true;
}

void EditHistory::cancel()
{
    m_open.reset();
    m_merging = false;
}

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_open.reset();
    m_merging = false;
    m_mergeOpen = false;
}

void EditHistory::trim()
{
    // The oldest steps go first; the newest one is always kept.
    size_t total = bytes();
    while (m_done > 0 && m_steps.size() > 1 &&
           (int(m_steps.size()) > m_levels || total > m_memoryCap)) {
        total -= m_steps.front()->bytes();
        m_steps.erase(m_steps.begin());
        --m_done;
    }
}

StepOutcome EditHistory::undo(Schedule &schedule, WorkingCalendar &calendar)
{
    if (!canUndo())
        return {};
    m_mergeOpen = false;
    EditStep &step = *m_steps[size_t(--m_done)];
    return swap(step, schedule, calendar);
}

StepOutcome EditHistory::redo(Schedule &schedule, WorkingCalendar &calendar)
{
    if (!canRedo())
        return {};
    m_mergeOpen = false;
    EditStep &step = *m_steps[size_t(m_done++)];
    return swap(step, schedule, calendar);
}

std::vector<int32_t> EditHistory::idsOf(const EditStep &step)
{
    std::vector<int32_t> ids;
    ids.reserve(step.m_links.size());
    for (const EditStep::HeldLink &link : step.m_links)
        ids.push_back(link.idno);
    return ids;
}

StepOutcome EditHistory::swap(EditStep &step, Schedule &schedule, WorkingCalendar &calendar)
{
    StepOutcome outcome;
    outcome.kind = step.kind();
    outcome.relinkedCharts = idsOf(step);

    // Links first: the charts outside the held items are found while the held items are still
    // the ones the lists were compared against.
    if (!step.m_links.empty()) {
        HeldPositions held;
        for (const auto &run : step.m_runs)
            held.add(run.first, run.liveCount);
        QHash<int32_t, QList<int32_t> *> wanted;
        for (EditStep::HeldLink &link : step.m_links)
            wanted.insert(link.idno, &link.links);
        forEachChartOutside(schedule, held, step.m_hidden.has_value(), [&](TChart &chart) {
            const auto found = wanted.find(chart.idno);
            if (found == wanted.end())
                return;
            QList<int32_t> now = chart.linkidno.get();
            if ((*found)->isEmpty())
                chart.linkidno.clear();
            else
                chart.linkidno = **found;
            **found = std::move(now);
            wanted.erase(found);
        });
        outcome.firstItem = 0;
    }

    // From the last run back, so that the positions of the earlier ones stay.
    int firstMoved = -1;
    for (auto run = step.m_runs.rbegin(); run != step.m_runs.rend(); ++run) {
        const int heldCount = int(run->held.size());
        run->held = spliceItems(schedule.itemlist, run->first, run->liveCount, std::move(run->held));
        if (heldCount != run->liveCount)
            firstMoved = firstMoved < 0 ? run->first : std::min(firstMoved, run->first);
        run->liveCount = heldCount;
        outcome.firstItem = outcome.firstItem < 0 ? run->first : std::min(outcome.firstItem, run->first);
    }
    // Every span where it lies on the side now shown.
    int shift = 0;
    for (auto &run : step.m_runs) {
        run.first += shift;
        shift += run.liveCount - int(run.held.size());
    }
    if (firstMoved >= 0) {
        renumberItems(schedule, firstMoved);
        outcome.itemCountChanged = true;
    }
    if (step.m_hidden) {
        std::vector<std::unique_ptr<TItem>> held = std::move(*step.m_hidden);
        step.m_hidden = spliceItems(schedule.hiddenItems, 0, int(schedule.hiddenItems.size()), std::move(held));
        outcome.itemCountChanged = true;
        outcome.firstItem = 0;
    }
    if (step.m_memos) {
        std::vector<TMemoBox> now;
        now.reserve(schedule.memolist.size());
        for (const auto &memo : schedule.memolist)
            now.push_back(*memo);
        // Memo boxes that stay keep their records, so that a pointer to one stays good.
        std::vector<TMemoBox> &held = *step.m_memos;
        while (schedule.memolist.size() > held.size())
            schedule.memolist.pop_back();
        for (size_t k = 0; k < held.size(); ++k) {
            if (k < schedule.memolist.size())
                *schedule.memolist[k] = held[k];
            else
                schedule.memolist.push_back(std::make_unique<TMemoBox>(held[k]));
        }
        held = std::move(now);
        outcome.memosChanged = true;
    }
    if (step.m_header) {
        step.m_header->swapWith(schedule);
        outcome.headerChanged = true;
    }
    if (step.m_hours) {
        const std::array<int, 2> now{calendar.startHour(), calendar.endHour()};
        calendar.setWorkingHours((*step.m_hours)[0], (*step.m_hours)[1]);
        step.m_hours = now;
        outcome.hoursChanged = true;
    }
    // The view draws the baseline afresh after every undo and redo.
    if (step.m_baseline)
        std::swap(*step.m_baseline, schedule.baseline);
    outcome.currentItem = step.m_current;
    std::swap(step.m_current, step.m_otherCurrent);
    outcome.items = spansOf(step);
    return outcome;
}

ItemSpans EditHistory::spansOf(const EditStep &step)
{
    ItemSpans spans;
    spans.all = step.m_hidden.has_value();
    for (const auto &run : step.m_runs)
        spans.spans.push_back({run.first, run.liveCount});
    return spans;
}

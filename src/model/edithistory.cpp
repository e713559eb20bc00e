#include "model/edithistory.h"

#include "model/recordcopies.h"

#include <array>

namespace {

constexpr std::array<const char16_t *, kEditKindCount> kKindNames = {
    u"タイトル編集",       u"項目追加",       u"項目挿入",         u"項目貼り付け",
    u"項目削除",           u"項目編集",       u"項目背景色変更",   u"項目フォント変更",
    u"サブ項目追加",       u"サブ項目挿入",   u"サブ項目削除",     u"チャート削除/切取",
    u"チャート編集",       u"チャート貼り付け", u"複数チャート削除", u"複数チャート編集",
    u"複数チャート貼り付け", u"チャート繰り返し作成", u"イベント編集", u"ライン数変更",
    u"メモ追加",           u"メモ変更",       u"メモ削除",         u"メモ貼り付け",
};

const QString kUndoCaption = QStringLiteral("元に戻す(&U)");

} // namespace

QString UndoCaption(EditKind kind)
{
    const int number = int(kind);
    if (number < 1 || number > kEditKindCount)
        return kUndoCaption;
    return kUndoCaption + QStringLiteral(" - ") + QString::fromUtf16(kKindNames[number - 1]);
}

EditHistory::EditHistory() = default;
EditHistory::~EditHistory() = default;

void EditHistory::record(EditKind kind, const EditContext &context, const Schedule &schedule,
                         bool undoInvalid)
{
    reset();
    if (undoInvalid || kind == EditKind::None) {
        notify();
        return;
    }
    try {
        takeSnapshot(kind, context, schedule);
    } catch (...) {
        // A half-taken snapshot would put back a part of the item: keep nothing instead.
        reset();
        notify();
        throw;
    }
    notify();
}

void EditHistory::takeSnapshot(EditKind kind, const EditContext &context, const Schedule &schedule)
{
    m_holder.kind = uint8_t(kind);
    const TItem *item = context.currentItem;
    switch (kind) {
    case EditKind::ItemAdd:
    case EditKind::ItemInsert:
    case EditKind::ItemPaste:
        if (item)
            m_holder.index = item->index;
        break;
    case EditKind::ItemDelete:
    case EditKind::ItemEdit:
    case EditKind::ItemColor:
    case EditKind::ItemFont:
    case EditKind::LineAdd:
    case EditKind::LineInsert:
    case EditKind::LineDelete:
    case EditKind::ChartRepeat:
    case EditKind::LineCount:
        if (item)
            CopyItem(*item, m_holder);
        break;
    case EditKind::ChartDelete:
    case EditKind::ChartEdit:
    case EditKind::ChartPaste:
        if (item)
            CopyItemCharts(*item, m_holder);
        break;
    case EditKind::ChartsDelete:
    case EditKind::ChartsEdit: {
        // Every chart of each item that holds a selected chart, item by item.
        QList<int> items;
        for (const TChart *chart : context.selection)
            if (!items.contains(chart->itemIndex))
                items.append(chart->itemIndex);
        for (int index : std::as_const(items)) {
            if (index < 0 || index >= int(schedule.itemlist.size()))
                continue;
            for (const auto &chart : schedule.itemlist[index]->chartlist) {
                auto copy = CopyChart(*chart);
                copy->itemIndex = index;
                m_chartCopies.push_back(std::move(copy));
            }
        }
        break;
    }
    case EditKind::ChartsPaste:
        m_pastedCharts = context.selection;
        break;
    case EditKind::EventEdit:
        if (item)
            CopyItemEvents(*item, m_holder);
        break;
    case EditKind::MemoAdd:
    case EditKind::MemoPaste:
        if (context.currentMemo)
            m_memo.memoIndex = context.currentMemo->memoIndex;
        break;
    case EditKind::MemoEdit:
    case EditKind::MemoDelete:
        if (context.currentMemo)
            m_memo = *context.currentMemo;
        break;
    case EditKind::TitleEdit:
    case EditKind::None:
        break;
    }
}

void EditHistory::clear()
{
    reset();
    notify();
}

void EditHistory::reset()
{
    ClearCopy(m_holder);
    m_chartCopies.clear();
    m_pastedCharts.clear();
    m_memo = TMemoBox();
}

void EditHistory::notify()
{
    if (changed)
        changed();
}

#include "edit/undocontroller.h"

#include "edit/editorstate.h"
#include "edit/item/itempanelops.h"
#include "model/undo.h"
#include "platform/ui/freezeredraw.h"
#include "platform/ui/prompts.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>

namespace {

bool isMemoKind(EditKind kind)
{
    return kind >= EditKind::MemoAdd && kind <= EditKind::MemoPaste;
}

} // namespace

std::span<const CommandBinding<UndoController>> UndoController::bindings()
{
    static constexpr CommandBinding<UndoController> table[] = {
        {"actUndo", &UndoController::actUndoExecute},
    };
    return table;
}

UndoController::UndoController(EditorState &state, const UndoViewAccess &view, const CommandLookup &commands,
                               QObject *parent)
    : QObject(parent), m_state(state), m_view(view), m_commands(commands)
{
    setObjectName(QStringLiteral("undoController"));
    BindCommands(commands, bindings(), this);
    m_state.history.changed = [this] { historyChanged(); };
    historyChanged();
}

UndoController::~UndoController()
{
    m_state.history.changed = nullptr;
}

void UndoController::historyChanged()
{
    QAction *undo = BoundAction(m_commands, QStringLiteral("actUndo"));
    if (!undo)
        return;
    undo->setText(m_state.history.caption());
    undo->setEnabled(m_state.history.canUndo());
}

void UndoController::actUndoExecute()
{
    if (m_view.deselectCharts)
        m_view.deselectCharts();
    m_state.chartEdit.currentEvent = nullptr;
    EditHistory &history = m_state.history;
    if (!history.canUndo())
        return;
    const EditKind kind = history.kind();
    // The memo a memo edit named may go now.
    if (isMemoKind(kind))
        m_state.chartEdit.currentMemo = nullptr;
    // Editors hand back what they hold before the schedule changes under them.
    if (m_view.window)
        m_view.window->setFocus();

    FreezeRedraw freeze(m_view.window);
    UndoOutcome outcome;
    if (kind == EditKind::TitleEdit) {
        restoreTitle();
        outcome.restored = true;
    } else {
        try {
            outcome = RestoreSnapshot(history, m_state.schedule);
        } catch (const std::exception &failure) {
            // Nothing was put back: say so, and keep the schedule and the snapshot as they are.
            prompts().error(QStringLiteral("TfrmMain:") + QString::fromLocal8Bit(failure.what()));
            return;
        }
    }
    // A snapshot that names nothing that exists any more cannot be put back later either.
    history.clear();
    if (!outcome.restored)
        return;

    Schedule &schedule = m_state.schedule;
    const int count = int(schedule.itemlist.size());
    if (outcome.item >= 0 && outcome.heightBefore >= 0)
        ReanchorMemos(schedule, *schedule.itemlist[outcome.item], outcome.heightBefore);
    m_state.itemSelection.line = -1;
    if (outcome.item >= 0)
        m_state.currentItem = outcome.item;
    else
        m_state.currentItem = count == 0 ? -1 : std::clamp(m_state.currentItem, 0, count - 1);
    if (m_view.layoutItems)
        m_view.layoutItems(std::max(outcome.layoutFrom, 0));
    if (m_view.chartsChanged)
        m_view.chartsChanged();
    emit itemSelected(m_state.currentItem);
    emit documentChanged();
}

void UndoController::restoreTitle()
{
    QLineEdit *title = m_view.edtHdTitle;
    if (!title)
        return;
    title->undo();
    const QString text = title->text();
    {
        // Setting the text empties the box's own undo buffer.
        QSignalBlocker quiet(title);
        title->setText(text);
    }
    m_state.schedule.title = text;
}

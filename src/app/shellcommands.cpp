/*
 * Holds the window shell's commands that belong to no editing area. A static table binds each
 * command name to a member; the constructor hands that table to `BindCommands`. The constructor
 * also installs a help handler for F1 in dialogs, which captures `this`; the destructor removes
 * it. The cut, copy and paste commands act only on the widget that has focus. The calendar command
 * recomputes the charts' loads when the calendar changed.
 */
#include "app/shellcommands.h"

#include "app/documentcontroller.h"
#include "edit/editorstate.h"
#include "app/helptopics.h"
#include "platform/ui/dialogbase.h"
#include "app/viewcontroller.h"
#include "model/ui/dlgcalendar.h"
#include "platform/ui/prompts.h"
#include "settings/settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

const QString kProductName = QStringLiteral("けるばろ２");

// The standard text commands act on the focused edit box only.
template <class Run> void withFocusedEditor(Run run)
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *box = qobject_cast<QComboBox *>(focus))
        focus = box->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        run(line, line->isReadOnly());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        run(plain, plain->isReadOnly());
    else if (auto *rich = qobject_cast<QTextEdit *>(focus))
        run(rich, rich->isReadOnly());
}

} // namespace

std::span<const CommandBinding<ShellCommands>> ShellCommands::bindings()
{
    // Each entry pairs a command name with the member it runs.
    static constexpr CommandBinding<ShellCommands> table[] = {
        {"actExit", &ShellCommands::actExitExecute},
        {"actCalender", &ShellCommands::actCalenderExecute},
        {"actHelpTopics", &ShellCommands::actHelpTopicsExecute},
        {"actAbout", &ShellCommands::actAboutExecute},
        {"actEditCut1", &ShellCommands::actEditCut1Execute},
        {"actEditCopy1", &ShellCommands::actEditCopy1Execute},
        {"actEditPaste1", &ShellCommands::actEditPaste1Execute},
    };
    return table;
}

ShellCommands::ShellCommands(EditorState &state, QWidget *window, ViewController &view,
                             DocumentController &documents, const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_window(window), m_view(view), m_documents(documents)
{
    setObjectName(QStringLiteral("shellCommands"));
    BindCommands(commands, bindings(), this);
    // F1 in any dialog opens the guide at that dialog's page, in a window the dialog owns so that
    // it can be read while the dialog waits.
    DialogBase::setHelpHandler([this](QWidget *dialog, const QString &topic) {
        ShowHelpWindow(dialog, m_state.document.programFolder, topic);
    });
}

ShellCommands::~ShellCommands()
{
    // Removes the handler so that a later F1 in a dialog cannot call into this destroyed object.
    DialogBase::setHelpHandler({});
}

void ShellCommands::actExitExecute()
{
    m_window->close();
}

void ShellCommands::actCalenderExecute()
{
    // A cancelled dialog leaves the charts, view and change state untouched.
    if (!RunCalendarCommand(m_window, m_state.calendar))
        return;
    // Loads and information texts count working days: every chart takes the new calendar.
    for (auto *list : {&m_state.schedule.itemlist, &m_state.schedule.hiddenItems})
        for (auto &item : *list)
            for (auto &chart : item->chartlist)
                ComputeLoadRatio(*chart, m_state.calendar);
    m_view.calendarChanged();
    // The change is recorded after the loads and the view are updated.
    m_state.edits.changeWithoutStep();
}

void ShellCommands::actHelpTopicsExecute()
{
    OpenHelpTopics(m_window, m_state.document.programFolder);
}

void ShellCommands::actAboutExecute()
{
    prompts().information(kProductName + QStringLiteral("\nVersion ") + QString::fromLatin1(kSettingsVersion));
}

void ShellCommands::actEditCut1Execute()
{
    // Cut and paste skip read-only boxes because they would change the text; copy also works in
    // read-only boxes.
    withFocusedEditor([](auto *editor, bool readOnly) {
        if (!readOnly)
            editor->cut();
    });
}

void ShellCommands::actEditCopy1Execute()
{
    withFocusedEditor([](auto *editor, bool) { editor->copy(); });
}

void ShellCommands::actEditPaste1Execute()
{
    withFocusedEditor([](auto *editor, bool readOnly) {
        if (!readOnly)
            editor->paste();
    });
}

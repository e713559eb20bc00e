#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <span>

class DocumentController;
class QWidget;
class ViewController;
struct EditorState;

// The commands of the window shell that belong to no editing area: exit, the holiday calendar,
// help, about, and the three text commands that act on the focused edit box.
class ShellCommands : public QObject
{
    Q_OBJECT
public:
    ShellCommands(EditorState &state, QWidget *window, ViewController &view, DocumentController &documents,
                  const CommandLookup &commands, QObject *parent = nullptr);
    ~ShellCommands() override;

    static std::span<const CommandBinding<ShellCommands>> bindings();

    void actExitExecute();
    void actCalenderExecute();
    void actHelpTopicsExecute();
    void actAboutExecute();
    void actEditCut1Execute();
    void actEditCopy1Execute();
    void actEditPaste1Execute();

private:
    EditorState &m_state;
    QWidget *m_window;
    ViewController &m_view;
    DocumentController &m_documents;
};

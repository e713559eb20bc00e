#pragma once

#include "platform/ui/commandbinding.h"

#include <QObject>

#include <span>

class DocumentController;
class QWidget;
struct EditorState;

// The two commands that reach the network: loading a schedule from a web address into a
// read-only document, and the check for a newer published version (from the menu, and once at
// the first showing of the window when `StartVersionCheck` is on).
class WebLoadController : public QObject
{
    Q_OBJECT
public:
    WebLoadController(EditorState &state, DocumentController &documents, QWidget *window,
                      const CommandLookup &commands, QObject *parent = nullptr);

    static std::span<const CommandBinding<WebLoadController>> bindings();

    void actWebLoadExecute();
    void actVersionCheckExecute();

    // Reads the update notice and compares its version with ours. From the menu every outcome is
    // told; at start-up only a newer version is, and failures are silent.
    void CheckForUpdate(bool fromMenu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditorState &m_state;
    DocumentController &m_documents;
    QWidget *m_window;
    bool m_shown = false;
};

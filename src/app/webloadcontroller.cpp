/*
 * Binds the two network commands to their actions and runs them against the editor state and the
 * document controller. The constructor also watches the main window, so that on its first Show
 * event an update check is queued when StartVersionCheck is set. The web load asks to save a
 * modified document, runs a modal dialog and hands the downloaded file and its address to the
 * document controller. The version check downloads the notice into memory, compares the version it
 * names and can open the web site.
 */
#include "app/webloadcontroller.h"

#include "app/documentcontroller.h"
#include "edit/editorstate.h"
#include "file/ui/dlgwebload.h"
#include "file/ui/webdownload.h"
#include "file/webload.h"
#include "platform/ui/modalrun.h"
#include "platform/ui/prompts.h"

#include <QBuffer>
#include <QEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

// The update notice is a short text; it must come quickly or not at all.
constexpr int kNoticeTimeoutMs = 500;
// The byte limit handed to the request for the notice.
constexpr qint64 kMaxNoticeBytes = 64 * 1024;

} // namespace

std::span<const CommandBinding<WebLoadController>> WebLoadController::bindings()
{
    // A static table, so the span returned still points at live storage after the function
    // returns.
    static constexpr CommandBinding<WebLoadController> table[] = {
        {"actWebLoad", &WebLoadController::actWebLoadExecute},
        {"actVersionCheck", &WebLoadController::actVersionCheckExecute},
    };
    return table;
}

WebLoadController::WebLoadController(EditorState &state, DocumentController &documents, QWidget *window,
                                     const CommandLookup &commands, QObject *parent)
    : QObject(parent), m_state(state), m_documents(documents), m_window(window)
{
    setObjectName(QStringLiteral("webLoadController"));
    BindCommands(commands, bindings(), this);
    // Both commands are enabled once, here, and this code never disables them.
    for (const CommandBinding<WebLoadController> &binding : bindings())
        BoundAction(commands, QLatin1String(binding.name))->setEnabled(true);
    // The filter is how the controller learns that the window was shown for the first time.
    window->installEventFilter(this);
}

bool WebLoadController::eventFilter(QObject *watched, QEvent *event)
{
    // m_shown keeps the start-up check to one run, although the window may be shown again later.
    if (watched == m_window && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        // After the window has painted, so a slow server keeps nothing blank.
        if (m_state.settings.StartVersionCheck)
            QTimer::singleShot(0, this, [this] { CheckForUpdate(false); });
    }
    return QObject::eventFilter(watched, event);
}

void WebLoadController::actWebLoadExecute()
{
    // False means the user cancelled the save question, and the current document stays open.
    if (!m_documents.AskSaveIfModified())
        return;
    TdlgWebLoad dialog(m_state.settings, m_window);
    // The current document is given up only for a schedule that has arrived whole.
    if (RunModal(dialog) != QDialog::Accepted || dialog.downloadedFile().isEmpty())
        return;
    m_documents.openWebDocument(dialog.downloadedFile(), dialog.address());
}

void WebLoadController::actVersionCheckExecute()
{
    CheckForUpdate(true);
}

void WebLoadController::CheckForUpdate(bool fromMenu)
{
    // With no notice address set, the notice stays empty and read stays false, so the failure
    // branch handles it.
    QByteArray notice;
    bool read = false;
    if (!m_state.settings.UpdateNoticeURL.isEmpty()) {
        QBuffer buffer(&notice);
        // The buffer writes into notice and is destroyed at the end of this block, while notice
        // lives on for the parsing below.
        buffer.open(QIODevice::WriteOnly);
        WebRequest request;
        request.address = m_state.settings.UpdateNoticeURL;
        request.proxyServer = m_state.settings.ProxyServer;
        request.proxyPort = m_state.settings.ProxyPort;
        request.timeoutMs = kNoticeTimeoutMs;
        request.maxBytes = kMaxNoticeBytes;
        WebDownload download;
        // The window keeps painting, but takes no commands while the check runs.
        read =
            download.run(request, &buffer, QEventLoop::ExcludeUserInputEvents) == WebDownload::Outcome::Done;
    }
    // At start-up a failed or missing notice is dropped without a word; only a check from the menu
    // warns.
    if (!read) {
        if (fromMenu)
            prompts().warning(WebLoad::kNoUpdateInfo);
        return;
    }

    const QString text = QString::fromUtf8(notice);
    if (WebLoad::IsNewerVersion(WebLoad::NoticeVersion(text))) {
        // The site opens only after a Yes and only when its address passes IsLoadableAddress; the
        // address is trimmed before it becomes a URL.
        if (prompts().confirm(WebLoad::NewerVersionQuestion(WebLoad::NoticeVersionText(text))) ==
                Prompts::Answer::Yes &&
            WebLoad::IsLoadableAddress(m_state.settings.WebSiteURL))
            prompts().openUrl(QUrl(m_state.settings.WebSiteURL.trimmed()));
    } else if (fromMenu) {
        prompts().information(WebLoad::kLatestVersion);
    }
}

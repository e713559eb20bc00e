/*
 * Runs one HTTP GET through QNetworkAccessManager and writes the body into a device while `run`
 * waits in a local event loop. The reply's signals feed `readBody`, which counts and writes each
 * chunk, and `replyFinished`, which sorts the ending into an outcome. `fail` ends the fetch early
 * for a refused address, an oversize body, a passed deadline, a write error or a cancel. m_reply
 * marks a running fetch: both ending paths clear it before the reply is aborted or deleted and
 * then quit m_loop, so handlers that fire later find it null and return.
 */
#include "file/ui/webdownload.h"

#include "file/webload.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// A server's reason phrase is shown to the user; a long one is cut.
constexpr qsizetype kMaxReasonLength = 200;

} // namespace

WebDownload::WebDownload(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this)) {}

WebDownload::~WebDownload()
{
    // Destroying the object while a fetch runs aborts the reply and quits the waiting loop.
    cancel();
}

WebDownload::Outcome WebDownload::run(const WebRequest &request, QIODevice *target,
                                      QEventLoop::ProcessEventsFlags flags)
{
    // run must not be called again while a fetch is still running.
    Q_ASSERT(!m_reply);
    m_outcome = Outcome::None;
    m_errorText.clear();
    m_received = 0;
    m_maxBytes = request.maxBytes;
    m_target = target;
    // A refused address returns at once without any request, and m_reply stays null.
    if (!WebLoad::IsLoadableAddress(request.address)) {
        fail(Outcome::Refused, WebLoad::kOnlyHttp);
        return m_outcome;
    }

    // Without a proxy of our own the connection is direct, whatever the environment says.
    m_manager->setProxy(
        request.proxyServer.isEmpty()
            ? QNetworkProxy(QNetworkProxy::NoProxy)
            : QNetworkProxy(QNetworkProxy::HttpProxy, request.proxyServer, quint16(request.proxyPort)));
    QNetworkRequest get(QUrl(request.address.trimmed()));
    // When no data comes for this long, Qt aborts the reply with OperationCanceledError, which
    // replyFinished maps to TimedOut.
    get.setTransferTimeout(request.timeoutMs);
    get.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kelvaro2"));
    get.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed only to addresses as safe as the first (never https to http).
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply *reply = m_manager->get(get);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        // The lambda captures its own reply, so a signal from an earlier reply that was already
        // dropped is ignored.
        if (reply != m_reply)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const qint64 expected = length.isValid() ? length.toLongLong() : -1;
        // An announced Content-Length above the limit stops the fetch before any body is read. An
        // unknown length (-1) passes this check, and the size is then checked as bytes arrive in
        // readBody.
        if (expected > m_maxBytes) {
            fail(Outcome::TooLarge, WebLoad::kTooLarge);
            return;
        }
        emit started(expected);
    });
    connect(reply, &QNetworkReply::readyRead, this, &WebDownload::readBody);
    connect(reply, &QNetworkReply::downloadProgress, this, &WebDownload::progress);
    connect(reply, &QNetworkReply::finished, this, &WebDownload::replyFinished);

    // The deadline timer is local to run, so it cannot fire after run has returned.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { fail(Outcome::TimedOut, WebLoad::kDeadlinePassed); });
    if (request.deadlineMs > 0)
        deadline.start(request.deadlineMs);

    QEventLoop loop;
    m_loop = &loop;
    // If the reply ended before the loop started, m_reply is already null; a quit issued before
    // exec would be lost, so exec is skipped.
    if (m_reply)
        loop.exec(flags);
    m_loop = nullptr;
    return m_outcome;
}

bool WebDownload::isRunning() const
{
    return !m_reply.isNull();
}

void WebDownload::cancel()
{
    if (m_reply)
        fail(Outcome::Cancelled);
}

void WebDownload::fail(Outcome outcome, const QString &text)
{
    m_outcome = outcome;
    m_errorText = text;
    if (QNetworkReply *reply = m_reply) {
        // The outcome is decided: what the reply reports while it stops no longer counts.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_loop)
        m_loop->quit();
}

void WebDownload::readBody()
{
    if (!m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    // Example: with maxBytes 1000 and chunks of 600 and then 500, the second chunk brings the
    // count to 1100. The fetch stops as TooLarge before that chunk is written.
    if (m_received > m_maxBytes) {
        fail(Outcome::TooLarge, WebLoad::kTooLarge);
        return;
    }
    // A short write counts as Failed, with the device's own error text.
    if (m_target->write(bytes) != bytes.size())
        fail(Outcome::Failed, m_target->errorString());
}

void WebDownload::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // What is left of the body; a reply stopped by its time-out has none.
    if (reply->isOpen())
        readBody();
    // readBody may have failed the fetch, which already set the outcome and quit the loop.
    if (!m_reply)
        return;
    // Status and error are read before m_reply is cleared. The reply itself stays alive until
    // deleteLater runs, so the reason phrase can still be read below.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    m_reply = nullptr;
    reply->deleteLater();
    if (error == QNetworkReply::NoError) {
        m_outcome = Outcome::Done;
    } else if (status.isValid() && status.toInt() >= 400) {
        m_outcome = Outcome::HttpError;
        m_errorText = QStringLiteral("%1 %2")
                          .arg(status.toInt())
                          .arg(QString::fromLatin1(
                                   reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                                   .left(kMaxReasonLength));
    } else if (error == QNetworkReply::OperationCanceledError) {
        // Only the transfer time-out stops a reply without us.
        m_outcome = Outcome::TimedOut;
        m_errorText = WebLoad::kTimedOut;
    } else {
        m_outcome = Outcome::Failed;
        m_errorText = reply->errorString();
    }
    if (m_loop)
        m_loop->quit();
}

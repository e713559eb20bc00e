#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One GET of a web address.
struct WebRequest
{
    QString address;
    // An HTTP proxy when the server is given.
    QString proxyServer;
    int proxyPort = 0;
    // Longest wait for the next bytes, in milliseconds.
    int timeoutMs = 30000;
    // Longest time the whole fetch may take, in milliseconds; 0 for no limit. A server that sends
    // a byte now and then never trips the wait above.
    int deadlineMs = 0;
    // A body above this size is refused.
    qint64 maxBytes = 0;
};

// Fetches one web address into a device on the user-interface thread: only http and https, with a
// size limit and a time-out, and a way to stop. `run()` waits in a local event loop, so the
// window keeps painting meanwhile.
class WebDownload : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        None,      // nothing ran yet
        Done,      // the body is in the device
        Refused,   // not an http or https address
        HttpError, // the server answered with an error status
        TimedOut,  // nothing came for the wait, or the whole fetch took too long
        TooLarge,
        Failed, // any other network or write failure
        Cancelled,
    };

    explicit WebDownload(QObject *parent = nullptr);
    ~WebDownload() override;

    // Fetches `request` into `target` (open for writing) and returns when it ended.
    Outcome run(const WebRequest &request, QIODevice *target,
                QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Stops a running fetch; it ends as Cancelled.
    void cancel();
    bool isRunning() const;

    Outcome outcome() const { return m_outcome; }
    // What went wrong, for the user: the status line of an HTTP error, the network's own text.
    QString errorText() const { return m_errorText; }

signals:
    // The answer has begun; `expected` is the announced size or -1.
    void started(qint64 expected);
    void progress(qint64 received, qint64 expected);

private:
    void fail(Outcome outcome, const QString &text = QString());
    void readBody();
    void replyFinished();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QIODevice *m_target = nullptr;
    QEventLoop *m_loop = nullptr;
    qint64 m_maxBytes = 0;
    qint64 m_received = 0;
    Outcome m_outcome = Outcome::None;
    QString m_errorText;
};

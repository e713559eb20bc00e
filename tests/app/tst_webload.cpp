// Schedules loaded from the web and the update check, against a small HTTP server of the test's
// own on 127.0.0.1: the schedule opens read-only under its address, every failure keeps the
// current document, and the notice's version decides what the check says.

#include "app/webloadcontroller.h"
#include "file/schedulereader.h"
#include "file/ui/dlgproxy.h"
#include "file/ui/dlgwebload.h"
#include "platform/ui/modalrun.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// An HTTP/1.0 server answering GET requests from a table of paths; a path without an answer is
// never answered at all. Requests through a proxy (absolute addresses) are answered by path too.
class TinyHttpServer : public QObject
{
public:
    struct Answer
    {
        QByteArray statusLine = "200 OK";
        QByteArray body;
        bool announceLength = true;
        // Above 0: the body is sent one byte every so many milliseconds, and never ends.
        int trickleMs = 0;
    };

    // Listens on the loopback address at a port the system picks; url() and port() read that port
    // afterwards, so every test address depends on this listen having succeeded.
    TinyHttpServer()
    {
        // One newConnection signal can stand for several waiting connections, so the loop drains
        // them all.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            qWarning("the test server does not listen");
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    quint16 port() const { return m_server.serverPort(); }

    // Keyed by the exact request target after any proxy prefix is removed. Tests fill it before
    // the request arrives, and it is read when that request's headers are complete.
    QHash<QByteArray, Answer> answers;
    // The first line of every request whose headers arrived, recorded before the answer lookup, so
    // requests left unanswered are counted too.
    QList<QByteArray> requestLines;

private:
    // The socket is parented to the server object, so destroying the server in cleanup() also ends
    // every open connection. Each socket has its own buffer, shared with the lambda through a
    // shared_ptr.
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto request = std::make_shared<QByteArray>();
        // A request may come in several pieces, so data is collected until the blank line that
        // ends the headers. Any request body is ignored.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            // For example "GET /sample.xml HTTP/1.1".
            const QByteArray line = request->left(request->indexOf("\r\n"));
            requestLines.append(line);
            // value(1) yields an empty array when the line has no second word, and an empty target
            // matches no answer.
            QByteArray target = line.split(' ').value(1);
            if (target.startsWith("http://"))
                target = target.mid(target.indexOf('/', 7));
            const auto answer = answers.constFind(target);
            // The socket stays open and nothing is written, so the client waits until its own time
            // limit or a cancel ends the load. "/slow.xml" relies on this.
            if (answer == answers.cend())
                return; // a server that has stopped answering
            QByteArray reply = "HTTP/1.0 " + answer->statusLine + "\r\nContent-Type: text/xml\r\n";
            // Trickle mode sends headers without a length, then one "<" per tick forever. The
            // timer is a child of the socket, so it dies with it.
            if (answer->trickleMs > 0) {
                socket->write(reply + "\r\n");
                auto *timer = new QTimer(socket);
                connect(timer, &QTimer::timeout, socket, [socket] { socket->write("<"); });
                timer->start(answer->trickleMs);
                return;
            }
            if (answer->announceLength)
                reply += "Content-Length: " + QByteArray::number(answer->body.size()) + "\r\n";
            reply += "\r\n" + answer->body;
            // disconnectFromHost() flushes the pending data before closing. For a body without
            // Content-Length, the close is the only sign of its end.
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
};

// An unreadable sample gives an empty array, which is then served as an empty 200 body.
QByteArray sampleBytes()
{
    QFile file(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a schedule file into a fresh schedule that is separate from any window, to give the item
// count a loaded web schedule must match.
int itemCountOf(const QString &path)
{
    Settings settings;
    Schedule schedule;
    WorkingCalendar calendar;
    schedule.InitNewSchedule(45000);
    ScheduleReadObserver observer;
    ReadSchedule(path, schedule, calendar, settings, observer);
    return int(schedule.itemlist.size());
}

// What one run of the web-load dialog showed.
struct DialogRun
{
    // Only the non-empty entries appear here, as the history test shows with three entries of six
    // slots.
    QStringList offered; // the history in the address box
    QString firstText;   // the address box's text when the dialog opened
    QString message;     // lblMsg after "開く"
    // Read before the dialog closes, because by the time the load is over the file must already be
    // gone.
    QString downloaded;  // the temporary file, while the dialog was open
    // True only when the permissions are exactly owner read and write, with nothing for group or
    // others.
    bool privateFile = false;
    // Plain text means a status line containing markup is shown literally and not rendered.
    bool plainText = false;
    bool addressHasFocus = false; // after "開く"
    // -1 means the runner never ran, so the dialog did not open.
    int result = -1;
};

} // namespace

class TestWebLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schedulesOpenReadOnlyUnderTheirAddress();
    void failuresKeepTheCurrentDocument_data();
    void failuresKeepTheCurrentDocument();
    void theSameAddressTwiceKeepsOneEntryAtTheTop();
    void theProxyOfTheSettingsCarriesTheRequest();
    void aModifiedDocumentIsOfferedASaveFirst();
    void versionCheckFromTheMenu_data();
    void versionCheckFromTheMenu();
    void startUpCheck_data();
    void startUpCheck();

private:
    // Runs "WEB上のデータを読み込む" on `address`: "開く" once, then the dialog is closed.
    DialogRun loadFromWeb(TfrmMain &window, const QString &address, qint64 sizeLimit = 1024 * 1024,
                          int cancelAfterMs = -1);
    // An empty list means every load removed its own download from the test's temporary folder.
    QStringList leftDownloads() const
    {
        return QDir(m_temp->path()).entryList({QStringLiteral("KELV_WEB_TEMP_*")}, QDir::Files);
    }

    // The temporary folder lives for the whole test case, while the server is rebuilt for each
    // test function in init().
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<TinyHttpServer> m_server;
};

void TestWebLoad::initTestCase()
{
    WindowFixture::isolateHome();
    // Downloads go to a temporary folder of this test, where leftovers can be seen.
    m_temp = std::make_unique<QTemporaryDir>();
    // Set before any window exists, so that temporary files made on Unix go into the watched
    // folder.
    qputenv("TMPDIR", m_temp->path().toUtf8());
}

void TestWebLoad::init()
{
    // A fresh server for each test starts with just these two answers and no recorded requests.
    // Tests add further answers themselves.
    m_server = std::make_unique<TinyHttpServer>();
    m_server->answers.insert("/sample.xml", {"200 OK", sampleBytes(), true});
    m_server->answers.insert("/missing.xml", {"404 Not Found", "<html>gone</html>", true});
}

void TestWebLoad::cleanup()
{
    // Closes the listening socket and every child socket, which ends trickles and unanswered waits
    // before the next test.
    m_server.reset();
}

// Installs a runner that acts inside the modal dialog, then triggers the menu action. The lambda
// fills run by reference, so every value is taken while the dialog is still open.
DialogRun TestWebLoad::loadFromWeb(TfrmMain &window, const QString &address, qint64 sizeLimit,
                                   int cancelAfterMs)
{
    DialogRun run;
    ScopedModalRunner runner([&](QDialog &dialog) {
        auto &web = static_cast<TdlgWebLoad &>(dialog);
        auto *box = web.findChild<QComboBox *>(QStringLiteral("cmbURL"));
        for (int i = 0; i < box->count(); ++i)
            run.offered.append(box->itemText(i));
        run.firstText = box->currentText();
        // 300 ms lets an unanswered server fail quickly. When a cancel is scheduled, 10 s keeps
        // the time limit from firing first, so the cancel click is what ends the wait.
        web.setTransferTimeout(cancelAfterMs >= 0 ? 10000 : 300);
        // A server that sends a byte now and then meets the time limit of the whole load.
        if (address.contains(QLatin1String("trickle")))
            web.setDeadline(1000);
        web.setSizeLimit(sizeLimit);
        // Set after firstText is read, so firstText holds what the dialog preset.
        box->setEditText(address);
        if (cancelAfterMs >= 0)
            QTimer::singleShot(cancelAfterMs, &web, [&web] { web.cancelButton()->click(); });
        // The values read below assume the click returns once the load has succeeded or failed.
        web.okButton()->click();
        const auto *label = web.findChild<QLabel *>(QStringLiteral("lblMsg"));
        run.message = label->text();
        // The focus may be on the line edit inside the editable combo box, hence the ancestor
        // check.
        run.addressHasFocus = web.focusWidget() == box || box->isAncestorOf(web.focusWidget());
        run.plainText = label->textFormat() == Qt::PlainText;
        run.downloaded = web.downloadedFile();
        run.privateFile = QFile::permissions(run.downloaded) ==
                          (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // A failed load leaves the dialog open, so it is rejected here. An accepted dialog is left
        // as it is, and the returned result becomes the dialog's outcome.
        if (web.result() != QDialog::Accepted)
            web.reject();
        run.result = web.result();
        return run.result;
    });
    // Runs the dialog modally, with the runner acting inside it, and returns after the dialog has
    // closed.
    window.action(QStringLiteral("actWebLoad"))->trigger();
    return run;
}

void TestWebLoad::schedulesOpenReadOnlyUnderTheirAddress()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    const QStringList recent = window.settings().recentFiles;
    const QString address = m_server->url(QStringLiteral("/sample.xml"));
    const QString withPassword = address.left(7) + QStringLiteral("kelvaro:secret@") + address.mid(7);

    const DialogRun run = loadFromWeb(window, withPassword);

    QCOMPARE(run.result, int(QDialog::Accepted));
    QVERIFY(QFileInfo(run.downloaded).fileName().startsWith(QStringLiteral("KELV_WEB_TEMP_")));
    QVERIFY(run.privateFile);
    // "[*]" is Qt's placeholder for the modified mark, so it never appears literally in the shown
    // title.
    QCOMPARE(window.windowTitle(), address + QStringLiteral("[参照モード]") + QStringLiteral("[*]"));
    QVERIFY(window.isReferenceMode());
    // A loaded document with an empty file name: there is no local path to save to.
    QVERIFY(window.fileName().isEmpty());
    QVERIFY(window.document().hasFile);
    QVERIFY(!window.action(QStringLiteral("actSave"))->isEnabled());
    QVERIFY(!window.action(QStringLiteral("actSaveAs"))->isEnabled());
    QCOMPARE(int(window.schedule().itemlist.size()),
             itemCountOf(QStringLiteral(KELVARO_SOURCE_DIR "/data/sample.xml")));
    QVERIFY(!window.schedule().itemlist.empty());
    // The password is neither kept nor shown; the download is no recent file and is gone.
    QCOMPARE(window.settings().URL[0], address);
    QCOMPARE(window.settings().recentFiles, recent);
    QVERIFY(leftDownloads().isEmpty());
    QVERIFY(fixture.prompts().messages.isEmpty());

    // Nothing writes the document, not even the mode button.
    window.action(QStringLiteral("btnOpenMode2"))->trigger();
    QVERIFY(window.isReferenceMode());
    QVERIFY(fixture.prompts().messages.isEmpty());
}

void TestWebLoad::failuresKeepTheCurrentDocument_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("sizeLimit");
    QTest::addColumn<int>("cancelAfterMs");
    QTest::addColumn<QString>("message");

    // A path starting with a slash is made into a server address, and any other text is used as
    // the address unchanged.
    QTest::newRow("404") << "/missing.xml" << qint64(1 << 20) << -1 << "404 Not Found";
    // "/slow.xml" has no answer, so the 300 ms transfer limit ends it.
    QTest::newRow("no answer") << "/slow.xml" << qint64(1 << 20) << -1 << "サーバーから応答がありません。";
    QTest::newRow("a byte now and then") << "/trickle.xml" << qint64(1 << 20) << -1 << "時間切れです。";
    // 4000 bytes against a limit of 1000. The announced case can be rejected from its header,
    // while the unannounced one can only be rejected by counting received bytes.
    QTest::newRow("announced body above the limit")
        << "/large.xml" << qint64(1000) << -1 << "ファイルが大きすぎます。";
    QTest::newRow("unannounced body above the limit")
        << "/large-unannounced.xml" << qint64(1000) << -1 << "ファイルが大きすぎます。";
    QTest::newRow("not http") << "ftp://127.0.0.1/sample.xml" << qint64(1 << 20) << -1
                              << "http:// または https:// で始まるアドレスを指定してください。";
    // The cancel click comes at 200 ms, well before the 10 s limit, and leaves an empty message.
    QTest::newRow("cancelled") << "/slow.xml" << qint64(1 << 20) << 200 << "";
    // The markup status line comes back verbatim as the message, so plainText must hold.
    QTest::newRow("markup stays text") << "/markup.xml" << qint64(1 << 20) << -1 << "500 <b>broken</b>";
}

void TestWebLoad::failuresKeepTheCurrentDocument()
{
    QFETCH(QString, path);
    QFETCH(qint64, sizeLimit);
    QFETCH(int, cancelAfterMs);
    QFETCH(QString, message);

    // All rows share these extra answers, which only this test needs.
    const QByteArray large(4000, 'x');
    m_server->answers.insert("/large.xml", {"200 OK", large, true});
    m_server->answers.insert("/large-unannounced.xml", {"200 OK", large, false});
    m_server->answers.insert("/markup.xml", {"500 <b>broken</b>", "", true});
    m_server->answers.insert("/trickle.xml", {"200 OK", "", false, 100});

    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    const QString file = window.fileName();
    const int items = int(window.schedule().itemlist.size());
    const QString caption = window.windowTitle();

    const QString address = path.startsWith(u'/') ? m_server->url(path) : path;
    const DialogRun run = loadFromWeb(window, address, sizeLimit, cancelAfterMs);

    QCOMPARE(run.message, message);
    QVERIFY(run.plainText);
    QCOMPARE(run.result, int(QDialog::Rejected));
    // The address is ready for another try.
    if (cancelAfterMs < 0)
        QVERIFY(run.addressHasFocus);
    QCOMPARE(window.fileName(), file);
    QVERIFY(!window.isReferenceMode());
    QCOMPARE(int(window.schedule().itemlist.size()), items);
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(window.action(QStringLiteral("actSave"))->isEnabled());
    // The failed address does not go into the history.
    QVERIFY(window.settings().URL[0].isEmpty());
    QVERIFY(leftDownloads().isEmpty());
    QVERIFY(fixture.prompts().messages.isEmpty());
}

void TestWebLoad::theSameAddressTwiceKeepsOneEntryAtTheTop()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    const QString address = m_server->url(QStringLiteral("/sample.xml"));
    const QString other = QStringLiteral("http://schedules.example/a.xml");
    // The history has six slots, and the empty ones are not offered.
    window.settings().URL = {other, address, QStringLiteral("https://schedules.example/b.xml"), {}, {}, {}};

    const DialogRun first = loadFromWeb(window, address);
    // The box opens on the first history entry.
    QCOMPARE(first.firstText, other);
    QCOMPARE(first.offered, (QStringList{other, address, QStringLiteral("https://schedules.example/b.xml")}));
    const DialogRun second = loadFromWeb(window, address);
    QCOMPARE(second.firstText, address);

    // The second load moved the address to the top, shifted the rest down and kept just one copy,
    // with six slots still.
    const std::array<QString, 6> expected{address, other, QStringLiteral("https://schedules.example/b.xml"),
                                          {},      {},    {}};
    QCOMPARE(window.settings().URL, expected);
    QCOMPARE(window.windowTitle(), address + QStringLiteral("[参照モード]") + QStringLiteral("[*]"));

    // An empty history starts the box at "http://".
    window.settings().URL = {};
    // The ftp load fails, but firstText was read before the attempt.
    QCOMPARE(loadFromWeb(window, QStringLiteral("ftp://x/")).firstText, QStringLiteral("http://"));
}

void TestWebLoad::theProxyOfTheSettingsCarriesTheRequest()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    // The proxy dialog stores the server and port; the address itself names no real host.
    ScopedModalRunner proxyRunner([&](QDialog &dialog) {
        if (dialog.objectName() == QLatin1String("TdlgProxy")) {
            dialog.findChild<QLineEdit *>(QStringLiteral("edtProxyServer"))
                ->setText(QStringLiteral("127.0.0.1"));
            dialog.findChild<QLineEdit *>(QStringLiteral("edtProxyPort"))
                ->setText(QString::number(m_server->port()));
            // commit() stores the values into the settings before the runner hands back the
            // result.
            static_cast<TdlgProxy &>(dialog).commit();
            return dialog.result();
        }
        auto &web = static_cast<TdlgWebLoad &>(dialog);
        web.findChild<QPushButton *>(QStringLiteral("btnProxy"))->click();
        web.findChild<QComboBox *>(QStringLiteral("cmbURL"))
            ->setEditText(QStringLiteral("http://kelvaro.invalid/sample.xml"));
        web.okButton()->click();
        return web.result();
    });
    window.action(QStringLiteral("actWebLoad"))->trigger();

    QCOMPARE(window.settings().ProxyServer, QStringLiteral("127.0.0.1"));
    QCOMPARE(window.settings().ProxyPort, int(m_server->port()));
    // Exactly one request, sent in proxy form with the absolute address.
    QCOMPARE(m_server->requestLines.size(), 1);
    QVERIFY(m_server->requestLines.first().startsWith("GET http://kelvaro.invalid/sample.xml "));
    QCOMPARE(window.windowTitle(), QStringLiteral("http://kelvaro.invalid/sample.xml[参照モード]") + QStringLiteral("[*]"));
}

void TestWebLoad::aModifiedDocumentIsOfferedASaveFirst()
{
    WindowFixture fixture;
    TfrmMain &window = fixture.startOnSample();
    window.setModified(true);
    // The queued No declines the save prompt, and the load then goes ahead and fails with a 404.
    fixture.prompts().answers.enqueue(Prompts::Answer::No);
    const DialogRun run = loadFromWeb(window, m_server->url(QStringLiteral("/missing.xml")));

    QCOMPARE(fixture.prompts().messageTexts(),
             QStringList{QStringLiteral("データが変更されています。保存しますか？")});
    QCOMPARE(run.message, QStringLiteral("404 Not Found"));
    // Declined and failed: the changes are still there to be saved.
    QVERIFY(window.isModified());
}

void TestWebLoad::versionCheckFromTheMenu_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QString>("noticePath");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("opensWebSite");

    const QString newer = QStringLiteral(
        "現在のバージョン2.80よりも新しいバージョン2.85が公開されています。\nWEBサイトを開きますか？");
    const QString latest = QStringLiteral("お使いのバージョンは最新です。");
    const QString none = QStringLiteral("更新情報がありません。");
    // Stored as int because the data columns compare plain values.
    const int confirmation = int(Prompts::Kind::Confirmation);
    const int information = int(Prompts::Kind::Information);
    const int warning = int(Prompts::Kind::Warning);
    // The version is found in text with words around it and a trailing CRLF. Against 2.80 it is
    // newer, and the row expects the site to open when no answer is queued for the confirmation.
    QTest::newRow("version 2.85") << QByteArray("200 OK") << QByteArray("version 2.85\r\n") << "/notice.txt"
                                  << confirmation << newer << true;
    QTest::newRow("2.80") << QByteArray("200 OK") << QByteArray("2.80") << "/notice.txt" << information
                          << latest << false;
    // "2.8" counts as equal to 2.80, so it is neither older nor newer.
    QTest::newRow("2.8") << QByteArray("200 OK") << QByteArray("2.8") << "/notice.txt" << information
                         << latest << false;
    // A notice without digits counts as up to date and not as a failure.
    QTest::newRow("no digits") << QByteArray("200 OK") << QByteArray("coming soon") << "/notice.txt"
                               << information << latest << false;
    // The body of an error reply is ignored even though it holds a higher version.
    QTest::newRow("404") << QByteArray("404 Not Found") << QByteArray("3.00") << "/notice.txt" << warning
                         << none << false;
    // An empty status inserts no answer, so the request is never answered.
    QTest::newRow("no answer") << QByteArray() << QByteArray() << "/notice.txt" << warning << none << false;
    // Without a notice address the warning appears without any request.
    QTest::newRow("no notice address") << QByteArray() << QByteArray() << "" << warning << none << false;
}

void TestWebLoad::versionCheckFromTheMenu()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, notice);
    QFETCH(QString, noticePath);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    QFETCH(bool, opensWebSite);

    if (!status.isEmpty())
        m_server->answers.insert("/notice.txt", {status, notice, true});
    WindowFixture fixture;
    TfrmMain &window = fixture.start();
    window.settings().UpdateNoticeURL = noticePath.isEmpty() ? QString() : m_server->url(noticePath);
    window.settings().WebSiteURL = QStringLiteral("https://www.example.org/kelvaro2/");

    window.action(QStringLiteral("actVersionCheck"))->trigger();

    // Every row shows exactly one message.
    QCOMPARE(fixture.prompts().messages.size(), 1);
    QCOMPARE(int(fixture.prompts().messages.first().kind), kind);
    QCOMPARE(fixture.prompts().messages.first().text, shown);
    QCOMPARE(fixture.prompts().openedUrls,
             opensWebSite ? QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/kelvaro2/"))}
                          : QList<QUrl>{});
}

void TestWebLoad::startUpCheck_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("noticePath");
    QTest::addColumn<QStringList>("shown");

    const QString newer = QStringLiteral(
        "現在のバージョン2.80よりも新しいバージョン3.1が公開されています。\nWEBサイトを開きますか？");
    // 3.1 against 2.80, found after the name in "Kelvaro 3.1".
    QTest::newRow("newer") << true << "/notice.txt" << QStringList{newer};
    QTest::newRow("switched off") << false << "/notice.txt" << QStringList{};
    QTest::newRow("latest says nothing") << true << "/latest.txt" << QStringList{};
    QTest::newRow("failure says nothing") << true << "/missing.xml" << QStringList{};
    QTest::newRow("no notice address") << true << "" << QStringList{};
}

void TestWebLoad::startUpCheck()
{
    QFETCH(bool, enabled);
    QFETCH(QString, noticePath);
    QFETCH(QStringList, shown);

    m_server->answers.insert("/notice.txt", {"200 OK", "Kelvaro 3.1", true});
    m_server->answers.insert("/latest.txt", {"200 OK", "Kelvaro 2.80", true});
    WindowFixture fixture;
    Settings settings;
    settings.StartVersionCheck = enabled;
    settings.UpdateNoticeURL = noticePath.isEmpty() ? QString() : m_server->url(noticePath);
    // The No declines the confirmation, so no web site is opened.
    fixture.prompts().answers.enqueue(Prompts::Answer::No);
    // The settings are written before start, so the start-up check reads them.
    TfrmMain &window = fixture.start({fixture.writeSettings(settings)});

    // The check runs once the window is up, and only then.
    const bool asks = enabled && !noticePath.isEmpty();
    if (asks)
        QTRY_COMPARE(m_server->requestLines.size(), 1);
    QTRY_COMPARE(fixture.prompts().messageTexts(), shown);
    // Showing the window again and waiting 200 ms must start no second request and show no new
    // message.
    window.hide();
    window.show();
    QTest::qWait(200);
    QCOMPARE(m_server->requestLines.size(), asks ? 1 : 0);
    QCOMPARE(fixture.prompts().messageTexts(), shown);
    QVERIFY(fixture.prompts().openedUrls.isEmpty());
}

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestWebLoad)
#include "tst_webload.moc"

/*
 * Dialog that downloads a schedule from a web address into a temporary file. The constructor lists
 * the non-empty history entries and wires the WebDownload signals to the progress bar.
 * `commitInput` checks the address and creates the file. It then runs the download through the
 * downloader's local event loop with the controls disabled, and keeps the file only when the
 * download succeeds. `downloadedFile` hands the name out afterwards, and `reject` cancels any
 * running download before closing.
 */
#include "file/ui/dlgwebload.h"

#include "file/readertext.h"
#include "file/ui/dlgproxy.h"
#include "file/ui/webdownload.h"
#include "file/webload.h"
#include "platform/clock.h"
#include "platform/ui/modalrun.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

constexpr int kDefaultTimeoutMs = 30000;

// A private file in the shared temporary folder; the loader knows downloads by the prefix.
std::unique_ptr<QTemporaryFile> newDownloadFile()
{
    // The time stamp together with the random XXXXXX part keeps the names of successive downloads
    // apart.
    const QString stamp = Clock::now().toString(QStringLiteral("yyMMddHHmmss"));
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/KELV_WEB_TEMP_") +
                                                 stamp + QStringLiteral("_XXXXXX.xml"));
    // A file that cannot be opened gives nullptr, which commitInput reports to the user.
    if (!file->open())
        return nullptr;
    return file;
}

} // namespace

TdlgWebLoad::TdlgWebLoad(Settings &settings, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgWebLoad"), WebLoad::kCaption, parent), m_settings(settings),
      m_cmbURL(new QComboBox(this)), m_pgs1(new QProgressBar(this)), m_lblMsg(new QLabel(this)),
      m_download(new WebDownload(this)), m_timeoutMs(kDefaultTimeoutMs), m_deadlineMs(settings.WebLoadSeconds * 1000),
      m_maxBytes(ScheduleReading::kMaxFileBytes)
{
    m_cmbURL->setObjectName(QStringLiteral("cmbURL"));
    m_cmbURL->setEditable(true);
    m_cmbURL->setInsertPolicy(QComboBox::NoInsert);
    m_cmbURL->setMinimumWidth(420);
    for (const QString &entry : settings.URL) {
        if (!entry.isEmpty())
            m_cmbURL->addItem(entry);
    }
    if (m_cmbURL->count() == 0)
        m_cmbURL->setEditText(QStringLiteral("http://"));
    else
        m_cmbURL->setCurrentIndex(0);

    m_pgs1->setObjectName(QStringLiteral("pgs1"));
    m_pgs1->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar until a download reports its size.
    m_pgs1->setRange(0, 1);
    m_pgs1->setValue(0);
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    // What servers and the network say is shown as it is, never as markup.
    m_lblMsg->setTextFormat(Qt::PlainText);
    m_lblMsg->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("URL"), m_cmbURL);
    auto *body = new QVBoxLayout;
    body->addLayout(form);
    body->addWidget(m_pgs1);
    body->addWidget(m_lblMsg);
    setBodyLayout(body);

    m_btnProxy = addRowButton(QStringLiteral("btnProxy"), QStringLiteral("プロキシサーバーを使用する"),
                              [this] { btnProxyClick(); });
    okButton()->setText(QStringLiteral("開く"));
    cancelButton()->setText(QStringLiteral("ｷｬﾝｾﾙ"));

    connect(m_download, &WebDownload::started, this, [this](qint64 expected) {
        m_lblMsg->setText(WebLoad::kReading);
        // An unknown size shows a busy bar.
        m_pgs1->setRange(0, expected > 0 ? int(std::min<qint64>(expected, INT_MAX)) : 0);
    });
    connect(m_download, &WebDownload::progress, this, [this](qint64 received, qint64 expected) {
        if (expected > 0)
            m_pgs1->setValue(int(std::min<qint64>(received, m_pgs1->maximum())));
    });
}

TdlgWebLoad::~TdlgWebLoad() = default;

QString TdlgWebLoad::address() const
{
    return m_cmbURL->currentText().trimmed();
}

QString TdlgWebLoad::downloadedFile() const
{
    // m_file is set only by a successful commitInput, and the name is given out only once the
    // dialog was accepted.
    return m_file && result() == QDialog::Accepted ? m_file->fileName() : QString();
}

void TdlgWebLoad::btnProxyClick()
{
    // The proxy dialog writes straight into the same settings, so the next download uses the new
    // proxy.
    TdlgProxy proxy(m_settings, this);
    RunModal(proxy);
}

void TdlgWebLoad::setBusy(bool busy)
{
    m_btnProxy->setEnabled(!busy);
    okButton()->setEnabled(!busy);
    m_cmbURL->setEnabled(!busy);
}

bool TdlgWebLoad::commitInput()
{
    // Enter while a download runs starts no second one.
    if (m_download->isRunning())
        return false;
    const QString url = address();
    // Releasing the previous file removes it before a new attempt begins.
    m_file.reset();
    m_lblMsg->setText(WebLoad::kConnecting);
    m_pgs1->setRange(0, 1);
    m_pgs1->setValue(0);
    if (!WebLoad::IsLoadableAddress(url)) {
        m_lblMsg->setText(WebLoad::kOnlyHttp);
        m_cmbURL->setFocus();
        return false;
    }
    std::unique_ptr<QTemporaryFile> file = newDownloadFile();
    if (!file) {
        m_lblMsg->setText(QStringLiteral("一時ファイルを作成できません。"));
        return false;
    }

    WebRequest request;
    request.address = url;
    request.proxyServer = m_settings.ProxyServer;
    request.proxyPort = m_settings.ProxyPort;
    request.timeoutMs = m_timeoutMs;
    request.deadlineMs = m_deadlineMs;
    request.maxBytes = m_maxBytes;
    // run blocks here in its own event loop. Disabling the address, the proxy button and OK stops
    // a second start or a proxy change meanwhile; Cancel stays usable and reaches reject.
    setBusy(true);
    const WebDownload::Outcome outcome = m_download->run(request, file.get());
    setBusy(false);
    m_pgs1->setRange(0, 1);
    m_pgs1->setValue(0);

    // A flush that fails is handled like a failed download.
    if (outcome != WebDownload::Outcome::Done || !file->flush()) {
        // The partial file goes at once; the dialog stays for another try, the address ready.
        m_lblMsg->setText(m_download->errorText());
        m_cmbURL->setFocus();
        return false;
    }
    // Closing keeps the file on disk, since QTemporaryFile removes it only when it is destroyed,
    // so the caller can open it by name.
    file->close();
    m_file = std::move(file);
    m_lblMsg->clear();
    // The address goes first in the history only after a successful download.
    WebLoad::AddToHistory(m_settings.URL, url);
    return true;
}

void TdlgWebLoad::reject()
{
    // cancel ends a running fetch as Cancelled and quits the loop in run, so the waiting
    // commitInput gets control back and returns false; with no fetch running, cancel does nothing.
    m_download->cancel();
    DialogBase::reject();
}

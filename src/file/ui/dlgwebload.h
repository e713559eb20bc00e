#pragma once

#include "platform/ui/dialogbase.h"

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QTemporaryFile;
class WebDownload;
struct Settings;

// "WEB上のデータを読み込む": fetches a schedule from a web address into a private temporary file.
// "開く" downloads and stays open when that fails, with the reason in `lblMsg`; a finished
// download puts the address first in the history and closes the dialog, and the caller opens
// `downloadedFile()` (removed with the dialog). "ｷｬﾝｾﾙ" stops a running download.
class TdlgWebLoad : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgWebLoad(Settings &settings, QWidget *parent = nullptr);
    ~TdlgWebLoad() override;

    // The address typed or chosen.
    QString address() const;
    // The downloaded schedule once the dialog was accepted; its name starts with
    // "KELV_WEB_TEMP_".
    QString downloadedFile() const;

    // Limits of one download: the longest wait for the next bytes (ms), the longest the whole
    // download may take (ms; the setting `WebLoadSeconds` by default) and the largest body.
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void setDeadline(int milliseconds) { m_deadlineMs = milliseconds; }
    void setSizeLimit(qint64 bytes) { m_maxBytes = bytes; }

    void reject() override;

protected:
    bool commitInput() override;

private:
    void btnProxyClick();
    void setBusy(bool busy);

    Settings &m_settings;
    QComboBox *m_cmbURL;
    QProgressBar *m_pgs1;
    QLabel *m_lblMsg;
    QWidget *m_btnProxy;
    WebDownload *m_download;
    std::unique_ptr<QTemporaryFile> m_file;
    int m_timeoutMs;
    int m_deadlineMs;
    qint64 m_maxBytes;
};

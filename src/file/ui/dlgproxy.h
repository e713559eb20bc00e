#pragma once

#include "platform/ui/dialogbase.h"

class QLineEdit;
struct Settings;

// "プロキシサーバーの指定": the proxy server and port of the settings; OK stores both back.
class TdlgProxy : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgProxy(Settings &settings, QWidget *parent = nullptr);

protected:
    bool commitInput() override;

private:
    Settings &m_settings;
    QLineEdit *m_edtProxyServer;
    QLineEdit *m_edtProxyPort;
};

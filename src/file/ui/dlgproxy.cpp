/*
 * Edits the proxy server and port kept in the settings. The constructor fills both edits from the
 * settings, and `commitInput` writes them back when OK is pressed.
 */
#include "file/ui/dlgproxy.h"

#include "settings/settings.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

namespace {

constexpr int kMaxPort = 65535;

} // namespace

TdlgProxy::TdlgProxy(Settings &settings, QWidget *parent)
    : DialogBase(QStringLiteral("TdlgProxy"), QStringLiteral("プロキシサーバーの指定"), parent),
      m_settings(settings), m_edtProxyServer(new QLineEdit(settings.ProxyServer, this)),
      m_edtProxyPort(new QLineEdit(this))
{
    m_edtProxyServer->setObjectName(QStringLiteral("edtProxyServer"));
    m_edtProxyPort->setObjectName(QStringLiteral("edtProxyPort"));
    m_edtProxyPort->setMaxLength(5);
    // The validator allows 0 to 65535, and five characters at most keep longer numbers out of the
    // edit.
    m_edtProxyPort->setValidator(new QIntValidator(0, kMaxPort, m_edtProxyPort));
    // A port of 0 or less shows as an empty field.
    if (settings.ProxyPort > 0)
        m_edtProxyPort->setText(QString::number(settings.ProxyPort));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("サーバー"), m_edtProxyServer);
    form->addRow(QStringLiteral("ポート"), m_edtProxyPort);
    setBodyLayout(form);
}

bool TdlgProxy::commitInput()
{
    // An empty port is allowed and is stored as 0 by toInt. Any other text the validator does not
    // accept keeps the dialog open, with the focus on the port.
    if (!m_edtProxyPort->hasAcceptableInput() && !m_edtProxyPort->text().isEmpty()) {
        m_edtProxyPort->setFocus();
        return false;
    }
    m_settings.ProxyServer = m_edtProxyServer->text().trimmed();
    m_settings.ProxyPort = m_edtProxyPort->text().toInt();
    return true;
}

#include "platform/ui/dlgurlinput.h"

#include "platform/weburl.h"

#include <QFormLayout>
#include <QLineEdit>

TdlgUrlInput::TdlgUrlInput(QWidget *parent)
    : DialogBase(QStringLiteral("TdlgUrlInput"), QStringLiteral("URLの入力"), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_edtUrl = new QLineEdit(QStringLiteral("http://"), this);
    m_edtUrl->setObjectName(QStringLiteral("edtUrl"));
    m_edtUrl->setMinimumWidth(360);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("URL"), m_edtUrl);
    setBodyLayout(form);
}

bool TdlgUrlInput::commitInput()
{
    if (m_edtUrl->text().isEmpty()) {
        // No message is shown; the focus goes back to the field.
        m_edtUrl->setFocus();
        return false;
    }
    return true;
}

QString TdlgUrlInput::url() const
{
    return WithoutUserInfo(m_edtUrl->text());
}

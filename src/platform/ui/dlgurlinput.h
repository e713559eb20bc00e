#pragma once

#include "platform/ui/dialogbase.h"

class QLineEdit;

// "URLの入力": one web address, starting as "http://". OK with an empty field keeps the dialog
// open. The address comes back without any "user:password@" part, so no password is stored with
// it.
class TdlgUrlInput : public DialogBase
{
    Q_OBJECT
public:
    explicit TdlgUrlInput(QWidget *parent = nullptr);

    QString url() const;

protected:
    bool commitInput() override;

private:
    QLineEdit *m_edtUrl = nullptr;
};

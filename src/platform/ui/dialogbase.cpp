#include "dialogbase.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

DialogBase::DialogBase(const QString &name, const QString &caption, QWidget *parent)
    : QDialog(parent), m_layout(new QVBoxLayout(this)), m_buttonRow(new QHBoxLayout),
      m_btnOk(new QPushButton(QStringLiteral("OK"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(name);
    setWindowTitle(caption);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter runs OK wherever the focus is, never the focused button.
    m_btnCancel->setAutoDefault(false);
    connect(m_btnOk, &QPushButton::clicked, this, &DialogBase::commit);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(m_btnOk);
    m_buttonRow->addWidget(m_btnCancel);
    m_layout->addLayout(m_buttonRow);
}

bool DialogBase::commit()
{
    if (!commitInput())
        return false;
    QDialog::accept();
    return true;
}

void DialogBase::accept()
{
    commit();
}

void DialogBase::setBodyLayout(QLayout *layout)
{
    m_layout->insertLayout(0, layout);
}

void DialogBase::setBody(QWidget *body)
{
    m_layout->insertWidget(0, body);
}

QPushButton *DialogBase::addRowButton(const QString &name, const QString &caption, std::function<void()> clicked)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    m_buttonRow->insertWidget(m_rowButtons++, button);
    return button;
}

void DialogBase::showEvent(QShowEvent *event)
{
    // The buttons are made before the body, so they lead the focus chain and would take the focus
    // from the body's first box. A dialog that chose its focus keeps it.
    QWidget *focus = focusWidget();
    if (!focus || focus == m_btnOk || focus == m_btnCancel) {
        for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
            if (widget != m_btnOk && widget != m_btnCancel && isAncestorOf(widget) &&
                (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this)) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    QDialog::showEvent(event);
}

namespace {

DialogBase::HelpHandler &helpHandler()
{
    static DialogBase::HelpHandler handler;
    return handler;
}

} // namespace

void DialogBase::setHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

void DialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && helpHandler()) {
        helpHandler()(this, objectName());
        return;
    }
    // Multi-line boxes keep their Enter; everything else that lets it through commits.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        commit();
        return;
    }
    QDialog::keyPressEvent(event);
}

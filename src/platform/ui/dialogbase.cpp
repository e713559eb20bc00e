/*
 * Builds the common modal dialog: a vertical layout whose last entry is the button row, with
 * bodies inserted above it. OK, Enter and accept() all end in commit(), where the subclass's
 * commitInput() can keep the dialog open. On show, the focus moves into the body, and a dialog
 * whose minimum size exceeds the screen gets its body wrapped in a scroll area once and is resized
 * to fit.
 */
#include "dialogbase.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
    // The base class's accept, not this class's override, which would call commit() again without
    // end.
    QDialog::accept();
    return true;
}

void DialogBase::accept()
{
    commit();
}

void DialogBase::setBodyLayout(QLayout *layout)
{
    // Index 0 keeps the body above the button row; a later body goes above an earlier one, and
    // only the entry at index 0 is later moved into a scroll area.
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
    // The count covers only these buttons, and the row starts with the stretch, so they gather at
    // its left end in the order added, with the stretch between them and OK.
    m_buttonRow->insertWidget(m_rowButtons++, button);
    return button;
}

void DialogBase::showEvent(QShowEvent *event)
{
    // The buttons are made before the body, so they lead the focus chain and would take the focus
    // from the body's first box. A dialog that chose its focus keeps it.
    QWidget *focus = focusWidget();
    if (!focus || focus == m_btnOk || focus == m_btnCancel) {
        // Walks the chain from the dialog until it comes back round; the first enabled, visible
        // descendant that takes Tab focus and is not OK or Cancel gets the focus.
        for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
            if (widget != m_btnOk && widget != m_btnCancel && isAncestorOf(widget) &&
                (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this)) {
                widget->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    fitScreen();
    QDialog::showEvent(event);
}

void DialogBase::fitScreen()
{
    const QScreen *shown = screen();
    if (!shown)
        return;
    // Room for the window's title bar and frame, which the dialog's own size leaves out.
    const QSize room = shown->availableGeometry().size() - QSize(16, 48);
    const QSize least = minimumSizeHint();
    if (!m_bodyScroller && (least.width() > room.width() || least.height() > room.height()))
        scrollBody();
    if (m_bodyScroller) {
        // The whole body when the screen has room for it, else as much as it holds.
        const QSize body = m_bodyScroller->widget()->sizeHint();
        const int scrollBar = m_bodyScroller->verticalScrollBar()->sizeHint().width();
        const QMargins margins = m_layout->contentsMargins();
        const QSize buttons = m_buttonRow->sizeHint();
        // Example: body 500×900, scroll bar 17 wide, buttons 300×30, margins 11, spacing 6 give
        // 539×958; on a 1280×720 work area the room is 1264×672, so the dialog becomes 539×672.
        const QSize whole(std::max(body.width() + scrollBar, buttons.width()) + margins.left() + margins.right(),
                          body.height() + m_layout->spacing() + buttons.height() + margins.top() + margins.bottom());
        resize(whole.boundedTo(room));
    } else if (width() > room.width() || height() > room.height()) {
        resize(size().boundedTo(room));
    }
}

void DialogBase::scrollBody()
{
    QLayoutItem *item = m_layout->itemAt(0);
    // No body was set: the button row is the first entry, and it must stay out of the scroll area.
    if (!item || item->layout() == m_buttonRow)
        return;
    m_layout->takeAt(0);
    QWidget *body = item->widget();
    if (!body) {
        QLayout *layout = item->layout();
        // A layout item is the layout itself; detaching it from the dialog's layout lets the new
        // widget take it, with zero margins since the dialog's layout has its own.
        layout->setParent(nullptr);
        body = new QWidget;
        body->setLayout(layout);
        body->layout()->setContentsMargins(0, 0, 0, 0);
    } else {
        // Only the item wrapping the widget is deleted; the widget itself moves into the scroll
        // area.
        delete item;
    }
    m_bodyScroller = new QScrollArea(this);
    m_bodyScroller->setObjectName(QStringLiteral("scbDialogBody"));
    m_bodyScroller->setWidgetResizable(true);
    m_bodyScroller->setFrameShape(QFrame::NoFrame);
    m_bodyScroller->setWidget(body);
    m_layout->insertWidget(0, m_bodyScroller, 1);
    m_layout->activate();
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

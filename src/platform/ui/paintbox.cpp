/*
 * Forwards a widget's paint, mouse, size, move, show and hover events to handlers held in one
 * PaintBoxHandlers value. Mouse events without a handler go to QWidget's own handling, which
 * ignores them so they pass on to the parent; the other notifications run after the base class has
 * handled the event and receive no event data. Move and show share one handler.
 */
#include "paintbox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PaintBox::PaintBox(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    // Not declared opaque, so what lies beneath shows wherever the handler leaves pixels of the
    // exposed rectangle unpainted.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PaintBox::setPaintHandler(PaintHandler handler)
{
    m_handlers.paint = std::move(handler);
    // Repaints at once with the new handler; setMouseHandlers does not, since the picture is
    // unchanged.
    update();
}

void PaintBox::setHandlers(PaintBoxHandlers handlers)
{
    m_handlers = std::move(handlers);
    update();
}

void PaintBox::setMouseHandlers(PaintBoxMouseHandlers handlers)
{
    m_handlers.mousePress = std::move(handlers.press);
    m_handlers.mouseMove = std::move(handlers.move);
    m_handlers.mouseRelease = std::move(handlers.release);
    m_handlers.mouseDoubleClick = std::move(handlers.doubleClick);
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    // Without a handler nothing is painted and no painter is opened.
    if (!m_handlers.paint)
        return;
    QPainter painter(this);
    m_handlers.paint(painter, event->rect());
}

namespace {
// Runs `handler` with the event, or leaves the event to the widget's own handling.
template <class Handler, class Event, class Fallback>
void dispatch(const Handler &handler, Event *event, Fallback fallback)
{
    if (handler)
        handler(event);
    else
        fallback(event);
}
} // namespace

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    dispatch(m_handlers.mousePress, event, [this](QMouseEvent *e) { QWidget::mousePressEvent(e); });
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    dispatch(m_handlers.mouseMove, event, [this](QMouseEvent *e) { QWidget::mouseMoveEvent(e); });
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    dispatch(m_handlers.mouseRelease, event, [this](QMouseEvent *e) { QWidget::mouseReleaseEvent(e); });
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    dispatch(m_handlers.mouseDoubleClick, event,
             [this](QMouseEvent *e) { QWidget::mouseDoubleClickEvent(e); });
}

void PaintBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_handlers.resized)
        m_handlers.resized();
}

void PaintBox::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_handlers.movedOrShown)
        m_handlers.movedOrShown();
}

void PaintBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_handlers.movedOrShown)
        m_handlers.movedOrShown();
}

void PaintBox::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_handlers.entered)
        m_handlers.entered();
}

void PaintBox::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_handlers.left)
        m_handlers.left();
}

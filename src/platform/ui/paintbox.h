#pragma once

#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

// What a paint box does with its events; empty handlers leave the event to the widget.
struct PaintBoxHandlers
{
    std::function<void(QPainter &painter, const QRect &exposed)> paint;
    std::function<void(QMouseEvent *event)> mousePress;
    std::function<void(QMouseEvent *event)> mouseMove;
    std::function<void(QMouseEvent *event)> mouseRelease;
    std::function<void(QMouseEvent *event)> mouseDoubleClick;
    std::function<void()> resized;
    std::function<void()> movedOrShown;
    std::function<void()> entered;
    std::function<void()> left;
};

// The mouse handlers of a paint box, set apart from its painting by the code that edits there.
struct PaintBoxMouseHandlers
{
    std::function<void(QMouseEvent *event)> press;
    std::function<void(QMouseEvent *event)> move;
    std::function<void(QMouseEvent *event)> release;
    std::function<void(QMouseEvent *event)> doubleClick;
};

// A paint region of the main window (date header, item panel, chart area, load graph). It holds no
// behaviour of its own: the code that owns the region installs handlers that paint the exposed
// rectangle and take its mouse and size events, each event reaching its handler exactly once.
class PaintBox : public QWidget
{
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter &painter, const QRect &exposed)>;

    explicit PaintBox(const QString &name, QWidget *parent = nullptr);
    void setPaintHandler(PaintHandler handler);
    // Replaces every handler, the paint handler included.
    void setHandlers(PaintBoxHandlers handlers);
    // Replaces the four mouse handlers only.
    void setMouseHandlers(PaintBoxMouseHandlers handlers);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    PaintBoxHandlers m_handlers;
};

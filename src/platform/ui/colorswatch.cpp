/*
 * Shows a stored colour value as the frame's background and keeps that value; a double click asks
 * the installed prompts for a new colour, and every setColor, the constructor's call included,
 * emits colorChanged even when the value is unchanged.
 */
#include "platform/ui/colorswatch.h"

#include "platform/ui/colors.h"
#include "platform/ui/prompts.h"

#include <QMouseEvent>

ColorSwatch::ColorSwatch(const QString &name, int color, QWidget *parent) : QFrame(parent), m_color(color)
{
    setObjectName(name);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setMinimumSize(40, 20);
    setToolTip(QStringLiteral("ダブルクリックで色を変更"));
    setColor(color);
}

void ColorSwatch::setColor(int color)
{
    m_color = color;
    QPalette shown = palette();
    // A value that names no colour (not chosen) is shown as white.
    shown.setColor(QPalette::Window, Colors::toQColor(color, Qt::white));
    setPalette(shown);
    emit colorChanged(color);
}

void ColorSwatch::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (const std::optional<int> chosen = prompts().chooseColor(m_color))
        setColor(*chosen);
}

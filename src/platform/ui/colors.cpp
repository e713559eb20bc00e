/*
 * Converts the program's integer color values to QColor and back: the "none" value gives an
 * invalid color, a system value takes its role's color from the application palette, and any other
 * value is read as red, green and blue bytes starting from the low end.
 */
#include "colors.h"

#include "platform/colorvalue.h"

#include <QGuiApplication>
#include <QPalette>

namespace Colors {

static QPalette::ColorRole roleOfSystemColor(int index)
{
    switch (index) {
    case 5: return QPalette::Base;        // window
    case 8: return QPalette::Text;        // window text
    case 15: return QPalette::Button;     // button face
    case 18: return QPalette::ButtonText; // button text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 24: return QPalette::ToolTipBase; // info background
    case 23: return QPalette::ToolTipText;
    // Every index not listed above gets the palette's window color.
    default: return QPalette::Window;
    }
}

QColor toQColor(int value)
{
    if (value == ColorValue::kNone)
        return {};
    if (ColorValue::isSystem(value))
        return QGuiApplication::palette().color(roleOfSystemColor(value & 0xFF));
    // For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; bits above the third byte
    // are ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Only the "none" value makes toQColor return an invalid color, so this swaps in `fallback` for
// exactly that case.
QColor toQColor(int value, const QColor &fallback)
{
    const QColor color = toQColor(value);
    return color.isValid() ? color : fallback;
}

int toBgr(const QColor &color)
{
    return ColorValue::rgb(color.red(), color.green(), color.blue());
}

} // namespace Colors

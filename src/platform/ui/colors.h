#pragma once

#include <QColor>

// Conversion between stored colour values (0x00BBGGRR, negative = system colour) and QColor.
namespace Colors {

// System colours resolve through the application palette; 0x1FFFFFFF (not chosen) gives an
// invalid QColor. Palette-relative values (high byte 0x02) use their low 24 bits.
QColor toQColor(int value);
// The same, with `fallback` where the value names no colour (not chosen), so nothing paints black.
QColor toQColor(int value, const QColor &fallback);
int toBgr(const QColor &color);

} // namespace Colors

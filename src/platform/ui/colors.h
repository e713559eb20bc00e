#pragma once

#include <QColor>

// Conversion between stored colour values (0x00BBGGRR, negative = system colour) and QColor.
namespace Colors {

// System colours resolve through the application palette; 0x1FFFFFFF (not chosen) gives an
// invalid QColor. Palette-relative values (high byte 0x02) use their low 24 bits.
QColor toQColor(int value);
int toBgr(const QColor &color);

} // namespace Colors

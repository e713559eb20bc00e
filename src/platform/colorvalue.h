#pragma once

#include <cstdint>

// Colours are stored as 32-bit values 0x00BBGGRR (red in the low byte). Negative values name a
// system colour (used only as setting defaults); 0x1FFFFFFF marks a colour not chosen and an unused
// group slot. The stored number is always written back unchanged.
namespace ColorValue {

constexpr int32_t kSystemFlag = int32_t(0xFF000000u);
constexpr int32_t kWindow = kSystemFlag | 5;     // window background
constexpr int32_t kWindowText = kSystemFlag | 8; // window text
constexpr int32_t kButtonFace = kSystemFlag | 15;
constexpr int32_t kNone = 0x1FFFFFFF;

constexpr int32_t rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
constexpr bool isSystem(int32_t value) { return value < 0; }

} // namespace ColorValue

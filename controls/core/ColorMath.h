#pragma once
// Colour arithmetic shared by the self-painting widgets. Colours are 0xRRGGBB, the layout of a
// QRgb without alpha, so the widgets can hand them to QColor::fromRgb unchanged.
#include <cstdint>

namespace lumora::controls {

using Rgb = std::uint32_t;

constexpr Rgb MakeRgb(int r, int g, int b) {
  return (Rgb(r & 0xFF) << 16) | (Rgb(g & 0xFF) << 8) | Rgb(b & 0xFF);
}
constexpr int RedOf(Rgb c) { return int((c >> 16) & 0xFF); }
constexpr int GreenOf(Rgb c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return int(c & 0xFF); }

// Each channel times f, truncated; f is clamped to [0, 1] so a darkening never brightens.
Rgb DarkenColor(Rgb c, float f);
// Each channel times f, truncated and capped at 255; f below 1 counts as 1.
Rgb LightenColor(Rgb c, float f);

}  // namespace lumora::controls

#pragma once
// State and geometry of a row of twelve lamps: nine level lamps and three flag lamps.
#include <array>
#include <cstdint>

inline constexpr int kLampCount = 12;
inline constexpr int kLevelLamps = 9;

struct LampRect {
  int x, y, w, h;
};

class CLampRowState {
 public:
  // Lamps and drawn states all lit, redraw pending, as after construction.
  CLampRowState();

  // Flag bits 0x10, 0x20, 0x40 set lamps 11, 10, 9; a level 0..9 in the low four bits lights
  // that many level lamps, 10..15 leave them. Returns true when the row must be drawn.
  bool SetLampMask(unsigned nMask);
  // Everything unlit; the row must be drawn.
  void ClearLamps();
  // The row was drawn.
  void Drawn() { m_bRedrawPending = false; }

  bool IsLit(int i) const { return m_abLamp[i] != 0; }
  bool RedrawPending() const { return m_bRedrawPending; }

 private:
  std::array<std::uint8_t, kLampCount> m_abLamp;
  std::array<std::uint8_t, kLampCount> m_abLampDrawn;
  bool m_bRedrawPending = true;
};

// Lamp rectangles of a client area: each lamp client width / 13 wide, one pixel below the top,
// one pixel apart.
std::array<LampRect, kLampCount> LampRowLayout(int nClientWidth, int nClientBottom);

// Lit colours of the lamps (0xRRGGBB), and the unlit and ground colours.
std::uint32_t LampLitColor(int i);
inline constexpr std::uint32_t kLampUnlit = 0x666666;
inline constexpr std::uint32_t kLampGround = 0x7F7F7F;

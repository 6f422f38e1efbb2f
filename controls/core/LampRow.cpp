/*
 * Tracks which lamps are lit against what was last drawn, raising a pending redraw only when they
 * differ. It also gives the lamps' rectangles and colours.
 */
#include "controls/core/LampRow.h"

CLampRowState::CLampRowState() {
  m_abLamp.fill(1);
  m_abLampDrawn.fill(1);
}

bool CLampRowState::SetLampMask(unsigned nMask) {
  m_abLamp[11] = (nMask & 0x10) ? 1 : 0;
  m_abLamp[10] = (nMask & 0x20) ? 1 : 0;
  m_abLamp[9] = (nMask & 0x40) ? 1 : 0;
  const unsigned level = nMask & 0x0F;
  if (level <= 9)
    for (unsigned i = 0; i < kLevelLamps; ++i) m_abLamp[i] = i < level ? 1 : 0;
  for (int i = 0; i < kLampCount; ++i) {
    // The drawn copy is updated here, not in Drawn, so a repeated mask adds no change; it still
    // returns true while an earlier redraw is pending.
    if (m_abLamp[i] != m_abLampDrawn[i]) {
      m_abLampDrawn[i] = m_abLamp[i];
      m_bRedrawPending = true;
    }
  }
  return m_bRedrawPending;
}

void CLampRowState::ClearLamps() {
  m_abLamp.fill(0);
  m_abLampDrawn.fill(0);
  m_bRedrawPending = true;
}

std::array<LampRect, kLampCount> LampRowLayout(int nClientWidth, int nClientBottom) {
  // A client width of 260 gives lamps 20 wide at x = 0, 21, 42 and so on; the last lamp ends at
  // 251, and the rest of the width stays empty.
  const int w = nClientWidth / 13;
  std::array<LampRect, kLampCount> r{};
  for (int i = 0; i < kLampCount; ++i) r[i] = {i * (w + 1), 1, w, nClientBottom - 1};
  return r;
}

std::uint32_t LampLitColor(int i) {
  switch (i) {
    case 9:
      return 0xFFCC4A;  // RGB(255,204,74)
    case 10:
      return 0xFF7F27;  // RGB(255,127,39)
    case 11:
      return 0xED0000;  // RGB(237,0,0)
    default:
      return 0x00C833;  // RGB(0,200,51)
  }
}

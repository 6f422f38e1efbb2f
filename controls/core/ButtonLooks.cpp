/*
 * Pure functions that turn button state flags into a look or an image id. The disabled state wins
 * over every other flag, and pressed matters only while the pointer hovers.
 */
#include "controls/core/ButtonLooks.h"

BitLook ChooseBitLook(const BitButtonFlags& f) {
  if (f.bDisabled) return f.bToggled ? BitLook::ToggledDisabled : BitLook::Disabled;
  if (f.bToggled) {
    if (!f.bHover) return f.bHighlight ? BitLook::ToggledHighlight : BitLook::ToggledNormal;
    return f.bPressed ? BitLook::ToggledDown : BitLook::ToggledHover;
  }
  if (!f.bHover) return f.bHighlight ? BitLook::Highlight : BitLook::Normal;
  // Pressed without hover gives Normal, not Down.
  return f.bPressed ? BitLook::Down : BitLook::Hover;
}

int BitLookTextSlot(BitLook look) {
  switch (look) {
    case BitLook::Highlight:
      return 0;
    case BitLook::ToggledHighlight:
      return 3;
    default:
      // Highlight (6) and ToggledHighlight (7) fold onto 0 and 3. Every other look gives its own
      // enum value.
      return static_cast<int>(look);
  }
}

PngLook ChoosePngLook(const PngButtonFlags& f) {
  if (f.bDisabled) return f.bToggled ? kPngToggledDisabled : kPngDisabled;
  const int cn = f.bChinese ? kPngCnNormal : 0;
  int look;
  if (f.bToggled)
    look = !f.bHover ? kPngToggledNormal : (f.bPressed ? kPngToggledDown : kPngToggledHover);
  else
    look = !f.bHover ? kPngNormal : (f.bPressed ? kPngDown : kPngHover);
  // The Chinese looks follow the English ones in the same order, without the disabled pair.
  if (cn) look = kPngCnNormal + look;
  return static_cast<PngLook>(look);
}

int ResolvePngImage(const bool (&bLoaded)[kPngLookCount], int nLook) {
  // Walks down from the wanted look: look 4 with only looks 0 to 2 loaded gives 2.
  for (int i = nLook; i >= 0; --i)
    if (bLoaded[i]) return i;
  return -1;
}

int ChooseXPImage(const XPButtonState& s, const XPButtonIds& ids) {
  const bool on = s.bChecked;
  if (s.bDisabled) return on ? ids.nDisabledOn : ids.nDisabledOff;
  if (s.bLatched) return on ? ids.nLatchedOn : ids.nLatchedOff;
  const int normal = on ? ids.nOnNormal : ids.nNormal;
  const int hover = on ? ids.nOnHover : ids.nHover;
  const int down = on ? ids.nOnDown : ids.nDown;
  if (!s.bHover) return normal;
  if (!s.bPressed) return hover;
  // Pressed without a hover id gives 0, so the last picture stays in place of the down picture.
  return hover == 0 ? 0 : down;
}

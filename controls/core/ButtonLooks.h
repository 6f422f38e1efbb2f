#pragma once
// Which look a skinned button shows for its state flags. Kept apart from painting so the state
// tables can be checked without a screen.

// The looks of a bitmap button, one bitmap id each.
enum class BitLook : int {
  Normal,
  Hover,
  Down,
  ToggledNormal,
  ToggledHover,
  ToggledDown,
  Highlight,
  ToggledHighlight,
  Disabled,
  ToggledDisabled,
};

struct BitButtonFlags {
  bool bDisabled = false;
  bool bToggled = false;
  bool bHover = false;
  bool bPressed = false;  // the left button went down on the button and has not come up
  bool bHighlight = false;
};

// The down look needs hover and pressed together: a keyboard click keeps the resting look.
BitLook ChooseBitLook(const BitButtonFlags& f);

// Text colour and font follow the look, the highlight looks taking those of the resting look.
// Returns the index 0..5 into the (normal, hover, down, toggled normal, hover, down) sets.
int BitLookTextSlot(BitLook look);

// The fourteen composed looks of a PNG button, in the order they are composed.
enum PngLook : int {
  kPngNormal,
  kPngHover,
  kPngDown,
  kPngToggledNormal,
  kPngToggledHover,
  kPngToggledDown,
  kPngDisabled,
  kPngToggledDisabled,
  kPngCnNormal,
  kPngCnHover,
  kPngCnDown,
  kPngCnToggledNormal,
  kPngCnToggledHover,
  kPngCnToggledDown,
  kPngLookCount,
};

struct PngButtonFlags {
  bool bDisabled = false;
  bool bToggled = false;
  bool bHover = false;
  bool bPressed = false;
  bool bChinese = false;  // the Chinese set is loaded and the interface is Chinese
};

PngLook ChoosePngLook(const PngButtonFlags& f);

// The image a composed look shows. A look whose image was never loaded shows the look composed
// before it (so a toggled button without toggled images shows its down look); -1 when nothing
// was composed before it either. bLoaded has one flag per look.
int ResolvePngImage(const bool (&bLoaded)[kPngLookCount], int nLook);

struct XPButtonState {
  bool bChecked = true;
  bool bDisabled = false;
  bool bLatched = false;
  bool bHover = false;
  bool bPressed = false;
};

// Bitmap ids of a switch button: the set shown while checked, and the set while not.
struct XPButtonIds {
  int nOnNormal = 0, nOnHover = 0, nOnDown = 0;
  int nNormal = 0, nHover = 0, nDown = 0;
  int nLatchedOn = 0, nLatchedOff = 0;
  int nDisabledOn = 0, nDisabledOff = 0;
};

// The id to paint, or 0 when the button paints nothing (its last picture stays).
int ChooseXPImage(const XPButtonState& s, const XPButtonIds& ids);

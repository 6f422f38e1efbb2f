// The state tables of the skinned buttons, without a screen.
#include <gtest/gtest.h>

#include "controls/core/ButtonLooks.h"
#include "controls/core/WinStyles.h"

// In these rows the first flag gives a disabled look, and the second flag picks the toggled
// variant of whatever look is chosen.
TEST(BitLookTable, DisabledAndHighlightRows) {
  struct Case {
    BitButtonFlags f;
    BitLook look;
  } cases[] = {
      {{true, false, true, true, false}, BitLook::Disabled},
      {{true, true, false, false, true}, BitLook::ToggledDisabled},
      {{false, false, false, true, true}, BitLook::Highlight},
      {{false, true, false, false, true}, BitLook::ToggledHighlight},
      {{false, false, true, false, true}, BitLook::Hover},  // hover wins over highlight
      {{false, true, true, true, true}, BitLook::ToggledDown},
  };
  // ChooseBitLook is a function of the flags alone, so no widget or screen is needed.
  for (const Case& c : cases) EXPECT_EQ(ChooseBitLook(c.f), c.look);
  // Highlight looks take the text of the resting look.
  EXPECT_EQ(BitLookTextSlot(BitLook::Highlight), BitLookTextSlot(BitLook::Normal));
  EXPECT_EQ(BitLookTextSlot(BitLook::ToggledHighlight), BitLookTextSlot(BitLook::ToggledNormal));
}

// The last flag selects the Chinese set. Rows with the first flag set give a disabled look that is
// not Chinese, even when the last flag is set. With the fourth flag set and the third clear, the
// look stays normal rather than down.
TEST(PngLookTable, ChineseSetFollowsAndDisabledDoesNot) {
  struct Case {
    PngButtonFlags f;
    PngLook look;
  } cases[] = {
      {{false, false, false, false, false}, kPngNormal},
      {{false, false, true, false, false}, kPngHover},
      {{false, false, true, true, false}, kPngDown},
      {{false, false, false, true, false}, kPngNormal},
      {{false, true, true, true, false}, kPngToggledDown},
      {{false, true, false, false, true}, kPngCnToggledNormal},
      {{false, false, true, true, true}, kPngCnDown},
      {{false, true, true, false, true}, kPngCnToggledHover},
      {{true, true, false, false, true}, kPngToggledDisabled},
      {{true, false, false, false, true}, kPngDisabled},
  };
  for (const Case& c : cases) EXPECT_EQ(ChoosePngLook(c.f), c.look);
}

TEST(PngLookTable, MissingImageShowsTheLookComposedBeforeIt) {
  // With nothing loaded there is no earlier look to show, so -1 means nothing is drawn.
  bool loaded[kPngLookCount] = {};
  EXPECT_EQ(ResolvePngImage(loaded, kPngHover), -1);  // nothing composed yet: nothing drawn
  loaded[kPngNormal] = loaded[kPngHover] = loaded[kPngDown] = true;
  // Each expected value is the nearest loaded look earlier in the enum order. For example, toggled
  // normal and toggled disabled both land on down while only the first three looks are loaded.
  EXPECT_EQ(ResolvePngImage(loaded, kPngToggledNormal), kPngDown);
  EXPECT_EQ(ResolvePngImage(loaded, kPngToggledDisabled), kPngDown);
  loaded[kPngToggledNormal] = loaded[kPngToggledHover] = loaded[kPngToggledDown] = true;
  EXPECT_EQ(ResolvePngImage(loaded, kPngDisabled), kPngToggledDown);
  // A loaded look resolves to itself.
  EXPECT_EQ(ResolvePngImage(loaded, kPngHover), kPngHover);
}

TEST(XPImageTable, PicksFromTheSetOfTheCheckFlag) {
  // Each field gets its own number from 1 to 10, so every expected id in the table names the field
  // it came from.
  XPButtonIds ids;
  ids.nOnNormal = 1, ids.nOnHover = 2, ids.nOnDown = 3;
  ids.nNormal = 4, ids.nHover = 5, ids.nDown = 6;
  ids.nLatchedOn = 7, ids.nLatchedOff = 8, ids.nDisabledOn = 9, ids.nDisabledOff = 10;
  struct Case {
    XPButtonState s;
    int id;
  } cases[] = {
      {{true, false, false, false, false}, 1}, {{true, false, false, true, false}, 2},
      {{true, false, false, true, true}, 3},   {{false, false, false, false, true}, 4},
      {{false, false, false, true, false}, 5}, {{false, false, false, true, true}, 6},
      {{true, false, true, true, true}, 7},    {{false, false, true, false, false}, 8},
      {{true, true, true, false, false}, 9},   {{false, true, false, true, true}, 10},
  };
  // With the second and third flags clear, the first flag chooses the on set (ids 1 to 3) or the
  // plain set (ids 4 to 6). The third flag gives the latched pictures (7, 8), and the second gives
  // the disabled ones (9, 10).
  for (const Case& c : cases) EXPECT_EQ(ChooseXPImage(c.s, ids), c.id);
  // A down look with no hover picture paints nothing, even with a down picture.
  ids.nOnHover = 0;
  EXPECT_EQ(ChooseXPImage({true, false, false, true, true}, ids), 0);
}

TEST(TemplateStyles, ButtonKindAndAlignment) {
  // In these cases a plain push button maps to the owner-draw kind, BS_OWNERDRAW maps to the check
  // kind, and adding BS_LEFT leaves a radio style radio.
  EXPECT_EQ(ButtonKindFromStyle(BS_PUSHBUTTON), kButtonKindOwnerDraw);
  EXPECT_EQ(ButtonKindFromStyle(BS_AUTOCHECKBOX), kButtonKindCheck);
  EXPECT_EQ(ButtonKindFromStyle(BS_OWNERDRAW), kButtonKindCheck);
  EXPECT_EQ(ButtonKindFromStyle(BS_AUTORADIOBUTTON | BS_LEFT), kButtonKindRadio);
  EXPECT_EQ(ButtonTextAlignFromStyle(BS_LEFT), DT_LEFT);
  EXPECT_EQ(ButtonTextAlignFromStyle(BS_RIGHT), DT_RIGHT);
  EXPECT_EQ(ButtonTextAlignFromStyle(BS_CENTER), DT_CENTER);
  // With no alignment bit set, the text is centred.
  EXPECT_EQ(ButtonTextAlignFromStyle(0), DT_CENTER);
}

// A plain left static wraps words, SS_CENTERIMAGE gives single-line, vertically centred text, and
// SS_LEFTNOWORDWRAP gives no flags at all.
TEST(TemplateStyles, TransparentStaticFormat) {
  struct Case {
    unsigned style, format;
  } cases[] = {
      {SS_LEFT, DT_WORDBREAK},
      {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
      {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {SS_NOPREFIX | SS_ENDELLIPSIS, DT_NOPREFIX | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
      {SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
      {SS_LEFTNOWORDWRAP, 0},
  };
  // The style is streamed so that a failing row can be identified.
  for (const Case& c : cases) EXPECT_EQ(TransparentStaticFormat(c.style), c.format) << c.style;
}

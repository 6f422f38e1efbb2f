#pragma once
// Where a group box leaves the gap in its top line for the caption.
namespace lumora::controls {

enum GroupBoxAlign { kGroupAlignLeft = 0x100, kGroupAlignRight = 0x200, kGroupAlignCentre = 0x300 };

struct CaptionGap {
  int x1 = 0;
  int x2 = 0;
};

// The centred gap is measured from the box's width alone (not from its left edge), as the boxes
// of the dialogs are laid out at the control's own origin.
CaptionGap GroupBoxCaptionGap(int alignment, int left, int right, int offsetX, int captionWidth);

}  // namespace lumora::controls

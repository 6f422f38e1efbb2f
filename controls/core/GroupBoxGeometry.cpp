/*
 * Places the caption gap by alignment; any alignment other than right or centre counts as left.
 */
#include "controls/core/GroupBoxGeometry.h"

namespace lumora::controls {

CaptionGap GroupBoxCaptionGap(int alignment, int left, int right, int offsetX, int captionWidth) {
  CaptionGap g;
  switch (alignment) {
    case kGroupAlignRight:
      g.x1 = right - offsetX - captionWidth;
      break;
    case kGroupAlignCentre:
      // For a box from 0 to 200 with a caption 60 wide, the gap runs from 70 to 130; offsetX is
      // not used in this case.
      g.x1 = (right - left - captionWidth) / 2;
      break;
    default:
      g.x1 = left + offsetX;
      break;
  }
  g.x2 = g.x1 + captionWidth;
  return g;
}

}  // namespace lumora::controls

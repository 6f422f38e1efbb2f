#include "controls/core/DropListPlacement.h"

namespace lumora::controls {

int DropListHeight(const DropListRequest& r) {
  const int entriesHeight = r.entries * r.itemHeight;
  // Entries of 20 pixels: 5 of them give 100, below 130; 8 give 160, so the list takes 130 and
  // scrolls.
  if (r.entries > 0 && entriesHeight < r.maxHeight) return entriesHeight;
  return r.maxHeight;
}

PixRect PlaceDropList(const DropListRequest& r) {
  const int height = DropListHeight(r);
  PixRect p{r.button.left, r.button.bottom - 1, r.button.left + r.listWidth,
            r.button.bottom + height};
  // Only the bottom is tested; a list moved above the button is not checked against the work
  // area's top.
  if (p.bottom > r.workArea.bottom) {
    p.bottom = r.button.top;
    p.top = p.bottom - height;
  }
  return p;
}

}  // namespace lumora::controls

// Clipboard text of any shape pasted into a small grid, at a start cell taken from the first
// bytes: the grid keeps its shape and its selection stays consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/core/grid/GridModel.h"

namespace {
class FuzzGrid : public CGridModel {
 public:
  FuzzGrid() {
    SetRowCount(6);
    SetColumnCount(4);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    SetItemState(2, 2, GRID_STATE_READONLY);
    SetSelectedRange(1, 1, 3, 3);
  }
  void Check() const {
    if (GetRowCount() != 6 || GetColumnCount() != 4) std::abort();
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 4; ++c)
        if (bool(GetItemState(r, c) & GRID_STATE_SELECTED) != IsSelected(r, c)) std::abort();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  FuzzGrid grid;
  const CGridCellId start(data[0] % 8 - 1, data[1] % 6 - 1);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  grid.PasteTextToGrid(start, text);
  grid.Check();
  if (auto copied = grid.CopyTextFromGrid()) grid.PasteTextToGrid({1, 1}, *copied);
  grid.CutSelectedText();
  grid.Check();
  return 0;
}

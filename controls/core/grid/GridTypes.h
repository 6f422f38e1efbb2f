#pragma once
// Plain value types of the grid control: cell ids, ranges, the per-cell record and the flags that
// callers and the device-preset dialog pass in. No Qt here, so the model can be tested bare.
#include <algorithm>
#include <cstdint>
#include <string>

// Colours are stored as 0x00BBGGRR, the layout callers already use for colour constants.
using GridColour = std::uint32_t;
constexpr GridColour GridRGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned GridRed(GridColour c) { return c & 0xFF; }
constexpr unsigned GridGreen(GridColour c) { return (c >> 8) & 0xFF; }
constexpr unsigned GridBlue(GridColour c) { return (c >> 16) & 0xFF; }
// A cell colour equal to this means: use the grid-wide colour of that role.
constexpr GridColour GRID_CLR_DEFAULT = 0xFF000000u;

// Cell state flags.
constexpr unsigned GRID_STATE_FOCUSED = 0x0001;
constexpr unsigned GRID_STATE_SELECTED = 0x0002;
constexpr unsigned GRID_STATE_DROPHILITED = 0x0004;
constexpr unsigned GRID_STATE_READONLY = 0x0008;
constexpr unsigned GRID_STATE_MODIFIED = 0x0020;

// Which fields of a GridItemInfo take part in a set or get.
constexpr unsigned GRID_MASK_TEXT = 0x01;
constexpr unsigned GRID_MASK_IMAGE = 0x02;
constexpr unsigned GRID_MASK_PARAM = 0x04;
constexpr unsigned GRID_MASK_STATE = 0x08;
constexpr unsigned GRID_MASK_BKCLR = 0x10;
constexpr unsigned GRID_MASK_FGCLR = 0x20;
constexpr unsigned GRID_MASK_FORMAT = 0x40;
constexpr unsigned GRID_MASK_FONT = 0x80;

// Text format bits of a cell; the values are the ones stored formats and callers use.
namespace gridfmt {
constexpr unsigned kLeft = 0x0000;
constexpr unsigned kCenter = 0x0001;
constexpr unsigned kRight = 0x0002;
constexpr unsigned kVCenter = 0x0004;
constexpr unsigned kBottom = 0x0008;
constexpr unsigned kWordBreak = 0x0010;
constexpr unsigned kSingleLine = 0x0020;
constexpr unsigned kNoPrefix = 0x0800;
constexpr unsigned kEndEllipsis = 0x8000;
}  // namespace gridfmt

// Scroll bars and scroll requests, as the scroll handlers and EnsureVisible speak them.
namespace grid {
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_LINEUP = 0;
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
}  // namespace grid

// Font description of a cell; height in pixels, weight 400 normal, 600 semi-bold, 700 bold.
struct GridFont {
  std::string strFace;
  int nHeight = 16;
  int nWeight = 400;
  bool bItalic = false;
  bool bUnderline = false;
  bool operator==(const GridFont&) const = default;
};

struct GridPoint {
  int x = 0;
  int y = 0;
};

struct GridSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const GridSize&) const = default;
};

// Inclusive where it describes a cell (right = left + width - 1), as the geometry documents.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const GridRect&) const = default;
};

struct CGridCellId {
  int row = -1;
  int col = -1;
  CGridCellId() = default;
  CGridCellId(int nRow, int nCol) : row(nRow), col(nCol) {}
  bool operator==(const CGridCellId&) const = default;
};

struct CGridCellRange {
  int nMinRow = -1;
  int nMinCol = -1;
  int nMaxRow = -1;
  int nMaxCol = -1;
  CGridCellRange() = default;
  CGridCellRange(int minRow, int minCol, int maxRow, int maxCol)
      : nMinRow(minRow), nMinCol(minCol), nMaxRow(maxRow), nMaxCol(maxCol) {}
  CGridCellId GetTopLeft() const { return {nMinRow, nMinCol}; }
  int Count() const { return (nMaxRow - nMinRow + 1) * (nMaxCol - nMinCol + 1); }
  CGridCellRange Intersect(const CGridCellRange& r) const {
    return {std::max(nMinRow, r.nMinRow), std::max(nMinCol, r.nMinCol),
            std::min(nMaxRow, r.nMaxRow), std::min(nMaxCol, r.nMaxCol)};
  }
  bool operator==(const CGridCellRange&) const = default;
};

// One cell. Texts are UTF-8; the caller converts device text before it shows it here.
struct CGridCellData {
  unsigned nState = 0;
  unsigned nFormat = 0;
  std::string strText;
  std::string strSecondText;
  int iImage = -1;
  GridColour crBkClr = GRID_CLR_DEFAULT;
  GridColour crFgClr = GRID_CLR_DEFAULT;
  GridFont lfFont;
  std::intptr_t lParam = 0;
};

// Sets and gets several fields of one cell at once; the mask says which.
struct GridItemInfo {
  int row = 0;
  int col = 0;
  unsigned mask = 0;
  unsigned nState = 0;
  unsigned nFormat = 0;
  std::string strText;
  int iImage = -1;
  GridColour crBkClr = GRID_CLR_DEFAULT;
  GridColour crFgClr = GRID_CLR_DEFAULT;
  std::intptr_t lParam = 0;
  GridFont lfFont;
};

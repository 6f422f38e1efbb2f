#pragma once
// What the EQ pages' layout tables share: finding a table row by its control id, and the band
// columns, whose rows stand at fixed heights and whose columns repeat at a pitch. Each page keeps
// its own numbers (first column, pitch, row cells, ids) in its own table. Qt-free apart from
// QRect, so the tests read it without a window.
#include <QRect>
#include <algorithm>
#include <array>
#include <span>

namespace lumora::panels {

// A row of a page's layout table: the control's id, what it is, where, and the caption painted
// for it.
template <class Kind>
struct PageItem {
  int nId;
  Kind kind;
  QRect rc;
  const char* pszCaptionEn;  // painted on the background; null for none
  const char* pszCaptionCn;
};

// The row with an id; null when the table has none.
template <class Row>
const Row* FindById(std::span<const Row> rows, int nId) {
  const auto it =
      std::find_if(rows.begin(), rows.end(), [nId](const Row& r) { return r.nId == nId; });
  return it == rows.end() ? nullptr : &*it;
}

// The rectangle of the row with an id; an empty one when the table has none.
template <class Row>
QRect RectById(std::span<const Row> rows, int nId) {
  const Row* pRow = FindById(rows, nId);
  return pRow ? pRow->rc : QRect();
}

// The six controls of one band column, top to bottom.
enum class BandRow { kLabel, kFreq, kQ, kGain, kFader, kBypass };
inline constexpr int kBandRows = 6;

// A row's control within its column: x from the column's left edge, y on the page, its size.
struct BandCell {
  int nDx, nY, nW, nH;
};

// A page's band columns: column 0's left edge, the pitch, each row's cell (by BandRow) and the
// width of the spin that stands right of an edit.
struct BandColumns {
  int nX;
  int nPitch;
  std::array<BandCell, kBandRows> cells;
  int nSpinW;

  int ColumnX(int nBand) const { return nX + nPitch * nBand; }
  // Band n's control of a row in the PEQ layout; the spin beside an edit row.
  QRect Rect(BandRow row, int nBand) const;
  QRect SpinRect(BandRow row, int nBand) const;
  // The GEQ layout of both pages: the gain edit (and its spin) on the frequency row, the fader's
  // top raised to the Q edit's top, its size kept.
  QRect GeqGainRect(int nBand) const { return Rect(BandRow::kFreq, nBand); }
  QRect GeqGainSpinRect(int nBand) const { return SpinRect(BandRow::kFreq, nBand); }
  QRect GeqFaderRect(int nBand) const;
};

}  // namespace lumora::panels

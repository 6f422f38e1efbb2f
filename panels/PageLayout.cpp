/*
 * Turns a page's BandColumns table into rectangles. For example, nX 10, nPitch 40 and band 2 give
 * column x 90; a cell with nDx 4 and nW 30 then puts its spin at x 124.
 */
#include "panels/PageLayout.h"

namespace lumora::panels {

QRect BandColumns::Rect(BandRow row, int nBand) const {
  const BandCell& c = cells[static_cast<std::size_t>(row)];
  return {ColumnX(nBand) + c.nDx, c.nY, c.nW, c.nH};
}

QRect BandColumns::SpinRect(BandRow row, int nBand) const {
  const BandCell& c = cells[static_cast<std::size_t>(row)];
  return {ColumnX(nBand) + c.nDx + c.nW, c.nY, nSpinW, c.nH};
}

QRect BandColumns::GeqFaderRect(int nBand) const {
  QRect rc = Rect(BandRow::kFader, nBand);
  rc.moveTop(Rect(BandRow::kQ, nBand).top());
  return rc;
}

}  // namespace lumora::panels

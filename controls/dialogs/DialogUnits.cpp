/*
 * Converts dialog-template units to pixels. MulDiv scales with a 64-bit product and rounds to
 * nearest, BaseUnitsOf measures a font once and caches its average letter width and line height,
 * and DluX, DluY and DluRect scale by those base units per 4 horizontal and 8 vertical units.
 */
#include "controls/dialogs/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace lumora::dialogs {

// A zero divisor returns -1. Halves round away from zero: MulDiv(-5, 3, 2) has p = -15, q = (15 +
// 1) / 2 = 8, and returns -8.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const bool bNegative = (p < 0) != (c < 0);
  // Rounding works on magnitudes so the result is symmetric about zero; the sign is put back on
  // the next line.
  const std::int64_t q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>(bNegative ? -q : q);
}

BaseUnits BaseUnitsOf(DialogFont f) {
  // GUI thread only, like every dialog that asks.
  static std::map<std::pair<std::string, int>, BaseUnits> s_cache;
  const auto key = std::make_pair(std::string(f.pszFamily), f.nPoints);
  if (const auto it = s_cache.find(key); it != s_cache.end()) return it->second;
  QFont font(QString::fromLatin1(f.pszFamily));
  // The template's point size at 96 DPI, as the dialog manager creates the font.
  font.setPixelSize(MulDiv(f.nPoints, 96, 72));
  const QFontMetrics m(font);
  const int nWidth = m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // The average width over 52 letters, rounded: a total advance of 312 gives 312 / 26 = 12, then
  // (12 + 1) / 2 = 6.
  const BaseUnits units{(nWidth / 26 + 1) / 2, m.ascent() + m.descent()};
  s_cache.emplace(key, units);
  return units;
}

// With nX 6, 183 units give MulDiv(183, 6, 4) = (1098 + 2) / 4 = 275 pixels.
int DluX(int n, DialogFont f) { return MulDiv(n, BaseUnitsOf(f).nX, 4); }
int DluY(int n, DialogFont f) { return MulDiv(n, BaseUnitsOf(f).nY, 8); }

QRect DluRect(int x, int y, int cx, int cy, DialogFont f) {
  return QRect(DluX(x, f), DluY(y, f), DluX(cx, f), DluY(cy, f));
}

}  // namespace lumora::dialogs

#pragma once
// Where every control of the output page lies, in one table, and the rules that move the bands:
// which bands an output shows, how far bands 1-10 shift in the 10-band layout, and which
// background the page paints. The page builds its controls from this table and paints the
// captions of the same rows, so a control and its caption move together. Qt-free apart from
// QRect, so the tests read it without a window.
#include <QRect>
#include <array>
#include <span>

#include "panels/PageLayout.h"

namespace lumora::panels {

inline constexpr int kOutputPageW = 1270, kOutputPageH = 656;
inline constexpr int kOutputBands = 31;
inline constexpr int kTenBands = 10;
inline constexpr int kBandPitch = 36;
// Each of bands 1-10 moves right by this many pixels per band index in the 10-band layout.
inline constexpr int kTenBandShift = 75;
// The cover drawn over the graph and band block of a locked preset.
inline constexpr QRect kLockCover{0, 0, 1196, 411};

// The 31 band columns; the GEQ layout takes its places from them as the input page does.
const BandColumns& OutputBandColumns();
// Band i's control of a row at its start-up place (the 31-band layout).
QRect BandRect(BandRow row, int nBand);
// The spin beside a band edit (frequency, bandwidth, gain rows).
QRect BandSpinRect(BandRow row, int nBand);
// The shape toggles of a shelf band (first / second) and its shelf-slope list (over the Q edit).
QRect ShapeToggleRect(int nBand, int nWhich);
QRect ShelfListRect(int nBand);

// What an output shows in a layout.
struct BandLayout {
  int nVisible = kOutputBands;  // bands 1..nVisible are shown (0 while locked)
  int nShown = kOutputBands;    // bands laid out for the output (10 or 31)
  bool bShifted = false;        // bands 1-10 moved by kTenBandShift x index
  int nBackground = 286;        // skin id of the page background
};
// Outputs 7 and 8 (indices 6 and 7) always have 10 bands; the others follow the device's mode.
int BandCount(int nOutput, bool bTenBandMode);
BandLayout ComputeBandLayout(int nOutput, bool bTenBandMode, bool bLocked, bool bChinese);
// Horizontal offset of band i (0-based) in a layout with nShown bands.
int BandOffset(int nBand, int nShown);
// The last shelf band: band 8 on outputs 5 and 6, band 10 on the others.
int LastShelfBand(int nOutput);

// A fixed control of the page: id, what it is, where, and the caption painted for it.
enum class ItemKind {
  kGraph,
  kCurveToggles,
  kStrip,
  kEdit,
  kSpin,
  kSlider,
  kButton,
  kList,
  kCaption,
};
using LayoutItem = PageItem<ItemKind>;
std::span<const LayoutItem> OutputPageItems();
// The item with an id; null when the table has none.
const LayoutItem* FindItem(int nId);
// Its rectangle; an empty one when the table has none.
QRect ItemRect(int nId);
// Strip i of the eight output strips.
QRect StripRect(int nOutput);

}  // namespace lumora::panels

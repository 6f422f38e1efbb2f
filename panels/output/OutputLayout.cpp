#include "panels/output/OutputLayout.h"

#include <algorithm>

namespace lumora::panels {
namespace {

// The band block: bands from x 116 at a pitch of 36 px (band 31 ends left of the curve toggles),
// between the graph (bottom 170) and the lock cover's lower edge (411). The fader's track picture
// is 36 x 150 and fixes the tall row.
constexpr int kBandX = 116;
// A band's fields take the whole pitch so "20000", "0.588" and "-12.0" show whole; their spins
// stay hidden and step from the arrow keys.
constexpr int kEditW = kBandPitch - 1, kSpinW = 8, kRowH = 16;
constexpr int kLabelY = 172, kFreqY = 189, kQY = 206, kGainY = 223, kFaderY = 240, kFaderH = 150;
constexpr int kBypassY = 392;
constexpr int kCaptionX = 80, kCaptionW = 34;

constexpr int kXoverX = 1150, kXoverW = 110;
constexpr int kMasterX = 8;

// Ids of the page's fixed controls.
constexpr LayoutItem kItems[] = {
    {4000, ItemKind::kGraph, {188, 10, 1040, 160}, nullptr, nullptr},
    {2847, ItemKind::kCurveToggles, {1233, 10, 35, 190}, nullptr, nullptr},
    // The left column below the car picture: the map keys beside the row captions, then the EQ
    // keys (the input page's pictures, 92 x 30), phase with its label, the delay units and the
    // level-page key. The key sizes are their pictures' sizes.
    {4700, ItemKind::kButton, {4, 174, 35, 20}, nullptr, nullptr},
    {4701, ItemKind::kButton, {41, 174, 35, 20}, nullptr, nullptr},
    {4702, ItemKind::kButton, {4, 196, 35, 20}, nullptr, nullptr},
    {4703, ItemKind::kButton, {41, 196, 35, 20}, nullptr, nullptr},
    {4704, ItemKind::kButton, {4, 218, 35, 20}, nullptr, nullptr},
    {1976, ItemKind::kButton, {8, 242, 92, 30}, nullptr, nullptr},
    {5686, ItemKind::kButton, {8, 275, 92, 30}, nullptr, nullptr},
    {5687, ItemKind::kButton, {8, 308, 92, 30}, nullptr, nullptr},
    {4001, ItemKind::kButton, {8, 342, 35, 20}, nullptr, nullptr},
    // The phase label (5084 normal, 5085 inverted in the same place).
    {5084, ItemKind::kCaption, {47, 342, 35, 20}, nullptr, nullptr},
    {2683, ItemKind::kButton, {8, 365, 34, 18}, nullptr, nullptr},
    {2684, ItemKind::kButton, {43, 365, 34, 18}, nullptr, nullptr},
    {2685, ItemKind::kButton, {78, 365, 34, 18}, nullptr, nullptr},
    {5689, ItemKind::kButton, {8, 386, 92, 22}, nullptr, nullptr},
    // The active input's plate (the input page's picture) heads the master block it sets.
    {5688, ItemKind::kButton, {4, 411, 148, 30}, nullptr, nullptr},
    // Row captions left of the band block.
    {0, ItemKind::kCaption, {kCaptionX, kFreqY, kCaptionW, kRowH}, "Freq", "频率"},
    {0, ItemKind::kCaption, {kCaptionX, kQY, kCaptionW, kRowH}, "Q", "Q值"},
    {0, ItemKind::kCaption, {kCaptionX, kGainY, kCaptionW, kRowH}, "Gain", "增益"},
    // The master block left of the strips.
    {0, ItemKind::kCaption, {kMasterX, 445, 60, 14}, "MASTER", "总音量"},
    // The subwoofer toggle swaps the master fader for the subwoofer fader in the same place.
    {2836, ItemKind::kButton, {70, 443, 48, 18}, nullptr, nullptr},
    // The fader is its track picture's size (60 x 170); the field and the on key share the row
    // below it.
    {2571, ItemKind::kSlider, {kMasterX + 22, 462, 60, 170}, nullptr, nullptr},
    {2572, ItemKind::kEdit, {kMasterX, 636, 56, 18}, nullptr, nullptr},
    {2573, ItemKind::kSpin, {kMasterX + 56, 636, 10, 18}, nullptr, nullptr},
    {2574, ItemKind::kButton, {kMasterX + 70, 635, 40, 20}, nullptr, nullptr},
    // The crossover block right of the strips.
    {0, ItemKind::kCaption, {kXoverX, 445, kXoverW, 14}, "HIGH PASS", "高通"},
    {1004, ItemKind::kEdit, {kXoverX, 462, kXoverW - 10, 18}, nullptr, nullptr},
    {1351, ItemKind::kSpin, {kXoverX + kXoverW - 10, 462, 10, 18}, nullptr, nullptr},
    {1010, ItemKind::kList, {kXoverX, 484, kXoverW, 20}, nullptr, nullptr},
    {1012, ItemKind::kList, {kXoverX, 506, kXoverW, 20}, nullptr, nullptr},
    {0, ItemKind::kCaption, {kXoverX, 545, kXoverW, 14}, "LOW PASS", "低通"},
    {1005, ItemKind::kEdit, {kXoverX, 562, kXoverW - 10, 18}, nullptr, nullptr},
    {1352, ItemKind::kSpin, {kXoverX + kXoverW - 10, 562, 10, 18}, nullptr, nullptr},
    {1011, ItemKind::kList, {kXoverX, 584, kXoverW, 20}, nullptr, nullptr},
    {1013, ItemKind::kList, {kXoverX, 606, kXoverW, 20}, nullptr, nullptr},
};

int RowY(BandRow row) {
  switch (row) {
    case BandRow::kLabel:
      return kLabelY;
    case BandRow::kFreq:
      return kFreqY;
    case BandRow::kQ:
      return kQY;
    case BandRow::kGain:
      return kGainY;
    case BandRow::kFader:
      return kFaderY;
    case BandRow::kBypass:
      return kBypassY;
  }
  return 0;
}

}  // namespace

QRect BandRect(BandRow row, int nBand) {
  const int x = kBandX + kBandPitch * nBand;
  switch (row) {
    case BandRow::kLabel:
      return {x, kLabelY, 18, kRowH};
    case BandRow::kFader:
      return {x, kFaderY, kBandPitch, kFaderH};
    case BandRow::kBypass:
      return {x + 1, kBypassY, kBandPitch - 2, kRowH};
    default:
      return {x, RowY(row), kEditW, kRowH};
  }
}

QRect BandSpinRect(BandRow row, int nBand) {
  return {kBandX + kBandPitch * nBand + kEditW, RowY(row), kSpinW, kRowH};
}

QRect ShapeToggleRect(int nBand, int nWhich) {
  return {kBandX + kBandPitch * nBand + 18 + 9 * nWhich, kLabelY, 9, kRowH};
}

QRect ShelfListRect(int nBand) { return {kBandX + kBandPitch * nBand, kQY, kBandPitch, kRowH}; }

int BandCount(int nOutput, bool bTenBandMode) {
  return bTenBandMode || nOutput >= 6 ? kTenBands : kOutputBands;
}

BandLayout ComputeBandLayout(int nOutput, bool bTenBandMode, bool bLocked, bool bChinese) {
  BandLayout l;
  l.nShown = BandCount(nOutput, bTenBandMode);
  l.bShifted = l.nShown == kTenBands;
  l.nVisible = bLocked ? 0 : l.nShown;
  l.nBackground = bLocked ? (bChinese ? 784 : 785) : (bChinese ? 287 : 286);
  return l;
}

int BandOffset(int nBand, int nShown) {
  return nShown == kTenBands && nBand < kTenBands ? kTenBandShift * nBand : 0;
}

int LastShelfBand(int nOutput) { return nOutput == 4 || nOutput == 5 ? 7 : 9; }

std::span<const LayoutItem> OutputPageItems() { return kItems; }

const LayoutItem* FindItem(int nId) {
  const auto it = std::find_if(std::begin(kItems), std::end(kItems),
                               [nId](const LayoutItem& i) { return i.nId == nId; });
  return it == std::end(kItems) ? nullptr : &*it;
}

QRect StripRect(int nOutput) { return {128 + 130 * nOutput, 443, 106, 212}; }

}  // namespace lumora::panels

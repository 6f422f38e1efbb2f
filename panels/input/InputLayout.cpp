#include "panels/input/InputLayout.h"

namespace lumora::panels::input {
namespace {

// The band block: 15 columns right of the row captions, between the graph (bottom 194) and the
// strip (top 462). The fader's track picture is 40 x 150 and fixes the tall row.
constexpr int kEditW = 46, kRowH = 18;
constexpr int kLabelY = 198, kFreqY = 216, kQY = 236, kGainY = 256, kFaderY = 278;
constexpr int kFaderW = 40, kFaderH = 150, kBypassY = 432;
constexpr int kCaptionX = 226, kCaptionW = 60;
// Columns from x 290 at a pitch of 63; rows by BandRow: the number, the three edits, the fader
// and the bypass key, with 10 px spins.
constexpr BandColumns kColumns{290,
                               63,
                               {{{16, kLabelY, 26, kRowH - 2},
                                 {2, kFreqY, kEditW, kRowH},
                                 {2, kQY, kEditW, kRowH},
                                 {2, kGainY, kEditW, kRowH},
                                 {9, kFaderY, kFaderW, kFaderH},
                                 {9, kBypassY, kFaderW, kRowH}}},
                               10};

// The left column's sections.
constexpr int kColX = 14, kColW = 192;

constexpr LayoutItem kItems[] = {
    {3952, ItemKind::kGraph, {224, 8, 1016, 186}, nullptr, nullptr},
    // Input selection: the six buttons' places come from InputButtonRect.
    {0, ItemKind::kCaption, {kColX, 8, kColW, 18}, "INPUT", "输入选择"},
    {0, ItemKind::kCaption, {kColX, 146, kColW, 18}, "MIXER SOURCE", "混音音源"},
    {3967, ItemKind::kButton, {kColX, 168, kColW, 32}, nullptr, nullptr},
    {0, ItemKind::kCaption, {kColX, 214, kColW, 18}, "HIGH LEVEL MODE", "高电平模式"},
    {3980, ItemKind::kButton, {kColX, 236, 92, 30}, nullptr, nullptr},
    {3981, ItemKind::kButton, {kColX + 100, 236, 92, 30}, nullptr, nullptr},
    {0, ItemKind::kCaption, {kColX, 280, kColW, 18}, "AUX MODE", "AUX模式"},
    {3956, ItemKind::kButton, {kColX, 302, 60, 30}, nullptr, nullptr},
    {3957, ItemKind::kButton, {kColX + 66, 302, 60, 30}, nullptr, nullptr},
    {3958, ItemKind::kButton, {kColX + 132, 302, 60, 30}, nullptr, nullptr},
    {0, ItemKind::kCaption, {kColX, 346, kColW, 18}, "EQ", "均衡"},
    {3940, ItemKind::kButton, {kColX, 368, 92, 30}, nullptr, nullptr},
    {3950, ItemKind::kButton, {kColX + 100, 368, 92, 30}, nullptr, nullptr},
    {3951, ItemKind::kButton, {kColX, 404, 92, 30}, nullptr, nullptr},
    // The selected input's name, right of the strip.
    {0, ItemKind::kCaption, {1092, 470, 148, 18}, "CURRENT INPUT", "当前输入"},
    {3953, ItemKind::kLabel, {1092, 492, 148, 30}, nullptr, nullptr},
    // Row captions of the band block; the GEQ layout shows 3881 at the frequency row instead.
    {0, ItemKind::kCaption, {kCaptionX, kLabelY, kCaptionW, kRowH}, "Band", "频段"},
    {0, ItemKind::kPeqCaption, {kCaptionX, kFreqY, kCaptionW, kRowH}, "Freq(Hz)", "频率"},
    {0, ItemKind::kPeqCaption, {kCaptionX, kQY, kCaptionW, kRowH}, "Q", "Q值"},
    {0, ItemKind::kPeqCaption, {kCaptionX, kGainY, kCaptionW, kRowH}, "Gain(dB)", "增益"},
    {0, ItemKind::kCaption, {kCaptionX, kBypassY, kCaptionW, kRowH}, "Bypass", "直通"},
    {3881, ItemKind::kButton, {kCaptionX, kFreqY, 56, kRowH}, nullptr, nullptr},
};

// Strip picture 860 x 175: the high-level socket on the left, the AUX sockets in the middle,
// Bluetooth and digital on the right (the page's fixed layout hides those two).
constexpr int kSockY = 34, kSockH = 112;
constexpr Connector kConnectors[] = {
    {2705, {746, kSockY, 100, kSockH}, 0, -1, 673, 674, 675, 675, 4448, 4449, 4450},
    {2704, {20, kSockY, 150, kSockH}, 1, -1, 676, 677, 678, 678, 4451, 4452, 4453},
    {2715, {640, kSockY, 96, kSockH}, 2, -1, 688, 689, 690, 690, 4454, 4455, 4456},
    {2706, {184, kSockY, 140, kSockH}, 3, 0, 655, 656, 657, 657, 4430, 4431, 4432},
    {2707, {334, kSockY, 140, kSockH}, 4, 0, 658, 659, 660, 660, 4433, 4434, 4435},
    {2708, {484, kSockY, 140, kSockH}, 5, 0, 661, 662, 663, 663, 4436, 4437, 4438},
    {2710, {184, kSockY, 290, kSockH}, 3, 1, 667, 668, 669, 669, 4439, 4440, 4441},
    {2711, {484, kSockY, 140, kSockH}, 4, 1, 700, 701, 702, 702, 4442, 4443, 4444},
    {2712, {484, kSockY, 140, kSockH}, 5, -2, 703, 704, 705, 705, 0, 0, 0},
    {2713, {184, kSockY, 440, kSockH}, 3, 2, 670, 671, 672, 672, 4445, 4446, 4447},
    {2714, {484, kSockY, 140, kSockH}, 4, -2, 710, 711, 712, 712, 0, 0, 0},
};

// Connector of input 0..5 by variant: lit and cleared.
constexpr int kLit[kInputs][kVariants] = {{2705, 2705, 2705}, {2704, 2704, 2704},
                                          {2715, 2715, 2715}, {2706, 2710, 2713},
                                          {2707, 2711, 2713}, {2708, 2710, 0}};
constexpr int kCleared[kInputs][kVariants] = {{2705, 2705, 2705}, {2704, 2704, 2704},
                                              {2715, 2715, 2715}, {2706, 2710, 2713},
                                              {2707, 2711, 2714}, {2708, 2712, 0}};

int Lookup(const int (&table)[kInputs][kVariants], int nInput, int nVariant) {
  if (nInput < 0 || nInput >= kInputs || nVariant < 0 || nVariant >= kVariants) return 0;
  return table[nInput][nVariant];
}

}  // namespace

const BandColumns& InputBandColumns() { return kColumns; }
QRect BandRect(BandRow row, int nBand) { return kColumns.Rect(row, nBand); }
QRect BandSpinRect(BandRow row, int nBand) { return kColumns.SpinRect(row, nBand); }
QRect GeqGainRect(int nBand) { return kColumns.GeqGainRect(nBand); }
QRect GeqGainSpinRect(int nBand) { return kColumns.GeqGainSpinRect(nBand); }
QRect GeqFaderRect(int nBand) { return kColumns.GeqFaderRect(nBand); }

std::span<const LayoutItem> InputPageItems() { return kItems; }

const LayoutItem* FindItem(int nId) { return FindById(InputPageItems(), nId); }
QRect ItemRect(int nId) { return RectById(InputPageItems(), nId); }

QRect InputButtonRect(int n) { return {kColX + 100 * (n % 2), 30 + 36 * (n / 2), 92, 30}; }

std::span<const Connector> Connectors() { return kConnectors; }

const Connector* FindConnector(int nId) { return FindById(Connectors(), nId); }

int LitConnector(int nInput, int nVariant) { return Lookup(kLit, nInput, nVariant); }
int ClearedConnector(int nInput, int nVariant) { return Lookup(kCleared, nInput, nVariant); }

int InputAfterVariant(int nInput, int nVariant) {
  if (nVariant == 1 && (nInput == 5 || nInput == kInputOff)) return 3;
  if (nVariant == 2 && (nInput == 4 || nInput == 5 || nInput == kInputOff)) return 3;
  return nInput;
}

}  // namespace lumora::panels::input

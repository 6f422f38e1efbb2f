/*
 * Defines the shared device images and builds, at compile time, two factory tables of eight output
 * blocks, one for 31-band and one for 10-band mode. BuildDefaultOutputs fills each block's 31 band
 * slots, level, delay, role, crossover, mix and limiter bytes and an empty name from the constant
 * tables below. LoadDefaultOutputBlocks copies these tables into g_CurPreset.out according to the
 * system block's EQ-mode byte. FindSystemItem maps a system item number to the byte span it
 * occupies in DeviceSystemBlock.
 */
#include "model/DeviceImage.h"

#include <algorithm>
#include <cstring>

#include "model/Conversions.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/SystemItems.h"

PresetImage g_CurPreset;
PresetImage g_StoredPreset[kStoredPresets];
DeviceSystemBlock g_DevSys;
XoverRec g_OutMapXover[kOutputs];

namespace {

using lumora::model::WriteBandSlot;
using lumora::model::XoverOffsets;

constexpr unsigned kDefaultGainCode = 600;  // 0 dB
constexpr unsigned kDefaultBandwidth = 14;  // 0.19 octave
// One row per output: the eight bytes written at kHiMix and, in 31-band mode, also at kAuxMix.
constexpr std::uint8_t kSourceMix31[kOutputs][8] = {
    {100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100}, {0, 0, 100, 0, 0, 0, 100, 0},
    {0, 0, 0, 100, 0, 0, 0, 100}, {100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr std::uint8_t kSourceMix10[kOutputs][8] = {
    {100, 0, 0, 0, 100, 0, 0, 0},   {0, 100, 0, 0, 0, 100, 0, 0},  {0, 0, 100, 0, 0, 0, 100, 0},
    {0, 0, 0, 100, 0, 0, 0, 100},   {0, 0, 0, 0, 0, 0, 0, 0},      {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 100, 0, 0, 100, 100, 0, 0}, {0, 100, 0, 0, 100, 100, 0, 0}};
constexpr std::uint8_t kAuxMix10[kOutputs][8] = {
    {0, 0, 100, 0, 100, 0, 100, 0}, {0, 0, 100, 0, 100, 0, 0, 100}, {0, 0, 100, 0, 100, 0, 100, 0},
    {0, 0, 100, 0, 100, 0, 0, 100}, {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 100, 0, 100, 0, 100, 0}, {0, 0, 100, 0, 100, 0, 100, 0}};
// Per-output high-pass frequencies; the two tables differ only in outputs 7 and 8 (27 against 30).
constexpr unsigned kHighPass31[kOutputs] = {70, 70, 80, 80, 20, 20, 27, 27};
constexpr unsigned kHighPass10[kOutputs] = {70, 70, 80, 80, 20, 20, 30, 30};
// Bands 0..9 take these frequencies in 10-band mode; bands 10..30 keep their third-octave
// frequency from g_nThirdOctFreq.
constexpr unsigned kOctaveBands10[10] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

// Runs at compile time, so g_nThirdOctFreq and the tables it reads must be constant expressions.
constexpr std::array<OutBlock, kOutputs> BuildDefaultOutputs(bool tenBand) {
  std::array<OutBlock, kOutputs> blocks{};
  for (int k = 0; k < kOutputs; ++k) {
    OutBlock& b = blocks[k];
    for (int band = 0; band < OutBlock::kBands; ++band) {
      // With tenBand, band 3 gets 250 and band 12 gets g_nThirdOctFreq[12]; without it, every band
      // takes g_nThirdOctFreq[band].
      const unsigned f = tenBand && band < 10 ? kOctaveBands10[band] : g_nThirdOctFreq[band];
      WriteBandSlot(b.Slot(band), f, kDefaultGainCode, kDefaultBandwidth, 0, 0);
    }
    b[OutBlock::kOn] = 1;
    b[OutBlock::kPolarity] = 0;
    b.SetU16(OutBlock::kLevel, 600);
    b.SetU16(OutBlock::kDelay, 0);
    b[OutBlock::kGeqMode] = 0;
    // The roles the role table and the system block start with: the defaults hold one map.
    b[OutBlock::kSpkType] = static_cast<std::uint8_t>(lumora::model::kDefaultRoles[k]);

    // Outputs 7 and 8 (indices 6 and 7) are the sub outputs. For tenBand and k = 2 this gives
    // character 1, high-pass 80 and low-pass 20000; for 31 bands and k = 6 it gives character 2,
    // high-pass 27 and low-pass 55.
    const bool sub = k >= 6;
    const std::uint8_t character = (tenBand && !sub) ? 1 : 2;
    b.SetU16(OutBlock::kXover + XoverOffsets::kHpFreq, tenBand ? kHighPass10[k] : kHighPass31[k]);
    b[OutBlock::kXover + XoverOffsets::kHpChar] = character;
    b[OutBlock::kXover + XoverOffsets::kHpSlope] = 1;
    b.SetU16(OutBlock::kXover + XoverOffsets::kLpFreq, sub ? (tenBand ? 50 : 55) : 20000);
    b[OutBlock::kXover + XoverOffsets::kLpChar] = character;
    b[OutBlock::kXover + XoverOffsets::kLpSlope] = 1;

    const std::uint8_t* mix = tenBand ? kSourceMix10[k] : kSourceMix31[k];
    // In 31-band mode the aux mix reuses the source-mix row, so both mix areas hold the same
    // bytes.
    const std::uint8_t* aux = tenBand ? kAuxMix10[k] : kSourceMix31[k];
    for (int i = 0; i < 8; ++i) {
      b[OutBlock::kHiMix + i] = mix[i];
      b[OutBlock::kAuxMix + i] = aux[i];
    }

    b.SetU16(OutBlock::kLimLevel, 420);
    b.SetU16(OutBlock::kLimAttack, 20);
    b.SetU16(OutBlock::kLimRelease, 20);
    b[OutBlock::kHpOff] = 0;
    b[OutBlock::kLpOff] = 0;

    // The 8-byte channel name becomes seven spaces and a closing 0.
    for (std::size_t i = 0; i < 7; ++i) b[OutBlock::kName + i] = ' ';
    b[OutBlock::kName + 7] = 0;
  }
  return blocks;
}

}  // namespace

// Both tables are fixed when the program is built; the header declares them extern const.
constexpr std::array<OutBlock, kOutputs> g_DefOutBlock31 = BuildDefaultOutputs(false);
constexpr std::array<OutBlock, kOutputs> g_DefOutBlock10 = BuildDefaultOutputs(true);

void LoadDefaultOutputBlocks() {
  lumora::model::SendLock lock(g_csSend);
  // Any nonzero mode byte counts as 10-band mode.
  const bool tenBand = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] != 0;
  for (int k = 0; k < kOutputs; ++k)
    g_CurPreset.out[k] = (tenBand && k < 6) ? g_DefOutBlock10[k] : g_DefOutBlock31[k];
}

// The sizes match the field sizes in DeviceSystemBlock, except item 52, which covers only byte 0
// of cur_password_data; an unknown item gives std::nullopt.
std::optional<SystemItemSpan> FindSystemItem(int nItem) {
  switch (nItem) {
    case lumora::kItemSourceSet:
      return SystemItemSpan{DeviceSystemBlock::kPcSourceSetOffset, 8};
    case lumora::kItemVersion:
      return SystemItemSpan{DeviceSystemBlock::kVersionOffset, 12};
    case lumora::kItemSystemData:
      return SystemItemSpan{DeviceSystemBlock::kSystemDataOffset, 8};
    case lumora::kItemSpkType:
      return SystemItemSpan{DeviceSystemBlock::kSpkTypeOffset, 8};
    case lumora::kItemExtra:
      return SystemItemSpan{DeviceSystemBlock::kSystemExtraOffset, 8};
    case lumora::kItemCurPreset:
      return SystemItemSpan{DeviceSystemBlock::kCurPasswordOffset, 1};
    case lumora::kItemSoundDelay:
      return SystemItemSpan{DeviceSystemBlock::kSoundDelayOffset, 66};
    default:
      return std::nullopt;
  }
}

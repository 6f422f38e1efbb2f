#include "model/ValueRanges.h"

#include <algorithm>

#include "model/ChannelItems.h"
#include "model/Filter.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "model/SystemValues.h"

namespace lumora::model {

namespace {

using B = RangeBlock;
using W = RangeWidth;
using X = XoverOffsets;
using Sys = DeviceSystemBlock;

// The band record's gain as the pages keep it: -12..+12 dB, 0.1 dB from the record's -60 dB.
constexpr int kBandGainMin = 480, kBandGainMax = 720;
constexpr int kLevelMax = 600;
// The model's slope index: 0..7 for 6 to 48 dB/Oct, and 8 for a filter that is off. The filter
// model computes and draws them all and a processor plays them; the output page's list offers
// 6 to 24 dB/Oct and shows no entry for the others (its own OFF is a flag that keeps the slope).
constexpr int kCrossoverSlopeMax = CFilter::kSlopeOff;
constexpr int kMixLevelMax = 100;
// The limiter and compressor pages: level -30..+12 dBu, attack 0.3 ms..200 ms, release
// 50..5000 ms kept less 50, ratio 1.0..20.0:1. The factory output tables leave a ratio of 0,
// which a processor holds until it is edited.
constexpr int kLimiterLevelMax = 420, kLimiterAttackMax = 206, kLimiterReleaseMax = 5000 - 50;
constexpr int kCompressorRatioMax = 191;
// The advanced page's music group delay runs 2..30 s; a processor starts at 0.
constexpr int kMusicGroupDelayMax = 30;
// A noise gate or threshold: 0 off, else dBu = value - 120, up to -20 dBu.
constexpr int kNoiseGateMax = 100;
constexpr int kRoleMax = kRoleTexts - 1;  // 25 and 26 come from files and the device only

// What the pages edit and show, and the processor plays. A music input's on, phase and delay no
// page shows: the program writes on 1 or 0 and phase 0, and its delay is a count of the same
// steps as an output's, so they are held as an output's are. Not rows: the names; a music
// input's crossover, its section values and the byte the program leaves 0 before its phase; the
// mix mask and the crossover off flags; the system flag, the mixer threshold and the version (only
// the device sets them or they are only shown); the EQ-band mode (any value but 0 means ten
// bands); the sound-field data, the current preset number and the power-on source; the input
// source, which a processor may report past the last input (the pages show that as no input), so
// a file saved from it must load back.
constexpr ValueRange kRanges[] = {
    {"band frequency", "band %1 frequency", "频段 %1 频率", B::kBand, 0, W::kU16, 20, 20000},
    {"band gain", "band %1 gain", "频段 %1 增益", B::kBand, 2, W::kS16, kBandGainMin, kBandGainMax},
    {"band bandwidth", "band %1 Q", "频段 %1 Q值", B::kBand, 4, W::kS16, 0, kQTableSize - 1},
    {"band shelf slope", "band %1 shelf slope", "频段 %1 斜率", B::kBand, 6, W::kByte, 0, 1},
    {"band type", "band %1 type", "频段 %1 类型", B::kBand, 7, W::kByte, CFilter::kPeq,
     CFilter::kHighShelf},
    {"high-pass frequency", "high-pass frequency", "高通频率", B::kCrossover, X::kHpFreq, W::kU16,
     20, 20000},
    {"high-pass characteristic", "high-pass characteristic", "高通类型", B::kCrossover, X::kHpChar,
     W::kByte, CFilter::kLinkwitzRiley, CFilter::kBessel},
    {"high-pass slope", "high-pass slope", "高通斜率", B::kCrossover, X::kHpSlope, W::kByte, 0,
     kCrossoverSlopeMax},
    {"low-pass frequency", "low-pass frequency", "低通频率", B::kCrossover, X::kLpFreq, W::kU16, 20,
     20000},
    {"low-pass characteristic", "low-pass characteristic", "低通类型", B::kCrossover, X::kLpChar,
     W::kByte, CFilter::kLinkwitzRiley, CFilter::kBessel},
    {"low-pass slope", "low-pass slope", "低通斜率", B::kCrossover, X::kLpSlope, W::kByte, 0,
     kCrossoverSlopeMax},
    {"output on", "on", "开关", B::kOutput, OutBlock::kOn, W::kByte, 0, 1},
    {"output phase", "phase", "相位", B::kOutput, OutBlock::kPolarity, W::kByte, 0, 1},
    {"output level", "level", "电平", B::kOutput, OutBlock::kLevel, W::kU16, 0, kLevelMax},
    {"output delay", "delay", "延时", B::kOutput, OutBlock::kDelay, W::kU16, 0, kDelayMaxSteps},
    {"output EQ mode", "EQ mode", "均衡模式", B::kOutput, OutBlock::kGeqMode, W::kByte, 0, 1},
    {"speaker role", "speaker role", "扬声器类型", B::kOutput, OutBlock::kSpkType, W::kByte, 0,
     kRoleMax},
    {"source mix level", "mix %1 level", "混音 %1 电平", B::kOutput, OutBlock::kHiMix, W::kByte, 0,
     kMixLevelMax, 8, 1},
    {"AUX mix level", "AUX mix %1 level", "AUX 混音 %1 电平", B::kOutput, OutBlock::kAuxMix,
     W::kByte, 0, kMixLevelMax, 6, 1},
    {"compressor ratio", "compressor ratio", "压缩比", B::kOutput, OutBlock::kCompRatio, W::kByte,
     0, kCompressorRatioMax},
    {"limiter level", "limiter level", "限幅电平", B::kOutput, OutBlock::kLimLevel, W::kU16, 0,
     kLimiterLevelMax},
    {"limiter attack", "limiter attack", "限幅启动", B::kOutput, OutBlock::kLimAttack, W::kU16, 0,
     kLimiterAttackMax},
    {"limiter release", "limiter release", "限幅释放", B::kOutput, OutBlock::kLimRelease, W::kU16,
     0, kLimiterReleaseMax},
    {"input phase", "phase", "相位", B::kMusic, MusicBlock::kPolarity, W::kByte, 0, 1},
    {"input EQ mode", "EQ mode", "均衡模式", B::kMusic, MusicBlock::kGeqMode, W::kByte, 0, 1},
    {"input on", "on", "开关", B::kMusic, MusicBlock::kOn, W::kByte, 0, 1},
    {"input delay", "delay", "延时", B::kMusic, MusicBlock::kDelay, W::kU16, 0, kDelayMaxSteps},
    {"input level", "level", "电平", B::kMusic, MusicBlock::kGain, W::kU16, 0, kLevelMax},
    {"input noise gate", "noise gate", "噪声门", B::kMusic, MusicBlock::kNoiseGate, W::kByte, 0,
     kNoiseGateMax},
    {"master volume", "master volume", "总音量", B::kSystem,
     Sys::kSystemDataOffset + Sys::kMasterVolume, W::kS16, 0, kMasterVolumeMax},
    {"music group delay", "music group delay", "音乐组延时", B::kSystem, Sys::kSystemDataOffset + 2,
     W::kByte, 0, kMusicGroupDelayMax},
    {"noise threshold", "noise threshold", "噪声门限", B::kSystem, Sys::kSystemDataOffset + 3,
     W::kByte, 0, kNoiseGateMax},
    {"master on", "master on", "总音量开关", B::kSystem, Sys::kSystemDataOffset + Sys::kMasterOn,
     W::kByte, 0, 1},
    {"source master volume", "source %1 master volume", "音源 %1 总音量", B::kSystem,
     Sys::kPcSourceSetOffset + 2, W::kByte, 0, kMasterVolumeMax, 6, 1},
    {"speaker map role", "speaker map role", "输出配置扬声器类型", B::kSystem, Sys::kSpkTypeOffset,
     W::kByte, 0, kRoleMax, kOutputs, 1},
};

int ValueAt(const std::uint8_t* p, RangeWidth width) {
  switch (width) {
    case W::kByte:
      return p[0];
    case W::kU16:
      return p[0] | (p[1] << 8);
    case W::kS16:
      return static_cast<std::int16_t>(p[0] | (p[1] << 8));
  }
  return 0;
}

// The first row of kind `block` whose value within the first nBytes of pBase is out of range.
std::optional<ValueOutOfRange> FindInRows(B block, const std::uint8_t* pBase, std::size_t nBytes) {
  for (const ValueRange& r : kRanges) {
    if (r.block != block) continue;
    const std::size_t nWidth = r.width == W::kByte ? 1 : 2;
    for (int i = 0; i < r.nCount; ++i) {
      const std::size_t off = r.nOffset + static_cast<std::size_t>(i) * r.nStride;
      if (off + nWidth > nBytes) break;
      const int v = ValueAt(pBase + off, r.width);
      if (v < r.nMin || v > r.nMax) return ValueOutOfRange{&r, -1, -1, r.nCount > 1 ? i : -1, v};
    }
  }
  return std::nullopt;
}

// The bands, the crossover (an output's) and the block's own values of an output or music block,
// within the first nBytes.
std::optional<ValueOutOfRange> FindInChannel(B block, const std::uint8_t* pBlock,
                                             std::size_t nBytes, int nBands) {
  for (int band = 0; band < nBands; ++band) {
    const std::size_t off = static_cast<std::size_t>(band) * kSlotSize;
    if (off + kSlotSize > nBytes) break;
    if (auto bad = FindInRows(B::kBand, pBlock + off, kSlotSize)) {
      bad->nBand = band;
      return bad;
    }
  }
  if (block == B::kOutput)
    if (auto bad = FindInRows(B::kCrossover, pBlock + OutBlock::kXover, kSlotSize)) return bad;
  return FindInRows(block, pBlock, nBytes);
}

}  // namespace

// A slot never written: every block byte the file carries is zero. Its name is not looked at: a
// processor reports the names of its slots at every connection, and slots whose blocks the program
// has not read stay zero under those names.
bool IsSlotNeverWritten(const PresetImage& p, std::size_t nMusicBytes) {
  const auto zero = [](const std::uint8_t* b, std::size_t n) {
    return std::all_of(b, b + n, [](std::uint8_t c) { return c == 0; });
  };
  for (const MusicBlock& m : p.music)
    if (!zero(m.data(), std::min(nMusicBytes, MusicBlock::kSize))) return false;
  for (const OutBlock& o : p.out)
    if (!zero(o.data(), OutBlock::kSize)) return false;
  return true;
}

std::span<const ValueRange> ValueRanges() { return kRanges; }

std::string ValueOutOfRange::Describe() const {
  std::string s;
  if (nPreset >= 0) s += "preset " + std::to_string(nPreset) + " ";
  if (nChannel >= 0) s += (bInput ? "input " : "output ") + std::to_string(nChannel) + " ";
  if (nBand >= 0) s += "#" + std::to_string(nBand) + " ";
  s += pRange ? pRange->pszName : "value";
  s += " = " + std::to_string(nValue);
  if (pRange) s += " (" + std::to_string(pRange->nMin) + ".." + std::to_string(pRange->nMax) + ")";
  return s;
}

std::optional<ValueOutOfRange> PresetOutOfRange(const PresetImage& preset, int nPreset,
                                                std::size_t nMusicBytes) {
  const auto at = [nPreset](std::optional<ValueOutOfRange> bad, int nChannel, bool bInput) {
    if (bad) {
      bad->nPreset = nPreset;
      bad->nChannel = nChannel;
      bad->bInput = bInput;
    }
    return bad;
  };
  for (int k = 0; k < kMusicInputs; ++k)
    if (auto bad = at(FindInChannel(B::kMusic, preset.music[static_cast<std::size_t>(k)].data(),
                                    std::min(nMusicBytes, MusicBlock::kSize), MusicBlock::kBands),
                      k, true))
      return bad;
  for (int k = 0; k < kOutputs; ++k)
    if (auto bad = at(FindInChannel(B::kOutput, preset.out[static_cast<std::size_t>(k)].data(),
                                    OutBlock::kSize, OutBlock::kBands),
                      k, false))
      return bad;
  return std::nullopt;
}

std::optional<ValueOutOfRange> StoredPresetOutOfRange(const PresetImage& stored, int nSlot,
                                                      std::size_t nMusicBytes) {
  if (IsSlotNeverWritten(stored, nMusicBytes)) return std::nullopt;
  PresetImage plays = stored;
  UnmaskLockedPreset(plays);  // as the processor holds it: only the marker is plain
  return PresetOutOfRange(plays, nSlot, nMusicBytes);
}

std::optional<ValueOutOfRange> SettingOutOfRange(const DeviceSystemBlock& sys) {
  return FindInRows(B::kSystem, sys.data(), Sys::kSize);
}

std::optional<ValueOutOfRange> SpeakerMapOutOfRange(const std::array<std::uint8_t, kOutputs>& roles,
                                                    const std::array<XoverRec, kOutputs>& xovers) {
  // The map's roles are the system block's: checked by its row, on a block that holds nothing
  // else.
  DeviceSystemBlock sys{};
  sys.system_spk_type = roles;
  if (auto bad = SettingOutOfRange(sys)) return bad;
  for (int k = 0; k < kOutputs; ++k) {
    std::uint8_t rec[kSlotSize];
    xovers[static_cast<std::size_t>(k)].ToItem(rec);
    if (auto bad = FindInRows(B::kCrossover, rec, kSlotSize)) {
      bad->nChannel = k;
      return bad;
    }
  }
  return std::nullopt;
}

std::optional<ValueOutOfRange> PresetFileOutOfRange(const PresetFileValues& file) {
  if (auto bad = PresetOutOfRange(file.current, 0, file.nMusicBytes)) return bad;
  if (auto bad = SettingOutOfRange(file.settings)) return bad;
  int nSlot = 1;
  for (const PresetImage& stored : file.stored)
    if (auto bad = StoredPresetOutOfRange(stored, nSlot++, file.nMusicBytes)) return bad;
  return std::nullopt;
}

}  // namespace lumora::model

// The ranges the pages and the processor take for the values a preset file carries, in one table,
// and the check a loaded file passes before any of it is taken or sent. A value outside its range
// is one no page can show and no edit can make: the file holding it is bad data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/DeviceImage.h"

namespace lumora::model {

// Where a row's offset counts from: one 8-byte band slot (every band of the output and music
// blocks), one crossover item (an output's, and a speaker-map record), the output or music block,
// or the system block.
enum class RangeBlock { kBand, kCrossover, kOutput, kMusic, kSystem };
enum class RangeWidth { kByte, kU16, kS16 };

struct ValueRange {
  const char* pszName;
  RangeBlock block;
  std::size_t nOffset;
  RangeWidth width;
  int nMin, nMax;
  int nCount = 1;  // values in a row, nStride bytes apart
  std::size_t nStride = 0;
};

// Every row of the table.
std::span<const ValueRange> ValueRanges();

// The first value found outside its range, and where it lies.
struct ValueOutOfRange {
  const ValueRange* pRange = nullptr;
  int nPreset = -1;   // 0 the current preset, 1..6 a stored one; -1 the system block or the map
  int nChannel = -1;  // output or music input 0.., or the map's output
  int nBand = -1;     // band slot 0..30, or the row's repeat
  int nValue = 0;
  bool bInput = false;  // nChannel is a music input
  // "preset 0 output 3 output level = 32767 (0..600)", for logs and test messages.
  std::string Describe() const;
};

// A preset as it will be taken: plain (a locked one is checked as it plays, unmasked), its music
// blocks as far as the file carries them (a JSON file carries the first 112 bytes).
std::optional<ValueOutOfRange> FindOutOfRange(const PresetImage& preset, int nPreset,
                                              std::size_t nMusicBytes = MusicBlock::kSize);
std::optional<ValueOutOfRange> FindOutOfRange(const DeviceSystemBlock& sys);
// A speaker map: the eight roles and the crossover records.
std::optional<ValueOutOfRange> FindOutOfRange(const std::array<std::uint8_t, kOutputs>& roles,
                                              const std::array<XoverRec, kOutputs>& xovers);

}  // namespace lumora::model

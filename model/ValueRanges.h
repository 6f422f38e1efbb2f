// The ranges the pages and the processor take for the values a preset file carries, in one table,
// and the checks a loaded file passes before any of it is taken or sent. A value is refused only
// where a page edits its field and would show it wrong, or where neither a page nor a processor
// can produce it; a field a page edits is held to that page's range, unless the model and the
// processor define it more widely than the page's list shows (the crossover slopes): then it is
// held to the model's range. Values only the device sets or the pages only show, and values a
// load throws away, are not rows.
#pragma once

#include <array>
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
  const char* pszName;  // for logs and tests: "output level"
  // The field as a refusal names it to the user after its output or input, in English and in
  // Chinese: "low-pass slope". "%1" stands for the band or the row's repeat, counted from 1.
  const char* pszFieldEn;
  const char* pszFieldCn;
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

// A preset as it plays (a locked one unmasked first), numbered nPreset in the report; its music
// blocks as far as the file carries them (a JSON file carries the first 112 bytes).
std::optional<ValueOutOfRange> PresetOutOfRange(const PresetImage& preset, int nPreset,
                                                std::size_t nMusicBytes = MusicBlock::kSize);

// A slot never written: every music and output byte the file carries is zero, whatever its name.
bool IsSlotNeverWritten(const PresetImage& stored, std::size_t nMusicBytes = MusicBlock::kSize);

// A stored preset as a file carries it to slot nSlot (1..6), checked as a recall of the slot
// would play it. A slot never written passes; a slot stored locked (any marker but a space) holds
// its outputs masked and is checked unmasked.
std::optional<ValueOutOfRange> StoredPresetOutOfRange(const PresetImage& stored, int nSlot,
                                                      std::size_t nMusicBytes = MusicBlock::kSize);

// The system settings as a load leaves them.
std::optional<ValueOutOfRange> SettingOutOfRange(const DeviceSystemBlock& sys);

// A speaker map: the eight roles and the crossover records.
std::optional<ValueOutOfRange> SpeakerMapOutOfRange(const std::array<std::uint8_t, kOutputs>& roles,
                                                    const std::array<XoverRec, kOutputs>& xovers);

// Everything a preset file's load takes, checked in one order: the current preset, the settings,
// then the stored presets (none for a single-preset file).
struct PresetFileValues {
  const PresetImage& current;  // as it plays: unmasked when locked
  const DeviceSystemBlock& settings;
  std::span<const PresetImage> stored;  // slots 1..; empty when the file carries none
  std::size_t nMusicBytes = MusicBlock::kSize;
};
std::optional<ValueOutOfRange> PresetFileOutOfRange(const PresetFileValues& file);

}  // namespace lumora::model

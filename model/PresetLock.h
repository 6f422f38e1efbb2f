// The preset lock's field and key. A locked preset keeps a marker, its EQ-band mode and its
// password in output 1's name field, and its eight output blocks leave the program XORed with one
// key byte; the same XOR brings them back. Frames and files each choose which bytes they mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/DeviceImage.h"

namespace lumora::model {

inline constexpr std::uint8_t kLockKey = 0x5C;
inline constexpr std::uint8_t kLockMarker = '!';
inline constexpr std::uint8_t kUnlockedMarker = ' ';

// Image offsets of the lock field: output 1's name bytes 0, 1 and 2..7.
inline constexpr std::size_t kLockMarkerOffset = PresetImage::kOutOffset + OutBlock::kName;
inline constexpr std::size_t kLockEqModeOffset = kLockMarkerOffset + 1;
inline constexpr std::size_t kLockPasswordOffset = kLockMarkerOffset + 2;
inline constexpr std::size_t kLockPasswordSize = 6;
// The eight output blocks, the only bytes the lock ever masks.
inline constexpr std::size_t kLockedBegin = PresetImage::kOutOffset;
inline constexpr std::size_t kLockedEnd = PresetImage::kSize;

static_assert(kLockMarkerOffset == 2312);

// XORs the eight output blocks of a preset with the lock key.
void XorOutputBlocks(PresetImage& preset);

// Puts the first six bytes of the password into name bytes 2..7 of output 1, zero-padded, as the
// ten-byte text field the password is copied through leaves them.
void WriteLockPassword(PresetImage& preset, std::string_view password);

// Any marker other than a space counts as locked.
inline bool HasLockMarker(const PresetImage& preset) {
  return preset.data()[kLockMarkerOffset] != kUnlockedMarker;
}

}  // namespace lumora::model

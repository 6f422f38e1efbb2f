// The preset lock's marks in the device image. A locked preset's output data leave the program
// XORed with a one-byte key (the same XOR unscrambles them); output 1's 8-byte name field carries
// the lock marker, the EQ-band mode and the six-character password instead of a name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/DeviceImage.h"

namespace lumora::model {

inline constexpr std::uint8_t kLockKey = 0x5C;
// Marker byte: "!" when locked; a space when not (any other value also counts as locked).
inline constexpr std::uint8_t kLockMarkLocked = 0x21;
inline constexpr std::uint8_t kLockMarkOpen = 0x20;

// Offsets of the lock field within output 1's block.
struct LockField {
  static constexpr std::size_t kMarker = OutBlock::kName;
  static constexpr std::size_t kBandMode = kMarker + 1;
  static constexpr std::size_t kPassword = kMarker + 2;
  static constexpr std::size_t kPasswordSize = 6;
};
static_assert(LockField::kPassword + LockField::kPasswordSize ==
              OutBlock::kName + OutBlock::kNameSize);

}  // namespace lumora::model

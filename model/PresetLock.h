// The preset lock's field and key. A locked preset keeps a marker, its EQ-band mode and its
// password in output 1's name field, and its eight output blocks leave the program XORed with one
// key byte; the same XOR brings them back. Frames and files each choose which bytes they mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/DeviceImage.h"

namespace lumora::model {

inline constexpr std::uint8_t kLockKey = 0x5C;
// Marker byte: "!" when locked; a space when not (any other value also counts as locked).
inline constexpr std::uint8_t kLockMarker = '!';
inline constexpr std::uint8_t kUnlockedMarker = ' ';

// Offsets of the lock field within output 1's block.
struct LockField {
  static constexpr std::size_t kMarker = OutBlock::kName;
  static constexpr std::size_t kBandMode = kMarker + 1;
  static constexpr std::size_t kPassword = kMarker + 2;
  static constexpr std::size_t kPasswordSize = 6;
};
static_assert(LockField::kPassword + LockField::kPasswordSize ==
              OutBlock::kName + OutBlock::kNameSize);

// The same field as offsets in a whole preset image.
inline constexpr std::size_t kLockMarkerOffset = PresetImage::kOutOffset + LockField::kMarker;
inline constexpr std::size_t kLockEqModeOffset = PresetImage::kOutOffset + LockField::kBandMode;
inline constexpr std::size_t kLockPasswordOffset = PresetImage::kOutOffset + LockField::kPassword;
inline constexpr std::size_t kLockPasswordSize = LockField::kPasswordSize;
// The eight output blocks, the only bytes the lock ever masks.
inline constexpr std::size_t kLockedBegin = PresetImage::kOutOffset;
inline constexpr std::size_t kLockedEnd = PresetImage::kSize;

static_assert(kLockMarkerOffset == 2312);

// XORs the eight output blocks of a preset with the lock key.
void XorOutputBlocks(PresetImage& preset);

// Puts the first six bytes of the password into name bytes 2..7 of output 1, zero-padded, as the
// ten-byte text field the password is copied through leaves them.
void WriteLockPassword(PresetImage& preset, std::string_view password);

// The password as every road in reads it from name bytes 2..7 of output 1: up to the first zero
// byte, white space at either end removed.
std::string ReadLockPassword(const PresetImage& preset);

// Whether a password put into the lock field reads back as itself. One that does not (longer
// than six bytes, a zero byte, white space at an end) would come back as another password.
bool PasswordSurvivesField(std::string_view password);

// The lock-field bytes a masked preset carries plain, besides its marker: the device's frames and
// the binary all-presets file mask the EQ-band mode byte, the JSON preset files leave it plain.
enum class PlainLockBytes { kMarker, kMarkerAndMode };

// A locked preset (any marker but a space) as it arrives masked: its eight output blocks XORed
// with the key again, all but the bytes it carries plain. An open preset is left as it is; false
// then.
bool UnmaskLockedPreset(PresetImage& preset, PlainLockBytes plain = PlainLockBytes::kMarker);

// What a full device read of the current preset says about its lock.
struct ReadLockState {
  bool bLocked = false;
  std::string password;  // trimmed, at most six characters; empty when not locked
};

// After a full device read of the current preset: a locked preset comes back as its frames sent
// it, so every byte they masked (all of the eight output blocks but the marker, the other outputs'
// names included) is unmasked again, and a read after a write gives back what was written. After
// an older-generation all-presets file nothing is unmasked and the preset counts as open.
ReadLockState UnmaskReadPreset(PresetImage& preset, bool bOlderFileLoaded);

// Any marker other than a space counts as locked.
inline bool HasLockMarker(const PresetImage& preset) {
  return preset.data()[kLockMarkerOffset] != kUnlockedMarker;
}

// A preset just loaded from a file into the current image, its outputs already unmasked: the
// program takes its lock, and while locked its password, in the same step. Frames are built as
// they are queued, so a password taken later would leave the first send carrying the previous
// one, and the device would then hold a lock nobody can open. A preset that is not locked
// leaves the password as it was. Caller holds the send lock.
void TakeLoadedLock(const PresetImage& preset);

}  // namespace lumora::model

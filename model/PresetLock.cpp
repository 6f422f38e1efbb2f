/*
 * Masks and unmasks a preset's eight output blocks with the lock key, and writes or reads the
 * six-byte password inside output 1's name field. Unmasking saves the marker, and on request the
 * EQ-band mode byte, before the XOR and puts them back afterwards, because those bytes travel
 * plain.
 */
#include "model/PresetLock.h"

#include <algorithm>
#include <array>

#include "model/Conversions.h"
#include "model/Globals.h"

namespace lumora::model {

void XorOutputBlocks(PresetImage& preset) {
  std::uint8_t* p = preset.data();
  // XOR undoes itself, so the same loop both masks and unmasks every byte from kLockedBegin up to
  // kLockedEnd.
  for (std::size_t i = kLockedBegin; i < kLockedEnd; ++i) p[i] ^= kLockKey;
}

void WriteLockPassword(PresetImage& preset, std::string_view password) {
  // A password that does not fit the work field leaves it zero-filled, as the field helper does.
  std::array<std::uint8_t, 10> field{};
  StringToField(field.data(), static_cast<int>(field.size()), password);
  // Only the first kLockPasswordSize bytes of the ten-byte work field reach the preset.
  std::copy_n(field.begin(), kLockPasswordSize, preset.data() + kLockPasswordOffset);
}

std::string ReadLockPassword(const PresetImage& preset) {
  return BytesToStringN(preset.data() + kLockPasswordOffset, static_cast<int>(kLockPasswordSize));
}

bool PasswordSurvivesField(std::string_view password) {
  if (password.size() > kLockPasswordSize) return false;
  PresetImage field{};
  WriteLockPassword(field, password);
  // Round trip through a scratch image, so a password that would read back trimmed or cut short
  // fails here.
  return ReadLockPassword(field) == password;
}

bool UnmaskLockedPreset(PresetImage& preset, PlainLockBytes plain) {
  if (!HasLockMarker(preset)) return false;
  std::uint8_t* p = preset.data();
  const std::uint8_t marker = p[kLockMarkerOffset], mode = p[kLockEqModeOffset];
  XorOutputBlocks(preset);
  // Puts back the marker the XOR flipped, so the image still reads as locked afterwards.
  p[kLockMarkerOffset] = marker;
  if (plain == PlainLockBytes::kMarkerAndMode) p[kLockEqModeOffset] = mode;
  return true;
}

ReadLockState UnmaskReadPreset(PresetImage& preset, bool bOlderFileLoaded) {
  // An older file or an open preset gives the default state: not locked, with an empty password.
  if (bOlderFileLoaded || !UnmaskLockedPreset(preset)) return {};
  return {true, ReadLockPassword(preset)};
}

void TakeLoadedLock(const PresetImage& preset) {
  const bool bLocked = HasLockMarker(preset);
  g_bDataLocked = bLocked;
  if (bLocked) g_strLockPassword = ReadLockPassword(preset);
}

}  // namespace lumora::model

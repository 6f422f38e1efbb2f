// The lock on a preset read back from the device.
#include <gtest/gtest.h>

#include <cstring>

#include "model/DeviceImage.h"
#include "model/PresetLock.h"

using namespace lumora::model;

namespace {

// A preset with every byte distinct enough to show a byte left masked or unmasked twice.
PresetImage Pattern() {
  PresetImage p{};
  for (std::size_t i = 0; i < PresetImage::kSize; ++i)
    p.data()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return p;
}

// What the device holds after the lock sent the preset: output 1's marker "!" in plain, every
// other byte of the eight output blocks XORed with 0x5C (written from the frame layout).
PresetImage AsSentLocked(PresetImage plain, const char* password, std::uint8_t mode) {
  std::uint8_t* p = plain.data();
  p[2313] = mode;
  std::memcpy(p + 2314, password, 6);
  for (std::size_t i = 2024; i < 4392; ++i)
    if (i != 2312) p[i] ^= 0x5C;
  p[2312] = '!';
  return plain;
}

TEST(PresetLockRead, ALockedReadGivesBackWhatWasWritten) {
  PresetImage plain = Pattern();
  plain.data()[2312] = '!';
  plain.data()[2313] = 1;
  std::memcpy(plain.data() + 2314, "Pa55wd", 6);
  PresetImage read = AsSentLocked(Pattern(), "Pa55wd", 1);
  const ReadLockState state = UnmaskReadPreset(read, false);
  EXPECT_TRUE(state.bLocked);
  EXPECT_EQ(state.password, "Pa55wd");
  // The outputs' names (2..8 too) come back in plain; nothing outside the outputs changed.
  EXPECT_EQ(std::memcmp(read.data(), plain.data(), PresetImage::kSize), 0);
}

TEST(PresetLockRead, UnmaskingLeavesPlainTheBytesTheMaskedPresetCarriesPlain) {
  const struct {
    const char* name;
    std::uint8_t marker;
    PlainLockBytes plain;
    bool bUnmasked;
  } cases[] = {{"device frames, binary file", '!', PlainLockBytes::kMarker, true},
               {"JSON file", '!', PlainLockBytes::kMarkerAndMode, true},
               {"any marker but a space locks", 'x', PlainLockBytes::kMarker, true},
               {"open", ' ', PlainLockBytes::kMarkerAndMode, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PresetImage plain = Pattern();
    plain.data()[2312] = c.marker;
    plain.data()[2313] = 1;
    PresetImage masked = plain;
    if (c.bUnmasked) {
      for (std::size_t i = 2024; i < 4392; ++i) masked.data()[i] ^= 0x5C;
      masked.data()[2312] = c.marker;
      if (c.plain == PlainLockBytes::kMarkerAndMode) masked.data()[2313] = 1;
    }
    EXPECT_EQ(UnmaskLockedPreset(masked, c.plain), c.bUnmasked);
    EXPECT_EQ(std::memcmp(masked.data(), plain.data(), PresetImage::kSize), 0);
  }
}

TEST(PresetLockRead, OpenPresetsAndReadsAfterAnOlderFileStayAsRead) {
  const struct {
    bool older;
    std::uint8_t marker;
  } cases[] = {{false, ' '}, {true, '!'}};
  for (const auto& c : cases) {
    PresetImage read = Pattern();
    read.data()[2312] = c.marker;
    const PresetImage before = read;
    const ReadLockState state = UnmaskReadPreset(read, c.older);
    EXPECT_FALSE(state.bLocked);
    EXPECT_TRUE(state.password.empty());
    EXPECT_EQ(std::memcmp(read.data(), before.data(), PresetImage::kSize), 0);
  }
}

}  // namespace

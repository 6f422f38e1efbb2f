/*
 * Checks the fixed byte layout of the preset image and the device system block. PresetImage places
 * the effect, mic, six music and eight output blocks back to back. Slot addresses items inside a
 * block, and SetU16, U16 and I16 read and write 16-bit fields low byte first. FindSystemItem looks
 * up an item's offset and size in the system block, and IsPresetNameUsed compares a name with the
 * other stored presets.
 */
#include "model/DeviceImage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/Conversions.h"
#include "model/InitData.h"

// The music blocks are 288 bytes each and span 296 to 2024. The outputs are 296 bytes each and
// span 2024 to 4392, with no gaps between blocks.
TEST(DeviceImage, BlocksMeetExactly) {
  PresetImage img{};
  const std::uint8_t* base = img.data();
  EXPECT_EQ(img.effect.data() - base, 32);
  EXPECT_EQ(img.mic.data() - base, 184);
  EXPECT_EQ(img.music[0].data() - base, 296);
  EXPECT_EQ(img.music[5].data() + 288 - base, 2024);
  EXPECT_EQ(img.out[0].data() - base, 2024);
  EXPECT_EQ(img.out[7].data() + 296 - base, 4392);
}

// Item 31 of output 3 lies 31 × 8 = 248 bytes into its block, after two 296-byte outputs.
TEST(DeviceImage, ItemNIsSlotN) {
  PresetImage img{};
  const std::uint8_t* base = img.data();
  struct Case {
    const std::uint8_t* slot;
    long offset;
  } cases[] = {
      {img.out[2].Slot(31), 2024 + 2 * 296 + 248},  // item 31 of output 3
      {img.out[0].Slot(OutBlock::kNameItem), 2024 + 288},
      {img.music[0].Slot(MusicBlock::kNameItem), 296 + 280},
      {img.mic.Slot(MicBlock::kNameItem), 184 + 104},
      {img.effect.Slot(EffectBlock::kNameItem), 32 + 144},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot - base, c.offset);
}

// kLevel sits at byte 250 of the block, and the low byte comes first. 0xFFFE read as a signed
// value is −2.
TEST(DeviceImage, LittleEndianFields) {
  OutBlock b{};
  b.SetU16(OutBlock::kLevel, 0x1234);
  EXPECT_EQ(b[250], 0x34);
  EXPECT_EQ(b[251], 0x12);
  b[OutBlock::kDelay] = 0xFE;
  b[OutBlock::kDelay + 1] = 0xFF;
  EXPECT_EQ(b.I16(OutBlock::kDelay), -2);
  EXPECT_EQ(b.U16(OutBlock::kDelay), 0xFFFE);
}

// Known items return their offset and size. Each span must fit within the system block, and
// unlisted numbers, including negatives, return nothing.
TEST(DeviceImage, SystemItems) {
  struct Case {
    int item;
    std::size_t offset, size;
  } cases[] = {{2, 78, 8},  {4, 0, 12},   {5, 86, 8},  {6, 94, 8},
               {8, 110, 8}, {52, 102, 1}, {64, 12, 66}};
  for (const Case& c : cases) {
    const auto span = FindSystemItem(c.item);
    ASSERT_TRUE(span) << c.item;
    EXPECT_EQ(span->offset, c.offset) << c.item;
    EXPECT_EQ(span->size, c.size) << c.item;
    EXPECT_LE(span->offset + span->size, DeviceSystemBlock::kSize);
  }
  for (int bad : {-1, 0, 1, 3, 7, 9, 53, 65, 204, 100000}) EXPECT_FALSE(FindSystemItem(bad)) << bad;
}

// Names are compared byte for byte over the given length, skipping the preset at the given index.
// Case counts, a false flag disables the check, and a length of 0 finds nothing.
TEST(IsPresetNameUsed, ComparesOtherStoredPresets) {
  InitData();
  std::memcpy(g_StoredPreset[2].name.data(), "Bass Boost 2024", 16);
  std::memcpy(g_StoredPreset[4].name.data(), "bass boost 2024", 16);
  std::uint8_t name[16] = {};
  std::memcpy(name, "Bass Boost 2025", 16);
  EXPECT_TRUE(IsPresetNameUsed(0, name, true, 13));   // first 13 bytes equal entry 2
  EXPECT_FALSE(IsPresetNameUsed(2, name, true, 13));  // entry 2 skipped; 4 differs in case
  EXPECT_FALSE(IsPresetNameUsed(0, name, true, 16));  // the year differs
  EXPECT_FALSE(IsPresetNameUsed(0, name, false, 13));
  EXPECT_FALSE(IsPresetNameUsed(0, name, true, 0));
  std::uint8_t blank[16];
  std::memset(blank, ' ', 15);
  blank[15] = 0;
  EXPECT_TRUE(IsPresetNameUsed(0, blank, true, 100));  // length limited to the field
}

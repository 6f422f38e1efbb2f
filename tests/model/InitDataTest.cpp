// The image InitData must leave, written out by hand from the byte layout: every byte not listed
// in a golden table must be zero.
#include "model/InitData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/ChannelClipboard.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes each value as one byte from off onward; at() throws for an offset past the end, so a
// wrong layout offset fails loudly instead of writing outside the buffer.
void Put(Bytes& b, std::size_t off, std::initializer_list<int> values) {
  for (int v : values) b.at(off++) = static_cast<std::uint8_t>(v);
}
// Little-endian: 600 is written as 0x58, 0x02.
void Put16(Bytes& b, std::size_t off, int v) { Put(b, off, {v & 0xFF, (v >> 8) & 0xFF}); }

// 1000 Hz (E8 03), gain code 600 (58 02), bandwidth 0, slope 0, type 0.
void FlatSlots(Bytes& b, std::size_t off, int slots) {
  for (int n = 0; n < slots; ++n) Put(b, off + n * 8, {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0});
}

// First differing offset, for a readable failure.
::testing::AssertionResult SameBytes(const std::uint8_t* got, const Bytes& want) {
  // Compares only want.size() bytes, so got must hold at least that many.
  for (std::size_t i = 0; i < want.size(); ++i)
    if (got[i] != want[i])
      return ::testing::AssertionFailure()
             << "offset " << i << ": got " << int(got[i]) << ", want " << int(want[i]);
  return ::testing::AssertionSuccess();
}

// The 31 third-octave centre frequencies from 20 Hz to 20 kHz, in order.
const int kIso[31] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                      250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                      3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
// One 8-entry mix row per output, each entry 100 or 0; the last two rows are all zero.
const int kSourceMix31[8][8] = {{100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100},
                                {0, 0, 100, 0, 0, 0, 100, 0}, {0, 0, 0, 100, 0, 0, 0, 100},
                                {100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100},
                                {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};

}  // namespace

TEST(InitData, CurrentPresetImage) {
  InitData();
  // 4392 bytes: the six 288-byte music blocks start at 296 and end at 2024, and eight 296-byte
  // output blocks follow, ending at 2024 + 8 × 296 = 4392.
  Bytes want(4392, 0);
  FlatSlots(want, 32, 8);   // effect: slots 0..7
  FlatSlots(want, 184, 9);  // microphone: slots 0..8
  for (int i = 0; i < 6; ++i) {
    const std::size_t base = 296 + 288 * i;
    FlatSlots(want, base, 31);
    want[base + 250] = 1;  // graphic-EQ mode
  }
  for (int k = 0; k < 8; ++k) {
    const std::size_t base = 2024 + 296 * k;
    // In the current preset each output block gets only 9 flat slots and its mix row; its other
    // bytes stay zero.
    FlatSlots(want, base, 9);
    for (int i = 0; i < 8; ++i) want[base + 264 + i] = kSourceMix31[k][i];
  }
  EXPECT_TRUE(SameBytes(g_CurPreset.data(), want));
}

TEST(InitData, StoredPresetNamesAndSystemBlock) {
  InitData();
  Bytes preset(4392, 0);
  // Each stored preset begins with a name of 15 spaces and a terminating zero, and the rest of its
  // 4392 bytes stay zero.
  Put(preset, 0, {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0});
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(SameBytes(g_StoredPreset[i].data(), preset)) << i;

  Bytes sys(118, 0);
  Put(sys, 78, {1, 0, 60, 60, 60, 60, 60, 60});  // pc_source_set
  Put(sys, 86, {60, 0, 0, 0, 0, 0, 1, 0});       // system_data: volume 60, sound on, 31 bands
  Put(sys, 94, {6, 12, 15, 18, 22, 23, 0, 0});   // system_spk_type
  Put(sys, 110, {40, 1});                        // system_extra
  EXPECT_TRUE(SameBytes(g_DevSys.data(), sys));
}

TEST(InitData, ViewStateAndTables) {
  // Every value set here differs from what InitData leaves, so each check below proves a reset.
  g_nCurPage = 2;
  g_bLinkOn = true;
  g_bOutMapLocked = true;
  g_nLinkState[3] = 1;
  g_nRxSystem[7] = 9;
  g_bShowCurve[3] = true;
  g_ChannelCopy.nSource = 2;
  g_ChannelCopy.bMarked[4] = true;
  g_LinkPairs[1] = {2, 3, true};
  InitData();
  EXPECT_EQ(g_nCurPage, 1);
  EXPECT_EQ(g_nDeviceVariant, 0);
  EXPECT_FALSE(g_bLinkOn);
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_EQ(g_nLinkState[3], 0);
  EXPECT_EQ(g_nRxSystem[7], 0);
  EXPECT_FALSE(g_bShowCurve[3]);
  EXPECT_EQ(g_ChannelCopy.nSource, -1);
  EXPECT_FALSE(g_ChannelCopy.bMarked[4]);
  EXPECT_FALSE(g_LinkPairs[1].bValid);
}

TEST(InitData, SpeakerRolesAndGroups) {
  InitData();
  // The default map is the table after reset and default roles, before availability.
  std::uint8_t defaults[34];
  // 34 bytes of 3, with the eight default roles written over bytes 26 to 33.
  std::memset(defaults, 3, sizeof defaults);
  const std::uint8_t roles[8] = {6, 12, 15, 18, 22, 23, 0, 0};
  std::memcpy(defaults + 26, roles, 8);
  EXPECT_EQ(std::memcmp(g_byRoleStateDefault, defaults, 34), 0);

  // State of none and roles 1..24 after the recalculation.
  const std::uint8_t states[25] = {2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2,
                                   1, 1, 2, 1, 1, 2, 3, 3, 3, 2, 2, 1};
  // Only the first 25 bytes are compared with the recalculated states; from byte 26 on, the roles
  // must still be there.
  EXPECT_EQ(std::memcmp(g_byRoleState, states, 25), 0);
  EXPECT_EQ(std::memcmp(g_byRoleState + 26, roles, 8), 0);

  // Only the subwoofer position has a group: outputs 5 and 6 (indices 4 and 5), flag 0.
  int want[62];
  // -1 marks an unused entry; index 53 holds the flag, and index 54 + output index holds that
  // output's index.
  for (int& v : want) v = -1;
  want[53] = 0;
  want[54 + 4] = 4;
  want[54 + 5] = 5;
  for (int i = 0; i < 62; ++i) EXPECT_EQ(g_SpeakerGroups.m_nValue[i], want[i]) << "index " << i;
}

TEST(InitData, InputSourceRows) {
  InitData();
  const bool v0[6][7] = {{0, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 0, 1}, {1, 1, 0, 0, 1, 1, 1},
                         {1, 1, 0, 0, 1, 1, 1}, {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 0, 1}};
  const bool v1[5][7] = {{0, 1, 1, 1, 1, 0, 1},
                         {1, 0, 1, 0, 0, 0, 1},
                         {1, 1, 0, 0, 1, 0, 1},
                         {1, 0, 0, 0, 1, 0, 1},
                         {1, 0, 1, 1, 0, 0, 1}};
  const bool v2[4][7] = {
      {0, 1, 1, 1, 0, 0, 1}, {1, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1}};
  // The enable row is a copy of variant 0's first row; every row has 7 entries, and the three
  // variants have 6, 5 and 4 rows.
  EXPECT_EQ(g_InputSources.nCurrent, 6);
  EXPECT_EQ(std::memcmp(g_InputSources.bEnable, v0[0], 7), 0);
  EXPECT_EQ(std::memcmp(g_InputSources.bRowsVariant0, v0, sizeof v0), 0);
  EXPECT_EQ(std::memcmp(g_InputSources.bRowsVariant1, v1, sizeof v1), 0);
  EXPECT_EQ(std::memcmp(g_InputSources.bRowsVariant2, v2, sizeof v2), 0);
}

namespace {

// One factory output block from the layout: bands, level, crossover, mixes, limiter, name.
Bytes FactoryOutput(const int* bands, int spkType, int hp, int lp, int character, const int* mix,
                    const int* aux) {
  // A 296-byte block: 31 band slots of 8 bytes, each at gain 600 and bandwidth 14, fill bytes 0 to
  // 247, so the level slot starts at 248.
  Bytes b(296, 0);
  for (int n = 0; n < 31; ++n) {
    Put16(b, n * 8, bands[n]);
    Put16(b, n * 8 + 2, 600);
    Put16(b, n * 8 + 4, 14);
  }
  // The level slot carries the speaker role in its last byte.
  Put(b, 248, {1, 0, 0x58, 0x02, 0, 0, 0, spkType});
  Put16(b, 256, hp);
  // Each crossover is a 16-bit frequency followed by the characteristic byte and then 1.
  Put(b, 258, {character, 1});
  Put16(b, 260, lp);
  Put(b, 262, {character, 1});
  for (int i = 0; i < 8; ++i) b[264 + i] = static_cast<std::uint8_t>(mix[i]);
  for (int i = 0; i < 8; ++i) b[272 + i] = static_cast<std::uint8_t>(aux[i]);
  Put(b, 280, {0xA4, 0x01, 20, 0, 20, 0, 0, 0});
  Put(b, 288, {' ', ' ', ' ', ' ', ' ', ' ', ' ', 0});
  return b;
}

// The default role map, the one the role table and the system block start with: no role twice.
const int kSpk[8] = {6, 12, 15, 18, 22, 23, 0, 0};

}  // namespace

TEST(DefaultOutputTables, ThirtyOneBand) {
  // Outputs 7 and 8 get a 27 Hz high-pass and a 55 Hz low-pass, outputs 1 to 6 a low-pass at
  // 20000; all use characteristic 2 and the same row for both mix and aux.
  const int hp[8] = {70, 70, 80, 80, 20, 20, 27, 27};
  for (int k = 0; k < 8; ++k) {
    const Bytes want = FactoryOutput(kIso, kSpk[k], hp[k], k < 6 ? 20000 : 55, 2, kSourceMix31[k],
                                     kSourceMix31[k]);
    EXPECT_TRUE(SameBytes(g_DefOutBlock31[k].data(), want)) << "output " << k + 1;
  }
}

TEST(DefaultOutputTables, TenBandIncludingOutputsSevenAndEight) {
  int bands[31];
  const int octaves[10] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  // Only the first 10 slots take octave centres; slots 10 to 30 keep the third-octave values from
  // kIso.
  for (int n = 0; n < 31; ++n) bands[n] = n < 10 ? octaves[n] : kIso[n];
  const int hp[8] = {70, 70, 80, 80, 20, 20, 30, 30};
  const int mix[8][8] = {{100, 0, 0, 0, 100, 0, 0, 0},   {0, 100, 0, 0, 0, 100, 0, 0},
                         {0, 0, 100, 0, 0, 0, 100, 0},   {0, 0, 0, 100, 0, 0, 0, 100},
                         {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0},
                         {0, 100, 0, 0, 100, 100, 0, 0}, {0, 100, 0, 0, 100, 100, 0, 0}};
  const int aux[8][8] = {{0, 0, 100, 0, 100, 0, 100, 0}, {0, 0, 100, 0, 100, 0, 0, 100},
                         {0, 0, 100, 0, 100, 0, 100, 0}, {0, 0, 100, 0, 100, 0, 0, 100},
                         {0, 0, 0, 0, 0, 0, 0, 0},       {0, 0, 0, 0, 0, 0, 0, 0},
                         {0, 0, 100, 0, 100, 0, 100, 0}, {0, 0, 100, 0, 100, 0, 100, 0}};
  for (int k = 0; k < 8; ++k) {
    const Bytes want =
        FactoryOutput(bands, kSpk[k], hp[k], k < 6 ? 20000 : 50, k < 6 ? 1 : 2, mix[k], aux[k]);
    EXPECT_TRUE(SameBytes(g_DefOutBlock10[k].data(), want)) << "output " << k + 1;
  }
}

TEST(DefaultOutputTables, LoadByEqBandMode) {
  for (const bool tenBand : {false, true}) {
    // Byte 7 of system_data picks the table: 1 for 10-band, 0 for 31-band.
    g_DevSys.system_data[7] = tenBand ? 1 : 0;
    LoadDefaultOutputBlocks();
    for (int k = 0; k < 8; ++k) {
      // In 10-band mode only outputs 1 to 6 come from the 10-band table.
      const OutBlock& want = (tenBand && k < 6) ? g_DefOutBlock10[k] : g_DefOutBlock31[k];
      EXPECT_EQ(g_CurPreset.out[k].bytes, want.bytes) << "output " << k + 1 << " ten " << tenBand;
    }
  }
  // In 10-band mode outputs 7 and 8 keep the 31-band 27 Hz / 55 Hz crossover.
  EXPECT_EQ(g_CurPreset.out[6].U16(256), 27);
  EXPECT_EQ(g_CurPreset.out[7].U16(260), 55);
  // Output 1's first band slot holds 31 Hz, the first octave centre of the 10-band table.
  EXPECT_EQ(g_CurPreset.out[0].U16(0), 31);
}

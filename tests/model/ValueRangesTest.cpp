// The one table of value ranges a loaded file is checked against: the program's own presets pass,
// each field just outside its range is found where it lies, what no page writes is not checked,
// and stored presets are checked as a recall of their slot would play them.
#include "model/ValueRanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"

namespace {

namespace lm = lumora::model;

void SetU16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The program's defaults, filled from its parameter set as a save fills them.
struct Defaults {
  explicit Defaults(bool bTenBands) {
    InitData();
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = bTenBands ? 1 : 0;
    LoadDefaultOutputBlocks();
    data = std::make_unique<CKTV_Data>();
    data->LoadFromDeviceImage(g_CurPreset.data(), -1);
    data->FillDeviceImage();
    preset = g_CurPreset;
    sys = g_DevSys;
  }
  std::unique_ptr<CKTV_Data> data;
  PresetImage preset;
  DeviceSystemBlock sys;
};

TEST(ValueRanges, TheProgramsOwnPresetsAreInRange) {
  for (bool bTen : {false, true}) {
    SCOPED_TRACE(bTen ? "10 bands" : "31 bands");
    const Defaults d(bTen);
    const auto bad = lm::PresetOutOfRange(d.preset, 0);
    EXPECT_FALSE(bad) << bad->Describe();
    const auto badSys = lm::SettingOutOfRange(d.sys);
    EXPECT_FALSE(badSys) << badSys->Describe();
    // The factory output tables, as a processor starts with them (compressor ratio 0 included).
    PresetImage table = d.preset;
    for (int k = 0; k < kOutputs; ++k) table.out[k] = (bTen ? g_DefOutBlock10 : g_DefOutBlock31)[k];
    EXPECT_FALSE(lm::PresetOutOfRange(table, 0));
    // The stored presets the program starts with.
    for (int n = 0; n < kStoredPresets; ++n)
      EXPECT_FALSE(lm::StoredPresetOutOfRange(g_StoredPreset[n], n + 1));
  }
}

// One field of a preset or the system block: the highest (or lowest) value it may hold, and the
// next one beyond.
struct FieldCase {
  const char* pszRow;  // the table row that must report it
  int nChannel;        // where it must be reported; -1 for the system block
  int nBand;
  bool bInput;
  std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> poke;
  unsigned nIn, nOut;
};

std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> OutU16(int k, std::size_t off) {
  return [=](PresetImage& p, DeviceSystemBlock&, unsigned v) { SetU16(p.out[k].data() + off, v); };
}
std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> OutByte(int k, std::size_t off) {
  return [=](PresetImage& p, DeviceSystemBlock&, unsigned v) {
    p.out[k].data()[off] = static_cast<std::uint8_t>(v);
  };
}
std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> MusicU16(int k, std::size_t off) {
  return
      [=](PresetImage& p, DeviceSystemBlock&, unsigned v) { SetU16(p.music[k].data() + off, v); };
}
std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> MusicByte(int k, std::size_t off) {
  return [=](PresetImage& p, DeviceSystemBlock&, unsigned v) {
    p.music[k].data()[off] = static_cast<std::uint8_t>(v);
  };
}
std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> SysByte(std::size_t off) {
  return [=](PresetImage&, DeviceSystemBlock& s, unsigned v) {
    s.data()[off] = static_cast<std::uint8_t>(v);
  };
}
std::function<void(PresetImage&, DeviceSystemBlock&, unsigned)> SysU16(std::size_t off) {
  return [=](PresetImage&, DeviceSystemBlock& s, unsigned v) { SetU16(s.data() + off, v); };
}

constexpr std::size_t kBand5 = 5 * 8;
constexpr std::size_t kX = OutBlock::kXover;
constexpr std::size_t kSd = DeviceSystemBlock::kSystemDataOffset;
constexpr std::size_t kSrc = DeviceSystemBlock::kPcSourceSetOffset;

TEST(ValueRanges, EachFieldOutOfRangeIsFoundWhereItLies) {
  const FieldCase cases[] = {
      {"output level", 0, -1, false, OutU16(0, OutBlock::kLevel), 600, 601},
      {"output level", 1, -1, false, OutU16(1, OutBlock::kLevel), 600, 32767},
      {"output level", 2, -1, false, OutU16(2, OutBlock::kLevel), 0, 65535},
      {"output delay", 3, -1, false, OutU16(3, OutBlock::kDelay), 354, 355},
      {"output delay", 3, -1, false, OutU16(3, OutBlock::kDelay), 0, 65535},
      {"output on", 4, -1, false, OutByte(4, OutBlock::kOn), 1, 2},
      {"output phase", 5, -1, false, OutByte(5, OutBlock::kPolarity), 1, 2},
      {"output EQ mode", 6, -1, false, OutByte(6, OutBlock::kGeqMode), 1, 2},
      // 25 and 26 (front and rear subwoofer) come from files and the device, not from a menu.
      {"speaker role", 7, -1, false, OutByte(7, OutBlock::kSpkType), 26, 27},
      {"speaker role", 7, -1, false, OutByte(7, OutBlock::kSpkType), 25, 250},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20000, 20001},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20, 19},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20, 65535},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 720, 721},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 480, 479},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 600, 65535},
      {"band bandwidth", 2, 5, false, OutU16(2, kBand5 + 4), 295, 296},
      {"band bandwidth", 2, 5, false, OutU16(2, kBand5 + 4), 0, 65535},
      {"band shelf slope", 2, 5, false, OutByte(2, kBand5 + 6), 1, 2},
      {"band type", 2, 5, false, OutByte(2, kBand5 + 7), 2, 3},
      {"band frequency", 1, 30, false, OutU16(1, 30 * 8), 20000, 0},
      {"high-pass frequency", 0, -1, false, OutU16(0, kX), 20, 19},
      {"high-pass frequency", 0, -1, false, OutU16(0, kX), 20000, 20001},
      {"high-pass characteristic", 0, -1, false, OutByte(0, kX + 2), 2, 3},
      // The model's 6 to 48 dB/Oct and its OFF at 8, wider than the page's list.
      {"high-pass slope", 0, -1, false, OutByte(0, kX + 3), 8, 9},
      {"high-pass slope", 0, -1, false, OutByte(0, kX + 3), 4, 255},
      {"low-pass frequency", 7, -1, false, OutU16(7, kX + 4), 20000, 65535},
      {"low-pass characteristic", 7, -1, false, OutByte(7, kX + 6), 0, 255},
      {"low-pass slope", 7, -1, false, OutByte(7, kX + 7), 8, 9},
      {"low-pass slope", 7, -1, false, OutByte(7, kX + 7), 5, 12},
      {"source mix level", 2, 0, false, OutByte(2, OutBlock::kHiMix), 100, 101},
      {"source mix level", 2, 7, false, OutByte(2, OutBlock::kBtMixR), 100, 101},
      {"AUX mix level", 6, 5, false, OutByte(6, OutBlock::kAuxMix + 5), 100, 255},
      {"compressor ratio", 1, -1, false, OutByte(1, OutBlock::kCompRatio), 191, 192},
      {"limiter level", 3, -1, false, OutU16(3, OutBlock::kLimLevel), 420, 421},
      {"limiter attack", 4, -1, false, OutU16(4, OutBlock::kLimAttack), 206, 207},
      {"limiter release", 5, -1, false, OutU16(5, OutBlock::kLimRelease), 4950, 4951},
      {"band frequency", 3, 13, true, MusicU16(3, 13 * 8), 20, 10},
      {"band gain", 0, 0, true, MusicU16(0, 2), 600, 32767},
      {"input level", 5, -1, true, MusicU16(5, MusicBlock::kGain), 600, 601},
      {"input EQ mode", 5, -1, true, MusicByte(5, MusicBlock::kGeqMode), 1, 2},
      {"input phase", 1, -1, true, MusicByte(1, MusicBlock::kPolarity), 1, 2},
      {"input on", 2, -1, true, MusicByte(2, MusicBlock::kOn), 1, 2},
      {"input on", 2, -1, true, MusicByte(2, MusicBlock::kOn), 0, 255},
      {"input delay", 4, -1, true, MusicU16(4, MusicBlock::kDelay), 354, 355},
      {"input delay", 4, -1, true, MusicU16(4, MusicBlock::kDelay), 0, 65535},
      {"input noise gate", 0, -1, true, MusicByte(0, MusicBlock::kNoiseGate), 100, 101},
      {"input noise gate", 5, -1, true, MusicByte(5, MusicBlock::kNoiseGate), 0, 250},
      {"master volume", -1, -1, false, SysU16(kSd), 66, 67},
      {"master volume", -1, -1, false, SysU16(kSd), 0, 0xFFFF},
      {"music group delay", -1, -1, false, SysByte(kSd + 2), 30, 31},
      {"noise threshold", -1, -1, false, SysByte(kSd + 3), 100, 101},
      {"master on", -1, -1, false, SysByte(kSd + 6), 1, 2},
      {"source master volume", -1, 3, false, SysByte(kSrc + 5), 66, 67},
      {"speaker map role", -1, 6, false, SysByte(DeviceSystemBlock::kSpkTypeOffset + 6), 26, 27},
  };
  const Defaults d(false);
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszRow) + " " + std::to_string(c.nOut));
    PresetImage p = d.preset;
    DeviceSystemBlock s = d.sys;
    c.poke(p, s, c.nIn);
    EXPECT_FALSE(lm::PresetOutOfRange(p, 0)) << "the last value in range";
    EXPECT_FALSE(lm::SettingOutOfRange(s));
    c.poke(p, s, c.nOut);
    const auto bad =
        c.nChannel >= 0 || c.bInput ? lm::PresetOutOfRange(p, 4) : lm::SettingOutOfRange(s);
    ASSERT_TRUE(bad);
    EXPECT_STREQ(bad->pRange->pszName, c.pszRow);
    EXPECT_EQ(bad->nChannel, c.nChannel);
    EXPECT_EQ(bad->nBand, c.nBand);
    EXPECT_EQ(bad->bInput, c.bInput);
    EXPECT_EQ(bad->nPreset, c.nChannel >= 0 ? 4 : -1);
    // A signed field reads its top half as negative.
    const int nSigned = bad->pRange->width == lm::RangeWidth::kS16
                            ? static_cast<std::int16_t>(c.nOut)
                            : static_cast<int>(c.nOut);
    EXPECT_EQ(bad->nValue, nSigned);
  }
}

// A refusal names the field to the user in both languages; a row that repeats (the bands, the
// mixes, the source volumes) says which one, except the roles, which name their output.
TEST(ValueRanges, EveryRowNamesItsFieldInBothLanguages) {
  for (const lm::ValueRange& r : lm::ValueRanges()) {
    SCOPED_TRACE(r.pszName);
    ASSERT_NE(r.pszFieldEn, nullptr);
    ASSERT_NE(r.pszFieldCn, nullptr);
    EXPECT_NE(std::string(r.pszFieldEn), "");
    EXPECT_NE(std::string(r.pszFieldCn), "");
    const bool bRoles =
        r.block == lm::RangeBlock::kSystem && r.nOffset == DeviceSystemBlock::kSpkTypeOffset;
    const bool bNumbered = (r.block == lm::RangeBlock::kBand || r.nCount > 1) && !bRoles;
    EXPECT_EQ(std::string(r.pszFieldEn).find("%1") != std::string::npos, bNumbered);
    EXPECT_EQ(std::string(r.pszFieldCn).find("%1") != std::string::npos, bNumbered);
  }
}

// A JSON file carries the first 112 bytes of a music block: what lies beyond is not the file's.
TEST(ValueRanges, MusicBlocksAreCheckedAsFarAsTheFileCarriesThem) {
  const Defaults d(false);
  PresetImage p = d.preset;
  SetU16(p.music[2].data() + MusicBlock::kGain, 700);
  p.music[4].data()[MusicBlock::kNoiseGate] = 250;
  EXPECT_FALSE(lm::PresetOutOfRange(p, 0, 112));
  p.music[4].data()[MusicBlock::kNoiseGate] = 100;
  ASSERT_TRUE(lm::PresetOutOfRange(p, 0));
  EXPECT_EQ(lm::PresetOutOfRange(p, 0)->Describe(), "preset 0 input 2 input level = 700 (0..600)");
  SetU16(p.music[2].data() + 13 * 8, 5);  // band 14, the last the file carries
  const auto lastBand = lm::PresetOutOfRange(p, 0, 112);
  ASSERT_TRUE(lastBand);
  EXPECT_EQ(lastBand->nBand, 13);
}

TEST(ValueRanges, ASpeakerMapsRolesAndCrossoversAreChecked) {
  std::array<std::uint8_t, kOutputs> roles = {1, 5, 7, 11, 21, 18, 25, 26};
  std::array<XoverRec, kOutputs> xovers{};
  for (XoverRec& x : xovers) x = {20, 2, 3, 20000, 0, 0};
  EXPECT_FALSE(lm::SpeakerMapOutOfRange(roles, xovers));
  xovers[1].hp_slope = 8;  // the model's OFF and its steepest slope
  xovers[1].lp_slope = 7;
  EXPECT_FALSE(lm::SpeakerMapOutOfRange(roles, xovers));
  const struct {
    std::function<void()> poke;
    const char* pszRow;
    int nChannel;
  } cases[] = {
      {[&] { roles[4] = 27; }, "speaker map role", -1},
      {[&] { xovers[3].hp_freq = 19; }, "high-pass frequency", 3},
      {[&] { xovers[5].lp_freq = 65535; }, "low-pass frequency", 5},
      {[&] { xovers[6].hp_char = 3; }, "high-pass characteristic", 6},
      {[&] { xovers[7].lp_slope = 250; }, "low-pass slope", 7},
      {[&] { xovers[2].hp_slope = 9; }, "high-pass slope", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszRow);
    const auto rolesBefore = roles;
    const auto xoversBefore = xovers;
    c.poke();
    const auto bad = lm::SpeakerMapOutOfRange(roles, xovers);
    ASSERT_TRUE(bad);
    EXPECT_STREQ(bad->pRange->pszName, c.pszRow);
    EXPECT_EQ(bad->nChannel, c.nChannel);
    roles = rolesBefore;
    xovers = xoversBefore;
  }
}

// Values only the device sets, values the pages only show, and what a layout reads as a flag
// (the EQ-band mode: any value but 0 is ten bands) are no rows: a file holding them loads.
TEST(ValueRanges, WhatNoPageWritesIsNotChecked) {
  const Defaults d(false);
  PresetImage p = d.preset;
  DeviceSystemBlock s = d.sys;
  s.system_data[4] = 0xFF;                             // the system flag, set by the device
  s.system_data[5] = 0xFF;                             // the mixer threshold, only shown
  s.system_data[DeviceSystemBlock::kEqBandMode] = 99;  // ten bands
  s.pc_source_set[0] = 0xFF;                           // input source, as a processor reports
  s.pc_source_set[1] = 0xFF;                           // spare
  s.version.fill(0xFF);
  s.cur_password_data.fill(0xFF);
  s.system_extra.fill(0xFF);
  s.sound_delay_field.fill(0xFF);
  for (OutBlock& o : p.out) {
    o.data()[OutBlock::kMixMask] = 0xFF;
    std::fill_n(o.data() + OutBlock::kName, OutBlock::kNameSize, 0xFF);
  }
  for (MusicBlock& m : p.music) {
    m.data()[248] = 0xFF;                                        // the byte the program leaves 0
    std::fill_n(m.data() + 256, 8, 0xFF);                        // crossover
    std::fill_n(m.data() + 265, MusicBlock::kSize - 265, 0xFF);  // section values, name
  }
  std::fill_n(p.data() + 16, 16 + 152 + 112, 0xFF);  // unused, effect and microphone blocks
  EXPECT_FALSE(lm::PresetOutOfRange(p, 0)) << lm::PresetOutOfRange(p, 0)->Describe();
  EXPECT_FALSE(lm::SettingOutOfRange(s)) << lm::SettingOutOfRange(s)->Describe();
}

// A stored preset is checked as a recall of its slot would play it: a slot never written passes,
// one stored locked is checked with its outputs unmasked, and the first bad slot is named.
TEST(ValueRanges, StoredPresetsAreCheckedAsTheirSlotsPlay) {
  const Defaults d(false);
  PresetImage empty{};
  std::fill_n(empty.data() + 16, 152 + 16 + 112, 0x77);  // what the file does not carry
  EXPECT_FALSE(lm::StoredPresetOutOfRange(empty, 3));
  // Under the name the processor reported for it: the program has not read its blocks.
  std::fill_n(empty.name.data(), 15, ' ');
  empty.name[0] = 'A';
  EXPECT_FALSE(lm::StoredPresetOutOfRange(empty, 3));
  PresetImage written = empty;
  written.out[7].data()[OutBlock::kSpkType] = 1;  // one byte written: the whole slot is checked
  const auto badWritten = lm::StoredPresetOutOfRange(written, 3);
  ASSERT_TRUE(badWritten);
  EXPECT_STREQ(badWritten->pRange->pszName, "band frequency");
  written = empty;
  written.music[0].data()[MusicBlock::kSize - 1] = 1;
  EXPECT_FALSE(lm::StoredPresetOutOfRange(written, 3, 112)) << "beyond what the file carries";
  EXPECT_TRUE(lm::StoredPresetOutOfRange(written, 3));

  // Locked as the processor holds it: outputs masked, the marker plain.
  PresetImage locked = d.preset;
  locked.data()[lm::kLockMarkerOffset] = lm::kLockMarker;
  lm::XorOutputBlocks(locked);
  locked.data()[lm::kLockMarkerOffset] = lm::kLockMarker;
  EXPECT_TRUE(lm::PresetOutOfRange(locked, 2)) << "masked, it is no preset a page can show";
  EXPECT_FALSE(lm::StoredPresetOutOfRange(locked, 2));
  SetU16(locked.out[1].data() + OutBlock::kLevel, 32767 ^ 0x5C5C);  // plays 32767
  const auto bad = lm::StoredPresetOutOfRange(locked, 2);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->Describe(), "preset 2 output 1 output level = 32767 (0..600)");

  // The whole file: current, settings, then the slots in order.
  std::array<PresetImage, kStoredPresets> stored;
  stored.fill(d.preset);
  stored[0] = empty;
  stored[1] = locked;
  stored[4].out[0].data()[OutBlock::kSpkType] = 250;
  const auto badLocked = lm::PresetFileOutOfRange({d.preset, d.sys, stored});
  ASSERT_TRUE(badLocked);
  EXPECT_EQ(badLocked->nPreset, 2);
  stored[1] = d.preset;
  const auto badRole = lm::PresetFileOutOfRange({d.preset, d.sys, stored});
  ASSERT_TRUE(badRole);
  EXPECT_EQ(badRole->Describe(), "preset 5 output 0 speaker role = 250 (0..26)");
  DeviceSystemBlock sys = d.sys;
  sys.system_data[6] = 2;
  const auto badSetting = lm::PresetFileOutOfRange({d.preset, sys, stored});
  ASSERT_TRUE(badSetting);
  EXPECT_STREQ(badSetting->pRange->pszName, "master on");
  stored[4] = d.preset;
  EXPECT_FALSE(lm::PresetFileOutOfRange({d.preset, d.sys, stored}));
}

}  // namespace

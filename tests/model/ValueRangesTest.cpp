// The one table of value ranges a loaded file is checked against: the program's own presets pass,
// and each field just outside its range is found where it lies.
#include "model/ValueRanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"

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
    const auto bad = lm::FindOutOfRange(d.preset, 0);
    EXPECT_FALSE(bad) << bad->Describe();
    const auto badSys = lm::FindOutOfRange(d.sys);
    EXPECT_FALSE(badSys) << badSys->Describe();
    // The factory output tables, as a processor starts with them.
    PresetImage table = d.preset;
    for (int k = 0; k < kOutputs; ++k) table.out[k] = (bTen ? g_DefOutBlock10 : g_DefOutBlock31)[k];
    EXPECT_FALSE(lm::FindOutOfRange(table, 0));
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
      {"output on", 4, -1, false, OutByte(4, OutBlock::kOn), 1, 77},
      {"output phase", 5, -1, false, OutByte(5, OutBlock::kPolarity), 1, 77},
      {"output EQ mode", 6, -1, false, OutByte(6, OutBlock::kGeqMode), 1, 2},
      {"speaker role", 7, -1, false, OutByte(7, OutBlock::kSpkType), 24, 25},
      {"speaker role", 7, -1, false, OutByte(7, OutBlock::kSpkType), 0, 250},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20000, 20001},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20, 19},
      {"band frequency", 2, 5, false, OutU16(2, kBand5), 20, 65535},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 720, 721},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 480, 479},
      {"band gain", 2, 5, false, OutU16(2, kBand5 + 2), 600, 65535},
      {"band bandwidth", 2, 5, false, OutU16(2, kBand5 + 4), 295, 296},
      {"band bandwidth", 2, 5, false, OutU16(2, kBand5 + 4), 0, 65535},
      {"band shelf slope", 2, 5, false, OutByte(2, kBand5 + 6), 1, 255},
      {"band type", 2, 5, false, OutByte(2, kBand5 + 7), 2, 255},
      {"band frequency", 1, 30, false, OutU16(1, 30 * 8), 20000, 0},
      {"high-pass frequency", 0, -1, false, OutU16(0, kX), 20, 65535},
      {"high-pass characteristic", 0, -1, false, OutByte(0, kX + 2), 2, 3},
      {"high-pass slope", 0, -1, false, OutByte(0, kX + 3), 8, 250},
      {"low-pass frequency", 7, -1, false, OutU16(7, kX + 4), 20000, 65535},
      {"low-pass characteristic", 7, -1, false, OutByte(7, kX + 6), 0, 255},
      {"low-pass slope", 7, -1, false, OutByte(7, kX + 7), 0, 9},
      {"band frequency", 3, 13, true, MusicU16(3, 13 * 8), 20, 10},
      {"band gain", 0, 0, true, MusicU16(0, 2), 600, 32767},
      {"input level", 5, -1, true, MusicU16(5, MusicBlock::kGain), 600, 601},
      {"input EQ mode", 5, -1, true,
       [](PresetImage& p, DeviceSystemBlock&, unsigned v) {
         p.music[5].data()[MusicBlock::kGeqMode] = static_cast<std::uint8_t>(v);
       },
       1, 99},
      {"master volume", -1, -1, false, SysU16(kSd), 66, 67},
      {"master volume", -1, -1, false, SysU16(kSd), 0, 0xFFFF},
      {"noise threshold", -1, -1, false, SysByte(kSd + 3), 100, 101},
      {"system flag", -1, -1, false, SysByte(kSd + 4), 1, 0xFF},
      {"mixer threshold", -1, -1, false, SysByte(kSd + 5), 120, 121},
      {"master on", -1, -1, false, SysByte(kSd + 6), 0, 0xFF},
      {"EQ band mode", -1, -1, false, SysByte(kSd + 7), 1, 99},
      {"input source", -1, -1, false, SysByte(kSrc), 6, 7},
      {"source master volume", -1, 3, false, SysByte(kSrc + 5), 66, 67},
      {"speaker map role", -1, 6, false, SysByte(DeviceSystemBlock::kSpkTypeOffset + 6), 24, 250},
  };
  const Defaults d(false);
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.pszRow) + " " + std::to_string(c.nOut));
    PresetImage p = d.preset;
    DeviceSystemBlock s = d.sys;
    c.poke(p, s, c.nIn);
    EXPECT_FALSE(lm::FindOutOfRange(p, 0)) << "the last value in range";
    EXPECT_FALSE(lm::FindOutOfRange(s));
    c.poke(p, s, c.nOut);
    const auto bad = c.nChannel >= 0 || c.bInput ? lm::FindOutOfRange(p, 4) : lm::FindOutOfRange(s);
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

// A JSON file carries the first 112 bytes of a music block: what lies beyond is not the file's.
TEST(ValueRanges, MusicBlocksAreCheckedAsFarAsTheFileCarriesThem) {
  const Defaults d(false);
  PresetImage p = d.preset;
  SetU16(p.music[2].data() + MusicBlock::kGain, 700);
  EXPECT_FALSE(lm::FindOutOfRange(p, 0, 112));
  ASSERT_TRUE(lm::FindOutOfRange(p, 0));
  EXPECT_EQ(lm::FindOutOfRange(p, 0)->Describe(), "preset 0 input 2 input level = 700 (0..600)");
  SetU16(p.music[2].data() + 13 * 8, 5);  // band 14, the last the file carries
  EXPECT_EQ(lm::FindOutOfRange(p, 0, 112)->nBand, 13);
}

TEST(ValueRanges, ASpeakerMapsRolesAndCrossoversAreChecked) {
  std::array<std::uint8_t, kOutputs> roles = {1, 5, 7, 11, 21, 18, 22, 24};
  std::array<XoverRec, kOutputs> xovers{};
  for (XoverRec& x : xovers) x = {20, 2, 8, 20000, 0, 0};
  EXPECT_FALSE(lm::FindOutOfRange(roles, xovers));
  const struct {
    std::function<void()> poke;
    const char* pszRow;
    int nChannel;
  } cases[] = {
      {[&] { roles[4] = 25; }, "speaker map role", -1},
      {[&] { xovers[3].hp_freq = 19; }, "high-pass frequency", 3},
      {[&] { xovers[5].lp_freq = 65535; }, "low-pass frequency", 5},
      {[&] { xovers[6].hp_char = 3; }, "high-pass characteristic", 6},
      {[&] { xovers[7].lp_slope = 250; }, "low-pass slope", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszRow);
    const auto rolesBefore = roles;
    const auto xoversBefore = xovers;
    c.poke();
    const auto bad = lm::FindOutOfRange(roles, xovers);
    ASSERT_TRUE(bad);
    EXPECT_STREQ(bad->pRange->pszName, c.pszRow);
    EXPECT_EQ(bad->nChannel, c.nChannel);
    roles = rolesBefore;
    xovers = xoversBefore;
  }
}

}  // namespace

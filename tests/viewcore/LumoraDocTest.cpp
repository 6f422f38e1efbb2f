#include "view/core/LumoraDoc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "model/Conversions.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "platform/FileIo.h"
#include "tests/support/TestSupport.h"
#include "tests/viewcore/PresetFixtures.h"

namespace {

using fixture::Append;
using fixture::Bytes;
using fixture::kKey;
using fixture::kMarker;

Bytes Slice(const PresetImage& p, std::size_t off, std::size_t n) {
  return Bytes(p.data() + off, p.data() + off + n);
}

// An all-presets file: identifier bytes, six stored presets, the current preset as the file holds
// it, the 24 settings bytes.
struct AllFile {
  Bytes id = fixture::ShortString("NV-K4_ALLFile_3.0");
  std::array<PresetImage, 6> stored = {fixture::Pattern(2), fixture::Pattern(3),
                                       fixture::Pattern(4), fixture::Pattern(5),
                                       fixture::Pattern(6), fixture::Pattern(7)};
  PresetImage cur = fixture::Pattern(1);
  std::array<std::uint8_t, 24> settings = fixture::BinarySettings();

  Bytes Build() const {
    Bytes b = id;
    for (const PresetImage& p : stored) Append(b, p.data(), PresetImage::kSize);
    Append(b, cur.data(), PresetImage::kSize);
    Append(b, settings.data(), settings.size());
    return b;
  }
};

class LumoraDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    fixture::FillLoadedState();
    // These tests read the layouts with patterns whose values no page takes: the range check has
    // its own tests.
    doc.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  }
  CLumoraDoc doc;
  CJsonPresetFile json;  // only for the snapshot of loaded state
};

TEST_F(LumoraDocTest, ReadsCurrentGenerationFile) {
  const AllFile f;
  const Bytes bytes = f.Build();
  ASSERT_EQ(bytes.size(), 30786u);
  const DeviceSystemBlock sysBefore = g_DevSys;

  ASSERT_TRUE(doc.ReadAllPresets(bytes));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Slice(g_StoredPreset[i], 0, 4392), Slice(f.stored[i], 0, 4392));
  EXPECT_EQ(Slice(g_CurPreset, 0, 4392), Slice(f.cur, 0, 4392));
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_FALSE(g_bOldAllPresets);

  // Settings 100.. land in their places; everything else in the system block stays.
  DeviceSystemBlock e = sysBefore;
  std::uint8_t* d = e.data();
  d[78] = 100;
  d[86 + 2] = 101;
  d[86] = 102;
  d[87] = 103;
  d[79] = 104;
  d[86 + 3] = 105;
  for (int i = 0; i < 6; ++i) d[80 + i] = static_cast<std::uint8_t>(106 + i);
  for (int i = 0; i < 3; ++i) d[90 + i] = static_cast<std::uint8_t>(112 + i);
  for (int i = 0; i < 8; ++i) d[94 + i] = static_cast<std::uint8_t>(i * 3);
  d[111] = 123;
  EXPECT_EQ(Bytes(g_DevSys.data(), g_DevSys.data() + 118), Bytes(d, d + 118));
}

// Any marker other than a space locks; every output byte but the marker comes out unmasked,
// the EQ-band mode byte and the password included.
TEST_F(LumoraDocTest, LockedCurrentPresetIsUnmasked) {
  for (std::uint8_t marker : {std::uint8_t{'!'}, std::uint8_t{'X'}, std::uint8_t{0}}) {
    SCOPED_TRACE(marker);
    AllFile f;
    PresetImage plain = f.cur;
    fixture::MarkLocked(plain, 1, "secret");
    plain.data()[kMarker] = marker;
    f.cur = plain;
    for (std::size_t i = 2024; i < 4392; ++i)
      if (i != kMarker) f.cur.data()[i] ^= kKey;
    f.stored[1].data()[kMarker] = '!';  // stored presets are taken as they are
    const PresetImage stored1 = f.stored[1];
    g_bDataLocked = false;

    ASSERT_TRUE(doc.ReadAllPresets(f.Build()));
    EXPECT_TRUE(g_bDataLocked);
    EXPECT_EQ(Slice(g_CurPreset, 0, 4392), Slice(plain, 0, 4392));
    EXPECT_EQ(Slice(g_StoredPreset[1], 0, 4392), Slice(stored1, 0, 4392));
  }
}

// Older generations: every output name of all seven presets blanked, never locked, and the
// older-file flag not left behind.
TEST_F(LumoraDocTest, OlderGenerationsLoadBlankAndOpen) {
  for (const char* id : CLumoraDoc::kAllFileIdsOlder) {
    SCOPED_TRACE(id);
    AllFile f;
    f.id = fixture::ShortString(id);
    f.cur.data()[kMarker] = '!';
    f.stored[4].data()[kMarker + 3] = 'Q';
    g_bDataLocked = true;
    ASSERT_TRUE(doc.ReadAllPresets(f.Build()));
    EXPECT_FALSE(g_bDataLocked);
    EXPECT_FALSE(g_bOldAllPresets);
    for (int g = 0; g < 7; ++g) {
      const PresetImage& got = g == 0 ? g_CurPreset : g_StoredPreset[g - 1];
      const PresetImage& src = g == 0 ? f.cur : f.stored[g - 1];
      for (int k = 0; k < 8; ++k) {
        ASSERT_EQ(Slice(got, 2312 + 296 * k, 8), Bytes(8, ' ')) << g << " " << k;
        ASSERT_EQ(Slice(got, 2024 + 296 * k, 288), Slice(src, 2024 + 296 * k, 288));
      }
    }
  }
}

// The longer archive forms of the identifier are read like the short one.
TEST_F(LumoraDocTest, ReadsLongIdentifierForms) {
  const std::string id = "NV-K4_ALLFile_3.0";
  Bytes u16Form{0xFF, static_cast<std::uint8_t>(id.size()), 0};
  Append(u16Form, id.data(), id.size());
  Bytes u32Form{0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(id.size()), 0, 0, 0};
  Append(u32Form, id.data(), id.size());
  Bytes wide{0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(id.size())};
  for (char c : id) wide.insert(wide.end(), {static_cast<std::uint8_t>(c), 0});
  Bytes wideLong{0xFF, 0xFE, 0xFF, 0xFF, static_cast<std::uint8_t>(id.size()), 0};
  for (char c : id) wideLong.insert(wideLong.end(), {static_cast<std::uint8_t>(c), 0});
  for (const Bytes& form : {u16Form, u32Form, wide, wideLong}) {
    AllFile f;
    f.id = form;
    f.cur.data()[kMarker] = '!';
    std::memcpy(f.cur.data() + kMarker + 2, "Pq7&k2", 6);
    for (std::size_t i = 2024; i < 4392; ++i)
      if (i != kMarker) f.cur.data()[i] ^= kKey;
    g_bDataLocked = false;
    EXPECT_TRUE(doc.ReadAllPresets(f.Build()));
    EXPECT_TRUE(g_bDataLocked);
    EXPECT_EQ(g_strLockPassword, "Pq7&k2");
    EXPECT_EQ(Slice(g_CurPreset, 2024, 288), Slice(fixture::Pattern(1), 2024, 288));
  }
}

// The layout ends with the settings and bytes after them are not read: a file with more after
// them loads as the same file without them.
TEST_F(LumoraDocTest, BytesAfterTheSettingsAreNotRead) {
  const AllFile f;
  const Bytes good = f.Build();
  ASSERT_TRUE(doc.ReadAllPresets(good));
  const fixture::LoadedState loaded = fixture::Capture(json);
  for (const Bytes& more : {Bytes{0}, Bytes{1, 2, 3}, Bytes(4392, 0x20)}) {
    SCOPED_TRACE(more.size());
    Bytes b = good;
    b.insert(b.end(), more.begin(), more.end());
    fixture::FillLoadedState();
    ASSERT_TRUE(doc.ReadAllPresets(b));
    EXPECT_TRUE(fixture::Capture(json) == loaded);
  }
}

// The program's loads check every value first: an older file whose values lie in range loads; one
// value out of range refuses it before anything is taken, and names the value.
TEST_F(LumoraDocTest, ACheckedLoadRefusesAFileWithAValueOutOfRangeAndChangesNothing) {
  doc.m_valueCheck = lumora::view::FileValues::kChecked;
  AllFile good;
  good.id = fixture::ShortString("NV-K4_ALLFile_2.0");
  for (int p = 0; p < 6; ++p) good.stored[static_cast<std::size_t>(p)] = fixture::InRange(2 + p);
  good.cur = fixture::InRange(1);
  // The model's slopes past the page's list (30 to 48 dB/Oct, 8 OFF) and a gate at its top load.
  for (int k = 0; k < 8; ++k) {
    good.cur.out[k].data()[259] = static_cast<std::uint8_t>(4 + k % 5);
    good.stored[static_cast<std::size_t>(k % 6)].out[k].data()[263] =
        static_cast<std::uint8_t>(8 - k % 5);
  }
  good.cur.music[0].data()[264] = 100;
  // The 24 settings in file order: input source, group delay, master volume (u16), source byte 1,
  // noise threshold, six source volumes, system flag, mixer threshold, master on, eight roles,
  // start-up source.
  good.settings = {1, 0, 50, 0, 0, 20, 60, 61, 62, 63, 64, 65,
                   0, 1, 1,  0, 3, 6,  9,  12, 15, 18, 21, 1};
  ASSERT_TRUE(doc.ReadAllPresets(good.Build()));
  EXPECT_EQ(Slice(g_CurPreset, 2024, 288), Slice(good.cur, 2024, 288));  // the name is blanked

  using fixture::PutU16;
  const struct {
    const char* name;
    std::function<void(AllFile&)> poke;
    const char* described;
  } cases[] = {
      {"level 32767", [](AllFile& f) { PutU16(f.cur.out[0].data() + 250, 32767); },
       "preset 0 output 0 output level = 32767 (0..600)"},
      {"delay 65535", [](AllFile& f) { PutU16(f.cur.out[5].data() + 252, 65535); },
       "preset 0 output 5 output delay = 65535 (0..354)"},
      {"an input's level", [](AllFile& f) { PutU16(f.cur.music[2].data() + 254, 601); },
       "preset 0 input 2 input level = 601 (0..600)"},
      {"a crossover", [](AllFile& f) { f.cur.out[2].data()[258] = 3; },
       "preset 0 output 2 high-pass characteristic = 3 (0..2)"},
      {"master volume 0xFFFF",
       [](AllFile& f) {
         f.settings[2] = 0xFF;
         f.settings[3] = 0xFF;
       },
       "master volume = -1 (0..66)"},
      {"speaker map role 250", [](AllFile& f) { f.settings[15 + 4] = 250; },
       "#4 speaker map role = 250 (0..26)"},
      {"stored preset 4's level",
       [](AllFile& f) { PutU16(f.stored[3].out[0].data() + 250, 32767); },
       "preset 4 output 0 output level = 32767 (0..600)"},
      {"stored preset 1's role", [](AllFile& f) { f.stored[0].out[1].data()[255] = 250; },
       "preset 1 output 1 speaker role = 250 (0..26)"},
      {"a slope 9", [](AllFile& f) { f.cur.out[3].data()[263] = 9; },
       "preset 0 output 3 low-pass slope = 9 (0..8)"},
      {"a noise gate 101", [](AllFile& f) { f.cur.music[0].data()[264] = 101; },
       "preset 0 input 0 input noise gate = 101 (0..100)"},
      {"stored preset 5's noise gate 250",
       [](AllFile& f) { f.stored[4].music[3].data()[264] = 250; },
       "preset 5 input 3 input noise gate = 250 (0..100)"},
      {"an input on 2", [](AllFile& f) { f.cur.music[1].data()[251] = 2; },
       "preset 0 input 1 input on = 2 (0..1)"},
      {"an input phase 2", [](AllFile& f) { f.cur.music[5].data()[249] = 2; },
       "preset 0 input 5 input phase = 2 (0..1)"},
      {"an input delay 355", [](AllFile& f) { PutU16(f.cur.music[4].data() + 252, 355); },
       "preset 0 input 4 input delay = 355 (0..354)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AllFile f = good;
    c.poke(f);
    fixture::FillLoadedState();
    const fixture::LoadedState before = fixture::Capture(json);
    const auto r = doc.ReadAllPresets(f.Build());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.msg.pEn, nullptr);
    ASSERT_TRUE(r.outOfRange);
    EXPECT_EQ(r.outOfRange->Describe(), c.described);
    EXPECT_TRUE(fixture::Capture(json) == before);
  }

  // Of the current generation, a slot stored locked (masked as the processor holds it, only the
  // marker plain) and one never written load as the file holds them.
  AllFile current = good;
  current.id = fixture::ShortString("NV-K4_ALLFile_3.0");
  current.stored[1].data()[kMarker] = '!';
  for (std::size_t i = 2024; i < 4392; ++i)
    if (i != kMarker) current.stored[1].data()[i] ^= kKey;
  current.stored[4] = PresetImage{};
  ASSERT_TRUE(doc.ReadAllPresets(current.Build()));
  for (int n = 0; n < 6; ++n)
    EXPECT_EQ(Slice(g_StoredPreset[n], 0, 4392), Slice(current.stored[n], 0, 4392)) << n;
  // The same locked slot with a level the processor would play out of range.
  PutU16(current.stored[1].out[6].data() + 250, 601 ^ 0x5C5C);
  const auto r = doc.ReadAllPresets(current.Build());
  ASSERT_TRUE(r.outOfRange);
  EXPECT_EQ(r.outOfRange->Describe(), "preset 2 output 6 output level = 601 (0..600)");
}

// An older generation's slot never written (all zero in the file) is told before the names are
// blanked: it loads, its blocks as the file holds them under blank names. A slot with anything
// written, were it only a level or a name byte, is checked whole, as is any other slot.
TEST_F(LumoraDocTest, AnOlderFilesSlotNeverWrittenLoadsAndAWrittenOneIsChecked) {
  doc.m_valueCheck = lumora::view::FileValues::kChecked;
  using fixture::PutU16;
  const struct {
    const char* name;
    std::function<void(PresetImage&)> poke;  // on the zeroed slot 5
    int nRefusedSlot;                        // 0: the file loads
    const char* field;
    int nValue;
  } cases[] = {
      {"never written", [](PresetImage&) {}, 0, nullptr, 0},
      {"a level written", [](PresetImage& p) { PutU16(p.out[2].data() + 250, 300); }, 5,
       "band frequency", 0},
      {"an output name written", [](PresetImage& p) { p.out[3].data()[288 + 2] = 'x'; }, 5,
       "band frequency", 0},
      {"another slot out of range", [](PresetImage&) {}, 3, "output level", 32767},
  };
  for (const char* id : CLumoraDoc::kAllFileIdsOlder) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(id) + ": " + c.name);
      AllFile f;
      f.id = fixture::ShortString(id);
      for (int p = 0; p < 6; ++p) f.stored[static_cast<std::size_t>(p)] = fixture::InRange(2 + p);
      f.cur = fixture::InRange(1);
      f.settings = {1, 0, 50, 0, 0, 20, 60, 61, 62, 63, 64, 65,
                    0, 1, 1,  0, 3, 6,  9,  12, 15, 18, 21, 1};
      f.stored[4] = PresetImage{};
      StringToField(f.stored[4].name.data(), 16, "Unused");  // a slot's name: not looked at
      c.poke(f.stored[4]);
      if (c.nRefusedSlot == 3) PutU16(f.stored[2].out[0].data() + 250, 32767);
      fixture::FillLoadedState();
      const fixture::LoadedState before = fixture::Capture(json);
      const auto r = doc.ReadAllPresets(f.Build());
      if (c.nRefusedSlot != 0) {
        EXPECT_FALSE(r);
        ASSERT_TRUE(r.outOfRange);
        EXPECT_EQ(r.outOfRange->nPreset, c.nRefusedSlot);
        ASSERT_NE(r.outOfRange->pRange, nullptr);
        EXPECT_STREQ(r.outOfRange->pRange->pszName, c.field);
        EXPECT_EQ(r.outOfRange->nValue, c.nValue);
        EXPECT_TRUE(fixture::Capture(json) == before);
        continue;
      }
      ASSERT_TRUE(r) << (r.outOfRange ? r.outOfRange->Describe() : std::string());
      const PresetImage& got = g_StoredPreset[4];
      EXPECT_EQ(Slice(got, 0, 2024), Slice(f.stored[4], 0, 2024));
      for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(Slice(got, 2024 + 296 * k, 288), Bytes(288, 0)) << k;
        EXPECT_EQ(Slice(got, 2312 + 296 * k, 8), Bytes(8, ' ')) << k;
      }
      EXPECT_EQ(Slice(g_StoredPreset[3], 2024, 288), Slice(f.stored[3], 2024, 288));
    }
  }
}

TEST_F(LumoraDocTest, RefusedAllPresetsFilesChangeNothing) {
  const Bytes good = AllFile().Build();
  const std::size_t idLen = 18;  // length byte and 17 characters
  auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
  auto withId = [](Bytes id) {
    AllFile f;
    f.id = std::move(id);
    return f.Build();
  };
  Bytes wideNonAscii{0xFF, 0xFE, 0xFF, 2, 0x4E, 0x00, 0x2D, 0x4E};

  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"identifier only", cut(idLen)},
      {"cut inside stored preset 1", cut(idLen + 100)},
      {"cut after stored presets", cut(idLen + 6 * 4392)},
      {"cut inside the current preset", cut(idLen + 6 * 4392 + 2000)},
      {"cut after the current preset", cut(idLen + 7 * 4392)},
      {"one settings byte short", cut(good.size() - 1)},
      {"unknown identifier", withId(fixture::ShortString("NV-K4_ALLFile_4.0"))},
      {"identifier in other case", withId(fixture::ShortString("nv-k4_allfile_3.0"))},
      {"speaker-map identifier", withId(fixture::ShortString("NV-K4_Map"))},
      {"length beyond the file", withId(Bytes{0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F})},
      {"u16 length cut", Bytes{0xFF, 0x11}},
      {"UTF-16 outside ASCII", withId(wideNonAscii)},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    fixture::FillLoadedState();
    // Captured by a new name: clang 14 cannot capture a structured binding.
    fixture::ExpectRefused(json, "Read all presets file error!", "读整机场景文件错误!",
                           [&, &bytes = file] { return doc.ReadAllPresets(bytes); });
  }
}

// A processor hands over whatever its memory holds and a device read takes it; a file holding the
// same values loads them as they stand.
TEST_F(LumoraDocTest, ValuesOutsideTheTablesLoadAsTheyStand) {
  AllFile badRole;
  badRole.settings[15 + 5] = 27;
  AllFile badSlope;
  badSlope.cur.data()[2024 + 296 * 7 + 256 + 3] = 9;
  AllFile lockedBadChar;  // masked in the file, out of table once unmasked
  lockedBadChar.cur.data()[2024 + 256 + 6] = 3;
  lockedBadChar.cur.data()[kMarker] = '!';
  for (std::size_t i = 2024; i < 4392; ++i)
    if (i != kMarker) lockedBadChar.cur.data()[i] ^= kKey;
  ASSERT_TRUE(doc.ReadAllPresets(badRole.Build()));
  EXPECT_EQ(g_DevSys.system_spk_type[5], 27);
  ASSERT_TRUE(doc.ReadAllPresets(badSlope.Build()));
  EXPECT_EQ(g_CurPreset.data()[2024 + 296 * 7 + 256 + 3], 9);
  ASSERT_TRUE(doc.ReadAllPresets(lockedBadChar.Build()));
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_CurPreset.data()[2024 + 256 + 6], 3);
}

// ---- Speaker maps.

// The 82 bytes of a speaker-map file, written from the layout: identifier, eight roles, eight
// records of u16 frequency, slope, characteristic, u16 frequency, slope, characteristic.
Bytes MapFile(const std::string& id) {
  Bytes b = fixture::ShortString(id);
  b.insert(b.end(), {6, 12, 15, 18, 22, 23, 0, 26});
  for (int k = 0; k < 8; ++k) {
    const unsigned hp = 20 + 100 * k, lp = 20000 - 1000 * k;
    b.insert(b.end(), {static_cast<std::uint8_t>(hp & 0xFF), static_cast<std::uint8_t>(hp >> 8),
                       static_cast<std::uint8_t>(k),      // hp slope
                       static_cast<std::uint8_t>(k % 3),  // hp characteristic
                       static_cast<std::uint8_t>(lp & 0xFF), static_cast<std::uint8_t>(lp >> 8),
                       static_cast<std::uint8_t>(8 - k),          // lp slope
                       static_cast<std::uint8_t>((k + 1) % 3)});  // lp characteristic
  }
  return b;
}

void ExpectMapLoaded() {
  const std::array<std::uint8_t, 8> roles = {6, 12, 15, 18, 22, 23, 0, 26};
  EXPECT_EQ(g_DevSys.system_spk_type, roles);
  for (int k = 0; k < 8; ++k) {
    const XoverRec& x = g_OutMapXover[k];
    EXPECT_EQ(x.hp_freq, 20 + 100 * k);
    EXPECT_EQ(x.hp_slope, k);
    EXPECT_EQ(x.hp_char, k % 3);
    EXPECT_EQ(x.lp_freq, 20000 - 1000 * k);
    EXPECT_EQ(x.lp_slope, 8 - k);
    EXPECT_EQ(x.lp_char, (k + 1) % 3);
  }
}

TEST_F(LumoraDocTest, ReadsSpeakerMapFiles) {
  const Bytes file = MapFile("NV-K4_Map");
  ASSERT_EQ(file.size(), CLumoraDoc::kMapFileSize);
  ASSERT_TRUE(doc.ReadTableFile(file));
  ExpectMapLoaded();

  fixture::FillLoadedState();
  ASSERT_TRUE(doc.ReadTableFile(MapFile("Lumora_Map")));
  ExpectMapLoaded();
}

// The writer gives exactly the hand-built bytes, and its file reads back through the path.
TEST_F(LumoraDocTest, WritesSpeakerMapByTheLayout) {
  ASSERT_TRUE(doc.ReadTableFile(MapFile("NV-K4_Map")));
  EXPECT_EQ(doc.BuildTableFile(), MapFile("NV-K4_Map"));

  const std::string path = lumora::test::ArtefactDir() + "/roundtrip.znac";
  ASSERT_TRUE(doc.SerializeTableFile(path, true));
  fixture::FillLoadedState();
  ASSERT_TRUE(doc.SerializeTableFile(path, false));
  ExpectMapLoaded();

  const auto r = doc.SerializeTableFile(lumora::test::ArtefactDir() + "/no/such/dir/x.znac", true);
  EXPECT_FALSE(r);
  EXPECT_STREQ(r.msg.pEn, "Save output map error!");
  EXPECT_STREQ(r.msg.pCn, "保存输出配置错误!");
}

TEST_F(LumoraDocTest, RefusedSpeakerMapsChangeNothing) {
  const Bytes good = MapFile("NV-K4_Map");
  const std::pair<const char*, Bytes> cases[] = {
      {"older product's identifier", MapFile("NV-K3_Map")},
      {"identifier in other case", MapFile("nv-k4_map")},
      {"all-presets identifier", MapFile("NV-K4_ALLFile_3.0")},
      {"cut after the roles", Bytes(good.begin(), good.begin() + 18)},
      {"one byte short", Bytes(good.begin(), good.end() - 1)},
      {"empty", {}},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    fixture::ExpectRefused(json, "Read output map error!", "读输出配置错误!",
                           [&, &bytes = file] { return doc.ReadTableFile(bytes); });
  }
  EXPECT_FALSE(doc.SerializeTableFile(lumora::test::ArtefactDir() + "/missing.znac", false));
}

// As with the all-presets file, bytes after the eight records are not read.
TEST_F(LumoraDocTest, BytesAfterASpeakerMapsRecordsAreNotRead) {
  for (const Bytes& more : {Bytes{0}, Bytes(100, 0xFF)}) {
    SCOPED_TRACE(more.size());
    Bytes b = MapFile("NV-K4_Map");
    b.insert(b.end(), more.begin(), more.end());
    fixture::FillLoadedState();
    ASSERT_TRUE(doc.ReadTableFile(b));
    ExpectMapLoaded();
  }
}

// The program's loads check the map first: roles and crossovers in range load, one out of range
// refuses the file and changes nothing.
TEST_F(LumoraDocTest, ACheckedMapLoadRefusesAValueOutOfRange) {
  doc.m_valueCheck = lumora::view::FileValues::kChecked;
  Bytes good = MapFile("NV-K4_Map");
  good[10 + 6] = 25;  // front and rear subwoofer: no menu offers them, files and devices do
  good[10 + 7] = 26;
  for (int k = 0; k < 8; ++k) {  // the model's slopes, 6 to 48 dB/Oct and its OFF
    good[18 + 8 * k + 2] = static_cast<std::uint8_t>(k);
    good[18 + 8 * k + 6] = static_cast<std::uint8_t>(8 - k);
  }
  ASSERT_TRUE(doc.ReadTableFile(good));
  EXPECT_EQ(g_DevSys.system_spk_type[6], 25);
  EXPECT_EQ(g_DevSys.system_spk_type[7], 26);
  const struct {
    const char* name;
    std::size_t nAt;
    std::uint8_t nValue;
    const char* described;
  } cases[] = {
      {"role 27", 10 + 7, 27, "#7 speaker map role = 27 (0..26)"},
      {"role 250", 10 + 1, 250, "#1 speaker map role = 250 (0..26)"},
      {"high-pass above 20000 Hz", 18 + 8 * 2 + 1, 0xFF,
       "output 2 high-pass frequency = 65500 (20..20000)"},
      {"high-pass slope 250", 18 + 8 * 3 + 2, 250, "output 3 high-pass slope = 250 (0..8)"},
      {"low-pass slope 9", 18 + 8 * 4 + 6, 9, "output 4 low-pass slope = 9 (0..8)"},
      {"low-pass characteristic 3", 18 + 8 * 5 + 7, 3,
       "output 5 low-pass characteristic = 3 (0..2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = good;
    file[c.nAt] = c.nValue;
    fixture::FillLoadedState();
    const fixture::LoadedState before = fixture::Capture(json);
    const auto r = doc.ReadTableFile(file);
    EXPECT_FALSE(r);
    ASSERT_TRUE(r.outOfRange);
    EXPECT_EQ(r.outOfRange->Describe(), c.described);
    EXPECT_TRUE(fixture::Capture(json) == before);
  }
}

TEST_F(LumoraDocTest, SpeakerMapValuesOutsideTheTablesLoadAsTheyStand) {
  Bytes file = MapFile("NV-K4_Map");
  file[10 + 2] = 27;         // role of output 3
  file[18 + 8 * 3 + 2] = 9;  // high-pass slope of output 4
  file[18 + 8 * 5 + 7] = 3;  // low-pass characteristic of output 6
  ASSERT_TRUE(doc.ReadTableFile(file));
  EXPECT_EQ(g_DevSys.system_spk_type[2], 27);
  EXPECT_EQ(g_OutMapXover[3].hp_slope, 9);
  EXPECT_EQ(g_OutMapXover[5].lp_char, 3);
  EXPECT_EQ(doc.BuildTableFile(), file);
}

}  // namespace

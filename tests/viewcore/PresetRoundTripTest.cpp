// Whatever a processor hands over, a preset file the program saves from it loads back to the same
// state: the parameter set, the image bytes the file carries, the lock and its password. Each image
// takes the device-read road in (unmasked when its marker says locked, the EQ-band mode byte
// settled), goes through the parameter set, is saved, and is loaded again over another state.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "view/core/JsonPresetFile.h"

namespace {

namespace lm = lumora::model;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMusicInFile = 112;

// A processor's answer to a read-all: the current preset, the six stored presets, the settings.
struct DeviceImages {
  const char* pszName;
  PresetImage cur;
  std::array<PresetImage, kStoredPresets> stored;
  DeviceSystemBlock sys;
};

// The bytes of a preset that a file carries: the name, the first 112 bytes of each music input,
// the eight output blocks.
void AppendCarried(Bytes& v, const PresetImage& p) {
  v.insert(v.end(), p.name.begin(), p.name.end());
  for (const MusicBlock& m : p.music) v.insert(v.end(), m.data(), m.data() + kMusicInFile);
  for (const OutBlock& o : p.out) v.insert(v.end(), o.data(), o.data() + OutBlock::kSize);
}

// Everything a file keeps, as the program holds it: image bytes, settings, lock and password,
// and the parameter set filled back into a scratch image.
struct State {
  Bytes image;
  Bytes model;
  bool bLocked = false;
  std::string password;
  bool operator==(const State&) const = default;
};

class PresetRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    g_bDataLocked = false;
    g_bUnlocked = false;
    g_strLockPassword.clear();
    m_pData = std::make_unique<CKTV_Data>();
    // Random images hold values no page takes: the range check has its own tests.
    m_File.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  }

  // The road in from a device: the image arrives, a locked one is unmasked, the mode byte above 1
  // counts as 0 and becomes the program's EQ-band mode, and the parameter set is loaded.
  void ReadFromDevice(const DeviceImages& d) {
    g_CurPreset = d.cur;
    std::copy(d.stored.begin(), d.stored.end(), g_StoredPreset);
    g_DevSys = d.sys;
    const lm::ReadLockState lock = lm::UnmaskReadPreset(g_CurPreset, false);
    g_bDataLocked = lock.bLocked;
    if (lock.bLocked) g_strLockPassword = lock.password;
    SettleEqMode();
    m_pData->LoadFromDeviceImage(g_CurPreset.data(), 0);
  }
  static void SettleEqMode() {
    std::uint8_t& mode = g_CurPreset.data()[lm::kLockEqModeOffset];
    if (mode > 1) mode = 0;
    g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = mode;
  }
  // The road in from a file, as the view finishes a load.
  bool LoadFile(const Bytes& bytes, bool bAll) {
    const auto r = bAll ? m_File.ReadAllPresetsFile(bytes)
                        : m_File.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
    if (!r) return false;
    if (g_bDataLocked) g_strLockPassword = lm::ReadLockPassword(g_CurPreset);
    if (!bAll) SettleEqMode();
    m_pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
    return true;
  }
  Bytes Save(bool bAll) {
    if (!bAll) m_pData->FillDeviceImage();  // a single-preset save fills from the parameter set
    return bAll ? m_File.BuildAllPresetsFile() : m_File.BuildPresetFile(g_DevSys, g_CurPreset);
  }
  State Capture(bool bAll) const {
    State s;
    AppendCarried(s.image, g_CurPreset);
    if (bAll)
      for (const PresetImage& p : g_StoredPreset) AppendCarried(s.image, p);
    const DeviceSystemBlock& y = g_DevSys;
    s.image.insert(s.image.end(), y.cur_password_data.begin(), y.cur_password_data.end());
    s.image.insert(s.image.end(), y.pc_source_set.begin(), y.pc_source_set.end());
    s.image.insert(s.image.end(), y.data() + DeviceSystemBlock::kSoundDelayOffset,
                   y.data() + DeviceSystemBlock::kSoundDelayOffset + 50);
    s.image.insert(s.image.end(), y.system_data.begin(), y.system_data.end());
    s.image.insert(s.image.end(), y.system_spk_type.begin(), y.system_spk_type.end());
    // The parameter set as it would fill an image: filled into a copy, the live image kept.
    const PresetImage live = g_CurPreset;
    m_pData->FillDeviceImage();
    AppendCarried(s.model, g_CurPreset);
    g_CurPreset = live;
    s.bLocked = g_bDataLocked;
    s.password = g_bDataLocked ? g_strLockPassword : std::string();
    return s;
  }
  // Another state over everything a load may set.
  static void Clobber() {
    std::memset(g_CurPreset.data(), 0x33, PresetImage::kSize);
    g_CurPreset.data()[lm::kLockMarkerOffset] = ' ';
    for (PresetImage& p : g_StoredPreset) std::memset(p.data(), 0x44, PresetImage::kSize);
    std::memset(g_DevSys.data(), 0x11, DeviceSystemBlock::kSize);
    g_bDataLocked = false;
    g_strLockPassword = "zzzzzz";
  }

  void ExpectRoundTrip(const DeviceImages& d) {
    for (bool bAll : {false, true}) {
      SCOPED_TRACE(std::string(d.pszName) + (bAll ? ", all presets" : ", single preset"));
      ReadFromDevice(d);
      const Bytes file = Save(bAll);
      ASSERT_FALSE(file.empty());
      const State saved = Capture(bAll);
      Clobber();
      m_pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
      ASSERT_TRUE(LoadFile(file, bAll)) << "the program refuses a file it wrote";
      const State loaded = Capture(bAll);
      EXPECT_EQ(loaded.bLocked, saved.bLocked);
      EXPECT_EQ(loaded.password, saved.password);
      EXPECT_TRUE(loaded.image == saved.image) << "image bytes differ";
      EXPECT_TRUE(loaded.model == saved.model) << "parameter set differs";
    }
  }

  std::unique_ptr<CKTV_Data> m_pData;
  CJsonPresetFile m_File;
};

PresetImage FactoryPreset() {
  InitData();
  LoadDefaultOutputBlocks();
  return g_CurPreset;
}

// A preset as the frames of a lock leave it on a device: outputs masked but the marker, the
// password in output 1's name field.
PresetImage LockedOnDevice(PresetImage p, const char* password, std::uint8_t eqMode) {
  p.data()[lm::kLockEqModeOffset] = eqMode;
  std::memcpy(p.data() + lm::kLockPasswordOffset, password, lm::kLockPasswordSize);
  lm::XorOutputBlocks(p);
  p.data()[lm::kLockMarkerOffset] = lm::kLockMarker;
  return p;
}

DeviceImages Images(const char* pszName, const PresetImage& cur, const PresetImage& stored) {
  InitData();
  DeviceImages d{pszName, cur, {}, g_DevSys};
  d.stored.fill(stored);
  return d;
}

TEST_F(PresetRoundTrip, NamedImagesLoadBackAsSaved) {
  const PresetImage factory = FactoryPreset();
  PresetImage blankSlot = factory;
  std::fill_n(blankSlot.name.begin(), 15, ' ');
  blankSlot.name[15] = 0;
  const PresetImage zero{};
  PresetImage oddMarker = factory;
  oddMarker.data()[lm::kLockMarkerOffset] = 'X';  // any marker but a space counts as locked
  PresetImage outOfTables = factory;
  for (int k = 0; k < kOutputs; ++k) {
    std::uint8_t* x = outOfTables.out[k].data() + OutBlock::kXover;
    x[2] = static_cast<std::uint8_t>(3 + k);
    x[3] = static_cast<std::uint8_t>(9 + k * 20);
    x[6] = 0xFF;
    x[7] = 0x5C;
  }
  DeviceImages rolesOut = Images("roles outside the table", factory, blankSlot);
  rolesOut.sys.system_spk_type = {27, 99, 255, 0, 1, 2, 3, 4};

  const DeviceImages cases[] = {
      Images("factory image", factory, blankSlot),
      Images("all-zero current and slots", zero, zero),
      Images("locked with a password", LockedOnDevice(factory, "Ab3$x9", 1), zero),
      Images("locked, password shorter than six", LockedOnDevice(factory, "ab\0\0\0\0", 0),
             blankSlot),
      Images("marker neither space nor !", oddMarker, blankSlot),
      Images("crossover bytes outside the tables", outOfTables, outOfTables),
      Images("locked, crossover bytes outside the tables", LockedOnDevice(outOfTables, "123456", 7),
             zero),
      rolesOut,
  };
  for (const DeviceImages& d : cases) ExpectRoundTrip(d);
}

TEST_F(PresetRoundTrip, RandomImagesLoadBackAsSaved) {
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> byte(0, 255);
  auto fill = [&](std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(byte(rng));
  };
  for (int n = 0; n < 24; ++n) {
    DeviceImages d{"random", {}, {}, {}};
    fill(d.cur.data(), PresetImage::kSize);
    for (PresetImage& p : d.stored) fill(p.data(), PresetImage::kSize);
    fill(d.sys.data(), DeviceSystemBlock::kSize);
    // Half of them open, half locked by their random marker.
    if (n % 2) d.cur.data()[lm::kLockMarkerOffset] = ' ';
    SCOPED_TRACE(n);
    ExpectRoundTrip(d);
  }
}

// A password with white space at an end reads back trimmed, and one longer than the field cannot
// be written: such a lock would come back as another password, so the save refuses and writes
// nothing.
TEST_F(PresetRoundTrip, APasswordThatWouldNotReadBackIsNotWritten) {
  ReadFromDevice(Images("factory image", FactoryPreset(), PresetImage{}));
  g_bDataLocked = true;
  const std::string dir = ::testing::TempDir();
  for (const char* password : {" ab12 ", "\tabcde", "1234567"}) {
    SCOPED_TRACE(password);
    g_strLockPassword = password;
    EXPECT_TRUE(m_File.BuildPresetFile(g_DevSys, g_CurPreset).empty());
    EXPECT_TRUE(m_File.BuildAllPresetsFile().empty());
    const std::string path = dir + "/unwritable.qwhs";
    std::remove(path.c_str());
    const auto r = m_File.SavePreset(g_DevSys, g_CurPreset, path);
    EXPECT_FALSE(r);
    EXPECT_STREQ(r.msg.pEn, "Save presets file error!");
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
    const auto all = m_File.SaveAllPresets(dir + "/unwritable.qwha");
    EXPECT_STREQ(all.msg.pEn, "Save all presets file error!");
  }
  g_strLockPassword = "ab12  ";
  EXPECT_TRUE(m_File.BuildPresetFile(g_DevSys, g_CurPreset).empty());
  g_strLockPassword = "Ab3$x9";
  EXPECT_FALSE(m_File.BuildPresetFile(g_DevSys, g_CurPreset).empty());
}

}  // namespace

/*
 * Checks that LoadKindOfPath picks a preset file's kind from the text after the last dot of the
 * path's final component, matching case exactly. It also checks that LoadPresetFile passes each
 * kind to the JSON reader or to CLumoraDoc. A .vxah file is refused in 10-band mode before
 * anything is read. Each load test writes real files under the artefact directory and compares
 * snapshots of the loaded state taken through the JSON reader.
 */
#include "view/core/PresetFileKind.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/InitData.h"
#include "tests/support/TestSupport.h"
#include "tests/viewcore/PresetFixtures.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"

namespace {

using lumora::view::LoadKindOfPath;
using lumora::view::PresetFileKind;

TEST(PresetFileKind, ChosenByTheTextAfterTheLastDotWithCase) {
  // "a.QWHS" is none because case counts, "a.b.znaa" uses only the last dot, and "dir.qwhs/file"
  // is none because a dot in a directory name is not an extension.
  const std::pair<const char*, PresetFileKind> cases[] = {
      {"a.qwhs", PresetFileKind::kSingle},      {"a.vxsh", PresetFileKind::kNone},
      {"a.QWHS", PresetFileKind::kNone},        {"a.qwha", PresetFileKind::kAll},
      {"dir.x/a.vxah", PresetFileKind::kAllVx}, {"a.b.znaa", PresetFileKind::kAllBinary},
      {"a.znac", PresetFileKind::kSpeakerMap},  {"a.txt.qwhs", PresetFileKind::kSingle},
      {"a.qwhs.txt", PresetFileKind::kNone},    {"qwhs", PresetFileKind::kNone},
      {"dir.qwhs/file", PresetFileKind::kNone}, {"", PresetFileKind::kNone},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(LoadKindOfPath(path), kind) << path;
}

class PresetFileLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    fixture::FillLoadedState();
    // These tests read the layouts with patterns whose values no page takes: the range check has
    // its own tests.
    json.m_valueCheck = doc.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  }
  // The temporary ofstream is closed at the end of the statement, so the whole file is on disk
  // before the path is returned and read.
  std::string Write(const char* name, const fixture::Bytes& bytes) {
    const std::string path = lumora::test::ArtefactDir() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  CJsonPresetFile json;
  CLumoraDoc doc;
};

// A .vxah file is refused in 10-band mode before it is read, and read in 31-band mode.
TEST_F(PresetFileLoadTest, VxahIsRefusedInTenBandMode) {
  fixture::JsonSpec spec;
  spec.type = "complete";
  const std::string path = Write("mode.vxah", fixture::Scrambled(fixture::AllText(spec)));
  // A value of 1 gives the 10-band refusal checked below; setting it back to 0 lets the same file
  // load.
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  const fixture::LoadedState before = fixture::Capture(json);
  const auto r = lumora::view::LoadPresetFile(path, json, doc);
  EXPECT_FALSE(r);
  EXPECT_STREQ(r.msg.pEn,
               "This AllFile is 10EQ Mode\nPlease changing mode before loading this file");
  EXPECT_STREQ(r.msg.pCn, "当前文件为10段EQ模式\n请手动切换模式后再调用");
  EXPECT_TRUE(fixture::Capture(json) == before);

  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  EXPECT_TRUE(lumora::view::LoadPresetFile(path, json, doc));
}

TEST_F(PresetFileLoadTest, EachKindGoesToItsReader) {
  fixture::JsonSpec single;
  fixture::JsonSpec all;
  all.type = "complete";
  EXPECT_TRUE(lumora::view::LoadPresetFile(
      Write("k.qwhs", fixture::Scrambled(fixture::SingleText(single))), json, doc));
  EXPECT_TRUE(lumora::view::LoadPresetFile(
      Write("k.qwha", fixture::Scrambled(fixture::AllText(all))), json, doc));
  // The single-preset text under the all-presets extension goes to the all-presets reader.
  const auto wrong = lumora::view::LoadPresetFile(
      Write("w.qwha", fixture::Scrambled(fixture::SingleText(single))), json, doc);
  EXPECT_STREQ(wrong.msg.pEn, "Read all presets file error!");
  // The .vxsh extension maps to kNone, so no reader runs: the load fails with no message.
  const auto none = lumora::view::LoadPresetFile(
      Write("k.vxsh", fixture::Scrambled(fixture::SingleText(single))), json, doc);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.msg.pEn, nullptr);
}

}  // namespace

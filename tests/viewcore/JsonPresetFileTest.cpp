#include "view/core/JsonPresetFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cjson/cJSON.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "model/Globals.h"
#include "model/InitData.h"
#include "platform/FileIo.h"
#include "tests/support/PipeWriter.h"
#include "tests/support/TestSupport.h"
#include "tests/viewcore/PresetFixtures.h"

namespace {

using fixture::Bytes;
using fixture::kKey;
using fixture::kMarker;

Bytes Slice(const PresetImage& p, std::size_t off, std::size_t n) {
  return Bytes(p.data() + off, p.data() + off + n);
}

// The image after a single-preset file was read over `before`: name, the first 112 bytes of each
// music input and the whole outputs from the file, the rest as it was.
PresetImage AfterSingleLoad(const PresetImage& before, const PresetImage& file) {
  PresetImage e = before;
  std::memcpy(e.data(), file.data(), 16);
  for (int k = 0; k < 6; ++k)
    std::memcpy(e.data() + 296 + 288 * k, file.data() + 296 + 288 * k, 112);
  std::memcpy(e.data() + 2024, file.data() + 2024, 8 * 296);
  return e;
}

DeviceSystemBlock AfterSystemLoad(const DeviceSystemBlock& before, const DeviceSystemBlock& file) {
  DeviceSystemBlock e = before;
  for (auto [off, n] : {std::pair<int, int>{102, 8}, {78, 8}, {12, 50}, {86, 8}, {94, 16}})
    std::memcpy(e.data() + off, file.data() + off, n);
  return e;
}

// The printed text of a file, unscrambled, as a tree.
std::unique_ptr<cJSON, decltype(&cJSON_Delete)> ParseFile(Bytes bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<std::uint8_t>(i & 0xFF);
  return {cJSON_ParseWithLength(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
          cJSON_Delete};
}

std::optional<Bytes> ReadBack(const std::string& path) {
  return lumora::platform::ReadWholeFile(path, lumora::view::kMaxPresetFileSize);
}

Bytes ArrayBytes(const cJSON* arr) {
  Bytes b;
  for (const cJSON* e = arr->child; e; e = e->next)
    b.push_back(static_cast<std::uint8_t>(e->valueint));
  return b;
}

const cJSON* OutputArray(const cJSON* group, int k) {
  const cJSON* out = cJSON_GetObjectItem(cJSON_GetObjectItem(group, "output"), "output");
  return cJSON_GetArrayItem(out, k);
}

class JsonPresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    fixture::FillLoadedState();
    // These tests read the layouts with patterns whose values no page takes: the range check has
    // its own tests.
    file.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
    dir = std::filesystem::path(lumora::test::ArtefactDir()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  CJsonPresetFile file;
  std::filesystem::path dir;
};

TEST(JsonScramble, XorsEachByteWithItsOffsetInItsBlock) {
  Bytes abc{'a', 'b', 'c'};
  CJsonPresetFile::Scramble(abc, 0x8000);
  EXPECT_EQ(abc, (Bytes{0x61, 0x63, 0x61}));

  for (std::size_t n : {std::size_t{300}, std::size_t{40000}}) {
    Bytes b(n, 0xA5);
    CJsonPresetFile::Scramble(b, 0x8000);
    for (std::size_t i = 0; i < n; ++i)
      ASSERT_EQ(b[i], static_cast<std::uint8_t>(0xA5 ^ (i & 0xFF))) << "offset " << i;
    CJsonPresetFile::Scramble(b, 0x8000);
    EXPECT_EQ(b, Bytes(n, 0xA5));
  }
}

// A file from elsewhere, keys in capitals: every byte lands where its array says, the
// information members take the file's values, and the lock stays off.
TEST_F(JsonPresetFileTest, LoadsHandBuiltSingleFileWithUpperCaseKeys) {
  fixture::JsonSpec spec;
  spec.bUpper = true;
  const PresetImage before = g_CurPreset;
  const DeviceSystemBlock sysBefore = g_DevSys;

  const auto r =
      file.ReadPresetFile(g_DevSys, g_CurPreset, fixture::Scrambled(fixture::SingleText(spec)));
  ASSERT_TRUE(r);
  EXPECT_EQ(Slice(g_CurPreset, 0, PresetImage::kSize),
            Slice(AfterSingleLoad(before, spec.cur), 0, PresetImage::kSize));
  const DeviceSystemBlock sysExpected = AfterSystemLoad(sysBefore, spec.sys);
  EXPECT_EQ(Bytes(g_DevSys.data(), g_DevSys.data() + 118),
            Bytes(sysExpected.data(), sysExpected.data() + 118));
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_EQ(file.m_Client.company_qq, "client-company_qq");
  EXPECT_EQ(file.m_DataInfo.data_upload_time, "file-data_upload_time");
  EXPECT_TRUE(file.m_DataInfo.data_encryption_bool);
  EXPECT_EQ(file.m_DataInfo.data_group_num, 3);
  EXPECT_EQ(file.fileType, "single");
}

// A locked file holds its outputs masked except the marker and the EQ-band mode byte; loading
// gives the plain outputs, the password in plain, and the lock on.
TEST_F(JsonPresetFileTest, LoadsHandBuiltLockedFileUnmasked) {
  fixture::JsonSpec spec;
  PresetImage plain = spec.cur;
  fixture::MarkLocked(plain, 1, "Pa55wd");
  spec.cur = plain;
  for (std::size_t i = 2024; i < 4392; ++i)
    if (i != kMarker && i != kMarker + 1) spec.cur.data()[i] ^= kKey;
  g_bDataLocked = false;

  ASSERT_TRUE(
      file.ReadPresetFile(g_DevSys, g_CurPreset, fixture::Scrambled(fixture::SingleText(spec))));
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(Slice(g_CurPreset, 2024, 2368), Slice(plain, 2024, 2368));
}

TEST_F(JsonPresetFileTest, LoadsHandBuiltAllPresetsFile) {
  fixture::JsonSpec spec;
  spec.type = "complete";
  spec.bUpper = true;
  spec.stored[2].data()[kMarker] = '!';  // a stored preset is taken as it is, never unmasked
  const DeviceSystemBlock sysBefore = g_DevSys;

  ASSERT_TRUE(file.ReadAllPresetsFile(fixture::Scrambled(fixture::AllText(spec))));
  for (int g = 0; g < 7; ++g) {
    const PresetImage& got = g == 0 ? g_CurPreset : g_StoredPreset[g - 1];
    const PresetImage& src = g == 0 ? spec.cur : spec.stored[g - 1];
    EXPECT_EQ(Slice(got, 0, 16), Slice(src, 0, 16)) << g;
    for (int k = 0; k < 6; ++k)
      EXPECT_EQ(Slice(got, 296 + 288 * k, 112), Slice(src, 296 + 288 * k, 112)) << g;
    EXPECT_EQ(Slice(got, 2024, 2368), Slice(src, 2024, 2368)) << g;
  }
  const DeviceSystemBlock sysExpected = AfterSystemLoad(sysBefore, spec.sys);
  EXPECT_EQ(Bytes(g_DevSys.data(), g_DevSys.data() + 118),
            Bytes(sysExpected.data(), sysExpected.data() + 118));
  EXPECT_FALSE(g_bDataLocked);
  EXPECT_EQ(file.fileType, "complete");
}

// Counts beyond their areas are cut: extra output arrays and more than seven groups. (An array
// longer than its block is refused: RefusedFilesChangeNothing.)
TEST_F(JsonPresetFileTest, CutsArraysAndGroupsBeyondTheirAreas) {
  fixture::JsonSpec spec;
  spec.type = "complete";
  std::string text = fixture::AllText(spec);
  // Ten output arrays in group 0, the first two extra ones.
  const Bytes first = Slice(spec.cur, 2024, 296);
  const std::string firstOut = "\"output\":{\"output\":[";
  const std::size_t at = text.find(firstOut) + firstOut.size();
  const std::string extra = fixture::Nums(first.data(), first.size()) + "," +
                            fixture::Nums(first.data(), first.size()) + ",";
  text.insert(at, extra);  // now the first two arrays are the extra ones
  // An eighth and ninth group.
  text.insert(text.size() - 2, "," + fixture::Group(fixture::Pattern(60), false) + "," +
                                   fixture::Group(fixture::Pattern(61), false));

  ASSERT_TRUE(file.ReadAllPresetsFile(fixture::Scrambled(text)));
  // Outputs 1 and 2 took the extra arrays; outputs 3..8 the first six originals.
  EXPECT_EQ(Slice(g_CurPreset, 2024 + 296, 296), Slice(spec.cur, 2024, 296));
  EXPECT_EQ(Slice(g_CurPreset, 2024 + 296 * 2, 296 * 6), Slice(spec.cur, 2024, 296 * 6));
  EXPECT_EQ(Slice(g_StoredPreset[5], 0, 16), Slice(spec.stored[5], 0, 16));
}

TEST_F(JsonPresetFileTest, SingleRoundTripOpenAndLocked) {
  for (bool bLocked : {false, true}) {
    SCOPED_TRACE(bLocked ? "locked" : "open");
    g_CurPreset = fixture::Pattern(3);
    g_DevSys = fixture::PatternSystem(9);
    g_bDataLocked = bLocked;
    g_strLockPassword = "Ab1234";
    if (bLocked) fixture::MarkLocked(g_CurPreset, 1, "Ab1234");
    const PresetImage saved = g_CurPreset;
    const DeviceSystemBlock sys = g_DevSys;
    ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("x.qwhs")));
    // The live image is never left masked.
    EXPECT_EQ(Slice(g_CurPreset, 0, 4392), Slice(saved, 0, 4392));

    fixture::FillLoadedState();
    g_bDataLocked = !bLocked;
    CJsonPresetFile reader;
    reader.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
    ASSERT_TRUE(reader.LoadPreset(g_DevSys, g_CurPreset, Path("x.qwhs")));
    EXPECT_EQ(g_bDataLocked, bLocked);
    // Taken with the lock, before anything can be sent; an open preset keeps the last one.
    EXPECT_EQ(g_strLockPassword, bLocked ? "Ab1234" : "kept01");
    EXPECT_EQ(Slice(g_CurPreset, 0, 4392),
              Slice(AfterSingleLoad(fixture::Pattern(40), saved), 0, 4392));
    const DeviceSystemBlock sysExpected = AfterSystemLoad(fixture::PatternSystem(50), sys);
    EXPECT_EQ(Bytes(g_DevSys.data(), g_DevSys.data() + 118),
              Bytes(sysExpected.data(), sysExpected.data() + 118));
    EXPECT_EQ(reader.m_DataInfo, file.m_DataInfo);
    EXPECT_EQ(reader.m_Client, file.m_Client);
  }
}

TEST_F(JsonPresetFileTest, AllPresetsRoundTripOpen) {
  g_CurPreset = fixture::Pattern(11);
  for (int i = 0; i < 6; ++i) g_StoredPreset[i] = fixture::Pattern(12 + i);
  g_DevSys = fixture::PatternSystem(13);
  g_bDataLocked = false;
  ASSERT_TRUE(file.SaveAllPresets(Path("open.qwha")));
  const fixture::LoadedState saved = fixture::Capture(file);

  fixture::FillLoadedState();
  CJsonPresetFile reader;
  reader.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  ASSERT_TRUE(reader.LoadAllPresets(Path("open.qwha")));
  EXPECT_FALSE(g_bDataLocked);
  const fixture::LoadedState loaded = fixture::Capture(reader);
  EXPECT_EQ(loaded.stored.size(), saved.stored.size());
  for (int g = 0; g < 7; ++g) {
    const Bytes& got = g == 0 ? loaded.cur : loaded.stored;
    const Bytes& want = g == 0 ? saved.cur : saved.stored;
    const std::size_t base = g == 0 ? 0 : 4392 * (g - 1);
    EXPECT_TRUE(std::equal(want.begin() + base, want.begin() + base + 16, got.begin() + base));
    for (int k = 0; k < 6; ++k) {
      const std::size_t at = base + 296 + 288 * k;
      EXPECT_TRUE(std::equal(want.begin() + at, want.begin() + at + 112, got.begin() + at)) << g;
    }
    EXPECT_TRUE(std::equal(want.begin() + base + 2024, want.begin() + base + 4392,
                           got.begin() + base + 2024))
        << g;
  }
  EXPECT_EQ(reader.m_DataInfo, file.m_DataInfo);
}

// What a locked single file holds: "!" and the image's EQ-band mode byte plain, the password and
// every other output byte masked, name and music plain. Open: a space as the marker.
TEST_F(JsonPresetFileTest, SingleFileMasksLockedOutputsExactly) {
  g_CurPreset = fixture::Pattern(5);
  g_CurPreset.data()[kMarker + 1] = 1;
  const PresetImage before = g_CurPreset;
  g_bDataLocked = true;
  g_strLockPassword = "qwerty";
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("m.qwhs")));

  const auto onDisk = ReadBack(Path("m.qwhs"));
  ASSERT_TRUE(onDisk);
  const auto root = ParseFile(*onDisk);
  ASSERT_TRUE(root);
  const cJSON* data = cJSON_GetObjectItem(root.get(), "data");
  EXPECT_EQ(ArrayBytes(cJSON_GetObjectItem(data, "group_name")), Slice(before, 0, 16));
  for (int k = 0; k < 8; ++k) {
    Bytes expected = Slice(before, 2024 + 296 * k, 296);
    if (k == 0) std::memcpy(expected.data() + 290, "qwerty", 6);
    for (std::size_t i = 0; i < 296; ++i) expected[i] ^= kKey;
    if (k == 0) {
      expected[288] = '!';
      expected[289] = 1;
    }
    EXPECT_EQ(ArrayBytes(OutputArray(data, k)), expected) << "output " << k + 1;
  }
  // The image keeps the marker and the password plain, the outputs unmasked.
  EXPECT_EQ(g_CurPreset.data()[kMarker], '!');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_CurPreset.data() + kMarker + 2), 6),
            "qwerty");
  EXPECT_EQ(Slice(g_CurPreset, 2024, 288), Slice(before, 2024, 288));

  g_bDataLocked = false;
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("o.qwhs")));
  const auto onDiskOpen = ReadBack(Path("o.qwhs"));
  ASSERT_TRUE(onDiskOpen);
  const auto open = ParseFile(*onDiskOpen);
  const Bytes out1 = ArrayBytes(OutputArray(cJSON_GetObjectItem(open.get(), "data"), 0));
  EXPECT_EQ(out1[288], ' ');
  EXPECT_EQ(out1[0], before.data()[2024]);
}

// The all-presets file masks only the current preset, with the system's EQ-band mode in byte
// 2313, which the image keeps afterwards; stored presets go out as they are held.
TEST_F(JsonPresetFileTest, AllPresetsFileMasksOnlyTheCurrentPreset) {
  g_CurPreset = fixture::Pattern(5);
  g_CurPreset.data()[kMarker + 1] = 0;
  g_StoredPreset[0].data()[kMarker] = '!';
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  const PresetImage before = g_CurPreset;
  g_bDataLocked = true;
  g_strLockPassword = "zxcvbn";
  ASSERT_TRUE(file.SaveAllPresets(Path("a.qwha")));
  EXPECT_EQ(g_CurPreset.data()[kMarker + 1], 1);

  const auto onDisk = ReadBack(Path("a.qwha"));
  ASSERT_TRUE(onDisk);
  const auto root = ParseFile(*onDisk);
  ASSERT_TRUE(root);
  const cJSON* data = cJSON_GetObjectItem(root.get(), "data");
  ASSERT_EQ(cJSON_GetArraySize(data), 7);
  const Bytes out1 = ArrayBytes(OutputArray(cJSON_GetArrayItem(data, 0), 0));
  EXPECT_EQ(out1[288], '!');
  EXPECT_EQ(out1[289], 1);
  EXPECT_EQ(out1[290], 'z' ^ kKey);
  EXPECT_EQ(out1[0], before.data()[2024] ^ kKey);
  for (int g = 1; g <= 6; ++g)
    for (int k = 0; k < 8; ++k)
      ASSERT_EQ(ArrayBytes(OutputArray(cJSON_GetArrayItem(data, g), k)),
                Slice(g_StoredPreset[g - 1], 2024 + 296 * k, 296));

  // And back: the lock on again, the current outputs plain, the stored presets untouched.
  const fixture::LoadedState saved = fixture::Capture(file);
  fixture::FillLoadedState();
  g_bDataLocked = false;
  ASSERT_TRUE(file.LoadAllPresets(Path("a.qwha")));
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "zxcvbn");
  const fixture::LoadedState loaded = fixture::Capture(file);
  EXPECT_EQ(loaded.stored, saved.stored);
  EXPECT_EQ(Bytes(loaded.cur.begin() + 2024, loaded.cur.end()),
            Bytes(saved.cur.begin() + 2024, saved.cur.end()));
}

// Other programs read what cJSON_Print writes: the saved text is exactly cJSON's print of the
// tree it holds.
TEST_F(JsonPresetFileTest, SavedTextIsTheFormattedPrintOfItsTree) {
  g_CurPreset = fixture::Pattern(8);
  for (const Bytes& bytes :
       {file.BuildPresetFile(g_DevSys, g_CurPreset), file.BuildAllPresetsFile()}) {
    Bytes text = bytes;
    CJsonPresetFile::Scramble(text, 0x8000);
    const auto root = ParseFile(bytes);
    ASSERT_TRUE(root);
    char* printed = cJSON_Print(root.get());
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string(printed));
    cJSON_free(printed);
  }
}

TEST_F(JsonPresetFileTest, LoadedInformationIsWrittenBackWithANewUploadTime) {
  fixture::JsonSpec spec;
  ASSERT_TRUE(
      file.ReadPresetFile(g_DevSys, g_CurPreset, fixture::Scrambled(fixture::SingleText(spec))));
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("w.qwhs")));
  const auto onDisk = ReadBack(Path("w.qwhs"));
  ASSERT_TRUE(onDisk);
  const auto root = ParseFile(*onDisk);
  const cJSON* info = cJSON_GetObjectItem(root.get(), "data_info");
  EXPECT_STREQ(cJSON_GetObjectItem(info, "data_user_name")->valuestring, "file-data_user_name");
  EXPECT_STRNE(cJSON_GetObjectItem(info, "data_upload_time")->valuestring, "file-data_upload_time");
  EXPECT_TRUE(cJSON_IsFalse(cJSON_GetObjectItem(info, "data_encryption_bool")));
  EXPECT_STREQ(
      cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), "client"), "company_qq")->valuestring,
      "client-company_qq");
}

// A failed save reports the message and leaves the old file as it was.
TEST_F(JsonPresetFileTest, FailedSaveReportsAndKeepsTheOldFile) {
  std::ofstream(Path("blocker")) << "x";
  const auto r = file.SavePreset(g_DevSys, g_CurPreset, Path("blocker") + "/x.qwhs");
  EXPECT_FALSE(r);
  EXPECT_STREQ(r.msg.pEn, "Save presets file error!");
  EXPECT_STREQ(r.msg.pCn, "保存场景文件错误!");

  // A target that cannot be replaced (a folder with content) stays, and no temporary is left.
  std::filesystem::create_directories(dir / "busy.qwha" / "inner");
  const auto all = file.SaveAllPresets(Path("busy.qwha"));
  EXPECT_FALSE(all);
  EXPECT_STREQ(all.msg.pEn, "Save all presets file error!");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.qwha" / "inner"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 2);  // blocker and busy.qwha
}

// A save over a link writes the file the link names and leaves the link; a save over a file
// keeps that file's permissions.
TEST_F(JsonPresetFileTest, ASaveReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  std::filesystem::create_directories(dir / "kept");
  std::ofstream(dir / "kept" / "real.qwhs") << "old";
  std::filesystem::permissions(dir / "kept" / "real.qwhs", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write);
  std::filesystem::create_symlink("kept/real.qwhs", dir / "link.qwhs");
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("link.qwhs")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.qwhs"));
  const auto saved = ReadBack((dir / "kept" / "real.qwhs").string());
  ASSERT_TRUE(saved.has_value());
  EXPECT_GT(saved->size(), 100u);
  EXPECT_EQ(std::filesystem::status(dir / "kept" / "real.qwhs").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  CJsonPresetFile reader;
  reader.m_valueCheck = lumora::view::FileValues::kAsTheyStand;
  EXPECT_TRUE(reader.LoadPreset(g_DevSys, g_CurPreset, Path("link.qwhs")));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / "kept"))
    ++entries;
  EXPECT_EQ(entries, 1);  // no temporary left beside the file
}

// The names in a folder, so a test sees any temporary a save left behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save the user's file or folder does not allow is refused with the save message, and the old
// file stays byte for byte with nothing left beside it. The write bits decide, so these hold for
// root too, whom the permissions alone would not stop.
TEST_F(JsonPresetFileTest, ASaveOverAReadOnlyFileOrFolderIsRefused) {
  namespace fs = std::filesystem;
  const std::string old = "old bytes";
  struct Case {
    const char* name;
    fs::perms file;
    fs::perms folder;
  } cases[] = {
      {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       fs::perms::owner_all},
      {"writable file, read-only folder", fs::perms::owner_read | fs::perms::owner_write,
       fs::perms::owner_read | fs::perms::owner_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    fs::create_directories(folder);
    std::ofstream(folder / "p.qwhs") << old;
    fs::permissions(folder / "p.qwhs", c.file);
    fs::permissions(folder, c.folder);
    const auto r = file.SavePreset(g_DevSys, g_CurPreset, (folder / "p.qwhs").string());
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(r);
    EXPECT_STREQ(r.msg.pEn, "Save presets file error!");
    const auto kept = ReadBack((folder / "p.qwhs").string());
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(*kept == Bytes(old.begin(), old.end())) << "the old file stays byte for byte";
    EXPECT_EQ(Names(folder), std::vector<std::string>{"p.qwhs"});
  }
}

// Any name the folder takes can be saved: the temporary's name does not grow with it.
TEST_F(JsonPresetFileTest, ALongestNameSavesAndLoadsBack) {
  const std::string name = std::string(250, 'n') + ".qwhs";
  const PresetImage saved = g_CurPreset;
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path(name.c_str())));
  g_CurPreset = PresetImage{};
  ASSERT_TRUE(file.LoadPreset(g_DevSys, g_CurPreset, Path(name.c_str())));
  EXPECT_EQ(std::memcmp(g_CurPreset.data(), saved.data(), 16), 0);
  EXPECT_EQ(Names(dir), std::vector<std::string>{name});
}

// A save that meets the file-size limit fails with the save message instead of ending the
// program, and leaves the old file and no temporary. The limit is set in a child process.
TEST_F(JsonPresetFileTest, ASaveAtTheFileSizeLimitFailsAndKeepsTheOldFile) {
  const std::string old = "old bytes";
  std::ofstream(Path("p.qwhs")) << old;
  const auto saveUnderLimit = [&] {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto r = file.SavePreset(g_DevSys, g_CurPreset, Path("p.qwhs"));
    std::_Exit(!r && std::strcmp(r.msg.pEn, "Save presets file error!") == 0 ? 0 : 1);
  };
  EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "");
  const auto kept = ReadBack(Path("p.qwhs"));
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(*kept == Bytes(old.begin(), old.end())) << "the old file stays byte for byte";
  EXPECT_EQ(Names(dir), std::vector<std::string>{"p.qwhs"});
}

// Every refused file: the reader's message, and nothing it could have loaded changed.
TEST_F(JsonPresetFileTest, RefusedFilesChangeNothing) {
  struct Case {
    const char* name;
    bool bAll;
    std::string text;  // unscrambled text; "raw:" prefix means stored as it stands
  };
  fixture::JsonSpec single;
  fixture::JsonSpec all;
  all.type = "complete";
  const std::string s = fixture::SingleText(single);
  const std::string a = fixture::AllText(all);
  auto edit = [](std::string t, const std::string& from, const std::string& to) {
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(t.find(from, at + 1), std::string::npos) << "ambiguous edit " << from;
    return t.replace(at, from.size(), to);
  };
  const std::string brandKey = "\"company_brand\":\"49\"";
  // Arrays of numbers as the file holds them: nLength bytes from offset nOff.
  const auto nums = [](const auto& block, std::size_t nOff, std::size_t nLength) {
    return fixture::Nums(block.data() + nOff, nLength);
  };
  const std::string out1 = nums(single.cur, 2024, 296);
  std::string outs4to8;
  for (int k = 3; k < 8; ++k) outs4to8 += "," + nums(single.cur, 2024 + 296 * k, 296);
  const std::string music1 = nums(single.cur, 296, 112);
  const auto sysKey = [&](const char* key, std::size_t nOff, std::size_t nLength) {
    return "\"" + std::string(key) + "\":" + nums(single.sys, nOff, nLength);
  };
  const std::string storedOut = nums(all.stored[2], 2024 + 296, 296);
  const Case cases[] = {
      {"not scrambled", false, "raw:" + s},
      {"empty file", false, "raw:"},
      {"truncated text", false, s.substr(0, s.size() / 2)},
      {"not JSON", false, "PK\x03\x04 a zip file"},
      {"top level is an array", false, "[1,2,3]"},
      {"foreign client brand", false, edit(s, brandKey, "\"company_brand\":\"50\"")},
      {"brand in the maker block only", false, edit(s, brandKey, "\"company_brand\":\"RVT\"")},
      {"machine type in other case", false, edit(s, "VantrelV2", "vantrelv2")},
      {"all-presets file to single loader", false, a},
      {"single file to all loader", true, s},
      {"missing rvt", false, edit(s, "\"rvt\":", "\"rvx\":")},
      {"missing client key", false, edit(s, "\"company_qq\":\"client-company_qq\",", "")},
      {"missing data_info key", false, edit(s, "\"data_head_data\":95", "\"data_head\":95")},
      {"missing fileType", false, edit(s, "\"fileType\":", "\"file_type\":")},
      {"missing data", false, edit(s, "\"data\":", "\"dat\":")},
      {"missing group_name", false, edit(s, "\"group_name\":", "\"groupname\":")},
      {"missing inner music", false, edit(s, "{\"music\":[", "{\"musik\":[")},
      {"missing inner output", false, edit(s, "{\"output\":[", "{\"outputs\":[")},
      {"missing system", false, edit(s, "\"system\":{", "\"sys\":{")},
      {"missing top-level system", true, edit(a, "\"system\":{", "\"sys\":{")},
      {"missing system array", false, edit(s, "\"pc_source_set\":", "\"pc_source\":")},
      {"data of all presets not an array", true, edit(a, "\"data\":[", "\"data\":{\"x\":[") + "}"},
      {"string in an output array", false, edit(s, "\"output\":[[", "\"output\":[[\"1\",")},
      {"text where a number belongs", false,
       edit(s, "\"data_group_num\":3", "\"data_group_num\":\"3\"")},
      {"number where a flag belongs", false,
       edit(s, "\"data_encryption_bool\":true", "\"data_encryption_bool\":1")},
      {"number where a text belongs", false,
       edit(s, "\"company_qq\":\"maker-company_qq\"", "\"company_qq\":5")},
      {"music not arrays", false, edit(s, "{\"music\":[[", "{\"music\":[7,[")},
      // Arrays of another length, and missing ones: loaded, they would leave the rest of their
      // area as it was.
      {"output 1 array of 100 numbers", false, edit(s, out1, nums(single.cur, 2024, 100))},
      {"output 1 array of 297 numbers", false,
       edit(s, out1, out1.substr(0, out1.size() - 1) + ",5]")},
      {"3 output arrays of 8", false, edit(s, outs4to8, "")},
      {"empty output 1 array", false, edit(s, out1, "[]")},
      {"5 music arrays of 6", false, edit(s, "," + nums(single.cur, 296 + 288 * 5, 112), "")},
      {"music array of 111 numbers", false, edit(s, music1, nums(single.cur, 296, 111))},
      {"music array of a whole block", false, edit(s, music1, nums(single.cur, 296, 288))},
      {"preset name of 15 numbers", false,
       edit(s, "\"group_name\":" + nums(single.cur, 0, 16),
            "\"group_name\":" + nums(single.cur, 0, 15))},
      {"pc_source_set of 7 numbers", false,
       edit(s, sysKey("pc_source_set", 78, 8), sysKey("pc_source_set", 78, 7))},
      // The files write 50 of its 66 bytes; more than its area holds is no sound-field data.
      {"sound_delay_field of 49 numbers", false,
       edit(s, sysKey("sound_delay_field", 12, 50), sysKey("sound_delay_field", 12, 49))},
      {"sound_delay_field of 67 numbers", false,
       edit(s, sysKey("sound_delay_field", 12, 50),
            sysKey("sound_delay_field", 12, 66)
                    .substr(0, sysKey("sound_delay_field", 12, 66).size() - 1) +
                ",1]")},
      {"system_data of 9 numbers", false,
       edit(s, sysKey("system_data", 86, 8),
            sysKey("system_data", 86, 8).substr(0, sysKey("system_data", 86, 8).size() - 1) +
                ",1]")},
      {"system_spk_type of 8 numbers", false,
       edit(s, sysKey("system_spk_type", 94, 16), sysKey("system_spk_type", 94, 8))},
      {"cur_password_data missing", false, edit(s, sysKey("cur_password_data", 102, 8) + ",", "")},
      {"six groups of all presets", true, edit(a, "," + fixture::Group(all.stored[5], false), "")},
      {"stored preset 3's output 2 of 295 numbers", true,
       edit(a, storedOut, nums(all.stored[2], 2024 + 296, 295))},
      {"bad last group among all", true,
       a.substr(0, a.rfind("\"group_name\":")) +
           "\"groupname\":" + a.substr(a.rfind("\"group_name\":") + 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FillLoadedState();
    const bool bRaw = c.text.rfind("raw:", 0) == 0;
    const Bytes bytes = bRaw ? Bytes(c.text.begin() + 4, c.text.end()) : fixture::Scrambled(c.text);
    fixture::ExpectRefused(file,
                           c.bAll ? "Read all presets file error!" : "Read presets file  error!",
                           c.bAll ? "读整机场景文件错误!" : "读场景文件错误!", [&] {
                             return c.bAll ? file.ReadAllPresetsFile(bytes)
                                           : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
                           });
  }
}

// A processor hands over whatever its memory holds and a device read takes it; a file holding the
// same values loads them as they stand, so a saved file always loads back.
TEST_F(JsonPresetFileTest, ValuesOutsideTheTablesLoadAsTheyStand) {
  fixture::JsonSpec single;
  fixture::JsonSpec all;
  all.type = "complete";
  auto badRole = fixture::PatternSystem(9);
  badRole.data()[94 + 3] = 27;
  fixture::JsonSpec roleSpec = single;
  roleSpec.sys = badRole;
  fixture::JsonSpec slopeSpec = single;
  slopeSpec.cur.data()[2024 + 296 * 4 + 256 + 7] = 9;  // low-pass slope of output 5
  fixture::JsonSpec charSpec = all;
  charSpec.cur.data()[2024 + 256 + 2] = 3;  // high-pass characteristic of output 1
  fixture::JsonSpec lockedBadSlope = single;
  // Masked in the file, out of table once unmasked.
  lockedBadSlope.cur.data()[kMarker] = '!';
  for (std::size_t i = 2024; i < 4392; ++i)
    if (i != kMarker && i != kMarker + 1) lockedBadSlope.cur.data()[i] ^= kKey;
  lockedBadSlope.cur.data()[2024 + 256 + 3] = 9 ^ kKey;
  const struct {
    const char* name;
    bool bAll;
    const fixture::JsonSpec& spec;
    std::size_t nAt;  // the odd byte in the loaded current preset, or 0 for the role
    std::uint8_t nValue;
  } cases[] = {
      {"role out of table", false, roleSpec, 0, 27},
      {"slope out of table", false, slopeSpec, 2024 + 296 * 4 + 256 + 7, 9},
      {"characteristic out of table", true, charSpec, 2024 + 256 + 2, 3},
      {"locked, slope out of table", false, lockedBadSlope, 2024 + 256 + 3, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::FillLoadedState();
    const Bytes bytes =
        fixture::Scrambled(c.bAll ? fixture::AllText(c.spec) : fixture::SingleText(c.spec));
    ASSERT_TRUE(c.bAll ? file.ReadAllPresetsFile(bytes)
                       : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes));
    if (c.nAt)
      EXPECT_EQ(g_CurPreset.data()[c.nAt], c.nValue);
    else
      EXPECT_EQ(g_DevSys.system_spk_type[3], c.nValue);
  }
}

// The program's loads check every value before they take any: a file whose values all lie in
// range loads; one value out of range refuses the whole file, changes nothing and names the value
// (the caller asks the data-error question, so there is no read-error message).
TEST_F(JsonPresetFileTest, ACheckedLoadRefusesAFileWithAValueOutOfRangeAndChangesNothing) {
  file.m_valueCheck = lumora::view::FileValues::kChecked;
  using fixture::PutU16;
  constexpr std::size_t kOut = 2024;
  const fixture::JsonSpec single = fixture::InRangeSpec("single");
  const fixture::JsonSpec all = fixture::InRangeSpec("complete");
  for (const fixture::JsonSpec* spec : {&single, &all}) {
    fixture::FillLoadedState();
    const Bytes bytes =
        fixture::Scrambled(spec == &all ? fixture::AllText(*spec) : fixture::SingleText(*spec));
    const auto r = spec == &all ? file.ReadAllPresetsFile(bytes)
                                : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
    ASSERT_TRUE(r) << (r.outOfRange ? r.outOfRange->Describe() : "read error");
    EXPECT_EQ(Slice(g_CurPreset, kOut, 2368), Slice(spec->cur, kOut, 2368));
  }

  const struct {
    const char* name;
    bool bAll;
    std::function<void(fixture::JsonSpec&)> poke;
    const char* described;
  } cases[] = {
      {"output 1 level 32767", false, [](auto& j) { PutU16(j.cur.out[0].data() + 250, 32767); },
       "preset 0 output 0 output level = 32767 (0..600)"},
      {"output 2 level 32768", false, [](auto& j) { PutU16(j.cur.out[1].data() + 250, 32768); },
       "preset 0 output 1 output level = 32768 (0..600)"},
      {"output 3 level 65535", false, [](auto& j) { PutU16(j.cur.out[2].data() + 250, 65535); },
       "preset 0 output 2 output level = 65535 (0..600)"},
      {"band frequency 65535", false, [](auto& j) { PutU16(j.cur.out[4].data() + 8 * 7, 65535); },
       "preset 0 output 4 #7 band frequency = 65535 (20..20000)"},
      {"band gain 65535", false, [](auto& j) { PutU16(j.cur.out[4].data() + 8 * 7 + 2, 65535); },
       "preset 0 output 4 #7 band gain = -1 (480..720)"},
      {"band type 255", false, [](auto& j) { j.cur.out[5].data()[8 * 30 + 7] = 255; },
       "preset 0 output 5 #30 band type = 255 (0..2)"},
      {"shelf slope 255", false, [](auto& j) { j.cur.out[5].data()[6] = 255; },
       "preset 0 output 5 #0 band shelf slope = 255 (0..1)"},
      {"crossover at 65535 Hz", false, [](auto& j) { PutU16(j.cur.out[6].data() + 256, 65535); },
       "preset 0 output 6 high-pass frequency = 65535 (20..20000)"},
      {"crossover slope 250", false, [](auto& j) { j.cur.out[6].data()[263] = 250; },
       "preset 0 output 6 low-pass slope = 250 (0..8)"},
      {"crossover slope 9, past the model's OFF", false,
       [](auto& j) { j.cur.out[6].data()[259] = 9; },
       "preset 0 output 6 high-pass slope = 9 (0..8)"},
      {"a stored preset's slope 9", true, [](auto& j) { j.stored[2].out[1].data()[263] = 9; },
       "preset 3 output 1 low-pass slope = 9 (0..8)"},
      {"limiter release 4951", false, [](auto& j) { PutU16(j.cur.out[2].data() + 284, 4951); },
       "preset 0 output 2 limiter release = 4951 (0..4950)"},
      {"AUX mix 101", false, [](auto& j) { j.cur.out[2].data()[277] = 101; },
       "preset 0 output 2 #5 AUX mix level = 101 (0..100)"},
      {"delay 65535", false, [](auto& j) { PutU16(j.cur.out[7].data() + 252, 65535); },
       "preset 0 output 7 output delay = 65535 (0..354)"},
      {"speaker role 250", false, [](auto& j) { j.cur.out[3].data()[255] = 250; },
       "preset 0 output 3 speaker role = 250 (0..26)"},
      {"speaker role 27", false, [](auto& j) { j.cur.out[3].data()[255] = 27; },
       "preset 0 output 3 speaker role = 27 (0..26)"},
      {"on flag 77", false, [](auto& j) { j.cur.out[3].data()[248] = 77; },
       "preset 0 output 3 output on = 77 (0..1)"},
      {"phase flag 77", false, [](auto& j) { j.cur.out[3].data()[249] = 77; },
       "preset 0 output 3 output phase = 77 (0..1)"},
      {"input band gain 0", false, [](auto& j) { PutU16(j.cur.music[1].data() + 2, 0); },
       "preset 0 input 1 #0 band gain = 0 (480..720)"},
      {"system data 0xFF", false, [](auto& j) { j.sys.system_data.fill(0xFF); },
       "master volume = -1 (0..66)"},
      {"master on 2", false, [](auto& j) { j.sys.system_data[6] = 2; }, "master on = 2 (0..1)"},
      {"speaker map role 250", false, [](auto& j) { j.sys.system_spk_type[2] = 250; },
       "#2 speaker map role = 250 (0..26)"},
      {"source master volume 67", true, [](auto& j) { j.sys.pc_source_set[7] = 67; },
       "#5 source master volume = 67 (0..66)"},
      {"the current preset of all presets", true,
       [](auto& j) { PutU16(j.cur.out[1].data() + 252, 65535); },
       "preset 0 output 1 output delay = 65535 (0..354)"},
      {"the master on of all presets", true, [](auto& j) { j.sys.system_data[6] = 2; },
       "master on = 2 (0..1)"},
      {"stored preset 4's level and role", true,
       [](auto& j) {
         PutU16(j.stored[3].out[0].data() + 250, 32767);
         j.stored[3].out[1].data()[255] = 250;
       },
       "preset 4 output 0 output level = 32767 (0..600)"},
      {"stored preset 6's band, the last slot", true,
       [](auto& j) { PutU16(j.stored[5].music[5].data() + 8 * 13, 19); },
       "preset 6 input 5 #13 band frequency = 19 (20..20000)"},
      {"a stored preset locked, its level under the mask", true,
       [](auto& j) {
         PutU16(j.stored[1].out[7].data() + 250, 700);
         j.stored[1].data()[kMarker] = '!';
         for (std::size_t i = kOut; i < 4392; ++i)
           if (i != kMarker) j.stored[1].data()[i] ^= kKey;
       },
       "preset 2 output 7 output level = 700 (0..600)"},
      {"a locked current preset's level, under the mask", false,
       [](auto& j) {
         PutU16(j.cur.out[0].data() + 250, 601);
         fixture::MarkLocked(j.cur, 0, "Pa55wd");
         for (std::size_t i = kOut; i < 4392; ++i)
           if (i != kMarker && i != kMarker + 1) j.cur.data()[i] ^= kKey;
       },
       "preset 0 output 0 output level = 601 (0..600)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::JsonSpec spec = c.bAll ? all : single;
    c.poke(spec);
    const Bytes bytes =
        fixture::Scrambled(c.bAll ? fixture::AllText(spec) : fixture::SingleText(spec));
    fixture::FillLoadedState();
    const fixture::LoadedState before = fixture::Capture(file);
    const auto r =
        c.bAll ? file.ReadAllPresetsFile(bytes) : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.msg.pEn, nullptr);
    ASSERT_TRUE(r.outOfRange);
    EXPECT_EQ(r.outOfRange->Describe(), c.described);
    EXPECT_TRUE(fixture::Capture(file) == before);
  }
}

// What the check lets through: values a load throws away or no page writes, roles 25 and 26, a
// sound-field area of up to its 66 bytes, and stored slots as a processor holds them (stored
// locked, or never written). Each loads and is taken as the file holds it.
TEST_F(JsonPresetFileTest, ACheckedLoadTakesWhatNoPageRefuses) {
  file.m_valueCheck = lumora::view::FileValues::kChecked;
  constexpr std::size_t kOut = 2024;
  const struct {
    const char* name;
    bool bAll;
    std::function<void(fixture::JsonSpec&)> poke;
  } cases[] = {
      {"roles 25 and 26", false,
       [](auto& j) {
         j.cur.out[6].data()[255] = 25;
         j.cur.out[7].data()[255] = 26;
         j.sys.system_spk_type[6] = 25;
         j.sys.system_spk_type[7] = 26;
       }},
      {"a single preset's input source, which its load does not take", false,
       [](auto& j) { j.sys.pc_source_set[0] = 200; }},
      {"crossover slopes of 30 to 48 dB/Oct and the model's OFF", false,
       [](auto& j) {
         for (int k = 0; k < 8; ++k) {
           j.cur.out[k].data()[259] = static_cast<std::uint8_t>(4 + k % 5);
           j.cur.out[k].data()[263] = static_cast<std::uint8_t>(8 - k % 5);
         }
       }},
      {"crossover slopes 4..8 in the stored presets", true,
       [](auto& j) {
         for (int n = 0; n < 6; ++n) {
           j.stored[n].out[n].data()[259] = static_cast<std::uint8_t>(4 + n % 5);
           j.stored[n].out[7].data()[263] = static_cast<std::uint8_t>(8 - n % 5);
         }
       }},
      {"an input source past the last input, as a processor may report it", true,
       [](auto& j) { j.sys.pc_source_set[0] = 9; }},
      {"the mixer threshold, the system flag and an EQ-band mode of 99", false,
       [](auto& j) {
         j.sys.system_data[4] = 0xFF;
         j.sys.system_data[5] = 0xFF;
         j.sys.system_data[7] = 99;
       }},
      {"a stored preset locked, as the processor holds it", true,
       [](auto& j) {
         j.stored[2].data()[kMarker] = '!';
         for (std::size_t i = kOut; i < 4392; ++i)
           if (i != kMarker) j.stored[2].data()[i] ^= kKey;
       }},
      {"slots never written", true,
       [](auto& j) {
         j.stored[0] = PresetImage{};
         j.stored[5] = PresetImage{};
         std::fill_n(j.stored[5].name.data(), 15, ' ');
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::JsonSpec spec = fixture::InRangeSpec(c.bAll ? "complete" : "single");
    c.poke(spec);
    fixture::FillLoadedState();
    const Bytes bytes =
        fixture::Scrambled(c.bAll ? fixture::AllText(spec) : fixture::SingleText(spec));
    const auto r =
        c.bAll ? file.ReadAllPresetsFile(bytes) : file.ReadPresetFile(g_DevSys, g_CurPreset, bytes);
    ASSERT_TRUE(r) << (r.outOfRange ? r.outOfRange->Describe() : "read error");
    EXPECT_EQ(Slice(g_CurPreset, kOut, 2368), Slice(spec.cur, kOut, 2368));
    EXPECT_EQ(g_DevSys.pc_source_set, spec.sys.pc_source_set);
    EXPECT_EQ(g_DevSys.system_data, spec.sys.system_data);
    EXPECT_EQ(g_DevSys.system_spk_type, spec.sys.system_spk_type);
    for (int n = 0; c.bAll && n < 6; ++n)
      EXPECT_EQ(Slice(g_StoredPreset[n], kOut, 2368), Slice(spec.stored[n], kOut, 2368)) << n;
  }

  // All 66 bytes of the sound-field area, the selected button among them.
  fixture::JsonSpec spec = fixture::InRangeSpec("single");
  for (std::size_t i = 0; i < 66; ++i)
    spec.sys.sound_delay_field[i] = static_cast<std::uint8_t>(i + 1);
  std::string text = fixture::SingleText(spec);
  const std::string fifty = "\"sound_delay_field\":" + fixture::Nums(spec.sys.data() + 12, 50);
  ASSERT_NE(text.find(fifty), std::string::npos);
  text.replace(text.find(fifty), fifty.size(),
               "\"sound_delay_field\":" + fixture::Nums(spec.sys.data() + 12, 66));
  fixture::FillLoadedState();
  ASSERT_TRUE(file.ReadPresetFile(g_DevSys, g_CurPreset, fixture::Scrambled(text)));
  EXPECT_EQ(g_DevSys.sound_delay_field, spec.sys.sound_delay_field);
}

TEST_F(JsonPresetFileTest, MissingOrOversizedFileIsRefused) {
  const fixture::LoadedState before = fixture::Capture(file);
  EXPECT_FALSE(file.LoadPreset(g_DevSys, g_CurPreset, Path("none.qwhs")));
  std::ofstream(Path("big.qwha")) << "";
  std::filesystem::resize_file(Path("big.qwha"), (8u << 20) + 1);
  const auto r = file.LoadAllPresets(Path("big.qwha"));
  EXPECT_FALSE(r);
  EXPECT_STREQ(r.msg.pEn, "Read all presets file error!");
  EXPECT_TRUE(fixture::Capture(file) == before);
}

// A named pipe given a preset's name is no file: refused at once, not waited on for a writer. A
// writer stands ready with a valid preset file, so a load that opened the pipe the blocking way
// would meet it and take the preset: the test then fails instead of waiting for ever.
TEST_F(JsonPresetFileTest, APipeIsRefusedWithoutWaiting) {
  ASSERT_TRUE(file.SavePreset(g_DevSys, g_CurPreset, Path("valid.qwhs")));
  const std::optional<Bytes> valid = ReadBack(Path("valid.qwhs"));
  ASSERT_TRUE(valid);
  const fixture::LoadedState before = fixture::Capture(file);
  const std::string pipe = Path("pipe.qwhs");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  lumora::test::PipeWriter writer(pipe, *valid);
  const bool bLoaded = static_cast<bool>(file.LoadPreset(g_DevSys, g_CurPreset, pipe));
  writer.Release();
  EXPECT_FALSE(bLoaded);
  EXPECT_TRUE(fixture::Capture(file) == before);
}

}  // namespace

// The settings file: first-run defaults, stale folders, the curve option, the language and the
// device address, each read back from a file written by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "model/Globals.h"
#include "tests/view/ViewTestSupport.h"
#include "view/ViewSettings.h"

using lumora::test::TempSettings;

namespace {

// The ASSERT_TRUE inside a void helper fails the test but leaves only this helper early.
void WriteFile(const QString& path, const char* text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// Returns an empty string when the file cannot be opened, so a missing file compares equal to an
// empty one.
QString ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A fresh file: after these calls all four PC_File keys and the DspMcu path hold the documents
// folder, and the other groups hold their defaults.
TEST(ViewSettings, FirstRunWritesEveryGroupWithItsDefaults) {
  TempSettings tmp;
  auto ini = tmp.Open();
  CViewSettings s(*ini);
  const QString docs = CViewSettings::DocumentsFolder();
  s.m_szFolder[4] = docs;
  s.ReadDspMcuSettings();
  s.WriteFolderSetting(0);
  s.ReadLineSetting();
  s.ReadNetworkSettings();
  for (const char* name : {"File_Path", "AllFile_Path", "Map_Path", "Hex"})
    EXPECT_EQ(ini->Read("PC_File", name).value_or("?"), docs) << name;
  EXPECT_EQ(ini->Read("DspMcu", "Name").value_or("?"), "");
  EXPECT_EQ(ini->Read("DspMcu", "Path").value_or("?"), docs);
  EXPECT_EQ(ini->Read("DspMcu", "Language").value_or("?"), "");
  EXPECT_EQ(ini->Read("Line_Set", "Line_Set").value_or("?"), "1");
  EXPECT_EQ(ini->Read("Network", "Address").value_or("?"), "192.168.4.1");
  EXPECT_EQ(ini->Read("Network", "Port").value_or("?"), "8899");
  EXPECT_TRUE(g_bShowOtherCurves);
}

// File_Path names a folder that exists and is kept; AllFile_Path names one that does not and is
// replaced.
TEST(ViewSettings, StaleFolderBecomesTheDocumentsFolderAndIsCorrected) {
  TempSettings tmp;
  const QString live = tmp.dir.filePath("presets");
  QDir().mkpath(live);
  WriteFile(tmp.Path(), QString("[PC_File]\nFile_Path=%1\nAllFile_Path=%2/gone\n")
                            .arg(live, tmp.dir.path())
                            .toUtf8()
                            .constData());
  auto ini = tmp.Open();
  CViewSettings s(*ini);
  // Index 1 reads File_Path and index 2 reads AllFile_Path, as the expectations below show.
  s.ReadFolderSetting(1);
  s.ReadFolderSetting(2);
  EXPECT_EQ(s.m_szFolder[1], live);
  EXPECT_EQ(s.m_szFolder[2], CViewSettings::DocumentsFolder());
  // The replacement is written back, so the next start does not meet the missing folder again.
  EXPECT_EQ(ini->Read("PC_File", "AllFile_Path").value_or("?"), CViewSettings::DocumentsFolder());
}

// A fresh account without a documents folder: the dialogs start in the home folder, which is what
// the settings keep, never a folder that is not there.
TEST(ViewSettings, WithoutADocumentsFolderTheHomeFolderServes) {
  QTemporaryDir home;
  // Puts a variable back as it was, set or not.
  struct Env {
    const char* name;
    bool bSet = qEnvironmentVariableIsSet(name);
    QByteArray old = qgetenv(name);
    ~Env() { bSet ? qputenv(name, old) : qunsetenv(name); }
  } homeVar{"HOME"}, configVar{"XDG_CONFIG_HOME"};
  qputenv("HOME", home.path().toUtf8());
  // The config folder is also pointed into the temporary home, so the lookup stays inside it.
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
  // No Documents folder exists under the new home yet, so the home folder serves.
  EXPECT_EQ(CViewSettings::DocumentsFolder(), QDir::homePath());
  TempSettings tmp;
  auto ini = tmp.Open();
  CViewSettings s(*ini);
  s.ReadFolderSetting(1);
  EXPECT_EQ(s.m_szFolder[1], home.path());
  // Once the folder is created, the next call returns it: the lookup is made anew on each call.
  QDir(home.path()).mkdir("Documents");
  EXPECT_EQ(CViewSettings::DocumentsFolder(), home.filePath("Documents"));
}

// Any non-zero decimal turns the option on; text that is not a number reads as 0, and so does an
// empty value.
TEST(ViewSettings, CurveOptionReadsLikeADecimal) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"0", false}, {"1", true}, {"7", true}, {"abc", false}, {"", false}};
  for (const auto& c : cases) {
    TempSettings tmp;
    WriteFile(tmp.Path(), (std::string("[Line_Set]\nLine_Set=") + c.text + "\n").c_str());
    auto ini = tmp.Open();
    CViewSettings s(*ini);
    // Starting from the opposite value proves that the read sets the flag rather than leaving it
    // as it was.
    g_bShowOtherCurves = !c.expected;
    s.ReadLineSetting();
    EXPECT_EQ(g_bShowOtherCurves, c.expected) << c.text;
  }
}

TEST(ViewSettings, StoredLanguageAndFirmwareFileAreRead) {
  TempSettings tmp;
  WriteFile(tmp.Path(), "[DspMcu]\nName=/fw/dsp.bin\nPath=/no/such/folder\nLanguage=English\n");
  auto ini = tmp.Open();
  CViewSettings s(*ini);
  s.ReadDspMcuSettings();
  EXPECT_EQ(g_strLanguage, "English");
  EXPECT_EQ(g_strDeviceName, "/fw/dsp.bin");
  // A missing firmware folder falls back without being written back.
  EXPECT_EQ(s.m_szFolder[4], CViewSettings::DocumentsFolder());
  EXPECT_EQ(ini->Read("DspMcu", "Path").value_or("?"), "/no/such/folder");
}

TEST(ViewSettings, SaveOfAMissingGroupCreatesNothing) {
  TempSettings tmp;
  auto ini = tmp.Open();
  CViewSettings s(*ini);
  // Saving only updates a group that is already there; on a fresh file neither group appears.
  s.SaveDspMcuSettings();
  s.SaveLineSetting();
  EXPECT_FALSE(ini->HasGroup("DspMcu"));
  EXPECT_FALSE(ini->HasGroup("Line_Set"));
}

// Address and port are judged apart: in the last row the address is taken and the bad port keeps
// its default. Port 70000, port -1 and an octet of 300 are refused.
TEST(ViewSettings, DeviceAddressFromTheFileAndBadValuesRefused) {
  const struct {
    const char* file;
    const char* ip;
    int port;
  } cases[] = {
      {"[Network]\nAddress=127.0.0.1\nPort=18899\n", "127.0.0.1", 18899},
      {"[Network]\nAddress=not-an-address\nPort=70000\n", "192.168.4.1", 8899},
      {"[Network]\nAddress=10.0.0.300\nPort=-1\n", "192.168.4.1", 8899},
      {"[Network]\nAddress=127.0.0.1\nPort=port\n", "127.0.0.1", 8899},
  };
  for (const auto& c : cases) {
    TempSettings tmp;
    WriteFile(tmp.Path(), c.file);
    // Snapshot of the file, to prove that a refused value is not rewritten.
    const QString before = ReadFile(tmp.Path());
    // The globals are reset before each row, so a refused value shows as the default.
    g_strDeviceIp = "192.168.4.1";
    g_nDevicePort = 8899;
    auto ini = tmp.Open();
    CViewSettings s(*ini);
    s.ReadNetworkSettings();
    EXPECT_EQ(g_strDeviceIp, c.ip) << c.file;
    EXPECT_EQ(g_nDevicePort, c.port) << c.file;
    EXPECT_EQ(ReadFile(tmp.Path()), before) << "a refused value must not be rewritten";
  }
}

TEST(ViewSettings, SavedDeviceAddressIsReadAtTheNextStart) {
  TempSettings tmp;
  g_strDeviceIp = "127.0.0.7";
  g_nDevicePort = 18900;
  {
    // Kept in its own block, so the first settings object is gone before the file is opened again,
    // as at a restart.
    auto ini = tmp.Open();
    CViewSettings(*ini).SaveNetworkSettings();
  }
  // Reset to the defaults, so only the file can supply the expected values; the reset at the end
  // leaves them as defaults for the tests that follow.
  g_strDeviceIp = lumora::model::kDefaultDeviceIp;
  g_nDevicePort = lumora::model::kDefaultDevicePort;
  auto ini = tmp.Open();
  CViewSettings(*ini).ReadNetworkSettings();
  EXPECT_EQ(g_strDeviceIp, "127.0.0.7");
  EXPECT_EQ(g_nDevicePort, 18900);
  g_strDeviceIp = lumora::model::kDefaultDeviceIp;
  g_nDevicePort = lumora::model::kDefaultDevicePort;
}

TEST(ViewSettings, MissingFolderTest) {
  TempSettings tmp;
  // Opening for writing creates an empty plain file.
  QFile(tmp.dir.filePath("file")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(CViewSettings::IsMissingFolder(tmp.dir.path()));
  // A plain file, a path that does not exist and an empty path all count as missing folders.
  EXPECT_TRUE(CViewSettings::IsMissingFolder(tmp.dir.filePath("file")));
  EXPECT_TRUE(CViewSettings::IsMissingFolder(tmp.dir.filePath("none")));
  EXPECT_TRUE(CViewSettings::IsMissingFolder(""));
}

}  // namespace

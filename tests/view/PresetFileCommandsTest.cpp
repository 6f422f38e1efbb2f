// The preset file commands: single and all-presets files, the speaker map and the name label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <set>

#include "controls/BitButton.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "model/SystemItems.h"
#include "panels/output/Changnal_Line.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/ReMap_Dlg.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "tests/viewcore/PresetFixtures.h"
#include "tools/sim/SimClock.h"
#include "view/LumoraView.h"
#include "view/ViewPresetCommands.h"

using lumora::test::LockViolations;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::SimView;
namespace sim = lumora::sim;

namespace {

std::string PresetName(const PresetImage& p) { return BytesToString(p.data(), 16); }
std::string NameOf(const sim::SimPresetImage& p) { return BytesToString(p.data(), 16); }

class PresetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bChineseUi = false;
    m_sim.Start();
  }
  // Plugs the processor in and connects to it; the program then holds what it read.
  void GoOnline() {
    m_sim.backend.Plug();
    m_sim.view->OnCommand(viewcmd::kConnect);
    ASSERT_TRUE(m_sim.WaitOnline());
  }
  CViewPresetCommands& Commands() { return static_cast<CViewPresetCommands&>(View().Presets()); }
  CLumoraView& View() { return *m_sim.view; }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(View().OutputDlg()); }
  CKTV_Data* Data() { return m_sim.data.get(); }
  sim::SimDevice& Device() { return m_sim.device; }
  QString Path(const char* name) const { return m_files.filePath(name); }
  // The next nBoxes message boxes are answered with OK; their texts land in m_texts.
  void Messages(ScriptedModal& modal, int nBoxes) {
    m_texts = std::make_shared<QStringList>();
    for (int i = 0; i < nBoxes; ++i)
      modal.Then([texts = m_texts](QDialog& dlg) {
        *texts << static_cast<CMessageBox&>(dlg).m_strText;
        dlg.accept();
      });
  }
  // Output blocks and music inputs the commands so far sent to the processor.
  int PresetBlocksSentSoFar() {
    int n = 0;
    for (const auto& f : m_sim.WritesOfCommandsSoFar()) n += f.byType == 3 || f.byType == 4;
    return n;
  }

  SimView m_sim{false};
  QTemporaryDir m_files;
  std::shared_ptr<QStringList> m_texts = std::make_shared<QStringList>();
};

TEST_F(PresetFilesTest, SaveKeepsOurExtensionsAndAppendsTheSinglePresetOne) {
  const struct {
    const char* typed;
    const char* written;
  } cases[] = {{"x", "x.qwhs"}, {"x.vxsh", "x.vxsh"}, {"x.txt", "x.txt.qwhs"}};
  for (const auto& c : cases) {
    ScriptedFiles files;
    files.Then(Path(c.typed));
    EXPECT_EQ(Commands().SavePresetFile(), SaveOutcome::Saved) << c.typed;
    EXPECT_TRUE(QFile::exists(Path(c.written))) << c.typed;
    ASSERT_EQ(files.m_requests.size(), 1u);
    EXPECT_FALSE(files.m_requests[0].bOpen);
    EXPECT_EQ(files.m_requests[0].strFilter, "Data File (*.qwhs)");
  }
  // The label shows the file title; the image's name follows it and waits to be sent.
  EXPECT_EQ(View().m_btnPresetName->text(), "x.txt");
  EXPECT_EQ(PresetName(g_CurPreset), "x.txt");
  EXPECT_TRUE(g_bPresetNameDirty);
  // A cancelled dialog saves nothing.
  ScriptedFiles files;
  EXPECT_EQ(Commands().SavePresetFile(), SaveOutcome::Cancelled);
}

TEST_F(PresetFilesTest, LoadingASavedPresetSendsItAndKeepsTheInputSource) {
  GoOnline();
  ScriptedFiles files;
  files.Then(Path("night.qwhs"));
  g_CurPreset.music[2].data()[0] ^= 0x5A;
  std::array<std::uint8_t, 8> roles;
  std::copy_n(&g_byRoleState[kRoleOfOutput], 8, roles.begin());
  const PresetImage saved = [&] {
    Commands().SavePresetFile();
    return g_CurPreset;
  }();
  // Change what the file holds, then load it back.
  g_CurPreset.music[2].data()[0] ^= 0xFF;
  g_DevSys.pc_source_set[0] = 3;
  std::fill_n(&g_byRoleState[kRoleOfOutput], 8, 0);
  g_bOutMapLocked = true;
  files.Then(Path("night.qwhs"));
  ASSERT_TRUE(Commands().LoadPresetFile());
  EXPECT_EQ(std::memcmp(g_CurPreset.music[2].data(), saved.music[2].data(), sizeof(saved.music[2])),
            0);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  // The status replies leave the source alone while the load goes out.
  EXPECT_TRUE(m_sim.link->IsSourceSwitching());
  // The roles follow the speaker map again, and the map is open.
  EXPECT_TRUE(std::equal(roles.begin(), roles.end(), &g_byRoleState[kRoleOfOutput]));
  EXPECT_FALSE(g_bOutMapLocked);
  EXPECT_EQ(View().m_btnPresetName->text(), "night");
  // The processor plays the file's preset.
  const std::size_t at = sim::kMusicOffset + 2 * sim::kMusicBlockSize;
  EXPECT_TRUE(QTest::qWaitFor([&] { return Device().Current()[at] == saved.music[2].data()[0]; },
                              SimView::kWait));
}

TEST_F(PresetFilesTest, RefusedPresetFilesChangeNothing) {
  GoOnline();
  QFile bad(Path("bad.qwhs"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{ not a preset");
  bad.close();
  QFile vx(Path("old.vxsh"));
  ASSERT_TRUE(vx.open(QIODevice::WriteOnly));
  vx.close();
  // Files that read well but hold output 1 at a level no page shows.
  fixture::JsonSpec loud;
  loud.cur = g_CurPreset;
  loud.stored.fill(g_CurPreset);
  loud.sys = g_DevSys;
  fixture::PutU16(loud.cur.out[0].data() + OutBlock::kLevel, 32767);
  for (const bool bAll : {false, true}) {
    const char* name = bAll ? "loud.qwha" : "loud.qwhs";
    loud.type = bAll ? "complete" : "single";
    const fixture::Bytes bytes =
        fixture::Scrambled(bAll ? fixture::AllText(loud) : fixture::SingleText(loud));
    QFile range(Path(name));
    ASSERT_TRUE(range.open(QIODevice::WriteOnly));
    range.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  // The source guard runs on a clock of the test's: any guard still on is ended first, so one
  // that a refused load started would still show afterwards.
  sim::SimClock clock;
  m_sim.link->Controller().UseSourceGuardClock(clock);
  clock.SleepFor(std::chrono::seconds(2));
  m_sim.link->Controller().OnSourceGuardTimer();
  ASSERT_FALSE(m_sim.link->IsSourceSwitching());
  const PresetImage before = g_CurPreset;
  const auto onDevice = Device().Current();
  using Load = bool (CViewPresetCommands::*)();
  const Load single = &CViewPresetCommands::LoadPresetFile;
  const struct {
    const char* file;
    const char* message;  // empty: refused without a message
    Load load;
  } cases[] = {
      {"bad.qwhs", "Read presets file  error!", single},
      {"old.vxsh", "", single},
      {"loud.qwhs", "Read presets file  error!\nOutput 1 level: 32767 (0..600)", single},
      {"loud.qwha", "Read all presets file error!\nOutput 1 level: 32767 (0..600)",
       &CViewPresetCommands::LoadAllPresetsFile},
  };
  ASSERT_TRUE(m_sim.WaitSent());
  Device().ClearLog();
  for (const auto& c : cases) {
    ScriptedFiles files;
    files.Then(Path(c.file));
    ScriptedModal modal;
    Messages(modal, 1);
    EXPECT_FALSE((Commands().*c.load)()) << c.file;
    EXPECT_EQ(m_texts->join(""), c.message) << c.file;
    EXPECT_EQ(std::memcmp(&before, &g_CurPreset, sizeof before), 0) << c.file;
    EXPECT_FALSE(m_sim.link->IsSourceSwitching()) << c.file;
  }
  // Nothing went to the processor.
  EXPECT_EQ(PresetBlocksSentSoFar(), 0);
  EXPECT_EQ(Device().Current(), onDevice);
}

TEST_F(PresetFilesTest, AllPresetsFilesByKindAndBandMode) {
  GoOnline();
  // A save-all is asked first, then written when the stored presets are in.
  ScriptedFiles files;
  files.Then(Path("all"));
  StringToField(g_StoredPreset[2].data(), 16, "Three");
  g_DevSys.pc_source_set[0] = 2;
  ASSERT_TRUE(Commands().AskAllPresetsFileName());
  EXPECT_EQ(g_strAllPresetsPath, Path("all.qwha").toStdString());
  ASSERT_TRUE(Commands().WriteAllPresetsFile());
  ASSERT_TRUE(QFile::copy(Path("all.qwha"), Path("all.vxah")));

  StringToField(g_StoredPreset[2].data(), 16, "Changed");
  g_DevSys.pc_source_set[0] = 1;
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  // In 10-band mode the older-generation JSON kind is refused before it is read.
  {
    files.Then(Path("all.vxah"));
    ScriptedModal modal;
    Messages(modal, 1);
    ASSERT_TRUE(m_sim.WaitSent());
    Device().ClearLog();
    EXPECT_FALSE(Commands().LoadAllPresetsFile());
    EXPECT_EQ(
        *m_texts,
        QStringList{"This AllFile is 10EQ Mode\nPlease changing mode before loading this file"});
    EXPECT_EQ(PresetName(g_StoredPreset[2]), "Changed");
    EXPECT_EQ(PresetBlocksSentSoFar(), 0);
  }
  // The current kind loads in any mode, takes the file's input source and sends all presets.
  files.Then(Path("all.qwha"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_EQ(PresetName(g_StoredPreset[2]), "Three");
  EXPECT_EQ(g_DevSys.pc_source_set[0], 2);
  EXPECT_EQ(View().Selection().CurrentInput(), 2);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return NameOf(Device().Stored(3)) == "Three"; }, SimView::kWait));
  // Other extensions are refused silently.
  files.Then(Path("all.txt"));
  EXPECT_FALSE(Commands().LoadAllPresetsFile());
}

TEST_F(PresetFilesTest, AllPresetsLoadTakesTheLockPasswordOfALockedCurrentPreset) {
  ScriptedFiles files;
  files.Then(Path("locked.qwha"));
  g_bDataLocked = true;
  g_strLockPassword = "Qw3rty";
  lumora::model::WriteLockPassword(g_CurPreset, g_strLockPassword);
  g_CurPreset.data()[lumora::model::kLockMarkerOffset] = '!';
  ASSERT_TRUE(Commands().AskAllPresetsFileName());
  ASSERT_TRUE(Commands().WriteAllPresetsFile());
  g_strLockPassword = "other1";
  g_bDataLocked = false;
  Output().SetEncryptedView(false);
  files.Then(Path("locked.qwha"));
  const LockViolations violations;
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "Qw3rty");
  EXPECT_TRUE(View().m_btnLock->IsToggled());
  // The set is loaded and queued under the send lock; the pages show it after, locked.
  EXPECT_TRUE(violations.s_where.isEmpty()) << violations.s_where.join(',').toStdString();
  EXPECT_FALSE(Output().CurveBar()->isVisible());
}

// An older all-presets file, built from its layout: an older identifier, six stored presets, the
// current preset (outputs with other levels and roles, a name of its own), 24 settings bytes.
TEST_F(PresetFilesTest, AnOlderAllPresetsFileBecomesTheParameterSetAndIsWhatTheNextSaveWrites) {
  PresetImage cur = g_CurPreset;
  LoadDefaultOutputBlocks();
  cur.out = g_CurPreset.out;
  const char name[] = "Old Hall";
  std::fill_n(cur.data(), 16, 0);
  std::memcpy(cur.data(), name, sizeof name - 1);
  for (int k = 0; k < kOutputs; ++k) {
    std::uint8_t* b = cur.out[k].data();
    b[OutBlock::kLevel] = static_cast<std::uint8_t>(100 + 10 * k);  // level 100 + 10k
    b[OutBlock::kLevel + 1] = 0;
    b[OutBlock::kSpkType] = static_cast<std::uint8_t>(k + 1);
  }
  std::vector<std::uint8_t> file;
  const std::string id = "NV-K4_ALLFile_2.0";
  file.push_back(static_cast<std::uint8_t>(id.size()));
  file.insert(file.end(), id.begin(), id.end());
  for (int p = 0; p < kStoredPresets; ++p) file.insert(file.end(), cur.data(), cur.data() + 4392);
  file.insert(file.end(), cur.data(), cur.data() + 4392);
  // The settings: their speaker map (bytes 15..22) gives the outputs the same roles.
  const std::size_t nSettings = file.size();
  file.resize(file.size() + 24, 0);
  for (int k = 0; k < kOutputs; ++k) file[nSettings + 15 + k] = static_cast<std::uint8_t>(k + 1);
  QFile out(Path("old.znaa"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  out.close();
  // The program holds another preset: levels 600 and the default roles.
  ASSERT_EQ(Data()->GetOutput(3)->GetLevel(), 600);

  ScriptedFiles files;
  files.Then(Path("old.znaa"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_EQ(View().m_btnPresetName->text(), "Old Hall");
  for (int k = 0; k < kOutputs; ++k) {
    EXPECT_EQ(Data()->GetOutput(k)->GetLevel(), 100 + 10 * k) << k;
    EXPECT_EQ(Data()->GetOutput(k)->GetSpeakerType(), k + 1) << k;
  }

  files.Then(Path("after.qwhs"));
  ASSERT_EQ(Commands().SavePresetFile(), SaveOutcome::Saved);
  for (int k = 0; k < kOutputs; ++k) {
    const std::uint8_t* b = g_CurPreset.out[k].data();
    EXPECT_EQ(b[OutBlock::kLevel], 100 + 10 * k) << k;
    EXPECT_EQ(b[OutBlock::kSpkType], k + 1) << k;
  }
  PresetImage saved = g_CurPreset;
  g_CurPreset.out.fill(OutBlock{});
  files.Then(Path("after.qwhs"));
  ASSERT_TRUE(Commands().LoadPresetFile());
  // Taking the loaded preset's lock state reads its EQ-mode byte (a space there) as 31 bands.
  EXPECT_EQ(saved.data()[lumora::model::kLockEqModeOffset], ' ');
  saved.data()[lumora::model::kLockEqModeOffset] = 0;
  EXPECT_EQ(std::memcmp(g_CurPreset.out.data(), saved.out.data(), sizeof saved.out), 0);
}

TEST_F(PresetFilesTest, PresetNameLabelFromAFileTitle) {
  const struct {
    QString title;
    QString shown;
    const char* name;
  } cases[] = {
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL", "ABCDEFGHIJKLM"},
      {"Short", "Short", "Short"},
      {QString::fromUtf8("低音增强"), QString::fromUtf8("低音增强"), "Custom"},
      // Characters with no device code stand as "?" and the rest of the title stays.
      {QString::fromUtf8("Größe Bass"), "Gr??e Bass", "Gr??e Bass"},
  };
  for (const auto& c : cases) {
    Commands().SetPresetNameLabels(c.title);
    EXPECT_EQ(View().m_btnPresetName->text(), c.shown);
    EXPECT_EQ(View().m_editSpare->text(), c.shown);
    EXPECT_TRUE(View().m_btnPresetName->IsToggled());
    EXPECT_EQ(PresetName(g_CurPreset), c.name);
  }
}

TEST_F(PresetFilesTest, SpeakerMapSaveAppendsItsExtensionAndIsRefusedWhileLocked) {
  ScriptedFiles files;
  files.Then(Path("map.txt"));
  ASSERT_TRUE(Commands().SaveOutputMapFile());
  EXPECT_TRUE(QFile::exists(Path("map.txt.znac")));
  const auto saved = g_DevSys.system_spk_type;
  g_DevSys.system_spk_type[0] ^= 1;
  files.Then(Path("map.txt.znac"));
  ASSERT_TRUE(Commands().LoadOutputMapFile());
  EXPECT_EQ(g_DevSys.system_spk_type, saved);
  // Locked crossovers must not leave the program in plain: nothing is asked or written.
  g_bDataLocked = true;
  ScriptedModal modal;
  Messages(modal, 1);
  files.m_requests.clear();
  files.Then(Path("locked"));
  EXPECT_FALSE(Commands().SaveOutputMapFile());
  EXPECT_TRUE(files.m_requests.empty());
  EXPECT_EQ(*m_texts, QStringList{"Save output map error!"});
  EXPECT_FALSE(QFile::exists(Path("locked.znac")));
  // A file that is no speaker map is refused with the read message.
  g_bDataLocked = false;
  files.Then(Path("map.txt"));
  Messages(modal, 1);
  EXPECT_FALSE(Commands().LoadOutputMapFile());
  EXPECT_EQ(*m_texts, QStringList{"Read output map error!"});
}

TEST_F(PresetFilesTest, ReadStoredPresetsNeedsALinkAndAFileName) {
  ScriptedFiles files;
  ScriptedModal modal;
  Messages(modal, 1);
  EXPECT_FALSE(Commands().ReadStoredPresets());
  EXPECT_EQ(*m_texts, QStringList{g_strUsbConnFailEn});
  EXPECT_TRUE(files.m_requests.empty());
  GoOnline();
  Device().ClearLog();
  EXPECT_FALSE(Commands().ReadStoredPresets());  // cancelled
  EXPECT_FALSE(g_bShowTransfer);
  files.Then(Path("stored"));
  View().OnCommand(viewcmd::kSaveAllPresets);
  EXPECT_EQ(g_strAllPresetsPath, Path("stored.qwha").toStdString());
  // The six stored presets are read from the processor into the file.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QFile::exists(Path("stored.qwha")) && !g_bShowTransfer; }, SimView::kWait));
  std::set<int> presetsRead;
  for (const auto& e : Device().Log())
    if (e.frame.byKind == sim::kKindRequest && e.frame.byType == 4)
      presetsRead.insert(e.frame.byPreset);
  EXPECT_EQ(presetsRead, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(ReMapDlgTest, AnswersByButton) {
  g_bChineseUi = false;
  const struct {
    int button;  // 0 left, 1 middle, 2 right, 3 Escape
    int result;
  } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}};
  for (const auto& c : cases) {
    CReMap_Dlg dlg;
    dlg.show();
    QPushButton* buttons[] = {dlg.m_pEmpty, dlg.m_pDefault, dlg.m_pCancel};
    if (c.button < 3)
      buttons[c.button]->click();
    else
      dlg.reject();
    EXPECT_EQ(dlg.m_nResult, c.result);
  }
  CReMap_Dlg dlg;
  EXPECT_EQ(dlg.m_pQuestion->text(), "The output map emptied or restore default");
  EXPECT_EQ(dlg.windowTitle(), "Prompting");
}

}  // namespace

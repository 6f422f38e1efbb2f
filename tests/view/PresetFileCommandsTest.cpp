// The preset file commands: single and all-presets files, the speaker map and the name label.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>

#include "controls/BitButton.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "panels/output/ReMap_Dlg.h"
#include "tests/support/StandInPages.h"
#include "tests/view/PresetTestSupport.h"
#include "view/LumoraView.h"
#include "view/ViewPresetCommands.h"

using lumora::test::PresetLink;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::TempSettings;

namespace {

std::string PresetName(const PresetImage& p) { return BytesToString(p.data(), 16); }

class PresetFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    g_bChineseUi = false;
    m_pData = std::make_unique<CKTV_Data>();
    m_pIni = m_tmp.Open();
    auto link = std::make_unique<PresetLink>();
    m_pLink = link.get();
    m_pView =
        std::make_unique<CLumoraView>(*m_pIni, m_pData.get(), m_events, std::move(link), nullptr);
    m_pView->SetPageFactory(std::make_unique<CStandInPageFactory>());
    m_pView->OnInitialUpdate();
    QCoreApplication::processEvents();
    m_pLink->m_calls.clear();
  }
  CViewPresetCommands& Commands() { return static_cast<CViewPresetCommands&>(m_pView->Presets()); }
  CStandInOutputPage& Output() { return static_cast<CStandInOutputPage&>(m_pView->OutputDlg()); }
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

  TempSettings m_tmp;
  QTemporaryDir m_files;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  std::unique_ptr<CKTV_Data> m_pData;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CLumoraView> m_pView;
  PresetLink* m_pLink = nullptr;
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
  EXPECT_EQ(m_pView->m_btnPresetName->text(), "x.txt");
  EXPECT_EQ(PresetName(g_CurPreset), "x.txt");
  EXPECT_TRUE(g_bPresetNameDirty);
  // A cancelled dialog saves nothing.
  ScriptedFiles files;
  EXPECT_EQ(Commands().SavePresetFile(), SaveOutcome::Cancelled);
}

TEST_F(PresetFilesTest, LoadingASavedPresetSendsItAndKeepsTheInputSource) {
  ScriptedFiles files;
  files.Then(Path("night.qwhs"));
  g_CurPreset.music[2].data()[0] ^= 0x5A;
  const PresetImage saved = [&] {
    Commands().SavePresetFile();
    return g_CurPreset;
  }();
  // Change what the file holds, then load it back.
  g_CurPreset.music[2].data()[0] ^= 0xFF;
  g_DevSys.pc_source_set[0] = 3;
  files.Then(Path("night.qwhs"));
  m_pLink->m_calls.clear();
  ASSERT_TRUE(Commands().LoadPresetFile());
  EXPECT_EQ(std::memcmp(g_CurPreset.music[2].data(), saved.music[2].data(), sizeof(saved.music[2])),
            0);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  EXPECT_EQ(m_pLink->m_calls, (QStringList{"BeginSourceSwitch", "RecalcRoles", "SendAll(0)"}));
  EXPECT_TRUE(Output().m_calls.contains("ValidateMapLock"));
  EXPECT_EQ(m_pView->m_btnPresetName->text(), "night");
}

TEST_F(PresetFilesTest, RefusedSinglePresetFilesChangeNothing) {
  QFile bad(Path("bad.qwhs"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{ not a preset");
  bad.close();
  QFile vx(Path("old.vxsh"));
  ASSERT_TRUE(vx.open(QIODevice::WriteOnly));
  vx.close();
  const PresetImage before = g_CurPreset;
  const struct {
    const char* file;
    const char* message;  // empty: refused without a message
  } cases[] = {{"bad.qwhs", "Read presets file  error!"}, {"old.vxsh", ""}};
  for (const auto& c : cases) {
    ScriptedFiles files;
    files.Then(Path(c.file));
    ScriptedModal modal;
    Messages(modal, 1);
    m_pLink->m_calls.clear();
    EXPECT_FALSE(Commands().LoadPresetFile()) << c.file;
    EXPECT_EQ(m_texts->join(""), c.message) << c.file;
    EXPECT_FALSE(m_pLink->m_calls.contains("SendAll(0)")) << c.file;
    EXPECT_EQ(std::memcmp(&before, &g_CurPreset, sizeof before), 0) << c.file;
  }
}

TEST_F(PresetFilesTest, AllPresetsFilesByKindAndBandMode) {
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
    m_pLink->m_calls.clear();
    EXPECT_FALSE(Commands().LoadAllPresetsFile());
    EXPECT_EQ(
        *m_texts,
        QStringList{"This AllFile is 10EQ Mode\nPlease changing mode before loading this file"});
    EXPECT_EQ(PresetName(g_StoredPreset[2]), "Changed");
    EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  }
  // The current kind loads in any mode, takes the file's input source and sends all presets.
  files.Then(Path("all.qwha"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_EQ(PresetName(g_StoredPreset[2]), "Three");
  EXPECT_EQ(g_DevSys.pc_source_set[0], 2);
  EXPECT_EQ(g_nCurInput, 2);
  EXPECT_TRUE(m_pLink->m_calls.contains("SendAllPresets"));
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
  files.Then(Path("locked.qwha"));
  auto& page = dynamic_cast<CStandInOutputPage&>(m_pView->OutputDlg());
  page.m_events.clear();
  page.m_calls.clear();
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "Qw3rty");
  EXPECT_TRUE(m_pView->m_btnLock->IsToggled());
  // The set is loaded and queued under the send lock; the pages hear of it after, in order.
  EXPECT_EQ(page.m_events, (QStringList{"LockChanged(-1,1)", "EqMode(-1,0)", "ImageLoaded(-1,0)"}));
  EXPECT_EQ(page.m_nUnderLock, 0);
  EXPECT_TRUE(page.m_calls.contains("ValidateMapLock"));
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
  file.resize(file.size() + 24, 0);
  QFile out(Path("old.znaa"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  out.close();
  // The program holds another preset: levels 600 and the default roles.
  ASSERT_EQ(m_pData->GetOutput(3)->GetLevel(), 600);

  ScriptedFiles files;
  files.Then(Path("old.znaa"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_EQ(m_pView->m_btnPresetName->text(), "Old Hall");
  for (int k = 0; k < kOutputs; ++k) {
    EXPECT_EQ(m_pData->GetOutput(k)->GetLevel(), 100 + 10 * k) << k;
    EXPECT_EQ(m_pData->GetOutput(k)->GetSpeakerType(), k + 1) << k;
  }

  files.Then(Path("after.qwhs"));
  ASSERT_EQ(Commands().SavePresetFile(), SaveOutcome::Saved);
  for (int k = 0; k < kOutputs; ++k) {
    const std::uint8_t* b = g_CurPreset.out[k].data();
    EXPECT_EQ(b[OutBlock::kLevel], 100 + 10 * k) << k;
    EXPECT_EQ(b[OutBlock::kSpkType], k + 1) << k;
  }
  const PresetImage saved = g_CurPreset;
  g_CurPreset.out.fill(OutBlock{});
  files.Then(Path("after.qwhs"));
  ASSERT_TRUE(Commands().LoadPresetFile());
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
    EXPECT_EQ(m_pView->m_btnPresetName->text(), c.shown);
    EXPECT_EQ(m_pView->m_editSpare->text(), c.shown);
    EXPECT_TRUE(m_pView->m_btnPresetName->IsToggled());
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
  EXPECT_FALSE(Commands().ReadStoredPresets());
  EXPECT_EQ(m_pLink->m_calls, QStringList{"ConnectFailed"});
  m_pLink->m_bLinked = true;
  m_pLink->m_calls.clear();
  EXPECT_FALSE(Commands().ReadStoredPresets());  // cancelled
  EXPECT_TRUE(m_pLink->m_calls.isEmpty());
  files.Then(Path("stored"));
  m_pView->OnCommand(viewcmd::kSaveAllPresets);
  EXPECT_EQ(m_pLink->m_calls, QStringList{"ReadStored"});
  EXPECT_EQ(g_strAllPresetsPath, Path("stored.qwha").toStdString());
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

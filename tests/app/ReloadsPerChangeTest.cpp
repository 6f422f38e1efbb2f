// One user action is one change: each page of the program reloads once for it, however many
// notices the change raises (lock state, EQ mode, speaker-map lock, the whole image, the input).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <vector>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "panels/input/InPutDlg.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/view/PresetTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"
#include "view/ViewPresetCommands.h"
#include "view/core/JsonPresetFile.h"
#include "view/core/LumoraDoc.h"

namespace {

using lumora::link::test::NoNetwork;
using lumora::test::AnswerPassword;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;

constexpr int kInputButton = 3960, kLevelSourceButton = 4460;

class ReloadsPerChange : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    m_backend.Unplug();
    m_app.SetLinkFactory(
        [&](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(m_app.InitInstance());
    Settle();
  }
  void TearDown() override {
    m_app.MainFrame()->close();
    m_app.ExitInstance();
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  CLumoraView& View() { return *m_app.View(); }
  CViewPresetCommands& Commands() { return static_cast<CViewPresetCommands&>(View().Presets()); }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(View().OutputDlg()); }
  CInPutDlg& Input() { return dynamic_cast<CInPutDlg&>(View().InputDlg()); }
  CLevel_Delay_Dlg& Level() { return dynamic_cast<CLevel_Delay_Dlg&>(View().LevelDlg()); }
  QString Path(const char* name) const { return m_dir.filePath(name); }
  // Lets posted messages run until none is left.
  static void Settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }

  struct Reloads {
    int nOutput, nInput, nLevel;
    friend bool operator==(const Reloads&, const Reloads&) = default;
  };
  Reloads Count() {
    return {Output().ReloadCount(), Input().RefreshCount(), Level().RefreshCount()};
  }
  // The reloads each page made for the action, once its posted messages have run.
  Reloads ReloadsOf(const std::function<void()>& action) {
    const Reloads before = Count();
    action();
    Settle();
    const Reloads after = Count();
    return {after.nOutput - before.nOutput, after.nInput - before.nInput,
            after.nLevel - before.nLevel};
  }

  QTemporaryDir m_dir;
  QByteArray m_oldConfig;
  lumora::sim::SimDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  CLumoraApp m_app;
};

// The older binary all-presets file: its name, every stored preset and the current one, and a
// tail the reader skips.
void WriteOlderAllPresetsFile(const QString& path) {
  std::vector<std::uint8_t> file;
  const std::string id = "NV-K4_ALLFile_2.0";
  file.push_back(static_cast<std::uint8_t>(id.size()));
  file.insert(file.end(), id.begin(), id.end());
  for (int p = 0; p <= kStoredPresets; ++p)
    file.insert(file.end(), g_CurPreset.data(), g_CurPreset.data() + 4392);
  file.resize(file.size() + 24, 0);
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
}

// With no device the start-up is one change: the output page shows the program's defaults once,
// when it is made, and is not shown again while the view finishes its window.
TEST_F(ReloadsPerChange, AStartWithoutADeviceShowsTheOutputPageOnce) {
  EXPECT_EQ(Output().ReloadCount(), 1);
}

TEST_F(ReloadsPerChange, EachPresetFileKindReloadsEveryPageOnce) {
  // The files hold the program's defaults, as it saves them.
  View().Data()->FillDeviceImage();
  ASSERT_TRUE(CJsonPresetFile().SavePreset(g_DevSys, g_CurPreset, Path("one.qwhs").toStdString()));
  ASSERT_TRUE(CJsonPresetFile().SaveAllPresets(Path("all.qwha").toStdString()));
  ASSERT_TRUE(QFile::copy(Path("all.qwha"), Path("all.vxah")));
  WriteOlderAllPresetsFile(Path("old.znaa"));
  const struct {
    const char* file;
    bool bMapLocked;  // the speaker map is locked when the file comes
    bool bAll;
  } cases[] = {{"one.qwhs", false, false}, {"one.qwhs", true, false}, {"all.qwha", false, true},
               {"all.qwha", true, true},   {"all.vxah", false, true}, {"old.znaa", false, true}};
  ScriptedModal modal;
  QStringList texts;
  for (int i = 0; i < 10; ++i)
    modal.Then([&](QDialog& dlg) {
      texts << static_cast<CMessageBox&>(dlg).m_strText;
      dlg.reject();
    });
  for (const auto& c : cases) {
    g_bOutMapLocked = c.bMapLocked;
    ScriptedFiles files;
    files.Then(Path(c.file));
    bool bLoaded = false;
    const Reloads reloads = ReloadsOf(
        [&] { bLoaded = c.bAll ? Commands().LoadAllPresetsFile() : Commands().LoadPresetFile(); });
    ASSERT_TRUE(bLoaded) << c.file;
    EXPECT_EQ(reloads, (Reloads{1, 1, 1}))
        << c.file << (c.bMapLocked ? " map locked" : "") << ": output " << reloads.nOutput
        << ", input " << reloads.nInput << ", level " << reloads.nLevel;
  }
  EXPECT_TRUE(texts.isEmpty()) << texts.join("|").toStdString();
}

TEST_F(ReloadsPerChange, DefaultsAndLockingReloadEveryPageOnce) {
  ScriptedModal modal;
  const struct {
    const char* what;
    std::function<void()> action;
    bool bLockedAfter;
  } cases[] = {
      {"factory defaults", [&] { View().LoadDefaultData(); }, false},
      {"lock",
       [&] {
         AnswerPassword(modal, "ab12cd");
         View().OnCommand(viewcmd::kLock);
       },
       true},
      {"unlock",
       [&] {
         AnswerPassword(modal, "ab12cd");
         View().OnCommand(viewcmd::kLock);
       },
       false},
      {"lock again",
       [&] {
         AnswerPassword(modal, "ab12cd");
         View().OnCommand(viewcmd::kLock);
       },
       true},
      {"reset the locked preset",
       [&] {
         AnswerPassword(modal, "", false);
         View().OnCommand(viewcmd::kLock);
       },
       false},
  };
  for (const auto& c : cases) {
    const Reloads reloads = ReloadsOf(c.action);
    EXPECT_EQ(reloads, (Reloads{1, 1, 1})) << c.what << ": output " << reloads.nOutput << ", input "
                                           << reloads.nInput << ", level " << reloads.nLevel;
    EXPECT_EQ(g_bDataLocked, c.bLockedAfter) << c.what;
  }
}

// An input chosen on the input page: the page reloads for its own change, not again for the
// notice it sent the others; the level page lights the new source.
TEST_F(ReloadsPerChange, AnInputChosenOnTheInputPageReloadsItOnceAndTheLevelPageFollows) {
  View().OnCommand(viewcmd::kPageInput);
  Settle();
  const int nFirst = View().Selection().CurrentInput() == 3 ? 4 : 3;
  for (const int nInput : {nFirst, 1, 4}) {
    ASSERT_NE(View().Selection().CurrentInput(), nInput);
    const int nBefore = View().Selection().CurrentInput();
    auto* pButton = static_cast<CBitButton*>(Input().Control(kInputButton + nInput));
    ASSERT_TRUE(pButton && pButton->isVisible()) << nInput;
    const Reloads reloads = ReloadsOf([&] { QTest::mouseClick(pButton, Qt::LeftButton); });
    EXPECT_EQ(View().Selection().CurrentInput(), nInput);
    EXPECT_EQ(reloads.nInput, 1) << nInput;
    EXPECT_TRUE(pButton->IsToggled()) << nInput;
    const auto* pLevelNew = static_cast<CBitButton*>(Level().Control(kLevelSourceButton + nInput));
    const auto* pLevelOld = static_cast<CBitButton*>(Level().Control(kLevelSourceButton + nBefore));
    EXPECT_TRUE(pLevelNew->IsToggled()) << nInput;
    EXPECT_FALSE(pLevelOld->IsToggled()) << nInput;
  }
}

}  // namespace

// Preset files through the whole program with its real pages: a file that reads well but holds
// values the pages cannot show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/view/PresetTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"
#include "view/ViewPresetCommands.h"
#include "view/core/JsonPresetFile.h"

namespace {

using lumora::link::test::NoNetwork;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;

class PresetFileEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    m_backend.Unplug();
    m_app.SetLinkFactory(
        [&](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          m_pData = &data;
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(m_app.InitInstance());
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    m_app.MainFrame()->close();
    m_app.ExitInstance();
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
  }
  CViewPresetCommands& Commands() {
    return static_cast<CViewPresetCommands&>(m_app.View()->Presets());
  }
  // Every message box is answered Yes (OK) and its text kept, up to nMax of them.
  void AnswerYes(ScriptedModal& modal, int nMax) {
    for (int i = 0; i < nMax; ++i)
      modal.Then([this](QDialog& dlg) {
        auto& box = static_cast<CMessageBox&>(dlg);
        m_texts << box.m_strText;
        box.OkButton()->click();
      });
  }
  // Lets posted messages run until none is left.
  static void Settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  }

  QTemporaryDir m_dir;
  QByteArray m_oldConfig;
  lumora::sim::SimDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  CLumoraApp m_app;
  CKTV_Data* m_pData = nullptr;
  QStringList m_texts;
};

TEST_F(PresetFileEndToEnd, AFileOfValuesOutOfRangeIsToldOnceAndYesClearsIt) {
  // A file that parses and passes every check, but every byte of its outputs and settings is
  // 0xFF: no page can show those values.
  const PresetImage cur = g_CurPreset;
  const DeviceSystemBlock sys = g_DevSys;
  PresetImage bad = cur;
  for (OutBlock& o : bad.out) o.bytes.fill(0xFF);
  for (MusicBlock& m : bad.music) std::fill_n(m.data(), 112, 0xFF);
  DeviceSystemBlock badSys = sys;
  std::fill(badSys.data() + 12, badSys.data() + DeviceSystemBlock::kSize, 0xFF);
  const std::string path = m_dir.filePath("wild.qwhs").toStdString();
  ASSERT_TRUE(CJsonPresetFile().SavePreset(badSys, bad, path));

  ScriptedFiles files;
  files.Then(QString::fromStdString(path));
  ScriptedModal modal;
  AnswerYes(modal, 6);
  Commands().LoadPresetFile();
  Settle();
  // Told once; Yes leaves data the pages can show, so the question does not come back.
  ASSERT_EQ(m_texts.size(), 1) << m_texts.join("\n").toStdString();
  EXPECT_TRUE(m_texts[0].startsWith("File Data Error!"));
  for (std::size_t i = 2; i < g_DevSys.pc_source_set.size(); ++i)
    EXPECT_LE(g_DevSys.pc_source_set[i], 66) << i;
  EXPECT_LE(g_DevSys.system_data[DeviceSystemBlock::kMasterVolume], 66);
  EXPECT_NE(std::memcmp(g_CurPreset.out[0].data(), bad.out[0].data(), OutBlock::kSize), 0);
}

// What lumora-preset writes is a file the program takes as it is: the factory preset, not a file
// it questions; the all-presets file holds it in every stored preset as well.
TEST_F(PresetFileEndToEnd, TheToolsFilesLoadWithoutAQuestion) {
  const struct {
    const char* pszCommand;
    const char* pszFile;
    bool (CViewPresetCommands::*load)();
  } cases[] = {
      {"save-single", "tool.qwhs", &CViewPresetCommands::LoadPresetFile},
      {"save-all", "tool.qwha", &CViewPresetCommands::LoadAllPresetsFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCommand);
    const QString path = m_dir.filePath(QLatin1String(c.pszFile));
    QProcess tool;
    tool.start(QStringLiteral(LUMORA_PRESET_EXE), {QLatin1String(c.pszCommand), path});
    ASSERT_TRUE(tool.waitForFinished(-1));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    m_texts.clear();
    ScriptedFiles files;
    files.Then(path);
    ScriptedModal modal;
    AnswerYes(modal, 6);
    EXPECT_TRUE((Commands().*c.load)());
    Settle();
    EXPECT_TRUE(m_texts.isEmpty()) << m_texts.join("\n").toStdString();
    EXPECT_TRUE(modal.m_seen.isEmpty()) << modal.m_seen.join(",").toStdString();
    // The input's own factory bands, not the placeholders of an image no object has filled.
    EXPECT_EQ(m_pData->GetMusicInput(1)->GetBand(1)->GetFreq(), 32);
  }
  // The all-presets file's stored presets: the factory preset as the current one, names blank.
  for (const PresetImage& stored : g_StoredPreset) {
    EXPECT_EQ(stored.name[0], ' ');
    EXPECT_EQ(stored.music[1].U16(8), 32);
    EXPECT_EQ(std::memcmp(stored.out.data(), g_CurPreset.out.data(), sizeof stored.out), 0);
  }
}

}  // namespace

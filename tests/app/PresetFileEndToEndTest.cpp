// Preset files through the whole program with its real pages: a file that reads well but holds
// values the pages cannot show, offline and loaded while connected to the simulated processor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <optional>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/ValueRanges.h"
#include "panels/output/OutputDlg.h"
#include "tests/app/SimAppSession.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/viewcore/PresetFixtures.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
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

// ---- Files loaded while connected: what reaches the processor.

namespace sim = lumora::sim;

// The processor's write frames applied in order to images of its presets and its system block:
// the first value out of range that any frame left there, as it was sent.
std::optional<std::string> FirstSentValueOutOfRange(const std::vector<sim::SimFrame>& writes,
                                                    const PresetImage& base,
                                                    const DeviceSystemBlock& baseSys) {
  std::vector<PresetImage> presets(1 + kStoredPresets, base);
  DeviceSystemBlock sys = baseSys;
  for (const sim::SimFrame& f : writes) {
    if (f.byType == sim::kTypeSystem) {
      const auto item = FindSystemItem(f.byCode);
      if (!item) continue;
      std::memcpy(sys.data() + item->offset, f.payload.data(),
                  std::min(item->size, f.payload.size()));
      if (const auto bad = lumora::model::SettingOutOfRange(sys)) return bad->Describe();
      continue;
    }
    if ((f.byType != sim::kTypeMusic && f.byType != sim::kTypeOutput) || f.byPreset > 6) continue;
    PresetImage& p = presets[f.byPreset];
    const bool bMusic = f.byType == sim::kTypeMusic;
    std::uint8_t* pBlock = bMusic ? p.music.at(f.byCode).data() : p.out.at(f.byCode).data();
    const std::size_t nAt = f.payload.size() == 8 ? f.byItem * 8u : 0;
    std::memcpy(pBlock + nAt, f.payload.data(), f.payload.size());
    if (const auto bad = lumora::model::PresetOutOfRange(p, f.byPreset)) return bad->Describe();
  }
  return std::nullopt;
}

// One kind of file, hand-built from its layout over what the program holds once online, with
// values no page can make.
struct BadFile {
  const char* name;  // its file name, whose extension picks the reader
  int nCommand;      // the view command that loads it; 0: the output page's map key
  std::function<std::vector<std::uint8_t>(const PresetImage&, const DeviceSystemBlock&)> build;
};

std::vector<std::uint8_t> BadSingle(const PresetImage& cur, const DeviceSystemBlock& sys) {
  fixture::JsonSpec j;
  j.cur = cur;
  j.sys = sys;
  fixture::PutU16(j.cur.out[0].data() + OutBlock::kLevel, 32767);
  fixture::PutU16(j.cur.out[1].data() + OutBlock::kLevel, 32768);
  fixture::PutU16(j.cur.out[2].data() + OutBlock::kLevel, 65535);
  j.cur.out[3].data()[OutBlock::kSpkType] = 250;
  j.sys.system_data[DeviceSystemBlock::kEqBandMode] = 99;
  return fixture::Scrambled(fixture::SingleText(j));
}

std::vector<std::uint8_t> BadAll(const PresetImage& cur, const DeviceSystemBlock& sys) {
  fixture::JsonSpec j;
  j.type = "complete";
  j.cur = cur;
  j.stored.fill(cur);
  j.sys = sys;
  fixture::PutU16(j.cur.out[3].data() + 2 * 8, 65535);  // band 3 at 65535 Hz
  fixture::PutU16(j.stored[1].out[2].data() + OutBlock::kXover, 65535);
  j.stored[1].out[2].data()[OutBlock::kXover + 3] = 250;  // slope
  return fixture::Scrambled(fixture::AllText(j));
}

std::vector<std::uint8_t> BadOlder(const PresetImage& cur, const DeviceSystemBlock& sys) {
  PresetImage bad = cur;
  fixture::PutU16(bad.out[0].data() + OutBlock::kLevel, 32767);
  fixture::PutU16(bad.out[4].data() + OutBlock::kDelay, 65535);
  std::array<PresetImage, kStoredPresets> stored;
  stored.fill(cur);
  return fixture::BinaryAllPresets("NV-K4_ALLFile_2.0", stored, bad, sys);
}

std::vector<std::uint8_t> BadMap(const PresetImage&, const DeviceSystemBlock&) {
  fixture::Bytes b = fixture::ShortString("NV-K4_Map");
  b.insert(b.end(), {1, 5, 7, 11, 21, 18, 250, 5});
  for (int k = 0; k < kOutputs; ++k)
    b.insert(b.end(), {20, 0, 1, 2, 0x20, 0x4E, 1, 2});  // 20 Hz and 20000 Hz, 12 dB, Bessel
  b[18 + 8 * 5 + 4] = 0xFF;                              // output 6's low-pass at 65312 Hz
  b[18 + 8 * 5 + 5] = 0xFF;
  return b;
}

const BadFile kBadFiles[] = {
    {"levels.qwhs", viewcmd::kLoadPresetFile, BadSingle},
    {"bands.qwha", viewcmd::kLoadAllPresets, BadAll},
    {"older.znaa", viewcmd::kLoadAllPresets, BadOlder},
    {"roles.znac", 0, BadMap},
};

// The program online to a simulated processor that holds its factory state.
class PresetFileOnSim {
 public:
  static constexpr int kWait = 30000;

  PresetFileOnSim() {
    m_app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_session.dir.filePath("usb-locks").toStdString());
        });
  }
  ~PresetFileOnSim() {
    m_app.MainFrame()->close();
    m_app.ExitInstance();
  }
  bool Start() {
    return m_session.Started() && m_app.InitInstance() &&
           QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, kWait) &&
           lumora::test::WaitUntilSent(Device());
  }
  sim::SimDevice& Device() { return m_session.device; }
  std::vector<sim::SimFrame> Writes() const {
    std::vector<sim::SimFrame> out;
    for (const auto& e : m_session.device.Log())
      if (e.frame.byKind == sim::kKindWrite) out.push_back(e.frame);
    return out;
  }
  // Writes the file into the session's folder and loads it as the user does.
  void Load(const BadFile& file, const std::vector<std::uint8_t>& bytes) {
    const QString path = m_session.dir.filePath(QString::fromLatin1(file.name));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    out.close();
    m_files.Then(path);
    if (file.nCommand) {
      m_app.View()->OnCommand(file.nCommand);
    } else {
      auto& page = dynamic_cast<COutputDlg&>(m_app.View()->OutputDlg());
      QTest::mouseClick(qobject_cast<CBitButton*>(page.Control(4703)), Qt::LeftButton);
    }
  }
  CLumoraApp& App() { return m_app; }

 private:
  lumora::test::SimAppSession m_session;
  sim::SimHidBackend m_backend{m_session.device};
  lumora::test::LoopbackProbe m_probe;
  ScriptedFiles m_files;
  CLumoraApp m_app;
};

// A file with a value out of range is asked about before a single frame leaves: while the
// question is open the processor has heard nothing but the idle request; "No" ends the program
// with the processor untouched.
TEST(PresetFileOnSimTest, AFileOutOfRangeIsAskedAboutBeforeAFrameLeavesAndNoSendsNothing) {
  for (const BadFile& file : kBadFiles) {
    SCOPED_TRACE(file.name);
    PresetFileOnSim s;
    ASSERT_TRUE(s.Start());
    const auto before = s.Device().Current();
    const auto bytes = file.build(g_CurPreset, g_DevSys);
    ScriptedModal modal;
    QString text;
    bool bIdleWhileAsked = false;
    std::vector<sim::SimFrame> whileAsked{{}};
    modal.Then([&](QDialog& dlg) {
      auto& box = static_cast<CMessageBox&>(dlg);
      text = box.m_strText;
      // The worker goes on stepping while the question is open: it has nothing to send.
      s.Device().ClearLog();
      bIdleWhileAsked = QTest::qWaitFor(
          [&] { return s.Device().LogCount() > 2 && s.Device().LastIsStatusRequest(); }, 30000);
      whileAsked = s.Writes();
      box.CancelButton()->click();  // No
    });
    s.Device().ClearLog();
    s.Load(file, bytes);
    const std::vector<sim::SimFrame> beforeAsked = s.Writes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000));
    EXPECT_TRUE(text.startsWith("File Data Error!")) << text.toStdString();
    EXPECT_TRUE(beforeAsked.empty()) << beforeAsked.size() << " frames before the question";
    EXPECT_TRUE(bIdleWhileAsked);
    EXPECT_TRUE(whileAsked.empty()) << whileAsked.size() << " frames while it was open";
    EXPECT_TRUE(s.Writes().empty());
    EXPECT_EQ(s.Device().Current(), before);
  }
}

// "Yes" clears the current data as the question says: the defaults go to the processor, and no
// frame sent after the load holds a value out of range.
TEST(PresetFileOnSimTest, YesSendsTheDefaultsAndNoValueOutOfRange) {
  for (const BadFile& file : kBadFiles) {
    SCOPED_TRACE(file.name);
    PresetFileOnSim s;
    ASSERT_TRUE(s.Start());
    const PresetImage base = g_CurPreset;
    const DeviceSystemBlock baseSys = g_DevSys;
    ASSERT_FALSE(lumora::model::PresetOutOfRange(base, 0));
    ASSERT_FALSE(lumora::model::SettingOutOfRange(baseSys));
    const auto bytes = file.build(base, baseSys);
    ScriptedModal modal;
    QStringList texts;
    lumora::test::AnswerMessage(modal, texts);
    s.Device().ClearLog();
    s.Load(file, bytes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 30000));
    // The defaults go out whole, and the worker is idle again after them.
    const auto blocks = [&] {
      int n = 0;
      for (const auto& f : s.Writes()) n += f.byType == sim::kTypeOutput && f.payload.size() > 8;
      return n;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocks() >= kOutputs; }, 30000));
    ASSERT_TRUE(lumora::test::WaitUntilSent(s.Device()));
    EXPECT_EQ(texts.size(), 1) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts.value(0).startsWith("File Data Error!"));
    const auto bad = FirstSentValueOutOfRange(s.Writes(), base, baseSys);
    EXPECT_FALSE(bad) << *bad;
  }
}

}  // namespace

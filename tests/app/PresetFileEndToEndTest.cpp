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

TEST_F(PresetFileEndToEnd, AFileOfValuesOutOfRangeIsToldAsUnreadableAndChangesNothing) {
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

  // In either language: the kind's read error, the refused value on a line of its own.
  const struct {
    bool bChinese;
    const char* pszError;
  } cases[] = {{false, "Read presets file  error!"}, {true, "读场景文件错误!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bChinese);
    g_bChineseUi = c.bChinese;
    m_texts.clear();
    ScriptedFiles files;
    files.Then(QString::fromStdString(path));
    ScriptedModal modal;
    AnswerYes(modal, 6);
    EXPECT_FALSE(Commands().LoadPresetFile());
    Settle();
    // Told once, as a file that cannot be read; no question follows, as nothing was taken.
    ASSERT_EQ(m_texts.size(), 1) << m_texts.join("\n").toStdString();
    const QStringList lines = m_texts[0].split('\n');
    ASSERT_EQ(lines.size(), 2) << m_texts[0].toStdString();
    EXPECT_EQ(lines[0], QString::fromUtf8(c.pszError));
    EXPECT_TRUE(lines[1].contains(": ")) << lines[1].toStdString();
    // The program keeps what it held and stays open.
    EXPECT_EQ(std::memcmp(g_CurPreset.data(), cur.data(), PresetImage::kSize), 0);
    EXPECT_EQ(std::memcmp(g_DevSys.data(), sys.data(), DeviceSystemBlock::kSize), 0);
    EXPECT_FALSE(m_app.View()->m_bShuttingDown);
  }
  g_bChineseUi = false;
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

// One kind of file, hand-built from its layout over what the program holds once online: with
// values no page can make, or good ones the processor does not hold yet.
struct FileOfKind {
  const char* name;          // its file name, whose extension picks the reader
  int nCommand;              // the view command that loads it; 0: the output page's map key
  const char* pszReadError;  // the kind's read-error message
  const char* pszNamed;      // how the refusal names the bad file's first value
  std::function<std::vector<std::uint8_t>(const PresetImage&, const DeviceSystemBlock&, bool bBad)>
      build;
  // Whether the processor holds what the good file brings.
  std::function<bool(const sim::SimDevice&)> holdsGood;
};

// A good file's mark: output 1 at this level.
constexpr unsigned kGoodLevel = 300;

void MarkGood(PresetImage& p) { fixture::PutU16(p.out[0].data() + OutBlock::kLevel, kGoodLevel); }

bool PlaysGoodLevel(const sim::SimDevice& device) {
  const auto cur = device.Current();
  const std::size_t at = sim::kOutOffset + OutBlock::kLevel;
  return (cur[at] | cur[at + 1] << 8) == static_cast<int>(kGoodLevel);
}

std::vector<std::uint8_t> Single(const PresetImage& cur, const DeviceSystemBlock& sys, bool bBad) {
  fixture::JsonSpec j;
  j.cur = cur;
  j.sys = sys;
  MarkGood(j.cur);
  if (bBad) {
    fixture::PutU16(j.cur.out[0].data() + OutBlock::kLevel, 32767);
    fixture::PutU16(j.cur.out[1].data() + OutBlock::kLevel, 32768);
    fixture::PutU16(j.cur.out[2].data() + OutBlock::kLevel, 65535);
    j.cur.out[3].data()[OutBlock::kSpkType] = 250;
    j.sys.system_data[DeviceSystemBlock::kEqBandMode] = 99;
  }
  return fixture::Scrambled(fixture::SingleText(j));
}

std::vector<std::uint8_t> All(const PresetImage& cur, const DeviceSystemBlock& sys, bool bBad) {
  fixture::JsonSpec j;
  j.type = "complete";
  j.cur = cur;
  j.stored.fill(cur);
  j.sys = sys;
  MarkGood(j.cur);
  if (bBad) {
    fixture::PutU16(j.cur.out[3].data() + 2 * 8, 65535);  // band 3 at 65535 Hz
    fixture::PutU16(j.stored[1].out[2].data() + OutBlock::kXover, 65535);
    j.stored[1].out[2].data()[OutBlock::kXover + 3] = 250;  // slope
  }
  return fixture::Scrambled(fixture::AllText(j));
}

std::vector<std::uint8_t> Older(const PresetImage& cur, const DeviceSystemBlock& sys, bool bBad) {
  PresetImage current = cur;
  MarkGood(current);
  if (bBad) {
    fixture::PutU16(current.out[0].data() + OutBlock::kLevel, 32767);
    fixture::PutU16(current.out[4].data() + OutBlock::kDelay, 65535);
  }
  std::array<PresetImage, kStoredPresets> stored;
  stored.fill(cur);
  return fixture::BinaryAllPresets("NV-K4_ALLFile_2.0", stored, current, sys);
}

// The good map's roles, none of them the factory's.
constexpr std::uint8_t kGoodMapRoles[kOutputs] = {1, 7, 13, 16, 22, 23, 3, 9};

std::vector<std::uint8_t> Map(const PresetImage&, const DeviceSystemBlock&, bool bBad) {
  fixture::Bytes b = fixture::ShortString("NV-K4_Map");
  b.insert(b.end(), std::begin(kGoodMapRoles), std::end(kGoodMapRoles));
  for (int k = 0; k < kOutputs; ++k)
    b.insert(b.end(), {20, 0, 1, 2, 0x20, 0x4E, 1, 2});  // 20 Hz and 20000 Hz, 12 dB, Bessel
  if (bBad) {
    b[10 + 6] = 250;           // output 7's role
    b[18 + 8 * 5 + 4] = 0xFF;  // output 6's low-pass at 65312 Hz
    b[18 + 8 * 5 + 5] = 0xFF;
  }
  return b;
}

bool HoldsGoodMap(const sim::SimDevice& device) {
  const auto sys = device.System();
  return std::equal(std::begin(kGoodMapRoles), std::end(kGoodMapRoles),
                    sys.begin() + sim::kSpeakerTypeOffset);
}

const FileOfKind kFileKinds[] = {
    {"levels.qwhs", viewcmd::kLoadPresetFile, "Read presets file  error!", "Output 1 level: 32767",
     Single, PlaysGoodLevel},
    {"bands.qwha", viewcmd::kLoadAllPresets, "Read all presets file error!",
     "Output 4 band 3 frequency: 65535", All, PlaysGoodLevel},
    {"older.znaa", viewcmd::kLoadAllPresets, "Read all presets file error!",
     "Output 1 level: 32767", Older, PlaysGoodLevel},
    {"roles.znac", 0, "Read output map error!", "Output 7 speaker map role: 250", Map,
     HoldsGoodMap},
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
  void Load(const FileOfKind& file, const std::vector<std::uint8_t>& bytes) {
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

// A file with a value out of range is refused as a file of its kind that cannot be read, before
// a single frame leaves: nothing reaches the processor before the message, while it is open or
// after its OK; the program keeps its data and stays open. A good file of the kind then loads
// and its frames arrive.
TEST(PresetFileOnSimTest, AFileOutOfRangeIsRefusedAsUnreadableAndAGoodOneLoadsAfter) {
  for (const FileOfKind& file : kFileKinds) {
    SCOPED_TRACE(file.name);
    PresetFileOnSim s;
    ASSERT_TRUE(s.Start());
    const auto before = s.Device().Current();
    const PresetImage cur = g_CurPreset;
    const DeviceSystemBlock sys = g_DevSys;
    ScriptedModal modal;
    QString text;
    bool bSentBeforeAsked = false;
    bool bIdleWhileAsked = false;
    std::vector<sim::SimFrame> beforeAsked{{}};
    std::vector<sim::SimFrame> whileAsked{{}};
    modal.Then([&](QDialog& dlg) {
      auto& box = static_cast<CMessageBox&>(dlg);
      text = box.m_strText;
      // Whatever was queued before the message has reached the processor once two status
      // requests came after it: only then does the log hold every frame sent before it.
      bSentBeforeAsked = lumora::test::WaitUntilSent(s.Device());
      beforeAsked = s.Writes();
      // The worker goes on stepping while the message is open: it has nothing to send.
      s.Device().ClearLog();
      bIdleWhileAsked = QTest::qWaitFor(
          [&] { return s.Device().LogCount() > 2 && s.Device().LastIsStatusRequest(); }, 30000);
      whileAsked = s.Writes();
      box.OkButton()->click();
    });
    s.Device().ClearLog();
    s.Load(file, file.build(cur, sys, true));
    ASSERT_FALSE(text.isEmpty());
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_EQ(lines[0], QLatin1String(file.pszReadError));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String(file.pszNamed))) << lines[1].toStdString();
    EXPECT_TRUE(bSentBeforeAsked);
    EXPECT_TRUE(beforeAsked.empty()) << beforeAsked.size() << " frames before the message";
    EXPECT_TRUE(bIdleWhileAsked);
    EXPECT_TRUE(whileAsked.empty()) << whileAsked.size() << " frames while it was open";
    // Nor after the OK (the log runs on from inside the message).
    ASSERT_TRUE(lumora::test::WaitUntilSent(s.Device()));
    EXPECT_TRUE(s.Writes().empty()) << s.Writes().size() << " frames after the OK";
    EXPECT_EQ(s.Device().Current(), before);
    EXPECT_EQ(std::memcmp(g_CurPreset.data(), cur.data(), PresetImage::kSize), 0);
    EXPECT_FALSE(s.App().View()->m_bShuttingDown);

    // A good file of the kind loads as usual: no message, and the processor gets it.
    modal.Then([&](QDialog& dlg) {
      text = static_cast<CMessageBox&>(dlg).m_strText;
      dlg.reject();
    });
    text.clear();
    s.Load(file, file.build(cur, sys, false));
    EXPECT_TRUE(QTest::qWaitFor([&] { return file.holdsGood(s.Device()); }, 30000));
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
  }
}

// The data-error question stays where bad values were already taken: a device read whose values
// the pages find out of range. "Yes" clears the current data: the defaults go to the processor
// whole, and no frame sent holds a value out of range, whatever the processor held. The role map
// they leave is the view test's (LumoraViewTest).
TEST(PresetFileOnSimTest, ADeviceReadOutOfRangeAndYesSendTheDefaultsAllInRange) {
  PresetFileOnSim s;
  PresetImage base;
  DeviceSystemBlock baseSys;
  std::memcpy(base.data(), s.Device().Current().data(), PresetImage::kSize);
  auto sysImage = s.Device().System();
  const std::uint8_t deviceRoles[kOutputs] = {1, 7, 13, 16, 22, 23, 3, 9};
  std::copy(std::begin(deviceRoles), std::end(deviceRoles),
            sysImage.begin() + sim::kSpeakerTypeOffset);
  s.Device().SetSystem(sysImage);
  std::memcpy(baseSys.data(), sysImage.data(), DeviceSystemBlock::kSize);
  ASSERT_FALSE(lumora::model::PresetOutOfRange(base, 0));
  ASSERT_FALSE(lumora::model::SettingOutOfRange(baseSys));
  auto bad = s.Device().Current();
  bad[sim::kOutOffset + OutBlock::kLevel] = 0xFF;  // output 1 at 32767
  bad[sim::kOutOffset + OutBlock::kLevel + 1] = 0x7F;
  s.Device().SetCurrent(bad);

  ScriptedModal modal;
  QStringList texts;
  lumora::test::AnswerMessage(modal, texts);
  s.Device().ClearLog();
  ASSERT_TRUE(s.Start());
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
  const auto badSent = FirstSentValueOutOfRange(s.Writes(), base, baseSys);
  EXPECT_FALSE(badSent) << *badSent;
}

}  // namespace

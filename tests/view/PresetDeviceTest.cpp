// The preset commands against the simulated processor on the fake USB backend: file loads sent
// to the device, the six stored presets recalled, stored, deleted and read into a file, and the
// preset lock across a reconnect. The view runs with its real link; no address but loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "controls/BitButton.h"
#include "controls/ComBoxBtn.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/NumEdit.h"
#include "controls/SharedResources.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/grid/ComboGridCtrl.h"
#include "link/LinkController.h"
#include "link/LinkReports.h"
#include "link/NetProbe.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/PresetLock.h"
#include "panels/output/Changnal_Line.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "panels/output/OutputLayout.h"
#include "tests/support/SentWait.h"
#include "tests/view/PresetTestSupport.h"
#include "tests/view/SimView.h"
#include "tools/sim/ModelFactory.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "view/DisplayDlg.h"
#include "view/LumoraView.h"
#include "view/ProgramDlg.h"
#include "view/UnlockDlg.h"
#include "view/ViewLink.h"
#include "view/ViewPresetCommands.h"
#include "view/core/LumoraDoc.h"

using lumora::test::AnswerMessage;
using lumora::test::AnswerPassword;
using lumora::test::SaveShot;
using lumora::test::ScriptedFiles;
using lumora::test::ScriptedModal;
using lumora::test::TempSettings;
using lumora::test::WaitUntilSent;
using namespace std::chrono_literals;
namespace sim = lumora::sim;

namespace {

constexpr std::uint8_t kKey = lumora::model::kLockKey;

// No network: the device is reached over the fake USB backend only.
class NoNetwork : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string&, std::chrono::milliseconds) override { return false; }
};

// A write (kind A1) frame as (type, code, preset).
using Wire = std::tuple<int, int, int>;

std::string NameOf(const std::uint8_t* p) { return BytesToString(p, 16); }

// The bytes a preset read or a whole-preset send carries: the name, the music inputs, the outputs.
std::vector<std::uint8_t> Carried(const std::uint8_t* p) {
  std::vector<std::uint8_t> v(sim::kNameSize + sim::kPresetImageSize - sim::kMusicOffset);
  std::copy_n(p, sim::kNameSize, v.begin());
  std::copy(p + sim::kMusicOffset, p + sim::kPresetImageSize, v.begin() + sim::kNameSize);
  return v;
}

// What a preset file keeps of a preset: the name, the first 112 bytes of each music input, the
// outputs.
std::vector<std::uint8_t> InFile(const std::uint8_t* p) {
  constexpr std::size_t kMusicKept = 112;
  std::vector<std::uint8_t> v(p, p + sim::kNameSize);
  for (int k = 0; k < sim::kMusicInputs; ++k) {
    const std::uint8_t* pMusic = p + sim::kMusicOffset + k * sim::kMusicBlockSize;
    v.insert(v.end(), pMusic, pMusic + kMusicKept);
  }
  v.insert(v.end(), p + sim::kOutOffset, p + sim::kPresetImageSize);
  return v;
}

// A stored preset of the simulator: the model's defaults with bytes of its own and a name. Its
// own bytes are band gains of the music inputs, within what a file carries and the pages take:
// a file of it loads.
sim::SimPresetImage StoredImage(int nSlot, const char* pszName) {
  sim::SimPresetImage image{};
  std::copy_n(g_CurPreset.data(), image.size(), image.begin());
  for (int k = 0; k < sim::kMusicInputs; ++k)
    for (std::size_t band = 0; band < 14; ++band) {
      std::uint8_t* pGain =
          image.data() + sim::kMusicOffset + k * sim::kMusicBlockSize + band * sim::kSlotSize + 2;
      pGain[0] = static_cast<std::uint8_t>((7 * band + 3 * k + nSlot) % 40);  // 512..551
      pGain[1] = 2;
    }
  std::fill_n(image.begin(), sim::kNameSize, 0);
  std::copy(pszName, pszName + std::strlen(pszName), image.begin());
  image[sim::kOutOffset + 288] = ' ';
  image[sim::kOutOffset + 289] = 0;
  return image;
}

class PresetDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitData();
    CreateSharedResources();
    g_bChineseUi = false;
    g_bLockCmd = true;
    PrepareDevice();
    m_pData = std::make_unique<CKTV_Data>();
    m_pIni = m_tmp.Open();
    m_pIni->Write("Network", "Address", "127.0.0.1");
    m_pIni->Write("Network", "Port", "8899");
    lumora::link::LinkTimes times;
    times.disconnectPause = 1ms;
    auto link = std::make_unique<CViewLink>(*m_pData, m_events, backend, probe, times,
                                            m_files.filePath("usb-locks").toStdString());
    m_pLink = link.get();
    m_pView =
        std::make_unique<CLumoraView>(*m_pIni, m_pData.get(), m_events, std::move(link), nullptr);
    ChoosePages(*m_pView);
    m_pView->OnInitialUpdate();
    m_pView->show();
    ASSERT_TRUE(Pump([] { return g_bOnline && !g_bShowTransfer; }));
    ASSERT_TRUE(WaitUntilSent(device));
    device.ClearLog();
  }
  void TearDown() override { m_pView.reset(); }
  // The program's own pages unless a test asks for others.
  virtual void ChoosePages(CLumoraView&) {}
  // The device plays its defaults in 10-band mode, its master on, with six named presets.
  virtual void PrepareDevice() {
    // Every output band as a processor holds it: zeros there would be a data error.
    LoadDefaultOutputBlocks();
    auto current = device.Current();
    std::copy_n(g_CurPreset.data(), current.size(), current.begin());
    current[sim::kOutOffset + 288] = ' ';
    current[sim::kOutOffset + 289] = 1;
    for (int i = 1; i < 8; ++i) {
      const std::string name = "Out " + std::to_string(i + 1);
      std::copy(name.begin(), name.end(), current.begin() + sim::kOutOffset + i * 296 + 288);
    }
    device.SetCurrent(current);
    const char* names[6] = {"Factory", "Club night", "Bass boost", "Quiet", "Road trip", "Hall"};
    for (int p = 1; p <= 6; ++p) device.SetStored(p, StoredImage(p, names[p - 1]));
    auto system = device.System();
    system[sim::kSystemDataOffset + sim::kMasterOnIndex] = 1;
    device.SetSystem(system);
  }

  // Runs the GUI thread's events until pred holds (false once the test's ceiling passes).
  static bool Pump(const std::function<bool()>& pred) {
    return QTest::qWaitFor(pred, lumora::test::kSentWait);
  }
  CViewPresetCommands& Commands() { return static_cast<CViewPresetCommands&>(m_pView->Presets()); }
  CDisplayDlg& Display() { return *m_pView->m_pDisplayDlg; }
  // Write frames the device received, in order, optionally only from the first that matches.
  std::vector<sim::SimFrame> Writes() const {
    std::vector<sim::SimFrame> out;
    for (const auto& e : device.Log())
      if (e.frame.byKind == sim::kKindWrite) out.push_back(e.frame);
    return out;
  }
  std::vector<Wire> WriteWires() const {
    std::vector<Wire> out;
    for (const auto& f : Writes()) out.emplace_back(f.byType, f.byCode, f.byPreset);
    return out;
  }
  // Block requests (music inputs and outputs) as (type, channel, preset, item).
  std::vector<std::tuple<int, int, int, int>> BlockRequests() const {
    std::vector<std::tuple<int, int, int, int>> out;
    for (const auto& e : device.Log())
      if (e.frame.byKind == sim::kKindRequest && (e.frame.byType == 3 || e.frame.byType == 4))
        out.emplace_back(e.frame.byType, e.frame.byCode, e.frame.byPreset, e.frame.byItem);
    return out;
  }
  std::unique_ptr<CProgramDlg> OpenProgramDlg(int nMode) {
    auto dlg = std::make_unique<CProgramDlg>();
    dlg->m_pView = &Commands();
    dlg->m_nMode = nMode;
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
  bool Reconnect() {
    m_pView->OnCommand(viewcmd::kConnect);  // linked: disconnects
    if (m_pLink->IsLinked()) return false;
    g_bOnline = false;
    m_pView->OnCommand(viewcmd::kConnect);  // the one free USB device
    return Pump([] { return g_bOnline && !g_bShowTransfer; }) && WaitUntilSent(device);
  }

  QTemporaryDir m_files;
  sim::SimDevice device;
  sim::SimHidBackend backend{device};
  NoNetwork probe;
  TempSettings m_tmp;
  std::unique_ptr<lumora::platform::IniSettings> m_pIni;
  std::unique_ptr<CKTV_Data> m_pData;
  lumora::ModelEventHub m_events;
  std::unique_ptr<CLumoraView> m_pView;
  CViewLink* m_pLink = nullptr;
  ScriptedModal m_modal;
  QStringList m_messages;
};

TEST_F(PresetDeviceTest, SinglePresetLoadGoesOutMutedInOrderAndMovesTheBar) {
  ScriptedFiles files;
  files.Then(m_files.filePath("drive.qwhs"));
  ASSERT_EQ(Commands().SavePresetFile(), SaveOutcome::Saved);
  const PresetImage saved = g_CurPreset;
  // The device plays something else until the file is loaded.
  device.SetCurrent(StoredImage(6, "Other"));
  ASSERT_TRUE(WaitUntilSent(device));
  device.ClearLog();

  files.Then(m_files.filePath("drive.qwhs"));
  ASSERT_TRUE(Commands().LoadPresetFile());
  EXPECT_EQ(m_pLink->Controller().ProgressCount(), 16);
  EXPECT_EQ(Display().m_progress.GetRangeUpper(), 16);
  EXPECT_TRUE(Display().isVisible());
  ASSERT_TRUE(WaitUntilSent(device));

  // From the mute on: names and roles, six music inputs, eight outputs, the mute off.
  std::vector<Wire> expected{{9, 5, 0}, {9, 0, 0}, {9, 2, 0}, {9, 6, 0}};
  for (int ch = 0; ch < 6; ++ch) expected.emplace_back(3, ch, 0);
  for (int ch = 0; ch < 8; ++ch) expected.emplace_back(4, ch, 0);
  expected.emplace_back(9, 5, 0);
  const auto wires = WriteWires();
  const auto first = std::find(wires.begin(), wires.end(), Wire{9, 5, 0});
  ASSERT_GE(wires.end() - first, static_cast<long>(expected.size()));
  EXPECT_EQ(std::vector<Wire>(first, first + static_cast<long>(expected.size())), expected);
  const auto writes = Writes();
  const auto& mute = writes[static_cast<std::size_t>(first - wires.begin())];
  const auto& unmute =
      writes[static_cast<std::size_t>(first - wires.begin()) + expected.size() - 1];
  EXPECT_EQ(mute.payload[sim::kMasterOnIndex], 0);
  EXPECT_EQ(unmute.payload[sim::kMasterOnIndex], 1);

  // The device now plays the file's preset, under the file's title.
  const auto current = device.Current();
  EXPECT_EQ(std::vector<std::uint8_t>(current.begin() + sim::kMusicOffset, current.end()),
            std::vector<std::uint8_t>(saved.data() + sim::kMusicOffset,
                                      saved.data() + sim::kPresetImageSize));
  EXPECT_EQ(NameOf(current.data()), "drive");
  // The bar went all the way; the window has gone and the view takes input again.
  EXPECT_EQ(Display().m_progress.GetPos(), 16);
  EXPECT_TRUE(Pump([this] { return !Display().isVisible(); }));
  EXPECT_TRUE(m_pView->isEnabled());
}

TEST_F(PresetDeviceTest, AllPresetsLoadLeavesEveryStoredPresetOfTheFileOnTheDevice) {
  std::vector<std::vector<std::uint8_t>> inFile;
  for (int p = 1; p <= 6; ++p) {
    const auto image = StoredImage(p + 10, ("File " + std::to_string(p)).c_str());
    std::copy(image.begin(), image.end(), g_StoredPreset[p - 1].data());
    inFile.push_back(InFile(image.data()));
  }
  ScriptedFiles files;
  files.Then(m_files.filePath("car.qwha"));
  ASSERT_TRUE(Commands().AskAllPresetsFileName());
  ASSERT_TRUE(Commands().WriteAllPresetsFile());
  for (PresetImage& p : g_StoredPreset) std::memset(p.data(), 0x11, PresetImage::kSize);

  files.Then(m_files.filePath("car.qwha"));
  ASSERT_TRUE(Commands().LoadAllPresetsFile());
  EXPECT_EQ(Display().m_progress.GetRangeUpper(), 104);
  ASSERT_TRUE(WaitUntilSent(device));
  for (int p = 1; p <= 6; ++p)
    EXPECT_EQ(InFile(device.Stored(p).data()), inFile[static_cast<std::size_t>(p - 1)]) << p;
  EXPECT_EQ(Display().m_progress.GetPos(), 103) << "the last block is the 104th step";
}

TEST_F(PresetDeviceTest, SaveAsToSlotThreeStoresTheCurrentSettingsThereAndPlaysIt) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  dlg->m_nPreset = 3;
  dlg->m_strName = "Night";
  dlg->SavePresetAs();
  EXPECT_EQ(Display().m_progress.GetRangeUpper(), 18);
  EXPECT_FALSE(dlg->isEnabled()) << "the transmission window holds the dialog";
  ASSERT_TRUE(Pump([this] { return Display().m_progress.GetPos() >= 9; }));
  SaveShot(Display().grab().toImage(), "transmission_window_half_way");
  ASSERT_TRUE(WaitUntilSent(device));
  EXPECT_TRUE(Pump([&] { return dlg->isEnabled(); }));
  const auto stored = device.Stored(3);
  EXPECT_EQ(NameOf(stored.data()), "Night");
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + sim::kMusicOffset, stored.end()),
            std::vector<std::uint8_t>(g_CurPreset.data() + sim::kMusicOffset,
                                      g_CurPreset.data() + sim::kPresetImageSize));
  EXPECT_EQ(device.System()[sim::kCurPresetOffset], 3);
  EXPECT_EQ(NameOf(device.Current().data()), "Night");
  EXPECT_EQ(dlg->m_Grid->GetItemText(3, 1), "Night");
  EXPECT_EQ(m_pView->m_btnPresetName->text(), "Night");
}

TEST_F(PresetDeviceTest, RefusedSlotNamesSendNothingAndRenameNothing) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"Road trip", "Have been the same machine preset name!"},
               {"", "The machine preset name can not be empty!"},
               {"    ", "The machine preset name can not be all spaces!"}};
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  for (const auto& c : cases) {
    m_messages.clear();
    AnswerMessage(m_modal, m_messages);
    dlg->m_nPreset = 3;
    dlg->m_strName = c.name;
    dlg->SavePresetAs();
    EXPECT_EQ(m_messages, QStringList{c.message}) << c.name;
    EXPECT_EQ(NameOf(g_StoredPreset[2].data()), "Bass boost") << c.name;
    EXPECT_EQ(dlg->m_Grid->GetItemText(3, 1), "Bass boost") << c.name;
  }
  ASSERT_TRUE(WaitUntilSent(device));
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(NameOf(device.Stored(3).data()), "Bass boost");
}

TEST_F(PresetDeviceTest, LoadingSlotFiveRecallsItIntoTheProgram) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeLoad);
  dlg->m_nPreset = 5;
  dlg->LoadPreset();
  EXPECT_EQ(Display().m_progress.GetRangeUpper(), 13);
  ASSERT_TRUE(Pump([] { return g_bOnline && !g_bShowTransfer; }));
  ASSERT_TRUE(WaitUntilSent(device));
  // Fourteen recalls of slot 5, item byte 0.
  std::vector<std::tuple<int, int, int, int>> expected;
  for (int ch = 0; ch < 6; ++ch) expected.emplace_back(3, ch, 5, 0);
  for (int ch = 0; ch < 8; ++ch) expected.emplace_back(4, ch, 5, 0);
  EXPECT_EQ(BlockRequests(), expected);
  EXPECT_EQ(Carried(g_CurPreset.data()), Carried(device.Stored(5).data()));
  EXPECT_EQ(g_DevSys.cur_password_data[0], 5);
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 0) << "the slot's mode";
  EXPECT_EQ(m_pView->m_btnPresetName->text(), "Road trip");
  EXPECT_EQ(device.System()[sim::kCurPresetOffset], 5);
}

TEST_F(PresetDeviceTest, DeletingThePlayedSlotSelectsNoPresetAnotherOnlyLosesItsName) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeLoad);
  dlg->m_nPreset = 2;
  dlg->LoadPreset();
  ASSERT_TRUE(WaitUntilSent(device));
  ASSERT_EQ(device.System()[sim::kCurPresetOffset], 2);
  auto del = OpenProgramDlg(CProgramDlg::kModeDelete);
  for (int p : {4, 2}) {
    device.ClearLog();
    AnswerMessage(m_modal, m_messages);
    del->m_nPreset = p;
    del->DeletePreset();
    ASSERT_TRUE(WaitUntilSent(device));
    const auto wires = WriteWires();
    EXPECT_EQ(NameOf(device.Stored(p).data()), "") << p;
    if (p == 2) {
      ASSERT_GE(wires.size(), 2u);
      EXPECT_EQ(std::vector<Wire>(wires.begin(), wires.begin() + 2),
                (std::vector<Wire>{{9, 0, 2}, {9, 52, 0}}));
      EXPECT_EQ(device.System()[sim::kCurPresetOffset], 0);
    } else {
      EXPECT_EQ(wires, std::vector<Wire>{Wire(9, 0, 4)});
      EXPECT_EQ(device.System()[sim::kCurPresetOffset], 2);
    }
  }
  EXPECT_EQ(NameOf(device.Stored(1).data()), "Factory");
}

TEST_F(PresetDeviceTest, SaveAllPresetsReadsEightyFourBlocksIntoAFileThatReadsBackEqual) {
  ScriptedFiles files;
  files.Then(m_files.filePath("backup"));
  ASSERT_TRUE(Commands().ReadStoredPresets());
  EXPECT_EQ(Display().m_progress.GetRangeUpper(), 84);
  const QString path = m_files.filePath("backup.qwha");
  ASSERT_TRUE(Pump([&] { return QFile::exists(path) && !g_bShowTransfer; }));
  ASSERT_TRUE(WaitUntilSent(device));
  std::vector<std::tuple<int, int, int, int>> expected;
  for (int p = 1; p <= 6; ++p) {
    for (int ch = 0; ch < 6; ++ch) expected.emplace_back(3, ch, p, 0x77);
    for (int ch = 0; ch < 8; ++ch) expected.emplace_back(4, ch, p, 0x77);
  }
  EXPECT_EQ(BlockRequests(), expected);
  // The last request is the 84th step, at position 83 (the window then closes).
  EXPECT_EQ(Display().m_progress.GetPos(), 83);

  for (PresetImage& p : g_StoredPreset) std::memset(p.data(), 0, PresetImage::kSize);
  ASSERT_TRUE(Commands().m_JsonFile.LoadAllPresets(path.toStdString()));
  for (int p = 1; p <= 6; ++p)
    EXPECT_EQ(InFile(g_StoredPreset[p - 1].data()), InFile(device.Stored(p).data())) << p;
}

TEST_F(PresetDeviceTest, LockSurvivesAReconnectAndOpensOnlyWithItsPassword) {
  ASSERT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  AnswerPassword(m_modal, "Ab3$x9");
  m_pView->OnCommand(viewcmd::kLock);
  ASSERT_TRUE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  const PresetImage sent = g_CurPreset;
  const std::uint8_t* pSent = sent.data() + sim::kOutOffset;
  // On the device: the marker, then every byte of the eight outputs masked, the password included.
  const auto masked = device.Current();
  const std::uint8_t* pOut = masked.data() + sim::kOutOffset;
  EXPECT_EQ(pOut[288], '!');
  EXPECT_EQ(pOut[289], 1 ^ kKey);
  std::string password;
  for (int i = 290; i < 296; ++i) password += char(pOut[i] ^ kKey);
  EXPECT_EQ(password, "Ab3$x9");
  for (std::size_t i = 0; i < 8 * sim::kOutBlockSize; ++i) {
    if (i >= 288 && i < 296) continue;
    ASSERT_EQ(pOut[i], pSent[i] ^ kKey) << i;
  }

  // Reconnect with the program's own state forgotten: the device's read brings it all back.
  g_bDataLocked = false;
  g_strLockPassword.clear();
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 0;
  for (auto& out : g_CurPreset.out) std::memset(out.data(), 0, sizeof out);
  ASSERT_TRUE(Reconnect());
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "Ab3$x9");
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  EXPECT_TRUE(m_pView->m_btnLock->IsToggled());
  // Every output byte as it was sent, the other outputs' names included.
  for (std::size_t i = 0; i < 8 * sim::kOutBlockSize; ++i) {
    if (i >= 288 && i < 296) continue;
    ASSERT_EQ(g_CurPreset.data()[sim::kOutOffset + i], pSent[i]) << i;
  }
  EXPECT_EQ(BytesToString(g_CurPreset.out[2].data() + 288, 9), "Out 3");

  // A wrong password: refused, nothing sent.
  device.ClearLog();
  AnswerPassword(m_modal, "ab3$x9");
  AnswerMessage(m_modal, m_messages);
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_EQ(m_messages,
            QStringList{"Password and enter the password to encrypt the file does not match!"});
  EXPECT_TRUE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  EXPECT_TRUE(Writes().empty());

  // The right one: the outputs go out plain with a space as the marker.
  AnswerPassword(m_modal, "Ab3$x9");
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  const auto open = device.Current();
  EXPECT_EQ(open[sim::kOutOffset + 288], ' ');
  EXPECT_EQ(std::memcmp(open.data() + sim::kOutOffset, g_CurPreset.data() + sim::kOutOffset, 288),
            0);
  EXPECT_EQ(std::memcmp(open.data() + sim::kOutOffset + sim::kOutBlockSize,
                        g_CurPreset.data() + sim::kOutOffset + sim::kOutBlockSize,
                        7 * sim::kOutBlockSize),
            0);
}

TEST_F(PresetDeviceTest, ALockedPresetStoredInASlotStaysMaskedThereAndComesBackLocked) {
  AnswerPassword(m_modal, "Zx9!q2");
  m_pView->OnCommand(viewcmd::kLock);
  ASSERT_TRUE(WaitUntilSent(device));
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  dlg->m_nPreset = 4;
  dlg->m_strName = "Locked";
  dlg->SavePresetAs();
  ASSERT_TRUE(WaitUntilSent(device));
  const PresetImage sent = g_CurPreset;
  const auto stored = device.Stored(4);
  EXPECT_EQ(stored[sim::kOutOffset + 288], '!');
  EXPECT_EQ(stored[sim::kOutOffset + 296 + 5], sent.out[1].data()[5] ^ kKey);

  // Open the lock in the program, then recall the slot: it arrives locked with its password.
  AnswerPassword(m_modal, "Zx9!q2");
  m_pView->OnCommand(viewcmd::kLock);
  ASSERT_FALSE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  g_strLockPassword.clear();
  auto load = OpenProgramDlg(CProgramDlg::kModeLoad);
  load->m_nPreset = 4;
  load->LoadPreset();
  ASSERT_TRUE(Pump([] { return g_bOnline && !g_bShowTransfer; }));
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "Zx9!q2");
  for (int i = 1; i < 8; ++i)
    EXPECT_EQ(std::memcmp(g_CurPreset.out[i].data(), sent.out[i].data(), sizeof sent.out[i]), 0)
        << "output " << i + 1;
}

TEST_F(PresetDeviceTest, ResetOfALockedPresetInTenBandModeSendsTheDefaultOutputs) {
  ASSERT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1);
  AnswerPassword(m_modal, "123456");
  m_pView->OnCommand(viewcmd::kLock);
  ASSERT_TRUE(WaitUntilSent(device));
  device.ClearLog();
  AnswerPassword(m_modal, "", false);  // reset
  m_pView->OnCommand(viewcmd::kLock);
  EXPECT_FALSE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  const auto current = device.Current();
  EXPECT_EQ(current[sim::kOutOffset + 288], ' ');
  // The device holds what the program holds, unmasked; outputs 7 and 8 are 31-band defaults.
  EXPECT_EQ(std::memcmp(current.data() + sim::kOutOffset + 296, g_CurPreset.out[1].data(),
                        7 * sim::kOutBlockSize),
            0);
  EXPECT_EQ(std::memcmp(g_CurPreset.out[7].data(), g_DefOutBlock31[7].data(), 288), 0);
  EXPECT_EQ(std::memcmp(g_CurPreset.out[0].data(), g_DefOutBlock10[0].data(), 288), 0);
  EXPECT_FALSE(m_pView->m_btnLock->IsToggled());
}

TEST_F(PresetDeviceTest, AfterTheLinkClosedDeviceRequestsSaySoAndTheCurrentPresetStaysQuiet) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  m_pView->OnCommand(viewcmd::kConnect);  // disconnects; the dialog stays open
  ASSERT_FALSE(m_pLink->IsLinked());
  const int nQueued = m_pLink->Controller().Command().GetQueueCount();
  const PresetImage before = g_StoredPreset[2];
  // Sending the current preset (a load, the lock) stays quiet offline.
  m_pLink->SendAllToDevice(0, false);
  EXPECT_TRUE(m_messages.isEmpty());
  // Storing into a slot and saving all presets are the user's device requests: they say why
  // nothing happened, and the slot keeps its name.
  const std::function<void()> requests[] = {[&] {
                                              dlg->m_nPreset = 3;
                                              dlg->m_strName = "Night";
                                              dlg->SavePresetAs();
                                            },
                                            [&] { Commands().ReadStoredPresets(); }};
  for (const auto& request : requests) {
    m_messages.clear();
    AnswerMessage(m_modal, m_messages);
    request();
    EXPECT_EQ(m_messages, QStringList{g_strUsbConnFailEn});
  }
  EXPECT_EQ(std::memcmp(&before, &g_StoredPreset[2], sizeof before), 0);
  EXPECT_EQ(dlg->m_Grid->GetItemText(3, 1), "Bass boost");
  EXPECT_FALSE(g_bShowTransfer);
  EXPECT_FALSE(Display().isVisible());
  EXPECT_EQ(m_pLink->Controller().Command().GetQueueCount(), nQueued);
}

TEST_F(PresetDeviceTest, DisconnectingDuringATransferHidesTheWindowAtOnce) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeLoad);
  ScriptedFiles files;
  files.Then(m_files.filePath("cut"));
  ASSERT_TRUE(Commands().ReadStoredPresets());
  ASSERT_TRUE(Display().isVisible());
  EXPECT_FALSE(dlg->isEnabled());
  m_pView->OnCommand(viewcmd::kConnect);  // disconnects
  EXPECT_FALSE(Display().isVisible());
  EXPECT_TRUE(dlg->isEnabled());
  EXPECT_FALSE(g_bShowTransfer);
}

// The dialog takes the next save when the transfer's end is handled, not at the transmission
// window's next tick: a test handler queued behind the view's looks at it then.
TEST_F(PresetDeviceTest, AfterASaveTheDialogIsReadyWhenTheTransferEnds) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  struct AtEnd {
    int nEnds = 0;
    bool bDialogEnabled = false, bWindowShown = true;
  } atEnd;
  const auto look = m_pLink->Controller().Reports().Connect(&LinkReports::transferDone, [&] {
    ++atEnd.nEnds;
    atEnd.bDialogEnabled = dlg->isEnabled();
    atEnd.bWindowShown = Display().isVisible();
  });
  dlg->m_nPreset = 2;
  dlg->m_strName = "First";
  dlg->SavePresetAs();
  ASSERT_FALSE(dlg->isEnabled());
  ASSERT_TRUE(Pump([&] { return atEnd.nEnds > 0; }));
  EXPECT_TRUE(atEnd.bDialogEnabled);
  EXPECT_FALSE(atEnd.bWindowShown);
  // The second save right away reaches the device too.
  ASSERT_TRUE(WaitUntilSent(device));
  dlg->m_nPreset = 4;
  dlg->m_strName = "Second";
  dlg->SavePresetAs();
  ASSERT_TRUE(Pump([&] { return atEnd.nEnds > 1; }));
  EXPECT_TRUE(atEnd.bDialogEnabled);
  ASSERT_TRUE(WaitUntilSent(device));
  QObject::disconnect(look);
  EXPECT_EQ(NameOf(device.Stored(2).data()), "First");
  EXPECT_EQ(NameOf(device.Stored(4).data()), "Second");
}

// A slot's EQ mode is known only once its data are read: the program here started afresh (it
// has read no slot's data) and recalls slots stored in either mode, from either mode. The last
// system item 5 the processor received carries the recalled preset's mode, the program holds
// it, and the output page shows its bands.
TEST_F(PresetDeviceTest, ARecalledSlotsEqModeReachesTheProcessorAsThePagesShowIt) {
  auto slot4 = device.Stored(4);
  slot4[sim::kOutOffset + 289] = 1;
  device.SetStored(4, slot4);
  auto& output = dynamic_cast<COutputDlg&>(m_pView->OutputDlg());
  const auto bandsShown = [&] {
    int n = 0;
    for (int i = 0; i < 31; ++i) n += output.Control(5200 + i)->isVisible() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], 1) << "the device's current";
  const struct {
    const char* what;
    int nSlot;
    int nMode;
  } recalls[] = {
      {"a 10-band slot from 10 bands", 4, 1},
      {"a 31-band slot from 10 bands", 2, 0},
      {"a 10-band slot from 31 bands", 4, 1},
  };
  for (const auto& r : recalls) {
    SCOPED_TRACE(r.what);
    device.ClearLog();
    auto dlg = OpenProgramDlg(CProgramDlg::kModeLoad);
    dlg->m_nPreset = r.nSlot;
    dlg->LoadPreset();
    ASSERT_TRUE(Pump([] { return g_bOnline && !g_bShowTransfer; }));
    ASSERT_TRUE(WaitUntilSent(device));
    std::optional<sim::SimFrame> last;
    for (const auto& f : Writes())
      if (f.byType == sim::kTypeSystem && f.byCode == lumora::kItemSystemData) last = f;
    ASSERT_TRUE(last);
    EXPECT_EQ(last->payload.at(DeviceSystemBlock::kEqBandMode), r.nMode);
    EXPECT_EQ(device.System()[sim::kSystemDataOffset + DeviceSystemBlock::kEqBandMode], r.nMode);
    EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kEqBandMode], r.nMode);
    EXPECT_EQ(output.CurveBar()->EqModeToggled(), r.nMode == 1);
    EXPECT_EQ(bandsShown(),
              lumora::panels::BandCount(m_pView->Selection().CurrentOutput(), r.nMode == 1));
  }
}

TEST_F(PresetDeviceTest, ScreenshotOfTheDevicePresetDialogWithTheDevicesNames) {
  auto dlg = OpenProgramDlg(CProgramDlg::kModeSave);
  EXPECT_EQ(dlg->m_Grid->GetItemText(2, 1), "Club night");
  SaveShot(dlg->grab().toImage(), "device_preset_dialog_online");
}

// The files saved through the window's commands against the simulated processor, started from its
// factory image as lumora-sim starts: after the read-all, after storing the settings in a slot,
// after recalling a slot never written and after a lock, both file kinds load back without a
// message and leave the same state.
// The current preset as the program holds it: the bytes a file carries of it, the parameter set
// filled into a copy, the lock and its password.
struct Held {
  std::vector<std::uint8_t> image, model;
  bool bLocked = false;
  std::string password;
  bool operator==(const Held&) const = default;
};

// The connection's read up the link's road to the real pages: what they show afterwards, and
// that none of them was called with the send lock held.
class DeviceReadEventsTest : public PresetDeviceTest {
 protected:
  void ChoosePages(CLumoraView&) override {
    m_pViolations = std::make_unique<lumora::test::LockViolations>();
  }
  void PrepareDevice() override {
    PresetDeviceTest::PrepareDevice();
    auto system = device.System();
    system[sim::kSourceSetOffset] = kDeviceSource;
    device.SetSystem(system);
    auto current = device.Current();
    current[sim::kOutOffset + 3 * sim::kOutBlockSize + OutBlock::kLevel] = 123;
    current[sim::kOutOffset + 3 * sim::kOutBlockSize + OutBlock::kLevel + 1] = 0;
    device.SetCurrent(current);
  }
  static constexpr std::uint8_t kDeviceSource = 2;
  std::unique_ptr<lumora::test::LockViolations> m_pViolations;
};

TEST_F(DeviceReadEventsTest, TheReadReachesThePagesWithTheLockFreeAndTheViewTakesTheInput) {
  auto& output = dynamic_cast<COutputDlg&>(m_pView->OutputDlg());
  EXPECT_TRUE(m_pViolations->s_where.isEmpty()) << m_pViolations->s_where.join(',').toStdString();
  // The output page shows the read: open, in the device's 10-band mode, with its levels.
  EXPECT_TRUE(output.CurveBar()->isVisible());
  EXPECT_TRUE(output.CurveBar()->EqModeToggled());
  int nBands = 0;
  for (int i = 0; i < 31; ++i) nBands += output.Control(5200 + i)->isVisible() ? 1 : 0;
  EXPECT_EQ(nBands, lumora::panels::BandCount(m_pView->Selection().CurrentOutput(), true));
  EXPECT_EQ(m_pData->GetOutput(3)->GetLevel(), 123);
  EXPECT_EQ(output.Strip(3)->LevelEdit()->GetValue(), 123);
  // The input page's input is the view's to set, from the input type the device plays.
  EXPECT_EQ(m_pView->Selection().CurrentInput(), kDeviceSource);
  EXPECT_EQ(m_pView->m_btnInputType->GetCurSel(), 2);  // the entry of type 2
}

class PresetRoundTripDeviceTest : public PresetDeviceTest {
 protected:
  void PrepareDevice() override {
    sim::LoadModelFactoryImage(device);
    InitData();  // the factory image was made in this process: start the program afresh
  }
  Held Capture() {
    Held h;
    std::lock_guard lock(g_csSend);
    const PresetImage& p = g_CurPreset;
    h.image.assign(p.name.begin(), p.name.end());
    for (const MusicBlock& m : p.music) h.image.insert(h.image.end(), m.data(), m.data() + 112);
    for (const OutBlock& o : p.out) h.image.insert(h.image.end(), o.data(), o.data() + 296);
    const PresetImage live = g_CurPreset;
    m_pData->FillDeviceImage();
    for (const OutBlock& o : g_CurPreset.out)
      h.model.insert(h.model.end(), o.data(), o.data() + 296);
    for (const MusicBlock& m : g_CurPreset.music)
      h.model.insert(h.model.end(), m.data(), m.data() + 112);
    g_CurPreset = live;
    h.bLocked = g_bDataLocked;
    h.password = g_bDataLocked ? g_strLockPassword : std::string();
    return h;
  }
  // Another preset in the program, so that a load that changed nothing would show.
  void Clobber() {
    std::lock_guard lock(g_csSend);
    for (OutBlock& o : g_CurPreset.out) std::fill_n(o.data(), OutBlock::kBands * 8, 0x21);
    m_pData->LoadFromDeviceImage(g_CurPreset.data(), -1);
    g_strLockPassword = "zzzzzz";
  }

  // Saves both file kinds through the preset menu's commands and loads each back.
  void ExpectFilesLoadBack(const char* pszStage) {
    const QString single = m_files.filePath(QString("%1.qwhs").arg(pszStage));
    const QString all = m_files.filePath(QString("%1.qwha").arg(pszStage));
    ScriptedFiles& files = m_fileDialogs;

    files.Then(QString(single));
    m_pView->OnCommand(viewcmd::kSavePresetFile);
    ASSERT_TRUE(QFile::exists(single)) << pszStage;
    const Held savedSingle = Capture();
    Clobber();
    files.Then(QString(single));
    m_pView->OnCommand(viewcmd::kLoadPresetFile);
    ASSERT_TRUE(WaitUntilSent(device));
    EXPECT_TRUE(Capture() == savedSingle) << pszStage << ": single preset";

    files.Then(QString(all));
    m_pView->OnCommand(viewcmd::kSaveAllPresets);
    ASSERT_TRUE(Pump([&] { return QFile::exists(all) && !g_bShowTransfer; })) << pszStage;
    ASSERT_TRUE(WaitUntilSent(device));
    const Held savedAll = Capture();
    Clobber();
    files.Then(QString(all));
    m_pView->OnCommand(viewcmd::kLoadAllPresets);
    ASSERT_TRUE(WaitUntilSent(device));
    EXPECT_TRUE(Capture() == savedAll) << pszStage << ": all presets";
    EXPECT_FALSE(m_modal.m_seen.contains("CMessageBox"))
        << pszStage << ": " << m_modal.m_seen.join(", ").toStdString();
  }

  ScriptedFiles m_fileDialogs;
};

TEST_F(PresetRoundTripDeviceTest, FilesSavedAgainstTheFactoryProcessorLoadBackAtEveryStage) {
  ExpectFilesLoadBack("read-all");

  auto save = OpenProgramDlg(CProgramDlg::kModeSave);
  save->m_nPreset = 3;
  save->m_strName = "Bass Test";
  save->SavePresetAs();
  ASSERT_TRUE(WaitUntilSent(device));
  EXPECT_FALSE(g_bDataLocked) << "the slot save left the preset open";
  ExpectFilesLoadBack("slot-save");

  // A slot never written holds the factory preset under a blank name: recalled, it is open.
  auto load = OpenProgramDlg(CProgramDlg::kModeLoad);
  load->m_nPreset = 1;
  load->LoadPreset();
  ASSERT_TRUE(Pump([] { return g_bOnline && !g_bShowTransfer; }));
  ASSERT_TRUE(WaitUntilSent(device));
  EXPECT_EQ(device.Stored(1)[sim::kOutOffset + 288], ' ');
  EXPECT_FALSE(g_bDataLocked);
  ExpectFilesLoadBack("empty-slot");

  AnswerPassword(m_modal, "Ab3$x9");
  m_pView->OnCommand(viewcmd::kLock);
  ASSERT_TRUE(g_bDataLocked);
  ASSERT_TRUE(WaitUntilSent(device));
  ExpectFilesLoadBack("locked");
  EXPECT_TRUE(g_bDataLocked);
  EXPECT_EQ(g_strLockPassword, "Ab3$x9");
}

// A locked preset loaded from a file while connected: the load's own send gives the device the
// file's password with the lock, so after a reconnect the preset still opens with that password
// and gives back its true outputs. The program starts each load as after a restart: no lock, no
// password.
class LockedFileLoadTest : public PresetDeviceTest {
 protected:
  static constexpr const char* kPassword = "Ab3$x9";

  void ForgetLock() {
    std::lock_guard lock(g_csSend);
    g_bDataLocked = false;
    g_bUnlocked = false;
    g_strLockPassword.clear();
  }
  void Lock() {
    AnswerPassword(m_modal, kPassword);
    m_pView->OnCommand(viewcmd::kLock);
    ASSERT_TRUE(g_bDataLocked);
    ASSERT_TRUE(WaitUntilSent(device));
  }
  void Load(int nCommand, const QString& path) {
    m_fileDialogs.Then(QString(path));
    m_pView->OnCommand(nCommand);
    ASSERT_TRUE(WaitUntilSent(device));
  }
  // plain: the locked preset as the program held it, outputs unmasked.
  void ExpectLockSurvivesAReconnect(const PresetImage& plain) {
    ASSERT_TRUE(g_bDataLocked);
    // What the load sent: the password masked in output 1's name bytes 2..7.
    const auto loaded = device.Current();
    std::string sent;
    for (int i = 290; i < 296; ++i) sent += char(loaded[sim::kOutOffset + i] ^ kKey);
    EXPECT_EQ(sent, kPassword);

    ForgetLock();
    for (auto& out : g_CurPreset.out) std::memset(out.data(), 0, sizeof out);
    ASSERT_TRUE(Reconnect());
    EXPECT_TRUE(g_bDataLocked);
    EXPECT_EQ(g_strLockPassword, kPassword);
    AnswerPassword(m_modal, kPassword);
    m_pView->OnCommand(viewcmd::kLock);
    ASSERT_FALSE(g_bDataLocked) << "the file's password was refused";
    ASSERT_TRUE(WaitUntilSent(device));
    // The device now holds the true outputs plain, output 1's name field aside.
    const auto open = device.Current();
    EXPECT_EQ(open[sim::kOutOffset + 288], ' ');
    EXPECT_EQ(std::memcmp(open.data() + sim::kOutOffset, plain.out[0].data(), 288), 0);
    for (int k = 1; k < kOutputs; ++k)
      EXPECT_EQ(std::memcmp(open.data() + sim::kOutOffset + k * sim::kOutBlockSize,
                            plain.out[k].data(), sim::kOutBlockSize),
                0)
          << "output " << k + 1;
  }

  ScriptedFiles m_fileDialogs;
};

TEST_F(LockedFileLoadTest, ASinglePresetFileLoadedLockedOpensAfterAReconnect) {
  Lock();
  const QString path = m_files.filePath("locked.qwhs");
  m_fileDialogs.Then(QString(path));
  m_pView->OnCommand(viewcmd::kSavePresetFile);
  ASSERT_TRUE(QFile::exists(path));
  const PresetImage plain = g_CurPreset;
  ForgetLock();
  Load(viewcmd::kLoadPresetFile, path);
  ExpectLockSurvivesAReconnect(plain);
}

TEST_F(LockedFileLoadTest, AnAllPresetsFileLoadedLockedOpensAfterAReconnect) {
  Lock();
  const QString path = m_files.filePath("locked.qwha");
  m_fileDialogs.Then(QString(path));
  m_pView->OnCommand(viewcmd::kSaveAllPresets);
  ASSERT_TRUE(Pump([&] { return QFile::exists(path) && !g_bShowTransfer; }));
  ASSERT_TRUE(WaitUntilSent(device));
  const PresetImage plain = g_CurPreset;
  ForgetLock();
  Load(viewcmd::kLoadAllPresets, path);
  ExpectLockSurvivesAReconnect(plain);
}

// The older all-presets file is never written by the program: built here from its layout, with
// the current preset locked as such a file holds it (every output byte but the marker masked).
TEST_F(LockedFileLoadTest, AnOlderAllPresetsFileLoadedLockedOpensAfterAReconnect) {
  // The file's blocks name the roles its role table holds, as the program's own blocks do once a
  // device read has given each output its role.
  PresetImage plain = g_CurPreset;
  for (int k = 0; k < kOutputs; ++k)
    plain.out[k].data()[OutBlock::kSpkType] = g_DevSys.system_spk_type[static_cast<std::size_t>(k)];
  std::uint8_t* pField = plain.data() + lumora::model::kLockMarkerOffset;
  pField[0] = '!';
  pField[1] = g_DevSys.system_data[DeviceSystemBlock::kEqBandMode];
  std::memcpy(pField + 2, kPassword, 6);
  PresetImage masked = plain;
  lumora::model::XorOutputBlocks(masked);
  masked.data()[lumora::model::kLockMarkerOffset] = '!';

  const std::string id = CLumoraDoc::kAllFileIdCurrent;
  std::vector<std::uint8_t> file{static_cast<std::uint8_t>(id.size())};
  file.insert(file.end(), id.begin(), id.end());
  for (int p = 1; p <= kStoredPresets; ++p) {
    const auto stored = device.Stored(p);
    file.insert(file.end(), stored.begin(), stored.end());
  }
  file.insert(file.end(), masked.data(), masked.data() + PresetImage::kSize);
  // The 24 settings bytes in the file's order, the program's own values.
  const DeviceSystemBlock& sys = g_DevSys;
  const std::pair<const std::uint8_t*, int> settings[] = {
      {&sys.pc_source_set[0], 1}, {&sys.system_data[2], 1},     {&sys.system_data[0], 2},
      {&sys.pc_source_set[1], 1}, {&sys.system_data[3], 1},     {&sys.pc_source_set[2], 6},
      {&sys.system_data[4], 3},   {&sys.system_spk_type[0], 8}, {&sys.system_extra[1], 1}};
  for (const auto& [p, n] : settings) file.insert(file.end(), p, p + n);
  ASSERT_EQ(file.size(), 1 + id.size() + 7 * PresetImage::kSize + 24);
  const QString path = m_files.filePath("locked.znaa");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
  out.close();

  Load(viewcmd::kLoadAllPresets, path);
  ExpectLockSurvivesAReconnect(plain);
}

// A file of any kind that cannot be read: the message, and the lock, the unlock and the password
// as they were; nothing reaches the device.
TEST_F(LockedFileLoadTest, ABadFileOfAnyKindLeavesTheLockAsItWasAndSendsNothing) {
  const struct {
    const char* pszName;
    int nCommand;
    const char* pszMessage;
  } files[] = {{"bad.qwhs", viewcmd::kLoadPresetFile, "Read presets file  error!"},
               {"bad.qwha", viewcmd::kLoadAllPresets, "Read all presets file error!"},
               {"bad.znaa", viewcmd::kLoadAllPresets, "Read all presets file error!"}};
  for (const auto& f : files) {
    QFile bad(m_files.filePath(f.pszName));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x05not a preset file");
  }
  Lock();
  for (const bool bLocked : {true, false}) {
    if (!bLocked) {  // opened with its password: the unlock flag is set, the password kept
      AnswerPassword(m_modal, kPassword);
      m_pView->OnCommand(viewcmd::kLock);
      ASSERT_TRUE(WaitUntilSent(device));
    }
    device.ClearLog();
    for (const auto& f : files) {
      SCOPED_TRACE(std::string(f.pszName) + (bLocked ? ", locked" : ", unlocked"));
      m_messages.clear();
      AnswerMessage(m_modal, m_messages);
      m_fileDialogs.Then(m_files.filePath(f.pszName));
      m_pView->OnCommand(f.nCommand);
      ASSERT_TRUE(WaitUntilSent(device));
      EXPECT_EQ(m_messages, QStringList{f.pszMessage});
      EXPECT_EQ(g_bDataLocked, bLocked);
      EXPECT_EQ(g_bUnlocked, !bLocked);
      EXPECT_EQ(g_strLockPassword, kPassword);
      EXPECT_EQ(m_pView->m_btnLock->IsToggled(), bLocked);
      EXPECT_TRUE(Writes().empty());
    }
  }
}

}  // namespace

// The mixer and the advanced settings dialog through the whole program and the simulated
// processor: a mixer row and an advanced limiter edit leave as the exact item frames, a source
// switch in progress keeps the mixer shut, and an address applied in the advanced dialog is
// stored and used by the next network connection (the simulator on 127.0.0.1).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/NumEdit.h"
#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/PresetLock.h"
#include "model/SpeakerRoles.h"
#include "panels/input/Adv_Seting.h"
#include "panels/input/PopuMixInput.h"
#include "panels/input/RouteMixCom.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimImage.h"
#include "tools/sim/SimTcpServer.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using lumora::link::test::NoNetwork;
// Command ids that the view's OnCommand takes for the mixer, the advanced dialog and the
// high-level source. The tests send them directly instead of clicking buttons.
constexpr int kMixerButton = 2854, kAdvancedCommand = 728, kHiLevelButton = 2826;

// Only 127.0.0.1 answers; every address of 127/8 counts as the local subnet.
class LoopbackProbe : public lumora::link::NetProbe {
 public:
  std::vector<lumora::link::NetAdapter> Adapters() override { return {{"127.0.0.1", "255.0.0.0"}}; }
  bool Ping(const std::string& strIp, std::chrono::milliseconds) override {
    return strIp == "127.0.0.1";
  }
};

// An open preset: nothing is scrambled on the wire.
void OpenPreset(lumora::sim::SimDevice& device) {
  // The edited image goes back through SetCurrent. It runs from SetUp, before the program first
  // reads the device, so the very first read sees the unlocked marker.
  auto image = device.Current();
  image[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
  device.SetCurrent(image);
}

// Activating the window first lets setFocus take effect. Only a line edit is selected, so the
// typed text replaces its old value. Return commits the value, and processEvents runs the handlers
// before the caller looks at the model or the log.
void TypeInto(QWidget* w, const QString& text) {
  QApplication::setActiveWindow(w->window());
  w->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
  QTest::keyClicks(w, text);
  QTest::keyClick(w, Qt::Key_Return);
  QApplication::processEvents();
}

// Keeps every write of type 4 with the given item, on any channel. Callers check byCode themselves
// to pin down the output.
std::vector<lumora::sim::SimFrame> Writes(const lumora::sim::SimDevice& device, int nItem) {
  std::vector<lumora::sim::SimFrame> found;
  for (const auto& e : device.Log())
    if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4 && e.frame.byItem == nItem)
      found.push_back(e.frame);
  return found;
}

class MixerAdvancedEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    OpenPreset(m_device);
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }
  QString IniPath() const { return m_dir.filePath("Vantrel/VantrelV2.ini"); }
  // The whole program on the simulated processor over the fake USB backend, once it has read it.
  bool StartOverUsb(CLumoraApp& app) {
    // Captures by reference because the backend, probe and folder are fixture members that outlive
    // the app.
    app.SetLinkFactory(
        [&](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_dir.filePath("usb-locks").toStdString());
        });
    // The && skips the wait when InitInstance fails. Online with no transfer box showing means the
    // first read of the device has ended; the helper gives up after 30 s.
    return app.InitInstance() &&
           QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000);
  }

  QTemporaryDir m_dir;
  QByteArray m_oldConfig;
  lumora::test::FactoryDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  lumora::test::ScriptedModal m_modal;
};

TEST_F(MixerAdvancedEndToEnd, AMixerRowAndAnAdvancedLimiterEditLeaveAsTheirItems) {
  CLumoraApp app;
  ASSERT_TRUE(StartOverUsb(app));
  CLumoraView& view = *app.View();
  // The high-level source, so the mixer shows its six rows.
  view.OnCommand(kHiLevelButton);
  ASSERT_EQ(g_DevSys.pc_source_set[0], 1);
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));

  // A source switch in progress keeps the mixer shut, with the timed message.
  g_bSourceSwitching = true;
  view.OnCommand(kMixerButton);
  g_bSourceSwitching = false;
  EXPECT_EQ(m_modal.m_seen, QStringList{"CMessageBox"});
  m_modal.m_seen.clear();

  CKTV_OutData& out = *app.Data()->GetOutput(3);
  // The expected row is read from the model before the edit: six high-level mixes and then the
  // Bluetooth pair, with only the second byte changed to 37. A wrong byte anywhere in the frame
  // therefore fails the payload comparison.
  std::vector<std::uint8_t> mix = {out.GetHiLevelMix(0),   37,
                                   out.GetHiLevelMix(2),   out.GetHiLevelMix(3),
                                   out.GetHiLevelMix(4),   out.GetHiLevelMix(5),
                                   out.GetBluetoothMixL(), out.GetBluetoothMixR()};
  m_device.ClearLog();
  // Queued before the command because the dialog runs modally inside OnCommand. Rejecting the
  // dialog afterwards does not withdraw the typed value, which has already gone out as its own
  // write.
  m_modal.Then([](QDialog& dlg) {
    auto& mixer = static_cast<CPopuMixInput&>(dlg);
    TypeInto(mixer.Strip(3).Edit(1), "37");  // output 4, Hi.Level2
    dlg.reject();
  });
  view.OnCommand(kMixerButton);
  ASSERT_EQ(m_modal.m_seen, QStringList{"CPopuMixInput"});
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  auto writes = Writes(m_device, 33);
  // Exactly one frame for item 33, on channel 3, which is output 4 counted from zero.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].byCode, 3);
  EXPECT_EQ(writes[0].payload, mix);

  // Output 6's limiter from the advanced dialog: 0 dBu, code 300.
  CKTV_OutData& six = *app.Data()->GetOutput(5);
  const int attack = six.GetLimiterAttack(), release = six.GetLimiterRelease();
  // Level 300 is 0x012C, sent low byte first as 0x2C 0x01. Attack and release follow, each low
  // byte first, then two zero bytes.
  const std::vector<std::uint8_t> limiter = {0x2C,
                                             0x01,
                                             static_cast<std::uint8_t>(attack),
                                             static_cast<std::uint8_t>(attack >> 8),
                                             static_cast<std::uint8_t>(release),
                                             static_cast<std::uint8_t>(release >> 8),
                                             0,
                                             0};
  // Waits until earlier traffic has drained before clearing the log, so only the limiter edit is
  // counted.
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  m_device.ClearLog();
  m_modal.m_seen.clear();
  m_modal.Then([](QDialog& dlg) {
    auto& adv = static_cast<CAdv_Seting&>(dlg);
    auto* list = static_cast<CListCtrlCl*>(adv.Control(2757));
    // Clicking row 5 of the list selects output 6, which the later checks confirm: the write goes
    // out on channel 5 and GetOutput(5) holds the level.
    const QRect row = list->visualItemRect(list->item(5, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    TypeInto(adv.Control(2758), "0.0");
    dlg.reject();
  });
  view.OnCommand(kAdvancedCommand);
  ASSERT_EQ(m_modal.m_seen, QStringList{"CAdv_Seting"});
  EXPECT_EQ(six.GetLimiterLevel(), 300);
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  writes = Writes(m_device, 35);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].byCode, 5);
  EXPECT_EQ(writes[0].payload, limiter);
  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MixerAdvancedEndToEnd, TheChannelMapShowsTheRolesTheOutputPageShowsAfterADeviceRead) {
  // The device's output blocks carry speaker-type bytes (1, 5, 7, ...) that differ from its
  // role table (6, 12, 15, ...), which the output page shows.
  auto image = m_device.Current();
  // Written into each output block's speaker-type byte. The ASSERT_NE that follows confirms that
  // output 1's block byte really differs from the role table, so the test cannot pass by
  // coincidence.
  const std::uint8_t blockTypes[8] = {1, 5, 7, 11, 21, 18, 1, 5};
  for (std::size_t n = 0; n < 8; ++n)
    image[lumora::sim::kOutOffset + n * lumora::sim::kOutBlockSize + OutBlock::kSpkType] =
        blockTypes[n];
  m_device.SetCurrent(image);
  ASSERT_NE(image[lumora::sim::kOutOffset + OutBlock::kSpkType],
            m_device.System()[lumora::sim::kSpeakerTypeOffset]);
  CLumoraApp app;
  ASSERT_TRUE(StartOverUsb(app));
  QStringList shown;
  m_modal.Then([&](QDialog& dlg) {
    auto* list = static_cast<CListCtrlCl*>(static_cast<CAdv_Seting&>(dlg).Control(2757));
    // Read inside the callback, because the list exists only while the modal dialog is open.
    for (int n = 0; n < 8; ++n) shown << list->item(n, 1)->text();
    dlg.reject();
  });
  app.View()->OnCommand(kAdvancedCommand);
  ASSERT_EQ(shown.size(), 8);
  EXPECT_EQ(shown[0], "FL-Full");
  EXPECT_EQ(shown[4], "L-Subwoofer");
  for (int n = 0; n < 8; ++n) {
    // For each output, the role table, the device's system bytes, the list text and the model's
    // speaker type must all agree. This shows that the block bytes set above are overridden after
    // the read.
    const int nRole = g_byRoleState[kRoleOfOutput + n];
    EXPECT_EQ(nRole, m_device.System()[lumora::sim::kSpeakerTypeOffset + n]) << n;
    EXPECT_EQ(shown[n], QString::fromUtf8(RoleText(nRole, false))) << n;
    EXPECT_EQ(app.Data()->GetOutput(n)->GetSpeakerType(), nRole) << n;
  }
  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(MixerAdvancedEndToEnd, AnAppliedAddressIsStoredAndUsedByTheNextConnection) {
  // Port 0 lets the system choose a free port, which Port() then reports to the dialog and the
  // checks.
  lumora::sim::SimTcpServer server(m_device);
  ASSERT_TRUE(server.Start(0));
  {
    // A loopback address that does not answer: no connection at start-up.
    lumora::platform::IniSettings ini(IniPath());
    ini.Write("Network", "Address", "127.0.0.2");
    ini.Write("Network", "Port", "9");
  }
  lumora::sim::SimHidBackend backend(m_device);
  // With the USB device unplugged, only the network can bring the program online.
  backend.Unplug(0);
  LoopbackProbe probe;
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data,
                           lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, events, backend, probe, lumora::link::LinkTimes{},
                                         m_dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(g_strDeviceIp, "127.0.0.2");
    EXPECT_FALSE(g_bOnline.load());
    m_modal.Then([&](QDialog& dlg) {
      auto& adv = static_cast<CAdv_Seting&>(dlg);
      // Fills in the simulator's real address and port; the apply button must be enabled before it
      // is clicked.
      TypeInto(adv.Control(2739), "127.0.0.1");
      TypeInto(adv.Control(2741), QString::number(server.Port()));
      auto* apply = static_cast<CBitButton*>(adv.Control(2743));
      ASSERT_TRUE(apply->isEnabled());
      QTest::mouseClick(apply, Qt::LeftButton, {}, apply->rect().center());
      dlg.reject();
    });
    app.View()->OnCommand(kAdvancedCommand);
    // Checked after OnCommand returns: the applied address survives the dialog's reject, both in
    // the globals and in the settings file.
    EXPECT_EQ(g_strDeviceIp, "127.0.0.1");
    EXPECT_EQ(g_nDevicePort, server.Port());
    lumora::platform::IniSettings ini(IniPath());
    EXPECT_EQ(ini.Read("Network", "Address").value_or(QString()), QString("127.0.0.1"));
    EXPECT_EQ(ini.Read("Network", "Port").value_or(QString()), QString::number(server.Port()));
    // The ping finds the new address and the program connects to the simulator over TCP.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return g_bOnline.load() && g_nLinkType == 2 && !g_bShowTransfer; }, 30000));
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

}  // namespace

// The input page in the program against the simulated processor: a connector click sends the
// source item and the level page hears of it; band edits by typing, by fader and by a graph drag
// each leave as the band's item frame; input 6 read from the device locks the page until an
// input is picked. (The link clears the device's system flag after a read; the flag's lock is
// shown by the panel tests.)
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ComBoxBtn.h"
#include "controls/NumEdit.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/PresetLock.h"
#include "panels/input/InMode_Dlg.h"
#include "panels/input/InPutDlg.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "panels/output/CFStatic.h"
#include "tests/app/FactoryDevice.h"
#include "tests/link/LinkTestUtil.h"
#include "tests/support/SentWait.h"
#include "tests/view/ViewTestSupport.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

using lumora::link::test::NoNetwork;
using lumora::sim::SimFrame;

constexpr std::size_t kSourceByte = DeviceSystemBlock::kPcSourceSetOffset;
constexpr std::size_t kFlagByte =
    DeviceSystemBlock::kSystemDataOffset + DeviceSystemBlock::kSourceSwitched;

// The band's record as the byte layout gives it: frequency, gain code + 400 (600 when
// bypassed), bandwidth index, slope, type.
std::vector<std::uint8_t> BandPayload(const CFilter& f) {
  const int gain = f.IsBypassed() ? 600 : f.GetGainCode() + 400;
  const int words[] = {f.GetSentFreq(), gain, f.GetBandwidthIndex()};
  std::vector<std::uint8_t> p;
  for (int w : words) {
    p.push_back(static_cast<std::uint8_t>(w & 0xFF));
    p.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  p.push_back(static_cast<std::uint8_t>(f.GetSlopeByte()));
  p.push_back(static_cast<std::uint8_t>(f.GetTypeByte()));
  return p;
}

class InputPageEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    // An open preset: nothing is scrambled on the wire.
    auto image = m_device.Current();
    image[lumora::model::kLockMarkerOffset] = lumora::model::kUnlockedMarker;
    m_device.SetCurrent(image);
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

  void SetDeviceSystem(std::uint8_t bySource, std::uint8_t byFlag) {
    auto sys = m_device.System();
    sys[kSourceByte] = bySource;
    sys[kFlagByte] = byFlag;
    m_device.SetSystem(sys);
  }
  bool Start(CLumoraApp& app) {
    app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_dir.filePath("usb-locks").toStdString());
        });
    if (!app.InitInstance()) return false;
    if (!QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; },
                         lumora::test::kSentWait))
      return false;
    // The view takes clicks again once the transfer window has gone.
    if (!QTest::qWaitFor([&] { return app.View()->isEnabled(); }, lumora::test::kSentWait))
      return false;
    app.View()->OnCommand(viewcmd::kPageInput);
    QApplication::processEvents();
    // What followed the read has gone: a log cleared after this holds the test's own frames.
    return lumora::test::WaitUntilSent(m_device);
  }
  static CInPutDlg& Page(CLumoraApp& app) {
    return dynamic_cast<CInPutDlg&>(*app.View()->InputDlg().Widget());
  }
  std::vector<SimFrame> Writes(std::uint8_t byType, int nCode) const {
    std::vector<SimFrame> found;
    for (const auto& e : m_device.Log())
      if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == byType &&
          e.frame.byCode == nCode)
        found.push_back(e.frame);
    return found;
  }
  // Waits for a write of the band's item whose payload is the band's record now.
  bool BandFrameArrives(int nInput, int nBand, const CFilter& f) const {
    return QTest::qWaitFor(
        [&] {
          for (const SimFrame& w : Writes(lumora::sim::kTypeMusic, nInput))
            if (w.byItem == nBand && w.payload == BandPayload(f)) return true;
          return false;
        },
        lumora::test::kSentWait);
  }
  // Mouse events delivered to the widget itself, as the window would deliver them.
  static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  static void Click(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The click's notice and the strip's message are posted: run them.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  QTemporaryDir m_dir;
  QByteArray m_oldConfig;
  lumora::test::FactoryDevice m_device;
  lumora::sim::SimHidBackend m_backend{m_device};
  NoNetwork m_probe;
  lumora::test::ScriptedModal m_modal;
};

TEST_F(InputPageEndToEnd, ConnectorAndBandEditsReachTheProcessor) {
  SetDeviceSystem(1, 0);
  CLumoraApp app;
  ASSERT_TRUE(Start(app));
  CInPutDlg& page = Page(app);
  ASSERT_TRUE(page.isVisible());
  EXPECT_EQ(app.View()->Selection().CurrentInput(), 1);

  // Connector 2706: input 3, the source item, and the level page hears of the change.
  auto& level = dynamic_cast<CLevel_Delay_Dlg&>(*app.View()->LevelDlg().Widget());
  auto* levelSource3 = static_cast<CBitButton*>(level.Control(4463));
  ASSERT_FALSE(levelSource3->IsToggled());
  m_device.ClearLog();
  Click(page.Strip().Button(2706));
  EXPECT_EQ(app.View()->Selection().CurrentInput(), 3);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const SimFrame& w : Writes(lumora::sim::kTypeSystem, 2))
          if (!w.payload.empty() && w.payload[0] == 3) return true;
        return false;
      },
      lumora::test::kSentWait));
  ASSERT_TRUE(QTest::qWaitFor([&] { return levelSource3->IsToggled(); }, lumora::test::kSentWait));
  // The view's input-type list shows AUX.
  EXPECT_EQ(app.View()->m_btnInputType->GetCurSel(), 1);

  CMusic_InData& input = *app.Data()->GetMusicInput(3);
  // Typed: band 3's gain.
  QWidget* pEdit = page.Control(3652);
  page.activateWindow();
  QApplication::setActiveWindow(&page);
  pEdit->setFocus(Qt::MouseFocusReason);
  static_cast<CNumEdit*>(pEdit)->selectAll();
  QTest::keyClicks(pEdit, "4.5");
  page.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(input.GetBand(2)->GetGainCode(), 245);
  EXPECT_TRUE(BandFrameArrives(3, 2, *input.GetBand(2)));

  // The fader: band 6 dragged up by its thumb.
  auto* fader = static_cast<CBitmapSlider*>(page.Control(3855));
  const int before = input.GetBand(5)->GetGainCode();
  const QPoint thumb(fader->width() / 2, fader->PosToPixel(fader->GetPos()));
  QTest::mousePress(fader, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(fader, thumb + QPoint(0, -30));
  QTest::mouseRelease(fader, Qt::LeftButton, {}, thumb + QPoint(0, -30));
  ASSERT_TRUE(QTest::qWaitFor([&] { return input.GetBand(5)->GetGainCode() > before; },
                              lumora::test::kSentWait));
  EXPECT_TRUE(BandFrameArrives(3, 5, *input.GetBand(5)));

  // The graph: the first band whose handle the pointer picks up is dragged up.
  CCFStatic& graph = page.Graph();
  int nBand = -1;
  QPoint at;
  for (int n = 0; n < 15 && nBand < 0; ++n) {
    const CFilter& f = *input.GetBand(n);
    at = QPoint((f.m_rcHandle.left + f.m_rcHandle.right) / 2,
                (f.m_rcHandle.top + f.m_rcHandle.bottom) / 2);
    Mouse(&graph, QEvent::MouseMove, at, Qt::NoButton);
    Mouse(&graph, QEvent::MouseMove, at, Qt::NoButton);
    if (graph.ActiveFilter() == &f && graph.IsHit()) nBand = n;
  }
  ASSERT_GE(nBand, 0);
  CFilter& dragged = *input.GetBand(nBand);
  const int gainBefore = dragged.GetGainCode();
  Mouse(&graph, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(&graph, QEvent::MouseMove, at + QPoint(0, -25), Qt::LeftButton);
  Mouse(&graph, QEvent::MouseButtonRelease, at + QPoint(0, -25), Qt::NoButton);
  ASSERT_GT(dragged.GetGainCode(), gainBefore);
  EXPECT_TRUE(BandFrameArrives(3, nBand, dragged));
  // The page's fields follow the drag once the graph tells it.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return static_cast<CNumEdit*>(page.Control(3650 + nBand))->GetValue() ==
               dragged.GetGainCode();
      },
      lumora::test::kSentWait));

  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

// A first connect to a processor in its factory state, as lumora-sim starts: the input page shows
// the input's own factory bands, spread over the band frequencies at 0 dB, and a flat curve (no
// crossover rolls off within the graph).
TEST_F(InputPageEndToEnd, AFirstConnectShowsTheFactoryInput) {
  static const int kBandHz[15] = {20,   32,   53,   87,   143,  235,   386,  632,
                                  1035, 1696, 2778, 4551, 7455, 12210, 20000};
  SetDeviceSystem(1, 0);
  CLumoraApp app;
  ASSERT_TRUE(Start(app));
  CInPutDlg& page = Page(app);
  ASSERT_EQ(app.View()->Selection().CurrentInput(), 1);
  for (int n = 0; n < 15; ++n) {
    EXPECT_EQ(static_cast<CNumEdit*>(page.Control(3550 + n))->GetValue(), kBandHz[n]) << n;
    EXPECT_EQ(static_cast<CNumEdit*>(page.Control(3650 + n))->text(), "0.0") << n;
  }
  const CMusic_InData& input = *app.Data()->GetMusicInput(1);
  EXPECT_EQ(input.GetHighPass()->GetFreq(), 20);
  EXPECT_EQ(input.GetLowPass()->GetFreq(), 20000);
  EXPECT_EQ(input.GetGain(), 600);
  ASSERT_GT(input.m_nGraphHeight, 0);
  for (int i = 0; i < kGraphPoints; ++i)
    ASSERT_NEAR(input.m_ptfCurve[i].y, input.m_ptfCurve[kGraphPoints / 2].y, 0.5) << "point " << i;

  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

// The processor switched its source by itself: its status reply reaches the link, which announces
// it; the view's input-type list and the input page follow, and nothing is sent back.
TEST_F(InputPageEndToEnd, ASourceTheDeviceSwitchedToIsShownByTheViewAndThePage) {
  SetDeviceSystem(1, 0);
  CLumoraApp app;
  ASSERT_TRUE(Start(app));
  CInPutDlg& page = Page(app);
  ASSERT_EQ(app.View()->Selection().CurrentInput(), 1);
  ASSERT_EQ(app.View()->m_btnInputType->GetCurSel(), 0);
  const int nRefreshes = page.RefreshCount();
  m_device.ClearLog();
  SetDeviceSystem(3, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.View()->Selection().CurrentInput() == 3; }, 30000));
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  EXPECT_EQ(app.View()->m_btnInputType->GetCurSel(), 1);
  EXPECT_GT(page.RefreshCount(), nRefreshes);
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  EXPECT_TRUE(Writes(lumora::sim::kTypeSystem, 2).empty());

  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(InputPageEndToEnd, InputOffFromTheDeviceLocksThePageUntilAnInputIsPicked) {
  SetDeviceSystem(6, 0);
  CLumoraApp app;
  ASSERT_TRUE(Start(app));
  CInPutDlg& page = Page(app);
  EXPECT_EQ(app.View()->Selection().CurrentInput(), 6);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 6);
  EXPECT_FALSE(page.Control(3650)->isEnabled());
  EXPECT_FALSE(page.Graph().isEnabled());
  EXPECT_EQ(page.Graph().GetDrawMode(), CCFStatic::kUnbound);
  // Nothing of the music inputs is written while the page shows no input.
  m_device.ClearLog();
  Click(page.Control(3950));
  Click(page.Control(3951));
  ASSERT_TRUE(lumora::test::WaitUntilSent(m_device));
  for (int n = 0; n < 6; ++n) EXPECT_TRUE(Writes(lumora::sim::kTypeMusic, n).empty()) << n;

  // Hi.Level picked: the page edits again and the source goes out.
  Click(page.Control(3961));
  EXPECT_EQ(app.View()->Selection().CurrentInput(), 1);
  EXPECT_TRUE(page.Control(3650)->isEnabled());
  EXPECT_EQ(page.Graph().GetDrawMode(), CCFStatic::kMusic);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto w = Writes(lumora::sim::kTypeSystem, 2);
        return !w.empty() && w.back().payload.at(0) == 1;
      },
      lumora::test::kSentWait));

  app.MainFrame()->close();
  EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace

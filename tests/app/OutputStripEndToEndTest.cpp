// The whole program against the simulated processor: a level typed into an output strip on a
// linked output leaves as the level items of both outputs, with the same change on the partner;
// the delay unit keys re-render the delays the outputs hold, so a step moves from there; the
// subwoofer fader follows a subwoofer strip's level, and a click into its field changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/LumoraApp.h"
#include "app/MainFrame.h"
#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "link/LinkGlobals.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelEvents.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "platform/qt/IniSettings.h"
#include "tests/app/SimAppSession.h"
#include "tests/support/RoleMenu.h"
#include "tests/support/SentWait.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimHidBackend.h"
#include "tools/sim/SimTcpServer.h"
#include "view/LumoraView.h"
#include "view/ViewLink.h"

namespace {

void SetLevel(lumora::sim::SimPresetImage& image, int nOutput, int nLevel) {
  const std::size_t at = PresetImage::kOutOffset + 296 * static_cast<std::size_t>(nOutput);
  image[at + OutBlock::kOn] = 1;
  image[at + OutBlock::kLevel] = static_cast<std::uint8_t>(nLevel & 0xFF);
  image[at + OutBlock::kLevel + 1] = static_cast<std::uint8_t>(nLevel >> 8);
}

TEST(OutputStripEndToEnd, LevelTypedOnALinkedOutputLeavesForBothOutputs) {
  lumora::test::SimAppSession session;
  ASSERT_TRUE(session.Started());
  lumora::sim::SimDevice& device = session.device;
  // CH1 at -10.0 dB and CH2 at -15.0 dB on the device.
  auto image = device.Current();
  SetLevel(image, 0, 500);
  SetLevel(image, 1, 450);
  device.SetCurrent(image);

  lumora::sim::SimHidBackend backend(device);
  lumora::test::LoopbackProbe probe;
  {
    CLumoraApp app;
    app.SetLinkFactory([&](CKTV_Data& data,
                           lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
      return std::make_unique<CViewLink>(data, events, backend, probe, lumora::link::LinkTimes{},
                                         session.dir.filePath("usb-locks").toStdString());
    });
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    auto* page = dynamic_cast<COutputDlg*>(&app.View()->OutputDlg());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return page->Strip(0)->LevelEdit()->GetValue() == 500; }, 30000));
    // CH1 and CH2 linked, as the L/R link leaves them.
    {
      lumora::model::SendLock lock(g_csSend);
      g_nLinkGroup[1] = g_nLinkGroup[0];
    }
    device.ClearLog();

    // The user types -5.0 dB into CH1's level and presses Enter.
    CNumEdit* edit = page->Strip(0)->LevelEdit();
    QWidget* window = page->Widget()->window();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The view takes input again once the transfer window has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isEnabled(); }, 30000));
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "-5.0");
    QTest::keyClick(edit, Qt::Key_Return);

    // Both level items, and nothing else of the edit, once all it sent has gone.
    const auto levelWrites = [&] {
      std::vector<lumora::sim::SimFrame> v;
      for (const auto& e : device.Log())
        if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4) v.push_back(e.frame);
      return v;
    };
    ASSERT_TRUE(lumora::test::WaitUntilSent(device));
    const auto writes = levelWrites();
    ASSERT_EQ(writes.size(), 2u);
    for (int n = 0; n < 2; ++n) {
      SCOPED_TRACE(n);
      const auto& f = writes[static_cast<std::size_t>(n)];
      EXPECT_EQ(f.byCode, n) << "outputs in order";
      EXPECT_EQ(f.byItem, OutBlock::kLevelItem);
      // The level item goes without the link flag even from a linked output.
      EXPECT_EQ(f.byLink, 0);
      // Payload: on, polarity, level (LE), delay (LE), ...: CH1 550, CH2 500.
      ASSERT_GE(f.payload.size(), 4u);
      EXPECT_EQ(f.payload[0], 1);
      const int nLevel = f.payload[2] | (f.payload[3] << 8);
      EXPECT_EQ(nLevel, n == 0 ? 550 : 500);
    }
    EXPECT_EQ(app.Data()->GetOutput(1)->GetLevel(), 500);
    EXPECT_EQ(page->Strip(1)->LevelEdit()->GetValue(), 500);
    app.MainFrame()->close();
    EXPECT_EQ(app.ExitInstance(), 0);
  }
}

// The program online to the simulated processor, as a user finds it after start-up.
class OutputStripOnSim : public ::testing::Test {
 protected:
  void Start() {
    ASSERT_TRUE(m_session.Started());
    m_app.SetLinkFactory(
        [this](CKTV_Data& data, lumora::ModelEvents& events) -> std::unique_ptr<ShellLink> {
          return std::make_unique<CViewLink>(data, events, m_backend, m_probe,
                                             lumora::link::LinkTimes{},
                                             m_session.dir.filePath("usb-locks").toStdString());
        });
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_TRUE(QTest::qWaitFor([] { return g_bOnline.load() && !g_bShowTransfer; }, 30000));
    ASSERT_TRUE(lumora::test::WaitUntilSent(Device()));
    m_pPage = dynamic_cast<COutputDlg*>(&m_app.View()->OutputDlg());
    ASSERT_NE(m_pPage, nullptr);
    QWidget* window = m_pPage->window();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The view takes input again once the transfer window has gone.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_pPage->isEnabled() && window->isEnabled(); }, 30000));
  }
  void TearDown() override {
    if (m_app.MainFrame()) {
      m_app.MainFrame()->close();
      EXPECT_EQ(m_app.ExitInstance(), 0);
    }
  }
  lumora::sim::SimDevice& Device() { return m_session.device; }
  CKTV_OutData& Out(int n) { return *m_app.Data()->GetOutput(n); }
  void SetRole(int n, int nRole) { lumora::test::GiveRole(*m_pPage, Device(), n, nRole); }
  // A click as the mouse gives it, then the notices it posted.
  static void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // Clicks into a field, types over its text and presses Enter.
  static void Type(CNumEdit* edit, const char* pszText) {
    Click(edit);
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, pszText);
    QTest::keyClick(edit, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static void Key(QWidget* w, Qt::Key key) {
    QTest::keyClick(w, key);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // The level items (which carry the delay) written to output n so far.
  std::vector<lumora::sim::SimFrame> LevelItems(int n) {
    std::vector<lumora::sim::SimFrame> v;
    for (const auto& e : Device().Log())
      if (e.frame.byKind == lumora::sim::kKindWrite && e.frame.byType == 4 && e.frame.byCode == n &&
          e.frame.byItem == OutBlock::kLevelItem)
        v.push_back(e.frame);
    return v;
  }
  static int DelayOf(const lumora::sim::SimFrame& f) {
    // Payload: on, polarity, level (LE), delay (LE), ...
    return f.payload.size() >= 6 ? f.payload[4] | (f.payload[5] << 8) : -1;
  }

  lumora::test::SimAppSession m_session;
  lumora::sim::SimHidBackend m_backend{m_session.device};
  lumora::test::LoopbackProbe m_probe;
  CLumoraApp m_app;
  COutputDlg* m_pPage = nullptr;
};

// A delay typed in one unit, the page switched to another unit, then one Up step in the field.
struct UnitCase {
  const char* pszName;
  int nOutput;     // 0..7
  int nUnitTyped;  // 1 ms, 2 cm, 3 inch
  const char* pszTyped;
  int nUnitAfter;
  int nTypedAtLeast;  // steps the typed text is worth, at least
};

class DelayUnitOnSim : public OutputStripOnSim, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(DelayUnitOnSim, UnitKeyShowsTheDelayHeldAndAStepMovesFromIt) {
  const UnitCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto unitKey = [&](int nUnit) { return m_pPage->Control(2683 + nUnit - 1); };
  Click(unitKey(c.nUnitTyped));
  ASSERT_EQ(m_pPage->View().DelayUnit(), c.nUnitTyped);
  Device().ClearLog();

  CNumEdit* field = m_pPage->Strip(c.nOutput)->DelayEdit();
  ASSERT_NO_FATAL_FAILURE(Type(field, c.pszTyped));
  const int nTyped = Out(c.nOutput).GetDelay();
  ASSERT_GE(nTyped, c.nTypedAtLeast);

  Click(unitKey(c.nUnitAfter));
  ASSERT_EQ(m_pPage->View().DelayUnit(), c.nUnitAfter);
  EXPECT_EQ(field->GetValue(), nTyped) << "the field shows the delay the output holds";
  EXPECT_EQ(Out(c.nOutput).GetDelay(), nTyped);

  Click(field);
  ASSERT_TRUE(field->hasFocus());
  Key(field, Qt::Key_Up);
  ASSERT_TRUE(lumora::test::WaitUntilSent(Device()));

  // One step of the new unit up from the typed delay: never back near zero.
  const int nStepped = Out(c.nOutput).GetDelay();
  EXPECT_GT(nStepped, nTyped);
  EXPECT_LE(nStepped, nTyped + 6);
  const auto items = LevelItems(c.nOutput);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(DelayOf(items.back()), nStepped);
  for (const auto& f : items) EXPECT_GE(DelayOf(f), nTyped) << "no item with a lost delay";
  EXPECT_EQ(field->GetValue(), nStepped);
}

INSTANTIATE_TEST_SUITE_P(Units, DelayUnitOnSim,
                         ::testing::Values(UnitCase{"Out3MsThenCm", 2, 1, "3", 2, 144},
                                           UnitCase{"Out3CmThenMs", 2, 2, "100", 1, 130},
                                           UnitCase{"Out2MsThenInch", 1, 1, "3", 3, 144}),
                         [](const auto& info) {
                           return std::string(info.param.pszName);
                         });  // 3 ms, then inch

TEST_F(OutputStripOnSim, SubwooferStripLevelMovesTheSubwooferFader) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The processor's outputs 5 and 6 play the left and right subwoofers: the one subwoofer is
  // offered only once the right one is given up, as a user must.
  ASSERT_NO_FATAL_FAILURE(SetRole(5, kRoleNone));
  ASSERT_NO_FATAL_FAILURE(SetRole(4, kRoleSub));
  Click(m_pPage->Control(2836));  // the SUB key shows the subwoofer fader
  auto* subField = qobject_cast<CNumEdit*>(m_pPage->Control(2837));
  auto* subFader = qobject_cast<CBitmapSlider*>(m_pPage->Control(2835));
  ASSERT_TRUE(subField && subFader);
  ASSERT_TRUE(subField->isVisible());
  ASSERT_EQ(subFader->GetValue(), Out(4).GetLevel());

  ASSERT_NO_FATAL_FAILURE(Type(m_pPage->Strip(4)->LevelEdit(), "-20"));
  ASSERT_EQ(Out(4).GetLevel(), 400);
  EXPECT_EQ(subField->GetValue(), 400);
  EXPECT_EQ(subFader->GetValue(), 400);
}

TEST_F(OutputStripOnSim, ClickIntoTheSubwooferFieldChangesNoLevel) {
  auto image = m_session.device.Current();
  SetLevel(image, 4, 596);
  SetLevel(image, 5, 595);
  m_session.device.SetCurrent(image);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(SetRole(4, kRoleSubLeft));
  ASSERT_NO_FATAL_FAILURE(SetRole(5, kRoleSubRight));
  ASSERT_EQ(Out(4).GetLevel(), 596);
  ASSERT_EQ(Out(5).GetLevel(), 595);
  Click(m_pPage->Control(2836));
  auto* subField = qobject_cast<CNumEdit*>(m_pPage->Control(2837));
  ASSERT_TRUE(subField && subField->isVisible());
  EXPECT_EQ(subField->GetValue(), 595) << "the lowest subwoofer level";
  Device().ClearLog();

  // Into the field and out again, typing nothing.
  Click(subField);
  ASSERT_TRUE(subField->hasFocus());
  m_pPage->Strip(0)->LevelEdit()->setFocus(Qt::MouseFocusReason);
  ASSERT_FALSE(subField->hasFocus());
  ASSERT_TRUE(lumora::test::WaitUntilSent(Device()));

  EXPECT_EQ(Out(4).GetLevel(), 596);
  EXPECT_EQ(Out(5).GetLevel(), 595);
  EXPECT_TRUE(LevelItems(4).empty());
  EXPECT_TRUE(LevelItems(5).empty());
}

}  // namespace

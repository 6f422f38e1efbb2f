// A master moved as the link opens, before it has left and before the connection's read of the
// system items is answered, on the simulated processor: the read's reply brings the processor's
// older value, yet the value the user set is the one that reaches the processor last and the
// one the page shows; the bytes the user did not touch are the processor's. The test takes the
// worker's steps itself, so the read comes between the move and its frame however fast the
// machine runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstddef>
#include <optional>
#include <string>

#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "link/LinkController.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/SystemItems.h"
#include "tests/view/SimView.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimImage.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"

namespace {

using lumora::test::SimView;
namespace sim = lumora::sim;

// A master field, the system item that carries its value, and another byte of that item which
// the user leaves alone.
struct MasterField {
  const char* what;
  int nPage;
  int nEdit, nSpin;
  int nItem;
  std::size_t nByte, nOtherByte;
};
void PrintTo(const MasterField& f, std::ostream* os) { *os << f.what; }

const MasterField kFields[] = {
    // The level page's system master (item 5 byte 0); the noise threshold beside it.
    {"LevelPage", viewcmd::kPageLevel, 2568, 2569, lumora::kItemSystemData, 0, 3},
    // The output page's volume of the high-level input (item 2 byte 3); the phone's beside it.
    {"OutputPage", viewcmd::kPageOutput, 2572, 2573, lumora::kItemSourceSet, 3, 4},
};

constexpr int kDeviceValue = 20, kDeviceOther = 17, kTyped = -25, kUserValue = 60 + kTyped;

template <class T>
T* Find(QWidget& page, int nId) {
  for (T* w : page.findChildren<T*>())
    if (lumora::controls::ControlId(*w) == nId) return w;
  return nullptr;
}

class MasterMoveDuringRead : public ::testing::TestWithParam<MasterField> {
 protected:
  void SetUp() override {
    InitData();
    m_sim.Start();
    m_sim.view->OnCommand(GetParam().nPage);
    QCoreApplication::processEvents();
  }
  LinkController& Link() { return m_sim.link->Controller(); }
  QWidget& Page() {
    return GetParam().nPage == viewcmd::kPageLevel ? *m_sim.view->LevelDlg().Widget()
                                                   : *m_sim.view->OutputDlg().Widget();
  }
  static std::size_t ItemOffset(int nItem) {
    return nItem == lumora::kItemSystemData ? sim::kSystemDataOffset : sim::kSourceSetOffset;
  }
  // The position in the processor's log, from nFrom on, of the first read of the item, or of
  // the last write of it.
  std::optional<std::size_t> FirstRead(int nItem, std::size_t nFrom) const {
    const auto log = m_sim.device.Log();
    for (std::size_t i = nFrom; i < log.size(); ++i)
      if (IsItem(log[i].frame, nItem, sim::kKindRequest)) return i;
    return std::nullopt;
  }
  std::optional<std::size_t> LastWrite(int nItem) const {
    const auto log = m_sim.device.Log();
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < log.size(); ++i)
      if (IsItem(log[i].frame, nItem, sim::kKindWrite)) last = i;
    return last;
  }
  static bool IsItem(const sim::SimFrame& f, int nItem, std::uint8_t byKind) {
    return f.byKind == byKind && f.byType == sim::kTypeSystem && f.byCode == nItem;
  }

  SimView m_sim;
};

TEST_P(MasterMoveDuringRead, TheValueSetReachesTheProcessorLastAndTheRestIsTheProcessors) {
  const MasterField& field = GetParam();
  ASSERT_EQ(g_DevSys.pc_source_set[0], 1) << "high-level input, whose volume is byte 3";
  CNumEdit* pEdit = Find<CNumEdit>(Page(), field.nEdit);
  CNumSpin* pSpin = Find<CNumSpin>(Page(), field.nSpin);
  ASSERT_TRUE(pEdit && pSpin);

  // From here the test takes the worker's steps. The link closes; meanwhile the processor's
  // value (and a byte beside it) changes, as another program or its own keys would change it.
  Link().SuspendWorker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Link().IsWorkerAwake(); }, SimView::kWait));
  Link().DisconnectUsb();
  sim::SimSystemBlock system = m_sim.device.System();
  const std::size_t nAt = ItemOffset(field.nItem);
  ASSERT_NE(system[nAt + field.nByte], kDeviceValue);
  system[nAt + field.nByte] = kDeviceValue;
  system[nAt + field.nOtherByte] = kDeviceOther;
  m_sim.device.SetSystem(system);
  m_sim.device.ClearLog();

  // The link opens again; its worker stays asleep, so the connection's read waits for the
  // test's steps. The user sets the master at once: the window is still free (while the read
  // runs the transfer window holds it), and the read of the system items is queued only once
  // the processor has told its version, before the walk's next turn.
  ASSERT_TRUE(Link().ConnectUsb());
  QApplication::setActiveWindow(pEdit->window());
  pEdit->window()->activateWindow();
  pEdit->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(pEdit->hasFocus());
  pEdit->selectAll();
  QTest::keyClicks(pEdit, QString::number(kTyped));
  QTest::keyClick(pEdit, Qt::Key_Return);
  QCoreApplication::processEvents();
  ASSERT_EQ(pSpin->GetPos(), kUserValue);

  ASSERT_FALSE(FirstRead(field.nItem, 0)) << "the read of the item is still to come";
  const auto step = [&] {
    Link().Usb().UsbTransferStep();
    QCoreApplication::processEvents();
  };
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        step();
        return g_bOnline && !g_bShowTransfer && m_sim.device.LastIsStatusRequest();
      },
      SimView::kWait))
      << "the read done and the walk run dry";

  // In order: the read of the item (answered with the processor's older value), then the
  // user's value written last.
  const auto nRead = FirstRead(field.nItem, 0);
  const auto nWrite = LastWrite(field.nItem);
  ASSERT_TRUE(nRead && nWrite);
  EXPECT_LT(*nRead, *nWrite);
  EXPECT_EQ(m_sim.device.Log()[*nWrite].frame.payload.at(field.nByte), kUserValue);
  system = m_sim.device.System();
  EXPECT_EQ(system[nAt + field.nByte], kUserValue);
  EXPECT_EQ(system[nAt + field.nOtherByte], kDeviceOther) << "the processor's own byte stays";
  // The page shows the value the processor holds, after the read it loaded.
  EXPECT_EQ(pSpin->GetPos(), kUserValue);
}

INSTANTIATE_TEST_SUITE_P(Fields, MasterMoveDuringRead, ::testing::ValuesIn(kFields),
                         [](const ::testing::TestParamInfo<MasterField>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace

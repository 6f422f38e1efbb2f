// The output page's master volume dragged over a link whose replies are slow, on the simulated
// processor: a channel edit made just before the drag still leaves within two turns of the
// change walk, and once the drag ends the volume's last value and the unmute reach the processor.
// The test takes the worker's steps itself, on a clock it moves, so what it counts never depends
// on how fast the machine is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/NumSpin.h"
#include "link/LinkController.h"
#include "link/SystemItems.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/output/OutputDlg.h"
#include "tests/view/SimView.h"
#include "tools/sim/SimClock.h"
#include "tools/sim/SimFault.h"
#include "tools/sim/SimFrame.h"
#include "tools/sim/SimImage.h"
#include "view/PresetCommands.h"

namespace {

using lumora::test::SimView;

constexpr int kSlider = 2571, kSpin = 2573, kMasterOn = 2574;
constexpr int kMoves = 16;

// One gesture on the page's master: pressed, moved one value at a time (each move told to the
// page as the control tells it), released. The control's own timers never tick in between: the
// test ticks them and delivers only the control's posted notices.
struct MasterGesture {
  const char* what;
  std::function<void(COutputDlg&)> press;
  std::function<void(COutputDlg&)> move;
  std::function<void(COutputDlg&)> release;
};
void PrintTo(const MasterGesture& g, std::ostream* os) { *os << g.what; }

CBitmapSlider& Slider(COutputDlg& page) {
  return *qobject_cast<CBitmapSlider*>(page.Control(kSlider));
}
CNumSpin& Spin(COutputDlg& page) { return *qobject_cast<CNumSpin*>(page.Control(kSpin)); }
// A point on the slider that stands for position nPos (the pixels are truncated both ways).
QPoint Thumb(const CBitmapSlider& s, int nPos) {
  int y = s.PosToPixel(nPos);
  while (s.PixelToPos(y) < nPos && y < s.height()) ++y;
  return {s.width() / 2, y};
}

const MasterGesture kGestures[] = {
    // The thumb one value lower at each move; the moving notice's tick tells the page.
    {"a drag of the fader",
     [](COutputDlg& page) {
       CBitmapSlider& s = Slider(page);
       QTest::mousePress(&s, Qt::LeftButton, {}, Thumb(s, s.GetPos()));
     },
     [](COutputDlg& page) {
       CBitmapSlider& s = Slider(page);
       const QPointF at = Thumb(s, s.GetPos() + 1);
       QMouseEvent drag(QEvent::MouseMove, at, s.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
       QApplication::sendEvent(&s, &drag);
       s.OnTimer();
       QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
     },
     [](COutputDlg& page) {
       CBitmapSlider& s = Slider(page);
       QTest::mouseRelease(&s, Qt::LeftButton, {}, Thumb(s, s.GetPos()));
       QCoreApplication::sendPostedEvents(&s, QEvent::MetaCall);
     }},
    // The spin's lower arrow held: each repeat steps it down, each notice tells the page.
    {"the spin's arrow held",
     [](COutputDlg& page) {
       CNumSpin& s = Spin(page);
       QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, s.height() * 3 / 4));
     },
     [](COutputDlg& page) {
       CNumSpin& s = Spin(page);
       s.OnArrowTimer();
       s.OnNoticeTimer();
     },
     [](COutputDlg& page) {
       CNumSpin& s = Spin(page);
       QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, s.height() * 3 / 4));
     }},
};

class MasterDragOnSim : public ::testing::TestWithParam<MasterGesture> {
 protected:
  void SetUp() override {
    InitData();
    m_sim.Start();
    m_sim.view->OnCommand(viewcmd::kPageOutput);
    QCoreApplication::processEvents();
  }
  COutputDlg& Output() { return dynamic_cast<COutputDlg&>(m_sim.view->OutputDlg()); }
  LinkController& Link() { return m_sim.link->Controller(); }

  // Outlives the simulated processor's backend, which keeps its time once handed it.
  lumora::sim::SimClock m_clock;
  SimView m_sim;
};

// What the processor was written from log entry nFrom on, in order: 2 and 5 for the source
// settings and the master (system items), o for output 2's level, ? for anything else.
std::string WritesFrom(const lumora::sim::SimDevice& device, std::size_t nFrom) {
  std::string s;
  const auto log = device.Log();
  for (std::size_t i = nFrom; i < log.size(); ++i) {
    const lumora::sim::SimFrame& f = log[i].frame;
    if (f.byKind != lumora::sim::kKindWrite) continue;
    if (f.byType == lumora::sim::kTypeSystem && (f.byCode == 2 || f.byCode == 5))
      s += static_cast<char>('0' + f.byCode);
    else
      s += f.byType == 4 && f.byCode == 1 && f.byItem == OutBlock::kLevelItem ? 'o' : '?';
  }
  return s;
}

TEST_P(MasterDragOnSim, AChannelEditMadeBeforeTheDragLeavesWithinTwoTurnsOverSlowReplies) {
  const MasterGesture& gesture = GetParam();
  COutputDlg& page = Output();
  // The active source has a volume of its own; the sound is muted, so the drag unmutes it. An
  // edit of another output has already made the preset "Custom": the walk sends only edits.
  qobject_cast<CBitButton*>(page.Control(kMasterOn))->click();
  m_sim.data->GetOutput(7)->SetLevel(400);
  ASSERT_TRUE(m_sim.WaitSent());
  // The view may not yet have shown the new name, which sends it once more: the second wait has
  // the view handle its notice and the name leave.
  ASSERT_TRUE(m_sim.WaitSent());
  ASSERT_EQ(m_sim.device.System()[lumora::sim::kSystemDataOffset + lumora::link::kMasterOnByte],
            0);

  // From here the test takes the worker's steps, and every reply of the processor is slow.
  Link().SuspendWorker();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Link().IsWorkerAwake(); }, SimView::kWait));
  ASSERT_EQ(g_DevSys.pc_source_set[0], 1) << "high-level input, whose volume is byte 3";
  const int nBefore = g_DevSys.pc_source_set[3];
  m_sim.backend.UseClock(m_clock);
  lumora::sim::SimFault slow = lumora::sim::SimFault::Slow(60);
  slow.nCount = 1000;
  m_sim.device.AddFault(slow);
  const auto step = [&] { Link().Usb().UsbTransferStep(); };

  const std::size_t nStart = m_sim.device.LogCount();
  m_sim.data->GetOutput(1)->SetLevel(345);  // just before the drag
  gesture.press(page);
  // A move for every step of the worker: two moves for each turn of the walk, one step to ask
  // it and one to write what it gave.
  for (int n = 0; n < kMoves; ++n) {
    gesture.move(page);
    step();
  }
  const std::string during = WritesFrom(m_sim.device, nStart);
  gesture.release(page);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        step();
        QCoreApplication::processEvents();
        return m_sim.device.LastIsStatusRequest();
      },
      SimView::kWait))
      << "the walk ran dry once the drag had ended";

  const int nLast = g_DevSys.pc_source_set[3];
  EXPECT_EQ(nLast, Slider(page).GetValue());
  EXPECT_LE(nLast, nBefore - kMoves) << "every move went one value down";
  const std::string all = WritesFrom(m_sim.device, nStart);
  EXPECT_LE(during.find('o'), 1u) << during << ": output 2's level within two turns";
  EXPECT_EQ(all.find('?'), std::string::npos) << all;
  EXPECT_EQ(std::count(all.begin(), all.end(), 'o'), 1) << all;
  EXPECT_LT(std::count(all.begin(), all.end(), '2'), kMoves)
      << all << ": the volume's values in between may be skipped";
  // At the processor: the drag's last volume, the sound on, output 2's level.
  const lumora::sim::SimSystemBlock system = m_sim.device.System();
  EXPECT_EQ(system[lumora::sim::kSourceSetOffset + 3], nLast);
  EXPECT_EQ(system[lumora::sim::kSystemDataOffset + lumora::link::kMasterOnByte], 1);
  const lumora::sim::SimPresetImage image = m_sim.device.Current();
  const std::uint8_t* pLevel = image.data() + lumora::sim::kOutOffset +
                               lumora::sim::kOutBlockSize + OutBlock::kLevel;
  EXPECT_EQ(pLevel[0] | (pLevel[1] << 8), 345);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MasterDragOnSim, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<MasterGesture>& info) {
                           return info.index == 0 ? std::string("Fader") : std::string("Spin");
                         });

}  // namespace

// The output page's editors driven by events on the real page and parameter set: graph drags,
// typed values, spins, faders, list choices and buttons; what reaches the model, the link group
// and the change walk, and which whole-output sends the confirmations ask for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <deque>
#include <iterator>
#include <optional>
#include <tuple>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ComBoxBtn.h"
#include "controls/FontStatic.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/Skin.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ViewMessages.h"
#include "link/SystemItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelEvents.h"
#include "model/OutData.h"
#include "model/OutputGroupEdits.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "panels/output/CFStatic.h"
#include "panels/output/CrossoverEditor.h"
#include "panels/output/EqEditor.h"
#include "panels/output/MasterControls.h"
#include "panels/output/OutRoute_Dlg.h"
#include "panels/output/OutputDlg.h"
#include "tests/model/WalkFixture.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"

using namespace lumora::test;

namespace {

using Item = std::tuple<int, int, int>;  // block type, channel, item

// Message boxes answer from a queue (No when it is empty) and are recorded.
class AnsweringPrompts : public lumora::Prompts {
 public:
  // Each call records the text and prompt id before answering, so a test can check what was asked
  // even when the default No came back. It also takes one queued answer, which is why the
  // confirmation test expects the queue to be empty after a single click.
  int MessageBox(const QString& strText, unsigned, int nPromptId) override {
    texts.push_back(strText);
    ids.push_back(nPromptId);
    // An empty queue answers No, so a prompt the test did not plan for cancels its action instead
    // of confirming it.
    if (answers.empty()) return CMessageBox::kIdNo;
    const int n = answers.front();
    answers.pop_front();
    return n;
  }
  // A remap question always gets "nothing" and a modal dialog returns 0 without being shown, so no
  // test stops on a dialog.
  lumora::RemapChoice AskRemap(QWidget*) override { return lumora::RemapChoice::kNothing; }
  int RunModal(QDialog&) override { return 0; }
  // A test fills answers before the click that prompts; texts and ids keep growing for the whole
  // test, because the fixture never clears them.
  std::deque<int> answers;
  std::vector<QString> texts;
  std::vector<int> ids;
};

// Builds a live output page over the test's parameter set and services, shows it as the active
// window and gives the graph a manual clock, so the tests control time and the graph's timer
// ticks.
class OutputEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pModelView = &m_view;
    // The image already names the preset "Custom": the walk then carries only the edits.
    StringToField(g_CurPreset.name.data(), 16, "Custom");
    g_DevSys.cur_password_data[0] = 0;
    g_strEmpty = "Custom";
    m_page = std::make_unique<COutputDlg>(lumora::PageServices{
        m_svc.data, m_svc.senders, m_svc.host, m_prompts, m_svc.events, m_svc.view});
    // The page must be the active window; Type commits a value by moving focus to another edit,
    // and that only takes effect in an active window.
    m_page->show();
    m_page->activateWindow();
    (void)QTest::qWaitForWindowActive(m_page.get());
    // The graph is control 4000; its drag timing reads m_clock from here on, which the fast-drag
    // test advances by hand.
    m_graph = Get<CCFStatic>(4000);
    m_graph->UseClock(m_clock);
    // Online only after construction; TearDown turns it off again because g_bOnline is a global
    // that other tests also see.
    g_bOnline = true;
    Walk();  // nothing pending from the set-up
  }
  // Link groups, the EQ mode byte and the online flag are globals, so each one goes back to its
  // starting state: every output alone in its own group (group i for output i).
  void TearDown() override {
    m_page.reset();
    g_bOnline = false;
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    g_DevSys.system_data[lumora::link::kEqModeByte] = 0;
  }
  template <class T>
  T* Get(int nId) const {
    auto* w = qobject_cast<T*>(m_page->Control(nId));
    EXPECT_NE(w, nullptr) << "control " << nId;
    return w;
  }
  // Outputs are indexed from zero here, so Out(2) is the third output.
  CKTV_OutData& Out(int n) { return *m_svc.data.GetOutput(n); }
  CFilter& Band(int n, int i) { return *Out(n).GetBand(i); }
  // Joins b to a's group by copying a's group number. For example, Link(0, 1) sets g_nLinkGroup[1]
  // to 0, and the two now share one group.
  void Link(int a, int b) { g_nLinkGroup[b] = g_nLinkGroup[a]; }
  // Everything the change walk sends until it is back to the status request.
  std::vector<Item> Walk() {
    std::vector<Item> items;
    // Takes frames one at a time and keeps bytes 7, 8 and 9 as block type, channel and item. It
    // stops at an empty frame or the status request, and never runs past 200 frames, so a walk
    // that never returns to status still ends. The order is kept so tests can compare the exact
    // sequence.
    for (int i = 0; i < 200; ++i) {
      const Bytes f = FrameBytes(m_svc.data.SendNextChanged());
      if (f.empty() || f == StatusFrame()) break;
      items.emplace_back(f[7], f[8], f[9]);
    }
    return items;
  }
  void DragHandle(const CFilter& f, QPoint delta) {
    // The handle is hovered twice before the press, and the move is split into two halves so the
    // graph sees a move in between. No timer tick is sent, so callers decide when pending copies
    // are flushed.
    const QPoint start = Q(Centre(f.m_rcHandle));
    Hover(m_graph, start);
    Hover(m_graph, start);
    Press(m_graph, start);
    DragTo(m_graph, start + delta / 2);
    DragTo(m_graph, start + delta);
    Release(m_graph, start + delta);
  }
  // Types a value into an edit and leaves it, as a user does.
  void Type(int nId, const QString& text) {
    // Selecting all first makes the typed text replace the value. Focus then moves to the other
    // crossover edit (1005 when typing in 1004, otherwise 1004), and that focus change commits the
    // value.
    auto* e = Get<CNumEdit>(nId);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    m_page->Control(nId == 1004 ? 1005 : 1004)->setFocus();
    Drain();
  }
  void Choose(int nListId, int nIndex) {
    // Calls the list's selection handler directly instead of opening the drop-down; Drain then
    // runs whatever the choice posted.
    Get<CComBoxBtn>(nListId)->OnDropListSelect(nIndex);
    Drain();
  }
  void Click(int nId) {
    auto* b = qobject_cast<QAbstractButton*>(m_page->Control(nId));
    // ASSERT here ends only this helper, and records a failure naming the control.
    ASSERT_NE(b, nullptr) << nId;
    b->click();
    Drain();
  }

  PanelServices m_svc;
  AnsweringPrompts m_prompts;
  ManualClock m_clock;
  CountingView m_view;
  std::unique_ptr<COutputDlg> m_page;
  CCFStatic* m_graph = nullptr;
};

// ---- Graph drags.

struct DragCase {
  // Each case names one kind of drag; its flags choose the band, the part of the band that is
  // dragged, and how the last state is flushed.
  const char* name;
  bool bGeq;     // band in the graphic-EQ mode
  bool bWing;    // the bandwidth wing instead of the handle
  bool bSwitch;  // another output shown before the drag's last notice
};

TEST_F(OutputEditors, GraphDragReachesTheLinkedOutputOnly) {
  // Every case drags band 3 (or band 17 for the wing) on output 0 while output 1 is linked and
  // output 2 is not. It then expects both the flush by timer tick and the flush by switching
  // output to leave the partner equal, and expects the walk to send that band once for each linked
  // output.
  const DragCase cases[] = {
      {"handle", false, false, false},
      {"wing", false, true, false},
      {"geq band", true, false, false},
      {"switch within 200 ms", false, false, true},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < 3; ++n) {
      Out(n).SetGeqMode(c.bGeq ? 1 : 0);
      // All 31 bands of the first three outputs are reset on each pass; in the wing case band 17
      // starts at 260 instead of 200, and the final check on output 3 expects that same starting
      // value.
      for (int i = 0; i < 31; ++i) Band(n, i).SetGainIndex(c.bWing && i == 17 ? 260 : 200);
    }
    // The groups are reset on every pass, so only the single Link below joins outputs, and output
    // 3 always stays alone.
    for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i;
    Link(0, 1);
    m_svc.view.SelectOutput(0);
    m_page->SelectOutputChannel();
    Drain();
    // Walk here throws away what the reset and the reselection marked as changed, so the final
    // Walk sees only the drag.
    Walk();
    const int nBand = c.bWing ? 17 : 3;
    CFilter& b = Band(0, nBand);
    const int nHz = b.GetFreq(), nBw = b.GetBandwidthIndex(), nGain = b.GetGainCode();
    if (c.bWing) {
      // Band 17 is redrawn first; the wing rectangle is then read from the band and used for the
      // press.
      m_graph->RedrawGraph(nBand);
      const QPoint wing = Q(Centre(b.m_rcWingR));
      Hover(m_graph, wing);
      Press(m_graph, wing);
      DragTo(m_graph, wing + QPoint(60, 0));
      Release(m_graph, wing + QPoint(60, 0));
    } else {
      // A graphic-EQ drag has no horizontal part, which is why the GEQ case then also expects the
      // frequency to be unchanged.
      DragHandle(b, QPoint(c.bGeq ? 0 : 40, -40));
    }
    // Either path must deliver the drag's last state to output 1: switching to output 2 before any
    // tick, or a single timer tick.
    if (c.bSwitch)
      m_page->SelectOutput(2);
    else
      m_graph->OnTimer();
    Drain();

    // A wing drag may change only the bandwidth; a handle drag must change the gain.
    if (c.bWing) {
      EXPECT_NE(b.GetBandwidthIndex(), nBw);
      EXPECT_EQ(b.GetFreq(), nHz);
      EXPECT_EQ(b.GetGainCode(), nGain);
    } else {
      EXPECT_NE(b.GetGainCode(), nGain);
      if (c.bGeq) {
        EXPECT_EQ(b.GetFreq(), nHz);
      }
    }
    const CFilter& p = Band(1, nBand);
    EXPECT_EQ(p.GetGainCode(), b.GetGainCode());
    EXPECT_EQ(p.GetFreq(), b.GetFreq());
    EXPECT_EQ(p.GetBandwidthIndex(), b.GetBandwidthIndex());
    EXPECT_EQ(Band(2, nBand).GetGainCode(), c.bWing ? 260 : 200) << "output 3 is not linked";
    // After switching, the page shows output 2, so the band's edit (5000+band), fader (5100+band)
    // and label colour (5280+band) are checked only when no switch happened.
    if (!c.bSwitch) {
      EXPECT_EQ(Get<CNumEdit>(5000 + nBand)->GetValue(), b.GetGainCode());
      EXPECT_EQ(Get<CBitmapSlider>(5100 + nBand)->GetValue(), b.GetGainCode());
      EXPECT_EQ(Get<CFontStatic>(5280 + nBand)->m_crText, QColor(218, 152, 35));
    }
    // Block type 4 with item nBand goes out exactly once on channel 0 and then once on channel 1.
    // Output 3 adds nothing, and each output of the group is sent once even though the drag made
    // many moves.
    EXPECT_EQ(Walk(), (std::vector<Item>{{4, 0, nBand}, {4, 1, nBand}}));
  }
}

TEST_F(OutputEditors, AFastDragLeavesTheLinkedOutputStaleAtMost200ms) {
  Link(0, 1);
  m_page->SelectOutputChannel();
  Drain();
  const CFilter& b = Band(0, 3);
  const CFilter& p = Band(1, 3);
  const QPoint start = Q(Centre(b.m_rcHandle));
  Hover(m_graph, start);
  Hover(m_graph, start);
  Press(m_graph, start);
  // About 85 pointer moves a second, and the graph's timer starved: no tick comes.
  using std::chrono::milliseconds;
  // staleSince marks when the partner first differed from the dragged band and is cleared whenever
  // they match; longest keeps the longest such run. For example, if the partner differs from 12 ms
  // to 204 ms, the run is 192 ms and passes, while one more 12 ms step makes it 204 ms and fails.
  std::optional<ManualClock::TimePoint> staleSince;
  milliseconds longest{0};
  // 120 moves at 12 ms each cover 1.44 s, and the timer is never ticked, so the partner can catch
  // up only through the moves themselves.
  for (int k = 1; k <= 120; ++k) {
    m_clock.Advance(milliseconds(12));
    // x grows by 3 px per move (360 px at the end); y cycles through 0 to -39 px, so gain changes
    // along with frequency.
    DragTo(m_graph, start + QPoint(3 * k, -(k % 40)));
    Drain();
    const bool bSame = p.GetFreq() == b.GetFreq() && p.GetGainCode() == b.GetGainCode();
    if (bSame) {
      staleSince.reset();
      continue;
    }
    if (!staleSince) staleSince = m_clock.Now();
    longest =
        std::max(longest, std::chrono::duration_cast<milliseconds>(m_clock.Now() - *staleSince));
  }
  EXPECT_LT(longest, milliseconds(200));
  // Output 3's band 3 was not touched and gives the starting frequency to compare with.
  EXPECT_NE(b.GetFreq(), Out(2).GetBand(3)->GetFreq()) << "the drag moved the band";
  Release(m_graph, start + QPoint(360, 0));
  // After the release, a single tick must leave the partner exactly equal to the dragged band.
  m_graph->OnTimer();
  Drain();
  EXPECT_EQ(p.GetFreq(), b.GetFreq());
  EXPECT_EQ(p.GetGainCode(), b.GetGainCode());
}

// ---- Crossovers.

TEST_F(OutputEditors, CrossoverEdits) {
  // Each case runs its action and then its checks, after both outputs are reset to a 20 Hz
  // high-pass and a 20000 Hz low-pass with both filters on, outputs 0 and 1 linked, and output 0
  // shown. Slopes and characteristics are not reset, so later cases start from what earlier ones
  // left.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  CFilter& hp = *Out(0).GetHighPass();
  CFilter& lp = *Out(0).GetLowPass();
  CFilter& hp2 = *Out(1).GetHighPass();
  const Case cases[] = {
      {"high-pass typed above the low-pass",
       [&] {
         // 5000 Hz typed into the high-pass is clamped to the low-pass's 3000 Hz. The edit shows
         // the clamped value, and the linked high-pass gets 3000 as well.
         lp.SetFreq(3000, false);
         m_page->SelectOutputChannel();
         Type(1004, "5000");
       },
       [&] {
         EXPECT_EQ(hp.GetFreq(), 3000);
         EXPECT_EQ(Get<CNumEdit>(1004)->GetValue(), 3000);
         EXPECT_EQ(hp2.GetFreq(), 3000) << "the group follows";
       }},
      {"low-pass typed below the high-pass",
       [&] {
         // 200 Hz typed into the low-pass is below the high-pass's 500 Hz, so it is clamped up to
         // 500.
         hp.SetFreq(500, false);
         m_page->SelectOutputChannel();
         Type(1005, "200");
       },
       [&] { EXPECT_EQ(lp.GetFreq(), 500); }},
      {"OFF then 12 dB/Oct",
       [&] {
         // Entry 4 of the high-pass list turns the filter off. The stored slope 3 is kept, the
         // frequency goes to 20 Hz, the edit is disabled and the off flag is set; the partner's
         // frequency is reset too. Entry 1 then sets slope 1 and turns the filter back on.
         hp.SetSlope(3, false);
         hp.SetFreq(150, false);
         m_page->SelectOutputChannel();
         Choose(1012, 4);
         EXPECT_EQ(hp.GetSlope(), 3);
         EXPECT_EQ(hp.GetFreq(), 20);
         EXPECT_FALSE(m_page->Control(1004)->isEnabled());
         EXPECT_TRUE(g_bHpOffShown[0]);
         EXPECT_EQ(Out(0).GetHighPassOff(), 1);
         EXPECT_EQ(hp2.GetFreq(), 20) << "set to 20 by the reset";
         Choose(1012, 1);
       },
       [&] {
         EXPECT_EQ(hp.GetSlope(), 1);
         EXPECT_EQ(hp.GetFreq(), 20);
         EXPECT_TRUE(m_page->Control(1004)->isEnabled());
         EXPECT_FALSE(g_bHpOffShown[0]);
         EXPECT_EQ(Out(0).GetHighPassOff(), 0);
         EXPECT_EQ(hp2.GetSlope(), 1);
       }},
      {"6 dB/Oct forces Linkwitz-Riley on the group",
       [&] {
         // The characteristic is set to 2 on both filters first, so that choosing entry 0 can be
         // seen to reset it to 0 on both. Entry 0 also disables the characteristic list 1010.
         for (CFilter* f : {&hp, &hp2}) f->SetCharacteristic(2, false);
         m_page->SelectOutputChannel();
         Choose(1012, 0);
       },
       [&] {
         EXPECT_EQ(hp.GetSlope(), 0);
         EXPECT_EQ(hp.GetCharacteristic(), 0);
         EXPECT_EQ(hp2.GetSlope(), 0);
         EXPECT_EQ(hp2.GetCharacteristic(), 0);
         EXPECT_FALSE(Get<CComBoxBtn>(1010)->isEnabled()) << "shows NULL";
       }},
      {"OFF reaches the partner whole, and so does the slope chosen after it",
       [&] {
         // The partner's high-pass (120 Hz) and low-pass (8000 Hz) differ from output 0 here. OFF
         // on the low-pass list must move the partner's low-pass to 20000 Hz and set its off flag,
         // and must leave its high-pass alone.
         hp2.SetFreq(120, false);
         for (int n : {0, 1}) Out(n).GetLowPass()->SetSlope(2, false);
         Out(1).GetLowPass()->SetFreq(8000, false);
         Choose(1013, 4);
         EXPECT_EQ(lp.GetFreq(), 20000);
         EXPECT_EQ(Out(0).GetLowPassOff(), 1);
         EXPECT_EQ(Out(1).GetLowPassOff(), 1);
         EXPECT_EQ(Out(1).GetLowPass()->GetFreq(), 20000) << "the partner's filter is off too";
         EXPECT_TRUE(g_bLpOffShown[1]);
         EXPECT_EQ(hp2.GetFreq(), 120) << "the other filter stays";
         // The partner's page shows OFF at the end of the range, as the current one does.
         m_svc.view.SelectOutput(1);
         m_page->SelectOutputChannel();
         EXPECT_EQ(Get<CComBoxBtn>(1013)->GetCurSel(), 4);
         EXPECT_EQ(Get<CNumEdit>(1005)->GetValue(), 20000);
         EXPECT_FALSE(m_page->Control(1005)->isEnabled());
         Choose(1013, 1);
       },
       [&] {
         for (int n : {0, 1}) {
           EXPECT_EQ(Out(n).GetLowPassOff(), 0) << n;
           EXPECT_FALSE(g_bLpOffShown[n]) << n;
           EXPECT_EQ(Out(n).GetLowPass()->GetSlope(), 1) << n;
           EXPECT_EQ(Out(n).GetLowPass()->GetFreq(), 20000) << n;
         }
       }},
      {"a drag stops at the low-pass",
       [&] {
         // A 900 px drag to the right pushes the high-pass past the 1000 Hz low-pass; it must stop
         // at 1000 Hz. The partner's high-pass stops at 1000 Hz or at its own low-pass, whichever
         // is lower.
         hp.SetFreq(100, false);
         lp.SetFreq(1000, false);
         m_page->SelectOutputChannel();
         m_graph->update();
         DragHandle(hp, QPoint(900, 0));
         m_graph->OnTimer();
         Drain();
       },
       [&] {
         EXPECT_EQ(hp.GetFreq(), 1000);
         EXPECT_EQ(Get<CNumEdit>(1004)->GetValue(), 1000);
         EXPECT_EQ(hp2.GetFreq(), std::min(1000, Out(1).GetLowPass()->GetFreq()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < 2; ++n) {
      Out(n).SetHighPassOff(0);
      Out(n).SetLowPassOff(0);
      Out(n).GetHighPass()->SetFreq(20, false);
      Out(n).GetLowPass()->SetFreq(20000, false);
    }
    Link(0, 1);
    m_svc.view.SelectOutput(0);
    m_page->SelectOutputChannel();
    c.act();
    c.check();
    g_nLinkGroup[1] = 1;
  }
}

TEST_F(OutputEditors, ChoosingTheSameSlopeLeavesTheGroupAlone) {
  // The two linked slopes differ on purpose. Choosing the value output 0 already has must neither
  // copy it to output 1 nor queue anything for the walk.
  Link(0, 1);
  Out(0).GetHighPass()->SetSlope(2, false);
  Out(1).GetHighPass()->SetSlope(3, false);
  m_page->SelectOutputChannel();
  Walk();
  Choose(1012, 2);
  EXPECT_EQ(Out(1).GetHighPass()->GetSlope(), 3);
  EXPECT_TRUE(Walk().empty());
}

// ---- Band edits by text, spin and fader.

TEST_F(OutputEditors, BandEditsGoToTheGroup) {
  // Band 2's frequency (edit 5202), band 2's gain spin (5042) and band 5's fader (5105) are each
  // edited on output 0. Output 1 must follow every edit and output 2 must not; the spin's +1 moves
  // the gain code from 200 to 201.
  Link(0, 1);
  m_page->SelectOutputChannel();
  Walk();
  Type(5202, "1000");
  EXPECT_EQ(Band(0, 2).GetFreq(), 1000);
  EXPECT_EQ(Band(1, 2).GetFreq(), 1000);
  EXPECT_EQ(Get<CFontStatic>(5282)->m_crText, QColor(218, 152, 35));
  Get<CNumSpin>(5042)->OnDeltaPos(1);
  Drain();
  EXPECT_EQ(Band(0, 2).GetGainCode(), 201);
  EXPECT_EQ(Band(1, 2).GetGainCode(), 201);
  EXPECT_EQ(Get<CBitmapSlider>(5102)->GetValue(), 201);
  EXPECT_EQ(Band(2, 2).GetGainCode(), 200);
  // The fader: its thumb pulled up.
  auto* fader = Get<CBitmapSlider>(5105);
  // The press point comes from PosToPixel of the current position, so it lands on the thumb; 25 px
  // upward raises the gain.
  const QPoint thumb(fader->width() / 2, fader->PosToPixel(fader->GetPos()));
  Press(fader, thumb);
  DragTo(fader, thumb - QPoint(0, 25));
  Release(fader, thumb - QPoint(0, 25));
  Drain();
  const int nGain = Band(0, 5).GetGainCode();
  EXPECT_GT(nGain, 200);
  EXPECT_EQ(Band(1, 5).GetGainCode(), nGain);
  EXPECT_EQ(Get<CNumEdit>(5005)->GetValue(), nGain);
  EXPECT_EQ(fader->GetValue(), nGain);
  // A frequency far from the one sent goes out in steps of the same item, on each output of the
  // group (the two take turns).
  const std::vector<Item> items = Walk();
  for (int nOut : {0, 1}) {
    std::vector<Item> sent;
    std::copy_if(items.begin(), items.end(), std::back_inserter(sent),
                 [nOut](const Item& i) { return std::get<1>(i) == nOut; });
    sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
    EXPECT_EQ(sent, (std::vector<Item>{{4, nOut, 2}, {4, nOut, 5}})) << "output " << nOut + 1;
  }
}

TEST_F(OutputEditors, ZeroGainChecksBypassAndKeepsTheCode) {
  // The band starts at 210 so that setting the spin to 200 is a change; the command is emitted by
  // hand, as the spin would emit it. The edit must read "0.0", bypass 5324 must be checked, and
  // the stored code stays 200.
  Band(0, 4).SetGainIndex(210);
  m_page->SelectOutputChannel();
  Get<CNumSpin>(5044)->SetPos(200);
  emit Get<CNumSpin>(5044)->command(5044);
  Drain();
  EXPECT_TRUE(Get<CXPButton>(5324)->IsChecked());
  EXPECT_EQ(Get<CNumEdit>(5004)->text(), QStringLiteral("0.0"));
  EXPECT_EQ(Band(0, 4).GetGainCode(), 200);
}

TEST_F(OutputEditors, ShapeToggleMovesTheShelfAndItsList) {
  // Button 2818 turns band 0 into a low shelf, moves 5000 Hz to 2000 Hz and shows the shelf slope
  // list 2823. Output 1 gets the type, and later the slope chosen in the list. On output 5, button
  // 2822 makes band 7 a high shelf and shows 9578, while band 9's type stays 0.
  Link(0, 1);
  Band(0, 0).SetFreq(5000, false);
  m_page->SelectOutputChannel();
  Click(2818);
  EXPECT_EQ(Band(0, 0).GetType(), CFilter::kLowShelf);
  EXPECT_EQ(Band(0, 0).GetFreq(), 2000);
  EXPECT_EQ(Get<CNumEdit>(5200)->GetValue(), 2000);
  EXPECT_TRUE(m_page->Control(2823)->isVisible());
  EXPECT_EQ(Band(1, 0).GetType(), CFilter::kLowShelf);
  Choose(2823, 1);
  EXPECT_EQ(Band(0, 0).GetSlope(), 1);
  EXPECT_EQ(Band(1, 0).GetSlope(), 1);
  // Output 5's high shelf is band 8.
  m_svc.view.SelectOutput(4);
  m_page->SelectOutputChannel();
  Click(2822);
  EXPECT_EQ(Band(4, 7).GetType(), CFilter::kHighShelf);
  EXPECT_TRUE(m_page->Control(9578)->isVisible());
  EXPECT_EQ(Band(4, 9).GetType(), 0);
}

// Back to a peak, the band shows its Q field again but never the Q spin, which would lie over the
// next band's field.
TEST_F(OutputEditors, BackToAPeakTheQSpinStaysHidden) {
  // Shelf, then peak: the Q field 4500 and the shelf list must come back in their peak state, with
  // the Q spin 4540 still hidden.
  m_page->SelectOutputChannel();
  Click(2818);
  Click(2820);
  EXPECT_EQ(Band(0, 0).GetType(), CFilter::kPeq);
  EXPECT_TRUE(m_page->Control(4500)->isVisible());
  EXPECT_FALSE(m_page->Control(4540)->isVisible());
  EXPECT_FALSE(m_page->Control(2823)->isVisible());
}

// ---- Confirmations: No leaves everything, Yes sends the group.

TEST_F(OutputEditors, ConfirmationsNoChangesNothingYesSendsTheGroup) {
  // Outputs 0 and 2 are linked and band 6 is raised to 250 on both, so neither output is flat. For
  // each button, the first click is answered No and must change and send nothing. The second is
  // answered Yes and must make exactly the listed sender calls.
  Link(0, 2);
  for (int n : {0, 2}) Band(n, 6).SetGainIndex(250);
  m_page->SelectOutputChannel();
  Walk();

  struct Case {
    int nButton;
    std::vector<std::string> yesCalls;
  };
  const Case cases[] = {
      {1976, {"SendOutput(0)", "SendOutput(2)"}},
      {5686, {"ResetLinkedOutputEq(0)"}},
      {5687, {"ResetLinkedOutputEq(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nButton);
    m_svc.senders.m_senderCalls.clear();
    m_prompts.answers = {CMessageBox::kIdNo};
    // The GEQ mode is read before the No click, so the check after it compares against the mode as
    // it was before any prompt.
    const bool bGeq = Out(0).GetGeqMode() != 0;
    Click(c.nButton);
    EXPECT_EQ(m_prompts.answers.size(), 0u) << "asked";
    EXPECT_EQ(m_prompts.ids.back(), CMessageBox::kCaptionPromptEn);
    EXPECT_TRUE(m_svc.senders.m_senderCalls.empty());
    EXPECT_EQ(Band(0, 6).GetGainCode(), 250);
    EXPECT_EQ(Out(0).GetGeqMode() != 0, bGeq);
    EXPECT_FALSE(Get<CXPButton>(1976)->IsChecked());
    m_prompts.answers = {CMessageBox::kIdYes};
    Click(c.nButton);
    EXPECT_EQ(m_svc.senders.m_senderCalls, c.yesCalls);
    // Yes on 1976 bypasses band 6 on both outputs and sends each member of the group. A third
    // click with Yes restores it, so the next case starts unbypassed.
    if (c.nButton == 1976) {
      EXPECT_TRUE(Band(0, 6).IsBypassed());
      EXPECT_TRUE(Band(2, 6).IsBypassed());
      EXPECT_TRUE(Get<CXPButton>(1976)->IsChecked());
      // Restore again for the next case.
      m_prompts.answers = {CMessageBox::kIdYes};
      Click(1976);
      EXPECT_FALSE(Band(0, 6).IsBypassed());
    }
    // Yes on 5686 switches output 0 to graphic EQ: 5311 is shown and the band edit 5200 is hidden.
    // Another click with Yes switches it back.
    if (c.nButton == 5686) {
      EXPECT_EQ(Out(0).GetGeqMode(), 1);
      EXPECT_TRUE(m_page->Control(5311)->isVisible());
      EXPECT_FALSE(m_page->Control(5200)->isVisible());
      m_prompts.answers = {CMessageBox::kIdYes};
      Click(5686);
      EXPECT_EQ(Out(0).GetGeqMode(), 0);
      EXPECT_TRUE(m_page->Control(5200)->isVisible());
    }
  }
  // The first recorded prompt belongs to 1976, because that case runs first.
  EXPECT_EQ(m_prompts.texts.front(), QStringLiteral("Whether ByPass All EQ?"));
}

TEST_F(OutputEditors, UnbypassingAFlatOutputDoesNotAsk) {
  // A flat output already shows 1976 checked; clicking it must not prompt, and the key stays
  // checked.
  m_page->SelectOutputChannel();
  ASSERT_TRUE(Get<CXPButton>(1976)->IsChecked());
  Click(1976);
  EXPECT_TRUE(m_prompts.texts.empty());
  EXPECT_TRUE(Get<CXPButton>(1976)->IsChecked());
}

TEST_F(OutputEditors, GeqThumbsGreyOutsideThePassBand) {
  struct Case {
    bool bTenBand;
    int nGreyUpTo;  // bands 0..n-1 below the high-pass
  };
  // In the 31-band mode with a 100 Hz high-pass, bands 0 to 6 are grey. In the ten-band mode (mode
  // byte 1), each band takes every third third-octave frequency, and a 60 Hz high-pass leaves
  // bands 0 and 1 grey.
  for (const Case c : {Case{false, 7}, Case{true, 2}}) {
    SCOPED_TRACE(c.bTenBand);
    g_DevSys.system_data[lumora::link::kEqModeByte] = c.bTenBand ? 1 : 0;
    Out(0).SetGeqMode(1);
    if (c.bTenBand)
      for (int i = 0; i < 10; ++i) Band(0, i).SetFreq(g_nThirdOctFreq[3 * i], false);
    Out(0).GetHighPass()->SetFreq(c.bTenBand ? 60 : 100, false);
    Out(0).GetLowPass()->SetFreq(20000, false);
    m_page->SelectOutputChannel();
    const int nShown = c.bTenBand ? 10 : 31;
    for (int i = 0; i < nShown; ++i) {
      const QImage img = Get<CBitmapSlider>(5100 + i)->grab().toImage();
      const bool bGrey = i < c.nGreyUpTo;
      // The grey thumb differs from the normal one: compare with band 0's look.
      if (i != c.nGreyUpTo) {
        EXPECT_EQ(img == Get<CBitmapSlider>(5100 + c.nGreyUpTo)->grab().toImage(), !bGrey) << i;
      }
    }
  }
}

// ---- The page's own echo.

// Hears every notice of the page's services, as any other page or dialog would.
struct NoticeLog : lumora::ModelEventSink {
  // The log keeps each notice in the order it arrives; the test clears it before each case.
  void OnModelEvent(const lumora::ModelNotice& n) override { notices.push_back(n); }
  std::vector<lumora::ModelNotice> notices;
};

TEST_F(OutputEditors, AnEditIsHeardByOthersButDoesNotReloadThePageThatMadeIt) {
  // A second sink is subscribed to the page's events. Every edit below must reach output 1 and
  // must be announced only as kOutputEdited with the page as sender, and the page's reload count
  // must not move.
  NoticeLog log;
  m_svc.events.Subscribe(&log);
  Link(0, 1);
  m_page->SelectOutputChannel();
  Drain();
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<bool()> reachedThePartner;
  };
  const Case cases[] = {
      {"band frequency typed", [&] { Type(5202, "1000"); },
       [&] { return Band(1, 2).GetFreq() == 1000; }},
      {"band gain stepped",
       [&] {
         Get<CNumSpin>(5042)->OnDeltaPos(1);
         Drain();
       },
       [&] { return Band(1, 2).GetGainCode() == Band(0, 2).GetGainCode(); }},
      {"band dragged on the graph",
       [&] {
         DragHandle(Band(0, 3), QPoint(40, -40));
         m_graph->OnTimer();
         Drain();
       },
       [&] { return Band(1, 3).GetGainCode() == Band(0, 3).GetGainCode(); }},
      {"high-pass typed", [&] { Type(1004, "150"); },
       [&] { return Out(1).GetHighPass()->GetFreq() == 150; }},
      {"low-pass OFF", [&] { Choose(1013, 4); }, [&] { return g_bLpOffShown[1]; }},
      {"strip delay",
       [&] {
         // The strip's delay edit is set to 48 and its command is emitted with the strip's delay
         // id, as the edit itself would emit it.
         CNumEdit* edit = m_page->Strip(0)->DelayEdit();
         edit->SetValue(48);
         emit edit->command(COutRoute_Dlg::kDelayEdit);
         Drain();
       },
       [&] { return Out(1).GetDelay() == 48; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.notices.clear();
    const int nReloads = m_page->ReloadCount();
    c.act();
    EXPECT_TRUE(c.reachedThePartner());
    ASSERT_FALSE(log.notices.empty()) << "another sink hears the edit";
    for (const lumora::ModelNotice& n : log.notices)
      EXPECT_EQ(n, (lumora::ModelNotice{lumora::ModelEvent::kOutputEdited, 0, 0, m_page.get()}));
    EXPECT_EQ(m_page->ReloadCount(), nReloads) << "no reload from the page's own echo";
  }
  // The same kind of edit made elsewhere on the shown group reloads the page once, and it shows
  // the value; one outside the group leaves the page alone.
  const int nOther = 0;
  // This editor's sender is &nOther, not the page, so its notices count as edits made elsewhere.
  // Output 2 is outside the shown group and causes no reload; output 1 is in the group, causes
  // exactly one reload, and the edit then shows 2500.
  lumora::model::OutputGroupEdits elsewhere(m_svc.data, m_svc.events, &nOther);
  const int nReloads = m_page->ReloadCount();
  elsewhere.SetBandFrequency(2, 2, 4000);
  EXPECT_EQ(m_page->ReloadCount(), nReloads);
  elsewhere.SetBandFrequency(1, 2, 2500);
  EXPECT_EQ(m_page->ReloadCount(), nReloads + 1);
  EXPECT_EQ(Get<CNumEdit>(5202)->GetValue(), 2500);
  m_svc.events.Unsubscribe(&log);
}

// ---- Level, delay and master.

TEST_F(OutputEditors, LinkedLevelAndDelayKeepTheirOffsets) {
  // Edits go through the page's own group editor, without the page's controls. As the expectations
  // trace it, moving output 0's delay from 120 back to 100 moves output 1 from 354 to 334. Moving
  // the level from 600 to 550 moves output 1 from 580 to 530.
  lumora::model::OutputGroupEdits& edits = m_page->GroupEdits();
  Link(0, 1);
  Out(0).SetDelay(100);
  Out(1).SetDelay(340);
  edits.SetDelay(0, 120);
  EXPECT_EQ(Out(1).GetDelay(), 354);
  edits.SetDelay(0, 100);
  EXPECT_EQ(Out(1).GetDelay(), 334);
  Out(0).SetLevel(600);
  Out(1).SetLevel(580);
  edits.SetLevel(0, 550);
  EXPECT_EQ(Out(1).GetLevel(), 530);
  // A muted output comes back with a level change.
  Out(1).SetLevel(0);
  ASSERT_TRUE(Out(1).IsMuted());
  edits.SetLevel(0, 570);
  EXPECT_EQ(Out(1).GetLevel(), 20);
  EXPECT_FALSE(Out(1).IsMuted());
}

TEST_F(OutputEditors, SubFaderSetsOnlyTheSubwooferRoles) {
  // Only the outputs whose role is 22 or more (outputs 2, 3 and 4) must move to 300. Output 0 is
  // linked to output 2 and still stays at 500, so the fader does not spread its change through the
  // link group.
  const int roles[8] = {1, 7, 22, 23, 24, 21, 19, 2};
  for (int n = 0; n < 8; ++n) {
    g_byRoleState[kRoleOfOutput + n] = static_cast<std::uint8_t>(roles[n]);
    Out(n).SetLevel(500);
  }
  Link(2, 0);
  Click(2836);
  auto* slider = Get<CBitmapSlider>(2835);
  ASSERT_TRUE(slider->isVisible());
  slider->SetValue(300);
  emit slider->sliderMoving(2835, slider->GetPos());
  Drain();
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Out(n).GetLevel(), roles[n] >= 22 ? 300 : 500) << n;
  EXPECT_EQ(Get<CNumEdit>(2837)->GetValue(), 300);
  // The role bytes are global, so they are cleared for later tests.
  for (int n = 0; n < 8; ++n) g_byRoleState[kRoleOfOutput + n] = 0;
}

TEST_F(OutputEditors, MasterVolumeStoresPerSourceAndUnmutes) {
  // With source 3 in byte 0, the field shows byte 5. A spin step stores 41 there, sets the master
  // byte to 1 and lights the mute key. Only dirty marks are made, with no frame sent. Sources 0, 4
  // and 6 disable both the field and the fader.
  g_DevSys.pc_source_set[0] = 3;
  g_DevSys.pc_source_set[5] = 40;
  g_DevSys.system_data[lumora::link::kMasterOnByte] = 0;
  m_page->ShowMasterVolume();
  EXPECT_EQ(Get<CNumEdit>(2572)->GetValue(), 40);
  EXPECT_FALSE(Get<CBitButton>(2574)->IsToggled());
  m_svc.senders.m_senderCalls.clear();
  Get<CNumSpin>(2573)->OnDeltaPos(1);
  Drain();
  EXPECT_EQ(g_DevSys.pc_source_set[5], 41);
  EXPECT_EQ(g_DevSys.system_data[lumora::link::kMasterOnByte], 1);
  EXPECT_TRUE(Get<CBitButton>(2574)->IsToggled());
  EXPECT_EQ(Get<CBitmapSlider>(2571)->GetValue(), 41);
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"BeginSourceSwitch", "SourceSetDirty(1)", "MasterDirty(1)"}))
      << "the source settings wait for the change walk: a drag queues no frame per move";
  // Mute.
  m_svc.senders.m_senderCalls.clear();
  Click(2574);
  EXPECT_EQ(g_DevSys.system_data[lumora::link::kMasterOnByte], 0);
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"BeginSourceSwitch", "MasterDirty(1)"}));
  // A source with no volume byte: the control is off and stores nothing.
  for (int t : {0, 4, 6}) {
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(t);
    m_page->ShowMasterVolume();
    EXPECT_FALSE(m_page->Control(2572)->isEnabled()) << t;
    EXPECT_FALSE(Get<CBitmapSlider>(2571)->IsEnabledSlider()) << t;
  }
  g_DevSys.pc_source_set[0] = 0;
  g_DevSys.pc_source_set[5] = 0;
}

// A source without a volume byte turns the fader off; it still shows the last volume, as the
// field does.
TEST_F(OutputEditors, AnOffMasterFaderKeepsTheLastValue) {
  // The fader shows 64, then turns off for sources 0, 4 and 6 and must keep 64 along with the
  // field's text. It is then turned off again at 10, and its image must differ from the one taken
  // at 64.
  g_DevSys.pc_source_set[0] = 3;
  g_DevSys.pc_source_set[5] = 64;
  m_page->ShowMasterVolume();
  auto* slider = Get<CBitmapSlider>(2571);
  const QString strShown = Get<CNumEdit>(2572)->text();
  for (int t : {0, 4, 6}) {
    SCOPED_TRACE(t);
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(t);
    m_page->ShowMasterVolume();
    ASSERT_FALSE(slider->IsEnabledSlider());
    EXPECT_EQ(slider->GetValue(), 64);
    EXPECT_EQ(Get<CNumEdit>(2572)->text(), strShown);
  }
  // The off fader draws its cap where the last value puts it: off at another value, it looks
  // different (with no cap drawn, the two would be the same track).
  const QImage atLast = slider->grab().toImage();
  g_DevSys.pc_source_set[0] = 3;
  g_DevSys.pc_source_set[5] = 10;
  m_page->ShowMasterVolume();
  g_DevSys.pc_source_set[0] = 4;
  m_page->ShowMasterVolume();
  ASSERT_EQ(slider->GetValue(), 10);
  EXPECT_NE(slider->grab().toImage(), atLast);
  g_DevSys.pc_source_set[0] = 0;
  g_DevSys.pc_source_set[5] = 0;
}

// The level page mutes the same master byte: shown again, this page's key says so, and one
// click sounds the master again.
TEST_F(OutputEditors, ShownAgainTheMasterKeyFollowsTheLevelPage) {
  // The page is hidden with panel 0, the master byte is cleared behind it, and it is shown again
  // with panel 5. The key must read the byte again rather than keep its old state.
  g_DevSys.system_data[lumora::link::kMasterOnByte] = 1;
  m_page->ShowMasterVolume();
  ASSERT_TRUE(Get<CBitButton>(2574)->IsToggled());
  m_page->ShowPanel(0);
  g_DevSys.system_data[lumora::link::kMasterOnByte] = 0;
  m_page->ShowPanel(5);
  EXPECT_FALSE(Get<CBitButton>(2574)->IsToggled());
  Click(2574);
  EXPECT_EQ(g_DevSys.system_data[lumora::link::kMasterOnByte], 1);
}

TEST_F(OutputEditors, PhaseUnitAndLevelPage) {
  // Button 4001 flips output 0's polarity, and the page swaps which of 5084 and 5085 is visible.
  Click(4001);
  EXPECT_EQ(Out(0).GetPolarity(), 1);
  EXPECT_TRUE(m_page->Control(5085)->isVisible());
  EXPECT_FALSE(m_page->Control(5084)->isVisible());
  Click(4001);
  EXPECT_EQ(Out(0).GetPolarity(), 0);
  EXPECT_TRUE(m_page->Control(5084)->isVisible());

  std::vector<int> units;
  QObject::connect(m_page->MasterControls(), &CMasterControls::delayUnitChanged,
                   [&](int u) { units.push_back(u); });
  const int nDelay = Out(0).GetDelay();
  Click(2685);
  EXPECT_EQ(m_svc.view.DelayUnit(), 3);
  EXPECT_TRUE(Get<CBitButton>(2685)->IsToggled());
  EXPECT_FALSE(Get<CBitButton>(2683)->IsToggled());
  Click(2685);
  Click(2683);
  EXPECT_EQ(units, (std::vector<int>{3, 1}));
  EXPECT_EQ(Out(0).GetDelay(), nDelay);

  Click(5689);
  // The level-page button posts WM_SHOW_LEVEL_PAGE through the host; the test checks only the
  // host's last call.
  EXPECT_EQ(m_svc.host.calls.back(), "PostViewMessage(" + std::to_string(WM_SHOW_LEVEL_PAGE) + ")");
}

// The unit keys turn the strips' delay read-outs; the shared unit, changed meanwhile on the level
// page, is what the page shows when it is shown again, with only its own key lit.
TEST_F(OutputEditors, DelayUnitTurnsTheStripsAndFollowsTheSharedUnit) {
  // The read-out turns from "1.000" to "35" to "14" as the keys are clicked. While the page is
  // hidden, the shared unit is set to 2. Shown again, the page lights only 2684 and shows "35",
  // and the stored 48 never changes.
  Out(0).SetDelay(48);  // 1 ms: 35 cm, 14 inch
  m_page->Strip(0)->RefreshStrip();
  const auto shown = [this] {
    return static_cast<CNumEdit*>(m_page->Strip(0)->Control(COutRoute_Dlg::kDelayEdit))->text();
  };
  const auto lit = [this] {
    std::vector<int> keys;
    for (int nId : {2683, 2684, 2685})
      if (Get<CBitButton>(nId)->IsToggled()) keys.push_back(nId);
    return keys;
  };
  ASSERT_EQ(shown(), "1.000");
  Click(2684);
  EXPECT_EQ(shown(), "35");
  Click(2685);
  EXPECT_EQ(shown(), "14");
  EXPECT_EQ(lit(), std::vector<int>{2685});

  m_page->ShowPanel(0);
  m_svc.view.SetDelayUnit(2);  // the level page chose cm
  m_page->ShowPanel(5);
  EXPECT_EQ(lit(), std::vector<int>{2684});
  EXPECT_EQ(shown(), "35");
  Click(2683);
  EXPECT_EQ(shown(), "1.000");
  EXPECT_EQ(lit(), std::vector<int>{2683});
  EXPECT_EQ(Out(0).GetDelay(), 48);
}

}  // namespace

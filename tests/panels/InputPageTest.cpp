// The input page on the real parameter set: input, AUX-mode and mixer-source selection with the
// items they send, the system flag's lock, input 6 ("off"), band edits by field, fader, bypass
// and graph drag, the page-wide confirmations, keyboard navigation and the language.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/VirtualKey.h"
#include "controls/XPButton.h"
#include "controls/core/ButtonLooks.h"
#include "controls/core/SkinCatalog.h"
#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ViewMessages.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "panels/input/InMode_Dlg.h"
#include "panels/input/InPutDlg.h"
#include "panels/input/InputLayout.h"
#include "panels/output/CFStatic.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"

using namespace lumora::test;
namespace in = lumora::panels::input;

namespace {

// Index of the source-switched flag in g_DevSys.system_data; while it holds 1 the page locks its
// band controls, EQ buttons and graph until an input is picked.
constexpr std::size_t kFlagByte = DeviceSystemBlock::kSourceSwitched;

// Message boxes answer by a script (Yes when empty).
class AnsweringPrompts : public ScriptedPrompts {
 public:
  // Passes the text on so the base records it in texts, then answers with the first queued answer
  // and removes it; tests queue answers in the order prompts will come, and any prompt past the
  // queue gets Yes.
  int MessageBox(const QString& strText, unsigned nType, int nPromptId) override {
    ScriptedPrompts::MessageBox(strText, nType, nPromptId);
    if (answers.empty()) return CMessageBox::kIdYes;
    const int n = answers.front();
    answers.erase(answers.begin());
    return n;
  }
  std::vector<int> answers;
};

class InputPageTest : public ::testing::Test {
 protected:
  // The globals are set before the page is made, so it starts on input 3 in variant 0 with the
  // source table loaded.
  void SetUp() override {
    g_InputSources.Init();
    g_nDeviceVariant = 0;
    Select(3);
    MakePage();
  }
  void TearDown() override { m_page.reset(); }

  // Sets both the view's selection and the device block's source byte, so the page finds them in
  // agreement.
  void Select(int nInput) {
    m_svc.view.SelectInput(nInput);
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(nInput);
  }
  // The old page goes first so only one page answers model events; recorded sender and host calls
  // are cleared after showing and draining, so tests see only what their own actions cause.
  void MakePage() {
    m_page.reset();
    m_page = std::make_unique<CInPutDlg>(lumora::PageServices{m_svc.data, m_svc.senders, m_svc.host,
                                                              m_prompts, m_svc.events, m_svc.view});
    m_page->show();
    Drain();
    m_svc.senders.m_senderCalls.clear();
    m_svc.host.calls.clear();
  }
  template <class T>
  T* Get(int nId) const {
    // qobject_cast gives null for a missing id or a control of another type; the EXPECT reports
    // the id and the test carries on with that null.
    auto* w = qobject_cast<T*>(m_page->Control(nId));
    EXPECT_NE(w, nullptr) << "control " << nId;
    return w;
  }
  CBtnPng* Connector(int nId) const { return m_page->Strip().Button(nId); }
  // Drained after the click so the notices and posted messages it starts have run before the
  // checks.
  void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    Drain();
  }
  const std::vector<std::string>& Sent() const { return m_svc.senders.m_senderCalls; }
  CFilter& Band(int nInput, int n) { return *m_svc.data.GetMusicInput(nInput)->GetBand(n); }
  // Types into a field and moves the focus on, as a user does.
  void TypeInto(int nEditId, const QString& text) {
    // The page is made the active window first so focus changes take; moving focus from the edit
    // to the page is the step after which the tests find the typed value in the band.
    m_page->activateWindow();
    QApplication::setActiveWindow(m_page.get());
    auto* e = Get<CNumEdit>(nEditId);
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    m_page->setFocus(Qt::OtherFocusReason);
    Drain();
  }
  // True if any of the band's four controls or its fader is enabled, so false means the whole
  // column is locked.
  bool BandControlsEnabled(int n) const {
    for (int nId : {3550 + n, 3600 + n, 3650 + n, 3900 + n})
      if (m_page->Control(nId)->isEnabled()) return true;
    return Get<CBitmapSlider>(3850 + n)->IsEnabledSlider();
  }

  PanelServices m_svc;
  AnsweringPrompts m_prompts;
  std::unique_ptr<CInPutDlg> m_page;
};

TEST(InputLayout, ConnectorTablesAndTheVariantFallback) {
  // (input, variant) -> lit connector, cleared connector.
  struct Case {
    // In variant 2 input 4 lights 2713 but clears 2714, the one case where the two differ; 0 means
    // no connector, as for input 5 in variant 2, input 6, input -1 and variant 3.
    int nInput, nVariant, nLit, nCleared;
  } cases[] = {
      {0, 0, 2705, 2705}, {1, 1, 2704, 2704}, {2, 2, 2715, 2715}, {3, 0, 2706, 2706},
      {3, 1, 2710, 2710}, {3, 2, 2713, 2713}, {4, 0, 2707, 2707}, {4, 1, 2711, 2711},
      {4, 2, 2713, 2714}, {5, 0, 2708, 2708}, {5, 1, 2710, 2712}, {5, 2, 0, 0},
      {6, 0, 0, 0},       {6, 2, 0, 0},       {-1, 0, 0, 0},      {3, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input " << c.nInput << " variant " << c.nVariant);
    EXPECT_EQ(in::LitConnector(c.nInput, c.nVariant), c.nLit);
    EXPECT_EQ(in::ClearedConnector(c.nInput, c.nVariant), c.nCleared);
  }
  // (input, new variant) -> input afterwards.
  const int after[][3] = {{5, 1, 3}, {4, 1, 4}, {6, 1, 3}, {4, 2, 3}, {5, 2, 3},
                          {6, 2, 3}, {2, 2, 2}, {5, 0, 5}, {6, 0, 6}};
  // For example input 5 taken to variant 1 becomes input 3, input 4 there stays 4, and input 6
  // keeps 6 only in variant 0.
  for (const auto& a : after) EXPECT_EQ(in::InputAfterVariant(a[0], a[1]), a[2]) << a[0];
  // Every connector lies inside the strip's picture.
  for (const in::Connector& c : in::Connectors())
    EXPECT_TRUE(QRect(QPoint(0, 0), in::kStripRect.size()).contains(c.rc)) << c.nId;
}

TEST_F(InputPageTest, BandBlockFitsBetweenGraphAndStripInBothLayouts) {
  const QRect graph = in::FindItem(3952)->rc;
  for (int n = 0; n < in::kPageBands; ++n) {
    for (int r = 0; r <= static_cast<int>(in::BandRow::kBypass); ++r) {
      const QRect rc = in::BandRect(static_cast<in::BandRow>(r), n);
      // Each band row lies strictly below graph 3952, above the connector strip and within the
      // page's width.
      EXPECT_GT(rc.top(), graph.bottom()) << n;
      EXPECT_LT(rc.bottom(), in::kStripRect.top()) << n;
      EXPECT_LE(rc.right(), in::kInputPageW) << n;
    }
    // The GEQ fader starts at the Q row's top and keeps the PEQ fader's size.
    EXPECT_EQ(in::GeqFaderRect(n).top(), in::BandRect(in::BandRow::kQ, n).top());
    EXPECT_EQ(in::GeqFaderRect(n).size(), in::BandRect(in::BandRow::kFader, n).size());
  }
  EXPECT_EQ(m_page->Strip().geometry(), in::kStripRect);
}

TEST_F(InputPageTest, ConnectorSelectsTheInputAndSendsTheSourceItem) {
  Select(1);
  m_page->RefreshPage();
  m_svc.senders.m_senderCalls.clear();
  // 2706 is input 3's lit connector in variant 0, per the table in InputLayout.
  Click(Connector(2706));
  EXPECT_EQ(m_svc.view.CurrentInput(), 3);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  // The switch is opened before the source item goes out.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"BeginSourceSwitch", "Send(2,0)"}));
  // The other page hears of the change with the input it had before.
  EXPECT_EQ(m_svc.host.calls, std::vector<std::string>{"PostSourceChanged(1,0)"});
  // The page is recorded as the sender so its own notice can later be told apart, as
  // SourceChangedFromTheLevelPageMovesTheHighlight checks.
  EXPECT_EQ(m_svc.host.sourceSenders, std::vector<const void*>{m_page.get()});
  EXPECT_TRUE(Connector(2706)->IsToggled());
  EXPECT_FALSE(Connector(2704)->IsToggled());
  // Input buttons are 3960 + input, so 3963 is input 3 and 3961 the input selected before.
  EXPECT_TRUE(Get<CBitButton>(3963)->IsToggled());
  EXPECT_FALSE(Get<CBitButton>(3961)->IsToggled());
  EXPECT_EQ(m_page->Graph().ChannelCode(), 3);

  // The lit connector again: applied again, the item sent again.
  m_svc.senders.m_senderCalls.clear();
  Click(Connector(2706));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"BeginSourceSwitch", "Send(2,0)"}));
  // The selected input's button: nothing is sent.
  m_svc.senders.m_senderCalls.clear();
  Click(Get<CBitButton>(3963));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(InputPageTest, AuxModeChangeFallsBackToAux1AndShowsTheVariantsConnectors) {
  struct Case {
    // Variant buttons are 3956 + variant. First case: input 4 in variant 0 moved to variant 2 ends
    // on input 3, as InputAfterVariant(4, 2) gives, and of the listed connectors only 2713 stays
    // visible.
    int nFrom, nInput, nTo, nAfter;
    std::vector<int> shown, hidden;
  } cases[] = {
      {0, 4, 2, 3, {2713}, {2706, 2707, 2708, 2710, 2711}},
      {0, 5, 1, 3, {2710, 2711}, {2706, 2707, 2708, 2713}},
      {0, 4, 1, 4, {2710, 2711}, {2706, 2713}},
      {2, 3, 0, 3, {2706, 2707, 2708}, {2710, 2711, 2713}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to variant " << c.nTo << " from input " << c.nInput);
    g_nDeviceVariant = c.nFrom;
    Select(c.nInput);
    m_page->RefreshPage();
    m_svc.senders.m_senderCalls.clear();
    Click(Get<CBitButton>(3956 + c.nTo));
    EXPECT_EQ(g_nDeviceVariant, c.nTo);
    EXPECT_EQ(m_svc.view.CurrentInput(), c.nAfter);
    EXPECT_EQ(g_DevSys.pc_source_set[0], c.nAfter);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"BeginSourceSwitch", "Send(2,0)"}));
    for (int nId : c.shown) EXPECT_TRUE(Connector(nId)->isVisible()) << nId;
    for (int nId : c.hidden) EXPECT_FALSE(Connector(nId)->isVisible()) << nId;
    EXPECT_TRUE(Connector(in::LitConnector(c.nAfter, c.nTo))->IsToggled());
    EXPECT_TRUE(Get<CBitButton>(3956 + c.nTo)->IsToggled());
    // Input 5's button shows only in variant 0, input 4's in variants 0 and 1.
    EXPECT_EQ(Get<CBitButton>(3965)->isVisible(), c.nTo == 0);
    EXPECT_EQ(Get<CBitButton>(3964)->isVisible(), c.nTo != 2);
  }
  // The mode already in use: nothing is sent.
  m_svc.senders.m_senderCalls.clear();
  Click(Get<CBitButton>(3956));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(InputPageTest, FixedLayoutHidesSpdifAndPhone) {
  // 2705 and 2715 are the lit connectors of inputs 0 and 2, whose buttons 3960 and 3962 are
  // hidden; the other four buttons fill InputButtonRect slots 0 to 3 in input order.
  for (int nId : {3960, 3962}) EXPECT_FALSE(m_page->Control(nId)->isVisible()) << nId;
  for (int nId : {2705, 2715}) EXPECT_FALSE(Connector(nId)->isVisible()) << nId;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(m_page->Control(std::array{3961, 3963, 3964, 3965}[i])->geometry(),
              in::InputButtonRect(i));
}

TEST_F(InputPageTest, MixerSourceMenuFollowsTheRowAndFallsBackToOff) {
  // Seven actions, from S/PDIF at 0 to OFF at 6; which are enabled follows the selected input's
  // row.
  QMenu& menu = m_page->PrepareSourceMenu();
  ASSERT_EQ(menu.actions().size(), 7);
  // Input 3 in variant 0: 1 1 0 0 1 1 1.
  const bool expected[] = {true, true, false, false, true, true, true};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(menu.actions()[k]->isEnabled(), expected[k]) << k;
  EXPECT_EQ(menu.actions()[0]->text(), "S/PDIF");
  EXPECT_EQ(menu.actions()[6]->text(), "OFF");

  // AUX2 chosen as the source, then input 4 (row 1 0 1 1 0 1 1) takes it away.
  g_InputSources.nCurrent = 4;
  // Source 4 is chosen while input 1 is selected; switching to input 4, whose row has 0 at index
  // 4, turns the chosen source off.
  Select(1);
  m_page->RefreshPage();
  Click(Get<CBitButton>(3964));
  EXPECT_EQ(g_InputSources.nCurrent, CInputSourceTable::kSourceOff);
}

TEST_F(InputPageTest, SystemFlagLocksTheBandsUntilAnInputIsPicked) {
  g_DevSys.system_data[kFlagByte] = 1;
  // The flag takes effect once the system-updated event reaches the page.
  m_svc.events.Dispatch({lumora::ModelEvent::kSystemUpdated});
  for (int n : {0, 7, 14}) EXPECT_FALSE(BandControlsEnabled(n)) << n;
  for (int nId : {3940, 3950, 3951}) EXPECT_FALSE(m_page->Control(nId)->isEnabled()) << nId;
  EXPECT_FALSE(m_page->Graph().isEnabled());

  // A drag on the graph changes nothing.
  CFilter& b = Band(3, 4);
  const int gain = b.GetGainCode();
  // A point 2 pixels inside band 4's handle, where a drag would otherwise grab it.
  const QPoint at(b.m_rcHandle.left + 2, b.m_rcHandle.top + 2);
  QTest::mouseMove(&m_page->Graph(), at);
  QTest::mousePress(&m_page->Graph(), Qt::LeftButton, {}, at);
  QTest::mouseMove(&m_page->Graph(), at + QPoint(0, -40));
  QTest::mouseRelease(&m_page->Graph(), Qt::LeftButton, {}, at + QPoint(0, -40));
  Drain();
  EXPECT_EQ(b.GetGainCode(), gain);

  // Picking an input clears the flag and sends the system item.
  Click(Get<CBitButton>(3961));
  EXPECT_EQ(g_DevSys.system_data[kFlagByte], 0);
  // The system item (5) goes out first, carrying the cleared flag, before the usual switch.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Send(5,0)", "BeginSourceSwitch", "Send(2,0)"}));
  EXPECT_TRUE(BandControlsEnabled(3));
  EXPECT_TRUE(m_page->Graph().isEnabled());
}

TEST_F(InputPageTest, SelectedInputsButtonOnlyClearsThePendingFlag) {
  g_DevSys.system_data[kFlagByte] = 1;
  // UpdateEditEnable applies the flag directly, without the system event.
  m_page->UpdateEditEnable();
  Click(Get<CBitButton>(3963));
  EXPECT_EQ(m_svc.view.CurrentInput(), 3);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Send(5,0)"});
}

TEST_F(InputPageTest, InputOffShowsNoInputAndSendsNothing) {
  // Both notices must leave the page showing no input, so each is dispatched with input 6
  // selected.
  for (const auto what : {lumora::ModelEvent::kImageLoaded, lumora::ModelEvent::kInputType}) {
    Select(in::kInputOff);
    m_svc.events.Dispatch({what, -1, in::kInputOff});
    Drain();
    EXPECT_FALSE(BandControlsEnabled(0));
    for (int nId : {3940, 3950, 3951}) EXPECT_FALSE(m_page->Control(nId)->isEnabled());
    // kUnbound: the graph draws no input's curve.
    EXPECT_EQ(m_page->Graph().GetDrawMode(), CCFStatic::kUnbound);
    for (const in::Connector& c : in::Connectors())
      EXPECT_FALSE(Connector(c.nId)->IsToggled()) << c.nId;
    for (int n = 0; n < in::kInputs; ++n) EXPECT_FALSE(Get<CBitButton>(3960 + n)->IsToggled());
    EXPECT_TRUE(Get<CNumEdit>(3650)->text().isEmpty());
    // A notice from the graph for input 6 finds no band.
    lumora::platform::PostMessageTo(m_page.get(), WM_GRAPH_BAND_CHANGED, 2, in::kInputOff);
    Drain();
    EXPECT_TRUE(Sent().empty());
  }
  EXPECT_EQ(m_svc.data.GetMusicInput(in::kInputOff), nullptr);
  EXPECT_EQ(m_svc.data.GetMusicInput(-1), nullptr);
  // Leaving "off" for a variant with fewer inputs takes AUX1.
  Click(Get<CBitButton>(3957));
  EXPECT_EQ(m_svc.view.CurrentInput(), 3);
  EXPECT_TRUE(BandControlsEnabled(0));
}

TEST_F(InputPageTest, TypedFaderAndBypassEditsReachTheBand) {
  // The PEQ layout: the frequency row is there to type into.
  m_svc.data.GetMusicInput(3)->SetGeqMode(0);
  m_page->RefreshFromData();
  CFilter& b = Band(3, 2);
  TypeInto(3552, "1000");
  EXPECT_EQ(b.GetFreq(), 1000);
  TypeInto(3652, "6.0");
  // Gain codes count tenths of a dB from 200 at 0 dB, so 6.0 dB is 200 + 60 = 260.
  EXPECT_EQ(b.GetGainCode(), 260);
  EXPECT_EQ(Get<CBitmapSlider>(3852)->GetValue(), 260);
  // LitLabel names the band edited last, here band 2.
  EXPECT_EQ(m_page->LitLabel(), 2);

  // The fader: its value reaches the band and the gain field.
  auto* fader = Get<CBitmapSlider>(3855);
  fader->SetValue(150);
  // The signal is emitted by hand with the fader's position, as a drag of the fader would emit it.
  emit fader->sliderMoved(3855, fader->GetPos());
  Drain();
  EXPECT_EQ(Band(3, 5).GetGainCode(), 150);
  EXPECT_EQ(Get<CNumEdit>(3655)->GetValue(), 150);

  // 0 dB counts as bypassed: checked, "0.0"; a click leaves it so.
  TypeInto(3652, "0.0");
  // A band at code 200 counts as bypassed, and clicking its bypass does not uncheck it.
  EXPECT_TRUE(Get<CXPButton>(3902)->IsChecked());
  EXPECT_EQ(Get<CNumEdit>(3652)->text(), "0.0");
  Click(Get<CXPButton>(3902));
  EXPECT_TRUE(Get<CXPButton>(3902)->IsChecked());
  // A band at +6 dB: bypass shows 0.0 and keeps the stored gain.
  TypeInto(3656, "6.0");
  // Bypassing band 6 shows 0.0 while the band keeps 260, which the field shows again once bypass
  // is off.
  Click(Get<CXPButton>(3906));
  EXPECT_TRUE(Band(3, 6).IsBypassed());
  EXPECT_EQ(Get<CNumEdit>(3656)->text(), "0.0");
  Click(Get<CXPButton>(3906));
  EXPECT_FALSE(Band(3, 6).IsBypassed());
  EXPECT_EQ(Get<CNumEdit>(3656)->GetValue(), 260);
  // None of these edits sends anything by itself.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(InputPageTest, GraphDragTellsThePageOnceAndItsFieldsFollow) {
  CFilter& b = Band(3, 4);
  const int gain = b.GetGainCode();
  CCFStatic& graph = m_page->Graph();
  const QPoint at(lumora::test::Centre(b.m_rcHandle).x, lumora::test::Centre(b.m_rcHandle).y);
  // Two hovers, two held moves upward, then release; moving up raises the gain.
  Hover(&graph, at);
  Hover(&graph, at);
  Press(&graph, at);
  DragTo(&graph, at + QPoint(0, -20));
  DragTo(&graph, at + QPoint(0, -40));
  Release(&graph, at + QPoint(0, -40));
  // OnTimer is called directly so the graph's timer work runs without waiting for a real tick.
  graph.OnTimer();
  Drain();
  ASSERT_GT(b.GetGainCode(), gain);
  EXPECT_EQ(Get<CNumEdit>(3654)->GetValue(), b.GetGainCode());
  EXPECT_EQ(Get<CBitmapSlider>(3854)->GetValue(), b.GetGainCode());
  EXPECT_EQ(m_page->LitLabel(), 4);
}

TEST_F(InputPageTest, BypassAllAsksAndRestoresOnNo) {
  // Band 1 at 260 (+6 dB) gives bypass-all a gain to set aside, so it asks.
  Band(3, 1).SetGainIndex(260);
  m_page->RefreshFromData();
  m_prompts.answers = {CMessageBox::kIdNo};
  Click(Get<CBitButton>(3950));
  EXPECT_FALSE(Band(3, 1).IsBypassed());
  EXPECT_FALSE(Get<CBitButton>(3950)->IsToggled());
  EXPECT_EQ(m_prompts.texts.back(), "Whether ByPass All EQ?");
  EXPECT_TRUE(Sent().empty());

  // The script is empty now, so this prompt is answered Yes.
  Click(Get<CBitButton>(3950));
  EXPECT_TRUE(Band(3, 1).IsBypassed());
  EXPECT_TRUE(Get<CBitButton>(3950)->IsToggled());
  EXPECT_EQ(Sent(), std::vector<std::string>{"SendInput(3)"});

  // Every band at 0 dB: a restore is refused without a question.
  for (int n = 0; n < CMusic_InData::kBands; ++n) Band(3, n).SetGainIndex(200);
  m_svc.data.GetMusicInput(3)->SetAllBandsBypass(false);
  m_page->RefreshFromData();
  ASSERT_TRUE(Get<CBitButton>(3950)->IsToggled());
  const auto asked = m_prompts.texts.size();
  Click(Get<CBitButton>(3950));
  EXPECT_EQ(m_prompts.texts.size(), asked);
  EXPECT_TRUE(Get<CBitButton>(3950)->IsToggled());
}

TEST_F(InputPageTest, ResetAndEqModeAskFirst) {
  // The two No answers go to reset (3951) and then the EQ mode (3940), in that order.
  m_prompts.answers = {CMessageBox::kIdNo, CMessageBox::kIdNo};
  Click(Get<CBitButton>(3951));
  Click(Get<CBitButton>(3940));
  EXPECT_TRUE(Sent().empty());
  // The prompt's wording depends on the mode before the switch.
  const bool bGeq = m_svc.data.GetMusicInput(3)->GetGeqMode() != 0;
  Click(Get<CBitButton>(3951));
  EXPECT_EQ(Sent(), std::vector<std::string>{"ResetInputEq(3)"});
  Click(Get<CBitButton>(3940));
  EXPECT_EQ(m_svc.data.GetMusicInput(3)->GetGeqMode() != 0, !bGeq);
  EXPECT_EQ(m_page->GeqMode(), !bGeq);
  EXPECT_EQ(m_prompts.texts.back(), bGeq ? "Whether the GEQ Mode convert to PEQ Mode?"
                                         : "Whether the PEQ Mode convert to GEQ Mode?");
}

TEST_F(InputPageTest, GeqLayoutHidesFrequencyAndQAndRaisesTheFaders) {
  m_svc.data.GetMusicInput(3)->SetGeqMode(1);
  m_page->RefreshFromData();
  // 3550 and 3600 are band 0's frequency and Q fields.
  EXPECT_FALSE(m_page->Control(3550)->isVisible());
  EXPECT_FALSE(m_page->Control(3600)->isVisible());
  EXPECT_TRUE(m_page->Control(3881)->isVisible());
  EXPECT_EQ(m_page->Control(3650)->geometry(), in::GeqGainRect(0));
  EXPECT_EQ(m_page->Control(3850)->pos(), in::GeqFaderRect(0).topLeft());
  // Return steps through the gain fields alone, wrapping at the end.
  lumora::platform::PostMessageTo(m_page.get(), 0x0400 + 700, 3664, VK_RETURN);
  Drain();
  EXPECT_TRUE(Get<CNumEdit>(3650)->hasFocus() || QApplication::focusWidget() == nullptr);
  m_svc.data.GetMusicInput(3)->SetGeqMode(0);
  m_page->RefreshFromData();
  EXPECT_TRUE(m_page->Control(3550)->isVisible());
  EXPECT_FALSE(m_page->Control(3881)->isVisible());
  EXPECT_EQ(m_page->Control(3650)->geometry(), in::BandRect(in::BandRow::kGain, 0));
}

TEST_F(InputPageTest, ReloadsOncePerChange) {
  using lumora::ModelEvent;
  Select(1);
  // Each case sends two notices that both concern this page; it must reload once for the batch,
  // not once per notice.
  const struct {
    const char* what;
    std::vector<lumora::ModelNotice> notices;
  } cases[] = {
      {"loaded file", {{ModelEvent::kImageLoaded}, {ModelEvent::kInputType, -1, 3}}},
      {"system block", {{ModelEvent::kSystemUpdated, -1, 3}, {ModelEvent::kMapLock}}},
      {"reset and read", {{ModelEvent::kInputEqReset, 3}, {ModelEvent::kImageLoaded, 0}}},
  };
  for (const auto& c : cases) {
    const int n = m_page->RefreshCount();
    m_svc.AnnounceChange(c.notices);
    EXPECT_EQ(m_page->RefreshCount(), n + 1) << c.what;
  }
}

TEST_F(InputPageTest, SourceChangedFromTheLevelPageMovesTheHighlight) {
  // The page's own notice comes back and is not acted on.
  Click(Get<CBitButton>(3961));
  ASSERT_FALSE(m_svc.host.sourceSenders.empty());
  m_svc.events.Dispatch(
      {lumora::ModelEvent::kSourceChanged, 3, 0, m_svc.host.sourceSenders.back()});
  EXPECT_TRUE(Get<CBitButton>(3961)->IsToggled());
  // The level page chose AUX2 while the flag was set.
  Select(4);
  g_DevSys.system_data[kFlagByte] = 0;
  // A notice with no sender, unlike the page's own, is acted on: the highlight moves to input 4,
  // selected just before, and to its variant-0 connector 2707.
  m_svc.events.Dispatch({lumora::ModelEvent::kSourceChanged, 1, 1});
  EXPECT_FALSE(Get<CBitButton>(3961)->IsToggled());
  EXPECT_TRUE(Get<CBitButton>(3964)->IsToggled());
  EXPECT_TRUE(Connector(2707)->IsToggled());
}

TEST_F(InputPageTest, LanguageIsAppliedAtCreationAndOnEverySwitch) {
  // Grabs a control's picture, so language changes are checked by comparing pixels.
  auto shot = [this](int nId) { return m_page->Control(nId)->grab().toImage(); };
  const QImage resetEn = shot(3951), nameEn = shot(3953);
  EXPECT_FALSE(resetEn.isNull());
  g_bChineseUi = true;
  m_svc.events.Dispatch({lumora::ModelEvent::kLanguage, -1, 1});
  Drain();
  EXPECT_NE(shot(3951), resetEn);
  // The menu's last item, OFF, now in Chinese.
  EXPECT_EQ(m_page->PrepareSourceMenu().actions()[6]->text(), QString::fromUtf8("关闭"));
  SaveShot(m_page->grab().toImage(), "input-page-cn.png");
  // A page made while the interface is Chinese starts Chinese.
  MakePage();
  EXPECT_NE(shot(3951), resetEn);
  g_bChineseUi = false;
  m_svc.events.Dispatch({lumora::ModelEvent::kLanguage, -1, 0});
  Drain();
  // Back in English, the reset button is pixel for pixel what it was at the start.
  EXPECT_EQ(shot(3951), resetEn);
  SaveShot(m_page->grab().toImage(), "input-page-en.png");
}

TEST_F(InputPageTest, EveryInputKeyReadsTheNameOfItsInput) {
  // Each input key, in every look and both languages, carries the name the page gives that
  // input in its source menu (AUX1, not "AUX", beside AUX2 and AUX3).
  for (bool bCn : {false, true}) {
    SCOPED_TRACE(bCn ? "Chinese" : "English");
    g_bChineseUi = bCn;
    m_svc.events.Dispatch({lumora::ModelEvent::kLanguage, -1, bCn ? 1 : 0});
    Drain();
    const QList<QAction*> names = m_page->PrepareSourceMenu().actions();
    for (int n = 0; n < 6; ++n) {
      const auto* key = Get<CBitButton>(3960 + n);
      // Every look the key can show is checked, not only the normal one.
      for (BitLook look :
           {BitLook::Normal, BitLook::Hover, BitLook::Down, BitLook::ToggledNormal}) {
        SkinEntry e{};
        ASSERT_TRUE(CSkinCatalog::Instance().Find(key->LookBitmap(look), SkinKind::Bitmap, e));
        // The catalog entry's language decides which caption field is compared with the menu's
        // name for input n.
        EXPECT_EQ(QString::fromUtf8(e.lang == SkinLang::Chinese ? e.pszCaptionCn : e.pszCaptionEn),
                  names[n]->text())
            << "input " << n << ", look " << static_cast<int>(look);
      }
    }
  }
  // Restores the English default for the tests that follow.
  g_bChineseUi = false;
}

}  // namespace

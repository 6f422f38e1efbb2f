// The output mixer on the real parameter set: its layout per source type, what a row's edit,
// fader and on/off key store in the outputs' mix values, the keys that move between strips, and
// an offline edit that survives an output click and a reopened mixer.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/VirtualKey.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/SystemValues.h"
#include "panels/input/PopuMixInput.h"
#include "panels/input/RouteMixCom.h"
#include "panels/output/OutputDlg.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::test;

namespace {

class MixerTest : public ::testing::Test {
 protected:
  // Source type 1 is set before each test, so a mixer built without Open starts on a known type;
  // TearDown destroys the mixer before putting the shared globals back to 0 and offline, so no
  // later test inherits them.
  void SetUp() override { g_DevSys.pc_source_set[0] = 1; }
  void TearDown() override {
    m_mixer.reset();
    g_DevSys.pc_source_set[0] = 0;
    g_bOnline = false;
  }
  // The type must be written before construction: the tests expect the layout to be fixed by it,
  // with type 1 giving a 1216 x 580 window and types 0, 2, 4, 5 and 6 giving 1216 x 237.
  void Open(int nType) {
    g_DevSys.pc_source_set[0] = static_cast<std::uint8_t>(nType);
    m_mixer = std::make_unique<CPopuMixInput>(m_svc.Services());
    m_mixer->show();
    m_mixer->activateWindow();
    QApplication::setActiveWindow(m_mixer.get());
    (void)QTest::qWaitForWindowActive(m_mixer.get());
  }
  // Strips and rows are 0-based, 0 to 7 and 0 to 5; a row index picks its control through the
  // strip's kOnOffIds and kSliderIds tables.
  CRouteMixCom& Strip(int i) { return m_mixer->Strip(i); }
  CNumEdit* Edit(int i, int k) { return Strip(i).Edit(k); }
  CBitButton* OnOff(int i, int k) {
    return qobject_cast<CBitButton*>(Strip(i).Control(CRouteMixCom::kOnOffIds[k]));
  }
  CBitmapSlider* Fader(int i, int k) {
    return qobject_cast<CBitmapSlider*>(Strip(i).Control(CRouteMixCom::kSliderIds[k]));
  }
  // Focus in, the whole text replaced by typing, then Enter, as a user does.
  void Type(int i, int k, const QString& text) {
    CNumEdit* e = Edit(i, k);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    Drain();
  }
  void ClickOnOff(int i, int k) {
    QTest::mouseClick(OnOff(i, k), Qt::LeftButton, {}, OnOff(i, k)->rect().center());
    Drain();
  }
  CKTV_OutData& Out(int n) { return *m_svc.data.GetOutput(n); }

  PanelServices m_svc;
  std::unique_ptr<CPopuMixInput> m_mixer;
};

// Strip 0 stands at x 139, four pixels left of the 134-pixel pitch that puts strip 7 at 134 * 7 +
// 143 = 1081, and row index 4 carries the tooltip Hi.Level5.
TEST_F(MixerTest, HighLevelShowsSixRowsAndEachRowWritesItsOutputsMix) {
  Open(1);
  EXPECT_EQ(m_mixer->size(), QSize(1216, 580));
  EXPECT_EQ(m_mixer->windowTitle(), QString("Input Signal"));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Strip(i).geometry(), QRect(CPopuMixInput::StripX(i), 19, 124, 510));
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(Edit(i, k)->isVisible());
  }
  EXPECT_EQ(Strip(0).x(), 139);
  EXPECT_EQ(Strip(7).x(), 134 * 7 + 143);
  EXPECT_EQ(Edit(2, 4)->toolTip(), QString("Hi.Level5"));
  // (strip, row) -> only that output's high-level byte of that row changes.
  const std::pair<int, int> cases[] = {{0, 0}, {2, 4}, {7, 5}, {5, 1}};
  for (auto [i, k] : cases) {
    SCOPED_TRACE(testing::Message() << "strip " << i << " row " << k);
    const int nBefore = Out((i + 1) % 8).GetHiLevelMix(k);
    Type(i, k, QString::number(17 + i + k));
    EXPECT_EQ(Out(i).GetHiLevelMix(k), 17 + i + k);
    EXPECT_EQ(Out((i + 1) % 8).GetHiLevelMix(k), nBefore);  // the neighbour is untouched
    EXPECT_EQ(Out(i).GetAuxMix(k), 100);                    // and so is the AUX bank
    EXPECT_TRUE(OnOff(i, k)->IsToggled());
  }
}

TEST_F(MixerTest, TwoRowSourcesWriteTheBluetoothBytesAndOthersWriteNothing) {
  struct Case {
    int nType;
    bool bStores;
  };
  // Each case reopens the mixer on the same model; the two-row types that store write the
  // Bluetooth L and R bytes through rows 0 and 1, and the others show disabled rows with no
  // tooltip.
  for (const Case c :
       {Case{2, true}, Case{5, true}, Case{0, false}, Case{4, false}, Case{6, false}}) {
    SCOPED_TRACE(c.nType);
    Open(c.nType);
    EXPECT_EQ(m_mixer->size(), QSize(1216, 237));
    EXPECT_EQ(Strip(3).geometry(), QRect(CPopuMixInput::StripX(3), 21, 124, 164));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Edit(3, k)->isVisible(), k < 2) << k;
    EXPECT_EQ(Edit(3, 0)->isEnabled(), c.bStores);
    if (!c.bStores) {
      EXPECT_EQ(Edit(3, 0)->toolTip(), QString());
      continue;
    }
    EXPECT_EQ(Edit(3, 1)->toolTip(), QString("Bluetooth-R"));
    Type(3, 0, "31");
    Type(3, 1, "62");
    EXPECT_EQ(Out(3).GetBluetoothMixL(), 31);
    EXPECT_EQ(Out(3).GetBluetoothMixR(), 62);
    // Both bytes go back to 100 so the next storing type starts from the same values as the first.
    Out(3).SetBluetoothMixL(100);
    Out(3).SetBluetoothMixR(100);
  }
}

// With type 3 the rows write the AUX bank. Switching a row off stores 0 and remembers 40, which
// switching it on brings back; a row typed down to 0 has nothing to remember and comes back at
// 100.
TEST_F(MixerTest, OnOffRemembersTheLevelAndComesBackAtHundredFromZero) {
  Open(3);
  Type(1, 2, "40");
  EXPECT_EQ(Out(1).GetAuxMix(2), 40);
  ClickOnOff(1, 2);
  EXPECT_EQ(Out(1).GetAuxMix(2), 0);
  EXPECT_FALSE(OnOff(1, 2)->IsToggled());
  EXPECT_EQ(Edit(1, 2)->GetValue(), 0);
  EXPECT_EQ(Fader(1, 2)->GetValue(), 0);
  ClickOnOff(1, 2);
  EXPECT_EQ(Out(1).GetAuxMix(2), 40);
  EXPECT_TRUE(OnOff(1, 2)->IsToggled());
  EXPECT_EQ(Fader(1, 2)->GetValue(), 40);
  // A row taken to 0 by its field comes back at 100.
  Type(1, 2, "0");
  EXPECT_FALSE(OnOff(1, 2)->IsToggled());
  ClickOnOff(1, 2);
  EXPECT_EQ(Out(1).GetAuxMix(2), 100);
  EXPECT_EQ(Edit(1, 2)->GetValue(), 100);
}

TEST_F(MixerTest, FaderWritesAndTypingTheSameLevelIsNoEdit) {
  g_bOnline = true;
  Open(1);
  CBitmapSlider* f = Fader(4, 0);
  f->SetValue(0);
  // The fader's handler is called directly with its slider id, the way a drag would report it.
  Strip(4).OnSliderMoved(CRouteMixCom::kSliderIds[0]);
  EXPECT_EQ(Out(4).GetHiLevelMix(0), 0);
  EXPECT_FALSE(OnOff(4, 0)->IsToggled());
  EXPECT_EQ(Edit(4, 0)->GetValue(), 0);
  // The dirty flag is cleared first so the test can show that typing the level already stored (0)
  // leaves it clear, while typing 5 sets it.
  Out(4).SetSourceMixDirty(false);
  Type(4, 0, "0");
  EXPECT_FALSE(Out(4).IsSourceMixDirty());
  Type(4, 0, "5");
  EXPECT_TRUE(Out(4).IsSourceMixDirty());
}

TEST_F(MixerTest, RightFromTheLastStripWrapsToTheFirst) {
  Open(1);
  struct Case {
    int nStrip, nRow, nKey, nToStrip, nToRow;
  };
  // Inside the strips the row is kept; wrapping moves a row on, so Right from strip 7 goes from
  // row 3 to strip 0 row 0 and from row 1 to row 2, and Left from strip 0 goes from row 0 to strip
  // 7 row 3.
  const Case cases[] = {{7, 3, VK_RIGHT, 0, 0}, {7, 1, VK_RIGHT, 0, 2}, {2, 1, VK_RIGHT, 3, 1},
                        {0, 0, VK_LEFT, 7, 3},  {0, 2, VK_LEFT, 7, 1},  {5, 0, VK_LEFT, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nStrip << "/" << c.nRow);
    Strip(c.nStrip).OnCtrlNavKey(CRouteMixCom::kEditIds[c.nRow], c.nKey);
    EXPECT_TRUE(Edit(c.nToStrip, c.nToRow)->hasFocus());
  }
  // Tab in a field moves on like Right.
  Edit(6, 0)->setFocus();
  QTest::keyClick(Edit(6, 0), Qt::Key_Tab);
  Drain();
  EXPECT_TRUE(Edit(7, 0)->hasFocus());
}

TEST_F(MixerTest, AnOfflineEditSurvivesAnOutputClickAndAReopen) {
  ASSERT_FALSE(g_bOnline);
  Open(1);
  Type(2, 0, "55");
  // The mixer is closed while offline, then an output page is opened and two outputs are clicked;
  // the braces destroy the page before the model is checked.
  m_mixer.reset();
  {
    COutputDlg page(m_svc.Services());
    page.show();
    page.SelectOutput(2);
    page.SelectOutput(0);
  }
  EXPECT_EQ(Out(2).GetHiLevelMix(0), 55);
  Open(1);
  EXPECT_EQ(Edit(2, 0)->GetValue(), 55);
  EXPECT_TRUE(OnOff(2, 0)->IsToggled());
}

TEST_F(MixerTest, AReloadedParameterSetIsShownAtOnce) {
  Open(1);
  // Setter 2 is shown by row 1, so a kImageLoaded event alone must refresh the open mixer.
  Out(6).SetHiLevelMix2(12);
  m_svc.events.Dispatch({lumora::ModelEvent::kImageLoaded, 0, 0});
  EXPECT_EQ(Edit(6, 1)->GetValue(), 12);
}

TEST_F(MixerTest, EditsFollowTheActiveSourceWhileOpen) {
  Open(1);
  Out(0).SetAuxMix1(20);
  const int nHiLevel = Out(0).GetHiLevelMix(0);
  // The device switches to AUX1 while the mixer is open: the six rows stay and write AUX.
  lumora::model::WriteSystemValue(lumora::model::SystemValue::kActiveSource, 3);
  Type(0, 0, "37");
  EXPECT_EQ(Out(0).GetAuxMix(0), 37);
  EXPECT_EQ(Out(0).GetHiLevelMix(0), nHiLevel);
  ClickOnOff(0, 0);
  EXPECT_EQ(Out(0).GetAuxMix(0), 0);
  EXPECT_EQ(Out(0).GetHiLevelMix(0), nHiLevel);
  // Told of the switch, the rows show the source's levels.
  Out(1).SetAuxMix2(44);
  // Only after kSystemUpdated with value 3 do the rows reload; the size stays 1216 x 580 because
  // the AUX source also has six rows.
  m_svc.events.Dispatch({lumora::ModelEvent::kSystemUpdated, -1, 3});
  EXPECT_EQ(Edit(1, 1)->GetValue(), 44);
  EXPECT_EQ(m_mixer->size(), QSize(1216, 580));
}

TEST_F(MixerTest, ReloadsOncePerChange) {
  using lumora::ModelEvent;
  Open(1);
  const struct {
    const char* what;
    std::vector<lumora::ModelNotice> notices;
  } cases[] = {
      {"device read",
       {{ModelEvent::kLockChanged}, {ModelEvent::kEqMode}, {ModelEvent::kImageLoaded, 0}}},
      {"loaded file", {{ModelEvent::kImageLoaded}, {ModelEvent::kInputType, -1, 3}}},
      {"system block", {{ModelEvent::kSystemUpdated, -1, 3}, {ModelEvent::kMapLock}}},
      {"source change", {{ModelEvent::kSourceChanged, 1, 0}, {ModelEvent::kInputType, -1, 1}}},
  };
  // Each case's notices are announced as one change, and the refresh counter must rise by exactly
  // one for each of them.
  for (const auto& c : cases) {
    const int n = m_mixer->RefreshCount();
    m_svc.AnnounceChange(c.notices);
    EXPECT_EQ(m_mixer->RefreshCount(), n + 1) << c.what;
  }
  // The strips show the image after the change, bound to its outputs.
  Out(2).SetHiLevelMix1(23);
  m_svc.AnnounceChange({{ModelEvent::kInputType, -1, 1}, {ModelEvent::kImageLoaded}});
  EXPECT_EQ(Edit(2, 0)->GetValue(), 23);
}

TEST_F(MixerTest, OpensOnTheSourceTheWorkerWroteWhole) {
  g_DevSys.pc_source_set[0] = 1;
  // The first lambda writes source type 2 while the second builds the mixer; the checks require
  // that the mixer saw the complete 2 and laid itself out for two rows.
  ReadWhileWorkerWrites([] { g_DevSys.pc_source_set[0] = 2; },
                        [this] { m_mixer = std::make_unique<CPopuMixInput>(m_svc.Services()); });
  EXPECT_EQ(m_mixer->SourceType(), 2);
  EXPECT_EQ(m_mixer->size(), QSize(1216, 237));
}

}  // namespace

// The level and delay page on the real parameter set: delay fields bound by role (a later output
// takes a shared field over), linked steps in the current unit, reloads on the view's events,
// master, source and output edits written to the model, and the source change told to the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/BitmapSlider.h"
#include "controls/BtnPng.h"
#include "controls/ControlIds.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/SLamp.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/ViewMessages.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerGroups.h"
#include "model/SpeakerRoles.h"
#include "model/SystemValues.h"
#include "panels/CarMap.h"
#include "panels/input/Level_Delay_Dlg.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/TestSupport.h"

using namespace lumora::test;
using lumora::ModelEvent;
using lumora::model::SystemValue;

namespace {

class LevelPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bOnline = true;
    SetRoles({0, 0, 0, 0, 0, 0, 0, 0});
    m_page = std::make_unique<CLevel_Delay_Dlg>(m_svc.Services());
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
  }
  void TearDown() override {
    m_page.reset();
    lumora::model::ResetGlobals();
  }
  void SetRoles(const std::array<int, 8>& roles) {
    for (int k = 0; k < 8; ++k)
      g_byRoleState[kRoleOfOutput + k] = static_cast<std::uint8_t>(roles[k]);
    g_SpeakerGroups.Resolve(nullptr);
  }
  // The view announces the change; the page reloads.
  void Announce(ModelEvent what, int nIndex = -1, int nValue = 0) {
    m_svc.events.Dispatch({what, nIndex, nValue, nullptr});
  }
  template <class T>
  T* Get(int nId) const {
    auto* w = qobject_cast<T*>(m_page->Control(nId));
    EXPECT_NE(w, nullptr) << "control " << nId;
    return w;
  }
  CKTV_OutData& Out(int n) { return *m_svc.data.GetOutput(n); }
  void KeyOn(int nId, Qt::Key key) {
    auto* e = Get<CNumEdit>(nId);
    e->setFocus();
    QTest::keyClick(e, key);
    QCoreApplication::processEvents();
  }
  void TypeInto(int nId, const QString& strText) {
    auto* e = Get<CNumEdit>(nId);
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, strText);
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  PanelServices m_svc;
  std::unique_ptr<CLevel_Delay_Dlg> m_page;
};

TEST_F(LevelPageTest, LaterOutputTakesASharedDelayFieldOver) {
  // Outputs 1 and 3 both want field 6001 (front-left midrange and full range).
  SetRoles({2, 0, 6, 0, 1, 0, 0, 0});
  Out(0).SetDelay(10);
  Out(2).SetDelay(30);
  Out(4).SetDelay(50);
  Announce(ModelEvent::kRolesChanged, 0);
  EXPECT_EQ(m_page->DelayFieldOwner(1), 2);
  EXPECT_EQ(m_page->DelayFieldOwner(0), 4);
  EXPECT_EQ(Get<CNumSpin>(6021)->GetPos(), 30);
  EXPECT_EQ(Get<CNumSpin>(6020)->GetPos(), 50);
  EXPECT_TRUE(Get<CNumEdit>(6001)->isVisible());
  EXPECT_FALSE(Get<CNumEdit>(6003)->isVisible());
  // Output 1 lost its field: its position button is not the one shown for field 6001.
  EXPECT_TRUE(Get<CBtnPng>(6045)->isVisible());
}

TEST_F(LevelPageTest, EveryFieldShowsTheModelAfterAPresetLoad) {
  // One table: each output's role and delay, and the field it must show.
  struct Row {
    int nRole, nDelay, nField;
  } rows[8] = {{1, 11, 6000},  {3, 22, 6002},  {7, 33, 6003},  {9, 44, 6005},
               {19, 55, 6006}, {20, 66, 6007}, {22, 77, 6012}, {23, 88, 6013}};
  for (int n = 0; n < 8; ++n) {
    g_byRoleState[kRoleOfOutput + n] = static_cast<std::uint8_t>(rows[n].nRole);
    Out(n).SetDelay(static_cast<short>(rows[n].nDelay));
  }
  Announce(ModelEvent::kImageLoaded);
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(rows[n].nField);
    EXPECT_EQ(Get<CNumEdit>(rows[n].nField)->GetValue(), rows[n].nDelay);
    EXPECT_EQ(m_page->DelayFieldOwner(rows[n].nField - 6000), n);
  }
}

TEST_F(LevelPageTest, LinkedCmStepMovesTheOtherFrontLeftOutputs) {
  SetRoles({1, 2, 3, 7, 0, 0, 0, 0});
  const short delays[4] = {100, 200, 353, 100};
  for (int n = 0; n < 4; ++n) Out(n).SetDelay(delays[n]);
  Announce(ModelEvent::kRolesChanged);
  QTest::mouseClick(Get<CBitButton>(2684), Qt::LeftButton);  // cm
  ASSERT_EQ(m_svc.view.DelayUnit(), 2);
  auto* link = Get<CBtnPng>(6800);  // three front-left outputs: code 4
  ASSERT_TRUE(link->isVisible());
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_TRUE(link->IsToggled());
  EXPECT_TRUE(Get<CNumEdit>(6001)->isReadOnly());

  KeyOn(6000, Qt::Key_Up);
  EXPECT_EQ(Out(0).GetDelay(), StepDelayCm(100, 1));
  EXPECT_EQ(Out(1).GetDelay(), StepDelayCm(200, 1));
  EXPECT_EQ(Out(2).GetDelay(), 354);  // clamped
  EXPECT_EQ(Out(3).GetDelay(), 100);  // front right is another group
  EXPECT_EQ(Get<CNumSpin>(6021)->GetPos(), StepDelayCm(200, 1));

  // Unlinked, only the stepped output moves.
  QTest::mouseClick(link, Qt::LeftButton);
  const int nSecond = Out(1).GetDelay();
  KeyOn(6000, Qt::Key_Up);
  EXPECT_EQ(Out(1).GetDelay(), nSecond);
}

TEST_F(LevelPageTest, FullRangeAndMonoSubwooferStepsNeverMoveOthers) {
  SetRoles({6, 2, 24, 22, 23, 0, 0, 0});
  for (int n = 0; n < 5; ++n) Out(n).SetDelay(100);
  for (int g = 0; g < SpeakerGroups::kSize; ++g)
    if (g == SpeakerGroups::kFrontLeftFlag || g == SpeakerGroups::kSubFlag)
      g_SpeakerGroups.m_nValue[g] = 1;
  Announce(ModelEvent::kSystemUpdated);
  KeyOn(6001, Qt::Key_Up);            // field 6001 went to output 2 (midrange), the later one
  KeyOn(6014, Qt::Key_Up);            // mono subwoofer
  EXPECT_EQ(Out(0).GetDelay(), 100);  // full range is in no group
  EXPECT_EQ(Out(1).GetDelay(), 101);
  EXPECT_EQ(Out(2).GetDelay(), 101);
  EXPECT_EQ(Out(3).GetDelay(), 100);
  EXPECT_EQ(Out(4).GetDelay(), 100);
}

TEST_F(LevelPageTest, TypedDelayGoesToTheBoundOutput) {
  SetRoles({0, 0, 1, 0, 0, 0, 0, 0});
  Announce(ModelEvent::kRolesChanged, 2);
  TypeInto(6000, "2.5");  // ms: 2.5 ms = 120 steps of 1/48 ms
  EXPECT_EQ(Out(2).GetDelay(), 120);
  EXPECT_EQ(m_page->CurrentOutput(), 2);
  EXPECT_TRUE(Get<CBtnPng>(6040)->IsToggled());
}

TEST_F(LevelPageTest, MasterMovedWhileOffSwitchesItOn) {
  lumora::model::WriteSystemValue(SystemValue::kMasterOn, 0);
  Announce(ModelEvent::kMasterVolume);
  TypeInto(2568, "-10");
  EXPECT_EQ(lumora::model::ReadSystemValue(SystemValue::kSystemMaster), 50);
  EXPECT_EQ(lumora::model::ReadSystemValue(SystemValue::kMasterOn), 1);
  EXPECT_TRUE(Get<CBitButton>(2755)->IsToggled());
  EXPECT_TRUE(Has(m_svc.senders.m_senderCalls, "MasterDirty(1)"));
}

TEST_F(LevelPageTest, SourceGainAndLevelEditsWriteTheModel) {
  SetRoles({1, 7, 0, 0, 0, 0, 0, 0});
  g_nLinkGroup[1] = g_nLinkGroup[0];
  Out(0).SetOn(0);
  Out(1).SetLevel(300);
  Announce(ModelEvent::kRolesChanged);
  TypeInto(3002, "-20");
  EXPECT_EQ(m_svc.data.GetMusicInput(2)->GetGain(), 400);
  TypeInto(3030, "-6");
  EXPECT_EQ(Out(0).GetLevel(), 540);
  EXPECT_EQ(Out(0).GetOn(), 1);       // a level change switches the output on
  EXPECT_EQ(Out(1).GetLevel(), 300);  // the linked output keeps its own level
  EXPECT_EQ(Get<CNumSpin>(3041)->GetPos(), 300);
  EXPECT_TRUE(Get<CBtnPng>(6046)->IsToggled());
}

TEST_F(LevelPageTest, SourceChoiceTellsTheInputPage) {
  g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched] = 1;
  QTest::mouseClick(Get<CBitButton>(4460), Qt::LeftButton);  // already active
  EXPECT_TRUE(Has(m_svc.host.calls, "PostSourceChanged(0,1)"));
  EXPECT_EQ(m_svc.host.sourceSenders, std::vector<const void*>{m_page.get()});
  EXPECT_EQ(g_DevSys.system_data[DeviceSystemBlock::kSourceSwitched], 0);
  EXPECT_TRUE(Has(m_svc.senders.m_senderCalls, "Send(5,0)"));
  EXPECT_FALSE(Has(m_svc.senders.m_senderCalls, "Send(2,0)"));

  QTest::mouseClick(Get<CBitButton>(4463), Qt::LeftButton);
  EXPECT_EQ(m_svc.view.CurrentInput(), 3);
  EXPECT_EQ(g_DevSys.pc_source_set[0], 3);
  EXPECT_TRUE(Has(m_svc.senders.m_senderCalls, "Send(2,0)"));
  EXPECT_TRUE(Get<CBitButton>(4463)->IsToggled());
  EXPECT_FALSE(Get<CBitButton>(4460)->IsToggled());

  // The input page changed it back: the buttons follow.
  m_svc.view.SelectInput(1);
  Announce(ModelEvent::kSourceChanged, 3, 0);
  EXPECT_TRUE(Get<CBitButton>(4461)->IsToggled());
  EXPECT_FALSE(Get<CBitButton>(4463)->IsToggled());
}

// The output page shares the unit: a unit chosen there is the one this page shows next, with
// only its own key lit.
TEST_F(LevelPageTest, ReloadShowsTheUnitChosenOnTheOutputPage) {
  SetRoles({1, 0, 0, 0, 0, 0, 0, 0});
  Out(0).SetDelay(48);
  Announce(ModelEvent::kRolesChanged);
  QTest::mouseClick(Get<CBitButton>(2684), Qt::LeftButton);
  ASSERT_EQ(Get<CNumEdit>(6000)->text(), "35");
  m_svc.view.SetDelayUnit(3);  // the output page chose inch
  Announce(ModelEvent::kRolesChanged);
  EXPECT_EQ(Get<CNumEdit>(6000)->text(), "14");
  EXPECT_FALSE(Get<CBitButton>(2683)->IsToggled());
  EXPECT_FALSE(Get<CBitButton>(2684)->IsToggled());
  EXPECT_TRUE(Get<CBitButton>(2685)->IsToggled());
}

TEST_F(LevelPageTest, UnitButtonOfTheCurrentUnitChangesNothing) {
  SetRoles({1, 0, 0, 0, 0, 0, 0, 0});
  Out(0).SetDelay(96);
  Announce(ModelEvent::kRolesChanged);
  const QString strMs = Get<CNumEdit>(6000)->text();
  QTest::mouseClick(Get<CBitButton>(2683), Qt::LeftButton);
  EXPECT_EQ(m_svc.view.DelayUnit(), 1);
  EXPECT_EQ(Get<CNumEdit>(6000)->text(), strMs);
  QTest::mouseClick(Get<CBitButton>(2685), Qt::LeftButton);
  EXPECT_EQ(m_svc.view.DelayUnit(), 3);
  EXPECT_NE(Get<CNumEdit>(6000)->text(), strMs);
  EXPECT_EQ(Out(0).GetDelay(), 96);
}

TEST_F(LevelPageTest, LoadedWhenShownAndOnEveryAnnouncedChange) {
  m_page->hide();
  const int nBefore = m_page->RefreshCount();
  m_page->show();
  EXPECT_GT(m_page->RefreshCount(), nBefore);
  for (ModelEvent what : {ModelEvent::kImageLoaded, ModelEvent::kRolesChanged,
                          ModelEvent::kLanguage, ModelEvent::kSystemUpdated}) {
    const int n = m_page->RefreshCount();
    Announce(what);
    EXPECT_GT(m_page->RefreshCount(), n) << lumora::ModelEventName(what);
  }
  // The notices of one change (a file load's map lock, image and input) reload it once.
  const int n = m_page->RefreshCount();
  m_svc.AnnounceChange({{ModelEvent::kMapLock},
                        {ModelEvent::kImageLoaded},
                        {ModelEvent::kInputType, -1, 3},
                        {ModelEvent::kMasterVolume}});
  EXPECT_EQ(m_page->RefreshCount(), n + 1);
  // A role given while the page was hidden binds on the next announcement.
  g_byRoleState[kRoleOfOutput + 5] = 9;
  Announce(ModelEvent::kRolesChanged, 5);
  EXPECT_EQ(m_page->DelayFieldOwner(5), 5);
}

TEST_F(LevelPageTest, ColumnsWithoutRoleShowTheirPlate) {
  SetRoles({1, 0, 0, 0, 0, 0, 0, 0});
  Announce(ModelEvent::kRolesChanged);
  EXPECT_TRUE(Get<CNumEdit>(3030)->isVisible());
  EXPECT_FALSE(Get<CNumEdit>(3031)->isVisible());
  EXPECT_TRUE(m_page->Control(2792)->isVisible());
  EXPECT_FALSE(m_page->Control(2791)->isVisible());
}

TEST_F(LevelPageTest, RowsStandWhereTheTemplatePutsThemInsideThePage) {
  using lumora::dialogs::DluRect;
  using lumora::dialogs::kArial8;
  SetRoles({1, 2, 3, 7, 8, 9, 22, 23});
  Announce(ModelEvent::kRolesChanged);
  // Output column 1 (x 322 units): on/off, phase, role label and lamps at the template's rows.
  const struct {
    int nId, y, cy;
  } rows[] = {{3060, 279, 14}, {3070, 297, 14}, {2696, 325, 14}, {4800, 349, 8}, {2683, 323, 9}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.nId);
    const QRect rc = m_page->Control(r.nId)->geometry();
    EXPECT_EQ(rc.top(), DluRect(0, r.y, 0, 0, kArial8).top());
    EXPECT_EQ(rc.height(), DluRect(0, 0, 0, r.cy, kArial8).height());
  }
  EXPECT_EQ(m_page->Control(3060)->width(), DluRect(0, 0, 40, 0, kArial8).width());
  // Every shown control lies inside the 1248 x 652 page, and no two of the columns' rows or of
  // the car's fields overlap.
  std::vector<QWidget*> shown;
  for (QWidget* w : m_page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) {
      EXPECT_TRUE(m_page->rect().contains(w->geometry())) << lumora::controls::ControlId(*w);
      shown.push_back(w);
    }
  for (std::size_t a = 0; a < shown.size(); ++a)
    for (std::size_t b = a + 1; b < shown.size(); ++b)
      EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
          << lumora::controls::ControlId(*shown[a]) << " and "
          << lumora::controls::ControlId(*shown[b]);
}

TEST_F(LevelPageTest, LampRowsStartDarkAndGoDarkWhenTheLinkCloses) {
  // Nothing lights the rows; a row lit anyway is switched off when the view says the link closed.
  for (int i = 0; i < 8; ++i) {
    auto* row = Get<CSLamp>(4800 + i);
    for (int k = 0; k < 12; ++k) EXPECT_FALSE(row->IsLit(k)) << i << "/" << k;
    row->SetLampMask(0x45);
  }
  ASSERT_TRUE(Get<CSLamp>(4803)->IsLit(9));
  Announce(ModelEvent::kLinkClosed);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 12; ++k) EXPECT_FALSE(Get<CSLamp>(4800 + i)->IsLit(k)) << i << "/" << k;
}

TEST_F(LevelPageTest, FaderThumbsStayOnTheFaderAtEveryValue) {
  // The master and source faders are shorter than their track picture: the thumb must still
  // stand inside the fader at the bottom of its travel.
  for (int nId : {2570, 3020, 3025, 3050}) {
    auto* s = Get<CBitmapSlider>(nId);
    for (int v : {s->GetRangeMin(), s->GetRangeMax()}) {
      const int y = s->PosToPixel(v);
      EXPECT_GE(y, 0) << nId << " at " << v;
      EXPECT_LT(y, s->height()) << nId << " at " << v;
    }
  }
}

TEST_F(LevelPageTest, ScreenshotsInBothLanguages) {
  SetRoles({1, 2, 7, 8, 19, 20, 22, 23});
  for (int g : {SpeakerGroups::kFrontLeftFlag, SpeakerGroups::kCentreFlag})
    g_SpeakerGroups.m_nValue[g] = 1;
  for (bool bCn : {false, true}) {
    g_bChineseUi = bCn;
    Announce(ModelEvent::kLanguage);
    const QImage img = m_page->grab().toImage();
    EXPECT_EQ(img.size(), QSize(1248, 652));
    img.save(QString::fromStdString(ArtefactDir()) +
             (bCn ? "/level-page-cn.png" : "/level-page-en.png"));
  }
}

}  // namespace

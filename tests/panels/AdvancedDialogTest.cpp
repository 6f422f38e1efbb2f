// The advanced settings dialog on the real parameter set: the limiter list and its marks, the
// transfer graph bound to both level fields, the release that reads back the same in the limiter
// dialog, the system values, the network address and port, the WiFi defaults and the focus ring.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "controls/BitButton.h"
#include "controls/ListCtrlCl.h"
#include "controls/ListFonts.h"
#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "controls/VirtualKey.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InputSourceTable.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/SpeakerRoles.h"
#include "panels/input/Adv_Seting.h"
#include "panels/input/CurSYSDlg.h"
#include "panels/output/COM_EXT_LIMStatic.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::test;

namespace {

class AdvancedDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strIp = g_strDeviceIp;
    m_nPort = g_nDevicePort;
    g_strDeviceIp = "127.0.0.1";
    g_nDevicePort = 8899;
    g_DevSys.system_data = {};
    g_InputSources.Init();
  }
  // Destroys the dialog first, then puts back every global the tests change, so each test starts
  // from the same state.
  void TearDown() override {
    m_dlg.reset();
    g_strDeviceIp = m_strIp;
    g_nDevicePort = m_nPort;
    g_bLinkOn = false;
    g_bOnline = false;
    g_DevSys.system_data = {};
    g_InputSources.Init();
    m_data.ResetOutputLinks();
  }
  // Makes the dialog the active window and waits for it so key clicks and focus checks reach it; a
  // timeout is ignored and would show up as failed focus checks.
  void Open() {
    m_dlg = std::make_unique<CAdv_Seting>(m_svc.Services());
    m_dlg->show();
    m_dlg->activateWindow();
    QApplication::setActiveWindow(m_dlg.get());
    (void)QTest::qWaitForWindowActive(m_dlg.get());
  }
  // Looks up a control by id and casts it; a missing or differently typed control records a
  // failure naming the id and yields null.
  template <class T>
  T* Get(int nId) {
    auto* w = qobject_cast<T*>(m_dlg->Control(nId));
    EXPECT_NE(w, nullptr) << nId;
    return w;
  }
  CListCtrlCl* List() { return Get<CListCtrlCl>(2757); }
  // Selects all first so the typed text replaces the old value, Return commits it, and Drain runs
  // before the caller checks the result.
  void Type(int nEditId, const QString& text) {
    CNumEdit* e = Get<CNumEdit>(nEditId);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
    Drain();
  }
  // Unlike Type, no Return is pressed, so the line edit is checked as it stands after the
  // keystrokes.
  void TypeLine(int nId, const QString& text) {
    auto* e = Get<QLineEdit>(nId);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    Drain();
  }
  void Click(int nId) {
    auto* b = Get<CBitButton>(nId);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    Drain();
  }
  CKTV_OutData& Out(int n) { return *m_data.GetOutput(n); }

  PanelServices m_svc;
  CKTV_Data& m_data = m_svc.data;
  std::unique_ptr<CAdv_Seting> m_dlg;
  std::string m_strIp;
  int m_nPort = 0;
};

TEST_F(AdvancedDialog, OpensAtItsSizeWithTheGraphInsideAndTheHiddenControlsOutside) {
  Open();
  EXPECT_EQ(m_dlg->size(), QSize(660, 334));
  EXPECT_EQ(m_dlg->windowTitle(), QString("Advanced Setting"));
  const QRect client = m_dlg->rect();
  EXPECT_TRUE(client.contains(Get<QWidget>(2764)->geometry()));
  // Controls 2 and 2796 lie wholly outside the client area, while the graph 2764 lies wholly
  // inside it.
  EXPECT_FALSE(client.intersects(Get<QWidget>(2)->geometry()));
  EXPECT_FALSE(client.intersects(Get<QWidget>(2796)->geometry()));
  // Row 7 reads CH8, so the list holds eight outputs, and output 0 starts selected with the Edit
  // mark.
  EXPECT_EQ(List()->GetItemText(7, 0), QString("CH8"));
  EXPECT_EQ(List()->GetItemText(0, 2), QString("Edit"));
  // Offline the WiFi defaults cannot be asked for; Apply waits for a change.
  EXPECT_FALSE(Get<CBitButton>(2790)->isEnabled());
  EXPECT_FALSE(Get<CBitButton>(2743)->isEnabled());
  // Nothing stores the mixer's attenuation and release.
  EXPECT_FALSE(Get<CNumEdit>(2791)->isEnabled());
  EXPECT_FALSE(Get<CNumEdit>(2792)->isEnabled());
}

TEST_F(AdvancedDialog, AKneeDragUpdatesBothFieldsAndTheLinkedOutputs) {
  g_bLinkOn = true;
  // Giving output 1 the same link group as output 0 links the two, which the list shows as a Link
  // mark in row 1.
  g_nLinkGroup[1] = g_nLinkGroup[0];
  Open();
  EXPECT_EQ(List()->GetItemText(1, 2), QString("Edit"));
  EXPECT_EQ(List()->GetItemText(1, 3), QString("Link"));
  auto* g = Get<CCOM_EXT_LIMStatic>(2764);
  const QPoint knee = Q(Centre(g->HandleRect()));
  Hover(g, knee);
  Press(g, knee);
  const auto& plot = g->PlotRect();
  // Drags the knee, keeping its x, to the vertical middle of the plot, which should give a level
  // near 210; the tolerance of 2 allows for pixel rounding.
  const QPoint to(knee.x(), plot.top + plot.Height() / 2);
  DragTo(g, to);
  Release(g, to);
  Drain();
  const int level = Out(0).GetLimiterLevel();
  EXPECT_NEAR(level, 210, 2);
  // Both level fields and the linked output 1 must end with the same level as output 0.
  EXPECT_EQ(Get<CNumSpin>(2761)->GetPos(), level);
  EXPECT_EQ(Get<CNumSpin>(2780)->GetPos(), level);
  EXPECT_EQ(Out(1).GetLimiterLevel(), level);
  // Another output selected: the marks go, its limiter shows.
  Out(2).SetLimiterLevel(420);
  m_dlg->OnListClick(2);
  EXPECT_EQ(List()->GetItemText(1, 3), QString());
  EXPECT_EQ(List()->GetItemText(0, 2), QString());
  EXPECT_EQ(List()->GetItemText(2, 2), QString("Edit"));
  EXPECT_EQ(Get<CNumEdit>(2758)->text(), QString("OFF"));
  EXPECT_EQ(Get<CNumEdit>(2778)->text(), QString("OFF"));
}

TEST_F(AdvancedDialog, AReleaseSetHereReadsBackInTheLimiterDialog) {
  Open();
  m_dlg->OnListClick(4);
  Type(2760, "1200");
  EXPECT_EQ(Out(4).GetLimiterReleaseMs(), 1200);
  // The advanced dialog is closed before the limiter dialog opens, whose control 5714 must read
  // the release stored on output 4.
  m_dlg.reset();
  CCurSYSDlg limiter(m_svc.Services());
  EXPECT_EQ(qobject_cast<CNumSpin*>(limiter.Control(5714))->GetPos(), 1200);
  // And the other way round.
  Out(5).SetLimiterReleaseMs(700);
  Open();
  m_dlg->OnListClick(5);
  EXPECT_EQ(Get<CNumSpin>(2763)->GetPos(), 700);
}

TEST_F(AdvancedDialog, SystemValuesGoToTheirBytesAndMarkTheSystemData) {
  g_DevSys.system_data[4] = 1;  // the system flag enables the threshold
  g_DevSys.system_data[7] = 1;
  Open();
  m_dlg->RefreshFromData();
  EXPECT_TRUE(Get<CNumEdit>(2731)->isEnabled());
  EXPECT_EQ(Get<CNumEdit>(2765)->text(), QString("OFF"));
  // Typing -60 stores 60 in byte 3 and leaves byte 7 as it was; typing -20 into the threshold
  // later stores 100 in byte 5.
  Type(2765, "-60");
  EXPECT_EQ(g_DevSys.system_data[3], 60);
  EXPECT_EQ(g_DevSys.system_data[7], 1);
  Type(2734, "12");
  EXPECT_EQ(g_DevSys.system_data[2], 12);
  Type(2731, "-20");
  EXPECT_EQ(g_DevSys.system_data[5], 100);
  // Each of the three edits marks the system data once with MasterDirty(1), and none of the calls
  // happens under the lock.
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"MasterDirty(1)", "MasterDirty(1)", "MasterDirty(1)"}));
  EXPECT_EQ(m_svc.senders.m_nUnderLock, 0);
}

TEST_F(AdvancedDialog, SystemBytesAreShownAsTheWorkerWroteThemWhole) {
  Open();
  // The writer sets four bytes while the dialog refreshes; the checks expect all four new values,
  // so the refresh must see the write whole and never a mix.
  ReadWhileWorkerWrites(
      [] {
        g_DevSys.system_data[2] = 12;  // music group delay
        g_DevSys.system_data[3] = 60;  // noise threshold
        g_DevSys.system_data[4] = 1;   // switched: the mixer threshold may be edited
        g_DevSys.system_data[5] = 100;
      },
      [this] { m_dlg->RefreshFromData(); });
  EXPECT_EQ(Get<CNumEdit>(2734)->GetValue(), 12);
  EXPECT_EQ(Get<CNumEdit>(2765)->GetValue(), 60);
  EXPECT_TRUE(Get<CNumEdit>(2731)->isEnabled());
  EXPECT_EQ(Get<CNumEdit>(2731)->GetValue(), 100);
}

TEST_F(AdvancedDialog, AddressAndPortAreCheckedAndStoredByApply) {
  Open();
  // The port field clamps as it is typed: 70000 becomes 65535, and 0 becomes 1 once focus leaves
  // the field.
  TypeLine(2741, "70000");
  EXPECT_EQ(Get<QLineEdit>(2741)->text(), QString("65535"));
  EXPECT_TRUE(Get<CBitButton>(2743)->isEnabled());
  TypeLine(2741, "0");
  Get<QLineEdit>(2739)->setFocus();
  Drain();
  EXPECT_EQ(Get<QLineEdit>(2741)->text(), QString("1"));
  // Only numbers 0..255 in four places can be typed; an unfinished address cannot be applied.
  TypeLine(2739, "300.1");
  // A digit that would make the first part 300 is refused, so typing 300.1 leaves 30.1.
  EXPECT_EQ(Get<QLineEdit>(2739)->text(), QString("30.1"));
  TypeLine(2739, "127.0.0");
  EXPECT_FALSE(Get<CBitButton>(2743)->isEnabled());
  // Clicking the disabled Apply changes nothing: the address stays and no host call is made.
  Click(2743);
  EXPECT_EQ(g_strDeviceIp, "127.0.0.1");
  EXPECT_TRUE(m_svc.host.calls.empty());
  TypeLine(2739, "127.0.0.2");
  TypeLine(2741, "9100");
  ASSERT_TRUE(Get<CBitButton>(2743)->isEnabled());
  Click(2743);
  EXPECT_EQ(g_strDeviceIp, "127.0.0.2");
  EXPECT_EQ(g_nDevicePort, 9100);
  // A valid Apply stores both values and asks the host to save them once, without sending anything
  // through the senders.
  EXPECT_EQ(m_svc.host.calls, std::vector<std::string>{"SaveNetworkSetting"});
  EXPECT_TRUE(m_svc.senders.m_senderCalls.empty());
}

TEST_F(AdvancedDialog, WifiDefaultsFollowTheWorkerAndTheReplyShowsTheDefaultAddress) {
  Open();
  // The event with value 1 enables the WiFi defaults button, and a click on it sends Send(65,0).
  m_svc.events.Dispatch({lumora::ModelEvent::kNetDefaultsEnabled, -1, 1});
  ASSERT_TRUE(Get<CBitButton>(2790)->isEnabled());
  Click(2790);
  EXPECT_EQ(m_svc.senders.m_senderCalls, std::vector<std::string>{"Send(65,0)"});
  TypeLine(2741, "1234");
  // The address reply fills in the default address and port 8899, overriding the 1234 typed before
  // it and setting the global port, and Apply stays disabled.
  m_svc.events.Dispatch({lumora::ModelEvent::kNetworkAddress, -1, 1});
  EXPECT_EQ(Get<QLineEdit>(2739)->text(), QString(lumora::model::kDefaultDeviceIp));
  EXPECT_EQ(Get<QLineEdit>(2741)->text(), QString("8899"));
  EXPECT_EQ(g_nDevicePort, 8899);
  EXPECT_FALSE(Get<CBitButton>(2743)->isEnabled());
  m_svc.events.Dispatch({lumora::ModelEvent::kNetDefaultsEnabled, -1, 0});
  EXPECT_FALSE(Get<CBitButton>(2790)->isEnabled());
}

TEST_F(AdvancedDialog, MixerSourceAndOtherCurves) {
  Open();
  // Source 4 is disabled and source 2 enabled, so menu entry 4 is greyed out and entry 2 can be
  // chosen.
  g_InputSources.bEnable[4] = false;
  g_InputSources.bEnable[2] = true;
  m_dlg->OnMixerSourceButton();
  QMenu* menu = m_dlg->SourceMenu();
  EXPECT_EQ(menu->actions()[2]->text(), QString("Phone"));
  EXPECT_FALSE(menu->actions()[4]->isEnabled());
  menu->close();
  // Choosing the source that is already current sends nothing; a new choice sends Send(2,0) and
  // then refreshes the input panel.
  m_dlg->SetMixerSource(g_InputSources.nCurrent);
  EXPECT_TRUE(m_svc.senders.m_senderCalls.empty());
  menu->actions()[2]->trigger();
  EXPECT_EQ(g_InputSources.nCurrent, 2);
  EXPECT_EQ(m_svc.senders.m_senderCalls,
            (std::vector<std::string>{"Send(2,0)", "RefreshInputPanel"}));
  // The show-other-curves flag is a global toggled by button 2797, saved once through
  // SaveLineSetting and put back at the end.
  const bool bBefore = g_bShowOtherCurves;
  Click(2797);
  EXPECT_EQ(g_bShowOtherCurves, !bBefore);
  EXPECT_EQ(Get<CBitButton>(2797)->IsToggled(), g_bShowOtherCurves);
  EXPECT_EQ(m_svc.host.calls, std::vector<std::string>{"SaveLineSetting"});
  g_bShowOtherCurves = bBefore;
}

TEST_F(AdvancedDialog, TheFocusRingSkipsDisabledEntries) {
  Open();  // the threshold is disabled (no system flag), and so are attenuation and release
  // Moving right from 2778 lands on 2734 and left goes back, so any disabled control between them
  // is passed over.
  m_dlg->OnCtrlNavKey(2778, VK_RIGHT);
  EXPECT_TRUE(Get<QWidget>(2734)->hasFocus());
  m_dlg->OnCtrlNavKey(2734, VK_LEFT);
  EXPECT_TRUE(Get<QWidget>(2778)->hasFocus());
  // Enter in the noise threshold goes to the address, from the address on to the port.
  Type(2765, "-50");
  EXPECT_TRUE(Get<QWidget>(2739)->hasFocus());
  QTest::keyClick(Get<QWidget>(2739), Qt::Key_Return);
  Drain();
  EXPECT_TRUE(Get<QWidget>(2741)->hasFocus());
  // Escape and Enter never close the dialog.
  QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
  QTest::keyClick(m_dlg.get(), Qt::Key_Return);
  EXPECT_TRUE(m_dlg->isVisible());
}

// Nothing is cut: the limiter fields at their longest values, every row of the list without a
// scroll bar, the titles, every role name and the marks in their columns, in both languages.
TEST_F(AdvancedDialog, TextsStandWholeInBothLanguages) {
  for (bool bChinese : {false, true}) {
    SCOPED_TRACE(bChinese);
    g_bChineseUi = bChinese;
    g_bLinkOn = true;
    g_nLinkGroup[1] = g_nLinkGroup[0];
    Open();
    for (auto [nId, nValue] :
         {std::pair{2759, 0}, std::pair{2759, 206}, std::pair{2760, 5000}, std::pair{2758, 0},
          std::pair{2758, 419}, std::pair{2778, 419}, std::pair{2778, 0}}) {
      CNumEdit* e = Get<CNumEdit>(nId);
      e->SetValue(nValue);
      // Each value must fit inside its edit with 4 pixels to spare.
      EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->width() - 4)
          << e->text().toStdString();
    }
    CListCtrlCl* list = List();
    // No vertical scroll bar and column 3 of all eight rows inside the viewport mean every row is
    // shown whole.
    EXPECT_FALSE(list->verticalScrollBar()->isVisible());
    for (int r = 0; r < 8; ++r)
      EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->model()->index(r, 3))))
          << "row " << r;
    const QFontMetrics m(ListCellFont());
    // List texts are measured with the list's cell font and must fit their column with 2 pixels to
    // spare.
    auto fits = [&](const QString& text, int nCol) {
      EXPECT_LE(m.horizontalAdvance(text), list->columnWidth(nCol) - 2)
          << text.toStdString() << " in column " << nCol;
    };
    for (int c = 0; c < 4; ++c) fits(list->Header().m_titles.value(c), c);
    for (int r = 0; r < 8; ++r)
      for (int c : {0, 2, 3}) fits(list->GetItemText(r, c), c);
    EXPECT_EQ(list->GetItemText(1, 3), bChinese ? QString::fromUtf8("联调") : QString("Link"));
    // Every role name from 0 to 24 must fit column 1 in the chosen language.
    for (int nRole = 0; nRole <= 24; ++nRole) fits(QString::fromUtf8(RoleText(nRole, bChinese)), 1);
    m_dlg.reset();
  }
  // Sets back the language and output 1's link group, both globals the loop changed.
  g_bChineseUi = false;
  g_nLinkGroup[1] = 1;
}

}  // namespace

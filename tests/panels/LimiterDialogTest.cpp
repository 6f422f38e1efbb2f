// The limiter and compressor dialog on the real parameter set: what it shows, what typed values
// and knee drags store, and what linked outputs show.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/input/CurSYSDlg.h"
#include "panels/output/COM_EXT_LIMStatic.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"

using namespace lumora::test;

namespace {

class LimiterDialog : public ::testing::Test {
 protected:
  void Open() {
    m_dlg = std::make_unique<CCurSYSDlg>(m_svc.Services());
    m_dlg->show();
    m_dlg->activateWindow();
    QApplication::setActiveWindow(m_dlg.get());
    (void)QTest::qWaitForWindowActive(m_dlg.get());
  }
  CNumEdit* Edit(int nId) { return qobject_cast<CNumEdit*>(m_dlg->Control(nId)); }
  CNumSpin* Spin(int nId) { return qobject_cast<CNumSpin*>(m_dlg->Control(nId)); }
  CCOM_EXT_LIMStatic* Graph(int n) {
    return qobject_cast<CCOM_EXT_LIMStatic*>(m_dlg->Control(2513 + n));
  }
  CKTV_OutData& Out(int n) { return *m_data.GetOutput(n); }
  // Focus in, the whole text replaced by typing, then the focus moved on.
  void Type(int nEditId, const QString& text) {
    CNumEdit* e = Edit(nEditId);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, text);
    Edit(nEditId == 5620 ? 5621 : 5620)->setFocus(Qt::TabFocusReason);
    Drain();
  }

  PanelServices m_svc;
  CKTV_Data& m_data = m_svc.data;
  std::unique_ptr<CCurSYSDlg> m_dlg;
};

TEST_F(LimiterDialog, OpensWithTheModelsValues) {
  Out(2).SetLimiterLevel(0);
  Out(2).SetLimiterAttack(3);
  Out(2).SetLimiterRelease(950);
  Out(2).SetCompressorRatio(11);
  m_data.GetMusicInput(0)->SetNoiseGate(70);
  Open();
  EXPECT_EQ(m_dlg->windowTitle(), QString("System"));
  EXPECT_EQ(Spin(5652)->GetPos(), 0);
  EXPECT_EQ(Edit(5622)->text(), QString("-30.0dBu"));
  EXPECT_EQ(Spin(5662)->GetPos(), 3);
  EXPECT_EQ(Spin(5712)->GetPos(), 1000);  // stored 950 = 1000 ms
  EXPECT_EQ(Spin(9552)->GetPos(), 11);
  EXPECT_EQ(Spin(2060)->GetPos(), 70);
  EXPECT_EQ(Graph(2)->KneeLevel(), 0);
  // Nothing keeps the compressor's level, attack and release: shown at their floor, disabled.
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    for (int id : {9500, 9520, 9530}) EXPECT_FALSE(Edit(id + n)->isEnabled());
    EXPECT_EQ(Spin(9540 + n)->GetPos(), 0);
    EXPECT_EQ(Spin(9560 + n)->GetPos(), 0);
    EXPECT_EQ(Spin(9570 + n)->GetPos(), 50);
    EXPECT_TRUE(Edit(5620 + n)->isEnabled());
  }
}

TEST_F(LimiterDialog, ReleaseIsMillisecondsMinusFiftyBothWays) {
  Open();
  Type(5703, "400");
  EXPECT_EQ(Out(3).GetLimiterRelease(), 350);
  EXPECT_EQ(Out(3).GetLimiterReleaseMs(), 400);
  // The smallest release shown is 50 ms, stored as 0.
  Type(5703, "10");
  EXPECT_EQ(Spin(5713)->GetPos(), 50);
  EXPECT_EQ(Out(3).GetLimiterRelease(), 0);
}

TEST_F(LimiterDialog, LimiterEditsReachTheModelAndTheLinkedOutputs) {
  g_nLinkGroup[5] = g_nLinkGroup[4];
  Open();
  Type(5624, "0.0");  // 0 dBu = code 300
  EXPECT_EQ(Out(4).GetLimiterLevel(), 300);
  EXPECT_EQ(Out(5).GetLimiterLevel(), 300);
  EXPECT_EQ(Spin(5655)->GetPos(), 300);
  EXPECT_EQ(Graph(5)->KneeLevel(), 300);
  EXPECT_EQ(Out(6).GetLimiterLevel(), 420);  // not linked

  Type(5705, "800");
  EXPECT_EQ(Out(5).GetLimiterReleaseMs(), 800);
  EXPECT_EQ(Spin(5715)->GetPos(), 800);
  Spin(9554)->OnDeltaPos(1);
  Drain();
  EXPECT_EQ(Out(4).GetCompressorRatio(), 2);
  EXPECT_EQ(Spin(9555)->GetPos(), 2);
}

TEST_F(LimiterDialog, TheCompressorStaysAtOrBelowTheLimiter) {
  Out(1).SetLimiterLevel(100);
  Open();
  Spin(9541)->SetPos(300);
  m_dlg->OnCompressorLevel(1);
  EXPECT_EQ(Spin(9541)->GetPos(), 100);
  // The limiter is never raised: the model keeps no compressor level.
  Type(5621, "-25.0");
  EXPECT_EQ(Out(1).GetLimiterLevel(), 50);
}

TEST_F(LimiterDialog, AKneeDragIsStoredShownAndMirrored) {
  g_nLinkGroup[3] = g_nLinkGroup[2];
  Open();
  CCOM_EXT_LIMStatic* g = Graph(2);
  const QPoint knee = Q(Centre(g->HandleRect()));
  Hover(g, knee);
  Press(g, knee);
  const auto& plot = g->PlotRect();
  DragTo(g, QPoint(knee.x(), plot.top + plot.Height() / 2));
  Release(g, QPoint(knee.x(), plot.top + plot.Height() / 2));
  const int level = Out(2).GetLimiterLevel();
  EXPECT_NEAR(level, 210, 2);
  EXPECT_EQ(Spin(5652)->GetPos(), level);
  EXPECT_TRUE(Edit(5622)->IsHighlighted());
  EXPECT_EQ(Out(3).GetLimiterLevel(), level);
  EXPECT_EQ(Spin(5653)->GetPos(), level);
  EXPECT_EQ(Graph(3)->KneeLevel(), level);
}

TEST_F(LimiterDialog, AParameterSetLoadedWhileOpenIsShown) {
  Open();
  Out(6).SetLimiterLevel(100);
  Out(6).SetLimiterRelease(0);
  m_svc.events.Dispatch({lumora::ModelEvent::kImageLoaded, 0, 0});
  EXPECT_EQ(Spin(5656)->GetPos(), 100);
  EXPECT_EQ(Spin(5716)->GetPos(), 50);
  EXPECT_EQ(Graph(6)->KneeLevel(), 100);
}

TEST_F(LimiterDialog, NoiseGateGoesToTheFirstMusicInput) {
  Open();
  Type(2059, "-80");
  EXPECT_EQ(m_data.GetMusicInput(0)->GetNoiseGate(), 40);
}

TEST_F(LimiterDialog, ReturnAndEscapeDoNotClose) {
  Open();
  CNumEdit* e = Edit(5620);
  e->setFocus();
  QTest::keyClick(e, Qt::Key_Escape);
  QTest::keyClick(e, Qt::Key_Return);
  QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
  Drain();
  EXPECT_TRUE(m_dlg->isVisible());
}

// The field takes the key before the dialog can: the typed value must still be stored there and
// then, not only when another field is clicked.
TEST_F(LimiterDialog, EnterOrEscapeStoresTheTypedValue) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    Out(4).SetLimiterLevel(300);
    Open();
    CNumEdit* e = Edit(5624);
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    QTest::keyClicks(e, "5");
    QTest::keyClick(e, key);
    Drain();
    EXPECT_EQ(Out(4).GetLimiterLevel(), 350);
    EXPECT_EQ(e->text(), QString("5.0dBu"));
    EXPECT_FALSE(e->hasFocus());
    EXPECT_TRUE(m_dlg->isVisible());
    m_dlg.reset();
  }
}

// Laid out in the template's Arial 8 units as measured from the font (6 x 12 pixels per 4 x 8),
// like the other dialogs: 730 x 271 units, each graph 67 x 90.
TEST_F(LimiterDialog, LaidOutInMeasuredArial8Units) {
  Open();
  EXPECT_EQ(m_dlg->size(), QSize(1095, 407));
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Graph(n)->size(), QSize(101, 135));
    const QRect group = m_dlg->Control(5610 + n)->geometry();
    for (int id : {2513, 5620, 5630, 5700, 9500, 9510, 9520, 9530})
      EXPECT_TRUE(group.contains(m_dlg->Control(id + n)->geometry())) << id + n;
  }
}

// Every input-axis label stands apart from the next: a column without text lies between them.
TEST_F(LimiterDialog, GraphAxisLabelsDoNotRunTogether) {
  Open();
  CCOM_EXT_LIMStatic* g = Graph(0);
  const QImage img = g->grab().toImage();
  const auto& plot = g->PlotRect();
  const double pitch = 100.0 * plot.Width() / CCOM_EXT_LIMStatic::kUnits;
  // Label text is grey; the curve that starts at the plot's corner is the output's colour.
  auto text = [&](int x, int y) {
    const QColor c = img.pixelColor(x, y);
    return qGray(c.rgb()) > 60 && std::abs(c.red() - c.green()) < 30 &&
           std::abs(c.green() - c.blue()) < 30;
  };
  auto blankColumn = [&](int x) {
    for (int y = plot.bottom + 1; y < img.height(); ++y)
      if (text(x, y)) return false;
    return true;
  };
  // Labels -20, -10 and 0 start 8, 8 and 3 pixels left of their grid lines.
  const int starts[3] = {static_cast<int>(plot.left + pitch - 8),
                         static_cast<int>(plot.left + 2 * pitch - 8),
                         static_cast<int>(plot.left + 3 * pitch - 3)};
  // Each label's text ends before the column where the next one begins.
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(blankColumn(starts[k + 1] - 1)) << k;
  // The output-axis labels end left of the plot's frame.
  for (int y = 0; y < img.height(); ++y) EXPECT_FALSE(text(plot.left - 1, y)) << y;
}

TEST_F(LimiterDialog, Screenshots) {
  Out(0).SetLimiterLevel(300);
  Out(5).SetLimiterLevel(120);
  for (bool chinese : {false, true}) {
    g_bChineseUi = chinese;
    Open();
    EXPECT_EQ(m_dlg->windowTitle(), chinese ? QString::fromUtf8("系统") : QString("System"));
    const QImage shot = m_dlg->grab().toImage();
    SaveShot(shot, chinese ? "limiter-dialog-cn.png" : "limiter-dialog-en.png");
    EXPECT_EQ(shot.size(), QSize(1095, 407));
  }
}

}  // namespace

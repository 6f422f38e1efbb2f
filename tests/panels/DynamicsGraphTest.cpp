// The limiter transfer graph: where the knee stands, and a knee drag reaching the model and the
// bound fields.
#include <gtest/gtest.h>

#include "controls/NumEdit.h"
#include "controls/NumSpin.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/COM_EXT_LIMStatic.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"

using namespace lumora::test;

namespace {

// 67 x 90 dialog units of Arial 8: 84 x 158 pixels, a plot of 54 x 138.
constexpr int kW = 84, kH = 158;

// Hosts the limiter graph at kW x kH beside two edit and spin pairs, each spin buddied to its edit
// and ranged 0 to 420, the span of knee codes the clamp test reaches. Each test binds only the
// pairs it needs, so an unbound pair shows what the graph leaves alone.
class DynamicsGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host.resize(300, 200);
    m_graph = new CCOM_EXT_LIMStatic(m_svc.Services(), &m_host, 2513);
    m_graph->setGeometry(10, 10, kW, kH);
    for (int i = 0; i < 2; ++i) {
      m_edit[i] = new CNumEdit(&m_host, 5620 + i);
      m_spin[i] = new CNumSpin(&m_host, 5650 + i);
      m_edit[i]->setGeometry(120, 20 + 30 * i, 60, 20);
      m_spin[i]->setGeometry(182, 20 + 30 * i, 16, 20);
      m_spin[i]->SetBuddy(m_edit[i]);
      m_edit[i]->SetScale(0.1);
      m_edit[i]->SetOffset(30);
      m_edit[i]->SetValueKind(NumKind::kLevelDbu, {});
      m_spin[i]->SetRange32(0, 420);
    }
    m_host.show();
    // CalcLayout runs after the geometry is set and the host is shown, so PlotRect comes from the
    // 84 x 158 size the expected rectangles assume.
    m_graph->CalcLayout();
    m_graph->SetDrawMode(3);
    m_graph->SetOutputRoute(&m_data);
  }

  // Sends what a mouse would: a buttonless move onto the handle's centre as it stands now, a
  // press, a held move and the release that ends the drag. Starting from the current handle lets a
  // second call continue from where the first left the knee.
  void DragKnee(QPoint to) {
    const QPoint knee = Q(Centre(m_graph->HandleRect()));
    Hover(m_graph, knee);
    Press(m_graph, knee);
    DragTo(m_graph, to);
    Release(m_graph, to);
  }

  PanelServices m_svc;
  CKTV_Data& m_data = m_svc.data;
  QWidget m_host;
  CCOM_EXT_LIMStatic* m_graph = nullptr;
  CNumEdit* m_edit[2] = {};
  CNumSpin* m_spin[2] = {};
};

TEST_F(DynamicsGraph, KneeStandsAtTheLimiterLevel) {
  const auto& plot = m_graph->PlotRect();
  // The plot spans x 20..74 and y 5..143, 54 by 138 pixels.
  EXPECT_EQ(plot, (lumora::platform::Rect{20, 5, kW - 10, kH - 15}));
  struct Case {
    short level;
    QPointF knee;
  } cases[] = {
      {420, QPointF(plot.right, plot.top)},  // +12 dBu: the plain diagonal
      {0, QPointF(plot.left, plot.bottom)},  // -30 dBu: flat along the bottom
      {210, QPointF(plot.left + plot.Width() / 2.0, plot.bottom - plot.Height() / 2.0)},
  };
  // Code 210 is half of 420, so the knee lands mid-plot: x = 20 + 54/2 = 47, y = 143 - 138/2 = 74.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The level is written before the channel is selected, since selecting is when the graph reads
    // it.
    m_data.GetOutput(2)->SetLimiterLevel(c.level);
    m_graph->SelectChannel(2);
    EXPECT_EQ(m_graph->KneeLevel(), c.level);
    EXPECT_NEAR(m_graph->KneePoint(c.level).x(), c.knee.x(), 1e-9);
    EXPECT_NEAR(m_graph->KneePoint(c.level).y(), c.knee.y(), 1e-9);
    // The handle starts at the knee's x minus 3, truncated, so its centre is that integer plus 3:
    // for code 210, int(47 - 3) + 3 = 47.
    EXPECT_EQ(Centre(m_graph->HandleRect()).x, static_cast<int>(c.knee.x() - 3) + 3);
  }
}

TEST_F(DynamicsGraph, KneeDragReachesTheModelBothFieldPairsAndLinkedOutputs) {
  // Puts output 5 in output 4's link group, which the check on output 5 relies on.
  g_nLinkGroup[5] = g_nLinkGroup[4];
  m_graph->BindDbuControls(m_spin[0], m_edit[0]);
  m_graph->BindLevelControls(m_spin[1], m_edit[1]);
  m_graph->SelectChannel(4);
  int told = -1;
  QObject::connect(m_graph, &CCOM_EXT_LIMStatic::limiterLevelDragged, [&](int n) { told = n; });

  const auto& plot = m_graph->PlotRect();
  // A quarter down the plot: y = 5 + 138/4 = 39, standing for (143 - 39) * 420 / 138, about 316.5.
  const int y = plot.top + plot.Height() / 4;
  DragKnee(QPoint(50, y));
  const int level = m_data.GetOutput(4)->GetLimiterLevel();
  // The level the point stands for, within a unit of rounding.
  EXPECT_NEAR(level, (plot.bottom - y) * 420.0 / plot.Height(), 1.0);
  EXPECT_EQ(m_spin[0]->GetPos(), level);
  EXPECT_EQ(m_spin[1]->GetPos(), level);
  EXPECT_TRUE(m_edit[0]->IsHighlighted());
  EXPECT_TRUE(m_edit[1]->IsHighlighted());
  EXPECT_EQ(m_data.GetOutput(5)->GetLimiterLevel(), level);
  EXPECT_EQ(told, 4);
  EXPECT_FALSE(m_graph->IsDragging());
}

TEST_F(DynamicsGraph, DragsBeyondThePlotClamp) {
  m_graph->BindDbuControls(m_spin[0], m_edit[0]);
  m_data.GetOutput(0)->SetLimiterLevel(200);
  m_graph->SelectChannel(0);
  // y = -50 is above the plot and clamps to 420; the next drag starts from that top handle, and y
  // = kH + 50 clamps to 0.
  DragKnee(QPoint(40, -50));
  EXPECT_EQ(m_data.GetOutput(0)->GetLimiterLevel(), 420);
  DragKnee(QPoint(40, kH + 50));
  EXPECT_EQ(m_data.GetOutput(0)->GetLimiterLevel(), 0);
}

TEST_F(DynamicsGraph, WithoutTheSecondPairTheDbuPairStillFollows) {
  m_graph->BindDbuControls(m_spin[0], m_edit[0]);
  m_graph->SelectChannel(1);
  DragKnee(QPoint(40, 20));
  EXPECT_LT(m_data.GetOutput(1)->GetLimiterLevel(), 420);
  EXPECT_EQ(m_spin[0]->GetPos(), m_data.GetOutput(1)->GetLimiterLevel());
  EXPECT_FALSE(m_edit[1]->IsHighlighted());
}

TEST_F(DynamicsGraph, WithoutBoundFieldsADragWritesNothing) {
  m_graph->SelectChannel(1);
  DragKnee(QPoint(40, 60));
  // With nothing bound the model keeps 420 while the graph's own copy follows the drag.
  EXPECT_EQ(m_data.GetOutput(1)->GetLimiterLevel(), 420);
  EXPECT_LT(m_graph->KneeLevel(), 420);  // only the graph's own copy moved
  m_graph->RefreshChannel();
  EXPECT_EQ(m_graph->KneeLevel(), 420);
}

TEST_F(DynamicsGraph, PicturesOfTheModes) {
  // Mode 3 before a channel: ground, labels, frame and grid, no curve.
  QImage before = m_graph->grab().toImage();
  // Row 60 on the plot's left edge lies on the frame, drawn in this green.
  EXPECT_EQ(before.pixelColor(m_graph->PlotRect().left, 60), QColor(0, 180, 0));
  m_data.GetOutput(3)->SetLimiterLevel(300);
  m_graph->SelectChannel(3);
  const QImage shot = m_graph->grab().toImage();
  SaveShot(shot, "dynamics-graph.png");
  const QPointF knee = m_graph->KneePoint(300);
  EXPECT_EQ(shot.pixelColor(knee.toPoint()), QColor(255, 255, 0));
  // The flat part right of the knee in output 4's colour.
  const QColor flat = shot.pixelColor(m_graph->PlotRect().right - 4, qRound(knee.y()));
  EXPECT_GT(flat.red(), 200);
  EXPECT_GT(flat.blue(), 200);
  // Mode 0 paints nothing of its own.
  m_graph->SetDrawMode(0);
  const QImage none = m_graph->grab().toImage();
  EXPECT_NE(none.pixelColor(m_graph->PlotRect().left, 60), QColor(0, 180, 0));
}

}  // namespace

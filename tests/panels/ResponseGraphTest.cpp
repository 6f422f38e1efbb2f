// The response graph driven by mouse events on the real parameter set: geometry, hit-testing,
// drags reaching the filters, cursors, the page notices and the pictures.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <cmath>

#include "controls/Skin.h"
#include "model/DeviceImage.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "panels/output/CFStatic.h"
#include "tests/panels/GraphTestSupport.h"
#include "tests/panels/PanelServices.h"

using namespace lumora::test;
using lumora::panels::ComputeResponseGraphLayout;
using lumora::panels::GraphLabel;
using lumora::platform::Point;
using lumora::platform::Rect;

namespace {

// The output page's graph: a plot of 990 x 160 pixels.
constexpr int kW = 1040, kH = 190;
constexpr int kPlotW = kW - 50, kPlotH = kH - 30;

// Window point of a frequency and gain on the output graph's plot.
QPoint At(double hz, double db) {
  return QPoint(40 + FreqToX(hz, kPlotW), 10 + GainToY(db, kPlotH));
}

class ResponseGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    m_host.resize(kW + 20, kH + 20);
    m_graph = new CCFStatic(m_svc.Services(), &m_host, 4000);
    // The test ticks: no notice depends on when the machine gets round to a timer.
    m_graph->UseClock(m_clock);
    m_graph->setGeometry(0, 0, kW, kH);
    m_host.show();
    m_graph->SetNotifyWnd(&m_sink);
    m_graph->LoadBadgeBitmap(709, 0);
    Bind(CCFStatic::kOutput, 0);
  }

  void Bind(int nMode, int nChannel) {
    m_graph->AttachModel(nMode);
    if (nMode == CCFStatic::kMusic)
      m_graph->SelectMusicInput(nChannel);
    else
      m_graph->SelectOutput(nChannel);
    m_graph->SetDrawMode(nMode);
    Drain();
  }

  CKTV_OutData& Out(int n) { return *m_data.GetOutput(n); }
  CFilter& Band(int n, int i) { return *Out(n).GetBand(i); }
  QPoint HandleOf(const CFilter& f) { return Q(Centre(f.m_rcHandle)); }
  // Hovers the filter's handle, presses it, drags through the points and lets go at the last.
  void Drag(const CFilter& f, std::initializer_list<QPoint> path) {
    const QPoint start = HandleOf(f);
    // A pointer arrives with more than one move; the first may only leave another crossover.
    Hover(m_graph, start);
    Hover(m_graph, start);
    Press(m_graph, start);
    QPoint last = start;
    for (QPoint p : path) DragTo(m_graph, last = p);
    Release(m_graph, last);
  }
  std::vector<MessageSink::Message> Notices() { return m_sink.Of(WM_GRAPH_BAND_CHANGED); }

  PanelServices m_svc;
  CKTV_Data& m_data = m_svc.data;
  ManualClock m_clock;
  QWidget m_host;
  CCFStatic* m_graph = nullptr;
  MessageSink m_sink;
};

TEST(ResponseGraphLayout, PlotGridAndLabelsForTwoSizes) {
  struct Case {
    int w, h;
    Rect plot;
    int grid30, grid100, grid1k, grid10k;
    int gridY1, gridY3, gridY8;
    GraphLabel gain9, gainMinus9, gainMinus12, freq30, freq100, freq1k, freq10k, freq20k;
  } cases[] = {
      // Plot 990 x 160: one decade 330 px, 20 px per 3 dB.
      {1040,
       190,
       {40, 10, 1030, 170},
       98,
       270,
       600,
       930,
       30,
       70,
       170,
       {"+9", 6, 23},
       {"-9", 6, 143},
       {"-12", 6, 160},
       {"30", 90, 170},
       {"100", 260, 170},
       {"1K", 592, 170},
       {"10K", 920, 170},
       {"20K", 1012, 170}},
      // Plot 650 x 220: one decade 216 px, 27.5 px per 3 dB (lines truncated, labels by 27).
      {700,
       250,
       {40, 10, 690, 230},
       78,
       190,
       406,
       622,
       37,
       92,
       230,
       {"+9", 6, 30},
       {"-9", 6, 192},
       {"-12", 6, 220},
       {"30", 70, 230},
       {"100", 180, 230},
       {"1K", 398, 230},
       {"10K", 612, 230},
       {"20K", 670, 230}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const auto l = ComputeResponseGraphLayout(c.w, c.h);
    EXPECT_EQ(l.rcPlot, c.plot);
    EXPECT_EQ(l.nGridX[0], 40);  // 20 Hz: the plot's left edge
    EXPECT_EQ(l.nGridX[1], c.grid30);
    EXPECT_EQ(l.nGridX[8], c.grid100);
    EXPECT_EQ(l.nGridX[17], c.grid1k);
    EXPECT_EQ(l.nGridX[26], c.grid10k);
    EXPECT_EQ(l.nGridY[0], c.gridY1);
    EXPECT_EQ(l.nGridY[2], c.gridY3);
    EXPECT_EQ(l.nGridY[7], c.gridY8);
    ASSERT_EQ(l.gainLabels.size(), 9u);
    EXPECT_EQ(l.gainLabels[0], (GraphLabel{"+12", 6, 5}));
    EXPECT_EQ(l.gainLabels[1], c.gain9);
    EXPECT_EQ(l.gainLabels[4].strText, "0dB");
    EXPECT_EQ(l.gainLabels[7], c.gainMinus9);
    EXPECT_EQ(l.gainLabels[8], c.gainMinus12);
    ASSERT_EQ(l.freqLabels.size(), 18u);
    EXPECT_EQ(l.freqLabels[0], (GraphLabel{"20", 30, c.plot.bottom}));
    EXPECT_EQ(l.freqLabels[1], c.freq30);
    EXPECT_EQ(l.freqLabels[5], c.freq100);
    EXPECT_EQ(l.freqLabels[10], c.freq1k);
    EXPECT_EQ(l.freqLabels[16], c.freq10k);
    EXPECT_EQ(l.freqLabels[17], c.freq20k);
  }
}

TEST_F(ResponseGraph, HoverHighlightsTheBandUnderThePointerAndKeepsIt) {
  CFilter& b5 = Band(0, 4);
  Hover(m_graph, HandleOf(b5));
  EXPECT_EQ(m_graph->ActiveFilter(), &b5);
  EXPECT_EQ(m_graph->ReportedBand(), 4);
  EXPECT_TRUE(m_graph->IsHit());
  EXPECT_TRUE(b5.m_bHandleHot);
  // Leaving it for empty space keeps it highlighted, without the hit.
  Hover(m_graph, At(1000, 11));
  EXPECT_EQ(m_graph->ActiveFilter(), &b5);
  EXPECT_FALSE(m_graph->IsHit());
  Hover(m_graph, HandleOf(Band(0, 20)));
  EXPECT_EQ(m_graph->ActiveFilter(), &Band(0, 20));
  EXPECT_EQ(m_graph->ReportedBand(), 20);
}

TEST_F(ResponseGraph, OverlappingHandlesTheLowestIndexWins) {
  Band(0, 7).SetFreq(100, false);
  Band(0, 6).SetFreq(100, false);
  ASSERT_EQ(Band(0, 6).m_rcHandle, Band(0, 7).m_rcHandle);
  Hover(m_graph, HandleOf(Band(0, 7)));
  EXPECT_EQ(m_graph->ReportedBand(), 6);
}

TEST_F(ResponseGraph, HiddenBandsOfTheTenBandModeAreNeverHitOrHighlighted) {
  // The band mode switches: the graph lays the channels out again by itself.
  g_DevSys.system_data[DeviceSystemBlock::kEqBandMode] = 1;
  m_svc.events.Dispatch({lumora::ModelEvent::kEqMode, -1, 1});
  const CFilter& hidden = Band(0, 15);
  ASSERT_EQ(hidden.m_nGraphWidth, 0);
  // Parked in the corner left of and above the plot: nothing is found there.
  Hover(m_graph, HandleOf(hidden));
  EXPECT_EQ(m_graph->ActiveFilter(), nullptr);
  EXPECT_FALSE(m_graph->IsHit());
  m_graph->RedrawGraph(15);
  EXPECT_EQ(m_graph->ActiveFilter(), nullptr);
  // The shown bands still work.
  Hover(m_graph, HandleOf(Band(0, 9)));
  EXPECT_EQ(m_graph->ReportedBand(), 9);
}

TEST_F(ResponseGraph, OutputsSevenAndEightOfferOnlyTheTenBandsThePageEdits) {
  // 31-band mode: output 1 shows band 20 where outputs 7 and 8 would have it.
  const QPoint where = HandleOf(Band(0, 19));
  for (int n : {6, 7}) {
    SCOPED_TRACE(n);
    Bind(CCFStatic::kOutput, n);
    CFilter& hidden = Band(n, 19);
    EXPECT_EQ(hidden.m_nGraphWidth, 0);
    const int nGain = hidden.GetGainCode(), nHz = hidden.GetFreq();
    // A drag where its handle would be moves nothing.
    Hover(m_graph, where);
    Hover(m_graph, where);
    Press(m_graph, where);
    DragTo(m_graph, where - QPoint(0, 40));
    Release(m_graph, where - QPoint(0, 40));
    EXPECT_EQ(hidden.GetGainCode(), nGain);
    EXPECT_EQ(hidden.GetFreq(), nHz);
    m_graph->RedrawGraph(19);
    EXPECT_EQ(m_graph->ActiveFilter(), nullptr);
    // Band 10 and the crossovers are still there.
    Hover(m_graph, HandleOf(Band(n, 9)));
    EXPECT_EQ(m_graph->ReportedBand(), 9);
    EXPECT_GT(Out(n).GetLowPass()->m_nGraphWidth, 0);
  }
  // Outputs 1 to 6 keep all 31.
  for (int n = 0; n < 6; ++n) EXPECT_GT(Band(n, 19).m_nGraphWidth, 0) << n;
}

TEST_F(ResponseGraph, HandleDragGivesTheModelThePointsFrequencyAndGain) {
  CFilter& b = Band(0, 17);  // 1000 Hz
  const QPoint to = At(2000, 6.0);
  Drag(b, {At(1200, 2.0), to});
  EXPECT_EQ(b.GetFreq(), XToFreq(to.x() - 40, kPlotW));
  EXPECT_EQ(b.GetGainCode(), 260);  // +6.0 dB
  EXPECT_FALSE(b.m_bHandleHeld);
  // Beyond the plot the gain stops at +-12 dB.
  Drag(b, {At(2000, 30.0)});
  EXPECT_EQ(b.GetGainCode(), 320);
}

TEST_F(ResponseGraph, GraphicBandDragMovesOnlyTheGain) {
  Out(0).SetGeqMode(1);
  CFilter& b = Band(0, 17);
  ASSERT_TRUE(b.IsFreqFixed());
  Drag(b, {At(3000, -6.0)});
  EXPECT_EQ(b.GetFreq(), 1000);
  EXPECT_EQ(b.GetGainCode(), 140);
}

TEST_F(ResponseGraph, WingDragSetsTheBandwidth) {
  CFilter& b = Band(0, 17);
  b.SetGainIndex(260);
  m_graph->RedrawGraph(17);
  const QPoint wing = Q(Centre(b.m_rcWingR));
  Hover(m_graph, wing);
  ASSERT_TRUE(b.m_bWingRHot);
  Press(m_graph, wing);
  DragTo(m_graph, At(19000, 6.0));
  Release(m_graph, At(19000, 6.0));
  EXPECT_EQ(b.GetBandwidthIndex(), 295);  // 3.00 octaves
  EXPECT_EQ(b.GetFreq(), 1000);
  EXPECT_FALSE(b.m_bWingRHeld);
}

TEST_F(ResponseGraph, HighPassStopsAtTheLowPassAndStaysWhileShownOff) {
  CFilter& hp = *Out(0).GetHighPass();
  CFilter& lp = *Out(0).GetLowPass();
  hp.SetSlope(1, false);
  lp.SetSlope(1, false);
  hp.SetFreq(100, false);
  lp.SetFreq(5000, false);
  Drain();
  Drag(hp, {At(2000, -7.0), At(15000, -7.0)});
  EXPECT_EQ(hp.GetFreq(), 5000);
  EXPECT_EQ(lp.GetFreq(), 5000);

  hp.SetFreq(100, false);
  g_bHpOffShown[0] = true;
  Drag(hp, {At(1000, -7.0)});
  EXPECT_EQ(hp.GetFreq(), 100);
  // The low-pass is not held back by the high-pass's OFF.
  Drag(lp, {At(8000, -10.0)});
  EXPECT_EQ(lp.GetFreq(), XToFreq(At(8000, -10.0).x() - 40, kPlotW));
}

TEST_F(ResponseGraph, CursorsFollowWhatIsUnderThePointer) {
  Band(0, 17).SetGainIndex(260);
  struct Case {
    const char* what;
    std::function<QPoint()> where;
    Qt::CursorShape shape;
  } cases[] = {
      {"band handle", [&] { return HandleOf(Band(0, 17)); }, Qt::SizeAllCursor},
      {"wing", [&] { return Q(Centre(Band(0, 17).m_rcWingL)); }, Qt::SizeHorCursor},
      {"empty plot", [&] { return At(1000, -11.0); }, Qt::ArrowCursor},
      {"high-pass", [&] { return HandleOf(*Out(0).GetHighPass()); }, Qt::SizeHorCursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hover(m_graph, c.where());
    EXPECT_EQ(m_graph->CursorShape(), c.shape);
    EXPECT_EQ(m_graph->cursor().shape(), c.shape);
  }
  Out(0).SetGeqMode(1);
  Hover(m_graph, At(1000, -11.0));
  Hover(m_graph, HandleOf(Band(0, 17)));
  EXPECT_EQ(m_graph->CursorShape(), Qt::SizeVerCursor);
}

TEST_F(ResponseGraph, ADragIsToldOnceAfterItEndsAndNeverAgain) {
  bool releasedSeen = false;
  m_sink.onMessage = [&](const MessageSink::Message&) { releasedSeen = m_graph->m_bReleased; };
  // Nothing is under the pointer yet: the index is -1 and nothing is told.
  m_graph->OnTimer();
  Drain();
  EXPECT_TRUE(Notices().empty());

  Drag(Band(0, 17), {At(1100, 3.0), At(1200, 4.0)});
  m_graph->OnTimer();
  Drain();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].wParam, 17u);
  EXPECT_EQ(Notices()[0].lParam, 0x300);
  EXPECT_TRUE(releasedSeen);  // the page sees the drag has ended
  EXPECT_FALSE(m_graph->m_bReleased);
  for (int i = 0; i < 5; ++i) m_graph->OnTimer();
  Drain();
  EXPECT_EQ(Notices().size(), 1u);

  // A click that changes nothing is not told.
  const QPoint h = HandleOf(Band(0, 3));
  Hover(m_graph, h);
  Press(m_graph, h);
  Release(m_graph, h);
  for (int i = 0; i < 3; ++i) m_graph->OnTimer();
  Drain();
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(ResponseGraph, ALongDragIsToldEachTickAndOnceAtTheEnd) {
  const CFilter& b = Band(0, 17);
  const QPoint start = HandleOf(b);
  Hover(m_graph, start);
  Press(m_graph, start);
  DragTo(m_graph, At(1100, 3.0));
  m_graph->OnTimer();
  m_graph->OnTimer();  // no change since: nothing
  DragTo(m_graph, At(1300, 5.0));
  m_graph->OnTimer();
  Release(m_graph, At(1300, 5.0));
  m_graph->OnTimer();
  m_graph->OnTimer();
  Drain();
  EXPECT_EQ(Notices().size(), 3u);
}

TEST_F(ResponseGraph, MovesFasterThanTheTicksStillTellTheDragEvery200ms) {
  // About 85 moves a second while no tick gets through: the moves themselves tell the page once
  // 200 ms have passed since it last heard, and not more often.
  const CFilter& b = Band(0, 17);
  const QPoint start = HandleOf(b);
  Hover(m_graph, start);
  Hover(m_graph, start);
  Press(m_graph, start);
  std::vector<int> toldAt;  // ms after the press
  for (int k = 1; k <= 85; ++k) {
    m_clock.Advance(std::chrono::milliseconds(12));
    DragTo(m_graph, start + QPoint(2 * k, -(k % 30)));
    Drain();
    if (Notices().size() > toldAt.size()) toldAt.push_back(12 * k);
  }
  ASSERT_EQ(toldAt.size(), 5u);  // 1020 ms of changes, told every 17th move
  for (std::size_t i = 0; i < toldAt.size(); ++i) EXPECT_EQ(toldAt[i], 204 * int(i + 1));
  // The release is told at the next tick, as before.
  Release(m_graph, start + QPoint(170, -25));
  m_graph->OnTimer();
  Drain();
  EXPECT_EQ(Notices().size(), 6u);
  EXPECT_EQ(Notices().back().wParam, 17u);
}

TEST_F(ResponseGraph, RebindingDeliversAPendingChangeWithTheOldChannel) {
  bool releasedSeen = false;
  m_sink.onMessage = [&](const MessageSink::Message&) { releasedSeen = m_graph->m_bReleased; };
  Drag(Band(0, 17), {At(1500, 4.0)});
  m_graph->SelectOutput(1);
  Drain();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_TRUE(releasedSeen);
  EXPECT_EQ(Notices()[0].wParam, 17u);
  EXPECT_EQ(Notices()[0].lParam, 0x300);
  m_graph->OnTimer();
  Drain();
  EXPECT_EQ(Notices().size(), 1u);
  EXPECT_FALSE(m_graph->m_bReleased);
  EXPECT_EQ(m_graph->ChannelCode(), 0x301);
}

TEST_F(ResponseGraph, FocusLossIsTold) {
  QWidget other(&m_host);
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  m_host.activateWindow();
  Press(m_graph, At(1000, -11.0));
  Release(m_graph, At(1000, -11.0));
  other.setFocus();
  Drain();
  EXPECT_EQ(m_sink.Of(WM_GRAPH_FOCUS_LOST).size(), 1u);
}

TEST_F(ResponseGraph, TheWheelChangesNothing) {
  CFilter& b = Band(0, 17);
  Hover(m_graph, HandleOf(b));
  QWheelEvent wheel(QPointF(HandleOf(b)), QPointF(m_graph->mapToGlobal(HandleOf(b))), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(m_graph, &wheel);
  EXPECT_EQ(b.GetGainCode(), 200);
  EXPECT_EQ(b.GetFreq(), 1000);
}

TEST_F(ResponseGraph, OnePaintPerEventDuringADrag) {
  for (int n = 0; n < 8; ++n) g_bShowCurve[n] = true;
  const CFilter& b = Band(0, 12);
  const QPoint start = HandleOf(b);
  Hover(m_graph, start);
  Press(m_graph, start);
  Drain();
  for (int step = 1; step <= 12; ++step) {
    const int before = m_graph->PaintCount();
    DragTo(m_graph, At(300 + 20 * step, step % 2 ? 6.0 : -6.0));
    Drain();
    EXPECT_EQ(m_graph->PaintCount() - before, 1) << "step " << step;
  }
  Release(m_graph, At(540, -6.0));
}

TEST_F(ResponseGraph, AChannelChangeRepaintsAlsoWhileUnlocked) {
  g_bUnlocked = true;
  Band(2, 17).SetGainIndex(320);
  Drain();
  const int before = m_graph->PaintCount();
  m_graph->SelectOutput(2);
  Drain();
  EXPECT_EQ(m_graph->PaintCount() - before, 1);
  // The picture shows output 3's boost at 1 kHz.
  const QImage shot = m_graph->grab().toImage();
  const PointF pk = Out(2).m_ptfCurve[136];
  EXPECT_EQ(shot.pixelColor(qRound(pk.x), qRound(pk.y)).red(), 252);
}

// Is a pixel of the current curve's colour within one pixel of (x, y)?
bool CurveColourNear(const QImage& img, float x, float y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const QColor c = img.pixelColor(qRound(x) + dx, qRound(y) + dy);
      if (c.red() > 200 && c.green() > 100 && c.green() < 190 && c.blue() < 110) return true;
    }
  return false;
}

TEST_F(ResponseGraph, TheCurrentCurveLiesWhereTheModelPutsIt) {
  Band(0, 10).SetGainIndex(300);
  Band(0, 24).SetGainIndex(110);
  for (int n = 0; n < 8; ++n) g_bShowCurve[n] = true;
  Band(1, 17).SetGainIndex(320);
  m_graph->RedrawGraph(10);
  Drain();
  const QImage shot = m_graph->grab().toImage();
  SaveShot(shot, "response-graph-output.png");
  const PointF* c = Out(0).m_ptfCurve;
  for (int i = 5; i < kGraphPoints - 5; i += 10) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(CurveColourNear(shot, c[i].x, c[i].y));
  }
  // Output 2's boost is drawn in grey, under the current curve.
  const PointF o = Out(1).m_ptfCurve[136];
  EXPECT_EQ(shot.pixelColor(qRound(o.x), qRound(o.y)), QColor(100, 100, 100));
}

// A linked output's curve moves with every step of a drag: it is stroked anew for each picture,
// in grey under the current curve, and not from the picture of the other outputs' curves.
TEST_F(ResponseGraph, ALinkedOutputsCurveIsDrawnAnewUnderTheCurrentOne) {
  for (int n = 0; n < 8; ++n) g_bShowCurve[n] = true;
  g_nLinkGroup[1] = g_nLinkGroup[0];
  Band(0, 10).SetGainIndex(300);
  Band(1, 17).SetGainIndex(320);
  m_graph->RedrawGraph(-1);
  Drain();
  const PointF* c = Out(0).m_ptfCurve;
  for (int nGain : {320, 110}) {
    SCOPED_TRACE(nGain);
    Band(1, 17).SetGainIndex(nGain);
    m_graph->update();
    Drain();
    const QImage shot = m_graph->grab().toImage();
    const PointF o = Out(1).m_ptfCurve[136];
    bool bGrey = false;
    for (int dy = -1; dy <= 1; ++dy)
      bGrey |= shot.pixelColor(qRound(o.x), qRound(o.y) + dy) == QColor(100, 100, 100);
    EXPECT_TRUE(bGrey);
    for (int i = 5; i < kGraphPoints - 5; i += 10) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(CurveColourNear(shot, c[i].x, c[i].y));
    }
  }
}

TEST_F(ResponseGraph, MusicInputModeLabelsFifteenBandsAndDrawsASpline) {
  Bind(CCFStatic::kMusic, 0);
  CMusic_InData& in = *m_data.GetMusicInput(0);
  EXPECT_EQ(m_graph->ChannelCode(), 0);
  // Band 16 is not found by hovering; band 9 is.
  Hover(m_graph, Q(Centre(in.GetBand(20)->m_rcHandle)));
  EXPECT_EQ(m_graph->ActiveFilter(), nullptr);
  Hover(m_graph, Q(Centre(in.GetBand(8)->m_rcHandle)));
  EXPECT_EQ(m_graph->ReportedBand(), 8);
  // A crossover can be dragged once the page has highlighted it.
  in.GetHighPass()->SetSlope(1, false);
  m_graph->RedrawGraph(31);
  Drag(*in.GetHighPass(), {At(200, -7.0)});
  EXPECT_EQ(in.GetHighPass()->GetFreq(), XToFreq(At(200, -7.0).x() - 40, kPlotW));
  m_graph->OnTimer();
  Drain();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0].wParam, 31u);
  EXPECT_EQ(Notices()[0].lParam, 0);

  in.GetBand(8)->SetGainIndex(300);
  m_graph->RedrawGraph(8);
  Drain();
  const QImage shot = m_graph->grab().toImage();
  SaveShot(shot, "response-graph-music.png");
  const PointF* c = in.m_ptfCurve;
  // The spline passes through every third point (the ends of its 80 segments).
  for (int i = 0; i < kGraphPoints; i += 12) {
    SCOPED_TRACE(i);
    if (c[i].y < 12 || c[i].y > 10 + kPlotH - 2) continue;  // cut by the high-pass, off the plot
    EXPECT_TRUE(CurveColourNear(shot, c[i].x, c[i].y));
  }
  // The input graph's band area has its own colour.
  const CFilter& b = *in.GetBand(8);
  const auto& peak = b.m_ptCurve[FreqToIndex(b.GetFreq()) + 1];
  const QPoint inside(peak.x, (peak.y + GainToY(0, kPlotH) + 10) / 2);
  EXPECT_EQ(shot.pixelColor(inside), QColor(68, 86, 98));
}

TEST_F(ResponseGraph, LinkBadgeShowsOnLinkedOutputs) {
  const QRect badge(50, 15, 26, 13);
  auto badgeShown = [&] {
    const QImage shot = m_graph->grab().toImage();
    return shot.copy(badge) == CSkin::Pixmap(709).toImage().convertToFormat(shot.format());
  };
  Drain();
  EXPECT_FALSE(badgeShown());
  g_bLinkOn = true;
  g_nLinkGroup[1] = g_nLinkGroup[0];
  m_graph->RedrawGraph(-1);
  Drain();
  EXPECT_TRUE(badgeShown());
  // A language switch brings the badge's word in the other language.
  g_bChineseUi = true;
  m_svc.events.Dispatch({lumora::ModelEvent::kLanguage, -1, 1});
  Drain();
  EXPECT_TRUE(badgeShown());
  SaveShot(m_graph->grab().toImage().copy(0, 0, 120, 40), "response-graph-badge-cn.png");
}

}  // namespace

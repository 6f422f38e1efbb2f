// A response curve drawn strip by strip shows the very pixels of one stroke of the whole curve:
// the model's curves and harder shapes, both pens of the graph, a painter shifted as a widget's
// is in its window, and the pens and curves that are drawn in one go.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "model/Filter.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "panels/output/CurveLayer.h"
#include "panels/output/CurveStroke.h"
#include "tests/panels/PanelServices.h"

using lumora::panels::CurveLayer;
using lumora::panels::StrokeCurve;

namespace {

constexpr int kW = 1040, kH = 190;
const QRect kPlot(40, 10, 990, 160);

struct Stroke {
  qreal width = 3.0;
  QPoint shift;
  Qt::PenStyle style = Qt::SolidLine;
  Qt::PenJoinStyle join = Qt::BevelJoin;
};

// The points are where the curve is in the image; a shifted painter gets them moved back.
QImage Draw(std::vector<QPointF> pts, const Stroke& s, bool bStrips) {
  for (QPointF& pt : pts) pt -= s.shift;
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(12, 24, 36));
  QPainter p(&img);
  p.translate(s.shift);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(200, 120, 40), s.width, s.style);
  pen.setJoinStyle(s.join);
  p.setPen(pen);
  const QRect clip = kPlot.translated(-s.shift);
  if (bStrips) {
    StrokeCurve(p, pts.data(), static_cast<int>(pts.size()), clip);
    EXPECT_EQ(p.clipBoundingRect().toRect(), clip);
  } else {
    p.setClipRect(clip);
    p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
  }
  return img;
}

// The eight outputs' curves of a parameter set with bands and crossovers at many settings.
std::vector<std::vector<QPointF>> ModelCurves() {
  lumora::test::PanelServices svc;
  svc.data.LayoutOutputCurves({kPlot.left(), kPlot.top(), kPlot.right() + 1, kPlot.bottom() + 1});
  std::vector<std::vector<QPointF>> curves;
  for (int n = 0; n < 8; ++n) {
    CKTV_OutData& o = *svc.data.GetOutput(n);
    for (int b = 0; b < 31; ++b)
      o.GetBand(b)->SetGainIndex(200 + ((b * 7 + n * 13) % 21 - 10) * (4 + 2 * n));
    o.GetHighPass()->SetSlope(n % 8, false);
    o.GetHighPass()->SetFreq(25 + 40 * n, false);
    o.GetLowPass()->SetSlope((n + 3) % 8, false);
    o.GetLowPass()->SetFreq(16000 - 1500 * n, false);
    o.UpdateCurve();
    std::vector<QPointF> q;
    for (const PointF& pt : o.m_ptfCurve) q.emplace_back(pt.x, pt.y);
    curves.push_back(q);
  }
  return curves;
}

std::vector<QPointF> Shape(int nPoints, double (*y)(double)) {
  std::vector<QPointF> q;
  for (int i = 0; i < nPoints; ++i) {
    const double x = kPlot.left() + (kPlot.width() - 1) * i / double(nPoints - 1);
    q.emplace_back(x, y(x));
  }
  return q;
}

void ExpectSamePixels(const std::vector<QPointF>& pts, const Stroke& s, const std::string& what) {
  const QImage whole = Draw(pts, s, false), strips = Draw(pts, s, true);
  ASSERT_EQ(whole.size(), strips.size());
  int nDiffer = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) nDiffer += whole.pixel(x, y) != strips.pixel(x, y);
  EXPECT_EQ(nDiffer, 0) << what;
}

}  // namespace

TEST(CurveStroke, ModelCurvesGiveTheSamePixels) {
  const auto curves = ModelCurves();
  for (std::size_t n = 0; n < curves.size(); ++n)
    for (const Stroke& s : {Stroke{3.0, {}}, Stroke{2.0, {}}, Stroke{3.0, {188, 10}}})
      ExpectSamePixels(curves[n], s,
                       "output " + std::to_string(n) + " width " + std::to_string(s.width));
}

TEST(CurveStroke, HardShapesGiveTheSamePixels) {
  struct Case {
    const char* what;
    std::vector<QPointF> pts;
  } cases[] = {
      {"flat", Shape(241, [](double) { return 90.0; })},
      {"wave", Shape(241, [](double x) { return 90 + 70 * std::sin(x / 9); })},
      {"steps", Shape(241, [](double x) { return (int(x) / 50) % 2 ? 20.0 : 160.0; })},
      {"far outside", Shape(241, [](double x) { return 90 + 900 * std::sin(x / 40); })},
      {"sparse", Shape(7, [](double x) { return 30 + std::fmod(x, 130); })},
      {"two points", Shape(2, [](double x) { return x / 8; })},
      {"short", {{300.5, 40.25}, {301.75, 150.5}, {302.0, 60.0}}},
      {"left of the plot", {{-400, 50}, {35, 120}, {600, 80}, {2000, 20}}},
      {"backwards", {{900, 40}, {200, 150}, {700, 90}, {100, 20}}},
      {"not a number", {{100, 40}, {200, NAN}, {700, 90}}},
  };
  for (const Case& c : cases)
    for (const Stroke& s : {Stroke{3.0, {}}, Stroke{2.0, {188, 10}}})
      ExpectSamePixels(c.pts, s, c.what);
}

TEST(CurveStroke, PensItCannotCutAreDrawnWhole) {
  const auto curve = ModelCurves()[2];
  struct Case {
    const char* what;
    Stroke s;
  } cases[] = {
      {"dashed", {3.0, {}, Qt::DashLine}},
      {"mitred", {3.0, {}, Qt::SolidLine, Qt::MiterJoin}},
      {"round joins", {3.0, {}, Qt::SolidLine, Qt::RoundJoin}},
      {"cosmetic", {0.0, {}}},
      {"one pixel", {1.0, {}}},
      {"wide", {9.0, {}}},
  };
  for (const Case& c : cases) ExpectSamePixels(curve, c.s, c.what);
}

// The linked outputs' curves stroked on a worker and the current one here, each on a layer laid
// over the picture in turn, look as the curves stroked straight onto it do: a channel may differ
// by the one level that blending through a layer rounds differently.
TEST(CurveLayer, LayersLaidOverThePictureShowTheStrokesDrawnStraightOnIt) {
  const auto curves = ModelCurves();
  const QPen partnerPen(QColor(100, 100, 100), 3.0), currentPen(QColor(252, 180, 0), 2.0);
  QImage straight(kW, kH, QImage::Format_RGB32);
  straight.fill(QColor(12, 24, 36));
  QImage layered = straight;
  {
    QPainter p(&straight);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(partnerPen);
    for (std::size_t n = 1; n < 4; ++n)
      StrokeCurve(p, curves[n].data(), static_cast<int>(curves[n].size()), kPlot);
    p.setPen(currentPen);
    StrokeCurve(p, curves[0].data(), static_cast<int>(curves[0].size()), kPlot);
  }
  CurveLayer partners, current;
  for (int nRound = 0; nRound < 2; ++nRound) {  // the second round reuses both layers
    std::vector<QPointF> pts;
    for (std::size_t n = 1; n < 4; ++n) pts.insert(pts.end(), curves[n].begin(), curves[n].end());
    partners.Start(kPlot, pts, static_cast<int>(curves[1].size()), partnerPen, true);
    current.Start(kPlot, curves[0], static_cast<int>(curves[0].size()), currentPen, false);
    layered.fill(QColor(12, 24, 36));
    QPainter p(&layered);
    partners.DrawOn(p);
    current.DrawOn(p);
  }
  int nWorst = 0, nCurvePixels = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QRgb a = straight.pixel(x, y), b = layered.pixel(x, y);
      nCurvePixels += a != qRgb(12, 24, 36);
      nWorst = std::max({nWorst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_GT(nCurvePixels, 4000);
  EXPECT_LE(nWorst, 1);
}

// A layer going out of use while its worker strokes waits for it.
TEST(CurveLayer, ALayerDroppedWhileItsWorkerStrokesWaitsForIt) {
  const auto curves = ModelCurves();
  for (int n = 0; n < 20; ++n) {
    CurveLayer layer;
    layer.Start(kPlot, curves[n % 8], static_cast<int>(curves[0].size()), QPen(Qt::white, 3.0),
                true);
  }
}

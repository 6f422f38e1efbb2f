#pragma once
// Response curves stroked into a transparent picture of the plot, on a worker thread, while the
// graph's own thread strokes another curve. A stroke costs about as much as the rest of a drag
// step; the linked outputs' curves move with every step of the current one and are drawn so.
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <future>
#include <vector>

class QPainter;

namespace lumora::panels {

class CurveLayer {
 public:
  CurveLayer() = default;
  ~CurveLayer();
  CurveLayer(const CurveLayer&) = delete;
  CurveLayer& operator=(const CurveLayer&) = delete;

  // Clears the layer to the plot's size and strokes the curves of pts (nPoints apiece, one after
  // another) with the pen and anti-aliased, each as StrokeCurve draws it on the plot. On a worker
  // thread when bWorker; the layer is not to be touched until Wait.
  void Start(const QRect& rcPlot, std::vector<QPointF> pts, int nPoints, const QPen& pen,
             bool bWorker);
  // Returns once the strokes are on the layer.
  void Wait();
  // Lays the finished layer over the painter at the plot's place.
  void DrawOn(QPainter& p);

 private:
  void Stroke();

  QImage m_img;
  QRect m_rcPlot;
  std::vector<QPointF> m_pts;
  int m_nPoints = 0;
  QPen m_pen;
  std::future<void> m_done;
};

}  // namespace lumora::panels

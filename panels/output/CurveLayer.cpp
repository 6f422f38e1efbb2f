#include "panels/output/CurveLayer.h"

#include <QPainter>
#include <QThreadPool>
#include <memory>

#include "panels/output/CurveStroke.h"

namespace lumora::panels {

CurveLayer::~CurveLayer() { Wait(); }

void CurveLayer::Start(const QRect& rcPlot, std::vector<QPointF> pts, int nPoints, const QPen& pen,
                       bool bWorker) {
  Wait();
  m_rcPlot = rcPlot;
  m_pts = std::move(pts);
  m_nPoints = nPoints;
  m_pen = pen;
  if (m_img.size() != rcPlot.size())
    m_img = QImage(rcPlot.size(), QImage::Format_ARGB32_Premultiplied);
  if (!bWorker) {
    Stroke();
    return;
  }
  // Pool threads are kept between steps: starting a thread costs more than a wake-up.
  auto done = std::make_shared<std::promise<void>>();
  m_done = done->get_future();
  QThreadPool::globalInstance()->start([this, done] {
    Stroke();
    done->set_value();
  });
}

void CurveLayer::Stroke() {
  m_img.fill(Qt::transparent);
  if (m_nPoints < 1) return;
  QPainter p(&m_img);
  // Whole pixels: the plot's corner is the layer's, and the strips keep their pixels.
  p.translate(-m_rcPlot.topLeft());
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(m_pen);
  for (std::size_t i = 0; i + static_cast<std::size_t>(m_nPoints) <= m_pts.size();
       i += static_cast<std::size_t>(m_nPoints))
    StrokeCurve(p, m_pts.data() + i, m_nPoints, m_rcPlot);
}

void CurveLayer::Wait() {
  if (m_done.valid()) m_done.wait();
  m_done = {};
}

void CurveLayer::DrawOn(QPainter& p) {
  Wait();
  p.drawImage(m_rcPlot.topLeft(), m_img);
}

}  // namespace lumora::panels

#include "controls/MemDC.h"

#include <QPaintDevice>
#include <QPixmap>

CMemDC::CMemDC(QPainter* pTarget, const QRect* pArea, bool bCopyBackground) : m_pTarget(pTarget) {
  QPaintDevice* pDevice = pTarget->device();
  if (pArea)
    m_rcArea = *pArea;
  else if (pTarget->hasClipping())
    m_rcArea = pTarget->clipBoundingRect().toAlignedRect();
  else
    m_rcArea = QRect(0, 0, pDevice->width(), pDevice->height());
  if (pDevice->devType() == QInternal::Printer || m_rcArea.isEmpty()) return;

  m_bMemDC = true;
  const QTransform toDevice = pTarget->worldTransform();
  m_rcDevice = toDevice.mapRect(m_rcArea);
  m_buffer = QImage(m_rcDevice.size(), QImage::Format_ARGB32_Premultiplied);
  const QImage* pSource = nullptr;
  QImage fromPixmap;
  if (bCopyBackground) {
    if (pDevice->devType() == QInternal::Image) {
      pSource = static_cast<const QImage*>(pDevice);
    } else if (pDevice->devType() == QInternal::Pixmap) {
      fromPixmap = static_cast<const QPixmap*>(pDevice)->toImage();
      pSource = &fromPixmap;
    }
  }
  if (pSource) {
    m_buffer = pSource->copy(m_rcDevice).convertToFormat(m_buffer.format());
  } else if (bCopyBackground) {
    // A window's pixels cannot be read back: a clear buffer laid over them shows the same.
    m_buffer.fill(Qt::transparent);
    m_bBlend = true;
  } else {
    const QColor bg = pTarget->background().color();
    // An opaque buffer without alpha is copied straight into a window; one with alpha is
    // converted on every copy.
    if (bg.alpha() == 255) m_buffer = QImage(m_rcDevice.size(), QImage::Format_RGB32);
    m_buffer.fill(bg);
  }

  m_pBufferPainter = std::make_unique<QPainter>(&m_buffer);
  // Draw in the target's coordinates: its transform, shifted to the buffer's corner.
  m_pBufferPainter->setTransform(toDevice *
                                 QTransform::fromTranslate(-m_rcDevice.left(), -m_rcDevice.top()));
  m_pBufferPainter->setRenderHints(pTarget->renderHints());
  m_pBufferPainter->setFont(pTarget->font());
  m_pBufferPainter->setPen(pTarget->pen());
  m_pBufferPainter->setBrush(pTarget->brush());
}

CMemDC::~CMemDC() {
  if (!m_bMemDC) return;
  m_pBufferPainter->end();
  m_pTarget->save();
  m_pTarget->resetTransform();
  m_pTarget->setCompositionMode(m_bBlend ? QPainter::CompositionMode_SourceOver
                                         : QPainter::CompositionMode_Source);
  m_pTarget->drawImage(m_rcDevice.topLeft(), m_buffer);
  m_pTarget->restore();
}

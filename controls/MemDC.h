#pragma once
// The double buffer through which the fader, the response graphs and the grid paint: drawing goes
// to an off-screen image in the target's own coordinates, and the finished picture is copied to
// the target when the buffer goes out of scope. A printing target gets no buffer: drawing goes
// straight to the printer.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <memory>

class CMemDC {
 public:
  // pArea in the target's coordinates; none takes the target's clip box (or the whole device).
  // With bCopyBackground the buffer starts from the target's pixels where they can be read (an
  // image or pixmap target), else it is filled with the target's background colour.
  explicit CMemDC(QPainter* pTarget, const QRect* pArea = nullptr, bool bCopyBackground = false);
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // The painter to draw with: the buffer's, or the printer's own.
  QPainter& Painter() { return m_pBufferPainter ? *m_pBufferPainter : *m_pTarget; }
  QPainter* operator->() { return &Painter(); }
  // False for a printing target.
  bool IsMemDC() const { return m_bMemDC; }
  // The area covered, in the target's coordinates.
  QRect Area() const { return m_rcArea; }

 private:
  QPainter* m_pTarget;  // borrowed
  QImage m_buffer;
  std::unique_ptr<QPainter> m_pBufferPainter;
  QRect m_rcArea;
  QRect m_rcDevice;  // the area in device pixels
  bool m_bMemDC = false;
  bool m_bBlend = false;  // laid over the target instead of replacing it
};

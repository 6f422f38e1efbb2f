/*
 * A vertical fader drawn from skin pictures: a track, an optional active track above the thumb,
 * and a thumb with active and disabled forms, made see-through from a key colour. Positions run
 * from m_nMin at the top to m_nMax at the bottom and map linearly onto the pixels between the
 * margins. Shown values run the other way: m_nMax minus the position, plus 80 on gain faders, or
 * through the graph frequency table on frequency faders. Drags, keys and the wheel all move the
 * thumb through SetPos. Drags report sliderMoving at most once per timer tick and sliderMoved on
 * release. Keys and the wheel report sliderMoved at once, both through PostNotice.
 */
#include "controls/BitmapSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "controls/MemDC.h"
#include "controls/NumEdit.h"
#include "controls/Skin.h"
#include "controls/SkinButtonBase.h"
#include "model/Conversions.h"

void LinkSliderSpinSkins();

namespace {
// Gain faders show value = maximum - position + 80 (0.1 dB codes from -20 dB).
constexpr int kScaleModeGain = 10;
constexpr int kGainValueOffset = 80;
// Frequency scale modes; the high one reads graph indices 192 further along.
constexpr int kScaleModeFreq = 1;
constexpr int kScaleModeFreqHigh = 2;
constexpr int kFreqHighIndexOffset = 192;
// One standard wheel notch in angleDelta units; any other delta moves nothing.
constexpr int kWheelNotch = 120;

// The picture of an id, or a null image when the skin has none (the placeholder does not count).
QImage LoadPicture(unsigned nId) {
  bool bPlaceholder = false;
  const QPixmap pm = CSkin::Pixmap(static_cast<int>(nId), &bPlaceholder);
  if (bPlaceholder || pm.isNull()) return {};
  return pm.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Alpha 0 wherever the picture has the transparent colour.
QImage MaskOf(const QImage& img, unsigned crTransparent, int x, int y) {
  if (img.isNull()) return {};
  QRgb key = crTransparent & 0xFFFFFF;
  // kColourFromPixel takes the key from the pixel at (x, y). A point outside the picture keeps the
  // given colour's low 24 bits.
  if (crTransparent == kColourFromPixel && img.valid(x, y)) key = img.pixel(x, y) & 0xFFFFFF;
  QImage mask(img.size(), QImage::Format_ARGB32);
  for (int j = 0; j < img.height(); ++j) {
    const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(j));
    QRgb* dst = reinterpret_cast<QRgb*>(mask.scanLine(j));
    // Pixels already fully transparent count as transparent too; every other pixel becomes opaque
    // white.
    for (int i = 0; i < img.width(); ++i)
      dst[i] = (src[i] & 0xFFFFFF) == key || qAlpha(src[i]) == 0 ? 0u : 0xFFFFFFFFu;
  }
  return mask;
}
}  // namespace

CBitmapSlider::CBitmapSlider(QWidget* parent, int nCtrlId) : QWidget(parent), m_nCtrlId(nCtrlId) {
  LinkSliderSpinSkins();
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setCursor(m_bUseHandCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
  connect(&m_timer, &QTimer::timeout, this, &CBitmapSlider::OnTimer);
}

bool CBitmapSlider::LoadTrackBitmaps(unsigned nId, unsigned nActiveId, bool bTransparent,
                                     unsigned crTransparent, int x, int y) {
  m_imgTrack = {};
  m_imgTrackActive = {};
  // An id of 0 unloads the track and reports success.
  if (nId == 0) {
    m_bTrackLoaded = false;
    update();
    return true;
  }
  QImage track = LoadPicture(nId);
  QImage active = nActiveId ? LoadPicture(nActiveId) : QImage();
  if (track.isNull() || (nActiveId && active.isNull())) return false;
  if (bTransparent) {
    // One mask, taken from the track, serves both pictures, so the active track must have the
    // track's shape.
    const QImage mask = MaskOf(track, crTransparent, x, y);
    track.setAlphaChannel(mask.convertToFormat(QImage::Format_Alpha8));
    if (!active.isNull()) active.setAlphaChannel(mask.convertToFormat(QImage::Format_Alpha8));
  }
  // Premultiplied: any other format is converted again on every paint.
  m_imgTrack = track.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  m_imgTrackActive = active.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  m_bActiveTrack = !active.isNull();
  m_bTrackTransparent = bTransparent;
  m_bTrackLoaded = true;
  m_nTrackWidth = track.width();
  m_nTrackHeight = track.height();
  // The fader takes the track's size, and the parent repaints under it, since a see-through track
  // shows the page.
  resize(track.size());
  if (QWidget* p = parentWidget()) p->update(geometry());
  update();
  return true;
}

bool CBitmapSlider::LoadThumbBitmaps(unsigned nId, unsigned nActiveId, bool bTransparent,
                                     unsigned crTransparent, int x, int y) {
  // Reloading the current id does nothing. After an unload or a failure m_nThumbId is -1, so the
  // next call always loads.
  if (static_cast<int>(nId) == m_nThumbId) return true;
  m_imgThumb = {};
  m_imgThumbActive = {};
  // Empties the normal and active shown thumbs before loading, so a failed load leaves no thumb
  // drawn.
  PrepareThumbs();
  if (nId == 0) {
    m_bThumbLoaded = false;
    m_nThumbId = -1;
    update();
    return true;
  }
  const QImage thumb = LoadPicture(nId);
  const QImage active = nActiveId ? LoadPicture(nActiveId) : QImage();
  if (thumb.isNull() || (nActiveId && active.isNull())) {
    m_nThumbId = -1;
    return false;
  }
  m_imgThumb = thumb;
  m_imgThumbActive = active;
  m_imgThumbMask = bTransparent ? MaskOf(thumb, crTransparent, x, y) : QImage();
  m_bActiveThumb = !active.isNull();
  m_bThumbTransparent = bTransparent;
  m_bThumbLoaded = true;
  m_nThumbWidth = thumb.width();
  m_nThumbHeight = thumb.height();
  if (!m_bTrackLoaded) {
    // Without a track, the fader's own size stands in for the track in the travel arithmetic.
    m_nTrackWidth = width();
    m_nTrackHeight = height();
  }
  m_nThumbId = static_cast<int>(nId);
  PrepareThumbs();
  if (QWidget* p = parentWidget()) p->update(geometry());
  update();
  return true;
}

void CBitmapSlider::SetThumbMaskBitmap(unsigned nId) {
  m_imgThumbDisabled = LoadPicture(nId);
  // The disabled picture also supplies the thumb mask, keyed on its top-left pixel, replacing the
  // mask made from the thumb.
  if (!m_imgThumbDisabled.isNull())
    m_imgThumbMask = MaskOf(m_imgThumbDisabled, kColourFromPixel, 0, 0);
  PrepareThumbs();
}

QImage CBitmapSlider::Masked(const QImage& img) const {
  QImage out = img;
  // The mask applies only to a see-through thumb and to a picture of exactly the mask's size.
  if (m_bThumbTransparent && !img.isNull() && !m_imgThumbMask.isNull() &&
      m_imgThumbMask.size() == img.size())
    out.setAlphaChannel(m_imgThumbMask.convertToFormat(QImage::Format_Alpha8));
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Caches the three thumbs ready to draw; it must run again after any thumb picture or the mask
// changes.
void CBitmapSlider::PrepareThumbs() {
  m_imgThumbShown = Masked(m_imgThumb);
  m_imgThumbActiveShown = Masked(m_imgThumbActive);
  m_imgThumbDisabledShown = Masked(m_imgThumbDisabled);
}

void CBitmapSlider::SetRange(int nMin, int nMax, bool bRedraw) {
  SetRangeMin(nMin, false);
  SetRangeMax(nMax, bRedraw);
}

void CBitmapSlider::SetRangeMin(int, bool bRedraw) {
  // The range always starts at 0, whatever is passed.
  m_nMin = 0;
  if (bRedraw) update();
}

void CBitmapSlider::SetRangeMax(int nMax, bool bRedraw) {
  m_nMax = nMax;
  if (bRedraw) update();
}

void CBitmapSlider::SetPos(int nPos) {
  // A maximum below the minimum pins the position to the minimum.
  m_nPos = std::clamp(nPos, m_nMin, std::max(m_nMin, m_nMax));
  update();
}

void CBitmapSlider::SetValue(int nValue) {
  const int nOffset = m_nScaleMode == kScaleModeGain ? kGainValueOffset : 0;
  // Inverse of GetValue, in long long so an extreme value cannot overflow before the clamp.
  // Example: a gain fader with maximum 240 and value 200 gives position 240 - 200 + 80 = 120.
  const long long nPos = static_cast<long long>(m_nMax) - nValue + nOffset;
  const int nNew = static_cast<int>(std::clamp<long long>(nPos, m_nMin, std::max(m_nMin, m_nMax)));
  // A graph drag sets the value at every step: the same position needs no paint, and a new one
  // is painted with the rest of the step rather than at once.
  if (nNew != m_nPos) SetPos(nNew);
}

int CBitmapSlider::GetValue() const {
  return m_nMax - m_nPos + (m_nScaleMode == kScaleModeGain ? kGainValueOffset : 0);
}

void CBitmapSlider::SetFrequency(int nHz) {
  int nPos = m_nPos;
  // Outside the frequency modes the position is kept and just repainted.
  if (m_nScaleMode == kScaleModeFreq)
    nPos = m_nMax - FreqToIndex(nHz);
  else if (m_nScaleMode == kScaleModeFreqHigh)
    nPos = m_nMax - FreqToIndex(nHz) + kFreqHighIndexOffset;
  SetPos(nPos);
}

int CBitmapSlider::GetFrequency() const {
  int nPos = m_nPos;
  if (m_nScaleMode == kScaleModeFreq && nPos == 136) nPos = 135;
  int nIndex = m_nMax - nPos + (m_nScaleMode == kScaleModeFreqHigh ? kFreqHighIndexOffset : 0);
  // The index is clamped to the table, and the frequency is truncated to whole hertz.
  nIndex = std::clamp(nIndex, 0, kGraphPoints - 1);
  return static_cast<int>(g_dGraphFreq[nIndex]);
}

void CBitmapSlider::SetRawValue(int nValue) {
  // Kept within the range like every other way of moving the thumb.
  const long long nPos = static_cast<long long>(m_nMax) - nValue;
  // Like SetValue but without the gain offset, whatever the scale mode.
  SetPos(static_cast<int>(std::clamp<long long>(nPos, m_nMin, std::max(m_nMin, m_nMax))));
}

// Returns the old page size; PageUp and PageDown move by it.
int CBitmapSlider::SetPageSize(int nPage) {
  const int nOld = m_nPage;
  m_nPage = nPage;
  return nOld;
}

void CBitmapSlider::SetMargins(int nLeft, int nTop, int nRight, int nBottom) {
  SetMarginLeft(nLeft);
  SetMarginTop(nTop);
  SetMarginRight(nRight);
  SetMarginBottom(nBottom);
}

void CBitmapSlider::Enable(bool bEnable) {
  // This flag, not QWidget's enabled state, gates every input handler and selects the disabled
  // thumb.
  m_bEnabled = bEnable;
  // A click on a disabled fader must not even take the focus.
  setFocusPolicy(bEnable ? Qt::StrongFocus : Qt::NoFocus);
  // Disabling mid-drag stops the timer and releases the mouse.
  if (!bEnable && m_bDragging) EndDrag();
  update();
}

void CBitmapSlider::SetDrawFocusRect(bool bDraw, bool bRedraw) {
  m_bDrawFocusRect = bDraw;
  if (bRedraw) update();
}

void CBitmapSlider::SetBuddyEdit(CNumEdit* pEdit) { m_pBuddyEdit = pEdit; }

void CBitmapSlider::SetFocusLook(bool bOn) {
  if (bOn == m_bFocusLook) return;
  m_bFocusLook = bOn;
  update();
}

// Takes the focus and shows the focus look at once, without waiting for focusInEvent.
void CBitmapSlider::OnSliderSetFocus() {
  setFocus(Qt::OtherFocusReason);
  m_bFocusLook = true;
  update();
}

int CBitmapSlider::Travel() const {
  // Pixels the thumb's top can travel: the track height less both margins and the thumb.
  return m_nTrackHeight - m_nMarginTop - m_nMarginBottom - m_nThumbHeight;
}

// Example: track 200, margins 10 and 10, and a thumb of 20 give a travel of 160. With range 0..80,
// position 40 centres at 10 + 10 + 80 = 100. An empty range or travel parks the thumb at the top.
int CBitmapSlider::PosToPixel(int nPos) const {
  const int h = m_nThumbHeight / 2;
  const int nSpan = m_nMax - m_nMin;
  if (nSpan <= 0 || Travel() <= 0) return m_nMarginTop + h;
  return m_nMarginTop + h +
         static_cast<int>(std::trunc(double(Travel()) * (nPos - m_nMin) / nSpan));
}

// Truncates like PosToPixel, so a round trip can lose a step. Pixels beyond the travel give
// positions outside the range, which SetPos clamps.
int CBitmapSlider::PixelToPos(int nPixel) const {
  const int h = m_nThumbHeight / 2;
  const int nSpan = m_nMax - m_nMin;
  if (nSpan <= 0 || Travel() <= 0) return m_nMin;
  return static_cast<int>(
      std::trunc(m_nMin + double(nPixel - m_nMarginTop - h) / Travel() * nSpan));
}

int CBitmapSlider::TravelPixel(int y) const {
  const int h = m_nThumbHeight / 2;
  const int nTop = m_nMarginTop + h;
  const int nBottom = m_nTrackHeight - m_nMarginBottom - h;
  // The pointer's y less the grab offset, held within the thumb centre's travel.
  return std::clamp(y - m_nDragOffset, nTop, std::max(nTop, nBottom));
}

void CBitmapSlider::StepTowardPoint(int y) {
  const int k = TravelPixel(y);
  if (k == PosToPixel(m_nPos)) return;
  // A press off the thumb moves it one position toward the pointer, not onto it. It also clears
  // m_bDragging, so later moves do nothing until the next press.
  SetPos(m_nPos - PixelToPos(k) > 0 ? m_nPos - 1 : m_nPos + 1);
  m_bDragging = false;
  m_bMoved = true;
}

void CBitmapSlider::PostMoving() {
  // The id and position are captured now, so the signal carries the value at posting time.
  const int nId = m_nCtrlId, nPos = m_nPos;
  PostNotice(this, [this, nId, nPos] { emit sliderMoving(nId, nPos); });
}

void CBitmapSlider::PostMoved() {
  const int nId = m_nCtrlId, nPos = m_nPos;
  PostNotice(this, [this, nId, nPos] { emit sliderMoved(nId, nPos); });
}

void CBitmapSlider::OnTimer() {
  // Each timer tick reports sliderMoving only if the thumb moved since the last tick.
  if (!m_bMoved) return;
  PostMoving();
  m_bMoved = false;
}

void CBitmapSlider::EndDrag() {
  m_bDragging = false;
  m_timer.stop();
  if (mouseGrabber() == this) releaseMouse();
}

void CBitmapSlider::mousePressEvent(QMouseEvent* e) {
  if (!m_bEnabled) return;
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  setFocus(Qt::MouseFocusReason);
  m_bDragging = true;
  const int y = e->position().toPoint().y();
  const int nCentre = PosToPixel(m_nPos);
  // Grabbing within half a thumb of its centre keeps that offset, so the thumb does not jump under
  // the pointer.
  m_nDragOffset = std::abs(y - nCentre) <= m_nThumbHeight / 2 ? y - nCentre : 0;
  StepTowardPoint(y);
  m_timer.start(m_nMovingMs);
  update();
}

void CBitmapSlider::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (m_bDragging && m_bEnabled) {
    const int k = TravelPixel(pt.y());
    // The position is set only when the pixel changes; m_bMoved leaves the report to the next
    // timer tick.
    if (k != PosToPixel(m_nPos)) {
      SetPos(PixelToPos(k));
      m_bMoved = true;
    }
    return;
  }
  // Without a drag, hover moves are reported only when asked for and when the point changed, even
  // on a disabled fader.
  if (m_bMouseMoveNotify && m_ptLastMouse != pt) {
    m_ptLastMouse = pt;
    emit ctrlMouseMove(MouseKeyFlags(e), m_nCtrlId);
  }
}

void CBitmapSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (!m_bEnabled) return;
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // Every left release posts sliderMoved, even after a press that moved nothing.
  EndDrag();
  update();
  PostMoved();
  m_bMoved = false;
}

void CBitmapSlider::keyPressEvent(QKeyEvent* e) {
  if (!m_bEnabled) return;
  int nPos = m_nPos;
  switch (e->key()) {
    case Qt::Key_PageUp:
      nPos -= m_nPage;
      break;
    case Qt::Key_PageDown:
      nPos += m_nPage;
      break;
    case Qt::Key_End:
      nPos = m_nMax;
      break;
    case Qt::Key_Home:
      nPos = m_nMin;
      break;
    // Up and Left move toward m_nMin, which is the top of the fader and a higher shown value.
    case Qt::Key_Left:
    case Qt::Key_Up:
      nPos -= 1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      nPos += 1;
      break;
    default:
      // Other keys go to QWidget and post nothing.
      return QWidget::keyPressEvent(e);
  }
  SetPos(nPos);
  PostMoved();
}

void CBitmapSlider::wheelEvent(QWheelEvent* e) {
  if (!m_bEnabled) return;
  const int nDelta = e->angleDelta().y();
  if (nDelta == kWheelNotch)
    SetPos(m_nPos - 1);
  else if (nDelta == -kWheelNotch)
    SetPos(m_nPos + 1);
  // Posted after any wheel event, including deltas that moved nothing.
  PostMoved();
}

void CBitmapSlider::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  // Gaining focus lights the buddy edit and posts sliderMoving with the current position.
  if (m_pBuddyEdit) m_pBuddyEdit->SetHighlight(true);
  m_bFocusLook = true;
  PostMoving();
  update();
}

void CBitmapSlider::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  m_bFocusLook = false;
  if (m_pBuddyEdit) m_pBuddyEdit->SetHighlight(false);
  update();
}

void CBitmapSlider::paintEvent(QPaintEvent*) {
  QPainter target(this);
  const QRect rcClient = rect();
  // Through one buffer so track and thumb never flicker; a see-through track shows the page.
  CMemDC dc(&target, &rcClient, m_bTrackTransparent || !m_bTrackLoaded);
  QPainter& p = dc.Painter();
  const int nCentre = PosToPixel(m_nPos);
  if (m_bTrackLoaded) {
    if (m_bActiveTrack && m_bEnabled) {
      // Above the thumb the active picture, below it the normal one (they share one shape).
      const QRect rcTop(0, 0, m_nTrackWidth, std::clamp(nCentre, 0, m_nTrackHeight));
      const QRect rcBottom(0, rcTop.height(), m_nTrackWidth, m_nTrackHeight - rcTop.height());
      p.drawImage(rcTop, m_imgTrackActive, rcTop);
      p.drawImage(rcBottom, m_imgTrack, rcBottom);
    } else {
      p.drawImage(0, 0, m_imgTrack);
    }
  }
  const QPoint ptThumb(m_nMarginLeft, nCentre - m_nThumbHeight / 2);
  if (m_bThumbLoaded && m_bEnabled) {
    // The active thumb shows while dragging or with the focus look.
    const bool bActive = m_bActiveThumb && (m_bDragging || m_bFocusLook);
    p.drawImage(ptThumb, bActive ? m_imgThumbActiveShown : m_imgThumbShown);
  } else if (!m_imgThumbDisabledShown.isNull()) {
    const QRect rc(ptThumb, QSize(m_nThumbWidth, m_nThumbHeight));
    p.drawImage(rc, m_imgThumbDisabledShown);
  }
}

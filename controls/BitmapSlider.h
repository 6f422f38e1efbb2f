#pragma once
// The fader of every page, drawn entirely from skin pictures: a track, a thumb, an active variant
// of each and a picture shown at the thumb's place while disabled. The raw position runs from 0
// (thumb at the top) to the maximum (bottom); pages work with the inverted value. The owner hears
// of moves by two posted notices: moving (at most every 50 ms while dragged) and moved.
//
// Sound behaviour where the fader could go wrong: a disabled fader ignores the wheel as well as
// clicks and keys, SetValue keeps the thumb within the range, and an empty range or a track no
// taller than its thumb maps every pixel to position 0 instead of dividing by zero.
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "model/FilterSlider.h"

class CNumEdit;

// Marker colour argument: take the transparent colour from the picture's pixel (x, y).
inline constexpr unsigned kColourFromPixel = 0xFF000000u;

// A filter of the model may be attached to the slider, which it moves through FilterSlider.
class CBitmapSlider : public QWidget, public FilterSlider {
  Q_OBJECT
 public:
  explicit CBitmapSlider(QWidget* parent = nullptr, int nCtrlId = 0);

  void SetDlgCtrlID(int nId) { m_nCtrlId = nId; }
  int GetDlgCtrlID() const { return m_nCtrlId; }

  // Track pictures (id 0 forgets the track); sizes the control to the track. False when a
  // picture is missing: the slot is then left empty.
  bool LoadTrackBitmaps(unsigned nId, unsigned nActiveId = 0, bool bTransparent = false,
                        unsigned crTransparent = kColourFromPixel, int x = 0, int y = 0);
  // Thumb pictures; the id already loaded does nothing, id 0 forgets the thumb.
  bool LoadThumbBitmaps(unsigned nId, unsigned nActiveId = 0, bool bTransparent = false,
                        unsigned crTransparent = kColourFromPixel, int x = 0, int y = 0);
  // The picture shown at the thumb's place while disabled; its pixel (0, 0) colour also becomes
  // the thumb's transparent colour.
  void SetThumbMaskBitmap(unsigned nId);

  void SetRange(int nMin, int nMax, bool bRedraw = false);
  void SetRangeMin(int nMin, bool bRedraw = false);  // the minimum stays 0
  void SetRangeMax(int nMax, bool bRedraw = false);
  int GetRangeMax() const { return m_nMax; }
  int GetRangeMin() const { return m_nMin; }

  void SetPos(int nPos);  // clamped
  int GetPos() const { return m_nPos; }
  // The value shown by pages: maximum - position (+ 80 in gain mode); clamped into the range.
  void SetValue(int nValue) override;
  int GetValue() const;
  // Moves to the grid point nearest a frequency (modes 1 and 2); other modes leave the position.
  void SetFrequency(int nHz) override;
  int GetFrequency() const;
  int GetRawValue() const { return m_nMax - m_nPos; }
  void SetRawValue(int nValue);
  void SetScaleMode(int nMode) { m_nScaleMode = nMode; }
  int GetScaleMode() const { return m_nScaleMode; }
  int SetPageSize(int nPage);

  void SetMargins(int nLeft, int nTop, int nRight, int nBottom);
  void SetMarginLeft(int n) { m_nMarginLeft = n; }
  void SetMarginTop(int n) { m_nMarginTop = n; }
  void SetMarginRight(int n) { m_nMarginRight = n; }
  void SetMarginBottom(int n) { m_nMarginBottom = n; }

  // The slider's own enable state (the widget stays enabled); ends a drag.
  void Enable(bool bEnable);
  bool IsEnabledSlider() const { return m_bEnabled; }
  void SetDrawFocusRect(bool bDraw, bool bRedraw = false);
  void EnableMouseMoveNotify(bool bOn) { m_bMouseMoveNotify = bOn; }
  void SetBuddyEdit(CNumEdit* pEdit);
  void SetFocusLook(bool bOn);
  bool FocusLook() const { return m_bFocusLook; }
  bool IsDragging() const { return m_bDragging; }

  // Takes the keyboard focus and shows the focus look.
  void OnSliderSetFocus();

  // Thumb-centre pixel of a position, and the position of a pixel.
  int PosToPixel(int nPos) const;
  int PixelToPos(int nPixel) const;

  // One tick of the moving notice timer (every m_nMovingMs from a press until the release): tells
  // the position when the thumb was set since the last tick. Tests add ticks of their own, so
  // what they count never depends on when a busy machine gets round to the timer.
  void OnTimer();

  // Period of the moving notice while dragged; tests may shorten it.
  int m_nMovingMs = 50;

 signals:
  void sliderMoving(int nCtrlId, int nPos);  // posted
  void sliderMoved(int nCtrlId, int nPos);   // posted
  // The mouse moved over the slider while not dragged and the notice is on (sent at once).
  void ctrlMouseMove(int nKeyFlags, int nCtrlId);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // One step toward the point; a press on the thumb itself starts a drag instead.
  void StepTowardPoint(int y);
  // The pointer's pixel, less the drag offset, kept within the thumb's travel.
  int TravelPixel(int y) const;
  int Travel() const;
  void PostMoving();
  void PostMoved();
  void EndDrag();
  QImage Masked(const QImage& img) const;
  // The thumb pictures as painted: masked once here rather than on every paint.
  void PrepareThumbs();

  QPointer<CNumEdit> m_pBuddyEdit;  // borrowed; may go first
  int m_nScaleMode = 0;
  bool m_bUseHandCursor = true;
  bool m_bMouseMoveNotify = false;
  std::optional<QPoint> m_ptLastMouse;
  int m_nMax = 100;
  int m_nMin = 0;
  int m_nPos = 0;
  int m_nPage = 13;
  int m_nTrackWidth = 0, m_nTrackHeight = 0;
  int m_nThumbWidth = 0, m_nThumbHeight = 0;
  int m_nMarginLeft = 0, m_nMarginRight = 0, m_nMarginTop = 0, m_nMarginBottom = 0;
  int m_nDragOffset = 0;
  bool m_bMoved = false;
  bool m_bVertical = true;
  bool m_bActiveTrack = false, m_bActiveThumb = false;
  bool m_bTrackTransparent = false, m_bThumbTransparent = false;
  bool m_bThumbLoaded = false, m_bTrackLoaded = false;
  bool m_bDragging = false;
  bool m_bFocusLook = false;
  bool m_bDrawFocusRect = true;
  bool m_bEnabled = true;
  QImage m_imgTrack, m_imgTrackActive;
  QImage m_imgThumb, m_imgThumbActive;
  QImage m_imgThumbMask;  // alpha 0 where the thumb is transparent; null for none
  QImage m_imgThumbDisabled;
  QImage m_imgThumbShown, m_imgThumbActiveShown, m_imgThumbDisabledShown;
  int m_nThumbId = -1;
  int m_nCtrlId = 0;
  QTimer m_timer;
};

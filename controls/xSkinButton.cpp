/*
 * Draws a button from skin images picked by state (disabled, pushed, hovered, focused or normal),
 * optionally cut to the shape of a mask image, with centred single-line text on top. The mouse,
 * focus and key handlers keep the hover and pressed flags that paintEvent reads, and they change
 * check and radio state through SetCheck. When a radio kind is turned on, it posts an uncheck to
 * each sibling skin button. While the left button is held and repeat is set, a timer posts
 * skinBtnRepeat once per period until release or focus loss. Until SetSkin is called, every image
 * id is 0, so the button is filled with the palette's button brush.
 */
#include "controls/xSkinButton.h"

#include <qdrawutil.h>
#include <QBitmap>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/core/WinStyles.h"

CxSkinButton::CxSkinButton(QWidget* parent, int nCtrlId)
    : CSkinButtonBase(parent, nCtrlId), m_font(SkinFont("Arial", 18, 500)) {
  connect(&m_repeatTimer, &QTimer::timeout, this, [this] {
    // The value is read when the timer fires, so calling SetRepeat later does not change an emit
    // that is already posted.
    const int value = m_nRepeatValue;
    PostNotice(this, [this, value] { emit skinBtnRepeat(GetDlgCtrlID(), value); });
  });
  setCursor(Qt::PointingHandCursor);
}

void CxSkinButton::SetSkin(int nNormal, int nDown, int nOver, int nDisabled, int nFocus, int nMask,
                           int nDrawMode, bool bBorder, int nFocusWidth) {
  m_nNormal = nNormal, m_nDown = nDown, m_nOver = nOver, m_nFocus = nFocus, m_nMask = nMask;
  m_nDisabled = nDisabled ? nDisabled : nNormal;
  m_bBorder = bBorder;
  // Bit 0x8000 wins over everything else, so 0x8002 gives plain drawing and no focus rectangle;
  // without it, a mode of 5 is clamped to 2 (tiled).
  if (nDrawMode & 0x8000) {
    m_nDrawMode = 0;
    m_nFocusWidth = 0;
  } else {
    m_nDrawMode = nDrawMode > 1 ? 2 : nDrawMode;
    m_nFocusWidth = nFocusWidth;
  }
  if (nMask) {
    const QImage mask = CSkin::Image(nMask, false).convertToFormat(QImage::Format_RGB32);
    // Only plain mode takes the mask's size, because there the image is drawn unscaled at its own
    // size.
    if (m_nDrawMode == 0) resize(mask.size());
    // Every pixel that is not white belongs to the button.
    QRegion region;
    for (int y = 0; y < mask.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      // Each row becomes runs: non-white pixels from x=3 up to x=7 add one rectangle 4 wide and 1
      // high; the alpha byte is ignored.
      for (int x = 0; x < mask.width();) {
        if ((line[x] & 0xFFFFFF) == 0xFFFFFF) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < mask.width() && (line[x] & 0xFFFFFF) != 0xFFFFFF) ++x;
        region += QRect(start, y, x - start, 1);
      }
    }
    setMask(region);
  } else {
    clearMask();
  }
  // The parent repaints because the new mask changes how much of it shows through.
  if (parentWidget()) parentWidget()->update();
  update();
}

QColor CxSkinButton::SetTextColor(QColor cr) {
  const QColor old = m_crText;
  m_crText = cr;
  update();
  return old;
}

void CxSkinButton::SetToolTipText(const QString& strText) { setToolTip(strText); }

void CxSkinButton::SetToolTipColor(QColor crText, QColor crBack) {
  m_crTipText = crText;
  m_crTipBack = crBack;
}

void CxSkinButton::SetRepeat(int nValue) {
  m_bRepeat = true;
  m_nRepeatValue = nValue;
}

void CxSkinButton::SetCheck(int nCheck) {
  const bool wasOn = m_nCheck != 0;
  // An owner-draw kind stays unchecked whatever is passed.
  m_nCheck = m_nButtonType == kButtonKindOwnerDraw ? 0 : nCheck;
  // Siblings are cleared only on an off-to-on change, so checking an already checked radio posts
  // nothing.
  if (m_nButtonType == kButtonKindRadio && m_nCheck && !wasOn && parentWidget()) {
    for (CxSkinButton* other :
         parentWidget()->findChildren<CxSkinButton*>(QString(), Qt::FindDirectChildrenOnly))
      if (other != this) PostNotice(other, [other] { other->OnSkinBtnUncheck(); });
  }
  update();
}

void CxSkinButton::OnSkinBtnUncheck() {
  // A button that is already off skips the repaint.
  if (!m_nCheck) return;
  m_nCheck = 0;
  update();
}

bool CxSkinButton::event(QEvent* e) {
  // QToolTip's palette is global, so these colours remain for later tooltips of other widgets too.
  if (e->type() == QEvent::ToolTip && m_crTipBack.isValid() && !toolTip().isEmpty()) {
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, m_crTipBack);
    pal.setColor(QPalette::ToolTipText, m_crTipText);
    QToolTip::setPalette(pal);
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), toolTip(), this);
    return true;
  }
  return CSkinButtonBase::event(e);
}

void CxSkinButton::DrawSkin(QPainter& p, int nId) {
  if (!nId) {
    p.fillRect(rect(), palette().button());
    return;
  }
  const QPixmap pm = CSkin::Pixmap(nId);
  switch (m_nDrawMode) {
    case 0:
      p.drawPixmap(0, 0, pm);
      break;
    case 2:
      p.drawTiledPixmap(rect(), pm);
      break;
    default:
      p.drawPixmap(rect(), pm);
      break;
  }
}

void CxSkinButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  // A checked button is drawn pushed, with its text shifted one pixel down and right.
  const bool pushed = isDown() || m_nCheck;
  QPoint textShift(0, 0);
  if (!isEnabled()) {
    DrawSkin(p, m_nDisabled);
    if (m_bBorder) qDrawShadePanel(&p, r, palette(), false, 1);
  } else if (pushed) {
    DrawSkin(p, m_nDown);
    textShift = QPoint(1, 1);
    if (m_bBorder) qDrawShadePanel(&p, r, palette(), true, 1);
  } else {
    int id = m_nNormal;
    // The hover and focus images are used only when a normal image is set.
    if (m_nNormal && m_bHover)
      id = m_nOver;
    else if (m_nNormal && hasFocus())
      id = m_nFocus;
    DrawSkin(p, id);
    if (m_bBorder) qDrawShadePanel(&p, r, palette(), false, 1);
  }
  if (hasFocus() && m_nFocusWidth > 0) {
    p.setPen(QPen(m_crText, 1, Qt::DotLine));
    p.drawRect(r.adjusted(m_nFocusWidth, m_nFocusWidth, -m_nFocusWidth - 1, -m_nFocusWidth - 1));
  }
  // The text is inset by the focus width plus 2 on each side: with width 100 and focus width 3,
  // the text is 90 wide and starts at x=5.
  const QRect textRect =
      r.adjusted(m_nFocusWidth + 2, 0, -(m_nFocusWidth + 2), 0).translated(textShift);
  p.setFont(m_font);
  const int flags = Qt::AlignCenter | Qt::TextSingleLine;
  if (!isEnabled()) {
    // Embossed: a light copy one pixel down and right, then the grey text in place.
    p.setPen(palette().color(QPalette::Light));
    p.drawText(textRect.translated(1, 1), flags, text());
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, flags, text());
    return;
  }
  p.setPen(m_bHover || m_bButtonDown ? m_crHighlight : m_crText);
  p.drawText(textRect, flags, text());
}

void CxSkinButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    m_bButtonDown = true;
    m_bHover = false;
    // A double click also goes through here, so the second click restarts the repeat.
    if (m_bRepeat) m_repeatTimer.start(s_nRepeatMs);
  }
  CSkinButtonBase::mousePressEvent(e);
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CxSkinButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // A radio is checked only if the release lands inside the button, so dragging off cancels it.
    if (rect().contains(e->position().toPoint()) && m_nButtonType == kButtonKindRadio) SetCheck(1);
    m_bButtonDown = false;
    m_repeatTimer.stop();
    update();
  }
  CSkinButtonBase::mouseReleaseEvent(e);
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* e) {
  // Hover is not turned on while the button is held; a press clears it.
  if (!m_bButtonDown && !m_bHover) {
    m_bHover = true;
    update();
  }
  CSkinButtonBase::mouseMoveEvent(e);
}

void CxSkinButton::leaveEvent(QEvent* e) {
  m_bHover = false;
  update();
  CSkinButtonBase::leaveEvent(e);
}

void CxSkinButton::focusOutEvent(QFocusEvent* e) {
  // A release may never come after focus is lost, so the press and the repeat end here.
  m_bButtonDown = false;
  m_repeatTimer.stop();
  update();
  CSkinButtonBase::focusOutEvent(e);
}

void CxSkinButton::keyPressEvent(QKeyEvent* e) {
  // Auto-repeat is ignored, so holding space toggles a check box only once.
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
    if (m_nButtonType == kButtonKindCheck)
      SetCheck(m_nCheck ? 0 : 1);
    else if (m_nButtonType == kButtonKindRadio)
      SetCheck(1);
  }
  CSkinButtonBase::keyPressEvent(e);
}

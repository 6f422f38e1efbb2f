/*
 * A skinned push button that picks one of ten looks from its disabled, toggled, hover, pressed and
 * highlight state through ChooseBitLook. It paints that look's skin picture and draws the caption
 * in the colour and font of the look's text slot. Each state change goes through RefreshLook,
 * which resizes an owner-drawn button to its picture and repaints it. Up to two partner buttons
 * copy this button's hover state, so a group can light up while the pointer is over one of them.
 * Hiding the button forgets its partners.
 */
#include "controls/BitButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/DrawText.h"
#include "controls/Skin.h"
#include "controls/core/WinStyles.h"

namespace {
// Pixels kept free right of the caption when m_bTextRightInset is set.
constexpr int kRightInset = 19;
}

CBitButton::CBitButton(QWidget* parent, int nCtrlId)
    : CSkinButtonBase(parent, nCtrlId), m_nDisabledFormat(DT_CENTER), m_nTextAlign(DT_CENTER) {
  // All six caption slots start black until SetTextColors.
  for (QColor& c : m_acrText) c = QColor(0, 0, 0);
  ApplyHandCursor();
}

void CBitButton::PreSubclassWindow(unsigned dwStyle) {
  // The caption alignment comes from the style bits before the base class sees them.
  m_nTextAlign = ButtonTextAlignFromStyle(dwStyle);
  CSkinButtonBase::PreSubclassWindow(dwStyle);
}

void CBitButton::SetBitmaps(int nNormal, int nHover, int nDown, int nToggledNormal,
                            int nToggledHover, int nToggledDown) {
  m_anBitmap[int(BitLook::Normal)] = nNormal;
  m_anBitmap[int(BitLook::Hover)] = nHover;
  m_anBitmap[int(BitLook::Down)] = nDown;
  // A toggled id of 0 falls back to the matching untoggled picture, so a button with no toggled
  // set looks the same either way. A 0 among the first three ids means no picture for that look.
  m_anBitmap[int(BitLook::ToggledNormal)] = nToggledNormal ? nToggledNormal : nNormal;
  m_anBitmap[int(BitLook::ToggledHover)] = nToggledHover ? nToggledHover : nHover;
  m_anBitmap[int(BitLook::ToggledDown)] = nToggledDown ? nToggledDown : nDown;
  RefreshLook();
}

void CBitButton::SetDisabledBitmaps(int nDisabled, int nToggledDisabled) {
  // Disabled pictures have no fallback: a 0 leaves that look to the palette fill in paintEvent.
  m_anBitmap[int(BitLook::Disabled)] = nDisabled;
  m_anBitmap[int(BitLook::ToggledDisabled)] = nToggledDisabled;
  RefreshLook();
}

void CBitButton::SetHighlightBitmaps(int nHighlight, int nToggledHighlight) {
  // Unlike the other setters this does not repaint; the pictures show from the next state change.
  m_anBitmap[int(BitLook::Highlight)] = nHighlight;
  m_anBitmap[int(BitLook::ToggledHighlight)] = nToggledHighlight;
}

void CBitButton::SetHighlight(bool bOn) {
  if (bOn == m_bHighlight) return;
  m_bHighlight = bOn;
  RefreshLook();
}

// Indexed by BitLookTextSlot, in the order normal, hover, down and their toggled forms. Unlike the
// fonts, these get no fallback.
void CBitButton::SetTextColors(QColor crNormal, QColor crHover, QColor crDown,
                               QColor crToggledNormal, QColor crToggledHover,
                               QColor crToggledDown) {
  const QColor c[6] = {crNormal, crHover, crDown, crToggledNormal, crToggledHover, crToggledDown};
  std::copy(std::begin(c), std::end(c), m_acrText);
}

void CBitButton::SetFonts(const QFont* pNormal, const QFont* pHover, const QFont* pDown,
                          const QFont* pToggledNormal, const QFont* pToggledHover,
                          const QFont* pToggledDown) {
  // A null toggled font falls back to the untoggled one of the same state. A slot still null
  // leaves the painter's default widget font.
  const QFont* f[6] = {pNormal,
                       pHover,
                       pDown,
                       pToggledNormal ? pToggledNormal : pNormal,
                       pToggledHover ? pToggledHover : pHover,
                       pToggledDown ? pToggledDown : pDown};
  std::copy(std::begin(f), std::end(f), m_apFont);
}

void CBitButton::SetToggled(bool bOn) {
  m_bToggled = bOn;
  // Untoggling clears the hover mirrored onto the partners. While toggled, MirrorHover does
  // nothing.
  if (!bOn) MirrorHover(false);
  RefreshLook();
}

void CBitButton::InvalidateParentArea() {
  if (parentWidget()) parentWidget()->update(geometry());
}

void CBitButton::ShowWindow(int nCmdShow) {
  // Hiding drops both partners, so the button no longer mirrors hover onto them; showing does not
  // restore them.
  if (nCmdShow == SW_HIDE) m_pPartner1 = m_pPartner2 = nullptr;
  setVisible(nCmdShow != SW_HIDE);
}

BitLook CBitButton::CurrentLook() const {
  return ChooseBitLook({!isEnabled(), m_bToggled, m_bHover, m_bPressed, m_bHighlight});
}

int CBitButton::LookBitmap(BitLook look) const { return m_anBitmap[int(look)]; }

QSize CBitButton::sizeHint() const {
  const int id = LookBitmap(CurrentLook());
  // Without a picture for the current look the hint is 75 x 23.
  return id ? CSkin::Pixmap(id).size() : QSize(75, 23);
}

// Every state change repaints; the button takes the size of the bitmap it is about to show.
void CBitButton::RefreshLook() {
  // Only owner-drawn buttons follow their picture's size, and an id of 0 leaves the size alone.
  if (m_nButtonType == kButtonKindOwnerDraw) {
    const int id = LookBitmap(CurrentLook());
    if (id) {
      const QSize sz = CSkin::Pixmap(id).size();
      if (sz != size()) resize(sz);
    }
  }
  update();
}

void CBitButton::MirrorHover(bool bHover) {
  // A toggled button neither lights nor clears its partners, and the partners' own toggled state
  // is not checked.
  if (m_bToggled) return;
  for (CBitButton* p : {m_pPartner1, m_pPartner2}) {
    if (!p) continue;
    p->m_bHover = bHover;
    p->RefreshLook();
  }
}

void CBitButton::paintEvent(QPaintEvent*) {
  // Check buttons use the base's default painting; radio buttons paint nothing here.
  if (m_nButtonType == kButtonKindCheck) return PaintDefault();
  if (m_nButtonType == kButtonKindRadio) return;
  const BitLook look = CurrentLook();
  const int id = LookBitmap(look);
  QPainter p(this);
  if (id) {
    const QPixmap pm = CSkin::Pixmap(id);
    // The picture of another size resizes the button when shown; the resize repaints it. A
    // button held at a fixed size keeps it (an update here would repaint it forever).
    if (pm.size() != size()) resize(pm.size());
    p.drawPixmap(rect(), pm);
  } else {
    p.fillRect(rect(), palette().button());
  }

  const QRect client = rect();
  const QString caption = text();
  if (isEnabled()) {
    if (caption.isEmpty()) return;
    const int slot = BitLookTextSlot(look);
    if (m_apFont[slot]) p.setFont(*m_apFont[slot]);
    p.setPen(m_acrText[slot]);
    // Precedence: text shift, then right inset, then plain centring. The shift moves the caption
    // down m_nTextShift px (4 unless set) and keeps the style's alignment bits.
    if (m_bTextShift)
      DrawTextFormat(p, client.adjusted(0, m_nTextShift, 0, 0), caption,
                     m_nTextAlign | DT_CENTER | DT_VCENTER);
    else if (m_bTextRightInset)
      DrawTextFormat(p, client.adjusted(0, 0, -kRightInset, 0), caption,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    else
      DrawTextFormat(p, client, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // Disabled captions use their own font, colour and format. The right inset wins over the
  // disabled offsets.
  if (m_pDisabledFont) p.setFont(*m_pDisabledFont);
  p.setPen(m_crDisabledText);
  if (m_bTextRightInset)
    DrawTextFormat(p, client.adjusted(0, 0, -kRightInset, 0), caption,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  else
    DrawTextFormat(p, client.adjusted(m_nDisabledOffsetX, m_nDisabledOffsetY, 0, 0), caption,
                   m_nDisabledFormat | DT_VCENTER | DT_SINGLELINE);
}

void CBitButton::mouseMoveEvent(QMouseEvent* e) {
  // Only the first move after entering sets hover and lights the partners; later moves just pass
  // on.
  if (!m_bHover) {
    m_bHover = true;
    MirrorHover(true);
    RefreshLook();
  }
  NoticeMouseMove(e);
  CSkinButtonBase::mouseMoveEvent(e);
}

void CBitButton::leaveEvent(QEvent* e) {
  // Own hover is cleared and repainted before the partners are cleared.
  m_bHover = false;
  RefreshLook();
  MirrorHover(false);
  CSkinButtonBase::leaveEvent(e);
}

void CBitButton::changeEvent(QEvent* e) {
  // Enabling or disabling changes the look, so the picture and size update at once.
  if (e->type() == QEvent::EnabledChange) RefreshLook();
  CSkinButtonBase::changeEvent(e);
}

#include "controls/HyLink.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "controls/DrawText.h"
#include "controls/SkinFont.h"
#include "controls/core/WinStyles.h"

namespace {
CHyLink::Opener& CurrentOpener() {
  static CHyLink::Opener opener = [](const QString& text) {
    return QDesktopServices::openUrl(QUrl::fromUserInput(text));
  };
  return opener;
}

QFont LinkFont(bool bUnderline) {
  QFont f = SkinFont("Arial", 20, 300);
  f.setUnderline(bUnderline);
  return f;
}
}  // namespace

void CHyLink::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

CHyLink::CHyLink(const QString& strText, QWidget* parent)
    : QWidget(parent),
      m_strText(strText),
      m_nFormat(HyLinkFormat(SS_LEFT)),
      m_fontUnderline(LinkFont(true)),
      m_fontPlain(LinkFont(false)) {
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CHyLink::SetText(const QString& strText) {
  m_strText = strText;
  update();
}

unsigned HyLinkFormat(unsigned dwStyle) {
  // Bits that stop the wrapping: the ellipsis styles, SS_CENTERIMAGE and the no-wrap types.
  constexpr unsigned kNoWrapBits = 0xC20C;
  unsigned f = TransparentStaticFormat(dwStyle) & ~DT_WORDBREAK;
  if (!(dwStyle & kNoWrapBits)) f |= DT_WORDBREAK;
  return f;
}

void CHyLink::SetStaticStyle(unsigned dwStyle) {
  m_nFormat = HyLinkFormat(dwStyle);
  update();
}

void CHyLink::paintEvent(QPaintEvent*) {
  // The two fonts are kept for the link's life but, as before, the text uses the window's font.
  QPainter p(this);
  p.fillRect(rect(), m_clrBk);
  p.setPen(m_bHover ? m_clrHover : m_clrNormal);
  DrawTextFormat(p, rect(), m_strText, m_nFormat);
}

void CHyLink::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (!m_bHover) {
    m_bHover = true;
    grabMouse();
  } else if (!rect().contains(event->position().toPoint())) {
    m_bHover = false;
    releaseMouse();
  }
  repaint();
}

void CHyLink::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // The hover look stays until the pointer leaves; only the capture ends with the click.
  releaseMouse();
  repaint();
  CurrentOpener()(m_strText);
  emit clicked();
}

/*
 * A button that shows the selected entry of a drop-down list. The list lives in a CDropWnd made by
 * CreateDropList; before that, the list methods do nothing or return empty values. A left press
 * opens the list at the place PlaceDropList finds within the screen's work area. A choice comes
 * back through OnDropListSelect, while the focused button also steps with the wheel. Each
 * selection is posted as dropListSelect with the notify id. While disabled, the caption can read
 * "NULL", and enabling by any route restores the entry's text.
 */
#include "controls/ComBoxBtn.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "controls/DrawText.h"
#include "controls/DropListBox.h"
#include "controls/DropWnd.h"
#include "controls/Skin.h"
#include "controls/SkinFont.h"
#include "controls/SystemColors.h"
#include "controls/core/DropListPlacement.h"
#include "controls/core/WinStyles.h"

using namespace lumora::controls;

namespace {
// One wheel notch.
constexpr int kWheelNotch = 120;
const QString kNullCaption = QStringLiteral("NULL");

PixRect ToPix(const QRect& r) {
  // Worked case: QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
QRect FromPix(const PixRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
}  // namespace

CComBoxBtn::CComBoxBtn(QWidget* parent, int nCtrlId)
    : CSkinButtonBase(parent, nCtrlId),
      m_fontOwnNormal(SkinFont("Arial", 14, 400)),
      m_fontOwnHover(SkinFont("Arial", 14, 400)),
      m_pNormalFont(&m_fontOwnNormal),
      m_pHoverFont(&m_fontOwnHover) {
  setFocusPolicy(Qt::StrongFocus);
  ApplyHandCursor();
}

QSize CComBoxBtn::sizeHint() const {
  // With no normal bitmap, the button asks for 80 by 22.
  return m_nNormalBitmap ? CSkin::Pixmap(m_nNormalBitmap).size() : QSize(80, 22);
}

void CComBoxBtn::SetBitmaps(int nNormal, int nHover) {
  m_nNormalBitmap = nNormal;
  m_nHoverBitmap = nHover;
  if (nNormal) resize(CSkin::Pixmap(nNormal).size());
  update();
}

bool CComBoxBtn::CreateDropList(QWidget*, unsigned nNotifyId) {
  // The list takes the button's width at this call; a later resize leaves it as it was.
  m_nListWidth = width();
  // A second call reuses the window, with its entries.
  if (!m_pDropWnd) m_pDropWnd = new CDropWnd(this);
  m_pDropWnd->List().SetFont(*m_pNormalFont);
  m_nNotifyId = nNotifyId;
  return true;
}

void CComBoxBtn::AddString(const QString& strText) {
  if (m_pDropWnd) m_pDropWnd->List().AddString(strText);
}

void CComBoxBtn::InsertString(int nIndex, const QString& strText) {
  if (m_pDropWnd) m_pDropWnd->List().InsertString(nIndex, strText);
}

void CComBoxBtn::ResetContent() {
  if (m_pDropWnd) m_pDropWnd->List().ResetContent();
}

int CComBoxBtn::GetCount() const { return m_pDropWnd ? m_pDropWnd->List().count() : 0; }

int CComBoxBtn::GetCurSel() const { return m_pDropWnd ? m_pDropWnd->List().currentRow() : -1; }

QString CComBoxBtn::GetEntryText(int nIndex) const {
  const QListWidgetItem* it = m_pDropWnd ? m_pDropWnd->List().item(nIndex) : nullptr;
  return it ? it->text() : QString();
}

void CComBoxBtn::SetCurSel(int nIndex) {
  // This also ignores every index before the list exists, since the count is then 0.
  if (nIndex < 0 || nIndex >= GetCount()) return;
  ShowSel(nIndex);
}

void CComBoxBtn::ClearSel() {
  if (m_pDropWnd) ShowSel(-1);
}

void CComBoxBtn::ShowSel(int nIndex) {
  CDropListBox& list = m_pDropWnd->List();
  list.setCurrentRow(nIndex);
  // The entry shown is the one a closed list returns to.
  list.SetRememberedEntry(nIndex);
  // A disabled button stores "NULL" as its text, so ShowEntryCaption must restore it on enabling.
  setText(isEnabled() ? GetEntryText(nIndex) : kNullCaption);
  repaint();
}

void CComBoxBtn::ShowEntryCaption() {
  const int sel = GetCurSel();
  setText(sel >= 0 ? GetEntryText(sel) : QString());
}

void CComBoxBtn::EnableWindow(bool bEnable) {
  // The caption is restored before enabling, so no paint shows "NULL" on an enabled button.
  if (bEnable) ShowEntryCaption();
  setEnabled(bEnable);
}

void CComBoxBtn::changeEvent(QEvent* event) {
  // Enabled through a parent as well: never leave a "NULL" caption on an enabled button.
  if (event->type() == QEvent::EnabledChange && isEnabled()) ShowEntryCaption();
  CSkinButtonBase::changeEvent(event);
}

void CComBoxBtn::SetFonts(const QFont* pNormal, const QFont* pHover) {
  // A null pointer falls back to the button's own Arial font.
  m_pNormalFont = pNormal ? pNormal : &m_fontOwnNormal;
  m_pHoverFont = pHover ? pHover : &m_fontOwnHover;
}

void CComBoxBtn::SetTextColors(const QColor& clrNormal, const QColor& clrHover) {
  m_clrNormal = clrNormal;
  m_clrHover = clrHover;
}

void CComBoxBtn::SetHighlight(bool bOn) {
  if (bOn == m_bHighlight) return;
  m_bHighlight = bOn;
  update();
}

bool CComBoxBtn::IsDropped() const { return m_pDropWnd && m_pDropWnd->IsShown(); }

void CComBoxBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool bDisabled = !isEnabled();
  int nBitmap = m_nNormalBitmap;
  const QFont* pFont = m_pNormalFont;
  QColor clr = m_bHighlight ? m_clrHighlight : m_clrNormal;
  // Disabled wins over hover, and hover's colour wins over the highlight colour.
  if (bDisabled) {
    nBitmap = m_nDisabledBitmap;
  } else if (m_bHover) {
    nBitmap = m_nHoverBitmap;
    pFont = m_pHoverFont;
    clr = m_clrHover;
  }
  // Bitmap id 0 fills with the system button face instead.
  if (nBitmap)
    p.drawPixmap(rect(), CSkin::Pixmap(nBitmap));
  else
    p.fillRect(rect(), SystemColor(SysColor::BtnFace));

  QString caption = text();
  if (caption.isEmpty()) return;
  if (pFont) p.setFont(*pFont);
  if (bDisabled) {
    if (m_bNullWhenDisabled) caption = kNullCaption;
    p.setPen(m_clrDisabled);
    // Disabled text is centred in the whole rect, enabled text in CaptionRect.
    DrawTextFormat(p, rect(), caption, m_layout.nFormat | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  p.setPen(clr);
  DrawTextFormat(p, CaptionRect(), caption, m_layout.nFormat | DT_VCENTER | DT_SINGLELINE);
}

void CComBoxBtn::OpenList() {
  DropListRequest r;
  r.button = ToPix(QRect(mapToGlobal(QPoint(0, 0)), size()));
  // screen() can be null, so the primary screen is used then.
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  r.workArea = ToPix(s->availableGeometry());
  r.listWidth = m_nListWidth;
  r.entries = GetCount();
  r.itemHeight = m_pDropWnd->List().ItemHeight();
  m_rcPopup = FromPix(PlaceDropList(r));
  m_pDropWnd->setGeometry(m_rcPopup);
  m_pDropWnd->show();
}

void CComBoxBtn::mousePressEvent(QMouseEvent* event) {
  m_bHover = false;
  // While the list is open the click lands on the pop-up, which closes; here it is closed.
  if (event->button() == Qt::LeftButton && m_pDropWnd && !m_pDropWnd->IsShown()) OpenList();
  update();
  CSkinButtonBase::mousePressEvent(event);
}

void CComBoxBtn::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bHover) {
    m_bHover = true;
    update();
  }
  // The notice goes out only while the button does not have the focus.
  if (!hasFocus()) NoticeMouseMove(event);
  CSkinButtonBase::mouseMoveEvent(event);
}

void CComBoxBtn::leaveEvent(QEvent* event) {
  m_bHover = false;
  update();
  CSkinButtonBase::leaveEvent(event);
}

void CComBoxBtn::focusOutEvent(QFocusEvent* event) {
  m_bHover = false;
  update();
  CSkinButtonBase::focusOutEvent(event);
}

void CComBoxBtn::wheelEvent(QWheelEvent* event) {
  // Only the focused button steps: a wheel turned over a page must not change a setting.
  if (!hasFocus() || GetCount() == 0) {
    event->ignore();
    return;
  }
  // Small deltas add up to one notch: 40 + 40 + 40 reaches 120 and steps once, and a single 240 is
  // clamped to one step.
  m_nWheel = std::clamp(m_nWheel + event->angleDelta().y(), -kWheelNotch, kWheelNotch);
  if (m_nWheel == kWheelNotch || m_nWheel == -kWheelNotch) {
    const int sel = GetCurSel();
    // Up moves to the previous entry and down to the next, clamped to the list; with no selection
    // (-1), either way gives 0.
    const int index = m_nWheel > 0 ? std::max(sel - 1, 0) : std::min(sel + 1, GetCount() - 1);
    SetCurSel(index);
    PostSelect(index);
    m_nWheel = 0;
  }
  event->accept();
}

void CComBoxBtn::OnDropListSelect(int nIndex) {
  // The choice is the list's selection, also when the list showed none before.
  if (m_pDropWnd) m_pDropWnd->List().setCurrentRow(nIndex);
  setText(GetEntryText(nIndex));
  m_bHover = true;
  repaint();
  PostSelect(nIndex);
  m_pDropWnd->List().SetRememberedEntry(nIndex);
}

void CComBoxBtn::PostSelect(int nIndex) {
  const unsigned id = m_nNotifyId;
  // The id is copied now, so a later CreateDropList with a new id does not change a notice already
  // posted.
  PostNotice(this, [this, id, nIndex] { emit dropListSelect(id, nIndex); });
}

#include "tests/support/StandInPages.h"

#include <QPainter>

#include "controls/SkinFont.h"
#include "controls/core/SkinCatalog.h"
#include "model/Globals.h"

namespace {
// Booleans are written as "1" or "0", so a call reads "SetEqMode(1)".
QString Flag(bool b) { return b ? "1" : "0"; }
}  // namespace

CStandInPage::CStandInPage(const lumora::PageServices& services, QWidget* parent, const char* pszEn,
                           const char* pszCn)
    : QWidget(parent), m_services(services), m_pszEn(pszEn), m_pszCn(pszCn) {
  // Paired with the Unsubscribe in the destructor, so the page gets events only while it exists.
  m_services.events.Subscribe(this);
}

CStandInPage::~CStandInPage() { m_services.events.Unsubscribe(this); }

void CStandInPage::Record(const QString& strCall) {
  // The lock is tested on the thread that makes the call, before the line is stored.
  if (g_csSend.HeldByThisThread()) ++m_nUnderLock;
  m_calls << strCall;
}

void CStandInPage::OnModelEvent(const lumora::ModelNotice& notice) {
  if (g_csSend.HeldByThisThread()) ++m_nUnderLock;
  // Example: kLockChanged with nValue 3 arriving under the lock logs the event and, through React,
  // "SetEncryptedView(1)", so m_nUnderLock rises by 2.
  m_events << QString("%1(%2,%3)")
                  .arg(QString::fromUtf8(lumora::ModelEventName(notice.what)))
                  .arg(notice.nIndex)
                  .arg(notice.nValue);
  React(notice);
}

int CStandInPage::CountOf(const QString& strName) const {
  int n = 0;
  // A match is the exact name or the name followed by "(", so CountOf("RedrawGraph") counts
  // "RedrawGraph(3)" while CountOf("Refresh") counts neither "RefreshAll" nor "RefreshBands".
  for (const QString& call : m_calls)
    if (call == strName || call.startsWith(strName + "(")) ++n;
  return n;
}

void CStandInPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A half-pixel inset keeps the one-pixel frame on pixel centres inside the widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.fillRect(rect(), QColor::fromRgb(skincolor::kPanelDeep));
  p.setPen(QColor::fromRgb(skincolor::kEdge));
  p.drawRect(r);
  p.setPen(QColor::fromRgb(skincolor::kTextDim));
  p.setFont(SkinCaptionFont(g_bChineseUi, 20));
  p.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(g_bChineseUi ? m_pszCn : m_pszEn));
}

CStandInOutputPage::CStandInOutputPage(const lumora::PageServices& services, QWidget* parent)
    : CStandInPage(services, parent, "Outputs", "输出") {}

void CStandInOutputPage::ShowPanel(int nCmdShow) {
  Record(QString("ShowPanel(%1)").arg(nCmdShow));
  // Any nonzero nCmdShow shows the page; only zero hides it.
  setVisible(nCmdShow != 0);
}

void CStandInOutputPage::SetPanelLanguage() {
  Record("SetPanelLanguage");
  update();
}

void CStandInOutputPage::SetEncryptedView(bool bLocked) {
  Record("SetEncryptedView(" + Flag(bLocked) + ")");
}

void CStandInOutputPage::RefreshLinkedOutputs(int nOutput) {
  Record(QString("RefreshLinkedOutputs(%1)").arg(nOutput));
}

void CStandInOutputPage::SetEqMode(bool bTenBands) { Record("SetEqMode(" + Flag(bTenBands) + ")"); }

void CStandInOutputPage::SetEqModeButton(bool bToggled) {
  Record("SetEqModeButton(" + Flag(bToggled) + ")");
}

void CStandInOutputPage::SetCurveBarEqMode(bool bToggled) {
  Record("SetCurveBarEqMode(" + Flag(bToggled) + ")");
}

void CStandInOutputPage::SetLinkButton(bool bToggled) {
  Record("SetLinkButton(" + Flag(bToggled) + ")");
}

void CStandInOutputPage::RedrawGraph(int nBand) { Record(QString("RedrawGraph(%1)").arg(nBand)); }

CStandInInputPage::CStandInInputPage(const lumora::PageServices& services, QWidget* parent)
    : CStandInPage(services, parent, "Input EQ", "输入均衡") {}

CStandInLevelPage::CStandInLevelPage(const lumora::PageServices& services, QWidget* parent)
    : CStandInPage(services, parent, "Level & Delay", "电平延时") {}

void CStandInOutputPage::React(const lumora::ModelNotice& notice) {
  using lumora::ModelEvent;
  switch (notice.what) {
    case ModelEvent::kImageLoaded:
      RefreshAll();
      break;
    case ModelEvent::kLockChanged:
      // Any nonzero value counts as locked.
      SetEncryptedView(notice.nValue != 0);
      break;
    case ModelEvent::kEqMode:
      SetEqModeButton(notice.nValue != 0);
      break;
    case ModelEvent::kMapLock:
      ApplyMapLock();
      break;
    case ModelEvent::kMasterVolume:
      ShowMasterVolume();
      break;
    case ModelEvent::kOutputEqReset:
      RefreshBands();
      break;
    default:
      break;
  }
}

void CStandInInputPage::React(const lumora::ModelNotice& notice) {
  if (notice.what == lumora::ModelEvent::kInputEqReset) RefreshFromData();
  // The title is redrawn only while the input page shows.
  if (notice.what == lumora::ModelEvent::kInputTitle && isVisible()) ShowInputTitle();
}

void CStandInLevelPage::React(const lumora::ModelNotice& notice) {
  if (notice.what == lumora::ModelEvent::kLinkClosed) ClearLevelLamps();
}

// The page is parented to pParent, so Qt deletes it with that parent when pParent is not null.
OutputPage* CStandInPageFactory::CreateOutputPage(const lumora::PageServices& services,
                                                  QWidget* pParent) {
  return new CStandInOutputPage(services, pParent);
}

InputPage* CStandInPageFactory::CreateInputPage(const lumora::PageServices& services,
                                                QWidget* pParent) {
  return new CStandInInputPage(services, pParent);
}

LevelPage* CStandInPageFactory::CreateLevelPage(const lumora::PageServices& services,
                                                QWidget* pParent) {
  return new CStandInLevelPage(services, pParent);
}

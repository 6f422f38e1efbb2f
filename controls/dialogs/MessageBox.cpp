/*
 * Builds the program's message box at fixed dialog-unit positions, and the first time it is shown
 * sets the text and caption, starts the auto-close timer and relabels, hides or centres the
 * buttons by type. Every way out (OK, Enter, Cancel, Escape, the close box, the timer) stores an
 * answer in m_nResult before the dialog closes. AfxMessageBox runs the box modally and returns
 * that answer. A guarded pointer keeps the owner window the boxes are created over.
 */
#include "controls/dialogs/MessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "controls/SharedResources.h"
#include "controls/SkinFont.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/ModalSeam.h"
#include "model/Globals.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

namespace {
// A QPointer becomes null when the owner widget is destroyed, so MessageBoxOwner then returns
// nullptr instead of a dangling pointer.
QPointer<QWidget> g_pMessageOwner;
}  // namespace

QString UiText(const char* pszCn, const char* pszEn) {
  return QString::fromUtf8(g_bChineseUi ? pszCn : pszEn);
}

void SetMessageBoxOwner(QWidget* pOwner) { g_pMessageOwner = pOwner; }
QWidget* MessageBoxOwner() { return g_pMessageOwner.data(); }

void ApplyDialogLook(QDialog& dlg) {
  QPalette pal = dlg.palette();
  pal.setBrush(QPalette::Window,
               g_brushDlg.style() == Qt::NoBrush ? QBrush(QColor(0xE3, 0xE4, 0xEE)) : g_brushDlg);
  pal.setColor(QPalette::WindowText, QColor(0x1B, 0x22, 0x32));
  dlg.setPalette(pal);
  dlg.setAutoFillBackground(true);
  dlg.setStyleSheet(
      "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2A3550, "
      "stop:1 #1B2232); color: #E3E4EE; border: 1px solid #46546F; border-radius: 4px; }"
      "QPushButton:hover { border-color: #38D4D0; }"
      "QPushButton:pressed { background: #0D858A; }"
      "QPushButton:default { border-color: #0D858A; }");
}

CMessageBox::CMessageBox(const QString& strText, unsigned nType, const QString& strCaption, int nMs,
                         QWidget* parent)
    : QDialog(parent), m_strText(strText), m_nType(nType), m_nMs(nMs), m_strCaption(strCaption) {
  Build();
}

CMessageBox::CMessageBox(QWidget* parent) : QDialog(parent) { Build(); }

void CMessageBox::SetContent(const QString& strText, unsigned nType, int, int nMs) {
  m_strText = strText;
  m_nType = nType;
  m_nMs = nMs;
  // The caption set here can still be replaced in OnInitDialog when m_nMs is one of the
  // fixed-caption values.
  m_strCaption = QString::fromUtf8(g_strProductTag);
}

void CMessageBox::Build() {
  // A placeholder; OnInitDialog replaces the title with m_strCaption.
  setWindowTitle("AfxMessageBox");
  // With kArial9's base of 6 by 15 pixels, 183 by 78 units come to 275 by 146 pixels.
  setFixedSize(DluRect(0, 0, 183, 78, kArial9).size());
  setFont(SkinFont("Arial", 12));
  m_pCancel = new QPushButton("Cancel", this);
  m_pCancel->setGeometry(DluRect(101, 56, 50, 14, kArial9));
  m_pOk = new QPushButton("OK", this);
  m_pOk->setGeometry(DluRect(37, 56, 50, 14, kArial9));
  m_pOk->setDefault(true);
  m_pText = new QLabel(this);
  // The text keeps a margin from the borders: a long message wraps inside it instead of running
  // from edge to edge, and may take the room down to the buttons.
  m_pText->setGeometry(DluRect(8, 25, 167, 29, kArial9));
  m_pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_pText->setWordWrap(true);
  ApplyDialogLook(*this);
  connect(m_pOk, &QPushButton::clicked, this, &CMessageBox::OnOK);
  connect(m_pCancel, &QPushButton::clicked, this, &CMessageBox::OnCancel);
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &CMessageBox::OnTimer);
}

void CMessageBox::showEvent(QShowEvent* e) {
  // Setup runs once, so showing the box again neither restarts the timer nor relabels the buttons.
  if (!m_bInitDone) OnInitDialog();
  QDialog::showEvent(e);
}

void CMessageBox::OnInitDialog() {
  m_bInitDone = true;
  m_pText->setText(m_strText);
  // m_nMs 2000 picks the prompt caption in the interface language and, being positive, also closes
  // the box after 2000 ms; -3 picks the English prompt caption and starts no timer.
  if (m_nMs == kTimedPrompt)
    m_strCaption = UiText(g_strPromptCn, g_strPromptEn);
  else if (m_nMs == kTimedWarning)
    m_strCaption = UiText(g_strWarningCn, g_strWarningEn);
  else if (m_nMs == kCaptionPromptCn)
    m_strCaption = QString::fromUtf8(g_strPromptCn);
  else if (m_nMs == kCaptionPromptEn)
    m_strCaption = QString::fromUtf8(g_strPromptEn);
  else if (m_nMs == kCaptionWarningCn)
    m_strCaption = QString::fromUtf8(g_strWarningCn);
  else if (m_nMs == kCaptionWarningEn)
    m_strCaption = QString::fromUtf8(g_strWarningEn);
  // A negative period never fires: only positive times close the box.
  if (m_nMs > 0) m_timer.start(m_nMs);
  setWindowTitle(m_strCaption);
  // A box with any icon bit keeps both buttons with their built labels, OK and Cancel.
  if (HasIcon()) return;
  const int nWidth = width();
  switch (Kind()) {
    case kOk:
      m_pOk->setText(UiText("确定", "OK"));
      m_pCancel->hide();
      // Centres the single button: a width of 275 and a 75-pixel button give x = (275 - 75) / 2 =
      // 100.
      m_pOk->move((nWidth - m_pOk->width()) / 2, m_pOk->y());
      break;
    case kOkCancel:
      m_pOk->setText(UiText("确定", "OK"));
      m_pCancel->setText(UiText("取消", "Cancel"));
      break;
    case kYesNo:
      m_pOk->setText(UiText("是", "YES"));
      m_pCancel->setText(UiText("否", "NO"));
      break;
    case kQuit:
      m_pCancel->setText(UiText("退出", "Quit"));
      m_pOk->hide();
      m_pCancel->move((nWidth - m_pCancel->width()) / 2, m_pCancel->y());
      m_pCancel->setDefault(true);
      break;
    default:
      break;
  }
}

void CMessageBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  QDialog::keyPressEvent(e);  // Escape ends in reject()
}

// Routes every rejection through OnCancel so that an answer is stored before the dialog closes.
void CMessageBox::reject() { OnCancel(); }

void CMessageBox::OnOK() {
  // Stopped first so that a timeout arriving later cannot overwrite the answer.
  m_timer.stop();
  if (HasIcon()) {
    m_nResult = kIdOk;
  } else {
    switch (Kind()) {
      case kOkCancel:
      case kOk:
        m_nResult = kIdOk;
        break;
      case kYesNo:
        m_nResult = kIdYes;
        break;
      default:
        // Enter in a one-button Quit box presses the (hidden) OK key.
        m_nResult = kIdOk;
        break;
    }
  }
  accept();
}

// Boxes with an icon give Cancel. Otherwise a one-button OK box answers OK (1), a Yes/No box No
// (7), and every other kind, Quit included, Cancel (2).
int CMessageBox::CancelAnswer() const {
  if (HasIcon()) return kIdCancel;
  switch (Kind()) {
    case kOk:
      return kIdOk;
    case kYesNo:
      return kIdNo;
    default:
      return kIdCancel;
  }
}

void CMessageBox::OnCancel() {
  m_timer.stop();
  m_nResult = CancelAnswer();
  // Calls the base class directly, because this->reject() would come back into OnCancel.
  QDialog::reject();
}

void CMessageBox::OnTimer() {
  // The timer answers as Cancel would and then closes like OK.
  m_nResult = HasIcon() ? kIdOk : CancelAnswer();
  accept();
}

int AfxMessageBox(const QString& strText, unsigned nType, int nPromptId) {
  // nPromptId travels as the box's m_nMs, so it chooses the caption and the auto-close time.
  CMessageBox box(strText, nType, QString::fromUtf8(g_strProductTag), nPromptId, MessageBoxOwner());
  lumora::dialogs::DoModal(box);
  return box.m_nResult;
}

int TimedMessageBox(QWidget*, const QString& strText, const QString&, unsigned nType, int,
                    int nMs) {
  // nMs is passed on as the prompt id, so 2000 closes after 2000 ms with the prompt caption.
  return AfxMessageBox(strText, nType, nMs);
}

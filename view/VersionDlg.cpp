/*
 * Shows the about box: a picture, the device version text and the program version. The layout uses
 * dialog units of Arial 9, and the texts are filled in once at construction.
 */
#include "view/VersionDlg.h"

#include "controls/Skin.h"
#include "controls/dialogs/DialogUnits.h"
#include "controls/dialogs/MessageBox.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "platform/DeviceText.h"

using lumora::dialogs::DluRect;
using lumora::dialogs::kArial9;

CCVersionDlg::CCVersionDlg(QWidget* pParent)
    : QDialog(pParent),
      m_picture(this),
      m_textDevice(this),
      m_textSoftware(this),
      m_textNote(this),
      m_btnQuit(this) {
  setFixedSize(DluRect(0, 0, 203, 84, kArial9).size());
  m_picture.setPixmap(CSkin::Pixmap(kPictureBitmap));
  // Only the top-left of this zero-size rectangle is used; adjustSize then fits the label to the
  // pixmap.
  m_picture.move(DluRect(12, 14, 0, 0, kArial9).topLeft());
  m_picture.adjustSize();
  m_textDevice.setGeometry(DluRect(60, 14, 136, 10, kArial9));
  m_textSoftware.setGeometry(DluRect(60, 30, 136, 10, kArial9));
  m_textNote.setGeometry(DluRect(60, 46, 136, 10, kArial9));
  m_btnQuit.setGeometry(DluRect(140, 62, 50, 14, kArial9));
  // Quit closes by accept, and nothing is read back from the dialog.
  connect(&m_btnQuit, &QPushButton::clicked, this, &QDialog::accept);
  OnInitDialog();
}

void CCVersionDlg::OnInitDialog() {
  const bool bCn = g_bChineseUi;
  setWindowTitle(QString::fromUtf8(bCn ? "关于" : "About"));
  m_btnQuit.setText(QString::fromUtf8(bCn ? "退出" : "Quit"));
  ApplyDialogLook(*this);
  // The twelve bytes as received, up to the first zero.
  const auto& v = g_DevSys.version;
  // With no zero byte, the whole array is used.
  const std::string strRaw(v.begin(), std::find(v.begin(), v.end(), 0));
  // The device bytes are converted to UTF-8 before they become a QString.
  const QString strVersion = QString::fromStdString(lumora::platform::DeviceTextToUtf8(strRaw));
  m_textDevice.SetText(QString::fromUtf8(bCn ? "设备版本 " : "Device version ") + strVersion);
  m_textSoftware.SetText(QString::fromUtf8(bCn ? "软件版本 " : "Software version ") +
                         QString::fromUtf8(g_strPcVersion2));
}

/*
 * Runs the firmware update window. Update picks USB or the network from what is present, and Start
 * loads the file and enters update mode. When the link cannot be entered at once, a CUpData_Thread
 * polls for it and reports through OnPollResult, and g_bUpgrading stays true meanwhile so Update
 * does nothing. The I/O worker moves the bar through the UpgradeProgress methods while
 * g_pUpgradeProgress points here. Quit, the close box and the closing keys all end in
 * OnCancelButton.
 */
#include "view/UpgradeDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPalette>

#include "controls/dialogs/MessageBox.h"
#include "controls/dialogs/ModalSeam.h"
#include "model/Globals.h"
#include "view/UpDataThread.h"
#include "view/UpgradeHost.h"

namespace {
constexpr const char* kFailedCn = "固件更新失败";
constexpr const char* kFailedEn = "The firmware update failed";
}  // namespace

CUpgradeDlg::CUpgradeDlg(UpgradeHost& host, QWidget* pParent)
    : QDialog(pParent),
      m_editPath(this),
      m_btnBrowse(this),
      m_status(this),
      m_progress(this),
      m_btnUpdate(this),
      m_btnQuit(this),
      m_groupFile(this),
      m_host(host) {
  m_groupFile.setGeometry(10, 4, 377, 56);
  m_groupFile.lower();
  m_editPath.setGeometry(20, 24, 268, 24);
  m_btnBrowse.setGeometry(296, 23, 82, 26);
  m_status.setGeometry(12, 66, 373, 20);
  m_progress.setGeometry(12, 90, 373, 22);
  m_btnUpdate.setGeometry(206, 122, 82, 28);
  m_btnQuit.setGeometry(300, 122, 82, 28);
  m_btnUpdate.setText(QStringLiteral("Update"));
  m_btnBrowse.setText(QStringLiteral("Browse file"));
  connect(&m_btnBrowse, &QPushButton::clicked, this, &CUpgradeDlg::OnBrowse);
  connect(&m_btnUpdate, &QPushButton::clicked, this, &CUpgradeDlg::OnUpdate);
  connect(&m_btnQuit, &QPushButton::clicked, this, &CUpgradeDlg::OnCancelButton);
  OnInitDialog();
}

CUpgradeDlg::~CUpgradeDlg() {
  // Clears the global only if it still points here; Quit then stops the poll thread and waits for
  // it.
  if (g_pUpgradeProgress.load() == this) g_pUpgradeProgress = nullptr;
  m_pPollThread->Quit();
}

void CUpgradeDlg::OnInitDialog() {
  SxGroupBoxTemplate look;
  look.strCaption = UiText("Hex文件", "Update File");
  m_groupFile.PreSubclassWindow(look);
  m_btnQuit.setText(UiText("退出", "Quit"));
  // The English captions set in the constructor are replaced here only for the Chinese interface.
  if (g_bChineseUi) {
    m_btnUpdate.setText(QString::fromUtf8("更新"));
    m_btnBrowse.setText(QString::fromUtf8("浏览文件"));
  }
  setWindowTitle(UiText("设备固件更新", "Device Firmware Update"));
  // Created here, so it exists for the destructor and for every Start.
  m_pPollThread = std::make_unique<CUpData_Thread>(m_host, this);
  g_bUpgrading = false;
  m_editPath.setText(QString::fromStdString(g_strDeviceName));
  m_progress.SetShowPercent(true);
  g_pUpgradeProgress = this;
  m_status.SetTextColor(QColor(255, 0, 0));
  m_status.SetText(QString());
  setFixedSize(kWidth, kHeight);
  ApplyDialogLook(*this);
}

void CUpgradeDlg::SetText(const char* pszText) {
  // The worker writes the status line: the text travels to the GUI thread.
  const QString str = QString::fromUtf8(pszText);
  m_statusLines.Post([this, str] { m_status.SetText(str); });
}

void CUpgradeDlg::OnBrowse() {
  m_host.ChooseFirmwareFile();
  m_editPath.setText(QString::fromStdString(g_strDeviceName));
}

void CUpgradeDlg::OnUpdate() {
  g_bHandshakeWait = false;
  if (g_bIapMode || g_bUpgrading) return;
  m_host.StopLink();
  m_arrUsbMenu = m_host.EnumerateUsbDevices();
  const bool bNetwork = m_host.IsNetworkReachable();
  // With both links available, a menu lists the USB devices plus the device address. One USB
  // device and no network starts at once. Several USB devices and no network give a menu of USB
  // entries only.
  if (!m_arrUsbMenu.empty() && bNetwork) {
    ShowMenu(m_arrUsbMenu, true);
  } else if (m_arrUsbMenu.empty()) {
    if (bNetwork)
      StartWifiUpdate();
    else
      TimedMessageBox(this, UiText("没有连接可以打开", "No connection can be opened"), QString(),
                      CMessageBox::kOk, 0, CMessageBox::kTimedPrompt);
  } else if (m_arrUsbMenu.size() == 1) {
    StartUsbUpdate(m_arrUsbMenu.front());
  } else {
    ShowMenu(m_arrUsbMenu, false);
  }
}

void CUpgradeDlg::ShowMenu(const std::vector<std::string>& paths, bool bNetwork) {
  if (m_pMenu) m_pMenu->deleteLater();
  m_pMenu = new QMenu(this);
  auto add = [this](const QString& strText, int nId) {
    QAction* pAction = m_pMenu->addAction(strText);
    connect(pAction, &QAction::triggered, this, [this, nId] { OnMenuCommand(nId); });
  };
  if (paths.size() == 1) {
    add(QStringLiteral("USB"), kCmdUsb);
  } else {
    // Three devices give USB1, USB2 and USB3 with ids 6600, 6601 and 6602; OnMenuCommand maps them
    // back by subtracting kCmdUsbFirst.
    for (std::size_t i = 0; i < paths.size(); ++i)
      add(QStringLiteral("USB%1").arg(i + 1), kCmdUsbFirst + static_cast<int>(i));
  }
  if (bNetwork) add(QString::fromStdString(m_host.DeviceIp()), kCmdNetwork);
  m_pMenu->popup(m_btnUpdate.mapToGlobal(QPoint(0, m_btnUpdate.height() + 2)));
}

void CUpgradeDlg::OnMenuCommand(int nId) {
  if (nId == kCmdNetwork) {
    StartWifiUpdate();
    return;
  }
  // kCmdUsb stands for the first entry; the bound check keeps a stale command from indexing past
  // the list.
  const std::size_t n = nId == kCmdUsb ? 0 : static_cast<std::size_t>(nId - kCmdUsbFirst);
  if (n < m_arrUsbMenu.size()) StartUsbUpdate(m_arrUsbMenu[n]);
}

void CUpgradeDlg::StartUsbUpdate(const std::string& strPath) { Start(true, strPath); }

void CUpgradeDlg::StartWifiUpdate() { Start(false, {}); }

void CUpgradeDlg::Start(bool bUsb, const std::string& strPath) {
  g_bUpgradeClosing = false;
  g_bUpgrading = false;
  g_strDeviceName = m_editPath.text().toStdString();
  if (!m_host.LoadFirmwareFile()) {
    // An unreadable file is forgotten: the field shows the path the next Update will use.
    m_editPath.setText(QString::fromStdString(g_strDeviceName));
    // What an earlier update left (its failure, its percentage) is not this file's.
    m_status.SetText(QString());
    m_progress.SetPos(0);
    // Nothing was sent: the user is back where they were, connected as before.
    m_host.ResumeLink();
    return;
  }
  m_host.StopLink();
  // Link type 1 is USB and 2 is the network.
  g_nLinkType = bUsb ? 1 : 2;
  m_bStarted = bUsb ? m_host.EnterUsbUpdate(strPath) : m_host.EnterNetworkUpdate();
  if (m_bStarted) {
    m_progress.SetRange(0, m_host.FirmwareBarRange());
    m_progress.SetPos(0);
  } else {
    // The link was not entered at once, so the poll takes over, and g_bUpgrading blocks a second
    // Update until OnPollResult clears it.
    m_pPollThread->StartTimer(s_nPollMs);
    g_bUpgrading = true;
  }
}

void CUpgradeDlg::OnPollResult(bool bResult) {
  if (bResult) {
    // On success the range comes from the loaded file, as in a direct start.
    m_progress.SetRange(0, m_host.FirmwareBarRange());
    m_progress.SetPos(0);
    m_pPollThread->StopTimer();
  }
  g_bUpgrading = false;
  // A failed poll leaves the bar as it was and shows the failure in the red status line.
  if (!bResult) m_status.SetText(UiText(kFailedCn, kFailedEn));
}

void CUpgradeDlg::OnCancelButton() {
  if (g_bIapMode) {
    const int nAnswer = AfxMessageBox(
        UiText("更新未完成，强行退出会损坏设备，是否退出?",
               "Update is not completed, will be forced to exit the damaged equipment, whether to "
               "exit?"),
        CMessageBox::kYesNo, CMessageBox::kCaptionWarningCn);
    // Answering No keeps the window and the update as they are.
    if (nAnswer != CMessageBox::kIdYes) return;
  }
  // The update goes on while the question is open: it may have finished or failed by the answer,
  // and said so then. Only one still running is stopped, and only its stop is a failure.
  if (g_bIapMode) {
    // g_bUpgradeClosing is true only while the abort runs.
    g_bUpgradeClosing = true;
    m_host.AbortFirmwareUpdate();
    g_bUpgradeClosing = false;
  } else if (g_bUpgrading) {
    // A running poll is stopped and its thread joined before the window closes, so no result
    // reaches a closing window.
    m_pPollThread->StopTimer();
    m_pPollThread->Quit();
  }
  // m_bClosing lets the close that follows pass closeEvent without asking again.
  m_bClosing = true;
  g_pUpgradeProgress = nullptr;
  reject();
}

void CUpgradeDlg::closeEvent(QCloseEvent* e) {
  // The close box is the Quit button, question included.
  if (m_bClosing) {
    QDialog::closeEvent(e);
    return;
  }
  // Ignored and queued, so OnCancelButton runs after this event returns and can ask its question.
  e->ignore();
  QMetaObject::invokeMethod(this, &CUpgradeDlg::OnCancelButton, Qt::QueuedConnection);
}

void CUpgradeDlg::keyPressEvent(QKeyEvent* e) {
  // These keys are swallowed because otherwise Return would press the default button and Escape
  // would reject without the question.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
    setFocus();
    return;
  }
  QDialog::keyPressEvent(e);
}

void RunUpgradeDialog(UpgradeHost& host, QWidget* pParent) {
  g_bUpgrading = false;
  {
    // Scoped so that the dialog, and the poll thread with it, is gone before the globals are
    // reset.
    CUpgradeDlg dlg(host, pParent);
    lumora::dialogs::DoModal(dlg);
  }
  g_bUpgrading = false;
  g_pUpgradeProgress = nullptr;
  // Update mode is left behind whichever way the window closed.
  g_bIapMode = false;
}

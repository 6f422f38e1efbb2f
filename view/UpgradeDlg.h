// The firmware update window: the image file with a browse button, the Update button that picks
// the link by itself, a status line and a progress bar that the I/O worker moves (through
// UpgradeProgress, which only posts), and Quit, which asks first while an update runs.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <string>

#include "controls/GradientProgressCtrl.h"
#include "controls/SxGroupBox.h"
#include "controls/TransparentStatic.h"
#include "link/LinkGlobals.h"
#include "platform/qt/ThreadMailbox.h"

class UpgradeHost;
class CUpData_Thread;

class CUpgradeDlg : public QDialog, public UpgradeProgress {
  Q_OBJECT
 public:
  static constexpr int kWidth = 397, kHeight = 160;
  // Period of the poll for a link that could not be entered at once.
  static inline int s_nPollMs = 500;
  // Menu commands: the single USB device, the network, USB device n.
  static constexpr int kCmdUsb = 732, kCmdNetwork = 733, kCmdUsbFirst = 6600;

  CUpgradeDlg(UpgradeHost& host, QWidget* pParent = nullptr);
  ~CUpgradeDlg() override;

  // UpgradeProgress, from any thread.
  int Pos() const override { return m_progress.GetPos(); }
  int Upper() const override { return m_progress.GetRangeUpper(); }
  void SetPos(int nPos) override { m_progress.SetPos(nPos); }
  void SetText(const char* pszText) override;

  void OnBrowse();
  void OnUpdate();
  void OnCancelButton();
  // A menu command (kCmdUsb, kCmdNetwork, kCmdUsbFirst + n).
  void OnMenuCommand(int nId);
  Q_INVOKABLE void OnPollResult(bool bResult);

  // The link menu popped up by the last Update, or null.
  QMenu* LinkMenu() const { return m_pMenu; }
  CUpData_Thread& PollThread() { return *m_pPollThread; }

  QLineEdit m_editPath;
  QPushButton m_btnBrowse;
  CTransparentStatic m_status;  // m_pCurHexUpTip while the window is open
  CGradientProgressCtrl m_progress;
  QPushButton m_btnUpdate;
  QPushButton m_btnQuit;
  CSxGroupBox m_groupFile;
  bool m_bStarted = false;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void OnInitDialog();
  void StartUsbUpdate(const std::string& strPath);
  void StartWifiUpdate();
  // Loads the file, closes the link and enters update mode, or starts the poll.
  void Start(bool bUsb, const std::string& strPath);
  void ShowMenu(const std::vector<std::string>& paths, bool bNetwork);

  UpgradeHost& m_host;
  std::unique_ptr<CUpData_Thread> m_pPollThread;
  std::vector<std::string> m_arrUsbMenu;
  QPointer<QMenu> m_pMenu;
  bool m_bClosing = false;
  // The worker's status lines, handed to the GUI thread; last: gone before the line it sets.
  lumora::platform::ThreadMailbox m_statusLines;
};

// The settings menu's firmware command: runs the window modally and leaves update mode behind it.
void RunUpgradeDialog(UpgradeHost& host, QWidget* pParent);

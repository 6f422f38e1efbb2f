#include "view/ViewLink.h"

#include <QMenu>
#include <QTimer>
#include <chrono>

#include "controls/BitButton.h"
#include "controls/GradientProgressCtrl.h"
#include "controls/XPButton.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkGlobals.h"
#include "link/LinkReports.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/ModelView.h"
#include "view/DisplayDlg.h"
#include "view/LumoraView.h"
#include "view/PresetCommands.h"
#include "view/ViewUpgradeHost.h"

#include <QLineEdit>

namespace {
// The firmware code for which the removal of the open device changes nothing.
constexpr unsigned kIgnoredRemoval = 255;
}  // namespace

CViewLink::CViewLink(CKTV_Data& data, lumora::ModelEvents& events,
                     lumora::link::HidBackend& backend, lumora::link::NetProbe& probe,
                     lumora::link::LinkTimes times, std::filesystem::path usbLockFolder,
                     lumora::link::FirmwareTimes firmwareTimes,
                     lumora::link::LinkClock& firmwareClock)
    : m_data(data),
      m_backend(backend),
      m_times(times),
      m_pController(std::make_unique<LinkController>(data, events, *this, backend, probe, times,
                                                     std::move(usbLockFolder))),
      m_pUpgradeHost(
          std::make_unique<CViewUpgradeHost>(*m_pController, firmwareTimes, firmwareClock)) {
  // The end of the firmware transfer is the update window's to handle; the six stored presets
  // read go into the all-presets file the preset commands asked for. These run after the
  // controller's own handler of the same report.
  LinkReportQueue& r = m_pController->Reports();
  r.Connect(&LinkReports::firmwareDone,
            [this](int nCode) { m_pUpgradeHost->OnFirmwareDone(nCode); });
  // The end of a transfer (a write, a preset read, the stored presets read) gives the input back
  // as soon as the controller has taken it.
  const auto ended = [this] {
    if (m_pView && m_pView->m_pDisplayDlg) m_pView->m_pDisplayDlg->OnTransferEnded();
  };
  r.Connect(&LinkReports::transferDone, ended);
  r.Connect(&LinkReports::deviceReadDone, ended);
  r.Connect(&LinkReports::presetsReadDone, ended);
  r.Connect(&LinkReports::presetsReadDone, [this] {
    if (m_pView) m_pView->Presets().WriteAllPresetsFile();
  });
}

lumora::DeviceSenders& CViewLink::Senders() { return *m_pController; }

CViewLink::~CViewLink() = default;

void CViewLink::SetNetworkTarget() {
  // The ping thread probes the new address from its next check on.
  m_pController->NetSocket().SetTarget(g_strDeviceIp, g_nDevicePort);
}

void CViewLink::StartupConnect() {
  m_pController->NetSocket().SetTarget(g_strDeviceIp, g_nDevicePort);
  // The devices present now are known before the connection picks one of them.
  m_pWatcher = std::make_unique<CUsbDeviceWatcher>(m_backend, *this);
  m_pWatchTimer = std::make_unique<QTimer>();
  QObject::connect(m_pWatchTimer.get(), &QTimer::timeout, [this] { m_pWatcher->Poll(); });
  m_pWatchTimer->start(static_cast<int>(m_times.deviceWatch.count()));
  m_pController->OnStartupConnect();
}

void CViewLink::OnUsbArrived(const std::string& strPath) {
  m_pController->OnDeviceArrival(strPath);
}

void CViewLink::OnUsbRemoved(const std::string& strPath) {
  // The code of the firmware packet last written tells a loader restart from a lost device.
  unsigned nCode = 0;
  if (g_bIapMode) {
    std::lock_guard lock(g_csSend);
    nCode = m_pUpgradeHost->Update().Image().m_nFwCode;
  }
  // After the end packet the processor restarts by itself: its leaving is the success the done
  // message reports, not a failure.
  if (g_bIapMode && g_bFirmwareDone) nCode = kIgnoredRemoval;
  m_pController->OnDeviceRemoval(strPath, static_cast<int>(nCode));
}

void CViewLink::OnLinkCommand(int nId) {
  if (nId == viewcmd::kConnect)
    m_pController->OnConnectButton();
  else
    m_pController->OnLinkCommand(nId);
}

void CViewLink::StopTransferThread(bool bRestart) {
  // The exit's stop: a device plugged in now must not start a link.
  if (!bRestart) m_pWatchTimer.reset();
  m_pController->StopTransferThread(bRestart);
}
void CViewLink::ReleaseUsbDevicePath() { m_pController->Usb().ReleaseUsbDevicePath(); }
void CViewLink::StopPing(bool bRestart) { m_pController->NetSocket().StopPing(bRestart); }
bool CViewLink::IsLinked() const { return m_pController->IsLinked(); }
bool CViewLink::IsReadAllDone() const { return g_bReadAllDone; }
bool CViewLink::IsSourceSwitching() const { return m_pController->IsSourceSwitching(); }
void CViewLink::MuteForTransfer(bool bRestore) { m_pController->MuteForTransfer(bRestore); }
void CViewLink::CopyOutputEq(int nFrom, int nTo) { m_pController->CopyOutputEq(nFrom, nTo); }

void CViewLink::TimedMessage(const char* pszCn, const char* pszEn, int nMs) {
  TimedMessageBox(m_pView, UiText(pszCn, pszEn), QString(), 0, 0, nMs);
}

void CViewLink::ShowLinkState(bool bLinked) {
  if (m_pView) m_pView->ShowLinkState(bLinked);
}

void CViewLink::ShowLinkMenu(const std::vector<LinkMenuItem>& items) {
  if (!m_pView) return;
  m_pMenu = std::make_unique<QMenu>();
  for (const LinkMenuItem& item : items) {
    QAction* pAction = m_pMenu->addAction(QString::fromStdString(item.strText));
    const int nCommand = item.nCommand;
    QObject::connect(pAction, &QAction::triggered, [this, nCommand] { OnLinkCommand(nCommand); });
  }
  QWidget* pButton = m_pView->m_btnConnect;
  m_pMenu->popup(pButton->mapToGlobal(QPoint(0, pButton->height() + 2)));
}

void CViewLink::ClearLinkUi() {
  if (!m_pView) return;
  m_pView->m_progress->SetPos(0);
  m_pView->m_btnPresetName->SetToggled(false);
  m_pView->m_btnPresetName->setText(QString());
  m_pView->m_editSpare->clear();
  // A transfer cut off by the disconnect never reports its end: give the input back now.
  if (m_pView->m_pDisplayDlg) m_pView->m_pDisplayDlg->HideProgress();
}

// ---------------------------------------------------------------- firmware update

void CViewLink::AttachView(CLumoraView* pView) {
  m_pView = pView;
  m_pUpgradeHost->AttachView(pView);
}

UpgradeHost* CViewLink::FirmwareHost() { return m_pUpgradeHost.get(); }

void CViewLink::ShowFirmwareStatus(const char* pszCn, const char* pszEn) {
  CViewUpgradeHost::ShowFirmwareStatus(pszCn, pszEn);
}

// ---------------------------------------------------------------- preset transfers

void CViewLink::SendAllToDevice(int nPreset, bool bFromModel) {
  if (!m_pController->SendAllToDevice(nPreset, bFromModel) || !m_pView) return;
  m_pView->m_btnLock->SetToggled(g_bDataLocked);
}

void CViewLink::SendAllPresets() { m_pController->SendAllPresets(); }
void CViewLink::ReadPresetFromDevice(int nPreset) { m_pController->ReadPresetFromDevice(nPreset); }
void CViewLink::QueueStoredPresetReads() { m_pController->QueueStoredPresetReads(); }
void CViewLink::DeleteCurrentPreset(int nPreset) { m_pController->DeleteCurrentPreset(nPreset); }
void CViewLink::ShowConnectFailed() { m_pController->ShowConnectFailed(); }

void CViewLink::ResetTransferProgress(int nSteps) {
  if (!m_pView) return;
  m_pView->m_progress->SetRange(0, nSteps);
  if (m_pView->m_pDisplayDlg) m_pView->m_pDisplayDlg->m_progress.SetRange(0, nSteps);
}

void CViewLink::ShowProgress(bool bFromDialog) {
  if (m_pView && m_pView->m_pDisplayDlg) m_pView->m_pDisplayDlg->ShowProgress(bFromDialog);
}

void CViewLink::StartFixedProgress() {
  if (m_pView && m_pView->m_pDisplayDlg) m_pView->m_pDisplayDlg->StartFixedProgress();
}

void CViewLink::SetTransferProgress(int nPos) {
  if (m_pView) m_pView->SetTransferProgress(nPos);
}

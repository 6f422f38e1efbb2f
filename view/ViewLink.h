#pragma once
// The device link as the view uses it: the link controller, wired both ways. The view calls the
// controller through ShellLink and hands the controller's device senders to the pages; the
// controller handles its own reports, announces what changed on the model-event hub and calls
// the view through LinkViewOps only for what the view shows.
#include <filesystem>
#include <memory>

#include "link/FirmwareTransfer.h"
#include "link/LinkController.h"
#include "link/LinkViewOps.h"
#include "link/UsbDeviceWatcher.h"
#include "platform/TickClock.h"
#include "view/ShellLink.h"

class CKTV_Data;
class CViewUpgradeHost;
class QMenu;
class QTimer;

class CViewLink : public ShellLink, public LinkViewOps, public UsbDeviceSink {
 public:
  // Borrows the parameter set, the model-event hub, the HID backend and the network probe; the
  // firmware transfer measures its waits on firmwareClock (a test may hand in one it holds).
  CViewLink(CKTV_Data& data, lumora::ModelEvents& events, lumora::link::HidBackend& backend,
            lumora::link::NetProbe& probe, lumora::link::LinkTimes times = {},
            std::filesystem::path usbLockFolder = CUsbPathLocks::DefaultFolder(),
            lumora::link::FirmwareTimes firmwareTimes = {},
            lumora::link::LinkClock& firmwareClock = lumora::link::SteadyClock());
  ~CViewLink() override;

  LinkController& Controller() { return *m_pController; }
  // The source-switch guard measures its second on this clock (the steady clock unless a test
  // hands in one it moves; then the guard's own timer is off and the test calls
  // OnSourceGuardTimer for each tick it wants). The clock must outlive the link.
  void UseClock(const lumora::platform::TickClock& clock);
  // The guard's timer: ends the guard once a second has passed since the last switch.
  void OnSourceGuardTimer();

  // ShellLink.
  lumora::DeviceSenders& Senders() override;
  void AttachView(CLumoraView* pView) override;
  void StartupConnect() override;
  void OnLinkCommand(int nId) override;
  void StopTransferThread(bool bRestart) override;
  void ReleaseUsbDevicePath() override;
  void StopPing(bool bRestart) override;
  bool IsLinked() const override;
  bool IsReadAllDone() const override;
  bool IsSourceSwitching() const override;
  void MuteForTransfer(bool bRestore) override;
  void CopyOutputEq(int nFrom, int nTo) override;

  // LinkViewOps.
  void TimedMessage(const char* pszCn, const char* pszEn, int nMs) override;
  void ShowLinkState(bool bLinked) override;
  void ShowLinkMenu(const std::vector<LinkMenuItem>& items) override;
  void ClearLinkUi() override;

  // The firmware update: the window's host and the link's firmware messages.
  UpgradeHost* FirmwareHost() override;
  void SetNetworkTarget() override;
  void ShowFirmwareStatus(const char* pszCn, const char* pszEn) override;

  // The processor plugged in or pulled out, as the device watcher saw it (GUI thread).
  void OnUsbArrived(const std::string& strPath) override;
  void OnUsbRemoved(const std::string& strPath) override;

  // ---- Preset transfers and the transmission window: ShellLink's bulk operations forwarded to
  // the controller, and what the controller asks back of the view's preset commands and of the
  // view's transmission window (CDisplayDlg).
  void SendAllToDevice(int nPreset, bool bFromModel) override;
  void SendAllPresets() override;
  void ReadPresetFromDevice(int nPreset) override;
  void QueueStoredPresetReads() override;
  void DeleteCurrentPreset(int nPreset) override;
  void ShowConnectFailed() override;
  void ResetTransferProgress(int nSteps) override;
  void ShowProgress(bool bFromDialog) override;
  void StartFixedProgress() override;
  // The I/O worker, under g_csSend: the bar only posts its repaint.
  void SetTransferProgress(int nPos) override;

 private:
  CKTV_Data& m_data;
  lumora::link::HidBackend& m_backend;
  const lumora::link::LinkTimes m_times;
  CLumoraView* m_pView = nullptr;
  std::unique_ptr<LinkController> m_pController;
  std::unique_ptr<QMenu> m_pMenu;
  // Looks for the processor coming and going from the start-up connection until the exit's stop.
  std::unique_ptr<CUsbDeviceWatcher> m_pWatcher;
  std::unique_ptr<QTimer> m_pWatchTimer;
  // After the controller: it is taken out of the controller's worker first.
  std::unique_ptr<CViewUpgradeHost> m_pUpgradeHost;
};

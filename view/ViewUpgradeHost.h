#pragma once
// The view's side of the firmware update: what the update window asks of the view (the file, the
// link, update mode) and the link's firmware messages, over the view link's controller.
//
// Threads: everything runs on the GUI thread but ReconnectForUpdate, which the window's poll
// thread calls while the worker is stopped. It only opens the transport and sets flags there;
// starting the worker and every message box are handed to the GUI thread, in the order they
// happened, ahead of the poll's result.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/FirmwareUpdate.h"
#include "platform/qt/ThreadMailbox.h"
#include "view/UpgradeHost.h"

class CLumoraView;
class LinkController;

class CViewUpgradeHost : public UpgradeHost {
 public:
  // Plugs the firmware step into the controller's worker (GUI thread).
  CViewUpgradeHost(LinkController& link, lumora::link::FirmwareTimes times = {},
                   lumora::link::LinkClock& clock = lumora::link::SteadyClock());
  ~CViewUpgradeHost() override;

  // The view that owns the link: its settings keep the firmware folder; messages centre on it.
  void AttachView(CLumoraView* pView) { m_pView = pView; }
  CFirmwareUpdate& Update() { return m_update; }

  // UpgradeHost.
  bool ChooseFirmwareFile() override;
  bool LoadFirmwareFile() override;
  void StopLink() override;
  void ResumeLink() override;
  std::vector<std::string> EnumerateUsbDevices() override;
  bool IsNetworkReachable() override;
  std::string DeviceIp() override;
  bool EnterUsbUpdate(const std::string& strPath) override;
  bool EnterNetworkUpdate() override;
  void AbortFirmwareUpdate() override;
  int FirmwareBarRange() override;
  bool ReconnectForUpdate(bool bRetry) override;

  // The end of the firmware transfer, as the link reports it (GUI thread): leaves update mode,
  // closes the link and says so (code 0x39 only).
  void OnFirmwareDone(std::intptr_t nCode);
  // The network update could not reconnect (GUI thread).
  void OnFirmwareReconnectFailed();
  // The update window's status line, while the window is open (any thread: the line posts).
  static void ShowFirmwareStatus(const char* pszCn, const char* pszEn);

 private:
  // Closes a transport that update mode opened but the worker never took over.
  void CloseUnusedTransport();

  LinkController& m_link;
  CFirmwareUpdate m_update;
  CLumoraView* m_pView = nullptr;
  // The link StopLink closed, until an update takes the device or the link is resumed.
  struct ClosedLink {
    int nLinkType = 0;
    std::string strUsbPath;
  };
  std::optional<ClosedLink> m_closed;
  // Lives on the GUI thread; the poll thread's hand-overs are queued to it.
  lumora::platform::ThreadMailbox m_gui;
};

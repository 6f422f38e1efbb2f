#include "view/ViewUpgradeHost.h"

#include <utility>

#include "controls/GradientProgressCtrl.h"
#include "controls/dialogs/MessageBox.h"
#include "link/LinkController.h"
#include "link/LinkGlobals.h"
#include "model/Globals.h"
#include "model/Prompts.h"
#include "view/FirmwareFileChooser.h"
#include "view/LumoraView.h"
#include "view/ViewSettings.h"

namespace {

constexpr std::intptr_t kFirmwareDoneParam = 0x39;
constexpr int kFirmwareFolder = 4;

// The file error of a load carries the prompt caption of its language, as the update window's
// other file messages do.
class FileErrorPrompt : public ModelPrompts {
 public:
  FileErrorPrompt() : m_pPrevious(g_pModelPrompts) { g_pModelPrompts = this; }
  ~FileErrorPrompt() override { g_pModelPrompts = m_pPrevious; }
  FileErrorPrompt(const FileErrorPrompt&) = delete;
  FileErrorPrompt& operator=(const FileErrorPrompt&) = delete;
  void ShowMessage(const std::string& text) override {
    AfxMessageBox(QString::fromStdString(text), CMessageBox::kOk,
                  g_bChineseUi ? CMessageBox::kCaptionPromptCn : CMessageBox::kCaptionPromptEn);
  }

 private:
  ModelPrompts* m_pPrevious;
};

void FailedNotice(QWidget* pOwner, const char* pszCn, const char* pszEn) {
  TimedMessageBox(pOwner, UiText(pszCn, pszEn), QString(), CMessageBox::kOk, 0,
                  CMessageBox::kTimedWarning);
}

}  // namespace

CViewUpgradeHost::CViewUpgradeHost(LinkController& link, lumora::link::FirmwareTimes times,
                                   lumora::link::LinkClock& clock)
    : m_link(link), m_update(link, times, clock) {}

CViewUpgradeHost::~CViewUpgradeHost() = default;

bool CViewUpgradeHost::ChooseFirmwareFile() {
  if (!m_pView) return false;
  if (!lumora::view::ChooseFirmwareFile(m_pView->Settings().m_szFolder[kFirmwareFolder], m_pView))
    return false;
  m_pView->Settings().SaveDspMcuSettings();
  return true;
}

bool CViewUpgradeHost::LoadFirmwareFile() {
  FileErrorPrompt prompt;
  if (!m_update.Image().LoadFirmwareFile()) return false;
  if (m_pView && m_pView->m_progress)
    m_pView->m_progress->SetRange(0, static_cast<int>(m_update.Image().ProgressTotal()));
  return true;
}

void CViewUpgradeHost::StopLink() {
  if (m_link.IsLinked()) m_closed = ClosedLink{g_nLinkType, m_link.Usb().UsbPath()};
  m_link.StopLink();
}

void CViewUpgradeHost::ResumeLink() {
  const std::optional<ClosedLink> closed = std::exchange(m_closed, std::nullopt);
  if (!closed || m_link.IsLinked()) return;
  if (closed->nLinkType == 1)
    m_link.ConnectUsbByPath(closed->strUsbPath);
  else if (closed->nLinkType == 2)
    m_link.ConnectNetwork();
}

std::vector<std::string> CViewUpgradeHost::EnumerateUsbDevices() {
  m_link.Usb().EnumerateUsbDevices();
  return m_link.Usb().UsbPaths();
}

bool CViewUpgradeHost::IsNetworkReachable() { return m_link.NetSocket().IsReachable(); }

std::string CViewUpgradeHost::DeviceIp() { return g_strDeviceIp; }

bool CViewUpgradeHost::EnterUsbUpdate(const std::string& strPath) {
  m_closed.reset();  // the update has the device now
  return m_update.EnterUsbUpdate(strPath);
}

bool CViewUpgradeHost::EnterNetworkUpdate() {
  m_closed.reset();
  return m_update.EnterNetworkUpdate();
}

void CViewUpgradeHost::AbortFirmwareUpdate() {
  // The last packet was answered before the stop came, and only the done report is still queued:
  // the update has ended well, and is closed as that report closes it (which then finds update
  // mode left and does nothing).
  if (m_update.IsFinished()) {
    OnFirmwareDone(kFirmwareDoneParam);
    return;
  }
  // The step gives up its waits at once, so the stop never sits out a device restart.
  m_update.Transfer().Stop();
  CloseUnusedTransport();
  m_link.AbortFirmwareUpdate();
}

int CViewUpgradeHost::FirmwareBarRange() { return m_update.Image().BarRange(); }

void CViewUpgradeHost::CloseUnusedTransport() {
  if (!m_link.IsLinked()) m_link.DisconnectByLinkType();
}

bool CViewUpgradeHost::ReconnectForUpdate(bool bRetry) {
  const bool bUsb = g_nLinkType == 1;
  CNet_Socket& socket = m_link.NetSocket();
  // Over USB only a device that matches the processor's ids now, and still does once open.
  const bool bOpen = bUsb ? m_link.Usb().ReopenUsb() : socket.IsReachable() && socket.Connect();
  if (!bOpen) {
    if (bRetry) {
      if (bUsb) {
        ShowFirmwareStatus("连接Usb", "Connected Usb");
        m_link.Usb().ReleaseUsbDevicePath();
      } else {
        ShowFirmwareStatus("连接网络", "Connected NetWork");
      }
      return false;
    }
    g_bIapMode = false;
    m_link.Command().ClearQueue();
    if (bUsb) {
      m_gui.Post([this] {
        m_link.ShowConnectFailed();
        if (g_pUpgradeProgress.load())
          FailedNotice(m_pView, "固件更新失败!", "The firmware update failed!");
      });
    } else {
      ShowFirmwareStatus("固件更新失败", "The firmware update failed");
      // Queued on the GUI thread behind the link's reports.
      m_gui.Post([this] { OnFirmwareReconnectFailed(); });
    }
    return false;
  }
  m_link.Command().ClearQueue();
  if (!bUsb) g_nLinkState[kNetTransferWord] = 1;
  g_bIapMode = true;
  m_gui.Post([this] {
    // Cancelled before the worker took over: nothing may reach the device.
    if (!g_bIapMode) {
      CloseUnusedTransport();
      return;
    }
    m_update.StartWorker();
  });
  return true;
}

void CViewUpgradeHost::OnFirmwareDone(std::intptr_t lParam) {
  // A late message of an update that was already cancelled or lost leaves the link alone.
  if (lParam != kFirmwareDoneParam || !g_bIapMode) return;
  m_update.OnFirmwareDone();
  TimedMessageBox(m_pView, UiText("更新完成", "Update successfully"), QString(), CMessageBox::kOk,
                  0, CMessageBox::kTimedPrompt);
}

void CViewUpgradeHost::OnFirmwareReconnectFailed() {
  FailedNotice(m_pView, "固件更新失败", "The firmware update failed");
}

void CViewUpgradeHost::ShowFirmwareStatus(const char* pszCn, const char* pszEn) {
  if (UpgradeProgress* pLine = g_pUpgradeProgress.load())
    pLine->SetText(g_bChineseUi ? pszCn : pszEn);
}

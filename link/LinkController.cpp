#include "link/LinkController.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "link/ChangeSource.h"
#include "link/LinkGlobals.h"
#include "link/LinkReports.h"
#include "link/SystemItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/DeviceRead.h"
#include "model/Filter.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/MusicInData.h"
#include "model/OutData.h"
#include "model/OutputLinks.h"
#include "model/RoleEdits.h"
#include "model/frames/DeviceFrame.h"

using lumora::ModelEvent;
using lumora::link::LinkTimes;
using lumora::model::SendLock;
using namespace lumora::link;

namespace lumora::link {
bool IsAcceptedVersion(const std::uint8_t* pVersion) {
  return std::memcmp(pVersion, kDeviceTag, kDeviceTagCompared) == 0;
}
}  // namespace lumora::link

namespace {

constexpr const char* kFwFailCn = "固件更新失败";
constexpr const char* kFwFailEn = "The firmware update failed";
constexpr const char* kFwAbortCn = "固件更新失败!";
constexpr const char* kFwAbortEn = "The firmware update failed!";
constexpr const char* kFwOutdatedCn = "设备异常 请更新固件!";
constexpr const char* kFwOutdatedEn = "Please Update the Firmware!";
constexpr const char* kNoConnectionCn = "没有连接可以打开";
constexpr const char* kNoConnectionEn = "No connection can be opened";
constexpr int kTimed = 2000;
constexpr int kTimedWarning = 2001;

// Some handlers need no more than the report itself. A function of its own, not a branch in the
// connecting lambda: clang 14 takes the discarded branch of an if constexpr there for real.
template <typename Handler, typename... Args>
void CallHandler(LinkController* pController, Handler handler, Args... args) {
  if constexpr (std::is_invocable_v<Handler, LinkController*, Args...>)
    (pController->*handler)(args...);
  else
    (pController->*handler)();
}

}  // namespace

// The controller as the link's owner (posting) and as its change source (the parameter set).
class LinkController::Poster : public LinkView, public ChangeSource {
 public:
  explicit Poster(LinkController& c) : m_c(c) {}
  void Report(LinkReport what, int nValue) override { m_c.Report(what, nValue); }
  void SetTransferProgress(int nPos) override { m_c.m_ops.SetTransferProgress(nPos); }
  // Runs on the worker. A status request that comes sooner than the status period after the last
  // one is dropped: the queue stays empty and the walk is asked again on the next step.
  std::unique_ptr<CSendData> SendNextChanged() override {
    ++m_c.m_nWalkTurns;
    std::unique_ptr<CSendData> pFrame = m_c.m_data.SendNextChanged();
    if (pFrame && IsStatusRequest(*pFrame)) {
      const auto now = std::chrono::steady_clock::now();
      if (m_bStatusSent && now - m_lastStatus < m_c.m_times.statusPeriod) return nullptr;
      m_bStatusSent = true;
      m_lastStatus = now;
    }
    return pFrame;
  }

 private:
  LinkController& m_c;
  bool m_bStatusSent = false;
  std::chrono::steady_clock::time_point m_lastStatus;
};

LinkController::LinkController(CKTV_Data& data, lumora::ModelEvents& events, LinkViewOps& ops,
                               lumora::link::HidBackend& backend, lumora::link::NetProbe& probe,
                               LinkTimes times, std::filesystem::path usbLockFolder)
    : m_data(data),
      m_events(events),
      m_ops(ops),
      m_times(times),
      m_pReports(std::make_unique<LinkReportQueue>()),
      m_pPoster(std::make_unique<Poster>(*this)),
      m_UsbLocks(std::move(usbLockFolder)),
      m_Usb(backend, m_KTVCommand, m_UsbLocks, times),
      m_NetSocket(probe, m_pPoster.get(), times),
      m_Net(m_NetSocket, m_KTVCommand, times),
      m_Transfers(m_KTVCommand, [this](bool bRestore) { MuteForTransfer(bRestore); }) {
  m_KTVCommand.SetOwner(m_pPoster.get());
  m_KTVCommand.SetSystemUpdateHook([this] { QueueSystemCorrections(); });
  m_Usb.SetChangeSource(m_pPoster.get());
  m_Net.SetChangeSource(m_pPoster.get());
  // Each report is handled here, on the GUI thread that made the controller, queued behind what
  // that thread had already queued.
  LinkReportQueue* r = m_pReports.get();
  const auto handle = [this, r](auto signal, auto handler) {
    r->Connect(signal, [this, handler](auto... args) {
      TakeReport();
      CallHandler(this, handler, args...);
    });
  };
  handle(&LinkReports::deviceVersion, &LinkController::OnDeviceVersion);
  handle(&LinkReports::deviceReadDone, &LinkController::OnDeviceReadDone);
  handle(&LinkReports::presetsReadDone, &LinkController::OnPresetsReadDone);
  handle(&LinkReports::systemUpdated, &LinkController::OnDeviceSystemUpdate);
  handle(&LinkReports::deviceStatus, &LinkController::OnDeviceStatus);
  handle(&LinkReports::networkSettingsDone, &LinkController::OnNetworkSettingsDone);
  handle(&LinkReports::linkLost, &LinkController::OnLinkLost);
  handle(&LinkReports::firmwareOutdated, &LinkController::OnFirmwareOutdated);
  handle(&LinkReports::deviceReachable, &LinkController::OnDeviceReachable);
  handle(&LinkReports::networkUp, &LinkController::OnNetworkUp);
  handle(&LinkReports::transferDone, &LinkController::OnTransferDone);
}

LinkController::~LinkController() {
  StopTransferThread(false);
  m_NetSocket.StopPing(false);
  m_KTVCommand.SetOwner(nullptr);
}

void LinkController::Report(LinkReport what, int nValue) {
  // Link lost is reported once per worker; the worker then idles until it is stopped.
  if (what == LinkReport::kLinkLost && m_bLostPosted.exchange(true)) return;
  std::lock_guard lock(m_mxReports);
  LinkReportQueue& r = *m_pReports;
  switch (what) {
    case LinkReport::kDeviceVersion:
      r.Emit(&LinkReports::deviceVersion);
      break;
    case LinkReport::kDeviceReadDone:
      // Reported by the parser as the read ends, under the send lock it holds: the read's number
      // goes with the report, so its handler can tell whether the image is still this read's.
      r.Emit(&LinkReports::deviceReadDone, nValue, m_KTVCommand.CurrentImageRead().nNumber);
      break;
    case LinkReport::kPresetsReadDone:
      r.Emit(&LinkReports::presetsReadDone);
      break;
    case LinkReport::kSystemUpdated:
      r.Emit(&LinkReports::systemUpdated);
      break;
    case LinkReport::kDeviceStatus:
      r.Emit(&LinkReports::deviceStatus, nValue);
      break;
    case LinkReport::kTransferDone:
      r.Emit(&LinkReports::transferDone, nValue != 0);
      break;
    case LinkReport::kNetworkSettingsDone:
      r.Emit(&LinkReports::networkSettingsDone, nValue != 0);
      break;
    case LinkReport::kLinkLost:
      r.Emit(&LinkReports::linkLost, nValue);
      m_cvWorker.notify_all();
      break;
    case LinkReport::kFirmwareDone:
      r.Emit(&LinkReports::firmwareDone, nValue);
      break;
    case LinkReport::kFirmwareOutdated:
      r.Emit(&LinkReports::firmwareOutdated);
      break;
    case LinkReport::kDeviceReachable:
      r.Emit(&LinkReports::deviceReachable);
      break;
  }
}

// ---------------------------------------------------------------- the I/O worker

void LinkController::CreateTransferThread() {
  {
    std::lock_guard lock(m_mxWorker);
    m_bStopEvent = m_bSuspendEvent = m_bFirmwareEvent = m_bParameterEvent = false;
    m_bResume = false;
  }
  m_bLostPosted = false;
  m_bWorkerRunning = true;
  m_bWorkerAwake = false;
  m_worker = std::thread([this] { TransferThreadProc(); });
}

void LinkController::TransferThreadProc() {
  std::unique_lock lock(m_mxWorker);
  for (;;) {
    m_bWorkerRunning = true;
    m_bWorkerAwake = true;
    m_cvWorker.wait_for(lock, m_times.workerWait, [this] {
      return m_bStopEvent || m_bSuspendEvent || m_bFirmwareEvent || m_bParameterEvent;
    });
    if (m_bStopEvent) {
      m_bWorkerRunning = false;
      return;
    }
    if (m_bSuspendEvent) {
      m_bSuspendEvent = false;
      m_bWorkerAwake = false;
      m_cvWorker.wait(lock, [this] { return m_bResume || m_bStopEvent; });
      m_bResume = false;
      continue;
    }
    if (m_bFirmwareEvent) {
      if (g_bFirmwareDone) {
        m_bFirmwareEvent = false;
        continue;
      }
      const int nType = g_nLinkType;
      const bool bUp = (nType == 1 && m_Usb.IsActive()) || (nType == 2 && NetLinkUp());
      if (bUp && m_fnFirmwareStep) {
        lock.unlock();
        m_fnFirmwareStep(nType);
        lock.lock();
      } else {
        m_cvWorker.wait_for(lock, m_times.idlePoll, [this] { return m_bStopEvent; });
      }
      continue;
    }
    if (m_bParameterEvent) {
      if (g_bUpgradeClosing || g_bFirmwareOutdated || m_bLostPosted) {
        // Nothing may be sent: wait for a stop instead of spinning.
        m_cvWorker.wait_for(lock, m_times.idlePoll, [this] { return m_bStopEvent; });
        continue;
      }
      lock.unlock();
      ParameterStep();
      lock.lock();
      m_cvWorker.wait_for(lock, m_times.step, [this] { return m_bStopEvent; });
    }
  }
}

bool LinkController::NetLinkUp() {
  // Up while open, whether or not its socket is: a step on a closed socket tries the reconnect
  // and counts the tries, so a device gone for good ends in a link loss instead of an idle worker
  // that still shows the link as connected.
  return g_nLinkState[kNetTransferWord] != 0;
}

void LinkController::ParameterStep() {
  // The transports take g_csSend only around their queue work, never while they wait for the
  // device, so the GUI thread can always queue.
  if (g_nLinkType == 1) {
    m_Usb.UsbTransferStep();
  } else if (g_nLinkType == 2 && NetLinkUp()) {
    m_Net.NetTransferStep();
  } else {
    std::unique_lock lock(m_mxWorker);
    m_cvWorker.wait_for(lock, m_times.idlePoll, [this] { return m_bStopEvent; });
  }
}

void LinkController::SignalFirmwareEvent(bool bSet) {
  {
    std::lock_guard lock(m_mxWorker);
    m_bFirmwareEvent = bSet;
  }
  m_cvWorker.notify_all();
}

void LinkController::SignalParameterEvent(bool bSet) {
  {
    std::lock_guard lock(m_mxWorker);
    m_bParameterEvent = bSet;
  }
  m_cvWorker.notify_all();
}

void LinkController::SuspendWorker() {
  {
    std::lock_guard lock(m_mxWorker);
    m_bSuspendEvent = true;
  }
  m_cvWorker.notify_all();
}

void LinkController::SetFirmwareStep(std::function<void(int)> fnStep) {
  std::lock_guard lock(m_mxWorker);
  m_fnFirmwareStep = std::move(fnStep);
}

void LinkController::ResumeWorker() {
  if (m_bWorkerAwake) return;
  {
    std::lock_guard lock(m_mxWorker);
    m_bResume = true;
  }
  m_cvWorker.notify_all();
}

void LinkController::StartTransferThread() {
  g_bFirmwareOutdated = false;
  if (!m_worker.joinable()) {
    m_Net.Start();
    CreateTransferThread();
    if (g_bIapMode)
      SignalFirmwareEvent(true);
    else
      SignalParameterEvent(true);
  }
  m_bLinked = true;
  m_events.Dispatch({ModelEvent::kNetDefaultsEnabled, -1, 1});
}

void LinkController::StopTransferThread(bool bReset) {
  if (!m_worker.joinable() && !bReset) return;
  if (m_worker.joinable()) {
    // A stop is a flag, a notify and a join: the transports give up their waits at once.
    m_Usb.StopUsb();
    m_Net.Stop();
    // A receive may wait up to the device's longest time-out (the firmware erase: 50 s); closing
    // the socket wakes it. Every stop is followed by the disconnect or the program's end.
    if (g_nLinkType == 2) m_NetSocket.Disconnect();
    {
      std::lock_guard lock(m_mxWorker);
      m_bStopEvent = true;
      m_bResume = true;
    }
    m_cvWorker.notify_all();
    m_worker.join();
  }
  if (!bReset) return;
  m_bWorkerRunning = false;
  m_bWorkerAwake = true;
  {
    std::lock_guard lock(m_mxWorker);
    m_bStopEvent = m_bSuspendEvent = m_bFirmwareEvent = m_bParameterEvent = false;
  }
  m_Usb.StopUsb();
  m_bLinked = false;
  m_NetSocket.StartPing();
  m_events.Dispatch({ModelEvent::kNetDefaultsEnabled, -1, 0});
}

// ---------------------------------------------------------------- connection life cycle

void LinkController::QueueProgressStep(std::unique_ptr<CSendData> pFrame) {
  if (!pFrame) return;
  pFrame->SetProgressStep(true);
  pFrame->SetProgressPos(m_nProgressCount);
  m_KTVCommand.QueueCommand(std::move(pFrame));
  ++m_nProgressCount;
}

void LinkController::QueueReadAll(bool bAll) {
  SendLock lock(g_csSend);
  if (!bAll) {
    g_bHandshakeWait = true;
    m_KTVCommand.QueueCommand(BuildSystemRequestFrame(kItemHandshake, 0));
    m_KTVCommand.QueueCommand(BuildSystemRequestFrame(kItemVersion, 0));
    return;
  }
  for (int i = 1; i <= kStoredPresets; ++i)
    QueueProgressStep(BuildSystemRequestFrame(kItemName, i));
  for (int nItem : {kItemName, kItemCurPreset, kItemSourceSet, kItemSystemData, kItemSpkType})
    QueueProgressStep(BuildSystemRequestFrame(nItem, 0));
  const auto& v = g_DevSys.version;
  const bool bSkip8 = v[9] < '0' && v[10] == '0';
  if (!bSkip8) QueueProgressStep(BuildSystemRequestFrame(kItemExtra, 0));
  g_bReadAllDone = !bSkip8;
}

void LinkController::ReadPresetFromDevice(int nPreset) {
  g_bOnline = false;
  if (!m_bLinked) {
    ShowConnectFailed();
    return;
  }
  SendLock lock(g_csSend);
  g_bBulkQueued = false;
  g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(nPreset);
  if (nPreset != 0) {
    m_nProgressCount = 0;
    MuteForTransfer(false);
  }
  for (int i = 0; i < kMusicInputs; ++i)
    QueueProgressStep(BuildRequestFrame(nPreset, kBlockMusic, i, true));
  for (int i = 0; i < kOutputs; ++i) {
    auto pFrame = BuildRequestFrame(nPreset, kBlockOutput, i, true);
    if (!pFrame) continue;
    pFrame->SetProgressStep(true);
    pFrame->SetProgressPos(m_nProgressCount);
    if (i == kOutputs - 1)
      pFrame->SetLastOfRead(true);
    else
      ++m_nProgressCount;
    m_KTVCommand.QueueCommand(std::move(pFrame));
  }
  m_ops.ResetTransferProgress(m_nProgressCount);
  g_bShowTransfer = true;
  if (nPreset != 0) {
    QueueProgressStep(BuildType9Frame(kItemName, 0));
    MuteForTransfer(true);
  }
  m_ops.ShowProgress(nPreset != 0);
  g_bBulkQueued = false;
}

bool LinkController::ConnectUsb() { return m_Usb.ConnectUsb() && UsbOpened(); }

bool LinkController::ConnectUsbByPath(const std::string& strPath) {
  return m_Usb.ConnectUsbByPath(strPath) && UsbOpened();
}

bool LinkController::UsbOpened() {
  m_KTVCommand.ClearQueue();
  m_data.SetAllDirty(false);
  m_nProgressCount = 0;
  m_bLinked = true;
  g_nLinkType = 1;
  QueueReadAll(false);
  m_ops.ShowLinkState(true);
  StartTransferThread();
  return true;
}

void LinkController::ResetLinkState() {
  m_bLinked = false;
  g_bShowTransfer = false;
  g_bOnline = false;
  m_ops.ClearLinkUi();
  m_events.Dispatch({ModelEvent::kLinkClosed});
  g_bSoundFieldSet = false;
  m_data.SetAllDirty(false);  // also clears g_bMasterDirty
  m_ops.ShowLinkState(false);
}

void LinkController::DisconnectUsb() {
  m_Usb.DisconnectUsb();
  ResetLinkState();
  g_nLinkType = 0;
  ResetUsbLinkState();
}

bool LinkController::ConnectNetwork() {
  int nNone = 0;
  if (!g_nLinkType.compare_exchange_strong(nNone, 2)) return false;
  if (m_NetSocket.IsOnLocalSubnet() && m_NetSocket.Connect()) {
    m_KTVCommand.ClearQueue();
    m_data.SetAllDirty(false);
    m_nProgressCount = 0;
    m_bLinked = true;
    {
      SendLock lock(g_csSend);
      g_nLinkState[kNetTransferWord] = 1;
      QueueReadAll(false);
    }
    StartTransferThread();
    m_ops.ShowLinkState(true);
    return true;
  }
  m_NetSocket.Disconnect();
  m_ops.TimedMessage(g_strWifiConnFailCn, g_strWifiConnFailEn, kTimed);
  g_nLinkType = 0;
  return false;
}

bool LinkController::DisconnectNetwork() {
  m_NetSocket.Disconnect();
  ResetLinkState();
  g_nLinkType = 0;
  ResetNetLinkState();
  return true;
}

void LinkController::DisconnectByLinkType() {
  if (g_nLinkType == 1)
    DisconnectUsb();
  else if (g_nLinkType == 2)
    DisconnectNetwork();
}

void LinkController::ShowConnectFailed() {
  // No link type is left once a link has closed; a device request made then (a slot stored,
  // recalled or read) must still say why nothing happened, so it gets the plain failure text.
  if (g_nLinkType == 2)
    m_ops.TimedMessage(g_strWifiConnFailCn, g_strWifiConnFailEn, kTimed);
  else
    m_ops.TimedMessage(g_strUsbConnFailCn, g_strUsbConnFailEn, kTimed);
}

void LinkController::OnConnectButton() {
  g_bHandshakeWait = false;
  if (m_bLinked) {
    StopTransferThread(true);
    std::this_thread::sleep_for(m_times.disconnectPause);
    DisconnectByLinkType();
    return;
  }
  // A failed USB choice from the menu leaves the USB link type set (device arrivals wait for the
  // user); a new press is the user's next choice, which may well be the network.
  if (g_nLinkType == 1 && !m_Usb.IsOpen()) g_nLinkType = 0;
  m_arrUsbMenu.clear();
  m_Usb.EnumerateUsbDevices();
  for (const std::string& strPath : m_Usb.UsbPaths())
    if (m_Usb.IsUsbPathFree(strPath)) m_arrUsbMenu.push_back(strPath);
  const bool bNet = m_NetSocket.IsReachable();
  const std::size_t nFree = m_arrUsbMenu.size();
  auto numbered = [this] {
    std::vector<LinkMenuItem> items;
    for (std::size_t i = 0; i < m_arrUsbMenu.size(); ++i)
      items.push_back(
          {lumora::link::kCmdDeviceFirst + static_cast<int>(i), "USB" + std::to_string(i + 1)});
    return items;
  };
  if (nFree > 0 && bNet) {
    if (nFree == 1) {
      m_ops.ShowLinkMenu({{lumora::link::kCmdUsb, "USB"}, {lumora::link::kCmdNetwork, g_strWifi}});
    } else {
      auto items = numbered();
      items.push_back({lumora::link::kCmdNetwork, m_NetSocket.TargetIp()});
      m_ops.ShowLinkMenu(items);
    }
  } else if (nFree > 0) {
    if (nFree == 1) {
      if (!ConnectUsbByPath(m_arrUsbMenu.front()))
        m_ops.TimedMessage(g_strUsbConnFailCn, g_strUsbConnFailEn, kTimed);
    } else {
      m_ops.ShowLinkMenu(numbered());
    }
  } else if (bNet) {
    ConnectNetwork();
  } else {
    m_ops.TimedMessage(kNoConnectionCn, kNoConnectionEn, kTimed);
  }
}

void LinkController::OnLinkCommand(int nCommand) {
  if (nCommand == lumora::link::kCmdUsb) {
    g_nLinkType = 1;
    if (!ConnectUsb()) m_ops.TimedMessage(g_strUsbConnFailCn, g_strUsbConnFailEn, kTimed);
  } else if (nCommand == lumora::link::kCmdNetwork) {
    ConnectNetwork();
  } else if (nCommand >= lumora::link::kCmdDeviceFirst &&
             nCommand <= lumora::link::kCmdDeviceLast) {
    const auto i = static_cast<std::size_t>(nCommand - lumora::link::kCmdDeviceFirst);
    if (i < m_arrUsbMenu.size() && !ConnectUsbByPath(m_arrUsbMenu[i]))
      m_ops.TimedMessage(g_strUsbConnFailCn, g_strUsbConnFailEn, kTimed);
  }
}

void LinkController::OnStartupConnect() {
  ConnectUsb();
  m_NetSocket.StartPing();
}

void LinkController::OnDeviceArrival(const std::string& strPath) {
  if (g_nLinkType == 0 && !m_bLinked && !g_bUpgrading) ConnectUsbByPath(strPath);
}

void LinkController::OnDeviceRemoval(const std::string& strPath, int nFirmwareCode) {
  const std::string strOpen = m_Usb.UsbPath();
  auto lower = [](std::string s) {
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  if (g_nLinkType != 1 || lower(strPath) != lower(strOpen)) {
    m_Usb.EnumerateUsbDevices();
    return;
  }
  if (!m_Usb.IsActive() || !m_bLinked) return;
  if (nFirmwareCode == '6') {
    m_Usb.StopUsb();
    return;
  }
  if (nFirmwareCode == 255) return;
  m_Usb.StopUsb();
  StopTransferThread(true);
  DisconnectByLinkType();
  if (g_bIapMode) {
    m_ops.TimedMessage(kFwFailCn, kFwFailEn, kTimedWarning);
    m_ops.ShowFirmwareStatus(kFwFailCn, kFwFailEn);
  } else {
    m_ops.TimedMessage(g_strUsbConnFailCn, g_strUsbConnFailEn, kTimed);
    m_events.Dispatch({ModelEvent::kDeviceGone});
  }
  m_Usb.ReleaseUsbDevicePath();
  m_Usb.EnumerateUsbDevices();
  g_bIapMode = false;
}

void LinkController::StopLink() {
  if (!m_bLinked) return;
  StopTransferThread(true);
  DisconnectByLinkType();
}

void LinkController::AbortFirmwareUpdate() {
  StopLink();
  g_bIapMode = false;
  m_ops.TimedMessage(kFwAbortCn, kFwAbortEn, kTimedWarning);
}

// ---------------------------------------------------------------- message handlers

void LinkController::OnDeviceVersion() {
  {
    // The worker writes the version text under the send lock: it is read and cleared in one hold.
    SendLock lock(g_csSend);
    if (lumora::link::IsAcceptedVersion(g_DevSys.version.data())) {
      QueueReadAll(true);
      ReadPresetFromDevice(0);
      g_bOnline = true;
      return;
    }
    g_DevSys.version.fill(' ');
  }
  // Disconnecting waits for the worker, which may want the lock: it is let go first.
  OnConnectButton();
  m_KTVCommand.ClearQueue();
}

void LinkController::OnDeviceReadDone(int nPreset, int nRead) {
  std::vector<lumora::ModelNotice> notices;
  {
    // The model takes the image over; the link's own marks go with it, in the same hold of the
    // lock. The view and its pages hear of it after.
    SendLock lock(g_csSend);
    // A later read has begun writing into the image since (or has ended): what stands there is
    // not this read's. That read's own report takes the image once it is whole.
    const CKTVCommand::ImageRead read = m_KTVCommand.CurrentImageRead();
    if (read.bOpen || read.nNumber != nRead) return;
    const std::uint8_t byModeBefore = g_DevSys.system_data[kEqModeByte];
    notices = lumora::model::TakeDeviceRead(m_data, nPreset);
    // A recalled slot's EQ mode is known only once its data are here; the recall's frames
    // carried what the program held before. The processor is told the mode the pages show.
    if (g_DevSys.system_data[kEqModeByte] != byModeBefore) SetMasterDirty(true);
    g_bOutMapDirty = g_bDataLocked.load();
    // The blocks carry a speaker-type byte of their own, read after the roles: each output
    // takes its role again, so every window shows the one the role table holds.
    lumora::model::ApplySystemRoles(m_data);
    g_bBulkQueued = false;
  }
  g_bOnline = true;
  g_bShowTransfer = false;
  // The read's notices are one change: each page reloads once, after the last.
  lumora::ModelEvents::Batch batch(m_events);
  for (const lumora::ModelNotice& notice : notices) m_events.Dispatch(notice);
}

// The view's preset commands write the presets read into the all-presets file: they are
// connected to the same report, after this handler.
void LinkController::OnPresetsReadDone() { g_bShowTransfer = false; }

void LinkController::QueueSystemCorrections() {
  g_DevSys.system_data[kSourceSwitched] = 0;
  // Only the device's bytes are corrected here: the role table is the GUI thread's, and its
  // handler brings it into line (OnDeviceSystemUpdate).
  if (lumora::model::CorrectSystemRoles())
    m_KTVCommand.QueueCommand(BuildType9Frame(kItemSpkType, 0));
  m_KTVCommand.QueueCommand(BuildType9Frame(kItemName, 0));
}

void LinkController::OnDeviceSystemUpdate() {
  // The roles were read and corrected on the worker; here the objects and the role table follow
  // them, and the view and pages hear of it once the lock is let go.
  bool bMapUnlocked = false;
  int nSource = 0;
  {
    SendLock lock(g_csSend);
    bMapUnlocked = lumora::model::FollowSystemRoles(m_data);
    nSource = g_DevSys.pc_source_set[0];
  }
  // One change: the pages reload once for the system block and the map lock.
  lumora::ModelEvents::Batch batch(m_events);
  m_events.Dispatch({ModelEvent::kSystemUpdated, -1, nSource});
  if (bMapUnlocked) m_events.Dispatch({ModelEvent::kMapLock, -1, 0});
  m_events.Dispatch({ModelEvent::kDeviceInputType, -1, nSource});
}

void LinkController::OnDeviceStatus(int nCount) {
  (void)nCount;
  if (!m_bLinked) return;
  // The worker writes the same bytes when it parses a source-set reply: change them under the
  // send lock, and call the view once it is released.
  bool bSourceChanged = false;
  bool bVolumesChanged = false;
  int nSource = 0;
  {
    SendLock lock(g_csSend);
    auto& src = g_DevSys.pc_source_set;
    nSource = g_nRxSystem[0];
    if (nSource != src[0] && !g_bSourceSwitching) {
      src[0] = static_cast<std::uint8_t>(nSource);
      bSourceChanged = true;
    }
    if (!g_bSourceSwitching) {
      // A byte the user set that has not left yet keeps the user's value, as with any reply.
      const auto take = [&](std::uint8_t& byte, int nItem, std::size_t nByte, int nValue) {
        if (byte == nValue || lumora::model::IsPendingByte(nItem, nByte)) return;
        byte = static_cast<std::uint8_t>(nValue);
        bVolumesChanged = true;
      };
      for (std::size_t i = 2; i <= 7; ++i) take(src[i], kItemSourceSet, i, g_nRxSystem[i]);
      take(g_DevSys.system_data[kMasterOnByte], kItemSystemData, kMasterOnByte, g_nRxSystem[14]);
    }
  }
  lumora::ModelEvents::Batch batch(m_events);
  if (bSourceChanged) m_events.Dispatch({ModelEvent::kDeviceInputType, -1, nSource});
  if (bVolumesChanged) m_events.Dispatch({ModelEvent::kMasterVolume, -1, 0});
}

void LinkController::OnTransferDone() {
  int nType = 0;
  {
    SendLock lock(g_csSend);
    nType = g_DevSys.pc_source_set[0];
  }
  // The device plays the type it had before the transfer: it is sent again and shown.
  SetSystemValue(lumora::model::SystemValue::kInputType, nType);
  m_events.Dispatch({ModelEvent::kDeviceInputType, -1, nType});
  g_bShowTransfer = false;
}

void LinkController::OnNetworkSettingsDone(bool bOk) {
  if (g_nLinkType == 1) {
    g_bShowTransfer = false;
    if (bOk) {
      m_ops.TimedMessage(g_strWifiResetOkCn, g_strWifiResetOkEn, kTimed);
      // An open advanced dialog takes the module's default address (nValue 1).
      m_events.Dispatch({ModelEvent::kNetworkAddress, -1, 1});
    } else {
      m_ops.TimedMessage(g_strWifiResetFailCn, g_strWifiResetFailEn, kTimed);
    }
  } else if (g_nLinkType == 2) {
    // The reset ends the connection; the module comes back at its own address.
    g_strDeviceIp = lumora::model::kDefaultDeviceIp;
    g_nDevicePort = lumora::model::kDefaultDevicePort;
    // Unreachable before the close starts the reachability check again, so that only a ping
    // that finds the module back can mark it reachable.
    m_NetSocket.SetReachable(false);
    OnConnectButton();
    g_strDeviceIp = lumora::model::kDefaultDeviceIp;
    g_nDevicePort = lumora::model::kDefaultDevicePort;
    m_events.Dispatch({ModelEvent::kNetworkAddress, -1, 0});
    m_ops.TimedMessage(g_strWifiConnFailCn, g_strWifiConnFailEn, kTimed);
  }
}

void LinkController::OnLinkLost() {
  if (!m_bLinked) return;
  StopTransferThread(true);
  const bool bUpdating = g_bIapMode;
  g_bIapMode = false;
  // The messages wait for the user in a loop of their own: the link is closed first, so the
  // connect key is ready at once and nothing handled meanwhile meets a half-closed link. The
  // failure text is chosen by the link type that failed.
  const int nLinkType = g_nLinkType;
  DisconnectByLinkType();
  m_KTVCommand.ClearQueue();
  if (bUpdating) {
    m_ops.TimedMessage(kFwFailCn, kFwFailEn, kTimedWarning);
    m_ops.ShowFirmwareStatus(kFwFailCn, kFwFailEn);
  }
  if (nLinkType == 2)
    m_ops.TimedMessage(g_strWifiConnFailCn, g_strWifiConnFailEn, kTimed);
  else
    ShowConnectFailed();
}

void LinkController::OnFirmwareOutdated() {
  if (m_bLinked) {
    StopTransferThread(true);
    DisconnectByLinkType();
  }
  m_ops.TimedMessage(kFwOutdatedCn, kFwOutdatedEn, kTimedWarning);
}

void LinkController::OnDeviceReachable() {
  // Queued: the ping thread is stopped once the reports queued before this one are handled.
  if (ConnectNetwork()) m_pReports->Emit(&LinkReports::networkUp);
}

void LinkController::OnNetworkUp() { m_NetSocket.StopPing(true); }

// ---------------------------------------------------------------- the source-switch guard

void LinkController::BeginSourceSwitch() {
  // Another switch within the guard starts it over: it ends its time after the last switch.
  m_tSourceGuardEnd = m_pGuardClock->Now() + m_times.sourceSwitchGuard;
  g_bSourceSwitching = true;
  if (!m_bOwnGuardTimer) return;
  if (!m_pSourceGuard) {
    m_pSourceGuard = std::make_unique<QTimer>();
    m_pSourceGuard->setSingleShot(true);
    QObject::connect(m_pSourceGuard.get(), &QTimer::timeout, [this] { OnSourceGuardTimer(); });
  }
  m_pSourceGuard->start(m_times.sourceSwitchGuard);
}

void LinkController::OnSourceGuardTimer() {
  const auto left = m_tSourceGuardEnd - m_pGuardClock->Now();
  if (left <= std::chrono::steady_clock::duration::zero()) {
    g_bSourceSwitching = false;
  } else if (m_bOwnGuardTimer) {
    // Qt's timers may wake a little early: wait out the rest.
    m_pSourceGuard->start(std::chrono::ceil<std::chrono::milliseconds>(left));
  }
}

void LinkController::UseSourceGuardClock(const lumora::platform::TickClock& clock) {
  m_pGuardClock = &clock;
  m_bOwnGuardTimer = false;
  if (m_pSourceGuard) m_pSourceGuard->stop();
}

bool LinkController::IsSourceSwitching() const { return g_bSourceSwitching; }

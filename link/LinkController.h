// The device link put together: the I/O worker, the connection life cycle over USB and the
// network, the device senders the pages are given and the handlers of the link's messages. The
// main view's link owns one and delegates its link operations to it; what the link needs the view
// to show goes through LinkViewOps.
//
// Threads: every public operation is for the GUI thread. The worker runs the transfer steps; the
// transports take g_csSend only around their short queue work, so the worker never holds it while
// it waits for the device. What the link's parts report (any thread, never blocking) becomes a
// queued signal of Reports(), which the controller handles itself on the GUI thread: it takes the
// change into the model and announces it on the model-event hub it was given (the view hears it
// first, then the pages), with the send lock free.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/DeviceSenders.h"
#include "link/HidBackend.h"
#include "link/KTVCommand.h"
#include "link/LinkTimes.h"
#include "link/LinkViewOps.h"
#include "link/NetProbe.h"
#include "link/NetSocket.h"
#include "link/NetTransport.h"
#include "link/PresetTransfers.h"
#include "link/UsbPathLocks.h"
#include "link/UsbTransport.h"
#include "model/ModelEvents.h"
#include "platform/TickClock.h"

class CKTV_Data;
class LinkReportQueue;
class QTimer;

namespace lumora::link {
// The device tag; a version text is accepted when its first 10 bytes equal the tag's first 10.
inline constexpr const char* kDeviceTag = "DADO-DA1.00";
inline constexpr int kDeviceTagCompared = 10;
bool IsAcceptedVersion(const std::uint8_t* pVersion);

// Command ids of the link menus.
inline constexpr int kCmdUsb = 732;
inline constexpr int kCmdNetwork = 733;
inline constexpr int kCmdDeviceFirst = 6600;
inline constexpr int kCmdDeviceLast = 6700;
}  // namespace lumora::link

// The device senders: while no link is up they make the model changes and queue nothing.
class LinkController : public lumora::DeviceSenders {
 public:
  // Borrows the parameter set, the hub its notices go to, the view's part, the HID backend and
  // the network probe.
  LinkController(CKTV_Data& data, lumora::ModelEvents& events, LinkViewOps& ops,
                 lumora::link::HidBackend& backend, lumora::link::NetProbe& probe,
                 lumora::link::LinkTimes times = {},
                 std::filesystem::path usbLockFolder = CUsbPathLocks::DefaultFolder());
  ~LinkController() override;
  LinkController(const LinkController&) = delete;
  LinkController& operator=(const LinkController&) = delete;

  CKTVCommand& Command() { return m_KTVCommand; }
  // The road up: the link's reports as queued signals, owned on the GUI thread.
  LinkReportQueue& Reports() { return *m_pReports; }
  CNet_Socket& NetSocket() { return m_NetSocket; }
  CUsbTransport& Usb() { return m_Usb; }
  bool IsLinked() const { return m_bLinked; }
  int ProgressCount() const { return m_nProgressCount; }
  // How often the worker has asked the change walk for a frame; a test waits on it to know that
  // idle turns have passed, however slowly the worker runs.
  int WalkTurns() const { return m_nWalkTurns; }

  // ---- The I/O worker.
  void CreateTransferThread();
  void StartTransferThread();
  // bReset FALSE: the exit's stop (only when a worker exists); TRUE: also resets the link state.
  void StopTransferThread(bool bReset);
  void ResumeWorker();
  bool IsWorkerRunning() const { return m_bWorkerRunning; }
  bool IsWorkerAwake() const { return m_bWorkerAwake; }
  // The firmware update: its step (run on the worker without the send lock while the firmware
  // event is signalled), the events it sets, and the suspend it asks for.
  void SetFirmwareStep(std::function<void(int nLinkType)> fnStep);
  void SignalFirmwareEvent(bool bSet);
  void SignalParameterEvent(bool bSet);
  void SuspendWorker();

  // ---- Connection life cycle.
  void QueueReadAll(bool bAll);
  // Preset 0: the current data, for the connection's read-all (inside its hold of g_csSend);
  // 1..6: the device recalls that stored preset and answers it as the current one.
  void ReadPresetFromDevice(int nPreset);
  bool ConnectUsb();
  bool ConnectUsbByPath(const std::string& strPath);
  void DisconnectUsb();
  bool ConnectNetwork();
  bool DisconnectNetwork();
  void DisconnectByLinkType();
  void ShowConnectFailed();
  void OnConnectButton();
  // Menu commands 732, 733 and 6600..6700.
  void OnLinkCommand(int nCommand);
  void OnStartupConnect();
  void OnDeviceArrival(const std::string& strPath);
  // nFirmwareCode: code of the firmware frame last written (0 outside an update).
  void OnDeviceRemoval(const std::string& strPath, int nFirmwareCode = 0);
  void StopLink();
  void AbortFirmwareUpdate();

  // ---- Device senders (the pages') and the parameter senders of the preset commands.
  void SendCommand(int nCommand, int nIndex) override;
  void SetMasterDirty(bool bSet) override;
  void SetSourceSetDirty(bool bSet) override;
  // While the guard runs, status replies leave the source and the volumes alone. Another switch
  // within it starts the second over: it ends a second after the last switch, not the first.
  void BeginSourceSwitch() override;
  bool IsSourceSwitching() const;
  // The guard measures its second on this clock (the steady clock unless a test hands in one it
  // moves; then the guard's own timer is off and the test calls OnSourceGuardTimer for each tick
  // it wants). The clock must outlive the controller.
  void UseSourceGuardClock(const lumora::platform::TickClock& clock);
  // The guard's timer: ends the guard once its time has passed since the last switch.
  void OnSourceGuardTimer();
  void MuteForTransfer(bool bRestore);
  void SendSpeakerRoles(int nOutput, int nMode) override;
  void DeleteCurrentPreset(int nPreset);
  void RefreshInputPanel() override;
  void SendInputChannel(int nInput) override;
  void SendOutputChannel(int nOutput) override;
  void CopyOutputEq(int nFrom, int nTo);
  void PasteOutputEq(int nFrom, int nTo) override;
  void ResetOutputEq(int nOutput) override;
  // Flat EQ on output nOutput and every output of its link group.
  void ResetLinkedOutputEq(int nOutput) override;
  void ResetInputEq(int nInput) override;
  void SetOutputMixDefaults(int nOutput, int nType) override;

  // ---- Handlers of the link's reports (GUI thread).
  void OnDeviceVersion();
  // nRead: the number of the read the report ends; a read that is no longer the image's is left.
  void OnDeviceReadDone(int nPreset, int nRead);
  void OnPresetsReadDone();
  void OnDeviceSystemUpdate();
  void OnDeviceStatus(int nCount);
  void OnTransferDone();
  void OnNetworkSettingsDone(bool bOk);
  void OnLinkLost();
  void OnFirmwareOutdated();
  void OnDeviceReachable();
  void OnNetworkUp();

  // ---- Whole-preset transfers of the preset commands (GUI thread). Each tests the link, queues
  // through CPresetTransfers under g_csSend and starts the transmission window.
  // The current preset as preset nPreset; without a link only a stored preset (1..6) says so.
  // False when nothing was queued.
  bool SendAllToDevice(int nPreset, bool bFromModel);
  // The current preset and the six stored presets; the caller holds g_csSend.
  void SendAllPresets();
  // The 84 reads of the six stored presets; their end reports presetsReadDone.
  bool QueueStoredPresetReads();

 private:
  class Poster;
  void TransferThreadProc();
  void ParameterStep();
  static bool NetLinkUp();
  // Any thread: a report of the link's parts becomes its queued signal.
  void Report(lumora::link::LinkReport what, int nValue);
  // The worker's share of a system update: deduplicated roles sent back, the preset name asked
  // for. Runs inside the parser, which holds g_csSend.
  void QueueSystemCorrections();
  void QueueProgressStep(std::unique_ptr<CSendData> pFrame);
  // After the factory reset was queued (g_csSend held): the processor read again once it answers.
  void QueueReadAfterReset();
  // After a whole-preset transfer was queued (g_csSend held): its progress range and the window.
  void ShowBulkTransfer();
  // Output nOutput's block filled from the model and queued whole (g_csSend held).
  void QueueOutputBlock(int nOutput);
  void ResetLinkState();
  // A USB device is open: clear, handshake, start the worker.
  bool UsbOpened();

  CKTV_Data& m_data;
  lumora::ModelEvents& m_events;
  LinkViewOps& m_ops;
  const lumora::link::LinkTimes m_times;
  std::unique_ptr<LinkReportQueue> m_pReports;
  std::unique_ptr<Poster> m_pPoster;

  CKTVCommand m_KTVCommand;
  CUsbPathLocks m_UsbLocks;
  CUsbTransport m_Usb;
  CNet_Socket m_NetSocket;
  CNetTransport m_Net;
  CPresetTransfers m_Transfers;

  // GUI thread.
  bool m_bLinked = false;
  int m_nProgressCount = 0;
  std::uint8_t m_nSavedMasterOn = 0;
  int m_nSavedChannelOn = 0;
  std::vector<std::string> m_arrUsbMenu;
  // The one-second guard after an input-source switch (made on the first switch).
  std::unique_ptr<QTimer> m_pSourceGuard;
  const lumora::platform::TickClock* m_pGuardClock = &lumora::platform::SteadyClock();
  bool m_bOwnGuardTimer = true;
  lumora::platform::TickClock::TimePoint m_tSourceGuardEnd{};

  // A report is emitted under this mutex and its handler takes it once before it runs: Qt's
  // event queue is invisible to the race checker, and this makes what the reporting thread wrote
  // before the report visibly come before what the handler reads.
  std::mutex m_mxReports;
  void TakeReport() { std::lock_guard lock(m_mxReports); }

  // The worker and its four events (stop, suspend, firmware, parameter) under m_mxWorker.
  std::thread m_worker;
  std::mutex m_mxWorker;
  std::condition_variable m_cvWorker;
  bool m_bStopEvent = false;
  bool m_bSuspendEvent = false;
  bool m_bFirmwareEvent = false;
  bool m_bParameterEvent = false;
  bool m_bResume = false;
  std::atomic<bool> m_bWorkerRunning{false};
  std::atomic<bool> m_bWorkerAwake{true};
  // Link lost has been posted for this worker; it idles until stopped.
  std::atomic<bool> m_bLostPosted{false};
  std::atomic<int> m_nWalkTurns{0};
  std::function<void(int)> m_fnFirmwareStep;
};

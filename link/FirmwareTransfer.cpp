#include "link/FirmwareTransfer.h"

#include <algorithm>
#include <mutex>

#include "link/LinkGlobals.h"
#include "link/LinkTrace.h"
#include "link/NetSocket.h"
#include "link/UsbReport.h"
#include "link/UsbTransport.h"
#include "model/Globals.h"

using namespace lumora::model;
using lumora::link::FwMs;

namespace {
// The erase request may be tried more often than any other packet over USB.
constexpr int kMaxUsbEraseTries = 4;
constexpr int kMaxTries = 2;
constexpr std::intptr_t kFirmwareDoneParam = 0x39;

UsbReport EnterReport() {
  UsbReport report{};
  for (int i = 1; i + 1 < kUsbReportSize; i += 2) {
    report[i] = kFwEnterA;
    report[i + 1] = kFwEnterB;
  }
  return report;
}
}  // namespace

int lumora::link::UsbFirmwareWaits(unsigned nCode) {
  switch (nCode) {
    case HEXApply:
      return 3;
    case HEXStart:
      return 8;
    case HEXData:
      return 2;
    case HEXEnd:
      return 2;
    case IAP_DSP_REQUEST_INFO:
      return 40;
    case kFwDspDataCode:
      return 10;
    case IAP_DSP_END_INF:
      return 20;
    default:
      return 2;
  }
}

FwMs lumora::link::NetFirmwareTimeout(unsigned nCode) {
  switch (nCode) {
    case HEXApply:
      return FwMs(10000);
    case HEXStart:
      return FwMs(8000);
    case HEXData:
      return FwMs(2000);
    case IAP_DSP_REQUEST_INFO:
      return FwMs(50000);
    case kFwDspDataCode:
      return FwMs(10000);
    case IAP_DSP_END_INF:
      return FwMs(8000);
    default:
      return FwMs(2000);
  }
}

CFirmwareTransfer::CFirmwareTransfer(CFirmwareImage& image, CKTVCommand& command,
                                     lumora::link::FirmwareTimes times,
                                     lumora::link::LinkClock& clock)
    : m_image(image), m_command(command), m_times(times), m_clock(clock) {}

void CFirmwareTransfer::Start() {
  g_bFirmwareHasDsp = m_image.HasDsp();
  g_bFirmwareHasMcu = m_image.HasMcu();
  g_bFirmwareDone = false;
  m_bFailed = false;
  m_bStop = false;
}

bool CFirmwareTransfer::Stopping() const { return m_bStop || g_bUpgradeClosing; }

bool CFirmwareTransfer::Wait(FwMs ms) const {
  constexpr FwMs kSlice{10};
  const auto end = m_clock.Now() + ms;
  while (!Stopping()) {
    const auto now = m_clock.Now();
    if (now >= end) return true;
    m_clock.SleepFor(std::min(kSlice, std::chrono::ceil<FwMs>(end - now)));
  }
  return false;
}

void CFirmwareTransfer::LinkLost(std::intptr_t lParam) {
  // One report per transfer: the view ends update mode on the first.
  if (m_bFailed.exchange(true)) return;
  qCDebug(lcLink) << "firmware transfer lost, code" << m_image.m_nFwCode;
  if (LinkView* pOwner = m_command.GetOwner())
    pOwner->Report(lumora::link::LinkReport::kLinkLost, static_cast<int>(lParam));
}

void CFirmwareTransfer::Status(const char* pszCn, const char* pszEn) {
  UpgradeProgress* pBar = g_pUpgradeProgress.load();
  if (pBar && !g_bUpgradeClosing) pBar->SetText(g_bChineseUi ? pszCn : pszEn);
}

void CFirmwareTransfer::PopHead() { m_command.PopSentCommand(); }

CFirmwareTransfer::Head CFirmwareTransfer::TakeHead(bool bRewind) {
  std::lock_guard lock(g_csSend);
  if (m_command.GetHead() == nullptr)
    for (auto& p : m_image.BuildNextFirmwarePackets()) m_command.QueueCommand(std::move(p));
  CSendData* pHead = m_command.GetHead();
  if (!pHead) return {};
  m_image.m_nFwCode = pHead->GetCode();
  pHead->SetTries(pHead->GetTries() + 1);
  if (bRewind) pHead->RewindCursor();
  return {pHead->GetCode(), pHead->GetTries()};
}

CFirmwareTransfer::Head CFirmwareTransfer::NextPacket(bool bRewind, int nMaxEraseTries) {
  const Head head = TakeHead(bRewind);
  if (head.nCode == 0) {
    m_clock.SleepFor(m_times.idleWait);
    return {};
  }
  if (head.nTries > (head.nCode == IAP_DSP_REQUEST_INFO ? nMaxEraseTries : kMaxTries)) {
    LinkLost();
    return {};
  }
  return head;
}

bool CFirmwareTransfer::RejectionEndsUpdate(unsigned nCode) {
  // A rejected erase goes again on the next step (the parser rewound it), unless the parser
  // gave up on it after its own count of rejections and reported the link lost.
  std::lock_guard lock(g_csSend);
  const CSendData* pHead = m_command.GetHead();
  return nCode != IAP_DSP_REQUEST_INFO || !pHead || pHead->GetCode() != nCode;
}

// ---- USB

void CFirmwareTransfer::UsbFirmwareStep(CUsbTransport& usb) {
  if (m_bFailed || m_bStop) return;
  m_liStart = m_clock.Now();
  if (UsbFirmwareWrite(usb)) UsbFirmwareRead(usb);
}

bool CFirmwareTransfer::UsbFirmwareWrite(CUsbTransport& usb) {
  std::shared_ptr<lumora::link::HidDevice> pDevice = usb.Device();
  if (!pDevice || !usb.IsActive()) return false;
  const Head head = NextPacket(false, kMaxUsbEraseTries);
  if (head.nCode == 0) return false;

  if (head.nCode == kFwEnterCode) {
    // The pattern is repeated until the device has surely seen it; it restarts into its loader
    // meanwhile, so failed writes are expected and its reply is never read.
    const UsbReport report = EnterReport();
    Status("连接Usb", "Connected Usb");
    bool bGone = false;
    while (m_clock.Now() - m_liStart <= m_times.usbEnterBurst && !Stopping()) {
      if (!bGone && pDevice->Write(report) < 0) bGone = true;
      m_clock.SleepFor(m_times.reportGap);
    }
    PopHead();
    // The loader comes up as a new device: wait for it as after the apply packet, and talk to it,
    // not to the handle of the old firmware.
    if (bGone) ReopenAfterRestart(usb);
    return false;
  }

  UsbReport report{};
  {
    std::lock_guard lock(g_csSend);
    CSendData* pHead = m_command.GetHead();
    if (!pHead) return false;  // the queue was cleared meanwhile
    if (!FillUsbReport(*pHead, report)) return true;
  }
  if (pDevice->Write(report) < 0) {
    // The device is gone mid-update: report it, never carry on into another device.
    usb.StopUsb();
    LinkLost();
    return false;
  }
  m_clock.SleepFor(m_times.reportGap);
  return true;
}

void CFirmwareTransfer::UsbFirmwareRead(CUsbTransport& usb) {
  std::shared_ptr<lumora::link::HidDevice> pDevice = usb.Device();
  if (!pDevice) return;
  const unsigned nCode = m_image.m_nFwCode;
  if (nCode == IAP_DSP_REQUEST_INFO) Status("擦除中......", "Erasing......");
  const auto limit = m_times.usbWaitUnit * lumora::link::UsbFirmwareWaits(nCode);
  bool bGone = false;
  while (!Stopping() && usb.IsActive()) {
    std::uint8_t report[lumora::link::kHidReportSize] = {};
    const int n = pDevice->Read(report, static_cast<int>(m_times.usbWaitUnit.count()));
    if (Stopping()) return;
    if (n < 0) {
      bGone = true;
      break;
    }
    if (n > 0 && std::any_of(report + 1, report + n, [](std::uint8_t b) { return b != 0; }) &&
        report[9] == static_cast<std::uint8_t>(nCode)) {
      if (m_command.OnUsbReport(report) == 1) break;
      if (m_command.LastWasRejection()) {
        if (RejectionEndsUpdate(nCode)) {
          usb.StopUsb();
          LinkLost();
        }
        return;
      }
    }
    if (m_clock.Now() - m_liStart > limit) {
      bGone = nCode == HEXApply;  // the restart below decides
      if (!bGone) {
        usb.StopUsb();
        LinkLost();
        return;
      }
      break;
    }
  }
  if (nCode == HEXApply && usb.IsActive() && !Stopping()) {
    ReopenAfterRestart(usb);
  } else if (bGone && !Stopping()) {
    usb.StopUsb();
    LinkLost();
  }
}

void CFirmwareTransfer::ReopenAfterRestart(CUsbTransport& usb) {
  // The device restarts (after the apply packet whether or not its answer came) and enumerates
  // again; it is given the whole restart time before it is looked for.
  if (!Wait(m_times.applyRestart)) return;
  usb.ReleaseUsbDevicePath();
  Reopen(usb);
}

bool CFirmwareTransfer::Reopen(CUsbTransport& usb) {
  if (usb.ReopenUsb()) return true;
  LinkLost();
  return false;
}

// ---- Network

void CFirmwareTransfer::NetFirmwareStep(CNet_Socket& socket) {
  if (m_bFailed || m_bStop) return;
  if (!socket.IsReachable()) {
    m_clock.SleepFor(m_times.unreachableWait);
    return;
  }
  m_liStart = m_clock.Now();
  if (NetFirmwareWrite(socket)) NetFirmwareRead(socket);
}

bool CFirmwareTransfer::NetFirmwareWrite(CNet_Socket& socket) {
  if (!socket.IsReachable()) return false;
  const Head head = NextPacket(true, kMaxTries);
  if (head.nCode == 0) return false;

  if (head.nCode == kFwEnterCode) {
    const UsbReport report = EnterReport();
    Status("连接网络", "Connected NetWork");
    while (m_clock.Now() - m_liStart <= m_times.netEnterBurst && !Stopping()) {
      if (!socket.SendBytes(report)) {
        socket.Disconnect();
        if (Wait(m_times.netResetWait)) socket.Connect();
      }
      m_clock.SleepFor(m_times.reportGap);
    }
    PopHead();
    return false;
  }

  // Sent as the same 65-byte reports that would go to USB, one send each.
  for (;;) {
    UsbReport report{};
    {
      std::lock_guard lock(g_csSend);
      CSendData* pHead = m_command.GetHead();
      if (!pHead) return false;
      if (!FillUsbReport(*pHead, report)) return true;
    }
    if (socket.SendBytes(report)) continue;
    socket.Disconnect();
    m_command.ResetReceiver();
    if (!Wait(m_times.netResendWait)) return false;
    if (!socket.IsReachable() || !socket.Connect()) {
      LinkLost();
      return false;
    }
    m_command.RewindHead();
  }
}

void CFirmwareTransfer::NetFirmwareRead(CNet_Socket& socket) {
  const unsigned nCode = m_image.m_nFwCode;
  if (nCode == HEXEnd) {
    // The loader restarts at once after the end packet and does not answer over the network.
    UpgradeProgress* pBar = g_pUpgradeProgress.load();
    if (pBar && !g_bUpgradeClosing) pBar->SetPos(pBar->Upper());
    Status(g_strFwDoneCn, g_strFwDoneEn);
    g_bFirmwareDone = true;
    PopHead();
    if (LinkView* pOwner = m_command.GetOwner())
      pOwner->Report(lumora::link::LinkReport::kFirmwareDone, kFirmwareDoneParam);
    return;
  }
  if (nCode == IAP_DSP_REQUEST_INFO) Status("擦除中......", "Erasing......");
  const FwMs timeout = lumora::link::NetFirmwareTimeout(nCode) * m_times.nNetTimeoutPermille / 1000;
  if (!socket.SetReceiveTimeout(static_cast<int>(timeout.count()))) {
    LinkLost();
    return;
  }
  while (!Stopping()) {
    int nCount = -1;
    const int nResult = socket.ReceiveShort(&nCount);
    if (nResult == CNet_Socket::kReset || nResult == CNet_Socket::kAborted ||
        nResult == CNet_Socket::kTimedOut) {
      if (nResult != CNet_Socket::kTimedOut && !Wait(m_times.netResetWait)) return;
      socket.Disconnect();
      m_command.ResetReceiver();
      if (!socket.IsReachable() || !socket.Connect()) {
        g_nLinkState[kNetTransferWord] = 0;
        LinkLost();
      }
      return;
    }
    if (nCount <= 0) return;
    if (m_command.OnNetworkBytes(socket.Received(nCount)) == 1) return;
    if (m_command.LastWasRejection()) {
      if (RejectionEndsUpdate(nCode)) LinkLost();
      return;
    }
  }
}

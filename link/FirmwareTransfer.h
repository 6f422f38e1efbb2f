// The firmware step the I/O worker runs in update mode, over USB or the network: one packet per
// step, the next batch built whenever the queue runs empty.
//
// The worker calls UsbFirmwareStep or NetFirmwareStep in its loop instead of the parameter step
// while g_bIapMode is set, without g_csSend (the step takes it only around the queue), and stops
// calling once HasFailed() or g_bIapMode drops. The view ends update mode on the firmware-done or
// link-lost report; after a failure this object sends nothing more until the next Start.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "link/KTVCommand.h"
#include "link/LinkClock.h"
#include "model/frames/FirmwareImage.h"

class CUsbTransport;
class CNet_Socket;

namespace lumora::link {

using FwMs = std::chrono::milliseconds;

// The device's waits; tests shorten them.
struct FirmwareTimes {
  // How long the enter pattern is repeated, and the gap between two of its reports.
  FwMs usbEnterBurst{1000};
  FwMs netEnterBurst{4000};
  FwMs reportGap{5};
  // Pause of a step that found nothing to send; pause while the network is unreachable.
  FwMs idleWait{50};
  FwMs unreachableWait{100};
  // One unit of a packet's allowed wait over USB (the waits are counted in these).
  FwMs usbWaitUnit{1000};
  // The device restarts into its loader after the apply packet (and after the enter pattern).
  FwMs applyRestart{5000};
  // Network: after a reset connection, and after a failed send before reconnecting.
  FwMs netResetWait{2000};
  FwMs netResendWait{1000};
  // Network receive time-outs are the device's own per code; scaled by this factor over 1000.
  int nNetTimeoutPermille = 1000;
};

// The allowed wait of a packet over USB, in units of usbWaitUnit; and its network receive time-out.
int UsbFirmwareWaits(unsigned nCode);
FwMs NetFirmwareTimeout(unsigned nCode);

}  // namespace lumora::link

class CFirmwareTransfer {
 public:
  CFirmwareTransfer(CFirmwareImage& image, CKTVCommand& command,
                    lumora::link::FirmwareTimes times = {},
                    lumora::link::LinkClock& clock = lumora::link::SteadyClock());

  // A fresh transfer of the loaded image may run: publishes what the image holds for the reply
  // parser and forgets an earlier end or failure.
  void Start();
  // The step reported the link lost (or the parser dropped a rejected packet): send nothing more.
  bool HasFailed() const { return m_bFailed; }
  // Any thread: a running step gives up its waits at once (the update is being cancelled or the
  // worker stops), so stopping never waits out a device restart.
  void Stop() { m_bStop = true; }

  // One packet over USB: write half, then read half when the packet went out.
  void UsbFirmwareStep(CUsbTransport& usb);
  bool UsbFirmwareWrite(CUsbTransport& usb);
  void UsbFirmwareRead(CUsbTransport& usb);

  // One packet over the network.
  void NetFirmwareStep(CNet_Socket& socket);
  bool NetFirmwareWrite(CNet_Socket& socket);
  void NetFirmwareRead(CNet_Socket& socket);

 private:
  // The head packet (building the next batch when the queue is empty): its code and try count
  // after this try, or code 0 when there is nothing to send.
  struct Head {
    unsigned nCode = 0;
    int nTries = 0;
  };
  Head TakeHead(bool bRewind);
  // TakeHead with the step's rules: a pause when there is nothing to send, the link reported lost
  // after too many tries; code 0 in either case.
  Head NextPacket(bool bRewind, int nMaxEraseTries);
  bool RejectionEndsUpdate(unsigned nCode);
  void LinkLost(std::intptr_t lParam = 0);
  void Status(const char* pszCn, const char* pszEn);
  void ReopenAfterRestart(CUsbTransport& usb);
  // Reopens the device after it restarted; a failure is reported as a lost link.
  bool Reopen(CUsbTransport& usb);
  void PopHead();

  CFirmwareImage& m_image;
  CKTVCommand& m_command;
  const lumora::link::FirmwareTimes m_times;
  lumora::link::LinkClock& m_clock;
  // Waits in short slices; false when Stop or a cancel cut it short.
  bool Wait(lumora::link::FwMs ms) const;
  bool Stopping() const;

  std::atomic<bool> m_bFailed{false};
  std::atomic<bool> m_bStop{false};
  lumora::link::LinkClock::TimePoint m_liStart{};
};

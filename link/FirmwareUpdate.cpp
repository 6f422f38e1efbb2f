/*
 * Runs firmware update mode on top of the link controller. The constructor plugs a step into the
 * controller's worker: link type 1 sends the image over USB, any other type over the network
 * socket. The enter methods open the link and then call StartWorker. OnFirmwareDone and the
 * destructor stop the transfer before the worker thread, and g_bIapMode is raised in StartWorker
 * and lowered again in OnFirmwareDone.
 */
#include "link/FirmwareUpdate.h"

#include "link/LinkController.h"
#include "model/Globals.h"

CFirmwareUpdate::CFirmwareUpdate(LinkController& link, lumora::link::FirmwareTimes times,
                                 lumora::link::LinkClock& clock)
    : m_link(link), m_transfer(m_image, link.Command(), times, clock) {
  m_link.SetFirmwareStep([this](int nLinkType) {
    if (nLinkType == 1)
      m_transfer.UsbFirmwareStep(m_link.Usb());
    else
      m_transfer.NetFirmwareStep(m_link.NetSocket());
  });
}

CFirmwareUpdate::~CFirmwareUpdate() {
  m_transfer.Stop();
  m_link.StopTransferThread(true);
  m_link.SetFirmwareStep(nullptr);
}

void CFirmwareUpdate::StartWorker() {
  // The queue is cleared before update mode is switched on, so no frame queued earlier reaches the
  // loader, and QueueCommand refuses new non-firmware frames from then on.
  m_link.Command().ClearQueue();
  g_bIapMode = true;
  m_transfer.Start();
  m_link.StartTransferThread();
  m_link.SignalFirmwareEvent(true);
}

bool CFirmwareUpdate::EnterUsbUpdate(const std::string& strPath) {
  if (!m_link.Usb().ConnectUsbByPath(strPath)) return false;
  StartWorker();
  return true;
}

bool CFirmwareUpdate::EnterNetworkUpdate() {
  CNet_Socket& socket = m_link.NetSocket();
  if (!socket.IsReachable() || !socket.Connect()) return false;
  g_nLinkType = 2;
  g_nLinkState[kNetTransferWord] = 1;
  StartWorker();
  return true;
}

bool CFirmwareUpdate::IsFinished() {
  // The step builds the next packets and queues them in one hold of the lock, and takes a packet
  // off the queue only once it is answered.
  std::lock_guard lock(g_csSend);
  return m_image.IsFinished() && m_link.Command().GetHead() == nullptr;
}

void CFirmwareUpdate::OnFirmwareDone() {
  m_transfer.Stop();
  m_link.StopTransferThread(true);
  g_bIapMode = false;
  m_link.DisconnectByLinkType();
}

#include "link/NetTransport.h"

#include <mutex>
#include <vector>

#include "link/LinkTrace.h"
#include "model/Globals.h"

using Clock = std::chrono::steady_clock;

CNetTransport::CNetTransport(CNet_Socket& socket, CKTVCommand& command,
                             lumora::link::LinkTimes times)
    : m_socket(socket), m_command(command), m_times(times) {}

void CNetTransport::Post(lumora::link::LinkReport what, std::intptr_t nValue) {
  if (LinkView* pOwner = m_command.GetOwner()) pOwner->Report(what, static_cast<int>(nValue));
}

void CNetTransport::LinkLost(std::intptr_t lParam) {
  g_nLinkState[kNetTransferWord] = 0;
  Post(lumora::link::LinkReport::kLinkLost, lParam);
}

void CNetTransport::Reconnect() {
  m_socket.Disconnect();
  // Half a reply from the old connection must not be joined to the new one's bytes.
  m_command.ResetReceiver();
  if (!m_active.Pause(m_times.reconnect)) return;
  m_socket.Connect();
}

void CNetTransport::NetTransferStep() {
  m_liStart = Clock::now();
  if (NetWrite()) NetRead();
}

bool CNetTransport::NetWrite() {
  std::vector<std::uint8_t> frame;
  bool bNotify = false;
  {
    std::lock_guard lock(g_csSend);
    CSendData* pHead = m_command.GetHead();
    if (!pHead) {
      if (m_pSource) m_command.QueueCommand(m_pSource->SendNextChanged());
      return false;
    }
    if (pHead->GetCode() != 0) return false;  // a firmware packet: the firmware step's
    const int nTries = pHead->GetTries() + 1;
    pHead->SetTries(nTries);
    if (nTries > kMaxSends) {
      if (nTries == kMaxSends + 1) LinkLost(0);
      return false;
    }
    pHead->RewindCursor();
    frame.assign(pHead->Bytes().begin(), pHead->Bytes().end());
    bNotify = pHead->IsNotify();
  }

  if (!m_socket.SendBytes(frame)) {
    qCDebug(lcLink) << "network send failed; reconnecting";
    Reconnect();
    return false;
  }
  if (bNotify) {
    // The WiFi module restarts with its factory settings and never answers. The frame leaves the
    // queue now, or the next step would reset the module a second time.
    {
      std::lock_guard lock(g_csSend);
      CSendData* pHead = m_command.GetHead();
      if (pHead && pHead->IsNotify()) m_command.PopSentCommand();
    }
    if (!m_active.Pause(m_times.wifiResetRestart)) return false;
    g_bShowTransfer = false;
    if (!m_active.Pause(m_times.wifiResetSettle)) return false;
    Post(lumora::link::LinkReport::kNetworkSettingsDone, 0);
    return false;
  }
  return true;
}

bool CNetTransport::NetRead() {
  while (m_active.IsRunning()) {
    int nCount = -1;
    const int nResult = m_socket.ReceiveReply(&nCount);
    if (nResult == CNet_Socket::kTimedOut || nResult == CNet_Socket::kReset ||
        nResult == CNet_Socket::kAborted) {
      // A silent device and a closed connection alike: reconnect while the subnet is there.
      if (m_socket.IsOnLocalSubnet()) {
        Reconnect();
        return false;
      }
      LinkLost(0);
      return true;
    }
    if (nCount > 0) {
      // A rejected frame goes again on the next step.
      if (m_command.OnNetworkBytes(m_socket.Received(nCount)) == 1) return true;
      if (m_command.LastWasRejection()) return true;
    }
    if (Clock::now() - m_liStart > m_times.stepLimit) {
      if (m_socket.IsOnLocalSubnet()) {
        Reconnect();
        return false;
      }
      LinkLost(kLostStepLimit);
      return false;
    }
  }
  return false;
}

/*
 * Implements the network link's TCP client and its reachability check. Connect needs m_bReachable
 * and a fresh ping, reads the target under m_mxTarget, opens a socket with the configured
 * time-outs and installs it through ReplaceSocket, which is also how Disconnect closes. Sends and
 * receives hold m_mxSock for the whole system call, so closing first takes m_mxClose and shuts the
 * socket down to wake a blocked receive before it waits for m_mxSock. CheckLink, run by the ping
 * thread, combines the probe's adapters, a subnet match and a ping to set m_bReachable and report
 * to the view.
 */
#include "link/NetSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "link/LinkGlobals.h"
#include "link/LinkTrace.h"
#include "link/PingNetThread.h"
#include "model/Globals.h"

using lumora::link::IsDottedIpv4;

namespace {
// Splits milliseconds into seconds and microseconds: 1500 gives {1, 500000}.
timeval ToTimeval(int nMs) { return timeval{nMs / 1000, (nMs % 1000) * 1000}; }

// The four octets of a dotted address, most significant first; false for anything else.
bool Octets(const std::string& strIp, std::uint8_t (&octets)[4]) {
  in_addr addr{};
  // Both checks must pass before the octets are taken.
  if (!IsDottedIpv4(strIp) || inet_pton(AF_INET, strIp.c_str(), &addr) != 1) return false;
  const std::uint32_t n = ntohl(addr.s_addr);
  for (int i = 0; i < 4; ++i) octets[i] = static_cast<std::uint8_t>(n >> (24 - 8 * i));
  return true;
}
}  // namespace

CNet_Socket::CNet_Socket(lumora::link::NetProbe& probe, LinkView* pView,
                         lumora::link::LinkTimes times)
    : m_probe(probe),
      m_pView(pView),
      m_times(times),
      m_strTargetIp(g_strDeviceIp),
      m_nTargetPort(g_nDevicePort),
      m_pPingThread(std::make_unique<CPing_Net_Thread>(*this)) {}

CNet_Socket::~CNet_Socket() {
  // The thread goes first: a check in progress still uses this object.
  m_pPingThread.reset();
  // With the thread gone, this closes any open socket.
  Disconnect();
}

void CNet_Socket::SetTarget(const std::string& strIp, int nPort) {
  std::lock_guard lock(m_mxTarget);
  m_strTargetIp = strIp;
  m_nTargetPort = nPort;
}

std::string CNet_Socket::TargetIp() const {
  std::lock_guard lock(m_mxTarget);
  return m_strTargetIp;
}

bool CNet_Socket::Connect() {
  // A device that is not marked reachable is not even pinged; a reachable one must still answer
  // now.
  if (!m_bReachable || !PingTarget()) return false;
  sockaddr_in addr{};
  {
    std::lock_guard lock(m_mxTarget);
    // Address and port are checked and copied under the same lock, so a concurrent SetTarget
    // cannot pair an old address with a new port; a refusal leaves any current socket untouched.
    if (!IsDottedIpv4(m_strTargetIp) || m_nTargetPort < 1 || m_nTargetPort > 65535) return false;
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(m_nTargetPort));
    inet_pton(AF_INET, m_strTargetIp.c_str(), &addr.sin_addr);
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Small buffers and no coalescing, so each frame leaves at once.
  const int nZero = 0, nOne = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &nZero, sizeof nZero);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &nZero, sizeof nZero);
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof nOne);
  // The send time-out also bounds the connect.
  const timeval send = ToTimeval(static_cast<int>(m_times.sendTimeout.count()));
  const timeval recv = ToTimeval(static_cast<int>(m_times.recvTimeout.count()));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
  // Only a failed receive time-out or a failed connect counts; either way the new descriptor is
  // closed.
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &recv, sizeof recv) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    qCDebug(lcLink) << "connect failed, errno" << errno;
    ::close(fd);
    Disconnect();  // no connection to an earlier target stays behind a failed connect
    return false;
  }
  // Any earlier connection is closed as the new one takes its place.
  ReplaceSocket(fd);
  return true;
}

void CNet_Socket::ReplaceSocket(int fd) {
  // ReplaceSocket is the only writer of m_sock and runs under m_mxClose, so reading m_sock here
  // without m_mxSock sees a stable value.
  std::lock_guard closing(m_mxClose);
  // Wakes a receive in progress, which holds m_mxSock until it returns.
  if (m_sock >= 0) ::shutdown(m_sock, SHUT_RDWR);
  std::lock_guard lock(m_mxSock);
  // Closed only under m_mxSock, so no send or receive still uses the descriptor.
  if (m_sock >= 0) ::close(m_sock);
  m_sock = fd;
}

bool CNet_Socket::Disconnect() {
  // Repeated calls are harmless: with m_sock at -1 there is nothing to shut down or close.
  ReplaceSocket(-1);
  return true;
}

bool CNet_Socket::IsConnected() const {
  std::lock_guard lock(m_mxSock);
  return m_sock >= 0;
}

bool CNet_Socket::SendBytes(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(m_mxSock);
  if (m_sock < 0) return false;
  // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a partial send is a
  // failure and the rest is not sent.
  const ssize_t n = ::send(m_sock, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return n == static_cast<ssize_t>(bytes.size());
}

int CNet_Socket::Receive(std::size_t nMax, int* pCount) {
  std::lock_guard lock(m_mxSock);
  *pCount = -1;
  // No socket reads like an unrecognised error: 0, with *pCount at -1.
  if (m_sock < 0) return 0;
  const ssize_t n = ::recv(m_sock, m_byRxBuf.data(), nMax, 0);
  if (n > 0) {
    *pCount = static_cast<int>(n);
    return *pCount;
  }
  // A peer that closed the connection reads as a reset at once, not as endless empty reads.
  if (n == 0) return kReset;
  switch (errno) {
    case EAGAIN:
      return kTimedOut;  // SO_RCVTIMEO ran out
    case ECONNABORTED:
      return kAborted;
    case ECONNRESET:
    case EPIPE:
      return kReset;
    default:
      // Any other errno, for example EINTR, gives 0 and leaves *pCount at -1.
      return 0;
  }
}

int CNet_Socket::ReceiveReply(int* pCount) { return Receive(kRxBufSize, pCount); }

int CNet_Socket::ReceiveShort(int* pCount) { return Receive(kShortReceive, pCount); }

std::span<const std::uint8_t> CNet_Socket::Received(int nCount) const {
  if (nCount <= 0) return {};
  // Clamped to the buffer: a count of 500 yields 400 bytes.
  return {m_byRxBuf.data(), std::min(static_cast<std::size_t>(nCount), kRxBufSize)};
}

bool CNet_Socket::SetReceiveTimeout(int nMs) {
  {
    std::lock_guard lock(m_mxSock);
    const timeval tv = ToTimeval(nMs);
    if (m_sock >= 0 && ::setsockopt(m_sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0)
      return true;
  }
  // Called after m_mxSock is released: Disconnect takes m_mxClose and then m_mxSock, and would
  // block on a lock this thread still held.
  Disconnect();
  return false;
}

bool CNet_Socket::IsOnTargetSubnet(const std::string& strAdapterIp, const std::string& strMask,
                                   const std::string& strDeviceIp) {
  std::uint8_t mask[4], adapter[4], device[4];
  if (!Octets(strMask, mask) || !Octets(strAdapterIp, adapter) || !Octets(strDeviceIp, device))
    return false;
  int nCounted = 0;
  for (int i = 0; i < 4; ++i) {
    if (mask[i] != 255) continue;
    ++nCounted;
    if (adapter[i] != device[i]) return false;
  }
  return nCounted > 0;
}

bool CNet_Socket::IsOnLocalSubnet() {
  const std::string strDevice = TargetIp();
  if (!IsDottedIpv4(strDevice)) return false;
  for (const lumora::link::NetAdapter& adapter : m_probe.Adapters())
    if (IsOnTargetSubnet(adapter.strIp, adapter.strMask, strDevice)) return true;
  return false;
}

bool CNet_Socket::PingTarget() {
  const std::string strDevice = TargetIp();
  if (!IsDottedIpv4(strDevice)) {
    qCDebug(lcLink) << "device address is not a dotted IPv4 address";
    return false;
  }
  return m_probe.Ping(strDevice, m_times.pingLimit);
}

bool CNet_Socket::CheckLink(CRunFlag& running) {
  // Off the subnet the device is marked unreachable with no report; the view hears of it only
  // through a later reachable report.
  if (!IsOnLocalSubnet()) {
    // A dropped flag returns before any state changes.
    if (!running.IsRunning()) return false;
    m_bReachable = false;
    running.Pause(m_times.checkPause);
    return m_bReachable;
  }
  if (!running.IsRunning()) return false;
  // Only a ping changes the state here: writing back what was read before would undo a
  // SetReachable(false) made meanwhile (the WiFi module's reset) without any report.
  if (!m_bReachable) {
    if (PingTarget()) {
      // After a firmware update the module restarts; give it time before the view connects.
      if (g_bFirmwareDone && !running.Pause(m_times.firmwareRestart)) return false;
      // Cleared only after the full pause, so a stop during it leaves the flag set and the next
      // reachable check waits again.
      g_bFirmwareDone = false;
      m_bReachable = true;
      // Reported only on the change from unreachable to reachable.
      if (m_pView) m_pView->Report(lumora::link::LinkReport::kDeviceReachable);
    }
  }
  if (!running.IsRunning()) return false;
  // The pause's result is not used; a stop during it still returns the current state.
  running.Pause(m_times.checkPause);
  return m_bReachable;
}

void CNet_Socket::StartPing() { m_pPingThread->StartTimer(m_times.pingTimer); }

void CNet_Socket::StopPing(bool bKeepThread) {
  // Without bKeepThread the thread is joined and no check runs again.
  if (bKeepThread)
    m_pPingThread->StopTimer();
  else
    m_pPingThread->Quit();
}

bool CNet_Socket::IsPingAtRest() const { return m_pPingThread->IsAtRest(); }

bool CNet_Socket::IsPingStopWaiting() const { return m_pPingThread->IsStopWaiting(); }

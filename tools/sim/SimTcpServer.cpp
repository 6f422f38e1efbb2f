/*
 * Serves the simulated device over loopback TCP from one thread that polls a wake pipe, the
 * listening socket and every client. Received bytes go through each client's session, and the
 * replies it plans are queued as timed pieces. RunDue sends these once due, and closes or resets
 * the connection when the plan says so. ReleaseSplitPiece and Stop write to the wake pipe so that
 * the thread recomputes its time-out or exits. Impl exists only between Start and Stop.
 */
#include "tools/sim/SimTcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <list>
#include <vector>

#include "tools/sim/SimSession.h"

namespace lumora::sim {
namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
  Clock::time_point due;
  std::vector<std::uint8_t> bytes;
  SimLinkAction action = SimLinkAction::None;
  bool bHeld = false;  // waits for a release, not for its time
};

struct Client {
  Client(SimDevice& device, int fd) : nFd(fd), session(device, SimTransport::Network) {}
  int nFd;
  SimSession session;
  std::deque<Pending> pending;
  // Due time of the last queued piece; later replies start from it so they never overtake earlier
  // ones.
  Clock::time_point lastDue{};
  bool bOpen = true;
};

void CloseClient(Client& c, bool bReset) {
  if (!c.bOpen) return;
  if (bReset) {
    linger lg{1, 0};  // an immediate close sends a reset
    setsockopt(c.nFd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  }
  close(c.nFd);
  c.bOpen = false;
  c.pending.clear();
}

// Delays add up along the plan. With now at 100 ms, chunk delays of 0 and 5 and an action delay of
// 10, the pieces fall due at 100 and 105 and the action at 115. Only pieces after the first can be
// held.
void Schedule(Client& c, const SimDelivery& d, bool bHoldPieces) {
  Clock::time_point t = std::max(Clock::now(), c.lastDue);
  for (std::size_t i = 0; i < d.chunks.size(); ++i) {
    const SimChunk& chunk = d.chunks[i];
    t += std::chrono::milliseconds(chunk.nDelayMs);
    c.pending.push_back({t, chunk.bytes, SimLinkAction::None, bHoldPieces && i > 0});
  }
  if (d.action != SimLinkAction::None) {
    t += std::chrono::milliseconds(d.nActionDelayMs);
    c.pending.push_back({t, {}, d.action});
  }
  c.lastDue = t;
}

// A held piece leaves once a release is there to take; until then it holds up what follows.
void RunDue(Client& c, std::atomic<int>& nReleases) {
  const Clock::time_point now = Clock::now();
  while (c.bOpen && !c.pending.empty() && c.pending.front().due <= now) {
    if (c.pending.front().bHeld) {
      // Takes one release by compare-and-swap, so each release is spent by one held piece; with
      // none left the queue waits.
      int n = nReleases.load();
      do {
        if (n == 0) return;
      } while (!nReleases.compare_exchange_weak(n, n - 1));
    }
    Pending p = std::move(c.pending.front());
    c.pending.pop_front();
    // Never block the one server thread: a peer that stops reading loses its connection.
    if (!p.bytes.empty() && send(c.nFd, p.bytes.data(), p.bytes.size(),
                                 MSG_NOSIGNAL | MSG_DONTWAIT) != ssize_t(p.bytes.size())) {
      CloseClient(c, false);
      return;
    }
    switch (p.action) {
      case SimLinkAction::Close:
      case SimLinkAction::Unplug:
      case SimLinkAction::WifiRestart:
        CloseClient(c, false);
        break;
      case SimLinkAction::Reset:
        CloseClient(c, true);
        break;
      default:
        break;  // a restart of the processor keeps the WiFi module's connection
    }
  }
}

}  // namespace

struct SimTcpServer::Impl {
  int nListen = -1;
  // The server thread polls the read end, while ReleaseSplitPiece and Stop write to the other. It
  // is nonblocking, so the drain loop in Run ends once the pipe is empty.
  int nWake[2] = {-1, -1};
  std::list<Client> clients;
};

SimTcpServer::SimTcpServer(SimDevice& device) : m_device(device) {}

SimTcpServer::~SimTcpServer() { Stop(); }

bool SimTcpServer::Start(std::uint16_t nPort) {
  if (m_pImpl) return false;
  auto impl = std::make_unique<Impl>();
  impl->nListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (impl->nListen < 0) return false;
  const int nOn = 1;
  setsockopt(impl->nListen, SOL_SOCKET, SO_REUSEADDR, &nOn, sizeof nOn);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(nPort);
  socklen_t nLen = sizeof addr;
  // With port 0 the system picks the port, and getsockname reads it back into addr.
  if (bind(impl->nListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 ||
      listen(impl->nListen, 8) < 0 ||
      getsockname(impl->nListen, reinterpret_cast<sockaddr*>(&addr), &nLen) < 0 ||
      pipe2(impl->nWake, O_CLOEXEC | O_NONBLOCK) < 0) {
    close(impl->nListen);
    return false;
  }
  m_nPort = ntohs(addr.sin_port);
  m_bStop = false;
  m_pImpl = std::move(impl);
  m_thread = std::thread([this] { Run(); });
  return true;
}

void SimTcpServer::ReleaseSplitPiece() {
  // Counted even while stopped, so releases made before Start still apply. The wake byte makes the
  // thread reconsider a held piece it was waiting on with no time-out.
  ++m_nReleases;
  if (!m_pImpl) return;
  const char by = 0;
  [[maybe_unused]] ssize_t n = write(m_pImpl->nWake[1], &by, 1);
}

void SimTcpServer::Stop() {
  if (!m_pImpl) return;
  m_bStop = true;
  const char by = 1;
  [[maybe_unused]] ssize_t n = write(m_pImpl->nWake[1], &by, 1);
  if (m_thread.joinable()) m_thread.join();
  for (Client& c : m_pImpl->clients) CloseClient(c, false);
  close(m_pImpl->nListen);
  close(m_pImpl->nWake[0]);
  close(m_pImpl->nWake[1]);
  m_pImpl.reset();
  m_nPort = 0;
}

void SimTcpServer::Run() {
  Impl& s = *m_pImpl;
  std::vector<std::uint8_t> buf(4096);
  while (!m_bStop) {
    // Connections closed in the last pass are dropped only here, so the walk below never removes
    // from the list it iterates.
    s.clients.remove_if([](const Client& c) { return !c.bOpen; });
    std::vector<pollfd> fds{{s.nWake[0], POLLIN, 0}, {s.nListen, POLLIN, 0}};
    int nTimeoutMs = -1;
    const Clock::time_point now = Clock::now();
    for (Client& c : s.clients) {
      fds.push_back({c.nFd, POLLIN, 0});
      // A held piece without a release sets no time-out; a write to the wake pipe brings the
      // thread back.
      if (c.pending.empty() || (c.pending.front().bHeld && m_nReleases == 0)) continue;
      // Rounded up so that poll does not return just before the piece is due.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(c.pending.front().due - now);
      const int nWait = static_cast<int>(std::max<long long>(0, wait.count()));
      nTimeoutMs = nTimeoutMs < 0 ? nWait : std::min(nTimeoutMs, nWait);
    }
    if (poll(fds.data(), fds.size(), nTimeoutMs) < 0) continue;
    if (fds[0].revents) {
      char by[16];
      while (read(s.nWake[0], by, sizeof by) > 0) {
      }
      if (m_bStop) break;
    }
    if (fds[1].revents & POLLIN) {
      const int nFd = accept4(s.nListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (nFd >= 0) {
        const int nOn = 1;
        setsockopt(nFd, IPPROTO_TCP, TCP_NODELAY, &nOn, sizeof nOn);
        s.clients.emplace_back(m_device, nFd);
        ++m_nAccepted;
      }
    }
    // Descriptors follow the two fixed entries in client order. A client accepted in this pass has
    // no entry yet, so it ends the walk.
    std::size_t i = 2;
    for (Client& c : s.clients) {
      if (i >= fds.size()) break;
      const pollfd& pfd = fds[i++];
      if (pfd.revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = recv(c.nFd, buf.data(), buf.size(), 0);
        // Zero means the peer closed the connection; below zero, an error.
        if (n <= 0) {
          CloseClient(c, false);
          continue;
        }
        for (const SimDelivery& d : c.session.Feed(std::span(buf.data(), std::size_t(n))))
          Schedule(c, d, m_bHoldPieces);
      }
      // Runs for every client on each pass, since due pieces need no input to leave.
      RunDue(c, m_nReleases);
    }
  }
}

}  // namespace lumora::sim

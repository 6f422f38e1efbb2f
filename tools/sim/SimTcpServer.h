#pragma once
// The network front-end of the simulated processor: a TCP server on 127.0.0.1 only, one thread,
// any number of connections, each with its own reassembler. Replies leave at their planned times,
// so a slow or split reply never holds up the other connections or a stop. The device must
// outlive the server.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "tools/sim/SimDevice.h"

namespace lumora::sim {

class SimTcpServer {
 public:
  explicit SimTcpServer(SimDevice& device);
  ~SimTcpServer();
  SimTcpServer(const SimTcpServer&) = delete;
  SimTcpServer& operator=(const SimTcpServer&) = delete;

  // Listens on 127.0.0.1:nPort (0: any free port). False when the port cannot be bound or the
  // server already runs.
  bool Start(std::uint16_t nPort);
  // The port listened on, 0 while stopped.
  std::uint16_t Port() const { return m_nPort; }
  // Closes every connection and joins the thread; safe to call twice.
  void Stop();
  // Connections accepted since the start.
  int AcceptedCount() const { return m_nAccepted; }
  // While held, each piece of a split reply after the first waits for a ReleaseSplitPiece, so a
  // test reads the pieces one by one however late its reader runs. Replies planned before the
  // hold keep their times.
  void HoldSplitPieces(bool bHold) { m_bHoldPieces = bHold; }
  // Lets the next held piece leave (one release per piece, kept until a piece waits).
  void ReleaseSplitPiece();

 private:
  struct Impl;
  void Run();

  SimDevice& m_device;
  std::unique_ptr<Impl> m_pImpl;
  std::thread m_thread;
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bHoldPieces{false};
  std::atomic<int> m_nReleases{0};
  std::atomic<int> m_nAccepted{0};
  std::atomic<std::uint16_t> m_nPort{0};
};

}  // namespace lumora::sim

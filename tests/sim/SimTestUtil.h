#pragma once
// Helpers for the simulator's tests: frames written byte by byte from the wire table (never by the
// simulator's own encoder), and a plain blocking TCP client on 127.0.0.1.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "tests/support/TestSupport.h"

namespace lumora::sim::test {

using Bytes = std::vector<std::uint8_t>;

// 7D 7D 7D EE kind 01 preset type code item link 00 lenLo lenHi payload check AA.
inline Bytes HandFrame(std::uint8_t kind, std::uint8_t preset, std::uint8_t type, std::uint8_t code,
                       std::uint8_t item, const Bytes& payload, std::uint8_t link = 0) {
  const std::size_t n = payload.size();
  Bytes b(n + 16, 0);
  b[0] = b[1] = b[2] = 0x7D;
  b[3] = 0xEE;
  b[4] = kind;
  b[5] = 0x01;
  b[6] = preset;
  b[7] = type;
  b[8] = code;
  b[9] = item;
  b[10] = link;
  b[12] = static_cast<std::uint8_t>(n & 0xFF);
  b[13] = static_cast<std::uint8_t>(n >> 8);
  for (std::size_t i = 0; i < n; ++i) b[14 + i] = payload[i];
  std::uint8_t x = 0;
  for (std::size_t i = 4; i < 14 + n; ++i) x ^= b[i];
  b[14 + n] = x;
  b[15 + n] = 0xAA;
  return b;
}

// A read request as the program sends it: eight zero payload bytes.
inline Bytes HandRequest(std::uint8_t preset, std::uint8_t type, std::uint8_t code,
                         std::uint8_t item = 0) {
  return HandFrame(0xA2, preset, type, code, item, Bytes(8, 0));
}

class TcpClient {
 public:
  explicit TcpClient(std::uint16_t port, int nTimeoutMs = lumora::test::kEventWait) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    SetTimeout(nTimeoutMs);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    m_bConnected = connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TcpClient() { close(m_fd); }
  void SetTimeout(int nTimeoutMs) {
    timeval tv{nTimeoutMs / 1000, (nTimeoutMs % 1000) * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  bool Connected() const { return m_bConnected; }
  bool Send(const Bytes& b) {
    return send(m_fd, b.data(), b.size(), MSG_NOSIGNAL) == ssize_t(b.size());
  }
  // One receive: what arrived (empty on close), or -1 in *pResult on error / time-out.
  Bytes ReceiveOnce(ssize_t* pResult = nullptr) {
    Bytes b(1024);
    const ssize_t n = recv(m_fd, b.data(), b.size(), 0);
    if (pResult) *pResult = n;
    b.resize(n > 0 ? std::size_t(n) : 0);
    return b;
  }
  // Receives until nCount bytes are in or the link fails.
  Bytes ReceiveExactly(std::size_t nCount) {
    Bytes all;
    while (all.size() < nCount) {
      ssize_t n = 0;
      Bytes part = ReceiveOnce(&n);
      if (n <= 0) break;
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }

 private:
  int m_fd = -1;
  bool m_bConnected = false;
};

}  // namespace lumora::sim::test

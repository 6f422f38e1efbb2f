// The TCP client of the network link and the reachability check that tells the view when the
// device's WiFi module can be reached. The view owns one; the ping thread runs CheckLink, the GUI
// thread opens and closes the link, the I/O worker sends, receives and reconnects.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "link/LinkTimes.h"
#include "link/LinkView.h"
#include "link/NetProbe.h"
#include "link/RunFlag.h"

class CPing_Net_Thread;

class CNet_Socket {
 public:
  // Receive results besides a byte count.
  static constexpr int kWouldBlock = 10035;
  static constexpr int kAborted = 10053;
  static constexpr int kReset = 10054;  // also a peer that closed the connection
  static constexpr int kTimedOut = 10060;
  // The network receive buffer.
  static constexpr std::size_t kRxBufSize = 400;
  static constexpr std::size_t kShortReceive = 16;

  // Starts the reachability thread (its timer stays off until StartPing). The target is the
  // address and port of g_strDeviceIp and g_nDevicePort at construction.
  CNet_Socket(lumora::link::NetProbe& probe, LinkView* pView, lumora::link::LinkTimes times = {});
  ~CNet_Socket();
  CNet_Socket(const CNet_Socket&) = delete;
  CNet_Socket& operator=(const CNet_Socket&) = delete;

  // The device's address (dotted IPv4; anything else is never used) and port (GUI thread).
  void SetTarget(const std::string& strIp, int nPort);
  std::string TargetIp() const;

  // Needs a reachable device that answers a ping now; then a stream socket with the time-outs.
  bool Connect();
  // Closes the socket; always true.
  bool Disconnect();
  bool IsConnected() const;
  // One send of the whole frame.
  bool SendBytes(std::span<const std::uint8_t> bytes);
  // One receive of up to 400 bytes into the receive buffer. Returns the count, or one of the
  // codes above (0 for any other error); *pCount gets the count, -1 on error.
  int ReceiveReply(int* pCount);
  // The same with at most 16 bytes (the firmware update).
  int ReceiveShort(int* pCount);
  // The bytes of the last receive.
  std::span<const std::uint8_t> Received(int nCount) const;
  // Sets the receive time-out; on failure closes the socket.
  bool SetReceiveTimeout(int nMs);

  // One adapter lies on the device's subnet.
  bool IsOnLocalSubnet();
  // Mask octets of 255 pick the octets that must match; a mask without one never matches.
  static bool IsOnTargetSubnet(const std::string& strAdapterIp, const std::string& strMask,
                               const std::string& strDeviceIp);
  // The device answers one ping.
  bool PingTarget();
  // One reachability step; pauses end early once running drops. Returns the reachable state.
  bool CheckLink(CRunFlag& running);
  bool IsReachable() const { return m_bReachable; }
  void SetReachable(bool b) { m_bReachable = b; }

  // Starts the reachability check every pingTimer.
  void StartPing();
  // Stops it, waiting for a check in progress; without bKeepThread the thread ends too.
  void StopPing(bool bKeepThread);
  // The check's thread sleeps until the next StartPing: no check comes before it.
  bool IsPingAtRest() const;
  // A StopPing waits for the check in progress.
  bool IsPingStopWaiting() const;

 private:
  int Receive(std::size_t nMax, int* pCount);
  // Closes the socket in use (if any) and keeps fd in its place.
  void ReplaceSocket(int fd);

  lumora::link::NetProbe& m_probe;
  LinkView* m_pView;
  const lumora::link::LinkTimes m_times;

  mutable std::mutex m_mxTarget;
  std::string m_strTargetIp;
  int m_nTargetPort = 0;

  // The socket; the worker and the GUI thread both open and close it. Whoever closes it holds
  // m_mxClose, then m_mxSock; a send or receive holds m_mxSock.
  std::mutex m_mxClose;
  mutable std::mutex m_mxSock;
  int m_sock = -1;
  std::array<std::uint8_t, kRxBufSize> m_byRxBuf{};  // written and read by the I/O worker

  std::atomic<bool> m_bReachable{false};
  std::unique_ptr<CPing_Net_Thread> m_pPingThread;
};

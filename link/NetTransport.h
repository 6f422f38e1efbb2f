// The network variant of the worker's transfer step: send the head frame whole, then hand what
// arrives to the reply parser until a reply is complete, reconnecting the socket after a failed
// send or a silent device while the device's subnet is still present.
#pragma once

#include <chrono>

#include "link/ChangeSource.h"
#include "link/KTVCommand.h"
#include "link/LinkTimes.h"
#include "link/NetSocket.h"
#include "link/RunFlag.h"

class CNetTransport {
 public:
  // A frame is sent at most this often; the next step reports the link lost.
  static constexpr int kMaxSends = 2;
  // Value of the link-lost report when the step limit ran out with the subnet gone.
  static constexpr int kLostStepLimit = 2;

  CNetTransport(CNet_Socket& socket, CKTVCommand& command, lumora::link::LinkTimes times = {});

  void SetChangeSource(ChangeSource* pSource) { m_pSource = pSource; }
  // The worker runs the steps while the transport is active; a stop ends its pauses at once.
  void Start() { m_active.Start(); }
  void Stop() { m_active.Stop(); }

  // One parameter transfer step of the worker.
  void NetTransferStep();
  // True when a reply must be read.
  bool NetWrite();
  // True when the step is over.
  bool NetRead();

 private:
  void Reconnect();
  void LinkLost(std::intptr_t lParam);
  void Post(lumora::link::LinkReport what, std::intptr_t nValue);

  CNet_Socket& m_socket;
  CKTVCommand& m_command;
  const lumora::link::LinkTimes m_times;
  ChangeSource* m_pSource = nullptr;
  CRunFlag m_active{true};
  std::chrono::steady_clock::time_point m_liStart{};
};

#pragma once
// One link to the device (a TCP connection, an open USB handle): its own reassembler, shared
// device state. Turns received bytes into what must go back.
#include <cstdint>
#include <span>
#include <vector>

#include "tools/sim/SimDelivery.h"
#include "tools/sim/SimDevice.h"
#include "tools/sim/SimReassembler.h"

namespace lumora::sim {

class SimSession {
 public:
  SimSession(SimDevice& device, SimTransport transport)
      : m_device(device), m_transport(transport) {}

  std::vector<SimDelivery> Feed(std::span<const std::uint8_t> bytes) {
    std::vector<SimDelivery> out;
    for (const SimParsed& parsed : m_reassembler.Feed(bytes))
      out.push_back(PlanDelivery(m_device.Receive(parsed, m_transport), m_device.ReenumerateMs()));
    return out;
  }

 private:
  SimDevice& m_device;
  SimTransport m_transport;
  SimReassembler m_reassembler;
};

}  // namespace lumora::sim

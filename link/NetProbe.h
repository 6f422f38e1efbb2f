// What the network link asks of the machine: its IPv4 adapters and whether an address answers a
// ping. The system probe uses getifaddrs and the ping program; tests hand in a fake, so no test
// ever pings anything.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::link {

struct NetAdapter {
  std::string strIp;    // dotted form
  std::string strMask;  // dotted form
};

class NetProbe {
 public:
  virtual ~NetProbe() = default;
  // IPv4 address and mask of each adapter.
  virtual std::vector<NetAdapter> Adapters() = 0;
  // One ping of a dotted IPv4 address, given up after limit; true when it was answered.
  virtual bool Ping(const std::string& strIp, std::chrono::milliseconds limit) = 0;
};

// getifaddrs, and `ping -c 1 -W 1 ADDRESS` started with an argument vector (never a shell). A
// machine without the ping program counts every address as unreachable.
class SystemNetProbe : public NetProbe {
 public:
  std::vector<NetAdapter> Adapters() override;
  bool Ping(const std::string& strIp, std::chrono::milliseconds limit) override;
};

// The ping program's output shows a reply: it holds "ttl=" in any case.
bool HasPingReply(std::string_view output);
// Four decimal octets 0..255 separated by dots, nothing else.
bool IsDottedIpv4(const std::string& strIp);

}  // namespace lumora::link

#pragma once
// The simulated processor: its version text, current preset image, six stored presets, system
// block and firmware loader, and how it answers each request. Thread-safe: the TCP server, the
// fake USB device and the test thread may all use one device at once.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tools/sim/SimDelivery.h"
#include "tools/sim/SimFault.h"
#include "tools/sim/SimImage.h"
#include "tools/sim/SimLoader.h"
#include "tools/sim/SimReassembler.h"

namespace lumora::sim {

inline constexpr const char* kDefaultVersion = "DADO-DA1.00";
// Payload of the status reply: [0] input source, [2..7] master volume per source, [8..13] level
// lamps, [14] master-on byte, the rest 0.
inline constexpr std::size_t kStatusSize = 20;
// How long the USB device stays away when it restarts into or out of its loader.
inline constexpr int kDefaultReenumerateMs = 300;

enum class SimTransport { Usb, Network, Direct };

struct SimLogEntry {
  SimTransport transport = SimTransport::Direct;
  SimParseResult result = SimParseResult::Frame;
  SimFrame frame;
};

class SimDevice {
 public:
  explicit SimDevice(const std::string& strVersion = kDefaultVersion);

  // The images. Stored presets are numbered 1..6 as on the wire; another number reads as an
  // all-zero image and is not written.
  std::string Version() const;
  void SetVersion(const std::string& strVersion);
  SimPresetImage Current() const;
  void SetCurrent(const SimPresetImage& image);
  SimPresetImage Stored(int nPreset) const;
  void SetStored(int nPreset, const SimPresetImage& image);
  SimSystemBlock System() const;
  void SetSystem(const SimSystemBlock& block);
  // What a factory reset restores: the current image, every stored preset, and the system block
  // but its version text. The device answers the reset, then restarts (see SimLinkAction).
  void SetFactoryImage(const SimPresetImage& current, const SimPresetImage& stored,
                       const SimSystemBlock& system);
  int FactoryResetCount() const;
  int WifiResetCount() const;
  SimLoaderState Loader() const;

  // Faults: the first queued fault that matches a request is applied to its reply.
  void AddFault(const SimFault& fault);
  void ClearFaults();
  std::size_t PendingFaults() const;

  // Every frame received (and every corrupt one, and the enter pattern), in order; with a limit
  // set, only the latest nLimit entries are kept.
  std::vector<SimLogEntry> Log() const;
  // Whether the last logged frame is the program's idle status request.
  bool LastIsStatusRequest() const;
  void ClearLog();
  // Entries logged since the start or the last ClearLog, those dropped by the limit included.
  std::size_t LogCount() const;
  // Waits until LogCount reaches nCount; false on time-out.
  bool WaitForLog(std::size_t nCount, std::chrono::milliseconds timeout) const;
  // 0: no limit (tests); a long-running simulator keeps its memory bounded.
  void SetLogLimit(std::size_t nLimit);

  void SetReenumerateMs(int nMs);
  int ReenumerateMs() const;

  // One parsed piece from a front-end: logs it, takes a fault, answers it.
  SimOutcome Receive(const SimParsed& parsed, SimTransport transport);

 private:
  struct BlockRef {
    std::size_t nOffset = 0;
    std::size_t nSize = 0;       // bytes in the image
    std::size_t nFrameSize = 0;  // bytes a whole-block frame carries
  };
  static bool FindBlock(const SimFrame& frame, BlockRef& ref);

  SimOutcome Answer(const SimFrame& frame, SimTransport transport);
  SimOutcome Read(const SimFrame& frame);
  SimOutcome Write(const SimFrame& frame, SimTransport transport);
  SimOutcome ReadSystem(const SimFrame& frame);
  SimOutcome WriteSystem(const SimFrame& frame, SimTransport transport);
  SimOutcome LoaderPacket(const SimFrame& frame);
  std::uint8_t* SystemRegion(std::uint8_t byItem, std::size_t& nSize);
  std::optional<SimFault> TakeFault(const SimFrame& frame);

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_cvLog;
  SimPresetImage m_current{};
  SimPresetImage m_stored[kStoredPresets]{};
  SimSystemBlock m_system{};
  SimPresetImage m_factoryCurrent{};
  SimPresetImage m_factoryStored{};
  SimSystemBlock m_factorySystem{};
  SimLoader m_loader;
  std::deque<SimFault> m_faults;
  std::deque<SimLogEntry> m_log;
  std::size_t m_nLogCount = 0;
  std::size_t m_nLogLimit = 0;
  int m_nFactoryResets = 0;
  int m_nWifiResets = 0;
  int m_nReenumerateMs = kDefaultReenumerateMs;
};

// Reply frames built from a request: same header, another kind, the given payload.
SimFrame ReplyTo(const SimFrame& request, std::uint8_t byKind, std::vector<std::uint8_t> payload);
// Acknowledgement and rejection carry eight zero bytes, like a one-item frame.
SimFrame AckTo(const SimFrame& request);
SimFrame RejectTo(const SimFrame& request);

}  // namespace lumora::sim

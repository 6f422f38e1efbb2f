#include "tools/sim/SimHidBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "tools/sim/SimSession.h"

namespace lumora::sim {
namespace {

using Clock = std::chrono::steady_clock;
using Report = std::array<std::uint8_t, link::kHidReportSize>;
constexpr std::size_t kReportData = link::kHidReportSize - 1;

struct Pending {
  Clock::time_point due;
  std::optional<Report> report;
  SimLinkAction action = SimLinkAction::None;
  int nReplugAfterMs = -1;
};

struct Unit {
  SimDevice* pDevice = nullptr;
  std::size_t nIndex = 0;
  std::uint16_t nRelease = kSimRelease;
  bool bPlugged = true;
  int nPlugCount = 1;
  std::optional<Clock::time_point> replugAt;
  bool bOpen = false;
  int nOpenId = 0;
  std::unique_ptr<SimSession> pSession;
  std::deque<Pending> pending;  // reports and actions still on their way
  std::deque<Report> inbox;     // reports the host can read now
  Clock::time_point lastDue{};

  std::string PathText() const {
    return "sim:usb" + std::to_string(nIndex + 1) + "." + std::to_string(nPlugCount);
  }
};

}  // namespace

struct SimHidBackend::Shared {
  std::mutex mutex;
  std::condition_variable cv;
  link::LinkClock* pClock = &link::SteadyClock();
  std::deque<Unit> units;  // deque: units keep their address as more are added

  // The device left at `at` (a scheduled restart may be noticed only later, at the next call into
  // the backend); it comes back counted from then, not from when somebody looked.
  void DoUnplug(Unit& u, int nReplugAfterMs) { DoUnplug(u, nReplugAfterMs, pClock->Now()); }
  void DoUnplug(Unit& u, int nReplugAfterMs, Clock::time_point at) {
    u.bPlugged = false;
    u.bOpen = false;
    u.pSession.reset();
    u.pending.clear();
    u.replugAt.reset();
    if (nReplugAfterMs >= 0) u.replugAt = at + std::chrono::milliseconds(nReplugAfterMs);
    cv.notify_all();
  }

  void DoPlug(Unit& u) {
    if (u.bPlugged) return;
    u.bPlugged = true;
    ++u.nPlugCount;
    u.replugAt.reset();
    cv.notify_all();
  }

  // Moves time forward: due reports become readable, due actions happen.
  void Pump(Unit& u) {
    const Clock::time_point now = pClock->Now();
    if (!u.bPlugged && u.replugAt && *u.replugAt <= now) DoPlug(u);
    while (!u.pending.empty() && u.pending.front().due <= now) {
      Pending p = std::move(u.pending.front());
      u.pending.pop_front();
      if (p.report) u.inbox.push_back(*p.report);
      // A closed or reset connection means nothing to a USB device: the reply is just lost.
      if (p.action == SimLinkAction::Unplug || p.action == SimLinkAction::Restart) {
        DoUnplug(u, p.nReplugAfterMs, p.due);
        if (u.replugAt && *u.replugAt <= now) DoPlug(u);
        break;
      }
    }
    if (!u.inbox.empty()) cv.notify_all();
  }

  std::optional<Clock::time_point> NextEvent(const Unit& u) const {
    std::optional<Clock::time_point> t = u.replugAt;
    if (!u.pending.empty() && (!t || u.pending.front().due < *t)) t = u.pending.front().due;
    return t;
  }

  void Schedule(Unit& u, const SimDelivery& d) {
    Clock::time_point t = std::max(pClock->Now(), u.lastDue);
    for (const SimChunk& chunk : d.chunks) {
      t += std::chrono::milliseconds(chunk.nDelayMs);
      // Each piece leaves in reports of its own: byte 0 the report id, 64 bytes, zero-filled.
      for (std::size_t at = 0; at < chunk.bytes.size(); at += kReportData) {
        Report r{};
        const std::size_t n = std::min(kReportData, chunk.bytes.size() - at);
        std::copy_n(chunk.bytes.begin() + at, n, r.begin() + 1);
        u.pending.push_back({t, r, SimLinkAction::None, -1});
      }
    }
    if (d.action == SimLinkAction::Unplug || d.action == SimLinkAction::Restart) {
      t += std::chrono::milliseconds(d.nActionDelayMs);
      u.pending.push_back({t, std::nullopt, d.action, d.nReplugAfterMs});
    }
    u.lastDue = t;
  }
};

namespace {

class SimHidDevice : public link::HidDevice {
 public:
  SimHidDevice(std::shared_ptr<SimHidBackend::Shared> pShared, std::size_t nUnit, int nOpenId)
      : m_pShared(std::move(pShared)), m_nUnit(nUnit), m_nOpenId(nOpenId) {}
  ~SimHidDevice() override { Close(); }

  int Write(link::HidConstReport report) override {
    std::lock_guard lock(m_pShared->mutex);
    Unit& u = m_pShared->units[m_nUnit];
    m_pShared->Pump(u);
    if (!Live(u)) return -1;
    for (const SimDelivery& d : u.pSession->Feed(report.subspan(1))) m_pShared->Schedule(u, d);
    m_pShared->Pump(u);
    return static_cast<int>(report.size());
  }

  int Read(link::HidReport report, int nTimeoutMs) override {
    std::unique_lock lock(m_pShared->mutex);
    Unit& u = m_pShared->units[m_nUnit];
    // No time limit: wait for a report, an event of the device, or a close.
    std::optional<Clock::time_point> deadline;
    if (nTimeoutMs >= 0)
      deadline = m_pShared->pClock->Now() + std::chrono::milliseconds(nTimeoutMs);
    for (;;) {
      m_pShared->Pump(u);
      if (m_bClosed || u.nOpenId != m_nOpenId) return link::kHidReadFailed;
      if (!u.inbox.empty()) {
        std::copy(u.inbox.front().begin(), u.inbox.front().end(), report.begin());
        u.inbox.pop_front();
        return static_cast<int>(report.size());
      }
      if (!Live(u)) return link::kHidReadFailed;
      if (deadline && m_pShared->pClock->Now() >= *deadline) return link::kHidReadTimeout;
      const std::optional<Clock::time_point> next = m_pShared->NextEvent(u);
      std::optional<Clock::time_point> until = deadline;
      if (next && (!until || *next < *until)) until = next;
      if (until)
        m_pShared->pClock->WaitUntil(lock, m_pShared->cv, *until);
      else
        m_pShared->cv.wait(lock);
    }
  }

  void Close() override {
    std::lock_guard lock(m_pShared->mutex);
    if (m_bClosed) return;
    m_bClosed = true;
    Unit& u = m_pShared->units[m_nUnit];
    if (u.nOpenId == m_nOpenId && u.bOpen) {
      u.bOpen = false;
      u.pSession.reset();
    }
    m_pShared->cv.notify_all();
  }

 private:
  bool Live(const Unit& u) const {
    return !m_bClosed && u.bPlugged && u.bOpen && u.nOpenId == m_nOpenId;
  }

  std::shared_ptr<SimHidBackend::Shared> m_pShared;
  std::size_t m_nUnit;
  int m_nOpenId;
  bool m_bClosed = false;
};

}  // namespace

SimHidBackend::SimHidBackend() : m_pShared(std::make_shared<Shared>()) {}

SimHidBackend::SimHidBackend(SimDevice& device) : SimHidBackend() { AddDevice(device); }

SimHidBackend::~SimHidBackend() = default;

void SimHidBackend::UseClock(link::LinkClock& clock) {
  std::lock_guard lock(m_pShared->mutex);
  // What is on its way keeps the time it has left: the times kept so far count on the old clock,
  // whose zero has nothing to do with the new one's (a machine up for hours is far ahead of a
  // test clock that starts at one hour).
  const Clock::duration shift = clock.Now() - m_pShared->pClock->Now();
  for (Unit& u : m_pShared->units) {
    for (Pending& p : u.pending) p.due += shift;
    if (u.lastDue != Clock::time_point{}) u.lastDue += shift;
    if (u.replugAt) *u.replugAt += shift;
  }
  m_pShared->pClock = &clock;
}

std::size_t SimHidBackend::AddDevice(SimDevice& device, std::uint16_t nRelease) {
  std::lock_guard lock(m_pShared->mutex);
  Unit& u = m_pShared->units.emplace_back();
  u.pDevice = &device;
  u.nIndex = m_pShared->units.size() - 1;
  u.nRelease = nRelease;
  return u.nIndex;
}

std::vector<link::HidDeviceInfo> SimHidBackend::Enumerate(std::uint16_t nVendorId,
                                                          std::uint16_t nProductId) {
  std::lock_guard lock(m_pShared->mutex);
  std::vector<link::HidDeviceInfo> found;
  if (nVendorId != kSimVendorId || nProductId != kSimProductId) return found;
  for (Unit& u : m_pShared->units) {
    m_pShared->Pump(u);
    if (u.bPlugged) found.push_back({u.PathText(), kSimVendorId, kSimProductId, u.nRelease});
  }
  return found;
}

std::unique_ptr<link::HidDevice> SimHidBackend::Open(const std::string& strPath) {
  std::lock_guard lock(m_pShared->mutex);
  for (Unit& u : m_pShared->units) {
    m_pShared->Pump(u);
    if (!u.bPlugged || u.bOpen || u.PathText() != strPath) continue;
    u.bOpen = true;
    ++u.nOpenId;
    u.inbox.clear();
    u.pending.clear();
    u.lastDue = {};  // a slow reply of an earlier opening must not hold up this one
    u.pSession = std::make_unique<SimSession>(*u.pDevice, SimTransport::Usb);
    return std::make_unique<SimHidDevice>(m_pShared, u.nIndex, u.nOpenId);
  }
  return nullptr;
}

void SimHidBackend::Unplug(std::size_t nUnit, int nReplugAfterMs) {
  std::lock_guard lock(m_pShared->mutex);
  if (nUnit < m_pShared->units.size()) m_pShared->DoUnplug(m_pShared->units[nUnit], nReplugAfterMs);
}

void SimHidBackend::Plug(std::size_t nUnit) {
  std::lock_guard lock(m_pShared->mutex);
  if (nUnit < m_pShared->units.size()) m_pShared->DoPlug(m_pShared->units[nUnit]);
}

bool SimHidBackend::IsPlugged(std::size_t nUnit) const {
  std::lock_guard lock(m_pShared->mutex);
  if (nUnit >= m_pShared->units.size()) return false;
  m_pShared->Pump(m_pShared->units[nUnit]);
  return m_pShared->units[nUnit].bPlugged;
}

std::string SimHidBackend::Path(std::size_t nUnit) const {
  std::lock_guard lock(m_pShared->mutex);
  if (nUnit >= m_pShared->units.size()) return {};
  m_pShared->Pump(m_pShared->units[nUnit]);
  return m_pShared->units[nUnit].PathText();
}

int SimHidBackend::PlugCount(std::size_t nUnit) const {
  std::lock_guard lock(m_pShared->mutex);
  if (nUnit >= m_pShared->units.size()) return 0;
  m_pShared->Pump(m_pShared->units[nUnit]);
  return m_pShared->units[nUnit].nPlugCount;
}

}  // namespace lumora::sim

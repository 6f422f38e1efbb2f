#pragma once
// Helpers of the link's tests: an owner that records what the link reports (from any thread), and
// snapshots of the program-wide image to show that refused input changed nothing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "link/LinkView.h"
#include "link/NetProbe.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "tests/support/TestSupport.h"

namespace lumora::link::test {

using Posted = std::pair<LinkReport, int>;

// Waits, up to the shared cap, until pred holds: for what another thread must bring.
inline bool WaitUntil(const std::function<bool()>& pred) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(lumora::test::kEventWait);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class RecordingView : public LinkView {
 public:
  void Report(LinkReport what, int nValue) override {
    {
      std::lock_guard lock(m_mutex);
      m_posted.emplace_back(what, nValue);
    }
    m_cv.notify_all();
  }
  void SetTransferProgress(int nPos) override {
    std::lock_guard lock(m_mutex);
    m_progress.push_back(nPos);
  }
  std::vector<Posted> Posts() const {
    std::lock_guard lock(m_mutex);
    return m_posted;
  }
  std::vector<int> Progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
  }
  int Count(LinkReport m) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const Posted& p : m_posted) n += p.first == m ? 1 : 0;
    return n;
  }
  // Waits, up to the shared cap, until report m has been made at least nTimes.
  bool WaitFor(LinkReport m, int nTimes = 1) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(lumora::test::kEventWait), [&] {
      int n = 0;
      for (const Posted& p : m_posted) n += p.first == m ? 1 : 0;
      return n >= nTimes;
    });
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_posted.clear();
    m_progress.clear();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<Posted> m_posted;
  std::vector<int> m_progress;
};

// Everything the reply parser may write, as bytes.
inline std::vector<std::uint8_t> ImageSnapshot() {
  std::vector<std::uint8_t> all;
  auto add = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    all.insert(all.end(), b, b + n);
  };
  add(g_CurPreset.data(), PresetImage::kSize);
  for (const PresetImage& p : g_StoredPreset) add(p.data(), PresetImage::kSize);
  add(g_DevSys.data(), DeviceSystemBlock::kSize);
  for (const auto& v : g_nRxSystem) all.push_back(static_cast<std::uint8_t>(v.load()));
  return all;
}

// Runs transfer steps until the queue is empty or the link is reported lost, at most nMaxSteps;
// returns the steps taken.
template <class Command, class Step>
int RunUntilIdle(Command& cmd, const RecordingView& view, LinkReport nLost, Step step,
                 int nMaxSteps) {
  int n = 0;
  while (n < nMaxSteps && cmd.GetQueueCount() > 0 && view.Count(nLost) == 0) {
    step();
    ++n;
  }
  return n;
}

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-link-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// A machine with no network: no adapters, nothing answers.
class NoNetwork : public NetProbe {
 public:
  std::vector<NetAdapter> Adapters() override { return {}; }
  bool Ping(const std::string&, std::chrono::milliseconds) override { return false; }
};

}  // namespace lumora::link::test

// Builders run on the GUI thread and on the I/O worker. They must share no scratch space: two
// threads building at once, without the send lock, get exactly the frames one thread gets alone.
// (Kept with the link tests so that it runs under the thread sanitizer.)
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/OutputLinks.h"
#include "model/frames/DeviceFrame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::unique_ptr<CSendData>& p) {
  return Bytes(p->GetData(), p->GetData() + p->GetSize());
}

TEST(BuilderThreads, ConcurrentBuildsMatchSingleThreadedOnes) {
  for (int i = 0; i < 8; ++i) g_nLinkGroup[i] = i / 2;
  for (std::size_t i = 0; i < PresetImage::kSize; ++i)
    g_CurPreset.data()[i] = static_cast<std::uint8_t>(i * 13);
  g_bDataLocked = true;
  g_strLockPassword = "654321";

  const std::vector<std::function<std::unique_ptr<CSendData>()>> builds = {
      [] { return BuildBlockFrame(0, 4, 0, true, true); },
      [] { return BuildItemFrame(4, 5, 12); },
      [] { return BuildType9Frame(64, 0); },
      [] { return BuildItemFrame(7, 0, 0); },
      [] { return BuildBlockFrame(0, 3, 2, true, true); },
      [] { return BuildRequestFrame(4, 4, 7, true); }};
  std::vector<Bytes> expected;
  for (const auto& build : builds) expected.push_back(Of(build()));

  std::atomic<int> mismatches{0};
  auto run = [&](std::size_t offset) {
    for (int round = 0; round < 300; ++round)
      for (std::size_t k = 0; k < builds.size(); ++k) {
        const std::size_t i = (k + offset) % builds.size();
        if (Of(builds[i]()) != expected[i]) ++mismatches;
      }
  };
  std::thread a(run, 0), b(run, 3);
  a.join();
  b.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

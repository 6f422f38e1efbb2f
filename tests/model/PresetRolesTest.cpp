// The roles a preset image carries, taken over by the outputs under the send lock.
#include <gtest/gtest.h>

#include <array>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/InitData.h"
#include "model/KTVData.h"
#include "model/OutData.h"
#include "model/PresetRoles.h"
#include "model/SpeakerRoles.h"
#include "tests/support/WorkerWrite.h"

using namespace lumora::model;

namespace {

// Writes one byte per output into the speaker-type byte of g_CurPreset's output blocks. Index n is
// the output counted from zero.
void WriteImageRoles(const std::array<int, 8>& roles) {
  for (std::size_t n = 0; n < roles.size(); ++n)
    g_CurPreset.out[n].bytes[OutBlock::kSpkType] = static_cast<std::uint8_t>(roles[n]);
}

TEST(PresetRoles, TheImagesRolesResolvedAsAfterADeviceRead) {
  InitData();
  CKTV_Data data;
  // Output 3 claims output 1's role, output 4 a number no role has.
  WriteImageRoles({1, 7, 1, 99, 22, 0, 0, 0});
  // A crossover value is set before the roles are taken, so the last check shows that taking roles
  // changes speaker types without resetting crossovers.
  data.GetOutput(4)->GetLowPass()->SetFreq(63, true);

  const std::array<std::uint8_t, 8> roles = TakePresetRoles(&data);

  // Index 2 wrote 1, which output 1 already holds, so it drops to 0. Index 3 wrote 99, which no
  // role has, so it drops to 0. Every other byte is kept.
  const std::array<std::uint8_t, 8> held{1, 7, 0, 0, 22, 0, 0, 0};
  EXPECT_EQ(roles, held);
  for (int n = 0; n < 8; ++n) {
    // The same role has to land in three places: the role table, the system speaker types and the
    // output object.
    EXPECT_EQ(g_byRoleState[kRoleOfOutput + n], held[n]) << "output " << n + 1;
    EXPECT_EQ(g_DevSys.system_spk_type[n], held[n]) << "output " << n + 1;
    EXPECT_EQ(data.GetOutput(n)->GetSpeakerType(), held[n]) << "output " << n + 1;
  }
  EXPECT_EQ(data.GetOutput(4)->GetLowPass()->GetFreq(), 63) << "the crossovers stay";
}

TEST(PresetRoles, AWorkerWritingTheImageIsSeenWholeOrNotAtAll) {
  InitData();
  CKTV_Data data;
  WriteImageRoles({0, 0, 0, 0, 0, 0, 0, 0});
  std::array<std::uint8_t, 8> roles{};
  // The only accepted result is all eight roles of the worker's write. A read that saw the zeros
  // before it, or a mix of old and new bytes, fails.
  lumora::test::ReadWhileWorkerWrites(
      [] {
        WriteImageRoles({1, 7, 13, 16, 19, 22, 23, 2});
      },
      [&] { roles = TakePresetRoles(&data); });
  EXPECT_EQ(roles, (std::array<std::uint8_t, 8>{1, 7, 13, 16, 19, 22, 23, 2}));
}

}  // namespace

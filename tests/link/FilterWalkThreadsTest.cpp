// The change walk steps and packs bands on the I/O worker while the GUI thread edits them. The
// values both touch are atomics: this runs under ThreadSanitizer with the other threaded tests.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "model/BandRecord.h"
#include "model/Globals.h"
#include "model/KTVEQ.h"

TEST(FilterWalkThreads, EditsAndWalkShareBandsWithoutARace) {
  CKTVEQ eq;
  eq.BuildGraphicBands(30, 32, 11, 20, 20000);
  eq.Layout({40, 10, 940, 250});
  g_bOnline = true;
  std::atomic<bool> stop{false};
  std::thread walk([&] {
    while (!stop) {
      for (int i = 0; i < eq.GetSize(); ++i) {
        CFilter& f = *eq[i];
        if (!f.IsDirty()) continue;
        f.StepSentFreq(false);
        const BandRecord r = BandRecord::FromFilter(f);
        EXPECT_GE(r.nGainCode, 400);
        EXPECT_LE(r.nGainCode, 800);
      }
    }
  });
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 31; ++i) {
      eq[i]->SetFreq(round % 2 ? 40 : 16000, true);
      eq[i]->SetGainIndex(80 + (round * 7 + i) % 241);
      eq[i]->SetBandwidthIndex(round % 296);
    }
    eq.GetHighPass()->SetFreq(round % 2 ? 25 : 2000, true);
    eq.SumResponse();
  }
  stop = true;
  walk.join();
  // Once the edits stop, the walk brings every band to its frequency and leaves it clean.
  for (int pass = 0; pass < 20; ++pass)
    for (int i = 0; i < eq.GetSize(); ++i)
      if (eq[i]->IsDirty()) eq[i]->StepSentFreq(false);
  for (int i = 0; i < eq.GetSize(); ++i) {
    EXPECT_FALSE(eq[i]->IsDirty()) << i;
    EXPECT_EQ(eq[i]->GetSentFreq(), eq[i]->GetFreq()) << i;
  }
}

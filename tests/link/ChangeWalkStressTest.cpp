// Random edits on this thread while the I/O worker's change walk drains them on another. No mark
// may be lost and nothing may race: after the walk has drained every change, the image it wrote
// equals what a whole fill writes, and every filter has reached its frequency. Runs under
// ThreadSanitizer with the other threaded tests, and in a CI step of its own. The master volumes
// (the level page's and the output page's) are edited among the rest: the last value of each must
// be what its last frame carried.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/OutputLinks.h"
#include "model/SystemValues.h"
#include "model/frames/DeviceFrame.h"

namespace {

using lumora::model::FrameField;

bool IsStatusRequest(const std::unique_ptr<CSendData>& f) {
  return f && f->GetData()[FrameField::kKind] == lumora::model::kKindRequest;
}

// Keeps the payload of the frame when it is system item nItem (5 the master, 2 the source
// settings).
void KeepIfSystem(const std::unique_ptr<CSendData>& f, int nItem,
                  std::vector<std::uint8_t>& payload) {
  if (!f || f->GetData()[FrameField::kType] != lumora::model::kTypeSystem ||
      f->GetData()[FrameField::kChannel] != nItem)
    return;
  const std::uint8_t* p = f->GetData() + FrameField::kPayload;
  payload.assign(p, p + f->GetSize() - FrameField::kPayload - 2);
}

// One random edit of a value the walk sends.
void RandomEdit(CKTV_Data& data, std::mt19937& rng) {
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  CKTV_OutData& o = *data.GetOutput(pick(8));
  CMusic_InData& m = *data.GetMusicInput(pick(6));
  const auto byte = static_cast<std::uint8_t>(pick(256));
  switch (pick(18)) {
    case 0:
      o.SetLevel(static_cast<short>(pick(601)));
      break;
    case 1:
      o.SetDelay(static_cast<short>(pick(355)));
      break;
    case 2:
      o.SetPolarity(byte & 1);
      break;
    case 3:
      o.SetGeqMode(byte & 1);
      break;
    case 4:
      o.SetCompressorRatio(byte);
      break;
    case 5:
      o.SetAuxMix3(byte);
      break;
    case 6:
      o.SetLimiterLevel(static_cast<short>(pick(600)));
      break;
    case 7:
      o.SetBluetoothMixL(byte);
      break;
    case 8:
      o.SetSpeakerType(static_cast<std::uint8_t>(pick(25)));
      break;
    case 9:
      o.GetBand(pick(31))->SetFreq(20 + pick(19981), true);
      break;
    case 10:
      o.GetBand(pick(31))->SetGainIndex(pick(401));
      break;
    case 11:
      m.SetGain(pick(700));
      break;
    case 12:
      m.SetNoiseGate(pick(120));
      break;
    case 13:
      m.GetBand(pick(31))->SetFreq(20 + pick(19981), true);
      break;
    case 14:
      m.GetBand(pick(31))->SetBandwidthIndex(pick(296));
      break;
    case 15:
      // The level page's master: the value under the lock, then the mark without it.
      lumora::model::WriteSystemValue(lumora::model::SystemValue::kSystemMaster, pick(67));
      g_bMasterDirty = true;
      break;
    case 16:
      // The output page's master: the source's volume under the lock, then both marks.
      lumora::model::WriteSystemValue(lumora::model::SystemValue::kVolumeAux1, pick(67));
      g_bSourceSetDirty = true;
      g_bMasterDirty = true;
      break;
    default: {
      // Link or unlink two outputs, as the view does: under the send lock.
      lumora::model::SendLock lock(g_csSend);
      g_nLinkGroup[pick(8)] = pick(8);
      break;
    }
  }
}

TEST(ChangeWalkStress, RandomEditsAgainstTheWalkLoseNoMark) {
  CKTV_Data data;
  data.FillDeviceImage();  // what the walk never sends starts in step
  g_bOnline = true;

  std::atomic<bool> stop{false};
  std::atomic<long> frames{0};
  std::atomic<long> edits{0};
  // The worker's until it is joined.
  std::vector<std::uint8_t> lastMaster, lastSource;
  const auto keep = [&](const std::unique_ptr<CSendData>& f) {
    KeepIfSystem(f, 5, lastMaster);
    KeepIfSystem(f, 2, lastSource);
  };
  std::thread worker([&] {
    // The real worker paces its steps by the device's replies. A bare spin here would take the
    // send lock again and again and could starve the editing thread for good on a machine with
    // few cores, so once the walk has nothing left it waits, without the lock, for a new edit.
    long nIdleAt = -1;
    while (!stop) {
      const long nEdits = edits.load();
      if (nEdits != nIdleAt) {
        const std::unique_ptr<CSendData> f = data.SendNextChanged();
        if (IsStatusRequest(f))
          nIdleAt = nEdits;
        else if (f)
          ++frames;
        keep(f);
      }
      std::this_thread::yield();
    }
  });
  std::mt19937 rng(20261212);
  for (int i = 0; i < 100000; ++i) {
    RandomEdit(data, rng);
    ++edits;
  }
  stop = true;
  worker.join();

  // Drain: a frequency far from its last sent value takes several frames.
  int calls = 0;
  for (auto f = data.SendNextChanged(); !IsStatusRequest(f); f = data.SendNextChanged()) {
    keep(f);
    ASSERT_LT(++calls, 100000);
  }
  EXPECT_GT(frames.load(), 0);
  EXPECT_EQ(lastMaster,
            std::vector<std::uint8_t>(g_DevSys.system_data.begin(), g_DevSys.system_data.end()))
      << "the master's last value left";
  EXPECT_EQ(lastSource,
            std::vector<std::uint8_t>(g_DevSys.pc_source_set.begin(), g_DevSys.pc_source_set.end()))
      << "the output page master's last value left";

  for (int i = 0; i < 8; ++i) {
    const CKTVEQ& eq = data.GetOutput(i)->GetEq();
    for (int j = 0; j < eq.GetSize(); ++j) {
      EXPECT_FALSE(eq[j]->IsDirty()) << "output " << i << " filter " << j;
      EXPECT_EQ(eq[j]->GetSentFreq(), eq[j]->GetFreq()) << "output " << i << " filter " << j;
    }
  }
  for (int i = 0; i < 6; ++i) {
    const CKTVEQ& eq = data.GetMusicInput(i)->GetEq();
    for (int j = 0; j < CMusic_InData::kBands; ++j)
      EXPECT_EQ(eq[j]->GetSentFreq(), eq[j]->GetFreq()) << "music " << i << " band " << j;
  }

  const PresetImage walked = g_CurPreset;
  data.FillDeviceImage();
  // A role change marks nothing (the view sends roles as whole channels); its byte only rides
  // along when the output's level group goes out, so it is not the walk's to bring in step.
  const auto isRoleByte = [](std::size_t i) {
    return i >= PresetImage::kOutOffset &&
           (i - PresetImage::kOutOffset) % OutBlock::kSize == OutBlock::kSpkType;
  };
  for (std::size_t i = 0; i < PresetImage::kSize; ++i) {
    if (isRoleByte(i)) continue;
    ASSERT_EQ(walked.data()[i], g_CurPreset.data()[i]) << "image byte " << i;
  }
}

}  // namespace

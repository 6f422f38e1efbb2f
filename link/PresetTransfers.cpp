/*
 * Builds and queues the frames of the whole-preset transfers, each under g_csSend. Each routine
 * resets the progress count, marks its frames as progress steps at successive positions through
 * QueueStep, and ends by setting the progress range to the final count; frames queued through
 * Queue carry no progress mark. The last frame of a write or a read also carries a last-of flag.
 */
#include "link/PresetTransfers.h"

#include <mutex>

#include "link/KTVCommand.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"
#include "model/KTVData.h"
#include "model/frames/DeviceFrame.h"

namespace {
// Block types 3 and 4 match kBlockMusic and kBlockOutput.
constexpr int kMusicType = 3, kOutType = 4;
constexpr int kItemName = 0, kItemSource = 2, kItemSystem = 5, kItemRoles = 6,
              kItemCurrentPreset = 52;
}  // namespace

CPresetTransfers::CPresetTransfers(CKTVCommand& command, std::function<void(bool)> muteForTransfer)
    : m_command(command), m_muteForTransfer(std::move(muteForTransfer)) {}

void CPresetTransfers::Queue(std::unique_ptr<CSendData> pFrame) {
  m_command.QueueCommand(std::move(pFrame));
}

void CPresetTransfers::QueueStep(std::unique_ptr<CSendData> pFrame, bool bAdvance) {
  // A null frame is dropped without advancing the count.
  if (!pFrame) return;
  pFrame->SetProgressStep(true);
  // The position is the count before it advances: the first step gets 0, the second 1.
  pFrame->SetProgressPos(m_nProgressCount);
  if (bAdvance) ++m_nProgressCount;
  Queue(std::move(pFrame));
}

void CPresetTransfers::SendAllToDevice(int nPreset, bool bFromModel, CKTV_Data* pData) {
  std::lock_guard lock(g_csSend);
  m_nProgressCount = 0;
  if (bFromModel) {
    if (pData) pData->FillDeviceImage();
  } else {
    m_muteForTransfer(false);
  }
  g_DevSys.cur_password_data[0] = static_cast<std::uint8_t>(nPreset);
  // Name, source and roles items of nPreset come first, ahead of the blocks.
  for (int nItem : {kItemName, kItemSource, kItemRoles}) QueueStep(BuildType9Frame(nItem, nPreset));
  if (bFromModel) {
    QueueStep(BuildType9Frame(kItemName, 0));
    QueueStep(BuildType9Frame(kItemCurrentPreset, 0));
  }
  for (int ch = 0; ch < kMusicInputs; ++ch)
    QueueStep(BuildBlockFrame(nPreset, kMusicType, ch, true, true));
  for (int ch = 0; ch < kOutputs; ++ch) {
    auto pFrame = BuildBlockFrame(nPreset, kOutType, ch, true, true);
    const bool bLast = ch == kOutputs - 1;
    if (bLast && pFrame) pFrame->SetLastOfWrite(true);
    // The last output frame keeps the count, so its position equals the range set below and the
    // display reaches its end on it.
    QueueStep(std::move(pFrame), !bLast);
  }
  // Restores the output only after every block frame is queued.
  if (!bFromModel) m_muteForTransfer(true);
  m_nProgressRange = m_nProgressCount;
  g_bBulkQueued = false;
}

void CPresetTransfers::SendAllPresets() {
  std::lock_guard lock(g_csSend);
  m_nProgressCount = 0;
  // The master-on byte is saved before the frames are built and written back before the source and
  // system frames that follow the stored presets.
  const std::uint8_t nMasterOn = g_DevSys.system_data[DeviceSystemBlock::kMasterOn];
  m_muteForTransfer(false);
  // Queued without a progress mark.
  Queue(BuildType9Frame(kItemRoles, 0));
  for (int ch = 0; ch < kMusicInputs; ++ch)
    QueueStep(BuildBlockFrame(0, kMusicType, ch, true, true));
  for (int ch = 0; ch < kOutputs; ++ch) QueueStep(BuildBlockFrame(0, kOutType, ch, true, true));
  for (int p = 1; p <= kStoredPresets; ++p) {
    QueueStep(BuildType9Frame(kItemName, p));
    for (int ch = 0; ch < kMusicInputs; ++ch)
      QueueStep(BuildBlockFrame(p, kMusicType, ch, false, true));
    for (int ch = 0; ch < kOutputs; ++ch) {
      auto pFrame = BuildBlockFrame(p, kOutType, ch, false, true);
      // Unlike SendAllToDevice this last frame advances the count, so the range includes it.
      if (p == kStoredPresets && ch == kOutputs - 1 && pFrame) pFrame->SetLastOfWrite(true);
      QueueStep(std::move(pFrame));
    }
  }
  g_DevSys.system_data[DeviceSystemBlock::kMasterOn] = nMasterOn;
  Queue(BuildType9Frame(kItemSource, 0));
  Queue(BuildType9Frame(kItemSystem, 0));
  m_nProgressRange = m_nProgressCount;
  g_bBulkQueued = false;
}

void CPresetTransfers::QueueStoredPresetReads() {
  std::lock_guard lock(g_csSend);
  m_nProgressCount = 0;
  for (int p = 1; p <= kStoredPresets; ++p) {
    for (int ch = 0; ch < kMusicInputs; ++ch)
      QueueStep(BuildRequestFrame(p, kMusicType, ch, false));
    for (int ch = 0; ch < kOutputs; ++ch) {
      auto pFrame = BuildRequestFrame(p, kOutType, ch, false);
      // The final request is flagged as the last of the read.
      if (p == kStoredPresets && ch == kOutputs - 1 && pFrame) pFrame->SetLastOfRead(true);
      QueueStep(std::move(pFrame));
    }
  }
  m_nProgressRange = m_nProgressCount;
}

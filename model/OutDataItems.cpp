// The output channel's device items: the slots of its 296-byte block in g_CurPreset, their
// one-item frames, the whole-block fill and load.
#include <algorithm>

#include "model/ChannelItems.h"
#include "model/DeviceImage.h"
#include "model/OutData.h"
#include "model/frames/DeviceFrame.h"

using lumora::model::kTypeOutput;
using lumora::model::ReadU16;
using lumora::model::SendLock;
using lumora::model::WriteU16;

namespace {
constexpr int kBands = OutBlock::kBands;
}  // namespace

// m_byIndex is clamped to kOutputs - 1, so an index of 9 with eight outputs selects the last block
// rather than one past the array.
std::uint8_t* CKTV_OutData::Block() const {
  return g_CurPreset.out[std::min<std::size_t>(m_byIndex, kOutputs - 1)].data();
}

namespace {
// The slot is written whether or not a frame is asked for, so FillDeviceImage can refresh the
// block with bFrame false.
std::unique_ptr<CSendData> ItemFrame(bool bFrame, int nChannel, int nItem) {
  return bFrame ? BuildItemFrame(kTypeOutput, nChannel, nItem) : nullptr;
}
}  // namespace

std::unique_ptr<CSendData> CKTV_OutData::WriteLevelItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  b[OutBlock::kOn] = m_byOn;
  b[OutBlock::kPolarity] = m_byPolarity;
  // A muted output stores level 0, as GetLevel reports it, and LoadLevel reads a 0 level back as
  // muted.
  WriteU16(b + OutBlock::kLevel, static_cast<std::uint16_t>(m_bMuted ? 0 : m_nLevel));
  WriteU16(b + OutBlock::kDelay, static_cast<std::uint16_t>(m_nDelay));
  b[OutBlock::kGeqMode] = m_byGeqMode;
  b[OutBlock::kSpkType] = m_bySpeakerType;
  // The frame is built after the slot writes, while the lock is still held.
  return ItemFrame(bFrame, m_byIndex, OutBlock::kLevelItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteCrossoverItem(bool bFrame) {
  SendLock lock(g_csSend);
  GetCrossoverRecord(Block() + OutBlock::kXover);
  return ItemFrame(bFrame, m_byIndex, OutBlock::kXoverItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteSourceMixItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  std::copy(m_byHiLevelMix, m_byHiLevelMix + 6, b + OutBlock::kHiMix);
  b[OutBlock::kBtMixL] = m_byBtMixL;
  b[OutBlock::kBtMixR] = m_byBtMixR;
  return ItemFrame(bFrame, m_byIndex, OutBlock::kMixItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteAuxMixItem(bool bFrame) {
  SendLock lock(g_csSend);
  GetAuxMixRecord(Block() + OutBlock::kAuxMix);
  return ItemFrame(bFrame, m_byIndex, OutBlock::kAuxItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteLimiterItem(bool bFrame) {
  SendLock lock(g_csSend);
  GetLimiterRecord(Block() + OutBlock::kLimLevel);
  return ItemFrame(bFrame, m_byIndex, OutBlock::kLimiterItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteBandItem(int nBand, int nItem) {
  SendLock lock(g_csSend);
  // A band outside 0..kBands - 1 leaves the block untouched and gives null. Unlike the other
  // writers, this one always builds a frame, and the caller chooses the item number.
  if (nBand < 0 || nBand >= kBands) return nullptr;
  lumora::model::WriteBandSlot(Block(), m_EQ, nBand);
  return BuildItemFrame(kTypeOutput, m_byIndex, nItem);
}

std::unique_ptr<CSendData> CKTV_OutData::MakeNameItemFrame() {
  SendLock lock(g_csSend);
  return BuildItemFrame(kTypeOutput, m_byIndex, OutBlock::kNameItem);
}

std::unique_ptr<CSendData> CKTV_OutData::WriteCrossoverItemDirect() {
  SendLock lock(g_csSend);
  // Each crossover's sent frequency is first set to its current frequency and then stepped, and
  // the slot is written with a frame always requested.
  for (CFilter* f : {GetHighPass(), GetLowPass()}) {
    f->SetSentFreq(f->GetFreq());
    f->StepSentFreq(false);
  }
  return WriteCrossoverItem(true);
}

void CKTV_OutData::GetCrossoverRecord(std::uint8_t rec[8]) const {
  lumora::model::WriteCrossoverRecord(rec, m_EQ);
}

// Record layout is bytes 0..5 for the six mix values, 6 for the compressor ratio and 7 for the mix
// mask; LoadFromDeviceImage reads the same layout back inline.
void CKTV_OutData::GetAuxMixRecord(std::uint8_t rec[8]) const {
  SendLock lock(g_csSend);
  std::copy(m_byAuxMix, m_byAuxMix + 6, rec);
  rec[6] = m_byCompRatio;
  rec[7] = m_byMixMask;
}

// Record layout is three 16-bit values at offsets 0, 2 and 4 for level, attack and release, then
// the high-pass off flag and the low-pass off flag; LoadLimiter reads the same layout.
void CKTV_OutData::GetLimiterRecord(std::uint8_t rec[8]) const {
  SendLock lock(g_csSend);
  WriteU16(rec, static_cast<std::uint16_t>(m_nLimiterLevel));
  WriteU16(rec + 2, static_cast<std::uint16_t>(m_nLimiterAttack));
  WriteU16(rec + 4, static_cast<std::uint16_t>(m_nLimiterRelease));
  rec[6] = m_byHighPassOff;
  rec[7] = m_byLowPassOff;
}

void CKTV_OutData::LoadLevel(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  m_byOn = rec[0];
  m_byPolarity = rec[1];
  m_nDelay = static_cast<short>(ReadU16(rec + 4));
  m_nLevel = static_cast<short>(ReadU16(rec + 2));
  // A zero level loads as muted.
  m_bMuted = m_nLevel == 0;
  m_byGeqMode = rec[6];
  // ApplyFixedBands runs once the GEQ mode is in place, and before the speaker type is stored.
  ApplyFixedBands();
  m_bySpeakerType = rec[7];
}

void CKTV_OutData::LoadCrossover(const std::uint8_t rec[8]) {
  lumora::model::LoadCrossoverRecord(rec, m_EQ);
}

void CKTV_OutData::LoadSourceMix(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  std::copy(rec, rec + 6, m_byHiLevelMix);
  m_byBtMixL = rec[6];
  m_byBtMixR = rec[7];
}

void CKTV_OutData::LoadLimiter(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  m_nLimiterLevel = static_cast<short>(ReadU16(rec));
  m_nLimiterAttack = static_cast<short>(ReadU16(rec + 2));
  m_nLimiterRelease = static_cast<short>(ReadU16(rec + 4));
  m_byHighPassOff = rec[6];
  m_byLowPassOff = rec[7];
}

void CKTV_OutData::FillDeviceImage() {
  SendLock lock(g_csSend);
  // All band slots are written first, then each group slot without a frame; the lock spans the
  // whole fill, so the walk never sees a half-written block.
  lumora::model::WriteBandSlots(Block(), m_EQ, kBands);
  WriteLevelItem(false);
  WriteCrossoverItem(false);
  WriteAuxMixItem(false);
  WriteLimiterItem(false);
  WriteSourceMixItem(false);
}

void CKTV_OutData::LoadFromDeviceImage(const std::uint8_t* pBlock) {
  SendLock lock(g_csSend);
  // Each group is read from pBlock at its item number times kSlotSize, not from this output's
  // block in g_CurPreset.
  const auto slot = [pBlock](int n) { return pBlock + n * lumora::model::kSlotSize; };
  lumora::model::LoadBandSlots(pBlock, m_EQ, kBands);
  LoadLevel(slot(OutBlock::kLevelItem));
  LoadCrossover(slot(OutBlock::kXoverItem));
  const std::uint8_t* aux = slot(OutBlock::kAuxItem);
  std::copy(aux, aux + 6, m_byAuxMix);
  m_byCompRatio = aux[6];
  m_byMixMask = aux[7];
  LoadLimiter(slot(OutBlock::kLimiterItem));
  LoadSourceMix(slot(OutBlock::kMixItem));
}

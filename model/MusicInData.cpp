/*
 * Holds one music input's values and filter chain, and moves them between the GUI setters, the
 * input's block in g_CurPreset and archives. Setters take g_csSend and raise an atomic dirty flag
 * only while g_bOnline is set, for the change walk to pick up. Each Write*Item copies one group
 * into the block and, when asked, builds that item's frame. FillDeviceImage runs all of them, and
 * LoadFromDeviceImage reads a block back through the Load* record parsers.
 */
#include "model/MusicInData.h"

#include <algorithm>

#include "model/ChannelItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/frames/DeviceFrame.h"

using lumora::model::kTypeMusic;
using lumora::model::ReadU16;
using lumora::model::SendLock;
using lumora::model::WriteU16;

namespace {
constexpr int kLeft = 40, kTop = 10;
}  // namespace

void CMusic_InData::BuildEq(int nLast, int nXoverItem) {
  // The chain is tagged with m_nIndex before its bands are built, so SetIndex must run first.
  m_EQ.m_nOwner = m_nIndex;
  m_EQ.BuildBandsMixed(nLast, nXoverItem, 20000);
}

void CMusic_InData::SetName(const std::string& s) {
  SendLock lock(g_csSend);
  m_strName = s;
  // The flag follows g_bOnline, so an offline edit leaves nothing pending for the walk.
  m_bNameDirty = g_bOnline.load();
}

std::string CMusic_InData::GetName() const {
  SendLock lock(g_csSend);
  return m_strName;
}

void CMusic_InData::SetGain(int n) {
  SendLock lock(g_csSend);
  m_nGain = n;
  m_bLevelDirty = g_bOnline.load();
}

void CMusic_InData::SetOn(int n) {
  SendLock lock(g_csSend);
  m_nOn = n;
  m_bLevelDirty = g_bOnline.load();
}

void CMusic_InData::ApplyFixedBands() {
  // A nonzero GEQ mode fixes the frequency of every graphic band and mode 0 frees them; at most
  // the first 31 filters are touched, never the crossover filters.
  for (int i = 0; i < kBands && i < m_EQ.GetSize(); ++i) m_EQ[i]->SetFreqFixed(m_nGeqMode != 0);
}

void CMusic_InData::SetGeqMode(int n) {
  SendLock lock(g_csSend);
  m_nGeqMode = n;
  ApplyFixedBands();
  m_bLevelDirty = g_bOnline.load();
}

void CMusic_InData::SetNoiseGate(int n) {
  SendLock lock(g_csSend);
  m_nNoiseGate = n;
  m_bNoiseGateDirty = g_bOnline.load();
}

void CMusic_InData::SetAllDirty(bool b) {
  SendLock lock(g_csSend);
  m_bLevelDirty = b;
  m_bNameDirty = b;
  m_bNoiseGateDirty = b;
  m_bSectDirty = b;
  lumora::model::StepAllFilters(m_EQ, b);
}

void CMusic_InData::SetAllBandsBypass(bool b) {
  SendLock lock(g_csSend);
  for (int i = 0; i < kBands && i < m_EQ.GetSize(); ++i) m_EQ[i]->SetAllBypass(b);
}

bool CMusic_InData::UpdateAllBypassed() {
  bool all = true;
  for (int i = 0; i < kBands && i < m_EQ.GetSize(); ++i) all = all && m_EQ[i]->IsBypassed();
  m_bAllBypassed = all;
  return all;
}

void CMusic_InData::LayoutCurve(lumora::platform::Rect rc) {
  m_nGraphHeight = rc.Height();
  m_nGraphWidth = rc.Width();
  for (int i = 0; i < kGraphPoints; ++i)
    m_ptCurve[i] = {FreqToX(g_dGraphFreq[i], m_nGraphWidth) + kLeft, m_nGraphHeight / 2};
  m_EQ.Layout(rc);
  UpdateCurve();
}

void CMusic_InData::UpdateZeroLine() { m_nZeroY = GainToY(0.0, m_nGraphHeight) + kTop; }

void CMusic_InData::UpdateCurve() {
  UpdateZeroLine();
  m_EQ.SumResponse();
  for (int i = 0; i < kGraphPoints; ++i) {
    m_ptCurve[i].y = m_EQ.m_ptCurve[i].y;
    m_ptfCurve[i] = {FreqToXF(g_dGraphFreq[i], m_nGraphWidth) + static_cast<float>(kLeft),
                     m_EQ.m_ptfCurve[i].y};
  }
}

// ---- Device items.

std::uint8_t* CMusic_InData::Block() const {
  // The index is clamped, so an index below 0 or past the last music input uses the first or last
  // block.
  return g_CurPreset.music[static_cast<std::size_t>(std::clamp(m_nIndex, 0, kMusicInputs - 1))]
      .data();
}

namespace {
std::unique_ptr<CSendData> ItemFrame(bool bFrame, int nChannel, int nItem) {
  return bFrame ? BuildItemFrame(kTypeMusic, nChannel, nItem) : nullptr;
}
}  // namespace

std::unique_ptr<CSendData> CMusic_InData::WriteLevelItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  b[MusicBlock::kPolarity] = static_cast<std::uint8_t>(m_nPolarity);
  b[MusicBlock::kGeqMode] = static_cast<std::uint8_t>(m_nGeqMode);
  b[MusicBlock::kOn] = static_cast<std::uint8_t>(m_nOn);
  WriteU16(b + MusicBlock::kDelay, static_cast<unsigned>(m_nDelay));
  // A muted input is written with gain 0, while m_nGain keeps the value to restore.
  WriteU16(b + MusicBlock::kGain, static_cast<unsigned>(m_bMuted ? 0 : m_nGain));
  return ItemFrame(bFrame, m_nIndex, MusicBlock::kLevelItem);
}

std::unique_ptr<CSendData> CMusic_InData::WriteCrossoverItem(bool bFrame) {
  SendLock lock(g_csSend);
  lumora::model::WriteCrossoverRecord(Block() + MusicBlock::kXover, m_EQ);
  return ItemFrame(bFrame, m_nIndex, MusicBlock::kXoverItem);
}

std::unique_ptr<CSendData> CMusic_InData::WriteNoiseGateItem(bool bFrame) {
  SendLock lock(g_csSend);
  Block()[MusicBlock::kNoiseGate] = static_cast<std::uint8_t>(m_nNoiseGate);
  return ItemFrame(bFrame, m_nIndex, MusicBlock::kNoiseGateItem);
}

std::unique_ptr<CSendData> CMusic_InData::WriteSectionItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  WriteU16(b + MusicBlock::kSectLevel, static_cast<unsigned>(m_nSectLevel));
  b[MusicBlock::kSectA] = static_cast<std::uint8_t>(m_nSectA);
  b[MusicBlock::kSectB] = static_cast<std::uint8_t>(m_nSectB);
  return ItemFrame(bFrame, m_nIndex, MusicBlock::kSectionItem);
}

std::unique_ptr<CSendData> CMusic_InData::WriteBandItem(int nBand, int nItem) {
  SendLock lock(g_csSend);
  // An out-of-range band returns null before the block is touched; unlike the other items, this
  // one always builds a frame.
  if (nBand < 0 || nBand >= kBands) return nullptr;
  lumora::model::WriteBandSlot(Block(), m_EQ, nBand);
  return BuildItemFrame(kTypeMusic, m_nIndex, nItem);
}

void CMusic_InData::FillDeviceImage() {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  lumora::model::WriteBandSlots(b, m_EQ, kBands);
  lumora::model::NameToField(b + MusicBlock::kName, MusicBlock::kNameSize, m_strName);
  // With bFrame false these calls only update the block and return null; the lock is already held
  // here and each call takes it again.
  WriteLevelItem(false);
  WriteCrossoverItem(false);
  WriteSectionItem(false);
  WriteNoiseGateItem(false);
}

void CMusic_InData::LoadLevel(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  // Block offsets relative to the item.
  constexpr std::size_t at = MusicBlock::kLevelItem * lumora::model::kSlotSize;
  m_nOn = rec[MusicBlock::kOn - at];
  m_nPolarity = rec[MusicBlock::kPolarity - at];
  m_nGain = ReadU16(rec + (MusicBlock::kGain - at));
  m_nDelay = ReadU16(rec + (MusicBlock::kDelay - at));
  m_nGeqMode = rec[MusicBlock::kGeqMode - at];
  // Band frequency locking follows the loaded mode, as it does in SetGeqMode.
  ApplyFixedBands();
}

void CMusic_InData::LoadCrossover(const std::uint8_t rec[8]) {
  lumora::model::LoadCrossoverRecord(rec, m_EQ);
}

void CMusic_InData::LoadNoiseGate(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  m_nNoiseGate = rec[0];
}

void CMusic_InData::LoadSection(const std::uint8_t rec[8]) {
  SendLock lock(g_csSend);
  m_nSectLevel = ReadU16(rec);
  m_nSectA = rec[2];
  m_nSectB = rec[3];
}

void CMusic_InData::LoadFromDeviceImage(const std::uint8_t* pBlock) {
  SendLock lock(g_csSend);
  // Slot n begins n × kSlotSize bytes into the block; for example, slot 2 starts at 2 × kSlotSize.
  const auto slot = [pBlock](int n) { return pBlock + n * lumora::model::kSlotSize; };
  lumora::model::LoadBandSlots(pBlock, m_EQ, kBands);
  m_strName = BytesToStringN(pBlock + MusicBlock::kName, MusicBlock::kNameSize);
  LoadLevel(slot(MusicBlock::kLevelItem));
  LoadCrossover(slot(MusicBlock::kXoverItem));
  LoadNoiseGate(slot(MusicBlock::kNoiseGateItem));
  LoadSection(slot(MusicBlock::kSectionItem));
}

bool CMusic_InData::Serialize(lumora::platform::Archive& ar) {
  SendLock lock(g_csSend);
  // This table's order is the archive order of the eight values, for both storing and loading.
  int* values[8] = {&m_nOn,        &m_nPolarity,  &m_nGain,  &m_nDelay,
                    &m_nNoiseGate, &m_nSectLevel, &m_nSectA, &m_nSectB};
  if (ar.IsStoring()) {
    ar.WriteString(m_strName);
    for (int* v : values) ar.WriteInt32(*v);
    return m_EQ.Serialize(ar);
  }
  std::string name;
  // Values are read into locals and copied only after every read and the size check pass, so a
  // short archive leaves the input unchanged.
  std::int32_t read[8] = {};
  bool ok = ar.ReadString(name);
  for (std::int32_t& v : read) ok = ok && ar.ReadInt32(v);
  // The chain needs kSerializedSize bytes per filter; fewer remaining bytes reject the load before
  // any member changes.
  if (!ok || ar.Remaining() < static_cast<std::size_t>(m_EQ.GetSize()) * CFilter::kSerializedSize)
    return false;
  m_strName = name;
  for (int i = 0; i < 8; ++i) *values[i] = read[i];
  // A loaded gain of 0 counts as muted.
  m_bMuted = m_nGain == 0;
  return m_EQ.Serialize(ar);
}

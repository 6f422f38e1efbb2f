/*
 * Keeps the microphone input's settings and filter chain, and moves them to and from the mic block
 * of the current preset in the device image. Each Write…Item method copies its fields into that
 * block under g_csSend and, when asked, builds the item frame the change walk sends.
 * FillDeviceImage runs every writer without frames, LoadFromDeviceImage reads the block back, and
 * Serialize stores or loads the same fields for files.
 */
#include "model/MicInData.h"

#include <algorithm>
#include <cstring>

#include "model/ChannelItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/frames/DeviceFrame.h"

using lumora::model::kTypeMic;
using lumora::model::ReadU16;
using lumora::model::SendLock;
using lumora::model::WriteU16;

namespace {
constexpr int kTop = 10;
// With bFrame false only the image bytes are updated; FillDeviceImage uses that.
std::unique_ptr<CSendData> ItemFrame(bool bFrame, int nItem) {
  return bFrame ? BuildItemFrame(kTypeMic, 0, nItem) : nullptr;
}
}  // namespace

std::uint8_t* CMIC_InData::Block() { return g_CurPreset.mic.data(); }

void CMIC_InData::BuildEq(int nLast, int nXoverItem) {
  m_EQ.m_nOwner = m_byIndex;
  // The low-pass starts at 20000 Hz; the builder puts the high-pass at 20 Hz.
  m_EQ.BuildBands(nLast, nXoverItem, 20000);
}

void CMIC_InData::SetName(const std::string& s) {
  SendLock lock(g_csSend);
  std::memset(m_szName, 0, sizeof m_szName);
  // A name as long as the buffer is kept without a terminator; GetName bounds its length with
  // strnlen.
  std::memcpy(m_szName, s.data(), std::min(s.size(), sizeof m_szName));
  // Marked only while online, so offline renames are not queued.
  m_bNameDirty = g_bOnline.load();
}

std::string CMIC_InData::GetName() const {
  SendLock lock(g_csSend);
  return std::string(m_szName, strnlen(m_szName, sizeof m_szName));
}

void CMIC_InData::SetAllDirty(bool b) {
  SendLock lock(g_csSend);
  m_bLevelDirty = b;
  m_bNameDirty = b;
  m_bNoiseGateDirty = b;
  m_bSectDirty = b;
  // Filters are stepped rather than marked; b passes through to StepAllFilters.
  lumora::model::StepAllFilters(m_EQ, b);
}

void CMIC_InData::UpdateZeroLine() { m_nZeroY = GainToY(0.0, m_nGraphHeight) + kTop; }

void CMIC_InData::UpdateCurve() {
  UpdateZeroLine();
  m_EQ.SumResponse();
  // Only the y values are copied from the chain's summed curve.
  for (int i = 0; i < kGraphPoints; ++i) {
    m_ptCurve[i].y = m_EQ.m_ptCurve[i].y;
    m_ptfCurve[i].y = m_EQ.m_ptfCurve[i].y;
  }
}

std::unique_ptr<CSendData> CMIC_InData::WriteLevelItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  b[MicBlock::kStageLevel] = static_cast<std::uint8_t>(m_nStageLevel);
  b[MicBlock::kPolarity] = static_cast<std::uint8_t>(m_nPolarity);
  b[MicBlock::kMode] = static_cast<std::uint8_t>(m_nMode);
  b[MicBlock::kOn] = static_cast<std::uint8_t>(m_nOn);
  WriteU16(b + MicBlock::kDelay, static_cast<unsigned>(m_nDelay));
  // A muted input stores gain 0, and loading reads gain 0 as muted, so the gain before the mute is
  // not in the image.
  WriteU16(b + MicBlock::kGain, static_cast<unsigned>(m_bMuted ? 0 : m_nGain));
  return ItemFrame(bFrame, MicBlock::kLevelItem);
}

std::unique_ptr<CSendData> CMIC_InData::WriteCrossoverItem(bool bFrame) {
  SendLock lock(g_csSend);
  lumora::model::WriteCrossoverRecord(Block() + MicBlock::kXover, m_EQ);
  return ItemFrame(bFrame, MicBlock::kXoverItem);
}

std::unique_ptr<CSendData> CMIC_InData::WriteNoiseGateItem(bool bFrame) {
  SendLock lock(g_csSend);
  Block()[MicBlock::kNoiseGate] = static_cast<std::uint8_t>(m_nNoiseGate);
  return ItemFrame(bFrame, MicBlock::kNoiseGateItem);
}

std::unique_ptr<CSendData> CMIC_InData::WriteSectionItem(bool bFrame) {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  // Written as 16 bits and read back through short, so a negative level such as -3 survives the
  // round trip.
  WriteU16(b + MicBlock::kSectLevel, static_cast<std::uint16_t>(m_nSectLevel));
  b[MicBlock::kSectA] = static_cast<std::uint8_t>(m_nSectA);
  b[MicBlock::kSectB] = static_cast<std::uint8_t>(m_nSectB);
  return ItemFrame(bFrame, MicBlock::kSectionItem);
}

// The writers below take g_csSend again while it is held here, so the lock must let the same
// thread re-enter.
void CMIC_InData::FillDeviceImage() {
  SendLock lock(g_csSend);
  std::uint8_t* b = Block();
  lumora::model::WriteBandSlots(b, m_EQ, kBands);
  lumora::model::NameToField(b + MicBlock::kName, MicBlock::kNameSize, GetName());
  WriteLevelItem(false);
  WriteCrossoverItem(false);
  WriteSectionItem(false);
  WriteNoiseGateItem(false);
}

void CMIC_InData::LoadFromDeviceImage(const std::uint8_t* pBlock) {
  SendLock lock(g_csSend);
  lumora::model::LoadBandSlots(pBlock, m_EQ, kBands);
  // Copies the full buffer, terminator or not; GetName stops at the buffer's end.
  std::memcpy(m_szName, pBlock + MicBlock::kName, sizeof m_szName);
  m_nStageLevel = pBlock[MicBlock::kStageLevel];
  m_nPolarity = pBlock[MicBlock::kPolarity];
  m_nOn = pBlock[MicBlock::kOn];
  m_nMode = pBlock[MicBlock::kMode];
  m_nDelay = ReadU16(pBlock + MicBlock::kDelay);
  m_nGain = ReadU16(pBlock + MicBlock::kGain);
  // Mute is not stored: it is derived from a zero gain.
  m_bMuted = m_nGain == 0;
  m_nNoiseGate = pBlock[MicBlock::kNoiseGate];
  m_nSectLevel = static_cast<short>(ReadU16(pBlock + MicBlock::kSectLevel));
  m_nSectA = pBlock[MicBlock::kSectA];
  m_nSectB = pBlock[MicBlock::kSectB];
  lumora::model::LoadCrossoverRecord(pBlock + MicBlock::kXover, m_EQ);
}

bool CMIC_InData::Serialize(lumora::platform::Archive& ar) {
  SendLock lock(g_csSend);
  // Both directions use these arrays, so the field order in a file is this order.
  int* before[6] = {&m_nStageLevel, &m_nOn, &m_nPolarity, &m_nMode, &m_nGain, &m_nDelay};
  int* after[3] = {&m_nSectA, &m_nSectB, &m_bAllBypassed};
  if (ar.IsStoring()) {
    ar.WriteString(GetName());
    for (int* v : before) ar.WriteInt32(*v);
    ar.WriteInt32(m_nNoiseGate);
    ar.WriteWord(static_cast<std::uint16_t>(m_nSectLevel));
    for (int* v : after) ar.WriteInt32(*v);
    return m_EQ.Serialize(ar);
  }
  // Everything is read into locals first, and fields are assigned only after every read succeeds
  // and the EQ's bytes are known to be there, so a short archive fails before any field changes.
  std::string name;
  std::int32_t b[6] = {}, gate = 0, a[3] = {};
  std::uint16_t sect = 0;
  bool ok = ar.ReadString(name);
  for (std::int32_t& v : b) ok = ok && ar.ReadInt32(v);
  ok = ok && ar.ReadInt32(gate) && ar.ReadWord(sect);
  for (std::int32_t& v : a) ok = ok && ar.ReadInt32(v);
  if (!ok || ar.Remaining() < static_cast<std::size_t>(m_EQ.GetSize()) * CFilter::kSerializedSize)
    return false;
  std::memset(m_szName, 0, sizeof m_szName);
  std::memcpy(m_szName, name.data(), std::min(name.size(), sizeof m_szName));
  for (int i = 0; i < 6; ++i) *before[i] = b[i];
  m_nNoiseGate = gate;
  m_nSectLevel = static_cast<short>(sect);
  for (int i = 0; i < 3; ++i) *after[i] = a[i];
  // Recomputed after loading, as the file has no mute flag.
  m_bMuted = m_nGain == 0;
  return m_EQ.Serialize(ar);
}

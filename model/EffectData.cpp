/*
 * CEffect_Data copies between its members and a 152-byte effect area: the name, eleven value bytes
 * through the kValueBytes table, three band slots and the crossover item. Loading reads whatever
 * area it is given, while filling always writes g_CurPreset.effect. Serialize writes or reads the
 * name, ten values through kArchived, the all-flat flag and then the chain; m_nB5 passes only
 * through the image. Every path holds the send lock for its whole step.
 */
#include "model/EffectData.h"

#include "model/ChannelItems.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/Globals.h"

using lumora::model::SendLock;

namespace {
// A member paired with its byte offset, so loading and filling each walk the same table in one
// loop.
struct ValueByte {
  int CEffect_Data::*member;
  std::size_t offset;
};
constexpr ValueByte kValueBytes[11] = {
    {&CEffect_Data::m_nA1, EffectBlock::kA1}, {&CEffect_Data::m_nA2, EffectBlock::kA2},
    {&CEffect_Data::m_nA3, EffectBlock::kA3}, {&CEffect_Data::m_nA4, EffectBlock::kA4},
    {&CEffect_Data::m_nA5, EffectBlock::kA5}, {&CEffect_Data::m_nB1, EffectBlock::kB1},
    {&CEffect_Data::m_nB2, EffectBlock::kB2}, {&CEffect_Data::m_nB3, EffectBlock::kB3},
    {&CEffect_Data::m_nB4, EffectBlock::kB4}, {&CEffect_Data::m_nB5, EffectBlock::kB5},
    {&CEffect_Data::m_nB6, EffectBlock::kB6}};
// The archive's ten values, in its order (B5 is not stored).
constexpr int CEffect_Data::*kArchived[10] = {
    &CEffect_Data::m_nA1, &CEffect_Data::m_nA2, &CEffect_Data::m_nA3, &CEffect_Data::m_nA4,
    &CEffect_Data::m_nA5, &CEffect_Data::m_nB1, &CEffect_Data::m_nB2, &CEffect_Data::m_nB3,
    &CEffect_Data::m_nB4, &CEffect_Data::m_nB6};
}  // namespace

// The chain's high-pass and low-pass sit at entries 3 and 4, which GetHighPass and GetLowPass
// read.
CEffect_Data::CEffect_Data() { m_Eq.BuildThreeBands(2, 8, 20000); }

void CEffect_Data::LoadFromDeviceImage(const std::uint8_t* pArea) {
  SendLock lock(g_csSend);
  // All eight bytes: a name that fills the field comes back as it was read.
  m_strName = BytesToStringN(pArea + EffectBlock::kName, EffectBlock::kNameSize);
  // Each value takes one byte, so it loads as 0..255; on fill a value of 300 is written as 300 &
  // 0xFF = 44.
  for (const ValueByte& v : kValueBytes) this->*v.member = pArea[v.offset];
  LoadCrossover(pArea + EffectBlock::kXover);
  // Only band slots 0..2 are read; the other twelve slots of the area are left alone.
  lumora::model::LoadBandSlots(pArea, m_Eq, EffectBlock::kBands);
}

void CEffect_Data::LoadCrossover(const std::uint8_t rec[8]) {
  lumora::model::LoadCrossoverRecord(rec, m_Eq);
}

void CEffect_Data::FillDeviceImage() {
  SendLock lock(g_csSend);
  std::uint8_t* area = g_CurPreset.effect.data();
  lumora::model::NameToField(area + EffectBlock::kName, EffectBlock::kNameSize, m_strName);
  for (const ValueByte& v : kValueBytes)
    area[v.offset] = static_cast<std::uint8_t>(this->*v.member);
  // The crossover is written after the bands through FillCrossover, which takes the send lock
  // again while this function holds it.
  lumora::model::WriteBandSlots(area, m_Eq, EffectBlock::kBands);
  FillCrossover();
}

void CEffect_Data::FillCrossover() {
  SendLock lock(g_csSend);
  lumora::model::WriteCrossoverRecord(g_CurPreset.effect.data() + EffectBlock::kXover, m_Eq);
}

void CEffect_Data::SetAllDirty(bool b) { lumora::model::StepAllFilters(m_Eq, b); }

bool CEffect_Data::Serialize(lumora::platform::Archive& ar) {
  SendLock lock(g_csSend);
  if (ar.IsStoring()) {
    ar.WriteString(m_strName);
    for (int CEffect_Data::*m : kArchived) ar.WriteInt32(this->*m);
    ar.WriteInt32(m_bAllFlat);
    return m_Eq.Serialize(ar);
  }
  // The fields are read into locals first, so a failed or short read returns false before any
  // member changes.
  std::string name;
  std::int32_t values[10] = {}, allFlat = 0;
  bool ok = ar.ReadString(name);
  for (std::int32_t& v : values) ok = ok && ar.ReadInt32(v);
  ok = ok && ar.ReadInt32(allFlat);
  // The bytes left must cover the whole chain, m_Eq.GetSize() filters times
  // CFilter::kSerializedSize, or the load is refused.
  if (!ok || ar.Remaining() < static_cast<std::size_t>(m_Eq.GetSize()) * CFilter::kSerializedSize)
    return false;
  m_strName = name;
  for (int i = 0; i < 10; ++i) this->*kArchived[i] = values[i];
  m_bAllFlat = allFlat;
  return m_Eq.Serialize(ar);
}

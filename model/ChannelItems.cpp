/*
 * Packs and unpacks band slots, crossover items and name fields. Callers hold g_csSend because
 * they write the shared image.
 */
#include "model/ChannelItems.h"

#include <algorithm>

#include "model/BandRecord.h"
#include "model/Conversions.h"
#include "model/DeviceImage.h"
#include "model/KTVEQ.h"

namespace lumora::model {

void WriteBandSlot(std::uint8_t* pBlock, const CKTVEQ& eq, int nBand) {
  // Slot nBand starts nBand * kSlotSize bytes into the block. Each call builds its own record.
  BandRecord::FromFilter(*eq.GetAt(nBand)).Write(pBlock + nBand * kSlotSize);
}

void WriteBandSlots(std::uint8_t* pBlock, const CKTVEQ& eq, int nBands) {
  for (int i = 0; i < nBands; ++i) WriteBandSlot(pBlock, eq, i);
}

void LoadBandSlots(const std::uint8_t* pBlock, CKTVEQ& eq, int nBands) {
  for (int i = 0; i < nBands; ++i) eq.UnpackBand(pBlock + i * kSlotSize, i);
}

void StepAllFilters(CKTVEQ& eq, bool b) {
  for (int i = 0; i < eq.GetSize(); ++i) eq[i]->StepSentFreq(b);
}

void WriteCrossoverRecord(std::uint8_t* pRec, const CKTVEQ& eq) {
  const CFilter* filters[2] = {eq.GetHighPass(), eq.GetLowPass()};
  for (int k = 0; k < 2; ++k) {
    // Each filter takes 4 bytes: high-pass at offset 0, low-pass at 4. Each holds a u16 frequency,
    // then characteristic, then slope.
    std::uint8_t* p = pRec + 4 * k;
    WriteU16(p, static_cast<unsigned>(filters[k]->GetSentFreq()));
    p[2] = static_cast<std::uint8_t>(filters[k]->GetCharacteristic());
    p[3] = static_cast<std::uint8_t>(filters[k]->GetSlope());
  }
}

void LoadCrossoverRecord(const std::uint8_t* pRec, CKTVEQ& eq) {
  CFilter* filters[2] = {eq.GetHighPass(), eq.GetLowPass()};
  for (int k = 0; k < 2; ++k) {
    const std::uint8_t* p = pRec + 4 * k;
    CFilter& f = *filters[k];
    // DeferUpdate is scoped to one filter, so it is released after that filter's three setters and
    // its StepSentFreq.
    CFilter::DeferUpdate defer(f);
    f.SetFreq(ReadU16(p), false);
    f.SetCharacteristic(p[2], false);
    f.SetSlope(p[3], false);
    // Marks the filter as in step with the device, as the values came from it.
    f.StepSentFreq(false);
  }
}

bool NameToField(std::uint8_t* pField, int nWidth, std::string_view s) {
  // A name exactly as wide as the field is copied raw with no terminator. Any other length goes to
  // StringToField, which refuses n or more bytes.
  if (pField && nWidth > 0 && s.size() == static_cast<std::size_t>(nWidth)) {
    std::copy(s.begin(), s.end(), pField);
    return true;
  }
  return StringToField(pField, nWidth, s);
}

}  // namespace lumora::model
